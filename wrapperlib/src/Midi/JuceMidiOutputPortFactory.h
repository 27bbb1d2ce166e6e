#pragma once

#include "Midi/MidiOutputPort.h"

namespace Ondrel::WrapperLib {

// Ports on JUCE's MIDI output devices: the fallback when the single-output library is missing.
class JuceMidiOutputPortFactory : public IMidiOutputPortFactory {
public:
    std::unique_ptr<IMidiOutputPort> OpenPort(int deviceIndex) override;
    std::unique_ptr<IMidiOutputPort> OpenPortByName(const std::string& device) override;
    std::string GetOpenFailureMessage(const std::string& device) override;
};

} // namespace Ondrel::WrapperLib
