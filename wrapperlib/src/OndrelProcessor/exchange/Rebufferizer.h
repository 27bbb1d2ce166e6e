#pragma once

#include "ProcessDataWithBuffers.h"
#include "text/ZeroedArray.h"

#include <ProcessorInfo.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace Ondrel::WrapperLib {

// Cuts host blocks of any size into the engine's fixed blocks and back.
// Inputs, side-chain audio, parameter automation and MIDI of the host block are
// gathered into a fixed block of its own; once it is full the block callback
// runs the engine on it, and its output reaches the host one fixed block later
// (without delay in the aligned mode: constant host blocks that are whole
// multiples of the fixed block). Whole fixed blocks that receive nothing
// after the first can go to the engine in one call (a run), when the caller
// offers a run callback. Audio thread only: Process allocates nothing and
// takes no lock.
class Rebufferizer {
public:
    static constexpr uint32_t kChannelCapacity = 4096;    // frames per channel buffer
    static constexpr uint32_t kMaxBlockSize = kChannelCapacity - 1;
    static constexpr uint32_t kParameterMemoryCapacity = 16384;
    static constexpr uint32_t kIndexedIds = 16384;

    // The engine takes a fixed block's values and events at the block's start: an event (a MIDI
    // event, an automation point) reaches the first fixed block that starts at or after its frame,
    // never one that started before it. Automation is the host's curve through its points, read at
    // each fixed block's start; a point whose value is kHold keeps the curve at the value before it
    // up to its frame (a jump there: a controller's step), where the next point takes over.
    static constexpr float kHold = std::numeric_limits<float>::quiet_NaN();

    // Present value of a parameter in the engine (id with the id base included).
    using ValueCallback = float (*)(void* context, uint32_t parameterId);
    // Runs the engine on one fixed block.
    using BlockCallback = bool (*)(void* context, OndrelProcessData& block);
    // Runs the engine on `blocks` fixed blocks laid end to end in the block's
    // buffers; the parameter changes and MIDI events belong to the first.
    using RunCallback = bool (*)(void* context, OndrelProcessData& block, uint32_t blocks);

    Rebufferizer();
    virtual ~Rebufferizer();
    Rebufferizer(const Rebufferizer&) = delete;
    Rebufferizer& operator=(const Rebufferizer&) = delete;

    bool Init(const Processor::Info_V6& info, uint32_t idBase);

    // With a run callback, whole fixed blocks that receive nothing after the
    // first (no automation, no MIDI event) go to the engine in one call.
    bool Process(OndrelProcessData& host, ValueCallback valueCallback, void* valueContext,
                 BlockCallback blockCallback, void* blockContext, RunCallback runCallback = nullptr);

    // Process for a host block that brings nothing (no value, MIDI, input or
    // feedback) while nothing is gathered, remembered or pending and the
    // output begun holds +0, of any length: the fixed blocks that end in it
    // (none, one or many) go to `still` in one call, with no output channel,
    // which may refuse them (false); else the host's output is cleared and the
    // rebufferizer left exactly as Process leaves it after such a block,
    // without its per-block passes. False, with nothing changed but what the
    // next call sets again, when the block is not such a one or `still`
    // refused it.
    bool AdvanceStill(OndrelProcessData& host, RunCallback still, void* context);

    // The engine's fixed block size; 0 and sizes above kMaxBlockSize are refused
    // (a block of 0 frames would never fill). Restarts the fixed block.
    bool SetBlockSize(uint32_t blockSize);
    // A host block size every later call promises to use (below 4096), or none.
    bool SetFixedHostBlockSize(std::optional<uint32_t> hostBlockSize);
    // Silences the carried output and restarts the fixed block.
    void ResetProcessing();
    // Silences the carried output; the fixed block goes on where it stands, so the engine's blocks
    // keep their places on the host's frames (a preset loaded while playing: a note lands in the
    // same block as on an instance that had the preset from its start).
    void SilenceCarriedOutput();
    void ClearFirstBlockFlag() { mFirstBlock = false; }
    // The most fixed blocks handed to the run callback at once (1: one block per call).
    void SetMaxRunLength(uint32_t blocks) { mMaxRunLength = std::max<uint32_t>(blocks, 1); }

    const Processor::Info_V6& GetInfo() const { return mInfo; }
    uint32_t GetBlockSize() const { return static_cast<uint32_t>(mInfo.mLatency); }
    uint32_t GetIdBase() const { return mIdBase; }
    uint32_t GetFillPosition() const { return mFillPosition; }
    bool IsFirstBlock() const { return mFirstBlock; }
    bool HasFixedHostBlockSize() const { return mFixedHostSize; }
    uint32_t GetExpectedHostBlockSize() const { return mExpectedHostBlockSize; }
    uint32_t GetBlocksProcessedInLastCall() const { return mBlocksThisCall; }
    // Fixed blocks begun since the start (the clock the parameter memory ages by).
    uint64_t GetBlockCounter() const { return mBlockCounter; }
    uint32_t GetParameterMemorySize() const { return mMemoryCount; }
    uint32_t GetMaxRunLength() const { return mMaxRunLength; }
    // The last Process call wrote +0 to every frame of every host output
    // channel, and the engine (through a zero-aware callback) said so: nothing
    // was copied for them, each channel was cleared once.
    bool IsLastOutputZero() const { return mLastOutputZero; }

private:
    struct ChannelGroup {
        std::vector<ZeroedArray<float>> mBuffers;
        std::vector<float*> mPointers;
        // Per channel: every frame from here to the end holds +0 (the buffers start from zero pages).
        std::vector<uint32_t> mZeroFrom;
        // The same for every channel at once (the largest of mZeroFrom): a block that writes no
        // channel reads none of the records above.
        uint32_t mAllZeroFrom = 0;
        void Resize(uint32_t count);
        void Clear();
        float** Pointers() { return mPointers.empty() ? nullptr : mPointers.data(); }
    };

    // The last evaluated value of an automated parameter.
    struct MemoryEntry {
        uint32_t mId;
        int32_t mPosition;
        float mValue;
        // Evaluated after the last fixed block's start of a call: the next fixed block's start
        // owes it to the engine (a call that moves the parameter again reads it there itself).
        uint8_t mOwed;
        uint64_t mStamp; // block counter when written
    };

    // Where one evaluation of the automation looks and writes.
    struct PassPoint {
        int64_t mQuery;   // host frame evaluated
        int64_t mRoom;    // frames the segment covers
        int32_t mOutput;  // fixed-block position written
        int64_t mShift;   // shift of a reference lying at or after the query
    };

    struct CallState;

    void RestartFixedBlock();
    bool CheckChannels(const OndrelProcessData& host) const;
    void SetUpRecords(const OndrelProcessData& host, CallState& call);
    void SetUpRecord(ProcessDataWithBuffers& record, const OndrelProcessData& host);
    void StartFixedBlockTransport(const CallState& call, uint32_t hostPosition);
    void AgeMemory(const CallState& call);
    void CopyInputs(const CallState& call, uint32_t hostPosition, uint32_t frames);
    void GatherMidi(const CallState& call, uint32_t hostPosition, uint32_t frames);
    void Deliver(ProcessDataWithBuffers& record, OndrelProcessData& host, uint32_t hostPosition, uint32_t frames,
                 bool consume);
    void DeliverAudio(const ProcessDataWithBuffers& record, OndrelProcessData& host, uint32_t from,
                      uint32_t hostPosition, uint32_t frames);
    void FlushHostZeros(OndrelProcessData& host);
    void DeliverRecordEvents(ProcessDataWithBuffers& record, OndrelProcessData& host, uint32_t hostPosition,
                             uint32_t frames, bool consume);
    static bool HasEventsToDeliver(const ProcessDataWithBuffers& record, const OndrelProcessData& host);
    // The call's tempo, play state, musical rate and start position, from the host's record.
    static void TakeCallTransport(const OndrelProcessData& host, CallState& call);
    CallState MakeCallState(OndrelProcessData& host, ValueCallback valueCallback, void* valueContext,
                            BlockCallback blockCallback, void* blockContext, RunCallback runCallback) const;
    void RunFixedBlock(CallState& call, uint32_t hostPosition, uint32_t blocks = 1);
    // AdvanceStill's call of the still callback on `blocks` blocks from the fill position.
    bool RunStillBlocks(const CallState& call, uint32_t blocks);
    // What RunFixedBlock sets in the block record before the engine's call.
    void PrepareFixedBlocks(const CallState& call, uint32_t hostPosition, uint32_t blocks);
    uint32_t RunLength(const CallState& call, uint32_t hostPosition, uint32_t remaining) const;
    void ProcessRun(CallState& call, uint32_t hostPosition, uint32_t blocks);
    void MoveOutputToPending();
    void ClearBlockOutputEvents();

    void BlockPass(const CallState& call, uint32_t hostPosition, uint32_t room);
    // owe: the values written wait for the next fixed block's start (EmitOwedValues).
    void MemoryPass(const CallState& call, const PassPoint& point, bool owe = false);
    PassPoint MemoryPassPoint(const CallState& call, uint32_t position, uint32_t segment) const;
    template <typename Visit>
    void ForEachGroup(const CallState& call, Visit&& visit);
    template <typename Emit>
    void EvaluateGroup(const CallState& call, const ParameterPacket* first, const ParameterPacket* end,
                       const PassPoint& point, bool blockPass, Emit&& emit);
    bool HostHasPoints(const CallState& call, uint32_t id);
    // At a fixed block's start: the owed values of the parameters this call does not move.
    void EmitOwedValues(const CallState& call);
    // The events gathered for the next fixed block go to the block record, at its start.
    void TakeCarriedMidi();
    const ParameterPacket* FindBlockChange(uint32_t id) const;
    MemoryEntry* FindMemoryEntry(uint32_t id, uint32_t limit);
    void AppendMemory(uint32_t id, int32_t position, float value, uint64_t stamp);
    void RemoveExpiredMemory();
    bool EmitBlockChange(uint32_t id, int32_t position, float value);

    Processor::Info_V6 mInfo;
    ChannelGroup mInputs;
    ChannelGroup mAuxInputs;
    ChannelGroup mOutputs;
    ChannelGroup mFeedback;
    // Null output channels: what a still run is handed.
    std::vector<float*> mNoOutputs;
    ProcessDataWithBuffers mBlockData;
    ProcessDataWithBuffers mPendingData;
    // Both from zero pages: only the entries below the count are read, and
    // the index is read where it was written or as zero, so a handler whose
    // automation never reaches them touches none of their ~110 pages.
    ZeroedArray<MemoryEntry> mMemory;
    // Entry position + 1 (0: none) of each id below kIndexedIds, for look-ups without a search.
    ZeroedArray<uint32_t> mMemoryIndex;
    uint32_t mMemoryCount = 0;
    uint32_t mOwedCount = 0;
    // MIDI events whose frame lies inside the fixed block being gathered: they go to the next one
    // (their bytes, on zero pages: none is paid for until events are carried).
    ZeroedArray<std::byte> mCarriedMidi;
    uint32_t mCarriedMidiCount = 0;
    uint32_t mMemorySearchStart = 0;
    uint32_t mHostSearchStart = 0;
    uint32_t mFillPosition = 0;
    uint32_t mIdBase = 0;
    float mCarriedTempo = 0.0f;
    float mCarriedPosition = 0.0f;
    uint8_t mCarriedPlaying = 0;
    bool mFirstBlock = false;
    uint32_t mExpectedHostBlockSize = 0;
    bool mFixedHostSize = false;
    uint32_t mBlocksThisCall = 0;
    uint32_t mMaxRunLength = kChannelCapacity;
    // 64 bits: a 32-bit counter of 44-frame blocks wraps after weeks of running.
    uint64_t mBlockCounter = 1;
    uint64_t mExpiryMark = 0;
    // Every output channel buffer holds +0 over its first this many frames.
    uint32_t mOutputZeroFrames = 0;
    // This call's host frames [begin, end) still to be cleared in every host
    // output channel; the frames delivered as +0 so far, and whether any were not.
    uint32_t mHostZeroBegin = 0;
    uint32_t mHostZeroEnd = 0;
    uint32_t mHostZeroFrames = 0;
    bool mDeliveredSound = false;
    bool mLastOutputZero = false;
};

} // namespace Ondrel::WrapperLib
