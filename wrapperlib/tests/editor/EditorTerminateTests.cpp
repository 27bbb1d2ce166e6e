// A host's terminate on its own thread while the plug-in's message thread serves JUCE's loop:
// nothing of that loop (a widget's timer, a posted call) runs while the controller is taken down,
// whatever the editor's state; what came due meanwhile runs afterwards and finds it all gone.
#include "EditorTestSupport.h"

#include <algorithm>
#include <atomic>
#include <memory>

using namespace EditorTest;
using Ondrel::WrapperLib::JucedBaseView;
using Ondrel::WrapperLib::PluginMessageThread;
using Steinberg::kResultOk;

namespace {

// What the loop's work saw of the controller when it ran.
struct LoopWorkSeen {
    std::atomic<bool> ran{false};
    std::atomic<int> parameters{-1};
    std::atomic<bool> guiThere{false};
};

// A timer of the message thread, as a widget's is; one tick records and stops.
class OneTick : public juce::Timer {
public:
    explicit OneTick(std::function<void()> tick) : mTick(std::move(tick)) {}
    ~OneTick() override { stopTimer(); }
    void timerCallback() override
    {
        stopTimer();
        mTick();
    }

private:
    std::function<void()> mTick;
};

enum class LoopWork { kPostedCall, kTimerTick };
enum class EditorState { kNeverOpened, kClosedBeforeTerminate, kOpenOnTheHostsLoop, kOpenWithoutAHostLoop };

// The gesture the controller ends for the host as terminate begins is where the work comes due.
class HandlerStartingWorkAtEndEdit : public RecordingComponentHandler {
public:
    std::function<void()> mAtFirstEnd;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override
    {
        if (mAtFirstEnd)
            std::exchange(mAtFirstEnd, nullptr)();
        return RecordingComponentHandler::endEdit(id);
    }
};

class EditorTerminate : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The plug-in's own thread serves the loop, as with a host that offers none.
        PluginMessageThread::DetachHostLoop();
    }
    void TearDown() override
    {
        PluginMessageThread::AttachHostLoop(); // as the fixture expects
        EditorFixture::TearDown();
    }

    void Run(LoopWork work, EditorState state)
    {
        ASSERT_TRUE(PluginMessageThread::IsRunning());
        HandlerStartingWorkAtEndEdit handler;
        mController->setComponentHandler(&handler);
        JucedBaseView* view = nullptr;
        Window parent = 0;
        if (state != EditorState::kNeverOpened) {
            view = CreateView(); // built on the plug-in's thread
            ASSERT_NE(view, nullptr);
            FakeFrame* frame = state == EditorState::kOpenWithoutAHostLoop ? &mFrameWithoutRunLoop : &mFrame;
            view->setFrame(frame);
            parent = mX.CreateParent(800, 600);
            ASSERT_EQ(view->attached(Handle(parent), Steinberg::kPlatformTypeX11EmbedWindowID), kResultOk);
            ASSERT_TRUE(WaitUntil([&] { return view->IsShownOnScreen(); }));
            if (state == EditorState::kClosedBeforeTerminate) {
                view->removed();
                view->release();
                view = nullptr;
            }
        }
        // A drag the host still holds open: terminate ends it first.
        mController->BeginEdit(IdOf("WIDTH_OSC1"));

        auto seen = std::make_shared<LoopWorkSeen>();
        auto* controller = mController;
        const auto record = [seen, controller] {
            seen->parameters = controller->getParameterCount();
            seen->guiThere = controller->GetViewComponent() != nullptr;
            seen->ran = true;
        };
        std::unique_ptr<OneTick> timer;
        handler.mAtFirstEnd = [&] {
            if (work == LoopWork::kPostedCall)
                juce::MessageManager::callAsync(record);
            else {
                timer = std::make_unique<OneTick>(record);
                timer->startTimer(1);
            }
        };
        ASSERT_EQ(mController->terminate(), kResultOk);
        const std::vector<std::string> calls = handler.Calls();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "end " + std::to_string(IdOf("WIDTH_OSC1"))), calls.end());

        ASSERT_TRUE(WaitUntil([&] { return seen->ran.load(); })) << "the loop's work never ran";
        EXPECT_EQ(seen->parameters.load(), 0) << "the loop's work ran while the controller still had parameters";
        EXPECT_FALSE(seen->guiThere.load()) << "the loop's work ran while the controller's GUI was still there";
        if (timer)
            juce::MessageManager::getInstance()->callFunctionOnMessageThread(
                [](void* owned) -> void* {
                    static_cast<std::unique_ptr<OneTick>*>(owned)->reset();
                    return nullptr;
                },
                &timer);
        if (view != nullptr) {
            view->removed();
            view->release();
        }
        if (parent != 0)
            mX.Destroy(parent);
        mController->setComponentHandler(&mHandler);
    }

    FrameWithoutRunLoop mFrameWithoutRunLoop;

    // Polls without dispatching (the plug-in's thread dispatches); bounded generously.
    template <typename Done>
    static bool WaitUntil(Done done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return done();
    }
};

struct TerminateCase {
    const char* name;
    LoopWork work;
    EditorState state;
};

void PrintTo(const TerminateCase& each, std::ostream* out)
{
    *out << each.name;
}

class EditorTerminateCases : public EditorTerminate, public ::testing::WithParamInterface<TerminateCase> {};

TEST_P(EditorTerminateCases, NothingOfThePluginsLoopRunsWhileTheControllerIsTakenDown)
{
    Run(GetParam().work, GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWorkAndEditor, EditorTerminateCases,
    ::testing::Values(TerminateCase{"PostedCallNoEditorEverOpened", LoopWork::kPostedCall, EditorState::kNeverOpened},
                      TerminateCase{"TimerTickNoEditorEverOpened", LoopWork::kTimerTick, EditorState::kNeverOpened},
                      TerminateCase{"PostedCallEditorClosedFirst", LoopWork::kPostedCall,
                                    EditorState::kClosedBeforeTerminate},
                      TerminateCase{"TimerTickEditorClosedFirst", LoopWork::kTimerTick,
                                    EditorState::kClosedBeforeTerminate},
                      TerminateCase{"PostedCallEditorOpenOnTheHostsLoop", LoopWork::kPostedCall,
                                    EditorState::kOpenOnTheHostsLoop},
                      TerminateCase{"TimerTickEditorOpenOnTheHostsLoop", LoopWork::kTimerTick,
                                    EditorState::kOpenOnTheHostsLoop},
                      TerminateCase{"PostedCallEditorOpenWithoutAHostLoop", LoopWork::kPostedCall,
                                    EditorState::kOpenWithoutAHostLoop},
                      TerminateCase{"TimerTickEditorOpenWithoutAHostLoop", LoopWork::kTimerTick,
                                    EditorState::kOpenWithoutAHostLoop}),
    [](const ::testing::TestParamInfo<TerminateCase>& info) { return std::string(info.param.name); });

} // namespace
