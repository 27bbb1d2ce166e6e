#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/modulation/IDragSource.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The visual part of a modulation drag source ("modulation_drag_source_display"):
// what is dragged when the source has one, so it answers the drop targets'
// IDragSource questions by forwarding them to the source that contains it.
// Unlinked (no source) it answers index 0 and is never dragged over. The
// source links it after its own children are built and unlinks it before it
// goes (the source outlives the display's use: it owns the subtree).
class ModulationDragSourceDisplay : public DeclarativeUI::SmartComponent, public IDragSource {
public:
    explicit ModulationDragSourceDisplay(const std::string& name);

    void DragEnded() override;
    uint8_t GetSourceIndex() const override;
    bool IsDraggedOver(juce::Component* target) const override;

    // The drag source that contains the display (not owned; null unlinks).
    void SetSource(IDragSource* source) { mSource = source; }
    IDragSource* GetSource() const { return mSource; }

private:
    IDragSource* mSource = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
