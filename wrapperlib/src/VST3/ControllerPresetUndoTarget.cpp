#include "VST3/ControllerPresetUndoTarget.h"

#include "CLog.h"
#include "Preset/PresetData.h"
#include "PresetBrowser/PresetLoader.h"
#include "PresetManager/PresetManager.h"
#include "VST3/BaseController.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace Ondrel::WrapperLib {

PresetManager& ControllerPresetUndoTarget::Manager() const
{
    PresetManager* manager = mController.GetPresetManager();
    if (manager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return *manager;
}

std::string ControllerPresetUndoTarget::SavePresetDataToTmp(const PresetData& preset)
{
    std::string path;
    if (!Manager().SavePresetDataToTmp(path, preset)) {
        OLOG("preset", CLog::kError, "[Undo] the preset ", preset.id.name, " could not be written for its reload");
        path.clear();
    }
    return path;
}

void ControllerPresetUndoTarget::LoadPresetFromPath(const std::string& path)
{
    PresetManager& manager = Manager();
    manager.GetPresetBrowserController(); // throws without a browser, as the browser's own load would
    if (path.empty())
        return; // logged when the file could not be written
    // TEMPORARY: the browser controller's LoadPresetFromPath (indexes 0, 0, flags 3) is the
    // entry once the browser controller has it; it asks the manager for this same load.
    // The load runs here, on the message thread and to its end, so that the undo step is
    // complete when it returns (a load finishing later would be recorded as a new step).
    PresetLoader::PresetToLoadInfo info;
    info.path = path;
    info.targetInstrumentId = static_cast<int32_t>(BaseController::kOwnInstrumentId);
    info.asynchronous = 0;
    manager.LoadPresetFromInfo(info);
}

void ControllerPresetUndoTarget::DeleteTmpPresetFolder()
{
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(Manager().GetPresetsFolder()) / "tmp", error);
}

void ControllerPresetUndoTarget::MarkCurrentPresetModified(int part)
{
    Manager().MarkCurrentPresetModified(part);
}

bool ControllerPresetUndoTarget::HasPresetBrowser() const
{
    const PresetManager* manager = mController.GetPresetManager();
    return manager != nullptr && manager->FindPresetBrowserController() != nullptr;
}

PresetData ControllerPresetUndoTarget::GetEditedPreset() const
{
    return Manager().GetEditedPresetData();
}

PresetData ControllerPresetUndoTarget::GetCurrentPreset() const
{
    return Manager().GetCurrentPreset();
}

bool ControllerPresetUndoTarget::IsCurrentPresetModified() const
{
    return Manager().IsCurrentPresetModified();
}

} // namespace Ondrel::WrapperLib
