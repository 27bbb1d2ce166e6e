#pragma once

#include <array>
#include <cstdint>

namespace Ondrel::WrapperLib {

// A program change reaches the controller from the host's edit-controller call, from the processor
// (the host gave it to the audio side), or both ways: each is applied once. A value that one way
// brings and the other already applied is that one's copy and is passed over; a host that uses one
// way only never meets a copy. A few values per channel are kept. Message thread only.
class ProgramChangeSides {
public:
    enum class Side : uint8_t { kHost, kProcessor };
    static constexpr int kChannels = 16;

    // Whether the value should be applied (false: the other way's copy of one applied already).
    bool Take(int channel, float value, Side side);

private:
    static constexpr int kKept = 8;
    struct Applied {
        float mValue = 0.0f;
        Side mSide = Side::kHost;
    };
    struct Channel {
        std::array<Applied, kKept> mApplied{};
        int mCount = 0;
    };
    std::array<Channel, kChannels> mChannels{};
};

} // namespace Ondrel::WrapperLib
