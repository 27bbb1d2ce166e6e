/*
 * Stamps a copy of the identity being saved as, then passes that one copy through the dialog's
 * four checks.
 */
#include "PresetSaveAsHelper.h"

#include <chrono>

#include "log/CLog.h"
#include "IPresetManager.h"

namespace Ondrel {

PresetDataId PresetSaveAsHelper::MakeSaveAsPresetId()
{
    PresetDataId result = mSavedAs;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Whole seconds since the epoch, the fraction dropped: 1,999,999 microseconds give 1.
    result.timestamp =
        static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count() / 1000000);
    if (mManager.IsSoundDesignMode()) {
        CSingleton<CLog>::GetInstance()->LogArgs("preset", CLog::kNotice, "Sound Design Mode : save into Factory");
        result.isFactory = true;
        return result;
    }
    result.isFactory = false;
    // Tests mSavedAs, since the copy's isFactory was cleared just above.
    if (mSavedAs.isFactory) {
        result.originalFactory = true;
        result.originalPackName = mSavedAs.bank;
        result.originalPresetName = mSavedAs.name;
    }
    return result;
}

std::pair<PresetDataId, bool> PresetSaveAsHelper::PrepareSaveAs()
{
    const PresetDataId id = MakeSaveAsPresetId();
    // The || stops at the first check that answers true, so the user is told of one problem at
    // most.
    const bool stopped = CheckPresetData(id) || CheckCaseConflict(id) || CheckFactoryConflict(id) || CheckOverwrite(id);
    return {id, !stopped};
}

} // namespace Ondrel
