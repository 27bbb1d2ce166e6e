#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"

namespace Ondrel::WrapperLib {

// A bus's silence flags as VST 3 hosts and plug-ins set them: one bit per channel.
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
};

} // namespace Ondrel::WrapperLib
