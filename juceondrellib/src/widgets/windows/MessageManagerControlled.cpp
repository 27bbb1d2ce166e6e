/*
 * Asks for the display text of the hovered parameter over and over and shows what comes back.
 * ShowParamMessage picks the parameter and starts the request timer, each tick sends its number
 * through SendRequest, and the answer arrives in UpdateViewFromModel. mCurrentParamId and
 * mValueText hold the state between these calls: -1 means nothing is hovered, and a trailing "@"
 * in the text means it still waits for a description. ShowPopup and ShowDescription read that
 * state to decide whether a caller's content may replace, complete or not disturb the parameter's
 * own message.
 */
#include "widgets/windows/MessageManagerControlled.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "widgets/controls/AutoScrollLabel.h"

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr int kRequestIndex = 0;
constexpr int kAnswerIndex = 1;
constexpr uint32_t kUnsetColour = 0x00FFFFFF;

bool EndsWithAt(const std::string& text)
{
    return !text.empty() && text.back() == '@';
}

// The unit travels in the record's paramName field, while the name to display goes into name.
DeclarativeUI::ParamDisplayInfo MakeRecord(int number, const std::string& name, const std::string& text,
                                           const std::string& valueString, const std::string& unit)
{
    DeclarativeUI::ParamDisplayInfo info;
    info.paramId = number;
    info.name = name;
    info.text = text;
    info.colour = kUnsetColour;
    info.flag = 0;
    info.valueString = valueString;
    info.paramName = unit;
    return info;
}

} // namespace

// MessageManager is the first base and so already constructed when this is handed to
// IViewControlled.
MessageManagerControlled::MessageManagerControlled(const std::string& name,
                                                   DeclarativeUI::IParameterControllerGenerator* generator,
                                                   const std::vector<DeclarativeUI::ParamId>& ids)
    : MessageManager(name), IViewControlled(generator, ids, this)
{
}

std::string MessageManagerControlled::CurrentValueString() const
{
    if (mCurrentView == nullptr || !mCurrentView->HasController())
        return {};
    return std::to_string(mCurrentView->GetParameterController(DeclarativeUI::kNoParamId).GetValue());
}

void MessageManagerControlled::ShowParamMessage(DeclarativeUI::IViewControlled* view)
{
    if (view != nullptr) {
        if (!view->HasController())
            return;
        // A negative current index falls back to the first entry, so -1 is looked up as 0.
        const DeclarativeUI::ParamId current = view->GetParamIdFromIdx(std::max(view->GetCurrentIndex(), 0));
        const int number = static_cast<int>(view->GetParamDescriptionNumber(current));
        // Mouse moves call this repeatedly for the same widget; without this return each one would
        // put the waiting text back over an answer already received.
        if (number == mCurrentParamId)
            return;
        mCurrentView = view;
        mCurrentParamId = number;
        mValueText = kWaitingText;
        // The widget's own tooltip name when it has one (the parameter's internal name is no name to show a
        // user), else the parameter's name.
        mParamName = view->GetTooltipParamName(DeclarativeUI::kNoParamId);
        mUnit = view->GetParameterController(DeclarativeUI::kNoParamId).GetUnit();
        mValueString = CurrentValueString();
        // The first request leaves one period later, not from within this call.
        startTimer(kRequestTimer, kRequestPeriodMs);
        return;
    }
    mCurrentView = nullptr;
    // From here on a late answer is dropped, because UpdateViewFromModel ignores everything while
    // the number is -1.
    mCurrentParamId = -1;
    mValueText.clear();
    mValueString.clear();
    mUnit.clear();
    if (!mPopupActive && !mTextPopupActive)
        MessageManager::ShowDescription({});
    const AutoScrollLabel* label = GetDescriptionLabel();
    if ((label != nullptr && label->isVisible()) || GetPopup().isVisible())
        ClearMessage();
    stopTimer(kRequestTimer);
}

void MessageManagerControlled::SendRequest()
{
    // Read on every tick, so the next bubble carries the present value even if it changed while
    // the mouse stayed still.
    mValueString = CurrentValueString();
    if (GetEntries().empty())
        return;
    const DeclarativeUI::ParamId request = GetParamIdFromIdx(kRequestIndex);
    // The parameter number itself is the value sent: for parameter 42 the request parameter is set
    // to 42.0.
    SetParamIdValue(request, false, static_cast<float>(mCurrentParamId));
}

void MessageManagerControlled::timerCallback(int timerId)
{
    if (timerId == kRequestTimer)
        SendRequest();
    else
        MessageManager::timerCallback(timerId);
}

void MessageManagerControlled::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    if (mCurrentParamId == -1)
        return;
    const DeclarativeUI::ParamId answer = GetParamIdFromIdx(kAnswerIndex);
    if (answer == DeclarativeUI::kNoParamId || id != answer)
        return;
    // Stored before the check below, so an answer ending with "@" is kept although nothing is
    // shown yet; the next ShowDescription or ShowPopup call picks it up.
    mValueText = GetParameterController(answer).GetValueAsString();
    if (mValueText.empty() || EndsWithAt(mValueText))
        return;
    if (mPopupActive || mTextPopupActive) {
        DeclarativeUI::SmartComponent* owner = mCurrentView != nullptr ? mCurrentView->GetOwner() : nullptr;
        // The plain manager's bubble: this class's own ShowPopup keeps a current parameter's bubble.
        MessageManager::ShowPopup({MakeRecord(mCurrentParamId, mParamName, mValueText, mValueString, mUnit)},
                                  owner != nullptr ? owner->mTooltipContainer : nullptr);
        // With a bubble showing the value, the label carries the name alone; without one, the
        // branch further down writes "Cutoff: 440 Hz" in full.
        if (mShowDescriptionMode == 0 && HasParent()) {
            SetLabelText(mParamName);
            EmitShowingTooltip(1);
        }
        return;
    }
    if (mShowDescriptionMode == 0 && HasParent()) {
        SetLabelText(mParamName + ": " + mValueText);
        EmitShowingTooltip(1);
    }
}

// The waiting text counts as non-empty too, so a caller's records are held back from the moment a
// parameter is chosen, not just once it is answered. Callers that want their own records shown
// first must call this before ShowParamMessage.
void MessageManagerControlled::ShowPopup(const std::vector<DeclarativeUI::ParamDisplayInfo>& infos,
                                         DeclarativeUI::SmartComponent* container)
{
    if (EndsWithAt(mValueText)) {
        std::vector<DeclarativeUI::ParamDisplayInfo> withValue;
        withValue.reserve(infos.size() + 1);
        // The marker is cut off for display but stays in mValueText, so "440 Hz@" shows as "440
        // Hz" and can still be completed by ShowDescription.
        withValue.push_back(MakeRecord(mCurrentParamId, mParamName, mValueText.substr(0, mValueText.size() - 1), {}, {}));
        withValue.insert(withValue.end(), infos.begin(), infos.end());
        MessageManager::ShowPopup(withValue, container);
        return;
    }
    // The parameter's own bubble stays while it has an answer.
    if (mCurrentParamId != -1 && !mValueText.empty())
        return;
    MessageManager::ShowPopup(infos, container);
}

void MessageManagerControlled::ShowDescription(const std::string& text)
{
    // Mode 2 builds the whole line here: name "Cutoff", value "440 Hz" and text "Filter" give
    // "Cutoff: 440 Hz [Filter]".
    if (mShowDescriptionMode == 2 && IsAnswered()) {
        std::string composed = mParamName + ": " + mValueText;
        if (!text.empty())
            composed += " [" + text + "]";
        if (HasParent()) {
            SetLabelText(composed);
            EmitShowingTooltip(1);
        }
        return;
    }
    if (mShowDescriptionMode == 0 && EndsWithAt(mValueText)) {
        // Overwriting the "@" completes the value once: "440 Hz@" with "Filter" becomes "440 Hz,
        // Filter". Later calls no longer find the marker and cannot append a second description.
        mValueText.back() = text.empty() ? ' ' : ',';
        mValueText += " " + text;
        if (HasParent() && !isTimerRunning(kTimedMessageTimer)) {
            SetLabelText(mValueText);
            EmitShowingTooltip(1);
        }
        return;
    }
    // In mode 1 the description passes through even with a parameter chosen, since
    // UpdateViewFromModel leaves the label alone in that mode.
    if (mCurrentParamId != -1 && !mValueText.empty() && mShowDescriptionMode != 1)
        return;
    MessageManager::ShowDescription(text);
}

} // namespace Ondrel::JuceOndrelLib
