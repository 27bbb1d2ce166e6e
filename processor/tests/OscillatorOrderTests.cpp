// Hard sync between the engine's oscillators, played through the processor a
// block at a time: a slave resets at its master's edges on the very samples
// the master makes them, whichever oscillator follows which, at every rate; a
// cycle of syncs runs free at its cut. (The host's own block sizes are the
// factory bank's rate tests'.)
#include "ProcessorTestSupport.h"

#include "EngineEvent.h"
#include "modules/patching/PatchBay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

constexpr int64_t kSourcesPerOscillator = 5; // sine, saw, triangle, pulse, sync
constexpr int64_t kInputsPerOscillator = 6;  // FM1..FM4, PWM, sync

constexpr float kSlaveAbove = 0.14f;        // coarse tuning: about a fifth
constexpr size_t kPastStep = 6;              // samples from a saw's reset to past its band-limited step

// A link: `slave` (oscillator 0..2) follows `master`'s sync jack.
using Link = std::pair<int64_t, int64_t>;

struct SyncPatch {
    const char* name;
    std::vector<Link> links;
    std::vector<Link> exact; // the links whose slave resets on its master's edges
    int64_t free = -1;       // the oscillator whose sync input closes a cycle, or -1
};

// Every pairing the patch bay takes, a chain both ways, one master with two slaves, and the cycles.
const SyncPatch kPatches[] = {
    {"Osc1FollowsOsc2", {{0, 1}}, {{0, 1}}},
    {"Osc1FollowsOsc3", {{0, 2}}, {{0, 2}}},
    {"Osc2FollowsOsc1", {{1, 0}}, {{1, 0}}},
    {"Osc2FollowsOsc3", {{1, 2}}, {{1, 2}}},
    {"Osc3FollowsOsc1", {{2, 0}}, {{2, 0}}},
    {"Osc3FollowsOsc2", {{2, 1}}, {{2, 1}}},
    {"ChainDown", {{0, 1}, {1, 2}}, {{0, 1}, {1, 2}}},
    {"ChainUp", {{2, 1}, {1, 0}}, {{2, 1}, {1, 0}}},
    {"TwoSlavesOfOsc2", {{0, 1}, {2, 1}}, {{0, 1}, {2, 1}}},
    {"Osc1AndOsc2FollowEachOther", {{0, 1}, {1, 0}}, {{1, 0}}, 0},
    {"ThreeInACycle", {{1, 0}, {2, 1}, {0, 2}}, {{1, 0}, {2, 1}}, 0},
    {"Osc2FollowsItself", {{1, 1}}, {}, 1},
};

struct SyncCase {
    const SyncPatch* patch;
    float rate;
};

// The saws of two oscillators, one on each output, while a key is held (voice 0 alone).
struct Saws {
    std::vector<float> left, right;
};

void Tune(SynthEngine& engine, int64_t oscillator, float coarse, bool synced)
{
    EngineEvent event;
    event.mOscillator = oscillator;
    event.mWidth = 0.5f;
    event.mFine = 1.0f;
    event.mRange = 4;
    event.mCoarse = coarse;
    event.mSync = synced ? 1 : 0;
    engine.HandleEvent(event, OscillatorTuning);
}

// The case's patch tuned, `links` cabled.
Saws Play(const SyncCase& c, const std::vector<Link>& links, int64_t onLeft, int64_t onRight)
{
    PatchedProcessor p;
    float rate = c.rate;
    p->SetSampleRate(&rate);
    float left[kBlockLength] = {};
    float right[kBlockLength] = {};
    float* outputs[2] = {left, right};
    p->ProcessBlock(nullptr, outputs, kBlockLength, nullptr); // the patch's values land
    SynthEngine& engine = p->Engine();
    // Each slave half an octave over its master (over the master's own tuning, down a chain): it
    // wraps on its own once between two of the master's edges, well clear of them.
    float coarse[3] = {0.1f, 0.3f, 0.2f};
    bool synced[3] = {};
    for (int pass = 0; pass < 3; ++pass)
        for (const auto& [slave, master] : c.patch->links) {
            synced[slave] = true;
            if (slave != master)
                coarse[slave] = coarse[master] + kSlaveAbove;
        }
    for (int64_t i = 0; i < 3; ++i)
        Tune(engine, i, coarse[i], synced[i]);
    for (const auto& [slave, master] : links)
        PatchBay::Connect(engine, slave * kInputsPerOscillator + 5, master * kSourcesPerOscillator + 4);
    PatchBay::Connect(engine, PatchBay::kLeftOutput, onLeft * kSourcesPerOscillator + 1);
    PatchBay::Connect(engine, PatchBay::kRightOutput, onRight * kSourcesPerOscillator + 1);
    p.NoteOn(60, 127);
    Saws saws;
    const auto frames = static_cast<size_t>(0.25f * c.rate);
    while (saws.left.size() < frames) {
        p->ProcessBlock(nullptr, outputs, kBlockLength, nullptr);
        saws.left.insert(saws.left.end(), left, left + kBlockLength);
        saws.right.insert(saws.right.end(), right, right + kBlockLength);
    }
    return saws;
}

// The samples where a saw resets: its largest steps, each larger than every
// other step of the ramp by far.
std::vector<size_t> Resets(const std::vector<float>& saw, size_t from)
{
    double largest = 0.0;
    for (size_t i = from; i < saw.size(); ++i)
        largest = std::max(largest, std::fabs(static_cast<double>(saw[i]) - saw[i - 1]));
    std::vector<size_t> resets;
    for (size_t i = from; i + kPastStep < saw.size(); ++i) {
        const double step = std::fabs(static_cast<double>(saw[i]) - saw[i - 1]);
        if (step > 0.5 * largest && step >= std::fabs(static_cast<double>(saw[i + 1]) - saw[i])
            && step > std::fabs(static_cast<double>(saw[i - 1]) - saw[i - 2]))
            resets.push_back(i);
    }
    return resets;
}

// The largest level of a stretch.
double Peak(const std::vector<float>& samples, size_t from)
{
    double peak = 0.0;
    for (size_t i = from; i < samples.size(); ++i)
        peak = std::max(peak, std::fabs(static_cast<double>(samples[i])));
    return peak;
}

class HardSync : public testing::TestWithParam<SyncCase> {};

TEST_P(HardSync, ASlaveResetsOnTheSamplesOfItsMastersEdges)
{
    const SyncCase c = GetParam();
    const size_t from = static_cast<size_t>(0.05f * c.rate); // past the attack
    for (const auto& [slave, master] : c.patch->exact) {
        const Saws saws = Play(c, c.patch->links, slave, master);
        const std::vector<size_t> edges = Resets(saws.right, from);
        ASSERT_GE(edges.size(), 10u) << "the master's saw on the right output";
        // Reset together, both saws start their ramps from the same level: a few samples on (past
        // the band-limited step) they stand close, the slave's steeper ramp only a little ahead. A
        // reset gives way to the slave's own edge falling due on its very sample, now and then.
        const double level = Peak(saws.right, from);
        std::vector<size_t> missed;
        for (const size_t at : edges)
            if (std::fabs(static_cast<double>(saws.left[at + kPastStep]) - saws.right[at + kPastStep]) > 0.3 * level)
                missed.push_back(at);
        EXPECT_LE(missed.size(), edges.size() / 20)
            << "oscillator " << slave + 1 << " does not reset where oscillator " << master + 1
            << " makes its edge at " << missed.size() << " of " << edges.size() << " edges, the first at sample "
            << (missed.empty() ? 0 : missed.front());
    }
}

class HardSyncCycle : public testing::TestWithParam<SyncCase> {};

TEST_P(HardSyncCycle, AnOscillatorThatClosesACycleRunsFree)
{
    const SyncCase c = GetParam();
    // The cut oscillator plays as it does with its own sync cable pulled out (its sync jack still
    // patched, to an oscillator whose sync is off where no other follows it).
    std::vector<Link> cut;
    for (const Link& link : c.patch->links)
        if (link.first != c.patch->free)
            cut.push_back(link);
    const int64_t other = (c.patch->free + 1) % 3;
    if (std::none_of(cut.begin(), cut.end(), [&](const Link& link) { return link.second == c.patch->free; }))
        cut.push_back({other, c.patch->free});
    const Saws cycle = Play(c, c.patch->links, c.patch->free, other);
    const Saws unpatched = Play(c, cut, c.patch->free, other);
    EXPECT_EQ(cycle.left, unpatched.left);
}

// Every patch (or those with a cycle) at the three rates.
std::vector<SyncCase> Cases(bool cyclesOnly)
{
    std::vector<SyncCase> cases;
    for (const SyncPatch& patch : kPatches)
        for (const float rate : {44100.0f, 48000.0f, 96000.0f})
            if (!cyclesOnly || patch.free >= 0)
                cases.push_back({&patch, rate});
    return cases;
}

std::string CaseName(const testing::TestParamInfo<SyncCase>& info)
{
    return std::string(info.param.patch->name) + "_" + std::to_string(static_cast<int>(info.param.rate)) + "Hz";
}

INSTANTIATE_TEST_SUITE_P(Patches, HardSync, testing::ValuesIn(Cases(false)), CaseName);
INSTANTIATE_TEST_SUITE_P(Cycles, HardSyncCycle, testing::ValuesIn(Cases(true)), CaseName);

} // namespace
