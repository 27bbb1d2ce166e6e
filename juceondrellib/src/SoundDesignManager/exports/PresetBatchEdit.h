#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel {
class PresetData;
class PresetDataId;
} // namespace Ondrel

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;

// The per-preset edit loop every batch edit of the utilities tab runs: the
// scope's presets are listed once, each is read, edited and saved, with the
// task's status texts, progress and cancellation.
class PresetBatchEdit {
public:
    enum class Progress { None, EveryPreset, SavedPreset };
    enum class Save { Replace, InPlace };

    struct Options {
        std::optional<std::string> startStatus;
        // The start status is shown before the scope is listed (else after).
        bool startBeforeListing = false;
        bool cancellable = false;
        // The status a cancellation leaves (of the listed presets); empty: none.
        std::function<std::string(const std::vector<PresetDataId>& presets)> cancelStatus;
        Progress progress = Progress::None;
        // Of the listing record and the path read from.
        std::function<std::string(const PresetDataId& listed, const std::string& path,
                                  const std::vector<PresetDataId>& presets)>
            loadFailureText;
        bool stopOnLoadFailure = false;
        Save save = Save::Replace;
        // Replaces the save (its result counts as the save's); with the path read from.
        std::function<bool(PresetData& working, const std::string& path)> customSave;
        // After each successful save.
        std::function<void(const PresetData& working)> afterSave;
        // Shown when the loop ran to its end; empty: none.
        std::function<std::string(const std::vector<PresetDataId>& presets)> closingStatus;
    };
    // True when the preset is to be saved; a refusal reports its own reason.
    using Edit = std::function<bool(PresetData& working, const PresetDataId& listed)>;

    static void Run(SoundDesignerModeController& controller, const Options& options, const Edit& edit);

    // The listed preset's file, from the database (its factory flag too).
    static std::string ListedPresetPath(SoundDesignerModeController& controller, const PresetDataId& listed);
    // Saves first (under the message-manager lock); only a successful save
    // to another path removes the old file and its rows. A failed save says
    // so and keeps the old preset.
    static bool ReplaceSave(SoundDesignerModeController& controller, const PresetData& working,
                            const std::string& oldPath);
    // The same path once both are resolved.
    static bool SamePresetPath(const std::string& first, const std::string& second);
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
