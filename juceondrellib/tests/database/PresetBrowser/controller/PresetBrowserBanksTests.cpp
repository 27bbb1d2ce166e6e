#include "BrowserControllerFixture.h"

#include "Catalogue/InstrumentCatalogueFixture.h"
#include "Preset/archive/PresetArchiveTransfer.h"
#include "PresetBrowser/database/recovery/PresetPopulation.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "PresetBrowser/controller/SelectedPresetsInfo.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using BrowserControllerTesting::FakePage;
using BrowserControllerTesting::RecordingPresetManager;
using Ondrel::InstrumentCatalogue;
using Ondrel::PresetData;
using Ondrel::PresetDataId;
using Ondrel::JuceOndrelLib::Database;
using Ondrel::PresetArchiveTransfer;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::PresetPopulation;

constexpr uint32_t kOwnId = InstrumentCatalogue::kOwnInstrumentId;
// Another instrument of the catalogue whose presets share the banks.
constexpr uint32_t kOtherId = 7;

// A data root one level below the temporary folder, so that the banks'
// shared folders (beside the data root) stay inside it too.
class PresetBrowserBanksTest : public ::testing::Test {
protected:
    PresetBrowserBanksTest()
        : mRoot(mFolder.Path() + "/data"), mBrowser(MakeRoot(mRoot) + "/db.db3", &mManager, {"Orvex V3"})
    {
        mBrowser.Initialize(false, false, false);
        mBrowser.GetModel().AddInstruments({kOwnId, kOtherId});
        PresetArchiveTransfer::SetPacksImagesFolder(mFolder.Path() + "/packs");
        fs::create_directories(mFolder.Path() + "/packs");
        mLog.Clear();
    }
    ~PresetBrowserBanksTest() override { PresetArchiveTransfer::SetPacksImagesFolder(""); }
    static std::string MakeRoot(const std::string& root)
    {
        fs::create_directories(root);
        return root;
    }

    std::string Folder(uint32_t instrument, bool factory, const std::string& bank) const
    {
        return mRoot + "/" + InstrumentCatalogue::GetFullName(instrument, true) + (factory ? "/Factory/" : "/User/") +
               bank;
    }
    // A preset file with its row; its stored path.
    std::string WritePreset(const std::string& name, const std::string& bank, bool factory = false,
                            uint32_t instrument = kOwnId, const std::string& comment = "")
    {
        const std::string path = Folder(instrument, factory, bank) + "/" + name;
        BrowserControllerTesting::WriteBassPreset(mBrowser, path, name, bank, factory, instrument, comment);
        return Ondrel::NormalizePresetPath(path, true);
    }
    std::string Text(const std::string& sql, const Ondrel::JuceOndrelLib::SqlValues& values = {})
    {
        std::string text;
        mBrowser.GetModel().GetDatabase().execute(sql, values, Database::RowToText, &text);
        return text;
    }
    std::string PackRows(const std::string& name)
    {
        return Text("SELECT COUNT(*) FROM Packs WHERE name = ?", {name});
    }
    std::string RowsWithPath(const std::string& path)
    {
        return Text("SELECT COUNT(*) FROM Preset_Id WHERE file_path = ?", {path});
    }
    void Populate()
    {
        PresetPopulation::Settings settings;
        settings.dataRoot = mRoot;
        settings.ownInstrumentName = "Orvex V3";
        settings.instrumentId = kOwnId;
        PresetPopulation population(mBrowser.GetModel(), settings, mStop);
        population.Run();
    }
    static void Touch(const std::string& path)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << "x";
    }
    bool LogHas(const std::string& text) const { return mLog.CountContaining(text) > 0; }

    TemporaryFolder mFolder;
    DatabaseLogRecorder mLog{{"database", "preset"}};
    RecordingPresetManager mManager;
    std::string mRoot;
    PresetBrowserController mBrowser;
    FakePage mPage;
    std::atomic<bool> mStop{false};
};

TEST_F(PresetBrowserBanksTest, APopulationDropsAUserBankWhoseLastPresetWentAndKeepsEmptyFactoryBanks)
{
    const std::string solo = WritePreset("Solo", "Lonely");
    mBrowser.GetModel().GetOrAddPack("Empty", true);
    Populate();
    ASSERT_EQ(PackRows("Lonely"), "1");
    fs::remove(solo);
    Populate();
    // A user's preset whose file went keeps its row, marked missing, and so its bank.
    EXPECT_EQ(Text("SELECT missing FROM Preset_Id WHERE file_path = ?", {solo}), "1");
    EXPECT_EQ(PackRows("Lonely"), "1");
    mBrowser.GetModel().DeletePreset(Text("SELECT key_id FROM Preset_Id WHERE file_path = ?", {solo}), false);
    mLog.Clear();
    Populate();
    EXPECT_EQ(RowsWithPath(solo), "0");
    EXPECT_EQ(PackRows("Lonely"), "0");
    EXPECT_EQ(PackRows("Empty"), "1");

    // The twelve clean-up statements, in their order.
    const char* const tables[] = {"Packs",           "Types",          "Types_V2",
                                  "Subtypes_V2",     "Sound_designers", "Artists",
                                  "Characteristics", "Characteristics_Types", "Preset_Tags_V2",
                                  "Preset_Metadata", "Preset_Characteristics", "Variations"};
    std::vector<std::string> deleted;
    for (const std::string& line : mLog.Messages())
        if (const size_t at = line.find("DELETE FROM "); at != std::string::npos && line.find(" NOT IN (SELECT DISTINCT ") != std::string::npos)
            deleted.push_back(line.substr(at + 12, line.find(' ', at + 12) - at - 12));
    ASSERT_GE(deleted.size(), std::size(tables));
    EXPECT_EQ(std::vector<std::string>(deleted.begin(), deleted.begin() + std::size(tables)),
              std::vector<std::string>(std::begin(tables), std::end(tables)));
}

TEST_F(PresetBrowserBanksTest, VariationsAreRepairedFromTheVariationParameter)
{
    Ondrel::InstrumentCatalogueFixture catalogue;
    catalogue.SetVariation(static_cast<int32_t>(kOwnId), {"VARIATION", {"First", "Second", "Third"}, true});
    mBrowser.GetModel().AddInstruments({kOwnId});
    const auto presetWith = [&](const std::string& name, std::optional<float> value) {
        PresetData record;
        record.id.name = name;
        record.id.bank = "Bank";
        record.id.instrumentId = static_cast<int32_t>(kOwnId);
        record.parameters = {{"CUTOFF", 0.5F}};
        if (value)
            record.parameters["VARIATION"] = *value;
        const std::string path = Folder(kOwnId, false, "Bank") + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(PresetData::WritePresetFile(path, record));
        mBrowser.UpdatePresetInDatabase(record.id, path, 0, true);
        const std::string stored = Ondrel::NormalizePresetPath(path, true);
        // Stored with the placeholder variation.
        mBrowser.GetModel().GetDatabase().execute(
            "UPDATE Preset_Id SET instrument_variation_key_id = 1 WHERE file_path = ?", {stored});
        return stored;
    };
    const std::string last = presetWith("Last", 1.0F);
    const std::string middle = presetWith("Middle", 0.4F);
    const std::string none = presetWith("None", std::nullopt);
    mBrowser.RepairVariations();
    const auto indexOf = [&](const std::string& path) {
        return Text("SELECT v.variation_idx FROM Preset_Id pi JOIN Variations v ON v.key_id = "
                    "pi.instrument_variation_key_id WHERE pi.file_path = ?",
                    {path});
    };
    EXPECT_EQ(indexOf(last), "2");
    EXPECT_EQ(indexOf(middle), "1");
    EXPECT_EQ(indexOf(none), "0");
}

TEST_F(PresetBrowserBanksTest, DeletingABankTakesOnlyTheOwnInstrumentsPresetsAndItsFiles)
{
    const std::string own = WritePreset("Own", "Mine");
    const std::string other = WritePreset("Theirs", "Mine", false, kOtherId);
    const std::string kept = WritePreset("Kept", "Yours");
    const std::string description = mRoot + "/Mine.json";
    const std::string picture = mFolder.Path() + "/packs/Mine.png";
    const std::string shared = mFolder.Path() + "/Shared/Mine/inside/file";
    for (const std::string& path : {description, picture, shared})
        Touch(path);
    for (const char* refused : {"Factory", "Unknown", "..", "Mine/..", ""})
        EXPECT_FALSE(mBrowser.DeleteBank(refused)) << refused;
    EXPECT_EQ(mBrowser.CountPresets(), 3);

    mBrowser.setBrowserComponent(&mPage);
    ASSERT_TRUE(mBrowser.DeleteBank("Mine"));
    EXPECT_FALSE(fs::exists(own));
    EXPECT_EQ(RowsWithPath(own), "0");
    EXPECT_TRUE(fs::exists(other));
    EXPECT_EQ(RowsWithPath(other), "1");
    EXPECT_TRUE(fs::exists(kept));
    for (const std::string& path : {description, picture, mFolder.Path() + "/Shared/Mine"})
        EXPECT_FALSE(fs::exists(path)) << path;
    EXPECT_FALSE(fs::exists(Folder(kOwnId, false, "Mine")));
    EXPECT_EQ(PackRows("Mine"), "1"); // the other instrument's preset still refers to it
    EXPECT_EQ(mPage.refreshes, 1);

    // A bank folder still holding a file the database does not know stays.
    const std::string stray = Folder(kOwnId, false, "Yours") + "/notes.txt";
    Touch(stray);
    ASSERT_TRUE(mBrowser.DeleteBank("Yours"));
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_TRUE(fs::exists(stray));
    EXPECT_TRUE(LogHas("Failed to remove:`" + Folder(kOwnId, false, "Yours") + "` with error:`"));
    EXPECT_EQ(PackRows("Yours"), "0");
}

TEST_F(PresetBrowserBanksTest, RenamingAUserBankMovesEveryInstrumentsFolderAndRow)
{
    const std::string own = WritePreset("Own", "Mine");
    const std::string other = WritePreset("Theirs", "Mine", false, kOtherId);
    WritePreset("Taken", "Yours");
    WritePreset("Shipped", "Bank", true);
    const std::string picture = mFolder.Path() + "/packs/Mine.png";
    Touch(picture);
    const std::string hostFactory = std::string(InstrumentCatalogue::PresetLibraryHostName) + " Factory";
    struct Refusal {
        std::string from;
        std::string to;
    };
    for (const Refusal& refusal : {Refusal{"Factory", "New"}, Refusal{hostFactory, "New"}, Refusal{"Bank", "New"},
                                   Refusal{"Unknown", "New"}, Refusal{"Mine", "Yours"}, Refusal{"Mine", "../New"},
                                   Refusal{"Mine", ""}})
        EXPECT_FALSE(mBrowser.RenameBank(refusal.from, refusal.to)) << refusal.from << " -> " << refusal.to;
    EXPECT_TRUE(fs::exists(own));

    ASSERT_TRUE(mBrowser.RenameBank("Mine", "Renamed"));
    const std::string ownMoved = Ondrel::NormalizePresetPath(Folder(kOwnId, false, "Renamed") + "/Own", true);
    const std::string otherMoved = Ondrel::NormalizePresetPath(Folder(kOtherId, false, "Renamed") + "/Theirs", true);
    EXPECT_TRUE(fs::exists(ownMoved));
    EXPECT_TRUE(fs::exists(otherMoved));
    EXPECT_FALSE(fs::exists(Folder(kOwnId, false, "Mine")));
    EXPECT_FALSE(fs::exists(Folder(kOtherId, false, "Mine")));
    EXPECT_EQ(RowsWithPath(ownMoved), "1");
    EXPECT_EQ(RowsWithPath(otherMoved), "1");
    EXPECT_TRUE(fs::exists(mFolder.Path() + "/packs/Renamed.png"));
    EXPECT_FALSE(fs::exists(picture));
    EXPECT_EQ(PackRows("Mine"), "0");
    EXPECT_EQ(PackRows("Renamed"), "1");
}

// The preset on the panel belongs to the renamed bank: it takes the new name, so that its next save
// goes there instead of bringing the old bank back.
TEST_F(PresetBrowserBanksTest, ThePresetOnThePanelFollowsItsRenamedBank)
{
    WritePreset("Own", "Mine");
    mBrowser.setBrowserComponent(&mPage);
    PresetDataId& current = mManager.GetCurrentPreset().id;
    current = mBrowser.GetPresetIdentityByPath(Ondrel::NormalizePresetPath(Folder(kOwnId, false, "Mine") + "/Own", true));
    ASSERT_EQ(current.bank, "Mine");
    ASSERT_TRUE(mBrowser.RenameBank("Mine", "Renamed"));
    EXPECT_EQ(mManager.GetCurrentPreset().id.bank, "Renamed");
    EXPECT_EQ(mManager.GetCurrentPreset().id.name, "Own");
    EXPECT_EQ(mBrowser.GetModel().GetCurrentPresetPath(),
              Ondrel::NormalizePresetPath(Folder(kOwnId, false, "Renamed") + "/Own", true));
}

// Another instance on the same file renames the bank of the preset on the panel: at this instance's
// next refresh the panel names the preset in its new bank and file, so that it is lit there and its
// next save goes there. A row on its key that holds another preset is not followed.
TEST_F(PresetBrowserBanksTest, ThePresetOnThePanelFollowsItsBankRenamedByAnotherInstance)
{
    const std::string own = WritePreset("Own", "Mine");
    mBrowser.setBrowserComponent(&mPage);
    mBrowser.FinishInitialization();
    PresetDataId& current = mManager.GetCurrentPreset().id;
    current = mBrowser.GetPresetIdentityByPath(own);
    ASSERT_EQ(current.bank, "Mine");
    mBrowser.GetModel().SetCurrentPreset(current, own, -1);
    {
        PresetBrowserController other(mRoot + "/db.db3", {"Orvex V3"});
        other.Initialize(false, false, false);
        ASSERT_TRUE(other.RenameBank("Mine", "Far")) << other.GetLastBankFailure();
    }
    mBrowser.UpdateSmartFilledControllers(0);
    const std::string moved = Ondrel::NormalizePresetPath(Folder(kOwnId, false, "Far") + "/Own", true);
    EXPECT_EQ(mBrowser.GetModel().GetCurrentPresetPath(), moved);
    EXPECT_EQ(mBrowser.GetModel().GetCurrentPreset().bank, "Far");
    EXPECT_EQ(mManager.GetCurrentPreset().id.bank, "Far");

    // The row on its key now holds another preset of another bank: nothing to follow.
    Text("UPDATE Packs SET name = 'Elsewhere' WHERE name = 'Far'");
    Text("UPDATE Preset_Id SET name = 'Stranger', file_path = file_path || '2' WHERE file_path = ?", {moved});
    mBrowser.UpdateSmartFilledControllers(0);
    EXPECT_EQ(mBrowser.GetModel().GetCurrentPresetPath(), moved) << "followed a row of another preset";
    EXPECT_EQ(mManager.GetCurrentPreset().id.bank, "Far");
}

// Where a user preset of the instrument lives under the data root.
std::string UserPresetPath(const std::string& root, const std::string& preset, const std::string& bank)
{
    return root + "/" + InstrumentCatalogue::GetFullName(kOwnId, true) + "/User/" + bank + "/" + preset;
}

// A data folder of its own (one for each case) and an instance on it showing a page, its initialisation
// finished over two user presets: "Kept" in the bank "Other" and "Seed" (`seed`, its file) in "Mine".
struct TwoBankFolder {
    TemporaryFolder folder;
    std::string root = folder.Path() + "/data";
    bool made = fs::create_directories(root); // before the instance opens its file there
    RecordingPresetManager manager;
    FakePage page;
    PresetBrowserController browser{root + "/db.db3", &manager, {"Orvex V3"}};
    std::string seed = UserPresetPath(root, "Seed", "Mine");

    TwoBankFolder()
    {
        browser.Initialize(false, false, false);
        browser.GetModel().AddInstruments({kOwnId});
        EXPECT_TRUE(BrowserControllerTesting::WriteBassPreset(browser, UserPresetPath(root, "Kept", "Other"), "Kept", "Other"));
        EXPECT_TRUE(BrowserControllerTesting::WriteBassPreset(browser, seed, "Seed", "Mine"));
        browser.setBrowserComponent(&page);
        browser.FinishInitialization();
    }
};

// The list filtered by a bank that another instance deleted, renamed or emptied, read again here (a
// search typed, a list after an edit) before this instance looked at the database for other changes:
// the filter, whose names the chips and lit tiles show, is the bank under its new name, or nothing
// once it is gone, and the list is what that filter lists.
TEST_F(PresetBrowserBanksTest, AListReadAfterAnotherInstanceChangedTheFilterBankFollowsIt)
{
    using Change = std::function<void(PresetBrowserController& other, const std::string& seed)>;
    const struct {
        const char* name;
        Change change;
        std::vector<std::string> filter;
        std::set<std::string> listed;
    } cases[] = {
        {"deleted", [](PresetBrowserController& other, const std::string&) { EXPECT_TRUE(other.DeleteBank("Mine")); },
         {}, {"Kept"}},
        {"renamed",
         [](PresetBrowserController& other, const std::string&) { EXPECT_TRUE(other.RenameBank("Mine", "Far")); },
         {"Far"}, {"Seed"}},
        {"emptied",
         [](PresetBrowserController& other, const std::string& seed) {
             const std::string key = other.GetModel().GetPresetKeyFromPath(seed);
             ASSERT_FALSE(key.empty());
             Ondrel::JuceOndrelLib::SelectedPresetsInfo edit(std::stoi(key), other);
             edit.packName = "Other";
             edit.packKey.clear();
             ASSERT_TRUE(other.UpdatePresetFileFromInfo(edit, key, false));
             other.RemoveOrphanEntries(false);
         },
         {}, {"Kept", "Seed"}},
    };
    const std::pair<const char*, std::function<void(PresetBrowserController&)>> reads[] = {
        {"the list filtered again", [](PresetBrowserController& browser) { browser.filterPresetList(true, false); }},
        {"the list after an edit", [](PresetBrowserController& browser) { browser.RefilterEditedPresets({}, false); }},
    };
    for (const auto& [read, again] : reads)
        for (const auto& [name, change, filter, listed] : cases) {
            SCOPED_TRACE(std::string(name) + ", " + read);
            TwoBankFolder data;
            PresetBrowserController& browser = data.browser;
            const std::string& root = data.root;
            const std::string& seed = data.seed;
            browser.GetPacksController().SetSelectedNames({"Mine"});
            browser.filterPresetList(true, false);
            ASSERT_EQ(browser.GetModel().ResultRows().size(), 1u);
            {
                PresetBrowserController other(root + "/db.db3", {"Orvex V3"});
                other.Initialize(false, false, false);
                change(other, seed);
            }
            again(browser);
            EXPECT_EQ(browser.GetPacksController().GetSelectedNames(), filter);
            std::set<std::string> names;
            for (const auto& row : browser.GetModel().ResultRows())
                names.insert(row.identity.name);
            EXPECT_EQ(names, listed);
        }
}

// Another instance's change, read here first by a list read (a search typed, the list after an edit of
// another preset) before this instance looked at the database: the list, the bank and type lists are
// what a fresh instance reads, and the preset that plays follows its row.
TEST_F(PresetBrowserBanksTest, AListReadFirstAfterAnotherInstancesChangeTakesInAllOfIt)
{
    using Change = std::function<void(PresetBrowserController& other, const std::string& root)>;
    const auto edit = [](PresetBrowserController& other, const std::string& path,
                         const std::function<void(Ondrel::JuceOndrelLib::SelectedPresetsInfo&)>& set) {
        const std::string key = other.GetModel().GetPresetKeyFromPath(path);
        ASSERT_FALSE(key.empty()) << path;
        Ondrel::JuceOndrelLib::SelectedPresetsInfo info(std::stoi(key), other);
        set(info);
        ASSERT_TRUE(other.UpdatePresetFileFromInfo(info, key, false));
        other.RemoveOrphanEntries(false);
    };
    const auto pathOf = UserPresetPath;
    const std::pair<const char*, Change> changes[] = {
        {"a preset saved in a new bank",
         [&](PresetBrowserController& other, const std::string& root) {
             EXPECT_TRUE(BrowserControllerTesting::WriteBassPreset(other, pathOf(root, "Far", "Far Bank"), "Far", "Far Bank"));
         }},
        {"another preset renamed",
         [&](PresetBrowserController& other, const std::string& root) {
             edit(other, pathOf(root, "Kept", "Other"), [](auto& info) { info.name = "Kept Far"; });
         }},
        {"another preset given a type of its own",
         [&](PresetBrowserController& other, const std::string& root) {
             edit(other, pathOf(root, "Kept", "Other"), [&other](auto& info) {
                 info.typeName = "Keys";
                 info.typeKey = other.GetModel().GetTypeV2Key("Keys");
                 if (info.typeKey.empty())
                     info.typeKey = std::to_string(other.GetModel().GetOrAddTypeV2("Keys"));
                 info.subtypeName.clear();
                 info.subtypeKey = std::to_string(other.GetModel().GetOrAddSubtypeV2("", "Keys"));
             });
         }},
        {"the preset that plays renamed",
         [&](PresetBrowserController& other, const std::string& root) {
             edit(other, pathOf(root, "Seed", "Mine"), [](auto& info) { info.name = "Seed Far"; });
         }},
    };
    const std::pair<const char*, std::function<void(PresetBrowserController&, const std::string& seedKey)>> reads[] = {
        {"the list filtered again", [](PresetBrowserController& browser, const std::string&) { browser.filterPresetList(true, false); }},
        {"the list after an edit of the preset that plays",
         [](PresetBrowserController& browser, const std::string& seedKey) { browser.RefilterEditedPresets({seedKey}, false); }},
    };
    const auto listed = [](PresetBrowserController& browser) {
        std::set<std::string> names;
        for (const auto& row : browser.GetModel().ResultRows())
            names.insert(row.identity.name + " | " + row.identity.bank);
        return names;
    };
    for (const auto& [read, again] : reads)
        for (const auto& [name, change] : changes) {
            SCOPED_TRACE(std::string(name) + ", then " + read);
            TwoBankFolder data;
            PresetBrowserController& browser = data.browser;
            RecordingPresetManager& manager = data.manager;
            const std::string& root = data.root;
            const std::string& seed = data.seed;
            browser.filterPresetList(true, false);
            const std::string seedKey = browser.GetModel().GetPresetKeyFromPath(seed);
            ASSERT_FALSE(seedKey.empty());
            PresetData playing;
            ASSERT_TRUE(PresetData::ReadPresetFile(seed, playing, 0));
            // The preset that plays, loaded from its file.
            manager.GetCurrentPreset() = playing;
            browser.GetModel().SetCurrentPreset(playing.id, Ondrel::NormalizePresetPath(seed, true), -1);
            {
                PresetBrowserController other(root + "/db.db3", {"Orvex V3"});
                other.Initialize(false, false, false);
                other.GetModel().AddInstruments({kOwnId});
                change(other, root);
            }
            again(browser, seedKey);

            PresetBrowserController fresh(root + "/db.db3", {"Orvex V3"});
            fresh.Initialize(false, false, false);
            fresh.GetModel().AddInstruments({kOwnId});
            fresh.FinishInitialization();
            fresh.filterPresetList(true, false);
            EXPECT_EQ(listed(browser), listed(fresh));
            EXPECT_EQ(browser.GetBankListController().GetItems(), fresh.GetBankListController().GetItems());
            EXPECT_EQ(browser.GetTypesController().GetItems(), fresh.GetTypesController().GetItems());
            const std::string playingKey = fresh.GetModel().GetPresetKeyFromPath(
                Ondrel::NormalizePresetPath(fresh.GetPresetFilePath(manager.GetCurrentPreset().id), true));
            EXPECT_EQ(playingKey, seedKey) << "the preset that plays is named \"" << manager.GetCurrentPreset().id.name
                                           << "\" in bank \"" << manager.GetCurrentPreset().id.bank << "\"";
        }
}

// What the user reads when a rename is refused, and that every refused rename leaves the bank as it was.
TEST_F(PresetBrowserBanksTest, ARefusedRenameSaysWhyAndMovesNothing)
{
    const std::string own = WritePreset("Own", "Mine");
    WritePreset("Taken", "Yours");
    WritePreset("Shipped", "Bank", true);
    struct Case {
        std::string from;
        std::string to;
        std::string message;
    };
    const Case cases[] = {
        {"Mine", "Yours", "A bank named Yours already exists."},
        {"Mine", "Bank", "A bank named Bank already exists."},
        {"Mine", "Factory", "This bank name is not allowed."},
        {"Mine", "", "This bank name cannot be empty."},
        {"Mine", "Mine.", "This bank name cannot start or end with a dot."},
        {"Mine", "../New", "This bank name cannot start or end with a dot."},
        {"Mine", "Sub/New", "This bank name is not allowed."},
        {"Mine", "AUX", "This bank name cannot be used because it's reserved by the system."},
        {"Bank", "New", "Only a user bank can be renamed."},
        {"Unknown", "New", "Only a user bank can be renamed."},
        {"Mine", "New", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mBrowser.BankRenameRefusal(c.from, c.to), c.message) << c.from << " -> " << c.to;
        if (!c.message.empty()) {
            EXPECT_FALSE(mBrowser.RenameBank(c.from, c.to)) << c.from << " -> " << c.to;
        }
    }
    EXPECT_TRUE(fs::exists(own));
    EXPECT_EQ(PackRows("Mine"), "1");
    EXPECT_EQ(PackRows("Yours"), "1");
}

// Files the database does not know move with the bank; a folder of the new
// name that exists already is never merged into.
TEST_F(PresetBrowserBanksTest, RenamingKeepsUnknownFilesOfTheBank)
{
    WritePreset("Theirs", "Mine", false, kOtherId);
    const std::string unknown = Folder(kOwnId, false, "Mine") + "/Saved Elsewhere";
    Touch(unknown);
    ASSERT_TRUE(mBrowser.RenameBank("Mine", "Renamed"));
    EXPECT_TRUE(fs::exists(Folder(kOwnId, false, "Renamed") + "/Saved Elsewhere"));

    WritePreset("Theirs", "Again", false, kOtherId);
    const std::string left = Folder(kOwnId, false, "Again") + "/Unknown";
    Touch(left);
    Touch(Folder(kOwnId, false, "Later") + "/Present");
    ASSERT_TRUE(mBrowser.RenameBank("Again", "Later"));
    EXPECT_TRUE(fs::exists(left));
    EXPECT_TRUE(fs::exists(Folder(kOwnId, false, "Later") + "/Present"));
    EXPECT_TRUE(LogHas("is left in place"));
}

TEST_F(PresetBrowserBanksTest, CopiesIntoABankLeaveItsPresetsOfTheSameNameAlone)
{
    const std::string alpha = WritePreset("Alpha", "Bank", true, kOwnId, "the source");
    const std::string beta = WritePreset("Beta", "Bank", true);
    const std::string existing = WritePreset("Alpha", "Mine", false, kOwnId, "already here");
    mBrowser.setBrowserComponent(&mPage);
    mBrowser.CopyPresetsToBank("Mine", {alpha, beta});

    PresetData record;
    ASSERT_TRUE(PresetData::ReadPresetFile(existing, record, Ondrel::kReadPlain));
    EXPECT_EQ(record.id.comment, "already here");
    const std::string copy = Ondrel::NormalizePresetPath(Folder(kOwnId, false, "Mine") + "/Beta", true);
    ASSERT_TRUE(PresetData::ReadPresetFile(copy, record, Ondrel::kReadPlain));
    EXPECT_EQ(record.id.bank, "Mine");
    EXPECT_FALSE(record.id.isFactory);
    EXPECT_EQ(RowsWithPath(copy), "1");
    EXPECT_EQ(mBrowser.CountPresets(), 4);
    EXPECT_EQ(mPage.refreshes, 1);
}

// A copy whose file is written and whose row the database refuses is answered done with that said,
// and leaves the files-ahead mark: the next start reads the files again and lists it. A copy that
// went leaves no mark; one the bank already holds is told, never written over.
TEST_F(PresetBrowserBanksTest, ACopyTheDatabaseDidNotRecordIsMarkedForTheNextStart)
{
    struct Case {
        const char* name;
        bool refuseRows;
        bool done;
        const char* told; // a part of the note or failure; empty: nothing to tell
        bool marked;
    };
    const Case cases[] = {
        {"Recorded", false, true, "", false},
        {"Held", false, false, "Held (the bank already holds it)", false},
        // Last: the mark stays until a start has read the files again.
        {"Refused", true, true, "could not be recorded in the preset database and are listed at the next start", true},
    };
    WritePreset("Held", "Mine", false, kOwnId, "already here");
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string source = WritePreset(row.name, "Bank", true, kOwnId, "the source");
        if (row.refuseRows)
            mBrowser.GetModel().GetDatabase().execute(
                "CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.Preset_Id BEGIN SELECT RAISE(ABORT, 'refused'); END");
        const bool done = mBrowser.CopyPresetsToBank("Mine", {source});
        if (row.refuseRows)
            mBrowser.GetModel().GetDatabase().execute("DROP TRIGGER temp.refuse");
        EXPECT_EQ(done, row.done);
        const std::string told = done ? mBrowser.GetLastBankNote() : mBrowser.GetLastBankFailure();
        if (std::string(row.told).empty())
            EXPECT_EQ(told, "");
        else
            EXPECT_NE(told.find(row.told), std::string::npos) << told;
        PresetData record;
        ASSERT_TRUE(PresetData::ReadPresetFile(Folder(kOwnId, false, "Mine") + "/" + row.name, record, Ondrel::kReadPlain));
        EXPECT_EQ(record.id.comment, row.refuseRows || row.done ? "the source" : "already here");
        const bool marked = !Text("SELECT value FROM Status WHERE name = 'FilesAhead'").empty() ||
                            fs::exists(mRoot + "/db.db3.files-ahead");
        EXPECT_EQ(marked, row.marked);
    }
}

// A rename whose rows the database refuses (its Packs row, after the rows' paths) leaves no row half
// renamed: all keep the old bank and paths, the folder carries the new name, the answer says the
// database did not follow, and the next start finishes it: every preset under the new bank, loadable.
TEST_F(PresetBrowserBanksTest, ARenameTheDatabaseCouldNotFollowIsFinishedAtTheNextStart)
{
    const std::string one = WritePreset("One", "Mine");
    const std::string two = WritePreset("Two", "Mine");
    mBrowser.GetModel().GetDatabase().execute(
        "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.Packs BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_TRUE(mBrowser.RenameBank("Mine", "Renamed"));
    mBrowser.GetModel().GetDatabase().execute("DROP TRIGGER temp.refuse");
    EXPECT_NE(mBrowser.GetLastBankNote().find("the preset database could not follow"), std::string::npos)
        << mBrowser.GetLastBankNote();
    EXPECT_TRUE(fs::exists(Folder(kOwnId, false, "Renamed") + "/One"));
    EXPECT_EQ(PackRows("Mine"), "1");
    EXPECT_EQ(RowsWithPath(one), "1") << "a row moved to a path while its bank stayed";
    EXPECT_EQ(RowsWithPath(two), "1");

    // The next start finishes the rename before it lists anything.
    {
        PresetBrowserController next(mRoot + "/db.db3", &mManager, {"Orvex V3"});
        next.Initialize(false, false, false);
    }
    const std::string joined = " FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack WHERE p.name = ";
    EXPECT_EQ(Text("SELECT COUNT(*)" + joined + "'Renamed' AND pi.missing = 0"), "2");
    EXPECT_EQ(Text("SELECT COUNT(*)" + joined + "'Mine'"), "0");
    EXPECT_EQ(PackRows("Mine"), "0");
    EXPECT_EQ(RowsWithPath(Ondrel::NormalizePresetPath(Folder(kOwnId, false, "Renamed") + "/One", true)), "1");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Status WHERE name = 'BankRename'"), "0");
}

// A copy goes into the user bank it was asked for whatever the database says at that moment: here
// another instance removed the empty bank's row (as its start removes banks without presets) just
// before the copy read it. Never under the data folder's factory folders.
TEST_F(PresetBrowserBanksTest, ACopyIntoAUserBankAnotherInstanceJustRemovedStaysAUserPreset)
{
    const std::string source = WritePreset("Alpha", "Bank", true, kOwnId, "the source");
    fs::create_directories(Folder(kOwnId, false, "Fresh"));
    mBrowser.GetModel().GetOrAddPack("Fresh", false);
    {
        Database other(mRoot + "/db.db3", 1000);
        ASSERT_EQ(other.execute("DELETE FROM Packs WHERE name = 'Fresh'"), 0);
    }
    EXPECT_TRUE(mBrowser.CopyPresetsToBank("Fresh", {source})) << mBrowser.GetLastBankFailure();
    EXPECT_FALSE(fs::exists(Folder(kOwnId, true, "Fresh")));
    const std::string copy = Ondrel::NormalizePresetPath(Folder(kOwnId, false, "Fresh") + "/Alpha", true);
    PresetData record;
    ASSERT_TRUE(PresetData::ReadPresetFile(copy, record, Ondrel::kReadPlain));
    EXPECT_FALSE(record.id.isFactory);
    EXPECT_EQ(Text("SELECT p.name || '/' || p.factory FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack "
                   "WHERE pi.file_path = ?",
                   {copy}),
              "Fresh/0");
}

// A preset's record is one change: whichever of its statements fails (refused, or undoing the whole
// transaction as a full disk or a failing read does inside SQLite), nothing of it stays, no row
// under no bank or a guessed one, the answer says it was not recorded; the next start lists the
// file under its own bank.
TEST_F(PresetBrowserBanksTest, ARecordThatFailsAtAnyStatementLeavesNothingAndTheNextStartListsIt)
{
    struct Case {
        const char* bank;
        const char* table;
        const char* raise;
    };
    const Case cases[] = {
        {"PacksRefused", "Packs", "ABORT"},           {"PacksUndone", "Packs", "ROLLBACK"},
        {"RowUndone", "Preset_Id", "ROLLBACK"},       {"MetadataRefused", "Preset_Metadata", "ABORT"},
        {"ProductsUndone", "Preset_ProductIds", "ROLLBACK"}, {"TraitsRefused", "Characteristics", "ABORT"},
    };
    Database& database = mBrowser.GetModel().GetDatabase();
    std::vector<std::pair<std::string, std::string>> written; // (stored path, bank)
    for (const Case& row : cases) {
        SCOPED_TRACE(row.bank);
        PresetData record;
        record.id.name = "Preset";
        record.id.bank = row.bank;
        record.id.instrumentId = static_cast<int32_t>(kOwnId);
        record.id.soundDesigner = "Designer";
        record.id.metadata = {{"OriginalPresetName", "Preset"}};
        record.id.storeProductIds = {11};
        record.id.characteristics = {{"Mood", {std::string("Dark ") + row.bank}}};
        record.parameters = {{"CUTOFF", 0.5F}};
        const std::string path = Folder(kOwnId, false, row.bank) + "/Preset";
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_TRUE(PresetData::WritePresetFile(path, record));
        ASSERT_EQ(database.execute(std::string("CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.") + row.table +
                                   " BEGIN SELECT RAISE(" + row.raise + ", 'refused'); END"),
                  0);
        EXPECT_FALSE(mBrowser.UpdatePresetInDatabase(record.id, path, 0, true));
        database.execute("DROP TRIGGER temp.refuse");
        EXPECT_FALSE(database.InTransaction());
        const std::string stored = Ondrel::NormalizePresetPath(path, true);
        EXPECT_EQ(RowsWithPath(stored), "0");
        EXPECT_EQ(PackRows(row.bank), "0");
        EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id WHERE pack NOT IN (SELECT key_id FROM Packs)"), "0");
        EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Metadata WHERE preset_key NOT IN (SELECT key_id FROM Preset_Id)"),
                  "0");
        written.emplace_back(stored, row.bank);
    }
    {
        PresetBrowserController next(mRoot + "/db.db3", &mManager, {"Orvex V3"});
        next.Initialize(true, false, false);
    }
    for (const auto& [stored, bank] : written)
        EXPECT_EQ(Text("SELECT p.name || '/' || p.factory FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack "
                       "WHERE pi.file_path = ? AND pi.missing = 0",
                       {stored}),
                  bank + "/0");
}


// A bank "Doomed" (Alpha, Beta) that this instance deletes while another instance on the same data
// folder works in it, with presets of "Bank" (Alpha, Gamma, Delta) to copy or move in.
class BankDeleteAcrossInstancesTest : public PresetBrowserBanksTest {
protected:
    BankDeleteAcrossInstancesTest()
    {
        mSettings.dataRoot = mRoot;
        mSettings.ownInstrumentName = "Orvex V3";
        mSettings.instrumentId = kOwnId;
    }
    std::string Doomed(const std::string& name) const { return Folder(kOwnId, false, "Doomed") + "/" + name; }
    std::string Source(const std::string& name) const { return Folder(kOwnId, false, "Bank") + "/" + name; }
    // The banks as they were; with a file of the bank no row names (a copy whose record failed).
    void StartOver(bool stray)
    {
        std::error_code ignored;
        fs::remove_all(mRoot + "/Orvex V3/User", ignored);
        Database& database = mBrowser.GetModel().GetDatabase();
        ASSERT_EQ(database.execute("DELETE FROM Preset_Id"), 0);
        ASSERT_EQ(database.execute("DELETE FROM Packs"), 0);
        WritePreset("Alpha", "Doomed");
        WritePreset("Beta", "Doomed");
        for (const char* name : {"Alpha", "Gamma", "Delta"})
            WritePreset(name, "Bank");
        if (stray) {
            PresetData record;
            ASSERT_TRUE(PresetData::ReadPresetFile(Doomed("Beta"), record, Ondrel::kReadPlain));
            record.id.name = "Stray";
            ASSERT_TRUE(PresetData::WritePresetFile(Doomed("Stray"), record));
        }
        // Files written since their rows: a filling reads them again.
        ASSERT_EQ(database.execute("UPDATE Preset_Id SET time_last_save = '1'"), 0);
    }
    // Each file of the user banks listed once under its own folder's bank, no row without its file
    // or marked missing or going.
    void ExpectEachFileOnceInItsBank(Database& database, const char* when)
    {
        SCOPED_TRACE(when);
        // path, bank, missing
        const std::vector<std::vector<std::string>> rows = BrowserControllerTesting::RowsOf(
            database, "SELECT pi.file_path, COALESCE(p.name, ''), pi.missing FROM Preset_Id pi LEFT JOIN Packs p "
                      "ON p.key_id = pi.pack WHERE COALESCE(p.factory, 0) = 0");
        std::multiset<std::string> listed, files;
        for (const auto& row : rows) {
            const fs::path path(row[0]);
            EXPECT_TRUE(fs::exists(path)) << row[0] << " is listed without its file";
            EXPECT_EQ(row[2], "0") << row[0] << " is listed as missing or going";
            EXPECT_EQ(row[1], path.parent_path().filename().string()) << row[0] << " is filed under another bank";
            listed.insert(path.parent_path().filename().string() + "/" + path.filename().string());
        }
        for (const auto& bank : fs::directory_iterator(mRoot + "/Orvex V3/User"))
            for (const auto& file : fs::directory_iterator(bank.path()))
                files.insert(bank.path().filename().string() + "/" + file.path().filename().string());
        EXPECT_EQ(listed, files) << "a file without its row, or listed twice";
    }
    void ExpectEachFileOnceInItsBankAfterTheNextStart()
    {
        PresetBrowserController next(mRoot + "/db.db3", nullptr, {"Orvex V3"});
        next.Initialize(true, false, false);
        ExpectEachFileOnceInItsBank(next.GetModel().GetDatabase(), "after the next start");
    }
    // The other instance's rename or move of a preset; false when it has no row there any more.
    static bool Edit(PresetBrowserController& other, const std::string& path, const std::string& name,
                     const std::string& bank)
    {
        const std::string key = other.GetModel().GetPresetKeyFromPath(path);
        if (key.empty())
            return false;
        Ondrel::JuceOndrelLib::SelectedPresetsInfo info;
        info.name = name;
        if (!bank.empty()) {
            info.packName = bank;
            info.packKey = std::to_string(other.GetModel().GetOrAddPack(bank, false));
        }
        try {
            return other.UpdatePresetFileFromInfo(info, key, false);
        } catch (const std::exception&) {
            return false; // answered as not done
        }
    }
    // A save over Doomed/Alpha as the preset manager makes it (an import too): the file written, then
    // recorded (in between, `between`). Whether the file was written.
    bool SaveOverAlpha(PresetBrowserController& other, const std::function<void()>& between = {})
    {
        PresetData saved;
        EXPECT_TRUE(PresetData::ReadPresetFile(Source("Alpha"), saved, Ondrel::kReadPlain));
        saved.id.bank = "Doomed";
        saved.parameters["CUTOFF"] = 0.9F;
        fs::create_directories(fs::path(Doomed("Alpha")).parent_path());
        if (!PresetData::WritePresetFile(Doomed("Alpha"), saved))
            return false;
        if (between)
            between();
        other.RecordWrittenPreset(saved.id, Doomed("Alpha"), PresetData::LastWritten());
        return true;
    }

    PresetPopulation::Settings mSettings;
};

// Another instance puts a preset into a bank this one deletes, at each step of the delete: once its
// rows are read, once they are marked, once its files went, once its rows are dropped, once its
// folder went (a step the delete no longer leaves to others is met after it); or the delete stops
// at its next step (the process ends) and the next start finishes it. The other instance copies a
// preset in under a new name or the name of one of the bank's presets, moves one in, renames one of
// the bank's, saves over one (as a save or an import records it), or its filling reads the bank's
// files again and lists one that had no row. Once both ended and after the next start each file is
// listed once under its own folder's bank, no row lacks its file, and what the other instance
// answered done is there.
TEST_F(BankDeleteAcrossInstancesTest, AnotherInstancesWorkAtEachStepOfABankDeleteLeavesEachFileOnceWithItsRow)
{
    struct Stopped {};
    enum class Work { kCopyNew, kCopyOver, kMoveIn, kRenameInside, kSaveOver, kFilling };
    const std::pair<Work, const char*> works[] = {{Work::kCopyNew, "copies a preset in under a new name"},
                                                  {Work::kCopyOver, "copies a preset in under a name it holds"},
                                                  {Work::kMoveIn, "moves a preset in"},
                                                  {Work::kRenameInside, "renames one of its presets"},
                                                  {Work::kSaveOver, "saves over one of its presets"},
                                                  {Work::kFilling, "fills the database from its files"}};
    const char* const moments[] = {"bank rows read", "bank rows marked", "bank files removed", "bank rows dropped",
                                   "bank folder removed"};
    for (const bool stops : {false, true}) {
        for (const auto& [work, workText] : works) {
            for (const char* moment : moments) {
                if (stops && moment == std::string(std::end(moments)[-1]))
                    continue; // no step after it
                SCOPED_TRACE(std::string("the other instance ") + workText + " once " + moment +
                             (stops ? ", the delete stopped at its next step" : ""));
                ASSERT_NO_FATAL_FAILURE(StartOver(work == Work::kFilling));
                PresetBrowserController other(mRoot + "/db.db3", {"Orvex V3"});
                other.Initialize(false, false, false);
                PresetPopulation filling(other.GetModel(), mSettings, mStop);
                bool done = false;
                std::string there; // the file a done change leaves
                const auto elsewhere = [&] {
                    if (work == Work::kCopyNew || work == Work::kCopyOver) {
                        const char* name = work == Work::kCopyNew ? "Gamma" : "Alpha";
                        done = other.CopyPresetsToBank("Doomed", {Source(name)});
                        there = Doomed(name);
                    } else if (work == Work::kMoveIn) {
                        done = Edit(other, Source("Delta"), "", "Doomed");
                        there = Doomed("Delta");
                    } else if (work == Work::kRenameInside) {
                        done = Edit(other, Doomed("Alpha"), "Renamed", "");
                        there = Doomed("Renamed");
                    } else if (work == Work::kSaveOver) {
                        done = SaveOverAlpha(other);
                        there = Doomed("Alpha");
                    } else {
                        filling.Run();
                    }
                };
                int met = 0;
                mBrowser.SetFileEditStepHook([&](const std::string& step) {
                    if (met == 1 && stops)
                        throw Stopped{};
                    if (step != moment || ++met != 1)
                        return;
                    elsewhere();
                });
                bool stopped = false;
                try {
                    mBrowser.DeleteBank("Doomed");
                } catch (const Stopped&) {
                    stopped = true;
                }
                mBrowser.SetFileEditStepHook({});
                if (met == 0)
                    elsewhere();
                if (!stopped)
                    ExpectEachFileOnceInItsBank(mBrowser.GetModel().GetDatabase(), "as both end");
                ExpectEachFileOnceInItsBankAfterTheNextStart();
                if (done) {
                    PresetData record;
                    EXPECT_TRUE(PresetData::ReadPresetFile(there, record, Ondrel::kReadPlain))
                        << there << " was answered done, yet is gone";
                    if (work == Work::kSaveOver) {
                        EXPECT_FLOAT_EQ(record.parameters["CUTOFF"], 0.9F) << "another file than the one saved";
                    }
                }
            }
        }
    }
}

// The reverse: this instance deletes the bank whole at a step of another instance's work in it: a
// copy or move in once its file is written (not recorded), a move in or a rename once its row names
// the new file (the old one not removed), a rename once its new file is written, a save once its
// file is written, a filling once it looked at the rows or read the files. Once both ended and after
// the next start each file is listed once under its own folder's bank and no row lacks its file.
TEST_F(BankDeleteAcrossInstancesTest, ABankDeletedAtEachStepOfAnotherInstancesWorkInItLeavesEachFileOnceWithItsRow)
{
    enum class Work { kCopy, kMove, kRename, kSave, kFillingRows, kFillingFiles };
    struct Case {
        const char* what;
        Work work;
        const char* step; // of the other instance's file edit
    };
    const Case cases[] = {
        {"a copy in, its file written", Work::kCopy, "written"},
        {"a move in, its file written", Work::kMove, "written"},
        {"a move in, its row recorded", Work::kMove, "recorded"},
        {"a rename, its file written", Work::kRename, "written"},
        {"a rename, its row recorded", Work::kRename, "recorded"},
        {"a save over a preset, its file written", Work::kSave, ""},
        {"a filling, the rows looked at", Work::kFillingRows, ""},
        {"a filling, the files read", Work::kFillingFiles, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("the bank deleted at the other instance's ") + c.what);
        ASSERT_NO_FATAL_FAILURE(StartOver(c.work == Work::kFillingRows || c.work == Work::kFillingFiles));
        PresetBrowserController other(mRoot + "/db.db3", {"Orvex V3"});
        other.Initialize(false, false, false);
        int met = 0;
        const auto deleteBank = [&] {
            ++met;
            mBrowser.DeleteBank("Doomed");
        };
        other.SetFileEditStepHook([&](const std::string& step) {
            if (step == c.step && met == 0)
                deleteBank();
        });
        PresetPopulation filling(other.GetModel(), mSettings, mStop);
        if (c.work == Work::kCopy) {
            other.CopyPresetsToBank("Doomed", {Source("Gamma")});
        } else if (c.work == Work::kMove) {
            Edit(other, Source("Delta"), "", "Doomed");
        } else if (c.work == Work::kRename) {
            Edit(other, Doomed("Alpha"), "Renamed", "");
        } else if (c.work == Work::kSave) {
            SaveOverAlpha(other, deleteBank);
        } else if (c.work == Work::kFillingRows) {
            PresetPopulation::Snapshot snapshot;
            filling.FillSnapshot(snapshot);
            deleteBank();
            filling.ProcessPresetsFiles(mRoot + "/Orvex V3", snapshot, "", false);
            filling.RemoveMissingPresets();
        } else {
            int files = 0;
            filling.SetFileHook([&](const std::atomic<bool>&) {
                if (++files == 2)
                    deleteBank();
            });
            filling.Run();
        }
        other.SetFileEditStepHook({});
        EXPECT_EQ(met, 1) << "the other instance's step was never met";
        ExpectEachFileOnceInItsBank(mBrowser.GetModel().GetDatabase(), "as both end");
        ExpectEachFileOnceInItsBankAfterTheNextStart();
    }
}

} // namespace
