#include "ModuleTestSupport.h"
#include "modules/oscillators/BlepSteps.h"
#include "modules/oscillators/BlepTables.h"
#include "modules/oscillators/Oscillator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

constexpr double kPi = std::numbers::pi;

// --- Step tables ----------------------------------------------------------

struct TableFacts {
    const char* name;
    const BlepTable& (BlepTables::*table)() const;
    int64_t subSamples, length, span, edgeIndex, lateEdge;
    int64_t halfCrossing, peakIndex;
    double peak, last;
};

class BlepTableRows : public ::testing::TestWithParam<TableFacts> {};

TEST_P(BlepTableRows, SizesAndTellingRows)
{
    const TableFacts& f = GetParam();
    const BlepTable& t = (BlepTables::Instance().*f.table)();
    EXPECT_EQ(t.subSamples, f.subSamples);
    EXPECT_EQ(t.length, f.length);
    EXPECT_EQ(t.span, f.span);
    EXPECT_EQ(t.edgeIndex, f.edgeIndex);
    EXPECT_EQ(t.lateEdge, f.lateEdge);

    const float* begin = t.entries;
    const float* end = t.entries + t.length;
    const int64_t crossing = std::find_if(begin, end, [](float v) { return v >= 0.5f; }) - begin;
    const int64_t peakIndex = std::max_element(begin, end) - begin;
    // Positions within a hundredth of a sample.
    EXPECT_NEAR(crossing, f.halfCrossing, f.subSamples / 100);
    EXPECT_NEAR(peakIndex, f.peakIndex, f.subSamples / 100);
    EXPECT_NEAR(t.entries[peakIndex], f.peak, 1e-4);
    EXPECT_NEAR(t.entries[t.length - 1], f.last, 1e-4);
    EXPECT_NEAR(t.entries[0], 0.0, 1e-4);
    // The regrouped columns hold the same entries.
    for (int64_t f : {int64_t{0}, int64_t{1}, f.subSamples / 2, f.subSamples - 1})
        for (int64_t k = 0; f + k * t.subSamples < t.length; ++k)
            ASSERT_EQ(t.columns[f * t.columnLength + k], t.entries[f + k * t.subSamples]) << f << " " << k;
}

TEST(BlepTables, CompiledStepsAreTheirComputationBitForBit)
{
    const float* compiled = kBlepStepData;
    const float* compiledColumns = kBlepColumnData;
    int64_t total = 0;
    int64_t totalColumns = 0;
    for (int n = 0; n < BlepSteps::kCount; ++n) {
        const std::vector<float> computed = BlepSteps::Compute(n);
        ASSERT_EQ(BlepSteps::Length(n), static_cast<int64_t>(computed.size()));
        EXPECT_EQ(0, std::memcmp(compiled, computed.data(), computed.size() * sizeof(float))) << "step " << n;
        const std::vector<float> columns = BlepSteps::Columns(n, computed.data());
        ASSERT_EQ(BlepSteps::SubSamples(n) * BlepSteps::ColumnLength(n), static_cast<int64_t>(columns.size()));
        EXPECT_EQ(0, std::memcmp(compiledColumns, columns.data(), columns.size() * sizeof(float))) << "columns " << n;
        compiled += computed.size();
        compiledColumns += columns.size();
        total += static_cast<int64_t>(computed.size());
        totalColumns += static_cast<int64_t>(columns.size());
    }
    EXPECT_EQ(kBlepStepDataLength, total);
    EXPECT_EQ(kBlepColumnDataLength, totalColumns);
    EXPECT_EQ(BlepTables::Instance().Table512().entries, kBlepStepData);
    EXPECT_EQ(BlepTables::Instance().Table512().columns, kBlepColumnData);
}

INSTANTIATE_TEST_SUITE_P(Oscillator, BlepTableRows,
    ::testing::Values(
        TableFacts{"512", &BlepTables::Table512, 512, 16384, 32, 8192, 8, 8358, 8981, 1.04026, 1.00154},
        TableFacts{"1024", &BlepTables::Table1024, 1024, 34950, 34, 17475, 8, 16730, 17918, 1.03751, 1.01533},
        TableFacts{"2048", &BlepTables::Table2048, 2048, 40400, 19, 20200, 4, 17630, 28139, 1.02074, 1.01175}),
    [](const auto& info) { return std::string("Table") + info.param.name; });

TEST(Oscillator, TableFollowsTheSampleRateBand)
{
    struct Case {
        int64_t rate, subSamples, lateEdge;
    };
    for (const Case& c : {Case{22050, 512, 8}, Case{44100, 512, 8}, Case{44101, 1024, 8}, Case{48000, 1024, 8},
             Case{88200, 2048, 4}, Case{96000, 2048, 4}}) {
        OscillatorRig rig(c.rate);
        EXPECT_EQ(rig.Osc().blep.subSamples, c.subSamples) << c.rate;
        EXPECT_EQ(rig.Osc().blep.lateEdge, c.lateEdge) << c.rate;
        EXPECT_FLOAT_EQ(rig.Osc().oversampledRate, static_cast<float>(c.rate * c.subSamples)) << c.rate;
    }
}

// --- Waveforms ------------------------------------------------------------

TEST(Oscillator, SineAloneStartsAtPhaseZeroAndLeavesTheOtherStreams)
{
    OscillatorRig rig;
    const JackRecord* sine = rig.Open(Oscillator::kSine);
    const float f = 1000.0f;
    rig.Play(f);
    const std::vector<float> out = rig.Render(4, sine);
    EXPECT_NEAR(rig.Osc().voices[0].sineIncrement, 8192.0 * f / 44100.0, 1e-2);
    for (size_t k = 0; k < out.size(); ++k)
        ASSERT_NEAR(out[k], std::sin(2.0 * kPi * f * static_cast<double>(k + 1) / 44100.0), 2e-3) << k;
    for (int64_t k = -kHistoryLength; k < kBlockLength; ++k) {
        EXPECT_EQ(rig.Osc().sawJack[0].samples[k], 0.0f);
        EXPECT_EQ(rig.Osc().pulseJack[0].samples[k], 0.0f);
        EXPECT_EQ(rig.Osc().syncJack[0].positions[k], Oscillator::kNoEdge);
    }
}

TEST(Oscillator, FrequencyIsClampedToTheAudibleRangeAndBeyond)
{
    struct Case {
        float requested, expected;
    };
    for (const Case& c : {Case{30000.0f, 20000.0f}, Case{0.001f, 0.0107f}, Case{440.0f, 440.0f}}) {
        OscillatorRig rig;
        const JackRecord* saw = rig.Open(Oscillator::kSaw);
        rig.Play(c.requested);
        rig.Render(2, saw);
        EXPECT_NEAR(rig.Osc().voices[0].frequency, c.expected, c.expected * 1e-4) << c.requested;
    }
}

TEST(Oscillator, PulseWidthIsHeldAtMostAt095)
{
    OscillatorRig rig;
    const JackRecord* pulse = rig.Open(Oscillator::kPulse);
    rig.Play(200.0f, 0.99f);
    const std::vector<float> out = rig.Render(100, pulse);
    EXPECT_FLOAT_EQ(rig.Osc().voices[0].smoothedWidth, 0.95f);
    EXPECT_FLOAT_EQ(rig.Osc().voices[0].width, 0.95f);
    // 95 % of each cycle is high.
    const size_t from = out.size() / 2;
    const auto high = std::count_if(out.begin() + from, out.end(), [](float v) { return v > 0.0f; });
    EXPECT_NEAR(static_cast<double>(high) / static_cast<double>(out.size() - from), 0.95, 0.01);
}

TEST(Oscillator, SawRampsBetweenMinusAndPlusHalfAtItsFrequency)
{
    OscillatorRig rig;
    const JackRecord* saw = rig.Open(Oscillator::kSaw);
    rig.Play(441.0f);
    const std::vector<float> out = rig.Render(200, saw);
    const size_t from = 1000;
    int drops = 0;
    for (size_t k = from + 1; k < out.size(); ++k)
        drops += out[k - 1] > 0.0f && out[k] <= 0.0f ? 1 : 0; // the rising ramp falls back once per cycle
    const double seconds = static_cast<double>(out.size() - from) / 44100.0;
    EXPECT_NEAR(drops / seconds, 441.0, 6.0);
    const auto [lo, hi] = std::minmax_element(out.begin() + from, out.end());
    EXPECT_NEAR(*hi, 0.5f, 0.06f);
    EXPECT_NEAR(*lo, -0.5f, 0.06f);
}

// Energy outside the harmonics of a 5 kHz saw at 44.1 kHz, as a share of
// the whole (Hann-windowed DFT over 0.1 s).
double AliasShare(const std::vector<float>& x)
{
    const size_t n = 4410;
    const size_t from = x.size() - n;
    double alias = 0.0, total = 0.0;
    for (size_t bin = 1; bin < n / 2; ++bin) {
        double re = 0.0, im = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / static_cast<double>(n));
            const double a = 2.0 * kPi * static_cast<double>(bin * i) / static_cast<double>(n);
            re += w * x[from + i] * std::cos(a);
            im -= w * x[from + i] * std::sin(a);
        }
        const double power = re * re + im * im;
        total += power;
        const double hz = static_cast<double>(bin) * 10.0;
        const double nearest = std::round(hz / 5000.0) * 5000.0;
        if (std::fabs(hz - nearest) > 60.0)
            alias += power;
    }
    return alias / total;
}

TEST(Oscillator, BandLimitedSawAliasesFarLessThanANaiveSaw)
{
    OscillatorRig rig;
    const JackRecord* saw = rig.Open(Oscillator::kSaw);
    rig.Play(5000.0f);
    const std::vector<float> out = rig.Render(150, saw);
    std::vector<float> naive(out.size());
    double phase = 0.0;
    for (float& v : naive) {
        v = static_cast<float>(phase - 0.5);
        phase += 5000.0 / 44100.0;
        phase -= std::floor(phase);
    }
    const double bandLimited = AliasShare(out);
    const double plain = AliasShare(naive);
    EXPECT_LT(bandLimited, 0.2 * plain) << bandLimited << " vs " << plain;
}

TEST(Oscillator, LowFrequencyModeMakesJacksStaticAndFadesTheTriangleIn)
{
    OscillatorRig rig;
    const JackRecord* triangle = rig.Open(Oscillator::kTriangle);
    OscillatorControl& c = rig.Control();
    c.lowFrequencyMode = 1;
    Oscillator::Update(rig.Osc(), c, Oscillator::kUpdateMode);
    c.lowFrequencyJacks = 1;
    rig.Play(5.0f);
    EXPECT_EQ(rig.Osc().sawJack[0].staticFlag, 1);
    EXPECT_EQ(rig.Osc().pulseJack[0].staticFlag, 1);
    EXPECT_EQ(rig.Osc().triangleJack[0].staticFlag, 1);
    EXPECT_EQ(rig.Osc().sineJack[0].staticFlag, 1);
    rig.Render(1, triangle);
    EXPECT_GT(rig.Osc().voices[0].triangleGain, 0.0f);
    EXPECT_LT(rig.Osc().voices[0].triangleGain, 1.0f);
    const std::vector<float> out = rig.Render(300, triangle);
    EXPECT_EQ(rig.Osc().voices[0].triangleGain, 1.0f);
    const auto [lo, hi] = std::minmax_element(out.begin(), out.end());
    EXPECT_NEAR(*hi, 0.5f, 0.02f);
    EXPECT_NEAR(*lo, -0.5f, 0.02f);

    c.lowFrequencyJacks = 0;
    rig.Play(5.0f);
    EXPECT_EQ(rig.Osc().triangleJack[0].staticFlag, 0);
}

TEST(Oscillator, AudioTriangleIsBoundedAndCentred)
{
    OscillatorRig rig;
    const JackRecord* triangle = rig.Open(Oscillator::kTriangle);
    rig.Play(220.0f, 0.5f);
    const std::vector<float> out = rig.Render(400, triangle);
    double mean = 0.0;
    for (size_t k = out.size() / 2; k < out.size(); ++k)
        mean += out[k];
    mean /= static_cast<double>(out.size() / 2);
    EXPECT_NEAR(mean, 0.0, 0.02);
    const auto [lo, hi] = std::minmax_element(out.begin() + out.size() / 2, out.end());
    EXPECT_GT(*hi, 0.3f);
    EXPECT_LT(*hi, 0.8f);
    EXPECT_LT(*lo, -0.3f);
}

// --- FM and the exponential table -----------------------------------------

TEST(Oscillator, FmFollowsTwoToTheFourTimesTheInput)
{
    OscillatorRig rig;
    rig.Open(Oscillator::kSaw);
    SignalJack fm(0.25f, true); // one octave up
    rig.Osc().fm[0][0] = fm.Jack();
    rig.Play(300.0f);
    Oscillator::Process(rig.Osc());
    EXPECT_NEAR(rig.Osc().voices[0].frequency, 600.0f, 600.0f * 1e-3f);
}

TEST(Oscillator, ExponentialLookupHoldsTheLastEntryInTheTopInterval)
{
    // A table without a guard entry: the top interval must not read past it.
    std::vector<float> entries(8192);
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = static_cast<float>(std::exp2(3.0 * static_cast<double>(i) / 1024.0 - 12.0));
    const LookupTable table = LookupTable::Describe(entries.data(), 8192, -3.0f, 3.0f);
    EXPECT_EQ(Oscillator::ExponentialFactor(table, 2.99999f), entries.back());
    EXPECT_EQ(Oscillator::ExponentialFactor(table, 3.0f), entries.back());
    EXPECT_EQ(Oscillator::ExponentialFactor(table, 100.0f), entries.back());
    EXPECT_EQ(Oscillator::ExponentialFactor(table, -3.0f), entries.front());
    EXPECT_EQ(Oscillator::ExponentialFactor(table, std::nanf("")), entries.front());
    EXPECT_NEAR(Oscillator::ExponentialFactor(table, 0.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Oscillator::ExponentialFactor(table, 0.25f), 2.0f, 1e-3f);
}

// --- Sync -----------------------------------------------------------------

TEST(Oscillator, SlaveRestartsAtEveryMasterEdge)
{
    OscillatorRig master(44100, 1);
    OscillatorRig slave(44100, 2);
    master.Open(Oscillator::kSync);
    const JackRecord* slaveSync = slave.Open(Oscillator::kSync);
    const JackRecord* saw = slave.Open(Oscillator::kSaw);
    slave.Osc().sync[0] = &master.Osc().syncJack[0];
    master.Play(441.0f); // a period of exactly 100 samples
    slave.Play(441.0f * 0.73f, 0.5f, 0, 1);

    std::vector<float> out;
    int compared = 0;
    for (int b = 0; b < 300; ++b) {
        Oscillator::Process(master.Osc());
        Oscillator::Process(slave.Osc());
        // Run after its master, the slave's position stream follows the
        // master's of the same samples.
        if (b > 20) {
            for (int64_t k = 1; k < kBlockLength; ++k) {
                const int64_t masterPosition = master.Osc().syncJack[0].positions[k];
                if (masterPosition < 0 || masterPosition > 40 * 512)
                    continue;
                EXPECT_NEAR(slaveSync->positions[k], masterPosition, 2 * 512) << b << " " << k;
                ++compared;
            }
        }
        out.insert(out.end(), saw->samples, saw->samples + kBlockLength);
    }
    EXPECT_GT(compared, 1000);
    // The slave's saw repeats with the master's period.
    double difference = 0.0, energy = 0.0;
    for (size_t k = 5000; k < out.size(); ++k) {
        difference += std::pow(out[k] - out[k - 100], 2);
        energy += std::pow(out[k], 2);
    }
    EXPECT_LT(difference, 0.01 * energy);
}

// A synced pulse that runs on (voice 0 never rests) keeps its level centred: its own falling edges
// are shortened by the jitter, and the master's resets used to step it up by a whole step, so that
// the level climbed by the shortfall at every master edge (a DC the filter and the envelope play).
struct SyncedPulseCase {
    int64_t rate;
    float master;
    float slaveRatio;
};

class SyncedPulseRunningOn : public ::testing::TestWithParam<SyncedPulseCase> {};

TEST_P(SyncedPulseRunningOn, KeepsItsLevelCentred)
{
    const SyncedPulseCase c = GetParam();
    OscillatorRig master(c.rate, 1);
    OscillatorRig slave(c.rate, 2);
    master.Open(Oscillator::kSync);
    const JackRecord* pulse = slave.Open(Oscillator::kPulse);
    slave.Osc().sync[0] = &master.Osc().syncJack[0];
    master.Play(c.master);
    slave.Play(c.master * c.slaveRatio, 0.5f, 0, 1);
    const auto meanOfSecond = [&]() {
        double sum = 0.0;
        const int blocks = static_cast<int>(c.rate / kBlockLength);
        for (int b = 0; b < blocks; ++b) {
            Oscillator::Process(master.Osc());
            Oscillator::Process(slave.Osc());
            for (int64_t k = 0; k < kBlockLength; ++k)
                sum += pulse->samples[k];
        }
        return sum / static_cast<double>(blocks * kBlockLength);
    };
    const double first = meanOfSecond();
    double last = first;
    for (int second = 1; second < 20; ++second)
        last = meanOfSecond();
    // A synced slave's mean sits where its width and the master's period put it; it stays there.
    EXPECT_NEAR(last, first, 0.01) << "the pulse's mean after 20 s against its first second";
}

INSTANTIATE_TEST_SUITE_P(Oscillator, SyncedPulseRunningOn,
                         ::testing::Values(SyncedPulseCase{44100, 261.6f, 2.0f}, SyncedPulseCase{48000, 523.3f, 1.5f},
                                           SyncedPulseCase{96000, 130.8f, 2.7f}),
                         [](const ::testing::TestParamInfo<SyncedPulseCase>& info) {
                             return std::to_string(info.param.rate) + "Hz_" +
                                    std::to_string(static_cast<int>(info.param.master)) + "Hz";
                         });

TEST(Oscillator, SyncJumpIsHalfMinusTheSlavePhase)
{
    OscillatorRig master(44100, 1);
    OscillatorRig slave(44100, 2);
    master.Open(Oscillator::kSync);
    slave.Open(Oscillator::kSaw);
    slave.Osc().sync[0] = &master.Osc().syncJack[0];
    master.Play(441.0f);
    slave.Play(300.0f, 0.5f, 0, 1);
    for (int b = 0; b < 10; ++b) {
        Oscillator::Process(master.Osc());
        Oscillator::Process(slave.Osc());
    }
    // Feed a master edge by hand, 100 sub-samples (of 512) before sample 10
    // of the next chunk (the one the slave renders ahead of its read block).
    Oscillator& s = slave.Osc();
    JackRecord fake = master.Osc().syncJack[0];
    std::vector<int64_t> stream(Oscillator::kPositionLength);
    const int64_t edgeAt = kHistoryLength + kBlockLength + 10;
    for (int64_t k = 0; k < static_cast<int64_t>(stream.size()); ++k)
        stream[k] = k < edgeAt ? 80000 + 512 * k : 100 + 512 * (k - edgeAt);
    const std::vector<int64_t> fed = stream;
    fake.positions = stream.data() + kHistoryLength;
    fake.period = 1.0f / 441.0f;
    s.sync[0] = &fake;
    double phaseAtEdge = 0.0;
    // Render one chunk sample by sample through Process, watching the phase.
    const double phaseBefore = s.voices[0].phase;
    Oscillator::Process(s);
    EXPECT_EQ(stream, fed); // a slave leaves its master's edges as they are, for every slave to read
    // Sample k of the chunk holds the phase less k + 1 increments. The
    // slave's phase at the master's edge (100/512 sample before sample 10):
    const double edge = 10.0 - 100.0 / 512.0;
    phaseAtEdge = phaseBefore - s.voices[0].increment * (edge + 1.0);
    EXPECT_NEAR(s.voices[0].syncPhase, phaseAtEdge, 1e-4);
    // Its saw then jumped by 0.5 - that phase, to +0.5 at the edge, and
    // fell from there until the chunk's last sample.
    const double expected = 0.5 - s.voices[0].increment * (kBlockLength - 1 - edge);
    EXPECT_NEAR(s.voices[0].phase, expected, 1e-4);
}

TEST(Oscillator, EmptySyncSlotRunsUnsynchronised)
{
    OscillatorRig synced(44100, 2);
    OscillatorRig free(44100, 2);
    const JackRecord* a = synced.Open(Oscillator::kSaw);
    const JackRecord* b = free.Open(Oscillator::kSaw);
    synced.Play(300.0f, 0.5f, 0, 1); // sync on, nothing patched
    free.Play(300.0f, 0.5f, 0, 0);
    EXPECT_EQ(synced.Render(5, a), free.Render(5, b));
    synced.Osc().voices[0].edgePending = 2; // a sync reset left over from a removed cable
    synced.Osc().voices[0].edgeCounter = 3;
    EXPECT_EQ(synced.Render(50, a), free.Render(50, b));
    EXPECT_EQ(synced.Osc().voices[0].edgePending, free.Osc().voices[0].edgePending);
}

TEST(Oscillator, ReleasingTheLastSyncCableResetsThePositionStream)
{
    OscillatorRig rig;
    const JackRecord* sync = rig.Open(Oscillator::kSync);
    rig.Play(500.0f);
    rig.Render(5, sync);
    EXPECT_NE(sync->positions[0], Oscillator::kNoEdge);
    Oscillator::ReleaseOutput(rig.Osc(), Oscillator::kSync, 0);
    for (int64_t k = -kHistoryLength; k < kBlockLength; ++k)
        EXPECT_EQ(sync->positions[k], Oscillator::kNoEdge);
    EXPECT_EQ(rig.Osc().active, 0);
}

TEST(Oscillator, EdgesActLateByTheTableDelay)
{
    for (int64_t rate : {44100, 48000, 96000}) {
        OscillatorRig rig(rate);
        rig.Open(Oscillator::kSaw);
        rig.Play(rate / 50.0f); // 50 samples per cycle
        Oscillator& osc = rig.Osc();
        int64_t longest = 0;
        for (int b = 0; b < 20; ++b) {
            Oscillator::Process(osc);
            longest = std::max(longest, osc.voices[0].edgeCounter);
        }
        // Natural edges wait g samples; a pending edge never counts beyond.
        EXPECT_LE(longest, osc.blep.lateEdge) << rate;
    }
}

TEST(Oscillator, VoiceCountShrinkSilencesTheVoicesAbove)
{
    OscillatorRig rig;
    const JackRecord* saw = rig.Open(Oscillator::kSaw, 2);
    rig.Play(440.0f, 0.5f, 2);
    rig.Render(5, saw);
    EXPECT_GT(std::fabs(saw->samples[10]) + std::fabs(saw->samples[30]), 0.0f);
    rig.Control().voiceCount = 2;
    Oscillator::Update(rig.Osc(), rig.Control(), Oscillator::kUpdateVoiceCount);
    EXPECT_EQ(rig.Osc().voices[2].voiceState, kVoiceIdle);
    for (int64_t k = -kHistoryLength; k < kBlockLength; ++k)
        EXPECT_EQ(saw->samples[k], 0.0f);
}

} // namespace

// The rings no output reads are not written: a master and a hard-synced
// slave, three voices whose outputs are taken and given back while they play
// (the saw, the pulse, the triangle, the sine and the sync stream), rendered
// twice, with the skip and with every ring written, must give the same bits
// on every output in use at every sample; and the skip must have been taken.
TEST(Oscillator, UnusedRingsSoundAsWhenWritten)
{
    struct Change {
        int block;
        int64_t voice;
        int64_t kind;
        bool open;
    };
    const Change changes[] = {
        {0, 0, Oscillator::kPulse, true}, {0, 1, Oscillator::kSaw, true}, {0, 2, Oscillator::kTriangle, true},
        {0, 2, Oscillator::kSine, true}, {30, 0, Oscillator::kSaw, true}, {45, 0, Oscillator::kSync, true},
        {50, 1, Oscillator::kSync, true}, {60, 0, Oscillator::kPulse, false}, {80, 1, Oscillator::kSync, false},
        {90, 0, Oscillator::kTriangle, true}, {110, 2, Oscillator::kTriangle, false}, {130, 1, Oscillator::kPulse, true},
        {150, 0, Oscillator::kSaw, false},
    };
    constexpr int kBlocks = 180;
    struct Run {
        OscillatorRig master{44100, 1};
        OscillatorRig slave{44100, 2};
        JackRecord* jacks[3][5] = {};
        const JackRecord* slaveSaw = nullptr;
    };
    const auto kindIndex = [](int64_t kind) {
        switch (kind) {
        case Oscillator::kSaw: return 0;
        case Oscillator::kPulse: return 1;
        case Oscillator::kTriangle: return 2;
        case Oscillator::kSine: return 3;
        default: return 4;
        }
    };
    Run runs[2];
    for (int s = 0; s < 2; ++s) {
        Run& run = runs[s];
        run.master.Osc().unusedSkip = s == 0 ? 1 : 0;
        run.slave.Osc().unusedSkip = s == 0 ? 1 : 0;
        run.slaveSaw = run.slave.Open(Oscillator::kSaw);
        run.slave.Osc().sync[0] = &run.master.Osc().syncJack[0];
        for (int64_t v = 0; v < 3; ++v)
            run.master.Play(220.0f * static_cast<float>(v + 1) * 1.13f, 0.3f + 0.1f * static_cast<float>(v), v);
        run.slave.Play(170.0f, 0.5f, 0, 1);
    }
    bool sawLeftAlone = false;
    for (int b = 0; b < kBlocks; ++b) {
        for (Run& run : runs) {
            for (const Change& c : changes) {
                if (c.block != b)
                    continue;
                JackRecord*& jack = run.jacks[c.voice][kindIndex(c.kind)];
                if (c.open) {
                    jack = run.master.Open(c.kind, c.voice);
                } else {
                    Oscillator::ReleaseOutput(run.master.Osc(), c.kind, c.voice);
                    jack = nullptr;
                }
            }
            Oscillator::Process(run.master.Osc());
            Oscillator::Process(run.slave.Osc());
        }
        for (int64_t v = 0; v < 3; ++v) {
            for (int k = 0; k < 5; ++k) {
                const JackRecord* skipped = runs[0].jacks[v][k];
                const JackRecord* written = runs[1].jacks[v][k];
                ASSERT_EQ(skipped == nullptr, written == nullptr);
                if (skipped == nullptr)
                    continue;
                for (int64_t i = 0; i < kBlockLength; ++i) {
                    ASSERT_EQ(skipped->samples[i], written->samples[i])
                        << "block " << b << " voice " << v << " output " << k << " sample " << i;
                    if (k == 4) {
                        ASSERT_EQ(skipped->positions[i], written->positions[i])
                            << "block " << b << " voice " << v << " sample " << i;
                    }
                }
            }
        }
        for (int64_t i = 0; i < kBlockLength; ++i)
            ASSERT_EQ(runs[0].slaveSaw->samples[i], runs[1].slaveSaw->samples[i]) << "block " << b << " slave " << i;
        // Voice 0's saw ring before its saw is taken: untouched with the skip, written without it.
        if (b == 29) {
            const float* skippedRing = runs[0].master.Osc().sawRing.get();
            const float* writtenRing = runs[1].master.Osc().sawRing.get();
            sawLeftAlone = std::all_of(skippedRing, skippedRing + Oscillator::kRingSize, [](float x) { return x == 0.0f; })
                && std::any_of(writtenRing, writtenRing + Oscillator::kRingSize, [](float x) { return x != 0.0f; });
        }
    }
    EXPECT_TRUE(sawLeftAlone);
}

// The quiet runs (the ramp, the natural edges acted on inside a run, the
// frequency steps where an audio-rate FM mix moves, the gliding width) give
// the same bits as every sample taken through the general path: three voices
// under an oscillator's pulse as FM, one with a gliding width, one with a
// sine and a triangle (whose values end a run at an edge) at a period shorter
// than the late-edge delay, at each step-table rate. The FM moves the first
// two across bands of the edge jitter's depth (1000 and 130 Hz), which an
// edge takes from the frequency its late samples' steps left.
TEST(Oscillator, QuietRunsSoundAsTheGeneralPath)
{
    struct Voice {
        float cycles; // per sample rate
        float width;
        int64_t kinds[3];
    };
    const Voice voices[] = {
        {1000.0f / 44100.0f, 0.5f, {Oscillator::kSaw, Oscillator::kPulse, 0}},
        {130.0f / 44100.0f, 0.3f, {Oscillator::kPulse, 0, 0}},
        {9000.0f / 44100.0f, 0.6f, {Oscillator::kSine, Oscillator::kTriangle, Oscillator::kPulse}},
    };
    for (int64_t rate : {44100, 48000, 96000}) {
        OscillatorRig source(rate, 3);
        JackRecord* fm = source.Open(Oscillator::kPulse);
        source.Play(static_cast<float>(rate) / 37.3f);
        std::vector<float> pwmBuffer(kHistoryLength + kBlockLength);
        JackRecord pwm;
        pwm.Attach(pwmBuffer.data(), kHistoryLength, kBlockLength);
        OscillatorRig quiet(rate, 1);
        OscillatorRig general(rate, 1);
        const auto setUp = [&](OscillatorRig& rig, int64_t quietRuns) {
            rig.Osc().quietRuns = quietRuns;
            std::vector<const JackRecord*> jacks;
            for (int64_t v = 0; v < 3; ++v) {
                for (int64_t kind : voices[v].kinds)
                    if (kind != 0)
                        jacks.push_back(rig.Open(kind, v));
                rig.Osc().fm[1][v] = fm;
                rig.Play(voices[v].cycles * static_cast<float>(rate), voices[v].width, v);
            }
            rig.Osc().pwm[1] = &pwm;
            rig.Control().amounts[1] = 0.3f;
            Oscillator::Update(rig.Osc(), rig.Control(), Oscillator::kUpdateFmAmounts);
            return jacks;
        };
        const std::vector<const JackRecord*> quietJacks = setUp(quiet, 1);
        const std::vector<const JackRecord*> generalJacks = setUp(general, 0);
        for (int b = 0; b < 150; ++b) {
            pwmBuffer[kHistoryLength] = 0.25f * std::sin(0.07f * static_cast<float>(b));
            Oscillator::Process(source.Osc());
            Oscillator::Process(quiet.Osc());
            Oscillator::Process(general.Osc());
            for (size_t j = 0; j < quietJacks.size(); ++j)
                for (int64_t i = 0; i < kBlockLength; ++i)
                    ASSERT_EQ(quietJacks[j]->samples[i], generalJacks[j]->samples[i])
                        << rate << " Hz, block " << b << ", output " << j << ", sample " << i;
        }
        // The FM moved the voices off their keys.
        EXPECT_NE(quiet.Osc().voices[0].frequency, voices[0].cycles * static_cast<float>(rate)) << rate;
    }
}

// A plain voice's chunks (its saw, its pulse or both from a settled width, the edges acted on
// from locals) give the same bits as every sample taken through the general path, whatever an
// edge's spacing against its late samples: notes whose half period is shorter than the late-edge
// delay (the top of the keyboard, where the next crossing comes before an edge is acted on),
// around it and far above it, at each step-table rate, with no FM, with an FM source that holds
// one value, and with one that steps between blocks (a chunk whose history reads another value).
TEST(Oscillator, PlainChunksSoundAsTheGeneralPath)
{
    struct Rings {
        const char* name;
        int64_t kinds[2];
    };
    const Rings ringSets[] = {
        {"pulse", {Oscillator::kPulse, 0}},
        {"saw", {Oscillator::kSaw, 0}},
        {"saw and pulse", {Oscillator::kSaw, Oscillator::kPulse}},
    };
    enum class Fm { kNone, kHeld, kStepping };
    // Three voices a rig: from the keyboard's top (note 107) down to its bottom.
    const float frequencies[][3] = {{3951.1f, 3520.0f, 2637.0f}, {1975.5f, 1318.5f, 1046.5f}, {440.0f, 110.0f, 27.5f}};
    const float widths[3] = {0.5f, 0.3f, 0.8f};
    for (int64_t rate : {44100, 48000, 96000}) {
        for (const Rings& rings : ringSets) {
            for (Fm fm : {Fm::kNone, Fm::kHeld, Fm::kStepping}) {
                for (const auto& chord : frequencies) {
                    float fmBuffer[kHistoryLength + kBlockLength] = {};
                    JackRecord fmJack;
                    fmJack.Attach(fmBuffer, kHistoryLength, kBlockLength);
                    const auto setFm = [&](float value) {
                        std::copy(fmBuffer + kBlockLength, fmBuffer + kBlockLength + kHistoryLength, fmBuffer);
                        std::fill(fmBuffer + kHistoryLength, fmBuffer + kHistoryLength + kBlockLength, value);
                    };
                    setFm(0.01f);
                    setFm(0.01f);
                    OscillatorRig plain(rate, 1);
                    OscillatorRig general(rate, 1);
                    const auto setUp = [&](OscillatorRig& rig, int64_t quietRuns) {
                        rig.Osc().quietRuns = quietRuns;
                        std::vector<const JackRecord*> jacks;
                        for (int64_t v = 0; v < 3; ++v) {
                            for (int64_t kind : rings.kinds)
                                if (kind != 0)
                                    jacks.push_back(rig.Open(kind, v));
                            if (fm != Fm::kNone)
                                rig.Osc().fm[1][v] = &fmJack;
                            rig.Play(chord[v], widths[v], v);
                        }
                        rig.Control().amounts[1] = fm == Fm::kNone ? 0.0f : 0.3f;
                        Oscillator::Update(rig.Osc(), rig.Control(), Oscillator::kUpdateFmAmounts);
                        return jacks;
                    };
                    const std::vector<const JackRecord*> plainJacks = setUp(plain, 1);
                    const std::vector<const JackRecord*> generalJacks = setUp(general, 0);
                    for (int b = 0; b < 120; ++b) {
                        if (fm == Fm::kStepping)
                            setFm(b % 7 == 0 ? 0.01f * static_cast<float>(b % 5) : fmBuffer[kHistoryLength]);
                        Oscillator::Process(plain.Osc());
                        Oscillator::Process(general.Osc());
                        for (size_t j = 0; j < plainJacks.size(); ++j)
                            for (int64_t i = 0; i < kBlockLength; ++i)
                                ASSERT_EQ(plainJacks[j]->samples[i], generalJacks[j]->samples[i])
                                    << rate << " Hz, " << rings.name << ", FM " << static_cast<int>(fm) << ", "
                                    << chord[0] << " Hz chord, block " << b << ", output " << j << ", sample " << i;
                    }
                }
            }
        }
    }
}

// --- The first note after the outputs open --------------------------------

namespace {

struct FirstNoteCase {
    int64_t rate;
    float frequency;
    float width;
};

class FirstNoteAfterOpening : public ::testing::TestWithParam<FirstNoteCase> {};

double RmsDb(const std::vector<float>& samples, size_t count)
{
    double sum = 0.0;
    for (size_t i = 0; i < count && i < samples.size(); ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return 10.0 * std::log10(std::max(sum / static_cast<double>(count), 1e-24));
}

// A preset load opens the outputs on silent voices and the first note follows at once: its first
// 50 ms sound as those of a later identical note (a width gliding in from the opening's left the
// triangle some 3 dB hot).
TEST_P(FirstNoteAfterOpening, TriangleStartsAsALaterNote)
{
    const FirstNoteCase c = GetParam();
    OscillatorRig rig(c.rate);
    const JackRecord* triangle = rig.Open(Oscillator::kTriangle);
    const int blocks = static_cast<int>(0.3 * static_cast<double>(c.rate) / kBlockLength);
    const size_t early = static_cast<size_t>(0.05 * static_cast<double>(c.rate));
    rig.Play(c.frequency, c.width);
    const double first = RmsDb(rig.Render(blocks, triangle), early);
    for (int later = 0; later < 3; ++later) {
        rig.Control().voiceState = kVoiceIdle;
        Oscillator::Update(rig.Osc(), rig.Control(), Oscillator::kUpdateVoiceState);
        rig.Render(blocks, triangle);
        rig.Play(c.frequency, c.width);
        EXPECT_NEAR(first, RmsDb(rig.Render(blocks, triangle), early), 1.5) << "later note " << later;
    }
}

INSTANTIATE_TEST_SUITE_P(Oscillator, FirstNoteAfterOpening,
                         ::testing::Values(FirstNoteCase{44100, 65.4f, 0.5f}, FirstNoteCase{44100, 261.6f, 0.7f},
                                           FirstNoteCase{48000, 65.4f, 0.5f}, FirstNoteCase{48000, 261.6f, 0.7f},
                                           FirstNoteCase{96000, 65.4f, 0.5f}, FirstNoteCase{96000, 261.6f, 0.7f}),
                         [](const ::testing::TestParamInfo<FirstNoteCase>& info) {
                             return std::to_string(info.param.rate) + "Hz_" +
                                    std::to_string(static_cast<int>(info.param.frequency)) + "Hz_width" +
                                    std::to_string(static_cast<int>(info.param.width * 10.0f));
                         });

} // namespace
