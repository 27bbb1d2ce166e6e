// The controller's message queue: the six message kinds, the timers, and
// handlers that throw without taking the message loop down.
#include "ControllerSetterTestSupport.h"

#include "Params/ParamIds.h"
#include "VST3/controller/ControllerAudioPath.h"

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ParamValue;

namespace {

using ControllerMessages = StartedController;

// Must stay a substring of the controller's log text. The preset test finds its warnings by
// searching for it, so a change of wording there makes the refused cases count zero.
constexpr const char* kUnknownDefault =
    "Unknown value sent to message eLoadMonoStereoDefaultPreset in BaseController, will not load a default preset.";

// Both posts carry the same id and value, so only the kind of message can account for a difference
// in the edits the host sees.
TEST_F(ControllerMessages, ParameterKindsPostedFromAnotherThreadRunOnTheMessageThread)
{
    const uint32_t id = IdOf("WIDTH_OSC1");
    std::thread worker([&] {
        mController->PostMessageToMessageQueue(BaseController::kMessageSetParam, BaseController::kSourceController, id,
                                               ParamValue::FromFloat(0.8f));
        mController->PostMessageToMessageQueue(BaseController::kMessageSetParamIfChanged,
                                               BaseController::kSourceController, id, ParamValue::FromFloat(0.8f));
    });
    // Joining fixes the order of the two posts and puts both in the queue. The empty call list
    // that follows then shows that posting from a worker runs nothing by itself.
    worker.join();
    EXPECT_TRUE(mHandler.Calls().empty());
    DrainMessages();
    EXPECT_FLOAT_EQ(ValueOf(id).GetFloat(), 0.8f);
    // The second one found the value equal: one edit only.
    EXPECT_EQ(mHandler.Calls(), std::vector<std::string>{"perform " + std::to_string(id)});
}

// The two halves differ in when the job runs: straight inside the post, or later from the queue.
// The second shows that the rate is judged when the message is handled, not when it is posted.
TEST_F(ControllerMessages, UnsupportedRateReportsALatencyChangeUnlessTheRateIsBackInRange)
{
    Ondrel::WrapperLib::ControllerAudioPath* audio = mController->GetAudioPath();
    ASSERT_NE(audio, nullptr);
    audio->UpdateSampleRateSupport(1.0e10f); // above any engine's range
    // Fatal, because with a supported rate the first post would have nothing to report and the
    // rest of the test would prove nothing.
    ASSERT_FALSE(audio->IsSampleRateSupported());
    // On the message thread the job runs at once.
    mController->PostControllerMessage(BaseController::kMessageSampleRateUnsupported, 3, 0.0f);
    EXPECT_EQ(mHandler.Calls(), std::vector<std::string>{"restart " + std::to_string(Vst::kLatencyChanged)});

    // Posted while unsupported, handled after the host came back to a supported rate: nothing.
    mHandler.Clear();
    // A worker is needed here: posted from the test's own thread the job would run at once, while
    // the rate is still unsupported.
    std::thread worker([&] {
        mController->PostControllerMessage(BaseController::kMessageSampleRateUnsupported, 3, 0.0f);
    });
    worker.join();
    // Has to come after the join and before the drain, so that the message is already waiting when
    // the rate becomes valid.
    audio->UpdateSampleRateSupport(48000.0f);
    ASSERT_TRUE(audio->IsSampleRateSupported());
    DrainMessages();
    EXPECT_TRUE(mHandler.Calls().empty());
}

TEST_F(ControllerMessages, DefaultPresetMessageTakesOnlyTheKnownAudioConfigurations)
{
    struct Case {
        ParamValue value;
        int32_t hostCategory;
        bool refused;
    };
    // A value of 0 is accepted for Reaper only, 1 and 0.5 without any host category, and 0.25 is
    // refused. The last row has the Reaper category but carries four data bytes instead of a
    // float, and is refused too.
    const std::vector<Case> cases = {
        {ParamValue::FromFloat(0.25f), 0, true},
        {ParamValue::FromFloat(0.0f), 0, true},
        {ParamValue::FromFloat(0.0f), BaseController::kHostCategoryReaper, false},
        {ParamValue::FromFloat(1.0f), 0, false},
        {ParamValue::FromFloat(0.5f), 0, false},
        {ParamValue::FromData("\0\0\0\0", 4), BaseController::kHostCategoryReaper, true},
    };
    for (const Case& c : cases) {
        mController->SetHostCategory(c.hostCategory);
        // The log keeps the lines of earlier cases, so only those from this index on belong to the
        // current one.
        const size_t before = mLog.Lines().size();
        // The table is const and the post takes its value by move, so each case hands over a copy.
        ParamValue value = c.value;
        // Posted on the message thread, so the job has run and logged by the time the call
        // returns; no drain is needed before the lines are read.
        mController->PostMessageToMessageQueue(BaseController::kMessageLoadMonoStereoDefault, 0, 0xFFFFFFFFu,
                                               std::move(value));
        size_t warnings = 0;
        const auto lines = mLog.Lines();
        for (size_t i = before; i < lines.size(); ++i)
            warnings += lines[i].find(kUnknownDefault) != std::string::npos ? 1 : 0;
        EXPECT_EQ(warnings, c.refused ? 1u : 0u) << c.hostCategory;
    }
}

TEST_F(ControllerMessages, UnknownKindsAndForeignMessagesAreIgnored)
{
    // Id, source and value are those of an ordinary parameter change, so only the kinds 6 and -1
    // can be the reason that nothing happens.
    const uint32_t id = IdOf("WIDTH_OSC1");
    const float before = ValueOf(id).GetFloat();
    std::thread worker([&] {
        mController->PostMessageToMessageQueue(6, BaseController::kSourceController, id, ParamValue::FromFloat(0.9f));
        mController->PostMessageToMessageQueue(-1, BaseController::kSourceController, id, ParamValue::FromFloat(0.9f));
    });
    worker.join();
    DrainMessages();
    EXPECT_FLOAT_EQ(ValueOf(id).GetFloat(), before);
    EXPECT_TRUE(mHandler.Calls().empty());
}

TEST_F(ControllerMessages, TimersTickOnTheMessageThreadUntilStopped)
{
    for (const int timer : {BaseController::kTimerEngineTransitions, BaseController::kTimerEditorFocus,
                            BaseController::kTimerAudioPreview}) {
        mController->StartControllerTimer(timer, 1);
        // Ticks come through the message loop, which this thread is not running yet, so the timer
        // cannot have stopped before this check.
        EXPECT_TRUE(mController->IsControllerTimerRunning(timer));
        // With nothing to finish, the first tick stops the timer.
        EXPECT_TRUE(DispatchUntil([&] { return !mController->IsControllerTimerRunning(timer); })) << timer;
    }
}

TEST_F(ControllerMessages, AfterTheShutDownBeganPostedChangesAreDropped)
{
    const uint32_t id = IdOf("WIDTH_OSC1");
    // Off the message thread the change is queued rather than applied, which leaves it pending
    // when the controller is terminated below.
    std::thread worker([&] {
        ParamValue value = ParamValue::FromFloat(0.95f);
        mController->SetParamValue(BaseController::kSourceController, id, value);
    });
    worker.join();
    mController->terminate();
    DrainMessages(); // the queued change finds no controller
    EXPECT_TRUE(mHandler.Calls().empty());
    // Posted between shut-down and the next start-up: dropped as well.
    std::thread late([&] {
        ParamValue value = ParamValue::FromFloat(0.95f);
        // True is returned although the change never takes effect, so the result does not tell the
        // caller that the value was applied.
        EXPECT_TRUE(mController->SetParamValue(BaseController::kSourceController, id, value));
    });
    late.join();
    // Starting up before draining gives the late message a running controller to reach. The value
    // must still differ from 0.95, so a change from before the start-up does not leak into the new
    // session.
    ASSERT_EQ(mController->initialize(static_cast<Vst::IHostApplication*>(&mHost)), kResultOk);
    DrainMessages();
    EXPECT_NE(ValueOf(id).GetFloat(), 0.95f);
}

// A controller whose jobs throw, as a failing subsystem would.
class ThrowingController : public BaseController {
public:
    // Counts the throws of messages and timer ticks together; the test waits for the exact total
    // of 3.
    std::atomic<int> mThrown{0};

private:
    // Kinds 7 and 8 throw, and everything else goes to the base class, so a real parameter change
    // can follow the failures through the same queue.
    void HandleControllerMessage(int32_t kind, int32_t arg1, uint32_t arg2, ParamValue& value) override
    {
        if (kind == 7) {
            ++mThrown;
            throw std::runtime_error("message job failed");
        }
        if (kind == 8) {
            ++mThrown;
            // An int is no std::exception, so it can only be caught by a catch-all handler, which
            // has no message text to log.
            throw 42;
        }
        BaseController::HandleControllerMessage(kind, arg1, arg2, value);
    }
    void HandleControllerTimer(int timerId) override
    {
        ++mThrown;
        // Stops before throwing, since nothing after the throw would run. A timer left running
        // would tick again and push the count past the 3 the test waits for.
        StopControllerTimer(timerId);
        throw std::logic_error("timer job failed");
    }
};

using ControllerMessagesThrowing = StartedControllerT<ThrowingController>;

TEST_F(ControllerMessagesThrowing, ExceptionsOfJobsAndTicksAreCaughtAndLogged)
{
    const uint32_t id = IdOf("WIDTH_OSC1");
    std::thread worker([&] {
        mController->PostMessageToMessageQueue(7, 0, 0, ParamValue::FromFloat(0.0f));
        mController->PostMessageToMessageQueue(8, 0, 0, ParamValue::FromFloat(0.0f));
        // Queued behind both failing jobs, so its value arrives only if the loop survives each of
        // them.
        mController->PostMessageToMessageQueue(BaseController::kMessageSetParam, BaseController::kSourceController, id,
                                               ParamValue::FromFloat(0.65f));
    });
    worker.join();
    DrainMessages();
    EXPECT_TRUE(mLog.Contains("handleMessage : exception caught : message job failed"));
    EXPECT_TRUE(mLog.Contains("handleMessage : unknown exception caught"));
    EXPECT_FLOAT_EQ(ValueOf(id).GetFloat(), 0.65f); // the queue runs on after a failed job

    mController->StartControllerTimer(BaseController::kTimerEditorFocus, 1);
    // Two message jobs have thrown already, so the first tick brings the count to 3.
    EXPECT_TRUE(DispatchUntil([&] { return mController->mThrown.load() == 3; }));
    EXPECT_TRUE(mLog.Contains("timerCallback : exception caught : timer job failed"));
}

} // namespace
