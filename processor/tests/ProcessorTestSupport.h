/*
 * Wraps one processor so that tests can drive it through the calls a host makes and inspect its
 * engine read-only. Construction initialises it and normally loads the default patch. Parameter
 * and note calls change its state, and audio time advances only in Render. State carries over
 * between calls, so their order matters.
 */
#pragma once

#include "OrvexProcessor.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace Ondrel::Processor::Testing {

// A processor as a host sets it up, with the default patch applied.
class PatchedProcessor {
public:
    explicit PatchedProcessor(bool applyDefaultPatch = true)
        : mProcessor(std::make_unique<OrvexProcessor>())
    {
        // Initialize comes before any state is loaded; a null state of size 0 then selects the
        // default patch.
        mProcessor->Initialize(nullptr);
        if (applyDefaultPatch)
            mProcessor->SetState(nullptr, 0);
    }

    OrvexProcessor& operator*() { return *mProcessor; }
    OrvexProcessor* operator->() { return mProcessor.get(); }
    const SynthEngine& Engine() const { return std::as_const(*mProcessor).Engine(); }

    void Set(uint32_t index, float value) { mProcessor->SetParameterValue(index, value); }
    float Get(uint32_t index)
    {
        // Lies outside the knob range, so a read that writes nothing is noticed.
        float value = -99.0f;
        mProcessor->GetParameterValue(index, &value);
        return value;
    }
    void NoteOn(int32_t note, int32_t velocity = 100) { mProcessor->NoteOnOff(note, velocity); }
    // Velocity 0 is what marks a release.
    void NoteOff(int32_t note) { mProcessor->NoteOnOff(note, 0); }

    // Renders blocks; returns the left channel.
    std::vector<float> Render(int blocks)
    {
        std::vector<float> out;
        for (int b = 0; b < blocks; ++b) {
            float left[kBlockLength] = {};
            float right[kBlockLength] = {};
            float* outputs[2] = {left, right};
            mProcessor->ProcessBlock(nullptr, outputs, kBlockLength, nullptr);
            out.insert(out.end(), left, left + kBlockLength);
        }
        return out;
    }

    static double Rms(const std::vector<float>& samples, size_t from = 0)
    {
        double sum = 0.0;
        for (size_t i = from; i < samples.size(); ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        // A start at or past the end gives 0 instead of dividing by zero.
        return samples.size() > from ? std::sqrt(sum / static_cast<double>(samples.size() - from)) : 0.0;
    }

private:
    std::unique_ptr<OrvexProcessor> mProcessor;
};

} // namespace Ondrel::Processor::Testing
