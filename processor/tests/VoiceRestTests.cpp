// Voice 0 never goes idle; while it is inaudible its VCA leaves its blocks
// out. A note started after such a rest must sound as it does when the VCA
// rendered all along, and the rest itself must stay below -140 dBFS.
#include "EnginePatches.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace Ondrel::Processor::Testing {
namespace {

struct RestCase {
    const char* name;
    std::function<void(OrvexProcessor&)> patch;
    std::vector<int32_t> keys;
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
void FullVoice(OrvexProcessor& p)
{
    Patches::DefaultPreset(p);
    Patches::FullVoice(p);
}

std::vector<int32_t> ChordFrom(int32_t low) { return {low, low + 4, low + 7, low + 12, low + 16, low + 19, low + 24, low + 28}; }

const RestCase kCases[] = {
    {"DefaultLowChord", Default, ChordFrom(36)},
    {"DefaultMidChord", Default, ChordFrom(60)},
    {"DefaultMono", DefaultMono, {48}},
    {"DefaultResonant", DefaultResonant, ChordFrom(36)},
    {"FullVoice", FullVoice, ChordFrom(36)},
};

void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

constexpr int kRestBlocks = 5000; // 5 s with no key held: the DC blocker comes to rest too
constexpr int kNoteBlocks = 400;  // the chord held, then released
constexpr int kReleaseBlocks = 400;

struct Played {
    std::vector<float> rest, note;
    bool rested = false; // voice 0's VCA was resting when the keys went down
    bool deepRested = false; // and its oscillators and ladder with it
    VoiceZeroRest::Counts deep;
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
    played.rest = p.Render(kRestBlocks);
    played.rested = p.Engine().VoiceZeroResting();
    played.deepRested = p.Engine().VoiceZeroDeepRest().Resting();
    for (int32_t key : c.keys)
        p.NoteOn(key, 100);
    played.note = p.Render(kNoteBlocks);
    for (int32_t key : c.keys)
        p.NoteOff(key);
    const std::vector<float> release = p.Render(kReleaseBlocks);
    played.note.insert(played.note.end(), release.begin(), release.end());
    played.deep = p.Engine().VoiceZeroDeepRest().Figures();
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
    ASSERT_TRUE(resting.rested) << "voice 0 never rested: the comparison would prove nothing";
    ASSERT_EQ(always.note.size(), resting.note.size());
    // The chord is heard (the comparison is of a sound, not of silence).
    EXPECT_GT(PatchedProcessor::Rms(always.note), 0.01);
    EXPECT_LT(LargestDifference(always.rest, resting.rest), 1e-7);
    EXPECT_LT(LargestDifference(always.note, resting.note), 1e-5);
    std::printf("%s rest %.3g note %.3g deep %d blocks %lld replays %lld longest %lld mismatches %lld\n", c.name,
        LargestDifference(always.rest, resting.rest), LargestDifference(always.note, resting.note),
        int(resting.deepRested), (long long)resting.deep.restedBlocks, (long long)resting.deep.replays,
        (long long)resting.deep.longestReplay, (long long)resting.deep.mismatches);
}

INSTANTIATE_TEST_SUITE_P(Patches, VoiceRest, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<RestCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Ondrel::Processor::Testing
