// A learned controller moved while a host records its target's lane, with the plug-in's window open:
// the host lends its run loop (the editor's frame), so its GUI thread is the plug-in's message thread.
// In Touch and Latch the host plays the lane into the parameter until it hears a gesture begin (Ardour
// does so every block, and its copy of the value then holds the lane's, not what the block told it);
// it hands its copy back to the controller at its own timer's pace, or never. The host must hear the
// move begin before its next block, from the block's report in its loop's turn: its lane then holds
// each step, never the old value again, and its lane reaches the engine in no block after the move
// began. Where the host's GUI thread is busy in the block after a step, its lane reaches the engine
// once, and the lane still holds each step and never the old value.
#include "ControllerAudioTestSupport.h"
#include "StackComponentHandler.h"

#include "Midi/MidiAssignmentConfig.h"
#include "Midi/MidiConfigManager.h"
#include "VST3/host/PluginMessageThread.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::PluginMessageThread;

// Named: the unity build puts this file beside others.
namespace ControllerLanePassTest {

constexpr int kController = 74;
constexpr double kOld = 0.8; // what the lane held before the pass
// The controller's steps (second, value): its top picks the cutoff up, then one move of a hand.
constexpr std::pair<double, int> kSteps[] = {{0.2, 127}, {0.4, 0}, {0.6, 127}, {0.8, 40}};
constexpr double kSeconds = 1.0;

enum class Pass { kWrite, kTouch, kLatch };

// The host's side of the recorded parameter, as Ardour keeps it: its copy, its lane (a point for each
// edit while it writes), and what it sends the processor before a block (the lane while it plays it,
// else the value of the last edit). A begun gesture stops the lane's playback; Touch plays it again
// after the end, Latch and Write not. Beginning a gesture it reads its copy (the controller hears it
// back inside the call, as Ardour's touch aligns its value). All on the host's GUI thread.
class LaneHost : public StackComponentHandler {
public:
    LaneHost(Vst::ParamID id, Pass pass, BaseController& controller) : mId(id), mPass(pass), mController(controller) {}
    tresult PLUGIN_API beginEdit(Vst::ParamID id) override
    {
        Check();
        if (id == mId && !mTouching) {
            mTouching = true;
            mController.setParamNormalized(mId, mCopy);
        }
        return kResultOk;
    }
    tresult PLUGIN_API performEdit(Vst::ParamID id, Vst::ParamValue value) override
    {
        Check();
        if (id == mId) {
            mCopy = value;
            mToProcessor = value;
            if (Writes())
                mLane.push_back(value);
        }
        return kResultOk;
    }
    tresult PLUGIN_API endEdit(Vst::ParamID id) override
    {
        Check();
        if (id == mId && mPass == Pass::kTouch)
            mTouching = false;
        return kResultOk;
    }
    tresult PLUGIN_API restartComponent(int32) override
    {
        Check();
        return kResultOk;
    }

    bool PlaysLane() const { return mPass != Pass::kWrite && !mTouching; }
    // What goes to the processor before the next block; the lane also fills the copy.
    std::optional<double> ForProcessor()
    {
        if (PlaysLane()) {
            mCopy = kOld;
            return kOld;
        }
        return std::exchange(mToProcessor, std::nullopt);
    }
    void Told(double value) { mCopy = value; }
    double Copy() const { return mCopy; }
    const std::vector<double>& Lane() const { return mLane; }
    int CallsOffHostsThread() const { return mOffThread; }

private:
    bool Writes() const { return mPass == Pass::kWrite || mTouching; }
    void Check()
    {
        if (std::this_thread::get_id() != mThread)
            ++mOffThread;
    }
    const Vst::ParamID mId;
    const Pass mPass;
    BaseController& mController;
    const std::thread::id mThread = std::this_thread::get_id();
    int mOffThread = 0;
    bool mTouching = false;
    double mCopy = kOld;
    std::optional<double> mToProcessor;
    std::vector<double> mLane;
};

struct LaneRow {
    const char* name;
    Pass pass;
    double rate;
    int32 block;
    // The host hands its copy back every this many blocks, after the next block (its timer's pace
    // behind its audio's), or never (nothing reads its copy): 0.
    int handBackEvery;
    // The host's loop takes no turn right after a step's block, only after the next one.
    bool busyAfterStep = false;
};

void PrintTo(const LaneRow& row, std::ostream* out)
{
    *out << row.name;
}

class ControllerLanePass : public ControllerAudioFixture, public ::testing::WithParamInterface<LaneRow> {
protected:
    void SetUp() override
    {
        ControllerAudioFixture::SetUp();
        Start(GetParam().rate, GetParam().block);
        const auto& table = *CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance();
        mKnob = table.FindParamIdByName(BaseController::kOwnInstrumentId, "COARSE_TUNE_FILTER").value_or(0);
        mHelper = table.At(BaseController::kOwnInstrumentId).GetFirstMIDIHelper() + static_cast<uint32_t>(kController);
        auto& config = Controller()->GetMidiConfigManager();
        ASSERT_TRUE(config.Ondrel::JuceOndrelLib::MidiConfigManager::SetMIDICCAssigned(mKnob, kController, 0, false, false));
        // The lane's value is where the parameter stands as the pass starts.
        OnMessageThread([this] { Controller()->setParamNormalized(mKnob, kOld); });
        mHost.emplace(mKnob, GetParam().pass, *Controller());
        ASSERT_EQ(Controller()->setComponentHandler(&*mHost), kResultOk);
        // The plug-in's window is open: the host's thread (this one) serves the plug-in's message loop.
        PluginMessageThread::AttachHostLoop();
        mAttached = true;
        Serve();
    }
    void TearDown() override
    {
        if (mInstance != nullptr)
            Controller()->setComponentHandler(nullptr);
        if (mAttached)
            PluginMessageThread::DetachHostLoop();
        ControllerAudioFixture::TearDown();
    }
    // A turn of the host's GUI loop: what the plug-in registered with it runs.
    static void Serve() { PluginMessageThread::DispatchPendingOnHostThread(); }
    // One block on the host's audio thread: the controller's value (if any) and what the host sends.
    std::optional<double> Block(std::optional<int> controllerValue, std::optional<double> hostValue)
    {
        StereoBlock block(GetParam().block);
        if (controllerValue)
            block.changes.mQueues.emplace_back(mHelper, std::vector<std::pair<int32, double>>{{0, *controllerValue / 127.0}});
        if (hostValue)
            block.changes.mQueues.emplace_back(mKnob, std::vector<std::pair<int32, double>>{{0, *hostValue}});
        RecordedOutputChanges told;
        block.data.outputParameterChanges = &told;
        std::thread audio([&] { EXPECT_EQ(Processor()->process(block.data), kResultOk); });
        audio.join();
        return told.Last(mKnob);
    }

    uint32_t mKnob = 0;
    uint32_t mHelper = 0;
    bool mAttached = false;
    std::optional<LaneHost> mHost;
};

TEST_P(ControllerLanePass, TheHostHearsTheMoveBeginBeforeItsNextBlock)
{
    const LaneRow& row = GetParam();
    const int blocks = static_cast<int>(kSeconds * row.rate / row.block);
    const auto blockAt = [&](double second) { return static_cast<int>(second * row.rate / row.block); };
    std::vector<double> told;
    int lanePlayedOverAStep = 0; // blocks right after a step into which the host played its old lane
    bool stepped = false;
    std::optional<double> readLater;
    std::optional<double> afterLastStep; // the controller's value once the host had the last step
    for (int n = 0; n < blocks; ++n) {
        std::optional<int> value;
        for (const auto& [at, step] : kSteps)
            if (blockAt(at) == n)
                value = step;
        const std::optional<double> sent = mHost->ForProcessor();
        if (stepped && !told.empty() && mHost->PlaysLane())
            ++lanePlayedOverAStep;
        const std::optional<double> result = Block(value, sent);
        const bool busy = row.busyAfterStep && stepped;
        stepped = value.has_value();
        if (result) {
            told.push_back(*result);
            mHost->Told(*result);
        }
        // The host's timer reads its copy a block behind: what it hands back is what it holds then.
        if (readLater)
            Controller()->setParamNormalized(mKnob, *std::exchange(readLater, std::nullopt));
        if (row.handBackEvery > 0 && n % row.handBackEvery == 0)
            readLater = mHost->Copy();
        if (!row.busyAfterStep || !stepped || busy)
            Serve();
        // Once the host's loop had its turn after the last step.
        if (n == blockAt(std::prev(std::end(kSteps))->first) + (row.busyAfterStep ? 1 : 0))
            afterLastStep = Controller()->getParamNormalized(mKnob);
    }
    ASSERT_FALSE(told.empty()) << "no block told the host the controller's value";

    std::ostringstream shown;
    for (const double point : mHost->Lane())
        shown << " " << point;
    // Each step the cutoff took, in order: its bottom, its top, then where 40 leaves it.
    const std::vector<double>& lane = mHost->Lane();
    auto at = lane.begin();
    const std::vector<std::pair<const char*, std::function<bool(double)>>> steps{
        {"bottom", [](double v) { return v <= 1e-6; }},
        {"top", [](double v) { return v >= 1.0 - 1e-6; }},
        {"last", [&](double v) { return std::abs(v - told.back()) < 1e-6; }}};
    for (const auto& [name, matches] : steps) {
        at = std::find_if(at, lane.end(), matches);
        ASSERT_NE(at, lane.end()) << "the lane holds no point at the " << name << " step:" << shown.str();
    }
    EXPECT_EQ(std::count_if(lane.begin(), lane.end(), [](double v) { return std::abs(v - kOld) < 1e-6; }), 0)
        << "the lane falls back to the old value:" << shown.str();
    if (!row.busyAfterStep) {
        EXPECT_EQ(lanePlayedOverAStep, 0) << "the host played its old lane into the engine right after a step";
    }
    ASSERT_TRUE(afterLastStep.has_value());
    EXPECT_NEAR(*afterLastStep, told.back(), 1e-6);
    EXPECT_EQ(mHost->CallsOffHostsThread(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, ControllerLanePass,
    ::testing::Values(LaneRow{"TouchReadEveryTwoBlocksAt48k1024", Pass::kTouch, 48000.0, 1024, 2},
                      LaneRow{"TouchNeverReadAt44k64", Pass::kTouch, 44100.0, 64, 0},
                      LaneRow{"TouchReadEveryBlockAt96k256", Pass::kTouch, 96000.0, 256, 1},
                      LaneRow{"LatchReadEveryTwoBlocksAt96k64", Pass::kLatch, 96000.0, 64, 2},
                      LaneRow{"LatchNeverReadAt48k1024", Pass::kLatch, 48000.0, 1024, 0},
                      LaneRow{"LatchReadEveryThreeBlocksAt44k256", Pass::kLatch, 44100.0, 256, 3},
                      LaneRow{"WriteReadEveryTwoBlocksAt48k1024", Pass::kWrite, 48000.0, 1024, 2},
                      LaneRow{"WriteNeverReadAt44k64", Pass::kWrite, 44100.0, 64, 0},
                      LaneRow{"LatchBusyAfterEachStepAt48k1024", Pass::kLatch, 48000.0, 1024, 2, true},
                      LaneRow{"LatchBusyAfterEachStepAt44k64", Pass::kLatch, 44100.0, 64, 0, true}),
    [](const ::testing::TestParamInfo<LaneRow>& info) { return std::string(info.param.name); });

} // namespace ControllerLanePassTest
