#pragma once

#include "Midi/MidiAssignmentConfig.h"
#include "xml/XmlForward.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xml_tools {
class XmlDocument;
}

namespace Ondrel::JuceOndrelLib {

// The XML form of MIDI configurations, shared by the configuration files, the
// exchange files and the host state's configuration text. Everything read
// comes from outside: sizes and counts are bounded before any work.
class MidiConfigXml {
public:
    // A parameter name to its id, -1 when unknown; may be empty.
    using ParamNameResolver = std::function<int32_t(const std::string&)>;

    // The host state's configuration text.
    static constexpr size_t kMaxTextBytes = 1u << 20;
    // A configuration file (16 full configurations take about 3 MB).
    static constexpr size_t kMaxFileBytes = 16u << 20;
    static constexpr size_t kMaxConfigs = 256;
    static constexpr size_t kMaxAssignments = 4096;
    static constexpr size_t kMaxIncludes = 64;
    // What the included files of one configuration file may hold in all.
    static constexpr size_t kMaxIncludeTreeBytes = 32u << 20;

    // Appends one configuration per "midiconfig" element among first and its
    // following siblings. Skipped assignments are logged in "midi". Throws Ondrel::CException for a strict boolean of
    // another value and for more configurations or assignments than the bounds.
    static void GetMidiConfigsFromXmlDocument(std::vector<MidiAssignmentConfig>& out,
                                              const rapidxml::xml_node<char>* first,
                                              const ParamNameResolver& resolver);
    // Appends a "midiconfig" element: without allAssignments the CC entries
    // that have a parameter, with it every editable CC, NRPN and RPN entry.
    static void AddMidiConfigToXmlNode(rapidxml::xml_document<char>& document, rapidxml::xml_node<char>* parent,
                                       const MidiAssignmentConfig& config, bool allAssignments);
    static void AddAssignmentToXmlNode(rapidxml::xml_document<char>& document, rapidxml::xml_node<char>* parent,
                                       int number, int32_t paramId, int channel, bool editable, bool isCC,
                                       double min, double max, bool isNRPN, bool isRelative);

    // The file's bytes; false when it cannot be read or is larger than limit
    // (reason in error).
    static bool ReadBoundedFile(const std::string& path, size_t limit, std::string& text, std::string& error);
    // Parses text no longer than limit; throws Ondrel::CException otherwise.
    static std::unique_ptr<xml_tools::XmlDocument> Parse(std::string text, size_t limit, std::string_view sourceName);
    // A name or attribute text from outside, as valid UTF-8 without NUL, cut to limit bytes.
    static std::string CleanText(std::string_view text, size_t limit = std::string::npos);
};

} // namespace Ondrel::JuceOndrelLib
