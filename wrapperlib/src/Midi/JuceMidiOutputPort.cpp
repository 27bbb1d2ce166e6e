/*
 * Sends MIDI straight to one device that the port owns. A device handed to the first constructor
 * may be null, so both send methods test for it and answer false.
 */
#include "Midi/JuceMidiOutputPort.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <stdexcept>

namespace Ondrel::WrapperLib {

JuceMidiOutputPort::JuceMidiOutputPort(std::unique_ptr<juce::MidiOutput> device) : mDevice(std::move(device)) {}

JuceMidiOutputPort::JuceMidiOutputPort(const juce::String& identifier)
    : mDevice(juce::MidiOutput::openDevice(identifier))
{
    if (!mDevice)
        throw std::runtime_error("Couldn't open port");
}

// Defined here because the unique_ptr needs the full juce::MidiOutput type, which the header only
// declares.
JuceMidiOutputPort::~JuceMidiOutputPort() = default;

bool JuceMidiOutputPort::SendDataNow(const juce::MidiMessage& message)
{
    if (!mDevice)
        return false;
    mDevice->sendMessageNow(message);
    return true;
}

bool JuceMidiOutputPort::SendMessage(const juce::MidiBuffer& buffer)
{
    if (!mDevice)
        return false;
    for (const juce::MidiMessageMetadata event : buffer)
        mDevice->sendMessageNow(event.getMessage());
    return true;
}

} // namespace Ondrel::WrapperLib
