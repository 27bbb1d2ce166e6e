#pragma once

#include "Midi/MidiAssignmentConfig.h"

#include <optional>
#include <string>

namespace Ondrel::JuceOndrelLib {

// TEMPORARY: the configuration text of the MIDI configuration store (the
// current configuration as the MIDI assignment files write it), until the MIDI
// learn subsystem brings its file reader and writer. Only CC, RPN and NRPN
// assignments with their parameter, range, relative flag and channel travel.
class MidiConfigXml {
public:
    // Texts from outside (a host state) are bounded before they are parsed.
    static constexpr size_t kMaxTextBytes = 1u << 20;
    static constexpr size_t kMaxAssignments = 4096;
    static constexpr size_t kMaxNameBytes = 127;

    // A document with its declaration and a "rootnode" holding one "midiconfig".
    static std::string Write(const MidiAssignmentConfig& config);
    // The first configuration of the text; none (with the reason in error)
    // when the text is too long, does not parse, holds no configuration or too
    // many assignments. Assignments with numbers out of range are skipped.
    static std::optional<MidiAssignmentConfig> Read(const std::string& text, std::string& error);
};

} // namespace Ondrel::JuceOndrelLib
