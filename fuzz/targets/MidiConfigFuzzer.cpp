// The MIDI configuration text of a host state and of configuration files on
// any bytes: a configuration that was read always writes and reads back.
#include "FuzzSupport.h"
#include "Midi/MidiConfigXml.h"

#include <cstddef>
#include <cstdint>
#include <string>

using Ondrel::JuceOndrelLib::MidiConfigXml;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto config = MidiConfigXml::Read(text, error)) {
        const auto again = MidiConfigXml::Read(MidiConfigXml::Write(*config), error);
        if (!again || again->mName != config->mName || again->mAssignments.size() != config->mAssignments.size())
            __builtin_trap();
    }
    if (const auto contents = MidiConfigXml::ReadFile(text, error))
        for (const auto& config : contents->configs)
            MidiConfigXml::Write(config);
    return 0;
}
