#pragma once

#include "PresetBrowser/database/connection/Database.h"
#include "PresetBrowser/database/schema/PresetSchemaMend.h"
#include "PresetResultRow.h"
#include "PresetBrowser/database/connection/SqlStatement.h"
#include "TagRecord.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The preset database model: owns the Database, holds the browser's state
// (search, scope, sort settings, current preset, result rows) and every
// statement of the schema, the status rows, the preset records, the
// browser's queries, favourites, tags and playlists.
class PresetBrowserModel {
public:
    using Metadata = std::map<std::string, std::string>;
    using PresetCharacteristics = std::map<std::string, std::vector<std::string>>;
    using CharacteristicSets = std::map<std::string, std::set<std::string>>;
    // (characteristic name, type name) -> key; 0 counts as missing.
    using CharacteristicLookup = std::map<std::pair<std::string, std::string>, int>;

    // The columns of a new Preset_Id row.
    struct PresetRow {
        std::string name;
        std::string path;
        int64_t secondsSaved = 0;
        int type = 0; // the legacy type key
        int typeV2 = 0;
        int subtypeV2 = 0;
        uint32_t instrument = 0;
        uint32_t instrumentPart1 = 0;
        uint32_t instrumentPart2 = 0;
        int soundDesigner = 0;
        int artist = 0;
        int pack = 0;
        int variation = 0;
        int variationPart1 = 0;
        int variationPart2 = 0;
        std::string comment;
        int mode = 0;
        bool favorite = false;
        bool hide = false;
        std::string version;
        std::string versionPart1;
        std::string versionPart2;
        // The path is in its stored form already (a scan made it so).
        bool pathStored = false;
    };

    // An update of a Preset_Id row: an empty text leaves its column unchanged.
    struct PresetRowUpdate {
        int64_t secondsSaved = 0;
        std::string soundDesigner;
        std::string artist;
        bool setFavorite = false;
        bool favorite = false;
        bool setComment = false;
        std::string comment;
        std::string typeV2;
        std::string subtypeV2;
        std::string pack;
        std::string variation;
        std::string name;
        std::string path;
        std::string mode;
        // Always written.
        uint32_t instrument = 0;
        uint32_t instrumentPart1 = 0;
        uint32_t instrumentPart2 = 0;
        int variationPart1 = 0;
        int variationPart2 = 0;
        bool hide = false;
        std::string version;
        std::string versionPart1;
        std::string versionPart2;
        bool updateMetadata = false;
        Metadata metadata;
    };

    // What the result list shows and in which order.
    struct ListSettings {
        std::string searchText; // empty: no search
        int scope = 0;          // 0 all, 1 favourites, 2 one user tag, 3 user presets
        bool favoritesFirst = false;
        bool featuredFirst = false; // sorting by name puts featured presets first
        int sortColumn = 1;         // codes of BuildSortExpression
        bool sortDescending = false;
        int secondaryColumn = 3;
        bool secondaryDescending = false;
        bool firstOnly = false; // the list asks for one row
    };

    // Natural keys to key_id, loaded at once before a bulk update.
    struct LookupTables {
        std::map<std::pair<std::string, bool>, int> packs; // (bank, factory)
        std::map<std::string, int> soundDesigners;
        std::map<std::string, int> artists;
        std::map<std::string, int> typesV2;
        std::map<std::string, int> types;
        std::map<std::pair<std::string, int>, int> subtypesV2; // (subtype, type key)
        CharacteristicLookup characteristics;
    };

    static constexpr int kBusyTimeoutMs = 1000;
    // The `missing` column of a preset's row: its file is there, away (a user preset whose file may
    // come back: the row is kept and listed as missing), or going (being removed: not listed, and the
    // next start drops the row once the file is gone, or lists it again while the file is there).
    static constexpr int kFilePresent = 0;
    static constexpr int kFileAway = 1;
    static constexpr int kFileGoing = 2;
    // A preset's row with its file.
    struct PresetFileRow {
        std::string key;
        std::string path;
        std::string name;
    };
    // The sort column code of "featured first, then name".
    static constexpr int kSortFeatured = 6;

    explicit PresetBrowserModel(const std::string& databasePath, int busyTimeoutMs = kBusyTimeoutMs);
    ~PresetBrowserModel();
    PresetBrowserModel(const PresetBrowserModel&) = delete;
    PresetBrowserModel& operator=(const PresetBrowserModel&) = delete;

    Database& GetDatabase() { return mDatabase; }

    // Schema and status rows.
    void CreateTables();
    // The schema of this version in place: made, upgraded or mended (kMended: the population must
    // read every preset file again); kUnmendable when a table of another layout cannot be made
    // again with its rows (the file is then as it was).
    PresetSchemaMend::Result EnsureSchema();
    // Written now; or at `timestamp` (seconds since the epoch).
    int SetStatus(const std::string& name, const std::string& value);
    int SetStatus(const std::string& name, const std::string& value, uint64_t timestamp);
    int GetStatus(const std::string& name, std::string& value, uint64_t& timestamp);
    // Deletes the rows of `table` whose `column` ("key_id" when empty) no longer
    // occurs in `sourceColumn` of `sourceTable`. Every argument is a program
    // constant (names and a fixed condition), never outside text.
    int DeleteOrphans(const std::string& table, const std::string& sourceColumn, const std::string& sourceTable,
                      const std::string& condition, const std::string& column);
    // The rows of the lookup and link tables that nothing refers to any more
    // (of the banks only user banks), in one transaction when asked and none
    // is open on the calling thread; a failed statement rolls back and throws
    // DatabaseError.
    void RemoveOrphanEntries(bool ownTransaction);
    // The same inside the caller's transaction: the result of the first statement that failed.
    int RemoveOrphanRows();

    // Preset records.
    int AddOrUpdatePreset(const PresetDataId& preset, const std::string& path, int64_t secondsSaved);
    int InsertPresetRow(const PresetRow& row, const std::vector<int32_t>& productIds, const Metadata& metadata);
    // The UPDATE's result code. A user bank the preset leaves without a preset goes.
    int UpdatePresetRow(const std::string& key, const PresetRowUpdate& update);
    void DeletePreset(const std::string& key, bool ownTransaction);
    // The rows of these presets and every row hanging off them, inside the caller's transaction,
    // and the user banks left without a preset; the result of the first statement that failed (0
    // when all went through).
    int DeletePresetRows(const std::vector<std::string>& keys);
    // How many user banks went with their last preset so far: a writer that holds bank keys reads
    // them again once it moved.
    uint64_t DroppedBanks() const { return mDroppedBanks; }
    // The `missing` state of these presets' rows (kFilePresent, kFileAway or kFileGoing).
    int MarkPresetFiles(const std::vector<std::string>& keys, int state);
    // The rows marked going (a removal under way, or one that a stop cut short); the database's
    // result code.
    int GoingPresetFiles(std::vector<PresetFileRow>& rows);
    // The rows of a bank's presets of one instrument, listed or not; the database's result code
    // (the rows are then incomplete).
    int BankPresetFiles(const std::string& bank, uint32_t instrumentId, std::vector<PresetFileRow>& rows);

    // Reference rows, one at a time: the key, 0 for an empty name.
    int GetOrAddPack(const std::string& name, bool factory);
    int GetOrAddSoundDesigner(const std::string& name);
    int GetOrAddArtist(const std::string& name);
    int GetOrAddTypeV2(const std::string& name);
    int GetOrAddSubtypeV2(const std::string& subtype, const std::string& type);
    int GetOrAddVariation(int index, uint32_t instrumentId, bool add);
    void AddInstrument(uint32_t id);
    // Key texts, empty for an empty name or a name without a row.
    std::string GetTypeV2Key(const std::string& name);
    std::string GetCharacteristicTypeKey(const std::string& name);

    // Reference rows in bulk, one statement per table.
    void AddPacks(const std::set<std::pair<std::string, bool>>& packs);
    void AddSoundDesigners(const std::set<std::string>& names);
    // Removes the empty name from `names` first.
    void AddArtists(std::set<std::string>& names);
    void AddTypesV2(const std::set<std::string>& names);
    void AddTypes(const std::set<std::string>& names);
    // (subtype, type) pairs; a pair whose type has no row is left out.
    void AddSubtypesV2(const std::set<std::pair<std::string, std::string>>& subtypes);
    void AddInstruments(const std::set<uint32_t>& ids);
    void AddCharacteristics(const CharacteristicSets& characteristics);
    void AddPresetCharacteristics(const PresetCharacteristics& characteristics);

    // Rows hanging off a preset.
    void LinkPresetToCharacteristics(const PresetCharacteristics& characteristics, const std::string& presetKey,
                                     CharacteristicLookup& lookup);
    void SetPresetProductIds(const std::string& key, const std::vector<int32_t>& productIds);
    void SetPresetMetadata(const std::string& key, const Metadata& metadata);

    // Composition of the browser's statements (no database access).
    static std::string BuildSortExpression(int column, bool descending);
    static std::string BuildOrderBy(bool favoritesFirst, bool featuredFirst, int column, bool descending,
                                    int secondaryColumn, bool secondaryDescending, bool searchActive);
    // The search_found column (1 name, 2 comment only) with its pattern bound;
    // empty for an empty search.
    static SqlStatement BuildSearchRankColumn(const std::string& search);
    // SelectDistinctPresets, the rank column and FromPresetId.
    static SqlStatement BuildPresetListSelect(const std::string& search);
    // "%" + the text lower-cased (A to Z only) + "%".
    static std::string SearchPattern(const std::string& search);

    // One-preset look-ups and path updates.
    std::string GetPresetKeyFromPath(const std::string& path);
    // A user preset's row kept while its file is away.
    bool IsPresetMissing(const std::string& key);
    // The name and bank of each such row of an instrument (of one bank unless empty), in turn.
    std::vector<std::string> MissingPresets(int instrument, const std::string& bank);
    std::string GetPackKey(const std::string& name, bool factory);
    std::string GetPresetFilePath(const PresetDataId& identity, bool matchFactory);
    // The file of a result record: none for a playlist's entry, else GetPresetFilePath.
    std::string FindPresetFilePath(const PresetResultRow& record, bool matchFactory);
    // The result list's type column: the type, with " > " and the subtype when it has one.
    static std::string GetTypeLabel(const PresetResultRow& record);
    std::string GetSubtypeV2Key(const std::string& subtype, const std::string& type);
    // The subtypes in use under the type merged with its standard ones,
    // sorted without regard to case.
    std::vector<std::string> GetSubtypesOfType(const std::string& type, int catalogueId);
    void UpdatePresetFilePath(const std::string& oldPath, const std::string& newPath);
    int RenamePresetEntry(const std::string& oldPath, const std::string& newName, const std::string& newPath);
    // The hint when that row has the identity's bank and name, else the first
    // such row; -1 when none.
    int FindResultRow(const PresetDataId& identity, int hint) const;

    // Look-up maps and result rows.
    void LoadLookupTables(LookupTables& tables);
    CharacteristicLookup LoadCharacteristicKeys();
    // Runs the hook once the current preset is taken (an identity of instrument 0 is not).
    void SetCurrentPreset(const PresetDataId& identity, const std::string& path, int row);
    void SetCurrentPresetHook(std::function<void()> hook) { mCurrentPresetHook = std::move(hook); }
    // The presets last taken as current, each file with its row's key, taken with the path from the
    // read that named it (a result row), so that another instance's move of the row between that read
    // and this one loses nothing; kept when the list no longer selects one (read after such a move).
    // The file is followed from now on; row: the result row the path was read from (-1: none).
    void FollowPresetAt(const std::string& path, int row);
    // The key the row at that followed file had, once no row holds the file any more (moved
    // elsewhere); empty while one does (its key is remembered then) or none was ever seen.
    std::string KeyOfMovedPreset(const std::string& path);
    // The moved preset's key is not looked at again (its row holds another preset now).
    void ForgetMovedPreset(const std::string& path);
    std::vector<std::string> GetFilePathsOfRows(const std::vector<int>& rows) const;
    // The path below the data root (the database's folder) or, for a factory
    // file of a read-only install, below the factory folder.
    std::string ToStoredPresetPath(const std::string& path, bool keepLeadingSeparator) const;
    // A stored path as a file path: below the data root when the file is
    // there, else below the factory folder when it is there; below the data
    // root otherwise.
    std::string ResolveStoredPresetPath(const std::string& storedPath) const;
    // The file a row's path names: resolved as above, or the full path an older row holds, where
    // a file is; resolved when none is.
    std::string FileOfRow(const std::string& storedPath) const;
    // The folder of bundled factory presets; the installed one when never set.
    void SetFactoryFolder(const std::string& folder) { mFactoryFolder = folder; }
    std::string GetDataRoot() const;

    // Favourites, tags, playlists and songs.
    // The database's result code (0 for no keys).
    int SetFavorites(const std::vector<std::string>& keys, bool favorite);
    std::vector<TagRecord> GetTags(bool menuOnly);
    std::vector<std::string> GetPresetTags(const std::string& path);
    std::set<std::string> GetTagsOfPresets(const std::vector<std::string>& paths);
    std::string GetTagKey(const std::string& name);
    std::string GetTagName(const std::string& displayName);
    void SetTagDisplayName(const std::string& key, const std::string& displayName);
    void AddTag(const std::string& name, const std::string& displayName, int idx, bool showInMenu,
                const std::string& colour);
    void UpdateTag(const std::string& key, const std::string& name, const std::string& displayName, int idx,
                   bool showInMenu, const std::string& colour);
    void SetTagShowInMenu(const std::string& key, bool show);
    std::vector<std::string> GetPlaylistNames(const std::string& instrumentKey);
    void AddPlaylist(const std::string& name, const std::string& instrumentKey, int idx);
    void TouchPlaylist(const std::string& name);
    std::string GetPlaylistLastChange(const std::string& key);
    void RenamePlaylist(const std::string& key, const std::string& name);
    std::string GetPlaylistKey(const std::string& name, const std::string& instrumentKey);
    void SetPlaylistIndex(const std::string& key, int idx);
    // Three statements, no transaction of its own.
    void DeletePlaylist(const std::string& key);
    // The same, the result of the first statement that failed.
    int DeletePlaylistRows(const std::string& key);
    bool SongExists(const std::string& playlistName, const std::string& instrumentKey, const std::string& songName);
    std::string GetSongKey(const std::string& playlistKey, const std::string& name);
    void AddSong(const std::string& playlistKey, const std::string& name, int idx);
    void SetSongIndex(const std::string& playlistKey, const std::string& name, int idx);
    void RenameSong(const std::string& playlistKey, const std::string& oldName, const std::string& newName);
    void DeleteSong(const std::string& playlistKey, const std::string& name);

    // The browser's state.
    ListSettings& Settings() { return mSettings; }
    const ListSettings& Settings() const { return mSettings; }
    std::vector<PresetResultRow>& ResultRows() { return mResultRows; }
    const std::vector<PresetResultRow>& ResultRows() const { return mResultRows; }
    const PresetDataId& GetCurrentPreset() const { return mCurrentPreset; }
    const std::string& GetCurrentPresetPath() const { return mCurrentPresetPath; }
    int GetCurrentRow() const { return mCurrentRow; }
    std::vector<int>& SelectedRows() { return mSelectedRows; }
    int GetPendingRow() const { return mPendingRow; }
    void SetPendingRow(int row) { mPendingRow = row; }
    std::vector<std::string>& InstrumentKeys() { return mInstrumentKeys; }
    std::mt19937& RandomEngine() { return mRandomEngine; }
    std::vector<std::pair<std::string, std::string>>& NamedPresetPaths() { return mNamedPresetPaths; }
    int& NamedPresetIndex() { return mNamedPresetIndex; }

private:
    uint64_t countTables();
    // Type and name of every object of the file, one after the other.
    std::vector<std::string> schemaObjects();
    void createBrowserIndexes();
    // Files made before the column for missing preset files existed get it.
    // The browser's indexes and the planner statistic are in the file already.
    bool browserIndexesInPlace();
    // The browser indexes of the file made on something else than this version makes them on.
    std::vector<std::string> foreignBrowserIndexes();
    int getOrAddNamed(const char* table, const std::string& name);
    void addNames(const char* table, const std::set<std::string>& names);
    template <typename Values>
    void addCharacteristicRows(const std::map<std::string, Values>& characteristics);
    // The user banks these presets are in (bank keys); the database's result code.
    int userBanksOf(const std::vector<std::string>& keys, std::set<std::string>& banks);
    // Those of the user banks no preset is in any more go; the database's result code.
    int dropUnusedUserBanks(const std::set<std::string>& banks);
    std::string readText(const std::string& sql, const SqlValues& values);
    int readKey(const std::string& sql, const SqlValues& values);

    std::vector<std::string> readTextList(const SqlStatement& statement);

    ListSettings mSettings;
    PresetDataId mCurrentPreset;
    int mCurrentRow = -1;
    std::vector<int> mSelectedRows;
    int mPendingRow = -1;
    std::function<void()> mCurrentPresetHook;
    std::vector<PresetResultRow> mResultRows;
    std::vector<std::string> mInstrumentKeys;
    std::string mCurrentPresetPath;
    // Files followed and their rows' keys, the latest first (a few: the current preset, the one a
    // load under way leaves).
    std::vector<std::pair<std::string, std::string>> mFollowed;
    Database mDatabase;
    std::string mFactoryFolder;
    std::mt19937 mRandomEngine;
    std::vector<std::pair<std::string, std::string>> mNamedPresetPaths;
    int mNamedPresetIndex = -1;
    std::atomic<uint64_t> mDroppedBanks{0};
};

// Row handlers. AppendResultRow's user pointer is the model: it appends one
// result row per row of SelectDistinctPresets (25 to 28 columns, others are
// skipped). AppendPresetIdRow's is a std::vector<PresetDataId>.
int AppendResultRow(void* model, int columnCount, char** texts, char** names);
// The same from a typed row (Database::executeTyped): the result list's way.
int AppendTypedResultRow(void* model, const SqlRow& row);
int AppendPresetIdRow(void* identities, int columnCount, char** texts, char** names);
// The same from a typed row, which reads numbers without their texts.
int AppendTypedPresetIdRow(void* identities, const SqlRow& row);
// Stores a row of SelectPresetDetails into the identity; other fields keep
// their values.
void FillPresetIdFromDetailsRow(PresetDataId& identity, int columnCount, char** texts);

} // namespace Ondrel::JuceOndrelLib
