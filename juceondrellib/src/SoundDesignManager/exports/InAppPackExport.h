#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace Ondrel {
class PresetData;
class PresetDataId;
} // namespace Ondrel

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;

// The in-app delivery folder of a pack: below E/<pack>_InApp one dated folder
// per export with copies of the preset files by instrument, their sample
// files, the bank archive and the recommendation data, then that folder as a
// zip beside it. Files for a later upload; nothing goes online.
class InAppPackExport {
public:
    using PathFinder = std::function<std::string(const PresetDataId&)>;
    static constexpr const char* kInvalidListName = "_CONVERSION_INVALID.txt";

    explicit InAppPackExport(SoundDesignerModeController& controller, PathFinder finder = {});

    // The task over the controller's scope.
    void Run();
    // The same over a scope already taken.
    void Export(const std::vector<PresetDataId>& presets);

    // "20240131_09h05" for the local time of the moment.
    static std::string DatedFolderName(std::time_t moment);
    // The folder's contents as a zip (the folder itself not in the names).
    static void ZipFolder(const std::string& folder, const std::string& zipPath);

private:
    // False when the task ends here (a missing sample).
    bool CopyPresetFiles(const std::string& datedFolder, const std::string& presetPath, const PresetDataId& identity,
                         PresetData& record);
    void WriteInvalidList(const std::string& datedFolder) const;

    SoundDesignerModeController& mController;
    PathFinder mFinder;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
