// The output manager's parameter path: changes queued with their echo window, paced by the
// timer, and every action sent through its message kind's sender.
#include "Midi/OutputMidiManager.h"

#include "log/CLog.h"
#include "Midi/ControllerActionTable.h"
#include "Midi/PortBusyGuard.h"

#include <algorithm>
#include <sstream>

namespace Ondrel::WrapperLib {

namespace {

// Log text only: a value that is not a float is shown as "data".
std::string ValueText(const ParamValue& value)
{
    if (!value.IsFloat())
        return "data";
    std::ostringstream text;
    text << value.GetFloat();
    return text.str();
}

// The kinds that SendAllParamValuesToController replays. SendCurrentValues is not among them, so
// an immediate replay cannot start itself again through SendAction.
bool IsValueLike(ControllerActionType type)
{
    return type == ControllerActionType::SetValue || type == ControllerActionType::SetLed
           || type == ControllerActionType::SetValueWide || type == ControllerActionType::SetProperty;
}

} // namespace

bool OutputMidiManager::CurrentDefinitionHasFlag(uint64_t flag) const
{
    for (const ControllerDefinition& definition : mDefinitions.mDefinitions)
        if (definition.mName == mCurrentControllerName)
            return (definition.mFlags & flag) != 0;
    return false;
}

ControllerDefinition& OutputMidiManager::CurrentDefinition()
{
    for (ControllerDefinition& definition : mDefinitions.mDefinitions)
        if (definition.mName == mCurrentControllerName)
            return definition;
    // Reset on each miss, so anything a caller wrote into the fallback earlier does not linger.
    // Callers can therefore use the reference without a null check.
    mEmptyDefinition = ControllerDefinition();
    return mEmptyDefinition;
}

ControllerAction* OutputMidiManager::FindControlActionOf(ControllerDefinition& definition, uint32_t id)
{
    for (auto& entry : definition.mControlActions)
        if (entry.second.mParamId == static_cast<int32_t>(id))
            return &entry.second;
    return nullptr;
}

const ParamValue* OutputMidiManager::FindLastValue(uint32_t id) const
{
    const auto found = mLastValues.find(id);
    return found != mLastValues.end() ? &found->second : nullptr;
}

// Host and engine changes, and any change made while the host is automating, are not sent back to
// the controller.
bool OutputMidiManager::ShouldIgnoreSource(uint32_t source) const
{
    return source == kSourceHost || source == kSourceEngine || (mHooks.mIsHostAutomating && mHooks.mIsHostAutomating());
}

bool OutputMidiManager::IsOutsideEchoWindow(const ControllerAction& action) const
{
    // Strictly greater: a difference of exactly kEchoWindow still counts as inside the window.
    return mClock() - action.mLastIncomingTime > kEchoWindow;
}

void OutputMidiManager::ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source)
{
    if (ShouldIgnoreSource(source) || !mCurrentPort)
        return;
    ControllerDefinition& definition = CurrentDefinition();
    const auto found = definition.mParamActions.find(static_cast<int32_t>(id));
    // A parameter can have an action of its own and also belong to a control. Both are served,
    // each by its own transmit flags.
    if (found != definition.mParamActions.end())
        QueueParamChange(found->second, id, value, source);
    if (ControllerAction* control = FindControlActionOf(definition, id))
        QueueParamChange(*control, id, value, source);
}

// Takes one of three ways. A source that the action transmits from is queued for the timer; a CC
// or RPN source that it does not transmit from is only recorded as the controller's latest value;
// anything else is ignored. For example, a CC change with mTransmitFromCC off sends nothing but
// opens the echo window, so a transmittable change arriving inside that window is dropped.
void OutputMidiManager::QueueParamChange(ControllerAction& action, uint32_t id, const ParamValue& value,
                                         uint32_t source)
{
    const bool fromCC = source == kSourceControllerCC;
    const bool fromRPN = source == kSourceControllerRPN;
    if ((fromCC && action.mTransmitFromCC) || (fromRPN && action.mTransmitFromRPN)
        || (action.mTransmitFromOther && !fromCC && !fromRPN)) {
        // Dropped, not postponed: nothing is queued for sending once the window has passed.
        if (!IsOutsideEchoWindow(action))
            return;
        const auto pending = std::find_if(mPendingChanges.begin(), mPendingChanges.end(),
                                          [id](const PendingChange& change) { return change.mParamId == id; });
        // An async action keeps one entry per parameter: 0.2 followed by 0.7 before the timer
        // fires leaves a single entry, in its old place, holding 0.7. Other actions append, so
        // each step is kept.
        if (action.mAsync && pending != mPendingChanges.end())
            pending->mValue = value;
        else
            mPendingChanges.push_back({id, value});
        // A running timer is left alone, so a steady stream of changes does not restart it.
        if (!mTimerRunning)
            StartTimer();
        return;
    }
    // Only a CC or RPN source whose transmit flag is off gets past this line.
    if (!(fromCC && !action.mTransmitFromCC) && !(fromRPN && !action.mTransmitFromRPN))
        return;
    // CC input alone opens the echo window; RPN input just updates the last value.
    if (fromCC)
        action.mLastIncomingTime = mClock();
    // The value came from the controller, so storing it lets mOnlyIfChanged hold back an identical
    // send later.
    mLastValues.insert_or_assign(id, value);
    // An older queued value would otherwise go out afterwards and override what the controller
    // just reported.
    if (action.mAsync)
        mPendingChanges.erase(std::remove_if(mPendingChanges.begin(), mPendingChanges.end(),
                                             [id](const PendingChange& change) { return change.mParamId == id; }),
                              mPendingChanges.end());
}

// Without pacing, sends all pending changes in one pass and clears the list. With pacing, sends
// for one entry per tick. Take A unchanged, then B and C: the first tick skips A, sends and erases
// B and restarts the timer; the second skips A again and sends C; the third sends nothing, so the
// loop ends and A is cleared.
void OutputMidiManager::timerCallback()
{
    StopTimer();
    const bool paced = CurrentDefinition().mSleepBetweenMessages;
    for (size_t i = 0; i < mPendingChanges.size(); ++i) {
        // Copied, and the loop goes by index, because a SendCurrentValues action can append to
        // mPendingChanges during the send and move its elements.
        const PendingChange change = mPendingChanges[i];
        // Looked up again for every entry: a send may change the current definition's actions.
        ControllerDefinition& definition = CurrentDefinition();
        bool sent = false;
        const auto found = definition.mParamActions.find(static_cast<int32_t>(change.mParamId));
        if (found != definition.mParamActions.end())
            sent = SendIfChanged(found->second, change.mValue);
        // The call stands left of the "or" so that it runs even when the first action was already
        // sent.
        if (ControllerAction* control = FindControlActionOf(definition, change.mParamId))
            sent = SendIfChanged(*control, change.mValue) || sent;
        if (!paced || !sent)
            continue;
        OLOG("midi", CLog::kInfo, "[OutputMidi] Processing ASYNC param ", change.mParamId, " with value ",
             ValueText(change.mValue));
        mPendingChanges.erase(mPendingChanges.begin() + static_cast<std::ptrdiff_t>(i));
        StartTimer();
        return;
    }
    mPendingChanges.clear();
}

// A parameter with no recorded value counts as changed. True means that the action was passed to
// SendAction, which may still refuse it.
bool OutputMidiManager::SendIfChanged(const ControllerAction& action, const ParamValue& value)
{
    if (action.mOnlyIfChanged) {
        const ParamValue* last = FindLastValue(static_cast<uint32_t>(action.mParamId));
        if (last != nullptr && *last == value)
            return false;
    }
    SendAction(action, value);
    return true;
}

// Built anew for each send, so a changed patch id or RPN format applies from the next message on.
SenderContext OutputMidiManager::MakeSenderContext() const
{
    SenderContext context;
    context.mPatchIdSetValues = mPatchIdSetValues;
    context.mPatchIdGlobal = mPatchIdGlobal;
    context.mRPNOutputSuppressed = mRPNOutputSuppressed;
    context.mRPNFormat = mRPNFormat;
    context.mMappedValue = mHooks.mMappedRpnValue;
    return context;
}

void OutputMidiManager::SendAction(const ControllerAction& action, const ParamValue& value)
{
    if (!mCurrentPort)
        return;
    if (action.mProtocolVersion < 1 || action.mProtocolVersion > kMaxProtocolVersion) {
        OLOG("midi", CLog::kError, "OutputMidiManager: Unknown protocol version '", action.mProtocolVersion, "'");
        return;
    }
    // Checked as a signed number, so values on either side of the known action types are refused
    // before the sender lookup.
    const auto type = static_cast<int64_t>(action.mType);
    if (type < 0 || type >= kActionTypeCount) {
        OLOG("midi", CLog::kError, "OutputMidiManager: Unknown action");
        return;
    }
    // Runs without the busy guard: the replay comes back into SendAction, which takes the guard
    // for each message. PortBusyGuard is not recursive, so holding it here would spin forever.
    if (action.mType == ControllerActionType::SendCurrentValues) {
        SendAllParamValuesToController();
    } else if (const ActionSender sender = FindActionSender(action.mType, action.mProtocolVersion)) {
        const PortBusyGuard busy(mPortBusy);
        sender(*mCurrentPort, action, value, MakeSenderContext());
    } else {
        OLOG("midi", CLog::kError, "OutputMidiManager: No action ", KeywordOfActionType(action.mType),
             " for protocol version ", action.mProtocolVersion);
    }
    // -1 marks an action without a parameter; the cast would file its value under id 0xFFFFFFFF.
    if (action.mParamId != -1)
        mLastValues.insert_or_assign(static_cast<uint32_t>(action.mParamId), value);
}

void OutputMidiManager::SendAllParamValuesToController()
{
    ControllerDefinition& definition = CurrentDefinition();
    const bool paced = definition.mSleepBetweenMessages;
    // Copies: sending at once may reach this definition's actions again.
    std::vector<ControllerAction> actions;
    for (const auto& entry : definition.mParamActions)
        actions.push_back(entry.second);
    for (const auto& entry : definition.mControlActions)
        actions.push_back(entry.second);
    for (const ControllerAction& action : actions) {
        if (action.mParamId == -1 || !IsValueLike(action.mType) || !mHooks.mCurrentValue)
            continue;
        // No value means that there is nothing to replay for this parameter, and the others still
        // go out.
        const std::optional<ParamValue> value = mHooks.mCurrentValue(static_cast<uint32_t>(action.mParamId));
        if (!value)
            continue;
        // Queued values pass the mOnlyIfChanged test later in timerCallback; immediate ones go
        // straight to SendAction and skip it.
        if (paced)
            mPendingChanges.push_back({static_cast<uint32_t>(action.mParamId), *value});
        else
            SendAction(action, *value);
    }
    if (paced) {
        // Restarted even when already running, unlike in QueueParamChange.
        StopTimer();
        StartTimer();
    }
}

} // namespace Ondrel::WrapperLib
