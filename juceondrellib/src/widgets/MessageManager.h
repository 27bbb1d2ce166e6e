#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "XmlForward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// The GUI's message panel: it shows the text and parameter tooltips of both
// tooltip managers as a text line and, on request, in a popup bubble after a delay.
// TEMPORARY: the panel records what it is asked (the text, the popup's
// records, anchor and timer) and shows the text, until the windows and
// dialogs bring the real panel and its popup.
class MessageManager : public DeclarativeUI::SmartComponent {
public:
    static constexpr int kDefaultPopupDelayMs = 350;

    explicit MessageManager(const std::string& name);
    ~MessageManager() override;

    // Reads "popup-active", "text-popup-active", "show-description" and "popup-text-color".
    static std::unique_ptr<MessageManager> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    // The panel that does the work: the forward target when set, else this one.
    MessageManager& GetForwardTarget() { return mForwardTarget != nullptr ? *mForwardTarget : *this; }
    void SetForwardTarget(MessageManager* target) { mForwardTarget = target; }

    // Shows the text (not while the panel is disabled).
    void SetMessageText(const std::string& text);
    // Clears the text, stops the popup timer and hides the popup.
    void ClearMessage();
    const std::string& GetShownText() const { return mShownText; }

    void SetPopupWanted(bool wanted) { mPopupWanted = wanted; }
    bool IsPopupWanted() const { return mPopupWanted; }
    // Opens the popup after delayMs (a running delay starts again).
    void RestartPopupTimer(int delayMs);
    void StopPopupTimer();
    bool IsPopupTimerRunning() const;
    // The delay of the running popup timer, 0 when it is stopped.
    int GetPopupDelay() const;
    // Shown when the panel is enabled, a popup is active and wanted and there are records.
    void ShowPopupInfos(const std::vector<DeclarativeUI::ParamDisplayInfo>& infos,
                        DeclarativeUI::SmartComponent* container);
    // Anchors the popup at the component.
    void ShowTooltipMessage(DeclarativeUI::SmartComponent* component);
    // The parameter message of a panel bound to parameters (null: cleared); nothing here.
    virtual void ShowParamMessage(DeclarativeUI::IViewControlled* source);

    const std::vector<DeclarativeUI::ParamDisplayInfo>& GetPopupInfos() const { return mPopupInfos; }
    DeclarativeUI::SmartComponent* GetPopupContainer() const { return mPopupContainer; }
    DeclarativeUI::SmartComponent* GetPopupAnchor() const { return mPopupAnchor; }
    bool IsPopupOpen() const { return mPopupOpen; }

    void SetHosted(bool hosted) { mHosted = hosted; }
    bool IsHosted() const { return mHosted; }

    bool mPopupActive = true;
    bool mTextPopupActive = false;
    int mShowDescription = 0;
    uint32_t mPopupTextColour = 0xFFFFFFFF;

private:
    class PopupTimer;

    std::string mShownText;
    std::vector<DeclarativeUI::ParamDisplayInfo> mPopupInfos;
    DeclarativeUI::SmartComponent* mPopupContainer = nullptr;
    DeclarativeUI::SmartComponent* mPopupAnchor = nullptr;
    std::unique_ptr<PopupTimer> mPopupTimer;
    MessageManager* mForwardTarget = nullptr;
    bool mPopupWanted = false;
    bool mPopupOpen = false;
    bool mHosted = false;
};

// A message panel bound to parameters: it shows the parameter message of the hovered widget.
// TEMPORARY: records the source it is given, until the windows and dialogs bring it.
class MessageManagerControlled : public MessageManager {
public:
    using MessageManager::MessageManager;
    void ShowParamMessage(DeclarativeUI::IViewControlled* source) override { mParamMessageSource = source; }
    DeclarativeUI::IViewControlled* GetParamMessageSource() const { return mParamMessageSource; }

private:
    DeclarativeUI::IViewControlled* mParamMessageSource = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
