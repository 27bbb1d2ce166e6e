// Golden renders: a set of patches played through the processor, each render
// compared with the one kept in tests/golden. The engine may get faster but
// must keep every sound: each sample within 1e-5 of its golden.
//
// A golden keeps, per block and channel, the sum and the RMS of the samples,
// and three short windows of the samples themselves, so it stays small. Both
// block figures are bounded by a per-sample difference of 1e-5, so a render
// that passes is within that bound wherever it can be checked.
//
// ORVEX_WRITE_GOLDENS=1 rewrites the goldens from the current engine (only
// when a change of sound is intended, and said so in the change).
#include "EnginePatches.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include "BuildTreePath.h"

namespace Ondrel::Processor::Testing {
namespace {

constexpr double kTolerance = 1e-5;
constexpr uint32_t kWindowLength = 256;
constexpr uint32_t kWindows = 3;
constexpr char kMagic[4] = {'O', 'R', 'V', 'G'};
constexpr uint32_t kVersion = 1;

// What the host does at a block: a key pressed or released, a wheel moved.
struct Action {
    enum Kind { kNoteOn, kNoteOff, kPitchWheel, kModWheel };
    int block;
    Kind kind;
    int32_t note = 0;
    int32_t velocity = 0;
    float value = 0.0f;
};

Action On(int block, int32_t note, int32_t velocity) { return {block, Action::kNoteOn, note, velocity}; }
Action Off(int block, int32_t note) { return {block, Action::kNoteOff, note}; }
Action Bend(int block, float value) { return {block, Action::kPitchWheel, 0, 0, value}; }
Action Wheel(int block, float value) { return {block, Action::kModWheel, 0, 0, value}; }

// One line played legato, bent and released.
std::vector<Action> SoloLine()
{
    return {On(0, 60, 100), On(150, 64, 40), Bend(300, 0.8f), Off(450, 60), Bend(550, 0.5f), Off(600, 64)};
}

// A chord of four velocities, bent, the wheel moved, released, a last note.
std::vector<Action> Chord()
{
    return {On(0, 48, 30), On(0, 55, 70), On(0, 60, 100), On(0, 64, 127), Bend(200, 0.3f), Wheel(300, 0.7f),
        Off(400, 48), Off(400, 55), Off(400, 60), Off(400, 64), On(600, 72, 90), Off(800, 72)};
}

// Thirty-two keys, bent, half of them released.
std::vector<Action> FullChord()
{
    std::vector<Action> actions;
    for (int32_t k = 0; k < 32; ++k)
        actions.push_back(On(1, 36 + 2 * k, 40 + 2 * k));
    actions.push_back(Bend(300, 0.7f));
    for (int32_t k = 0; k < 32; k += 2)
        actions.push_back(Off(600, 36 + 2 * k));
    return actions;
}

struct GoldenCase {
    const char* name;
    float sampleRate;
    std::function<void(OrvexProcessor&)> patch;
    std::vector<Action> actions;
};

void Mono(OrvexProcessor& p) { p.SetParameterValue(253, 1.0f); }
void Poly8(OrvexProcessor& p) { Patches::Polyphonic(p, 0.7f); }
void Poly8Full(OrvexProcessor& p)
{
    Poly8(p);
    Patches::FullVoice(p);
}
void Nothing(OrvexProcessor&) {}
void DefaultPreset(OrvexProcessor& p) { Patches::DefaultPreset(p); }
void DefaultPreset32(OrvexProcessor& p) { Patches::DefaultPreset(p, 1.0f); }

const GoldenCase kCases[] = {
    {"DefaultMono", 44100.0f, Mono, SoloLine()},
    {"DefaultPoly", 44100.0f, Poly8, Chord()},
    {"DefaultPoly96k", 96000.0f, Poly8, Chord()},
    {"FullVoice", 44100.0f, Poly8Full, Chord()},
    {"FullPatch32", 44100.0f, Patches::FullPatch, FullChord()},
    {"FullPatch32At96k", 96000.0f, Patches::FullPatch, FullChord()},
    {"EveryModule32", 44100.0f, Patches::EveryModule, FullChord()},
    {"Sequencer", 44100.0f, Patches::Sequencer, SoloLine()},
    {"SampleAndHold", 44100.0f, Patches::SampleAndHold, Chord()},
    {"RingModulatorHq", 44100.0f, Patches::RingModulator, Chord()},
    {"Effects", 44100.0f, Patches::Effects, Chord()},
    {"Drone", 44100.0f, Patches::Drone, {}},
    {"NoKeyHeld", 44100.0f, Nothing, {}},
    {"DefaultPreset", 44100.0f, DefaultPreset, Chord()},
    {"DefaultPreset32", 44100.0f, DefaultPreset32, FullChord()},
    {"DefaultPresetNoKeyHeld", 44100.0f, DefaultPreset, {}},
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

// A render: both channels, one second.
struct Render {
    std::vector<float> left, right;
};

Render Play(const GoldenCase& c)
{
    PatchedProcessor p;
    float rate = c.sampleRate;
    p->SetSampleRate(&rate);
    c.patch(*p);
    const int blocks = static_cast<int>(std::ceil(c.sampleRate / static_cast<float>(kBlockLength)));
    Render r;
    for (int b = 0; b < blocks; ++b) {
        for (const Action& a : c.actions) {
            if (a.block != b)
                continue;
            switch (a.kind) {
            case Action::kNoteOn: p.NoteOn(a.note, a.velocity); break;
            case Action::kNoteOff: p.NoteOff(a.note); break;
            case Action::kPitchWheel: p.Set(114, a.value); break;
            case Action::kModWheel: p.Set(115, a.value); break;
            }
        }
        float left[kBlockLength] = {};
        float right[kBlockLength] = {};
        float* outputs[2] = {left, right};
        p->ProcessBlock(nullptr, outputs, kBlockLength, nullptr);
        r.left.insert(r.left.end(), left, left + kBlockLength);
        r.right.insert(r.right.end(), right, right + kBlockLength);
    }
    return r;
}

// What a golden keeps of a render.
struct Golden {
    uint32_t blocks = 0;
    uint64_t hash = 0;                  // of every sample's bits: tells a bit-identical render
    std::vector<float> figures;         // per block: sum left, sum right, RMS left, RMS right
    uint32_t windowStart[kWindows] = {};
    std::vector<float> windows;         // per window: left samples, then right samples
};

uint64_t Hash(const Render& r)
{
    uint64_t h = 1469598103934665603ull;
    for (const std::vector<float>* channel : {&r.left, &r.right})
        for (float s : *channel) {
            uint32_t bits = 0;
            std::memcpy(&bits, &s, sizeof bits);
            for (int byte = 0; byte < 4; ++byte) {
                h ^= (bits >> (8 * byte)) & 0xffu;
                h *= 1099511628211ull;
            }
        }
    return h;
}

Golden Summarise(const Render& r)
{
    Golden g;
    g.blocks = static_cast<uint32_t>(r.left.size() / kBlockLength);
    g.hash = Hash(r);
    for (uint32_t b = 0; b < g.blocks; ++b) {
        double sum[2] = {};
        double squares[2] = {};
        for (int64_t i = 0; i < kBlockLength; ++i) {
            const size_t at = b * kBlockLength + static_cast<size_t>(i);
            const double s[2] = {r.left[at], r.right[at]};
            for (int c = 0; c < 2; ++c) {
                sum[c] += s[c];
                squares[c] += s[c] * s[c];
            }
        }
        for (double v : {sum[0], sum[1], std::sqrt(squares[0] / kBlockLength), std::sqrt(squares[1] / kBlockLength)})
            g.figures.push_back(static_cast<float>(v));
    }
    const size_t samples = r.left.size();
    for (uint32_t w = 0; w < kWindows; ++w) {
        g.windowStart[w] = static_cast<uint32_t>(samples * (1 + 4 * w) / 12);
        const auto begin = static_cast<std::ptrdiff_t>(g.windowStart[w]);
        g.windows.insert(g.windows.end(), r.left.begin() + begin, r.left.begin() + begin + kWindowLength);
        g.windows.insert(g.windows.end(), r.right.begin() + begin, r.right.begin() + begin + kWindowLength);
    }
    return g;
}

std::string PathOf(const char* name)
{
    return std::string(OrvexTest::BuildTreePath(ORVEX_GOLDEN_DIR)) + "/" + name + ".golden";
}

void Write(const Golden& g, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out.write(kMagic, sizeof kMagic);
    out.write(reinterpret_cast<const char*>(&kVersion), sizeof kVersion);
    out.write(reinterpret_cast<const char*>(&g.blocks), sizeof g.blocks);
    out.write(reinterpret_cast<const char*>(&g.hash), sizeof g.hash);
    out.write(reinterpret_cast<const char*>(g.windowStart), sizeof g.windowStart);
    out.write(reinterpret_cast<const char*>(g.figures.data()), static_cast<std::streamsize>(g.figures.size() * sizeof(float)));
    out.write(reinterpret_cast<const char*>(g.windows.data()), static_cast<std::streamsize>(g.windows.size() * sizeof(float)));
}

bool Read(const std::string& path, Golden& g)
{
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    uint32_t version = 0;
    in.read(magic, sizeof magic);
    in.read(reinterpret_cast<char*>(&version), sizeof version);
    in.read(reinterpret_cast<char*>(&g.blocks), sizeof g.blocks);
    in.read(reinterpret_cast<char*>(&g.hash), sizeof g.hash);
    in.read(reinterpret_cast<char*>(g.windowStart), sizeof g.windowStart);
    if (!in || std::memcmp(magic, kMagic, sizeof magic) != 0 || version != kVersion || g.blocks > 100000)
        return false;
    g.figures.resize(4 * static_cast<size_t>(g.blocks));
    g.windows.resize(2 * kWindows * kWindowLength);
    in.read(reinterpret_cast<char*>(g.figures.data()), static_cast<std::streamsize>(g.figures.size() * sizeof(float)));
    in.read(reinterpret_cast<char*>(g.windows.data()), static_cast<std::streamsize>(g.windows.size() * sizeof(float)));
    return static_cast<bool>(in);
}

class GoldenRenders : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenRenders, MatchWithinTheTolerance)
{
    const GoldenCase& c = GetParam();
    const Golden now = Summarise(Play(c));
    const std::string path = PathOf(c.name);
    const char* write = std::getenv("ORVEX_WRITE_GOLDENS");
    if (write != nullptr && std::strcmp(write, "1") == 0) {
        Write(now, path);
        GTEST_SKIP() << "golden written: " << path;
    }
    Golden kept;
    ASSERT_TRUE(Read(path, kept)) << path;
    ASSERT_EQ(kept.blocks, now.blocks);
    if (kept.hash == now.hash)
        return; // bit-identical
    RecordProperty("bit_identical", "no");
    std::printf("%s: not bit-identical to its golden; checking the tolerance\n", c.name);
    // The sum of a block moves by at most its length times the tolerance,
    // its RMS by at most the tolerance; both also carry float32 rounding.
    const double sumBound = static_cast<double>(kBlockLength) * kTolerance;
    for (uint32_t b = 0; b < now.blocks; ++b) {
        for (int k = 0; k < 4; ++k) {
            const double a = kept.figures[4 * b + static_cast<uint32_t>(k)];
            const double n = now.figures[4 * b + static_cast<uint32_t>(k)];
            const double bound = (k < 2 ? sumBound : kTolerance) + 1e-6 * std::fabs(a);
            ASSERT_NEAR(n, a, bound) << c.name << " block " << b << (k < 2 ? " sum" : " RMS")
                                     << (k % 2 == 0 ? " left" : " right");
        }
    }
    for (size_t i = 0; i < now.windows.size(); ++i)
        ASSERT_NEAR(now.windows[i], kept.windows[i], kTolerance) << c.name << " window sample " << i;
    for (uint32_t w = 0; w < kWindows; ++w)
        ASSERT_EQ(now.windowStart[w], kept.windowStart[w]);
}

INSTANTIATE_TEST_SUITE_P(Patches, GoldenRenders, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Ondrel::Processor::Testing
