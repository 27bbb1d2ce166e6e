/*
 * Selects the wrapper's load context, then hands it the preset; one lacking a bank or a name is
 * logged and refused.
 */
#include "PresetBrowser/PresetLoader.h"

#include "CLog.h"
#include "Preset/IPresetParamWrapper.h"
#include "Preset/PresetData.h"

namespace Ondrel {

void PresetLoader::LoadPresetFromInfo(const PresetToLoadInfo& /*info*/) {}

bool PresetLoader::LoadPreset(PresetData& preset, int part, IPresetParamWrapper& wrapper, bool stateRestoring,
                              bool asynchronous)
{
    // Chosen before the identity check, so a refused preset still leaves the wrapper in the new
    // context.
    if (stateRestoring)
        wrapper.SelectContextStateRestore();
    else
        wrapper.SelectContextPresetLoad();
    if (preset.id.bank.empty() || preset.id.name.empty()) {
        OLOG("preset", CLog::kError,
             "can not load a preset that has no bank nor preset name : ", preset.id.ToLogString());
        return false;
    }
    return wrapper.ApplyPreset(preset, part, asynchronous ? 1 : 0);
}

} // namespace Ondrel
