#pragma once

#include "Preset/data/PresetData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel {

class IPresetManager;

// A SysEx dump's presets through the preset manager's bank reader, for the panel's import and the
// console's alike: a file from outside is read only when it is a regular file of bounded size.
class SysexConversion {
public:
    static constexpr std::uintmax_t kMaxBytes = 16U * 1024U * 1024U;

    // The presets converted into `converted`; when none was, why, in the user's words ("The Sysex
    // file could not be converted: ..."), else empty.
    static std::string Convert(IPresetManager& manager, const std::string& path, const std::string& name,
                               std::vector<PresetData>& converted);
};

} // namespace Ondrel
