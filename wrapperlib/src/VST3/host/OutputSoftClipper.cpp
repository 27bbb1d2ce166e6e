#include "OutputSoftClipper.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <algorithm>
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

namespace {

// Whether every one of sixteen samples is within the knee (false for a NaN):
// then clipping leaves them as they are, and the run is not written.
bool WithinKnee(const float* samples)
{
    const Float4 knee = {OutputSoftClipper::kKnee, OutputSoftClipper::kKnee, OutputSoftClipper::kKnee,
                         OutputSoftClipper::kKnee};
    Word4 inside = {~0u, ~0u, ~0u, ~0u};
    for (int32_t k = 0; k < 16; k += 4) {
        Word4 bits;
        std::memcpy(&bits, samples + k, sizeof(bits));
        bits &= 0x7fffffffu;
        Float4 magnitude;
        std::memcpy(&magnitude, &bits, sizeof(magnitude));
        inside &= reinterpret_cast<Word4>(magnitude <= knee);
    }
    return (inside[0] & inside[1] & inside[2] & inside[3]) != 0;
}

void ClipGroups(float* samples, int32_t count)
{
    for (int32_t index = 0; index + 4 <= count; index += 4) {
        Float4 group;
        std::memcpy(&group, samples + index, sizeof(group));
        group = ClipLanes<Float4, Word4>(group);
        std::memcpy(samples + index, &group, sizeof(group));
    }
}

// Whether no sample of the channel can be above the knee, from the OR of all
// magnitudes' bits: each magnitude's bits are at most their OR, and for
// magnitudes that are not NaN the bits order as the values do. Audio below
// +6 dB (silence too) passes, with one OR per four samples; a NaN never does.
bool AllWithinKnee(const float* samples, int32_t count)
{
    Word4 any = {0u, 0u, 0u, 0u};
    int32_t index = 0;
#pragma GCC unroll 4
    for (; index + 4 <= count; index += 4) {
        Word4 bits;
        std::memcpy(&bits, samples + index, sizeof(bits));
        any |= bits;
    }
    uint32_t all = any[0] | any[1] | any[2] | any[3];
    for (; index < count; ++index) {
        uint32_t bits = 0;
        std::memcpy(&bits, samples + index, sizeof(bits));
        all |= bits;
    }
    uint32_t knee = 0;
    std::memcpy(&knee, &OutputSoftClipper::kKnee, sizeof(knee));
    return (all & 0x7fffffffu) <= knee;
}

} // namespace

void OutputSoftClipper::ClipChannel(float* samples, int32_t count)
{
    if (AllWithinKnee(samples, count))
        return;
    int32_t index = 0;
    // Sixteen at a time, the common case (nothing above the knee) a few
    // instructions per run; a run with something to clip is clipped whole.
    for (; index + 16 <= count; index += 16)
        if (!WithinKnee(samples + index))
            ClipGroups(samples + index, 16);
    ClipGroups(samples + index, count - index);
    for (index += (count - index) & ~3; index < count; ++index)
        samples[index] = Clip(samples[index]);
}

void OutputSoftClipper::ClipOutputs(Steinberg::Vst::ProcessData& data, int32_t firstBus)
{
    if (data.outputs == nullptr || data.numSamples <= 0)
        return;
    for (int32_t bus = std::max(firstBus, 0); bus < data.numOutputs; ++bus) {
        Steinberg::Vst::AudioBusBuffers& buffers = data.outputs[bus];
        if (buffers.numChannels <= 0 || buffers.channelBuffers32 == nullptr)
            continue;
        for (int32_t channel = 0; channel < buffers.numChannels; ++channel)
            if (float* samples = buffers.channelBuffers32[channel])
                ClipChannel(samples, data.numSamples);
    }
}

} // namespace Ondrel::WrapperLib
