#include "ControllerPresetUndoTarget.h"

#include "log/CLog.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"
#include "VST3/controller/BaseController.h"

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

bool ControllerPresetUndoTarget::LoadPresetFromPath(const std::string& path)
{
    // Throws without a browser controller.
    JuceOndrelLib::PresetBrowserController& browser = *Manager().GetPresetBrowserController();
    if (path.empty())
        return false; // logged when the file could not be written
    // Not asynchronous: the load runs here, on the message thread and to its end, so that the
    // undo step is complete when it returns (a load finishing later would be a new step).
    constexpr int kReadOptions = 3;
    return browser.LoadPresetFromPath(0, 0, path, kReadOptions);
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
