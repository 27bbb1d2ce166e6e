#include "DatabaseLogRecorder.h"
#include "TemporaryFolder.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Catalogue/InstrumentCatalogueFixture.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "PresetBrowser/database/recovery/PresetPopulation.h"
#include "PresetBrowser/database/queries/PresetTexts.h"

#include <gtest/gtest.h>

#include <sys/time.h>

#include <atomic>
#include <chrono>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Ondrel::PresetData;
using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::PresetBrowserModel;
using Ondrel::JuceOndrelLib::PresetPopulation;
using Ondrel::JuceOndrelLib::SqlValues;

constexpr uint32_t kOwnId = Ondrel::InstrumentCatalogue::kOwnInstrumentId;

// A data root with the database file and generated preset folders.
class PresetPopulationTest : public ::testing::Test {
protected:
    PresetPopulationTest() : mModel(mFolder.Path() + "/db.db3") { mModel.EnsureSchema(); }

    // Writes root/<instrument>/<kind>/<bank>/<name> and gives it a fixed time.
    std::string WritePreset(const std::string& instrument, const std::string& bank, const std::string& name,
                            int64_t seconds = 1700000000, const std::string& type = "Bass",
                            uint32_t instrumentId = kOwnId)
    {
        PresetData record;
        record.id.name = name;
        record.id.bank = bank;
        record.id.instrumentId = static_cast<int32_t>(instrumentId);
        record.id.isFactory = true;
        record.id.type = type;
        record.id.subtype = "Sub";
        record.id.soundDesigner = "Designer";
        record.id.characteristics = {{"Mood", {"Dark"}}};
        record.parameters = {{"CUTOFF", 0.25F}};
        const std::string path = mFolder.Path() + "/" + instrument + "/Factory/" + bank + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(PresetData::WritePresetFile(path, record)) << path;
        SetTime(path, seconds);
        return Ondrel::NormalizePresetPath(path, true);
    }
    static void SetTime(const std::string& path, int64_t seconds)
    {
        const timeval times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
        ASSERT_EQ(::utimes(path.c_str(), times), 0);
    }
    PresetPopulation::Settings Settings(bool existed = true) const
    {
        PresetPopulation::Settings settings;
        settings.dataRoot = mFolder.Path();
        settings.ownInstrumentName = "Orvex V3";
        settings.instrumentId = kOwnId;
        settings.databaseExisted = existed;
        return settings;
    }
    std::string Text(const std::string& sql, const SqlValues& values = {})
    {
        std::string text;
        mModel.GetDatabase().execute(sql, values, Database::RowToText, &text);
        return text;
    }
    // A database row of a preset at path, with no file behind it.
    void AddRow(const std::string& name, const std::string& bank, bool factory, uint32_t instrument,
                const std::string& path)
    {
        Ondrel::PresetDataId identity;
        identity.name = name;
        identity.bank = bank;
        identity.isFactory = factory;
        identity.instrumentId = static_cast<int32_t>(instrument);
        mModel.AddOrUpdatePreset(identity, path, 1);
    }
    // Runs the renamed-instrument step alone; the names of the marked presets.
    std::vector<std::string> MarkRenamed()
    {
        PresetPopulation population(mModel, Settings(), mStop);
        population.MarkRenamedInstruments();
        Database::TextRows marked;
        mModel.GetDatabase().execute("SELECT name FROM Preset_Id WHERE instrument_renamed = 1 ORDER BY name",
                                     Database::RowsToTextList, &marked);
        return marked.texts;
    }
    std::string Count(const std::string& table) { return Text("SELECT COUNT(*) FROM " + table); }
    std::string Status(const std::string& name) { return Text("SELECT value FROM Status WHERE name = ?", {name}); }
    void Populate(bool existed = true)
    {
        PresetPopulation population(mModel, Settings(existed), mStop);
        population.Run();
    }

    TemporaryFolder mFolder;
    DatabaseLogRecorder mLog{{"database", "preset"}};
    PresetBrowserModel mModel;
    std::atomic<bool> mStop{false};
};

TEST_F(PresetPopulationTest, FirstRunAddsEveryPresetAndASecondReadsNothing)
{
    const std::string lead = WritePreset("Orvex V3", "Bank A", "Lead One");
    WritePreset("Orvex V3", "Bank A", "Lead Two");
    WritePreset("Orvex V3", "Bank B", "Pad");
    WritePreset("Other Instrument", "Theirs", "Bell");
    mFolder.WriteFile("Orvex V3/Factory/Bank A/.directory", "desktop settings");
    Populate();
    EXPECT_EQ(Count("Preset_Id"), "4");
    EXPECT_EQ(Text("SELECT time_last_save FROM Preset_Id WHERE file_path = ?", {lead}), "1700000000");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Characteristics pc JOIN Preset_Id p ON p.key_id = pc.preset_key "
                   "WHERE p.file_path = ?",
                   {lead}),
              "1");
    EXPECT_EQ(Status("DBUpdate"), "0");
    EXPECT_EQ(Status("UpdateCounter"), "0");

    // Unchanged files: nothing is read, queued or counted.
    PresetPopulation population(mModel, Settings(), mStop);
    PresetPopulation::Snapshot paths;
    population.FillSnapshot(paths);
    EXPECT_EQ(paths.size(), 4u);
    EXPECT_FALSE(population.ProcessPresetsFiles(mFolder.Path() + "/Orvex V3", paths, "", false));
    EXPECT_FALSE(population.RefreshPending());
    // The first run's marking of the shipped renames is the only update.
    EXPECT_EQ(mLog.Count("UPDATE Preset_Id SET instrument_renamed"), 1u);
    EXPECT_EQ(mLog.Count("UPDATE Preset_Id SET"), 1u);
    EXPECT_EQ(mLog.Count("INSERT OR REPLACE INTO Preset_Id"), 4u); // the first run's only
    EXPECT_EQ(paths.size(), 4u);
}

TEST_F(PresetPopulationTest, SnapshotOfOneInstrumentOrOfEvery)
{
    WritePreset("Orvex V3", "Bank", "One");
    WritePreset("Orvex V3", "Bank", "Two");
    const std::string theirs = WritePreset("Orvex V3", "Bank", "Theirs");
    Populate();
    mModel.GetDatabase().execute("UPDATE Preset_Id SET instrument_key = 7 WHERE file_path = ?", {theirs});
    const std::pair<uint32_t, size_t> cases[] = {
        {PresetPopulation::kEveryInstrument, 3}, {kOwnId, 2}, {7, 1}, {9, 0}};
    PresetPopulation population(mModel, Settings(), mStop);
    for (const auto& [instrument, rows] : cases) {
        PresetPopulation::Snapshot paths;
        population.FillSnapshot(paths, instrument);
        EXPECT_EQ(paths.size(), rows) << instrument;
        EXPECT_EQ(paths.count(theirs), instrument == 7 || instrument == PresetPopulation::kEveryInstrument ? 1U : 0U);
    }
}

// The column cannot hold NULL; an empty stored time is what a NULL reads as.
TEST_F(PresetPopulationTest, MovedTimeIsReadAgainAndEmptyTimeNever)
{
    const std::string moved = WritePreset("Orvex V3", "Bank", "Moved");
    const std::string frozen = WritePreset("Orvex V3", "Bank", "Frozen");
    Populate();
    mModel.GetDatabase().execute("UPDATE Preset_Id SET time_last_save = '' WHERE file_path = ?", {frozen});
    mModel.GetDatabase().execute("UPDATE Preset_Id SET comment = 'stale' WHERE file_path = ?", {moved});
    SetTime(moved, 1700000500);
    SetTime(frozen, 1700000500);

    PresetPopulation population(mModel, Settings(), mStop);
    PresetPopulation::Snapshot paths;
    population.FillSnapshot(paths);
    EXPECT_TRUE(population.ProcessPresetsFiles(mFolder.Path() + "/Orvex V3", paths, "", false));
    EXPECT_EQ(Text("SELECT time_last_save FROM Preset_Id WHERE file_path = ?", {moved}), "1700000500");
    EXPECT_EQ(Text("SELECT comment FROM Preset_Id WHERE file_path = ?", {moved}), "");
    EXPECT_EQ(Text("SELECT time_last_save FROM Preset_Id WHERE file_path = ?", {frozen}), "");
    EXPECT_EQ(Count("Preset_Id"), "2");
}

TEST_F(PresetPopulationTest, BankFilterIgnoresCaseAndMissingFolderIsLogged)
{
    WritePreset("Orvex V3", "factory bank", "In");
    WritePreset("Orvex V3", "Other Bank", "Out");
    PresetPopulation population(mModel, Settings(), mStop);
    PresetPopulation::Snapshot paths;
    EXPECT_TRUE(population.ProcessPresetsFiles(mFolder.Path() + "/Orvex V3", paths, "Factory Bank", false));
    EXPECT_EQ(Text("SELECT name FROM Preset_Id"), "In");

    const std::string missing = mFolder.Path() + "/Nowhere";
    EXPECT_FALSE(population.ProcessPresetsFiles(missing, paths, "", false));
    EXPECT_EQ(mLog.Count("[DIR NOT FOUND] Cannot process presets " + missing), 1u);
}

TEST_F(PresetPopulationTest, MissingFilesLoseTheirRowsAndNewFoldersAreAdded)
{
    const std::string gone = WritePreset("Orvex V3", "Bank", "Gone");
    WritePreset("Orvex V3", "Bank", "Kept");
    Populate();
    fs::remove(gone);
    WritePreset("Second Instrument", "Bank", "New");
    Populate();
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id WHERE file_path = ?", {gone}), "0");
    EXPECT_EQ(Count("Preset_Id"), "2");

    // Only the rows of the plug-in's instruments are checked when they are known.
    Ondrel::PresetDataId foreign;
    foreign.name = "Foreign";
    foreign.bank = "Bank";
    foreign.instrumentId = 60;
    mModel.AddOrUpdatePreset(foreign, mFolder.Path() + "/nowhere/Foreign", 1);
    mModel.InstrumentKeys() = {std::to_string(kOwnId)};
    Populate();
    EXPECT_EQ(Count("Preset_Id"), "3");
}

TEST_F(PresetPopulationTest, UpdateCounterRisesPerFolderOnlyForANewDatabase)
{
    WritePreset("Orvex V3", "Bank", "Own");
    WritePreset("First", "Bank", "One");
    WritePreset("Second", "Bank", "Two");
    // Raised once by the clean-up of missing presets, which every run does,
    // then for the own folder and for each other folder of a new database...
    // (Each run first reads which folder the rows name: twice in the run that
    // records it, once after.)
    Populate(false);
    const auto raises = [&] { return mLog.Count("SELECT value,timestamp FROM Status WHERE name = ?"); };
    EXPECT_EQ(raises(), 4u + 2u);
    mLog.Clear();
    // ...and once after the loop otherwise.
    for (const char* instrument : {"Orvex V3", "First", "Second"})
        WritePreset(instrument, "Bank", "Added");
    Populate(true);
    EXPECT_EQ(raises(), 3u + 1u);
    EXPECT_EQ(Status("UpdateCounter"), "0");
}

TEST_F(PresetPopulationTest, FeaturedListCountsDownAndMissingItemsAreLogged)
{
    WritePreset("Orvex V3", "Bank", "A");
    WritePreset("Orvex V3", "Bank", "C");
    const auto featured = [&](const std::string& attributesOfB) {
        mFolder.WriteFile("Orvex V3/presets.featured.xml",
                          // A's path is written without its leading separator, as the factory bank does.
                          "<rootnode><item path=\"Orvex V3/Factory/Bank/A\"/>"
                          "<item path=\"/Orvex V3/Factory/Bank/B\" " +
                              attributesOfB +
                              "/>"
                              "<item path=\"/Orvex V3/Factory/Bank/C\"/></rootnode>");
    };
    const auto idxOf = [&](const std::string& name) {
        return Text("SELECT f.featured_idx FROM Featured f JOIN Preset_Id p ON p.key_id = f.preset_key "
                    "WHERE p.name = ?",
                    {name});
    };
    featured("");
    Populate();
    EXPECT_EQ(idxOf("A"), "3");
    EXPECT_EQ(idxOf("C"), "1");
    EXPECT_EQ(mLog.Count("Preset " + mFolder.Path() + "/Orvex V3/Factory/Bank/B from presets.featured.xml "
                               "not found in db."),
              1u);
    featured("ignore-not-existing=\"true\"");
    Populate();
    EXPECT_EQ(mLog.Count("from presets.featured.xml not found in db."), 1u);
    EXPECT_EQ(Count("Featured"), "2");

    // Without the file the earlier rows stay.
    fs::remove(mFolder.Path() + "/Orvex V3/presets.featured.xml");
    Populate();
    EXPECT_EQ(Count("Featured"), "2");
}

// 200,000 items used to keep the fill (and the plug-in's unload) busy for
// most of a minute; the first items of the document are kept, in order, and
// none after them is looked up (a preset listed past the bound, not marked
// ignorable, is neither featured nor reported missing). How long a huge list
// takes is BM_LoadingAHugeFeaturedList.
TEST_F(PresetPopulationTest, AHugeFeaturedListIsBoundedToItsFirstItems)
{
    WritePreset("Orvex V3", "Bank", "A");
    WritePreset("Orvex V3", "Bank", "C");
    WritePreset("Orvex V3", "Bank", "Late");
    std::string items = "<item path=\"/Orvex V3/Factory/Bank/A\"/><item path=\"/Orvex V3/Factory/Bank/C\"/>";
    for (int i = 0; i < 200000; ++i) {
        items += "<item path=\"/Orvex V3/Factory/Bank/M" + std::to_string(i) + "\" ignore-not-existing=\"1\"/>";
        if (i == 100000)
            items += "<item path=\"/Orvex V3/Factory/Bank/Late\"/><item path=\"/Orvex V3/Factory/Bank/Gone\"/>";
    }
    mFolder.WriteFile("Orvex V3/presets.featured.xml", "<rootnode>" + items + "</rootnode>");
    PresetPopulation population(mModel, Settings(), mStop);
    PresetPopulation::Snapshot paths;
    population.ProcessPresetsFiles(mFolder.Path() + "/Orvex V3", paths, "", false);
    population.LoadFeatured();
    const std::string bound = std::to_string(PresetPopulation::kMaxFeaturedItems);
    EXPECT_EQ(Text("SELECT f.featured_idx FROM Featured f JOIN Preset_Id p ON p.key_id = f.preset_key "
                   "WHERE p.name = 'A'"),
              bound);
    EXPECT_EQ(Count("Featured"), "2") << "an item past the bound was featured";
    EXPECT_EQ(mLog.Count("from presets.featured.xml not found in db."), 0u) << "an item past the bound was looked up";
}

TEST_F(PresetPopulationTest, StopBeforeTheStartWritesOnlyTheStatusRows)
{
    WritePreset("Orvex V3", "Bank", "A");
    mModel.SetStatus("DBUpdate", "1");
    mStop = true;
    Populate();
    EXPECT_EQ(Count("Preset_Id"), "0");
    EXPECT_EQ(Status("DBUpdate"), "0");
    EXPECT_EQ(Status("UpdateCounter"), "0");
}

TEST_F(PresetPopulationTest, SynthLeadTypeBecomesLead)
{
    WritePreset("Orvex V3", "Bank", "A", 1700000000, "Synth Lead");
    Populate();
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Types_V2 WHERE name = 'Synth Lead'"), "0");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Types_V2 WHERE name = 'Lead'"), "1");
}

TEST_F(PresetPopulationTest, UntypedRowsAreReadAgainUnlessTheirFileIsGone)
{
    const std::string repaired = WritePreset("Orvex V3", "Bank", "Repaired");
    Populate();
    mModel.GetDatabase().execute("UPDATE Preset_Id SET type_v2 = 0, comment = 'x'");
    mModel.GetDatabase().execute(
        "INSERT INTO Preset_Id (name, instrument_key, sound_designer, pack, file_path, time_last_save, comment) "
        "VALUES ('Lost', 5, 1, 1, '/nowhere/Lost', '1', 'kept')");
    PresetPopulation(mModel, Settings(), mStop).RepairUntypedPresets();
    EXPECT_EQ(Text("SELECT t.name FROM Preset_Id p JOIN Types_V2 t ON t.key_id = p.type_v2 WHERE p.file_path = ?",
                   {repaired}),
              "Bass");
    EXPECT_EQ(Text("SELECT comment || type_v2 FROM Preset_Id WHERE name = 'Lost'"), "kept0");
}

TEST_F(PresetPopulationTest, DescriptionsUpdateKnownRowsAndInsertNewOnesAtOnce)
{
    mModel.GetDatabase().execute(
        "INSERT INTO Descriptions (table_display_name, name, description) VALUES ('Types', 'Bass', 'old')");
    const std::string file = mFolder.WriteFile(
        "resources/descriptions.xml", "<rootnode><item table_display_name=\"Types\" name=\"Bass\" description=\"low\"/>"
                                      "<item table_display_name=\"Types\" name=\"Pad\" description=\"wide\"/>"
                                      "<item table_display_name=\"Moods\" name=\"O'Dark\" description=\"dim\"/>"
                                      "</rootnode>");
    PresetPopulation::Settings settings = Settings();
    settings.descriptionsFile = file;
    mLog.Clear();
    PresetPopulation(mModel, settings, mStop).Run();
    EXPECT_EQ(Text("SELECT description FROM Descriptions WHERE name = 'Bass'"), "low");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Descriptions WHERE name = 'Bass'"), "1");
    EXPECT_EQ(Text("SELECT description FROM Descriptions WHERE name = ?", {std::string("O'Dark")}), "dim");
    EXPECT_EQ(mLog.Count("INSERT OR IGNORE INTO Descriptions"), 1u);
}

TEST_F(PresetPopulationTest, EveryCatalogueInstrumentHasItsVariationRows)
{
    Populate();
    const std::string rows = Count("Variations");
    EXPECT_GE(std::stoi(rows), 105);
    Populate();
    EXPECT_EQ(Count("Variations"), rows);
}

TEST_F(PresetPopulationTest, OnlyTheSevenDefaultTagsStay)
{
    mModel.AddTag("Red", "Red", 0, true, "E41D1D");
    mModel.AddTag("Pink", "Pink", 7, true, "FF00FF");
    Populate();
    EXPECT_EQ(Text("SELECT group_concat(name) FROM Tags_V2"), "Red");
}

TEST_F(PresetPopulationTest, ReadOnlyFactoryFolderApartFromTheDataRoot)
{
    TemporaryFolder install;
    PresetData record;
    record.id.name = "Bundled";
    record.id.bank = "Factory";
    record.id.isFactory = true;
    record.id.instrumentId = static_cast<int32_t>(kOwnId);
    record.parameters = {{"CUTOFF", 0.5F}};
    const std::string path = install.Path() + "/Orvex V3/Factory/Factory/Bundled";
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(PresetData::WritePresetFile(path, record));
    fs::permissions(install.Path() + "/Orvex V3/Factory/Factory", fs::perms::owner_read | fs::perms::owner_exec);

    PresetPopulation::Settings settings = Settings();
    settings.extraFolders = {install.Path() + "/Orvex V3"};
    PresetPopulation population(mModel, settings, mStop);
    population.Run();
    fs::permissions(install.Path() + "/Orvex V3/Factory/Factory", fs::perms::owner_all);
    EXPECT_EQ(Text("SELECT name FROM Preset_Id"), "Bundled");
    EXPECT_EQ(Text("SELECT file_path FROM Preset_Id"), Ondrel::NormalizePresetPath(path, true));
}

// Asked to stop in the folder loop (here right after the own folder): the
// other folders are skipped, the steps after the loop still run.
TEST_F(PresetPopulationTest, StopDuringTheFolderLoopSkipsTheOtherFolders)
{
    WritePreset("Orvex V3", "Mine", "Own");
    WritePreset("Other Synth", "Theirs", "Other");
    mModel.GetDatabase().execute("INSERT INTO Types_V2 (name) VALUES ('Synth Lead')");
    PresetPopulation population(mModel, Settings(), mStop);
    population.SetStepHook([this] { mStop = true; });
    population.Run();
    EXPECT_EQ(Text("SELECT name FROM Preset_Id"), "Own");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Types_V2 WHERE name = 'Synth Lead'"), "0");
    EXPECT_EQ(Status("DBUpdate"), "0");
    EXPECT_TRUE(population.Finished());
}

// The bundle copied or moved: a factory preset that a filling cut short (its look-up of the old row
// interrupted) or another writer left with a row at each place is listed once after the next
// filling, at the place the plug-in runs from, on the first row while its file is there (its plays
// stay); a copy of it in the data folder stays a preset of its own.
TEST_F(PresetPopulationTest, AFactoryPresetWithARowAtEachBundleKeepsOne)
{
    const struct {
        const char* name;
        bool firstPlaceGone;
        bool copyInDataFolder;
        bool merged; // else the first row went with its file before the scan
    } cases[] = {
        {"the first place still there", false, false, true},
        {"the first place gone", true, false, false},
        {"a copy in the data folder beside", false, true, true},
    };
    for (const auto& [name, firstPlaceGone, copyInDataFolder, merged] : cases) {
        SCOPED_TRACE(name);
        mModel.GetDatabase().execute("DELETE FROM Preset_Id");
        TemporaryFolder first;
        TemporaryFolder second;
        const auto bundlePreset = [](const TemporaryFolder& bundle, const std::string& preset) {
            PresetData record;
            record.id.name = preset;
            record.id.bank = "Factory";
            record.id.isFactory = true;
            record.id.instrumentId = static_cast<int32_t>(kOwnId);
            record.parameters = {{"CUTOFF", 0.5F}};
            const std::string path = bundle.Path() + "/Orvex V3/Factory/Factory/" + preset;
            fs::create_directories(fs::path(path).parent_path());
            EXPECT_TRUE(PresetData::WritePresetFile(path, record)) << path;
            return Ondrel::NormalizePresetPath(path, true);
        };
        for (const TemporaryFolder* bundle : {&first, &second})
            for (const char* preset : {"Bundled", "Other"})
                bundlePreset(*bundle, preset);
        const std::string moved = Ondrel::NormalizePresetPath(second.Path() + "/Orvex V3/Factory/Factory/Bundled", true);
        if (copyInDataFolder)
            WritePreset("Orvex V3", "Factory", "Bundled");
        const auto fillFrom = [&](const TemporaryFolder& bundle) {
            PresetPopulation::Settings settings = Settings();
            settings.extraFolders = {bundle.Path() + "/Orvex V3"};
            PresetPopulation(mModel, settings, mStop).Run();
        };
        fillFrom(first);
        const std::string key = Text("SELECT key_id FROM Preset_Id WHERE name = 'Bundled' AND file_path LIKE ?",
                                     {first.Path() + "/%"});
        ASSERT_FALSE(key.empty());
        mModel.GetDatabase().execute("UPDATE Preset_Id SET time_last_open = '1700000000' WHERE key_id = ?", {key});
        // What the cut-short filling from the second place wrote: a row of its own at the new path.
        AddRow("Bundled", "Factory", true, kOwnId, moved);
        ASSERT_EQ(Text("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Bundled'"), copyInDataFolder ? "3" : "2");
        if (firstPlaceGone)
            fs::remove_all(first.Path() + "/Orvex V3");

        fillFrom(second);
        if (merged) {
            EXPECT_EQ(Text("SELECT key_id || ' ' || time_last_open FROM Preset_Id WHERE file_path = ?", {moved}),
                      key + " 1700000000");
        }
        EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Bundled' AND file_path LIKE ?",
                       {mFolder.Path() + "/%"}),
                  copyInDataFolder ? "1" : "0");
        EXPECT_EQ(Text("SELECT group_concat(name) FROM (SELECT name FROM Preset_Id WHERE file_path NOT LIKE ? ORDER BY name)",
                       {mFolder.Path() + "/%"}),
                  "Bundled,Other");
        // The merged row was read again from its file: the next filling has nothing to do.
        EXPECT_NE(Text("SELECT time_last_save FROM Preset_Id WHERE file_path = ?", {moved}), "0");
        EXPECT_EQ(mLog.Count("listed twice"), merged ? 1u : 0u);
        mLog.Clear();
    }
}

// Links never take the fill out of the folder it scans: a linked instrument,
// kind or bank folder is not entered, a linked file is read only when its
// target lies inside and is itself no hidden temporary file. A file reached
// through a link would otherwise be read and rewritten with the name and bank
// of wherever the link led.
TEST_F(PresetPopulationTest, LinksNeverLeadTheFillOutOfItsFolder)
{
    TemporaryFolder outside;
    // Preset files whose stored name and bank differ from their place: the
    // fill corrects (rewrites) any such file it reads.
    const auto writeStray = [](const std::string& path) {
        PresetData record;
        record.id.name = "Stored Name";
        record.id.bank = "Stored Bank";
        record.id.instrumentId = static_cast<int32_t>(kOwnId);
        record.parameters = {{"CUTOFF", 0.75F}};
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(PresetData::WritePresetFile(path, record)) << path;
        return TemporaryFolder::ReadFile(path);
    };
    const std::string foreign = outside.Path() + "/Theirs/Factory/Elsewhere/Foreign";
    const std::string foreignBytes = writeStray(foreign);
    const std::string own = mFolder.Path() + "/Orvex V3";
    const std::string temporary = own + "/Factory/Bank/.Lead.tmp";
    const std::string temporaryBytes = writeStray(temporary);
    const std::string loose = own + "/Loose";
    writeStray(loose);
    const std::string kept = WritePreset("Orvex V3", "Bank", "Kept");

    fs::create_directory_symlink(fs::path(foreign).parent_path(), own + "/Factory/Linked Bank");
    fs::create_directory_symlink(outside.Path() + "/Theirs/Factory", own + "/Linked Kind");
    fs::create_directory_symlink(outside.Path() + "/Theirs", mFolder.Path() + "/Linked Instrument");
    fs::create_symlink(foreign, own + "/Factory/Bank/Foreign Link");
    fs::create_symlink(temporary, own + "/Factory/Bank/Lead");
    fs::create_symlink(loose, own + "/Factory/Bank/Loose Link");

    Populate();
    EXPECT_EQ(TemporaryFolder::ReadFile(foreign), foreignBytes);
    EXPECT_EQ(TemporaryFolder::ReadFile(temporary), temporaryBytes);
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id WHERE file_path LIKE ?", {outside.Path() + "%"}), "0");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id WHERE file_path LIKE '%.Lead.tmp'"), "0");
    // A link whose target lies inside is still followed, stored (and judged)
    // under its target.
    EXPECT_EQ(Text("SELECT group_concat(file_path, '|') FROM (SELECT file_path FROM Preset_Id ORDER BY file_path)"),
              kept + "|" + Ondrel::NormalizePresetPath(loose, true));
}

// Factory presets of an instrument with a new name whose paths still use the
// old folder are marked; other banks, folders and instruments are not.
TEST_F(PresetPopulationTest, RenamedInstrumentsFactoryPresetsAreMarked)
{
    Ondrel::InstrumentCatalogueFixture catalogue;
    catalogue.SetRename("Old Orvex", "Orvex V3");
    catalogue.SetFactoryBanks(kOwnId, {"Factory", "Classics"});
    mModel.AddPacks({{"Factory", true}, {"Classics", true}, {"Mine", false}});
    AddRow("A", "Factory", true, kOwnId, "/x/preset/Old Orvex/Factory/Factory/A");
    AddRow("B", "Classics", true, kOwnId, "/x/preset/Old Orvex/Factory/Classics/B");
    AddRow("C", "Mine", false, kOwnId, "/x/preset/Old Orvex/Factory/Mine/C");
    AddRow("D", "Factory", true, kOwnId, "/x/preset/Orvex V3/Factory/Factory/D");
    AddRow("E", "Factory", true, 60, "/x/preset/Old Orvex/Factory/Factory/E");
    EXPECT_EQ(MarkRenamed(), (std::vector<std::string>{"A", "B"}));
}

// The shipped catalogue as the database mirrors it: names, aliases, versions, categories.
TEST_F(PresetPopulationTest, InstrumentRowsMirrorTheShippedCatalogue)
{
    WritePreset("Orvex V3", "Mine", "Own");
    WritePreset("Polyvane V", "Mine", "Host", 1700000000, "Bass", Ondrel::InstrumentCatalogue::kPolyvaneId);
    Populate();
    EXPECT_EQ(Text("SELECT name || '|' || display_name FROM Instruments WHERE key_id = 60"), "Polyvane|Multi");
    EXPECT_EQ(Text("SELECT name || '|' || display_name || '|' || version || '|' || category_id FROM Instruments "
                   "WHERE key_id = 5"),
              "Orvex|Orvex|3|1");
}

// The shipped rename of the host's older edition marks its factory presets filed under the old folder.
TEST_F(PresetPopulationTest, ShippedRenamesMarkTheHostsOlderFolder)
{
    mModel.AddPacks({{"Factory", true}, {"Mine", false}});
    constexpr uint32_t kHost = Ondrel::InstrumentCatalogue::kPolyvaneId;
    AddRow("Old", "Factory", true, kHost, "/x/preset/Polyvane 4/Factory/Factory/Old");
    AddRow("Own", "Mine", false, kHost, "/x/preset/Polyvane 4/Factory/Mine/Own");
    AddRow("Current", "Factory", true, kHost, "/x/preset/Polyvane V/Factory/Factory/Current");
    EXPECT_EQ(MarkRenamed(), (std::vector<std::string>{"Old"}));
}

} // namespace
