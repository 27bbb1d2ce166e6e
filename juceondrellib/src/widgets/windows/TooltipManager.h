#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class IViewControlled;
class SmartComponent;
} // namespace DeclarativeUI

class MessageManager;
class Tooltip;

// Watches the components that carry tooltips (as the listener
// "Tooltip_Listener") and shows the tooltip of the one under the mouse on its
// target: a Tooltip bubble or a MessageManager panel. While a tooltip is
// current it is shown again every 50 ms, so it follows changes of its text.
// Source supplies the tooltip of a watched component: the component itself
// for text tooltips, its IViewControlled for parameter tooltips.
// Message thread only.
template <class Source>
class TooltipManager : public juce::Timer, public DeclarativeUI::ISmartComponentListener {
public:
    static constexpr int kRefreshMs = 50;
    static constexpr int kDefaultHideDelayMs = 50;

    explicit TooltipManager(juce::Component& target);
    // A manager that owns its target (the bubble of "text_tooltip") and deletes it with itself.
    explicit TooltipManager(std::unique_ptr<juce::Component> ownedTarget);
    ~TooltipManager() override;
    TooltipManager(const TooltipManager&) = delete;
    TooltipManager& operator=(const TooltipManager&) = delete;

    // Watches component with the source of its tooltip; a component already watched keeps its source.
    void AddComponent(DeclarativeUI::SmartComponent* component, Source* source);
    // Stops the refresh and, when a tooltip is current, clears the panel or
    // lets the bubble fade out after delayMs.
    void HideTooltip(int delayMs = kDefaultHideDelayMs);
    // Shows the tooltip of source (may be null) for component.
    virtual void ShowTooltip(Source* source, DeclarativeUI::SmartComponent* component) = 0;

    // Null once the target is gone.
    juce::Component* GetTarget() const { return mTarget.getComponent(); }
    DeclarativeUI::SmartComponent* GetCurrentComponent() const { return mCurrentComponent; }
    bool IsWatching(DeclarativeUI::SmartComponent* component) const { return mComponents.count(component) != 0; }

    // Shows the current tooltip again and restarts the 50 ms refresh.
    void timerCallback() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component,
                                       const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

protected:
    // The panel that does the work when the target is a message panel, else null.
    MessageManager* GetPanel() const;
    Tooltip* GetBubble() const;
    // The source watched for component, null when it is not watched.
    Source* FindSource(DeclarativeUI::SmartComponent* component) const;
    // component becomes current and its tooltip is shown at once.
    void ShowAtOnce(DeclarativeUI::SmartComponent* component);

    DeclarativeUI::SmartComponent* mCurrentComponent = nullptr;

private:
    std::map<DeclarativeUI::SmartComponent*, Source*> mComponents;
    std::unique_ptr<juce::Component> mOwnedTarget;
    juce::Component::SafePointer<juce::Component> mTarget;
};

extern template class TooltipManager<DeclarativeUI::SmartComponent>;
extern template class TooltipManager<DeclarativeUI::IViewControlled>;

} // namespace Ondrel::JuceOndrelLib
