/*
 * Changes the files of the selected presets in two separate edits. The conversion to multi hands
 * options and a callback to the shared batch loop, which supplies each record to be changed. The
 * effect copy walks the selection itself, because one base preset has to be found and read before
 * another preset can receive its values. It saves preset by preset, so a cancel or an error part
 * way leaves the presets already saved with their new values.
 */
#include "HostPresetEdits.h"

#include <vector>

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/PresetData.h"
#include "PresetBatchEdit.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace {

constexpr int kHostId = static_cast<int>(InstrumentCatalogue::kPolyvaneId);
constexpr unsigned kHostSlot = 1;
constexpr int kMultiMode = 1;

std::string LoadFailure(const PresetDataId& listed, const std::string&, const std::vector<PresetDataId>&)
{
    return "Error when loading preset " + listed.name;
}

} // namespace

// compare() clamps its range to the length of the key, so a short key such as "FXB", or an empty
// one, compares unequal instead of throwing.
bool HostPresetEdits::IsEffectBusKey(const std::string& key) { return key.compare(0, 5, "FXBus") == 0; }

void HostPresetEdits::ConvertPresetsToMulti(SoundDesignerModeController& controller)
{
    PresetBatchEdit::Options options;
    options.startStatus = "Converting to Multi";
    options.cancellable = true;
    options.progress = PresetBatchEdit::Progress::SavedPreset;
    options.loadFailureText = LoadFailure;
    options.stopOnLoadFailure = true;
    options.closingStatus = [](const std::vector<PresetDataId>&) { return std::string("Conversion Done"); };
    PresetBatchEdit::Run(controller, options, [](PresetData& working, const PresetDataId&) {
        // A preset that already belongs to the host is left as it is and answered with false; true
        // follows a conversion.
        if (working.id.instrumentId == kHostId)
            return false;
        working.ConvertPresetToPolyvaneSlot(kHostSlot, kMultiMode);
        return true;
    });
}

void HostPresetEdits::DuplicateFxFromBasePreset(SoundDesignerModeController& controller, const std::string& baseName)
{
    const std::vector<PresetDataId> presets = controller.GetSelectedPresets();
    PresetData base;
    // The result of the read is not looked at here; the test of the base's name and bank below
    // tells whether a base was loaded.
    for (const PresetDataId& listed : presets)
        if (listed.name == baseName)
            PresetData::ReadPresetFile(PresetBatchEdit::ListedPresetPath(controller, listed), base, kUpgrade);
    // Look-ups given up for a cancel read no base preset.
    if (controller.IsCancelRequested())
        return;
    if (base.id.name.empty() || base.id.bank.empty()) {
        controller.SetStatus("Base Preset " + baseName + " not initialized", Error);
        return;
    }
    controller.SetStatus("Duplicate FX from " + baseName, Warning);
    // A loaded base came from this list, so the list is not empty and the division holds. With 4
    // presets each save adds 0.25.
    const double step = 1.0 / static_cast<double>(presets.size());
    for (const PresetDataId& listed : presets) {
        if (controller.IsCancelRequested())
            return;
        if (listed.name == baseName)
            continue;
        PresetData working;
        const std::string path = PresetBatchEdit::ListedPresetPath(controller, listed);
        // An empty path is tested first, so no read is tried without a file. A failure here ends
        // the run.
        if (path.empty() || !PresetData::ReadPresetFile(path, working, kUpgrade)) {
            controller.SetStatus("Error when loading preset " + listed.name, Error);
            return;
        }
        // A preset of another instrument is reported and skipped, and the loop goes on.
        if (working.id.instrumentId != kHostId) {
            controller.SetStatus("Preset " + listed.name + " must be an Polyvane preset", Error);
            continue;
        }
        // Copies the bus keys the base holds; a bus key found just in the target keeps its value.
        for (const auto& [key, value] : base.parameters)
            if (IsEffectBusKey(key))
                working.parameters[key] = value;
        if (!PresetBatchEdit::ReplaceSave(controller, working, path))
            return;
        controller.SetProgress(controller.GetProgress() + step);
    }
    controller.SetStatus("Duplicate FX from " + baseName + ": OK", Success);
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
