#pragma once

#include "widgets/windows/TooltipManager.h"

namespace Ondrel::JuceOndrelLib {

// Shows a component's "tooltip" text in the bubble or in the message panel
// (and, when the panel's text popup is on, in its popup after the
// component's "tooltip-delay-ms"). Drags change nothing.
class TextTooltipManager : public TooltipManager<DeclarativeUI::SmartComponent> {
public:
    using TooltipManager::TooltipManager;

    void ShowTooltip(DeclarativeUI::SmartComponent* source, DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
};

} // namespace Ondrel::JuceOndrelLib
