#include "VST3/OutputSoftClipper.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <cmath>

namespace Ondrel::WrapperLib {

float OutputSoftClipper::Clip(float sample)
{
    const float magnitude = std::fabs(sample);
    if (magnitude <= kKnee)
        return sample;
    const float sign = sample >= 0.0f ? 1.0f : -1.0f;
    if (magnitude >= kLimitIn)
        return sign * kCeiling;
    // Meets the identity with slope 1 at the knee and the ceiling with slope 0.
    const float knee = (-0.17016234f * sample * sign + 1.854857f) * sample + sign * -1.0736517f;
    // Float rounding near the top of the knee must not cross the ceiling.
    return sign * std::fmin(knee * sign, kCeiling);
}

void OutputSoftClipper::ClipChannel(float* samples, int32_t count)
{
    int32_t index = 0;
    // Four at a time: the common case (nothing above the knee) stays one compare per sample.
    for (; index + 4 <= count; index += 4) {
        float* group = samples + index;
        const float peak = std::fmax(std::fmax(std::fabs(group[0]), std::fabs(group[1])),
                                     std::fmax(std::fabs(group[2]), std::fabs(group[3])));
        if (peak <= kKnee)
            continue;
        for (int32_t k = 0; k < 4; ++k)
            group[k] = Clip(group[k]);
    }
    for (; index < count; ++index)
        samples[index] = Clip(samples[index]);
}

void OutputSoftClipper::ClipOutputs(Steinberg::Vst::ProcessData& data)
{
    if (data.outputs == nullptr || data.numSamples <= 0)
        return;
    for (int32_t bus = 0; bus < data.numOutputs; ++bus) {
        Steinberg::Vst::AudioBusBuffers& buffers = data.outputs[bus];
        if (buffers.numChannels <= 0 || buffers.channelBuffers32 == nullptr)
            continue;
        for (int32_t channel = 0; channel < buffers.numChannels; ++channel)
            if (float* samples = buffers.channelBuffers32[channel])
                ClipChannel(samples, data.numSamples);
    }
}

} // namespace Ondrel::WrapperLib
