#pragma once

#include "OndrelProcessor/plugins/SlotQueues.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <type_traits>

namespace Ondrel::WrapperLib {

// What the audio side hands the message thread of the host's MIDI controllers when their ring is
// full: the newest value of each controller (helper block entry: channel * 130 + controller) waits
// here, so the message thread never loses the last one (a host that moves every controller at
// once fills any ring). Once a controller waits here its later values replace the waiting one, so
// its values keep their order: the message thread takes these only once the ring is empty. Audio
// side: Keep, IsWaiting; message thread: TakeAll. Neither allocates nor locks.
class WaitingControllerValues {
public:
    static constexpr uint32_t kControllerCount = 16 * 130;

    bool IsWaiting(uint32_t index) const
    {
        return index < kControllerCount && mEntries[index].mWaiting.load(std::memory_order_acquire);
    }
    bool IsAnyWaiting() const { return mAnyWaiting.load(std::memory_order_acquire); }
    // The value waits (replacing a waiting one). Answers whether it replaced a value that counted as
    // handed over (HostControllerValue::mHandled): the hand-over's count then stays as it was.
    enum class Kept { kNew, kReplacedCounted, kReplacedUncounted, kRefused };
    Kept Keep(const HostControllerValue& value);
    // Each waiting value, oldest controller first; counted: it was handed over as applied.
    template <typename Visit>
    void TakeAll(Visit&& visit)
    {
        if (!mAnyWaiting.exchange(false, std::memory_order_acq_rel))
            return;
        for (Entry& entry : mEntries) {
            if (!entry.mWaiting.exchange(false, std::memory_order_acq_rel))
                continue;
            HostControllerValue value;
            bool counted = false;
            Read(entry, value, counted);
            visit(value, counted);
        }
    }

private:
    // The value as words, so that the message thread may read while the audio side writes (the
    // version tells it to read again); the audio side never waits.
    static_assert(std::is_trivially_copyable_v<HostControllerValue>);
    static constexpr size_t kWords = (sizeof(HostControllerValue) + 3) / 4;
    struct Entry {
        std::atomic<uint32_t> mVersion{0}; // odd while the audio side writes
        std::atomic<bool> mWaiting{false};
        std::atomic<bool> mCounted{false};
        std::array<std::atomic<uint32_t>, kWords> mWords{};
    };
    static void Read(const Entry& entry, HostControllerValue& value, bool& counted);

    std::array<Entry, kControllerCount> mEntries{};
    std::atomic<bool> mAnyWaiting{false};
};

} // namespace Ondrel::WrapperLib
