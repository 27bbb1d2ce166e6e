// The record writes of PresetBrowserModel: reference rows, preset rows and the
// rows that hang off a preset. Every value is bound; statement texts keep a
// "?" where a value goes.
#include "PresetBrowserModel.h"

#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/PresetDataId.h"
#include "PresetTexts.h"
#include "PresetBrowser/database/connection/ScopedTransaction.h"

#include <algorithm>
#include <filesystem>

namespace Ondrel::JuceOndrelLib {

namespace {
// Rows per multi-row statement: far below the library's limit of bound values
// whatever the size of a scan.
constexpr size_t kRowsPerStatement = 400;

// Runs `prefix` followed by one `rowText` per row, joined by `separator`, in
// as many statements as the row count needs.
void InsertRows(Database& database, const std::string& prefix, const std::string& rowText,
                const std::string& separator, const std::vector<SqlValues>& rows)
{
    // An empty list runs no statement, so a prefix ending in VALUES is not sent without rows. With
    // 900 rows the loop runs three statements, of 400, 400 and 100 rows.
    for (size_t first = 0; first < rows.size(); first += kRowsPerStatement) {
        const size_t last = std::min(rows.size(), first + kRowsPerStatement);
        std::string sql = prefix;
        sql.reserve(prefix.size() + (last - first) * (rowText.size() + separator.size()));
        SqlValues values;
        for (size_t row = first; row < last; ++row) {
            if (row != first)
                sql += separator;
            sql += rowText;
            // The values are flattened row by row, so they meet the placeholders from left to
            // right. A row must hold exactly as many values as rowText has question marks, or the
            // values of later rows shift.
            values.insert(values.end(), rows[row].begin(), rows[row].end());
        }
        database.execute(sql, values);
    }
}

// Insert and update both bind the save time through this helper, so the column gets the same
// decimal text from either.
std::string SecondsText(int64_t seconds)
{
    return std::to_string(seconds);
}

// An update that writes every column of the row, and the metadata.
PresetBrowserModel::PresetRowUpdate EveryColumn(const PresetBrowserModel::PresetRow& row,
                                                const PresetBrowserModel::Metadata& metadata)
{
    // UpdatePresetRow skips a column whose text is empty. Keys go in as decimal text, so a key of
    // 0 becomes "0", which is not empty, and an artist removed from the preset is written as 0
    // instead of keeping the old key.
    PresetBrowserModel::PresetRowUpdate update;
    update.secondsSaved = row.secondsSaved;
    update.soundDesigner = std::to_string(row.soundDesigner);
    update.artist = std::to_string(row.artist);
    // False and an empty comment are valid values, so these two columns need a flag to say that
    // they are to be written.
    update.setFavorite = true;
    update.favorite = row.favorite;
    update.setComment = true;
    update.comment = row.comment;
    update.typeV2 = std::to_string(row.typeV2);
    update.subtypeV2 = std::to_string(row.subtypeV2);
    update.pack = std::to_string(row.pack);
    update.variation = std::to_string(row.variation);
    // Name and path have no such flag: an empty text here leaves the stored column as it was.
    update.name = row.name;
    update.path = row.path;
    update.mode = std::to_string(row.mode);
    update.instrument = row.instrument;
    update.instrumentPart1 = row.instrumentPart1;
    update.instrumentPart2 = row.instrumentPart2;
    update.variationPart1 = row.variationPart1;
    update.variationPart2 = row.variationPart2;
    update.hide = row.hide;
    update.version = row.version;
    update.versionPart1 = row.versionPart1;
    update.versionPart2 = row.versionPart2;
    // With this flag an empty map also counts as an answer: it removes the metadata stored for the
    // preset.
    update.updateMetadata = true;
    update.metadata = metadata;
    return update;
}

// The name of an instrument as the browser shows it.
std::string DisplayName(uint32_t id)
{
    return InstrumentCatalogue::GetDisplayName(id);
}
} // namespace

// Inserts first and selects afterwards, so the same query yields the key whether the row is new or
// was there before. The table name is joined into the statement text, since a placeholder can't
// stand for a table, and must therefore be a constant of this code. An empty name gets no row and
// answers 0.
int PresetBrowserModel::getOrAddNamed(const char* table, const std::string& name)
{
    if (name.empty())
        return 0;
    mDatabase.execute(std::string("INSERT OR IGNORE INTO ") + table + " (name) VALUES (?)", {name});
    return readKey(std::string("SELECT key_id FROM ") + table + " WHERE name = ?", {name});
}

int PresetBrowserModel::GetOrAddSoundDesigner(const std::string& name)
{
    return getOrAddNamed("Sound_Designers", name);
}

int PresetBrowserModel::GetOrAddArtist(const std::string& name)
{
    return getOrAddNamed("Artists", name);
}

int PresetBrowserModel::GetOrAddTypeV2(const std::string& name)
{
    return getOrAddNamed("Types_V2", name);
}

int PresetBrowserModel::GetOrAddPack(const std::string& name, bool factory)
{
    if (name.empty())
        return 0;
    // A key is never guessed: a failed insert or look answers 0, as for no bank.
    if (mDatabase.execute("INSERT OR IGNORE INTO Packs (name, factory) VALUES (?, ?)", {name, factory}) != 0)
        return 0;
    // The factory flag is part of the look-up: a factory bank and a user bank with the same name
    // are two rows with two keys.
    return readKey("SELECT key_id FROM Packs WHERE name = ? AND factory = ?", {name, factory});
}

// A subtype is identified by its name together with its type's key, so "Soft" under two types has
// two rows. Just an empty type ends the call early; an empty subtype under a known type still gets
// a row.
int PresetBrowserModel::GetOrAddSubtypeV2(const std::string& subtype, const std::string& type)
{
    if (type.empty())
        return 0;
    const std::string typeKey = GetTypeV2Key(type);
    if (typeKey.empty())
        return 0; // a subtype needs its type's row
    mDatabase.execute("INSERT OR IGNORE INTO Subtypes_V2 (name, type_key) VALUES (?, ?)", {subtype, SqlValue::Key(typeKey)});
    return readKey("SELECT key_id FROM Subtypes_V2 WHERE name = ? AND type_key = ?", {subtype, SqlValue::Key(typeKey)});
}

// Answers the key as text, with an empty text for no row, so callers test for empty before they
// bind it as a key.
std::string PresetBrowserModel::GetTypeV2Key(const std::string& name)
{
    return name.empty() ? std::string() : readText("SELECT key_id FROM Types_V2 WHERE name = ?", {name});
}

std::string PresetBrowserModel::GetCharacteristicTypeKey(const std::string& name)
{
    return name.empty() ? std::string() : readText("SELECT key_id FROM Characteristics_Types WHERE name = ?", {name});
}

void PresetBrowserModel::AddInstrument(uint32_t id)
{
    // Id 0 stands for no instrument, as for a preset part that is not in use, and gets no row.
    if (id == 0)
        return;
    // REPLACE lets the catalogue's current name, version and category overwrite an older row of
    // the same id.
    mDatabase.execute("INSERT OR REPLACE INTO Instruments (key_id, name, display_name, version, category_id) VALUES "
                      "(?, ?, ?, ?, ?)",
                      {id, InstrumentCatalogue::GetName(id), DisplayName(id),
                       std::to_string(InstrumentCatalogue::GetVersion(id)), InstrumentCatalogue::GetCategory(id)});
}

void PresetBrowserModel::AddInstruments(const std::set<uint32_t>& ids)
{
    if (ids.empty())
        return;
    std::vector<SqlValues> rows;
    rows.reserve(ids.size());
    for (const uint32_t id : ids)
        rows.push_back({id, InstrumentCatalogue::GetName(id), DisplayName(id), InstrumentCatalogue::GetVersion(id),
                        InstrumentCatalogue::GetCategory(id)});
    // Unlike AddInstrument, this leaves a row that is already there as it is: IGNORE skips the id
    // instead of replacing it.
    InsertRows(mDatabase, "INSERT OR IGNORE INTO Instruments (key_id, name, display_name, version, category_id) VALUES ",
               "(?,?,?,?,?)", ",", rows);
    // An instrument with three variation names gets rows for the indexes 0, 1 and 2. One without a
    // variation list gets a single row at index 0 that bears the instrument's own name. The
    // answers are ignored, because the call is made for the rows it writes.
    for (const uint32_t id : ids) {
        const InstrumentCatalogue::VariationInfo* variations =
            InstrumentCatalogue::FindVariation(static_cast<int32_t>(id));
        if (variations == nullptr) {
            GetOrAddVariation(0, id, true);
            continue;
        }
        for (size_t index = 0; index < variations->variationNames.size(); ++index)
            GetOrAddVariation(static_cast<int>(index), id, true);
    }
    DeleteOrphans("Variations", "key_id", "Instruments", "", "instrument_id");
}

// With add false this is a plain look-up that answers 0 when there is no row. With add true it
// also brings the stored name in line with the catalogue, or inserts the row; the insert path
// answers 0, not the new key.
int PresetBrowserModel::GetOrAddVariation(int index, uint32_t instrumentId, bool add)
{
    std::string name = InstrumentCatalogue::GetName(instrumentId);
    std::string displayName = DisplayName(instrumentId);
    const InstrumentCatalogue::VariationInfo* variations =
        InstrumentCatalogue::FindVariation(static_cast<int32_t>(instrumentId));
    if (variations != nullptr) {
        // The negative test must come before the cast: as a size_t, -1 would be a huge number, not
        // a small one.
        if (index < 0 || static_cast<size_t>(index) >= variations->variationNames.size())
            return 1;
        name = displayName = variations->variationNames[static_cast<size_t>(index)];
    } else {
        // Without a variation list there is just one row per instrument, so whatever index was
        // asked for is looked up and stored as 0.
        index = 0;
    }

    struct Found {
        std::string key;
        std::string name;
    } found;
    // The function captures nothing and hands its result out through the user pointer, which must
    // point to a Found. Null texts are turned into empty ones, since a std::string can't be built
    // from a null pointer.
    const auto readRow = [](void* user, int columnCount, char** texts, char**) -> int {
        if (columnCount == 2) {
            auto& row = *static_cast<Found*>(user);
            row.key = texts[0] != nullptr ? texts[0] : "";
            row.name = texts[1] != nullptr ? texts[1] : "";
        }
        return 0;
    };
    mDatabase.execute("SELECT key_id,name FROM Variations WHERE variation_idx = ? AND instrument_id = ?",
                      {index, instrumentId}, readRow, &found);
    // No row leaves the key text empty, and std::stoi would throw on that, so it is mapped to 0
    // first.
    const int key = found.key.empty() ? 0 : std::stoi(found.key);
    if (!add || (key != 0 && found.name == name))
        return key;
    // A renamed variation keeps its row. If key 7 holds "Soft" and the catalogue now says "Soft
    // Pad", the name changes and 7 stays, so presets that refer to 7 remain valid.
    if (key != 0) {
        mDatabase.execute("UPDATE Variations SET name=?, display_name=? WHERE key_id=?", {name, displayName, key});
        return key;
    }
    mDatabase.execute("INSERT OR IGNORE INTO Variations (name, display_name, variation_idx, instrument_id) VALUES  "
                      "(?, ?, ?, ?)",
                      {name, displayName, index, instrumentId});
    return 0;
}

// Writes the reference rows first, because the preset row stores their keys, then finds the row by
// its path and inserts or updates it. Answers the preset's key, or 0 when it stops early or the
// insert yields no key. Reference rows written before such a stop are not taken back here, so a
// caller that wants all or nothing needs a transaction around the call.
int PresetBrowserModel::AddOrUpdatePreset(const PresetDataId& preset, const std::string& path, int64_t secondsSaved)
{
    const auto instrument = static_cast<uint32_t>(preset.instrumentId);
    const auto part1 = static_cast<uint32_t>(preset.instrumentPart1);
    const auto part2 = static_cast<uint32_t>(preset.instrumentPart2);
    AddInstrument(instrument);
    AddInstrument(part1);
    AddInstrument(part2);

    const int pack = GetOrAddPack(preset.bank, preset.isFactory);
    // Key 0 is accepted for a preset that names no bank. For a named bank it means the row could
    // not be made or found.
    if (pack == 0 && !preset.bank.empty())
        return 0; // never a row under no bank
    const int designer = GetOrAddSoundDesigner(preset.soundDesigner);
    const int artist = GetOrAddArtist(preset.artist);
    // The type must be added before the subtype, because GetOrAddSubtypeV2 looks the type's key up
    // and answers 0 without it.
    const int type = GetOrAddTypeV2(preset.type);
    const int subtype = GetOrAddSubtypeV2(preset.subtype, preset.type);
    // The three variations are just looked up here; one without a row is stored as 0.
    const int variation = GetOrAddVariation(preset.variation, instrument, false);
    const int variationPart1 = GetOrAddVariation(preset.part1VariationIdx, part1, false);
    const int variationPart2 = GetOrAddVariation(preset.part2VariationIdx, part2, false);

    // The row is found by the path in the form it is stored in: a path through
    // a symbolic link or a non-canonical root reaches the same row.
    const std::string storedPath = NormalizePresetPath(path, true);
    struct Existing {
        std::string key;
        bool hide = false;
        bool going = false;
    } existing;
    const auto readRow = [](void* user, int columnCount, char** texts, char**) -> int {
        if (columnCount == 3) {
            auto& row = *static_cast<Existing*>(user);
            row.key = texts[0] != nullptr ? texts[0] : "";
            // Just the text "0" counts as visible; a null or another value is read as hidden.
            row.hide = texts[1] == nullptr || std::string(texts[1]) != "0";
            row.going = texts[2] != nullptr && std::string(texts[2]) == std::to_string(kFileGoing);
        }
        return 0;
    };
    // A failed query must not pass for "no such row": the insert below uses REPLACE and could put
    // a new row with a new key in place of the old one.
    if (mDatabase.execute("SELECT key_id, hide_in_browser, missing FROM Preset_Id WHERE file_path=?", {storedPath},
                          readRow, &existing) != 0)
        return 0;
    // A file written over a row another instance is removing is taken back (the removal then leaves
    // it), unless the removal took it already.
    std::error_code fileError;
    // The overload with an error code does not throw; a file that is gone or can't be examined
    // gives false, and the row is left to its removal.
    if (existing.going && !std::filesystem::is_regular_file(path, fileError))
        return 0;

    PresetRow row;
    row.name = preset.name;
    row.path = storedPath;
    row.secondsSaved = secondsSaved;
    row.typeV2 = type;
    row.subtypeV2 = subtype;
    row.instrument = instrument;
    row.instrumentPart1 = part1;
    row.instrumentPart2 = part2;
    row.soundDesigner = designer;
    row.artist = artist;
    row.pack = pack;
    row.variation = variation;
    row.variationPart1 = variationPart1;
    row.variationPart2 = variationPart2;
    row.comment = preset.comment;
    row.mode = preset.mode;
    row.favorite = preset.favorite;
    // This value reaches the database for a new row alone; the update branch below replaces it
    // with the stored one.
    row.hide = preset.playlistPreset != 0;
    row.version = preset.instrumentVersion;
    row.versionPart1 = preset.instVersionPart1;
    row.versionPart2 = preset.instVersionPart2;

    int key = 0;
    if (existing.key.empty()) {
        key = InsertPresetRow(row, preset.storeProductIds, preset.metadata);
    } else {
        // Every column is rewritten except hide_in_browser, which keeps its value,
        // and the product ids, which a re-save does not touch.
        key = std::stoi(existing.key);
        row.hide = existing.hide;
        UpdatePresetRow(existing.key, EveryColumn(row, preset.metadata));
        // UpdatePresetRow deliberately leaves the going state in place, so taking the row back
        // needs this separate step, after the new values are stored.
        if (existing.going)
            MarkPresetFiles({existing.key}, kFilePresent);
    }
    // This stores the characteristic types and values themselves. The links from a preset to them
    // are written by LinkPresetToCharacteristics.
    AddPresetCharacteristics(preset.characteristics);
    return key;
}

int PresetBrowserModel::InsertPresetRow(const PresetRow& row, const std::vector<int32_t>& productIds,
                                        const Metadata& metadata)
{
    // A row whose path is already in stored form skips the normalisation. Insert and select below
    // must use the same text, or the new key would not be found.
    const std::string storedPath = row.pathStored ? row.path : NormalizePresetPath(row.path, true);
    // Column list, placeholders and values run in the same order, 22 of each; a new column has to
    // be added at the same position in all three.
    mDatabase.execute(
        "INSERT OR REPLACE INTO Preset_Id (name, type, type_v2, subtype_v2, instrument_key, sound_designer, artist, "
        "pack, instrument_variation_key_id, file_path, time_last_save, comment, mode, instrument_key_part1, "
        "instrument_key_part2, instrument_variation_part1_key_id, instrument_variation_part2_key_id, "
        "instrument_version, instrument_version_part1, instrument_version_part2, favorite, hide_in_browser) VALUES "
        "(?,?,?,?,?,?,?,?,?,?,?, ?, ?,?,?,?,?,?,?,?, ?, ? )",
        {row.name, row.type, row.typeV2, row.subtypeV2, row.instrument, row.soundDesigner, row.artist, row.pack,
         row.variation, storedPath, SecondsText(row.secondsSaved), row.comment, row.mode, row.instrumentPart1,
         row.instrumentPart2, row.variationPart1, row.variationPart2, row.version, row.versionPart1, row.versionPart2,
         row.favorite, row.hide});
    // The key is read back by path. If no row is found, the answer is 0 and the product ids and
    // metadata are not touched, as they would have no preset to belong to.
    const std::string key = readText("SELECT key_id FROM Preset_Id WHERE file_path = ?", {storedPath});
    if (key.empty())
        return 0;
    SetPresetProductIds(key, productIds);
    SetPresetMetadata(key, metadata);
    return std::stoi(key);
}

// Builds one statement from the columns that are given. Column text and value are appended in the
// same step, which keeps the placeholders and the bound values in the same order. Answers 0 or the
// first failing code of the bank query, the update and the bank clean-up.
int PresetBrowserModel::UpdatePresetRow(const std::string& key, const PresetRowUpdate& update)
{
    std::string sql = "UPDATE Preset_Id SET time_last_save=?";
    SqlValues values{SecondsText(update.secondsSaved)};
    // An empty text means "leave this column alone", while "0" is written. The isKey flag decides
    // whether the text is bound as a key or as plain text.
    const auto setIfGiven = [&](const char* column, const std::string& text, bool isKey) {
        if (text.empty())
            return;
        sql += std::string(", ") + column + "=?";
        values.push_back(isKey ? SqlValue::Key(text) : SqlValue(text));
    };
    setIfGiven("sound_designer", update.soundDesigner, true);
    setIfGiven("artist", update.artist, true);
    if (update.setFavorite) {
        sql += ", favorite=?";
        values.emplace_back(update.favorite);
    }
    if (update.setComment) {
        sql += ", comment=?";
        values.emplace_back(update.comment);
    }
    setIfGiven("type_v2", update.typeV2, true);
    setIfGiven("subtype_v2", update.subtypeV2, true);
    setIfGiven("pack", update.pack, true);
    setIfGiven("instrument_variation_key_id", update.variation, true);
    setIfGiven("name", update.name, false);
    setIfGiven("file_path", update.path, false);
    setIfGiven("mode", update.mode, true);
    // These columns have no "not given" form and are written on each call, so a caller must fill
    // them even when it changes something else. The CASE keeps a row that is being removed in that
    // state and resets another state to 0.
    sql += ", instrument_key=?, instrument_key_part1=?, instrument_key_part2=?, instrument_variation_part1_key_id=?, "
           "instrument_variation_part2_key_id=?, hide_in_browser=?, missing=CASE missing WHEN " +
           std::to_string(kFileGoing) + " THEN missing ELSE 0 END";
    values.insert(values.end(), {update.instrument, update.instrumentPart1, update.instrumentPart2,
                                 update.variationPart1, update.variationPart2, update.hide});
    setIfGiven("instrument_version", update.version, false);
    setIfGiven("instrument_version_part1", update.versionPart1, false);
    setIfGiven("instrument_version_part2", update.versionPart2, false);
    // The preset's key has to be the last value pushed, as its placeholder ends the statement.
    sql += " WHERE key_id = ?";
    values.push_back(SqlValue::Key(key));
    // A move to another bank takes the old one away once it was its last preset.
    std::set<std::string> banks;
    // The old bank can be read just until the update overwrites it, so it is noted first. If
    // preset 12 moves from user bank 3 to bank 5, banks holds 3, and 3 is deleted afterwards if no
    // other preset uses it. If the bank stays the same, the preset itself keeps it in use.
    if (!update.pack.empty())
        if (const int code = userBanksOf({key}, banks); code != 0)
            return code;
    int code = mDatabase.execute(sql, values);
    if (code == 0)
        code = dropUnusedUserBanks(banks);
    if (update.updateMetadata)
        SetPresetMetadata(key, update.metadata);
    return code;
}

void PresetBrowserModel::addNames(const char* table, const std::set<std::string>& names)
{
    std::vector<SqlValues> rows;
    rows.reserve(names.size());
    for (const std::string& name : names)
        rows.push_back({name});
    InsertRows(mDatabase, std::string("INSERT OR IGNORE INTO ") + table + " (name) VALUES ", "(?)", ", ", rows);
}

void PresetBrowserModel::AddSoundDesigners(const std::set<std::string>& names)
{
    addNames("Sound_Designers", names);
}

void PresetBrowserModel::AddArtists(std::set<std::string>& names)
{
    // The set belongs to the caller, who also finds the empty name gone after the call.
    names.erase(std::string());
    addNames("Artists", names);
}

void PresetBrowserModel::AddTypesV2(const std::set<std::string>& names)
{
    addNames("Types_V2", names);
}

void PresetBrowserModel::AddTypes(const std::set<std::string>& names)
{
    addNames("Types", names);
}

void PresetBrowserModel::AddPacks(const std::set<std::pair<std::string, bool>>& packs)
{
    std::vector<SqlValues> rows;
    rows.reserve(packs.size());
    for (const auto& [name, factory] : packs)
        rows.push_back({name, factory});
    InsertRows(mDatabase, "INSERT OR IGNORE INTO Packs (name,factory) VALUES ", "(?,?)", ", ", rows);
}

// The types must have their rows before this runs, for example through AddTypesV2: a subtype whose
// type has no key is left out.
void PresetBrowserModel::AddSubtypesV2(const std::set<std::pair<std::string, std::string>>& subtypes)
{
    std::vector<SqlValues> rows;
    rows.reserve(subtypes.size());
    for (const auto& [subtype, type] : subtypes) {
        const std::string typeKey = GetTypeV2Key(type);
        if (!typeKey.empty())
            rows.push_back({subtype, SqlValue::Key(typeKey)});
    }
    InsertRows(mDatabase, "INSERT OR IGNORE INTO Subtypes_V2 (name,type_key) VALUES ", "(?,?)", ",", rows);
}

// One body for both containers: it needs nothing of Values but empty() and iteration over strings.
template <typename Values>
void PresetBrowserModel::addCharacteristicRows(const std::map<std::string, Values>& characteristics)
{
    std::vector<SqlValues> rows;
    for (const auto& [type, values] : characteristics) {
        // A type without values gets no row of its own either.
        if (values.empty())
            continue;
        std::string typeKey = GetCharacteristicTypeKey(type);
        // An unknown type is inserted and its key read again. If there is still none, its values
        // are skipped, since a characteristic can't be stored without its type.
        if (typeKey.empty()) {
            mDatabase.execute("INSERT OR IGNORE INTO Characteristics_Types (name) VALUES (?)", {type});
            typeKey = GetCharacteristicTypeKey(type);
        }
        if (typeKey.empty())
            continue;
        for (const std::string& value : values)
            rows.push_back({value, SqlValue::Key(typeKey)});
    }
    InsertRows(mDatabase, "INSERT OR IGNORE INTO Characteristics (name, type_key) VALUES ", "(?,?)", ",", rows);
}

void PresetBrowserModel::AddCharacteristics(const CharacteristicSets& characteristics)
{
    addCharacteristicRows(characteristics);
}

void PresetBrowserModel::AddPresetCharacteristics(const PresetCharacteristics& characteristics)
{
    addCharacteristicRows(characteristics);
}

// Replaces the links of one preset: the old ones are deleted first, so an empty map leaves it with
// none. The lookup must already hold the keys of the characteristics, as nothing is read from the
// database here.
void PresetBrowserModel::LinkPresetToCharacteristics(const PresetCharacteristics& characteristics,
                                                     const std::string& presetKey, CharacteristicLookup& lookup)
{
    const SqlValue key = SqlValue::Key(presetKey);
    mDatabase.execute("DELETE FROM Preset_Characteristics WHERE preset_key = ?", {key});
    for (const auto& [type, values] : characteristics) {
        if (values.empty())
            continue;
        std::vector<SqlValues> rows;
        for (const std::string& value : values) {
            // The pair is value first, then type, so the same value under two types leads to two
            // different keys.
            const int characteristic = lookup[{value, type}]; // a missing pair is added with 0
            if (characteristic == 0) {
                OLOG("database", CLog::kError, "Some characteristics are missing in the database");
                return;
            }
            rows.push_back({key, characteristic});
        }
        InsertRows(mDatabase, "INSERT OR IGNORE INTO Preset_Characteristics (preset_key, characteristic_key) VALUES ",
                   "(?,?)", ", ", rows);
    }
}

// The list is the full new set, not an addition: ids that are not in it are dropped, and an empty
// list removes them all.
void PresetBrowserModel::SetPresetProductIds(const std::string& key, const std::vector<int32_t>& productIds)
{
    const SqlValue presetKey = SqlValue::Key(key);
    mDatabase.execute("DELETE FROM Preset_ProductIds WHERE preset_key = ?", {presetKey});
    std::vector<SqlValues> rows;
    rows.reserve(productIds.size());
    for (const int32_t id : productIds)
        rows.push_back({presetKey, id});
    InsertRows(mDatabase, "INSERT OR IGNORE INTO Preset_ProductIds (preset_key, product_id) VALUES ", "(?,?)", ", ",
               rows);
}

// Works like SetPresetProductIds on name and value pairs: names missing from the map lose their
// rows.
void PresetBrowserModel::SetPresetMetadata(const std::string& key, const Metadata& metadata)
{
    const SqlValue presetKey = SqlValue::Key(key);
    mDatabase.execute("DELETE FROM Preset_Metadata WHERE preset_key = ?", {presetKey});
    std::vector<SqlValues> rows;
    rows.reserve(metadata.size());
    for (const auto& [name, value] : metadata)
        rows.push_back({presetKey, name, value});
    InsertRows(mDatabase, "INSERT OR REPLACE INTO Preset_Metadata (preset_key, name, value) VALUES ", "(?,?,?)", ", ",
               rows);
}

void PresetBrowserModel::DeletePreset(const std::string& key, bool ownTransaction)
{
    ScopedTransaction transaction(mDatabase);
    // A caller that already has a transaction open passes false; the deletes then belong to that
    // transaction, and ending it stays with the caller.
    if (ownTransaction)
        transaction.began = mDatabase.BeginTransaction();
    DeletePresetRows({key});
    if (transaction.began)
        transaction.committed = mDatabase.CommitTransaction(); // a failed commit is rolled back by the guard
}

namespace {

// "(?, ?, ...)" with the keys as its values.
std::string KeyList(const std::vector<std::string>& keys, SqlValues& values)
{
    // The values are appended behind those already present, so a statement with earlier
    // placeholders must push their values before this call. Two keys give "(?, ?)".
    std::string list = "(";
    for (const std::string& key : keys) {
        // A length of 1 means the list holds just the opening bracket, so this key is the first
        // and takes no comma.
        list += list.size() == 1 ? "?" : ", ?";
        values.push_back(SqlValue::Key(key));
    }
    return list + ")";
}

// At most this many keys per statement: well under SQLite's bound on placeholders.
constexpr size_t kKeysPerStatement = 500;

// Hands the keys on in slices: 1200 keys make calls with 500, 500 and 200. The first non-zero code
// ends the loop and is returned; slices done before it are not undone here. An empty list makes no
// call and answers 0, so KeyList is not asked for an empty "()" by this route.
template <typename Statement>
int InKeyBatches(const std::vector<std::string>& keys, const Statement& statement)
{
    for (size_t first = 0; first < keys.size(); first += kKeysPerStatement) {
        const std::vector<std::string> batch(keys.begin() + static_cast<std::ptrdiff_t>(first),
                                             keys.begin() + static_cast<std::ptrdiff_t>(
                                                                std::min(keys.size(), first + kKeysPerStatement)));
        if (const int code = statement(batch); code != 0)
            return code;
    }
    return 0;
}

} // namespace

// Collects the user banks the given presets are in now, so it must run before these rows are moved
// or deleted. The inner join leaves out presets without a bank row, and the set merges a bank
// found in several batches.
int PresetBrowserModel::userBanksOf(const std::vector<std::string>& keys, std::set<std::string>& banks)
{
    return InKeyBatches(keys, [&](const std::vector<std::string>& batch) {
        SqlValues values;
        const std::string list = KeyList(batch, values);
        std::vector<std::string> found;
        const int code = mDatabase.execute("SELECT DISTINCT p.key_id FROM Packs p INNER JOIN Preset_Id pi ON pi.pack = "
                                           "p.key_id WHERE p.factory = 0 AND pi.key_id IN " + list,
                                           values, Database::RowsToNameList, &found);
        banks.insert(found.begin(), found.end());
        return code;
    });
}

// Of the given banks, deletes those that no preset refers to any more. Factory banks are excluded
// even if their keys are passed in. The unused keys are selected first, so that the number of
// dropped banks is known.
int PresetBrowserModel::dropUnusedUserBanks(const std::set<std::string>& banks)
{
    std::vector<std::string> unused;
    if (const int code = InKeyBatches({banks.begin(), banks.end()}, [&](const std::vector<std::string>& batch) {
            SqlValues values;
            const std::string list = KeyList(batch, values);
            return mDatabase.execute("SELECT key_id FROM Packs WHERE factory = 0 AND key_id IN " + list +
                                         " AND NOT EXISTS (SELECT 1 FROM Preset_Id pi WHERE pi.pack = Packs.key_id)",
                                     values, Database::RowsToNameList, &unused);
        });
        code != 0 || unused.empty())
        return code;
    const int code = InKeyBatches(unused, [this](const std::vector<std::string>& batch) {
        SqlValues values;
        const std::string list = KeyList(batch, values);
        return mDatabase.execute("DELETE FROM Packs WHERE key_id IN " + list, values);
    });
    // The count grows once the batches have all succeeded; a failure leaves it as it was.
    if (code == 0)
        mDroppedBanks += unused.size();
    return code;
}

int PresetBrowserModel::DeletePresetRows(const std::vector<std::string>& keys)
{
    // A user bank goes with its last preset, whichever way that preset went.
    std::set<std::string> banks;
    // If the banks can't be read, nothing is deleted, since the preset rows are what leads to
    // them.
    if (const int code = userBanksOf(keys, banks); code != 0)
        return code;
    // The order matters: the rows that refer to a preset go before the preset row itself, so a
    // failure midway leaves no such rows pointing to a preset already deleted by this batch.
    static constexpr const char* kStatements[] = {
        "DELETE FROM Preset_Characteristics WHERE preset_key IN ",
        "DELETE FROM Preset_Metadata WHERE preset_key IN ",
        "DELETE FROM Preset_ProductIds WHERE preset_key IN ",
        "DELETE FROM Preset_Tags_V2 WHERE preset_key IN ",
        "DELETE FROM Preset_Id WHERE key_id IN ",
    };
    const int code = InKeyBatches(keys, [this](const std::vector<std::string>& batch) {
        for (const char* statement : kStatements) {
            SqlValues values;
            const std::string list = KeyList(batch, values);
            if (const int code = mDatabase.execute(statement + list, values); code != 0)
                return code;
        }
        return 0;
    });
    // Banks are checked after the last batch, when a bank whose presets were spread over several
    // batches is really empty.
    return code != 0 ? code : dropUnusedUserBanks(banks);
}

int PresetBrowserModel::MarkPresetFiles(const std::vector<std::string>& keys, int state)
{
    return InKeyBatches(keys, [this, state](const std::vector<std::string>& batch) {
        // The state comes first because its placeholder stands before the key list in the
        // statement.
        SqlValues values{static_cast<int64_t>(state)};
        const std::string list = KeyList(batch, values);
        return mDatabase.execute("UPDATE Preset_Id SET missing = ? WHERE key_id IN " + list, values);
    });
}

namespace {

int AppendPresetFileRow(void* user, int columnCount, char** texts, char** /*names*/)
{
    // A row without a key or a path is of no use to the callers and is skipped; a missing name is
    // kept as an empty text.
    if (columnCount == 3 && texts[0] != nullptr && texts[1] != nullptr)
        static_cast<std::vector<PresetBrowserModel::PresetFileRow>*>(user)->push_back(
            {texts[0], texts[1], texts[2] != nullptr ? texts[2] : ""});
    return 0;
}

} // namespace

// Lists the presets whose removal is under way, as marked through MarkPresetFiles. Earlier
// contents of rows are cleared, also when the query fails.
int PresetBrowserModel::GoingPresetFiles(std::vector<PresetFileRow>& rows)
{
    rows.clear();
    const int code = mDatabase.execute("SELECT key_id, file_path, name FROM Preset_Id WHERE missing = ?",
                                       {static_cast<int64_t>(kFileGoing)}, AppendPresetFileRow, &rows);
    // The paths are converted after the query, so callers get what FileOfRow makes of the stored
    // path, not the column's text.
    for (PresetFileRow& row : rows)
        row.path = FileOfRow(row.path);
    return code;
}

// Lists a bank's visible presets for one instrument, by name. The bank is matched by name without
// the factory flag, so a factory and a user bank of the same name are listed together. The match
// is on the main instrument, not on the two parts.
int PresetBrowserModel::BankPresetFiles(const std::string& bank, uint32_t instrumentId, std::vector<PresetFileRow>& rows)
{
    rows.clear();
    const int code = mDatabase.execute("SELECT pi.key_id, pi.file_path, pi.name FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = "
                      "pi.pack WHERE p.name = ? AND pi.instrument_key = ? AND pi.hide_in_browser = 0 ORDER BY pi.name",
                      {bank, static_cast<int64_t>(instrumentId)}, AppendPresetFileRow, &rows);
    for (PresetFileRow& row : rows)
        row.path = FileOfRow(row.path);
    return code;
}

} // namespace Ondrel::JuceOndrelLib
