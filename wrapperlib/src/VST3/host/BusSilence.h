#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace Ondrel::WrapperLib {

// A bus's silence as VST 3 hosts pass it: flags, one bit per channel, or (hosts that never set them,
// as JUCE-based hosts and Qtractor do) buffers of +0.
struct BusSilence {
    // Every channel's bit of a bus with `channels` channels.
    static Steinberg::uint64 AllChannels(Steinberg::int32 channels)
    {
        return channels >= 64 ? ~Steinberg::uint64{0} : (Steinberg::uint64{1} << channels) - 1;
    }
    // The host flags every channel of the bus silent.
    static bool Flagged(const Steinberg::Vst::AudioBusBuffers& bus)
    {
        const Steinberg::uint64 all = AllChannels(bus.numChannels);
        return (bus.silenceFlags & all) == all;
    }
    // Flagged, or every one of the block's `frames` samples in every channel is +0 (a missing
    // channel counts as silent). Reads the samples only when the flags do not say it.
    static bool Silent(const Steinberg::Vst::AudioBusBuffers& bus, Steinberg::int32 frames)
    {
        if (Flagged(bus))
            return true;
        if (bus.channelBuffers32 == nullptr || frames <= 0)
            return true;
        for (Steinberg::int32 channel = 0; channel < bus.numChannels; ++channel)
            if (bus.channelBuffers32[channel] != nullptr && !HoldsPlusZero(bus.channelBuffers32[channel], frames))
                return false;
        return true;
    }

private:
    // The bits of the samples OR-ed together, 32 samples (eight vectors) at a time: a few
    // instructions per 16 samples, and a run that sounds ends the look.
    static bool HoldsPlusZero(const float* samples, Steinberg::int32 frames)
    {
        constexpr Steinberg::int32 kRun = 32;
        const __m128i zero = _mm_setzero_si128();
        Steinberg::int32 i = 0;
        for (; i + kRun <= frames; i += kRun) {
            const auto* run = reinterpret_cast<const __m128i*>(samples + i);
            const __m128i a = _mm_or_si128(_mm_loadu_si128(run + 0), _mm_loadu_si128(run + 1));
            const __m128i b = _mm_or_si128(_mm_loadu_si128(run + 2), _mm_loadu_si128(run + 3));
            const __m128i c = _mm_or_si128(_mm_loadu_si128(run + 4), _mm_loadu_si128(run + 5));
            const __m128i d = _mm_or_si128(_mm_loadu_si128(run + 6), _mm_loadu_si128(run + 7));
            const __m128i all = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(all, zero)) != 0xFFFF)
                return false;
        }
        std::uint32_t rest = 0;
        for (; i < frames; ++i) {
            std::uint32_t word = 0;
            std::memcpy(&word, samples + i, sizeof word);
            rest |= word;
        }
        return rest == 0;
    }
};

} // namespace Ondrel::WrapperLib
