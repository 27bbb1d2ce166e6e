#pragma once

#include "Json/JsonFile.h"
#include "Json/PlaylistJson.h"
#include "PresetBrowser/playlists/PlaylistPresetEntry.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel {
class PresetData;
}

namespace Ondrel::JuceOndrelLib {

// One playlist of one instrument for one operation: its JSON file
// "<data root>/<instrument>/Playlists/<name>/<name>.json", the copies of its
// presets in "<song>/<uuid>/<file name>" beside it, and its rows in the
// database (playlist, songs, entries and the copies' preset rows), kept in
// step by every operation. Names come from users and files: a playlist, song
// or preset name that is not one plain path component is refused.
class PlaylistFile : public JsonFile<JsonData::Playlist> {
public:
    static constexpr const char* kFolderName = "Playlists";
    static constexpr const char* kDefaultSongName = "Song";

    // How a playlist is opened: a new one may be started; an existing one is edited only while its
    // folder and its row are there, so that a change never brings back a playlist another instance
    // renamed or deleted.
    enum class Opening { kOrCreate, kExisting };
    // Loads the playlist (or starts an empty one) and registers it and its
    // songs in the database; writes no file. Throws CException for a name
    // that is not one path component; Unavailable for an existing one that is gone or cannot be read.
    PlaylistFile(const std::string& name, const std::string& instrument, IPresetRecords* controller,
                 PresetBrowserModel* model, bool localCopies, bool keepIndexes,
                 Opening opening = Opening::kOrCreate);
    // A new playlist `newName` holding fresh copies of the source's presets
    // (a plain copy of the source when it keeps no copies of its own).
    PlaylistFile(const PlaylistFile& source, const std::string& newName);

    // Checks the entries first when asked and writes nothing when that fails; an existing playlist
    // whose folder went meanwhile is not written back. Why the last save wrote nothing, in the
    // user's words, is in LastSaveFailure (empty after a save that wrote the file).
    void Save(bool checkPresets) override;
    // As Save with its presets checked, for a scan that read the file a while ago: nothing is
    // written, rows included, when the file changed since (LastSaveFailure says so, and
    // ChangedSinceRead).
    void SaveBack();
    const std::string& LastSaveFailure() const { return lastSaveFailure; }
    // Drops the entries whose preset row (or, with local copies, file) is
    // gone and rewrites the playlist's entry rows; false when they could not
    // be written.
    bool CheckPresets() override;

    // Reads the preset, makes it a user playlist preset of this instrument
    // and writes it to the target (which may be the source).
    bool ConvertPresetToPlaylistPreset(PresetData& record, const std::string& sourcePath,
                                       const std::string& targetPath) const;
    // Null when there is no such song.
    JsonData::Song* FindSong(const std::string& name);
    // Null (logged) for a refused name; a negative position appends.
    JsonData::Song* AddSong(const std::string& name, int idx);
    void AddPresetToSong(const std::string& presetPath, const std::string& songName, int idx);
    void AddPresetToLastSong(const std::string& presetPath);
    // False when nothing was added.
    bool InsertPreset(const std::string& presetPath, JsonData::Song& song, int idx);
    // Files found in a song folder: (uuid, full path) pairs.
    void ProcessPresets(const std::string& songName, const std::vector<std::pair<std::string, std::string>>& items);
    // An existing playlist that cannot be opened for a change, with why in the user's words.
    struct Unavailable : std::runtime_error {
        Unavailable(const std::string& why, bool gone) : std::runtime_error(why), gone(gone) {}
        bool gone; // its folder or its row is not there (a failed look is not that)
    };
    // A rename that changed nothing, with why in the user's words.
    struct RenameRefusal : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // The new file is written beside the old one, the folder moves with both, then the old one goes.
    // A place that is taken, a file that cannot be written or a folder that cannot move throws
    // RenameRefusal, with nothing changed; other file-system failures throw; a refused name answers
    // false.
    bool Rename(const std::string& newName);
    // A record of another name in a playlist's folder that holds its own record: what a rename cut
    // short left (the new record in the old folder, or the old one in the renamed folder).
    static bool IsRenameLeftover(const std::filesystem::path& file);
    bool RenameSong(const std::string& oldName, const std::string& newName);
    bool RenamePreset(const std::string& uuid, const std::string& newName);
    bool UpdateUUID(const std::string& songName, const std::string& oldUuid, const std::string& newUuid);
    void DeleteSong(const std::string& name);
    void RemovePresets(const std::vector<PlaylistPresetEntry>& entries);
    void RemovePresetFile(const std::string& fullPath);
    void RebuildFromItems(const std::vector<PlaylistItem>& items);
    // Whether the rows shown hold this file's songs and entries as it is now (by name and uuid), so
    // that rebuilding it from them loses nothing another instance wrote.
    bool IsShownBy(const std::vector<PlaylistItem>& items) const;
    // The playlist with its copies (PresetRemoval): what was not deleted and why, in the user's
    // words; empty when it all went.
    std::string Delete();

    const std::string& GetPlaylistKey() const { return playlistKey; }
    std::string GetPlaylistFolder() const;
    std::string GetSongFolder(const std::string& songName) const;
    // The file of an entry: the root followed by its stored path.
    std::string GetEntryFullPath(const JsonData::PlaylistPreset& entry) const;
    // "xxxx-xxxx-xxxx-xxxx" of lower-case hexadecimal digits.
    static std::string MakeUuid();

private:
    void Init(const std::string& name, const std::string& instrument);
    // Throws Unavailable unless the playlist's folder and row are there.
    void CheckStillThere(const std::string& name, const std::string& instrument) const;
    // False, with an error line, for a name that is not one path component.
    static bool AcceptName(const std::string& name, const char* what);
    void Renumber(JsonData::Song& song) const;
    bool IsOwnCopy(const std::string& path) const;
    std::string uniqueSongName() const;

    std::string playlistKey;
    std::string rootFolder;
    std::string presetsRootFolder;
    bool localCopies = true;
    bool keepIndexes = false;
    Opening opening = Opening::kOrCreate;
    void save(bool checkPresets, bool onlyIfUnchanged);

    std::string lastSaveFailure;
};

} // namespace Ondrel::JuceOndrelLib
