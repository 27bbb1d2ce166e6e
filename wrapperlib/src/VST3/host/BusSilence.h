#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <cstdint>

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
    // Every sample's bits are 0 (BusSilence.cpp): a few instructions per 32 samples.
    static bool HoldsPlusZero(const float* samples, Steinberg::int32 frames);
};

} // namespace Ondrel::WrapperLib
