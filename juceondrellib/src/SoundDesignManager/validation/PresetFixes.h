#pragma once

#include <string>

#include "Preset/manager/PresetValidationReport.h"

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

// The repairs of the fixable validation kinds (0 to 16) on a result's copy
// of its record; no file is touched.
class PresetFixes {
public:
    // True when the fix of the result's kind succeeded; false (unchanged)
    // without a preset or bank name.
    static bool Apply(IPresetManager& presetManager, PresetValidationReport::Entry& result);
    // Capitalises the words of a name except the small words and words
    // starting with a digit; answers whether every such word now starts with A-Z.
    static bool TitleCase(std::string& name);
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
