#pragma once

#include "OndrelProcessor/plugins/SlotQueues.h"
#include "text/ZeroedArray.h"

#include <atomic>
#include <cstdint>
#include <type_traits>

namespace Ondrel::WrapperLib {

// What the audio side hands the message thread of the host's MIDI controllers when their ring is
// full: the newest value of each controller (helper block entry: channel * 130 + controller) waits
// here, so the message thread never loses the last one (a host that moves every controller at
// once fills any ring). Once a controller waits here its later values replace the waiting one, so
// its values keep their order: the message thread takes these only once the ring is empty. Audio
// side: Keep, IsWaiting; message thread: TakeAll. Neither allocates nor locks. The entries lie on
// zero pages, as the rings do: an instance whose ring never fills pays no page for them.
class WaitingControllerValues {
public:
    static constexpr uint32_t kControllerCount = 16 * 130;

    WaitingControllerValues();

    bool IsWaiting(uint32_t index) const
    {
        return index < kControllerCount && (State(index).load(std::memory_order_acquire) & kWaiting) != 0;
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
        for (uint32_t index = 0; index < kControllerCount; ++index) {
            // Looked at before it is written: the pages of entries that never waited stay untouched.
            if ((State(index).load(std::memory_order_acquire) & kWaiting) == 0 ||
                (State(index).fetch_and(~kWaiting, std::memory_order_acq_rel) & kWaiting) == 0)
                continue;
            HostControllerValue value;
            bool counted = false;
            Read(index, value, counted);
            visit(value, counted);
        }
    }

private:
    // An entry, as words, so that the message thread may read while the audio side writes (the
    // version tells it to read again); the audio side never waits. All zero: nothing waits.
    static_assert(std::is_trivially_copyable_v<HostControllerValue>);
    static constexpr uint32_t kValueWords = (sizeof(HostControllerValue) + 3) / 4;
    static constexpr uint32_t kVersionWord = 0; // odd while the audio side writes
    static constexpr uint32_t kStateWord = 1;   // kWaiting, kCounted
    static constexpr uint32_t kFirstValueWord = 2;
    static constexpr uint32_t kEntryWords = kFirstValueWord + kValueWords;
    static constexpr uint32_t kWaiting = 1u;
    static constexpr uint32_t kCounted = 2u;

    std::atomic_ref<uint32_t> Word(uint32_t index, uint32_t word) const
    {
        return std::atomic_ref<uint32_t>(mWords[static_cast<size_t>(index) * kEntryWords + word]);
    }
    std::atomic_ref<uint32_t> State(uint32_t index) const { return Word(index, kStateWord); }
    void Read(uint32_t index, HostControllerValue& value, bool& counted) const;

    ZeroedArray<uint32_t> mWords;
    std::atomic<bool> mAnyWaiting{false};
};

} // namespace Ondrel::WrapperLib
