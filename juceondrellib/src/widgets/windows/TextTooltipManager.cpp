/*
 * Sends a component's own tooltip text to the target, trying the panel first and the bubble
 * otherwise. The base class calls ShowTooltip on entry and again on each refresh, so the text is
 * read afresh every time.
 */
#include "widgets/windows/TextTooltipManager.h"

#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/windows/MessageManagerControlled.h"
#include "widgets/controls/Tooltip.h"

namespace Ondrel::JuceOndrelLib {

void TextTooltipManager::ShowTooltip(DeclarativeUI::SmartComponent* source, DeclarativeUI::SmartComponent* component)
{
    if (source == nullptr)
        return;
    if (MessageManager* panel = GetPanel()) {
        panel->ShowDescription(source->mTooltip);
        if (panel->mTextPopupActive) {
            DeclarativeUI::ParamDisplayInfo info;
            info.text = source->mTooltip;
            info.colour = panel->mPopupTextColour.getARGB();
            panel->ShowPopup({info}, source->mTooltipContainer);
        }
    } else if (Tooltip* bubble = GetBubble()) {
        if (component != nullptr)
            bubble->ShowText(source->mTooltip, *component);
    }
}

void TextTooltipManager::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component,
                                                    const juce::MouseEvent& event)
{
    MessageManager* panel = GetPanel();
    if (panel != nullptr && panel->mTextPopupActive) {
        const bool watched = IsWatching(component);
        // The flag, message and popup delay are set before the base handler runs, because that
        // handler reaches ShowTooltip, and so ShowPopup, within the same call. An unwatched
        // component switches the popup off for itself but still goes to the base.
        panel->mPopupEnabledForTarget = watched;
        if (watched) {
            panel->ShowTooltipMessage(component);
            panel->RestartPopupTimer(component->mTooltipDelayMs);
        }
    }
    TooltipManager::onSmartComponentMouseEnter(component, event);
}

} // namespace Ondrel::JuceOndrelLib
