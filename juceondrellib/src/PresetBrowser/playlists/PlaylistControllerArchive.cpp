// The playlist controller's paste of copied entries, the playlist archive's
// export and the operations that add preset files to a playlist.
#include "PlaylistController.h"

#include "log/CLog.h"
#include "Json/PlaylistFile.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetFolders.h"
#include "PresetBrowser/toolbar/IOutputHWManager.h"
#include "PlaylistArchive.h"
#include "files/FolderWriteLock.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "files/UserDataFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <unistd.h>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

// An empty `playlist` stands for the current one, whose rows are taken from mItems; a named one
// has its rows built afresh. In both cases the rows must still match the file, because the file is
// rebuilt from the full row list at the end and an outdated list would undo changes saved
// elsewhere.
bool PlaylistController::PasteCopiedElements(int target, const std::string& playlist)
{
    if (mCopiedItems.empty() || mBrowser == nullptr)
        return false;
    // EditedName can follow a rename and rebuild mItems, so it has to run before mItems is read
    // further down.
    const std::string name = EditedName(playlist.empty() ? mCurrentPlaylist : playlist);
    if (name.empty() || !PresetFolders::IsSafePathComponent(name))
        return false;
    // Opened first: nothing is copied into a playlist another instance renamed or deleted.
    const std::unique_ptr<PlaylistFile> file = OpenFile(name);
    if (file == nullptr)
        return false;
    std::vector<PlaylistSong> songs;
    std::vector<PlaylistItem> items;
    if (playlist.empty())
        items = mItems;
    else
        BuildItems(name, songs, items);
    if (!file->IsShownBy(items)) {
        OLOG("playlists", CLog::kWarning, "The playlist " + name + " changed meanwhile: nothing was pasted");
        RefreshPlaylist(name);
        return false;
    }
    // The place is checked before anything is copied.
    const size_t at = target == -2 ? items.size() : static_cast<size_t>(std::max(target, 0)) + 1;
    if (at > items.size())
        return false;

    const fs::path playlistFolder =
        fs::path(mBrowser->GetModel().GetDataRoot()) / InstrumentName() / PlaylistFile::kFolderName / name;
    // The rows are changed on a copy, so mCopiedItems still names the source files and can be
    // pasted again.
    std::vector<PlaylistItem> pasted = mCopiedItems;
    for (PlaylistItem& item : pasted) {
        // Names from the database become path components only when they are one.
        if (!PresetFolders::IsSafePathComponent(item.songName) || !PresetFolders::IsSafePathComponent(item.entry.name))
            return false;
        // A fresh uuid gives the entry its own folder, so pasting the same preset twice yields two
        // separate files and two distinct entries.
        const std::string uuid = PlaylistFile::MakeUuid();
        const fs::path destination = playlistFolder / item.songName / uuid / item.entry.name;
        try {
            fs::create_directories(destination.parent_path());
            // With copy_options::none an existing destination raises an error instead of being
            // overwritten.
            fs::copy_file(item.entry.path, destination, fs::copy_options::none);
        } catch (const fs::filesystem_error& error) {
            OLOG("playlists", CLog::kError,
                 "[PlaylistController::PasteCopiedElements] Failed to copy file : " + item.entry.path + " to " +
                     destination.string() + " : " + error.what());
            // The uuid folder was made for this item alone, so removing it touches no other entry.
            // The error_code form keeps a failed cleanup from throwing out of the handler.
            std::error_code ignored;
            fs::remove_all(destination.parent_path(), ignored);
            return false;
        }
        // From here the row points at the copy; without this the playlist would refer to the
        // source file.
        item.entry.uuid = uuid;
        item.entry.path = destination.string();
        PresetDataId identity;
        // A file whose identity cannot be read is still pasted; it just skips the database update.
        if (PresetData::ReadPresetId(destination.string(), identity, kCheckFileSystem | kUpgrade))
            mBrowser->UpdatePresetInDatabase(identity, destination.string(), 0, true);
    }
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), pasted.begin(), pasted.end());
    file->RebuildFromItems(items);
    SaveEdit(*file, true);
    return true;
}

// Returns false with the reason in mLastExportFailure, which is cleared first so that an earlier
// reason does not outlast a successful export.
bool PlaylistController::Export(const std::string& playlist, const std::string& archivePath,
                                const std::string& rootName)
{
    mLastExportFailure.clear();
    const auto failed = [&](const std::string& why) {
        mLastExportFailure = why;
        OLOG("playlists", CLog::kError, "[PlaylistFile::Export] Couldn't zip : " + archivePath + " : " + why);
        return false;
    };
    const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
    if (file == nullptr)
        return failed("\"" + playlist + "\" cannot be opened" + (mOpenFailure.empty() ? std::string() : ": " + mOpenFailure));
    if (!PresetFolders::IsSafePathComponent(rootName))
        return failed("\"" + rootName + "\" is not a name a file can have");
    // What refuses the archive is told as the folder's reason, before anything is written.
    const std::string folder = fs::path(archivePath).parent_path().string();
    std::error_code missing;
    if (!folder.empty() && !fs::is_directory(folder, missing))
        return failed("the folder " + folder + " does not exist");
    // access() is called again to obtain errno for the message. If it succeeds although IsWritable
    // refused, the text for EACCES is used, so the message cannot end in "Success".
    if (!folder.empty() && !UserDataFolder::IsWritable(folder))
        return failed("the folder " + folder + " cannot be written to: " +
                      std::strerror(::access(folder.c_str(), W_OK) != 0 ? errno : EACCES));
    try {
        // The folder as one writer left it: no write of its record lands while it is archived.
        const FolderWriteLock lock(file->GetPlaylistFolder(), PlaylistFile::kWritePatience);
        if (!lock.MayWrite())
            return failed("\"" + playlist + "\" could not be read whole: " + lock.Failure());
        PlaylistArchive::Write(file->GetPlaylistFolder(), archivePath, rootName);
    } catch (const std::exception& error) {
        return failed(error.what());
    }
    std::error_code error;
    if (!fs::exists(archivePath, error))
        return failed(archivePath + " was not written");
    return true;
}

// The files are added to one opened playlist and saved once at the end, not once per file.
void PlaylistController::AddPresetFiles(const std::vector<std::string>& presetPaths, const std::string& shownName)
{
    const std::string playlist = EditedName(shownName);
    const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
    if (file == nullptr)
        return;
    for (const std::string& path : presetPaths)
        file->AddPresetToLastSong(path);
    SaveEdit(*file, true);
    RefreshPlaylist(playlist);
}

void PlaylistController::AddPresetFileToSong(const std::string& presetPath, const std::string& playlist,
                                             const std::string& song)
{
    AddPresetFilesToSong({{presetPath, -1}}, playlist, song);
}

// Each pair holds a preset path and its position in the song; AddPresetFileToSong passes -1 as the
// position.
void PlaylistController::AddPresetFilesToSong(const std::vector<std::pair<std::string, int>>& presets,
                                              const std::string& shownName, const std::string& song)
{
    const std::string playlist = EditedName(shownName);
    const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
    if (file == nullptr)
        return;
    for (const auto& [path, position] : presets)
        file->AddPresetToSong(path, song, position);
    SaveEdit(*file, true);
    RefreshPlaylist(playlist);
}

// Neither mItems nor the views are rebuilt here, unlike in the adding methods above.
void PlaylistController::RemovePresetEntries(const std::string& playlist,
                                             const std::vector<PlaylistPresetEntry>& entries)
{
    if (const std::unique_ptr<PlaylistFile> file = OpenFile(EditedName(playlist))) {
        file->RemovePresets(entries);
        SaveEdit(*file, true);
    }
}

void PlaylistController::RefreshHardwareBrowser()
{
    if (mPresetManager == nullptr)
        return;
    if (IOutputHWManager* hardware = mPresetManager->GetOutputHWManager())
        hardware->RefreshBrowser();
}

} // namespace Ondrel::JuceOndrelLib
