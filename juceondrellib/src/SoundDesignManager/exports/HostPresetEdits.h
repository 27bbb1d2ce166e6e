#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;

// The edits behind the utilities tab's hidden controls: presets become
// multi presets of the preset-library host, and the effect-bus parameters of
// one base preset are copied into the scope's host presets.
class HostPresetEdits {
public:
    // At least five bytes, the first five "FXBus".
    static bool IsEffectBusKey(const std::string& key);

    static void ConvertPresetsToMulti(SoundDesignerModeController& controller);
    static void DuplicateFxFromBasePreset(SoundDesignerModeController& controller, const std::string& baseName);
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
