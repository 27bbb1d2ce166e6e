#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;

// Lists in the browser's result list every preset of one sound designer
// among all presets ("ALL": every preset); reads no preset file.
class DesignerFilter {
public:
    static constexpr const char* kAll = "ALL";
    static void FilterPresetsByDesigner(SoundDesignerModeController& controller, const std::string& designer);
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
