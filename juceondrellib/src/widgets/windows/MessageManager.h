#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/controls/TooltipComponent.h"
#include "xml/XmlForward.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

class AutoScrollLabel;

// The GUI's one place for short messages about what the mouse is over: a
// line in the description label "Toolbar_bottom_Description" and a bubble
// (its member "<name>_Pop") with the name and value of the hovered parameter.
// The tooltip managers drive it; the builder makes it from the
// "messagemanager" node. Timer 1 keeps a timed message (undo confirmations)
// for its duration. Message thread only.
class MessageManager : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::ISmartComponentListener,
                       public juce::MultiTimer {
public:
    static constexpr int kDefaultPopupDelayMs = 350;
    static constexpr int kRequestTimer = 0;
    static constexpr int kTimedMessageTimer = 1;
    static constexpr const char* kDescriptionLabelName = "Toolbar_bottom_Description";

    explicit MessageManager(const std::string& name);
    ~MessageManager() override;

    // A "multiple_params" child gives the controlled manager (index 0 the
    // request parameter, 1 the answer); then the common attributes and
    // "popup-active", "text-popup-active", "show-description",
    // "popup-bg-color", "popup-text-color" and "tooltip-root".
    static std::unique_ptr<MessageManager> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    void parentHierarchyChanged() override;
    void RenderOpenGLRecursive(int originX, int originY) override;
    // Needs a SmartComponent parent; gives the bubble its context and look.
    void UpdateAfterChildrenLoading() override;
    // Finds the bubble's host ("tooltip-root", else the GUI's root) and the description label.
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void OnOpenGLAttached() override;
    void OnOpenGLDetached() override;

    // Shows the records in the bubble (container: the hovered widget's tooltip template, or null).
    virtual void ShowPopup(const std::vector<DeclarativeUI::ParamDisplayInfo>& infos,
                           DeclarativeUI::SmartComponent* container);
    // The text in the label, unless a timed message is showing.
    virtual void ShowDescription(const std::string& text);
    void timerCallback(int timerId) override;

    void SetLabelText(const std::string& text);
    // Clears label and bubble, unless a timed message is showing.
    void ClearMessage();
    // Places the bubble for the widget without showing anything.
    void ShowTooltipMessage(DeclarativeUI::SmartComponent* widget);
    void ShowTimedMessage(const std::string& text, int durationMs);

    // The manager that does the work: the delegate when set, else this one.
    MessageManager& GetForwardTarget() { return mDelegate != nullptr ? *mDelegate : *this; }
    // The bubble's show delay: restarted (stopped first), stopped, running, its period (0 when stopped).
    void RestartPopupTimer(int delayMs);
    void StopPopupTimer() { mPopup.StopDelayTimer(); }
    bool IsPopupTimerRunning() const { return mPopup.isTimerRunning(); }
    int GetPopupDelay() const { return mPopup.isTimerRunning() ? mPopup.getTimerInterval() : 0; }

    TooltipComponent& GetPopup() { return mPopup; }
    const TooltipComponent& GetPopup() const { return mPopup; }
    AutoScrollLabel* GetDescriptionLabel() const { return mDescriptionLabel; }
    juce::Component* GetPopupRoot() const { return mPopupRoot.getComponent(); }
    // The text of the description label, empty without one.
    std::string GetDescriptionText() const;

    // Kept for the builder: the GUI is hosted in a plug-in window.
    void SetHosted(bool hosted) { mHosted = hosted; }
    bool IsHosted() const { return mHosted; }

    // The message manager of another GUI of the same plug-in (not owned).
    MessageManager* mDelegate = nullptr;
    bool mPopupActive = true;
    bool mTextPopupActive = false;
    // Written by the tooltip managers: the bubble may show for the widget under the mouse.
    bool mPopupEnabledForTarget = false;
    int mShowDescriptionMode = 0;
    juce::Colour mPopupBgColour{0xFF000000};
    juce::Colour mPopupTextColour;
    std::string mTooltipRoot;

protected:
    bool HasParent() const { return mParent != nullptr; }
    void EmitShowingTooltip(int showing);

private:
    void RegisterSlots();
    void ClearLabel();

    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mShowingTooltipSignal;
    AutoScrollLabel* mDescriptionLabel = nullptr;
    TooltipComponent mPopup;
    DeclarativeUI::SmartComponent* mParent = nullptr;
    juce::Component::SafePointer<juce::Component> mPopupRoot;
    bool mOpenGLAttached = false;
    bool mHosted = false;
};

} // namespace Ondrel::JuceOndrelLib
