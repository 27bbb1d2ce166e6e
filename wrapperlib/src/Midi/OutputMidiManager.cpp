/*
 * Carries two kinds of traffic from the audio side: notes and parameter values are pushed into
 * rings, and a worker thread drains them. Notes go out on the current port, while parameter
 * entries pass through ParamChangedNotification as engine changes. Queueing a note or a value only
 * raises a bit in mQueued, so a later WakeIfPending has to start the drain. The port pointer is
 * shared between the worker and whoever replaces it, so the swap and the worker's sends both hold
 * mPortBusy.
 */
#include "Midi/OutputMidiManager.h"

#include "log/CLog.h"
#include "Midi/PortBusyGuard.h"
#include "Utils/MessageLoopTimer.h"

#include <ProcessorMidiEvent.h>
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_events/juce_events.h>

namespace Ondrel::WrapperLib {

// The 1 ms pacing of controller messages on the message thread.
class OutputMidiManager::PacingTimer : public JuceOndrelLib::MessageLoopTimer {
public:
    explicit PacingTimer(OutputMidiManager& manager) : mManager(manager) {}
    ~PacingTimer() override { stopTimerAndWait(); } // a tick picked on the message thread still runs
    PacingTimer(const PacingTimer&) = delete;
    PacingTimer& operator=(const PacingTimer&) = delete;
    void timerCallback() override { mManager.timerCallback(); }

private:
    OutputMidiManager& mManager;
};

OutputMidiManager::OutputMidiManager(JuceOndrelLib::MidiRPN::Format format, bool noteRelayEnabled,
                                     bool rpnOutputSuppressed)
    : mNoteRelayEnabled(noteRelayEnabled),
      mEngineOutputQueue(std::make_unique<EngineOutputQueue>()),
      mParamOutputQueue(std::make_unique<EngineOutputQueue>()),
      mMidiForwardQueue(std::make_unique<MidiForwardQueue>()),
      mRPNOutputSuppressed(rpnOutputSuppressed),
      mRPNFormat(format),
      mClock([] { return std::chrono::steady_clock::now(); }),
      mListDevices([] {
          std::vector<std::string> names;
          // The order counts: SetCurrentController takes a name's position in this list as the
          // device index handed to the port factory.
          for (const juce::MidiDeviceInfo& device : juce::MidiOutput::getAvailableDevices())
              names.push_back(device.name.toStdString());
          return names;
      }),
      mTimer(std::make_unique<PacingTimer>(*this)),
      mWorker("OutputMidiMgr", [this] { WaitAndSendQueueDataToOutput(); })
{
    // A separate bit per ring lets one load of mQueued answer for all three: engine values and
    // notes waiting together read as 1 + 4 = 5.
    mEngineOutputQueue->Attach(mQueued, 1u);
    mParamOutputQueue->Attach(mQueued, 2u);
    mMidiForwardQueue->Attach(mQueued, 4u);
}

// The timer goes first (no tick after this point), then the port before its factory.
OutputMidiManager::~OutputMidiManager()
{
    // The worker leaves before anything it uses goes: a pass pops from the rings and sends on
    // mCurrentPort.
    mWorker.Leave();
    mTimer.reset();
    ReplacePort(nullptr);
    mPortFactory.reset();
}

void OutputMidiManager::AddMidiNoteOnAudioMidiOutputQueue(uint8_t note, uint8_t velocity, bool on, uint32_t /*slot*/,
                                                         uint8_t channel)
{
    // The low four bits of the channel join the status: note on for channel 1 gives 0x90 | 0x01 =
    // 0x91, note off 0x81. Masking the data bytes to 7 bits keeps them from reading as status
    // bytes.
    const uint8_t status = static_cast<uint8_t>((on ? 0x90 : 0x80) | (channel & 0x0F));
    if (!mMidiForwardQueue->Push(Processor::ProcessorMidiEvent::Pack(status, note & 0x7F, velocity & 0x7F)))
        ReportQueueFull(mNoteQueueFull);
}

bool OutputMidiManager::AddParameterPacketOnAudioMidiOutputQueue(uint32_t id, float value)
{
    // No wake-up here, so a block of values costs one wake-up when WakeIfPending follows it. False
    // tells the caller that the value was dropped.
    if (mEngineOutputQueue->Push({id, value}))
        return true;
    ReportQueueFull(mParamQueueFull);
    return false;
}

void OutputMidiManager::SendAllNotesOffOnAudioMidiOutputQueue()
{
    if (!mNoteRelayEnabled || GetMidiForwardMode() != kForwardParts)
        return;
    for (const uint8_t status : {uint8_t{0xB0}, uint8_t{0xB1}}) {
        if (!mMidiForwardQueue->Push(Processor::ProcessorMidiEvent::Pack(status, 0x7B, 0x00)))
            ReportQueueFull(mNoteQueueFull);
    }
    // Wakes at once, without waiting for the next WakeIfPending.
    Wake();
}

void OutputMidiManager::ReportQueueFull(std::atomic<uint8_t>& flag)
{
    // The worker logs it (logging here would allocate and lock); the post wakes it for that alone.
    flag.store(1, std::memory_order_relaxed);
    mWorker.Post();
}

void OutputMidiManager::WakeIfPending()
{
    // With no bit raised there is no post, so the worker sleeps on through idle blocks.
    if (mQueued.load(std::memory_order_acquire) != 0)
        Wake();
}

void OutputMidiManager::Wake()
{
    // The flag goes up before the post. The other way round, the worker could run, read 0 and
    // return with the rings still full until the next wake-up.
    mWake.exchange(1);
    mWorker.Post();
}

void OutputMidiManager::ReplacePort(std::unique_ptr<IMidiOutputPort> port)
{
    std::unique_ptr<IMidiOutputPort> old;
    {
        // Only the swap happens under the flag, so the worker sees either the old port or the new
        // one and never a port being destroyed.
        const PortBusyGuard busy(mPortBusy);
        old = std::exchange(mCurrentPort, std::move(port));
    }
    // Closed outside the flag: closing may call back into the manager.
    old.reset();
}

void OutputMidiManager::WaitAndSendQueueDataToOutput()
{
    // Comes before the mWake test because ReportQueueFull posts without setting mWake; such a pass
    // logs and drains nothing.
    ReportFullQueues();
    // Several wake-ups before a pass collapse into one: three Wake calls leave mWake at 1, and a
    // single drain serves them all.
    if (mWake.exchange(0) == 0)
        return;
    // Down before the drains (a push during them raises its bit again), up again for what a drain left.
    mParamOutputQueue->TakeSignal();
    mEngineOutputQueue->TakeSignal();
    mMidiForwardQueue->TakeSignal();
    // An exception ends the remaining drains of this pass, but the Resignal calls below still run,
    // so entries left in the rings show in mQueued for the next WakeIfPending.
    try {
        ProcessParamOutputQueue();
        ProcessEngineOutputQueue();
        ProcessMidiForwardQueue();
    } catch (const std::exception& error) {
        OLOG("message", CLog::kError, error.what(),
             " OutputMidiManager::WaitAndSendQueueDataToOutput working quit unexpectedly");
    }
    mParamOutputQueue->Resignal();
    mEngineOutputQueue->Resignal();
    mMidiForwardQueue->Resignal();
    mWorkerPasses.fetch_add(1);
}

void OutputMidiManager::ReportFullQueues()
{
    // The audio side only marks a refused entry: logging there would allocate and lock.
    if (mParamQueueFull.exchange(0, std::memory_order_relaxed) != 0)
        OLOG("parameters", CLog::kError, "No more space available in the parameter outputqueue");
    if (mNoteQueueFull.exchange(0, std::memory_order_relaxed) != 0)
        OLOG("parameters", CLog::kError, "No more space available in the midi notes outputqueue");
}

void OutputMidiManager::ProcessParamOutputQueue()
{
    DrainParamRing(*mParamOutputQueue);
}

void OutputMidiManager::ProcessEngineOutputQueue()
{
    DrainParamRing(*mEngineOutputQueue);
}

void OutputMidiManager::DrainParamRing(EngineOutputQueue& ring)
{
    // Engine feedback (source 6) never goes to the controller; the entries are only consumed.
    EngineOutput output;
    while (ring.Pop(output))
        ParamChangedNotification(output.mParamId, ParamValue::FromFloat(output.mValue), kSourceEngine);
}

void OutputMidiManager::ProcessMidiForwardQueue()
{
    uint32_t packed = 0;
    while (mMidiForwardQueue->Pop(packed)) {
        // Unpacks from the low byte up: 0x643C91 becomes 91 3C 64, a note on for the second
        // channel with note 60 and velocity 100.
        const uint8_t bytes[3] = {static_cast<uint8_t>(packed & 0xFF), static_cast<uint8_t>((packed >> 8) & 0x7F),
                                  static_cast<uint8_t>((packed >> 16) & 0x7F)};
        // Held per message and not for the whole loop, so a port change can slip in between two
        // notes. A message popped while no port is open is logged and lost.
        const PortBusyGuard busy(mPortBusy);
        if (mCurrentPort) {
            const juce::MidiMessage message(bytes, 3);
            // The level is checked first because getDescription builds a string for each message.
            if (CSingleton<CLog>::GetInstance()->IsEnabled("midi", CLog::kDebug))
                OLOG("midi", CLog::kDebug, "[MIDIForward] Send ", message.getDescription().toStdString());
            SendDataToPort(*mCurrentPort, message);
        } else {
            OLOG("midi", CLog::kError, "Cannot send midi message. Output port seems closed.");
        }
    }
}

void OutputMidiManager::StartTimer()
{
    mTimerRunning = true;
    mTimer->startTimer(1);
}

void OutputMidiManager::StopTimer()
{
    mTimerRunning = false;
    mTimer->stopTimer();
}

void OutputMidiManager::ReportPortState(int state) const
{
    if (mHooks.mPortState)
        mHooks.mPortState(state);
}

void OutputMidiManager::LockPortAndNotify()
{
    // A missing port and a refused lock both report 0; only a lock that succeeds reports 2.
    ReportPortState(mCurrentPort && mCurrentPort->LockPort() ? 2 : 0);
}

void OutputMidiManager::LockPortIfCanSpeak()
{
    if (mCurrentPort && mCurrentPort->CanSpeak())
        LockPortAndNotify();
}

void OutputMidiManager::SoftDisconnectUnlockedPort()
{
    // The flag covers the lock test and the send together, so the worker's notes cannot mix with
    // the disconnect.
    const PortBusyGuard busy(mPortBusy);
    if (mCurrentPort && mCurrentPort->GetLockState() == 0)
        mCurrentPort->SendSoftDisconnect();
}

} // namespace Ondrel::WrapperLib
