#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;

// The recommendation data of a pack in an export folder's "recommendation"
// sub-folder: the data set (the JSON null value: no analysis is defined) and
// the list of the presets visited. The folder is not made here.
class RecommendationData {
public:
    explicit RecommendationData(SoundDesignerModeController& controller) : mController(controller) {}

    // True unless a cancellation stopped the visit.
    bool Generate(const std::string& folder);

private:
    SoundDesignerModeController& mController;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
