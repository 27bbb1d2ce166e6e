/*
 * Checks a real-input FFT against results that can be worked out by hand. An object is given a
 * size, prepared by Init, and then turns N samples into N/2 + 1 complex bins stored as real and
 * imaginary pairs. Forward does not scale and Inverse divides by N, so a round trip returns the
 * input.
 */
#include "text/RealFft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

namespace {

constexpr float kSentinel = 12345.0f;

// Forward transform of the samples into a spectrum with one sentinel past its N + 2 floats.
std::vector<float> Spectrum(const RealFft& fft, const std::vector<float>& samples)
{
    // For 16 samples this is 19 floats: 9 bins of two floats, then the sentinel at index 18.
    std::vector<float> spectrum(static_cast<size_t>(fft.Length()) + 3, kSentinel);
    EXPECT_TRUE(fft.Forward(samples.data(), spectrum.data()));
    EXPECT_EQ(spectrum.back(), kSentinel) << "wrote past N/2 + 1 bins";
    spectrum.pop_back();
    return spectrum;
}

TEST(RealFftTest, ImpulseGivesAFlatUnscaledSpectrumInCcsLayout)
{
    // Size 1 is the smallest case: size / 2 is 0, so the loop checks a single bin.
    for (const uint64_t size : {1u, 2u, 16u, 1024u}) {
        RealFft fft(size);
        fft.Init();
        ASSERT_EQ(fft.Length(), static_cast<int>(size));
        std::vector<float> impulse(size, 0.0f);
        impulse[0] = 1.0f;
        const std::vector<float> spectrum = Spectrum(fft, impulse);
        ASSERT_EQ(spectrum.size(), size + 2) << size;
        for (size_t bin = 0; bin <= size / 2; ++bin) {
            EXPECT_NEAR(spectrum[2 * bin], 1.0f, 1e-6f) << size << " bin " << bin;
            EXPECT_NEAR(spectrum[2 * bin + 1], 0.0f, 1e-6f) << size << " bin " << bin;
        }
    }
}

TEST(RealFftTest, DelayedImpulseTurnsThePhaseAndInverseScalesByOneOverN)
{
    const int n = 64;
    RealFft fft(n);
    fft.Init();
    std::vector<float> impulse(n, 0.0f);
    impulse[1] = 1.0f;
    const std::vector<float> spectrum = Spectrum(fft, impulse);
    for (int k = 0; k <= n / 2; ++k) {
        // A delay of one sample turns bin k by -2 * pi * k / 64. At k = 16 that is a quarter turn:
        // real part 0, imaginary part -1.
        const double angle = 2.0 * std::numbers::pi * k / n;
        EXPECT_NEAR(spectrum[2 * k], std::cos(angle), 1e-5) << k;
        EXPECT_NEAR(spectrum[2 * k + 1], -std::sin(angle), 1e-5) << k;
    }

    std::vector<float> signal(n);
    for (int i = 0; i < n; ++i)
        signal[i] = std::sin(0.37f * i) + 0.25f * static_cast<float>(i % 5);
    const std::vector<float> forward = Spectrum(fft, signal);
    EXPECT_NEAR(forward[0], std::accumulate(signal.begin(), signal.end(), 0.0f), 1e-3f); // unscaled DC
    std::vector<float> back(n);
    ASSERT_TRUE(fft.Inverse(forward.data(), back.data()));
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(back[i], signal[i], 1e-5f) << i;

    // In place: the spectrum written over the samples it came from.
    std::vector<float> inPlace(signal);
    // The spectrum is two floats longer than the samples, so a buffer used in place needs N + 2.
    inPlace.resize(n + 2);
    ASSERT_TRUE(fft.Forward(inPlace.data(), inPlace.data()));
    for (int i = 0; i < n + 2; ++i)
        EXPECT_NEAR(inPlace[i], forward[i], 1e-4f) << i;
}

TEST(RealFftTest, SizesArePreparedForTheNextLowerPowerOfTwo)
{
    struct Case {
        uint64_t size;
        int length;
    };
    // Sizes too large to prepare, such as 2^40, end like size 0: length 0 and no spec.
    for (const Case& c : std::vector<Case>{{1000, 512}, {1023, 512}, {1024, 1024}, {3, 2}, {0, 0}, {uint64_t{1} << 40, 0}}) {
        RealFft fft(c.size);
        fft.Init();
        EXPECT_EQ(fft.Length(), c.length) << c.size;
        EXPECT_EQ(fft.Spec() != nullptr, c.length > 0) << c.size;
    }
    // Without Init, Forward reports failure.
    RealFft unprepared(8);
    float data[10] = {};
    EXPECT_FALSE(unprepared.Forward(data, data));
}

TEST(RealFftTest, RecordsCanBeResizedAndSwapped)
{
    RealFft fft(8);
    fft.Init();
    fft.SetSize(32);
    fft.Init(); // frees the previous buffers
    RealFft moved(std::move(fft));
    EXPECT_EQ(moved.Length(), 32);
    EXPECT_EQ(fft.Length(), 0);
    std::vector<float> impulse(32, 0.0f);
    impulse[0] = 2.0f;
    // Index 32 is the real part of bin 16, the last one for 32 samples.
    EXPECT_NEAR(Spectrum(moved, impulse)[32], 2.0f, 1e-6f);
    fft = std::move(moved);
    EXPECT_EQ(fft.Length(), 32);
}

} // namespace
