/*
 * Queues notes and parameter values for the hardware controller and signals the thread that sends
 * them. Adding a note or a parameter only fills a queue; WakeIfPending then signals once for
 * whatever has gathered. Choosing a controller replaces the open port through the port factory.
 */
#include "OndrelProcessor/OutputMidiManager.h"

#include "CLog.h"

#include <ProcessorMidiEvent.h>

namespace Ondrel::WrapperLib {

OutputMidiManager::OutputMidiManager() : mParamQueue(std::make_unique<ParamQueue>()), mNoteQueue(std::make_unique<NoteQueue>())
{
}

OutputMidiManager::~OutputMidiManager() = default;

bool OutputMidiManager::SetCurrentControllerByName(const std::string& name)
{
    // The port of the previous controller goes (and with it its lock).
    mCurrentPort.reset();
    mCurrentControllerName = name;
    mCurrentPortName = name;
    if (!mPortFactory)
        return true;
    // The names set above stay in place even when opening fails and the port is null.
    mCurrentPort = mPortFactory->OpenPortByName(mCurrentPortName);
    return mCurrentPort != nullptr;
}

uint16_t OutputMidiManager::GetControllerFlags(const std::string& name) const
{
    const auto found = mControllerFlags.find(name);
    return found != mControllerFlags.end() ? found->second : 0;
}

void OutputMidiManager::AddMidiNoteOnAudioMidiOutputQueue(uint8_t note, uint8_t velocity, bool on, uint32_t /*slot*/,
                                                         uint8_t channel)
{
    // The channel counts from 0: a note-on for channel 1 gives 0x91, a note-off 0x81.
    const uint8_t status = static_cast<uint8_t>((on ? 0x90 : 0x80) | (channel & 0x0F));
    // Masked to 7 bits so that no data byte can look like a status byte.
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
        // Each channel is pushed on its own, so a failed first push does not keep the second from
        // being tried.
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
    // Set before the notify, so that a woken thread finds the flag through TakeWakeFlag.
    mWake.exchange(1);
    mCondition.notify_one();
}

} // namespace Ondrel::WrapperLib
