/*
 * Relays the drag calls to the linked source, so that a drop target can treat the dragged display
 * as the source itself.
 */
#include "widgets/modulation/ModulationDragSourceDisplay.h"

namespace Ondrel::JuceOndrelLib {

ModulationDragSourceDisplay::ModulationDragSourceDisplay(const std::string& name) : SmartComponent(name) {}

void ModulationDragSourceDisplay::DragEnded()
{
    if (mSource != nullptr)
        mSource->DragEnded();
}

uint8_t ModulationDragSourceDisplay::GetSourceIndex() const
{
    // A linked source may report 0 too, so the value alone does not show that the display is
    // unlinked.
    return mSource != nullptr ? mSource->GetSourceIndex() : 0;
}

bool ModulationDragSourceDisplay::IsDraggedOver(juce::Component* target) const
{
    return mSource != nullptr && mSource->IsDraggedOver(target);
}

} // namespace Ondrel::JuceOndrelLib
