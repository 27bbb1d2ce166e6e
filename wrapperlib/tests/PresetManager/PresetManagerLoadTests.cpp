// The plug-in's preset manager over the real controller: a load in two steps
// (on the message thread, or step 1 on the loader's worker and step 2 posted),
// its guards, the loading state, the refused conversions and the parameter
// texts; a load while an audio thread renders; and when the host hears that its copy of the
// values is stale.
#include "ControllerAudioTestSupport.h"
#include "ControllerStateTestSupport.h"
#include "PresetFileSupport.h"

#include "../../../basictools/tests/TemporaryFolder.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Params/ItemList.h"
#include "Params/ParamFlags.h"
#include "Preset/data/PresetData.h"
#include "PresetManager/AsyncPresetLoader.h"
#include "PresetManager/PresetManager.h"
#include "VST3/host/PluginMessageThread.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using Ondrel::PresetData;
using Ondrel::PresetLoader;
using namespace Ondrel::WrapperLib;

namespace {

class CountingPresetListener : public Ondrel::IPresetManager::IListener {
public:
    void OnPresetManagerChanged() override {}
    void OnCurrentPresetChanged() override { ++changed; }
    void OnPresetLoadFinished() override { ++finished; }
    std::atomic<int> changed{0};
    std::atomic<int> finished{0};
};

class PresetManagerLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CLog* log = CSingleton<CLog>::GetInstance();
        for (const char* category : {"preset", "audio_engine", "timing"})
            log->SetCategoryLevel(category, CLog::kDebug);
        ASSERT_TRUE(mController.Start());
        Manager().AddListener(&mListener);
        Controller().setComponentHandler(&mHandler);
        mFirst = PresetHostParam(0);
    }
    void TearDown() override { Manager().RemoveListener(&mListener); }

    BaseController& Controller() const { return mController.Get(); }
    PresetManager& Manager() const { return *Controller().GetPresetManager(); }
    float Value(uint32_t id) const { return Controller().GetParamNormalizedValue(id); }
    // Runs what was posted to the message thread until the predicate holds (30 s at most, a hang bound).
    template <typename Predicate>
    bool DispatchUntil(Predicate done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            PluginMessageThread::DispatchPendingOnHostThread();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Values-changed restarts (with whatever other news they carry: the plug-in merges what waits).
    int Restarts() const
    {
        int count = 0;
        for (const std::string& call : mHandler.Calls())
            if (call.rfind("restart ", 0) == 0 && (std::stoi(call.substr(8)) & Steinberg::Vst::kParamValuesChanged) != 0)
                ++count;
        return count;
    }

    ControllerLogRecorder mLog;
    InstrumentContentsCopy mContents;
    TemporaryFolder mFolder;
    StateTestController mController;
    RecordingComponentHandler mHandler;
    CountingPresetListener mListener;
    uint32_t mFirst = 0;
};

// The same instance as a host with a copy of every value: what it set, or read back after a call of
// its own, is what it holds.
class HostCopyNotice : public PresetManagerLoadTest {
protected:
    // Reads every listed parameter into the host's copy, as a host re-filling it does.
    void ReadEveryValue()
    {
        mCopy = EveryValue();
    }
    std::vector<float> EveryValue()
    {
        std::vector<float> values;
        mIds.clear();
        for (Steinberg::int32 index = 0; index < Controller().getParameterCount(); ++index) {
            Steinberg::Vst::ParameterInfo info{};
            if (Controller().getParameterInfo(index, info) != Steinberg::kResultTrue)
                continue;
            mIds.push_back(info.id);
            values.push_back(static_cast<float>(Controller().getParamNormalized(info.id)));
        }
        return values;
    }
    // A host set: its copy holds the value set.
    void HostSets(Steinberg::Vst::ParamID id, double value)
    {
        Controller().setParamNormalized(id, value);
        const auto found = std::find(mIds.begin(), mIds.end(), id);
        if (found != mIds.end())
            mCopy[static_cast<size_t>(found - mIds.begin())] = static_cast<float>(value);
    }
    std::vector<Steinberg::Vst::ParamID> mIds;
    std::vector<float> mCopy;
    // Runs the loop until a job posted behind everything waiting now, and one posted behind what
    // that left, have run: a notice owed by then has gone out.
    bool PassTurns()
    {
        auto second = std::make_shared<std::atomic<bool>>(false);
        juce::MessageManager::callAsync([second] { juce::MessageManager::callAsync([second] { *second = true; }); });
        return DispatchUntil([second] { return second->load(); });
    }
    double Other(uint32_t id) const
    {
        const double now = Controller().getParamNormalized(id);
        return now < 0.5 ? now + 0.25 : now - 0.25;
    }
};

// A values-changed restart goes out exactly when some value the host holds (set, read back, or the
// advertised default it started from) differs from the plug-in's, whichever way the values changed. A
// host reads back after a call of its own (a state it hands over); a change the plug-in makes by itself
// is news to it whatever it happened to read meanwhile (a display, a check): its copy comes from the
// notices.
TEST_F(HostCopyNotice, ARestartComesExactlyWhenTheHostsCopyIsStale)
{
    struct Way {
        const char* name;
        std::function<void()> change;
        bool movesWhatTheHostHolds; // the host's copy is stale unless it reads back
        bool hostsOwnCall;          // the change is in place when a call of the host's returns
    };
    const auto restoreOver = [this](bool worker) {
        const std::string state = mController.Save();
        // The host sets a value the state then takes back.
        HostSets(mFirst, Other(mFirst));
        ASSERT_TRUE(PassTurns()) << "the loop did not come round after the host's set";
        if (!worker) {
            EXPECT_EQ(mController.Restore(state), Steinberg::kResultOk);
            return;
        }
        std::thread host([&] { EXPECT_EQ(mController.Restore(state), Steinberg::kResultOk); });
        host.join();
    };
    const std::vector<Way> ways = {
        {"the host sets a value", [this] {
             HostSets(mFirst, Other(mFirst));
         }, false, true},
        {"the host sets a value from a worker", [this] {
             const double value = Other(mFirst);
             std::thread worker([&] { HostSets(mFirst, value); });
             worker.join();
         }, false, true},
        {"a state from the host's thread", [&] { restoreOver(false); }, true, true},
        {"a state from a worker", [&] { restoreOver(true); }, true, true},
        {"a preset the plug-in loads", [this] {
             // A preset that moves the value, read back or not.
             const float value = Controller().getParamNormalized(mFirst) < 0.5 ? 0.875f : 0.125f;
             Manager().LoadPresetFromInfo(Request(WritePreset(mFolder.Path(), "Own", value), false));
         }, true, false},
        {"a preset the plug-in loads, a thread of the host's reading throughout", [this] {
             const float value = Controller().getParamNormalized(mFirst) < 0.5 ? 0.875f : 0.125f;
             const std::string path = WritePreset(mFolder.Path(), "Own", value);
             std::atomic<bool> loaded{false};
             std::thread display([&] {
                 while (!loaded.load())
                     for (Steinberg::int32 index = 0; index < Controller().getParameterCount(); ++index) {
                         Steinberg::Vst::ParameterInfo info{};
                         if (Controller().getParameterInfo(index, info) == Steinberg::kResultTrue)
                             Controller().getParamNormalized(info.id);
                     }
             });
             Manager().LoadPresetFromInfo(Request(path, false));
             loaded.store(true);
             display.join();
         }, true, false},
    };
    for (const Way& way : ways)
        for (const bool readBack : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (readBack ? ", read back" : ", not read back"));
            ASSERT_TRUE(PassTurns()) << "the loop did not come round before the change";
            ReadEveryValue();
            mHandler.Clear();
            way.change();
            // The host reads every value before the plug-in's turn: into its copy after its own call,
            // else for a use of its own.
            if (readBack && way.hostsOwnCall)
                ReadEveryValue();
            else if (readBack)
                EveryValue();
            ASSERT_TRUE(PassTurns()) << "the loop did not come round after the change";
            // What the plug-in holds now against the host's copy.
            const bool stale = EveryValue() != mCopy;
            if (way.movesWhatTheHostHolds && !(readBack && way.hostsOwnCall)) {
                EXPECT_TRUE(stale) << "the change moved nothing the host holds";
            }
            EXPECT_EQ(Restarts(), stale ? 1 : 0) << ::testing::PrintToString(mHandler.Calls());
            for (const std::string& call : mHandler.Calls())
                EXPECT_EQ(call.rfind("restart ", 0), 0u) << "no edit reaches the host: " << call;
        }
}

TEST_F(PresetManagerLoadTest, ALoadOnTheMessageThreadRunsBothStepsAtOnce)
{
    const std::string path = WritePreset(mFolder.Path(), "Sync", 0.125f);
    Manager().LoadPresetFromInfo(Request(path, false));
    EXPECT_EQ(Manager().GetCurrentPresetPath(), path);
    EXPECT_EQ(Manager().GetCurrentPreset().id.name, "Sync");
    EXPECT_FLOAT_EQ(Value(mFirst), 0.125f);
    // The host hears of it in the loop's next turn.
    EXPECT_TRUE(DispatchUntil([this] { return Restarts() == 1; })) << Restarts() << " values-changed restarts";
    EXPECT_FALSE(Manager().IsPresetLoading());
    EXPECT_FALSE(Manager().IsLoadInProgress());
    EXPECT_EQ(mListener.finished.load(), 1);
    EXPECT_TRUE(mLog.Contains("[Controller] set param PresetLoading to 1"));
    EXPECT_TRUE(mLog.Contains("[Controller] set param PresetLoading to 0"));
    EXPECT_TRUE(mLog.Contains("Load 'Sync' Step 1 Sync"));
    EXPECT_TRUE(mLog.Contains("Load 'Sync' Step 2"));
}

TEST_F(PresetManagerLoadTest, AnAsynchronousLoadWritesTheLoadTargetsAndStepTwoMakesThemLive)
{
    const std::string path = WritePreset(mFolder.Path(), "Async", 0.875f);
    const float before = Value(mFirst);
    Manager().LoadPresetFromInfo(Request(path, true));
    ASSERT_TRUE(DispatchUntil([&] { return Manager().GetCurrentPresetPath() == path; }));
    EXPECT_NE(before, 0.875f);
    EXPECT_FLOAT_EQ(Value(mFirst), 0.875f);
    EXPECT_FLOAT_EQ(Value(PresetHostParam(1)), 0.875f);
    EXPECT_EQ(Restarts(), 1);
    EXPECT_GE(mListener.changed.load(), 1);
    EXPECT_FALSE(Manager().IsPresetLoading());
    EXPECT_TRUE(mLog.Contains("Load 'Async' Step 1 Async"));
}

TEST_F(PresetManagerLoadTest, ALoadAskedWhileAnotherWaitsForStepTwoChangesNothing)
{
    PresetData first;
    first.id.name = "First";
    first.id.bank = "Bank";
    first.id.instrumentId = 5;
    PresetLoader::PresetToLoadInfo info; // the loader's current request has no path either
    bool posted = false;
    std::thread([&] { posted = Manager().Load(first, info); }).join();
    ASSERT_TRUE(posted);
    ASSERT_TRUE(Manager().IsLoadInProgress());

    PresetData second = first;
    second.id.name = "Second";
    EXPECT_FALSE(Manager().Load(second, info)) << "dropped: not told as done";
    EXPECT_NE(Manager().GetCurrentPreset().id.name, "Second");

    ASSERT_TRUE(DispatchUntil([&] { return !Manager().IsLoadInProgress(); }));
    EXPECT_EQ(Manager().GetCurrentPreset().id.name, "First");
}

TEST_F(PresetManagerLoadTest, AWaitingLoadGivesUpWhenTheInstanceShutsDown)
{
    PresetData record;
    record.id.name = "First";
    record.id.bank = "Bank";
    PresetLoader::PresetToLoadInfo info;
    std::thread([&] { Manager().Load(record, info); }).join();
    ASSERT_TRUE(Manager().IsLoadInProgress());
    Manager().SetShuttingDown();
    bool answer = true;
    std::thread([&] { answer = Manager().Load(record, info); }).join();
    EXPECT_FALSE(answer);
    // It gave up rather than waited: the load it would wait for ends only with the dispatch below.
    EXPECT_TRUE(Manager().IsLoadInProgress());
    // The posted step finds the instance shutting down and leaves the preset alone.
    PluginMessageThread::DispatchPendingOnHostThread();
    EXPECT_FALSE(Manager().IsLoadInProgress());
}

TEST_F(PresetManagerLoadTest, AStepOneFailureAnswersFalse)
{
    PresetData record; // no bank, no name: nothing to apply
    PresetLoader::PresetToLoadInfo info;
    EXPECT_FALSE(Manager().Load(record, info));
    EXPECT_FALSE(Manager().IsLoadInProgress());
    EXPECT_FALSE(Manager().IsPresetLoadStep1Running());
}

TEST_F(PresetManagerLoadTest, ConversionsAreRefusedDuringALoad)
{
    PresetData& current = Manager().GetCurrentPreset();
    current.id.mode = 1;
    current.slots.resize(2);
    current.slots[0].name = "Zero";
    current.slots[1].name = "One";

    Manager().GetPresetLoader().SetLoadInProgress(true);
    EXPECT_FALSE(Manager().ConvertToMulti());
    EXPECT_TRUE(mLog.Contains("Cannot convert to multi during a preset load"));
    EXPECT_FALSE(Manager().ConvertToSingle(2));
    EXPECT_TRUE(mLog.Contains("Cannot come back to single during a preset load"));
    EXPECT_EQ(current.id.mode, 1);

    Manager().GetPresetLoader().SetLoadInProgress(false);
    EXPECT_TRUE(Manager().ConvertToSingle(2));
    EXPECT_EQ(current.id.name, "Zero");
    EXPECT_EQ(current.id.mode, 0);
    EXPECT_TRUE(Manager().ConvertToSingle(1));
    EXPECT_EQ(current.id.name, "One");
}

TEST_F(PresetManagerLoadTest, ParameterTextsAndNames)
{
    const auto unknown = Manager().GetParameterValueText(5, "No Such Parameter", 0.25f, "3.0.0");
    EXPECT_EQ(unknown, std::make_pair(std::string("No Such Parameter"), std::string("0.250000")));
    const auto& list = OwnDescriptors().GetVstDescriptors();
    const auto listed = std::find_if(list.begin(), list.end(), [](const ParameterDescriptor& descriptor) {
        return descriptor.mItemList != nullptr && descriptor.mItemList->mItemNames.size() > 1;
    });
    ASSERT_NE(listed, list.end());
    const auto [shown, text] = Manager().GetParameterValueText(5, listed->mName, 1.0f, "3.0.0");
    EXPECT_EQ(shown, listed->mDisplayName);
    EXPECT_EQ(text, listed->mItemList->mItemNames.back());
    EXPECT_EQ(Manager().GetParamDescriptorByName(listed->mDisplayName), listed->mName);
    EXPECT_EQ(Manager().GetParamDescriptorByName("No Such Display Name"), "");
    EXPECT_EQ(Manager().GetInstrumentFullName(0), Ondrel::InstrumentCatalogue::GetFullName(5, true));
    EXPECT_EQ(Manager().GetInstrumentFullName(2), Ondrel::InstrumentCatalogue::GetFullName(0, true));
}

// A load while the host plays: an audio thread renders 64-sample blocks
// throughout; the values arrive, the audio thread never waits.
class PresetLoadWhilePlaying : public ControllerAudioFixture {};

TEST_F(PresetLoadWhilePlaying, AnAsynchronousLoadReachesTheParametersWhileBlocksRender)
{
    Start(48000.0, 64);
    PresetManager& manager = *Controller()->GetPresetManager();
    CountingPresetListener listener;
    manager.AddListener(&listener);
    TemporaryFolder folder;
    const std::string path = WritePreset(folder.Path(), "Playing", 0.625f);

    std::atomic<bool> stop{false};
    std::atomic<int64_t> longest{0};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        StereoBlock block(64);
        while (!stop.load()) {
            const auto start = std::chrono::steady_clock::now();
            Processor()->process(block.data);
            const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                                  std::chrono::steady_clock::now() - start)
                                  .count();
            longest.store(std::max<int64_t>(longest.load(), took));
            ++blocks;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    // Hang bounds: each wait says what did not come.
    const auto renders = [&](int count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (blocks.load() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return blocks.load() >= count;
    };
    EXPECT_TRUE(renders(10)) << "the audio thread rendered " << blocks.load() << " of 10 blocks before the load";
    OnMessageThread([&] { manager.LoadPresetFromInfo(Request(path, true)); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (listener.finished.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(listener.finished.load(), 0) << "the load did not finish within 30 s";
    EXPECT_TRUE(renders(blocks.load() + 10)) << "the audio thread stopped rendering after the load";
    stop.store(true);
    audio.join();

    std::string current;
    float value = 0.0f;
    OnMessageThread([&] {
        current = manager.GetCurrentPresetPath();
        value = Controller()->GetParamNormalizedValue(PresetHostParam(0));
        manager.RemoveListener(&listener);
    });
    EXPECT_EQ(current, path);
    EXPECT_FLOAT_EQ(value, 0.625f);
    EXPECT_FALSE(manager.IsPresetLoading());
    // No block hung on the load (a hang bound only: that the audio side skips a part the message side
    // holds rather than waiting for it is PlugInsMixerTest.SlotHeldByTheMessageThreadSkipsTheBlock...).
    EXPECT_LT(longest.load(), 30000000);
}

} // namespace
