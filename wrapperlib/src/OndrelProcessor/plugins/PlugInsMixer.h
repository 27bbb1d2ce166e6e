#pragma once

#include "memory/HugePageResident.h"
#include "MixerLane.h"
#include "MixState.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Steinberg::Vst {
struct ProcessData;
class IParameterChanges;
} // namespace Steinberg::Vst

namespace Ondrel {
class PerfLoggerChannel;
}

namespace Ondrel::WrapperLib {

class BlockLineList;
class IProcessStatisticsSink;
class PlugInHandler;
class PlugInsManager;
class ProcessDataManager;
class ProcessDataWithBuffers;
class SlotWorker;
struct MidiControllerTable;

// Runs, for every host block on the host's audio thread, the processors the
// plug-ins manager holds for one plug-in instance: lets the process data
// manager convert the host's data for each of them, runs them through their
// handlers, routes the parts into the master processor, applies the fades of
// an engine switch, refreshes the engine output tables every 30 ms and reports
// its own load. With three slots, lane 2 may render on the "Slot B" worker.
class PlugInsMixer : public HugePageResident {
public:
    static constexpr uint32_t kMaxFrames = 4096;
    static constexpr uint32_t kLaneCount = 4;
    static constexpr uint32_t kPartBufferCount = 3;
    // Performance columns.
    enum Column : unsigned {
        kProcessColumn = 0,
        kAudioWaitColumn = 7,
        kCallbackColumn = 8,
        kColumnCount = 13,
    };

    PlugInsMixer(PlugInsManager& manager, ProcessDataManager& dataManager);
    ~PlugInsMixer();
    PlugInsMixer(const PlugInsMixer&) = delete;
    PlugInsMixer& operator=(const PlugInsMixer&) = delete;

    // The host's set-up and activation (never while Process runs).
    void SetProcessing(bool on);
    void SetSampleRate(std::optional<uint32_t> maxBlockSize, float sampleRate);

    // One host block (audio thread); true when processors were run.
    bool Process(Steinberg::Vst::ProcessData& host, MixState& mix);
    // The last Process call left +0 in every frame of every channel of the host's first output
    // bus, as its one processor reported (false when not known).
    bool IsLastOutputZero() const { return mOutputZero != 0; }
    // The last Process call's engine took the block as a still run that moved voice 0's resting parts
    // alone (PlugInHandler::LastStillAlone).
    bool WasLastBlockStill() const { return mLastStill != 0; }
    // With WasLastBlockStill: that engine reads none of its audio inputs (PlugInHandler::LastStillInputUnheard).
    bool LastStillHearsNoInput() const { return mLastStillInputUnheard != 0; }
    // `blocks` blocks like `rested` the host gave while the instance rested, before the block about
    // to run: each passed to lane 0's engine as a quiet block runs (the still run the last block was,
    // or the lane's usual run where the still path does not take it), with no output (the host's
    // buffers were answered with zeros already, `rested` has no channel arrays). The number passed:
    // all of them, or none where lane 0's engine no longer plays alone in a quiet mix (a swap or a
    // fade the message side began) or its slot is held.
    uint32_t PassRestedBlocks(Steinberg::Vst::ProcessData& rested, uint32_t blocks, MixState& mix);
    // Asks for the lines a block reads of the mixer, its lanes and their handlers (no effect on results).
    void Prefetch() const;
    // The lines a block reads of the mixer's performance channel (the columns of every block).
    void ListAudioLines(BlockLineList& lines) const;
    // Parameter changes of a block with no frames or no output bus.
    void FlushSlotParameters(Steinberg::Vst::IParameterChanges* changes);

    void SetStatisticsSink(IProcessStatisticsSink* sink) { mStatistics = sink; }
    void SetLoadReportParamId(uint32_t id) { mLoadParamId = id; }
    void SetMidiControllerTable(MidiControllerTable* table) { mMidiControllers = table; }

    float GetSampleRate() const { return mSampleRate; }
    float GetSmoothedLoad() const { return mSmoothedLoad; }
    float GetLastReportedLoad() const { return mLastReportedLoad; }
    int32_t GetRefreshPeriod() const { return mRefreshPeriod; }
    int32_t GetRefreshCounter() const { return mRefreshCounter; }
    bool IsRefreshDue(uint32_t part) const { return mRefreshDue[part] != 0; }
    bool IsProcessing() const { return mProcessing != 0; }
    // Blocks that took the short path of a block in which nothing came in, since construction.
    uint64_t GetQuietBlockCount() const { return mQuietBlocks; }
    // Of those, the blocks whose engine took them as still (PlugInHandler::ProcessStill).
    uint64_t GetStillBlockCount() const { return mStillBlocks; }
    // Of those, the blocks the instance rested through, passed on later (PassRestedBlocks).
    uint64_t GetRestedBlockCount() const { return mRestedBlocks; }
    bool IsWorkerRunning() const;
    const MixerLane& GetLane(uint32_t lane) const { return mLanes[lane]; }
    const std::string& GetColumnName(unsigned column) const;
    // The fraction of real time a block took (column "process"), before smoothing.
    static float BlockLoad(int64_t elapsedNs, float sampleRate, uint32_t frames);

private:
    using Clock = std::chrono::steady_clock;
    struct LanePointers {
        float* mOutputs[2] = {};
        float* mInputs[4] = {};
        float* mAux[2] = {};
    };
    struct alignas(16) PartBuffer {
        float mLeft[kMaxFrames];
        float mRight[kMaxFrames];
    };

    void CreatePerformanceColumns(const std::string& processName);
    void Measure(unsigned column, int64_t nanoseconds);
    bool ProcessBlock(Steinberg::Vst::ProcessData& host, MixState& mix, uint32_t frames);
    // The short path of a block in which nothing comes in (PlugInsMixerQuiet.cpp): one engine, no
    // transition or fade, no host event or parameter change, nothing queued for the engine. It
    // leaves everything as ProcessBlock would; false (nothing done) when the block is not such a one.
    bool ProcessQuietBlock(Steinberg::Vst::ProcessData& host, MixState& mix, uint32_t frames);
    // The quiet block's run of lane 0 (slot locked): a still run (RunStillLane) where the engine takes
    // it, else the lane's usual run with its take-down. `timed` as for RunStillLane.
    void RunQuietLane(Steinberg::Vst::ProcessData& host, uint32_t frames, MixState& mix, PlugInHandler& handler,
                      bool timed = true);
    // The quiet block's run of lane 0 (slot locked) as a still run of its engine: only the lane
    // record's length, host outputs and transport set up, then PlugInHandler::ProcessStill. False
    // (nothing done) where the host brings inputs or the engine does not take it. Without `timed`
    // the run is not measured here (the caller measures a row of them together).
    bool RunStillLane(const Steinberg::Vst::ProcessData& host, uint32_t frames, PlugInHandler& handler,
                      bool timed = true);
    void MeasureLane(MixerLane& lane, int64_t elapsed);
    // One engine in lane 0 plays alone, with no fade, transition step or parameter trigger pending.
    bool IsQuietMix(const MixState& mix, uint32_t slotCount) const;
    static bool HasHostInput(Steinberg::Vst::ProcessData& host);
    // An input bus brings audio (a bus held back as silent has no channel arrays).
    static bool HasInputAudio(const Steinberg::Vst::ProcessData& host);
    // What lane 0's engine left for the host or the message side after its run, or feedback to write.
    static bool HasLaneOutput(const OndrelProcessData& data);
    void ResetMidiControllerTable(const Steinberg::Vst::ProcessData& host);
    void CountRefresh(const Steinberg::Vst::ProcessData& host, const MixState& mix, uint32_t frames);
    // True when lane 0 ran and its process data was taken down.
    bool RunLanes(Steinberg::Vst::ProcessData& host, MixState& mix, uint32_t slotCount, uint32_t frames);
    void AcquirePartLanes(Steinberg::Vst::ProcessData& host, MixState& mix, uint32_t slotCount);
    void RefreshOutputTables();
    void ApplyParameterTrigger(MixState& mix, uint32_t slotCount);
    bool OutputKnownZero(const Steinberg::Vst::ProcessData& host, const MixState& mix, uint32_t slotCount) const;
    void ReportLoad(int64_t elapsedNs, uint32_t frames);
    void PushStatistics(const Steinberg::Vst::ProcessData& host, int64_t elapsedNs);

    // Lanes (PlugInsMixerLanes.cpp).
    void PrepareSlot(Steinberg::Vst::ProcessData& host, uint32_t slot, MixState& mix);
    bool AcquireActiveSlot(uint32_t slot, uint32_t lane, MixState& mix);
    bool AcquireTransitionSlot(uint32_t part, uint32_t lane);
    uint32_t AcquirePartLane(Steinberg::Vst::ProcessData& host, uint32_t lane, uint32_t slotCount, MixState& mix);
    uint32_t SetUpSlotProcessData(Steinberg::Vst::ProcessData& host, uint32_t lane, uint32_t slotCount,
                                  MixState& mix);
    // The lane's buffers, counts, frames and transport from its engine's description and the host's block.
    void SetUpLaneRecord(const Steinberg::Vst::ProcessData& host, uint32_t laneIndex);
    void SetUpTransport(const Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& data, int32_t version);
    static void EmptyEventAndChangeLists(OndrelProcessData& data);
    uint32_t TransitionStateOf(uint32_t lane, uint32_t slotCount, const MixState& mix) const;
    void RouteMasterInputs(uint32_t lane, uint32_t slotCount, const MixState& mix);
    void DispatchLaneEvents(Steinberg::Vst::ProcessData& host, uint32_t lane, MixState& mix,
                            uint32_t& transitionState);
    int64_t RunLane(MixerLane& lane);
    static int64_t RunWorkerLane(void* context, MixerLane& lane);
    // The lane's data taken down (false: the data manager refused, see TearDownOndrelProcessData), then its fade.
    bool FinishLane(Steinberg::Vst::ProcessData& host, uint32_t lane, MixState& mix);
    void ApplyFade(const MixerLane& lane, const MixState& mix) const;
    int SendSlotParameters(Steinberg::Vst::IParameterChanges* changes, uint32_t slot, PlugInHandler& handler);
    void ReleaseLaneLocks();
    void StartSlowFade(uint32_t part, MixState& mix) const;
    bool AllSlotsReady(const MixState& mix) const;
    PlugInHandler* ActiveHandler(uint32_t slot) const;
    void AddPartBuffer(uint32_t from, uint32_t into, uint32_t frames);

    std::unique_ptr<ProcessDataWithBuffers> mScratch;
    ProcessDataManager& mDataManager;
    PlugInsManager& mManager;
    std::unique_ptr<PartBuffer[]> mPartBuffers;
    std::unique_ptr<float[]> mSilence;
    std::array<LanePointers, kLaneCount> mPointers{};
    float mSmoothedLoad = 0.0f;
    float mFramesCounted = 0.0f;
    float mWorkerLoadPeak = 0.0f;
    std::unique_ptr<PerfLoggerChannel> mPerformance;
    IProcessStatisticsSink* mStatistics = nullptr;
    MidiControllerTable* mMidiControllers = nullptr;
    float mSampleRate = 44100.0f;
    uint32_t mLoadParamId = 0xFFFFFFFFu;
    int32_t mLoadSampleOffset = 0;
    float mLastReportedLoad = 0.0f;
    int32_t mRefreshPeriod = 1320;
    int32_t mRefreshCounter = 0;
    uint8_t mRefreshDue[MixState::kPartCount] = {};
    uint8_t mProcessing = 0;
    uint8_t mOutputZero = 0;
    uint8_t mLastStill = 0;
    uint8_t mLastStillInputUnheard = 0;
    Clock::time_point mCallbackStart{};
    // Lane 0's handler after a block that the next may follow on the short path; null otherwise.
    PlugInHandler* mQuietHandler = nullptr;
    uint64_t mQuietBlocks = 0;
    uint64_t mStillBlocks = 0;
    uint64_t mRestedBlocks = 0;
    std::array<MixerLane, kLaneCount> mLanes;
    std::unique_ptr<SlotWorker> mWorker;
};

} // namespace Ondrel::WrapperLib
