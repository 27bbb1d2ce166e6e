#pragma once

#include "text/RealFft.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// The spectrum of a held stretch of one note (Hann window), read as a
// musician hears a tone of a known fundamental: the level of each harmonic
// against the fundamental's 1/n law (a pulse or saw keeps
// every harmonic at or under it; a resonance near self-oscillation lifts one
// far above it: a whistle), and the strongest line that belongs to no harmonic.
class HarmonicSpectrum {
public:
    static constexpr size_t kLength = 16384;

    HarmonicSpectrum(const std::vector<float>& samples, size_t begin, double rate) : HarmonicSpectrum(samples, begin, 0, rate)
    {
    }

    // The spectrum of the stretch from `begin` to `end`: the power of its windows (half overlapping)
    // averaged, as a listener hears a held note whose detuned voices beat; one window where the
    // stretch is shorter.
    HarmonicSpectrum(const std::vector<float>& samples, size_t begin, size_t end, double rate) : mRate(rate)
    {
        RealFft fft(kLength);
        fft.Init();
        std::vector<float> windowed(kLength, 0.0f);
        std::vector<float> ccs(kLength + 2, 0.0f);
        std::vector<double> power(kLength / 2 + 1, 0.0);
        size_t windows = 0;
        for (size_t at = begin; windows == 0 || at + kLength <= end; at += kLength / 2, ++windows) {
            std::fill(windowed.begin(), windowed.end(), 0.0f);
            for (size_t i = 0; i < kLength && at + i < samples.size(); ++i)
                windowed[i] = samples[at + i] * static_cast<float>(0.5 - 0.5 * std::cos(2.0 * M_PI * i / kLength));
            fft.Forward(windowed.data(), ccs.data());
            for (size_t k = 0; k < power.size(); ++k)
                power[k] += static_cast<double>(ccs[2 * k]) * ccs[2 * k] + static_cast<double>(ccs[2 * k + 1]) * ccs[2 * k + 1];
        }
        mMagnitude.resize(power.size());
        for (size_t k = 0; k < mMagnitude.size(); ++k)
            mMagnitude[k] = std::sqrt(power[k] / static_cast<double>(windows));
    }

    double BinHz() const { return mRate / kLength; }

    // The strongest line within the window of harmonic n of f0.
    double Harmonic(double f0, int n) const
    {
        const auto [low, high] = HarmonicWindow(f0, n);
        double level = 0.0;
        for (size_t k = low; k <= high && k < mMagnitude.size(); ++k)
            level = std::max(level, mMagnitude[k]);
        return level;
    }

    // The power of every line within the window of harmonic n of f0, in dB against a full-scale
    // sine's (the sum of a Hann window's squared bins): the same whatever the rate's bin width, for a
    // harmonic whose detuned or drifting voices spread it over several bins.
    double HarmonicPowerDbfs(double f0, int n) const
    {
        const auto [low, high] = HarmonicWindow(f0, n);
        double power = 0.0;
        for (size_t k = low; k <= high && k < mMagnitude.size(); ++k)
            power += mMagnitude[k] * mMagnitude[k];
        const double length = static_cast<double>(kLength);
        const double fullScale = 3.0 * length * length / 32.0;
        return 10.0 * std::log10(std::max(power / fullScale, 1e-24));
    }

    // How far (dB) the strongest harmonic above the fundamental stands over the
    // 1/n law, up to `highestHz`.
    double LiftAboveLaw(double f0, double highestHz) const
    {
        const double first = Harmonic(f0, 1);
        double lift = -200.0;
        for (int n = 2; n * f0 <= highestHz && n * f0 < 0.45 * mRate; ++n)
            lift = std::max(lift, Db(Harmonic(f0, n) / first) + Db(n));
        return lift;
    }

    // The strongest line outside every harmonic window, in dB against the
    // strongest harmonic, up to `highestHz`.
    double StrongestNonHarmonic(double f0, double highestHz) const
    {
        std::vector<bool> harmonic(mMagnitude.size(), false);
        double strongestHarmonic = 0.0;
        for (int n = 1; n * f0 <= highestHz + f0; ++n) {
            const auto [low, high] = HarmonicWindow(f0, n);
            for (size_t k = low; k <= high && k < harmonic.size(); ++k)
                harmonic[k] = true;
            strongestHarmonic = std::max(strongestHarmonic, Harmonic(f0, n));
        }
        const auto last = std::min(mMagnitude.size() - 1, static_cast<size_t>(highestHz / BinHz()));
        double strongest = 0.0;
        for (size_t k = FirstBin(); k < last; ++k)
            if (!harmonic[k] && IsPeak(k))
                strongest = std::max(strongest, mMagnitude[k]);
        return Db(strongest / std::max(strongestHarmonic, 1e-30));
    }

    // The spectrum's centre of gravity (power-weighted) from 20 Hz up to `highestHz`: how bright
    // a tone sounds, whatever its pitch.
    double CentroidHz(double highestHz) const
    {
        const auto last = std::min(mMagnitude.size() - 1, static_cast<size_t>(highestHz / BinHz()));
        double weighted = 0.0;
        double total = 0.0;
        for (size_t k = FirstBin(); k <= last; ++k) {
            const double power = mMagnitude[k] * mMagnitude[k];
            weighted += power * static_cast<double>(k) * BinHz();
            total += power;
        }
        return total > 0.0 ? weighted / total : 0.0;
    }

    static double Db(double ratio) { return 20.0 * std::log10(std::max(ratio, 1e-12)); }

private:
    size_t FirstBin() const { return std::max<size_t>(2, static_cast<size_t>(20.0 / BinHz())); }
    bool IsPeak(size_t k) const { return mMagnitude[k] > mMagnitude[k - 1] && mMagnitude[k] >= mMagnitude[k + 1]; }
    // 3 % of the harmonic's frequency (a chorus or detuned voices spread it),
    // at least the window's main lobe, at most a third of the spacing.
    std::pair<size_t, size_t> HarmonicWindow(double f0, int n) const
    {
        const double centre = n * f0 / BinHz();
        const double half = std::clamp(0.03 * centre, 3.0, std::max(3.0, f0 / BinHz() / 3.0));
        return {static_cast<size_t>(std::max(1.0, centre - half)), static_cast<size_t>(centre + half + 0.5)};
    }

    double mRate;
    std::vector<double> mMagnitude;
};
