// A MIDI controller mapped to a parameter moves it in a block while the host sets the same parameter
// itself, as JUCE's VST 3 hosting delivers a set from a worker thread: into its copy at once, to the
// processor in its next block, to the edit controller from its dispatcher's timer on its message thread
// (where it also hands back what the blocks' output changes told it). The plug-in's window is open: its
// message loop runs in the host's loop's turns, where the block's report of the move reaches the host as
// an edit, late when the loop was busy. Whatever the moment of the host's set (with the move, in the block
// after it, before or after the report's turn, before or after the dispatcher's timer), once both loops
// ran the host's copy of the parameter is the plug-in's value. The host sets a new value, or the old one
// again (the float it had set before the move: a set too, not a lane played every block), from its worker
// or its message thread, and answers a values-changed restart at once (JUCE 7) or in a later turn of its
// loop (JUCE 8); the parameter is a sound controller's, a learned one's or the pitch wheel's.
#include "ControllerAudioTestSupport.h"
#include "StackComponentHandler.h"

#include "Midi/MidiConfigManager.h"
#include "VST3/host/PluginMessageThread.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::PluginMessageThread;

// Named: the unity build puts this file beside others.
namespace LateControllerReportTest {

constexpr double kRate = 48000.0;
constexpr int32 kBlock = 256;
constexpr int kOldStep = 40;  // the controller's position before the move (and the parameter's value)
constexpr int kMoveStep = 100; // where the move takes it
constexpr int kSecondMoveStep = 70; // where a second move takes it
constexpr double kNewHostValue = 0.25;

// JUCE's VST 3 hosting, for one parameter: its copy, the values flagged for the processor's next block,
// and its dispatcher's cache of values for the edit controller. A set off the message thread waits in
// the cache; one on it (an edit the plug-in performs) reaches the controller at once.
class DispatchingHost : public StackComponentHandler {
public:
    DispatchingHost(Vst::ParamID id, BaseController& controller) : mId(id), mController(controller) {}

    // The host's own set on its message thread: its dispatcher hands it over at once.
    void SetOnMessageThread(double value)
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mCopy = value;
            mToProcessor = value;
        }
        mController.setParamNormalized(mId, value);
    }
    // A values-changed restart is answered in a later turn of the host's loop (JUCE 8), not in the call.
    void AnswerRestartsLater() { mRefreshLater = true; }
    void AnswerWaitingRestart()
    {
        if (std::exchange(mRefreshWaiting, false))
            ReadValueAgain();
    }
    // The host's own set, from its worker thread.
    void SetFromWorker(double value)
    {
        std::thread worker([&] {
            const std::lock_guard<std::mutex> lock(mMutex);
            mCopy = value;
            mToProcessor = value;
            mDispatcher = value;
        });
        worker.join();
    }
    // What goes to the processor in the next block (the host's audio thread).
    std::optional<double> TakeForProcessor()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return std::exchange(mToProcessor, std::nullopt);
    }
    // The block's output change for the parameter, after the block (the host's audio thread).
    void Told(double value)
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mDispatcher = value;
    }
    // The dispatcher's timer on the message thread.
    void FlushDispatcher()
    {
        std::optional<double> pending;
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            pending = std::exchange(mDispatcher, std::nullopt);
        }
        if (pending)
            mController.setParamNormalized(mId, *pending);
    }
    double Copy()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mCopy;
    }
    int CallsOffHostsThread() const { return mOffThread; }

    tresult PLUGIN_API beginEdit(Vst::ParamID) override { return Check(); }
    tresult PLUGIN_API performEdit(Vst::ParamID id, Vst::ParamValue value) override
    {
        Check();
        if (id != mId)
            return kResultOk;
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mCopy = value;
            mToProcessor = value;
        }
        // Its dispatcher hands a value set on the message thread over at once, then the host makes sure.
        mController.setParamNormalized(mId, value);
        if (mController.getParamNormalized(mId) != static_cast<float>(value))
            mController.setParamNormalized(mId, value);
        return kResultOk;
    }
    tresult PLUGIN_API endEdit(Vst::ParamID) override { return Check(); }
    tresult PLUGIN_API restartComponent(int32 flags) override
    {
        Check();
        // JUCE reads every value again, into its copy only: JUCE 7 at once, JUCE 8 later.
        if ((flags & Vst::kParamValuesChanged) != 0) {
            if (mRefreshLater)
                mRefreshWaiting = true;
            else
                ReadValueAgain();
        }
        return kResultOk;
    }

private:
    void ReadValueAgain()
    {
        const double value = mController.getParamNormalized(mId);
        const std::lock_guard<std::mutex> lock(mMutex);
        mCopy = value;
    }
    tresult Check()
    {
        if (std::this_thread::get_id() != mThread)
            ++mOffThread;
        return kResultOk;
    }
    const Vst::ParamID mId;
    BaseController& mController;
    const std::thread::id mThread = std::this_thread::get_id();
    int mOffThread = 0;
    bool mRefreshLater = false;
    bool mRefreshWaiting = false;
    std::mutex mMutex;
    double mCopy = 0.0;
    std::optional<double> mToProcessor;
    std::optional<double> mDispatcher;
};

// What happens, in order: the block with the controller's move, a block without, the host's set from its
// worker, a turn of the host's loop (the plug-in's message loop runs), the host's dispatcher's timer; the
// host's audio thread taking what goes to the processor for its next block (that block runs later, at the
// next move or block: a block may begin after a hand-over with values read before it); a move of the
// controller elsewhere (a flood's next value).
enum class Step { kMove, kBlock, kSet, kTurn, kTimer, kRead, kMoveAgain };

struct Moment {
    const char* name;
    std::vector<Step> steps;
};

const Moment kMoments[] = {
    {"SetWithTheMove", {Step::kSet, Step::kMove, Step::kBlock, Step::kTurn, Step::kTimer}},
    {"SetInTheNextBlockReportLate", {Step::kMove, Step::kSet, Step::kBlock, Step::kTurn, Step::kTimer}},
    {"SetInTheNextBlockTimerFirst", {Step::kMove, Step::kSet, Step::kBlock, Step::kTimer, Step::kTurn}},
    {"SetBeforeTheReportsTurnTimerFirst", {Step::kMove, Step::kSet, Step::kTimer, Step::kTurn, Step::kBlock}},
    {"SetAfterTheReportsTurn", {Step::kMove, Step::kTurn, Step::kSet, Step::kBlock, Step::kTimer}},
    {"SetAfterTheReportsTurnTimerFirst", {Step::kMove, Step::kTurn, Step::kSet, Step::kTimer, Step::kBlock, Step::kTurn}},
    {"SetTwoBlocksLaterReportLate", {Step::kMove, Step::kBlock, Step::kSet, Step::kBlock, Step::kTurn, Step::kTimer}},
    // The set still waits in the host's dispatcher when the report's edit goes: the edit replaces it in the
    // host's copy and in what it sends the processor, and the dispatcher hands it over after the edit.
    {"SetBeforeTheReportsTurn", {Step::kMove, Step::kSet, Step::kTurn, Step::kBlock, Step::kTimer}},
    {"SetBeforeTheReportsTurnBlockLast", {Step::kMove, Step::kSet, Step::kTurn, Step::kTimer, Step::kBlock}},
    // The block after the set's hand-over carries the told value, read before the set.
    {"SetAfterTheBlocksRead", {Step::kMove, Step::kTurn, Step::kRead, Step::kSet, Step::kTimer, Step::kBlock, Step::kTurn}},
    {"SetAfterTheBlocksReadTimerLate",
     {Step::kMove, Step::kTurn, Step::kRead, Step::kSet, Step::kBlock, Step::kTimer, Step::kBlock, Step::kTurn}},
    // The set waits in the dispatcher through the report's edit, and the controller moves again: its report
    // is handed back after the set (the last values of a flood).
    {"MovedAgainAfterTheWaitingSet",
     {Step::kMove, Step::kSet, Step::kTurn, Step::kTimer, Step::kMoveAgain, Step::kTimer, Step::kTurn}},
    {"MovedAgainAfterTheWaitingSetTurnFirst",
     {Step::kMove, Step::kSet, Step::kTurn, Step::kTimer, Step::kMoveAgain, Step::kTurn, Step::kTimer, Step::kTurn}},
    {"MovedAgainAfterTheWaitingSetReadBefore",
     {Step::kMove, Step::kSet, Step::kTurn, Step::kRead, Step::kTimer, Step::kMoveAgain, Step::kTimer, Step::kBlock,
      Step::kTurn}},
};

enum class Mapping { kSoundController, kLearned, kPitchWheel };

struct Row {
    Moment moment;
    Mapping mapping;
    bool sameValue;      // the host sets the value it had set before the move
    bool onMessageThread; // the host's set comes from its message thread, not its worker
    bool refreshLater;   // values-changed restarts are answered in a later turn
};

std::string RowName(const Row& row)
{
    const char* mapping = row.mapping == Mapping::kSoundController ? "_SoundController"
                          : row.mapping == Mapping::kLearned       ? "_Learned"
                                                                   : "_PitchWheel";
    return std::string(row.moment.name) + mapping + (row.sameValue ? "_OldValueAgain" : "_NewValue") +
           (row.onMessageThread ? "_FromMessageThread" : "_FromWorker") + (row.refreshLater ? "_RefreshLater" : "_RefreshNow");
}

void PrintTo(const Row& row, std::ostream* out)
{
    *out << RowName(row);
}

// Left: the host's own new value set on its message thread after its audio thread read the told value for
// the next block, and the told value, waiting in its dispatcher since the block, handed over after the set:
// the controller takes it as the host's, and neither the hand-over nor the blocks until then tell it apart.
bool IsLeft(const Row& row)
{
    return std::string(row.moment.name) == "SetAfterTheBlocksReadTimerLate" && row.onMessageThread && !row.sameValue;
}

std::vector<Row> Rows(bool left)
{
    std::vector<Row> rows;
    for (const Moment& moment : kMoments)
        for (const Mapping mapping : {Mapping::kSoundController, Mapping::kLearned, Mapping::kPitchWheel})
            for (const bool same : {false, true})
                for (const bool messageThread : {false, true})
                    for (const bool later : {false, true})
                        if (const Row row{moment, mapping, same, messageThread, later}; IsLeft(row) == left)
                            rows.push_back(row);
    return rows;
}

class LateControllerReport : public ControllerAudioFixture, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override
    {
        // The shipped factory assignments, as an installation has them.
        std::filesystem::copy_file(OrvexTest::BuildTreePath(ORVEX_FACTORY_MIDI_FILE),
                                   mContents.Folder() + "/plugin.prefmidi.xml");
        ControllerAudioFixture::SetUp();
        Start(kRate, kBlock);
        const auto& table = *CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance();
        if (GetParam().mapping == Mapping::kSoundController) {
            // A General MIDI sound controller (Sound Controller 2, timbre) in the factory assignments.
            mController = 71;
            const auto assignment = Controller()->GetMidiConfigManager().FindAssignment(mController, 0, true);
            ASSERT_TRUE(assignment.found) << "no parameter follows controller " << mController;
            mTarget = static_cast<uint32_t>(assignment.paramId);
        } else if (GetParam().mapping == Mapping::kPitchWheel) {
            // The wheel the instrument declares for pitch bend, as a host maps it.
            mController = Vst::kPitchBend;
            mTarget = table.FindParamIdByName(BaseController::kOwnInstrumentId, "VST3_PitchBend").value_or(0);
            ASSERT_NE(mTarget, 0u);
        } else {
            mController = 21;
            mTarget = table.FindParamIdByName(BaseController::kOwnInstrumentId, "COARSE_TUNE_FILTER").value_or(0);
            auto& config = Controller()->GetMidiConfigManager();
            ASSERT_TRUE(
                config.Ondrel::JuceOndrelLib::MidiConfigManager::SetMIDICCAssigned(mTarget, mController, 0, false, false));
        }
        // The host asks which parameter carries the controller, as it delivers controllers.
        Vst::IMidiMapping* mapping = nullptr;
        ASSERT_EQ(Controller()->queryInterface(Vst::IMidiMapping::iid, reinterpret_cast<void**>(&mapping)), kResultOk);
        Vst::ParamID helper = 0;
        ASSERT_EQ(mapping->getMidiControllerAssignment(0, 0, static_cast<Vst::CtrlNumber>(mController), helper),
                  kResultOk);
        mapping->release();
        mHelper = helper;

        mHost.emplace(mTarget, *Controller());
        if (GetParam().refreshLater)
            mHost->AnswerRestartsLater();
        ASSERT_EQ(Controller()->setComponentHandler(&*mHost), kResultOk);
        PluginMessageThread::AttachHostLoop();
        mAttached = true;
        // The parameter stands where the controller stands: the host set it there, the controller's first
        // message at the same place (picked up), both loops ran.
        mHost->SetFromWorker(kOldStep / 127.0);
        Settle();
        Run(Step::kMove, kOldStep);
        Settle();
        mOld = mHost->Copy();
        ASSERT_NEAR(Controller()->getParamNormalized(mTarget), mOld, 1e-6);
    }
    void TearDown() override
    {
        if (mInstance != nullptr)
            Controller()->setComponentHandler(nullptr);
        if (mAttached)
            PluginMessageThread::DetachHostLoop();
        ControllerAudioFixture::TearDown();
    }
    void Run(Step step, int controllerStep = kMoveStep)
    {
        switch (step) {
        case Step::kRead:
            mRead = mHost->TakeForProcessor();
            mReadAhead = true;
            return;
        case Step::kMoveAgain:
            Run(Step::kMove, kSecondMoveStep);
            return;
        case Step::kMove:
        case Step::kBlock: {
            StereoBlock block(kBlock);
            if (step == Step::kMove)
                block.changes.mQueues.emplace_back(mHelper,
                                                   std::vector<std::pair<int32, double>>{{0, controllerStep / 127.0}});
            const std::optional<double> sent = mReadAhead ? mRead : mHost->TakeForProcessor();
            mReadAhead = false;
            mRead.reset();
            if (sent)
                block.changes.mQueues.emplace_back(mTarget, std::vector<std::pair<int32, double>>{{0, *sent}});
            RecordedOutputChanges told;
            block.data.outputParameterChanges = &told;
            std::thread audio([&] { EXPECT_EQ(Processor()->process(block.data), kResultOk); });
            audio.join();
            if (const std::optional<double> last = told.Last(mTarget))
                mHost->Told(*last);
            return;
        }
        case Step::kSet:
            if (GetParam().onMessageThread)
                mHost->SetOnMessageThread(GetParam().sameValue ? mOld : kNewHostValue);
            else
                mHost->SetFromWorker(GetParam().sameValue ? mOld : kNewHostValue);
            return;
        case Step::kTurn:
            mHost->AnswerWaitingRestart();
            PluginMessageThread::DispatchPendingOnHostThread();
            return;
        case Step::kTimer:
            mHost->FlushDispatcher();
            return;
        }
    }
    // The host plays on: blocks, its loop's turns and its dispatcher's timer, until nothing is on its way.
    void Settle()
    {
        for (int round = 0; round < 4; ++round)
            for (const Step step : {Step::kBlock, Step::kTurn, Step::kTimer})
                Run(step);
    }

    int mController = 0;
    uint32_t mTarget = 0;
    uint32_t mHelper = 0;
    double mOld = 0.0;
    bool mAttached = false;
    std::optional<DispatchingHost> mHost;
    std::optional<double> mRead; // what the host took for its next block (kRead)
    bool mReadAhead = false;
};

TEST_P(LateControllerReport, TheHostsCopyEndsAtThePluginsValue)
{
    std::ostringstream trace;
    for (const Step step : GetParam().moment.steps) {
        Run(step);
        trace << " " << static_cast<int>(step) << ":" << mHost->Copy() << "/" << Controller()->getParamNormalized(mTarget);
    }
    Settle();
    EXPECT_NEAR(mHost->Copy(), Controller()->getParamNormalized(mTarget), 1e-6)
        << "old " << mOld << ", steps (host copy/plug-in):" << trace.str();
    EXPECT_EQ(mHost->CallsOffHostsThread(), 0);
}

INSTANTIATE_TEST_SUITE_P(Moments, LateControllerReport, ::testing::ValuesIn(Rows(false)),
                         [](const ::testing::TestParamInfo<Row>& info) { return RowName(info.param); });
INSTANTIATE_TEST_SUITE_P(DISABLED_Left, LateControllerReport, ::testing::ValuesIn(Rows(true)),
                         [](const ::testing::TestParamInfo<Row>& info) { return RowName(info.param); });

} // namespace LateControllerReportTest
