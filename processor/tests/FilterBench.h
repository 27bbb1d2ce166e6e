#pragma once

// The filter between the external input and the left output, the input also
// cabled straight to the right output. Fed with periodic noise, left over right
// at one DFT bin of the noise's period is the filter's transfer function there,
// free of windowing error once the filter has settled.
#include "MeasurementBench.h"
#include "ParameterCurves.h"
#include "modules/patching/PatchBay.h"

#include <complex>
#include <random>
#include <vector>

namespace Ondrel::Processor::Testing {

class FilterBench {
public:
    static constexpr int kPeriod = 44100; // one period of the input noise: DFT bins 1 Hz apart
    static constexpr size_t kSettle = 600 * kBlockLength; // many time constants of the sharpest peak

    enum Parameter : uint32_t {
        kFineTune = 24,
        kCoarseTune = 25,
        kResonance = 26,
        kNotch = 27,
        kAudio1Amount = 28,
        kFm1Amount = 33,
        kFilterType = 124,
        kFilterAudio1In = 193,
    };

    // The knob positions of the five filter types.
    struct Type {
        const char* name;
        float knob;
    };
    static constexpr Type kNotchType{"notch", 0.1f};
    static constexpr Type kBandPass{"band-pass", 0.3f};
    static constexpr Type kHighPass{"high-pass", 0.5f};
    static constexpr Type kLowPass{"low-pass 12 dB", 0.7f};
    static constexpr Type kLadder{"ladder", 0.9f};

    // The filter at 1 kHz unless `coarse` says otherwise; `inputAmount` is
    // the knob of the filter's first audio input.
    FilterBench(const Type& type, float resonance, float notch, float inputAmount = 0.1f, float coarse = 4.0f / 6.0f)
        : mAmount(static_cast<double>(Curves::Amount(inputAmount)))
    {
        for (uint32_t i = 0; i < 5; ++i)
            mBench.Set(kAudio1Amount + i, 0.0f);
        for (uint32_t i = 0; i < 3; ++i)
            mBench.Set(kFm1Amount + i, 0.0f);
        mBench.Set(kFilterType, type.knob);
        mBench.Set(kFineTune, 0.5f);
        mBench.Set(kCoarseTune, coarse);
        mBench.Set(kResonance, resonance);
        mBench.Set(kNotch, notch);
        mBench.Cable(kFilterAudio1In, MeasurementBench::kExternalInput);
        mBench.Set(kAudio1Amount, inputAmount);
        mBench.Cable(MeasurementBench::kLeftOutputIn, PatchBay::kFilterOutput);
        mBench.Cable(MeasurementBench::kRightOutputIn, MeasurementBench::kExternalInput);
    }

    // Renders the settling time and one period of `input`; keeps the last period.
    void Run(const std::vector<float>& input)
    {
        mBench.Run(kSettle + kPeriod, input);
        mBench.KeepLast(kPeriod);
    }

    // Output over input at an integer frequency, divided by the input amount.
    double Gain(int hertz) const
    {
        return std::abs(MeasurementBench::Bin(mBench.Left(), hertz) / MeasurementBench::Bin(mBench.Right(), hertz)) /
               mAmount;
    }

    // The frequency of the deepest null within ±12 % of the expected one.
    int NullNear(double expected) const
    {
        int best = 0;
        double bestGain = 1e30;
        for (int f = static_cast<int>(expected * 0.88); f <= static_cast<int>(expected * 1.12) + 1; ++f) {
            const double g = Gain(f);
            if (g < bestGain) {
                bestGain = g;
                best = f;
            }
        }
        return best;
    }

    const std::vector<float>& Left() const { return mBench.Left(); }

    // One period of uniform noise, the same in every run.
    static std::vector<float> PeriodicNoise()
    {
        std::mt19937 random(88);
        std::uniform_real_distribution<float> uniform(-0.2f, 0.2f);
        std::vector<float> noise(kPeriod);
        for (float& s : noise)
            s = uniform(random);
        return noise;
    }

private:
    MeasurementBench mBench;
    double mAmount;
};

} // namespace Ondrel::Processor::Testing
