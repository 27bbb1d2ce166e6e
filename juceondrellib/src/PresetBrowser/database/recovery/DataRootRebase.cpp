#include "DataRootRebase.h"

#include "log/CLog.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "PresetBrowser/database/connection/ScopedTransaction.h"

#include <optional>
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

std::optional<int> DataRootRebase::Run(PresetBrowserModel& model, const std::string& instrumentFolder)
{
    Database& database = model.GetDatabase();
    const std::string root = model.GetDataRoot();
    if (root.empty() || !database.IsLoaded())
        return 0;
    std::string previous;
    uint64_t time = 0;
    if (model.GetStatus(kStatusRow, previous, time) != 0)
        return std::nullopt;
    if (previous == root)
        return 0;
    int moved = 0;
    // Whole or not at all, read again under the writer lock (another instance may have moved the
    // rows a moment ago): a part-moved database would have a filling list every file again beside
    // the rows that still name the old folder.
    const int code = RunInTransaction(database, [&]() -> int {
        if (const int read = model.GetStatus(kStatusRow, previous, time); read != 0 || previous == root)
            return read;
        std::set<std::string> oldRoots;
        if (!previous.empty()) {
            oldRoots.insert(previous);
        } else {
            // Kept by no earlier start: the user presets' paths tell where the folder was.
            std::vector<std::string> paths;
            if (const int found = database.execute(
                    "SELECT pi.file_path FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack "
                    "WHERE p.factory = 0 AND substr(pi.file_path, 1, length(?) + 1) <> ? || '/' LIMIT ?",
                    {root, root, static_cast<int64_t>(kInferenceRows)}, Database::RowsToNameList, &paths);
                found != 0)
                return found;
            for (const std::string& path : paths)
                if (const std::string old = ImpliedRoot(path, instrumentFolder);
                    !old.empty() && old != root && oldRoots.size() < kMaxOldRoots)
                    oldRoots.insert(old);
        }
        for (const std::string& old : oldRoots) {
            const std::string oldPrefix = old + "/";
            const std::string newPrefix = root + "/";
            const SqlValues under{static_cast<int64_t>(oldPrefix.size()), oldPrefix};
            // A row the current folder already has (filled there since) is the one kept.
            std::vector<std::string> stale;
            if (const int found = database.execute(
                    "SELECT key_id FROM Preset_Id WHERE substr(file_path, 1, ?) = ? AND "
                    "? || substr(file_path, ?) IN (SELECT file_path FROM Preset_Id)",
                    {static_cast<int64_t>(oldPrefix.size()), oldPrefix, newPrefix,
                     static_cast<int64_t>(oldPrefix.size() + 1)},
                    Database::RowsToNameList, &stale);
                found != 0)
                return found;
            if (const int removed = model.DeletePresetRows(stale); removed != 0)
                return removed;
            uint64_t count = 0;
            if (const int counted = database.execute("SELECT COUNT(*) FROM Preset_Id WHERE substr(file_path, 1, ?) = ?",
                                                     under, Database::RowToUnsigned, &count);
                counted != 0)
                return counted;
            if (const int updated = database.execute(
                    "UPDATE Preset_Id SET file_path = ? || substr(file_path, ?) WHERE substr(file_path, 1, ?) = ?",
                    {newPrefix, static_cast<int64_t>(oldPrefix.size() + 1), static_cast<int64_t>(oldPrefix.size()),
                     oldPrefix});
                updated != 0)
                return updated;
            moved += static_cast<int>(count);
        }
        return model.SetStatus(kStatusRow, root);
    });
    if (code != 0) {
        // A lock is mostly another instance at work: a later filling moves them.
        if (Database::TroubleOf(code) == Database::Trouble::kHeld)
            OLOG("database", CLog::kNotice, "The preset database's rows wait for the database to be free to be moved to ",
                 root, ": no preset file is read in until they are");
        else
            OLOG("database", CLog::kError, "The preset database's rows could not be moved to ", root, " now (",
                 database.LastFailureText(), "): no preset file is read in until they are");
        return std::nullopt;
    }
    if (moved > 0)
        OLOG("database", CLog::kNotice, "The preset database's rows of ", previous.empty() ? "earlier folders" : previous,
             " now name ", root, " (", moved, " rows)");
    return moved;
}

} // namespace Ondrel::JuceOndrelLib
