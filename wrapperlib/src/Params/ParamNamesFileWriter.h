#pragma once

#include <string>

namespace Ondrel::WrapperLib {

class ParameterDescriptors;

// The parameter names file: one "<param name=... display_name=.../>" line per
// VST record (except pure MIDI controller parameters) and per internal
// record, inside "<rootnode>", "<vst>" and "<internal>" lines.
class ParamNamesFileWriter {
public:
    // The file's text; names are escaped as in every XML file the plug-in
    // writes. Throws the printer's error for a name that is not valid UTF-8.
    static std::string Print(const ParameterDescriptors& descriptors);
    // Replaces the file; false when it cannot be written or a name cannot be
    // printed (the file is then left untouched).
    static bool Write(const std::string& path, const ParameterDescriptors& descriptors);
};

} // namespace Ondrel::WrapperLib
