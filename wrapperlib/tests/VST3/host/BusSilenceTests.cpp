// A bus is silent when the host flags every channel, or when every sample the block holds is +0: at
// every block length, one sample that is not +0 (a quiet one, -0, at the start, inside, at the end,
// in either channel) makes it sound.
#include "VST3/host/BusSilence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ondrel::WrapperLib::BusSilence;
using namespace Steinberg;
using namespace Steinberg::Vst;

struct StereoBus {
    explicit StereoBus(int32 frames) : left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames))
    {
        bus.numChannels = 2;
        bus.channelBuffers32 = channels;
    }
    std::vector<float> left, right;
    float* channels[2] = {left.data(), right.data()};
    AudioBusBuffers bus{};
};

TEST(BusSilence, ZerosAreSilentWithOrWithoutFlagsAndOneOtherSampleSounds)
{
    for (const int32 frames : {1, 7, 31, 32, 33, 63, 64, 65, 100, 441, 512, 4096}) {
        SCOPED_TRACE("block of " + std::to_string(frames));
        StereoBus zeros(frames);
        EXPECT_TRUE(BusSilence::Silent(zeros.bus, frames));
        zeros.bus.silenceFlags = 1; // one channel flagged: the samples still tell
        EXPECT_TRUE(BusSilence::Silent(zeros.bus, frames));
        for (const int32 at : {0, frames / 2, frames - 1}) {
            for (const float sample : {1e-30f, -0.0f, 0.5f}) {
                for (int channel = 0; channel < 2; ++channel) {
                    StereoBus sounding(frames);
                    (channel == 0 ? sounding.left : sounding.right)[static_cast<size_t>(at)] = sample;
                    EXPECT_FALSE(BusSilence::Silent(sounding.bus, frames)) << "sample " << sample << " at " << at;
                    sounding.bus.silenceFlags = 3; // flagged: the host's word is taken
                    EXPECT_TRUE(BusSilence::Silent(sounding.bus, frames));
                }
            }
        }
    }
}

TEST(BusSilence, AMissingChannelOrBufferCountsAsSilent)
{
    StereoBus bus(64);
    bus.right[10] = 0.5f;
    bus.channels[1] = nullptr;
    EXPECT_TRUE(BusSilence::Silent(bus.bus, 64));
    bus.bus.channelBuffers32 = nullptr;
    EXPECT_TRUE(BusSilence::Silent(bus.bus, 64));
}

} // namespace
