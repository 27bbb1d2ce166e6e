#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <atomic>
#include <cstdint>

namespace Ondrel::WrapperLib {

// Host blocks that pass an instance at rest without its audio path. After a block the engine took as a
// still run with nothing left to hand on, the next blocks the host gives nothing in (no event, no value,
// every input silent, flagged or +0 throughout, unless the engine reads none of them, the same length, tempo and play state, no queued input
// from the message side) are answered here: zeros flagged silent, the block owed. The next block that
// runs passes the owed blocks down first (PlugInsMixer::PassRestedBlocks), so the engine moves on by
// exactly the blocks the host gave. Such a block reads this object's first line alone of the instance
// (and an unflagged input's samples, where the engine reads them): the message side's queues mark their input in it
// (InputPendingWord) and the blocks' running mark lives there too. Audio thread, except Hold,
// InputPendingWord and TakeRan.
class alignas(64) RestingHostBlocks {
public:
    // The most frames owed at once (about 0.37 s at 44.1 kHz): the longest a change the message side
    // makes without a queued input (a swap, a fade, a loaded slot) waits for the audio path.
    static constexpr int32_t kMostOwedFrames = 16384;

    // True when the block was answered here (its outputs +0, flagged silent).
    bool Take(Steinberg::Vst::ProcessData& data);
    // After a block that ran: the next ones like it may pass here. With `inputUnheard` the engine
    // reads none of its audio inputs (a change to that runs a block first): theirs are not looked at.
    void Arm(const Steinberg::Vst::ProcessData& data, bool inputUnheard = false);
    // After a block that ran otherwise.
    void Disarm() { mArmed = false; }
    // Any thread (the host's set-up and activation calls): the next block runs the whole audio path.
    void Hold() { mHolds.fetch_add(1, std::memory_order_release); }
    // The word the message side's input queues set their bits in while they hold something (the data
    // manager's): a block with any set runs.
    std::atomic<uint32_t>& InputPendingWord() { return mPendingInput; }
    // Message thread: a block passed here since the last call.
    bool TakeRan() { return mRan.exchange(false); }

    int32_t OwedBlocks() const { return mOwedBlocks; }
    // The owed blocks were passed down (or can no longer be).
    void ClearOwed() { mOwedBlocks = 0; }

    // An owed block as the host gave it, less its buffers (the output bus has no channel arrays):
    // its length, process mode, output channels and the last owed block's transport (or none).
    class OwedBlock {
    public:
        explicit OwedBlock(const RestingHostBlocks& rest);
        OwedBlock(const OwedBlock&) = delete;
        OwedBlock& operator=(const OwedBlock&) = delete;
        Steinberg::Vst::ProcessData& Data() { return mData; }
        const Steinberg::Vst::ProcessData& Data() const { return mData; }

    private:
        float* mNoChannels[2] = {nullptr, nullptr};
        Steinberg::Vst::AudioBusBuffers mOutput{};
        Steinberg::Vst::ProcessData mData{};
    };

private:
    bool Matches(const Steinberg::Vst::ProcessData& data) const;
    static bool InputsSilent(const Steinberg::Vst::ProcessData& data);

    // What a block must be like to pass, and what was owed: one line.
    std::atomic<uint32_t> mPendingInput{0};
    std::atomic<uint32_t> mHolds{0};
    std::atomic<bool> mRan{false};
    bool mArmed = false;
    bool mHasContext = false;
    bool mInputUnheard = false;
    int32_t mFrames = 0;
    int32_t mOwedBlocks = 0;
    int32_t mProcessMode = 0;
    int32_t mChannels = 0;
    int32_t mInputBuses = 0;
    uint32_t mTransportState = 0; // the context's playing and tempo-valid flags
    double mTempo = 0.0;
    double mSampleRate = 0.0;
    uint32_t mHoldsSeen = 0;
    // The last owed block's transport: what the rebufferizer carries on from it.
    alignas(64) Steinberg::Vst::ProcessContext mContext{};
};

} // namespace Ondrel::WrapperLib
