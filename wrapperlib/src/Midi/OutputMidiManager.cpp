#include "Midi/OutputMidiManager.h"

#include "CLog.h"

#include <ProcessorMidiEvent.h>
#include <juce_events/juce_events.h>

namespace Ondrel::WrapperLib {

// The 1 ms pacing of controller messages on the message thread.
class OutputMidiManager::PacingTimer : public juce::Timer {
public:
    explicit PacingTimer(OutputMidiManager& manager) : mManager(manager) {}
    ~PacingTimer() override { stopTimer(); }
    PacingTimer(const PacingTimer&) = delete;
    PacingTimer& operator=(const PacingTimer&) = delete;
    void timerCallback() override { mManager.timerCallback(); }

private:
    OutputMidiManager& mManager;
};

OutputMidiManager::OutputMidiManager(JuceOndrelLib::MidiRPN::Format format, bool noteRelayEnabled,
                                     bool rpnOutputSuppressed)
    : mOutputEnabled(noteRelayEnabled ? 1 : 0),
      mParamQueue(std::make_unique<ParamQueue>()),
      mNoteQueue(std::make_unique<NoteQueue>()),
      mRPNOutputSuppressed(rpnOutputSuppressed),
      mRPNFormat(format),
      mClock([] { return std::chrono::steady_clock::now(); }),
      mTimer(std::make_unique<PacingTimer>(*this))
{
}

// The timer goes first (no tick after this point), then the port before its factory.
OutputMidiManager::~OutputMidiManager()
{
    mTimer.reset();
    mCurrentPort.reset();
    mPortFactory.reset();
}

bool OutputMidiManager::SetCurrentControllerByName(const std::string& name)
{
    // A defined controller is found among the MIDI output devices.
    if (!name.empty() && FindController(name).mName == name) {
        juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
        return messages == nullptr || !messages->isThisTheMessageThread() || SelectControllerOnMessageThread(name);
    }
    // TEMPORARY: a controller without definition opens a port of its own name.
    mCurrentPort.reset();
    mCurrentControllerName = name;
    mCurrentPortName = name;
    if (!mPortFactory)
        return true;
    mCurrentPort = mPortFactory->OpenPortByName(mCurrentPortName);
    return mCurrentPort != nullptr;
}

uint16_t OutputMidiManager::GetControllerFlags(const std::string& name) const
{
    const auto found = mControllerFlags.find(name);
    const uint16_t set = found != mControllerFlags.end() ? found->second : 0;
    return static_cast<uint16_t>(set | (FindController(name).mFlags & 0xFFFF));
}

void OutputMidiManager::AddMidiNoteOnAudioMidiOutputQueue(uint8_t note, uint8_t velocity, bool on, uint32_t /*slot*/,
                                                         uint8_t channel)
{
    const uint8_t status = static_cast<uint8_t>((on ? 0x90 : 0x80) | (channel & 0x0F));
    if (!mNoteQueue->Push(Processor::ProcessorMidiEvent::Pack(status, note & 0x7F, velocity & 0x7F)))
        OLOG("parameters", CLog::kError, "No more space available in the midi notes outputqueue");
}

bool OutputMidiManager::AddParamOnAudioOutputQueue(const ParamOutput& output)
{
    if (mParamQueue->Push(output))
        return true;
    OLOG("parameters", CLog::kError, "No more space available in the parameter outputqueue");
    return false;
}

void OutputMidiManager::SendAllNotesOffOnAudioMidiOutputQueue()
{
    for (const uint8_t status : {uint8_t{0xB0}, uint8_t{0xB1}}) {
        if (!mNoteQueue->Push(Processor::ProcessorMidiEvent::Pack(status, 0x7B, 0x00)))
            OLOG("parameters", CLog::kError, "No more space available in the midi notes outputqueue");
    }
    Wake();
}

void OutputMidiManager::WakeIfPending()
{
    if (!mParamQueue->Empty() || !mNoteQueue->Empty())
        Wake();
}

void OutputMidiManager::Wake()
{
    mWake.exchange(1);
    mCondition.notify_one();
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
    ReportPortState(mCurrentPort && mCurrentPort->LockPort() ? 2 : 0);
}

void OutputMidiManager::LockPortIfCanSpeak()
{
    if (mCurrentPort && mCurrentPort->CanSpeak())
        LockPortAndNotify();
}

} // namespace Ondrel::WrapperLib
