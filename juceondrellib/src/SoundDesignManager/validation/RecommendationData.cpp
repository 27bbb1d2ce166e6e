/*
 * Walks the presets selected in the controller, builds one text line per preset while reporting
 * progress, then writes its files into the target sub-folder. Cancellation is polled before the
 * first preset and after each one, so a preset that was begun is also finished. The files are
 * written after a cancellation too, with the lines gathered so far.
 */
#include "RecommendationData.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/PresetDataId.h"
#include "files/FileReplacement.h"
#include "Preset/data/PresetFolders.h"
#include "SoundDesignManager/exports/ExportFiles.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

bool RecommendationData::Generate(const std::string& folder)
{
    std::vector<PresetDataId> presets;
    const TaskInputs inputs = mController.Inputs();
    // A result-list source or an empty pack leaves the visit empty; the data set is still written,
    // but no list.
    if (!inputs.useResultList && !inputs.pack.empty())
        presets = mController.GetSelectedPresets();
    const std::string total = std::to_string(presets.size());
    std::vector<std::string> lines;
    bool cancelled = mController.IsCancelRequested();
    for (size_t count = 0; !cancelled && count < presets.size(); ++count) {
        const PresetDataId& preset = presets[count];
        const std::string number = std::to_string(count + 1);
        // Counts the preset about to be handled, so the first of 4 shows 0.25 and the last 1.0.
        mController.SetProgress(static_cast<double>(count + 1) / static_cast<double>(presets.size()));
        mController.SetStatus("Generating " + preset.bank + "/" + preset.name + " - " + number + " / " + total, Warning);
        // A negative id stands for no instrument and must not reach the unsigned cast, where -1
        // would become 4294967295.
        const std::string fullName =
            preset.instrumentId < 0 ? std::string()
                                    : InstrumentCatalogue::GetFullName(static_cast<uint32_t>(preset.instrumentId), true);
        lines.push_back(preset.bank + "/" + preset.name + " - " + fullName +
                        " - Path : " + PresetFolders::BuildPresetFilePath(preset, fullName, preset.isFactory));
        cancelled = mController.IsCancelRequested();
    }
    const std::string done = std::to_string(lines.size());
    if (cancelled) {
        mController.SetProgress(1.0);
        mController.SetStatus("Generation cancelled, done " + done + "/" + total, Warning);
    }
    const std::string target = folder + "/recommendation";
    ReplaceFileContents(target + "/dataset_mfcc.json", nlohmann::json().dump(4));
    if (!lines.empty()) {
        std::string list;
        for (const std::string& line : lines)
            list += line + '\n';
        ReplaceFileContents(ExportFiles::PathInFolder(target, inputs.pack, "_GENERATED.txt"), list);
    }
    mController.SetStatus("Generated " + done + " / " + total + " files", Success);
    return !cancelled;
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
