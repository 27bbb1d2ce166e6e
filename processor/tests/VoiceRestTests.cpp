// Voice 0 never goes idle; while it is inaudible its VCA leaves its blocks
// out, and where it plays plain oscillators into the ladder, those and the
// ladder rest too. A note started after such a rest must sound as it does
// when everything rendered all along, and the rest itself must stay below
// -140 dBFS.
#include "EnginePatches.h"
#include "ProcessorTestSupport.h"
#include "ParameterTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::Processor::Testing {
namespace {

using Patch = std::function<void(OrvexProcessor&)>;

struct RestCase {
    const char* name;
    Patch patch;
    std::vector<int32_t> keys;
    bool oscillatorsRest; // whether voice 0's oscillators and ladder rest too
    int restBlocks;       // with no key held
    Patch duringRest;     // a change halfway through the rest (none if empty)
};

void Default(OrvexProcessor& p) { Patches::DefaultPreset(p); }
void DefaultMono(OrvexProcessor& p)
{
    Patches::DefaultPreset(p);
    p.SetParameterValue(253, 1.0f);
}
void DefaultResonant(OrvexProcessor& p)
{
    Patches::DefaultPreset(p);
    p.SetParameterValue(26, 0.9f); // resonance
}
void LowCutoffResonant(OrvexProcessor& p)
{
    Patches::DefaultPreset(p);
    p.SetParameterValue(25, 0.6f); // cutoff
    p.SetParameterValue(26, 0.8f); // resonance
}
void FullVoice(OrvexProcessor& p)
{
    Patches::DefaultPreset(p);
    Patches::FullVoice(p);
}
void Synced(OrvexProcessor& p)
{
    Patches::DefaultPreset(p);
    p.SetParameterValue(119, 1.0f); // oscillator 1 hard-synced to oscillator 2
}
void FullPatch(OrvexProcessor& p)
{
    Patches::DefaultPreset(p);
    Patches::FullPatch(p); // audio-rate FM, LFO vibrato, noise into the filter
}
// One voice: the key played again goes to voice 0 at the pitch it rests at,
// so only its envelope (and through it the VCA's gain) moves.
void DefaultOneVoice(OrvexProcessor& p) { Patches::DefaultPreset(p, 0.0f); }
// The velocity route of the bank's Default as it is built: the ADSR envelope through voltage processor
// 7 into the VCA's AM input (linear), its gain from voltage processor 5 (the key's velocity scaled by itself).
// The VCA then reads a unit's jack, which the unit writes after the rest is decided.
void VelocityRoute(OrvexProcessor& p)
{
    static const std::pair<const char*, float> kValues[] = {{"IN_5_VOLTAGE_PROCESSOR", 0.9375f},
        {"IN_AM_5_VOLTAGE_PROCESSOR", 0.9375f}, {"MIXE_5_6_VOLTAGE_PROCESSOR", 0.4244f},
        {"AMOUNT_AM_5_VOLTAGE_PROCESSOR", 0.8993f}, {"IN_7_VOLTAGE_PROCESSOR", 0.28125f},
        {"IN_AM_7_VOLTAGE_PROCESSOR", 0.546875f}, {"LEVEL_7_VOLTAGE_PROCESSOR", 0.7912f},
        {"AMOUNT_AM_7_VOLTAGE_PROCESSOR", 1.0f}, {"IN_AM_EXP_VCA", 0.5625f}, {"MODE_AM2_VCA", 0.0f}};
    for (const auto& [name, value] : kValues)
        for (uint32_t index = 0; index < ParameterTable::kCount; ++index)
            if (const char* own = ParameterTable::Name(index); own != nullptr && std::string(own) == name)
                p.SetParameterValue(index, value);
}
void DefaultVelocity(OrvexProcessor& p)
{
    Patches::DefaultPreset(p);
    VelocityRoute(p);
}
// The key played again on voice 0 at the pitch it rests at: only the envelope, through the units, moves.
void DefaultVelocityOneVoice(OrvexProcessor& p)
{
    Patches::DefaultPreset(p, 0.0f);
    VelocityRoute(p);
}
void LowerCutoff(OrvexProcessor& p) { p.SetParameterValue(25, 0.8f); }
void BendUp(OrvexProcessor& p) { p.SetParameterValue(114, 0.75f); } // the pitch wheel: the keyboard's pitch moves

std::vector<int32_t> ChordFrom(int32_t low) { return {low, low + 4, low + 7, low + 12, low + 16, low + 19, low + 24, low + 28}; }

constexpr int kLongRest = 5000; // 5 s with no key held: the DC blocker comes to rest too
constexpr int kShortRest = 270; // the VCA rests after ~250 blocks: a rest shorter than a replay

const RestCase kCases[] = {
    {"DefaultLowChord", Default, ChordFrom(36), true, kLongRest, {}},
    {"DefaultMidChord", Default, ChordFrom(60), true, kLongRest, {}},
    {"DefaultShortRest", Default, ChordFrom(36), true, kShortRest, {}},
    {"DefaultCutoffMovedInTheRest", Default, ChordFrom(36), true, kLongRest, LowerCutoff},
    {"DefaultBentInTheRest", Default, ChordFrom(36), true, kLongRest, BendUp},
    // Key 48 leaves the ladder's cutoff low at resonance 3.8: it would need
    // longer to forget its start than a replay may take.
    {"DefaultMono", DefaultMono, {48}, false, kLongRest, {}},
    {"DefaultResonant", DefaultResonant, ChordFrom(36), false, kLongRest, {}},
    {"LowCutoffResonant", LowCutoffResonant, ChordFrom(36), false, kLongRest, {}},
    {"FullVoice", FullVoice, ChordFrom(36), true, kLongRest, {}},
    {"OneVoiceSameKeyAgain", DefaultOneVoice, {60}, true, kLongRest, {}},
    {"Synced", Synced, ChordFrom(36), false, kLongRest, {}},
    {"FullPatch", FullPatch, ChordFrom(36), false, kLongRest, {}},
    {"VelocityRouteLowChord", DefaultVelocity, ChordFrom(36), true, kLongRest, {}},
    {"VelocityRouteShortRest", DefaultVelocity, ChordFrom(36), true, kShortRest, {}},
    {"VelocityRouteCutoffMovedInTheRest", DefaultVelocity, ChordFrom(36), true, kLongRest, LowerCutoff},
    {"VelocityRouteOneVoiceSameKeyAgain", DefaultVelocityOneVoice, {60}, true, kLongRest, {}},
};

void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

constexpr int kNoteBlocks = 400; // the chord held, then released
constexpr int kReleaseBlocks = 400;

struct Played {
    std::vector<float> rest, note;
    bool rested = false;            // voice 0's VCA was resting when the keys went down
    bool oscillatorsRested = false; // and its oscillators and ladder
    VoiceZeroRest::Counts counts;
};

Played Play(const RestCase& c, bool voiceRest)
{
    PatchedProcessor p;
    c.patch(*p);
    p->Engine().SetVoiceRest(voiceRest);
    // A note first, so that the rest starts from a sounding voice 0.
    p.NoteOn(c.keys[0], 100);
    p.Render(100);
    p.NoteOff(c.keys[0]);
    Played played;
    if (c.duringRest) {
        played.rest = p.Render(c.restBlocks / 2);
        c.duringRest(*p);
    }
    const std::vector<float> rest = p.Render(c.restBlocks - c.restBlocks / 2 * (c.duringRest ? 1 : 0));
    played.rest.insert(played.rest.end(), rest.begin(), rest.end());
    played.rested = p.Engine().VoiceZeroResting();
    played.oscillatorsRested = p.Engine().VoiceZeroDeepRest().Resting();
    for (int32_t key : c.keys)
        p.NoteOn(key, 100);
    played.note = p.Render(kNoteBlocks);
    for (int32_t key : c.keys)
        p.NoteOff(key);
    const std::vector<float> release = p.Render(kReleaseBlocks);
    played.note.insert(played.note.end(), release.begin(), release.end());
    played.counts = p.Engine().VoiceZeroDeepRest().Figures();
    return played;
}

double LargestDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    double largest = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::fabs(static_cast<double>(a[i]) - b[i]));
    return largest;
}

class VoiceRest : public ::testing::TestWithParam<RestCase> {};

TEST_P(VoiceRest, ANoteAfterTheRestSoundsAsWithoutIt)
{
    const RestCase& c = GetParam();
    const Played always = Play(c, false);
    const Played resting = Play(c, true);
    EXPECT_FALSE(always.rested);
    EXPECT_EQ(always.counts.restedBlocks, 0);
    ASSERT_TRUE(resting.rested) << "voice 0 never rested: the comparison would prove nothing";
    ASSERT_EQ(resting.oscillatorsRested, c.oscillatorsRest);
    if (c.oscillatorsRest) {
        // The rest ended at the keys (and, where a value moved, halfway), each
        // time rendering again no more than a bounded stretch.
        EXPECT_GE(resting.counts.replays, c.duringRest ? 2 : 1);
        EXPECT_LE(resting.counts.longestReplay,
            std::min<int64_t>(VoiceZeroRest::kLongestReplay + VoiceZeroRest::kKeepEvery * kBlockLength,
                int64_t{c.restBlocks} * kBlockLength));
        // The oscillators' phase machinery ran at rest as a rendered block
        // runs it: the blocks rendered again end where it left them.
        EXPECT_EQ(resting.counts.mismatches, 0);
        // A short rest renders again from its own start, with the ladder's
        // state kept there; a long one from a later kept state (a value
        // moved in the rest may leave a short one after it).
        if (!c.duringRest) {
            EXPECT_EQ(resting.counts.fromStart > 0, c.restBlocks == kShortRest);
        }
    } else {
        EXPECT_EQ(resting.counts.restedBlocks, 0);
    }
    ASSERT_EQ(always.note.size(), resting.note.size());
    // The chord is heard (the comparison is of a sound, not of silence).
    EXPECT_GT(PatchedProcessor::Rms(always.note), 0.01);
    EXPECT_LT(LargestDifference(always.rest, resting.rest), 1e-7);
    EXPECT_LT(LargestDifference(always.note, resting.note), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Patches, VoiceRest, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<RestCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Ondrel::Processor::Testing
