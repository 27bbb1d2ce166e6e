/*
 * Holds the statements that build the preset database and decides whether the objects found in a
 * file belong to it. The table and index lists are plain SQL text that other code runs, while the
 * planner statistics are a short script that leans on one of the listed indexes by name. Index
 * names are not stored separately: they are cut out of the statements, so a statement's wording is
 * also the source of the name checks. IsOwnSchema walks a file's list of objects and asks the two
 * helper checks about each name, and those look through the same lists. A table or index added
 * here is therefore recognised as the program's own at once.
 */
#include "PresetDatabaseSchema.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

// Nine statements lack "IF NOT EXISTS": on a file that already holds those
// tables they fail, are logged and change nothing.
const std::array<PresetDatabaseSchema::Table, 37> PresetDatabaseSchema::kTables = {{
    {"Status", "Status",
     "CREATE TABLE IF NOT EXISTS `Status` (`name` TEXT NOT NULL, `value` TEXT NOT NULL, `timestamp` TEXT NOT NULL, PRIMARY KEY(name)); "},
    {"Booleans", "Booleans",
     "CREATE TABLE IF NOT EXISTS `Booleans` (`value` INTEGER NOT NULL, PRIMARY KEY(value)); INSERT OR IGNORE INTO Booleans VALUES (0),(1);"},
    {"Characteristics_Types", "Characteristics_Types",
     "CREATE TABLE IF NOT EXISTS `Characteristics_Types` (`key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, PRIMARY KEY(key_id));"},
    {"Characteristics", "Characteristics",
     "CREATE TABLE IF NOT EXISTS `Characteristics` (`key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, `type_key` INTEGER, FOREIGN KEY(`type_key`) REFERENCES Characteristics_Types(key_id), PRIMARY KEY(key_id));"},
    {"Instruments", "Instruments",
     "CREATE TABLE IF NOT EXISTS `Instruments` (`key_id` INTEGER, `name` TEXT NOT NULL, `display_name` TEXT NOT NULL DEFAULT '', `version` TEXT NOT NULL, `category_id` INTEGER, PRIMARY KEY(key_id));"},
    {"Types", "Types",
     "CREATE TABLE IF NOT EXISTS `Types` (`key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, PRIMARY KEY(key_id)); "},
    {"Types_V2", "Types_V2",
     "CREATE TABLE IF NOT EXISTS `Types_V2` (`key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, PRIMARY KEY(key_id)); "},
    {"Subtypes_V2", "Subtypes_V2",
     "CREATE TABLE IF NOT EXISTS `Subtypes_V2` (`key_id` INTEGER NOT NULL, `name`  TEXT NOT NULL DEFAULT '', `type_key` INTEGER NOT NULL, PRIMARY KEY(key_id), FOREIGN KEY(`type_key`) REFERENCES Types_V2(key_id), CONSTRAINT uc_Subtypes UNIQUE (name, type_key)); "},
    {"Packs", "Packs",
     "CREATE TABLE IF NOT EXISTS `Packs` ( `key_id` INTEGER, `name` TEXT NOT NULL, `factory` INTEGER DEFAULT 0, PRIMARY KEY(key_id),CONSTRAINT uc_Pack UNIQUE (name, factory));"},
    {"Sound_Designers", "Sound_Designers",
     "CREATE TABLE IF NOT EXISTS `Sound_Designers` ( `key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, PRIMARY KEY(key_id)); "},
    {"Artists", "Artists",
     "CREATE TABLE IF NOT EXISTS `Artists` ( `key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, PRIMARY KEY(key_id)); "},
    {"Preset_Id", "Preset_Id",
     "CREATE TABLE IF NOT EXISTS `Preset_Id` ( `key_id` INTEGER, `name` TEXT NOT NULL, `type` INTEGER NOT NULL DEFAULT 0, `type_v2` INTEGER NOT NULL DEFAULT 0, `subtype_v2` INTEGER NOT NULL DEFAULT 0, `instrument_key` INTEGER NOT NULL, `sound_designer` INTEGER NOT NULL, `rating` REAL NOT NULL DEFAULT 0.0, `pack` INTEGER NOT NULL, `comment` TEXT NOT NULL DEFAULT '', `file_path` TEXT UNIQUE NOT NULL, `time_last_save` TEXT NOT NULL, `time_last_open` TEXT NOT NULL DEFAULT 0, `favorite` INTEGER DEFAULT 0, `instrument_variation_key_id` INTEGER DEFAULT 1, `featured_idx` INTEGER DEFAULT 10000, `mode` INTEGER DEFAULT 0, `instrument_key_part1` INTEGER DEFAULT 0, `instrument_key_part2` INTEGER DEFAULT 0, `instrument_variation_part1_key_id` INTEGER DEFAULT 1, `instrument_variation_part2_key_id` INTEGER DEFAULT 1, `instrument_version` TEXT NOT NULL DEFAULT '', `instrument_version_part1` TEXT NOT NULL DEFAULT '', `instrument_version_part2` TEXT NOT NULL DEFAULT '', `hide_in_browser` INTEGER DEFAULT 0, `instrument_renamed` INTEGER DEFAULT 0, `polyvane_factory` INTEGER DEFAULT 0, `sample_duration` INTEGER DEFAULT 0, `artist` INTEGER DEFAULT 0, `missing` INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(key_id), FOREIGN KEY(`instrument_key`) REFERENCES Instruments ( key_id ), FOREIGN KEY(`pack`) REFERENCES Packs (key_id), FOREIGN KEY(`type_v2`) REFERENCES Types_V2 (key_id), FOREIGN KEY(`subtype_v2`) REFERENCES Subtypes_V2 (key_id), FOREIGN KEY(`sound_designer`) REFERENCES Sound_Designers (key_id), FOREIGN KEY(`artist`) REFERENCES Artists (key_id)); "},
    {"Preset_Characteristics", "Preset_Characteristics",
     "CREATE TABLE IF NOT EXISTS `Preset_Characteristics` ( `key_id` INTEGER NOT NULL, `preset_key` INTEGER, `characteristic_key` INTEGER, PRIMARY KEY(key_id), FOREIGN KEY(`preset_key`) REFERENCES Preset_Id(key_id), FOREIGN KEY(`characteristic_key`) REFERENCES Characteristics(key_id), CONSTRAINT uc_Preset_Char UNIQUE (preset_key,characteristic_key)); "},
    {"Variations", "Variations",
     "CREATE TABLE IF NOT EXISTS `Variations` (`key_id` INTEGER, `name` TEXT NOT NULL DEFAULT '', `display_name` TEXT NOT NULL DEFAULT '', `variation_idx` INTEGER DEFAULT 0, `instrument_id` INTEGER DEFAULT 0, PRIMARY KEY(key_id), FOREIGN KEY(`instrument_id`) REFERENCES Instruments(key_id), CONSTRAINT uc_Variation UNIQUE (variation_idx,name,instrument_id)); "},
    {"Playlists", "Playlists",
     "CREATE TABLE IF NOT EXISTS `Playlists` (`key_id` INTEGER, `name` TEXT NOT NULL DEFAULT '', `idx` INTEGER DEFAULT 0, `instrument_id` INTEGER DEFAULT 0, `factory` INTEGER DEFAULT 0, `notes` TEXT NOT NULL DEFAULT '',  PRIMARY KEY(key_id));"},
    {"Preset_Playlists", "Preset_Playlists",
     "CREATE TABLE IF NOT EXISTS `Preset_Playlists` ( `key_id` INTEGER NOT NULL, `preset_key` INTEGER DEFAULT -1, `playlist_key` INTEGER, `idx` INTEGER DEFAULT 0, PRIMARY KEY(key_id), FOREIGN KEY(`preset_key`) REFERENCES Preset_Id(key_id), FOREIGN KEY(`playlist_key`) REFERENCES Playlists(key_id) ); "},
    {"Preset_ProductIds", "Preset_ProductIds",
     "CREATE TABLE IF NOT EXISTS `Preset_ProductIds` ( `key_id` INTEGER NOT NULL, `preset_key` INTEGER NOT NULL, `product_id` INTEGER NOT NULL, PRIMARY KEY(key_id), FOREIGN KEY(`preset_key`) REFERENCES Preset_Id(key_id), CONSTRAINT uc_Preset_ProductId UNIQUE (preset_key,product_id)); "},
    {"Purchasable_Packs", "Purchasable_Packs",
     "CREATE TABLE `Purchasable_Packs` (`product_id`    INTEGER NOT NULL,`instrument_id` INTEGER DEFAULT 0,`name`  TEXT NOT NULL,`buy_url`  TEXT NOT NULL DEFAULT '',`baseline`  TEXT NOT NULL,`description`  TEXT NOT NULL,`issued_on` TEXT NOT NULL DEFAULT 'not-a-date-time',`price` TEXT,`is_free` INTEGER DEFAULT 0,`preset_count` INTEGER DEFAULT 0,`icons_folder` TEXT NOT NULL DEFAULT '',`parents` TEXT NOT NULL DEFAULT '',`title_color` TEXT NOT NULL DEFAULT '',`bg_color` TEXT NOT NULL DEFAULT '',`base_price` TEXT DEFAULT '',`is_currently_free` INTEGER DEFAULT 0,`offer_label` TEXT NOT NULL DEFAULT '',`discount` TEXT NOT NULL DEFAULT '',`owned` INTEGER NOT NULL DEFAULT 0,`in_cart` INTEGER NOT NULL DEFAULT 0,`is_new` INTEGER NOT NULL DEFAULT 1,`sound_designer` TEXT NOT NULL DEFAULT '',`hash` INTEGER NOT NULL DEFAULT 0,PRIMARY KEY(`product_id`,`instrument_id`), FOREIGN KEY(`instrument_id`) REFERENCES Instruments(key_id) ); "},
    {"Purchasable_Packs_Preview", "Purchasable_Packs_Preview",
     "CREATE TABLE `Purchasable_Packs_Preview` (`key_id` INTEGER NOT NULL, `product_id`    INTEGER NOT NULL,`instrument_id` INTEGER DEFAULT 0,`name`  TEXT NOT NULL,PRIMARY KEY(`key_id`), FOREIGN KEY(`product_id`,`instrument_id`) REFERENCES Purchasable_Packs(product_id,instrument_id), CONSTRAINT uc_Pack_Preview UNIQUE (product_id,instrument_id,name)); "},
    {"Purchasable_Packs_Presets", "Purchasable_Packs_Presets",
     "CREATE TABLE 'Purchasable_Packs_Presets' (`key_id` INTEGER NOT NULL, `product_id` INTEGER NOT NULL, `name` TEXT NOT NULL, PRIMARY KEY(`key_id`), FOREIGN KEY(`product_id`) REFERENCES Purchasable_Packs(product_id), CONSTRAINT uc_Pack_Presets UNIQUE (product_id,name)); "},
    {"Genres", "Genres",
     "CREATE TABLE `Genres` (`key_id` INTEGER NOT NULL, `name`  TEXT UNIQUE NOT NULL, PRIMARY KEY(`key_id`)); "},
    {"SubGenres", "SubGenres",
     "CREATE TABLE `SubGenres` (`key_id` INTEGER NOT NULL, `genre_id` INTEGER NOT NULL, `name`  TEXT UNIQUE NOT NULL, PRIMARY KEY(`key_id`), FOREIGN KEY(`genre_id`) REFERENCES Genres(key_id)); "},
    {"Purchasable_Packs_SubGenres", "Purchasable_Packs_SubGenres",
     "CREATE TABLE 'Purchasable_Packs_SubGenres' (`product_id` INTEGER NOT NULL, `subgenre_id` INTEGER NOT NULL, PRIMARY KEY(`product_id`, `subgenre_id`), FOREIGN KEY(`product_id`) REFERENCES Purchasable_Packs(product_id), FOREIGN KEY(`subgenre_id`) REFERENCES SubGenres(key_id) ); "},
    {"Demo_Songs", "Demo_Songs",
     "CREATE TABLE 'Demo_Songs' (`key_id` INTEGER NOT NULL, `title` TEXT NOT NULL, `file` TEXT NOT NULL DEFAULT '', `description` TEXT NOT NULL DEFAULT '', `url` TEXT UNIQUE NOT NULL DEFAULT '', PRIMARY KEY(`key_id`)); "},
    {"Purchasable_Packs_DemoSongs", "Purchasable_Packs_DemoSongs",
     "CREATE TABLE 'Purchasable_Packs_DemoSongs' (`product_id` INTEGER NOT NULL, `song_id` INTEGER NOT NULL, PRIMARY KEY(`product_id`, `song_id`), FOREIGN KEY(`product_id`) REFERENCES Purchasable_Packs(product_id), FOREIGN KEY(`song_id`) REFERENCES Demo_Songs(key_id) ); "},
    {"Preset_Metadata", "Preset_Metadata",
     "CREATE TABLE IF NOT EXISTS `Preset_Metadata`(`key_id` INTEGER NOT NULL, `preset_key` INTEGER NOT NULL, `name`  TEXT NOT NULL,`value`  TEXT NOT NULL,PRIMARY KEY(`key_id`), FOREIGN KEY(`preset_key`) REFERENCES Preset_Id(key_id), CONSTRAINT uc_Metadata UNIQUE (preset_key,name)); "},
    {"Tags", "Tags",
     "CREATE TABLE IF NOT EXISTS `Tags` (`key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, PRIMARY KEY(key_id))"},
    {"Preset_Tags", "Preset_Tags",
     "CREATE TABLE `Preset_Tags` ( `key_id` INTEGER NOT NULL, `preset_key` INTEGER, `tag_key` INTEGER, PRIMARY KEY(key_id), FOREIGN KEY(`preset_key`) REFERENCES Preset_Id(key_id), FOREIGN KEY(`tag_key`) REFERENCES Tags(key_id), CONSTRAINT uc_Preset_tags UNIQUE (preset_key,tag_key))"},
    {"Tags_V2", "Tags_V2",
     "CREATE TABLE IF NOT EXISTS `Tags_V2` (`key_id` INTEGER NOT NULL, `idx` INTEGER NOT NULL DEFAULT 0,`name` TEXT UNIQUE NOT NULL DEFAULT '', `display_name` TEXT UNIQUE NOT NULL DEFAULT '', `show_in_menu` INTEGER NOT NULL DEFAULT 1, `color` TEXT NOT NULL DEFAULT 'FFFFFF', PRIMARY KEY(key_id))"},
    {"Preset_Tags_V2", "Preset_Tags_V2",
     "CREATE TABLE IF NOT EXISTS `Preset_Tags_V2` (`preset_key` INTEGER NOT NULL, `tag_key` INTEGER NOT NULL, `date_added` TEXT NOT NULL, PRIMARY KEY(preset_key, tag_key), FOREIGN KEY(`preset_key`) REFERENCES Preset_Id(key_id), FOREIGN KEY(`tag_key`) REFERENCES Tags_V2(key_id))"},
    {"Playlists_V2", "Playlists_V2",
     "CREATE TABLE IF NOT EXISTS `Playlists_V2` (`key_id` INTEGER, `name` TEXT NOT NULL DEFAULT '', `instrument_key` INTEGER NOT NULL, `idx` INTEGER DEFAULT 0,`last_change` TEXT NOT NULL, PRIMARY KEY(key_id),UNIQUE(`name`, `instrument_key`), FOREIGN KEY(instrument_key) REFERENCES Instruments(key_id))"},
    {"Playlist_Presets", "Playlist_Presets",
     "CREATE TABLE IF NOT EXISTS `Playlist_Presets` ( `preset_key` INTEGER NOT NULL, `playlist_key` INTEGER NOT NULL, `song_key` INTEGER NOT NULL, `idx` INTEGER DEFAULT 0, `uuid` TEXT NOT NULL, PRIMARY KEY(`preset_key`), FOREIGN KEY(`preset_key`) REFERENCES `Preset_Id`(`key_id`), FOREIGN KEY(`playlist_key`) REFERENCES `Playlists_V2`(`key_id`), FOREIGN KEY(`song_key`) REFERENCES `Playlist_Songs`(`key_id`))"},
    {"Playlist_Songs", "Songs",
     "CREATE TABLE IF NOT EXISTS `Playlist_Songs` (`key_id` INTEGER, `playlist_key` INTEGER NOT NULL, `name` TEXT NOT NULL, `idx` INTEGER DEFAULT 0, PRIMARY KEY(`key_id`), UNIQUE(`playlist_key`, `name`), FOREIGN KEY(`playlist_key`) REFERENCES Playlists_V2(`key_id`))"},
    {"Featured", "Featured",
     "CREATE TABLE IF NOT EXISTS `Featured` (`key_id` INTEGER NOT NULL, `featured_idx` INTEGER NOT NULL, `instrument_key` INTEGER NOT NULL, `preset_key` INTEGER NOT NULL, PRIMARY KEY(key_id), FOREIGN KEY(`instrument_key`) REFERENCES Instruments(key_id), FOREIGN KEY(`preset_key`) REFERENCES Preset_Id(key_id), CONSTRAINT uc_Featured UNIQUE(preset_key, instrument_key, featured_idx)); "},
    {"Descriptions", "Descriptions",
     "CREATE TABLE IF NOT EXISTS `Descriptions` (`key_id` INTEGER NOT NULL, `table_display_name` TEXT NOT NULL, `name` TEXT NOT NULL, `description` TEXT, PRIMARY KEY(key_id), CONSTRAINT uc_Descriptions UNIQUE(table_display_name, name) ); "},
    {"Preset_Recommendation_Coords", "Preset_Recommendation_Coords",
     "CREATE TABLE IF NOT EXISTS `Preset_Recommendation_Coords` ( `key_id` INTEGER, `note_value` INTEGER NOT NULL, `coordinates` BLOB NOT NULL, `file_path` TEXT UNIQUE NOT NULL, PRIMARY KEY(key_id) ); "},
    {"Preset_Recommendation_Names", "Preset_Recommendation_Names",
     "CREATE TABLE IF NOT EXISTS `Preset_Recommendation_Names` ( `key_id` INTEGER, `file_path` TEXT UNIQUE NOT NULL, PRIMARY KEY(key_id)); "},
}};

// These statements lack "IF NOT EXISTS", so running one on a file that already has the index is an
// error; PresetSchemaMend looks the name up in sqlite_master first. Each refers to a table of
// kTables, which must exist by then. The form "CREATE INDEX name ON table(...)" has to be kept,
// with a single blank on either side of an upper-case ON, because IndexName finds the name by it.
// The name pid_instkey is repeated in kPlannerStatistics and has to be changed in both places
// together.
const std::array<const char*, 7> PresetDatabaseSchema::kIndexes = {
    "CREATE INDEX presetkey_productid ON Preset_ProductIds(preset_key, product_id)",
    "CREATE INDEX pid_instkey ON Preset_Id(instrument_key)",
    "CREATE INDEX pack_name ON Packs(name)",
    "CREATE INDEX charac_name ON Characteristics(name)",
    "CREATE INDEX pid_instkey1 ON Preset_Id(instrument_key_part1)",
    "CREATE INDEX pid_instkey2 ON Preset_Id(instrument_key_part2)",
    "CREATE INDEX charac_type_name ON Characteristics_Types(name)",
};

// Every name here starts with kBrowserIndexPrefix; an index added without it would be taken for a
// part of the schema proper. Two of them depend on their exact form. The unique constraint of
// Preset_Characteristics already makes an index, but with preset_key first, which does not help a
// search by characteristic alone; this one has the columns the other way round and yields the
// preset keys without reading the table. SQLite uses the index on LOWER(name) only for queries
// that write that same expression, so sorting by plain name gains nothing from it.
const std::array<const char*, 5> PresetDatabaseSchema::kBrowserIndexes = {
    // One bank, one type: the bank and type filters of the result list.
    "CREATE INDEX IF NOT EXISTS browser_pid_pack ON Preset_Id(pack)",
    "CREATE INDEX IF NOT EXISTS browser_pid_type ON Preset_Id(type_v2)",
    // Presets of a characteristic: the characteristics filter.
    "CREATE INDEX IF NOT EXISTS browser_pc_characteristic ON Preset_Characteristics(characteristic_key, preset_key)",
    // The entries of a playlist: deleting a playlist.
    "CREATE INDEX IF NOT EXISTS browser_playlist_presets ON Playlist_Presets(playlist_key)",
    // The presets in name order: the result list sorted by name reads them in
    // order instead of sorting every row with its joined columns.
    "CREATE INDEX IF NOT EXISTS browser_pid_lower_name ON Preset_Id(LOWER(name))",
};

// The order of the four statements matters. The first ANALYZE makes sure that sqlite_stat1 exists,
// as the DELETE and INSERT would fail without it, and gathers nothing about the ordinary tables.
// The DELETE then leaves the inserted row as the only one. SQLite does not notice rows written
// into that table by hand, so the last ANALYZE makes the connection load them. The text '10000
// 5000' reads as about 10000 rows in the index and about 5000 for one instrument_key, so a search
// by instrument is reckoned to return half of the table and the planner prefers a narrower start.
const char* const PresetDatabaseSchema::kPlannerStatistics =
    "ANALYZE sqlite_master;"
    "DELETE FROM sqlite_stat1;"
    "INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('Preset_Id', 'pid_instkey', '10000 5000');"
    "ANALYZE sqlite_master;";

// The word before " ON ".
std::string PresetDatabaseSchema::IndexName(const std::string& statement)
{
    // The statement must contain " ON " in capitals; there is no branch for a text without it. The
    // first occurrence is taken, which is the one behind the index name in all the listed
    // statements.
    const size_t on = statement.find(" ON ");
    // The search runs backwards from the last letter of the name. Started at `on` itself, it would
    // find the blank before ON and give an empty name. In "CREATE INDEX pack_name ON Packs(name)",
    // `on` is 22, the blank before the name is at 12 and start is 13, so nine characters are cut
    // out: "pack_name". As only the last word before ON counts, "IF NOT EXISTS" in front of the
    // name makes no difference.
    const size_t start = statement.rfind(' ', on - 1) + 1;
    return statement.substr(start, on - start);
}

// SQLite writes the text of a new index to sqlite_master without "IF NOT EXISTS", so a listed
// statement can be compared with the stored text only after the same words are taken out. "CREATE
// INDEX IF NOT EXISTS browser_pid_pack ON Preset_Id(pack)" becomes "CREATE INDEX browser_pid_pack
// ON Preset_Id(pack)". A statement without these words, such as those of kIndexes, comes back
// unchanged.
std::string PresetDatabaseSchema::StoredIndexText(const std::string& statement)
{
    std::string text = statement;
    // The blank at the end belongs to the removed text: left behind, it would put two blanks
    // before the index name and an exact comparison would fail.
    const std::string ifNotExists = "IF NOT EXISTS ";
    if (const size_t found = text.find(ifNotExists); found != std::string::npos)
        text.erase(found, ifNotExists.size());
    return text;
}

namespace {

// Compares the whole name, letter case included. The working copy that makeAgain names
// "Packs_mended_from", for example, is not an own table, so it must be gone before its transaction
// is committed.
bool IsOwnTable(const std::string& name)
{
    // SQLite makes these tables itself, yet lists them in sqlite_master like ordinary ones, so
    // they have to be let through by name. sqlite_stat1 is bound to turn up once
    // kPlannerStatistics has run; sqlite_stat4 comes from ANALYZE in builds that have it enabled,
    // and sqlite_sequence from AUTOINCREMENT columns.
    if (name == "sqlite_stat1" || name == "sqlite_stat4" || name == "sqlite_sequence")
        return true;
    // The name of the table counts, not its logName: the two differ for Playlist_Songs, whose
    // logName is "Songs", and a table called "Songs" is not accepted.
    return std::any_of(PresetDatabaseSchema::kTables.begin(), PresetDatabaseSchema::kTables.end(),
                       [&](const PresetDatabaseSchema::Table& table) { return name == table.name; });
}

// Accepts SQLite's automatic indexes and those of both index lists. The browser's indexes have to
// be included, because they are stored in the same file and would otherwise make the program's own
// database look foreign.
bool IsOwnIndex(const std::string& name)
{
    // Only the beginning of the name is compared, as rfind with position 0 looks nowhere else.
    // SQLite makes such an index for a UNIQUE constraint and for a primary key that is not the row
    // id, numbering them per table: the constraint uc_Pack of Packs appears as
    // sqlite_autoindex_Packs_1, not under its own name.
    if (name.rfind("sqlite_autoindex_", 0) == 0)
        return true;
    // The name is cut out of each statement anew for each comparison. With twelve short statements
    // this costs little and leaves no second list of names to keep in step.
    const auto named = [&](const char* statement) { return PresetDatabaseSchema::IndexName(statement) == name; };
    return std::any_of(PresetDatabaseSchema::kIndexes.begin(), PresetDatabaseSchema::kIndexes.end(), named) ||
           std::any_of(PresetDatabaseSchema::kBrowserIndexes.begin(), PresetDatabaseSchema::kBrowserIndexes.end(),
                       named);
}

} // namespace

// Looks for objects that do not belong, not for ones that are absent: a file lacking some of the
// tables still passes, and completing it is the work of PresetSchemaMend. With newerVersion set,
// the names of tables and indexes are not looked at and only the kind of object decides.
bool PresetDatabaseSchema::IsOwnSchema(const std::vector<std::string>& typesAndNames, bool newerVersion)
{
    // An odd count means that a type has lost its name or the other way round. Turning it down
    // here also keeps the access to i + 1 below within the vector.
    if (typesAndNames.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < typesAndNames.size(); i += 2) {
        const std::string& type = typesAndNames[i];
        const std::string& name = typesAndNames[i + 1];
        // The whole condition is true for an object that does not belong. A table "Extra" gives
        // true for a file of this version and false for a newer one; a view or a trigger falls
        // through to the last branch and gives true for both. One such object settles the answer.
        if (type == "table" ? !newerVersion && !IsOwnTable(name)
            : type == "index" ? !newerVersion && !IsOwnIndex(name)
                              : true)
            return false;
    }
    // An empty list gets here too, so a new file without any objects counts as own.
    return true;
}

} // namespace Ondrel::JuceOndrelLib
