// A learned controller's values reach the host in the block's output parameter changes, and the host
// hands them back to the edit controller later, on its thread or another, maybe after newer blocks told
// newer values (Ardour reads its copy when it polls a control, JUCE's dispatcher flushes what it cached).
// The host records each edit the plug-in sends it, and its own copy while it writes automation. However
// late a value comes back, nothing older than what the host was told since reaches the host or the
// controller again: the host's lane follows the controller down, the engine follows it in every block
// (a pick-up starts from what the engine plays, not from a copy waiting for the host), and everything
// ends level.
#include "ControllerAudioTestSupport.h"
#include "StackComponentHandler.h"

#include "Midi/MidiConfigManager.h"
#include "Midi/MidiAssignmentConfig.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "VST3/controller/ControllerAudioPath.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;

// Named: the unity build puts this file beside others.
namespace ControllerOutputEchoTest {

constexpr int kController = 74;
constexpr int32 kBlock = 256;
// The controller falls two steps a block for this many blocks, then rests.
constexpr int kMovingBlocks = 40;
constexpr int kRestingBlocks = 4;
constexpr int kStallFrom = 24;

// The host's side of one parameter: its copy (written by the block's output changes and by the
// plug-in's edits, as Ardour's and JUCE's are), its automation lane in a write pass (each edit, and its
// copy once a block), and the value of an edit it sends the processor in its next block.
class RecordingHost : public StackComponentHandler {
public:
    explicit RecordingHost(Vst::ParamID id) : mId(id) {}
    tresult PLUGIN_API beginEdit(Vst::ParamID) override { return Called(); }
    tresult PLUGIN_API performEdit(Vst::ParamID id, Vst::ParamValue value) override
    {
        if (id == mId) {
            const std::lock_guard<std::mutex> lock(mMutex);
            mCopy = value;
            mLane.push_back({"edit", value});
            mToProcessor = value;
            ++mEdits;
        }
        return Called();
    }
    tresult PLUGIN_API endEdit(Vst::ParamID) override { return Called(); }
    tresult PLUGIN_API restartComponent(int32) override { return Called(); }

    void Told(double value)
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mCopy = value;
    }
    void WritePass()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        if (mCopy)
            mLane.push_back({"copy", *mCopy});
    }
    std::optional<double> Copy() const
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mCopy;
    }
    std::optional<double> TakeForProcessor()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return std::exchange(mToProcessor, std::nullopt);
    }
    std::vector<std::pair<std::string, double>> Lane() const
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mLane;
    }
    int Edits() const
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mEdits;
    }
    int CallsOffHostsThread() const { return mOffThread.load(); }

private:
    tresult Called()
    {
        if (std::this_thread::get_id() != mThread)
            ++mOffThread;
        return kResultOk;
    }
    const Vst::ParamID mId;
    const std::thread::id mThread = std::this_thread::get_id();
    std::atomic<int> mOffThread{0};
    mutable std::mutex mMutex;
    std::optional<double> mCopy;
    std::optional<double> mToProcessor;
    std::vector<std::pair<std::string, double>> mLane;
    int mEdits = 0;
};

struct EchoRow {
    const char* name;
    // Blocks the host processes between reading a value to hand back and handing it back.
    int late;
    // The host hands back its copy as it read it (Ardour's poll, JUCE's dispatcher), or each value the
    // blocks told, in order.
    bool copy;
    // The host hands values back on its own thread (the one that gave the handler), or another.
    bool hostsThread;
    // Blocks from block 24 on in which the host's thread hands nothing back (held, as a loaded
    // machine holds it); then it hands back what it holds: its copy, or every value in order.
    int stalled = 0;
};

void PrintTo(const EchoRow& row, std::ostream* out)
{
    *out << row.name;
}

class ControllerOutputEcho : public ControllerAudioFixture, public ::testing::WithParamInterface<EchoRow> {
protected:
    void SetUp() override
    {
        ControllerAudioFixture::SetUp();
        Start(48000.0, kBlock);
        const auto& table = *CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance();
        mKnob = table.FindParamIdByName(BaseController::kOwnInstrumentId, "COARSE_TUNE_FILTER").value_or(0);
        mHelper = table.At(BaseController::kOwnInstrumentId).GetFirstMIDIHelper() + static_cast<uint32_t>(kController);
        auto& config = Controller()->GetMidiConfigManager();
        ASSERT_TRUE(config.Ondrel::JuceOndrelLib::MidiConfigManager::SetMIDICCAssigned(mKnob, kController, 0, false, false));
        mHost.emplace(mKnob);
        ASSERT_EQ(Controller()->setComponentHandler(&*mHost), kResultOk);
    }
    void TearDown() override
    {
        if (mInstance != nullptr)
            Controller()->setComponentHandler(nullptr);
        ControllerAudioFixture::TearDown();
    }
    // One block: the controller's value (if any) and the host's own edit echoed to the processor.
    std::optional<double> Block(std::optional<int> controllerValue)
    {
        StereoBlock block(kBlock);
        if (controllerValue)
            block.changes.mQueues.emplace_back(mHelper, std::vector<std::pair<int32, double>>{{0, *controllerValue / 127.0}});
        if (const auto edited = mHost->TakeForProcessor())
            block.changes.mQueues.emplace_back(mKnob, std::vector<std::pair<int32, double>>{{0, *edited}});
        RecordedOutputChanges told;
        block.data.outputParameterChanges = &told;
        EXPECT_EQ(Processor()->process(block.data), kResultOk);
        const std::optional<double> value = told.Last(mKnob);
        if (value)
            mHost->Told(*value);
        return value;
    }
    void HandBack(double value, bool hostsThread)
    {
        const auto set = [&] { Controller()->setParamNormalized(mKnob, value); };
        if (hostsThread) {
            set();
        } else {
            std::thread other(set);
            other.join();
        }
    }
    // Whatever the controller posted to its message thread has run.
    void Drain() const
    {
        OnMessageThread([this] { Controller()->GetAudioPath()->DataManager()->timerCallback(); });
    }

    uint32_t mKnob = 0;
    uint32_t mHelper = 0;
    std::optional<RecordingHost> mHost;
};

TEST_P(ControllerOutputEcho, ALateHandBackNeverBringsAnOlderValueBack)
{
    const EchoRow& row = GetParam();
    std::vector<std::optional<double>> reads; // what the host read after each block to hand back
    std::optional<double> lastTold;
    std::vector<double> controllerSeen;
    std::vector<double> backlog; // what the held host thread hands back once it runs again
    std::vector<double> engine; // what the engine plays after each block the controller moved in
    const int blocks = kMovingBlocks + kRestingBlocks;
    for (int n = 0; n < blocks + row.late; ++n) {
        if (n < blocks) {
            const std::optional<int> value = n < kMovingBlocks ? std::optional<int>(127 - 2 * n) : std::nullopt;
            const std::optional<double> told = Block(value);
            if (told)
                lastTold = told;
            // From the first value the engine took on (the controller's top picks the cutoff up).
            if (value && (told || !engine.empty()))
                engine.push_back(told.value_or(engine.empty() ? 0.0 : engine.back()));
            mHost->WritePass();
            reads.push_back(row.copy ? mHost->Copy() : told);
        }
        const int read = n - row.late;
        const bool held = n >= kStallFrom && n < kStallFrom + row.stalled;
        if (held) {
            if (read >= 0 && reads[static_cast<size_t>(read)])
                backlog.push_back(*reads[static_cast<size_t>(read)]);
        } else {
            if (!backlog.empty() && row.copy && mHost->Copy())
                backlog = {*mHost->Copy()};
            for (const double value : std::exchange(backlog, {}))
                HandBack(value, row.hostsThread);
            if (read >= 0 && read < static_cast<int>(reads.size()) && reads[static_cast<size_t>(read)])
                HandBack(*reads[static_cast<size_t>(read)], row.hostsThread);
        }
        Drain();
        controllerSeen.push_back(Controller()->getParamNormalized(mKnob));
    }
    // The host polls its control once more, on its thread, as it does after a pass.
    if (const auto copy = mHost->Copy())
        HandBack(*copy, true);
    Drain();

    ASSERT_TRUE(lastTold.has_value()) << "no block told the host the controller's value";
    const auto lane = mHost->Lane();
    std::ostringstream shown;
    for (const auto& [kind, value] : lane)
        shown << " " << kind << " " << value * 127.0;
    for (size_t n = 1; n < lane.size(); ++n)
        if (lane[n].second > lane[n - 1].second + 1e-6) {
            ADD_FAILURE() << "the host's lane rises at point " << n << " while the controller falls (in steps):"
                          << shown.str();
            break;
        }
    for (size_t n = 1; n < controllerSeen.size(); ++n)
        if (controllerSeen[n] > controllerSeen[n - 1] + 1e-6) {
            ADD_FAILURE() << "the controller's value rises after step " << n << ": " << controllerSeen[n - 1] * 127.0
                          << " -> " << controllerSeen[n] * 127.0;
            break;
        }
    // The engine follows the controller whatever the host does meanwhile: it falls in every block the
    // controller falls in, by no less than a third of its average fall (a pick-up that started from the
    // controller's copy while the host held what it was told barely moved).
    ASSERT_GE(engine.size(), static_cast<size_t>(kMovingBlocks - 1));
    const double average = (engine.front() - engine.back()) / static_cast<double>(engine.size() - 1);
    ASSERT_GT(average, 0.0);
    for (size_t n = 1; n < engine.size(); ++n)
        if (engine[n - 1] - engine[n] < average / 3.0) {
            ADD_FAILURE() << "in block " << n << " the engine falls " << (engine[n - 1] - engine[n]) * 127.0
                          << " steps, on average " << average * 127.0 << ":" << shown.str();
            break;
        }
    // Level: the host's copy, the controller and the engine's last value.
    ASSERT_TRUE(mHost->Copy().has_value());
    EXPECT_NEAR(*mHost->Copy(), *lastTold, 1e-6) << "the host's copy is stale:" << shown.str();
    EXPECT_NEAR(Controller()->getParamNormalized(mKnob), *lastTold, 1e-6);
    EXPECT_EQ(mHost->CallsOffHostsThread(), 0);
    // On the host's thread the host hears of the moves while they happen: the lane gets edits all the way.
    if (row.hostsThread) {
        EXPECT_GE(mHost->Edits(), kMovingBlocks / 2) << shown.str();
    }
}

INSTANTIATE_TEST_SUITE_P(
    HandBacks, ControllerOutputEcho,
    ::testing::Values(EchoRow{"EachAtOnceOnTheHostsThread", 0, false, true},
                      EchoRow{"EachOneBlockLateOnTheHostsThread", 1, false, true},
                      EchoRow{"EachThreeBlocksLateOnTheHostsThread", 3, false, true},
                      EchoRow{"EachEightBlocksLateOnTheHostsThread", 8, false, true},
                      EchoRow{"CopyAtOnceOnTheHostsThread", 0, true, true},
                      EchoRow{"CopyOneBlockLateOnTheHostsThread", 1, true, true},
                      EchoRow{"CopyThreeBlocksLateOnTheHostsThread", 3, true, true},
                      EchoRow{"CopyEightBlocksLateOnTheHostsThread", 8, true, true},
                      EchoRow{"EachThreeBlocksLateOnAnotherThread", 3, false, false},
                      EchoRow{"CopyOneBlockLateOnAnotherThread", 1, true, false},
                      EchoRow{"CopyEightBlocksLateOnAnotherThread", 8, true, false},
                      EchoRow{"CopyAtOnceHeldForFourBlocks", 0, true, true, 4},
                      EchoRow{"CopyAtOnceHeldForTwelveBlocks", 0, true, true, 12},
                      EchoRow{"EachOneBlockLateHeldForTwelveBlocks", 1, false, true, 12},
                      EchoRow{"CopyOneBlockLateOnAnotherThreadHeldForTwelveBlocks", 1, true, false, 12}),
    [](const ::testing::TestParamInfo<EchoRow>& info) { return std::string(info.param.name); });

} // namespace ControllerOutputEchoTest
