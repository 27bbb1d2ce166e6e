#pragma once

#include "OndrelProcessor/plugins/BlockLineList.h"
#include "memory/HugePageResident.h"
#include "OndrelProcessor/plugins/MixState.h"
#include "OndrelProcessor/exchange/RecorderStatisticsSink.h"
#include "VST3/host/HostBlockSplitter.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Steinberg::Vst {
struct ProcessData;
}

namespace Ondrel::WrapperLib {

class PlugInsManager;
class PlugInsMixer;
class ProcessDataManager;

// The engine-swap words of one slot of the live slot table, shared between the
// preset loader's thread, the audio thread and the message thread.
struct EngineSlotWords {
    // 0 idle; 1 fade-out requested; 2 fading; 3 faded out.
    std::atomic<int32_t> mFadeWord{0};
    // 0 idle; 1 swap requested; 2 swapped by the audio thread; 3 finished, the
    // replaced processor may be recycled.
    std::atomic<int32_t> mTransitionWord{0};
    std::atomic<uint32_t> mPreviousEngineId{0};
    std::atomic<uint32_t> mCurrentEngineId{0};
    std::atomic<uint32_t> mRequestedEngineId{0};
};

// What the controller owns of the audio side: the processor host (manager,
// data manager, mixer), the mix record shared with the mixer, the engine's
// sample-rate range, the in-place input copies and the engine-swap words.
// Everything the audio thread touches is sized before processing starts.
class ControllerAudioPath : public HugePageResident {
public:
    static constexpr uint32_t kSlotCount = 3;

    // `inputPending`: the word the data managers it makes mark their queued input in.
    explicit ControllerAudioPath(std::atomic<uint32_t>& inputPending);
    ~ControllerAudioPath();
    ControllerAudioPath(const ControllerAudioPath&) = delete;
    ControllerAudioPath& operator=(const ControllerAudioPath&) = delete;

    // Replaces the manager (reset and freed first), the data manager and the mixer.
    void CreateProcessorHost();
    // Stops the mixer and frees it, then the manager, then the data manager.
    void DestroyProcessorHost();
    // The data manager's timer stopped, and a tick under way on the message
    // thread finished. Call it without the host lock: the tick takes that lock.
    void StopProcessorHostTimer();

    // Held by the non-audio threads that build, set up, read or take down the
    // processor host (the host's calls, the processor host's timer, the preset
    // loader); the audio thread never takes it.
    std::recursive_mutex& HostLock() { return mHostLock; }

    PlugInsManager* Manager() const { return mManager.get(); }
    ProcessDataManager* DataManager() const { return mDataManager.get(); }
    PlugInsMixer* Mixer() const { return mMixer.get(); }
    MixState& Mix() { return mMix; }
    // What the mixer's block statistics go through to the instance's recorder.
    RecorderStatisticsSink& StatisticsSink() { return mStatisticsSink; }
    EngineSlotWords& Words(uint32_t slot) { return mWords[slot]; }

    // The engine's rate range (from the first slot's processor).
    void SetSampleRateRange(float minimum, float maximum);
    float MinSampleRate() const { return mMinSampleRate; }
    float MaxSampleRate() const { return mMaxSampleRate; }
    bool IsSampleRateSupported() const { return mSampleRateSupported.load(); }
    // Records whether rate lies in the range; true when it just became unsupported.
    bool UpdateSampleRateSupport(float rate);
    float ClampSampleRate(float rate) const;

    // Sizes the in-place input copies (message thread, before processing).
    void SizeInputCopies(int32_t maxSamplesPerBlock);
    // Gives the engine a copy of each input channel the host passes in place of
    // the matching output channel; false when nothing was replaced. Audio thread.
    bool ProtectInputs(Steinberg::Vst::ProcessData& data);
    // Passes on no input bus that is silent (BusSilence::Silent: every channel flagged,
    // or holding +0 throughout): the engine hears it as a bus switched off (silence)
    // and nothing copies it. Before ProtectInputs. Audio thread.
    void HideSilentInputs(Steinberg::Vst::ProcessData& data);
    // Puts the host's input channel arrays back (those ProtectInputs and HideSilentInputs replaced).
    void RestoreInputs(Steinberg::Vst::ProcessData& data);

    // Cuts host blocks longer than the mixer takes (audio thread; sized on the message thread).
    HostBlockSplitter& Splitter() { return mSplitter; }

    // Every output channel of every bus overwritten with zeros.
    static void SilenceOutputs(Steinberg::Vst::ProcessData& data);
    // The first output bus's silence flags: every channel's set when it holds +0, else none.
    static void FlagFirstBusSilence(Steinberg::Vst::ProcessData& data, bool silent);

    // Audio thread: set at the start of every block.
    void MarkAudioRunning()
    {
        // Written only when taken since: the line is shared with the message thread.
        if (!mAudioRunning.load(std::memory_order_relaxed))
            mAudioRunning.store(true);
    }
    // Read-and-clear accessor; the swap requests use the plain read.
    bool TakeAudioRunning() { return mAudioRunning.exchange(false); }
    bool IsAudioRunning() const { return mAudioRunning.load(); }
    std::atomic<bool>& SwapInProgress() { return mSwapInProgress; }
    // A note on or off arrived in a block; the processor host's timer applies it.
    void MarkNoteActivity() { mNoteActivity.store(true, std::memory_order_release); }
    bool TakeNoteActivity() { return mNoteActivity.exchange(false, std::memory_order_acq_rel); }
    bool HasNoteActivity() const { return mNoteActivity.load(std::memory_order_acquire); }
    // Audio thread, at the end of a block: a block that left work for the message side (queued
    // engine output, changed engine values, a note report) wakes the processor host's resting timer.
    void WakeExchangeIfPending();
    // Asks for the lines a block reads of the audio path's objects, so that their misses overlap.
    void Prefetch() const;
    // Lists again the lines a block reads through the manager, the mixer's performance channel and
    // the statistics' recorder (message side, host lock held; after any of them was made again).
    void GatherBlockLines();
    // Between the host's setActive(true) and setActive(false); host lock held.
    void SetHostActive(bool active) { mHostActive = active; }
    bool IsHostActive() const { return mHostActive; }

    // Engine swaps, audio thread. Takes up the request of slot, posted with
    // transition word 1, under the manager's mode; true when the remaining
    // requests must wait for a later block.
    bool StartTransition(uint32_t slot, uint32_t count, uint32_t mode);
    // Fade-out requests of the preset loader (fade word 1).
    void ApplyFadeRequests(uint32_t count, uint32_t mode);
    // After mixing: lowers the fading slots' gains over frames and ends their transitions.
    void AdvanceFades(int32_t frames);

    // Release of prepared processors, message side.
    void DeferRelease(uint32_t slot) { mReleaseDeferred[slot].store(1); }
    bool TakeDeferredRelease(uint32_t slot) { return mReleaseDeferred[slot].exchange(0) != 0; }
    bool IsReleaseDeferred(uint32_t slot) const { return mReleaseDeferred[slot].load() != 0; }
    // The slot's incoming processor into the engine cache, or destroyed.
    void ReleaseIncoming(uint32_t slot);

private:
    void SwapOut(uint32_t slot);
    void BringIn(uint32_t slot);

    // First: the block reads it before anything else of this object.
    BlockLineList mBlockLines;
    std::atomic<uint32_t>& mInputPending;
    std::recursive_mutex mHostLock;
    bool mHostActive = false; // guarded by the host lock
    // Before the mixer: it outlives every block the mixer runs.
    RecorderStatisticsSink mStatisticsSink;
    std::unique_ptr<ProcessDataManager> mDataManager;
    std::unique_ptr<PlugInsManager> mManager;
    std::unique_ptr<PlugInsMixer> mMixer;
    MixState mMix;
    std::array<EngineSlotWords, kSlotCount> mWords;
    float mMinSampleRate = 0.0f;
    float mMaxSampleRate = 1.0e9f;
    std::atomic<bool> mSampleRateSupported{true};
    std::atomic<bool> mAudioRunning{false};
    std::atomic<bool> mSwapInProgress{false};
    std::atomic<bool> mNoteActivity{false};
    std::array<std::atomic<uint8_t>, kSlotCount> mReleaseDeferred{};
    std::array<std::vector<float>, 2> mInputCopies;
    float* mInputChannelPointers[2] = {nullptr, nullptr};
    float** mHostInputChannels = nullptr;
    // The channel arrays of the input buses HideSilentInputs held back (the engine reads two buses at most).
    std::array<float**, 2> mHiddenInputChannels{};
    HostBlockSplitter mSplitter;
};

} // namespace Ondrel::WrapperLib
