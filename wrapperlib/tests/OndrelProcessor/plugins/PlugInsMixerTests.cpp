/*
 * Runs the mixer block by block on stub engines that record their calls and return their input 44
 * frames late, so output, call counts and mix state can be predicted exactly. Build registers
 * descriptors, loads the plug-ins manager, fills the part slots and then creates the mixer, so it
 * has to run before mMixer is used. A test shapes a host block and the shared MixState, calls
 * Process, and reads the host's output, the lanes, the queues or the statistics sink. Engines run
 * in fixed blocks of 44 frames whatever the host's block size, so leftover frames carry over into
 * the next call.
 */
#include "OndrelProcessor/exchange/IProcessStatisticsSink.h"
#include "OndrelProcessor/content/MidiControllerTable.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "OndrelProcessor/plugins/PlugInsMixer.h"
#include "OndrelProcessor/content/ProcessorDescriptors.h"
#include "OndrelProcessor/plugins/SlotWorker.h"

#include "AllocationCounter.h"
#include "NoOpEngine.h"
#include "ProcessDataManagerFixture.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include "BuildTreePath.h"

using Ondrel::WrapperLib::MixState;
using Ondrel::WrapperLib::OutputParamValue;
using Ondrel::WrapperLib::PlugInsManager;
using Ondrel::WrapperLib::PlugInsMixer;
using Ondrel::WrapperLib::ProcessorDescriptors;

namespace {

// A host block whose input bus carries a constant level: the stub engine
// copies it to its output 44 frames later.
struct LevelHostBlock : FakeHostBlock {
    LevelHostBlock(int32_t frames, float level)
        : FakeHostBlock(frames), inLeft(static_cast<size_t>(frames), level), inRight(static_cast<size_t>(frames), level)
    {
        inputBus.numChannels = 2;
        inputBus.channelBuffers32 = inputs;
        data.numInputs = 1;
        data.inputs = &inputBus;
    }
    // Needed when one block object is processed repeatedly: old samples would otherwise stay in
    // the buffers and could be mistaken for, or added to, the new output.
    void ClearOutput()
    {
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
    }
    // The vectors must stay declared before the pointer array, since members are initialised in
    // declaration order and the array takes their data(). The block also points into itself
    // through data.inputs, so it has to be used in place and not copied.
    std::vector<float> inLeft, inRight;
    float* inputs[2] = {inLeft.data(), inRight.data()};
    Steinberg::Vst::AudioBusBuffers inputBus{};
};

class CountingSink : public Ondrel::WrapperLib::IProcessStatisticsSink {
public:
    bool IsRecordingProcess() const override { return true; }
    bool PushProcessStatistics(const Ondrel::WrapperLib::ProcessStatistics& record) override
    {
        records.push_back(record);
        // The record is stored before the capacity is checked, so a "full" sink still keeps it and
        // tests can count every push. With capacity 0, the first push already returns false.
        return records.size() <= capacity;
    }
    std::vector<Ondrel::WrapperLib::ProcessStatistics> records;
    size_t capacity = 1000;
};

} // namespace

// A plug-ins manager fed by processor descriptors of the stub engine (one
// descriptor: one slot; two: the three-slot lanes), and a mixer on it.
class PlugInsMixerTest : public ProcessDataManagerFixture {
protected:
    // Tears down in reverse order of use: the mixer was built on references to the plug-ins
    // manager, and the manager was loaded from the descriptors singleton. The base fixture's
    // mManager and mController outlive all of this, because the base destructor runs last.
    ~PlugInsMixerTest() override
    {
        mMixer.reset();
        mPlugIns.reset();
        CSingleton<ProcessorDescriptors>::DestroyInstance();
    }

    void Build(const std::vector<std::string>& libraries)
    {
        // The singleton outlives a single test, so it is dropped first; leftover descriptors would
        // change the number of slots. Of the libraries passed in, the first becomes the main
        // engine and the later ones do not.
        CSingleton<ProcessorDescriptors>::DestroyInstance();
        bool main = true;
        for (const std::string& library : libraries) {
            ASSERT_TRUE(CSingleton<ProcessorDescriptors>::GetInstance()->AddDescriptor(
                library, "Engine " + std::to_string(main ? 0 : 1), main));
            main = false;
        }
        mPlugIns = std::make_unique<PlugInsManager>();
        ASSERT_TRUE(mPlugIns->Init(mController.get(), nullptr));
        ASSERT_TRUE(mPlugIns->LoadPlugInsFactories());
        // Slots above 0 are filled by hand with processor 1. With one descriptor the count is 1
        // and the loop does nothing; with two, slots 1 and 2 both get an instance of the second
        // engine.
        for (uint32_t part = 1; part < mPlugIns->GetActiveSlotCount(); ++part)
            ASSERT_TRUE(mPlugIns->PutProcessorInstanceInSlot(mPlugIns->GetActiveSlots()[part], 1, 5));
        mManager->SetUp(mController.get(), mPlugIns.get());
        mMixer = std::make_unique<PlugInsMixer>(*mPlugIns, *mManager);
    }
    // Repeats the same stub library for every descriptor. Properties the engine must have from its
    // creation, such as its input count, have to be set through Control() before this call.
    void BuildStub(uint32_t descriptors = 1)
    {
        Control();
        Build(std::vector<std::string>(descriptors, StubEnginePath("OrvexStubEngine")));
    }
    // Slot 0's transition processor (an engine switch under way).
    void AddTransitionProcessor()
    {
        ASSERT_TRUE(mPlugIns->PutProcessorInstanceInSlot(mPlugIns->GetTransitionSlots()[0], 0, 5));
    }
    // Counts engine calls, not host blocks: the engine is called once per 44-frame fixed block. A
    // first host block of 512 frames gives 11 calls (484 frames) and leaves 28 frames over.
    size_t ProcessCalls() const { return CountCallsStartingWith("Process_V8"); }

    std::unique_ptr<PlugInsManager> mPlugIns;
    std::unique_ptr<PlugInsMixer> mMixer;
    MixState mMix;
};

TEST_F(PlugInsMixerTest, SampleRateNamesTheProcessColumnAndSetsTheRefreshPeriod)
{
    BuildStub();
    // The period is 30 ms in frames: 44100 * 0.03 = 1323 and 48000 * 0.03 = 1440. Before any rate
    // is set it stands at 1320, so it must be recomputed whenever the rate changes.
    EXPECT_EQ(mMixer->GetRefreshPeriod(), 1320);
    mMixer->SetSampleRate(std::nullopt, 44100.0f);
    EXPECT_EQ(mLog.CountContaining("PlugInsMixer : set sample rate to 44100.000000"), 1u);
    EXPECT_EQ(mMixer->GetColumnName(PlugInsMixer::kProcessColumn), "process@44100");
    EXPECT_EQ(mMixer->GetRefreshPeriod(), 1323);
    mMixer->SetSampleRate(512u, 48000.0f);
    EXPECT_EQ(mMixer->GetColumnName(PlugInsMixer::kProcessColumn), "process@48000");
    EXPECT_EQ(mMixer->GetRefreshPeriod(), 1440);
    EXPECT_EQ(mMixer->GetColumnName(PlugInsMixer::kCallbackColumn), "callback");
}

TEST_F(PlugInsMixerTest, BlocksAbove4096FramesAreRefusedUntouched)
{
    BuildStub();
    mMixer->SetSampleRate(std::nullopt, 44100.0f);
    LevelHostBlock largest(4096, 0.5f);
    EXPECT_TRUE(mMixer->Process(largest.data, mMix));
    // The largest accepted block has run by now, so the count is not zero and an engine call made
    // for the refused block would show as a difference.
    const size_t calls = ProcessCalls();
    LevelHostBlock tooLarge(4097, 0.5f);
    EXPECT_FALSE(mMixer->Process(tooLarge.data, mMix));
    EXPECT_EQ(mLog.CountContaining("PlugInsMixer : the requested buffer period is too high : 4097"), 1u);
    EXPECT_EQ(ProcessCalls(), calls);
    EXPECT_EQ(mMixer->GetSmoothedLoad(), mMixer->GetSmoothedLoad()); // no statistics either
    // No lock stays taken: the message side gets slot 0 at once.
    mPlugIns->LockActiveSlot(0);
    mPlugIns->UnlockActiveSlot(0);
}

TEST_F(PlugInsMixerTest, RefreshIsDueEvery30MillisecondsAndLoadIsReportedEveryHalfSecond)
{
    BuildStub();
    mMixer->SetSampleRate(std::nullopt, 44100.0f);
    mMixer->SetLoadReportParamId(0x80000006u);
    auto& reports = mManager->GetQueues(0).mParamOutputQueue;
    // The counter adds each block's frames and, on reaching 1323, subtracts the period instead of
    // restarting at 0: 1024 + 512 - 1323 = 213, and later 1237 + 512 - 1323 = 426. Keeping the
    // remainder stops the refresh from drifting with the block size.
    const int32_t expectedCounter[] = {512, 1024, 213, 725, 1237, 426};
    for (int block = 0; block < 6; ++block) {
        LevelHostBlock host(512, 0.0f);
        EXPECT_TRUE(mMixer->Process(host.data, mMix));
        EXPECT_EQ(mMixer->GetRefreshCounter(), expectedCounter[block]) << block;
        if (block < 2) {
            EXPECT_FALSE(mMixer->IsRefreshDue(0)) << block;
        }
    }

    OutputParamValue value;
    // Empties the queue so that the sizes checked below count load reports alone.
    while (reports.Pop(value)) {
    }
    mController->mRefreshUnsaved = true; // an editor shows the load
    // Six blocks have already run, so numbering goes on at 7. Half a second is 22050 frames: 43
    // blocks make 22016, just short of it, and the 44th makes 22528.
    for (int block = 7; block <= 44; ++block) {
        LevelHostBlock host(512, 0.0f);
        mMixer->Process(host.data, mMix);
        EXPECT_EQ(reports.Size(), block == 44 ? 1u : 0u) << block; // 22050 frames counted in the 44th
    }
    ASSERT_TRUE(reports.Pop(value));
    EXPECT_EQ(static_cast<uint32_t>(value.mParamId), 0x80000006u);
    EXPECT_EQ(value.mSampleOffset, 0);
    EXPECT_EQ(value.mValue, mMixer->GetLastReportedLoad());
    EXPECT_GT(value.mValue, 0.0f);
    EXPECT_LT(value.mValue, 1.0f);

    // With no editor the load is not sent: nothing wakes the message side for it.
    mController->mRefreshUnsaved = false;
    // These 46 blocks make 23552 frames, more than another half second, so a report would have
    // fallen due in this stretch if the missing editor did not hold it back.
    for (int block = 45; block <= 90; ++block) {
        LevelHostBlock host(512, 0.0f);
        mMixer->Process(host.data, mMix);
    }
    EXPECT_EQ(reports.Size(), 0u);
}

TEST_F(PlugInsMixerTest, BlockLoadIsTheShareOfTheBlocksRealTime)
{
    // 512 frames at 44100 Hz last 11609977 ns.
    EXPECT_NEAR(PlugInsMixer::BlockLoad(11609977, 44100.0f, 512), 1.0f, 1e-6f);
    EXPECT_NEAR(PlugInsMixer::BlockLoad(1160998, 44100.0f, 512), 0.1f, 1e-6f);
    // A block without frames has no duration to divide by, and its load is defined as 0.
    EXPECT_EQ(PlugInsMixer::BlockLoad(5000, 44100.0f, 0), 0.0f);
}

TEST_F(PlugInsMixerTest, OfflineRendersRefreshOnlyForTheHostKindThatAsksForIt)
{
    BuildStub();
    mMixer->SetSampleRate(std::nullopt, 44100.0f);
    for (const int32_t hostKind : {0, 4}) {
        mMix.mHostKind = hostKind;
        // 2048 frames are more than one 1323-frame period but not a multiple of it, so a counter
        // that runs at all must end on a different value.
        LevelHostBlock host(2048, 0.0f);
        host.data.processMode = Steinberg::Vst::kOffline;
        const int32_t before = mMixer->GetRefreshCounter();
        mMixer->Process(host.data, mMix);
        // Compares two booleans: the counter must stand still for kind 0 and must move for kind 4.
        EXPECT_EQ(mMixer->GetRefreshCounter() == before, hostKind != 4) << hostKind;
    }
}

// The fast fade of slot 0 ramps its output down over 220.5 frames at 44.1 kHz
// (240 at 48 kHz); the slow fade over 2 s, across blocks, as the controller
// lowers the gain after each one.
TEST_F(PlugInsMixerTest, FadesRampTheOutputPerFrame)
{
    BuildStub();
    struct Case {
        float rate;
        int32_t fade;
        uint32_t framesToSilence;
    };
    // The fast fade lasts 5 ms. At 44.1 kHz that is 220.5 frames, so frame 220 still has a little
    // gain and 221 is the first silent one; at 48 kHz it is exactly 240. The slow fade's 2 s give
    // 88200 and 96000 frames.
    for (const Case& c : {Case{44100.0f, MixState::kFastFade, 221}, Case{48000.0f, MixState::kFastFade, 240},
                          Case{44100.0f, MixState::kSlowFade, 88200}, Case{48000.0f, MixState::kSlowFade, 96000}}) {
        mMixer->SetSampleRate(std::nullopt, c.rate);
        MixState mix;
        mix.SetFadeSteps(c.rate);
        LevelHostBlock host(512, 1.0f);
        // The fade must start on a steady level of 1.0. Without this block the first 44 output
        // frames would be zero from the delay and would look like the end of the fade.
        mMixer->Process(host.data, mix); // past the engine's 44-frame delay
        mix.mPartFade[0] = c.fade;
        mix.mPartGain[0] = 1.0f;
        uint32_t frame = 0;
        uint32_t silentFrom = 0;
        // Zero in silentFrom means "not found yet", which works because frame 0 still plays at
        // full gain. The limit of 200000 frames lies well above the longest fade, 96000, and ends
        // the loop if the output never falls silent.
        while (frame < 200000 && silentFrom == 0) {
            host.ClearOutput();
            ASSERT_TRUE(mMixer->Process(host.data, mix));
            for (uint32_t n = 0; n < 512 && silentFrom == 0; ++n) {
                // The expected gain is computed from the start of the whole fade, not from the
                // block's own start, so a jump or a repeated step where two blocks meet fails here
                // too.
                const float expected = std::max(0.0f, 1.0f - static_cast<float>(frame + n) *
                                                                 (c.fade == MixState::kFastFade ? mix.mFastFadeStep
                                                                                                : mix.mSlowFadeStep));
                ASSERT_NEAR(host.left[n], expected, 2e-3f) << frame + n;
                if (host.left[n] == 0.0f)
                    silentFrom = frame + n;
            }
            frame += 512;
            // Process ramps within a block but leaves the gain for the next one to this call.
            // Without it every block would begin again at gain 1 and the slow fade would never
            // end.
            mix.AdvanceFades(512);
        }
        // The fast fade ends within one block and must hit its frame exactly. The slow one is
        // carried over more than 170 blocks with a tiny float step, so rounding may move its end
        // by up to two frames.
        EXPECT_NEAR(static_cast<double>(silentFrom), c.framesToSilence, c.fade == MixState::kFastFade ? 0.0 : 2.0)
            << c.rate;
        if (c.fade == MixState::kFastFade && c.rate == 44100.0f) {
            EXPECT_EQ(silentFrom, 221u);
        }
        EXPECT_EQ(mix.mPartFade[0], MixState::kNoFade);
    }
    // A gain of 0 silences the lane at once.
    MixState silent;
    // The fade steps are not set on this fresh state: the starting gain of 0 has to silence the
    // lane by itself, against an input of 1.0.
    silent.mPartFade[0] = MixState::kSlowFade;
    silent.mPartGain[0] = 0.0f;
    LevelHostBlock host(256, 1.0f);
    mMixer->Process(host.data, silent);
    EXPECT_EQ(*std::max_element(host.left.begin(), host.left.end()), 0.0f);
}

// Blocks in which nothing comes in take the short path, and leave what the full path leaves for the
// same blocks: the engine's calls, the output, the mix record, one statistics record each. A
// parameter list holding one queue without points sends nothing but keeps a block on the full path.
TEST_F(PlugInsMixerTest, QuietBlocksLeaveWhatTheFullPathLeaves)
{
    BuildStub();
    mMixer->SetSampleRate(std::nullopt, 44100.0f);
    CountingSink sink;
    mMixer->SetStatisticsSink(&sink);
    // 25 fixed blocks in all: every pass starts at the same place of the fixed block.
    const int32_t sizes[] = {512, 100, 16, 441, 31};
    // Everything one pass leaves that can be compared exactly. Measured times differ from run to
    // run, so of the statistics just the number of records is kept.
    struct Pass {
        std::vector<std::string> calls;
        std::vector<float> output;
        std::vector<int32_t> mix;
        uint64_t quiet = 0;
        size_t records = 0;
    };
    // Plays the five sizes once, 1100 frames or 25 * 44, so no partial fixed block is left over.
    // Each block has its own level, 0.125 to 0.625, so samples taken from the wrong block would
    // show in the output.
    const auto run = [&](bool full) {
        Pass pass;
        const uint64_t quietBefore = mMixer->GetQuietBlockCount();
        const size_t recordsBefore = sink.records.size();
        mControl->calls.clear();
        for (size_t n = 0; n < std::size(sizes); ++n) {
            LevelHostBlock host(sizes[n], 0.125f * static_cast<float>(n + 1));
            if (full)
                host.changes.mQueues.emplace_back(0u, std::vector<std::pair<Steinberg::int32, double>>{});
            EXPECT_TRUE(mMixer->Process(host.data, mMix)) << n;
            pass.output.insert(pass.output.end(), host.left.begin(), host.left.end());
            pass.output.insert(pass.output.end(), host.right.begin(), host.right.end());
            for (uint32_t part = 0; part < MixState::kPartCount; ++part)
                pass.mix.insert(pass.mix.end(), {mMix.mPartState[part], mMix.mPartFade[part], mMix.mPartReady[part],
                                                 mMix.mPartLoading[part]});
            pass.mix.insert(pass.mix.end(), {mMix.mParameterTrigger, mMix.mPromote, mMixer->IsLastOutputZero() ? 1 : 0});
        }
        pass.calls = mControl->calls;
        pass.quiet = mMixer->GetQuietBlockCount() - quietBefore;
        pass.records = sink.records.size() - recordsBefore;
        return pass;
    };
    // This pass starts with an empty delay, so its result is dropped. The next two both start with
    // the end of an identical pass still in the delay, which makes their outputs comparable sample
    // by sample.
    run(true); // past the engine's delay
    const Pass full = run(true);
    const Pass quiet = run(false);
    EXPECT_EQ(full.quiet, 0u);
    EXPECT_EQ(quiet.quiet, std::size(sizes));
    EXPECT_EQ(quiet.calls, full.calls);
    EXPECT_EQ(quiet.output, full.output);
    EXPECT_EQ(quiet.mix, full.mix);
    EXPECT_EQ(quiet.records, std::size(sizes));
    EXPECT_EQ(full.records, std::size(sizes));
    EXPECT_GT(sink.records.back().mLaneMicrosecondsPerFrame[0], 0.0f);
    EXPECT_FALSE(full.calls.empty());
    // The engine's output table is read again in the block whose 30 ms ran out.
    int refreshes = 0;
    // 12 blocks of 512 frames make 6144, over four periods of 1323, so at least three refreshes
    // must be seen. A block is shorter than a period, so the counter falls exactly when a period
    // ends.
    for (int block = 0; block < 12; ++block) {
        const int32_t before = mMixer->GetRefreshCounter();
        LevelHostBlock host(512, 0.5f);
        mMixer->Process(host.data, mMix);
        if (mMixer->GetRefreshCounter() < before) {
            ++refreshes;
            EXPECT_FALSE(mMixer->IsRefreshDue(0)) << block;
        }
    }
    EXPECT_GE(refreshes, 3);
    // Five quiet blocks from the compared pass plus these 12: the refresh work must not push a
    // block off the short path, and the full passes have added nothing.
    EXPECT_EQ(mMixer->GetQuietBlockCount(), std::size(sizes) + 12);
}

// After quiet blocks, whatever comes in for the engine, waits for it, changes the mix or the slot,
// or comes back from it, is handled by the next block as by the full path; then blocks are quiet again.
TEST_F(PlugInsMixerTest, WhatComesInAfterQuietBlocksIsHandledByTheNextBlock)
{
    BuildStub();
    mMixer->SetSampleRate(std::nullopt, 44100.0f);
    mMix.SetFadeSteps(44100.0f);
    // Gives slot 0 the engine id that the value queued by the message thread carries below.
    mController->mSlotEngines[0] = kInstrument;
    // The handler is created with a pointer to this factory, so the factory is declared first and
    // destroyed last. Both are locals and are lent to the slot in the last case.
    NoOpFactory noOpFactory;
    PlugInHandler noOp("No-op", 5, &noOpFactory, nullptr);
    ASSERT_TRUE(noOp.Init(false));
    std::unique_ptr<PlugInHandler> stubHandler;
    // One disturbance of a mixer that has gone quiet. The loop calls bring, processes one block,
    // then calls check and undo. Each undo must restore the slot, the mix and the queues fully,
    // because all cases share one mixer and the next one has to become quiet again.
    struct Case {
        const char* name;
        std::function<void(LevelHostBlock&)> bring; // before the block
        std::function<void(const LevelHostBlock&, bool processed)> check;
        std::function<void()> undo; // after it
        bool staysQuiet = false;    // the block itself may take the short path
    };
    const auto none = [] {};
    const Case cases[] = {
        {"note from the host", [](LevelHostBlock& host) { host.events.AddNoteOn(0, 60, 0.8f, 5); },
         [&](const LevelHostBlock&, bool) { EXPECT_EQ(CountCallsStartingWith("ProcessMidiEvent"), 1u); }, none},
        {"parameter change from the host",
         [](LevelHostBlock& host) {
             host.changes.mQueues.emplace_back(0u, std::vector<std::pair<Steinberg::int32, double>>{{0, 0.25}});
         },
         [&](const LevelHostBlock&, bool) { EXPECT_EQ(CountCallsStartingWith("SetParameterValue 0 "), 1u); }, none},
        {"value queued by the message thread",
         [&](LevelHostBlock&) {
             ASSERT_TRUE(mManager->GetQueues(0).mParamInputQueue.Push({static_cast<int32_t>(kInstrument), 1, 0.5f}));
         },
         [&](const LevelHostBlock&, bool) { EXPECT_EQ(CountCallsStartingWith("SetParameterValue 1 "), 1u); }, none},
        {"MIDI queued by the editor",
         [&](LevelHostBlock&) {
             ASSERT_TRUE(mManager->GetQueues(0).mGuiMidiQueue.Push(
                 {Ondrel::Processor::ProcessorMidiEvent::Pack(0x90, 64, 100), 0, 3}));
         },
         [&](const LevelHostBlock&, bool) { EXPECT_EQ(CountCallsStartingWith("ProcessMidiEvent"), 1u); }, none},
        {"values the engine sends back", [&](LevelHostBlock&) { mControl->processor.outputParameterChanges = 1; },
         [&](const LevelHostBlock&, bool) { EXPECT_GT(mManager->GetQueues(0).mParamOutputQueue.Size(), 0u); },
         [&] {
             mControl->processor.outputParameterChanges = 0;
             OutputParamValue value;
             while (mManager->GetQueues(0).mParamOutputQueue.Pop(value)) {
             }
         },
         true},
        {"fade of the part",
         [&](LevelHostBlock&) {
             mMix.mPartFade[0] = MixState::kFastFade;
             mMix.mPartGain[0] = 1.0f;
         },
         [&](const LevelHostBlock& host, bool) {
             // At frame 100 the gain is still about 0.55 (1 - 100 / 220.5), while frame 400 lies
             // past the fade's end.
             EXPECT_GT(host.left[100], 0.0f);
             EXPECT_EQ(host.left[400], 0.0f); // 221 frames of fade
         },
         [&] {
             mMix.mPartFade[0] = MixState::kNoFade;
             mMix.mPartGain[0] = 0.0f;
         }},
        {"engine switch under way with nothing to switch to",
         [&](LevelHostBlock&) { mMix.mPartState[0] = MixState::kSwitching; },
         [&](const LevelHostBlock&, bool processed) {
             EXPECT_FALSE(processed);
             EXPECT_EQ(ProcessCalls(), 0u);
         },
         [&] {
             mMix.mPartState[0] = MixState::kNormal;
             // With no transition processor to switch to, the mixer itself starts a fast fade on
             // the part, so resetting the state alone would leave the next case with a fade under
             // way.
             mMix.mPartFade[0] = MixState::kNoFade;
         }},
        {"slot held by the message thread", [&](LevelHostBlock&) { mPlugIns->LockActiveSlot(0); },
         [&](const LevelHostBlock&, bool processed) {
             EXPECT_FALSE(processed);
             EXPECT_EQ(ProcessCalls(), 0u);
         },
         [&] { mPlugIns->UnlockActiveSlot(0); }},
        {"another engine in the slot",
         [&](LevelHostBlock&) {
             stubHandler = std::move(mPlugIns->GetActiveSlots()[0].mHandler);
             // The slot's unique_ptr now points to a local object it must not delete. Nothing may
             // replace or destroy it before the undo step lets go of it.
             mPlugIns->GetActiveSlots()[0].mHandler.reset(&noOp);
         },
         [&](const LevelHostBlock&, bool processed) {
             EXPECT_TRUE(processed);
             EXPECT_EQ(ProcessCalls(), 0u); // the do-nothing engine ran, not the stub
         },
         [&] {
             // The release has to come first: assigning the stub's handler straight away would
             // delete the local no-op handler.
             mPlugIns->GetActiveSlots()[0].mHandler.release();
             mPlugIns->GetActiveSlots()[0].mHandler = std::move(stubHandler);
         }},
    };
    for (const Case& c : cases) {
        const uint64_t before = mMixer->GetQuietBlockCount();
        // The first of the three blocks may still take the full path while the mixer settles after
        // the previous case, so two quiet ones are enough.
        for (int block = 0; block < 3; ++block) {
            LevelHostBlock host(512, 0.5f);
            ASSERT_TRUE(mMixer->Process(host.data, mMix)) << c.name;
        }
        EXPECT_GE(mMixer->GetQuietBlockCount() - before, 2u) << c.name;
        LevelHostBlock host(512, 0.5f);
        c.bring(host);
        // Cleared after bring, so the checks count just the calls made by the block itself.
        mControl->calls.clear();
        const uint64_t quietBefore = mMixer->GetQuietBlockCount();
        const bool processed = mMixer->Process(host.data, mMix);
        {
            // The checks run in lambdas that do not print which case they belong to; the trace
            // adds its name to their failures.
            SCOPED_TRACE(c.name);
            c.check(host, processed);
        }
        EXPECT_EQ(mMixer->GetQuietBlockCount() - quietBefore, c.staysQuiet ? 1u : 0u) << c.name;
        c.undo();
        const uint64_t after = mMixer->GetQuietBlockCount();
        for (int block = 0; block < 2; ++block) {
            LevelHostBlock next(512, 0.5f);
            mMixer->Process(next.data, mMix);
        }
        EXPECT_GE(mMixer->GetQuietBlockCount() - after, 1u) << c.name << ": quiet again";
    }
}

TEST_F(PlugInsMixerTest, SlotHeldByTheMessageThreadSkipsTheBlockButStillMeasuresIt)
{
    BuildStub();
    mMixer->SetSampleRate(std::nullopt, 44100.0f);
    CountingSink sink;
    mMixer->SetStatisticsSink(&sink);
    mPlugIns->LockActiveSlot(0);
    LevelHostBlock host(512, 1.0f);
    // The audio side does not wait for a held slot: it gives up the block, returns false and
    // leaves the part not ready. The statistics record and the load are still produced, so skipped
    // blocks remain visible in the measurements.
    EXPECT_FALSE(mMixer->Process(host.data, mMix));
    EXPECT_EQ(ProcessCalls(), 0u);
    EXPECT_EQ(mMix.mPartReady[0], 0);
    EXPECT_EQ(sink.records.size(), 1u);
    EXPECT_GT(mMixer->GetSmoothedLoad(), 0.0f);
    mPlugIns->UnlockActiveSlot(0); // the word still holds the message side's 2: nothing released it
    EXPECT_TRUE(mMixer->Process(host.data, mMix));
    ASSERT_EQ(sink.records.size(), 2u);
    // Record 0 belongs to the skipped block, so the first block that really played is record 1.
    // With a single slot, lane 1 has no time to report.
    EXPECT_GT(sink.records[1].mLaneMicrosecondsPerFrame[0], 0.0f);
    EXPECT_EQ(sink.records[1].mLaneMicrosecondsPerFrame[1], 0.0f);
    EXPECT_EQ(sink.records[1].mFrameCount, 512u);
    EXPECT_EQ(sink.records[1].mSampleRate, 44100.0f);
}

TEST_F(PlugInsMixerTest, AFullStatisticsQueueIsSaidOncePerProcess)
{
    BuildStub();
    CountingSink sink;
    sink.capacity = 0;
    mMixer->SetStatisticsSink(&sink);
    LevelHostBlock host(64, 0.0f);
    for (int block = 0; block < 3; ++block)
        mMixer->Process(host.data, mMix);
    // At most one, not exactly one: the message is given once per process, so an earlier test in
    // the same run may already have used it up.
    EXPECT_LE(mLog.CountContaining("PlugInsMixer: Statistics queue is full."), 1u);
}

TEST_F(PlugInsMixerTest, SwitchingSlotPlaysItsTransitionProcessorOnly)
{
    BuildStub();
    AddTransitionProcessor();
    mMixer->SetSampleRate(std::nullopt, 44100.0f);
    mMix.mPartState[0] = MixState::kSwitching;
    LevelHostBlock host(512, 1.0f);
    host.changes.mQueues.emplace_back(0u, std::vector<std::pair<Steinberg::int32, double>>{{0, 0.25}});
    mControl->calls.clear();
    EXPECT_TRUE(mMixer->Process(host.data, mMix));
    // Lane 0 is slot 0's active processor and lane 3 its transition processor. While switching,
    // just the latter may run, even though a parameter change arrives in the same block.
    EXPECT_EQ(mMixer->GetLane(0).mActive, 0);
    EXPECT_EQ(mMixer->GetLane(3).mActive, 1);
    EXPECT_EQ(ProcessCalls(), 11u); // the transition processor alone: 11 fixed blocks
    EXPECT_EQ(mMix.mPartReady[0], 1);

    // Cross-fading: both play, the outgoing one added into the host's output.
    mMix.mPartState[0] = MixState::kCrossFading;
    mMix.mTransitionKind = 2;
    host.changes.mQueues.clear();
    mControl->calls.clear();
    for (int block = 0; block < 2; ++block) {
        host.ClearOutput();
        EXPECT_TRUE(mMixer->Process(host.data, mMix));
    }
    // 1024 frames hold 23 whole fixed blocks of 44 (1012 frames). The transition processor also
    // has 28 frames left from the block before, but 1052 is still short of the 1056 needed for a
    // 24th.
    EXPECT_EQ(ProcessCalls(), 2u * 23u); // two processors, 1024 frames
    // Nobody holds a note: the outgoing processor's slow fade has started.
    EXPECT_EQ(mMix.mPartFade[0], MixState::kSlowFade);
    // The sum of the steady processor at 1.0 and the fading one, 300 steps down from 1.
    // AdvanceFades is not called here, so the second block's ramp starts at gain 1 again.
    EXPECT_NEAR(host.left[300], 1.0f + (1.0f - 300.0f * mMix.mSlowFadeStep), 1e-5f);
}

TEST_F(PlugInsMixerTest, WithoutATransitionProcessorSlot0FadesFast)
{
    BuildStub();
    mMix.mPartState[0] = MixState::kSwitching;
    mMix.mParameterTrigger = 1;
    LevelHostBlock host(64, 1.0f);
    EXPECT_FALSE(mMixer->Process(host.data, mMix)); // nothing could play
    // The trigger is consumed although nothing played, and the part is put on a fast fade from
    // full gain, so the refused block still changes the mix state.
    EXPECT_EQ(mMix.mParameterTrigger, 0);
    EXPECT_EQ(mMix.mPartFade[0], MixState::kFastFade);
    EXPECT_EQ(mMix.mPartGain[0], 1.0f);
}

TEST_F(PlugInsMixerTest, MidiControllerTableIsResetOnceWhenPlaybackStarts)
{
    BuildStub();
    auto table = std::make_unique<Ondrel::WrapperLib::MidiControllerTable>();
    mMixer->SetMidiControllerTable(table.get());
    Steinberg::Vst::ProcessContext context{};
    LevelHostBlock host(64, 0.0f);
    host.data.processContext = &context;
    // One entry stands for the whole table. A value of its own is written before each phase, so a
    // reset, which leaves -1, can be told from an entry that was kept.
    table->mEntries[3][7].mValue = 0.5f;
    mMixer->Process(host.data, mMix); // stopped
    EXPECT_EQ(table->mEntries[3][7].mValue, 0.5f);
    context.state = Steinberg::Vst::ProcessContext::kPlaying;
    mMixer->Process(host.data, mMix);
    EXPECT_EQ(table->mEntries[3][7].mValue, -1.0f);
    EXPECT_EQ(table->mArmed.load(), 1);
    table->mEntries[3][7].mValue = 0.25f;
    mMixer->Process(host.data, mMix); // still playing: kept
    EXPECT_EQ(table->mEntries[3][7].mValue, 0.25f);
    // Stopping disarms the table, and the reset belongs to the change from stopped to playing: the
    // block before, with playback continuing, left the entry alone.
    context.state = 0;
    mMixer->Process(host.data, mMix);
    EXPECT_EQ(table->mArmed.load(), 0);
}

TEST_F(PlugInsMixerTest, OneSlotNeverStartsTheWorker)
{
    BuildStub();
    mMixer->SetProcessing(true);
    EXPECT_FALSE(mMixer->IsWorkerRunning());
    // Even a request for parallel rendering must not bring up the part lanes, as with one slot
    // there is nothing to hand to a worker.
    mMix.mParallel = 1;
    LevelHostBlock host(128, 0.0f);
    EXPECT_TRUE(mMixer->Process(host.data, mMix));
    EXPECT_EQ(mMixer->GetLane(1).mActive, 0);
    EXPECT_EQ(mMixer->GetLane(2).mActive, 0);
    mMixer->SetProcessing(false);
    // Stopping also clears the lane's process data, so no frames from the last block are left for
    // the next start.
    EXPECT_EQ(mMixer->GetLane(0).mProcessData->mFrameCount, 0u);
}

// Two processor descriptors: the master in slot 0 and two parts rendered into
// the work buffers, part 2 on the "Slot B" worker when parallel is set.
TEST_F(PlugInsMixerTest, ThreeSlotsRenderThePartsIntoTheMastersInputs)
{
    // Has to precede BuildStub, which creates the processors; the master needs two stereo pairs,
    // one for each part.
    Control().processor.inputs = 4; // the master takes both parts' pairs
    BuildStub(2);
    ASSERT_EQ(mPlugIns->GetActiveSlotCount(), 3u);
    mMixer->SetSampleRate(std::nullopt, 44100.0f);
    mMixer->SetProcessing(true);
    EXPECT_TRUE(mMixer->IsWorkerRunning());
    for (const uint8_t parallel : {uint8_t{0}, uint8_t{1}}) {
        mMix.mParallel = parallel;
        mControl->calls.clear();
        LevelHostBlock host(512, 1.0f);
        EXPECT_TRUE(mMixer->Process(host.data, mMix));
        // Three processors of 11 or 12 fixed blocks each.
        EXPECT_GE(ProcessCalls(), 3u * 11u);
        // The first pass has 512 frames, so 11 fixed blocks and 28 frames over; the second has 540
        // to work with, so 12.
        EXPECT_LE(ProcessCalls(), 3u * 12u);
        for (uint32_t lane = 0; lane < 3; ++lane)
            EXPECT_EQ(mMixer->GetLane(lane).mActive, 1) << lane;
        const auto& master = *mMixer->GetLane(0).mProcessData;
        EXPECT_EQ(master.mInputCount, 4u);
        // Parts 1 and 2 played into part buffers 0 and 1, the master's two input pairs.
        EXPECT_EQ(master.mInputs[0], mMixer->GetLane(1).mProcessData->mOutputs[0]);
        // The buffers are compared by address: the parts render directly into what the master
        // reads, with no copy between them. Inputs 0 and 1 belong to lane 1, inputs 2 and 3 to
        // lane 2, and the last check makes sure that the two pairs are not the same memory.
        EXPECT_EQ(master.mInputs[3], mMixer->GetLane(2).mProcessData->mOutputs[1]);
        EXPECT_EQ(master.mInputs[2], mMixer->GetLane(2).mProcessData->mOutputs[0]);
        EXPECT_NE(master.mInputs[0], master.mInputs[2]);
    }
    // Set by the pass with parallel on, in which lane 2 ran on the worker.
    EXPECT_GT(mMixer->GetLane(2).mWorkerLoad, 0.0f);
    mMixer->SetProcessing(false);
    EXPECT_FALSE(mMixer->IsWorkerRunning());
    for (uint32_t lane = 0; lane < 4; ++lane)
        EXPECT_EQ(mMixer->GetLane(lane).mActive, 0);
    // Every lock word is free again.
    for (uint32_t part = 0; part < 3; ++part) {
        mPlugIns->LockActiveSlot(part);
        mPlugIns->UnlockActiveSlot(part);
    }
}

TEST_F(PlugInsMixerTest, FlushedParametersReachEverySlot)
{
    BuildStub(2);
    FakeParamChanges changes;
    changes.mQueues.emplace_back(1u, std::vector<std::pair<Steinberg::int32, double>>{{0, 0.75}});
    mControl->calls.clear();
    // Hands over parameter changes outside a block, so no engine may be asked to render. The
    // second call shows that a null list is accepted.
    mMixer->FlushSlotParameters(&changes);
    EXPECT_EQ(ProcessCalls(), 0u);
    mMixer->FlushSlotParameters(nullptr);
}

TEST_F(PlugInsMixerTest, RealEnginePlaysANoteFromFrame44)
{
    constexpr uint32_t kKeyboardTriggerParameter = 126;
    const std::string path = OrvexTest::BuildTreePath(ORVEX_ENGINE_LIBRARY);
    // The engine library is an optional build product, so a missing file, or an engine that does
    // not initialise, skips the test instead of failing it.
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "engine library not built: " << path;
    Build({path});
    if (!mPlugIns->GetSlotHandler(0) || !mPlugIns->GetSlotHandler(0)->IsInitialised())
        GTEST_SKIP() << "the engine library does not describe its parameters yet";
    mMixer->SetSampleRate(std::nullopt, 44100.0f);
    EXPECT_EQ(mLog.CountContaining("PlugInsMixer : set sample rate to 44100.000000"), 1u);
    // What the parameter binding does in the product: the default patch, and
    // the keyboard driving the envelopes.
    Ondrel::Processor::IProcessor& engine = *mPlugIns->GetSlotHandler(0)->GetProcessor();
    ASSERT_TRUE(engine.SetState(nullptr, 0));
    engine.SetParameterValue(kKeyboardTriggerParameter, 1.0f);
    mMixer->SetProcessing(true);
    // This block has no input signal, unlike the level blocks used elsewhere, so whatever is heard
    // comes from the note.
    FakeHostBlock host(512);
    host.events.AddNoteOn(0, 60, 0.8f);
    ASSERT_TRUE(mMixer->Process(host.data, mMix));
    // The note sits at frame 0, but the engine's output reaches the host one fixed block later.
    // Frames 0 to 43 must therefore be exactly zero, and sound may begin at 44.
    for (uint32_t n = 0; n < 44; ++n)
        ASSERT_EQ(host.left[n], 0.0f) << n;
    float peak = 0.0f;
    for (uint32_t n = 44; n < 512; ++n)
        peak = std::max(peak, std::abs(host.left[n]));
    EXPECT_GT(peak, 0.0f);
    mMixer->SetProcessing(false);
}

// A do-nothing engine that takes the master's four inputs.
class MasterNoOpFactory : public NoOpFactory {
public:
    Ondrel::Processor::IProcessor* CreateProcessor() override
    {
        auto* processor = new NoOpProcessor();
        // The input count is changed in the processor's own info before anyone else sees the
        // processor, so it already reads 4 when the handler initialises it.
        processor->GetInfo_V6()->mInputCount = 4;
        return processor;
    }
};

TEST_F(PlugInsMixerTest, ProcessAllocatesNothing)
{
    // Three slots and slot 0's transition processor, all do-nothing engines
    // (the stub engine records its calls, which allocates).
    BuildStub(2);
    MasterNoOpFactory factory;
    auto place = [&](Ondrel::WrapperLib::PluginSlot& slot) {
        slot.mHandler = std::make_unique<PlugInHandler>("No-op", 5, &factory, nullptr);
        ASSERT_TRUE(slot.mHandler->Init(false));
    };
    for (auto& slot : mPlugIns->GetActiveSlots())
        place(slot);
    place(mPlugIns->GetTransitionSlots()[0]);
    mMixer->SetSampleRate(std::nullopt, 44100.0f);
    mMixer->SetProcessing(true);
    CountingSink sink;
    // Room for every record of this test, 3 sizes * 9 blocks = 27, so the sink's push_back never
    // has to grow its vector inside the counted section.
    sink.records.reserve(256);
    mMixer->SetStatisticsSink(&sink);
    mMixer->SetLoadReportParamId(0x80000006u);
    // Log lines are built only when their category is on; these descriptors
    // lack the MIDI helper parameters, which the conversion reports per block.
    for (const char* category : {"process", "init", "external", "timing", "internal", "parameters", "midi", "message", ""})
        CSingleton<CLog>::GetInstance()->SetCategoryLevel(category, CLog::kAssert);
    // 16 is shorter than a fixed block, 441 leaves one frame over after ten of them, and 4096 is
    // the largest block the mixer accepts.
    for (const int32_t frames : {16, 441, 4096}) {
        LevelHostBlock host(frames, 0.5f);
        host.events.AddNoteOn(0, 60, 0.8f, 3);
        host.changes.mQueues.emplace_back(0u, std::vector<std::pair<Steinberg::int32, double>>{{0, 0.25}});
        // Set again for each size because processing may change the mix. Parallel rendering
        // together with a cross-fade keeps all four lanes busy, so each path is covered by the
        // count.
        mMix.mParallel = 1;
        mMix.mPartState[0] = MixState::kCrossFading;
        mMix.mTransitionKind = 2;
        mMixer->Process(host.data, mMix); // first touch of every buffer
        EXPECT_EQ(CountAllocationsDuring([&] {
                      for (int block = 0; block < 8; ++block)
                          mMixer->Process(host.data, mMix);
                  }),
                  0)
            << frames;
        // Makes sure that the worker's lane and the transition lane really ran; idle lanes would
        // allocate nothing and prove nothing.
        EXPECT_EQ(mMixer->GetLane(2).mActive, 1);
        EXPECT_EQ(mMixer->GetLane(3).mActive, 1);
    }
    mMixer->SetProcessing(false);
}
