#pragma once

#include "OndrelProcessor/SpscRing.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {
class MidiConfigManager;
}

namespace Ondrel::WrapperLib {

// TEMPORARY: the audio-side state of the controller's MIDI output manager
// (queues towards the hardware controller and the wake-up of its sender
// thread), until the MIDI output subsystem brings the whole manager; its
// sender thread is not here.
class OutputMidiManager {
public:
    static constexpr size_t kQueueCapacity = 512;
    static constexpr uint8_t kModeEchoNotes = 1;
    static constexpr uint8_t kModeAllNotesOffOnRefresh = 2;

    struct ParamOutput {
        uint32_t mParamId = 0;
        int32_t mSampleOffset = 0;
        float mValue = 0.0f;
        uint8_t mNoteOrChannel = 0;
    };
    using ParamQueue = SpscRing<ParamOutput, kQueueCapacity>;
    using NoteQueue = SpscRing<uint32_t, kQueueCapacity>; // packed MIDI, status in the low byte

    OutputMidiManager();
    ~OutputMidiManager();
    OutputMidiManager(const OutputMidiManager&) = delete;
    OutputMidiManager& operator=(const OutputMidiManager&) = delete;

    // Audio side. Full queues log and drop.
    void AddMidiNoteOnAudioMidiOutputQueue(uint8_t note, uint8_t velocity, bool on, uint32_t slot, uint8_t channel);
    bool AddParamOnAudioOutputQueue(const ParamOutput& output);
    // Controller 123 (all notes off) on channels 1 and 2, then a wake-up.
    void SendAllNotesOffOnAudioMidiOutputQueue();
    // Wakes the sender thread when either queue holds something.
    void WakeIfPending();

    // TEMPORARY: the hardware feedback of MIDI assignments arrives with the
    // MIDI output subsystem; until then the requests are only recorded.
    // Every assigned parameter's value again to the hardware controller.
    void SendAllParamValuesToController() { ++mFeedback.mSendAll; }
    // The feedback of a parameter's (or, for -1, every parameter's) assignments again.
    void OnMidiAssignmentChanged(const JuceOndrelLib::MidiConfigManager& store, int32_t paramId)
    {
        mFeedback.mAssignmentChanges.emplace_back(&store, paramId);
    }
    struct FeedbackRequests {
        int mSendAll = 0;
        std::vector<std::pair<const JuceOndrelLib::MidiConfigManager*, int32_t>> mAssignmentChanges;
    };
    const FeedbackRequests& GetFeedbackRequests() const { return mFeedback; }

    bool IsOutputEnabled() const { return mOutputEnabled.load(std::memory_order_relaxed) != 0; }
    void SetOutputEnabled(bool on) { mOutputEnabled.store(on ? 1 : 0); }
    uint8_t GetMode() const { return mMode.load(std::memory_order_relaxed); }
    void SetMode(uint8_t mode) { mMode.store(mode); }

    ParamQueue& GetParamQueue() { return *mParamQueue; }
    NoteQueue& GetNoteQueue() { return *mNoteQueue; }
    // Sender side: takes the wake flag (true when it was set).
    bool TakeWakeFlag() { return mWake.exchange(0) != 0; }
    std::condition_variable& GetCondition() { return mCondition; }
    std::mutex& GetMutex() { return mMutex; }

private:
    void Wake();

    std::atomic<uint8_t> mOutputEnabled{0};
    std::atomic<uint8_t> mMode{0};
    std::unique_ptr<ParamQueue> mParamQueue;
    std::unique_ptr<NoteQueue> mNoteQueue;
    std::atomic<uint8_t> mWake{0};
    std::mutex mMutex;
    std::condition_variable mCondition;
    FeedbackRequests mFeedback;
};

} // namespace Ondrel::WrapperLib
