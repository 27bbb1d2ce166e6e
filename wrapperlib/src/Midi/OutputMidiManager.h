#pragma once

#include "memory/HugePageResident.h"
#include "threads/SharedWorkerThread.h"
#include "Midi/ControllerActionSenders.h"
#include "Midi/ControllerDefinitionReader.h"
#include "Midi/MidiOutputPort.h"
#include "OndrelProcessor/exchange/SignalledRing.h"
#include "Params/IParamListener.h"
#include "Params/ParamValue.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {
class MidiConfigManager;
}

namespace Ondrel::WrapperLib {

// What the output manager asks of the plug-in it serves; every hook may be empty.
struct OutputMidiHooks {
    // While the host automates a parameter nothing goes to the controller.
    std::function<bool()> mIsHostAutomating;
    // A parameter's current value, unset for an unknown one.
    std::function<std::optional<ParamValue>(uint32_t)> mCurrentValue;
    // Registers the manager as listener of a parameter.
    std::function<void(uint32_t)> mListenToParam;
    // The port state: 0 none or released, 1 another instance took the controller, 2 locked here.
    std::function<void(int)> mPortState;
    // A controller's port opened (the preset browser learns its name).
    std::function<void(const std::string&)> mControllerOpened;
    // The "MidiController" preference: the controller chosen after a load (empty: the default).
    std::function<std::string()> mPreferredController;
    // The mapped RPN format's value of a parameter (see SenderContext::mMappedValue).
    std::function<std::optional<std::pair<double, double>>(int32_t, float)> mMappedRpnValue;
    // Before another controller becomes current: the hardware-controller manager's quit notice
    // to the controller still in use.
    std::function<void()> mControllerQuitting;
    // After a controller became current (whether or not its port opened), with its name.
    std::function<void(const std::string&)> mCurrentControllerChanged;
};

// Keeps a hardware controller in step with the plug-in: its definitions, the current
// controller and its port, the parameter changes turned into controller messages (paced by
// a 1 ms timer on the message thread), and the audio thread's queues towards the controller.
// The worker thread "OutputMidiMgr", one for every manager of the process, drains the audio thread's
// queues after each wake-up.
class OutputMidiManager : public IParamListener, public HugePageResident {
public:
    static constexpr size_t kQueueCapacity = 512;
    // The current definition's "midiforward": engine notes relayed, or all notes off on a part refresh.
    static constexpr int32_t kForwardAll = 1;
    static constexpr int32_t kForwardParts = 2;

    // A parameter value from the engine, as the audio thread queues it.
    struct EngineOutput {
        uint32_t mParamId = 0;
        float mValue = 0.0f;
    };
    using EngineOutputQueue = SignalledRing<EngineOutput, kQueueCapacity>;
    using MidiForwardQueue = SignalledRing<uint32_t, kQueueCapacity>; // packed MIDI, status in the low byte

    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using DeviceLister = std::function<std::vector<std::string>()>;
    struct PendingChange {
        uint32_t mParamId;
        ParamValue mValue;
    };
    // Change sources of the parameter setter that matter here.
    static constexpr uint32_t kSourceHost = 0;
    static constexpr uint32_t kSourceControllerCC = 5;
    static constexpr uint32_t kSourceEngine = 6;
    static constexpr uint32_t kSourceControllerRPN = 12;
    static constexpr std::chrono::milliseconds kEchoWindow{50};

    explicit OutputMidiManager(JuceOndrelLib::MidiRPN::Format format = JuceOndrelLib::MidiRPN::Format::Normalized,
                               bool noteRelayEnabled = false, bool rpnOutputSuppressed = true);
    ~OutputMidiManager() override;
    OutputMidiManager(const OutputMidiManager&) = delete;
    OutputMidiManager& operator=(const OutputMidiManager&) = delete;

    void SetHooks(OutputMidiHooks hooks) { mHooks = std::move(hooks); }
    // The clock of the echo window (the steady clock unless a test sets one).
    void SetClock(Clock clock) { mClock = std::move(clock); }
    // The names of the MIDI output devices, in system order (JUCE's list unless a test sets one).
    void SetDeviceLister(DeviceLister lister) { mListDevices = std::move(lister); }
    JuceOndrelLib::MidiRPN::Format GetRPNFormat() const { return mRPNFormat; }

    // Definitions (message thread). A definition error is logged and passed on as
    // Ondrel::CException, leaving no definition loaded.
    bool LoadMIDIControllersFromFile(const std::string& path, const ControllerParamInfo& params,
                                     const std::string& extraFile);
    bool LoadMIDIControllers(const rapidxml::xml_node<char>* root, const std::string& path,
                             const ControllerParamInfo& params, const std::string& extraFile);
    static std::vector<std::string> ParseControllerNames(const std::string& path, const std::string& extraFile);
    const ControllerDefinition& FindController(const std::string& name) const { return mDefinitions.Find(name); }
    const ControllerDefinitionSet& GetDefinitions() const { return mDefinitions; }
    // Whether the current controller's definition carries that ControllerFlag.
    bool CurrentDefinitionHasFlag(uint64_t flag) const;
    // The ids of every parameter action's key, ascending; the listener hook hears of each.
    void RegisterParamListeners();
    const std::vector<uint32_t>& GetListenedParamIds() const { return mListenedParamIds; }

    // Makes the named controller's definition current (the built-in empty one for a name no
    // definition has) with the present MIDI output devices; only on the JUCE message thread
    // (false elsewhere). False when its port failed to open.
    bool SelectControllerOnMessageThread(const std::string& name);
    // Controller and device selection (message thread): 0 the port failed to open, 1 a port
    // is open, 2 nothing was opened.
    int SetCurrentController(const ControllerDefinition& definition, const std::vector<std::string>& devices,
                             std::string& inputName, std::string& outputName);
    int SetMidiOutput(const ControllerDefinition& definition, const std::string& inputName,
                      const std::string& outputName, int deviceIndex);
    void SendInitActions(const ControllerDefinition& definition);
    void CloseController(const ControllerDefinition& definition);
    const std::string& GetRequestedOutputDeviceName() const { return mRequestedOutputDeviceName; }
    // The stored device name, else the current definition's first one, else empty.
    std::string GetInputDeviceName() const;
    std::string GetOutputDeviceName() const;
    // The standalone host's input devices: the first definition with a matching input name
    // becomes current (false when none matches); a device gone closes its controller.
    bool SelectControllerForInputDevice(const std::string& device);
    void CloseControllerForInputDevice(const std::string& device);
    // The lock of the current port, reported through the port-state hook.
    void LockPortAndNotify();
    void LockPortIfCanSpeak();
    // This instance lets the controller go: a port no instance holds locked soft-disconnects.
    void SoftDisconnectUnlockedPort();

    // Parameter path (message thread).
    void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source) override;
    // One tick of the pacing timer.
    void timerCallback();
    bool IsTimerRunning() const { return mTimerRunning; }
    const std::vector<PendingChange>& GetPendingChanges() const { return mPendingChanges; }
    // The last value sent to or received from the controller for a parameter.
    const ParamValue* FindLastValue(uint32_t id) const;
    void SendAction(const ControllerAction& action, const ParamValue& value);

    // Audio side. Full queues drop the entry (the worker logs it).
    void AddMidiNoteOnAudioMidiOutputQueue(uint8_t note, uint8_t velocity, bool on, uint32_t slot, uint8_t channel);
    bool AddParameterPacketOnAudioMidiOutputQueue(uint32_t id, float value);
    // Controller 123 (all notes off) on channels 1 and 2, then a wake-up; only while engine notes
    // are relayed and the current controller forwards parts.
    void SendAllNotesOffOnAudioMidiOutputQueue();
    // Wakes the sender thread when a queue holds something: one look at the rings' shared word.
    void WakeIfPending();
    // Asks for the lines WakeIfPending reads.
    void Prefetch() const;

    // Every value-like action of the current controller again with its parameter's value.
    void SendAllParamValuesToController();
    // The control actions of a control number (-1: all) follow the current configuration's
    // assignment of that control on the first channel (knob takeover while assigned).
    void OnMidiAssignmentChanged(JuceOndrelLib::MidiConfigManager& store, int32_t control);
    // An "rpn" or "nrpn" action for each fallback RPN/NRPN assignment sent by action.
    void AddRPNActionsFromMidiConfig(const JuceOndrelLib::MidiConfigManager& store);
    // Appends the name of every definition per output name that a present device matches.
    void GetConnectedControllers(std::vector<std::string>& names) const;
    // The same over a given device list.
    void GetConnectedControllers(const std::vector<std::string>& devices, std::vector<std::string>& names) const;

    const std::string& GetCurrentControllerName() const { return mCurrentControllerName; }
    IMidiOutputPort* GetCurrentOutputPort() const { return mCurrentPort.get(); }
    IMidiOutputPortFactory* GetPortFactory() const { return mPortFactory.get(); }
    // The factory chosen by the controller core (the single-output library's, else JUCE's).
    void SetPortFactory(std::unique_ptr<IMidiOutputPortFactory> factory) { mPortFactory = std::move(factory); }
    // The low 16 bits of a controller's definition flags (0 for an unknown controller); with
    // "singleinstance_link" one instance at a time holds the port.
    uint16_t GetControllerFlags(const std::string& name) const
    {
        return static_cast<uint16_t>(FindController(name).mFlags & 0xFFFF);
    }
    uint16_t GetCurrentControllerFlags() const { return GetControllerFlags(mCurrentControllerName); }
    bool HasSingleInstanceLink(const std::string& name) const
    {
        return (GetControllerFlags(name) & kSingleInstanceLink) != 0;
    }
    // The ports the standalone application hears of: the current controller's input device, and
    // a second one chosen by name, else its output device.
    std::string GetFirstPortName() const { return GetInputDeviceName(); }
    std::string GetSecondPortName() const { return mSecondPortName.empty() ? GetOutputDeviceName() : mSecondPortName; }
    void SetSecondPortName(std::string name) { mSecondPortName = std::move(name); }

    // Set at construction only: the processor host relays engine notes only while it is on.
    bool IsNoteRelayEnabled() const { return mNoteRelayEnabled; }
    // The current definition's "midiforward" (0 none, 1 all, 2 parts); read on the audio thread.
    int32_t GetMidiForwardMode() const { return mMidiForwardMode.load(std::memory_order_relaxed); }

    // The rings: the audio thread owns their write ends, the worker their read ends. Nothing in
    // the plug-in writes the second parameter ring; the worker drains it like the engine's.
    EngineOutputQueue& GetEngineOutputQueue() { return *mEngineOutputQueue; }
    EngineOutputQueue& GetParamOutputQueue() { return *mParamOutputQueue; }
    MidiForwardQueue& GetMidiForwardQueue() { return *mMidiForwardQueue; }
    // How many wake-ups the worker has handled (each drains both rings).
    uint64_t GetWorkerPasses() const { return mWorkerPasses.load(); }

private:
    class PacingTimer;

    void Wake();
    // One pass of the worker after a wake-up.
    void WaitAndSendQueueDataToOutput();
    // The port changes under the port flag: the worker may be sending on the old one.
    void ReplacePort(std::unique_ptr<IMidiOutputPort> port);
    void ProcessParamOutputQueue();
    void ProcessEngineOutputQueue();
    // Every entry of a parameter ring as an engine change (never sent to the controller).
    void DrainParamRing(EngineOutputQueue& ring);
    void ProcessMidiForwardQueue();
    // Logs, on the worker, that the audio side found a queue full since the last look.
    void ReportFullQueues();
    bool ShouldIgnoreSource(uint32_t source) const;
    bool IsOutsideEchoWindow(const ControllerAction& action) const;
    void QueueParamChange(ControllerAction& action, uint32_t id, const ParamValue& value, uint32_t source);
    bool SendIfChanged(const ControllerAction& action, const ParamValue& value);
    ControllerAction* FindControlActionOf(ControllerDefinition& definition, uint32_t id);
    ControllerDefinition& CurrentDefinition();
    void StartTimer();
    void StopTimer();
    void ReportPortState(int state) const;
    // Audio thread: marks a refused entry and wakes the worker to report it.
    void ReportQueueFull(std::atomic<uint8_t>& flag);
    SenderContext MakeSenderContext() const;

    const bool mNoteRelayEnabled;
    std::atomic<int32_t> mMidiForwardMode{0};
    std::unique_ptr<EngineOutputQueue> mEngineOutputQueue;
    std::unique_ptr<EngineOutputQueue> mParamOutputQueue;
    std::unique_ptr<MidiForwardQueue> mMidiForwardQueue;
    std::atomic<uint8_t> mWake{0};
    // One bit per ring, raised after each push; the worker clears a ring's bit before it drains it.
    std::atomic<uint32_t> mQueued{0};
    std::string mCurrentControllerName;
    std::unique_ptr<IMidiOutputPortFactory> mPortFactory;
    std::unique_ptr<IMidiOutputPort> mCurrentPort;
    std::string mSecondPortName;

    ControllerDefinitionSet mDefinitions;
    ControllerDefinition mEmptyDefinition;
    std::vector<uint32_t> mListenedParamIds;
    std::unordered_map<uint32_t, ParamValue> mLastValues;
    std::vector<PendingChange> mPendingChanges;
    bool mRPNOutputSuppressed;
    JuceOndrelLib::MidiRPN::Format mRPNFormat;
    int32_t mPatchIdSetValues = 0;
    int32_t mPatchIdGlobal = 0;
    std::atomic<uint8_t> mPortBusy{0};
    std::string mRequestedOutputDeviceName;
    std::string mInputDeviceName;
    std::string mOutputDeviceName;
    OutputMidiHooks mHooks;
    Clock mClock;
    DeviceLister mListDevices;
    bool mTimerRunning = false;
    std::unique_ptr<PacingTimer> mTimer;
    std::atomic<uint64_t> mWorkerPasses{0};
    std::atomic<uint8_t> mParamQueueFull{0};
    std::atomic<uint8_t> mNoteQueueFull{0};
    // Last: joined once everything it uses exists, left first. The shared thread sleeps until a post:
    // an idle instance wakes it never.
    SharedWorkerThread::Member mWorker;
};

} // namespace Ondrel::WrapperLib
