/*
 * Keeps the owner in its store-specific type; until Init has run, GetStoreController returns null.
 */
#include "SoundStore/FilterStoreController.h"

#include "SoundStore/SoundStoreController.h"

namespace Ondrel::JuceOndrelLib {

void FilterStoreController::Init(const SmartFilledControllerSettings& settings, PresetBrowserController* owner)
{
    SmartFilledController::Init(settings, owner);
    mStoreController = dynamic_cast<SoundStoreController*>(owner);
}

} // namespace Ondrel::JuceOndrelLib
