// A host that scans the plug-in starts an instance and ends it at once, so
// the first filling of the database stops part-way, after the plug-in's own
// folder and before the factory bank. The instance that starts next, however
// soon, or the one that waited meanwhile, fills what is missing.
#include "HeldStep.h"
#include "PresetFolderFill.h"
#include "TemporaryFolder.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "PresetBrowser/database/recovery/PresetPopulation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::PresetBrowserModel;
using Ondrel::JuceOndrelLib::PresetPopulation;

constexpr int kOwnPresets = 3;
constexpr int kFactoryBanks = 2;
constexpr int kFactoryPresetsPerBank = 5;

class StoppedFillTest : public ::testing::Test {
protected:
    StoppedFillTest()
    {
        PresetFolderFill::WriteBanks(mData.Path(), 1, kOwnPresets);
        PresetFolderFill::WriteBanks(mInstall.Path(), kFactoryBanks, kFactoryPresetsPerBank, "Orvex V3", "Fact ");
    }

    std::string DatabasePath() const { return mData.Path() + "/db.db3"; }

    // The first instance's filling, ended by its instance right after the
    // plug-in's own folder (its step hook is the gate): the factory bank is
    // not in yet.
    void FillUntilStopped()
    {
        PresetBrowserModel model(DatabasePath());
        model.EnsureSchema();
        PresetPopulation::Settings settings;
        settings.dataRoot = mData.Path();
        settings.ownInstrumentName = "Orvex V3";
        settings.instrumentId = Ondrel::InstrumentCatalogue::kOwnInstrumentId;
        settings.extraFolders = {mInstall.Path() + "/Orvex V3"};
        std::atomic<bool> stop{false};
        PresetPopulation population(model, settings, stop);
        population.SetStepHook([&stop] { stop = true; });
        population.Run();
        ASSERT_EQ(Count(), std::to_string(kOwnPresets)) << "the stop came before the factory bank";
        ASSERT_EQ(Text("SELECT value FROM Status WHERE name = 'DBUpdate'"), "0");
    }

    std::unique_ptr<PresetBrowserController> Make()
    {
        auto browser = std::make_unique<PresetBrowserController>(DatabasePath(), nullptr,
                                                                 std::vector<std::string>{"Orvex V3"});
        browser->SetFactoryFolder(mInstall.Path());
        return browser;
    }

    // Its timer's ticks until the filling ended (60 s: a hang bound only).
    static bool TickUntilFilled(PresetBrowserController& browser)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (browser.IsPopulating() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            browser.timerCallback(0);
        }
        return !browser.IsPopulating();
    }

    std::string Text(const std::string& sql)
    {
        PresetBrowserModel other(DatabasePath());
        std::string text;
        other.GetDatabase().execute(sql, Database::RowToText, &text);
        return text;
    }
    std::string Count() { return Text("SELECT COUNT(*) FROM Preset_Id"); }
    std::string FactoryCount()
    {
        return Text("SELECT COUNT(*) FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack WHERE p.name LIKE 'Fact %'");
    }

    TemporaryFolder mData;
    TemporaryFolder mInstall;
};

TEST_F(StoppedFillTest, TheNextInstanceFillsWhatAStoppedFillingLeftOut)
{
    FillUntilStopped();
    // At once after it, in the background as the plug-in does.
    auto next = Make();
    next->Initialize(true, true, false);
    ASSERT_TRUE(next->IsPopulating()) << "the stopped filling was taken for a whole one";
    ASSERT_TRUE(TickUntilFilled(*next));
    EXPECT_EQ(FactoryCount(), std::to_string(kFactoryBanks * kFactoryPresetsPerBank));
    EXPECT_EQ(Count(), std::to_string(kOwnPresets + kFactoryBanks * kFactoryPresetsPerBank));
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Packs WHERE name = 'Fact 0' AND factory = 1"), "1");
    EXPECT_EQ(Text("SELECT value FROM Status WHERE name = 'DBUpdate'"), "0");
    EXPECT_NE(Text("SELECT timestamp FROM Status WHERE name = 'DBUpdate'"), "0") << "a whole filling is dated";
}

TEST_F(StoppedFillTest, AnInstanceWaitingForTheFillingTakesOverWhenItStops)
{
    {
        PresetBrowserModel model(DatabasePath());
        model.EnsureSchema();
        ASSERT_EQ(model.SetStatus("DBUpdate", "1"), 0); // the first instance fills
    }
    auto waiting = Make();
    waiting->Initialize(true, true, false);
    ASSERT_FALSE(waiting->IsPopulating()) << "it waits for the first instance";
    FillUntilStopped();
    // A few ticks of its timer (the first may only see the counter change).
    for (int tick = 0; tick < 5 && !waiting->IsPopulating(); ++tick)
        waiting->timerCallback(0);
    ASSERT_TRUE(waiting->IsPopulating()) << "the stopped filling was taken for a whole one";
    ASSERT_TRUE(TickUntilFilled(*waiting));
    EXPECT_EQ(FactoryCount(), std::to_string(kFactoryBanks * kFactoryPresetsPerBank));
    EXPECT_EQ(Count(), std::to_string(kOwnPresets + kFactoryBanks * kFactoryPresetsPerBank));
}

// The first scan of a large library, held at a file far into it: Initialize has returned, the
// presets written so far are in the lists at the timer's next tick, and the release returns
// while the scan is still held there, with no further file read (it waited for the whole scan:
// 41.9 s for 20,000 presets); the next start fills the rest.
TEST(FirstScan, NeitherInitializeNorTheReleaseWaitsForTheScanAndTheListsShowWhatItHasWritten)
{
    constexpr int kPresets = 1500;
    constexpr int kHeldAt = 1200;
    TemporaryFolder data;
    PresetFolderFill::WriteBanks(data.Path(), 3, kPresets / 3);
    const std::string database = data.Path() + "/db.db3";
    const auto count = [&] {
        PresetBrowserModel other(database);
        std::string text;
        other.GetDatabase().execute("SELECT COUNT(*) FROM Preset_Id", Database::RowToText, &text);
        return std::stoi(text.empty() ? "0" : text);
    };
    HeldStep gate(kHeldAt);
    auto browser =
        std::make_unique<PresetBrowserController>(database, nullptr, std::vector<std::string>{"Orvex V3"});
    browser->SetPopulationFileHook(gate.Hook());
    browser->Initialize(true, true, false);
    ASSERT_TRUE(browser->IsPopulating()) << "the scan runs on its own thread";
    ASSERT_TRUE(gate.WaitUntilHeld());

    // What was written before the gate is there and shows at the next tick.
    const int written = count();
    EXPECT_GE(written, 1000) << "nothing is written before the scan's end";
    EXPECT_LT(written, kHeldAt);
    browser->timerCallback(0);
    EXPECT_FALSE(browser->IsRefreshPending()) << "the tick did not refresh the lists";
    EXPECT_EQ(static_cast<int>(browser->GetModel().ResultRows().size()), written);

    // The release, while the scan is held.
    std::future<void> release = std::async(std::launch::async, [&browser] { browser.reset(); });
    const bool returned = release.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    gate.Open();
    release.wait();
    EXPECT_TRUE(returned) << "the release waited for the scan";
    EXPECT_EQ(gate.Steps(), kHeldAt) << "the scan read on after the stop";

    // Stopped part-way: the next instance fills the rest.
    auto next = std::make_unique<PresetBrowserController>(database, nullptr, std::vector<std::string>{"Orvex V3"});
    next->Initialize(true, true, false);
    ASSERT_TRUE(next->IsPopulating()) << "the stopped scan was taken for a whole one";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (next->IsPopulating() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        next->timerCallback(0);
    }
    EXPECT_EQ(count(), kPresets);
}

} // namespace
