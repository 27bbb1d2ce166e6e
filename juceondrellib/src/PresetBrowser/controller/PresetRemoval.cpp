#include "PresetRemoval.h"

#include <unistd.h>

#include "Json/StoredPath.h"
#include "files/FilePresence.h"
#include "log/CLog.h"
#include "text/StringUtils.h"
#include "PresetBrowser/database/connection/ScopedTransaction.h"

#include <filesystem>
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
    std::vector<std::string> gone;
    std::vector<std::string> stay;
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
    // Then the rows: once marked, the presets are no longer listed, and their files may go.
    const std::vector<std::string> keys = KeysOf(mPresets);
    if (folderRefusal.empty() &&
        RunInTransaction(database, [&] { return mModel.MarkPresetFiles(keys, PresetBrowserModel::kFileGoing); }) != 0) {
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
    if (mStepHook && folderRefusal.empty())
        mStepHook("rows marked");
    for (const Preset& preset : mPresets) {
        if (!folderRefusal.empty()) {
            stay.push_back(preset.key);
            continue;
        }
        std::string why = RemoveFile(preset.path, mDataFolder, false);
        if (why.empty()) {
            gone.push_back(preset.key);
            continue;
        }
        OLOG("preset", CLog::kError, "Failed to remove preset " + preset.key + " with error : " + why);
        stay.push_back(preset.key);
        outcome.kept.emplace_back(preset.name, std::move(why));
    }
    // What was moved aside is no one's any more: a failure here only leaves it for a later sweep.
    for (const auto& [folder, moved] : aside)
        if (std::string why = RemoveFile(moved, mDataFolder, true); !why.empty())
            OLOG("preset", CLog::kWarning, "Left for a later start: `" + moved + "`: " + why);
    outcome.removed = gone.size();
    if (mStepHook)
        mStepHook("files removed");
    const int recorded = RunInTransaction(database, [&] {
        if (const int code = mModel.DeletePresetRows(gone); code != 0)
            return code;
        if (const int code = mModel.MarkPresetFiles(stay, PresetBrowserModel::kFilePresent); code != 0)
            return code;
        return alsoAfter ? alsoAfter() : 0;
    });
    if (recorded != 0) {
        outcome.unrecorded = database.LastFailureText();
        OLOG("preset", CLog::kError, "Removed files whose rows the preset database could not drop now (",
             outcome.unrecorded, "): the next start drops them");
    }
    if (mStepHook)
        mStepHook("rows dropped");
    return outcome;
}

void PresetRemoval::FinishInterrupted(PresetBrowserModel& model, const std::string& dataFolder)
{
    const std::vector<Preset> going = model.GoingPresetFiles();
    if (going.empty())
        return;
    // The rows were marked going in a committed change: the removal the user asked for is finished.
    // A file that cannot go now is listed again.
    std::vector<std::string> gone;
    std::vector<std::string> back;
    for (const Preset& preset : going)
        (RemoveFile(preset.path, dataFolder, false).empty() ? gone : back).push_back(preset.key);
    Database& database = model.GetDatabase();
    const int code = RunInTransaction(database, [&] {
        // As the removal itself does: a user bank's row goes with its last preset.
        std::set<std::string> banks;
        for (const std::string& key : gone) {
            std::string bank;
            if (const int result = database.execute("SELECT pack FROM Preset_Id WHERE key_id = ?", {SqlValue::Key(key)},
                                                    Database::RowToText, &bank);
                result != 0)
                return result;
            if (!bank.empty())
                banks.insert(bank);
        }
        if (const int result = model.DeletePresetRows(gone); result != 0)
            return result;
        for (const std::string& bank : banks)
            if (const int result = database.execute("DELETE FROM Packs WHERE key_id = ? AND factory = 0 AND key_id NOT IN "
                                                    "(SELECT pack FROM Preset_Id)",
                                                    {SqlValue::Key(bank)});
                result != 0)
                return result;
        return model.MarkPresetFiles(back, PresetBrowserModel::kFilePresent);
    });
    if (code == 0)
        OLOG("database", CLog::kNotice, "A removal cut short is finished: ", gone.size(), " rows dropped, ",
             back.size(), " presets listed again (below ", dataFolder, ")");
    else
        OLOG("database", CLog::kError, "A removal cut short could not be finished now: ", database.LastFailureText());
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
