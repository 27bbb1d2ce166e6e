/*
 * Sets up the substitute manager with a PresetLoader and a parameter wrapper that points back to
 * it.
 */
#include "basics/BasicPresetManager.h"

#include "basics/BasicPresetParamWrapper.h"

namespace Ondrel::JuceOndrelLib {

BasicPresetManager::BasicPresetManager() : IPresetManager(std::make_unique<PresetLoader>())
{
    SetPresetParamWrapper(std::make_unique<BasicPresetParamWrapper>(this));
}

BasicPresetManager::~BasicPresetManager() = default;

} // namespace Ondrel::JuceOndrelLib
