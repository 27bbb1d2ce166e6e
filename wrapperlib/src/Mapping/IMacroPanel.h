#pragma once

namespace Ondrel::WrapperLib {

// What the mapping manager and the parameter selectors ask of the macro panel
// (the view of the macro being edited), when the GUI has one. Message thread only.
class IMacroPanel {
public:
    virtual ~IMacroPanel() = default;

    // The panel's "OpenEditViewPanel" signal with a part (0, 1 or 2).
    virtual void EmitOpenEditViewPanel(int part) = 0;
    // The panel's "OpenMacroPanel" and "CloseMacroPanel" signals.
    virtual void EmitOpenMacroPanel() = 0;
    virtual void EmitCloseMacroPanel() = 0;
};

} // namespace Ondrel::WrapperLib
