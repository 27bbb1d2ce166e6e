/*
 * Drives one tooltip from the mouse callbacks of the watched components. Entering, clicking or
 * double-clicking makes a component current, shows its tooltip and starts the timer, whose ticks
 * show it again through the virtual ShowTooltip. HideTooltip ends this on exit, on deletion, on a
 * combo box click and in the destructor. The target is looked up by type at each use, so once it
 * is gone both getters return null and hiding only resets the state here.
 */
#include "widgets/windows/TooltipManager.h"

#include "log/CLog.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/lists/Combobox.h"
#include "widgets/windows/MessageManager.h"
#include "widgets/controls/Tooltip.h"


namespace Ondrel::JuceOndrelLib {

template <class Source>
TooltipManager<Source>::TooltipManager(juce::Component& target) : mTarget(&target)
{
    name = "Tooltip_Listener";
}

template <class Source>
TooltipManager<Source>::TooltipManager(std::unique_ptr<juce::Component> ownedTarget)
    : mOwnedTarget(std::move(ownedTarget)), mTarget(mOwnedTarget.get())
{
    name = "Tooltip_Listener";
}

template <class Source>
TooltipManager<Source>::~TooltipManager()
{
    // The members, an owned target among them, still exist while this body runs, so the tooltip
    // can be hidden on it. The listeners must then be removed, or the components would keep
    // calling a destroyed manager.
    HideTooltip(kDefaultHideDelayMs);
    for (auto& [component, source] : mComponents)
        component->RemoveListener(this);
    stopTimer();
}

template <class Source>
void TooltipManager<Source>::AddComponent(DeclarativeUI::SmartComponent* component, Source* source)
{
    // The result of emplace is false for a component already in the map, so this manager is added
    // as its listener only once.
    if (component == nullptr || source == nullptr || !mComponents.emplace(component, source).second)
        return;
    component->AddListener(this);
}

template <class Source>
void TooltipManager<Source>::HideTooltip(int delayMs)
{
    // Stopped before the early return, because timerCallback restarts the timer even when no
    // component is current.
    stopTimer();
    if (mCurrentComponent == nullptr)
        return;
    if (MessageManager* panel = GetPanel())
        panel->ClearMessage();
    else if (Tooltip* bubble = GetBubble())
        bubble->HideAfter(delayMs);
    mCurrentComponent = nullptr;
}

template <class Source>
MessageManager* TooltipManager<Source>::GetPanel() const
{
    auto* panel = dynamic_cast<MessageManager*>(mTarget.getComponent());
    return panel == nullptr ? nullptr : &panel->GetForwardTarget();
}

template <class Source>
Tooltip* TooltipManager<Source>::GetBubble() const
{
    return dynamic_cast<Tooltip*>(mTarget.getComponent());
}

template <class Source>
Source* TooltipManager<Source>::FindSource(DeclarativeUI::SmartComponent* component) const
{
    const auto found = mComponents.find(component);
    return found == mComponents.end() ? nullptr : found->second;
}

template <class Source>
void TooltipManager<Source>::ShowAtOnce(DeclarativeUI::SmartComponent* component)
{
    mCurrentComponent = component;
    // Calling the callback directly shows the tooltip without waiting for a tick and also starts
    // the refresh.
    timerCallback();
}

template <class Source>
void TooltipManager<Source>::timerCallback()
{
    if (mCurrentComponent != nullptr) {
        if (Source* source = FindSource(mCurrentComponent))
            ShowTooltip(source, mCurrentComponent);
        else
            OLOG("gui", CLog::kError, "Component ", mCurrentComponent->getName().toStdString(),
                 " not found in map, should never happen");
    }
    startTimer(kRefreshMs);
}

template <class Source>
void TooltipManager<Source>::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                     const juce::MouseEvent&)
{
    // A click on a combo box closes its tooltip for good: its list opens over it.
    if (dynamic_cast<Combobox*>(component) == nullptr) {
        ShowAtOnce(component);
        return;
    }
    HideTooltip(kDefaultHideDelayMs);
    // This also runs when no tooltip was current and HideTooltip returned early.
    if (juce::Component* target = GetTarget()) {
        target->setVisible(false);
        target->repaint();
    }
    mCurrentComponent = nullptr;
}

template <class Source>
void TooltipManager<Source>::onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component,
                                                           const juce::MouseEvent&)
{
    ShowAtOnce(component);
}

template <class Source>
void TooltipManager<Source>::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                                       const juce::MouseEvent&)
{
    // A running refresh keeps its component during a drag. Otherwise the dragged component becomes
    // current, and its tooltip first appears at the next tick, after 50 ms.
    if (isTimerRunning())
        return;
    mCurrentComponent = component;
    startTimer(kRefreshMs);
}

template <class Source>
void TooltipManager<Source>::onSmartComponentMouseUp(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
}

template <class Source>
void TooltipManager<Source>::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component,
                                                        const juce::MouseEvent&)
{
    ShowAtOnce(component);
}

template <class Source>
void TooltipManager<Source>::onSmartComponentMouseExit(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    HideTooltip(kDefaultHideDelayMs);
}

template <class Source>
void TooltipManager<Source>::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // Hides whatever tooltip is current, even that of another component. The entry must leave the
    // map, or the destructor would call RemoveListener on a deleted component.
    HideTooltip(kDefaultHideDelayMs);
    mComponents.erase(component);
    if (component == mCurrentComponent)
        mCurrentComponent = nullptr;
}

// The member bodies exist only in this source file, so a further Source type needs its own
// instantiation here.
template class TooltipManager<DeclarativeUI::SmartComponent>;
template class TooltipManager<DeclarativeUI::IViewControlled>;

} // namespace Ondrel::JuceOndrelLib
