// Favourites, tags, playlists and songs of PresetBrowserModel: one statement
// each (deleting a playlist three), values bound.
#include "PresetBrowserModel.h"
#include "PresetBrowser/database/connection/UnixSeconds.h"

#include "PresetBrowser/database/connection/RowText.h"

#include <chrono>

namespace Ondrel::JuceOndrelLib {

namespace {
// Wraps each key text with SqlValue::Key, one value per key and in the same order, for use in an
// IN list.
SqlValues Keys(const std::vector<std::string>& keys)
{
    SqlValues values;
    values.reserve(keys.size());
    for (const std::string& key : keys)
        values.push_back(SqlValue::Key(key));
    return values;
}

// Row handler of GetTags. It reads by position, so both SELECT lists there must stay in the order
// name, display_name, color, show_in_menu, which is also the order that fills TagRecord. A row
// with another column count is skipped.
int AppendTagRow(void* tags, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount == 4)
        static_cast<std::vector<TagRecord>*>(tags)->push_back({RowText::Text(texts[0]), RowText::Text(texts[1]),
                                                               RowText::Text(texts[2]),
                                                               RowText::Integer(texts[3]) != 0});
    // As with SQLite's own row callbacks, zero lets the query go on to the next row.
    return 0;
}

int InsertName(void* names, int columnCount, char** texts, char** /*names*/)
{
    // A NULL name is passed over, since a std::string must not be built from a null pointer.
    if (columnCount > 0 && texts[0] != nullptr)
        static_cast<std::set<std::string>*>(names)->insert(texts[0]);
    return 0;
}

// From a tag through its link to the preset's path. It stops right after the column, so the caller
// adds the comparison: "= ?" for one path, "IN (...)" for several. The inner joins give no row for
// a preset without tags.
constexpr const char* kPresetTagsJoin =
    " FROM Tags_V2 t INNER JOIN Preset_Tags_V2 pt ON pt.tag_key = t.key_id INNER JOIN Preset_Id pi ON pi.key_id = "
    "pt.preset_key WHERE pi.file_path ";
} // namespace

int PresetBrowserModel::SetFavorites(const std::vector<std::string>& keys, bool favorite)
{
    // With no keys the IN list would have nothing to match, so no statement runs and the result is
    // 0, the code that also stands for success.
    if (keys.empty())
        return 0;
    SqlStatement update("UPDATE Preset_Id SET favorite = ");
    // Values are bound in the order of their placeholders, so the flag goes before the keys: two
    // keys give "favorite = ? ... IN ( ?,? )" with three values.
    update.Bind(favorite);
    update += " WHERE key_id IN ( ";
    update += JoinPlaceholders(",", Keys(keys));
    update += " )";
    return mDatabase.execute(update);
}

std::vector<TagRecord> PresetBrowserModel::GetTags(bool menuOnly)
{
    std::vector<TagRecord> tags;
    mDatabase.execute(menuOnly ? "SELECT name, display_name, color, show_in_menu FROM Tags_V2 WHERE show_in_menu = 1 "
                                 "ORDER BY idx"
                               : "SELECT name, display_name, color, show_in_menu FROM Tags_V2 ORDER BY idx",
                      AppendTagRow, &tags);
    return tags;
}

std::vector<std::string> PresetBrowserModel::GetPresetTags(const std::string& path)
{
    // The path is compared as text with file_path, so another spelling of the same file finds
    // nothing. Without an ORDER BY the order of the names is not fixed.
    return readTextList(SqlStatement(std::string("SELECT t.name") + kPresetTagsJoin + "= ?", {path}));
}

// Collects the union, not what the presets share: one preset tagged A and B and another tagged B
// and C give A, B and C, sorted by the set.
std::set<std::string> PresetBrowserModel::GetTagsOfPresets(const std::vector<std::string>& paths)
{
    SqlValues values(paths.begin(), paths.end());
    if (values.empty())
        values.emplace_back(""); // IN (''): no preset has an empty path
    SqlStatement select(std::string("SELECT DISTINCT t.name") + kPresetTagsJoin + "IN (");
    select += JoinPlaceholders(", ", values);
    select += ")";
    std::set<std::string> names;
    mDatabase.execute(select, InsertName, &names);
    return names;
}

std::string PresetBrowserModel::GetTagKey(const std::string& name)
{
    // An empty name is answered without a query; a name that no tag has also reads as empty text.
    return name.empty() ? std::string() : readText("SELECT key_id FROM Tags_V2 WHERE name = ?", {name});
}

std::string PresetBrowserModel::GetTagName(const std::string& displayName)
{
    return displayName.empty() ? std::string()
                               : readText("SELECT name FROM Tags_V2 WHERE display_name = ?", {displayName});
}

// Changes only the label. Presets are linked by the tag's key, so their tags stay as they were.
void PresetBrowserModel::SetTagDisplayName(const std::string& key, const std::string& displayName)
{
    mDatabase.execute("UPDATE Tags_V2 SET display_name = ? WHERE key_id = ?", {displayName, SqlValue::Key(key)});
}

void PresetBrowserModel::AddTag(const std::string& name, const std::string& displayName, int idx, bool showInMenu,
                                const std::string& colour)
{
    // A plain insert: a name or display name already taken fails and is logged.
    mDatabase.execute("INSERT INTO Tags_V2 (name, display_name, idx, show_in_menu, color) VALUES (?, ?, ?, ?, ?)",
                      {name, displayName, idx, showInMenu, colour});
}

// Overwrites all five columns, so a caller that changes one must pass the present values of the
// others. The key stays, and with it the links to presets.
void PresetBrowserModel::UpdateTag(const std::string& key, const std::string& name, const std::string& displayName,
                                   int idx, bool showInMenu, const std::string& colour)
{
    mDatabase.execute(
        "UPDATE Tags_V2 SET name = ?, display_name = ?, idx = ?, show_in_menu = ?, color = ? WHERE key_id = ?",
        {name, displayName, idx, showInMenu, colour, SqlValue::Key(key)});
}

// Sets the flag that GetTags filters by when it is asked for the menu's tags only.
void PresetBrowserModel::SetTagShowInMenu(const std::string& key, bool show)
{
    mDatabase.execute("UPDATE Tags_V2 SET show_in_menu = ? WHERE key_id = ?", {show, SqlValue::Key(key)});
}

std::vector<std::string> PresetBrowserModel::GetPlaylistNames(const std::string& instrumentKey)
{
    return readTextList(SqlStatement("SELECT name FROM Playlists_V2 WHERE instrument_key = ? ORDER BY idx",
                                     {SqlValue::Key(instrumentKey)}));
}

// OR IGNORE drops a row that would break a uniqueness rule of the table, without an error, and the
// existing playlist then keeps its idx and last_change. No key is returned; GetPlaylistKey finds
// it afterwards.
void PresetBrowserModel::AddPlaylist(const std::string& name, const std::string& instrumentKey, int idx)
{
    mDatabase.execute(
        "INSERT OR IGNORE INTO Playlists_V2 (name, instrument_key, idx, last_change) VALUES (?, ?, ?, ?)",
        {name, SqlValue::Key(instrumentKey), idx, UnixSeconds()});
}

void PresetBrowserModel::TouchPlaylist(const std::string& name)
{
    // By name alone: every instrument's playlist of that name; the time as text.
    mDatabase.execute("UPDATE Playlists_V2 SET last_change = ? WHERE name = ?", {std::to_string(UnixSeconds()), name});
}

std::string PresetBrowserModel::GetPlaylistLastChange(const std::string& key)
{
    return readText("SELECT last_change FROM Playlists_V2 WHERE key_id = ?", {SqlValue::Key(key)});
}

// Songs and presets refer to the playlist by key, so they follow the rename. The time of last
// change is not updated here; TouchPlaylist does that.
void PresetBrowserModel::RenamePlaylist(const std::string& key, const std::string& name)
{
    mDatabase.execute("UPDATE Playlists_V2 SET name = ? WHERE key_id = ?", {name, SqlValue::Key(key)});
}

// The lookup takes the instrument as well, because playlists of different instruments may bear the
// same name.
std::string PresetBrowserModel::GetPlaylistKey(const std::string& name, const std::string& instrumentKey)
{
    return readText("SELECT key_id FROM Playlists_V2 WHERE name = ? AND instrument_key = ?",
                    {name, SqlValue::Key(instrumentKey)});
}

// Writes this one row and shifts no other, so a caller that reorders a list has to set the index
// of each playlist that moves.
void PresetBrowserModel::SetPlaylistIndex(const std::string& key, int idx)
{
    mDatabase.execute("UPDATE Playlists_V2 SET idx = ? WHERE key_id = ?", {idx, SqlValue::Key(key)});
}

// For callers that need no result; DeletePlaylistRows hands back the database's code.
void PresetBrowserModel::DeletePlaylist(const std::string& key)
{
    DeletePlaylistRows(key);
}

int PresetBrowserModel::DeletePlaylistRows(const std::string& key)
{
    // Each of the three statements has the key as its only placeholder, so one value list serves
    // them all.
    const SqlValues playlistKey{SqlValue::Key(key)};
    // The first nonzero code ends the loop and is returned, and the statements after it do not
    // run.
    for (const char* statement : {"DELETE FROM Playlists_V2 WHERE key_id = ?",
                                  "DELETE FROM Playlist_Songs WHERE playlist_key = ?",
                                  "DELETE FROM Playlist_Presets WHERE playlist_key = ?"})
        if (const int code = mDatabase.execute(statement, playlistKey); code != 0)
            return code;
    return 0;
}

bool PresetBrowserModel::SongExists(const std::string& playlistName, const std::string& instrumentKey,
                                    const std::string& songName)
{
    // Finds the playlist by name and instrument inside the query, so the caller needs no playlist
    // key. Any key read back is non-empty text and means that the song is there.
    return !readText("SELECT ps.key_id FROM Playlist_Songs ps INNER JOIN Playlists_V2 p ON p.key_id = ps.playlist_key "
                     "WHERE p.name = ?  AND p.instrument_key = ?  AND ps.name = ?",
                     {playlistName, SqlValue::Key(instrumentKey), songName})
                .empty();
}

// A song name is looked up within one playlist, as another playlist may hold a song of the same
// name. An empty name gives an empty key without a query.
std::string PresetBrowserModel::GetSongKey(const std::string& playlistKey, const std::string& name)
{
    return name.empty() ? std::string()
                        : readText("SELECT key_id FROM Playlist_Songs WHERE playlist_key = ? AND name = ?",
                                   {SqlValue::Key(playlistKey), name});
}

// As in AddPlaylist, a row that conflicts with an existing one is ignored, and the song already
// there keeps its index.
void PresetBrowserModel::AddSong(const std::string& playlistKey, const std::string& name, int idx)
{
    mDatabase.execute("INSERT OR IGNORE INTO Playlist_Songs (playlist_key, name, idx) VALUES (?, ?, ?)",
                      {SqlValue::Key(playlistKey), name, idx});
}

void PresetBrowserModel::SetSongIndex(const std::string& playlistKey, const std::string& name, int idx)
{
    mDatabase.execute("UPDATE Playlist_Songs SET idx = ? WHERE playlist_key = ? AND name = ?",
                      {idx, SqlValue::Key(playlistKey), name});
}

// The new name is bound first because SET comes before WHERE; swapping the two names would look
// for the new name and write the old one.
void PresetBrowserModel::RenameSong(const std::string& playlistKey, const std::string& oldName,
                                    const std::string& newName)
{
    mDatabase.execute("UPDATE Playlist_Songs SET name = ? WHERE name = ?   AND playlist_key = ?",
                      {newName, oldName, SqlValue::Key(playlistKey)});
}

void PresetBrowserModel::DeleteSong(const std::string& playlistKey, const std::string& name)
{
    mDatabase.execute("DELETE FROM Playlist_Songs WHERE name = ?   AND playlist_key = ?",
                      {name, SqlValue::Key(playlistKey)});
}

} // namespace Ondrel::JuceOndrelLib
