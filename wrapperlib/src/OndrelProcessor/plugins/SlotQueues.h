#pragma once

#include "OndrelProcessor/exchange/OndrelProcessData.h"
#include "OndrelProcessor/exchange/SignalledRing.h"
#include "OndrelProcessor/exchange/SpscRing.h"

#include <ProcessorMidiEvent.h>

#include <atomic>
#include <cstdint>

namespace Ondrel::WrapperLib {

// A data block for the engine queued from the message thread; the data is a
// heap copy the message thread frees once the audio side hands it back.
struct QueuedDataMessage {
    int32_t mParamIndex = 0;
    uint64_t mSize = 0;
    void* mData = nullptr;
};

// A value queued from the message thread, for the engine the slot held then.
struct QueuedParamValue {
    int32_t mEngineId = 0;
    int32_t mParamId = 0;
    float mValue = 0.0f;
    // The MIDI CC helper (index in slot 0's helpers) whose value the message thread applied before it
    // knew that the host gives it to the processor as well, -1 for none: dropped if the host did.
    int32_t mCaughtUpHelper = -1;
};

// A value one slot forwards to another slot's engine.
struct CrossSlotParamValue {
    int32_t mParamId = 0;
    float mValue = 0.0f;
    int32_t mSampleOffset = 0;
};

// A data block the engine reported, on its way to the message thread.
struct OutputDataMessage {
    int32_t mParamId = 0;
    uint8_t mInDataArea = 0; // 1: from the slot's data area, 0: from the heap
    uint64_t mSize = 0;
    void* mData = nullptr;
};

// A value the engine reported, on its way to the message thread.
struct OutputParamValue {
    int32_t mParamId = 0;
    int32_t mSampleOffset = 0;
    float mValue = 0.0f;
};

// A MIDI CC helper value the host gave the processor, on its way to the message thread. When the
// audio side applied it (an assigned controller, no learning), what it did comes along: the message
// thread then only follows (the controller's copy, the shown position, the pick-up display).
struct HostControllerValue {
    uint32_t mHelperId = 0;
    double mValue = 0.0;
    bool mHandled = false;  // applied or picked up on the audio side
    bool mApplied = false;  // the target now plays mResult
    bool mShow = false;     // the controller's position (mShown) is shown on the target
    uint32_t mIndex = 0;    // the helper's place in the helper block (channel * 130 + controller)
    uint32_t mTargetId = 0;
    int32_t mMode = 0;      // the assignment's pick-up mode
    float mBasis = 0.0f;    // the target's value the audio side started from
    float mShown = 0.0f;
    float mResult = 0.0f;
    bool mNumber = false;   // the data entry that completed an RPN or NRPN message: nothing to learn or show
    uint32_t mSequence = 0; // the order in which the audio side passed its values on (wraps)
    bool mOvertaken = false; // message thread: a newer applied value of the target follows in the same run
    bool mToldHost = false;  // the block's output parameter changes told the host of mResult: it hands it back
    // With mToldHost: the host's value hand-overs (VstParam::HostHandOverSequence) that had reached the
    // engine before the block; a later one of the target's is newer than mResult.
    uint64_t mHostSetsSeen = 0;
    uint64_t mBlock = 0; // with mToldHost: the block that told it (HostSetsTaken)
};

// Every queue of one slot between the message thread and the audio side.
struct SlotQueues {
    static constexpr size_t kMessageInputCapacity = 4096;
    static constexpr size_t kParamInputCapacity = 16384;
    static constexpr size_t kCrossSlotCapacity = 1792;
    static constexpr size_t kGuiMidiCapacity = 1024;
    static constexpr size_t kDeferredMidiCapacity = 1024;
    static constexpr size_t kMessageOutputCapacity = 512;
    static constexpr size_t kParamOutputCapacity = 4096;
    static constexpr size_t kDataReturnCapacity = 4096;
    static constexpr size_t kHostControllerCapacity = 2048;

    // Bits per slot in the owner's two pending words (inputs: rings the audio side takes from;
    // outputs: rings the message thread drains).
    static constexpr uint32_t kInputBitsPerSlot = 5;
    static constexpr uint32_t kOutputBitsPerSlot = 4;

    // Each ring raises its bit in the owner's word after every push.
    void Attach(std::atomic<uint32_t>& inputPending, std::atomic<uint32_t>& outputPending, uint32_t slot)
    {
        const uint32_t in = slot * kInputBitsPerSlot;
        mMessageInputQueue.Attach(inputPending, 1u << in);
        mParamInputQueue.Attach(inputPending, 1u << (in + 1));
        mCrossSlotParamQueue.Attach(inputPending, 1u << (in + 2));
        mGuiMidiQueue.Attach(inputPending, 1u << (in + 3));
        mDeferredMidiQueue.Attach(inputPending, 1u << (in + 4));
        const uint32_t out = slot * kOutputBitsPerSlot;
        mMessageOutputQueue.Attach(outputPending, 1u << out);
        mParamOutputQueue.Attach(outputPending, 1u << (out + 1));
        mDataReturnQueue.Attach(outputPending, 1u << (out + 2));
        mHostControllerQueue.Attach(outputPending, 1u << (out + 3));
    }

    SignalledRing<QueuedDataMessage, kMessageInputCapacity> mMessageInputQueue;   // message -> audio
    SignalledRing<QueuedParamValue, kParamInputCapacity> mParamInputQueue;        // message -> audio
    SignalledRing<CrossSlotParamValue, kCrossSlotCapacity> mCrossSlotParamQueue;  // other slot -> audio
    SignalledRing<Processor::ProcessorMidiEvent, kGuiMidiCapacity> mGuiMidiQueue; // message -> audio
    SignalledRing<Processor::ProcessorMidiEvent, kDeferredMidiCapacity> mDeferredMidiQueue; // audio -> next block
    SignalledRing<OutputDataMessage, kMessageOutputCapacity> mMessageOutputQueue; // audio -> message
    SignalledRing<OutputParamValue, kParamOutputCapacity> mParamOutputQueue;      // audio -> message
    SignalledRing<DataParameterChange, kDataReturnCapacity> mDataReturnQueue;     // audio -> message (to free)
    SignalledRing<HostControllerValue, kHostControllerCapacity> mHostControllerQueue; // audio -> message
};

} // namespace Ondrel::WrapperLib
