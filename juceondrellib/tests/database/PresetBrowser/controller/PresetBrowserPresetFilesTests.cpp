#include "PresetFilesFixture.h"

#include "Json/TagFile.h"
#include "PresetBrowser/database/recovery/PresetPopulation.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "PresetBrowser/controller/SelectedPresetsInfo.h"

#include <filesystem>
#include <functional>
#include <fstream>
#include <functional>
#include <set>

namespace {

namespace fs = std::filesystem;
using PresetFilesTesting::kOwnId;
using Ondrel::PresetData;
using Ondrel::PresetDataId;
using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::PresetPopulation;
using Ondrel::JuceOndrelLib::SelectedPresetsInfo;
using Ondrel::JuceOndrelLib::TagFile;

class PresetBrowserPresetFilesTest : public PresetFilesTesting::PresetFilesFixture {
protected:
    // No preset and no file of the banks the follow tables use.
    void StartOver()
    {
        for (const char* bank : {"Bank", "Other"}) {
            std::error_code ignored;
            fs::remove_all(UserFolder(bank), ignored);
        }
        ASSERT_EQ(mBrowser.GetModel().GetDatabase().execute("DELETE FROM Preset_Id"), 0);
    }
};

TEST_F(PresetBrowserPresetFilesTest, ANewNameRenamesTheFileInItsFolder)
{
    const std::string path = WritePreset("Alpha");
    const std::string key = KeyOf(path);
    SelectedPresetsInfo info;
    info.name = "Renamed";
    ASSERT_TRUE(mBrowser.UpdatePresetFileFromInfo(info, key, false));
    const std::string renamed = UserFolder("Bank") + "/Renamed";
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(FileIdentity(renamed).name, "Renamed");
    EXPECT_EQ(Column(key, "file_path"), Ondrel::NormalizePresetPath(renamed, true));
    EXPECT_EQ(Column(key, "name"), "Renamed");
}

TEST_F(PresetBrowserPresetFilesTest, AnotherBankMovesTheFileAndItsTagEntries)
{
    const std::string path = WritePreset("Alpha");
    const std::string key = KeyOf(path);
    TagFile("Red", mBrowser);
    mBrowser.GetTagsController().AddPresetsToTag({path}, "Red");
    SelectedPresetsInfo info;
    info.packName = "Other";
    info.packKey = std::to_string(mBrowser.GetModel().GetOrAddPack("Other", false));
    ASSERT_TRUE(mBrowser.UpdatePresetFileFromInfo(info, key, false));

    const std::string moved = Ondrel::NormalizePresetPath(UserFolder("Other") + "/Alpha", true);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(FileIdentity(moved).bank, "Other");
    EXPECT_EQ(Column(key, "file_path"), moved);
    EXPECT_EQ(mBrowser.GetModel().GetPresetTags(moved), (std::vector<std::string>{"Red"}));
    const TagFile tag("Red", mBrowser);
    ASSERT_EQ(tag.Data().presets.size(), 1U);
    EXPECT_EQ(tag.Data().presets[0].path, mBrowser.GetModel().ToStoredPresetPath(moved, true));
}

TEST_F(PresetBrowserPresetFilesTest, APlaylistPresetIsRewrittenInPlaceAndStaysHidden)
{
    const std::string path = WritePreset("Copy", "Bank", 3);
    const std::string key = KeyOf(path);
    SelectedPresetsInfo info;
    info.packName = "Other";
    info.packKey = std::to_string(mBrowser.GetModel().GetOrAddPack("Other", false));
    ASSERT_TRUE(mBrowser.UpdatePresetFileFromInfo(info, key, false));
    EXPECT_EQ(FileIdentity(path).bank, "Other");
    EXPECT_FALSE(fs::exists(UserFolder("Other")));
    EXPECT_EQ(Column(key, "file_path"), path);
    EXPECT_EQ(Column(key, "hide_in_browser"), "1");
}

TEST_F(PresetBrowserPresetFilesTest, EmptyFieldsKeepEachPresetsValueOnlyInAMultipleSelection)
{
    struct Case {
        int selectedRows;
        bool artistCleared;
        const char* comment;
        const char* artist;
        const char* artistKey; // "" for any
    };
    const Case cases[] = {
        {2, false, "comment of P0", "Artist", ""}, // several rows: the presets' own values stay
        {1, false, "", "", "0"},                   // one row: the empty texts clear them
        {2, true, "comment of P2", "", "0"},       // cleared whatever the text holds
    };
    mBrowser.setBrowserComponent(&mPage);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string key = KeyOf(WritePreset("P" + std::to_string(i)));
        mPage.selectedCount = c.selectedRows;
        SelectedPresetsInfo info;
        info.artist = c.artistCleared ? "Ignored" : "";
        info.artistCleared = c.artistCleared;
        ASSERT_TRUE(mBrowser.UpdatePresetFileFromInfo(info, key, false));
        EXPECT_EQ(Column(key, "comment"), c.comment) << i;
        EXPECT_EQ(ArtistOf(key), c.artist) << i;
        if (*c.artistKey != '\0') {
            EXPECT_EQ(Column(key, "artist"), c.artistKey) << i;
        }
        EXPECT_EQ(Column(key, "type_v2"), mBrowser.GetModel().GetTypeV2Key("Bass")) << i;
    }
}

TEST_F(PresetBrowserPresetFilesTest, TheCurrentPresetFollowsItsNewPath)
{
    const std::string path = WritePreset("Alpha");
    const std::string key = KeyOf(path);
    mBrowser.setBrowserComponent(&mPage);
    mBrowser.GetModel().SetCurrentPreset(FileIdentity(path), path, 0);
    SelectedPresetsInfo info;
    info.name = "Beta";
    info.packName = "Other";
    info.packKey = std::to_string(mBrowser.GetModel().GetOrAddPack("Other", false));
    ASSERT_TRUE(mBrowser.UpdatePresetFileFromInfo(info, key, false));
    const std::string moved = Ondrel::NormalizePresetPath(UserFolder("Other") + "/Beta", true);
    EXPECT_EQ(mBrowser.GetModel().GetCurrentPresetPath(), moved);
    EXPECT_EQ(mBrowser.GetModel().GetCurrentPreset().name, "Beta");
    EXPECT_EQ(mManager.GetCurrentPreset().id.name, "Beta");
    EXPECT_EQ(mManager.GetCurrentPreset().id.bank, "Other");
    EXPECT_FALSE(fs::exists(UserFolder("Bank") + "/Beta"));
}

// Another instance on the same file changes the row of the preset on the panel: at this instance's
// next refresh the panel names the preset where its row is now, so that it is lit there and its next
// save goes there. A key a deleted row freed and another preset took since is not followed, nor a key
// once its preset went.
TEST_F(PresetBrowserPresetFilesTest, ThePresetOnThePanelFollowsItsRowChangedByAnotherInstance)
{
    mBrowser.setBrowserComponent(&mPage);
    mBrowser.FinishInitialization();
    // The other instance's edit as its information panel makes it: the stored fields, some changed.
    const auto edit = [](const std::string& name, const std::string& bank) {
        return [name, bank](PresetBrowserController& other, const std::string& key, const std::string&) {
            SelectedPresetsInfo info(std::stoi(key), other);
            info.name = name;
            info.packName = bank;
            info.packKey.clear();
            ASSERT_TRUE(other.UpdatePresetFileFromInfo(info, key, false));
        };
    };
    // Deleted, then another preset (another sound, or the same one under another name) saved on its key.
    const auto replace = [this](float cutoff, bool lookBetween) {
        return [this, cutoff, lookBetween](PresetBrowserController& other, const std::string& key,
                                           const std::string& path) {
            PresetData record;
            ASSERT_TRUE(PresetData::ReadPresetFile(path, record, Ondrel::kReadPlain));
            ASSERT_TRUE(other.DeletePreset(key, path)) << other.GetLastDeleteFailure();
            if (lookBetween)
                mBrowser.UpdateSmartFilledControllers(0);
            record.id.name = "Stranger";
            record.id.bank = "Bank";
            record.parameters["CUTOFF"] = cutoff;
            const std::string stranger = UserFolder("Bank") + "/Stranger";
            fs::remove(stranger);
            ASSERT_TRUE(PresetData::WritePresetFile(stranger, record));
            ASSERT_TRUE(other.UpdatePresetInDatabase(record.id, stranger, 0, true));
            ASSERT_EQ(other.GetModel().GetPresetKeyFromPath(Ondrel::NormalizePresetPath(stranger, true)), key)
                << "the new preset did not take the freed key";
        };
    };
    struct Case {
        const char* what;
        std::function<void(PresetBrowserController&, const std::string&, const std::string&)> elsewhere;
        // Where the panel's preset is then (empty: where it was).
        std::string name;
        std::string bank;
        // The page closed as this instance looks.
        bool pageClosed = false;
        // A load of the preset under way as it moved: it ends once this instance looked.
        bool loading = false;
    };
    const Case cases[] = {
        {"renamed", edit("Beta", "Bank"), "Beta", "Bank"},
        {"renamed, the page closed", edit("Beta", "Bank"), "Beta", "Bank", true},
        {"moved as it loads", edit("Alpha", "Other"), "Alpha", "Other", false, true},
        {"moved", edit("Alpha", "Other"), "Alpha", "Other"},
        {"renamed and moved", edit("Beta", "Other"), "Beta", "Other"},
        {"its key taken by another sound", replace(0.9F, false), "", ""},
        {"its key taken by its sound once it went", replace(0.5F, true), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StartOver());
        // Loaded as the panel loads it: its sound and its file.
        const std::string path = WritePreset("Alpha");
        const std::string key = KeyOf(path);
        PresetData loaded;
        ASSERT_TRUE(PresetData::ReadPresetFile(path, loaded, Ondrel::kReadPlain));
        mManager.SetCurrentPreset(loaded, path, 0);
        mBrowser.GetModel().SetCurrentPreset(loaded.id, path, -1);
        mBrowser.UpdateSmartFilledControllers(0);
        {
            PresetBrowserController other(mFolder.Path() + "/db.db3", {"Orvex V3"});
            other.Initialize(false, false, false);
            c.elsewhere(other, key, path);
        }
        if (HasFatalFailure())
            return;
        if (c.pageClosed)
            mBrowser.ClearBrowserComponent();
        if (c.loading)
            mManager.GetCurrentPreset().id.name = "Neighbour";
        mBrowser.UpdateSmartFilledControllers(0);
        mBrowser.setBrowserComponent(&mPage);
        if (c.loading) {
            mManager.SetCurrentPreset(loaded, path, 0);
            mBrowser.NotifyPresetLoaded(0);
        }
        const bool follows = !c.name.empty();
        const std::string now =
            follows ? Ondrel::NormalizePresetPath(UserFolder(c.bank) + "/" + c.name, true) : path;
        EXPECT_EQ(mBrowser.GetModel().GetCurrentPresetPath(), now);
        EXPECT_EQ(mBrowser.GetModel().GetCurrentPreset().name, follows ? c.name : "Alpha");
        EXPECT_EQ(mManager.GetCurrentPreset().id.name, follows ? c.name : "Alpha");
        EXPECT_EQ(mManager.GetCurrentPreset().id.bank, follows ? c.bank : "Bank");
        // The next save's file.
        EXPECT_EQ(Ondrel::NormalizePresetPath(mBrowser.GetPresetFilePath(mManager.GetCurrentPreset().id), true), now);
    }
}

// Another instance's filling on the same data folder meets a rename, a move or a copy to a bank of
// this one at each of its steps: its rows looked at before and its folders read after; its files
// read (one changed on disk since its row) before and written after; its whole filling once the new
// file is there and not recorded yet, or once the row names it and the old file is not removed yet.
// The edit is answered done and a renamed or moved preset keeps its row (its key) at its new place;
// then and after the next start each file is listed once, under its own folder's bank, and no row
// lacks its file.
TEST_F(PresetBrowserPresetFilesTest, AnotherInstancesFillingAtEachStepOfARenameMoveOrCopyListsEachPresetOnceInItsBank)
{
    struct Edit {
        const char* what;
        const char* name; // empty: the name stays
        const char* bank;
        bool copy = false;
    };
    const Edit edits[] = {{"rename", "Renamed", "Bank"},
                          {"move", "", "Other"},
                          {"rename and move", "Renamed", "Other"},
                          {"copy", "", "Other", true}};
    enum class Moment { kRowsBefore, kFilesReadBefore, kWritten, kRecorded };
    const std::pair<Moment, const char*> moments[] = {
        {Moment::kRowsBefore, "its rows looked at before, its folders read after"},
        {Moment::kFilesReadBefore, "its files read before, written after"},
        {Moment::kWritten, "its whole filling once the new file is written"},
        {Moment::kRecorded, "its whole filling once the row is recorded"}};
    Database& database = mBrowser.GetModel().GetDatabase();
    PresetPopulation::Settings settings;
    settings.dataRoot = mFolder.Path();
    settings.ownInstrumentName = "Orvex V3";
    settings.instrumentId = static_cast<uint32_t>(kOwnId);
    // "key path bank missing" of each row, and "bank/name" of each file.
    const auto rows = [&database] {
        return BrowserControllerTesting::RowsOf(database,
                                                "SELECT pi.key_id, pi.file_path, COALESCE(p.name, ''), pi.missing FROM "
                                                "Preset_Id pi LEFT JOIN Packs p ON p.key_id = pi.pack");
    };
    const auto expectEachFileOnceInItsBank = [&](const char* when) {
        SCOPED_TRACE(when);
        std::multiset<std::string> listed, files;
        for (const auto& row : rows()) {
            const fs::path path(row[1]);
            EXPECT_TRUE(fs::exists(path)) << row[1] << " is listed without its file";
            EXPECT_EQ(row[3], "0") << row[1] << " is listed as missing";
            EXPECT_EQ(row[2], path.parent_path().filename().string()) << row[1] << " is filed under another bank";
            listed.insert(path.parent_path().filename().string() + "/" + path.filename().string());
        }
        for (const auto& bank : fs::directory_iterator(mFolder.Path() + "/Orvex V3/User")) {
            for (const auto& file : fs::directory_iterator(bank.path()))
                files.insert(bank.path().filename().string() + "/" + file.path().filename().string());
        }
        EXPECT_EQ(listed, files);
    };
    for (const Edit& edit : edits) {
        for (const auto& [moment, momentText] : moments) {
            if (edit.copy && moment == Moment::kRecorded)
                continue; // a copy removes no old file
            SCOPED_TRACE(std::string(edit.what) + ", the other instance's filling: " + momentText);
            std::error_code ignored;
            fs::remove_all(mFolder.Path() + "/Orvex V3/User", ignored);
            ASSERT_EQ(database.execute("DELETE FROM Preset_Id"), 0);
            for (const char* name : {"Alpha", "Beta", "Gamma"})
                WritePreset(name);
            // The edited preset: the first file a scan of its bank reads.
            const std::string path = Ondrel::NormalizePresetPath(
                fs::directory_iterator(UserFolder("Bank"))->path().string(), true);
            const std::string key = KeyOf(path);
            const std::string name = *edit.name != '\0' ? edit.name : fs::path(path).filename().string();
            const std::string target = Ondrel::NormalizePresetPath(UserFolder(edit.bank), true) + "/" + name;
            // Files written since their rows (another instance's saves): a filling reads them again.
            if (moment == Moment::kFilesReadBefore) {
                ASSERT_EQ(database.execute("UPDATE Preset_Id SET time_last_save = '1'"), 0);
            }

            PresetBrowserController other(mFolder.Path() + "/db.db3", {"Orvex V3"});
            other.Initialize(false, false, false);
            PresetPopulation filling(other.GetModel(), settings, mStop);
            SelectedPresetsInfo info;
            info.name = edit.name;
            if (std::string(edit.bank) != "Bank") {
                info.packName = edit.bank;
                info.packKey = std::to_string(mBrowser.GetModel().GetOrAddPack(edit.bank, false));
            }
            bool done = false;
            const auto renameOrMove = [&] {
                try {
                    done = edit.copy ? mBrowser.CopyPresetsToBank(edit.bank, {path})
                                     : mBrowser.UpdatePresetFileFromInfo(info, key, false);
                } catch (const std::exception& failure) {
                    ADD_FAILURE() << "answered: " << failure.what();
                }
            };
            if (moment == Moment::kRowsBefore) {
                PresetPopulation::Snapshot snapshot;
                filling.FillSnapshot(snapshot);
                renameOrMove();
                filling.ProcessPresetsFiles(mFolder.Path() + "/Orvex V3", snapshot, "", false);
            } else if (moment == Moment::kFilesReadBefore) {
                int files = 0;
                filling.SetFileHook([&](const std::atomic<bool>&) {
                    if (++files == 2)
                        renameOrMove();
                });
                filling.Run();
                ASSERT_GE(files, 2);
            } else {
                const std::string step = moment == Moment::kWritten ? "written" : "recorded";
                int met = 0;
                mBrowser.SetFileEditStepHook([&](const std::string& now) {
                    if (now == step && ++met == 1)
                        filling.Run();
                });
                renameOrMove();
                mBrowser.SetFileEditStepHook({});
                EXPECT_EQ(met, 1);
            }
            EXPECT_TRUE(done);
            EXPECT_EQ(fs::exists(path), edit.copy);
            if (!edit.copy) {
                EXPECT_EQ(KeyOf(target), key) << "the preset did not keep its row";
            }
            expectEachFileOnceInItsBank("as the edit and the filling end");
            {
                PresetBrowserController next(mFolder.Path() + "/db.db3", nullptr, {"Orvex V3"});
                next.Initialize(true, false, false);
            }
            expectEachFileOnceInItsBank("after the next start");
            EXPECT_EQ(KeyOf(target).empty(), false);
            if (!edit.copy) {
                EXPECT_EQ(KeyOf(target), key) << "the next start did not keep its row";
            }
        }
    }
}

// Another instance renames the preset that plays, then moves it to another bank, then back, each
// change landing at one moment of this instance's looks at the file: before a refresh, between the
// list's read and the page's reselection of the row that plays, after a list read that came before
// the follow (a filter picked, the list reselected by its path, a load ended), with the page shown or
// closed and a load under way. After the next refresh this instance names the preset where its row
// is, lit there, and its next save goes there.
TEST_F(PresetBrowserPresetFilesTest, ThePresetThatPlaysFollowsAnotherInstanceWhateverMomentItsChangeLands)
{
    mBrowser.FinishInitialization();
    mPage.reselecting = &mBrowser;
    enum class Moment { kBeforeRefresh, kBeforeReselection, kBeforeSelectionByPath, kBeforeLoadEnds };
    struct Case {
        const char* what;
        Moment moment;
        bool pageClosed = false;
        bool loading = false;
    };
    const Case cases[] = {
        {"before a refresh", Moment::kBeforeRefresh},
        {"before a refresh, the page closed", Moment::kBeforeRefresh, true},
        {"before a refresh, a load under way", Moment::kBeforeRefresh, false, true},
        {"between the list's read and its reselection", Moment::kBeforeReselection},
        {"between the list's read and its reselection, a load under way", Moment::kBeforeReselection, false, true},
        {"before a list read the list reselects by path", Moment::kBeforeSelectionByPath},
        {"before a list read the list reselects by path, the page closed", Moment::kBeforeSelectionByPath, true},
        {"before a list read a load ends on", Moment::kBeforeLoadEnds},
        {"before a list read a load ends on, the page closed", Moment::kBeforeLoadEnds, true},
    };
    // Where the preset goes, one change after the other, as another instance's panel edits it.
    const std::pair<const char*, const char*> places[] = {{"Far", "Bank"}, {"Far", "Other"}, {"Far", "Bank"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StartOver());
        WritePreset("Neighbour");
        const std::string path = WritePreset("Alpha");
        const std::string key = KeyOf(path);
        PresetData loaded;
        ASSERT_TRUE(PresetData::ReadPresetFile(path, loaded, Ondrel::kReadPlain));
        // Loaded from its row, as a click loads it.
        mBrowser.setBrowserComponent(&mPage);
        mManager.SetCurrentPreset(loaded, path, 0);
        mBrowser.filterPresetList(true, true);
        ASSERT_EQ(mBrowser.GetModel().GetCurrentPresetPath(), path);
        for (const auto& [name, bank] : places) {
            SCOPED_TRACE(std::string(name) + " in " + bank);
            const auto elsewhere = [&, name = std::string(name), bank = std::string(bank)] {
                PresetBrowserController other(mFolder.Path() + "/db.db3", {"Orvex V3"});
                other.Initialize(false, false, false);
                SelectedPresetsInfo info(std::stoi(key), other);
                info.name = name;
                info.packName = bank;
                info.packKey.clear();
                ASSERT_TRUE(other.UpdatePresetFileFromInfo(info, key, false));
            };
            if (c.pageClosed)
                mBrowser.ClearBrowserComponent();
            const PresetData playing = mManager.GetCurrentPreset();
            const std::string from = mBrowser.GetPresetFilePath(playing.id);
            if (c.loading)
                mManager.GetCurrentPreset().id.name = "Neighbour";
            switch (c.moment) {
            case Moment::kBeforeRefresh:
                elsewhere();
                break;
            case Moment::kBeforeReselection:
                mPage.onRefresh = elsewhere;
                mBrowser.filterPresetList(true, true);
                break;
            case Moment::kBeforeSelectionByPath:
                elsewhere();
                mBrowser.filterPresetList(true, true);
                mBrowser.SelectPresetByPath(mBrowser.GetModel().GetCurrentPresetPath());
                break;
            case Moment::kBeforeLoadEnds:
                elsewhere();
                mBrowser.filterPresetList(true, true);
                mManager.SetCurrentPreset(playing, from, 0);
                mBrowser.NotifyPresetLoaded(0);
                break;
            }
            if (HasFatalFailure())
                return;
            // The timer's look at the file.
            mBrowser.UpdateSmartFilledControllers(0);
            mBrowser.setBrowserComponent(&mPage);
            if (c.loading) {
                mManager.SetCurrentPreset(playing, from, 0);
                mBrowser.NotifyPresetLoaded(0);
            }
            const std::string now = Ondrel::NormalizePresetPath(UserFolder(bank) + "/" + name, true);
            EXPECT_EQ(mBrowser.GetModel().GetCurrentPresetPath(), now);
            EXPECT_EQ(mBrowser.GetModel().GetCurrentPreset().bank, bank);
            EXPECT_EQ(mManager.GetCurrentPreset().id.name, name);
            EXPECT_EQ(mManager.GetCurrentPreset().id.bank, bank);
            // Lit in the list the page shows.
            mBrowser.filterPresetList(true, true);
            const int row = mBrowser.GetModel().GetCurrentRow();
            EXPECT_EQ(row < 0 ? std::string() : mBrowser.GetModel().ResultRows()[static_cast<size_t>(row)].filePath, now)
                << "the row that plays is not lit";
            // The next save's file.
            EXPECT_EQ(Ondrel::NormalizePresetPath(mBrowser.GetPresetFilePath(mManager.GetCurrentPreset().id), true), now);
        }
    }
}

TEST_F(PresetBrowserPresetFilesTest, AnUnreadableFileOrABadKeyChangesNothing)
{
    const std::string path = WritePreset("Broken");
    const std::string key = KeyOf(path);
    std::ofstream(path, std::ios::trunc) << "not a preset";
    SelectedPresetsInfo info;
    info.name = "Renamed";
    EXPECT_FALSE(mBrowser.UpdatePresetFileFromInfo(info, key, false));
    EXPECT_TRUE(LogHas("Error Can't read preset File " + path));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(fs::exists(UserFolder("Bank") + "/Renamed"));
    EXPECT_EQ(Column(key, "name"), "Broken");
    for (const char* bad : {"1 OR 1=1", "", "x1", "-1"})
        EXPECT_THROW(mBrowser.UpdatePresetFileFromInfo(info, bad, false), std::invalid_argument) << bad;
}

// A rename or a move onto another preset's file would replace that preset:
// refused before anything changed.
TEST_F(PresetBrowserPresetFilesTest, AnotherPresetsFileIsNeverOverwritten)
{
    const std::string alpha = WritePreset("Alpha");
    const std::string beta = WritePreset("Beta");
    const std::string other = WritePreset("Alpha", "Other");
    const std::string key = KeyOf(alpha);
    const auto unchanged = [&] {
        EXPECT_EQ(FileIdentity(alpha).name, "Alpha");
        EXPECT_EQ(FileIdentity(beta).name, "Beta");
        EXPECT_EQ(FileIdentity(other).bank, "Other");
        EXPECT_EQ(FileIdentity(other).comment, "comment of Alpha");
        EXPECT_EQ(Column(key, "file_path"), alpha);
        EXPECT_EQ(Column(KeyOf(other), "file_path"), other);
    };
    SelectedPresetsInfo rename;
    rename.name = "Beta";
    rename.comment = "new comment";
    EXPECT_THROW(mBrowser.UpdatePresetFileFromInfo(rename, key, false), std::runtime_error);
    unchanged();
    EXPECT_EQ(Column(key, "comment"), "comment of Alpha");

    SelectedPresetsInfo move;
    move.packName = "Other";
    move.packKey = std::to_string(mBrowser.GetModel().GetOrAddPack("Other", false));
    EXPECT_THROW(mBrowser.UpdatePresetFileFromInfo(move, key, false), std::runtime_error);
    unchanged();
}

// A row that still names the data folder's old place (its rows not moved yet: the disk failed the
// start's move) is neither renamed nor moved there: the old place and the row stay as they were.
TEST_F(PresetBrowserPresetFilesTest, APresetWhoseRowNamesTheFoldersOldPlaceIsNotChangedThere)
{
    TemporaryFolder oldPlace;
    const std::string path = WritePreset("Alpha");
    const std::string key = KeyOf(path);
    const std::string oldPath = oldPlace.Path() + "/Orvex V3/User/Bank/Alpha";
    fs::create_directories(fs::path(oldPath).parent_path());
    fs::copy_file(path, oldPath);
    ASSERT_EQ(mBrowser.GetModel().GetDatabase().execute("UPDATE Preset_Id SET file_path = ? WHERE key_id = ?",
                                                        {oldPath, Ondrel::JuceOndrelLib::SqlValue::Key(key)}),
              0);
    SelectedPresetsInfo rename;
    rename.name = "Renamed";
    SelectedPresetsInfo move;
    move.packName = "Other";
    move.packKey = std::to_string(mBrowser.GetModel().GetOrAddPack("Other", false));
    for (const SelectedPresetsInfo& edit : {rename, move}) {
        SCOPED_TRACE(edit.name.empty() ? "move" : "rename");
        EXPECT_THROW(mBrowser.UpdatePresetFileFromInfo(edit, key, false), std::runtime_error);
        std::set<std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator(oldPlace.Path()))
            left.insert(entry.path().string());
        EXPECT_EQ(left, (std::set<std::string>{oldPlace.Path() + "/Orvex V3", oldPlace.Path() + "/Orvex V3/User",
                                               oldPlace.Path() + "/Orvex V3/User/Bank", oldPath}));
        EXPECT_EQ(FileIdentity(oldPath).name, "Alpha");
        EXPECT_TRUE(fs::exists(path));
        EXPECT_FALSE(fs::exists(UserFolder("Bank") + "/Renamed"));
        EXPECT_FALSE(fs::exists(UserFolder("Other") + "/Alpha"));
        EXPECT_EQ(Column(key, "file_path"), oldPath);
        EXPECT_EQ(Column(key, "name"), "Alpha");
    }
}

TEST_F(PresetBrowserPresetFilesTest, AFailedInsertLogsAndRollsBack)
{
    // A hostile variation row whose key does not fit: reading it throws.
    mBrowser.GetModel().GetDatabase().execute("UPDATE Variations SET key_id = 99999999999 WHERE instrument_id = ?",
                                              {static_cast<int64_t>(kOwnId)});
    PresetDataId identity;
    identity.name = "Unknown Name";
    identity.bank = "Bank";
    identity.instrumentId = kOwnId;
    Ondrel::JuceOndrelLib::PresetBrowserModel::LookupTables lookups;
    // The bank's row is known (a row under no bank is never written).
    lookups.packs[{"Bank", false}] = mBrowser.GetModel().GetOrAddPack("Bank", false);
    PresetPopulation population(mBrowser.GetModel(), {}, mStop);
    const int before = mBrowser.CountPresets();
    EXPECT_EQ(population.AddPresetFromFile(identity, mFolder.Path() + "/x", lookups, 1, false), -1);
    EXPECT_TRUE(LogHas("Error on addPresetFromFile " + identity.ToLogString()));
    EXPECT_EQ(mBrowser.CountPresets(), before);
    EXPECT_FALSE(mBrowser.GetModel().GetDatabase().InTransaction());

    // An unknown name gets key 0 and the row is written; a bank without its row gets none.
    lookups.packs.clear();
    EXPECT_EQ(population.AddPresetFromFile(identity, mFolder.Path() + "/x", lookups, 1, false), 0);
    EXPECT_EQ(mBrowser.CountPresets(), before);
    lookups.packs[{"Bank", false}] = mBrowser.GetModel().GetOrAddPack("Bank", false);
    mBrowser.GetModel().GetDatabase().execute("UPDATE Variations SET key_id = 2 WHERE key_id = 99999999999");
    EXPECT_GT(population.AddPresetFromFile(identity, mFolder.Path() + "/x", lookups, 1, false), 0);
    EXPECT_EQ(lookups.soundDesigners.at(""), 0);
    EXPECT_EQ(mBrowser.CountPresets(), before + 1);
}

// A filling batch reads the rows a file names (its bank, designer, type, subtype) after writing
// them: one that reads as missing is a look-up that failed. No row is filed under key 0 (the list
// could not show it) and the row already there stays as it was; the next filling reads the file again.
TEST_F(PresetBrowserPresetFilesTest, AFillingWhoseLookUpFailedFilesNoRowUnderNoDesignerTypeOrBank)
{
    const std::string path = WritePreset("Alpha");
    const std::string key = KeyOf(path);
    PresetDataId identity = FileIdentity(path);
    identity.comment = "changed";
    const struct {
        const char* lost;
        std::function<void(Ondrel::JuceOndrelLib::PresetBrowserModel::LookupTables&)> lose;
    } cases[] = {
        {"the bank", [](auto& lookups) { lookups.packs.clear(); }},
        {"the designer", [](auto& lookups) { lookups.soundDesigners.clear(); }},
        {"the type", [](auto& lookups) { lookups.typesV2.clear(); }},
        {"the subtype", [](auto& lookups) { lookups.subtypesV2.clear(); }},
    };
    for (const auto& [lost, lose] : cases) {
        SCOPED_TRACE(lost);
        Ondrel::JuceOndrelLib::PresetBrowserModel::LookupTables lookups;
        mBrowser.GetModel().LoadLookupTables(lookups);
        lose(lookups);
        PresetPopulation population(mBrowser.GetModel(), {}, mStop);
        const int before = mBrowser.CountPresets();
        population.UpdatePresetFromFile(identity, key, lookups, 1, false);
        for (const char* column : {"pack", "sound_designer", "type_v2", "subtype_v2"})
            EXPECT_NE(Column(key, column), "0") << column;
        EXPECT_EQ(Column(key, "comment"), "comment of Alpha");
        EXPECT_EQ(population.AddPresetFromFile(identity, UserFolder("Bank") + "/Beta", lookups, 1, false), 0);
        EXPECT_EQ(mBrowser.CountPresets(), before);
    }
}

TEST_F(PresetBrowserPresetFilesTest, AStoredPresetGetsItsRowAndCharacteristics)
{
    PresetDataId identity;
    identity.name = "Saved";
    identity.bank = "Bank";
    identity.instrumentId = kOwnId;
    identity.type = "Pad";
    identity.subtype = "Sub";
    identity.soundDesigner = "Designer";
    identity.characteristics = {{"Mood", {"Dark", "Warm"}}};
    const std::string path = UserFolder("Bank") + "/Saved";
    fs::create_directories(UserFolder("Bank"));
    std::ofstream(path) << "x";
    mBrowser.UpdatePresetInDatabase(identity, path, 0, true);
    const std::string key = KeyOf(Ondrel::NormalizePresetPath(path, true));
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(Column(key, "time_last_save"), std::to_string(PresetPopulation::ModificationTime(path)));
    EXPECT_EQ(mBrowser.GetPresetIdentityByKey(key).characteristics, identity.characteristics);

    // Saved again: the same row, its characteristics replaced.
    identity.characteristics = {{"Mood", {"Bright"}}};
    mBrowser.UpdatePresetInDatabase(identity, path, 1700000000, true);
    EXPECT_EQ(KeyOf(Ondrel::NormalizePresetPath(path, true)), key);
    EXPECT_EQ(Column(key, "time_last_save"), "1700000000");
    EXPECT_EQ(mBrowser.GetPresetIdentityByKey(key).characteristics, identity.characteristics);
    EXPECT_EQ(mBrowser.CountPresets(), 1);
}

// A rename cut short at each of its steps, by many presets at once (a failing disk under several
// instances): its old file left after its row went in, or its new file left before its row could
// go in. The next start keeps one file of each, the one its rename settled on, however many were
// left, and lists it once.
TEST_F(PresetBrowserPresetFilesTest, RenamesCutShortInTheirThousandsLeaveEachPresetOnceAtTheNextStart)
{
    struct Case {
        const char* bank;
        const char* step; // what the cut-short rename left
        bool rowWentIn;   // its new file's row was recorded: the new file stays, else the old one
    };
    const std::vector<Case> cases{{"Recorded", "the old file, its row renamed", true},
                                  {"Unrecorded", "the new file, its row not renamed", false}};
    constexpr int kRenames = 1100; // more than a start reads at once
    const std::string model = WritePreset("Model");
    Database& database = mBrowser.GetModel().GetDatabase();
    ASSERT_EQ(database.execute("BEGIN IMMEDIATE"), 0);
    for (const Case& row : cases) {
        const fs::path folder = fs::canonical(fs::path(UserFolder("Bank"))).parent_path() / row.bank;
        fs::create_directories(folder);
        for (int index = 0; index < kRenames; ++index) {
            const std::string old = (folder / ("Old" + std::to_string(index))).string();
            const std::string renamed = (folder / ("New" + std::to_string(index))).string();
            fs::copy_file(model, old);
            fs::copy_file(model, renamed);
            const std::string mark = row.rowWentIn ? "Superseded:" + old : "Superseding:" + renamed;
            ASSERT_EQ(database.execute("INSERT INTO Status (name, value, timestamp) VALUES (?, ?, '0')",
                                       {mark, row.rowWentIn ? renamed : old}),
                      0);
        }
    }
    ASSERT_EQ(database.execute("COMMIT"), 0);

    PresetBrowserController next(mFolder.Path() + "/db.db3", nullptr, {"Orvex V3"});
    next.Initialize(true, false, false);
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.step) + " left by " + std::to_string(kRenames) + " renames");
        size_t kept = 0, leftovers = 0;
        for (const auto& entry : fs::directory_iterator(UserFolder(row.bank)))
            ++(entry.path().filename().string().rfind(row.rowWentIn ? "New" : "Old", 0) == 0 ? kept : leftovers);
        EXPECT_EQ(kept, static_cast<size_t>(kRenames));
        EXPECT_EQ(leftovers, 0u);
        EXPECT_EQ(next.GetPresetsByTypesAndPacks(2, row.bank, 1, "", kOwnId, "", {}, false).size(),
                  static_cast<size_t>(kRenames));
    }
}

} // namespace
