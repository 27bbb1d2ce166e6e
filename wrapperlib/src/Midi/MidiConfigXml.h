#pragma once

#include "Midi/MidiAssignmentConfig.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// What a MIDI configuration file holds: its configurations in file order, the
// default configuration it names and the configurations it chooses per
// hardware controller model.
struct MidiConfigFileContents {
    std::vector<MidiAssignmentConfig> configs;
    std::optional<std::string> defaultName;
    bool defaultFactory = false;
    std::vector<std::pair<std::string, std::string>> controllerDefaults;
};

// TEMPORARY: the configuration text of the MIDI configuration store (the
// current configuration as the MIDI assignment files write it) and the reading
// of a configuration file, until the MIDI learn subsystem brings its file
// reader and writer. Only CC, RPN and NRPN assignments with their parameter,
// range, relative flag and channel travel; "include" elements are not followed.
class MidiConfigXml {
public:
    static constexpr size_t kMaxConfigs = 256;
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
    // The contents of a file's text: the first top-level "rootnode" and its "midiconfig",
    // "defaultmidiconfig" and "defaultconfigcontrollers" children. None (with the reason in
    // error) when the text is too long, does not parse, has no "rootnode", holds too many
    // configurations or assignments, or lacks a required attribute.
    static std::optional<MidiConfigFileContents> ReadFile(const std::string& text, std::string& error);
};

} // namespace Ondrel::JuceOndrelLib
