#pragma once

#include "Midi/MidiOutputPort.h"
#include "OndrelProcessor/SpscRing.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <map>
#include <string>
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

    // TEMPORARY: the controller definitions and the port handling arrive with
    // the MIDI output subsystem. Until then a controller's port carries the
    // controller's name, the port factory is handed in by whoever provides the
    // ports, and a definition's single-instance flag is set the same way.
    // The hardware controller chosen for MIDI output, its port opened through
    // the factory: false when the port could not be opened (no factory: nothing
    // to open, true).
    bool SetCurrentControllerByName(const std::string& name);
    const std::string& GetCurrentControllerName() const { return mCurrentControllerName; }
    const std::string& GetCurrentPortName() const { return mCurrentPortName; }
    IMidiOutputPort* GetCurrentOutputPort() const { return mCurrentPort.get(); }
    IMidiOutputPortFactory* GetPortFactory() const { return mPortFactory.get(); }
    void SetPortFactory(std::unique_ptr<IMidiOutputPortFactory> factory) { mPortFactory = std::move(factory); }
    // The flag word of a controller's definition (0 for an unknown controller). Bit 9, the
    // "singleinstance_link" flag: one instance at a time holds the port.
    static constexpr uint16_t kSingleInstanceLink = 0x200;
    uint16_t GetControllerFlags(const std::string& name) const;
    uint16_t GetCurrentControllerFlags() const { return GetControllerFlags(mCurrentControllerName); }
    void SetControllerFlags(const std::string& name, uint16_t flags) { mControllerFlags[name] = flags; }
    bool HasSingleInstanceLink(const std::string& name) const
    {
        return (GetControllerFlags(name) & kSingleInstanceLink) != 0;
    }
    void SetSingleInstanceLink(const std::string& name) { mControllerFlags[name] |= kSingleInstanceLink; }
    // The ports the standalone application hears of: the current controller's, and a second
    // one that the port settings choose (empty: none).
    const std::string& GetFirstPortName() const { return mCurrentPortName; }
    const std::string& GetSecondPortName() const { return mSecondPortName; }
    void SetSecondPortName(std::string name) { mSecondPortName = std::move(name); }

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
    std::string mCurrentControllerName;
    std::string mCurrentPortName;
    std::unique_ptr<IMidiOutputPortFactory> mPortFactory;
    std::unique_ptr<IMidiOutputPort> mCurrentPort;
    std::map<std::string, uint16_t> mControllerFlags;
    std::string mSecondPortName;
};

} // namespace Ondrel::WrapperLib
