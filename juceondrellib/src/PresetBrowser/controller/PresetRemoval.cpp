#include "PresetRemoval.h"

#include <unistd.h>

#include "Json/StoredPath.h"
#include "files/FilePresence.h"
#include "log/CLog.h"
#include "text/StringUtils.h"
#include "PresetBrowser/database/connection/ScopedTransaction.h"

#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <system_error>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

namespace {

std::vector<std::string> KeysOf(const std::vector<PresetRemoval::Preset>& presets)
{
    std::vector<std::string> keys;
    keys.reserve(presets.size());
    for (const PresetRemoval::Preset& preset : presets)
        keys.push_back(preset.key);
    return keys;
}


} // namespace

PresetRemoval::PresetRemoval(PresetBrowserModel& model, std::string dataFolder)
    : mModel(model), mDataFolder(std::move(dataFolder))
{
}

std::string PresetRemoval::RemoveFile(const std::string& path, const std::string& dataFolder, bool wholeFolder)
{
    if (path.empty())
        return {};
    // Only a file that is not there is gone already: one the disk cannot answer for stays.
    const FilePresence presence = FilePresence::Of(path);
    if (presence.Gone())
        return {};
    if (presence.Unknown())
        return "it could not be looked at (" + presence.Why() + ")";
    if (!IsPathBelow(path, dataFolder))
        return "it is outside the data folder " + dataFolder;
    std::error_code error;
    if (wholeFolder)
        fs::remove_all(path, error);
    else
        fs::remove(path, error);
    return error ? error.message() : std::string();
}

PresetRemoval::Outcome PresetRemoval::Run(const RowWork& alsoAfter)
{
    Outcome outcome;
    Database& database = mModel.GetDatabase();
    // The folders first, each in one step, before any row changes: one that cannot be moved aside
    // keeps the whole removal, and a stop after leaves nothing of them for the next start to list
    // (it sweeps what was moved aside).
    std::vector<std::pair<std::string, std::string>> aside; // the folder, where it went
    std::string folderRefusal;
    for (const std::string& folder : mFolders) {
        const FilePresence presence = FilePresence::Of(folder);
        if (folder.empty() || presence.Gone())
            continue;
        std::error_code error;
        const std::string moved = AsideName(folder);
        if (presence.Unknown())
            folderRefusal = "it could not be looked at (" + presence.Why() + ")";
        else if (!IsPathBelow(folder, mDataFolder))
            folderRefusal = "it is outside the data folder " + mDataFolder;
        else
            fs::rename(folder, moved, error);
        if (error)
            folderRefusal = error.message();
        if (!folderRefusal.empty()) {
            OLOG("preset", CLog::kError, "Failed to remove:`" + folder + "` with error:`" + folderRefusal + "`");
            outcome.kept.emplace_back(fs::path(folder).filename().string(), folderRefusal);
            break;
        }
        aside.emplace_back(folder, moved);
    }
    if (!folderRefusal.empty()) {
        // Nothing is marked: every preset stays as it is listed.
        if (alsoAfter && RunInTransaction(database, alsoAfter) != 0)
            outcome.unrecorded = database.LastFailureText();
        return outcome;
    }
    // Then the rows: once marked, the presets are no longer listed, and their files may go.
    if (RunInTransaction(database, [&] {
            if (mReader)
                if (const int code = mReader(mPresets); code != 0)
                    return code;
            return mModel.MarkPresetFiles(KeysOf(mPresets), PresetBrowserModel::kFileGoing);
        }) != 0) {
        outcome.refusal = database.LastFailureText();
        OLOG("preset", CLog::kError, "Nothing was removed: the preset database could not record it: ", outcome.refusal);
        // The folders come back; one that cannot is said: the next start sweeps it.
        for (const auto& [folder, moved] : aside) {
            std::error_code error;
            fs::rename(moved, folder, error);
            if (error)
                outcome.refusal += "; " + fs::path(folder).filename().string() + " could not be put back (" +
                                   error.message() + ") and goes at the next start";
        }
        return outcome;
    }
    if (mStepHook)
        mStepHook("rows marked");
    Removed removed = RemoveGoing(mModel, mDataFolder, &mPresets, alsoAfter);
    // What was moved aside is no one's any more: a failure here only leaves it for a later sweep.
    for (const auto& [folder, moved] : aside)
        if (std::string why = RemoveFile(moved, mDataFolder, true); !why.empty())
            OLOG("preset", CLog::kWarning, "Left for a later start: `" + moved + "`: " + why);
    outcome.removed = removed.gone.size();
    outcome.kept.insert(outcome.kept.end(), removed.kept.begin(), removed.kept.end());
    outcome.unrecorded = std::move(removed.unrecorded);
    if (mStepHook)
        mStepHook("rows dropped");
    return outcome;
}

PresetRemoval::Removed PresetRemoval::RemoveGoing(PresetBrowserModel& model, const std::string& dataFolder,
                                                  const std::vector<Preset>* presets, const RowWork& alsoAfter)
{
    Removed removed;
    Database& database = model.GetDatabase();
    std::vector<std::string> back;
    bool ran = false;
    const int code = RunInTransaction(database, [&] {
        ran = true;
        removed = {};
        back.clear();
        std::vector<Preset> going;
        if (const int result = model.GoingPresetFiles(going); result != 0)
            return result;
        // The files as the removal took them up; every row marked going as it names its file.
        std::map<std::string, const Preset*> wanted;
        if (presets != nullptr)
            for (const Preset& preset : *presets)
                wanted.emplace(preset.key, &preset);
        std::set<std::string> stillGoing;
        for (const Preset& row : going) {
            const auto found = wanted.find(row.key);
            if (presets != nullptr && found == wanted.end())
                continue; // another removal's
            const Preset& preset = presets != nullptr ? *found->second : row;
            stillGoing.insert(preset.key);
            if (!removed.RemoveFileOf(preset, dataFolder))
                back.push_back(preset.key);
        }
        // Not going any more: another instance took the preset back (a save over it), its file stays;
        // or removed it.
        if (presets != nullptr)
            for (const Preset& preset : *presets) {
                if (stillGoing.count(preset.key) != 0)
                    continue;
                std::string now;
                if (const int result = database.execute("SELECT file_path FROM Preset_Id WHERE key_id = ?",
                                                        {SqlValue::Key(preset.key)}, Database::RowToText, &now);
                    result != 0)
                    return result;
                if (now.empty())
                    removed.gone.push_back(preset.key);
                else
                    removed.kept.emplace_back(preset.name, "another instance saved it meanwhile");
            }
        if (const int result = model.DeletePresetRows(removed.gone); result != 0)
            return result;
        if (const int result = model.MarkPresetFiles(back, PresetBrowserModel::kFilePresent); result != 0)
            return result;
        return alsoAfter ? alsoAfter() : 0;
    });
    if (code == 0)
        return removed;
    if (!ran && presets != nullptr) {
        // Without the writer lock the files go all the same; their rows stay marked going.
        removed = {};
        for (const Preset& preset : *presets)
            removed.RemoveFileOf(preset, dataFolder);
    }
    removed.unrecorded = database.LastFailureText();
    OLOG("preset", CLog::kError, "Removed files whose rows the preset database could not drop now (",
         removed.unrecorded, "): the next start drops them");
    return removed;
}

bool PresetRemoval::Removed::RemoveFileOf(const Preset& preset, const std::string& dataFolder)
{
    std::string why = RemoveFile(preset.path, dataFolder, false);
    if (why.empty()) {
        gone.push_back(preset.key);
        return true;
    }
    OLOG("preset", CLog::kError, "Failed to remove preset " + preset.key + " with error : " + why);
    kept.emplace_back(preset.name, std::move(why));
    return false;
}

void PresetRemoval::FinishInterrupted(PresetBrowserModel& model, const std::string& dataFolder)
{
    std::vector<Preset> going;
    if (model.GoingPresetFiles(going) != 0 || going.empty())
        return;
    // The rows were marked going in a committed change: the removal the user asked for is finished.
    // A file that cannot go now is listed again.
    const Removed removed = RemoveGoing(model, dataFolder, nullptr, {});
    if (removed.unrecorded.empty())
        OLOG("database", CLog::kNotice, "A removal cut short is finished: ", removed.gone.size(), " rows dropped, ",
             removed.kept.size(), " presets listed again (below ", dataFolder, ")");
    else
        OLOG("database", CLog::kError, "A removal cut short could not be finished now: ", removed.unrecorded);
}

std::string PresetRemoval::AsideName(const std::string& folder)
{
    const fs::path path(folder);
    return (path.parent_path() / ("." + path.filename().string() + "." + std::to_string(::getpid()) + ".going")).string();
}

bool PresetRemoval::IsAsideName(const std::string& name)
{
    constexpr std::string_view kEnd = ".going";
    return name.size() > kEnd.size() + 2 && name.front() == '.' &&
           name.compare(name.size() - kEnd.size(), kEnd.size(), kEnd) == 0;
}

std::string PresetRemoval::Describe(const std::vector<Kept>& kept)
{
    return StringUtils::NamesWithReasons(kept);
}

} // namespace Ondrel::JuceOndrelLib
