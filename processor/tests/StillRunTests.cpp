// Still blocks in a row (SynthEngine::RenderStillRun) through the processor's
// run entry, called as the plug-in's rebufferizer calls it: a single block,
// then the run of blocks the host block holds, split where a note or a
// parameter change lands in it. Whatever ends a still stretch, inside a host
// block or at its start, the sound, the engine's counts and what the host
// reads after each call must be those of block-by-block still blocks, and
// the sound that of the general path, bit for bit. The same again where the
// host asks for runs as still-only calls first (the plug-in's rest path),
// the engine putting them off: looked at after each call, and unlooked at
// over the long silences, so that hundreds of blocks are owed at a time.
#include "EnginePatches.h"
#include "IProcessorFactory.h"
#include "ProcessorTestSupport.h"
#include "SynthEngine.h"
#include "modules/patching/PatchBay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace Ondrel::Processor::Testing {
namespace {

// What the host and the engine's own counts show after one call.
struct Print {
    double tempo = 0.0;
    uint64_t still = 0;
    uint64_t silent = 0;
    uint64_t envelopeRests[2] = {};
    uint64_t sequencerRests = 0;
    int64_t noteTimer = 0;
    VoiceZeroRest::Counts rest;
    std::vector<float> outputChanges; // index, value, ...
    bool operator==(const Print& o) const
    {
        return tempo == o.tempo && still == o.still && silent == o.silent && envelopeRests[0] == o.envelopeRests[0]
            && envelopeRests[1] == o.envelopeRests[1] && sequencerRests == o.sequencerRests
            && noteTimer == o.noteTimer && rest.restedBlocks == o.rest.restedBlocks && rest.replays == o.rest.replays
            && rest.longestReplay == o.rest.longestReplay && rest.fromStart == o.rest.fromStart
            && rest.mismatches == o.rest.mismatches && outputChanges == o.outputChanges;
    }
};

// Calls the processor as the rebufferizer does: one block through
// Process_V8, or a run through the run entry; the host buffers start as
// NaN, so that a block left out must still reach the host as silence.
class Host {
public:
    explicit Host(PatchedProcessor& p) : mProcessor(p) {}

    void Call(int blocks)
    {
        const auto frames = static_cast<size_t>(blocks) * kBlockLength;
        std::vector<float> left(frames, std::numeric_limits<float>::quiet_NaN());
        std::vector<float> right(frames, std::numeric_limits<float>::quiet_NaN());
        std::vector<float> inLeft(frames, 0.0f);
        std::vector<float> inRight(frames, 0.0f);
        float* outputs[2] = {left.data(), right.data()};
        float* inputs[2] = {inLeft.data(), inRight.data()};
        OndrelProcessData data;
        data.mOutputs = outputs;
        data.mInputs = inputs;
        data.mFrameCount = static_cast<int32_t>(frames);
        data.mTransport.mTempo = tempo;
        bool done = false;
        if (stillOnly) {
            const uint32_t answer = mProcessor->ProcessFixedBlocks(&data, blocks, kRunStillOnly);
            owedAtMost = std::max(owedAtMost, mProcessor->OwedStillBlocks());
            done = answer != 0;
            stillAnswers += (answer & kRunStill) != 0 ? 1 : 0;
            unheardAnswers += (answer & kRunInputUnheard) != 0 ? 1 : 0;
            EXPECT_TRUE((answer & kRunInputUnheard) == 0 || (answer & kRunStill) != 0);
            EXPECT_TRUE(answer == 0 || (answer & kRunStill) != 0 || (answer & kRunOutputZero) != 0);
        }
        if (!done)
            done = blocks == 1 ? mProcessor->Process_V8(&data) : mProcessor->ProcessFixedBlocks(&data, blocks);
        ASSERT_TRUE(done);
        samples.insert(samples.end(), left.begin(), left.end());
        samples.insert(samples.end(), right.begin(), right.end());
        // The host takes the output values after every call, looked at or not.
        std::vector<float> changes = TakeOutputChanges();
        if (looked)
            prints.push_back(TakePrint(std::move(changes)));
    }
    // Host blocks of 528 frames: a single block, then a run of 11.
    void HostBlocks(int count)
    {
        for (int i = 0; i < count; ++i) {
            Call(1);
            Call(11);
        }
    }
    // One host block with `move` landing after `at` of its 12 blocks.
    void HostBlockWith(int at, const std::function<void(PatchedProcessor&)>& move)
    {
        Call(1);
        if (at > 1)
            Call(at - 1);
        move(mProcessor);
        Call(12 - std::max(at, 1));
    }

    float tempo = 120.0f;
    bool stillOnly = false; // runs asked for as still-only calls first
    bool looked = true;     // the engine looked at after every call
    int64_t owedAtMost = 0;
    int stillAnswers = 0;   // still-only calls answered kRunStill
    int unheardAnswers = 0; // and kRunInputUnheard
    std::vector<float> samples;
    std::vector<Print> prints;

private:
    std::vector<float> TakeOutputChanges()
    {
        std::vector<float> changes; // index, value, ...
        OutputParameterChange* records = nullptr;
        int32_t count = 0;
        if (mProcessor->GetOutputParameterChanges(&records, &count))
            for (int32_t i = 0; i < count; ++i) {
                changes.push_back(static_cast<float>(records[i].mIndex));
                changes.push_back(records[i].mValue);
            }
        return changes;
    }
    Print TakePrint(std::vector<float> changes)
    {
        const SynthEngine& e = mProcessor.Engine();
        Print print;
        print.tempo = mProcessor->Tempo();
        print.still = e.StillBlocks();
        print.silent = e.SilentBlocks();
        print.envelopeRests[0] = e.Modules().adsr.restedBlocks;
        print.envelopeRests[1] = e.Modules().ar.restedBlocks;
        print.sequencerRests = e.Modules().sequencer.restedBlocks;
        print.noteTimer = e.GetKeyboard().noteTimer;
        print.rest = e.VoiceZeroDeepRest().Figures();
        print.outputChanges = std::move(changes);
        return print;
    }

    PatchedProcessor& mProcessor;
};

using Move = std::function<void(Host&, PatchedProcessor&)>;

struct RunCase {
    const char* name;
    std::function<void(OrvexProcessor&)> patch;
    Move inTheRest;   // once voice 0 has long rested
    bool runs;        // the silence after it is rendered as runs
    // Before the chord: makes heard what moved unheard in the runs.
    std::function<void(PatchedProcessor&)> beforeChord = nullptr;
    bool alone = true; // in its runs only voice 0's resting parts move: they may be put off
};

void Default(OrvexProcessor& p) { Patches::DefaultPreset(p); }
void DefaultSequencer(OrvexProcessor& p)
{
    Patches::DefaultPreset(p);
    p.SetParameterValue(168, 1.0f); // sequencer on
}
// An LFO at 0.1 Hz, and the VCA's linear gain input up.
void DefaultSlowLfo(OrvexProcessor& p)
{
    Patches::DefaultPreset(p);
    p.SetParameterValue(82, 0.1f);
    p.SetParameterValue(44, 0.3f);
}

// The shipped Default's vibrato: the mod wheel scales the LFO, whose sine
// (the vibrato input's normal) the pitch follows. With the wheel at 0 the LFO
// writes nothing and only its phase moves.
void DefaultVibratoOnTheWheel(OrvexProcessor& p)
{
    Patches::DefaultPreset(p);
    p.SetParameterValue(240, Patches::Source(SynthEngine::kSourceModWheel)); // the LFO's AM
    p.SetParameterValue(85, 1.0f);  // its amount 1
    p.SetParameterValue(83, 0.2f);  // vibrato depth
    p.SetParameterValue(84, 0.0f);  // no delay
}
// The same LFO's other waves into the vibrato input, on the wheel.
template <int64_t kWave>
void DefaultWaveVibratoOnTheWheel(OrvexProcessor& p)
{
    DefaultVibratoOnTheWheel(p);
    p.SetParameterValue(239, Patches::Source(PatchBay::kLfoSine + kWave));
}
// The wheel itself into the vibrato input, standing.
void DefaultWheelIntoVibrato(OrvexProcessor& p)
{
    DefaultVibratoOnTheWheel(p);
    p.SetParameterValue(239, Patches::Source(SynthEngine::kSourceModWheel));
}
// The pitch wheel and the pedal in use, standing: into oscillator 1's FM 2
// and the filter's FM 3.
void DefaultControllerJacksInUse(OrvexProcessor& p)
{
    DefaultVibratoOnTheWheel(p);
    p.SetParameterValue(179, Patches::Source(SynthEngine::kSourcePitchWheel));
    p.SetParameterValue(200, Patches::Source(SynthEngine::kSourceHold));
}

void Nothing(Host& host, PatchedProcessor&) { host.HostBlocks(1); }
// The wheel up at an offset, the vibrato heard for a while unheard (no key),
// then back to 0: the LFO falls silent again.
void ModWheelUpAndBack(Host& host, PatchedProcessor&)
{
    host.HostBlockWith(4, [](PatchedProcessor& p) { p.Set(115, 0.8f); });
    host.HostBlocks(20);
    host.HostBlockWith(7, [](PatchedProcessor& p) { p.Set(115, 0.0f); });
}
// Heard in the chord after the rest: the LFO's phase moved on through it.
void ModWheelUp(PatchedProcessor& p) { p.Set(115, 0.6f); }
// A short note landing inside a host block, its release inside a later one.
void NoteAtAnOffset(Host& host, PatchedProcessor&)
{
    host.HostBlockWith(5, [](PatchedProcessor& p) { p.NoteOn(67, 110); });
    host.HostBlockWith(9, [](PatchedProcessor& p) { p.NoteOff(67); });
}
// A note at a host block's start, with no block before it in the call.
void NoteAtAHostBlocksStart(Host& host, PatchedProcessor& p)
{
    p.NoteOn(55, 90);
    host.Call(11);
    p.NoteOff(55);
    host.Call(11);
}
void CutoffAtAnOffset(Host& host, PatchedProcessor&)
{
    host.HostBlockWith(7, [](PatchedProcessor& p) { p.Set(25, 0.6f); });
}
// Heard at once: the still stretch ends inside the host block, for good.
void LfoIntoOutputAtAnOffset(Host& host, PatchedProcessor&)
{
    host.HostBlockWith(3, [](PatchedProcessor& p) { p.Set(211, Patches::Source(PatchBay::kLfoSine)); });
}
void TempoDown(Host& host, PatchedProcessor&)
{
    host.HostBlocks(2);
    host.tempo = 90.0f;
    host.HostBlocks(2);
}
// Synchronised to a tempo the host leaves out of the range: every block
// re-applies the synchronised parameters.
void TempoBeyondTheRange(Host& host, PatchedProcessor& p)
{
    p.Set(141, 1.0f); // the LFO synchronised
    host.tempo = 500.0f;
    host.HostBlocks(40);
    host.tempo = 120.0f;
}
void TempoNotANumber(Host& host, PatchedProcessor&)
{
    host.tempo = std::numeric_limits<float>::quiet_NaN();
    host.HostBlocks(40);
    host.tempo = 120.0f;
}
// While a preset loads the engine renders nothing; then the sequencer's reset
// (the keyboard and the voices reset with it, silent and idle: the rest goes on).
void PresetLoading(Host& host, PatchedProcessor& p)
{
    p.Set(295, 1.0f);
    host.HostBlocks(30);
    p.Set(295, 0.0f);
}
// The LFO's square into voice 0's oscillator: still blocks, not a run.
void LfoSquareIntoOscillator(Host& host, PatchedProcessor& p)
{
    p.Set(181, Patches::Source(PatchBay::kLfoSine + 2));
    p.Set(6, 0.3f);
    host.HostBlocks(1);
}
// The LFO's square into the VCA's gain: it wakes voice 0's VCA inside a
// still stretch, long after the cable.
void LfoSquareIntoVcaGain(Host& host, PatchedProcessor& p)
{
    p.Set(205, Patches::Source(PatchBay::kLfoSine + 2));
    host.HostBlocks(1);
}

// Moving in the runs, into oscillator 3, which nothing hears (its output
// uncabled): the LFO, and the sample and hold the LFO feeds. Heard later.
void LfoIntoAnUnheardOscillator(Host& host, PatchedProcessor&)
{
    host.HostBlockWith(4, [](PatchedProcessor& p) {
        p.Set(188, Patches::Source(PatchBay::kLfoSine));
        p.Set(19, 0.3f);
    });
}
// The noise (a patch module running, with no LFO) into oscillator 3.
void NoiseIntoAnUnheardOscillator(Host& host, PatchedProcessor&)
{
    host.HostBlockWith(5, [](PatchedProcessor& p) {
        p.Set(188, Patches::Source(PatchBay::kNoiseOutput));
        p.Set(19, 0.3f);
    });
}
void SampleAndHoldIntoAnUnheardOscillator(Host& host, PatchedProcessor&)
{
    host.HostBlockWith(6, [](PatchedProcessor& p) {
        p.Set(218, Patches::Source(PatchBay::kLfoSine));
        p.Set(56, 0.7f); // its input's level
        p.Set(189, Patches::Source(PatchBay::kSampleHoldHeld));
        p.Set(20, 0.3f);
    });
}
void DefaultExternalInputIntoTheFilter(OrvexProcessor& p)
{
    Patches::DefaultPreset(p);
    p.SetParameterValue(195, Patches::Source(24)); // the external input into the filter's audio 3
    p.SetParameterValue(30, 0.8f);
}
void Oscillator3IntoFilter(PatchedProcessor& p)
{
    p.Set(195, Patches::Source(11)); // its saw into the filter's audio 3
    p.Set(30, 0.8f);
}

const RunCase kCases[] = {
    {"Default", Default, Nothing, true},
    {"DefaultNoteAtAnOffset", Default, NoteAtAnOffset, true},
    {"DefaultNoteAtAHostBlocksStart", Default, NoteAtAHostBlocksStart, true},
    {"DefaultCutoffAtAnOffset", Default, CutoffAtAnOffset, true},
    {"DefaultLfoIntoOutputAtAnOffset", Default, LfoIntoOutputAtAnOffset, false},
    {"DefaultTempoDown", Default, TempoDown, true},
    {"DefaultTempoBeyondTheRange", Default, TempoBeyondTheRange, true},
    {"DefaultTempoNotANumber", Default, TempoNotANumber, true},
    {"DefaultPresetLoading", Default, PresetLoading, true},
    {"DefaultSequencerRunning", DefaultSequencer, Nothing, true, nullptr, false},
    {"DefaultLfoIntoAnUnheardOscillator", Default, LfoIntoAnUnheardOscillator, true, Oscillator3IntoFilter},
    {"DefaultNoiseIntoAnUnheardOscillator", Default, NoiseIntoAnUnheardOscillator, true, Oscillator3IntoFilter},
    {"DefaultSampleAndHoldIntoAnUnheardOscillator", Default, SampleAndHoldIntoAnUnheardOscillator, true,
        Oscillator3IntoFilter},
    {"DefaultLfoIntoOscillator", DefaultSlowLfo, LfoSquareIntoOscillator, false},
    {"DefaultLfoWakesTheVca", DefaultSlowLfo, LfoSquareIntoVcaGain, false},
    {"VibratoOnTheModWheel", DefaultVibratoOnTheWheel, Nothing, true, ModWheelUp},
    {"VibratoOnTheModWheelMovedInTheRest", DefaultVibratoOnTheWheel, ModWheelUpAndBack, true, ModWheelUp},
    {"RampVibratoOnTheModWheel", DefaultWaveVibratoOnTheWheel<1>, Nothing, true, ModWheelUp},
    {"SquareVibratoOnTheModWheel", DefaultWaveVibratoOnTheWheel<2>, Nothing, true, ModWheelUp},
    {"TriangleVibratoOnTheModWheel", DefaultWaveVibratoOnTheWheel<4>, Nothing, true, ModWheelUp},
    {"ModWheelIntoVibrato", DefaultWheelIntoVibrato, ModWheelUpAndBack, true, ModWheelUp},
    {"PitchWheelAndPedalInUse", DefaultControllerJacksInUse, Nothing, true, ModWheelUp},
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

enum class Path { General, StillBlocks, StillRuns, StillOnly, StillOnlyUnlooked };

struct Played {
    std::vector<float> samples;
    std::vector<Print> prints;
    uint64_t runBlocks = 0;      // in all
    uint64_t runBlocksAfter = 0; // in the silence after the move
    int64_t owedAtMost = 0;
    int stillAnswers = 0;   // still-only calls answered kRunStill
    int unheardAnswers = 0; // and kRunInputUnheard
};

Played Play(const RunCase& c, Path path)
{
    PatchedProcessor p;
    c.patch(*p);
    p->Engine().SetSilenceRest(path != Path::General);
    p->Engine().SetStillBlock(path != Path::General);
    const bool stillOnly = path == Path::StillOnly || path == Path::StillOnlyUnlooked;
    p->Engine().SetStillRun(path == Path::StillRuns || stillOnly);
    Host host(p);
    host.stillOnly = stillOnly;
    host.HostBlocks(4);
    p.NoteOn(48, 100);
    host.HostBlocks(20);
    p.NoteOff(48);
    host.looked = path != Path::StillOnlyUnlooked;
    host.HostBlocks(400); // the release, then voice 0 and the DC blocker come to rest
    host.looked = true;
    c.inTheRest(host, p);
    host.looked = path != Path::StillOnlyUnlooked;
    host.HostBlocks(300);
    host.looked = true;
    const uint64_t before = p.Engine().StillRunBlocks();
    host.HostBlocks(40);
    const uint64_t after = p.Engine().StillRunBlocks() - before;
    if (c.beforeChord)
        c.beforeChord(p);
    for (int32_t key : {36, 43, 52, 60})
        p.NoteOn(key, 90);
    host.HostBlocks(25);
    for (int32_t key : {36, 43, 52, 60})
        p.NoteOff(key);
    host.HostBlocks(50);
    return Played{std::move(host.samples), std::move(host.prints), p.Engine().StillRunBlocks(), after,
                  host.owedAtMost, host.stillAnswers, host.unheardAnswers};
}

long FirstDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0)
            return static_cast<long>(i);
    return -1;
}

long FirstDifference(const std::vector<Print>& a, const std::vector<Print>& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]))
            return static_cast<long>(i);
    return -1;
}

// The same sound as `reference`, bit for bit, and (where `withPrints`) the
// same host readings and counts after every call.
void ExpectAsPlayed(const Played& reference, const Played& played, const char* path, bool withPrints)
{
    SCOPED_TRACE(path);
    ASSERT_EQ(played.samples.size(), reference.samples.size());
    EXPECT_EQ(FirstDifference(reference.samples, played.samples), -1);
    if (!withPrints)
        return;
    ASSERT_EQ(played.prints.size(), reference.prints.size());
    EXPECT_EQ(FirstDifference(reference.prints, played.prints), -1) << "after a call, the host or the counts differ";
}

class StillRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(StillRun, SoundsAndCountsAsStillBlocksOneByOne)
{
    const RunCase& c = GetParam();
    const Played general = Play(c, Path::General);
    const Played blocks = Play(c, Path::StillBlocks);
    const Played runs = Play(c, Path::StillRuns);
    EXPECT_GT(PatchedProcessor::Rms(general.samples), 0.001) << "the comparison must include sound";
    ExpectAsPlayed(runs, general, "general path", false);
    ExpectAsPlayed(runs, blocks, "still blocks one by one", true);
    EXPECT_EQ(general.runBlocks, 0u);
    EXPECT_EQ(blocks.runBlocks, 0u);
    // Every block of the counted silence is a run's where one can be.
    EXPECT_EQ(runs.runBlocksAfter, c.runs ? 40u * 12u : 0u);
    EXPECT_GT(runs.runBlocks, 1000u);
}

// Runs asked for as still-only calls: the sound, what the host reads after
// each call and the engine's counts are those of the runs rendered at once,
// whether the engine is looked at after every call or hundreds of blocks
// are put off between looks.
TEST_P(StillRun, PutOffStillBlocksSoundAndCountAsRenderedAtOnce)
{
    const RunCase& c = GetParam();
    const Played runs = Play(c, Path::StillRuns);
    const Played looked = Play(c, Path::StillOnly);
    const Played unlooked = Play(c, Path::StillOnlyUnlooked);
    ExpectAsPlayed(runs, looked, "looked at after every call", true);
    ExpectAsPlayed(runs, unlooked, "unlooked at over the silences", false);
    EXPECT_EQ(looked.runBlocks, runs.runBlocks);
    EXPECT_EQ(unlooked.runBlocks, runs.runBlocks);
    EXPECT_EQ(looked.runBlocksAfter, runs.runBlocksAfter);
    // Where a run moves voice 0's resting parts alone, blocks are put off: up to the bound when nobody
    // looks.
    if (c.runs && c.alone) {
        EXPECT_GT(looked.owedAtMost, 0);
        EXPECT_GT(unlooked.owedAtMost, OrvexProcessor::kMostOwedBlocks - 12);
    }
    EXPECT_LE(unlooked.owedAtMost, OrvexProcessor::kMostOwedBlocks);
}

// A still-only answer tells the host whether the engine reads its inputs: the default patch takes
// none of them and answers kRunInputUnheard with every kRunStill; with the external input cabled into
// the filter, no answer says it.
TEST(StillRunInputs, AStillOnlyAnswerSaysWhetherTheEngineReadsItsInputs)
{
    const Played unheard = Play(RunCase{"Default", Default, Nothing, true}, Path::StillOnly);
    EXPECT_GT(unheard.stillAnswers, 100);
    EXPECT_EQ(unheard.unheardAnswers, unheard.stillAnswers);
    const Played heard = Play(RunCase{"ExternalInputIntoTheFilter", DefaultExternalInputIntoTheFilter, Nothing, true},
                              Path::StillOnly);
    EXPECT_EQ(heard.unheardAnswers, 0);
}

INSTANTIATE_TEST_SUITE_P(Patches, StillRun, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Ondrel::Processor::Testing
