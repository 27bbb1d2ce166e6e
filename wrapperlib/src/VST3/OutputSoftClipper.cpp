#include "VST3/OutputSoftClipper.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <cstring>

namespace Ondrel::WrapperLib {

namespace {

typedef float Float4 __attribute__((vector_size(16)));
typedef uint32_t Word4 __attribute__((vector_size(16)));

// One sample or four, with no branch and no library call: the magnitude is clipped and the sign put
// back. Every comparison is false for NaN, which leaves as zero.
template <typename F, typename W>
[[gnu::always_inline]] inline F ClipLanes(F sample)
{
    W bits;
    std::memcpy(&bits, &sample, sizeof(bits));
    const W sign = bits & 0x80000000u;
    const W magnitudeBits = bits & 0x7fffffffu;
    F magnitude;
    std::memcpy(&magnitude, &magnitudeBits, sizeof(magnitude));
    magnitude = magnitude == magnitude ? magnitude : F{} + 0.0f;
    // Meets the identity with slope 1 at the knee and the ceiling with slope 0.
    F knee = (-0.17016234f * magnitude + 1.854857f) * magnitude + -1.0736517f;
    // Float rounding near the top of the knee must not cross the ceiling.
    knee = knee < OutputSoftClipper::kCeiling ? knee : F{} + OutputSoftClipper::kCeiling;
    const F above = magnitude < OutputSoftClipper::kLimitIn ? knee : F{} + OutputSoftClipper::kCeiling;
    const F clipped = magnitude <= OutputSoftClipper::kKnee ? magnitude : above;
    W out;
    std::memcpy(&out, &clipped, sizeof(out));
    out |= sign;
    F result;
    std::memcpy(&result, &out, sizeof(result));
    return result;
}

} // namespace

float OutputSoftClipper::Clip(float sample)
{
    return ClipLanes<float, uint32_t>(sample);
}

void OutputSoftClipper::ClipChannel(float* samples, int32_t count)
{
    int32_t index = 0;
    for (; index + 4 <= count; index += 4) {
        Float4 group;
        std::memcpy(&group, samples + index, sizeof(group));
        group = ClipLanes<Float4, Word4>(group);
        std::memcpy(samples + index, &group, sizeof(group));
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
