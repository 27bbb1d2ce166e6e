#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Ondrel {
class PresetDataId;
}

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;

// The text files about the presets of the controller's scope: the selection
// CSV, the comments and artists files and the spelling findings of the last
// validation, each into the export folder.
class PackTextExports {
public:
    // The preset file of an identity (empty: none); the browser's by default.
    using PathFinder = std::function<std::string(const PresetDataId&)>;

    explicit PackTextExports(SoundDesignerModeController& controller, PathFinder finder = {});

    // The tasks over the controller's scope.
    void ExportPresetsToCsv();
    void ExportComments();
    void ExportArtists();
    void ExportSpellIssues();

    // The same over a scope already taken.
    void WriteSelectionCsv(const std::vector<PresetDataId>& presets);
    void WriteComments(const std::vector<PresetDataId>& presets);
    void WriteArtists(const std::vector<PresetDataId>& presets);

    // A comments-file line: the preset's stored path and its comment.
    static std::string CommentLine(const PresetDataId& preset);

private:
    std::string ScopeFileName(const std::string& suffix) const;

    SoundDesignerModeController& mController;
    PathFinder mFinder;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
