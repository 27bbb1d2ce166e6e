#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"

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
    // The bits of the samples OR-ed together, a run at a time: the loop vectorises and a run that
    // sounds ends the look early.
    static bool HoldsPlusZero(const float* samples, Steinberg::int32 frames)
    {
        constexpr Steinberg::int32 kRun = 64;
        for (Steinberg::int32 start = 0; start < frames; start += kRun) {
            const Steinberg::int32 end = frames - start < kRun ? frames : start + kRun;
            std::uint32_t bits = 0;
            for (Steinberg::int32 i = start; i < end; ++i) {
                std::uint32_t word = 0;
                std::memcpy(&word, samples + i, sizeof word);
                bits |= word;
            }
            if (bits != 0)
                return false;
        }
        return true;
    }
};

} // namespace Ondrel::WrapperLib
