// The mixer's lanes: slot preparation, lock acquisition, process data set-up,
// event dispatch, the engine call and the fades.
#include "OndrelProcessor/content/MidiMessageKinds.h"
#include "PlugInHandler.h"
#include "PlugInsManager.h"
#include "PlugInsMixer.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "OndrelProcessor/exchange/ProcessDataWithBuffers.h"

#include "log/CLog.h"

#include <IProcessor.h>

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::WrapperLib {

namespace {
// Lowest interface version whose processor is cast to IProcessor_V7 for LoadingTick; PrepareSlot
// checks it before the cast.
constexpr int32_t kLoadingTickVersion = 7;

// Only the count is reset. The records array stays attached and keeps its old contents, so readers
// must stop at mCount, and appending starts again at index 0.
template <typename Record>
void Empty(ProcessDataList<Record>& list)
{
    list.mCount = 0;
}

} // namespace

void PlugInsMixer::EmptyEventAndChangeLists(OndrelProcessData& data)
{
    Empty(data.mMidiEvents);
    Empty(data.mParameterChanges);
    Empty(data.mDataParameterChanges);
    Empty(data.mOutputParameterChanges);
    Empty(data.mOutputDataParameters);
    Empty(data.mOutputMidiEvents);
}

namespace {
// A guard that gives back lock A of a slot, also when an exception leaves.
class ActiveSlotRelease {
public:
    ActiveSlotRelease(PlugInsManager& manager, uint32_t slot) : mManager(manager), mSlot(slot) {}
    ~ActiveSlotRelease() { mManager.ReleaseActiveSlotFromAudio(mSlot); }
    ActiveSlotRelease(const ActiveSlotRelease&) = delete;
    ActiveSlotRelease& operator=(const ActiveSlotRelease&) = delete;

private:
    PlugInsManager& mManager;
    uint32_t mSlot;
};
} // namespace

// Returns null, with a log entry, for a slot beyond the active count, so callers test the result
// before use. PrepareSlot and AcquireActiveSlot call it while they hold the slot's lock.
PlugInHandler* PlugInsMixer::ActiveHandler(uint32_t slot) const
{
    if (slot >= mManager.GetActiveSlotCount()) {
        OLOG("process", CLog::kError, "invalid processor slot id");
        return nullptr;
    }
    return mManager.GetSlotHandler(slot);
}

// Reads the ready flags that PrepareSlot and AcquireActiveSlot wrote, so its answer is only as
// fresh as their last run. The count is capped at kPartCount to stay inside mPartReady. With no
// active slot, or no handler in slot 0, the answer is false.
bool PlugInsMixer::AllSlotsReady(const MixState& mix) const
{
    const uint32_t count = std::min(mManager.GetActiveSlotCount(), MixState::kPartCount);
    for (uint32_t slot = 0; slot < count; ++slot)
        if (mix.mPartReady[slot] == 0)
            return false;
    return count > 0 && mManager.GetSlotHandler(0) != nullptr;
}

// Holds the slot's lock only for the length of this call; a lane that will render the slot takes
// it again in AcquireActiveSlot. A slot that cannot be locked now counts as neither ready nor
// loading, and its parameter changes are not sent here.
void PlugInsMixer::PrepareSlot(Steinberg::Vst::ProcessData& host, uint32_t slot, MixState& mix)
{
    if (!mManager.TryLockActiveSlotFromAudio(slot)) {
        mix.mPartReady[slot] = 0;
        mix.mPartLoading[slot] = 0;
        return;
    }
    const ActiveSlotRelease release(mManager, slot);
    bool loading = false;
    PlugInHandler* handler = ActiveHandler(slot);
    if (handler != nullptr && handler->IsInitialised()) {
        Steinberg::Vst::IParameterChanges* changes = host.inputParameterChanges;
        if (changes != nullptr && changes->getParameterCount() > 0) {
            const int result = SendSlotParameters(changes, slot, *handler);
            // A 1 already in the trigger survives the slots that follow; any other value is
            // replaced by this slot's result. With results 1 then 0 for two slots, the trigger
            // ends as 1.
            mix.mParameterTrigger = (mix.mParameterTrigger == 1 || result == 1) ? 1 : result;
        }
        loading = handler->UpdateAsyncLoadState();
        // The version test has to come first: the static_cast is unchecked, and LoadingTick is
        // reached through the version 7 interface.
        if (loading && handler->GetProcessorInfo().mInterfaceVersion >= kLoadingTickVersion)
            static_cast<Processor::IProcessor_V7*>(handler->GetProcessor())->LoadingTick();
    }
    mix.mPartLoading[slot] = loading ? 1 : 0;
    // While mWaitForLoading is 0, a slot that is still loading counts as ready. A locked slot
    // without an initialised handler also ends up ready, because nothing is loading in it;
    // AllSlotsReady tests slot 0's handler separately.
    mix.mPartReady[slot] = (mix.mWaitForLoading == 0 || !loading) ? 1 : 0;
}

// On true the slot's lock stays held, so that the handler cannot be used without it during the
// lane's run; on false no lock is left behind. mPartReady records only whether the lock was
// obtained, so it can be 1 for a lane that stays inactive.
bool PlugInsMixer::AcquireActiveSlot(uint32_t slot, uint32_t laneIndex, MixState& mix)
{
    MixerLane& lane = mLanes[laneIndex];
    const bool locked = mManager.TryLockActiveSlotFromAudio(slot);
    mix.mPartReady[slot] = locked ? 1 : 0;
    mix.mPartLoading[slot] = 0;
    // Cleared before the early return, so a lane whose slot is locked elsewhere does not look
    // active with the handler of an earlier block.
    lane.mActive = 0;
    if (!locked)
        return false;
    lane.mPart = slot;
    lane.mTransition = 0;
    lane.mHandler = ActiveHandler(slot);
    lane.mActive = lane.mHandler != nullptr && lane.mHandler->IsInitialised() ? 1 : 0;
    if (lane.mActive != 0) {
        lane.mHandler->Prefetch(); // the handler's and its engine's lines, while the block's set-up runs
        mix.mPartLoading[slot] = lane.mHandler->UpdateAsyncLoadState() ? 1 : 0;
    } else {
        mManager.ReleaseActiveSlotFromAudio(slot);
    }
    return lane.mActive != 0;
}

// The counterpart of AcquireActiveSlot for the transition slots, with the same lock rule: held
// after true, given back before false. It leaves the mix's ready and loading flags alone, since
// those describe the active slots.
bool PlugInsMixer::AcquireTransitionSlot(uint32_t part, uint32_t laneIndex)
{
    MixerLane& lane = mLanes[laneIndex];
    lane.mActive = 0;
    if (!mManager.TryLockTransitionSlotFromAudio(part))
        return false;
    lane.mPart = part;
    lane.mTransition = 1;
    if (part >= mManager.GetTransitionSlots().size()) {
        OLOG("process", CLog::kError, "invalid processor slot id");
        lane.mHandler = nullptr;
    } else {
        lane.mHandler = mManager.GetTransitionSlotHandler(part);
    }
    lane.mActive = lane.mHandler != nullptr && lane.mHandler->IsInitialised() ? 1 : 0;
    if (lane.mActive == 0)
        mManager.ReleaseTransitionSlotFromAudio(part);
    return lane.mActive != 0;
}

// The caller must have set the lane's mPart and mTransition, which choose the kind of slot to
// lock. A return of 0 means either that no slot was acquired or that the transition state is 0;
// lane.mActive tells the two apart.
uint32_t PlugInsMixer::AcquirePartLane(Steinberg::Vst::ProcessData& host, uint32_t laneIndex, uint32_t slotCount,
                                       MixState& mix)
{
    MixerLane& lane = mLanes[laneIndex];
    const uint32_t part = lane.mPart;
    if (lane.mTransition == 0)
        return AcquireActiveSlot(part, laneIndex, mix) ? SetUpSlotProcessData(host, laneIndex, slotCount, mix) : 0;
    if (AcquireTransitionSlot(part, laneIndex))
        return SetUpSlotProcessData(host, laneIndex, slotCount, mix);
    // With no transition slot to run, the part's fade is put straight at its end: a gain of 0
    // makes ApplyFade write zeros. During a transition this waits until all active slots are
    // ready.
    bool silence = mix.mTransitionKind == 0;
    if (!silence) {
        if (slotCount == 0)
            OLOG("process", CLog::kError, "invalid processor slot id");
        else
            silence = AllSlotsReady(mix);
    }
    if (silence) {
        mix.mPartFade[part] = MixState::kFastFade;
        mix.mPartGain[part] = 0.0f;
    }
    return 0;
}

// Interface version 3 and above gets the mTransport block and the musical position as well as the
// single fields; older versions get the single fields alone.
void PlugInsMixer::SetUpTransport(const Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& data,
                                  int32_t version)
{
    using Steinberg::Vst::ProcessContext;
    const bool block = version >= 3;
    // Starts from the record's own values, so sample rate, tempo and playing state carry over from
    // before when the host gives no process context.
    ProcessTransportBlock values{data.mOffline, data.mSampleRate, data.mTempo, data.mPlaying};
    if (block)
        values = data.mTransport;
    if (const ProcessContext* context = host.processContext) {
        values.mSampleRate = static_cast<float>(context->sampleRate);
        values.mTempo = (context->state & ProcessContext::kTempoValid) != 0 ? static_cast<float>(context->tempo)
                                                                            : 120.0f;
        values.mPlaying = (context->state & ProcessContext::kPlaying) != 0 ? 1 : 0;
        if (block) {
            // The host's musical time counts as known only if the tempo is valid too. Otherwise,
            // while playing, the position is worked out from samples: 88200 samples at 120 BPM and
            // 44100 Hz give 88200 * 120 / (60 * 44100) = 4 quarter notes.
            const bool musicKnown = (context->state & ProcessContext::kTempoValid) != 0 &&
                                    (context->state & ProcessContext::kProjectTimeMusicValid) != 0;
            if (values.mPlaying != 0 && !musicKnown)
                data.mMusicalPosition = static_cast<float>(context->projectTimeSamples) * values.mTempo /
                                        (60.0f * values.mSampleRate);
            else
                data.mMusicalPosition = static_cast<float>(context->projectTimeMusic);
        }
    }
    // Taken from the process mode rather than the context, so it is refreshed even without a
    // context. Every mode other than kOffline gives 0.
    values.mOffline = host.processMode == Steinberg::Vst::kOffline ? 1 : 0;
    if (block)
        data.mTransport = values;
    data.mOffline = values.mOffline;
    data.mSampleRate = values.mSampleRate;
    data.mTempo = values.mTempo;
    data.mPlaying = values.mPlaying;
}

// Gives 0 for an active slot's lane, outside a transition, or while a needed slot is not ready.
// Kind 1 gives 1 until part 0 or the lane's own part starts to fade, then 2. Other kinds give 1
// while the part is switching and 3 in any other part state. DispatchLaneEvents acts on these
// numbers.
uint32_t PlugInsMixer::TransitionStateOf(uint32_t laneIndex, uint32_t /*slotCount*/, const MixState& mix) const
{
    const MixerLane& lane = mLanes[laneIndex];
    const int32_t state = mix.mPartState[lane.mPart];
    if (lane.mTransition == 0 || mix.mTransitionKind == 0)
        return 0;
    const bool ready = AllSlotsReady(mix);
    if (state == MixState::kSwitching && !ready)
        return 0;
    if (mix.mTransitionKind == 1) {
        if (!ready)
            return 0;
        return mix.mPartFade[0] != MixState::kNoFade || mix.mPartFade[lane.mPart] != MixState::kNoFade ? 2 : 1;
    }
    return state != MixState::kSwitching ? 3 : 1;
}

// Needs lane.mHandler set, as the counts come from its processor's info. Auxiliary inputs and MIDI
// output slots are filled in only from interface versions 4 and 5 on; for older engines those
// fields are left as they are.
void PlugInsMixer::SetUpLaneRecord(const Steinberg::Vst::ProcessData& host, uint32_t laneIndex)
{
    MixerLane& lane = mLanes[laneIndex];
    ProcessDataWithBuffers& data = *lane.mProcessData;
    LanePointers& pointers = mPointers[laneIndex];
    const Processor::Info_V6& info = lane.mHandler->GetProcessorInfo();
    data.mOutputs = pointers.mOutputs;
    data.mOutputCount = 2;
    data.mInputs = pointers.mInputs;
    // Clamped before the cast, because a count of -1 would turn into 4294967295 channels.
    data.mInputCount = static_cast<uint32_t>(std::max(0, info.mInputCount));
    if (info.mInterfaceVersion >= 4) {
        data.mAuxInputs = pointers.mAux;
        data.mAuxCount = static_cast<uint32_t>(std::max(0, info.mHostOption));
    }
    if (info.mInterfaceVersion >= 5)
        data.mMidiOutputSlotCount = static_cast<uint32_t>(std::max(0, info.mMidiOutputSlots));
    data.mFrameCount = static_cast<uint32_t>(std::max(0, host.numSamples));
    SetUpTransport(host, data, info.mInterfaceVersion);
}

// The order matters: the lane record comes first, then the data manager's set-up, and last the
// redirection to part buffers and the master's input routing, so that those final pointers are
// what the engine sees. The returned state belongs in DispatchLaneEvents.
uint32_t PlugInsMixer::SetUpSlotProcessData(Steinberg::Vst::ProcessData& host, uint32_t laneIndex,
                                            uint32_t slotCount, MixState& mix)
{
    MixerLane& lane = mLanes[laneIndex];
    ProcessDataWithBuffers& data = *lane.mProcessData;
    LanePointers& pointers = mPointers[laneIndex];
    SetUpLaneRecord(host, laneIndex);
    const uint32_t state = TransitionStateOf(laneIndex, slotCount, mix);

    if (lane.mTransition != 0 && mix.mPartState[lane.mPart] == MixState::kCrossFading) {
        // The outgoing processor of a cross-fade: audio only.
        EmptyEventAndChangeLists(data);
        mDataManager.SetUpAudio(&host, data, lane.mHandler);
        Empty(data.mOutputMidiEvents);
        const uint32_t slots = data.mMidiOutputSlotCount;
        if (slots > ProcessDataWithBuffers::kMaxMidiOutputSlots)
            OLOG("midi", CLog::kError, "The engine requires ", slots,
                 " slot midi outputs, but ProcessDataWithBuffers supports a maximum of ",
                 ProcessDataWithBuffers::kMaxMidiOutputSlots);
        // The cap keeps the clearing within the slots the record holds when an engine asks for
        // more than the maximum.
        data.ClearMidiOutputSlots(std::min(slots, ProcessDataWithBuffers::kMaxMidiOutputSlots));
        Empty(data.mMidiEvents);
        Empty(data.mOutputMidiEvents);
    } else {
        mDataManager.SetUpOndrelProcessData(&host, data, lane.mPart, lane.mHandler, lane.mTransition == 0);
    }

    // Lanes 1 and 2 render into part buffers 0 and 1, which RouteMasterInputs feeds to part 0.
    // Lane 3 gets buffer 2 only while part 0 cross-fades, which keeps its output apart from lane
    // 0's. At -1 the output pointers set up above stay in force.
    int32_t partBuffer = -1;
    if (laneIndex == 1)
        partBuffer = 0;
    else if (laneIndex == 2)
        partBuffer = 1;
    else if (laneIndex == 3 && mix.mPartState[0] == MixState::kCrossFading)
        partBuffer = 2;
    if (partBuffer >= 0) {
        pointers.mOutputs[0] = mPartBuffers[partBuffer].mLeft;
        pointers.mOutputs[1] = mPartBuffers[partBuffer].mRight;
        data.mOutputs = pointers.mOutputs;
        data.mOutputCount = 2;
    }
    if (slotCount >= 2 && lane.mPart == 0)
        RouteMasterInputs(laneIndex, slotCount, mix);
    return state;
}

// Chooses what part 0's processor hears on its two stereo input pairs. While part 0 itself
// cross-fades, lane 3 and the other lane get different routings. For example, with part 1
// cross-fading too, lane 3 hears buffer 0 on the first pair and the other lane hears buffer 1
// there, both with a silent second pair.
void PlugInsMixer::RouteMasterInputs(uint32_t laneIndex, uint32_t slotCount, const MixState& mix)
{
    // Each entry: the part buffer of an input pair, or -1 for silence.
    int32_t first = 0;
    int32_t second = 1;
    const int32_t* states = mix.mPartState;
    const bool lane3 = laneIndex == 3;
    const bool anyCrossFade = states[0] == MixState::kCrossFading || states[1] == MixState::kCrossFading ||
                              states[2] == MixState::kCrossFading;
    if (mix.mTransitionKind == 0 || !anyCrossFade) {
        first = 0;
        second = 1;
    } else if (states[0] != MixState::kCrossFading) {
        if (states[1] == MixState::kCrossFading) {
            first = 0;
            second = -1;
        } else {
            first = -1;
            second = 1;
        }
    } else if (states[1] == MixState::kCrossFading) {
        first = lane3 ? 0 : 1;
        second = -1;
    } else if (states[2] == MixState::kCrossFading) {
        first = -1;
        second = lane3 ? 1 : 0;
    } else if (states[1] == MixState::kSwitching) {
        first = lane3 ? 0 : -1;
        second = lane3 ? -1 : 1;
    } else {
        first = lane3 ? -1 : 0;
        second = lane3 ? 1 : -1;
    }
    LanePointers& pointers = mPointers[laneIndex];
    auto pair = [&](int32_t buffer, float** target) {
        // Both channels of a silent pair, in whichever lane, share the one mSilence buffer, so
        // anything written into it would be heard in all of them.
        target[0] = buffer < 0 ? mSilence.get() : mPartBuffers[buffer].mLeft;
        target[1] = buffer < 0 ? mSilence.get() : mPartBuffers[buffer].mRight;
    };
    pair(first, &pointers.mInputs[0]);
    pair(second, &pointers.mInputs[2]);
    ProcessDataWithBuffers& data = *mLanes[laneIndex].mProcessData;
    data.mInputs = pointers.mInputs;
    // Two channels for each slot besides the master: 2 slots give 2 inputs and 3 slots give 4.
    // With 2 slots the second pair's pointers are set but not counted.
    data.mInputCount = 2 * slotCount - 2;
}

// Does nothing for other parts while part 0 cross-fades. The gain is reset to 1 only when no fade
// is running, so repeated calls in later blocks do not restart a fade or turn a fast one into a
// slow one.
void PlugInsMixer::StartSlowFade(uint32_t part, MixState& mix) const
{
    if (part != 0 && mix.mPartState[0] == MixState::kCrossFading)
        return;
    mix.mParameterTrigger = 0;
    if (mix.mPartFade[part] == MixState::kNoFade) {
        mix.mPartGain[part] = 1.0f;
        mix.mPartFade[part] = MixState::kSlowFade;
    }
}

// Must run for lane 0 before the outgoing lane of part 0, which copies from lane 0's MIDI list.
// transitionState comes in from SetUpSlotProcessData and may be changed by SetUpMidi; the value
// before and after decides below whether to promote, force a fade or start a slow one.
void PlugInsMixer::DispatchLaneEvents(Steinberg::Vst::ProcessData& host, uint32_t laneIndex, MixState& mix,
                                      uint32_t& transitionState)
{
    MixerLane& lane = mLanes[laneIndex];
    ProcessDataWithBuffers& data = *lane.mProcessData;
    const uint32_t before = transitionState;
    const bool outgoing = lane.mTransition != 0 && mix.mPartState[lane.mPart] == MixState::kCrossFading;
    if (outgoing) {
        if (lane.mPart == 0) {
            // The outgoing processor only hears its held notes end.
            const MidiEventList& incoming = mLanes[0].mProcessData->mMidiEvents;
            for (uint32_t index = 0; index < incoming.mCount; ++index) {
                const Processor::ProcessorMidiEvent& event = incoming.mRecords[index];
                if (!MidiMessageKinds::IsNoteOff(event.mMessage)
                    || data.mMidiEvents.mCount >= ProcessDataWithBuffers::kMaxMidiEvents)
                    continue;
                data.mMidiEvents.mRecords[data.mMidiEvents.mCount++] = event;
                const uint32_t note = (event.mMessage >> 8) & 0x7Fu;
                // The 128 notes are spread over 64-bit words: note 100 is bit 36 of word 1. The
                // count falls only if the bit was still set, so a repeated note-off for the same
                // note does not lower it twice.
                const uint64_t bit = uint64_t{1} << (note & 63u);
                uint64_t& word = mix.mHeldNotes[note >> 6];
                if ((word & bit) != 0) {
                    word &= ~bit;
                    --mix.mHeldNoteCount;
                }
            }
        }
    } else {
        mDataManager.SetUpMidi(&host, data, lane.mPart, lane.mHandler, transitionState);
    }

    if (before == 1 && transitionState == 2) {
        if (mix.mTransitionKind == 2) {
            mix.mPromote = 1;
        } else if (mix.mTransitionKind == 1 &&
                   (lane.mPart == 0 || mix.mPartState[lane.mPart] != MixState::kNormal)) {
            // While part 0 is in its normal state the lane's own part is faded; otherwise the fast
            // fade goes to part 0.
            mix.ForceFastFade(mix.mPartState[0] == MixState::kNormal ? lane.mPart : 0);
        }
    } else if (mix.mTransitionKind == 2 && before == 3) {
        // State 3 waits for held notes: the slow fade begins in the first block in which the count
        // is 0. An outgoing lane uses the mix's count, other lanes the data manager's count for
        // their part.
        const bool released = outgoing ? mix.mHeldNoteCount == 0 : mDataManager.GetHeldNoteCount(lane.mPart) == 0;
        if (released)
            StartSlowFade(lane.mPart, mix);
    }
}

// Can run on the worker thread through RunWorkerLane. The time covers the engine call alone,
// without set-up or take-down, and nothing is measured if that call throws.
int64_t PlugInsMixer::RunLane(MixerLane& lane)
{
    const auto start = Clock::now();
    lane.mHandler->Process(*lane.mProcessData);
    const int64_t elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    MeasureLane(lane, elapsed);
    return elapsed;
}

void PlugInsMixer::MeasureLane(MixerLane& lane, int64_t elapsed)
{
    // Active parts 0 to 2 fall into columns 1 to 3 and transition parts into 4 to 6, between the
    // process and audio wait columns. Part 2 in transition gives 2 + 3 + 1 = 6.
    Measure(lane.mPart + 3 * lane.mTransition + 1, elapsed);
    const int64_t blocks = lane.mHandler->GetRebufferizer().GetBlocksProcessedInLastCall();
    const int64_t blockSize = lane.mHandler->GetProcessorInfo().mLatency;
    // Nanoseconds per frame over the blocks the engine really ran: 256000 ns for 2 blocks of 64
    // frames gives 2000. A call that completed no block, or a block size of 0, gives 0 instead of
    // a division by zero.
    lane.mTimePerFrame = blocks > 0 && blockSize > 0 ? elapsed / (blocks * blockSize) : 0;
}

// A static entry with an untyped context, which must point to the mixer that owns the lane.
int64_t PlugInsMixer::RunWorkerLane(void* context, MixerLane& lane)
{
    return static_cast<PlugInsMixer*>(context)->RunLane(lane);
}

bool PlugInsMixer::FinishLane(Steinberg::Vst::ProcessData& host, uint32_t laneIndex, MixState& mix)
{
    MixerLane& lane = mLanes[laneIndex];
    // The exchange reads and clears the flag in one step, so a failure silences one block and does
    // not carry over to the next.
    if (lane.mWorkerFailed.exchange(0) != 0) {
        // The worker's engine call threw: its output is not to be trusted.
        for (uint32_t channel = 0; channel < lane.mProcessData->mOutputCount; ++channel)
            if (float* samples = lane.mProcessData->mOutputs[channel])
                std::fill_n(samples, lane.mProcessData->mFrameCount, 0.0f);
    }
    const bool tornDown = mDataManager.TearDownOndrelProcessData(*lane.mProcessData, &host, lane.mPart, lane.mHandler,
                                                                 lane.mTransition == 0);
    // The active and the transition lane of a part share one fade entry. During a transition only
    // the transition lane is faded, so the active slot's processor keeps its level.
    if (mix.mTransitionKind == 0 || lane.mTransition != 0)
        ApplyFade(lane, mix);
    return tornDown;
}

// Works out the ramp for this block without storing the gain reached, as the mix is const here.
// With gain 0.5 and step 0.001, frame 100 is scaled by 0.4, and from frame 500 on the clamp holds
// the factor at 0.
void PlugInsMixer::ApplyFade(const MixerLane& lane, const MixState& mix) const
{
    const int32_t fade = mix.mPartFade[lane.mPart];
    if (fade == MixState::kNoFade)
        return;
    const float step = fade == MixState::kFastFade ? mix.mFastFadeStep : mix.mSlowFadeStep;
    const float gain = mix.mPartGain[lane.mPart];
    const OndrelProcessData& data = *lane.mProcessData;
    for (uint32_t channel = 0; channel < data.mOutputCount; ++channel) {
        float* samples = data.mOutputs[channel];
        if (samples == nullptr)
            continue;
        if (gain <= 0.0f) {
            std::fill_n(samples, data.mFrameCount, 0.0f);
            continue;
        }
        for (uint32_t n = 0; n < data.mFrameCount; ++n)
            samples[n] *= std::clamp(gain - static_cast<float>(n) * step, 0.0f, 1.0f);
    }
}

// Delivers the changes straight to the handler, outside an engine run. Returns 1 if
// ApplyParameterPacket answered true for at least one packet, otherwise 0. The caller must hold
// the slot's lock, as PrepareSlot does.
int PlugInsMixer::SendSlotParameters(Steinberg::Vst::IParameterChanges* changes, uint32_t slot,
                                     PlugInHandler& handler)
{
    // Slot 0 uses lane 0's own record, the other slots share mScratch, which is therefore emptied
    // first so that one slot's entries do not reach the next.
    ProcessDataWithBuffers& data = slot == 0 ? *mLanes[0].mProcessData : *mScratch;
    if (slot != 0)
        EmptyEventAndChangeLists(data);
    mDataManager.SetUpParams(changes, data, slot, &handler);
    int result = 0;
    for (uint32_t index = 0; index < data.mParameterChanges.mCount; ++index) {
        const ParameterPacket& packet = data.mParameterChanges.mRecords[index];
        if (std::isnan(packet.mValue))
            continue; // a step's hold: the value before it, which the engine has
        result = (handler.ApplyParameterPacket(packet) || result == 1) ? 1 : 0;
    }
    // These packets have been applied, so they must not stay listed in a record that lane 0 or the
    // next slot uses again.
    Empty(data.mParameterChanges);
    for (uint32_t index = 0; index < data.mDataParameterChanges.mCount; ++index) {
        const DataParameterChange& change = data.mDataParameterChanges.mRecords[index];
        // A local copy, because SetParameterData takes the size by pointer and the change's own
        // mSize should stay as it was queued.
        auto size = static_cast<int32_t>(change.mSize);
        handler.SetParameterData(change.mParamKey, change.mData, &size);
    }
    // The blocks queued by the message thread go back to it to be freed.
    mDataManager.ReturnConsumedData(data, slot);
    return result;
}

} // namespace Ondrel::WrapperLib
