#include "PresetBatchEdit.h"

#include <vector>

#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"
#include "SoundDesignManager/window/TaskMessageLock.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace {

bool WriteInPlace(SoundDesignerModeController& controller, PresetData& working, const std::string& path)
{
    if (PresetData::WritePresetFile(path, working))
        return true;
    controller.SetStatus("Error when saving preset " + working.id.name, Error);
    return false;
}

} // namespace

std::string PresetBatchEdit::ListedPresetPath(SoundDesignerModeController& controller, const PresetDataId& listed)
{
    const TaskMessageLock lock(controller);
    if (!lock.IsHeld())
        return {};
    return controller.RequireBrowserController().GetModel().GetPresetFilePath(listed, true);
}

bool PresetBatchEdit::SamePresetPath(const std::string& first, const std::string& second)
{
    return NormalizePresetPath(first, false) == NormalizePresetPath(second, false);
}

bool PresetBatchEdit::ReplaceSave(SoundDesignerModeController& controller, const PresetData& working,
                                  const std::string& oldPath)
{
    // The save and the removal of the old file happen together or not at all.
    const TaskMessageLock lock(controller);
    if (!lock.IsHeld())
        return false;
    PresetBrowserController& browser = controller.RequireBrowserController();
    const std::pair<std::string, bool> saved =
        controller.GetPresetManager().SavePresetFileAndUpdatePresetList(working, 0, true, true);
    if (!saved.second) {
        controller.SetStatus("Error when saving preset " + working.id.name, Error);
        return false;
    }
    if (!oldPath.empty() && !SamePresetPath(saved.first, oldPath))
        browser.DeletePreset(browser.GetModel().GetPresetKeyFromPath(oldPath), oldPath);
    return true;
}

void PresetBatchEdit::Run(SoundDesignerModeController& controller, const Options& options, const Edit& edit)
{
    if (options.startStatus && options.startBeforeListing)
        controller.SetStatus(*options.startStatus, Warning);
    const std::vector<PresetDataId> presets = controller.GetSelectedPresets();
    if (options.startStatus && !options.startBeforeListing)
        controller.SetStatus(*options.startStatus, Warning);
    const double step = presets.empty() ? 0.0 : 1.0 / static_cast<double>(presets.size());
    const auto advance = [&controller, step] { controller.SetProgress(controller.GetProgress() + step); };
    // A look-up or a save given up for a cancel is no failure of the preset:
    // the loop ends there, with the cancel status of a cancellable edit.
    const auto stoppedByCancel = [&controller, &options, &presets] {
        if (!controller.IsCancelRequested())
            return false;
        if (options.cancellable && options.cancelStatus)
            controller.SetStatus(options.cancelStatus(presets), Warning);
        return true;
    };
    if (stoppedByCancel())
        return;

    for (const PresetDataId& listed : presets) {
        if (options.cancellable && stoppedByCancel())
            return;
        PresetData working;
        const std::string path = ListedPresetPath(controller, listed);
        if (path.empty() && stoppedByCancel())
            return;
        if (path.empty() || !PresetData::ReadPresetFile(path, working, kUpgrade)) {
            if (options.loadFailureText)
                controller.SetStatus(options.loadFailureText(listed, path, presets), Error);
            if (options.stopOnLoadFailure)
                return;
            if (options.progress == Progress::EveryPreset)
                advance();
            continue;
        }
        if (edit(working, listed)) {
            bool saved = false;
            if (options.customSave)
                saved = options.customSave(working, path);
            else if (options.save == Save::Replace)
                saved = ReplaceSave(controller, working, path);
            else if (!(saved = WriteInPlace(controller, working, path)))
                return;
            if (!saved && stoppedByCancel())
                return;
            if (!saved && options.stopOnLoadFailure)
                return;
            if (saved && options.afterSave)
                options.afterSave(working);
            if (saved && options.progress == Progress::SavedPreset)
                advance();
        }
        if (options.progress == Progress::EveryPreset)
            advance();
    }
    if (options.closingStatus)
        controller.SetStatus(options.closingStatus(presets), Success);
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
