// The undo history of a started controller: the setter records user changes,
// undo and redo apply values back through the setter, gestures group, and the
// history can be switched off and cleared.
#include "ControllerSetterTestSupport.h"

#include "Undo/IUndoSystem.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ParamValue;

constexpr int32_t kGuiSource = BaseController::kFirstGuiSource;

// Counts notifications, so a test can tell a listener registered twice from one called twice, and
// see that a removed one stays silent.
struct UndoListener : Ondrel::JuceOndrelLib::IUndoSystem::Listener {
    void OnUndoSystemChanged() override { ++calls; }
    int calls = 0;
};

class ControllerUndo : public StartedController {
protected:
    void Set(int32_t source, uint32_t id, float value)
    {
        ParamValue moved = ParamValue::FromFloat(value);
        mController->SetParamValue(source, id, moved);
    }
    Ondrel::JuceOndrelLib::IUndoSystem& History() { return mController->GetUndoSystem(); }
};

TEST_F(ControllerUndo, AGuiChangeIsOneStepThatUndoAndRedoApplyThroughTheSetter)
{
    const uint32_t width = IdOf("WIDTH_OSC1");
    const float before = ValueOf(width).GetFloat();
    UndoListener listener;
    mController->AddUndoSystemListener(&listener);
    // The second registration of the same listener must have no effect: one recorded change then
    // gives one call, and a single removal is enough.
    mController->AddUndoSystemListener(&listener);

    Set(BaseController::kSourceHost, IdOf("FINE_TUNE_OSC1"), 0.8f); // host automation is no undo step
    EXPECT_EQ(History().GetTransactionCount(), 0);
    Set(kGuiSource, width, 0.25f);
    ASSERT_EQ(History().GetTransactionCount(), 1);
    EXPECT_EQ(listener.calls, 1) << "registered once";
    const std::string name = History().GetTransactionName(1);
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // name begins with the parameter's name and " : ".
    EXPECT_EQ(name.rfind(mController->GetParamInterface(width)->GetName() + " : ", 0), 0u) << name;

    // Drops the calls made by the changes above, so that the list below holds only what Undo sends
    // to the host.
    mHandler.Clear();
    History().Undo();
    EXPECT_EQ(ValueOf(width).GetFloat(), before);
    const std::string id = std::to_string(width);
    EXPECT_EQ(mHandler.Calls(), (std::vector<std::string>{"begin " + id, "perform " + id, "end " + id}))
        << "the host sees the undone value as one gesture";
    EXPECT_EQ(History().GetTransactionCount(), 1) << "the applied value is not recorded again";
    EXPECT_EQ(History().GetCurrentIndex(), 0);

    // The value becomes 0.6 but is not recorded; a recorded change would have replaced the undone
    // step and left nothing to redo. Redo then applies the step's own 0.25, whatever the value is
    // now.
    Set(kGuiSource, width, 0.6f); // an echo within the quiet period after the step
    EXPECT_TRUE(History().CanRedo());
    History().Redo();
    EXPECT_EQ(ValueOf(width).GetFloat(), 0.25f);

    mController->RemoveUndoSystemListener(&listener);
    listener.calls = 0;
    mController->ClearUndoHistory();
    EXPECT_EQ(listener.calls, 0);
    EXPECT_EQ(History().GetTransactionCount(), 0);
    EXPECT_EQ(History().GetTransactionName(0), "Initial State");
}

TEST_F(ControllerUndo, AGestureIsOneChangeAndTheSwitchStopsRecording)
{
    // The controller reads the real clock: the pauses put each change outside
    // the grouping window, so only the open gesture keeps them together.
    const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(130)); };
    const uint32_t width = IdOf("WIDTH_OSC1");
    Set(kGuiSource, width, 0.05f);
    pause();
    mController->BeginEdit(kGuiSource, width);
    // The three values become one change from 0.05 to 0.3, the second transaction after the one
    // made before the gesture. Undo therefore returns to 0.05 and not to 0.2, the value before the
    // last move.
    for (float value : {0.1f, 0.2f, 0.3f}) {
        Set(kGuiSource, width, value);
        pause();
    }
    mController->EndEdit(kGuiSource, width);
    ASSERT_EQ(History().GetTransactionCount(), 2);
    // Equal positions of the first " : " mean that the parameter names before it are equally long,
    // as they are for one parameter.
    EXPECT_EQ(History().GetTransactionName(2).find(" : "), History().GetTransactionName(1).find(" : "))
        << "one change of the same parameter";
    History().Undo();
    EXPECT_EQ(ValueOf(width).GetFloat(), 0.05f) << "one change from the gesture's start";

    EXPECT_TRUE(mController->IsUndoRecording());
    // The first argument switches recording and the second decides whether the history is emptied:
    // false keeps both transactions, true removes them.
    mController->SetUndoRecording(false, false);
    EXPECT_EQ(History().GetTransactionCount(), 2);
    mController->SetUndoRecording(false, true);
    EXPECT_EQ(History().GetTransactionCount(), 0);
    mController->SetUndoRecording(true, false);
}

TEST_F(ControllerUndo, AHostStateRestoreClearsTheHistory)
{
    // The stream starts with one reference, and false makes the pointer take that one over without
    // adding another, so the stream is freed at the end of the test.
    Steinberg::IPtr<Steinberg::MemoryStream> stream(new Steinberg::MemoryStream, false);
    ASSERT_EQ(mController->getState(stream), Steinberg::kResultOk);
    // Changed after the state was saved, so there is a step in the history for the restore to
    // clear.
    Set(kGuiSource, IdOf("WIDTH_OSC1"), 0.25f);
    ASSERT_EQ(History().GetTransactionCount(), 1);

    // Saving leaves the stream's position behind the written data; without going back to the
    // start, setState would find nothing to read.
    stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(mController->setState(stream), Steinberg::kResultOk);
    // Queued messages have to run before the history is checked, so that work the restore has put
    // off is included in the result.
    DrainMessages();
    EXPECT_EQ(History().GetTransactionCount(), 0);
    EXPECT_FALSE(History().CanUndo());
}

} // namespace
