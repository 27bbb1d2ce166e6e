/*
 * Turns mouse events on parameter-bound widgets into label text and popup records for the message
 * panel. Which path an event takes depends on the panel: a MessageManagerControlled gets the
 * tooltip and then the binding whose value it should request, while other panels go through the
 * inherited behaviour. mCurrentComponent links the events on the controlled path: enter sets it,
 * move needs it, and exit clears it for the same widget.
 */
#include "widgets/windows/ParamTooltipManager.h"

#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/windows/MessageManagerControlled.h"

namespace Ondrel::JuceOndrelLib {

namespace {

// The values are the numbers of the panel's mShowDescriptionMode, which MessageManagerControlled
// compares as plain 0, 1 and 2, so they must stay in step.
enum DescriptionMode : int { kNamesOnly = 0, kNamesWithDescriptions = 1, kValuesThenDescriptions = 2 };

template <class Format>
std::string Join(const std::vector<DeclarativeUI::ParamDisplayInfo>& infos, Format format)
{
    std::string joined;
    for (const DeclarativeUI::ParamDisplayInfo& info : infos) {
        const std::string piece = format(info);
        // Skipping empty pieces before the separator is added keeps commas single: "A", "" and "B"
        // join to "A, B".
        if (piece.empty())
            continue;
        if (!joined.empty())
            joined += ", ";
        joined += piece;
    }
    return joined;
}

} // namespace

MessageManagerControlled* ParamTooltipManager::GetControlledPanel() const
{
    return dynamic_cast<MessageManagerControlled*>(GetPanel());
}

DeclarativeUI::IViewControlled* ParamTooltipManager::SourceOf(DeclarativeUI::SmartComponent* component) const
{
    // A widget that is itself a binding wins over its registered source.
    if (auto* bound = dynamic_cast<DeclarativeUI::IViewControlled*>(component))
        return bound;
    return FindSource(component);
}

void ParamTooltipManager::ShowParamTooltipFor(MessageManagerControlled& panel, DeclarativeUI::SmartComponent* component)
{
    DeclarativeUI::IViewControlled* source = SourceOf(component);
    if (source == nullptr || !source->mTooltipEnabled)
        return;
    // Set only after the source has passed the check, so a widget with its tooltip off never
    // becomes the current one here.
    mCurrentComponent = component;
    // The order matters: ShowParamMessage sets the waiting text, and from then on the panel's
    // ShowPopup turns these records away. Called first, it would keep the initial popup from
    // appearing.
    ShowTooltip(source, component);
    panel.ShowParamMessage(source);
}

// For a parameter "Cutoff" at "440 Hz" described as "Filter", a plain panel gets "Cutoff" in mode
// 0, "Cutoff: Filter" in mode 1 and "Cutoff: 440 Hz [Filter]" in mode 2. A record without text
// contributes its name alone.
std::string ParamTooltipManager::ComposeMessageText(DeclarativeUI::IViewControlled& source,
                                                    const MessageManager& panel)
{
    const int mode = panel.mShowDescriptionMode;
    if (mode == kNamesWithDescriptions)
        source.GetParamDescriptionInfos(mTextInfos);
    else
        source.GetParamDisplayInfos(mTextInfos);
    const DeclarativeUI::SmartComponent* owner = source.GetOwner();
    // The owner's flag drops the texts in the other modes as well; in mode 2 the descriptions are
    // still added after the names.
    const bool namesOnly = mode == kNamesOnly || (owner != nullptr && owner->mTooltipDisplayOnlyParamName);
    std::string text = Join(mTextInfos, [namesOnly](const DeclarativeUI::ParamDisplayInfo& info) {
        return namesOnly || info.text.empty() ? info.name : info.name + ": " + info.text;
    });
    if (mode != kValuesThenDescriptions)
        return text;
    // Refills the same buffer, so the names and values must already be joined into text by now.
    source.GetParamDescriptionInfos(mTextInfos);
    // Parameters without a description add nothing (no empty pieces between commas).
    const std::string descriptions =
        Join(mTextInfos, [](const DeclarativeUI::ParamDisplayInfo& info) { return info.text; });
    if (descriptions.empty())
        return text;
    // The controlled panel puts the name and the engine's value in front itself; returning the
    // full text would show them twice.
    if (dynamic_cast<const MessageManagerControlled*>(&panel) != nullptr)
        return descriptions;
    return text + " [" + descriptions + "]";
}

void ParamTooltipManager::ShowTooltip(DeclarativeUI::IViewControlled* source, DeclarativeUI::SmartComponent*)
{
    MessageManager* panel = GetPanel();
    if (panel == nullptr)
        return;
    // Checked before mPopupActive, so the panel is also cleared when popups are switched off.
    if (source == nullptr || !source->mTooltipEnabled) {
        panel->ClearMessage();
        return;
    }
    // This skips the description along with the popup. On a controlled panel the parameter's value
    // still reaches the label, because ShowParamTooltipFor calls ShowParamMessage regardless.
    if (!panel->mPopupActive)
        return;
    if (source->mTooltipDescription)
        panel->ShowDescription(ComposeMessageText(*source, *panel));
    if (source->mTooltipPopup) {
        source->GetParamDisplayInfos(mPopupInfos);
        const DeclarativeUI::SmartComponent* owner = source->GetOwner();
        panel->ShowPopup(mPopupInfos, owner != nullptr ? owner->mTooltipContainer : nullptr);
    }
}

void ParamTooltipManager::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component,
                                                     const juce::MouseEvent&)
{
    MessageManager* panel = GetPanel();
    if (panel == nullptr)
        return;
    if (panel->mPopupActive) {
        DeclarativeUI::IViewControlled* source = FindSource(component);
        panel->mPopupEnabledForTarget = source != nullptr && source->mTooltipPopup;
        if (panel->mPopupEnabledForTarget) {
            // The bubble is placed first and its delay started afterwards, so its position is set
            // before the timer can fire.
            panel->ShowTooltipMessage(component);
            panel->RestartPopupTimer(component != nullptr ? component->mTooltipDelayMs
                                                          : MessageManager::kDefaultPopupDelayMs);
        }
    }
    if (MessageManagerControlled* controlled = GetControlledPanel())
        ShowParamTooltipFor(*controlled, component);
    else
        ShowAtOnce(component);
}

void ParamTooltipManager::onSmartComponentMouseMove(DeclarativeUI::SmartComponent* component,
                                                    const juce::MouseEvent&)
{
    MessageManagerControlled* controlled = GetControlledPanel();
    // Moves count only after an enter was accepted. They are followed because a widget's current
    // parameter can change under the mouse; for an unchanged one, ShowParamMessage returns early.
    if (controlled != nullptr && mCurrentComponent != nullptr)
        ShowParamTooltipFor(*controlled, component);
}

void ParamTooltipManager::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                                    const juce::MouseEvent& event)
{
    MessageManager* panel = GetPanel();
    if (panel == nullptr)
        return;
    // A delayed popup never opens during a drag.
    panel->StopPopupTimer();
    if (MessageManagerControlled* controlled = GetControlledPanel())
        ShowParamTooltipFor(*controlled, component);
    else
        TooltipManager::onSmartComponentMouseDrag(component, event);
}

void ParamTooltipManager::onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component,
                                                    const juce::MouseEvent& event)
{
    MessageManagerControlled* controlled = GetControlledPanel();
    if (controlled == nullptr) {
        TooltipManager::onSmartComponentMouseExit(component, event);
        return;
    }
    // An exit from a widget other than the current one must not wipe the message of the widget now
    // hovered.
    if (component != mCurrentComponent)
        return;
    DeclarativeUI::IViewControlled* source = SourceOf(component);
    if (source == nullptr || !source->mTooltipEnabled)
        return;
    mCurrentComponent = nullptr;
    // The null source makes ShowTooltip clear the panel; the call after it ends the request timer
    // and forgets the parameter.
    ShowTooltip(nullptr, component);
    controlled->ShowParamMessage(nullptr);
}

} // namespace Ondrel::JuceOndrelLib
