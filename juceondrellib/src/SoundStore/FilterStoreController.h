#pragma once

#include "PresetBrowser/filters/SmartFilledController.h"

namespace Ondrel::JuceOndrelLib {

class SoundStoreController;

// A filter category of the sound store (genres, subgenres): it knows its
// owner as the store controller, which every store-specific step needs.
class FilterStoreController : public SmartFilledController {
public:
    // Null when the owner is another kind of browser controller.
    void Init(const SmartFilledControllerSettings& settings, PresetBrowserController* owner) override;
    SoundStoreController* GetStoreController() const { return mStoreController; }

private:
    SoundStoreController* mStoreController = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
