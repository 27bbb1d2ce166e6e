// The controller's message queue and timers: jobs posted from other threads
// run on the message thread, in posting order.
#include "BaseController.h"
#include "VST3/host/MessageThreadCall.h"
#include "VST3/host/MessageThreadHold.h"
#include "VST3/editor/ControllerEditorState.h"

#include "BaseControllerMessageListener.h"
#include "Preset/data/PresetData.h"
#include "PresetManager/PresetManager.h"
#include "ControllerAudioPath.h"
#include "ControllerLog.h"
#include "VST3/host/MessageThreadRole.h"
#include "VST3/host/PluginMessageThread.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

using namespace Steinberg;

namespace Ondrel::WrapperLib {

void BaseController::MessageListenerDeleter::operator()(BaseControllerMessageListener* listener) const
{
    listener->Detach();
    delete listener;
}

void BaseController::CreateMessageListener()
{
    mMessageListener.reset(new BaseControllerMessageListener(this));
}

void BaseController::DetachMessageListener()
{
    if (mMessageListener)
        mMessageListener->Detach();
}

bool BaseController::IsOffMessageThread()
{
    // A thread holding the message manager's lock acts for the message thread.
    return !MessageThreadRole::ActsForMessageThread();
}

bool BaseController::WaitForPostedMessages(int timeoutMilliseconds)
{
    // While the host's thread drives the loop, waiting here would wait for ourselves.
    if (!IsOffMessageThread() || !PluginMessageThread::IsRunning())
        return false;
    // The loop runs posted messages in order: this one runs after every job posted before it.
    // Shared with the message, which may run after a wait that timed out.
    struct Marker : juce::CallbackMessage {
        explicit Marker(std::shared_ptr<juce::WaitableEvent> ran) : mRan(std::move(ran)) {}
        void messageCallback() override { mRan->signal(); }
        std::shared_ptr<juce::WaitableEvent> mRan;
    };
    const auto ran = std::make_shared<juce::WaitableEvent>(true);
    if (!(new Marker(ran))->post())
        return false;
    return ran->wait(timeoutMilliseconds);
}

bool BaseController::RunOnMessageThreadAndWait(std::function<void()> work)
{
    if (MessageThreadHold::RunOnParkedThread(work))
        return true;
    // On the message thread, or with nothing serving the loop (nothing can run concurrently): here.
    if (!IsOffMessageThread() || !PluginMessageThread::IsLoopServed()) {
        work();
        return true;
    }
    const auto call = MessageThreadCall::Post(std::move(work));
    if (!call)
        return false;
    if (call->Wait([this] { return mTerminating.load(); }) != MessageThreadCall::Outcome::kRan) {
        ControllerLog().LogArgs("internal", CLog::kWarning, "message-thread work given up: the controller is shutting down");
        return false;
    }
    if (const std::exception_ptr error = call->Error())
        std::rethrow_exception(error);
    return true;
}

void BaseController::PostMessageToMessageQueue(int32_t kind, int32_t arg1, uint32_t arg2, ParamValue&& value)
{
    if (!IsOffMessageThread()) {
        HandleControllerMessage(kind, arg1, arg2, value);
        return;
    }
    if (!mMessageListener) {
        // Before start-up or after shut-down nothing may touch the parameters from here.
        ControllerLog().LogArgs("internal", CLog::kWarning, "message of kind ", kind,
                                " dropped: the controller has no message queue");
        value = ParamValue::FromFloat(0.0f);
        return;
    }
    // JUCE frees the message after handling (or when the loop discards it).
    mMessageListener->postMessage(
        new BaseControllerMessageListener::PostMessageToMessageQueue(kind, arg1, arg2, std::move(value)));
}

void BaseController::PostControllerMessage(int32_t kind, int32_t argument, float value)
{
    if (kind == kMessageRefreshPendingSlots)
        FlagAllSlotsForRefresh();
    const uint32_t second = kind == kMessageRefreshPendingSlots ? 0u : 0xFFFFFFFFu;
    PostMessageToMessageQueue(kind, argument, second,
                              ParamValue::FromFloat(kind == kMessageRefreshPendingSlots ? 0.0f : value));
}

void BaseController::HandleControllerMessage(int32_t kind, int32_t arg1, uint32_t arg2, ParamValue& value)
{
    switch (kind) {
    case kMessageSetParam:
        SetParamValue(arg1, arg2, value);
        break;
    case kMessageSetParamIfChanged:
        SetParamValueIfChanged(arg1, arg2, value);
        break;
    case kMessageSetHostParam:
        ApplyPostedHostValue(arg2, static_cast<uint32_t>(arg1), value);
        break;
    case kMessageApplyHostState:
        ApplyStoredHostState(false);
        break;
    case kMessageRefreshPendingSlots:
        RefreshPendingSlots(0, arg1);
        break;
    case kMessageSampleRateUnsupported:
        NotifySamplerateUnsupported();
        break;
    case kMessageLoadMonoStereoDefault:
        LoadMonoStereoDefaultPreset(value);
        break;
    default:
        break; // unknown kinds are ignored
    }
}

void BaseController::NotifySamplerateUnsupported()
{
    // The host may have gone back to a supported rate by the time this runs.
    if (const ControllerAudioPath* audio = GetAudioPath(); audio != nullptr && audio->IsSampleRateSupported())
        return;
    // The popup needs the GUI: it waits for the next editor when none is open.
    if (GetEditorView() != nullptr)
        ShowSampleRateUnsupportedPopup();
    else
        PostGuiTask([](BaseController& controller) { controller.ShowSampleRateUnsupportedPopup(); });
    if (HostAttached())
        mHostHandler->restartComponent(Vst::kLatencyChanged);
}

void BaseController::LoadMonoStereoDefaultPreset(const ParamValue& value)
{
    const bool accepted = value.IsFloat()
        && (value == 1.0f || value == 0.5f || (value == 0.0f && mHostCategory == kHostCategoryReaper));
    if (!accepted) {
        ControllerLog().LogArgs("preset", CLog::kWarning,
                                "Unknown value sent to message eLoadMonoStereoDefaultPreset in BaseController, will "
                                "not load a default preset.");
        return;
    }
    // A host that restored its own state keeps it.
    if (HasReceivedHostState())
        return;
    const float layout = value.GetFloat();
    bool found = false;
    if (layout == 1.0f)
        found = InitDefaultPreset("Mono");
    else if (layout == 0.5f)
        found = InitDefaultPreset("MonoToStereo") || InitDefaultPreset("Stereo");
    else
        found = InitDefaultPreset("Stereo");
    if (!found)
        InitDefaultPreset("Factory");
    const PresetDataId& chosen = GetDefaultPreset().id;
    ControllerLog().LogArgs("state", CLog::kInfo, "[loadMonoStereoDefault] Bank:", chosen.bank, " Preset:",
                            chosen.name);
    // This instrument has no "Variations" parameter: the current identity's
    // variation index stays as the preset gives it.
    PresetData record = GetDefaultPreset();
    if (!record.id.name.empty() && !record.id.bank.empty())
        setStateFromPresetData(record, false);
}

void BaseController::StartControllerTimer(int timerId, int intervalMs)
{
    if (mMessageListener)
        mMessageListener->startTimer(timerId, intervalMs);
}

void BaseController::StopControllerTimer(int timerId)
{
    if (mMessageListener)
        mMessageListener->stopTimer(timerId);
}

bool BaseController::IsControllerTimerRunning(int timerId) const
{
    return mMessageListener && mMessageListener->isTimerRunning(timerId);
}

void BaseController::HandleControllerTimer(int timerId)
{
    switch (timerId) {
    case kTimerEngineTransitions:
        if (!CompleteEngineSwaps())
            StopControllerTimer(timerId);
        break;
    case kTimerEditorFocus:
        // Until the GUI host component holds the keyboard focus.
        if (!GiveKeyboardFocusToGui())
            StopControllerTimer(timerId);
        break;
    case kTimerPresetLiked:
        // The validate button held: the highlighted preset's like flips.
        StopControllerTimer(timerId);
        try {
            SetCurrentPresetLiked(true);
        } catch (const std::exception& error) {
            OLOG("controllers", CLog::kError, "Like from the hardware failed: ", error.what());
        }
        break;
    case kTimerHardwareLongPress:
        // The part button held: its release opens part editing.
        StopControllerTimer(timerId);
        Editor().partButtonLongPress = true;
        break;
    case kTimerAudioPreview:
        // The processor host owns no audio preview player in this product: nothing plays, the
        // timer stops.
        StopControllerTimer(timerId);
        break;
    default:
        StopControllerTimer(timerId);
        break;
    }
}

} // namespace Ondrel::WrapperLib
