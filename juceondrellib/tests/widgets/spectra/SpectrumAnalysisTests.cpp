// The spectrum analysis: analysis sizes and hops, the frequency axis and its
// bands, levels read from sines and silence, hidden curves, and the pull from
// a feedback stream under its lock flag.
#include "graphics/effects/FeedbackStreamBuffer.h"
#include "widgets/spectra/SpectrumAnalysis.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::FeedbackStreamBuffer;
using Ondrel::JuceOndrelLib::SpectrumAnalysis;

constexpr double kTwoPi = 6.283185307179586;

// The phase starts at zero on each call and is computed in double from the index, so rounding
// errors do not build up. Feeding the same buffer twice joins smoothly only if it holds whole
// periods.
std::vector<float> Sine(double frequency, double sampleRate, size_t count, float amplitude = 1.0f)
{
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = amplitude * static_cast<float>(std::sin(kTwoPi * frequency * static_cast<double>(i) / sampleRate));
    return samples;
}

// Nearness is measured in hertz, not as a ratio, and a tie keeps the lower index. An empty axis
// also returns 0, so callers need a configured analysis before they index with the result.
size_t NearestPoint(const SpectrumAnalysis& analysis, float frequency)
{
    const auto& f = analysis.GetPointFrequencies();
    size_t best = 0;
    for (size_t i = 1; i < f.size(); ++i)
        if (std::abs(f[i] - frequency) < std::abs(f[best] - frequency))
            best = i;
    return best;
}

// Configure comes last, after the settings and the point count it works from. Configuration can
// still fail: with one point the returned analysis reports IsConfigured() as false.
SpectrumAnalysis Configured(SpectrumAnalysis::Settings settings, float sampleRate, size_t points = 500, size_t curves = 1)
{
    SpectrumAnalysis analysis(curves);
    analysis.SetSettings(settings);
    analysis.SetDisplayPointCount(points);
    analysis.Configure(sampleRate);
    return analysis;
}

// The first four fields are inputs and the last two the expected results in samples. A value of -1
// for overlapFactor or hopSizeMs leaves that setting unset.
struct SizeCase {
    float sampleRate;
    bool follows;
    float overlapFactor;
    float hopSizeMs;
    size_t fftSize;
    size_t hop;
};

TEST(SpectrumAnalysis, AnalysisSizeAndHopFollowTheSettings)
{
    // An overlap factor divides the frame, 16384 / 4 = 4096, while a hop time is converted at the
    // sample rate, 48000 x 10 / 1000 = 480. A factor of 0.5 would ask for 32768 samples and is cut
    // to the frame, as is the 1000 ms hop.
    const SizeCase cases[] = {
        {44100.0f, false, -1.0f, -1.0f, 16384, 8192}, // defaults: half a frame
        {96000.0f, true, -1.0f, -1.0f, 32768, 16384}, // the size follows a doubled rate
        {48000.0f, true, -1.0f, -1.0f, 16384, 8192},
        {32000.0f, true, -1.0f, -1.0f, 16384, 8192}, // lower rates keep the size
        {44100.0f, false, 4.0f, -1.0f, 16384, 4096},
        {48000.0f, false, -1.0f, 10.0f, 16384, 480},
        {48000.0f, false, -1.0f, 1000.0f, 16384, 16384}, // cut to the frame
        {48000.0f, false, 0.5f, -1.0f, 16384, 16384},
    };
    for (const SizeCase& c : cases) {
        SpectrumAnalysis::Settings settings;
        settings.windowFollowsSampleRate = c.follows;
        settings.overlapFactor = c.overlapFactor;
        settings.hopSizeMs = c.hopSizeMs;
        const SpectrumAnalysis analysis = Configured(settings, c.sampleRate);
        EXPECT_EQ(analysis.GetFftSize(), c.fftSize) << c.sampleRate << " " << c.overlapFactor << " " << c.hopSizeMs;
        EXPECT_EQ(analysis.GetHop(), c.hop) << c.sampleRate << " " << c.overlapFactor << " " << c.hopSizeMs;
        // The overlap is what successive frames share; it reaches 0 when the hop is cut to the
        // full frame.
        EXPECT_EQ(analysis.GetOverlapSize(), c.fftSize - c.hop);
    }
}

TEST(SpectrumAnalysis, DefaultsAtCdRate)
{
    // The bin width is 44100 / 16384, about 2.69 Hz. Half a frame lasts 185.8 ms, so the smoothing
    // coefficient is 1 - exp(-5.84), about 0.997, and each frame almost replaces the level before
    // it.
    const SpectrumAnalysis analysis = Configured({}, 44100.0f);
    EXPECT_NEAR(analysis.GetBinWidth(), 2.69f, 0.005f);
    EXPECT_FLOAT_EQ(analysis.GetHighFrequency(), 22047.0f);
    EXPECT_NEAR(8192.0 / 44100.0 * 1000.0, 186.0, 0.5); // a frame about every 186 ms
    // Without an explicit hop time the smoothing uses the real time between frames.
    EXPECT_NEAR(analysis.GetSmoothingCoefficient(), 1.0 - std::exp(-2.2 * (8192.0 / 44100.0 * 1000.0) / 70.0), 1e-5);
    EXPECT_TRUE(analysis.IsConfigured());
}

TEST(SpectrumAnalysis, FrequencyRangeIsClampedToTheAudibleBand)
{
    SpectrumAnalysis analysis(1);
    // The limits are applied by SetSettings itself, so they can be read back without a sample rate
    // or a Configure call.
    analysis.SetSettings({.minFrequency = 0.5f, .maxFrequency = 30000.0f});
    EXPECT_FLOAT_EQ(analysis.GetSettings().minFrequency, 1.0f);
    EXPECT_FLOAT_EQ(analysis.GetSettings().maxFrequency, 22050.0f);
}

TEST(SpectrumAnalysis, LogarithmicAxisPointsAndBandEdges)
{
    const SpectrumAnalysis analysis = Configured({.minFrequency = 20.0f, .maxFrequency = 20000.0f}, 44100.0f, 500);
    const auto& f = analysis.GetPointFrequencies();
    const auto& e = analysis.GetBandEdges();
    ASSERT_EQ(f.size(), 500u);
    ASSERT_EQ(e.size(), 501u);
    // The range spans three decades, a factor of 1000, and 500 points have 499 steps between them.
    // That makes neighbours differ by a factor of about 1.0139.
    const double ratio = std::pow(1000.0, 1.0 / 499.0);
    EXPECT_FLOAT_EQ(f[0], 20.0f);
    EXPECT_NEAR(f[1] / f[0], ratio, 1e-5);
    EXPECT_NEAR(f[499], 20000.0f, 2.0f);
    // Here s is a band's share of the three decades, 0.006. The outer edges lie half of that
    // beyond the end points, at about 19.86 Hz and 20138.6 Hz.
    const double s = 3.0 / 500.0;
    EXPECT_NEAR(e[0], 20.0 / std::pow(10.0, s / 2), 0.01);
    EXPECT_NEAR(e[500], 20000.0 * std::pow(10.0, s / 2), 0.5);
    for (size_t i = 0; i < 500; ++i) {
        // Strictly rising edges give each band a width above zero. The next check keeps a band
        // from starting above its own point, with a small allowance for float rounding.
        EXPECT_LT(e[i], e[i + 1]);
        EXPECT_LT(e[i], f[i] * 1.0001f);
    }
}

TEST(SpectrumAnalysis, LinearAxisStartsAtZeroAndStopsAtTheTopLimit)
{
    const SpectrumAnalysis analysis = Configured({.logFrequencyAxis = false}, 44100.0f, 100);
    const auto& f = analysis.GetPointFrequencies();
    const auto& e = analysis.GetBandEdges();
    // The step is 22046 / 99, about 222.7 Hz. Inner edges lie midway between points, so the first
    // band ends near 112.3 Hz. The outer edges are cut: half a step below 1 Hz would be negative,
    // and half a step above the last point would pass the top limit.
    const float d = (22047.0f - 1.0f) / 99.0f;
    EXPECT_FLOAT_EQ(f[0], 1.0f);
    EXPECT_NEAR(f[99], 22047.0f, 0.05f);
    EXPECT_FLOAT_EQ(e[0], 0.0f);
    EXPECT_NEAR(e[1], 1.0f + d / 2, 0.01f);
    EXPECT_NEAR(e[99], 22047.0f - d / 2, 0.05f);
    EXPECT_FLOAT_EQ(e[100], 22047.0f);
    EXPECT_NEAR(e[50] - e[49], d, 0.01f);
}

TEST(SpectrumAnalysis, FastLog2StaysCloseToTheLibrary)
{
    // The inputs cover values below 1, exact powers of two and values between them. An error of
    // 0.006 in the logarithm is only about 0.04 dB for an amplitude.
    for (float x : {0.001f, 0.5f, 1.0f, 1.5f, 3.0f, 1000.0f, 123456.0f})
        EXPECT_NEAR(SpectrumAnalysis::FastLog2(x), std::log2(x), 0.006f) << x;
}

TEST(SpectrumAnalysis, FullScaleSineReadsZeroDecibelsThenSilenceDecays)
{
    SpectrumAnalysis analysis = Configured({.hopSizeMs = 100.0f, .timeAverageMs = 50.0f}, 44100.0f, 500);
    const size_t n = analysis.GetFftSize();
    // Bin 372 is centred near 1001.3 Hz. A sine there completes whole periods within a frame, so
    // its peak falls on a bin and a full-scale amplitude can be expected to read 0 dB.
    const float binCentre = 372.0f * analysis.GetBinWidth();
    // Four frames' worth of samples with a 4410-sample hop gives 12 analysed frames, enough for
    // the smoothing to settle.
    const auto sine = Sine(binCentre, 44100.0, n * 4);
    EXPECT_TRUE(analysis.Feed(0, sine.data(), sine.size()));
    const size_t point = NearestPoint(analysis, binCentre);
    EXPECT_NEAR(analysis.GetDbValues(0)[point], 0.0f, 0.1f);
    EXPECT_LT(analysis.GetDbValues(0)[NearestPoint(analysis, binCentre * 4)], -60.0f);
    EXPECT_TRUE(analysis.HasData(0));

    // Digital silence is not transformed: each hop keeps (1 - coefficient) of the level.
    const std::vector<float> silence(analysis.GetHop(), 0.0f);
    const float before = analysis.GetDbValues(0)[point];
    analysis.Feed(0, silence.data(), silence.size());
    // The first frames still hold the sine's tail; keep feeding until only silence is framed.
    for (size_t i = 0; i < n / analysis.GetHop() + 1; ++i)
        analysis.Feed(0, silence.data(), silence.size());
    // Five hops of silence have gone in by now, 22050 samples against a frame of 16384, so no sine
    // is left in the frame and the next hop shows pure decay.
    const float settled = analysis.GetDbValues(0)[point];
    analysis.Feed(0, silence.data(), silence.size());
    // The coefficient is 1 - exp(-2.2 x 100 / 50), about 0.988, so each silent hop lowers the
    // level by about 38.2 dB.
    const float step = 20.0f * std::log10(1.0f - analysis.GetSmoothingCoefficient());
    EXPECT_LT(settled, before);
    EXPECT_NEAR(analysis.GetDbValues(0)[point] - settled, step, 0.01f);
    // The count only bounds the loop should the decay never finish; HasData turning false is the
    // normal way out.
    for (int i = 0; i < 2000 && analysis.HasData(0); ++i)
        analysis.Feed(0, silence.data(), silence.size());
    EXPECT_FALSE(analysis.HasData(0));
    for (float db : analysis.GetDbValues(0))
        EXPECT_LE(db, SpectrumAnalysis::kSilentDb);
}

TEST(SpectrumAnalysis, TiltIsUnityAtItsCentreAndItsAmountPerOctave)
{
    // A 1 ms average against a 100 ms hop puts the coefficient practically at 1, so the levels
    // carry no smoothing history. The two analyses differ in tilt alone, and subtracting their
    // readings cancels window and bin effects.
    SpectrumAnalysis flat = Configured({.hopSizeMs = 100.0f, .timeAverageMs = 1.0f}, 44100.0f, 500);
    SpectrumAnalysis tilted =
        Configured({.hopSizeMs = 100.0f, .timeAverageMs = 1.0f, .tiltAmount = 3.0f, .tiltCenterFrequency = 1000.0f},
                   44100.0f, 500);
    const float frequency = 745.0f * flat.GetBinWidth(); // about 2 kHz, one octave up
    const auto sine = Sine(frequency, 44100.0, flat.GetFftSize() * 2, 0.5f);
    flat.Feed(0, sine.data(), sine.size());
    tilted.Feed(0, sine.data(), sine.size());
    const size_t point = NearestPoint(flat, frequency);
    // The expected gain uses the display point's own frequency, since that need not equal the
    // sine's. About one octave above the 1000 Hz centre gives close to 3 dB.
    const float octaves = std::log2(flat.GetPointFrequencies()[point] / 1000.0f);
    EXPECT_NEAR(tilted.GetDbValues(0)[point] - flat.GetDbValues(0)[point], 3.0f * octaves, 0.05f);
}

TEST(SpectrumAnalysis, HiddenCurveFreezesAndRestartsFromSilence)
{
    // The slow average gives a coefficient of 1 - exp(-0.44), about 0.356, which keeps a restarted
    // curve clearly apart from a settled one.
    SpectrumAnalysis analysis = Configured({.hopSizeMs = 100.0f, .timeAverageMs = 500.0f}, 44100.0f, 200, 2);
    const auto sine = Sine(1000.0, 44100.0, analysis.GetFftSize() * 2);
    analysis.Feed(1, sine.data(), sine.size());
    // This has to be a copy: a reference would follow later changes and make the comparison below
    // meaningless.
    const std::vector<float> frozen = analysis.GetDbValues(1);
    analysis.SetDisplayed(1, false);
    analysis.Feed(1, sine.data(), sine.size());
    EXPECT_EQ(analysis.GetDbValues(1), frozen);
    EXPECT_FALSE(analysis.IsDisplayed(1));

    analysis.SetDisplayed(1, true);
    // One frame from silence: the smoothing starts at 0, so the level is the coefficient's share.
    analysis.Feed(1, sine.data(), analysis.GetHop());
    const size_t point = NearestPoint(analysis, 1000.0f);
    // Four frames had brought the frozen level to about 0.83 of full, while one frame from zero
    // reaches 0.356, roughly 7 dB lower. The 0.5 dB margin is therefore easily met.
    EXPECT_LT(analysis.GetDbValues(1)[point], frozen[point] - 0.5f);
    // Out of range: nothing changes.
    analysis.SetDisplayed(7, false);
    EXPECT_TRUE(analysis.IsDisplayed(0));
}

TEST(SpectrumAnalysis, NothingIsAnalysedWithoutARateOrTwoPoints)
{
    SpectrumAnalysis unconfigured(1);
    unconfigured.SetDisplayPointCount(100);
    unconfigured.Configure(0.0f);
    // With 40000 samples there is more than two default frames of 16384, so a false result cannot
    // come from too little input.
    const std::vector<float> samples(40000, 0.5f);
    EXPECT_FALSE(unconfigured.Feed(0, samples.data(), samples.size()));

    SpectrumAnalysis narrow = Configured({}, 48000.0f, 1);
    EXPECT_FALSE(narrow.IsConfigured());
    EXPECT_FALSE(narrow.Feed(0, samples.data(), samples.size()));
    EXPECT_FALSE(narrow.Feed(3, samples.data(), samples.size())); // no such curve
}

TEST(SpectrumAnalysis, ReconfiguringDropsAPartialFrame)
{
    // At 96 kHz the 4096-sample window doubles to 8192, which leaves the 8000 samples fed below
    // 192 short of a frame.
    SpectrumAnalysis analysis = Configured({.windowSizeSamples = 4096, .windowFollowsSampleRate = true}, 96000.0f, 100);
    ASSERT_EQ(analysis.GetFftSize(), 8192u);
    const auto sine = Sine(1000.0, 96000.0, 8000);
    EXPECT_FALSE(analysis.Feed(0, sine.data(), sine.size()));
    analysis.Configure(44100.0f);
    ASSERT_EQ(analysis.GetFftSize(), 4096u);
    // If the old 8000 samples had survived, this feed would complete a frame at once. It returns
    // false, and the one sample after it brings the new count to exactly 4096.
    EXPECT_FALSE(analysis.Feed(0, sine.data(), 4095));
    EXPECT_TRUE(analysis.Feed(0, sine.data(), 1));
}

TEST(SpectrumAnalysis, PullDrainsTheStreamUnderItsLock)
{
    FeedbackStreamBuffer stream;
    SpectrumAnalysis analysis = Configured({.windowSizeSamples = 1024, .overlapFactor = 2.0f}, 48000.0f, 100);
    EXPECT_FALSE(analysis.Pull(0, stream)); // no queue yet
    stream.SetSampleRate(48000.0f);
    const auto sine = Sine(3000.0, 48000.0, 4096);
    // The whole write must fit the queue, or the checks on what the pull drains would start from a
    // wrong count.
    ASSERT_EQ(stream.Write(sine.data(), sine.size()), sine.size());
    // The hop is 1024 / 2 = 512, so 4096 samples hold seven frames; one pull handles them all and
    // leaves the queue empty.
    EXPECT_TRUE(analysis.Pull(0, stream));
    EXPECT_EQ(stream.GetQueue()->GetReadable(), 0u);
    EXPECT_TRUE(analysis.HasData(0));
    EXPECT_FALSE(analysis.Pull(0, stream)); // nothing new

    // While another reader holds the flag the pull waits, then reads.
    stream.Write(sine.data(), 1024);
    // The flag must be taken before the thread starts, otherwise the reader could drain the queue
    // first.
    stream.Lock();
    std::atomic<bool> done{false};
    std::atomic<bool> analysed{false};
    std::thread reader([&] {
        analysed = analysis.Pull(0, stream);
        done = true;
    });
    // The pause gives the reader time to reach the flag. A slow thread start cannot fail the test,
    // because done is false and the queue full in that case too.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(done.load());
    // The full count shows that the waiting pull takes no samples before it owns the flag.
    EXPECT_EQ(stream.GetQueue()->GetReadable(), 1024u);
    // Unlocking has to come before the join, since the reader cannot finish while the flag is
    // held.
    stream.Unlock();
    reader.join();
    EXPECT_TRUE(analysed.load());
    EXPECT_EQ(stream.GetQueue()->GetReadable(), 0u);
}

} // namespace
