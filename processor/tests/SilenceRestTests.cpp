// With nothing sounding, the engine leaves out work whose result it knows
// (idle envelopes, the output stage on exact silence) and, while nothing but
// its free-running parts can move, whole blocks but those parts (the still
// block). Whatever the patch and whatever moves in the rest, the output must
// be the general path's, bit for bit, through silences, effect tails and
// notes after a long rest.
#include "EnginePatches.h"
#include "ProcessorTestSupport.h"
#include "modules/patching/PatchBay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace Ondrel::Processor::Testing {
namespace {

// Both channels of `blocks` blocks; the host buffers start as NaN, so that a
// block the engine leaves out must still reach the host as silence.
void RenderInto(PatchedProcessor& p, int blocks, std::vector<float>& out)
{
    for (int b = 0; b < blocks; ++b) {
        float left[kBlockLength];
        float right[kBlockLength];
        std::fill(std::begin(left), std::end(left), std::numeric_limits<float>::quiet_NaN());
        std::fill(std::begin(right), std::end(right), std::numeric_limits<float>::quiet_NaN());
        float* outputs[2] = {left, right};
        p->ProcessBlock(nullptr, outputs, kBlockLength, nullptr);
        out.insert(out.end(), left, left + kBlockLength);
        out.insert(out.end(), right, right + kBlockLength);
    }
}

using Moves = std::function<void(PatchedProcessor&, std::vector<float>&)>;

struct SilenceCase {
    const char* name;
    std::function<void(OrvexProcessor&)> patch;
    bool rests;            // the silence between the notes is rendered as rest blocks
    bool sequencerStopped; // during that silence
    bool envelopesIdle;    // there
    bool still;            // there every block is still (a rest, or voice 0's VCA alone rendering)
    std::function<void(OrvexProcessor&)> afterRest = nullptr; // before the chord
    std::function<void(OrvexProcessor&)> whileHeld = nullptr; // halfway through the chord
    Moves duringRest = nullptr; // early in the long silence, rendering into it
};

void Default(OrvexProcessor& p) { Patches::DefaultPreset(p); }
void DefaultReverb(OrvexProcessor& p)
{
    Patches::DefaultPreset(p);
    p.SetParameterValue(49, 0.5f); // reverb
}
void DefaultSequencer(OrvexProcessor& p)
{
    Patches::DefaultPreset(p);
    p.SetParameterValue(168, 1.0f); // sequencer on
}
void DefaultQuietPanned(OrvexProcessor& p)
{
    Patches::DefaultPreset(p);
    p.SetParameterValue(116, 0.5f); // master volume down
    p.SetParameterValue(48, 1.0f);  // panned hard right
}
void DefaultClockedEnvelopes(OrvexProcessor& p)
{
    Patches::DefaultPreset(p);
    p.SetParameterValue(126, 0.0f); // the envelopes follow the sample and hold's clock, not the keys
}
// An LFO at 0.1 Hz, and the VCA's linear gain input up (the AR's, until a cable takes it).
void DefaultSlowLfo(OrvexProcessor& p)
{
    Patches::DefaultPreset(p);
    p.SetParameterValue(82, 0.1f);
    p.SetParameterValue(44, 0.3f);
}
// Clocked by the sample and hold at its slowest: the envelopes wait at rest
// for seconds, in use, until the clock starts them.
void DefaultSlowClockedEnvelopes(OrvexProcessor& p)
{
    DefaultClockedEnvelopes(p);
    p.SetParameterValue(57, 0.0f);
}
void FullPatch(OrvexProcessor& p) { Patches::FullPatch(p); }
void EveryModule(OrvexProcessor& p) { Patches::EveryModule(p); }

void StartSequencer(OrvexProcessor& p) { p.SetParameterValue(168, 1.0f); }
void SequencerIntoFilter(OrvexProcessor& p)
{
    p.SetParameterValue(200, Patches::Source(52)); // row A into filter FM 3
    p.SetParameterValue(168, 1.0f);
}

// Oscillator 3 out of use, tuned apart (its values reach it once in use).
void DefaultWithOscillator2(OrvexProcessor& p)
{
    Patches::DefaultPreset(p);
    p.SetParameterValue(30, 0.8f); // the filter's audio 3 (oscillator 2 pulse)
    p.SetParameterValue(17, 0.7f); // oscillator 3 fine tune
}
// A cable alone (no setting with it) takes oscillator 3 into use.
void Oscillator3IntoFilter(OrvexProcessor& p) { p.SetParameterValue(195, Patches::Source(11)); }

// Moves in the rest, each followed by silence long enough for the rest to
// come back before the blocks counted.
void ShortNote(PatchedProcessor& p, std::vector<float>& out)
{
    p.NoteOn(67, 110);
    RenderInto(p, 4, out);
    p.NoteOff(67);
}
void CutoffDown(PatchedProcessor& p, std::vector<float>&) { p.Set(25, 0.6f); }
// The smoothed wheel moves for a few hundred blocks, with no event after the first.
void BendDown(PatchedProcessor& p, std::vector<float>&) { p.Set(114, 0.2f); }
void ModWheelUp(PatchedProcessor& p, std::vector<float>&) { p.Set(115, 0.8f); }
// Heard at once and for ever: the rest never comes back.
void LfoIntoLeftOutput(PatchedProcessor& p, std::vector<float>&) { p.Set(211, Patches::Source(PatchBay::kLfoSine)); }
// Heard through voice 0's VCA, its gain in place of the ADSR's (which goes
// out of use): the VCA renders voice 0 (its last key) from then on.
void LfoIntoVcaGain(PatchedProcessor& p, std::vector<float>&) { p.Set(206, Patches::Source(PatchBay::kLfoSine)); }
// The LFO's square, low for its first 2.5 s, then high: voice 0's VCA wakes
// in a still block, long after the cable, with nothing else moving.
void LfoSquareIntoVcaGain(PatchedProcessor& p, std::vector<float>&)
{
    p.Set(205, Patches::Source(PatchBay::kLfoSine + 2));
}
// Silence while the square is low, then heard through the mixer.
void LfoSquareIntoMixer(PatchedProcessor& p, std::vector<float>&)
{
    p.Set(213, Patches::Source(PatchBay::kLfoSine + 2));
}
// The square into oscillator 1's FM 4: voice 0's resting oscillator hears
// it flip in a still block, a source no fill keeps.
void LfoSquareIntoOscillator(PatchedProcessor& p, std::vector<float>&)
{
    p.Set(181, Patches::Source(PatchBay::kLfoSine + 2));
    p.Set(6, 0.3f); // its amount
}
// Late in the rest, the DC blocker long at rest: the gains glide through
// silent blocks.
void VolumeDown(PatchedProcessor& p, std::vector<float>& out)
{
    RenderInto(p, 1500, out);
    p.Set(116, 0.5f);
}
void PannedLeft(PatchedProcessor& p, std::vector<float>& out)
{
    RenderInto(p, 1500, out);
    p.Set(48, 0.1f);
}
void ReverbUp(PatchedProcessor& p, std::vector<float>&) { p.Set(49, 0.5f); }
void SequencerStartedIntoFilter(PatchedProcessor& p, std::vector<float>&) { SequencerIntoFilter(*p); }
void SequencerGatesTheEnvelopes(PatchedProcessor& p, std::vector<float>&)
{
    p.Set(201, Patches::Source(PatchBay::kSequencerFirst + 4)); // its gate into the ADSR's gate
    p.Set(168, 1.0f);
}

const SilenceCase kCases[] = {
    {"Default", Default, true, true, true, true},
    {"DefaultReverb", DefaultReverb, false, true, true, false},
    {"DefaultSequencerRunning", DefaultSequencer, true, false, true, true},
    {"DefaultSequencerStartedAfterTheRest", Default, true, true, true, true, StartSequencer},
    {"DefaultSequencerPatchedAfterTheRest", Default, true, true, true, true, SequencerIntoFilter},
    {"DefaultQuietPanned", DefaultQuietPanned, true, true, true, true},
    {"DefaultClockedEnvelopes", DefaultClockedEnvelopes, false, true, false, false},
    {"FullPatch", FullPatch, false, false, true, false},
    {"EveryModuleWithDelayAndChorus", EveryModule, false, false, true, false},
    {"Oscillator3PatchedWhileHeld", DefaultWithOscillator2, true, true, true, true, nullptr, Oscillator3IntoFilter},
    {"DefaultNoteInTheRest", Default, true, true, true, true, nullptr, nullptr, ShortNote},
    {"DefaultCutoffMovedInTheRest", Default, true, true, true, true, nullptr, nullptr, CutoffDown},
    {"DefaultBentInTheRest", Default, true, true, true, true, nullptr, nullptr, BendDown},
    {"DefaultModWheelInTheRest", Default, true, true, true, true, nullptr, nullptr, ModWheelUp},
    {"DefaultLfoIntoOutputInTheRest", Default, false, true, true, false, nullptr, nullptr, LfoIntoLeftOutput},
    {"DefaultLfoIntoVcaInTheRest", Default, false, true, false, false, nullptr, nullptr, LfoIntoVcaGain},
    {"DefaultLfoWakesTheVcaInTheRest", DefaultSlowLfo, false, true, true, false, nullptr, nullptr, LfoSquareIntoVcaGain},
    {"DefaultLfoIntoMixerInTheRest", DefaultSlowLfo, false, true, true, false, nullptr, nullptr, LfoSquareIntoMixer},
    {"DefaultLfoIntoOscillatorInTheRest", DefaultSlowLfo, true, true, true, true, nullptr, nullptr, LfoSquareIntoOscillator},
    {"DefaultSlowClockedEnvelopes", DefaultSlowClockedEnvelopes, false, true, false, false},
    {"DefaultVolumeMovedInTheRest", Default, true, true, true, true, nullptr, nullptr, VolumeDown},
    {"DefaultPanMovedInTheRest", Default, true, true, true, true, nullptr, nullptr, PannedLeft},
    {"DefaultReverbOnInTheRest", Default, false, true, true, false, nullptr, nullptr, ReverbUp},
    {"DefaultSequencerStartedInTheRest", Default, true, false, true, true, nullptr, nullptr, SequencerStartedIntoFilter},
    {"DefaultSequencerGatesInTheRest", Default, false, false, false, false, nullptr, nullptr, SequencerGatesTheEnvelopes},
};

void PrintTo(const SilenceCase& c, std::ostream* os) { *os << c.name; }

constexpr int kCountedBlocks = 500; // the end of the long silence

struct Rendered {
    std::vector<float> samples; // left and right, block by block
    uint64_t silentBlocks = 0;  // at the end of the long silence
    uint64_t envelopeRests = 0; // the ADSR's, there
    uint64_t sequencerRests = 0;
    uint64_t stillBlocks = 0;   // there
};

Rendered Play(const SilenceCase& c, bool rest)
{
    PatchedProcessor p;
    c.patch(*p);
    p->Engine().SetSilenceRest(rest);
    p->Engine().SetStillBlock(rest);
    Rendered r;
    RenderInto(p, 50, r.samples); // silence from the start
    p.NoteOn(48, 100);
    RenderInto(p, 200, r.samples);
    p.NoteOff(48);
    RenderInto(p, 1000, r.samples); // the release and the effects' tails
    RenderInto(p, 500, r.samples);
    if (c.duringRest)
        c.duringRest(p, r.samples);
    RenderInto(p, 3000, r.samples); // a long silence: voice 0 and the DC blocker come to rest
    const uint64_t before = p.Engine().SilentBlocks();
    const uint64_t stillBefore = p.Engine().StillBlocks();
    const uint64_t envelopeBefore = p.Engine().Modules().adsr.restedBlocks;
    const uint64_t sequencerBefore = p.Engine().Modules().sequencer.restedBlocks;
    RenderInto(p, kCountedBlocks, r.samples);
    r.silentBlocks = p.Engine().SilentBlocks() - before;
    r.envelopeRests = p.Engine().Modules().adsr.restedBlocks - envelopeBefore;
    r.sequencerRests = p.Engine().Modules().sequencer.restedBlocks - sequencerBefore;
    r.stillBlocks = p.Engine().StillBlocks() - stillBefore;
    if (c.afterRest)
        c.afterRest(*p);
    for (int32_t key : {36, 43, 52, 60})
        p.NoteOn(key, 90);
    RenderInto(p, 150, r.samples);
    if (c.whileHeld)
        c.whileHeld(*p);
    RenderInto(p, 150, r.samples);
    for (int32_t key : {36, 43, 52, 60})
        p.NoteOff(key);
    RenderInto(p, 600, r.samples);
    p.NoteOn(72, 127); // a short note, then silence again
    RenderInto(p, 3, r.samples);
    p.NoteOff(72);
    RenderInto(p, 1500, r.samples);
    return r;
}

// The first sample whose bits differ, or -1.
long FirstDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0)
            return static_cast<long>(i);
    return -1;
}

class SilenceRest : public ::testing::TestWithParam<SilenceCase> {};

TEST_P(SilenceRest, SoundsBitForBitAsTheGeneralPath)
{
    const SilenceCase& c = GetParam();
    const Rendered general = Play(c, false);
    const Rendered resting = Play(c, true);
    ASSERT_EQ(general.samples.size(), resting.samples.size());
    EXPECT_GT(PatchedProcessor::Rms(general.samples), 0.001) << "the comparison must include sound";
    const long at = FirstDifference(general.samples, resting.samples);
    EXPECT_EQ(at, -1) << "sample " << at << ": " << general.samples[static_cast<size_t>(std::max(at, 0L))] << " vs "
                      << resting.samples[static_cast<size_t>(std::max(at, 0L))];
    // The general path never takes the rest; the rest really happens where
    // the silence is exact, and never where a tail or effect still runs.
    EXPECT_EQ(general.silentBlocks, 0u);
    EXPECT_EQ(general.envelopeRests, 0u);
    EXPECT_EQ(general.sequencerRests, 0u);
    EXPECT_EQ(general.stillBlocks, 0u);
    EXPECT_EQ(resting.sequencerRests, c.sequencerStopped ? static_cast<uint64_t>(kCountedBlocks) : 0u);
    EXPECT_EQ(resting.envelopeRests, c.envelopesIdle ? static_cast<uint64_t>(kCountedBlocks) : 0u);
    // Where nothing moves but what runs free, every block is still.
    if (c.rests) {
        EXPECT_EQ(resting.silentBlocks, static_cast<uint64_t>(kCountedBlocks));
    } else {
        EXPECT_EQ(resting.silentBlocks, 0u);
    }
    EXPECT_EQ(resting.stillBlocks, c.still ? static_cast<uint64_t>(kCountedBlocks) : 0u);
}

INSTANTIATE_TEST_SUITE_P(Patches, SilenceRest, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<SilenceCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Ondrel::Processor::Testing
