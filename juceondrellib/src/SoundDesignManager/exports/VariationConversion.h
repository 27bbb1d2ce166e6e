#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;

// Files every preset of the scope, as a copy, under one variation of an
// effect product: the variation's bank, index and parameter value.
class VariationConversion {
public:
    // The variation parameter's value of entry `index` of `count` names.
    static float VariationValue(std::size_t index, std::size_t count);
    static void ConvertPresetsToVariation(SoundDesignerModeController& controller, const std::string& variation);
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
