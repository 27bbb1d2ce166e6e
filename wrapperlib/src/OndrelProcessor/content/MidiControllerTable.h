#pragma once

#include <atomic>
#include <cstdint>

namespace Ondrel::WrapperLib {

// The controller's last values of the host's MIDI controllers: 16 channels x
// 130 controller numbers. The mixer resets it once each time playback (or an
// offline render) starts.
struct MidiControllerTable {
    static constexpr uint32_t kChannels = 16;
    static constexpr uint32_t kControllers = 130;

    struct Entry {
        float mValue = -1.0f;
        float mPrevious = -1.0f;
        int32_t mCount = 0;
        float mLow = -1.0f;
        float mHigh = -1.0f;
        int32_t mFlags = 0;
    };
    static_assert(sizeof(Entry) == 24);

    Entry mEntries[kChannels][kControllers];
    std::atomic<uint8_t> mArmed{0};

    void Reset()
    {
        for (auto& channel : mEntries)
            for (Entry& entry : channel)
                entry = Entry{};
    }
};

} // namespace Ondrel::WrapperLib
