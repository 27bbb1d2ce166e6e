#pragma once

#include "text/ZeroedArray.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Ondrel::WrapperLib {

// Part 0's parameters as blocks took the host's values of them: the newest value and the block that
// took it, beside the block whose applied controller value the edit controller told the host as an
// edit before the host handed it back (a report taken in the host's turn). A host that set a value
// before that block may hand it to the edit controller only after the edit (JUCE's dispatcher keeps
// what a worker thread set until its timer, and an edit from the host's own thread leaves that
// entry): such a hand-over is older than the value the host heard of since, not a set of its own.
// Audio side: NoteHostValue, NoteBlock (no allocation, no lock); message thread: the rest.
class HostSetsTaken {
public:
    static constexpr uint32_t kIds = 4096;

    HostSetsTaken();

    // A block begins (slot 0's): answers its number, counted from 1.
    uint64_t NoteBlock();
    void NoteHostValue(uint32_t id, float value);

    // The edit controller told the host of id's value applied in block (the report's edit).
    void NoteReportTold(uint32_t id, uint64_t block);
    // Whether value handed over for id is one the host set before the report last told it of a newer one.
    bool IsOlderThanReport(uint32_t id, float value) const;
    // Whether a block after block took a host value of id other than the one before it, or the same
    // one after a block without it: the host set the parameter since (a host playing an unchanged lane
    // every block sets nothing new).
    bool ChangedSince(uint32_t id, uint64_t block) const;

    // Whether a hand-over of value for id comes after a report's edit told the host another value while no
    // block since took a host value of id other than the told one: a worker's set that waited in JUCE's
    // dispatcher while the edit replaced it in the host's copy, or a new set. Such a hand-over is taken,
    // and doubted (NoteDoubtful) until the host's blocks tell which.
    bool FollowsReportUnseen(uint32_t id, float value, float told) const;
    // held: the parameter's value once it took the hand-over; one that moved since is settled by
    // whatever moved it, and its doubt ends unsettled.
    void NoteDoubtful(uint32_t id, float value, float told, float held);
    // Every doubt ends unsettled (a state or preset set the values since).
    void ForgetDoubtful()
    {
        mDoubtful.clear();
        mAnyDoubtful.store(false, std::memory_order_release);
    }
    // Any thread (a block that begins while one is doubted wakes the message thread to settle it).
    bool HasDoubtful() const { return mAnyDoubtful.load(std::memory_order_acquire); }
    // The doubted hand-overs the blocks since settle: a block took the value (a set of the host's), took
    // another (the host's copy: undo(id, it, held)), or kSettlingBlocks blocks took none (the host holds
    // the told value: undo(id, told, held)).
    template <typename Undo>
    void SettleDoubtful(Undo&& undo)
    {
        const uint64_t now = CurrentBlock();
        for (size_t index = 0; index < mDoubtful.size();) {
            const Doubtful& doubtful = mDoubtful[index];
            const uint64_t taken = Taken(doubtful.mId);
            const uint64_t since = doubtful.mBlock & kBlockMask;
            // The block under way at the hand-over may take its values after it, and the block begun
            // next may carry what the host read for it before it; what the host holds then comes in
            // the block after: the newest value of these tells once that one ended too.
            const bool takenSince = taken != 0 && (taken >> 32) >= since;
            if (now < since + kJudgingBlocks || (!takenSince && now < since + kSettlingBlocks)) {
                ++index;
                continue;
            }
            if (takenSince && static_cast<uint32_t>(taken) == doubtful.mBits) {
                mDoubtful.erase(mDoubtful.begin() + static_cast<std::ptrdiff_t>(index));
                continue;
            }
            const uint32_t id = doubtful.mId;
            const float value = takenSince ? FloatOf(static_cast<uint32_t>(taken)) : doubtful.mTold;
            const float held = doubtful.mHeld;
            mDoubtful.erase(mDoubtful.begin() + static_cast<std::ptrdiff_t>(index));
            undo(id, value, held);
        }
        mAnyDoubtful.store(!mDoubtful.empty(), std::memory_order_release);
    }

private:
    static constexpr uint64_t kBlockMask = 0xFFFFFFFFu;
    // The blocks a host has to send the processor what it handed over (its next block, or a few later).
    static constexpr uint64_t kSettlingBlocks = 4;
    // The blocks begun after a hand-over before the newest value a block took tells what the host holds.
    static constexpr uint64_t kJudgingBlocks = 3;
    struct Doubtful {
        uint32_t mId = 0;
        uint32_t mBits = 0;
        float mTold = 0.0f;
        float mHeld = 0.0f;
        uint64_t mBlock = 0; // the block begun when the hand-over came
    };
    uint64_t CurrentBlock() const;
    uint64_t Taken(uint32_t id) const;
    static float FloatOf(uint32_t bits);

    uint64_t mBlock = 0; // audio side writes, the message thread reads
    // The host value's float bits in the low half, the block that took it in the high half.
    ZeroedArray<uint64_t> mTaken;
    // The block that took a set of the host's (a value other than the one before, or after a gap), per parameter.
    ZeroedArray<uint64_t> mChanged;
    // The block of the report told last, per parameter (message thread).
    ZeroedArray<uint64_t> mReportTold;
    std::vector<Doubtful> mDoubtful; // message thread
    std::atomic<bool> mAnyDoubtful{false};
};

} // namespace Ondrel::WrapperLib
