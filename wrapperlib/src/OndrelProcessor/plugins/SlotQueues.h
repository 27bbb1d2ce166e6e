#pragma once

#include "OndrelProcessor/exchange/OndrelProcessData.h"
#include "OndrelProcessor/exchange/SpscRing.h"

#include <ProcessorMidiEvent.h>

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

// A MIDI CC helper value the host gave the processor only, on its way to the message thread.
struct HostControllerValue {
    uint32_t mHelperId = 0;
    double mValue = 0.0;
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

    SpscRing<QueuedDataMessage, kMessageInputCapacity> mMessageInputQueue;   // message -> audio
    SpscRing<QueuedParamValue, kParamInputCapacity> mParamInputQueue;        // message -> audio
    SpscRing<CrossSlotParamValue, kCrossSlotCapacity> mCrossSlotParamQueue;  // other slot -> audio
    SpscRing<Processor::ProcessorMidiEvent, kGuiMidiCapacity> mGuiMidiQueue; // message -> audio
    SpscRing<Processor::ProcessorMidiEvent, kDeferredMidiCapacity> mDeferredMidiQueue; // audio -> next block
    SpscRing<OutputDataMessage, kMessageOutputCapacity> mMessageOutputQueue; // audio -> message
    SpscRing<OutputParamValue, kParamOutputCapacity> mParamOutputQueue;      // audio -> message
    SpscRing<DataParameterChange, kDataReturnCapacity> mDataReturnQueue;     // audio -> message (to free)
    SpscRing<HostControllerValue, kHostControllerCapacity> mHostControllerQueue; // audio -> message

    // Asks for the index lines of every ring (a block of the slot's engine checks them all), or of the
    // rings the audio side fills (a block checks those of every slot).
    void Prefetch() const
    {
        mMessageInputQueue.Prefetch();
        mParamInputQueue.Prefetch();
        mCrossSlotParamQueue.Prefetch();
        mGuiMidiQueue.Prefetch();
        mDeferredMidiQueue.Prefetch();
        mHostControllerQueue.Prefetch();
        PrefetchOutputs();
    }
    void PrefetchOutputs() const
    {
        mMessageOutputQueue.Prefetch();
        mParamOutputQueue.Prefetch();
        mDataReturnQueue.Prefetch();
    }
};

} // namespace Ondrel::WrapperLib
