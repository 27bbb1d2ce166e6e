/*
 * Runs one audio block through up to four lanes and mixes the result into the host's bus. Process
 * tries a short path first and otherwise calls ProcessBlock, which takes the slots from the
 * manager, lets RunLanes process them, applies pending state changes and gives the slots back.
 * Lane 0 plays the active slot of part 0 and lane 3 its transition slot, while lanes 1 and 2 serve
 * the other parts. MixState carries the fade and switching state from block to block. The same
 * class measures its own time and reports load and statistics.
 */
#include "PlugInsMixer.h"

#include "OndrelProcessor/exchange/IProcessStatisticsSink.h"
#include "OndrelProcessor/content/MidiControllerTable.h"
#include "PlugInHandler.h"
#include "PlugInsManager.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "OndrelProcessor/exchange/ProcessDataWithBuffers.h"
#include "SlotWorker.h"

#include "log/CLog.h"
#include "log/PerfLoggerChannel.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Ondrel::WrapperLib {

namespace {
constexpr unsigned kBudgetedColumns = 8; // "process" to "audio wait"
constexpr int32_t kRefreshingOfflineHost = 4;
constexpr float kLoadSmoothing = 0.1f;

// A name's position is its column number, so the order has to agree with the column constants, and
// the budgeted columns have to stay in front.
const std::vector<std::string>& ColumnNames()
{
    static const std::vector<std::string> names = {
        "process", "slot0", "slot1", "slot2", "slot0'", "slot1'", "slot2'", "audio wait",
        "callback", "slot1 wait", "slot2 wait", "slot1 sleep", "slot2 sleep"};
    return names;
}

int64_t Nanoseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count();
}

// One flag for the whole process, shared by all mixers, so the warning about a full queue is
// logged once rather than per instance.
std::atomic<bool>& StatisticsWarningGiven()
{
    static std::atomic<bool> given{false};
    return given;
}
} // namespace

// The worker comes last because it receives lane 2 and this object; the columns exist by then.
PlugInsMixer::PlugInsMixer(PlugInsManager& manager, ProcessDataManager& dataManager)
    : mScratch(std::make_unique<ProcessDataWithBuffers>()),
      mDataManager(dataManager),
      mManager(manager),
      mPartBuffers(new PartBuffer[kPartBufferCount]()),
      mSilence(new float[kMaxFrames]())
{
    CreatePerformanceColumns(ColumnNames()[kProcessColumn]);
    mWorker = std::make_unique<SlotWorker>(mLanes[2], &PlugInsMixer::RunWorkerLane, this);
}

// Processing is ended first so that the slots are given back, then the worker is destroyed while
// the lanes it refers to still exist.
PlugInsMixer::~PlugInsMixer()
{
    SetProcessing(false);
    mWorker.reset();
}

void PlugInsMixer::CreatePerformanceColumns(const std::string& processName)
{
    std::vector<std::string> names = ColumnNames();
    names[kProcessColumn] = processName;
    // The old channel is destroyed before the new one is constructed; plain assignment would have
    // both alive for a moment.
    mPerformance.reset();
    mPerformance = std::make_unique<PerfLoggerChannel>(names, 0);
}

const std::string& PlugInsMixer::GetColumnName(unsigned column) const
{
    return mPerformance->GetMeasure(column).name;
}

void PlugInsMixer::Measure(unsigned column, int64_t nanoseconds)
{
    mPerformance->AddMeasure(column, nanoseconds);
}

bool PlugInsMixer::IsWorkerRunning() const
{
    return mWorker && mWorker->IsRunning();
}

// Switching on starts the worker only from the stopped state and with at least two active slots.
// Switching off returns the slots held for audio and clears the lanes, so the next block has to
// acquire them afresh. A repeated call with the same value starts or releases nothing.
void PlugInsMixer::SetProcessing(bool on)
{
    if (on) {
        if (mManager.GetActiveSlotCount() >= 2 && mProcessing == 0)
            mWorker->Start();
    } else if (mProcessing != 0) {
        if (mLanes[0].mActive != 0) {
            mManager.ReleaseActiveSlotFromAudio(0);
            mLanes[0].mActive = 0;
        }
        // Zero differs from the size of the next non-empty block, which makes Process set the
        // column budgets again.
        mLanes[0].mProcessData->mFrameCount = 0;
        if (mCallbackStart != Clock::time_point{}) {
            Measure(kCallbackColumn, Nanoseconds(Clock::now() - mCallbackStart));
            mCallbackStart = Clock::time_point{};
        }
        if (mManager.GetActiveSlotCount() >= 2) {
            // The worker is stopped before the slots it may be working on are released.
            mWorker->Stop();
            for (uint32_t part = 1; part < MixState::kPartCount; ++part)
                mManager.ReleaseActiveSlotFromAudio(part);
            for (uint32_t part = 0; part < MixState::kPartCount; ++part)
                mManager.ReleaseTransitionSlotFromAudio(part);
            for (MixerLane& lane : mLanes)
                lane.mActive = 0;
        }
    }
    mProcessing = on ? 1 : 0;
}

void PlugInsMixer::SetSampleRate(std::optional<uint32_t> maxBlockSize, float sampleRate)
{
    OLOG("init", CLog::kNotice, "PlugInsMixer : set sample rate to ", std::to_string(sampleRate));
    mSampleRate = sampleRate;
    mManager.SetUpProcessing(sampleRate, maxBlockSize);
    // The channel has no rename: the columns are made again with the new name
    // (never while Process runs).
    CreatePerformanceColumns(ColumnNames()[kProcessColumn] + "@" + std::to_string(static_cast<int64_t>(sampleRate)));
    // The output tables fall due about every 30 ms, which is roughly 1440 frames at 48000 Hz.
    mRefreshPeriod = static_cast<int32_t>(sampleRate * 0.03f);
    mRefreshCounter = 0;
}

// Gives the share of the block's playing time that was spent computing. 480 frames at 48000 Hz
// last 10 ms, so 2.5 ms of work gives 0.25. An empty block gives 0 instead of a division by zero.
float PlugInsMixer::BlockLoad(int64_t elapsedNs, float sampleRate, uint32_t frames)
{
    if (frames == 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(elapsedNs) * 1e-9 * sampleRate / frames);
}

// Returns whether either path handled the block. An oversized block is refused before any lane is
// touched, and that exit skips the load report and the statistics.
bool PlugInsMixer::Process(Steinberg::Vst::ProcessData& host, MixState& mix)
{
    const uint32_t frames = host.numSamples > 0 ? static_cast<uint32_t>(host.numSamples) : 0;
    const Clock::time_point start = Clock::now();
    // The budgets depend on the block length, so they are set when it changes rather than for each
    // block. 512 frames at 48000 Hz give 10666 whole microseconds, passed on as 10666000 ns.
    if (frames != mLanes[0].mProcessData->mFrameCount && mSampleRate > 0.0f) {
        const auto microseconds = static_cast<int64_t>(static_cast<double>(frames) * 1000000.0 / mSampleRate);
        for (unsigned column = 0; column < kBudgetedColumns; ++column)
            mPerformance->SetReferenceDuration(column, microseconds * 1000);
    }
    // This column measures from the start of one callback to the start of the next; the default
    // time point means that there is no earlier callback to measure from.
    if (mCallbackStart != Clock::time_point{})
        Measure(kCallbackColumn, Nanoseconds(start - mCallbackStart));
    mCallbackStart = start;
    if (frames > kMaxFrames) {
        OLOG("process", CLog::kError, "PlugInsMixer : the requested buffer period is too high : ", frames);
        return false;
    }
    bool result = false;
    mOutputZero = 0;
    mLastStill = 0;
    mLastStillInputUnheard = 0;
    try {
        // The full path runs only when the quiet path declines the block by returning false.
        result = ProcessQuietBlock(host, mix, frames) || ProcessBlock(host, mix, frames);
    } catch (...) {
        // Without this an exception would leave slots marked as held by audio, and the message
        // side could not get them back.
        ReleaseLaneLocks();
        throw;
    }
    const int64_t elapsed = Nanoseconds(Clock::now() - start);
    Measure(kProcessColumn, elapsed);
    ReportLoad(elapsed, frames);
    PushStatistics(host, elapsed);
    return result;
}

// Resets the table once per start of playback: mArmed stays 1 while the transport runs and returns
// to 0 when it stops. Offline rendering counts as running whatever the transport flag says.
void PlugInsMixer::ResetMidiControllerTable(const Steinberg::Vst::ProcessData& host)
{
    if (host.processContext == nullptr || mMidiControllers == nullptr)
        return;
    const bool running = host.processMode == Steinberg::Vst::kOffline ||
                         (host.processContext->state & Steinberg::Vst::ProcessContext::kPlaying) != 0;
    if (running && mMidiControllers->mArmed.load() == 0) {
        mMidiControllers->Reset();
        mMidiControllers->mArmed.store(1);
    } else if (!running) {
        mMidiControllers->mArmed.store(0);
    }
}

// Adds up frames and marks all parts due once the sum passes the period. With a period of 1440 and
// blocks of 512 the third block reaches 1536, sets the flags and leaves 96, so the remainder
// carries over and the average rate holds.
void PlugInsMixer::CountRefresh(const Steinberg::Vst::ProcessData& host, const MixState& mix, uint32_t frames)
{
    if (host.processMode == Steinberg::Vst::kOffline && mix.mHostKind != kRefreshingOfflineHost)
        return;
    mRefreshCounter += static_cast<int32_t>(frames);
    if (mRefreshPeriod <= 0 || mRefreshCounter <= mRefreshPeriod)
        return;
    std::fill(std::begin(mRefreshDue), std::end(mRefreshDue), uint8_t{1});
    // A block longer than the period needs several subtractions: 4096 goes to 2656 and then 1216,
    // yet the flags are set once.
    while (mRefreshCounter > mRefreshPeriod)
        mRefreshCounter -= mRefreshPeriod;
}

// Prepares and acquires the slots, runs the lanes, then applies state changes. Each exit after
// acquisition gives the locks back, and false means that part 0 had nothing to play.
bool PlugInsMixer::ProcessBlock(Steinberg::Vst::ProcessData& host, MixState& mix, uint32_t frames)
{
    ResetMidiControllerTable(host);
    CountRefresh(host, mix, frames);
    mWorkerLoadPeak = 0.0f;
    const uint32_t slotCount = mManager.GetActiveSlotCount();
    // One buffer is cleared for each slot beyond the first: two slots clear buffer 0, three clear
    // buffers 0 and 1. A single slot clears none.
    for (uint32_t buffer = 0; slotCount >= 2 && buffer + 2 <= slotCount && buffer < kPartBufferCount; ++buffer) {
        std::fill_n(mPartBuffers[buffer].mLeft, frames, 0.0f);
        std::fill_n(mPartBuffers[buffer].mRight, frames, 0.0f);
    }

    MixerLane& lane0 = mLanes[0];
    // The lane's active flag survives the end of a block, so a slot that ran last time counts as
    // ready without being prepared again. Switching clears the flag, because the slot's content is
    // being replaced.
    if (mix.mPartState[0] == MixState::kSwitching) {
        lane0.mActive = 0;
        PrepareSlot(host, 0, mix);
    } else if (lane0.mActive != 0) {
        mix.mPartReady[0] = 1;
    } else {
        PrepareSlot(host, 0, mix);
    }
    for (uint32_t part = 1; part < slotCount && part < MixState::kPartCount; ++part) {
        mix.mPartReady[part] = 1;
        if (mix.mPartState[part] == MixState::kSwitching)
            PrepareSlot(host, part, mix);
    }

    // While part 0 is switching its active slot stays out of the audio path, and the transition
    // slot on lane 3 plays instead.
    if (mix.mPartState[0] != MixState::kSwitching && AcquireActiveSlot(0, 0, mix)) {
        uint32_t state = SetUpSlotProcessData(host, 0, slotCount, mix);
        DispatchLaneEvents(host, 0, mix, state);
    }

    MixerLane& lane3 = mLanes[3];
    if (mix.mPartState[0] == MixState::kNormal) {
        lane3.mActive = 0;
    } else {
        if (AcquireTransitionSlot(0, 3)) {
            uint32_t state = SetUpSlotProcessData(host, 3, slotCount, mix);
            DispatchLaneEvents(host, 3, mix, state);
        }
        // With no transition processor there is nothing to fade from, so the pending trigger is
        // dropped and the fade is shortened.
        if (lane3.mActive == 0) {
            mix.mParameterTrigger = 0;
            mix.ForceFastFade(0);
        }
    }

    // Cleared before the early exits, so a block that fails cannot leave the short path open with
    // a stale handler.
    mQuietHandler = nullptr;
    if (mix.mPartState[0] == MixState::kNormal && lane0.mActive == 0) {
        mLanes[1].mActive = 0;
        mLanes[2].mActive = 0;
        lane3.mActive = 0;
        ReleaseLaneLocks();
        return false;
    }
    if (mix.mPartState[0] != MixState::kNormal && lane0.mActive == 0 && lane3.mActive == 0) {
        ReleaseLaneLocks();
        return false;
    }

    const bool laneZeroTornDown = RunLanes(host, mix, slotCount, frames);
    // This check and the table refresh use the lanes' handlers and slots, so both come before the
    // locks are released.
    mOutputZero = OutputKnownZero(host, mix, slotCount) ? 1 : 0;
    RefreshOutputTables();
    // Promotion waits until the lanes have run, so that one block is processed under one state
    // throughout; crossfading begins with the next block.
    if (mix.mPromote != 0) {
        for (int32_t& state : mix.mPartState)
            if (state == MixState::kSwitching)
                state = MixState::kCrossFading;
        mix.mPromote = 0;
    }
    ApplyParameterTrigger(mix, slotCount);
    ReleaseLaneLocks();
    // The next block may take the short path with this handler while the mix stays as it is now.
    if (laneZeroTornDown && IsQuietMix(mix, slotCount))
        mQuietHandler = lane0.mHandler;
    return true;
}

// Any doubt gives false, so the answer may miss a silent block but does not claim silence for
// output that was mixed or faded.
bool PlugInsMixer::OutputKnownZero(const Steinberg::Vst::ProcessData& host, const MixState& mix,
                                   uint32_t slotCount) const
{
    // One processor wrote straight into the host's bus, nothing was mixed in
    // and no fade scaled it.
    const MixerLane& lane = mLanes[0];
    if (slotCount >= 2 || lane.mActive == 0 || mLanes[3].mActive != 0 || mix.mPartFade[0] != MixState::kNoFade ||
        host.numOutputs <= 0 || host.outputs == nullptr || !lane.mHandler->IsLastOutputZero())
        return false;
    const OndrelProcessData& data = *lane.mProcessData;
    // The same channel table and the same channel count show that the processor's zero report
    // covers the whole first bus; a processor writing to fewer channels would say nothing about
    // the others.
    return data.mOutputs == host.outputs[0].channelBuffers32 &&
           data.mOutputCount == static_cast<uint32_t>(std::max(host.outputs[0].numChannels, 0));
}

// The other parts are processed and their buffers summed before lane 0 runs, and lane 3 is mixed
// in last. Returns what FinishLane reported for lane 0, or false if that lane did not run.
bool PlugInsMixer::RunLanes(Steinberg::Vst::ProcessData& host, MixState& mix, uint32_t slotCount, uint32_t frames)
{
    bool laneZeroTornDown = false;
    uint32_t partStates[MixState::kPartCount] = {};
    if (slotCount >= 2) {
        auto acquire = [&](uint32_t lane, uint32_t part, bool transition) {
            mLanes[lane].mPart = part;
            mLanes[lane].mTransition = transition ? 1 : 0;
            partStates[part] = AcquirePartLane(host, lane, slotCount, mix);
        };
        // A crossfading part needs both lanes, one for its active slot and one for its transition
        // slot, so the other part is not run in that block. Part 1 is looked at first if both are
        // crossfading.
        if (mix.mPartState[1] == MixState::kCrossFading) {
            acquire(2, 1, false);
            acquire(1, 1, true);
        } else if (mix.mPartState[2] == MixState::kCrossFading) {
            acquire(1, 2, false);
            acquire(2, 2, true);
        } else {
            // Without a crossfade each part has one lane, and a part that is not in the normal
            // state plays its transition slot.
            acquire(1, 1, mix.mPartState[1] != MixState::kNormal);
            acquire(2, 2, mix.mPartState[2] != MixState::kNormal);
        }
    }
    MixerLane& lane1 = mLanes[1];
    MixerLane& lane2 = mLanes[2];
    const bool useWorker = mix.mParallel != 0 && lane1.mActive != 0 && lane2.mActive != 0 && IsWorkerRunning();

    if (lane1.mActive != 0) {
        DispatchLaneEvents(host, 1, mix, partStates[lane1.mPart]);
        RunLane(lane1);
        FinishLane(host, 1, mix);
    }
    if (lane2.mActive != 0) {
        DispatchLaneEvents(host, 2, mix, partStates[lane2.mPart]);
        if (useWorker) {
            mWorker->HandOver();
            const Clock::time_point waitStart = Clock::now();
            mWorker->WaitUntilDone();
            Measure(kAudioWaitColumn, Nanoseconds(Clock::now() - waitStart));
            FinishLane(host, 2, mix);
            mWorkerLoadPeak = std::max(mWorkerLoadPeak, lane2.mWorkerLoad);
        } else {
            RunLane(lane2);
            FinishLane(host, 2, mix);
        }
    }
    // During a crossfade of part 1 or 2 its two lanes leave their sound in separate buffers, which
    // are summed into the one belonging to that part: buffer 0 for part 1, buffer 1 for part 2.
    if (mix.mPartState[0] != MixState::kCrossFading) {
        if (mix.mPartState[1] == MixState::kCrossFading)
            AddPartBuffer(1, 0, frames);
        else if (mix.mPartState[2] == MixState::kCrossFading)
            AddPartBuffer(0, 1, frames);
    }
    if (mLanes[0].mActive != 0) {
        RunLane(mLanes[0]);
        laneZeroTornDown = FinishLane(host, 0, mix);
    }
    MixerLane& lane3 = mLanes[3];
    if (lane3.mActive != 0) {
        RunLane(lane3);
        FinishLane(host, 3, mix);
        // Lane 3 is added to what is already on the host's bus, so this must follow lane 0. At
        // most the first two channels receive it; a mono bus gets the left side alone.
        if (mix.mPartState[0] == MixState::kCrossFading && host.numOutputs > 0 && host.outputs != nullptr &&
            host.outputs[0].channelBuffers32 != nullptr) {
            const Steinberg::Vst::AudioBusBuffers& bus = host.outputs[0];
            const PartBuffer& fading = mPartBuffers[2];
            if (bus.numChannels >= 1)
                for (uint32_t n = 0; n < frames; ++n)
                    bus.channelBuffers32[0][n] += fading.mLeft[n];
            if (bus.numChannels >= 2)
                for (uint32_t n = 0; n < frames; ++n)
                    bus.channelBuffers32[1][n] += fading.mRight[n];
        }
    }
    return laneZeroTornDown;
}

void PlugInsMixer::AddPartBuffer(uint32_t from, uint32_t into, uint32_t frames)
{
    const PartBuffer& source = mPartBuffers[from];
    PartBuffer& target = mPartBuffers[into];
    for (uint32_t n = 0; n < frames; ++n) {
        target.mLeft[n] += source.mLeft[n];
        target.mRight[n] += source.mRight[n];
    }
}

// A due flag is cleared only when the manager reports success, so a failed refresh is tried again
// in the next block. Lanes playing a transition slot are passed over, since the table belongs to
// the active one.
void PlugInsMixer::RefreshOutputTables()
{
    for (const MixerLane& lane : mLanes) {
        if (lane.mActive == 0 || lane.mTransition != 0 || lane.mPart >= MixState::kPartCount ||
            mRefreshDue[lane.mPart] == 0)
            continue;
        if (mManager.RefreshOutputTable(lane.mPart))
            mRefreshDue[lane.mPart] = 0;
    }
}

// Turns a pending trigger into a fast fade. Part 0 takes precedence: if it is in transition the
// other parts are left alone. While the slots are not ready the trigger stays set and is looked at
// again after the next full block.
void PlugInsMixer::ApplyParameterTrigger(MixState& mix, uint32_t slotCount)
{
    if (mix.mParameterTrigger != 1)
        return;
    if (mix.mTransitionKind != 0) {
        if (slotCount == 0) {
            OLOG("process", CLog::kError, "invalid processor slot id");
            return;
        }
        if (!AllSlotsReady(mix))
            return;
    }
    if (mix.mPartState[0] != MixState::kNormal) {
        mix.mParameterTrigger = 0;
        mix.ForceFastFade(0);
        return;
    }
    for (uint32_t part = 1; part < MixState::kPartCount; ++part) {
        if (mix.mPartState[part] != MixState::kNormal) {
            mix.mParameterTrigger = 0;
            mix.ForceFastFade(part);
        }
    }
}

void PlugInsMixer::ReleaseLaneLocks()
{
    // Lanes that name the same word release it once: a second release of a word
    // given back is a no-op, and each is an atomic write to a line the message side reads.
    uint32_t released = 0;
    // Lanes are released whether or not they are active, since the manager tolerates a word that
    // is not held.
    for (const uint32_t index : {1u, 2u, 3u, 0u}) {
        const MixerLane& lane = mLanes[index];
        if (lane.mPart >= MixState::kPartCount)
            continue;
        // Active words take the low bits and transition words the bits above them. With three
        // parts, the active word of part 1 is bit 1 and its transition word is bit 4.
        const uint32_t word = 1u << (lane.mPart + (lane.mTransition != 0 ? MixState::kPartCount : 0));
        if ((released & word) != 0)
            continue;
        released |= word;
        if (lane.mTransition != 0)
            mManager.ReleaseTransitionSlotFromAudio(lane.mPart);
        else
            mManager.ReleaseActiveSlotFromAudio(lane.mPart);
    }
}

void PlugInsMixer::ReportLoad(int64_t elapsedNs, uint32_t frames)
{
    // The larger of the two loads counts, so a heavy worker lane is not hidden by a lower figure
    // for the callback.
    const float load = std::max(BlockLoad(elapsedNs, mSampleRate, frames), mWorkerLoadPeak);
    // Each block moves the smoothed value a tenth of the way: from 0.2, a load of 0.5 gives 0.23.
    mSmoothedLoad = kLoadSmoothing * load + (1.0f - kLoadSmoothing) * mSmoothedLoad;
    mFramesCounted += static_cast<float>(frames);
    // Reports come about twice a second. At 48000 Hz the threshold is 24000 frames, reached after
    // 47 blocks of 512.
    if (mFramesCounted < mSampleRate * 0.5f)
        return;
    mFramesCounted = 0.0f;
    mLastReportedLoad = mSmoothedLoad;
    // Only an open editor shows the load: with none, the message side is not woken for it.
    if (!mManager.IsPartShown(0))
        return;
    // Not through PushOutputValue: a full queue must not mark the slot as overflowing.
    const OutputParamValue report{static_cast<int32_t>(mLoadParamId), mLoadSampleOffset, mSmoothedLoad};
    if (!mDataManager.GetQueues(0).mParamOutputQueue.Push(report))
        OLOG("parameters", CLog::kError, "No more space available in the parameter output queue");
}

void PlugInsMixer::PushStatistics(const Steinberg::Vst::ProcessData& host, int64_t elapsedNs)
{
    if (mStatistics == nullptr || !mStatistics->IsRecordingProcess())
        return;
    ProcessStatistics record;
    record.mProcessMilliseconds = static_cast<float>(static_cast<double>(elapsedNs) / 1e6);
    // An inactive lane is recorded as 0, because its stored time may stem from an earlier block.
    for (uint32_t lane = 0; lane < kLaneCount; ++lane)
        record.mLaneMicrosecondsPerFrame[lane] =
            mLanes[lane].mActive != 0 ? static_cast<float>(static_cast<double>(mLanes[lane].mTimePerFrame) / 1000.0)
                                      : 0.0f;
    record.mFrameCount = static_cast<uint16_t>(host.numSamples & 0xFFFF);
    record.mInputBusCount = static_cast<uint16_t>(host.numInputs & 0xFFFF);
    record.mSampleRate = mSampleRate;
    // The flag is exchanged only after a failed push, so successful pushes leave the shared atomic
    // alone.
    if (!mStatistics->PushProcessStatistics(record) && !StatisticsWarningGiven().exchange(true))
        OLOG("process", CLog::kWarning, "PlugInsMixer: Statistics queue is full.");
}

// Sends parameter changes to the active slots without processing audio. It tries each lock without
// waiting: a slot held elsewhere is skipped and does not get these changes from this call.
void PlugInsMixer::FlushSlotParameters(Steinberg::Vst::IParameterChanges* changes)
{
    const uint32_t slotCount = std::min(mManager.GetActiveSlotCount(), MixState::kPartCount);
    for (uint32_t slot = 0; slot < slotCount; ++slot) {
        if (!mManager.TryLockActiveSlotFromAudio(slot))
            continue;
        PlugInHandler* handler = ActiveHandler(slot);
        // A slot can be locked and still be empty or not yet initialised; it is then released
        // without sending anything.
        if (handler != nullptr && handler->IsInitialised())
            SendSlotParameters(changes, slot, *handler);
        mManager.ReleaseActiveSlotFromAudio(slot);
    }
}

} // namespace Ondrel::WrapperLib
