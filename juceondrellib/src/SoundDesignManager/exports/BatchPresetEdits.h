#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;

// The name, parameter and instrument-id edits of the utilities tab, each a
// task over the controller's scope through PresetBatchEdit.
class BatchPresetEdits {
public:
    // Adds the affix at the start (prefix) or the end, or erases its first
    // occurrence anywhere in the name.
    static std::string ApplyAffix(const std::string& name, const std::string& affix, bool prefix, bool add);
    // Lowers every capital of a word but its first; only ' ' and '_' end a word.
    static std::string FormatName(const std::string& name);
    // The index of the first catalogue entry of that display name; 0 when none.
    static int InstrumentIdOfName(const std::string& name);

    static void ChangeNameAffix(SoundDesignerModeController& controller, const std::string& affix, bool prefix,
                                bool add);
    static void FormatPresetNames(SoundDesignerModeController& controller);
    static void SetParameterForAllPresets(SoundDesignerModeController& controller, const std::string& name,
                                          const std::string& value, bool addMissing);
    static void SetPresetsInstrumentId(SoundDesignerModeController& controller, const std::string& instrumentName);
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
