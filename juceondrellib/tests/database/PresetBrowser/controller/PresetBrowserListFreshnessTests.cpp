// The result list after a change to the database: whatever this instance writes brings one look
// that lists again; what another instance on the same file wrote shows when the list is next
// looked at (shown, stepped through, the timer); an unchanged file lists nothing again.
#include "BrowserControllerFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using BrowserControllerTesting::FakePage;
using BrowserControllerTesting::PresetBrowserResultListTest;
using BrowserControllerTesting::RecordingPresetManager;
using Ondrel::PresetDataId;
using Ondrel::JuceOndrelLib::PresetBrowserController;

class PresetBrowserListFreshnessTest : public PresetBrowserResultListTest {
protected:
    PresetBrowserListFreshnessTest()
    {
        mBrowser->GetListFreshness().SetPoster([this](std::function<void()> look) { mPosted.push_back(std::move(look)); });
        mBrowser->setBrowserComponent(&mPage);
    }
    // The looks posted so far, run as the message thread runs them; how many there were.
    size_t RunPosted()
    {
        std::vector<std::function<void()>> posted;
        posted.swap(mPosted);
        for (const auto& look : posted)
            look();
        return posted.size();
    }
    // The names another instance on the same file lists under no filter.
    std::vector<std::string> FreshNames()
    {
        RecordingPresetManager manager;
        PresetBrowserController fresh(mFolder.Path() + "/db.db3", &manager, {"Orvex V3"});
        fresh.Initialize(false, false, false);
        fresh.filterPresetList(true, false);
        std::vector<std::string> names;
        for (const auto& row : fresh.GetModel().ResultRows())
            names.push_back(row.identity.name);
        return names;
    }
    // A user preset's row as a save writes it, through the model of this instance or another's.
    static void Save(Ondrel::JuceOndrelLib::PresetBrowserModel& model, const std::string& name)
    {
        PresetDataId preset;
        preset.name = name;
        preset.bank = "Mine";
        preset.instrumentId = static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);
        preset.type = "Bass";
        preset.subtype = "Sub";
        preset.soundDesigner = "Designer";
        preset.characteristics = {{"Mood", {"Dark"}}};
        const int key = model.AddOrUpdatePreset(preset, PathOf(name), 1700000000);
        auto lookup = model.LoadCharacteristicKeys();
        model.LinkPresetToCharacteristics(preset.characteristics, std::to_string(key), lookup);
    }
    bool Lists(const std::string& name)
    {
        const std::vector<std::string> names = Names();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    FakePage mPage;
    std::vector<std::function<void()>> mPosted;
};

TEST_F(PresetBrowserListFreshnessTest, EveryWriteOfTheInstanceBringsOneLookThatListsAsAFreshInstance)
{
    // Nothing is looked at before the list was first read.
    Model().GetDatabase().execute("UPDATE Preset_Id SET comment = 'before' WHERE name = 'Alpha'");
    EXPECT_EQ(RunPosted(), 0u);
    mBrowser->filterPresetList(true, true);
    ASSERT_EQ(Names(), FreshNames());

    struct Write {
        const char* name;
        std::function<void()> make;
    };
    const Write writes[] = {
        {"a saved preset's row", [&] { Save(Model(), "Zeta"); }},
        {"a rename", [&] { Model().GetDatabase().execute("UPDATE Preset_Id SET name = 'Omega' WHERE name = 'Zeta'"); }},
        {"a preset hidden", [&] { Model().GetDatabase().execute("UPDATE Preset_Id SET hide_in_browser = 1 WHERE name = 'beta'"); }},
        {"two rows at once",
         [&] {
             Save(Model(), "Kappa");
             Save(Model(), "Lambda");
         }},
        {"a row gone", [&] { Model().GetDatabase().execute("DELETE FROM Preset_Id WHERE name = 'Omega'"); }},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        const int refreshes = mPage.refreshes;
        write.make();
        EXPECT_EQ(RunPosted(), 1u) << "one look for the writes";
        EXPECT_EQ(Names(), FreshNames());
        EXPECT_GT(mPage.refreshes, refreshes) << "the page did not show the rows again";
        EXPECT_EQ(Lists("Zeta"), std::string(write.name) == "a saved preset's row");
        EXPECT_EQ(Lists("Omega"), std::string(write.name) != "a saved preset's row" && std::string(write.name) != "a row gone");
        EXPECT_FALSE(Lists("beta") && std::string(write.name) != "a saved preset's row" && std::string(write.name) != "a rename");
        EXPECT_TRUE(mPage.lastReselect) << "the current preset is not selected again";
    }
    // A read alone brings no look, and a look at an unchanged file lists nothing again.
    Filtered();
    EXPECT_EQ(RunPosted(), 0u);
    const int refreshes = mPage.refreshes;
    EXPECT_FALSE(mBrowser->RefreshListIfChanged());
    EXPECT_EQ(mPage.refreshes, refreshes);
}

// A write that changes nothing the list shows (a preset's opening time) lists nothing again, unless
// another change came with it.
TEST_F(PresetBrowserListFreshnessTest, AnOpeningTimeAloneListsNothingAgain)
{
    mBrowser->filterPresetList(true, true);
    const auto& first = Model().ResultRows().front();
    Model().SetCurrentPreset(first.identity, first.filePath, 0);
    const int refreshes = mPage.refreshes;
    const auto openedAt = [&] {
        std::string time;
        Model().GetDatabase().execute("SELECT time_last_open FROM Preset_Id WHERE name = ?", {first.identity.name},
                                      Ondrel::JuceOndrelLib::Database::RowToText, &time);
        return time;
    };
    const std::string before = openedAt();
    mBrowser->UpdateLastOpenTime(first.identity);
    ASSERT_NE(openedAt(), before) << "no opening time was written";
    RunPosted();
    EXPECT_EQ(mPage.refreshes, refreshes) << "a preset's opening time listed the rows again";

    // The marks around such a write take in that write alone: with another change between them the
    // list is stale.
    Ondrel::JuceOndrelLib::ResultListFreshness freshness;
    using Mark = Ondrel::JuceOndrelLib::Database::Mark;
    freshness.Listed(Mark{10, 3});
    freshness.Absorb(Mark{10, 3}, Mark{11, 3}, 1);
    EXPECT_FALSE(freshness.IsStale(Mark{11, 3}));
    freshness.Absorb(Mark{11, 3}, Mark{13, 3}, 1);
    EXPECT_TRUE(freshness.IsStale(Mark{13, 3})) << "a second row changed meanwhile was taken in";
    freshness.Listed(Mark{13, 3});
    freshness.Absorb(Mark{13, 3}, Mark{14, 4}, 1);
    EXPECT_TRUE(freshness.IsStale(Mark{14, 4})) << "another connection's commit meanwhile was taken in";
    EXPECT_FALSE(freshness.IsStale(std::nullopt)) << "an unreadable mark says nothing";
}

TEST_F(PresetBrowserListFreshnessTest, AnotherInstancesChangeShowsWhenTheListIsNextShownOrSteppedThrough)
{
    mBrowser->filterPresetList(true, true);
    RecordingPresetManager otherManager;
    PresetBrowserController other(mFolder.Path() + "/db.db3", &otherManager, {"Orvex V3"});
    other.Initialize(false, false, false);
    other.filterPresetList(true, false);
    RunPosted();

    // What the other instance writes posts nothing here; the next look lists it.
    Save(other.GetModel(), "Aardvark");
    EXPECT_EQ(RunPosted(), 0u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "beta", "delta", "Gamma"}));
    EXPECT_TRUE(mBrowser->RefreshListIfChanged());
    EXPECT_EQ(Names(), FreshNames());
    EXPECT_EQ(Names().front(), "Aardvark");

    // Next steps through the list as the file holds it now: from the last row it wraps to the new first.
    other.GetModel().GetDatabase().execute("UPDATE Preset_Id SET name = 'Aaron' WHERE name = 'Aardvark'");
    const auto& last = Model().ResultRows().back();
    Model().SetCurrentPreset(last.identity, last.filePath, static_cast<int>(Model().ResultRows().size()) - 1);
    mBrowser->SelectNextPreset(true);
    EXPECT_EQ(Names(), FreshNames());
    EXPECT_EQ(Model().GetCurrentPreset().name, "Aaron") << "Next stepped through the old list";
}

} // namespace
