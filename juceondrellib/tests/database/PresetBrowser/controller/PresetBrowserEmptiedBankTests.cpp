// A user bank that loses its last preset, whichever way the preset's row or file goes (the delete
// that playlists, tags and the sound-design tools call, the list's delete, a move to another bank),
// here or in another instance on the same data folder:
// every bank list here, and a fresh instance's, names exactly the banks that hold a preset, and a
// list filtered by the bank that went stops filtering by it.
#include "BrowserControllerFixture.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/controller/SelectedPresetsInfo.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "PresetBrowser/database/recovery/PresetPopulation.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using BrowserControllerTesting::FakePage;
using BrowserControllerTesting::RecordingPresetManager;
using Ondrel::InstrumentCatalogue;
using Ondrel::PresetData;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Names = std::set<std::string>;

constexpr uint32_t kOwnId = InstrumentCatalogue::kOwnInstrumentId;

class PresetBrowserEmptiedBankTest : public ::testing::Test {
protected:
    PresetBrowserEmptiedBankTest() : mRoot(MakeRoot(mFolder.Path() + "/data")), mBrowser(mRoot + "/db.db3", &mManager, {"Orvex V3"})
    {
        mBrowser.Initialize(false, false, false);
        mBrowser.GetModel().AddInstruments({kOwnId});
        mBrowser.GetListFreshness().SetPoster([this](std::function<void()> look) { mPosted.push_back(std::move(look)); });
        mBrowser.setBrowserComponent(&mPage);
    }
    static std::string MakeRoot(const std::string& root)
    {
        fs::create_directories(root);
        return root;
    }
    std::string UserFolder() const { return mRoot + "/" + InstrumentCatalogue::GetFullName(kOwnId, true) + "/User"; }
    // A user preset's file with its row, as a save leaves them; its path.
    std::string WritePreset(const std::string& name, const std::string& bank)
    {
        const std::string path = UserFolder() + "/" + bank + "/" + name;
        BrowserControllerTesting::WriteBassPreset(mBrowser, path, name, bank);
        return Ondrel::NormalizePresetPath(path, true);
    }
    // The looks the writes posted, run as the message thread runs them.
    void RunPosted()
    {
        for (int round = 0; round < 10 && !mPosted.empty(); ++round) {
            std::vector<std::function<void()>> posted;
            posted.swap(mPosted);
            for (const auto& look : posted)
                look();
        }
    }
    // The banks that hold a preset file: what every bank list names.
    Names BanksOnDisk() const
    {
        Names banks;
        std::error_code error;
        for (const auto& bank : fs::directory_iterator(UserFolder(), error))
            for (const auto& file : fs::directory_iterator(bank.path(), error))
                if (file.is_regular_file())
                    banks.insert(bank.path().filename().string());
        return banks;
    }
    Names FreshBanks()
    {
        PresetBrowserController fresh(mRoot + "/db.db3", {"Orvex V3"});
        fresh.Initialize(false, false, false);
        const std::vector<std::string> banks = fresh.GetBankNames(1);
        return {banks.begin(), banks.end()};
    }
    static Names Of(const std::vector<std::string>& names) { return {names.begin(), names.end()}; }
    std::vector<std::string> ListedNames()
    {
        std::vector<std::string> names;
        for (const auto& row : mBrowser.GetModel().ResultRows())
            names.push_back(row.identity.name);
        std::sort(names.begin(), names.end());
        return names;
    }

    TemporaryFolder mFolder;
    RecordingPresetManager mManager;
    std::string mRoot;
    PresetBrowserController mBrowser;
    FakePage mPage;
    std::vector<std::function<void()>> mPosted;
};

// Each way a preset leaves its bank, taken by this instance or another one on the same data folder,
// from a bank it was the last preset of or one that keeps another; the list here is filtered by
// that bank meanwhile.
TEST_F(PresetBrowserEmptiedBankTest, EveryBankListNamesTheBanksThatHoldAPresetAfterEachWayAPresetLeavesOne)
{
    using Leave = std::function<void(PresetBrowserController& doer, const std::string& path)>;
    const auto selectRow = [](PresetBrowserController& doer, const std::string& path) {
        doer.filterPresetList(true, false);
        const auto& rows = doer.GetModel().ResultRows();
        for (size_t row = 0; row < rows.size(); ++row)
            if (Ondrel::NormalizePresetPath(rows[row].filePath, true) == path) {
                doer.GetModel().SelectedRows() = {static_cast<int>(row)};
                // The preset of the row plays.
                doer.GetModel().SetCurrentPreset(rows[row].identity, rows[row].filePath, static_cast<int>(row));
                return true;
            }
        return false;
    };
    struct Way {
        const char* label;
        Leave leave;
        bool movesToElsewhere;
    };
    // The ways a preset leaves its bank: every caller of the single-preset delete (playlists, the
    // tags' check, the sound-design tools, the simple toolbar) goes through the first.
    const Way ways[] = {
        {"the single-preset delete (playlists, tags, the sound-design tools)",
         [](PresetBrowserController& doer, const std::string& path) {
             EXPECT_TRUE(doer.DeletePreset(doer.GetModel().GetPresetKeyFromPath(path), path)) << doer.GetLastDeleteFailure();
         },
         false},
        {"the list's delete of its selected row",
         [&](PresetBrowserController& doer, const std::string& path) {
             ASSERT_TRUE(selectRow(doer, path)) << "no row of " << path;
             const std::string deleted = doer.GetModel().GetCurrentPreset().name;
             EXPECT_TRUE(doer.DeleteSelectedPresets()) << doer.GetLastDeleteFailure();
             // What plays next comes from what the list the user saw keeps, the bank it was filtered
             // by gone or not.
             if (&doer != &mBrowser)
                 return;
             const std::string staying = "Staying" + deleted.substr(std::string("Leaving").size());
             std::error_code ignored;
             const bool alone = !fs::exists(fs::path(path).parent_path() / staying, ignored);
             EXPECT_EQ(doer.GetLastDeleteNote(), "\"" + deleted + "\" was deleted: " +
                                                     (alone ? std::string("its sound plays on until you pick another preset.")
                                                            : "\"" + staying + "\" plays now."));
         },
         false},
        {"a move to another bank from the information panel",
         [](PresetBrowserController& doer, const std::string& path) {
             Ondrel::JuceOndrelLib::SelectedPresetsInfo info;
             info.packName = "Elsewhere";
             info.packKey = std::to_string(doer.GetModel().GetOrAddPack("Elsewhere", false));
             EXPECT_TRUE(doer.UpdatePresetFileFromInfo(info, doer.GetModel().GetPresetKeyFromPath(path), false));
         },
         true},
    };
    int round = 0;
    for (const Way& way : ways)
        for (const bool elsewhere : {false, true})
            for (const bool last : {true, false}) {
                ++round;
                SCOPED_TRACE(std::string(way.label) + (elsewhere ? ", by another instance" : ", here") +
                             (last ? ", the bank's last preset" : ", the bank keeps another"));
                // Each cell from an empty data folder.
                std::error_code ignored;
                fs::remove_all(UserFolder(), ignored);
                ASSERT_EQ(mBrowser.GetModel().GetDatabase().execute("DELETE FROM Preset_Id"), 0);
                ASSERT_EQ(mBrowser.GetModel().GetDatabase().execute("DELETE FROM Packs"), 0);
                const std::string bank = "Bank " + std::to_string(round);
                WritePreset("Kept " + std::to_string(round), "Kept");
                const std::string leaving = WritePreset("Leaving " + std::to_string(round), bank);
                if (!last)
                    WritePreset("Staying " + std::to_string(round), bank);
                // This instance shows the list filtered by the bank.
                mBrowser.FinishInitialization();
                mBrowser.UpdateSmartFilledControllers(0);
                mBrowser.GetPacksController().SetSelectedNames({bank}, false);
                mBrowser.filterPresetList(true, false);
                RunPosted();
                ASSERT_EQ(ListedNames().size(), last ? 1u : 2u) << "the list filtered by " << bank;
                ASSERT_TRUE(Of(mBrowser.GetBankListController().GetItems()).count(bank)) << "the bank list lacks " << bank;
                if (elsewhere) {
                    PresetBrowserController other(mRoot + "/db.db3", {"Orvex V3"});
                    other.Initialize(false, false, false);
                    way.leave(other, leaving);
                    if (HasFatalFailure())
                        return;
                    // The page's timer looks at the list.
                    mBrowser.RefreshListIfChanged();
                } else {
                    way.leave(mBrowser, leaving);
                    if (HasFatalFailure())
                        return;
                }
                RunPosted();
                const Names banks = BanksOnDisk();
                EXPECT_EQ(banks.count(bank), last ? 0u : 1u);
                EXPECT_EQ(banks.count("Elsewhere"), way.movesToElsewhere ? 1u : 0u);
                EXPECT_EQ(Of(mBrowser.GetBankListController().GetItems()), banks) << "the bank list here";
                EXPECT_EQ(Of(mBrowser.GetPacksController().GetItems()), banks) << "the bank filter's list here";
                EXPECT_EQ(Of(mBrowser.GetBankNames(1)), banks) << "the user banks here (the save's chooser)";
                EXPECT_EQ(FreshBanks(), banks) << "the user banks of a fresh instance";
                // Filtered by a bank that went, the list filters by it no more.
                if (last) {
                    EXPECT_TRUE(mBrowser.GetPacksController().GetSelectedNames().empty())
                        << "the list still filters by the bank that went";
                    EXPECT_FALSE(ListedNames().empty()) << "the list shows nothing under a bank that went";
                } else {
                    EXPECT_EQ(mBrowser.GetPacksController().GetSelectedNames(), std::vector<std::string>{bank});
                    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Staying " + std::to_string(round)});
                }
                // The next round starts from an unfiltered list.
                mBrowser.GetPacksController().SetSelectedNames({}, false);
                mBrowser.filterPresetList(true, false);
                RunPosted();
            }
}

// A filling that finds a preset's row filed under another bank than its file's folder files it under
// its folder's bank; the bank it left goes once no preset is in it, and stays (under the key its rows
// name) for a later file of the same batch in that bank's folder.
TEST_F(PresetBrowserEmptiedBankTest, AFillingMovingABanksLastRowAwayKeepsTheBankForALaterFileOfIt)
{
    for (const bool laterFile : {false, true}) {
        SCOPED_TRACE(laterFile ? "a new file of the bank read after the move" : "no other file is in the bank");
        std::error_code ignored;
        fs::remove_all(UserFolder(), ignored);
        Ondrel::JuceOndrelLib::Database& database = mBrowser.GetModel().GetDatabase();
        ASSERT_EQ(database.execute("DELETE FROM Preset_Id"), 0);
        ASSERT_EQ(database.execute("DELETE FROM Packs"), 0);
        const std::string first = WritePreset("First", "Alpha");
        // Its row under Beta (a move another instance recorded and a stop cut short, say).
        const int beta = mBrowser.GetModel().GetOrAddPack("Beta", false);
        ASSERT_NE(beta, 0);
        ASSERT_EQ(database.execute("UPDATE Preset_Id SET pack = ?", {static_cast<int64_t>(beta)}), 0);
        if (laterFile) {
            PresetData record;
            ASSERT_TRUE(PresetData::ReadPresetFile(first, record, Ondrel::kReadPlain));
            record.id.name = "Second";
            record.id.bank = "Beta";
            fs::create_directories(UserFolder() + "/Beta");
            ASSERT_TRUE(PresetData::WritePresetFile(UserFolder() + "/Beta/Second", record));
        }
        Ondrel::JuceOndrelLib::PresetPopulation::Settings settings;
        settings.dataRoot = mRoot;
        settings.ownInstrumentName = "Orvex V3";
        settings.instrumentId = kOwnId;
        std::atomic<bool> stop{false};
        Ondrel::JuceOndrelLib::PresetPopulation(mBrowser.GetModel(), settings, stop).Run();
        const std::vector<std::vector<std::string>> rows = BrowserControllerTesting::RowsOf(
            database, "SELECT pi.name, COALESCE(p.name, '') FROM Preset_Id pi LEFT JOIN Packs p ON p.key_id = pi.pack "
                      "ORDER BY pi.name");
        std::vector<std::vector<std::string>> expected{{"First", "Alpha"}};
        if (laterFile)
            expected.push_back({"Second", "Beta"});
        EXPECT_EQ(rows, expected) << "a row under no bank, or under another one";
        EXPECT_EQ(FreshBanks(), BanksOnDisk());
    }
}

} // namespace
