#pragma once

// Measuring the engine from outside, as a user would: the default patch with
// the effects and reverb off and the master volume at 0 dB, cables set through
// the parameters, a signal on the external input and the two outputs recorded.
#include "ProcessorTestSupport.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace Ondrel::Processor::Testing {

class MeasurementBench {
public:
    static constexpr double kRate = 44100.0;

    // Parameter indices the measurements use.
    enum Parameter : uint32_t {
        kExternalAmount = 113,
        kVolume = 116,
        kLeftOutputIn = 211,
        kRightOutputIn = 212,
        kEffects = 260,
        kReverbLeft = 49,
        kReverbRight = 50,
    };
    // Source numbers that are not module outputs of the patch bay.
    static constexpr int64_t kExternalInput = 24;

    MeasurementBench()
    {
        mP.Set(kEffects, 0.0f);
        mP.Set(kReverbLeft, 0.0f);
        mP.Set(kReverbRight, 0.0f);
        mP.Set(kExternalAmount, 0.5f);
        mP.Set(kVolume, 0.7f); // 0 dB
    }

    void Set(uint32_t index, float value) { mP.Set(index, value); }
    OrvexProcessor& Processor() { return *mP; }
    // Cables a source (the patch bay's numbering) to a cable-input parameter.
    void Cable(uint32_t input, int64_t source) { mP.Set(input, static_cast<float>(source + 2) / 64.0f); }
    void NoteOn(int32_t note) { mP.NoteOn(note); }
    void NoteOff(int32_t note) { mP.NoteOff(note); }

    // Renders at least `samples` samples (whole blocks), the external input
    // fed from `input` in a loop (silence when empty).
    void Run(size_t samples, const std::vector<float>& input = {})
    {
        for (size_t done = 0; done < samples; done += kBlockLength) {
            float in[kBlockLength];
            for (float& s : in)
                s = input.empty() ? 0.0f : input[mInputPosition++ % input.size()];
            float left[kBlockLength] = {};
            float right[kBlockLength] = {};
            float* inputs[2] = {in, nullptr};
            float* outputs[2] = {left, right};
            mP->ProcessBlock(inputs, outputs, kBlockLength, nullptr);
            mLeft.insert(mLeft.end(), left, left + kBlockLength);
            mRight.insert(mRight.end(), right, right + kBlockLength);
        }
    }
    size_t Rendered() const { return mLeft.size(); }
    const std::vector<float>& Left() const { return mLeft; }
    const std::vector<float>& Right() const { return mRight; }
    // Keeps only the last `samples` samples of both outputs.
    void KeepLast(size_t samples)
    {
        if (mLeft.size() > samples) {
            mLeft.erase(mLeft.begin(), mLeft.end() - static_cast<std::ptrdiff_t>(samples));
            mRight.erase(mRight.begin(), mRight.end() - static_cast<std::ptrdiff_t>(samples));
        }
    }

    // One DFT bin of a whole record: `cycles` periods of the record's length.
    static std::complex<double> Bin(const std::vector<float>& x, double cycles)
    {
        const double n = static_cast<double>(x.size());
        std::complex<double> sum = 0.0;
        std::complex<double> w = 1.0;
        const std::complex<double> step = std::polar(1.0, -2.0 * M_PI * cycles / n);
        for (size_t i = 0; i < x.size(); ++i) {
            sum += static_cast<double>(x[i]) * w;
            w *= step;
            if ((i & 1023) == 1023) // keep the rotation on the unit circle
                w = std::polar(1.0, -2.0 * M_PI * cycles * static_cast<double>(i + 1) / n);
        }
        return sum;
    }

    // The frequency of a periodic signal from its rising zero crossings
    // (interpolated), over samples [from, end). A crossing counts only after
    // the signal went below a tenth of its peak, so noise around zero adds none.
    static double Frequency(const std::vector<float>& x, size_t from = 0)
    {
        float peak = 0.0f;
        for (size_t i = from; i < x.size(); ++i)
            peak = std::max(peak, std::fabs(x[i]));
        const float low = -0.1f * peak;
        bool armed = false;
        double first = -1.0;
        double last = -1.0;
        int crossings = 0;
        for (size_t i = from + 1; i < x.size(); ++i) {
            if (x[i] < low)
                armed = true;
            if (armed && x[i - 1] < 0.0f && x[i] >= 0.0f) {
                armed = false;
                const double t = static_cast<double>(i - 1) + x[i - 1] / static_cast<double>(x[i - 1] - x[i]);
                if (first < 0.0)
                    first = t;
                last = t;
                ++crossings;
            }
        }
        return crossings > 1 ? (crossings - 1) * kRate / (last - first) : 0.0;
    }

    // The time constant (ms) of an exponential segment, from three samples
    // `gap` ms apart starting at `start` ms: its asymptote need not be known.
    static double TimeConstantMs(const std::vector<float>& x, double startMs, double gapMs)
    {
        auto at = [&](double ms) { return static_cast<double>(x[static_cast<size_t>(ms * kRate / 1000.0)]); };
        const double x0 = at(startMs);
        const double x1 = at(startMs + gapMs);
        const double x2 = at(startMs + 2.0 * gapMs);
        return -gapMs / std::log((x2 - x1) / (x1 - x0));
    }

private:
    PatchedProcessor mP;
    std::vector<float> mLeft, mRight;
    size_t mInputPosition = 0;
};

} // namespace Ondrel::Processor::Testing
