/*
 * Carries out the playlist steps of filling the browser: imported legacy projects become playlist
 * files, and playlists whose folder is gone lose their rows. Both steps reach the database model
 * through the browser and do nothing when there is none. The import makes one PlaylistFile per
 * project, hands it each legacy playlist as a song, then saves it. The cleanup compares the
 * table's rows with the folders below the data root.
 */
#include "PresetBrowser/PlaylistController.h"

#include "CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Json/PlaylistFile.h"
#include "Json/StoredPath.h"
#include "PresetBrowser/PresetBrowserController.h"

#include <filesystem>
#include <system_error>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

void PlaylistController::CreateLegacyPlaylists(const Legacy::LegacyProjects& projects)
{
    if (mBrowser == nullptr)
        return;
    const std::string instrument = InstrumentCatalogue::GetFullName(InstrumentCatalogue::kOwnInstrumentId, true);
    for (const auto& [project, playlists] : projects) {
        // The try sits inside the loop, so a project that throws is logged and the next one still
        // gets its turn.
        try {
            PlaylistFile playlist(project, instrument, mBrowser, &mBrowser->GetModel(), mLocalCopies, false);
            for (const Legacy::LegacyPlaylist& legacy : playlists) {
                // Only the copies made inside the new playlist's folder are
                // taken: an entry that could not be read keeps its old,
                // relative path and stays out.
                std::vector<std::pair<std::string, std::string>> items;
                for (const Legacy::LegacyPlaylistPreset& entry : legacy.presets)
                    if (IsPathBelow(entry.path, playlist.GetSongFolder(legacy.name)))
                        items.emplace_back(entry.id, entry.path);
                // Runs even when no entry was kept; `items` is then empty.
                playlist.ProcessPresets(legacy.name, items);
            }
            playlist.Save(false);
        } catch (const std::exception& error) {
            OLOG("playlists", CLog::kError,
                 "[PlaylistController::CreateLegacyPlaylists] " + project + " : " + error.what());
        }
    }
}

void PlaylistController::RemoveMissingPlaylists()
{
    if (mBrowser == nullptr)
        return;
    PresetBrowserModel& model = mBrowser->GetModel();
    struct Row {
        std::string key;
        std::string name;
        uint32_t instrument = 0;
    };
    // Rows are collected first, so that no playlist is deleted while the SELECT is still stepping
    // through the same table.
    std::vector<Row> rows;
    const auto readRow = [](void* user, int columnCount, char** texts, char**) -> int {
        // Key and name are copied into std::string, which must not be built from null; a row
        // lacking either is skipped.
        if (columnCount != 3 || texts[0] == nullptr || texts[1] == nullptr)
            return 0;
        uint32_t instrument = 0;
        // A null instrument key, or one std::stoul rejects, counts as 0, so the row is still
        // checked, under the folder name of instrument 0.
        try {
            instrument = texts[2] != nullptr ? static_cast<uint32_t>(std::stoul(texts[2])) : 0;
        } catch (const std::exception&) {
            instrument = 0;
        }
        static_cast<std::vector<Row>*>(user)->push_back({texts[0], texts[1], instrument});
        return 0;
    };
    model.GetDatabase().execute("SELECT key_id, name, instrument_key FROM Playlists_V2", readRow, &rows);
    const fs::path root = model.GetDataRoot();
    for (const Row& row : rows) {
        std::error_code error;
        const fs::path folder =
            root / InstrumentCatalogue::GetFullName(row.instrument, true) / PlaylistFile::kFolderName / row.name;
        if (!fs::exists(folder, error))
            model.DeletePlaylist(row.key);
    }
}

} // namespace Ondrel::JuceOndrelLib
