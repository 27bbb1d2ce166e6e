/*
 * Tests how PresetBrowserModel writes, updates, links and deletes preset records, using a real
 * database file in a temporary folder. Each test calls the model and then reads the tables back
 * with its own SQL through Text, so a wrong key or a lost row shows even when the model reports
 * success. The log recorder is the second witness: its counts prove which statements ran, or that
 * none did. These counts cover everything since the last Clear, so a test clears the log right
 * before the calls it wants to count.
 */
#include "DatabaseLogRecorder.h"
#include "TemporaryFolder.h"

#include "Catalogue/InstrumentCatalogueFixture.h"
#include "Preset/data/PresetDataId.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Ondrel::InstrumentCatalogue;
using Ondrel::InstrumentCatalogueFixture;
using Ondrel::PresetDataId;
using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::PresetBrowserModel;
using Ondrel::JuceOndrelLib::SqlValues;

constexpr uint32_t kOwnId = InstrumentCatalogue::kOwnInstrumentId;
constexpr uint32_t kVariedId = 20; // given three variations by the fixture

// Gives every test a fresh database with the full schema, a catalogue with one instrument that has
// variations, and an empty log.
class PresetRecordsTest : public ::testing::Test {
protected:
    PresetRecordsTest() : mModel(mFolder.Path() + "/db.db3")
    {
        // The schema must exist before any model call. Clearing the log comes last so that the
        // statements of this setup do not enter the counts of a test.
        mModel.EnsureSchema();
        mCatalogue.SetEntry(kVariedId, InstrumentCatalogue::Entry{"Varied", 2, "varied", 1, " ", ""});
        mCatalogue.SetVariation(kVariedId, InstrumentCatalogue::VariationInfo{"Model", {"A", "B", "C"}, true});
        mLog.Clear();
    }

    // Returns what RowToText collects from the result. The result code is not looked at, and
    // without a row the text stays empty, so a query that fails shows up as a mismatch with the
    // expected text.
    std::string Text(const std::string& sql, const SqlValues& values = {})
    {
        std::string text;
        mModel.GetDatabase().execute(sql, values, Database::RowToText, &text);
        return text;
    }
    // Counts all executed statements in the log. Messages about failed queries carry the same
    // prefix and are counted too.
    size_t Statements() const { return mLog.Count("[execute] "); }

    // A preset file below the folder, and its identity.
    std::string PresetFile(const std::string& relativePath) { return mFolder.WriteFile(relativePath, "preset"); }
    // Builds a fully filled identity in which only the name and the metadata value made from it
    // vary. Presets made here therefore share bank, designer, artist and type. The field
    // playlistPreset keeps its default, which marks an ordinary preset.
    static PresetDataId Identity(const std::string& name)
    {
        PresetDataId preset;
        preset.name = name;
        preset.bank = "Bank";
        preset.instrumentId = static_cast<int32_t>(kOwnId);
        preset.soundDesigner = "Designer";
        preset.artist = "Artist";
        preset.type = "Bass";
        preset.subtype = "Sub";
        preset.comment = "comment";
        preset.instrumentVersion = "3.0";
        preset.storeProductIds = {11, 12};
        preset.metadata = {{"OriginalPresetName", name}};
        preset.characteristics = {{"Mood", {"Dark", "Warm"}}};
        return preset;
    }

    // Members are built in this order and destroyed in reverse. The folder must come before the
    // model, whose constructor takes a path inside it, and it outlives the model at the end. The
    // recorder also stands before the model, so it exists for as long as the model does.
    TemporaryFolder mFolder;
    DatabaseLogRecorder mLog;
    PresetBrowserModel mModel;
    InstrumentCatalogueFixture mCatalogue;
};

TEST_F(PresetRecordsTest, GetOrAddReferenceRows)
{
    // A pack is identified by name and factory flag together, so "Bank" exists once as factory and
    // once as user pack.
    const int factory = mModel.GetOrAddPack("Bank", true);
    EXPECT_NE(factory, 0);
    EXPECT_EQ(mModel.GetOrAddPack("Bank", true), factory);
    const int user = mModel.GetOrAddPack("Bank", false);
    EXPECT_NE(user, 0);
    EXPECT_NE(user, factory);
    // Three calls give three inserts and three selects: each call first inserts with OR IGNORE and
    // then reads the key, whether or not the row was there.
    EXPECT_EQ(mLog.Count("[execute] INSERT OR IGNORE INTO Packs (name, factory) VALUES (?, ?)"), 3u);
    EXPECT_EQ(mLog.Count("[execute] SELECT key_id FROM Packs WHERE name = ? AND factory = ?"), 3u);

    const int designer = mModel.GetOrAddSoundDesigner("O'Brien");
    EXPECT_EQ(Text("SELECT name FROM Sound_Designers WHERE key_id = ?", {designer}), "O'Brien");
    EXPECT_EQ(mModel.GetOrAddSoundDesigner("O'Brien"), designer);
    EXPECT_NE(mModel.GetOrAddArtist("O'Brien"), 0);

    // An empty name yields 0, or an empty key text, before any statement is sent. A subtype with
    // an empty type is refused in the same way.
    mLog.Clear();
    EXPECT_EQ(mModel.GetOrAddPack("", true), 0);
    EXPECT_EQ(mModel.GetOrAddArtist(""), 0);
    EXPECT_EQ(mModel.GetOrAddTypeV2(""), 0);
    EXPECT_EQ(mModel.GetOrAddSubtypeV2("Sub", ""), 0);
    EXPECT_EQ(mModel.GetTypeV2Key(""), "");
    EXPECT_EQ(Statements(), 0u);

    const int type = mModel.GetOrAddTypeV2("Bass");
    EXPECT_EQ(mModel.GetTypeV2Key("Bass"), std::to_string(type));
    // Unlike the other names, an empty subtype name under an existing type is a valid row with its
    // own key. Its name is empty, so the text read back ends right after the colon.
    const int emptySubtype = mModel.GetOrAddSubtypeV2("", "Bass");
    EXPECT_NE(emptySubtype, 0);
    EXPECT_EQ(Text("SELECT type_key || ':' || name FROM Subtypes_V2 WHERE key_id = ?", {emptySubtype}),
              std::to_string(type) + ":");
    EXPECT_NE(mModel.GetOrAddSubtypeV2("Sub", "Bass"), emptySubtype);
    EXPECT_EQ(mModel.GetOrAddSubtypeV2("Sub", "NoSuchType"), 0); // no row under a type that has none
}

TEST_F(PresetRecordsTest, Variations)
{
    mLog.Clear();
    // The instrument has indexes 0 to 2. For 5 and -1 the result is 1 whatever the flag, and no
    // statement runs, so this 1 was not read from the table.
    EXPECT_EQ(mModel.GetOrAddVariation(5, kVariedId, true), 1);
    EXPECT_EQ(mModel.GetOrAddVariation(-1, kVariedId, false), 1);
    EXPECT_EQ(Statements(), 0u);

    // Without a list: index 0 and the instrument's own name, whatever was asked.
    EXPECT_EQ(mModel.GetOrAddVariation(2, kOwnId, true), 0);
    // The 0 returned above does not mean that nothing was stored: with the flag set, the call that
    // adds the row returns 0. The row is at index 0 although 2 was asked for, and later calls
    // return its key with either flag.
    EXPECT_EQ(Text("SELECT name || ':' || variation_idx FROM Variations WHERE instrument_id = ?", {kOwnId}), "Orvex:0");
    const int own = mModel.GetOrAddVariation(2, kOwnId, false);
    EXPECT_NE(own, 0);
    EXPECT_EQ(mModel.GetOrAddVariation(0, kOwnId, true), own);

    // A row of another name at the index is renamed, keeping its key.
    mModel.GetDatabase().execute("INSERT INTO Variations (name, display_name, variation_idx, instrument_id) VALUES "
                                 "('Old', 'Old', 1, ?)",
                                 {kVariedId});
    // Index 1 is "B" in the catalogue, so the row "Old" becomes "B" in both name columns. The row
    // already exists, so the second call returns its key even with the flag set.
    const int old = mModel.GetOrAddVariation(1, kVariedId, false);
    EXPECT_EQ(mModel.GetOrAddVariation(1, kVariedId, true), old);
    EXPECT_EQ(Text("SELECT name || '/' || display_name FROM Variations WHERE key_id = ?", {old}), "B/B");

    // Adding an instrument also adds its missing variations. Index 1 is already there from the
    // rename, so only "A" and "C" are new, and a second "B" would show in the list.
    mModel.AddInstruments({kOwnId, kVariedId});
    EXPECT_EQ(Text("SELECT group_concat(name) FROM (SELECT name FROM Variations WHERE instrument_id = ? "
                   "ORDER BY variation_idx)",
                   {kVariedId}),
              "A,B,C");
    EXPECT_EQ(Text("SELECT version FROM Instruments WHERE key_id = ?", {kVariedId}), "2");
    // Instrument 99 was never added, so its variation is left without an owner. The next
    // AddInstruments call removes it, although that call names only another instrument.
    mModel.GetDatabase().execute("INSERT INTO Variations (name, instrument_id) VALUES ('orphan', 99)");
    mModel.AddInstruments({kOwnId});
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Variations WHERE instrument_id = 99"), "0");
}

TEST_F(PresetRecordsTest, InstrumentsTakeTheirDisplayName)
{
    // The display name has to be set before the instrument is added, because the row takes it from
    // the catalogue at that moment. The name, version 2 and category 1 come from the entry made in
    // the fixture.
    mCatalogue.SetDisplayName(kVariedId, "Varied Display");
    mModel.AddInstrument(kVariedId);
    EXPECT_EQ(Text("SELECT name || '/' || display_name || '/' || version || '/' || category_id FROM Instruments "
                   "WHERE key_id = ?",
                   {kVariedId}),
              "Varied/Varied Display/2/1");
    mLog.Clear();
    // Id 0 and an empty list are accepted and do nothing.
    mModel.AddInstrument(0);
    mModel.AddInstruments({});
    EXPECT_EQ(Statements(), 0u);
}

TEST_F(PresetRecordsTest, AddOrUpdatePresetInsertsThenKeepsKeyHideFlagProductIdsAndTags)
{
    const std::string path = PresetFile("Orvex V3/User/Bank/Lead.preset");
    const int key = mModel.AddOrUpdatePreset(Identity("Lead"), path, 1700000000);
    ASSERT_NE(key, 0);
    EXPECT_EQ(Text("SELECT hide_in_browser FROM Preset_Id WHERE key_id = ?", {key}), "0");
    // The model stores the canonical path, so the expected value must be resolved as well; the
    // temporary folder may itself be reached through a link.
    EXPECT_EQ(Text("SELECT file_path FROM Preset_Id WHERE key_id = ?", {key}), std::filesystem::canonical(path).string());
    EXPECT_EQ(Text("SELECT time_last_save FROM Preset_Id WHERE key_id = ?", {key}), "1700000000");
    EXPECT_EQ(Text("SELECT group_concat(product_id) FROM Preset_ProductIds WHERE preset_key = ?", {key}), "11,12");
    EXPECT_EQ(Text("SELECT value FROM Preset_Metadata WHERE preset_key = ? AND name = 'OriginalPresetName'", {key}),
              "Lead");
    // "Dark" and "Warm" of the identity are the two rows.
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Characteristics"), "2");

    PresetDataId playlist = Identity("Copy");
    // A non-zero playlistPreset makes the new row hidden from the start, in contrast to the
    // ordinary preset above.
    playlist.playlistPreset = 3;
    const int copy = mModel.AddOrUpdatePreset(playlist, PresetFile("Orvex V3/Playlists/P/Copy.preset"), 1);
    EXPECT_EQ(Text("SELECT hide_in_browser FROM Preset_Id WHERE key_id = ?", {copy}), "1");

    // The user tagged and hid the preset; a re-save through a symbolic link to the folder keeps all of it.
    mModel.GetDatabase().execute("UPDATE Preset_Id SET hide_in_browser = 1 WHERE key_id = ?", {key});
    mModel.GetDatabase().execute("INSERT INTO Preset_Tags_V2 (preset_key, tag_key, date_added) VALUES (?, 1, '5')",
                                 {key});
    // The link gives the same file a second spelling. Only resolving it before the lookup leads
    // back to the existing row; otherwise the save would insert a third preset.
    std::filesystem::create_directory_symlink(mFolder.Path() + "/Orvex V3", mFolder.Path() + "/link");
    PresetDataId changed = Identity("Lead");
    changed.comment = "new comment";
    changed.storeProductIds = {99};
    EXPECT_EQ(mModel.AddOrUpdatePreset(changed, mFolder.Path() + "/link/User/Bank/Lead.preset", 1800000000), key);
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id"), "2");
    // Comment and save time follow the new save, while the hide flag keeps the 1 set by hand. The
    // new product id 99 is not stored, so the list stays 11,12.
    EXPECT_EQ(Text("SELECT comment || '/' || hide_in_browser || '/' || time_last_save FROM Preset_Id WHERE key_id = ?",
                   {key}),
              "new comment/1/1800000000");
    EXPECT_EQ(Text("SELECT file_path FROM Preset_Id WHERE key_id = ?", {key}), std::filesystem::canonical(path).string());
    EXPECT_EQ(Text("SELECT group_concat(product_id) FROM Preset_ProductIds WHERE preset_key = ?", {key}), "11,12");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Tags_V2 WHERE preset_key = ?", {key}), "1");
}

TEST_F(PresetRecordsTest, UpdatePresetRowWritesTheAlwaysColumnsOnly)
{
    const int key = mModel.AddOrUpdatePreset(Identity("Lead"), PresetFile("User/Bank/Lead.preset"), 10);
    // Only these seven values are filled in. The identity part of the update stays unset, so name
    // and comment must keep what the insert wrote.
    PresetBrowserModel::PresetRowUpdate update;
    update.secondsSaved = 20;
    update.instrument = kVariedId;
    update.instrumentPart1 = 1;
    update.instrumentPart2 = 2;
    update.variationPart1 = 3;
    update.variationPart2 = 4;
    update.hide = true;
    mLog.Clear();
    mModel.UpdatePresetRow(std::to_string(key), update);
    // The closing line break ties the match to the end of the statement, so a further condition
    // would not pass. The CASE keeps a missing value of 2 and resets every other one to 0.
    EXPECT_EQ(mLog.Count("[execute] UPDATE Preset_Id SET time_last_save=?, instrument_key=?, instrument_key_part1=?, "
                         "instrument_key_part2=?, instrument_variation_part1_key_id=?, "
                         "instrument_variation_part2_key_id=?, hide_in_browser=?, missing=CASE missing WHEN 2 THEN "
                         "missing ELSE 0 END WHERE key_id = ?\n"),
              1u)
        << mLog.All();
    EXPECT_EQ(Statements(), 1u); // no metadata rewrite
    EXPECT_EQ(Text("SELECT time_last_save || '/' || instrument_key || '/' || instrument_key_part1 || '/' || "
                   "instrument_key_part2 || '/' || instrument_variation_part1_key_id || '/' || "
                   "instrument_variation_part2_key_id || '/' || hide_in_browser || '/' || name || '/' || comment "
                   "FROM Preset_Id WHERE key_id = ?",
                   {key}),
              "20/20/1/2/3/4/1/Lead/comment");
}

TEST_F(PresetRecordsTest, MultiRowInserts)
{
    // AddArtists takes the set by reference and erases the empty name from it. Nothing remains, so
    // no statement is sent.
    std::set<std::string> artists{""};
    mModel.AddArtists(artists);
    EXPECT_TRUE(artists.empty());
    EXPECT_EQ(Statements(), 0u);
    artists = {"", "X"};
    mModel.AddArtists(artists);
    EXPECT_EQ(Text("SELECT group_concat(name) FROM Artists"), "X");
    // One placeholder group proves that the empty name was removed before the statement was built,
    // not ignored by the database.
    EXPECT_EQ(mLog.Count("[execute] INSERT OR IGNORE INTO Artists (name) VALUES (?)\n"), 1u);

    mModel.AddTypesV2({"Bass", "Lead"});
    mModel.AddTypes({"Old"});
    mModel.AddSoundDesigners({"D1", "D2"});
    mModel.AddPacks({{"Bank", true}, {"Bank", false}});
    EXPECT_EQ(mLog.Count("[execute] INSERT OR IGNORE INTO Packs (name,factory) VALUES (?,?), (?,?)\n"), 1u);
    // A subtype needs the key of its type, so the types are added first. "Orphan" names a type
    // that does not exist and is dropped, which leaves two groups of placeholders for three
    // entries.
    mModel.AddSubtypesV2({{"Deep", "Bass"}, {"Orphan", "Missing"}, {"Mono", "Lead"}});
    EXPECT_EQ(mLog.Count("[execute] INSERT OR IGNORE INTO Subtypes_V2 (name,type_key) VALUES (?,?),(?,?)\n"), 1u);
    EXPECT_EQ(Text("SELECT group_concat(name) FROM (SELECT name FROM Subtypes_V2 ORDER BY name)"), "Deep,Mono");
    // The three counts are joined as text, not summed: 2 packs, 2 designers and 1 type. "Bass" and
    // "Lead" do not count here because AddTypesV2 writes to another table.
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Packs") + Text("SELECT COUNT(*) FROM Sound_Designers") +
                  Text("SELECT COUNT(*) FROM Types"),
              "221");

    // More rows than one statement takes.
    std::set<std::string> many;
    // The names all differ, so 1000 new rows join "D1" and "D2" and give 1002. A lost or repeated
    // batch border would change the count.
    for (int i = 0; i < 1000; ++i)
        many.insert("designer " + std::to_string(i));
    mModel.AddSoundDesigners(many);
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Sound_Designers"), "1002");

    mLog.Clear();
    // "Empty" has no values and creates no type. "Dark" comes up again under "Timbre" and is
    // ignored, so two characteristics remain, "Dark" and "Bright".
    mModel.AddCharacteristics({{"Mood", {"Dark"}}, {"Empty", {}}, {"Timbre", {"Bright", "Dark"}}});
    EXPECT_EQ(Text("SELECT group_concat(name) FROM (SELECT name FROM Characteristics_Types ORDER BY name)"), "Mood,Timbre");
    // "Dark" keeps its first type: a characteristic name is unique over all types.
    EXPECT_EQ(Text("SELECT t.name FROM Characteristics c JOIN Characteristics_Types t ON c.type_key = t.key_id "
                   "WHERE c.name = 'Dark'"),
              "Mood");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Characteristics"), "2");
    mLog.Clear();
    mModel.AddCharacteristics({{"Empty", {}}});
    EXPECT_EQ(Statements(), 0u);
}

TEST_F(PresetRecordsTest, LinkPresetToCharacteristicsStopsAtTheFirstMissingOne)
{
    const std::string key = std::to_string(mModel.AddOrUpdatePreset(Identity("Lead"), PresetFile("U/B/L.preset"), 1));
    // The lookup maps a pair of characteristic name and type name to a key. These keys are
    // invented and have no rows behind them; linking relies on the lookup alone.
    PresetBrowserModel::CharacteristicLookup lookup{
        {{"a1", "A"}, 101}, {{"a2", "A"}, 102}, {{"b1", "B"}, 201}, {{"c1", "C"}, 301}};
    // Type A is complete and gives 101 and 102. In type B the name "unknown" is not found, so b1
    // is not linked either, although its key 201 is known. Type C is not reached.
    mModel.LinkPresetToCharacteristics({{"A", {"a1", "a2"}}, {"B", {"b1", "unknown"}}, {"C", {"c1"}}}, key, lookup);
    EXPECT_EQ(Text("SELECT group_concat(characteristic_key) FROM (SELECT characteristic_key FROM "
                   "Preset_Characteristics WHERE preset_key = ? ORDER BY characteristic_key)",
                   {key}),
              "101,102");
    EXPECT_EQ(mLog.Count("Some characteristics are missing in the database"), 1u);
    EXPECT_EQ(lookup.count({"unknown", "B"}), 1u); // added with key 0
    EXPECT_EQ(lookup.at({"unknown", "B"}), 0);

    // Linking replaces the earlier links of the preset: 101 and 102 are gone and only 301 remains.
    mModel.LinkPresetToCharacteristics({{"C", {"c1"}}}, key, lookup);
    EXPECT_EQ(Text("SELECT group_concat(characteristic_key) FROM Preset_Characteristics WHERE preset_key = ?", {key}),
              "301");
}

TEST_F(PresetRecordsTest, DeletePresetRemovesItsRowsButNotItsPlaylistEntries)
{
    const int key = mModel.AddOrUpdatePreset(Identity("Lead"), PresetFile("U/B/L.preset"), 1);
    Database& database = mModel.GetDatabase();
    database.execute("INSERT INTO Preset_Tags_V2 (preset_key, tag_key, date_added) VALUES (?, 1, '5')", {key});
    // Saving a preset does not link its characteristics, so this row is the only one counted for
    // that table.
    database.execute("INSERT INTO Preset_Characteristics (preset_key, characteristic_key) VALUES (?, 1)", {key});
    // Returns one digit per table in the order of the list, followed by the count of the preset's
    // own row.
    const auto rowsOfPreset = [&] {
        std::string counts;
        for (const char* table : {"Preset_Characteristics", "Preset_Metadata", "Preset_ProductIds", "Preset_Tags_V2",
                                  "Playlist_Presets"})
            counts += Text(std::string("SELECT COUNT(*) FROM ") + table + " WHERE preset_key = ?", {key});
        return counts + Text("SELECT COUNT(*) FROM Preset_Id WHERE key_id = ?", {key});
    };
    // Read digit by digit: 1 characteristic, 1 metadata entry, 2 product ids, 1 tag, 0 playlist
    // entries and the preset itself.
    EXPECT_EQ(rowsOfPreset(), "112101");

    // A commit that fails (a deferred check of a test-only table) rolls every delete back.
    database.execute("PRAGMA foreign_keys = ON");
    // A deferred reference is checked only at COMMIT. The deletes themselves therefore succeed,
    // and the failure comes at the last step, when all of them have to be undone.
    database.execute("CREATE TABLE Guard (preset_key INTEGER REFERENCES Preset_Id(key_id) DEFERRABLE INITIALLY "
                     "DEFERRED); INSERT INTO Guard VALUES (?)",
                     {key});
    mModel.DeletePreset(std::to_string(key), true);
    EXPECT_EQ(rowsOfPreset(), "112101");
    EXPECT_EQ(mLog.Count("[execute] query failed with error code 19 (FOREIGN KEY constraint failed): COMMIT"), 1u)
        << mLog.All();
    // SQLite does not nest transactions, so this begin succeeds only if the failed one was really
    // rolled back.
    EXPECT_TRUE(database.BeginTransaction()); // the failed transaction did not stay open
    EXPECT_TRUE(database.CommitTransaction());

    // The row in Guard would make the next commit fail as well, so the table goes before the
    // second attempt.
    database.execute("DROP TABLE Guard; PRAGMA foreign_keys = OFF");
    database.execute("INSERT INTO Playlist_Presets (preset_key, playlist_key, song_key, uuid) VALUES (?, 1, 1, 'u')",
                     {key});
    mModel.DeletePreset(std::to_string(key), true);
    // Everything is deleted except the playlist entry, the fifth digit, which stays even though
    // its preset is gone.
    EXPECT_EQ(rowsOfPreset(), "000010");
}

// Every operation that takes a text stores and finds a hostile text as typed.
TEST_F(PresetRecordsTest, TextsNeverChangeWhatAStatementDoes)
{
    // The first text would end a single-quoted literal and the second a double-quoted one, so both
    // ways of building a statement from text are covered.
    const std::string hostile = "x'); DROP TABLE Preset_Id; --";
    const std::string quoteless = "x\"; DELETE FROM Packs; --";
    for (const std::string& text : {hostile, quoteless, std::string("O'Brien"), std::string("' OR '1'='1")}) {
        SCOPED_TRACE(text);
        EXPECT_NE(mModel.GetOrAddPack(text, false), 0);
        EXPECT_NE(mModel.GetOrAddSoundDesigner(text), 0);
        EXPECT_NE(mModel.GetOrAddArtist(text), 0);
        EXPECT_NE(mModel.GetOrAddTypeV2(text), 0);
        // The type of the same name has to exist by now, because a subtype without its type gets
        // key 0.
        EXPECT_NE(mModel.GetOrAddSubtypeV2(text, text), 0);
        EXPECT_NE(mModel.GetTypeV2Key(text), "");
        // The suffix makes a name that is not in the table yet, so the insert really stores the
        // text instead of being ignored as a duplicate.
        std::set<std::string> names{text + "2"};
        mModel.AddArtists(names);
        mModel.AddSoundDesigners({text + "2"});
        mModel.AddTypesV2({text + "2"});
        mModel.AddTypes({text});
        mModel.AddPacks({{text + "2", true}});
        mModel.AddSubtypesV2({{text + "3", text}});
        mModel.AddCharacteristics({{text, {text + "c"}}});
        EXPECT_NE(mModel.GetCharacteristicTypeKey(text), "");
        EXPECT_EQ(mModel.SetStatus(text, text), 0);

        PresetDataId preset = Identity(text);
        preset.bank = preset.soundDesigner = preset.artist = preset.type = preset.subtype = preset.comment = text;
        preset.instrumentVersion = preset.instVersionPart1 = text;
        preset.metadata = {{text, text}};
        preset.characteristics = {{text, {text + "p"}}};
        // The file name is a hash because the text may hold characters a file name cannot. It ends
        // in a quote, so the path is tested as a value too. No file is written here; saving the
        // record works without one.
        const std::string path = mFolder.Path() + "/" + std::to_string(std::hash<std::string>{}(text)) + "'.preset";
        const int key = mModel.AddOrUpdatePreset(preset, path, 1);
        ASSERT_NE(key, 0);
        // The second save must find the row by this path; a new key would mean that the lookup
        // missed it.
        EXPECT_EQ(mModel.AddOrUpdatePreset(preset, path, 2), key);
        EXPECT_EQ(Text("SELECT name || comment || instrument_version FROM Preset_Id WHERE file_path = ?", {path}),
                  text + text + text);
        EXPECT_EQ(Text("SELECT value FROM Preset_Metadata WHERE preset_key = ? AND name = ?", {key, text}), text);
        std::string value;
        uint64_t timestamp = 0;
        mModel.GetStatus(text, value, timestamp);
        EXPECT_EQ(value, text);
        mModel.DeletePreset(std::to_string(key), true);
        EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id WHERE key_id = ?", {key}), "0");
    }
    // Tables of SQLite itself are left out. The number covers the whole schema, so it has to
    // change along with any table added or removed there.
    EXPECT_EQ(Text("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"), "37");
    // Each factory bank stays; each user bank went with its only preset.
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Packs WHERE factory = 1"), "4");
    // The preset's bank is the user pack made at the start of each round, and it is removed with
    // the preset.
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Packs WHERE factory = 0"), "0");
    // Several of the calls above return nothing, so the log is the only place where a failed
    // statement of theirs would show.
    EXPECT_EQ(mLog.Count("query failed"), 0u) << mLog.All();
}

} // namespace
