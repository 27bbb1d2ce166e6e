#include "DataRootRebase.h"

#include "log/CLog.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "PresetBrowser/database/connection/ScopedTransaction.h"

#include <set>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace {

// Rows read to find the old folder of a database that never kept its folder.
constexpr int kInferenceRows = 1000;
// Old folders moved in one start: a database written from more places is mended over starts.
constexpr size_t kMaxOldRoots = 16;

} // namespace

std::string DataRootRebase::ImpliedRoot(const std::string& path, const std::string& instrumentFolder)
{
    if (instrumentFolder.empty())
        return {};
    const std::string marker = "/" + instrumentFolder + "/";
    for (size_t at = path.rfind(marker); at != std::string::npos && at > 0; at = path.rfind(marker, at - 1)) {
        const std::string rest = path.substr(at + marker.size());
        for (const char* kind : {"User/", "Factory/", "Playlists/"})
            if (rest.rfind(kind, 0) == 0)
                return path.substr(0, at);
    }
    return {};
}

std::string DataRootRebase::Rebased(const std::string& path, const std::string& root, const std::string& instrumentFolder)
{
    const std::string old = ImpliedRoot(path, instrumentFolder);
    return old.empty() || root.empty() ? path : root + path.substr(old.size());
}

int DataRootRebase::Run(PresetBrowserModel& model, const std::string& instrumentFolder)
{
    Database& database = model.GetDatabase();
    const std::string root = model.GetDataRoot();
    if (root.empty() || !database.IsLoaded())
        return 0;
    std::string previous;
    uint64_t time = 0;
    if (model.GetStatus(kStatusRow, previous, time) != 0 || previous == root)
        return 0;
    std::set<std::string> oldRoots;
    if (!previous.empty()) {
        oldRoots.insert(previous);
    } else {
        // Kept by no earlier start: the user presets' paths tell where the folder was.
        std::vector<std::string> paths;
        database.execute("SELECT pi.file_path FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack "
                         "WHERE p.factory = 0 AND substr(pi.file_path, 1, length(?) + 1) <> ? || '/' LIMIT ?",
                         {root, root, static_cast<int64_t>(kInferenceRows)}, Database::RowsToNameList, &paths);
        for (const std::string& path : paths)
            if (const std::string old = ImpliedRoot(path, instrumentFolder);
                !old.empty() && old != root && oldRoots.size() < kMaxOldRoots)
                oldRoots.insert(old);
    }
    int moved = 0;
    ScopedTransaction transaction(database);
    transaction.began = database.BeginTransaction();
    if (!transaction.began)
        return 0;
    for (const std::string& old : oldRoots) {
        const std::string oldPrefix = old + "/";
        const std::string newPrefix = root + "/";
        const SqlValues under{static_cast<int64_t>(oldPrefix.size()), oldPrefix};
        // A row the current folder already has (filled there since) is the one kept.
        std::vector<std::string> stale;
        database.execute("SELECT key_id FROM Preset_Id WHERE substr(file_path, 1, ?) = ? AND "
                         "? || substr(file_path, ?) IN (SELECT file_path FROM Preset_Id)",
                         {static_cast<int64_t>(oldPrefix.size()), oldPrefix, newPrefix,
                          static_cast<int64_t>(oldPrefix.size() + 1)},
                         Database::RowsToNameList, &stale);
        for (const std::string& key : stale)
            model.DeletePreset(key, false);
        uint64_t count = 0;
        database.execute("SELECT COUNT(*) FROM Preset_Id WHERE substr(file_path, 1, ?) = ?", under,
                         Database::RowToUnsigned, &count);
        database.execute("UPDATE Preset_Id SET file_path = ? || substr(file_path, ?) WHERE substr(file_path, 1, ?) = ?",
                         {newPrefix, static_cast<int64_t>(oldPrefix.size() + 1), static_cast<int64_t>(oldPrefix.size()),
                          oldPrefix});
        moved += static_cast<int>(count);
        OLOG("database", CLog::kNotice, "The preset database's rows of ", old, " now name ", root, " (", count,
             " rows)");
    }
    model.SetStatus(kStatusRow, root);
    transaction.committed = database.CommitTransaction();
    return transaction.committed ? moved : 0;
}

} // namespace Ondrel::JuceOndrelLib
