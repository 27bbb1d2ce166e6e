/*
 * Files copies of the selected presets under one named variation of an effect. The request is
 * validated first, and each refusal sets an error status before any preset is touched. The work is
 * then described to PresetBatchEdit as a set of callbacks plus an edit that rewrites the preset's
 * variation, bank and parameter. The save callback derives the target path from that edited id, so
 * it depends on the edit having been made. Two counters shared by the callbacks feed the summary
 * in the cancel, failure and closing texts.
 */
#include "VariationConversion.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetFolders.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBatchEdit.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"
#include "SoundDesignManager/window/TaskMessageLock.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace {

// The error_code overload reports failure without throwing; a path whose status cannot be read
// counts as not existing.
bool FileExists(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status);
}

} // namespace

// Spreads the names evenly over 0 to 1, so the first gets 0 and the last gets 1: index 2 of 5
// gives 2 / 4 = 0.5. A single name would divide by zero and an empty list would wrap count - 1, so
// both return 0.
float VariationConversion::VariationValue(std::size_t index, std::size_t count)
{
    if (count <= 1)
        return 0.0F;
    return static_cast<float>(index) / static_cast<float>(count - 1);
}

void VariationConversion::ConvertPresetsToVariation(SoundDesignerModeController& controller,
                                                    const std::string& variation)
{
    const auto refuse = [&controller](const std::string& text) { controller.SetStatus(text, Error); };
    if (variation.empty())
        return refuse("Variation is empty.");
    const int tool = controller.GetInstrumentId();
    if (!InstrumentCatalogue::IsEffect(static_cast<uint32_t>(tool)))
        return refuse("This instrument is not an FX.");
    const InstrumentCatalogue::VariationInfo* info = InstrumentCatalogue::FindVariation(tool);
    // Variations that the browser lists are refused too; only products with listVariations off can
    // be converted.
    if (info == nullptr || info->listVariations)
        return refuse("This instrument doesn't have variations or they are visible in the browser.");
    const std::vector<std::string>& names = info->variationNames;
    const auto found = std::find(names.begin(), names.end(), variation);
    if (found == names.end())
        return refuse("Variation " + variation + " is not a valid variation.");
    // The position in variationNames decides both the stored index and the parameter value, so
    // reordering that list changes what a name converts to.
    const auto index = static_cast<std::size_t>(found - names.begin());
    const float value = VariationValue(index, names.size());
    const std::string parameter = info->parameterName;
    const std::string root = controller.GetPresetManager().GetPresetsFolder() + "/" +
                             InstrumentCatalogue::GetFullName(static_cast<uint32_t>(tool), true);

    // The callbacks below capture these counters and other locals by reference, so they must not
    // be called after this function returns.
    int created = 0;
    int replaced = 0;
    const auto summary = [&](const std::vector<PresetDataId>& presets) {
        return SoundDesignerModeController::BuildConversionSummary(created, replaced, presets);
    };
    PresetBatchEdit::Options options;
    options.startStatus = "Converting to variation " + variation;
    options.cancellable = true;
    options.cancelStatus = [&](const std::vector<PresetDataId>& presets) {
        return "Convertion cancelled " + summary(presets);
    };
    options.progress = PresetBatchEdit::Progress::SavedPreset;
    options.loadFailureText = [&](const PresetDataId&, const std::string& path,
                                  const std::vector<PresetDataId>& presets) {
        return "Error when loading preset " + path + ". " + summary(presets);
    };
    options.stopOnLoadFailure = true;
    // Saved over the target first: a failed save keeps the preset it would
    // have replaced. The preset read stays where it is (a copy is filed).
    options.customSave = [&](PresetData& working, const std::string&) {
        const std::string target = PresetFolders::BuildPresetFilePath(working.id, root, working.id.isFactory);
        // Has to be asked before the save, which may itself create a file at the target and make
        // every preset look like a replacement.
        const bool existed = FileExists(target);
        // Covers the save and the browser deletion below. If the lock is not obtained, nothing is
        // saved or counted.
        const TaskMessageLock lock(controller);
        if (!lock.IsHeld())
            return false;
        const std::pair<std::string, bool> saved =
            controller.GetPresetManager().SavePresetFileAndUpdatePresetList(working, 0, true, true);
        if (!saved.second) {
            controller.SetStatus("Error when saving preset " + working.id.name, Error);
            return false;
        }
        // The old file is deleted only when the save landed on a different path. If both paths are
        // the same, the save has already replaced it, and deleting it would remove the new preset.
        if (existed && !PresetBatchEdit::SamePresetPath(saved.first, target)) {
            PresetBrowserController& browser = controller.RequireBrowserController();
            browser.DeletePreset(browser.GetModel().GetPresetKeyFromPath(target), target);
        }
        ++(existed ? replaced : created);
        return true;
    };
    options.closingStatus = [&](const std::vector<PresetDataId>& presets) {
        return "Convert to Variation" + variation + ": OK " + summary(presets);
    };
    // Edits the working preset only. The second of three names gives variation 1 and value 0.5,
    // with the name itself as the bank.
    PresetBatchEdit::Run(controller, options, [&](PresetData& working, const PresetDataId&) {
        working.id.variation = static_cast<int32_t>(index);
        working.id.bank = variation;
        working.parameters[parameter] = value;
        return true;
    });
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
