/*
 * Keeps one playlist in step across three places: a JSON record, a folder tree of preset copies
 * (song, then uuid, then file) and rows in the preset database. Construction runs through Init,
 * which reads or creates the record and finds playlistKey, the key that later row changes rest on.
 * Editing methods such as AddSong or RenameSong change folders and song or path rows at once, but
 * the record only in memory. Save or SaveBack then drops dead entries and rewrites the entry rows
 * and the file together. Rename writes its own record, and Delete works without a save.
 */
#include "Json/PlaylistFile.h"
#include "files/FilePresence.h"

#include "PresetBrowser/controller/PresetRemoval.h"

#include "log/CException.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Json/PresetEntryCheck.h"
#include "Json/StoredPath.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetFolders.h"
#include "PresetBrowser/playlists/IPlaylistController.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "PresetBrowser/database/connection/ScopedTransaction.h"
#include "text/StringUtils.h"

#include <algorithm>
#include <set>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

namespace {

// Init stamps this on the record in memory after reading it. A record with a lower version that
// has no database row also gets a new playlist position.
constexpr int32_t kCurrentVersion = 2;
// Only for a folder or row found to be absent; a look that failed gets its own words.
constexpr const char* kGoneWords = "This playlist is no longer there: it was renamed or deleted elsewhere.";
// One INSERT of entry rows binds five values per row: well below SQLite's
// limit of bound values.
constexpr size_t kEntryRowsPerStatement = 1000;

} // namespace

// The members are set before the body runs because Init already reads opening, both to decide
// whether a missing playlist is an error and whether it may create one. Init throws for a refused
// name or a missing existing playlist, so no half-opened object results.
PlaylistFile::PlaylistFile(const std::string& name, const std::string& instrument,
                           IPresetRecords* controller, PresetBrowserModel* model, bool localCopies,
                           bool keepIndexes, Opening opening)
    : JsonFile(controller, model), localCopies(localCopies), keepIndexes(keepIndexes), opening(opening)
{
    Init(name, instrument);
}

// Duplicates a playlist under the plug-in's own instrument. It starts as a copy of the source to
// take over its controller, model and localCopies, then resets the record and fills it again song
// by song. Songs with refused names and entries that cannot be converted are left out, so the
// duplicate may hold fewer than the source.
PlaylistFile::PlaylistFile(const PlaylistFile& source, const std::string& newName) : PlaylistFile(source)
{
    if (!source.localCopies) {
        OLOG("playlists", CLog::kError, "Cannot duplicate a non local playlist");
        return;
    }
    data = {};
    keepIndexes = false;
    // The duplicate is not there yet: opened as an existing playlist, Init would throw before
    // making it.
    opening = Opening::kOrCreate;
    Init(newName, InstrumentCatalogue::GetFullName(InstrumentCatalogue::kOwnInstrumentId, true));
    Database& database = model->GetDatabase();
    // The rows of all copied songs and presets share one transaction; the playlist's own row was
    // already added by Init.
    ScopedTransaction transaction(database);
    transaction.began = database.BeginTransaction();
    for (const JsonData::Song& sourceSong : source.data.songs) {
        // The pointer leads into data.songs and holds only until the next song is added, so it is
        // used within this round alone. The song keeps the source's idx.
        JsonData::Song* song = AddSong(sourceSong.name, sourceSong.idx);
        if (song == nullptr)
            continue;
        for (const JsonData::PlaylistPreset& entry : sourceSong.presets) {
            // Name and path come from the source's file and are checked before they take part in a
            // path that is read or written.
            if (!PresetFolders::IsSafePathComponent(entry.name) || !IsSafeStoredPath(entry.path))
                continue;
            // A fresh uuid gives the copy a folder of its own, so two entries with the same file
            // name in one song do not overwrite each other.
            const std::string uuid = MakeUuid();
            const std::string target =
                (fs::path(GetSongFolder(sourceSong.name)) / uuid / entry.name).string();
            PresetData record;
            if (!source.ConvertPresetToPlaylistPreset(record, source.GetEntryFullPath(entry), target))
                continue;
            controller->UpdatePresetInDatabase(record.id, target, 0, false);
            song->presets.push_back({entry.name, uuid, model->ToStoredPresetPath(target, true), entry.idx});
        }
    }
    if (transaction.began)
        transaction.committed = database.CommitTransaction();
}

// Sets the paths, reads the record, then finds or makes the database row. Both constructors use
// it, so whatever an earlier life of the object left in data, json and playlistKey is cleared
// here.
void PlaylistFile::Init(const std::string& name, const std::string& instrument)
{
    // Both become folder names below the data root, so they are checked before a path is built
    // from them.
    if (!AcceptName(name, "playlist") || !PresetFolders::IsSafePathComponent(instrument))
        throw CException("Invalid playlist name: " + name, __FILE__, __LINE__);
    rootFolder = model->GetDataRoot();
    presetsRootFolder = rootFolder;
    // Folder and file carry the same name: a playlist "Live" lies in Live/Live.json. Rename and
    // IsRenameLeftover tell a valid record from a leftover by this.
    SetPath(fs::path(rootFolder) / instrument / kFolderName / name / (name + ".json"));
    // Has to follow SetPath, whose filePath it reads, and to come before the steps below that
    // create a folder or rows.
    if (opening == Opening::kExisting)
        CheckStillThere(name, instrument);
    data = JsonData::Playlist{};
    json = nullptr;
    ParseJsonFile();
    playlistKey.clear();
    // json was set to null above, so null here means that no record was read and a blank one takes
    // its place.
    if (json.is_null())
        data = JsonData::Playlist{kCurrentVersion, fileName, instrument, 0, {}};
    // Kept before the stamp below overwrites it; the choice of position still needs it.
    const int32_t previousVersion = data.version;
    data.version = kCurrentVersion;
    // The name and instrument it was opened under win over those written in the record, since
    // GetPlaylistFolder builds the folder's path from these two fields.
    data.name = fileName;
    data.instrument = instrument;

    const std::string instrumentKey = std::to_string(InstrumentCatalogue::GetIdFromFullName(data.instrument));
    playlistKey = model->GetPlaylistKey(data.name, instrumentKey);
    // The row was there in CheckStillThere but may have been deleted while the file was read.
    if (playlistKey.empty() && opening == Opening::kExisting)
        throw Unavailable(kGoneWords, true);
    if (playlistKey.empty()) {
        // A new or older record goes to the end: with three playlists of the instrument in the
        // database (idx 0 to 2) it gets 3. A record of the current version keeps the idx from its
        // file.
        if (json.is_null() || previousVersion < kCurrentVersion) {
            uint64_t count = 0;
            model->GetDatabase().execute("SELECT count(*) FROM Playlists_V2 WHERE instrument_key = ?",
                                         {SqlValue::Key(instrumentKey)}, Database::RowToUnsigned, &count);
            data.idx = static_cast<int32_t>(std::min<uint64_t>(count, INT32_MAX));
        }
        // The folder comes before the row: a row without its folder is a playlist deleted
        // elsewhere, which the start of any instance removes.
        std::error_code made;
        fs::create_directories(GetPlaylistFolder(), made);
        model->AddPlaylist(data.name, instrumentKey, data.idx);
        playlistKey = model->GetPlaylistKey(data.name, instrumentKey);
    }
    // Done on each opening, also for a playlist whose row was already there.
    for (const JsonData::Song& song : data.songs)
        model->AddSong(playlistKey, song.name, song.idx);
}

// Throws unless both the folder and the database row are there. The flag given to Unavailable
// separates a playlist that is gone (true) from a look that failed (false).
void PlaylistFile::CheckStillThere(const std::string& name, const std::string& instrument) const
{
    // A failed look is not a playlist gone: it is told as what it is.
    std::error_code error;
    // The path comes from filePath because data is not filled yet, so GetPlaylistFolder cannot be
    // used. The status is that of the entry itself: a link in the folder's place does not count as
    // a directory.
    const fs::file_status folder = fs::symlink_status(fs::path(filePath).parent_path(), error);
    // A missing path may also be reported as an error; that code is let through so the directory
    // test below reports it as gone.
    if (error && error != std::errc::no_such_file_or_directory)
        throw Unavailable("This playlist's folder could not be read (" + error.message() + ").", false);
    if (!fs::is_directory(folder))
        throw Unavailable(kGoneWords, true);
    std::string key;
    const std::string instrumentKey = std::to_string(InstrumentCatalogue::GetIdFromFullName(instrument));
    // A code other than 0 is a failed query, while 0 with an empty key means there is no such row.
    if (model->GetDatabase().execute("SELECT key_id FROM Playlists_V2 WHERE name = ? AND instrument_key = ?",
                                     {name, SqlValue::Key(instrumentKey)}, Database::RowToText, &key) != 0)
        throw Unavailable("The preset database could not be read: this playlist was not changed.", false);
    if (key.empty())
        throw Unavailable(kGoneWords, true);
}

// The gate for names that become parts of a path. A refusal is logged, with what only wording the
// message, and the caller decides whether to skip, return or throw.
bool PlaylistFile::AcceptName(const std::string& name, const char* what)
{
    if (PresetFolders::IsSafePathComponent(name))
        return true;
    OLOG("playlists", CLog::kError, std::string("[PlaylistFile] Refused ") + what + " name: " + name);
    return false;
}

// Follows data.name at once, so a method that changes the name must take the old folder first, as
// Rename does.
std::string PlaylistFile::GetPlaylistFolder() const
{
    return (fs::path(rootFolder) / data.instrument / kFolderName / data.name).string();
}

// Does not check songName; callers pass it through AcceptName before they create, move or delete
// anything there.
std::string PlaylistFile::GetSongFolder(const std::string& songName) const
{
    return (fs::path(GetPlaylistFolder()) / songName).string();
}

// Plain joining of text, so a stored path has to begin with its separator: root "/data" and "/a/b"
// give "/data/a/b". Joining with the path operator would drop the root before an absolute right
// side. Nothing is checked here.
std::string PlaylistFile::GetEntryFullPath(const JsonData::PlaylistPreset& entry) const
{
    return presetsRootFolder + entry.path;
}

// The result is both the entry's id and the name of its folder. No look is made for a folder of
// that name; randomness alone keeps two apart.
std::string PlaylistFile::MakeUuid()
{
    return StringUtils::RandomHexString("%%%%-%%%%-%%%%-%%%%");
}

// Asked before a copy is moved or removed, because entry paths come from a file and may point
// elsewhere.
bool PlaylistFile::IsOwnCopy(const std::string& path) const
{
    return IsPathBelow(path, GetPlaylistFolder());
}

// Writes even when the file has changed since it was read; SaveBack refuses in that case.
void PlaylistFile::Save(bool checkPresets)
{
    save(checkPresets, false);
}

void PlaylistFile::SaveBack()
{
    save(true, true);
}

// Reports only through lastSaveFailure, which is empty after a successful save. A caller that has
// to know the outcome must read it afterwards.
void PlaylistFile::save(bool checkPresets, bool onlyIfUnchanged)
{
    lastSaveFailure.clear();
    std::error_code missing;
    // Writing back must not revive a playlist deleted or renamed elsewhere. One opened with leave
    // to create is not held to this.
    if (opening == Opening::kExisting && !fs::is_directory(GetPlaylistFolder(), missing)) {
        OLOG("playlists", CLog::kError, "The playlist " + data.name + " went while it was changed: not written back");
        lastSaveFailure = "it was renamed or deleted elsewhere meanwhile";
        return;
    }
    OLOG("playlists", CLog::kInfo, "Saving playlist " + data.name);
    // Its rows and its file change together, under the folder's lock.
    bool presetsFailed = false;
    // Runs inside WriteLocked. The flag is kept outside so that a failed check can be told from a
    // failed write below; without checkPresets the entry rows stay as they are.
    const auto checked = [&] {
        presetsFailed = checkPresets && !CheckPresets();
        return !presetsFailed;
    };
    std::string why;
    if (WriteLocked(checked, onlyIfUnchanged, &why))
        return;
    // The order matters: a failed check also makes WriteLocked return false, so it is ruled out
    // before the file is blamed.
    if (presetsFailed)
        lastSaveFailure = "its presets could not be looked at or recorded in the preset database";
    else if (ChangedSinceRead())
        lastSaveFailure = why;
    else
        lastSaveFailure = "its file could not be written (" + why + ")";
}

// First drops entries whose preset is gone, then replaces this playlist's rows in Playlist_Presets
// with what is left. False means a look or an insert failed or the key is unusable; entries
// already dropped stay dropped in memory even then.
bool PlaylistFile::CheckPresets()
{
    // Filled while pruning and read when the rows are built. Past the check for unknown, each
    // remaining entry has its key here, so no second lookup is needed.
    std::map<std::string, std::string> keys; // stored path -> preset key
    bool unknown = false;
    for (JsonData::Song& song : data.songs) {
        const size_t before = song.presets.size();
        std::erase_if(song.presets, [&](const JsonData::PlaylistPreset& entry) {
            // A path from the file that could leave the data root is never
            // looked up nor deleted.
            const std::string full = GetEntryFullPath(entry);
            if (!IsSafeStoredPath(entry.path)) {
                OLOG("playlists", CLog::kError, "[PlaylistFile::CheckPresets] Couldn't find preset key or file : " + full);
                return true;
            }
            const PresetEntryCheck check(*model, full);
            // A look that failed is no entry gone: it stays, and nothing is written on it.
            if (check.Failed()) {
                OLOG("playlists", CLog::kError, "[PlaylistFile::CheckPresets] Couldn't look at : " + full);
                unknown = true;
                return false;
            }
            // Without local copies a database key is enough to stay; with them the file has to
            // exist too.
            if (!check.Key().empty() && (!localCopies || check.FileThere())) {
                keys[entry.path] = check.Key();
                return false;
            }
            OLOG("playlists", CLog::kError, "[PlaylistFile::CheckPresets] Couldn't find preset key or file : " + full);
            // The row outlived its file, so it goes along with the entry.
            if (!check.Key().empty())
                controller->DeletePreset(check.Key(), full);
            return true;
        });
        // Closes the gap: 0, 1, 2 without the middle entry becomes 0, 1. With keepIndexes it stays
        // 0, 2.
        if (song.presets.size() != before && !keepIndexes)
            Renumber(song);
    }
    // Returns before the DELETE, so after a failed look or with a key that is no number the old
    // rows remain.
    if (unknown || !IsDecimalKey(playlistKey))
        return false;

    Database& database = model->GetDatabase();
    // Deleting and inserting belong together: when an insert fails no commit is asked for, so the
    // playlist is not left with half its rows.
    ScopedTransaction transaction(database);
    transaction.began = database.BeginTransaction();
    database.execute("DELETE FROM Playlist_Presets WHERE playlist_key = ?", {SqlValue::Key(playlistKey)});
    bool result = true;
    std::string rows;
    SqlValues values;
    // Sends the rows gathered so far as one statement and empties both buffers for the next. An
    // empty playlist sends none. A failure is remembered in result, but later batches still run.
    const auto insertRows = [&] {
        if (rows.empty())
            return;
        // Each row was added with a trailing comma, and the last one would break the statement.
        rows.pop_back();
        if (database.execute("INSERT INTO Playlist_Presets (preset_key, playlist_key, song_key, idx, uuid) VALUES " +
                                 rows,
                             values) != 0)
            result = false;
        rows.clear();
        values.clear();
    };
    for (const JsonData::Song& song : data.songs) {
        const std::string songKey = model->GetSongKey(playlistKey, song.name);
        for (const JsonData::PlaylistPreset& entry : song.presets) {
            rows += "(?, ?, ?, ?, ?),";
            // The order has to match the column list of the INSERT, as the values are bound by
            // position.
            values.insert(values.end(), {SqlValue::Key(keys[entry.path]), SqlValue::Key(playlistKey),
                                         SqlValue::Key(songKey), entry.idx, entry.uuid});
            // Counts values, five to a row: 2500 entries go out as 1000, 1000 and, by the call
            // after the loops, 500.
            if (values.size() >= kEntryRowsPerStatement * 5)
                insertRows();
        }
    }
    insertRows();
    if (transaction.began && result)
        transaction.committed = database.CommitTransaction();
    return result;
}

// The order in the vector decides; idx is derived from it as 0 to n - 1.
void PlaylistFile::Renumber(JsonData::Song& song) const
{
    int32_t idx = 0;
    for (JsonData::PlaylistPreset& entry : song.presets)
        entry.idx = idx++;
}

// Reads a preset, marks it as a playlist copy, fits it to this playlist's instrument and writes it
// to targetPath. Equal paths convert it in place. The record is handed back for the caller's
// database update.
bool PlaylistFile::ConvertPresetToPlaylistPreset(PresetData& record, const std::string& sourcePath,
                                                 const std::string& targetPath) const
{
    if (!PresetData::ReadPresetFile(sourcePath, record, kCheckFileSystem | kUpgrade)) {
        OLOG("internal", CLog::kError, "Preset " + sourcePath + " could not be read");
        return false;
    }
    const auto instrumentId = static_cast<int>(InstrumentCatalogue::GetIdFromFullName(data.instrument));
    constexpr int kHost = PresetData::kPolyvaneInstrumentId;
    // A copy converted before is not written again: a population finds every
    // new copy of a playlist and converts it in place.
    const bool converted = record.id.playlistPreset == 1 && !record.id.isFactory && !record.id.favorite &&
                           record.id.bank == "User" && record.id.instrumentId != kHost && instrumentId != kHost;
    // Only in place may the write be skipped; a converted preset with another target still has to
    // be copied there. Presets or playlists of the kHost instrument never count as converted, as
    // they may need the slot steps below.
    if (converted && sourcePath == targetPath)
        return true;
    PresetData::SetPolyvaneVersion(instrumentId, record.id, true, record.id.instrumentVersion);
    // Has to come before makePlaylistPreset, which overwrites isFactory and bank. A factory preset
    // of bank "Pack A" ends up in bank "User" with originalPackName "Pack A".
    if (record.id.isFactory) {
        record.id.originalFactory = true;
        record.id.originalPackName = record.id.bank;
        record.id.originalPresetName = record.id.name;
    }
    const auto makePlaylistPreset = [](PresetDataId& identity) {
        identity.playlistPreset = 1;
        identity.isFactory = false;
        identity.favorite = false;
        identity.bank = "User";
    };
    makePlaylistPreset(record.id);
    // Slots carry identities of their own and get the same marks, before one of them may be taken
    // out as the single preset.
    if (record.id.instrumentId == kHost && record.id.mode == 1) {
        for (PresetDataId& slot : record.slots)
            makePlaylistPreset(slot);
        if (instrumentId != kHost) {
            OLOG("playlists", CLog::kWarning,
                 "[Playlist] Convert preset " + record.id.name + " from a (by mistake) Polyvane preset to a " +
                     data.instrument + " preset.");
            record.ConvertPolyvaneSlotToPluginSingle(1, false);
        }
    } else if (record.id.instrumentId != kHost && instrumentId == kHost) {
        // The other way round: a single preset is put into a slot for a kHost playlist. The
        // selectors are taken from the slots, so they are set only after that.
        record.ConvertPresetToPolyvaneSlot(1, 1);
        PresetData::SetFxSelectorsFromSlots(record);
    }
    record.id.UpdateMetadataFromFields();
    std::error_code error;
    // The error is not looked at here: without the folder the write below fails and is logged.
    fs::create_directories(fs::path(targetPath).parent_path(), error);
    if (!PresetData::WritePresetFile(targetPath, record)) {
        OLOG("internal", CLog::kError, "Preset " + targetPath + " could not be written");
        return false;
    }
    return true;
}

// The first song of that name, or nullptr. The pointer is no longer valid once songs are added or
// removed.
JsonData::Song* PlaylistFile::FindSong(const std::string& name)
{
    const auto found = std::find_if(data.songs.begin(), data.songs.end(),
                                    [&name](const JsonData::Song& song) { return song.name == name; });
    return found == data.songs.end() ? nullptr : &*found;
}

// Adds the song to the record, the disk and the database, or returns nullptr for a refused name.
// It does not look for a song of the same name; ProcessPresets asks FindSong first.
JsonData::Song* PlaylistFile::AddSong(const std::string& name, int idx)
{
    if (!AcceptName(name, "song"))
        return nullptr;
    // A negative idx means the end: with three songs the new one gets 3. Another idx only sets the
    // field, as the song is appended to the vector in either case.
    if (idx < 0)
        idx = static_cast<int>(data.songs.size());
    data.songs.push_back({name, idx, {}});
    std::error_code error;
    // An existing playlist's folder is never made again here: it may have gone meanwhile.
    if (opening == Opening::kExisting)
        fs::create_directory(GetSongFolder(name), error);
    else
        fs::create_directories(GetSongFolder(name), error);
    model->AddSong(playlistKey, name, idx);
    return &data.songs.back();
}

// With an unknown song name the preset goes to the end of the last song and idx is ignored.
void PlaylistFile::AddPresetToSong(const std::string& presetPath, const std::string& songName, int idx)
{
    if (JsonData::Song* song = FindSong(songName))
        InsertPreset(presetPath, *song, idx);
    else
        AddPresetToLastSong(presetPath);
}

// Without a playlist controller to ask, the fixed name has to do. The one caller uses it only when
// the playlist has no songs, so it cannot clash within the playlist.
std::string PlaylistFile::uniqueSongName() const
{
    const IPlaylistController* playlists = controller != nullptr ? controller->GetPlaylistController() : nullptr;
    return playlists != nullptr ? playlists->MakeUniqueSongName() : std::string(kDefaultSongName) + " 1";
}

void PlaylistFile::AddPresetToLastSong(const std::string& presetPath)
{
    if (data.songs.empty() && AddSong(uniqueSongName(), -1) == nullptr)
        return;
    InsertPreset(presetPath, data.songs.back(), -1);
}

// Makes the playlist's own copy in a new uuid folder when localCopies is set, then adds the entry.
// A negative idx appends. False leaves the song as it was.
bool PlaylistFile::InsertPreset(const std::string& presetPath, JsonData::Song& song, int idx)
{
    const std::string name = fs::path(presetPath).filename().string();
    // The song's name is checked again because songs read from the file did not pass through
    // AddSong.
    if (!AcceptName(name, "preset") || !AcceptName(song.name, "song"))
        return false;
    const std::string uuid = MakeUuid();
    const std::string target = (fs::path(GetSongFolder(song.name)) / uuid / name).string();
    PresetData record;
    if (localCopies && !ConvertPresetToPlaylistPreset(record, presetPath, target))
        return false;
    // Without local copies no preset was read, so an empty identity is passed.
    controller->UpdatePresetInDatabase(localCopies ? record.id : PresetDataId{}, target, 0, true);

    const size_t count = song.presets.size();
    size_t position = count;
    // With four entries, idx 9 becomes 4. With keepIndexes it stays 9: the entry is still
    // appended, but its idx field says 9.
    if (idx >= 0)
        position = keepIndexes ? static_cast<size_t>(idx) : std::min(static_cast<size_t>(idx), count);
    JsonData::PlaylistPreset entry{name, uuid, model->ToStoredPresetPath(target, true),
                                   static_cast<int32_t>(idx < 0 ? count : position)};
    if (position >= count)
        song.presets.push_back(std::move(entry));
    else
        song.presets.insert(song.presets.begin() + static_cast<std::ptrdiff_t>(position), std::move(entry));
    // An insert in the middle shifts the entries behind it, whose idx would otherwise repeat.
    if (!keepIndexes)
        Renumber(song);
    return true;
}

// Takes in preset files that are already in place, converting them where they lie, and appends
// them to the song, which is made if needed. The uuids come from the caller.
void PlaylistFile::ProcessPresets(const std::string& songName,
                                  const std::vector<std::pair<std::string, std::string>>& items)
{
    JsonData::Song* song = FindSong(songName);
    if (song == nullptr)
        song = AddSong(songName, -1);
    if (song == nullptr)
        return;
    for (const auto& [uuid, path] : items) {
        const std::string stored = model->ToStoredPresetPath(path, true);
        // All songs are searched, so a file listed under another song does not get a second entry.
        const bool known = std::any_of(data.songs.begin(), data.songs.end(), [&stored](const JsonData::Song& each) {
            return std::any_of(each.presets.begin(), each.presets.end(),
                               [&stored](const JsonData::PlaylistPreset& entry) { return entry.path == stored; });
        });
        PresetData record;
        if (known || (localCopies && !ConvertPresetToPlaylistPreset(record, path, path))) {
            // A file that is already listed gets no new entry, but is still converted in place
            // when it is a kHost preset in a playlist of another instrument.
            PresetDataId identity;
            constexpr int kHost = PresetData::kPolyvaneInstrumentId;
            if (localCopies && PresetData::ReadPresetId(path, identity, kCheckFileSystem | kUpgrade) &&
                identity.instrumentId == kHost && data.instrument != InstrumentCatalogue::GetFullName(kHost, true))
                ConvertPresetToPlaylistPreset(record, path, path);
            continue;
        }
        const auto position = static_cast<int32_t>(song->presets.size());
        song->presets.push_back({fs::path(path).filename().string(), uuid, stored, position});
    }
}

// Returns false only for a refused name; other failures throw RenameRefusal. data, playlistKey's
// row and the preset paths change only after the folder has moved, so a refusal leaves the object
// on the old name.
bool PlaylistFile::Rename(const std::string& newName)
{
    if (!AcceptName(newName, "playlist"))
        return false;
    const std::string oldFolder = GetPlaylistFolder();
    const fs::path newFolder = fs::path(rootFolder) / data.instrument / kFolderName / newName;
    std::error_code error;
    // Never onto what is there: what it holds is not this playlist's.
    if (fs::exists(fs::symlink_status(newFolder, error)))
        throw RenameRefusal("something named " + newName + " is already in the playlists folder");
    // The new record is written first, whole, beside the old one; the folder then moves with both;
    // the old record goes last. A stop at any step leaves one playlist whole, the old one in its
    // folder or the new one in its own, and a record of the other name that the next start removes.
    const fs::path newFile = newFolder / (newName + ".json");
    // Where the old record lies after the move: renaming A to B leaves B/A.json beside B/B.json.
    const fs::path oldFileInNewFolder = newFolder / fs::path(filePath).filename();
    const bool folderThere = fs::exists(oldFolder, error);
    // From A to B this is A/B.json while the folder exists, and B/B.json when there is no folder
    // to move.
    const fs::path written = folderThere ? fs::path(oldFolder) / newFile.filename() : newFile;
    // Worked out on a copy, since the steps below can still fail and the old paths are needed for
    // the rows.
    JsonData::Playlist renamed = data;
    renamed.name = newName;
    for (JsonData::Song& song : renamed.songs)
        for (JsonData::PlaylistPreset& entry : song.presets)
            entry.path = model->ToStoredPresetPath((newFolder / song.name / entry.uuid / entry.name).string(), true);
    std::string why;
    if (!SerializeJsonFile(written.string(), renamed, true, &why)) {
        fs::remove(written, error);
        throw RenameRefusal("its file could not be written (" + why + ")");
    }
    if (folderThere) {
        fs::rename(oldFolder, newFolder, error);
        if (error) {
            // A separate code, so that removing the new record does not overwrite the error told
            // in the message.
            std::error_code ignored;
            fs::remove(written, ignored);
            throw RenameRefusal("its folder could not be renamed (" + error.message() + ")");
        }
        // Another instance's start may have taken the new record for a leftover before the folder
        // moved: it is written again.
        if (!fs::is_regular_file(newFile, error) && !SerializeJsonFile(newFile.string(), renamed, true, &why)) {
            // If moving back fails too, the message says that the folder keeps the new name.
            std::error_code back;
            fs::rename(newFolder, oldFolder, back);
            throw RenameRefusal("its file could not be written (" + why + ")" +
                                (back ? ", and its folder stays named " + newName : std::string()));
        }
    }
    // The rows follow the folder.
    for (const JsonData::Song& song : data.songs)
        for (const JsonData::PlaylistPreset& entry : song.presets) {
            // This part is the same below both folders, as only the playlist's name changes.
            const fs::path tail = fs::path(song.name) / entry.uuid / entry.name;
            model->UpdatePresetFilePath((fs::path(oldFolder) / tail).string(), (newFolder / tail).string());
        }
    model->RenamePlaylist(playlistKey, newName);
    data = std::move(renamed);
    // Later saves must write to the new file, in the folder that has moved.
    SetPath(newFile);
    // One that cannot go now goes at the next start.
    if (oldFileInNewFolder != newFile)
        fs::remove(oldFileInNewFolder, error);
    return true;
}

// The folder's name decides which of two records counts. In folder B holding A.json and B.json,
// A.json is the leftover; if the folder is still A, it is B.json. Without a record named as the
// folder nothing is a leftover, so the last one is never given up.
bool PlaylistFile::IsRenameLeftover(const fs::path& file)
{
    std::error_code error;
    const fs::path folder = file.parent_path();
    const std::string name = file.stem().string();
    if (file.extension() != ".json" || name == folder.filename().string() ||
        !fs::is_regular_file(fs::symlink_status(file, error)) ||
        !fs::is_regular_file(fs::symlink_status(folder / (folder.filename().string() + ".json"), error)))
        return false;
    // Only a playlist record of this plug-in named as its file: a user's file of that name stays.
    std::string text;
    // Size and nesting are limited before parsing, as a file of any content may have this name.
    if (BoundedFile::Read(file.string(), kMaxFileBytes, text) != BoundedFile::Status::kRead ||
        !JsonNestingWithin(text, kMaxDepth))
        return false;
    try {
        // Malformed text throws here and comes out as false below, so such a file stays.
        const nlohmann::json value = nlohmann::json::parse(text, nullptr, true, false);
        JsonData::Playlist record;
        FromJson(value, record);
        return value.is_object() && record.name == name && !record.instrument.empty();
    } catch (const std::exception&) {
        return false;
    }
}

// Moves the folder first, then updates the entries and rows. The song's row is renamed even when
// the record holds no such song.
bool PlaylistFile::RenameSong(const std::string& oldName, const std::string& newName)
{
    if (!AcceptName(newName, "song") || !AcceptName(oldName, "song"))
        return false;
    const std::string oldFolder = GetSongFolder(oldName);
    const std::string newFolder = GetSongFolder(newName);
    std::error_code error;
    // A song without a folder can still be renamed. A failed move throws, before the record or the
    // rows have changed.
    if (fs::exists(oldFolder, error))
        fs::rename(oldFolder, newFolder);
    if (JsonData::Song* song = FindSong(oldName)) {
        song->name = newName;
        for (JsonData::PlaylistPreset& entry : song->presets) {
            const fs::path tail = fs::path(entry.uuid) / entry.name;
            const std::string newPath = (fs::path(newFolder) / tail).string();
            // The row is found by its old path, so both paths are built from the same tail.
            model->UpdatePresetFilePath((fs::path(oldFolder) / tail).string(), newPath);
            entry.path = model->ToStoredPresetPath(newPath, true);
        }
    }
    model->RenameSong(playlistKey, oldName, newName);
    return true;
}

// Looks for the uuid through all songs and renames the first match. False means a refused name, an
// unknown uuid or a file that is no copy of this playlist.
bool PlaylistFile::RenamePreset(const std::string& uuid, const std::string& newName)
{
    if (!AcceptName(newName, "preset"))
        return false;
    for (JsonData::Song& song : data.songs)
        for (JsonData::PlaylistPreset& entry : song.presets) {
            if (entry.uuid != uuid)
                continue;
            const fs::path folder = fs::path(rootFolder + entry.path).parent_path();
            const std::string oldFile = (folder / entry.name).string();
            const std::string newFile = (folder / newName).string();
            // Without local copies the file is left alone and only the entry and its row change. A
            // failed move throws before either is touched.
            if (localCopies) {
                if (!IsOwnCopy(oldFile))
                    return false;
                fs::rename(oldFile, newFile);
                PresetDataId identity;
                PresetData::ReadPresetId(newFile, identity, kCheckFileSystem);
            }
            entry.path = model->ToStoredPresetPath(newFile, true);
            entry.name = newName;
            model->RenamePresetEntry(oldFile, newName, newFile);
            return true;
        }
    return false;
}

// The uuid is also a folder name, so the folder moves first and the entry and row follow. The
// entry is searched in all songs, but its folder is built from songName, which therefore has to be
// the song that holds it.
bool PlaylistFile::UpdateUUID(const std::string& songName, const std::string& oldUuid, const std::string& newUuid)
{
    JsonData::PlaylistPreset* found = nullptr;
    for (JsonData::Song& song : data.songs)
        for (JsonData::PlaylistPreset& entry : song.presets)
            if (found == nullptr && entry.uuid == oldUuid)
                found = &entry;
    if (found == nullptr) {
        OLOG("playlists", CLog::kError, "[PlaylistFile::UpdateUUID] Preset not found : " + oldUuid);
        return false;
    }
    if (!AcceptName(newUuid, "entry") || !AcceptName(oldUuid, "entry") || !AcceptName(songName, "song"))
        return false;
    const fs::path oldFolder = fs::path(GetSongFolder(songName)) / oldUuid;
    const fs::path newFolder = fs::path(GetSongFolder(songName)) / newUuid;
    std::error_code error;
    fs::rename(oldFolder, newFolder, error);
    // Nothing has changed yet, so the entry keeps its old uuid and path.
    if (error) {
        OLOG("playlists", CLog::kError,
             "[PlaylistFile::UpdateUUID] Failed to rename  : " + oldFolder.string() + " to " + newFolder.string() +
                 error.message());
        return false;
    }
    const std::string newPath = (newFolder / found->name).string();
    found->path = model->ToStoredPresetPath(newPath, true);
    found->uuid = newUuid;
    model->UpdatePresetFilePath((oldFolder / found->name).string(), newPath);
    return true;
}

// Removes the entries' files and rows, then the song's row and folder, and last the song in the
// record. An unknown name does nothing.
void PlaylistFile::DeleteSong(const std::string& name)
{
    const auto found = std::find_if(data.songs.begin(), data.songs.end(),
                                    [&name](const JsonData::Song& song) { return song.name == name; });
    if (found == data.songs.end())
        return;
    for (const JsonData::PlaylistPreset& entry : found->presets)
        RemovePresetFile(GetEntryFullPath(entry));
    model->DeleteSong(playlistKey, name);
    // The name may come from the file, and one such as ".." would aim the removal outside the
    // song's folder.
    if (AcceptName(name, "song"))
        fs::remove_all(GetSongFolder(name));
    // Taken before the erase, which invalidates found. Songs 0, 1, 2 without 1 then become 0, 1.
    const int32_t removedIdx = found->idx;
    data.songs.erase(found);
    for (JsonData::Song& song : data.songs)
        if (song.idx > removedIdx)
            --song.idx;
}

// Without local copies only the model is told. Otherwise the preset is deleted through the
// controller, and its uuid folder goes after it.
void PlaylistFile::RemovePresetFile(const std::string& fullPath)
{
    const std::string key = model->GetPresetKeyFromPath(fullPath);
    if (!localCopies) {
        model->DeletePreset(key, true);
        return;
    }
    // Only a copy inside this playlist's folder is ever removed from disk.
    if (!IsOwnCopy(fullPath)) {
        OLOG("playlists", CLog::kError, "[PlaylistFile::RemovePresetFile] Not a copy of this playlist: " + fullPath);
        return;
    }
    controller->DeletePreset(key, fullPath);
    const fs::path uuidFolder = fs::path(fullPath).parent_path();
    // The parent is checked by itself: for a file lying directly in the playlist's folder it would
    // be that folder.
    if (IsOwnCopy(uuidFolder.string()))
        fs::remove_all(uuidFolder);
}

// Matches by uuid in all songs and drops the entries from the record first. Those marked keepFile
// leave the record too, but their files stay.
void PlaylistFile::RemovePresets(const std::vector<PlaylistPresetEntry>& entries)
{
    for (JsonData::Song& song : data.songs) {
        const size_t before = song.presets.size();
        std::erase_if(song.presets, [&entries](const JsonData::PlaylistPreset& entry) {
            return std::any_of(entries.begin(), entries.end(),
                               [&entry](const PlaylistPresetEntry& removed) { return removed.uuid == entry.uuid; });
        });
        if (song.presets.size() != before && !keepIndexes)
            Renumber(song);
    }
    for (const PlaylistPresetEntry& entry : entries)
        if (!entry.keepFile)
            RemovePresetFile(entry.path);
}

// Turns a flat list back into songs: a song item opens a song and the entries after it belong to
// it, so A, e1, e2, B, e3 gives A two entries and B one. Copies that changed song are moved to its
// folder. The Playlist_Presets rows follow with the next save that checks presets.
void PlaylistFile::RebuildFromItems(const std::vector<PlaylistItem>& items)
{
    std::vector<JsonData::Song> songs;
    for (const PlaylistItem& item : items) {
        if (item.isSong) {
            // Entries after a refused song go to the song before it, or are dropped if there is
            // none.
            if (!AcceptName(item.songName, "song"))
                continue;
            songs.push_back({item.songName, static_cast<int32_t>(songs.size()), {}});
            continue;
        }
        if (item.entry.keepFile || songs.empty())
            continue;
        const PlaylistPresetEntry& source = item.entry;
        if (!AcceptName(source.name, "preset") || !AcceptName(source.uuid, "entry"))
            continue;
        JsonData::Song& song = songs.back();
        // Where the copy has to lie under its present song. Both paths are normalized the same
        // way, so that only a real difference causes a move.
        const std::string expected = NormalizePresetPath(
            (fs::path(GetSongFolder(song.name)) / source.uuid / source.name).string(), false);
        const std::string current = NormalizePresetPath(source.path, false);
        if (current != expected) {
            if (localCopies && IsOwnCopy(current)) {
                // The song's new folder may not exist yet, and a rename does not make it. The old
                // uuid folder is removed only after the file has left it.
                fs::create_directories(fs::path(expected).parent_path());
                fs::rename(current, expected);
                fs::remove_all(fs::path(current).parent_path());
            }
            model->UpdatePresetFilePath(current, expected);
        }
        song.presets.push_back({source.name, source.uuid, model->ToStoredPresetPath(expected, true),
                                keepIndexes ? source.idx : static_cast<int32_t>(song.presets.size())});
    }
    // Replaced in one go at the end, so the old list stays in data if a file operation above
    // throws.
    data.songs = std::move(songs);
}

// Compares which songs and entries there are and how often, not their order or which song an entry
// belongs to. Items marked keepFile are skipped, as in RebuildFromItems.
bool PlaylistFile::IsShownBy(const std::vector<PlaylistItem>& items) const
{
    // An entry by its uuid and its file's name, which a rename changes.
    const auto entryOf = [](const std::string& uuid, const std::string& path) {
        // The leading word keeps a song's text from matching that of an entry.
        return "entry\n" + uuid + "\n" + fs::path(path).filename().string();
    };
    std::multiset<std::string> shown;
    std::multiset<std::string> stored;
    for (const PlaylistItem& item : items)
        if (item.isSong)
            shown.insert("song\n" + item.songName);
        else if (!item.entry.keepFile)
            shown.insert(entryOf(item.entry.uuid, item.entry.path));
    for (const JsonData::Song& song : data.songs) {
        stored.insert("song\n" + song.name);
        for (const JsonData::PlaylistPreset& entry : song.presets)
            stored.insert(entryOf(entry.uuid, entry.path));
    }
    return shown == stored;
}

// Returns an empty text when the playlist is gone, otherwise the reason in words.
std::string PlaylistFile::Delete()
{
    // The playlist goes whole or stays whole: its copies' rows are marked first, its folder (file and
    // copies) goes in one step, then its rows and its copies' rows go together.
    PresetRemoval removal(*model, model->GetDataRoot());
    // Keys of entries that lose only their row. An entry without a key has no row to remove and is
    // passed over.
    std::vector<std::string> entryKeys;
    for (const JsonData::Song& song : data.songs)
        for (const JsonData::PlaylistPreset& entry : song.presets) {
            const std::string path = GetEntryFullPath(entry);
            const std::string key = model->GetPresetKeyFromPath(path);
            if (key.empty())
                continue;
            // Only a copy inside this playlist's folder is ever removed from disk; an entry that is no
            // copy loses its row only.
            if (localCopies && IsOwnCopy(path))
                removal.Add({key, path, entry.name});
            else
                entryKeys.push_back(key);
        }
    const std::string folder = GetPlaylistFolder();
    removal.AddFolder(folder);
    const PresetRemoval::Outcome outcome = removal.Run([&] {
        if (!FilePresence::Of(folder, true).Gone())
            return 0; // the folder stayed (or the disk cannot say): so does the playlist
        // A code other than 0 ends the step, so the playlist's own rows are not deleted after the
        // entries' rows failed.
        if (const int code = model->DeletePresetRows(entryKeys); code != 0)
            return code;
        return model->DeletePlaylistRows(playlistKey);
    });
    // From least to most done: nothing was touched, the folder stayed, or the files went but their
    // rows did not.
    if (!outcome.refusal.empty())
        return "nothing was deleted: the preset database could not record it: " + outcome.refusal;
    if (!outcome.kept.empty())
        return "its folder could not be deleted: " + PresetRemoval::Describe(outcome.kept);
    if (!outcome.unrecorded.empty())
        return "its files were deleted, but the preset database could not record it (" + outcome.unrecorded +
               "): the list is mended at the next start";
    return {};
}

} // namespace Ondrel::JuceOndrelLib
