// Start-up usage statistics: what this session runs in, for the preset manager.
#include "BaseController.h"

#include "files/PathUtils.h"
#include "PresetManager/PresetManager.h"
#include "ControllerLog.h"
#include "VST3/host/PluginIdentity.h"
#include "SessionStatistics.h"

#include <nlohmann/json.hpp>

namespace Ondrel::WrapperLib {

// Gathers product version, host name, kind and path, and the chosen MIDI controller into one JSON
// record, then logs it and hands the same record to the preset manager. Without a preset manager
// it returns before logging, so CreatePresetManager has to run first.
void BaseController::RecordSessionStatistics()
{
    if (!mPresetManager)
        return;
    SessionStatistics statistics;
    statistics.mVersion = PluginIdentity::kProductVersion;
    statistics.mWrapper = mHostName;
    statistics.mHostKind = GetHostKind();
    statistics.mHostPath = GetHostFullPath();
    statistics.mController = GetChosenMidiControllerName();
    const nlohmann::json record = statistics.ToJson();
    ControllerLog().LogArgs("init", CLog::kInfo, "Session statistics: ", record.dump());
    mPresetManager->MergeStatistics(record);
}

} // namespace Ondrel::WrapperLib
