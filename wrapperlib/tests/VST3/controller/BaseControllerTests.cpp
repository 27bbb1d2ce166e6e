#include "ControllerTestSupport.h"
#include "InstrumentContentsCopy.h"
#include "NamedHostApplication.h"

#include "Params/InstrumentParamDescArray.h"
#include "Performance/PerformanceManagerImpl.h"
#include "VST3/controller/BaseController.h"
#include "VST3/controller/BaseControllerInitFirst.h"
#include "VST3/controller/LiveInstances.h"
#include "GUI/HostRunLoop.h"
#include "VST3/host/PluginMessageThread.h"

#include "pluginterfaces/gui/iplugview.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <iterator>
#include <set>
#include <utility>
#include <string>
#include <thread>
#include <vector>

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;

namespace {

// An instance as the factory hands it out: one reference, released at the end.
struct Instance {
    // Looks for the instrument's own contents file (an InstrumentContentsCopy
    // of the test), so that initialize can succeed.
    Instance() : unknown(BaseController::CreateInstance(nullptr)) { Controller()->LoadDescriptionFiles("Orvex V3.so"); }
    ~Instance()
    {
        if (unknown != nullptr)
            unknown->release();
    }
    BaseController* Controller() const
    {
        return static_cast<BaseController*>(static_cast<Vst::IEditController*>(unknown));
    }
    FUnknown* unknown;
};

template <typename Predicate>
bool WaitFor(Predicate predicate)
{
    // A hang bound: the wait ends as soon as the predicate holds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool Answers(FUnknown* object, const FUID& iid)
{
    void* answer = nullptr;
    if (object->queryInterface(iid, &answer) != kResultOk || answer == nullptr)
        return false;
    static_cast<FUnknown*>(answer)->release();
    return true;
}


TEST(BaseController, AnswersTheInterfacesOfASingleComponentEffect)
{
    ControllerLogRecorder log;
    Instance instance;
    FUnknown* object = instance.unknown;
    for (const FUID* iid : {&Vst::IComponent::iid, &Vst::IAudioProcessor::iid, &Vst::IEditController::iid,
                            &Vst::IEditController2::iid, &Vst::IUnitInfo::iid, &Vst::IMidiMapping::iid,
                            &Vst::IProcessContextRequirements::iid, &IPluginBase::iid, &FUnknown::iid})
        EXPECT_TRUE(Answers(object, *iid));
    void* connection = &connection;
    EXPECT_EQ(object->queryInterface(Vst::IConnectionPoint::iid, &connection), kNoInterface);
    EXPECT_EQ(connection, nullptr);

    // Each answer adds one reference to the one shared count.
    void* processor = nullptr;
    ASSERT_EQ(object->queryInterface(Vst::IAudioProcessor::iid, &processor), kResultOk);
    EXPECT_EQ(object->addRef(), 3u);
    EXPECT_EQ(static_cast<Vst::IAudioProcessor*>(processor)->release(), 2u);
    EXPECT_EQ(object->release(), 1u);
}

TEST(BaseController, FirstInstanceStartsJuceAndTheMessageThreadLastOneStopsThem)
{
    ControllerLogRecorder log;
    ASSERT_FALSE(Ondrel::WrapperLib::BaseControllerInitFirst::IsJuceInitialised());
    auto first = std::make_unique<Instance>();
    EXPECT_TRUE(Ondrel::WrapperLib::BaseControllerInitFirst::IsJuceInitialised());
    EXPECT_TRUE(Ondrel::WrapperLib::PluginMessageThread::IsRunning());

    // Posted messages are served without any host loop, on another thread.
    std::atomic<bool> ran{false};
    std::thread::id servedOn;
    juce::MessageManager::callAsync([&] {
        servedOn = std::this_thread::get_id();
        ran = true;
    });
    ASSERT_TRUE(WaitFor([&] { return ran.load(); }));
    EXPECT_NE(servedOn, std::this_thread::get_id());

    // Only the first construction posts the boot measurement.
    auto* recorder = first->Controller()->GetPerformanceManager();
    ASSERT_TRUE(WaitFor([&] { return !recorder->Measurements().empty(); }));
    EXPECT_EQ(recorder->Measurements()[0].name, "Boot first message");
    EXPECT_EQ(recorder->Measurements()[0].unit, "s");
    auto second = std::make_unique<Instance>();
    std::atomic<bool> flushed{false};
    juce::MessageManager::callAsync([&] { flushed = true; });
    ASSERT_TRUE(WaitFor([&] { return flushed.load(); }));
    EXPECT_TRUE(second->Controller()->GetPerformanceManager()->Measurements().empty());

    first.reset();
    EXPECT_TRUE(log.Contains(" FirstCtorLastDtor::Id 2"));
    EXPECT_TRUE(Ondrel::WrapperLib::BaseControllerInitFirst::IsJuceInitialised());
    second.reset();
    EXPECT_TRUE(log.Contains(" FirstCtorLastDtor::Id 1"));
    EXPECT_FALSE(Ondrel::WrapperLib::BaseControllerInitFirst::IsJuceInitialised());
    EXPECT_FALSE(Ondrel::WrapperLib::PluginMessageThread::IsRunning());
}

TEST(BaseController, HostRunLoopTakesOverTheMessageLoopWhileAttached)
{
    using Ondrel::WrapperLib::PluginMessageThread;
    ControllerLogRecorder log;
    Instance instance;
    PluginMessageThread::AttachHostLoop();
    EXPECT_FALSE(PluginMessageThread::IsRunning());
    std::thread::id servedOn;
    juce::MessageManager::callAsync([&] { servedOn = std::this_thread::get_id(); });
    PluginMessageThread::DispatchPendingOnHostThread();
    EXPECT_EQ(servedOn, std::this_thread::get_id());
    PluginMessageThread::DetachHostLoop();
    EXPECT_TRUE(PluginMessageThread::IsRunning());

    std::atomic<bool> ran{false};
    juce::MessageManager::callAsync([&] { ran = true; });
    EXPECT_TRUE(WaitFor([&] { return ran.load(); }));
}

// A host's run loop that records what is registered with it, offered by an editor's frame.
class RecordingRunLoop : public Linux::IRunLoop {
public:
    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        if (duringCall)
            duringCall();
        mHandlers.insert({handler, fd});
        return kResultOk;
    }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override
    {
        if (duringCall)
            duringCall();
        for (auto it = mHandlers.begin(); it != mHandlers.end();)
            it = it->first == handler ? mHandlers.erase(it) : std::next(it);
        return kResultOk;
    }
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler*, Linux::TimerInterval) override { return kResultOk; }
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler*) override { return kResultOk; }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 2; }
    uint32 PLUGIN_API release() override { return 1; }
    size_t Registered() const { return mHandlers.size(); }
    std::function<void()> duringCall; // what the host does inside each register and unregister

private:
    std::set<std::pair<Linux::IEventHandler*, Linux::FileDescriptor>> mHandlers;
};

class RunLoopFrame : public IPlugFrame {
public:
    tresult PLUGIN_API resizeView(IPlugView*, ViewRect*) override { return kResultOk; }
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid)) {
            *obj = static_cast<Linux::IRunLoop*>(&loop);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 2; }
    uint32 PLUGIN_API release() override { return 1; }
    RecordingRunLoop loop;
};

// Editors of two frames, each with a run loop of its own that may go with it: the plug-in's
// descriptors stay with the loop of an editor still attached, and none stays registered anywhere
// once no editor is attached or the module leaves (a host's loop would call into it).
TEST(BaseController, NothingStaysRegisteredWithARunLoopWhoseEditorLeft)
{
    using Ondrel::WrapperLib::HostRunLoop;
    ControllerLogRecorder log;
    Instance instance;
    RunLoopFrame first;
    RunLoopFrame second;
    ASSERT_TRUE(HostRunLoop::Attach(&first));
    ASSERT_TRUE(HostRunLoop::Attach(&second));
    EXPECT_GT(first.loop.Registered(), 0u);
    EXPECT_EQ(second.loop.Registered(), 0u);
    HostRunLoop::Detach(&first); // the first editor leaves, its loop may go
    EXPECT_EQ(first.loop.Registered(), 0u);
    EXPECT_GT(second.loop.Registered(), 0u);
    EXPECT_EQ(HostRunLoop::AttachedCount(), 1);
    HostRunLoop::Detach(&second);
    EXPECT_EQ(second.loop.Registered(), 0u);
    EXPECT_TRUE(Ondrel::WrapperLib::PluginMessageThread::IsRunning()) << "the private thread took the loop back";

    ASSERT_TRUE(HostRunLoop::Attach(&first));
    ASSERT_TRUE(HostRunLoop::Attach(&second));
    HostRunLoop::DetachAll();
    EXPECT_EQ(first.loop.Registered() + second.loop.Registered(), 0u);
    EXPECT_EQ(HostRunLoop::AttachedCount(), 0);
    HostRunLoop::Detach(&first); // a second leave changes nothing
    EXPECT_EQ(HostRunLoop::AttachedCount(), 0);
}

// A host loop that hands each register and unregister to a thread of its own and waits for it,
// while that thread calls the plug-in (here: asks how many editors use a host loop). The plug-in
// must hold none of its locks across the host's call, or the host's thread never gets through.
class HostThreadVisits {
public:
    explicit HostThreadVisits(RecordingRunLoop& loop)
    {
        loop.duringCall = [this] { Visit(); };
    }
    ~HostThreadVisits()
    {
        for (std::thread& visitor : mVisitors)
            visitor.join();
    }
    int Answered() const { return mAnswered; }
    int Stalled() const { return mStalled; }

private:
    void Visit()
    {
        if (mStalled > 0)
            return; // one stall shows the fault; the bound is not spent again
        auto answered = std::make_shared<std::promise<void>>();
        std::future<void> gate = answered->get_future();
        mVisitors.emplace_back([answered] {
            Ondrel::WrapperLib::HostRunLoop::AttachedCount();
            answered->set_value();
        });
        // A hang bound: the gate opens as soon as the host's thread got through.
        if (gate.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
            ++mAnswered;
        else
            ++mStalled;
    }

    std::vector<std::thread> mVisitors; // joined once the plug-in's calls returned
    int mAnswered = 0;
    int mStalled = 0;
};

TEST(BaseController, CallsIntoAHostRunLoopHoldNoLockOfThePlugIn)
{
    using Ondrel::WrapperLib::HostRunLoop;
    struct Case {
        const char* name;
        std::function<void(RunLoopFrame& first, RunLoopFrame& second)> arrange; // before the visits
        std::function<void(RunLoopFrame& first, RunLoopFrame& second)> act; // while the host visits
    };
    const auto nothing = [](RunLoopFrame&, RunLoopFrame&) {};
    const std::vector<Case> cases = {
        {"the first editor attaches", nothing,
         [](RunLoopFrame& first, RunLoopFrame&) { ASSERT_TRUE(HostRunLoop::Attach(&first)); }},
        {"the last editor leaves", [](RunLoopFrame& first, RunLoopFrame&) { ASSERT_TRUE(HostRunLoop::Attach(&first)); },
         [](RunLoopFrame& first, RunLoopFrame&) { HostRunLoop::Detach(&first); }},
        {"the descriptors move to the next editor's loop",
         [](RunLoopFrame& first, RunLoopFrame& second) {
             ASSERT_TRUE(HostRunLoop::Attach(&first));
             ASSERT_TRUE(HostRunLoop::Attach(&second));
         },
         [](RunLoopFrame& first, RunLoopFrame&) { HostRunLoop::Detach(&first); }},
        {"the module leaves with editors attached",
         [](RunLoopFrame& first, RunLoopFrame& second) {
             ASSERT_TRUE(HostRunLoop::Attach(&first));
             ASSERT_TRUE(HostRunLoop::Attach(&second));
         },
         [](RunLoopFrame&, RunLoopFrame&) { HostRunLoop::DetachAll(); }},
    };
    ControllerLogRecorder log;
    Instance instance;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunLoopFrame first;
        RunLoopFrame second;
        c.arrange(first, second);
        {
            HostThreadVisits firstVisits(first.loop);
            HostThreadVisits secondVisits(second.loop);
            c.act(first, second);
            EXPECT_EQ(firstVisits.Stalled() + secondVisits.Stalled(), 0) << "the host's thread waited on the plug-in";
            EXPECT_GT(firstVisits.Answered() + secondVisits.Answered(), 0);
        }
        first.loop.duringCall = nullptr;
        second.loop.duringCall = nullptr;
        HostRunLoop::DetachAll();
        EXPECT_EQ(first.loop.Registered() + second.loop.Registered(), 0u);
        EXPECT_TRUE(Ondrel::WrapperLib::PluginMessageThread::IsRunning());
    }
}

// How often a thread of this process has gone to sleep of its own accord.
long VoluntarySwitches(pid_t thread)
{
    std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "voluntary_ctxt_switches:") {
            long count = -1;
            status >> count;
            return count;
        }
    }
    return -1;
}

TEST(BaseController, TheIdleMessageThreadSleepsUntilAMessageComes)
{
    ControllerLogRecorder log;
    Instance instance;
    std::atomic<pid_t> loopThread{0};
    juce::MessageManager::callAsync([&] { loopThread = gettid(); });
    ASSERT_TRUE(WaitFor([&] { return loopThread.load() != 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    // Polling every millisecond woke the thread a thousand times a second. The wakes are held to the
    // time that passed, however much longer than asked a busy machine makes the test's own sleep.
    const long before = VoluntarySwitches(loopThread);
    ASSERT_GE(before, 0);
    const auto asleep = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long woke = VoluntarySwitches(loopThread) - before;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - asleep).count();
    EXPECT_LT(woke, 100.0 * seconds) << woke << " wakes in " << seconds << " s";

    // A message posted to the sleeping loop wakes it: 40 messages posted one after the other, each once
    // the previous one ran, are served within a hang bound of 30 s, which a loop that looked for messages
    // only every second would need 40 s for.
    std::atomic<int> served{0};
    const auto posted = std::chrono::steady_clock::now();
    for (int message = 1; message <= 40; ++message) {
        juce::MessageManager::callAsync([&served] { ++served; });
        ASSERT_TRUE(WaitFor([&] { return served.load() == message; }));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - posted, std::chrono::seconds(30));
}

TEST(BaseController, ANewInstanceAfterTheLastOneStartsEverythingAgain)
{
    for (int round = 0; round < 2; ++round) {
        ControllerLogRecorder log;
        Instance instance;
        EXPECT_TRUE(Ondrel::WrapperLib::PluginMessageThread::IsRunning());
        auto* recorder = instance.Controller()->GetPerformanceManager();
        EXPECT_TRUE(WaitFor([&] { return !recorder->Measurements().empty(); })) << round;
        EXPECT_TRUE(log.Contains("[BaseController] ")) << round;
    }
    EXPECT_FALSE(Ondrel::WrapperLib::BaseControllerInitFirst::IsJuceInitialised());
}

TEST(BaseController, ReleasedAfterAFailedInitializeLeavesNothingBehind)
{
    InstrumentContentsCopy contents;
    ControllerLogRecorder log;
    NamedHostApplication host(u"Orvex Test Host \u00e9");
    {
        Instance instance;
        auto* component = static_cast<Vst::IComponent*>(static_cast<Vst::SingleComponentEffect*>(instance.Controller()));
        ASSERT_EQ(component->initialize(&host), kResultOk);
        EXPECT_EQ(instance.Controller()->GetHostName(), "Orvex Test Host \xc3\xa9");
        EXPECT_TRUE(Ondrel::WrapperLib::LiveInstances::Contains(instance.Controller()));
        // A repeated call answers at once; the host then releases without terminate.
        EXPECT_EQ(component->initialize(&host), kResultOk);
    }
    EXPECT_EQ(Ondrel::WrapperLib::LiveInstances::Count(), 0u);
    EXPECT_FALSE(Ondrel::WrapperLib::PluginMessageThread::IsRunning());
    EXPECT_FALSE(Ondrel::WrapperLib::BaseControllerInitFirst::IsJuceInitialised());
    EXPECT_FALSE(CSingleton<CLog>::Exists()); // the last stop destroyed the logger
}

TEST(BaseController, InitializeAndTerminateKeepTheLiveInstanceList)
{
    InstrumentContentsCopy contents;
    ControllerLogRecorder log;
    NamedHostApplication host(u"Orvex Test Host \u00e9");
    Instance first;
    Instance second;
    ASSERT_EQ(first.Controller()->initialize(&host), kResultOk);
    EXPECT_TRUE(log.Contains("JUCE INITIALIZE GUI"));
    ASSERT_EQ(second.Controller()->initialize(&host), kResultOk);
    EXPECT_TRUE(log.Contains("JUCE already initialized, 1 running."));
    EXPECT_EQ(Ondrel::WrapperLib::LiveInstances::Count(), 2u);

    auto* processor = static_cast<Vst::IAudioProcessor*>(first.Controller());
    auto* component = static_cast<Vst::IComponent*>(first.Controller());
    EXPECT_EQ(component->getBusCount(Vst::kAudio, Vst::kOutput), 1);
    EXPECT_EQ(component->getBusCount(Vst::kEvent, Vst::kInput), 1);
    Vst::BusInfo info;
    ASSERT_EQ(component->getBusInfo(Vst::kAudio, Vst::kOutput, 0, info), kResultTrue);
    EXPECT_EQ(info.channelCount, 2);
    EXPECT_EQ(component->getBusInfo(Vst::kAudio, Vst::kOutput, 1, info), kInvalidArgument);
    EXPECT_EQ(processor->canProcessSampleSize(Vst::kSample64), kResultFalse);

    // Not yet initialised as an instrument: the output stays silent.
    float left[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    float right[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    float* channels[2] = {left, right};
    Vst::AudioBusBuffers output;
    output.numChannels = 2;
    output.channelBuffers32 = channels;
    Vst::ProcessData data;
    data.numSamples = 8;
    data.numOutputs = 1;
    data.outputs = &output;
    ASSERT_EQ(processor->process(data), kResultOk);
    EXPECT_EQ(left[7], 0.0f);
    EXPECT_EQ(right[0], 0.0f);
    EXPECT_EQ(output.silenceFlags, 3u);

    EXPECT_EQ(first.Controller()->terminate(), kResultOk);
    EXPECT_FALSE(Ondrel::WrapperLib::LiveInstances::Contains(first.Controller()));
    EXPECT_EQ(component->getBusCount(Vst::kAudio, Vst::kOutput), 0);
    EXPECT_EQ(second.Controller()->terminate(), kResultOk);
    EXPECT_EQ(Ondrel::WrapperLib::LiveInstances::Count(), 0u);
}

TEST(BaseController, NameToIdResolvesInTheSlotsInstrumentOnEveryCall)
{
    InstrumentContentsCopy contents;
    ControllerLogRecorder log;
    NamedHostApplication host(u"Orvex Test Host \u00e9");
    Instance instance;
    BaseController* controller = instance.Controller();
    const auto slot0 = controller->GetFunParamNameToId(0);
    const auto slot1 = controller->GetFunParamNameToId(1);
    auto* table = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance();
    table->AddInstrument(BaseController::kOwnInstrumentId);
    table->At(BaseController::kOwnInstrumentId).RegisterParameterName("ControllerTestKnob", 42);

    EXPECT_EQ(slot0("ControllerTestKnob"), 0xFFFFFFFFu); // slot 0 holds no instrument yet
    ASSERT_EQ(controller->initialize(&host), kResultOk);  // slot 0 gets the own instrument
    EXPECT_EQ(slot0("ControllerTestKnob"), 42u);
    EXPECT_EQ(slot0("NoSuchKnob"), 0xFFFFFFFFu);
    EXPECT_EQ(slot1("ControllerTestKnob"), 0xFFFFFFFFu); // empty slot
    EXPECT_EQ(controller->GetFunParamNameToId(7)("ControllerTestKnob"), 0xFFFFFFFFu);
    controller->terminate();
}

TEST(BaseController, SourceFileNameIsThePartAfterTheLastSeparator)
{
    EXPECT_EQ(BaseController::SourceFileName("/a/b/BaseController.cpp", "/\\", 2), "BaseController.cpp");
    EXPECT_EQ(BaseController::SourceFileName("C:\\src\\x.cpp", "/\\", 2), "x.cpp");
    EXPECT_EQ(BaseController::SourceFileName("plain.cpp", "/\\", 2), "plain.cpp");
    EXPECT_EQ(BaseController::SourceFileName("a\\b/c", "/", 1), "c");
    EXPECT_EQ(BaseController::SourceFileName("dir/", "/", 1), "");
}

} // namespace
