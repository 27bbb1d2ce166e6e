// The MIDI configuration readers on any bytes: the host state's configuration
// text, and a configuration file (the factory, user and controller files and
// the user's imports share one reader). A configuration that was read always
// writes and reads back.
#include "FuzzSupport.h"
#include "Midi/MidiConfigManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

using Ondrel::JuceOndrelLib::MidiConfigManager;

namespace {

const std::string& FilePath()
{
    static const std::string path = "/tmp/orvex-midi-fuzz-" + std::to_string(::getpid()) + ".xml";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    MidiConfigManager store;
    if (store.SetCurrentMIDIConfigFromXml(text)) {
        // The text does not carry the non-exclusive flags, so a parameter's second assignment may
        // go on the first reading back; from then on the text reads back as written.
        MidiConfigManager again;
        const std::string written = store.GetCurrentMIDIConfigXml();
        if (!again.SetCurrentMIDIConfigFromXml(written) || again.GetCurrentMidiConfigName() != store.GetCurrentMidiConfigName())
            __builtin_trap();
        const std::string normalised = again.GetCurrentMIDIConfigXml();
        MidiConfigManager third;
        if (!third.SetCurrentMIDIConfigFromXml(normalised) || third.GetCurrentMIDIConfigXml() != normalised)
            __builtin_trap();
    }
    std::ofstream(FilePath(), std::ios::binary | std::ios::trunc) << text;
    MidiConfigManager files;
    const auto resolver = [](const std::string& name) { return name == "known" ? 7 : -1; };
    files.LoadMIDIConfigs(FilePath(), true);
    files.LoadMIDIConfigs(FilePath(), false);
    files.LoadFallbackMIDIConfigs(FilePath(), resolver, false);
    files.LoadFallbackMIDIConfigs(FilePath(), resolver, true);
    std::string name;
    files.ImportMIDIConfigFromFile(FilePath(), name);
    files.GetCurrentMIDIConfigXml();
    std::remove(FilePath().c_str());
    return 0;
}
