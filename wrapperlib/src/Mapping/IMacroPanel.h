#pragma once

#include <cstdint>

namespace Ondrel::WrapperLib {

// What the mapping manager and the parameter selectors ask of the macro panel
// (the view of the macro being edited), when the GUI has one. Message thread only.
class IMacroPanel {
public:
    virtual ~IMacroPanel() = default;

    // Refreshes the rows of the edited macro's destinations (after mapping edits).
    virtual void UpdateMappingRows() = 0;
    // Enables each macro's controls when it drives something or MIDI learn is on.
    virtual void UpdateMacroKnobs() = 0;
    // The mappings of slot are being cleared or built again.
    virtual void RebindMappingRows(uint32_t slot) = 0;
    // Repaints the panel's map-assign toggle button (assign mode changed).
    virtual void RepaintAssignButton() = 0;

    // The panel's "OpenEditViewPanel" signal with a part (0, 1 or 2).
    virtual void EmitOpenEditViewPanel(int part) = 0;
    // The panel's "OpenMacroPanel" and "CloseMacroPanel" signals.
    virtual void EmitOpenMacroPanel() = 0;
    virtual void EmitCloseMacroPanel() = 0;
};

} // namespace Ondrel::WrapperLib
