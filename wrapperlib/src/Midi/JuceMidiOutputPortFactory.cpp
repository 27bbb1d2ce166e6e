/*
 * Opens JUCE output devices by list index or by identifier and wraps them as ports. Both ways
 * report failure by exception inside, which is logged and turned into a null port for the caller.
 */
#include "Midi/JuceMidiOutputPortFactory.h"

#include "log/CLog.h"
#include "Midi/JuceMidiOutputPort.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <stdexcept>

namespace Ondrel::WrapperLib {

std::unique_ptr<IMidiOutputPort> JuceMidiOutputPortFactory::OpenPort(int deviceIndex)
{
    try {
        const juce::Array<juce::MidiDeviceInfo> devices = juce::MidiOutput::getAvailableDevices();
        std::unique_ptr<juce::MidiOutput> device;
        // An index outside the current device list leaves the pointer null, so it ends in the same
        // error as a device that does not open.
        if (deviceIndex >= 0 && deviceIndex < devices.size())
            device = juce::MidiOutput::openDevice(devices[deviceIndex].identifier);
        if (!device)
            throw std::runtime_error("Couldn't open port");
        return std::make_unique<JuceMidiOutputPort>(std::move(device));
    } catch (const std::runtime_error& error) {
        OLOG("midi", CLog::kError, error.what());
        return nullptr;
    }
}

std::unique_ptr<IMidiOutputPort> JuceMidiOutputPortFactory::OpenPortByName(const std::string& device)
{
    try {
        // The string is used as the JUCE device identifier, and the constructor throws when
        // nothing opens.
        return std::make_unique<JuceMidiOutputPort>(juce::String(device));
    } catch (const std::runtime_error& error) {
        OLOG("midi", CLog::kError, error.what());
        return nullptr;
    }
}

std::string JuceMidiOutputPortFactory::GetOpenFailureMessage(const std::string& device)
{
    return "Couldn't open port " + device + ".";
}

} // namespace Ondrel::WrapperLib
