/*
 * Keeps the state of a message panel: the shown text, the popup's infos and whether the popup is
 * open. RestartPopupTimer starts a delay, and when it ends the timer copies mPopupWanted into
 * mPopupOpen. ClearMessage drops the text and infos, cancels a pending delay and closes the popup.
 */
#include "widgets/MessageManager.h"

#include "AColour.h"
#include "DeclarativeUI/SShared.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"

namespace Ondrel::JuceOndrelLib {

// Opens the panel's popup when the delay has passed.
class MessageManager::PopupTimer : public juce::Timer {
public:
    explicit PopupTimer(MessageManager& panel) : mPanel(panel) {}
    void timerCallback() override
    {
        // JUCE timers repeat until stopped. The wish is read only now, so one withdrawn during the
        // delay leaves the popup closed.
        stopTimer();
        mPanel.mPopupOpen = mPanel.mPopupWanted;
    }

private:
    MessageManager& mPanel;
};

MessageManager::MessageManager(const std::string& name)
    : SmartComponent(name), mPopupTimer(std::make_unique<PopupTimer>(*this))
{
}

// Defined here because destroying the unique_ptr needs the complete PopupTimer, which exists only
// in this file.
MessageManager::~MessageManager() = default;

std::unique_ptr<MessageManager> MessageManager::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    auto panel = std::make_unique<MessageManager>(name);
    const auto& constants = shared.mNumericConstants;
    panel->mPopupActive = XMLUtils::GetBoolAttribute("popup-active", node, nullptr, true, constants);
    panel->mTextPopupActive = XMLUtils::GetBoolAttribute("text-popup-active", node, nullptr, false, constants);
    panel->mShowDescription = XMLUtils::GetAttribute<int>("show-description", node, nullptr, constants, 0, 2);
    if (const auto colour = AColour::GetOptionalColourAttribute("popup-text-color", node, nullptr, shared))
        panel->mPopupTextColour = colour->getARGB();
    return panel;
}

void MessageManager::SetMessageText(const std::string& text)
{
    // A disabled panel keeps its earlier text.
    if (isEnabled())
        mShownText = text;
}

void MessageManager::ClearMessage()
{
    mShownText.clear();
    StopPopupTimer();
    mPopupOpen = false;
    mPopupInfos.clear();
}

void MessageManager::RestartPopupTimer(int delayMs)
{
    mPopupTimer->stopTimer();
    // A delay of zero or less becomes 1 ms, so the popup still opens from the timer callback and
    // not within this call.
    mPopupTimer->startTimer(std::max(delayMs, 1));
}

void MessageManager::StopPopupTimer()
{
    mPopupTimer->stopTimer();
}

bool MessageManager::IsPopupTimerRunning() const
{
    return mPopupTimer->isTimerRunning();
}

int MessageManager::GetPopupDelay() const
{
    // Gives the full interval, not the time left; 0 means that no delay is running.
    return mPopupTimer->isTimerRunning() ? mPopupTimer->getTimerInterval() : 0;
}

void MessageManager::ShowPopupInfos(const std::vector<DeclarativeUI::ParamDisplayInfo>& infos,
                                    DeclarativeUI::SmartComponent* container)
{
    // A refused call, including one with an empty list, leaves the earlier infos and container in
    // place.
    if (!isEnabled() || !(mPopupActive || mTextPopupActive) || !mPopupWanted || infos.empty())
        return;
    mPopupInfos = infos;
    mPopupContainer = container;
}

void MessageManager::ShowTooltipMessage(DeclarativeUI::SmartComponent* component)
{
    mPopupAnchor = component;
}

void MessageManager::ShowParamMessage(DeclarativeUI::IViewControlled*) {}

} // namespace Ondrel::JuceOndrelLib
