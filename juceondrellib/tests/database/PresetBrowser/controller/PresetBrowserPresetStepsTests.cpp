// Previous and next preset through the result list and a playing playlist,
// the browsing announcements and the controller's small answers.
#include "BrowserControllerFixture.h"
#include "HardwareAndPlaylistFakes.h"

#include "PresetBrowser/filters/BrowseNode.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace {

using BrowserControllerTesting::FakePage;
using BrowserControllerTesting::PresetBrowserResultListTest;
using BrowserFakes::FakePlaylist;
using Ondrel::JuceOndrelLib::PresetBrowserController;

class PresetBrowserPresetStepsTest : public PresetBrowserResultListTest {
protected:
    // Fills the result list up front, since MakeCurrent and the stepping tests work on row numbers
    // of a list that is already there.
    PresetBrowserPresetStepsTest()
    {
        mBrowser->setBrowserComponent(&mStepsPage);
        mBrowser->filterPresetList(true, true);
    }
    std::string Current() const { return mBrowser->GetModel().GetCurrentPreset().name; }
    // Sets identity, path and row together, as a loaded row would have them, but sends no request
    // to the manager. The row must lie inside the result list, as the index is not checked.
    void MakeCurrent(int row)
    {
        const auto& result = Model().ResultRows()[static_cast<size_t>(row)];
        Model().SetCurrentPreset(result.identity, result.filePath, row);
    }
    FakePage mStepsPage;
};

TEST_F(PresetBrowserPresetStepsTest, StepsThroughTheResultList)
{
    ASSERT_EQ(Names(), (std::vector<std::string>{"Alpha", "beta", "delta", "Gamma"}));
    struct Case {
        const char* name;
        int current; // -1: no current preset
        bool next;
        bool wrap;
        int result;
        const char* currentAfter;
        // The marker is -2 because -1 is a row the page can really be asked for, as the case of
        // the first row shows.
        int selectedRow; // -2: none asked
    };
    // The two directions differ at their ends. Without wrapping, next on row 3 returns -1 and asks
    // nothing of the page, while previous on row 0 returns 0 and asks for row -1. With wrapping, 3
    // goes to 0 and 0 goes to 3.
    const Case cases[] = {
        {"next without a current preset", -1, true, false, 0, "Alpha", 0},
        {"next in the middle", 1, true, false, 2, "delta", 2},
        {"next on the last row", 3, true, false, -1, "Gamma", -2},
        {"next on the last row, wrapping", 3, true, true, 0, "Alpha", 0},
        {"previous in the middle", 2, false, false, 1, "beta", 1},
        {"previous on the first row", 0, false, false, 0, "Alpha", -1},
        {"previous on the first row, wrapping", 0, false, true, 3, "Gamma", 3},
        {"previous without a current preset", -1, false, false, 0, "Alpha", -2},
    };
    for (const Case& c : cases) {
        if (c.current < 0)
            Model().SetCurrentPreset({}, "", -1);
        else
            MakeCurrent(c.current);
        // Set back for each case, or a row asked for earlier could pass for the answer of a step
        // that asks for none.
        mStepsPage.selectedRow = -2;
        const int result = c.next ? mBrowser->SelectNextPreset(c.wrap) : mBrowser->SelectPreviousPreset(c.wrap);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(Current(), c.currentAfter) << c.name;
        EXPECT_EQ(mStepsPage.selectedRow, c.selectedRow) << c.name;
    }
}

TEST_F(PresetBrowserPresetStepsTest, APlayingPlaylistIsWalkedPastItsSongHeaders)
{
    auto playlist = std::make_unique<FakePlaylist>();
    // The controller takes over the playlist below, so the test keeps a reference to go on reading
    // the fake. It is valid while the controller holds that playlist.
    FakePlaylist& fake = *playlist;
    fake.mode = true;
    // Items 0 and 2 are headers, 1 and 3 are entries: next from 1 passes over 2 and loads 3.
    fake.items = {FakePlaylist::Song("One"), FakePlaylist::Entry("First"), FakePlaylist::Song("Two"),
                  FakePlaylist::Entry("Second")};
    fake.currentEntry = 1;
    mBrowser->SetPlaylistController(std::move(playlist));
    MakeCurrent(1);

    // The answer is -1 even though a step was made, because no row of the result list was chosen.
    // The step shows in the fake's entry and loads.
    EXPECT_EQ(mBrowser->SelectNextPreset(false), -1);
    EXPECT_EQ(fake.currentEntry, 3);
    EXPECT_EQ(fake.loads, (std::vector<int>{3}));
    // Wrapping is asked for here, but a playlist does not start over at its end.
    EXPECT_EQ(mBrowser->SelectNextPreset(true), -1); // the last entry: nothing
    EXPECT_EQ(fake.loads.size(), 1U);
    EXPECT_EQ(mBrowser->SelectPreviousPreset(false), -1);
    EXPECT_EQ(fake.currentEntry, 1);
    EXPECT_EQ(fake.loads, (std::vector<int>{3, 1}));
    // The current entry still moves to the header at 0, while nothing is loaded.
    EXPECT_EQ(mBrowser->SelectPreviousPreset(false), -1); // only a song header before it
    EXPECT_EQ(fake.currentEntry, 0);
    EXPECT_EQ(fake.loads.size(), 2U);
    EXPECT_EQ(Current(), "beta"); // the result list is left alone
}

TEST_F(PresetBrowserPresetStepsTest, ThePlaylistKeysStepOnlyWhileAPlaylistPlays)
{
    const juce::KeyPress up(juce::KeyPress::upKey);
    const juce::KeyPress down(juce::KeyPress::downKey);
    EXPECT_FALSE(mBrowser->HandlePlaylistKey(down)); // no playlist controller
    auto playlist = std::make_unique<FakePlaylist>();
    FakePlaylist& fake = *playlist;
    fake.items = {FakePlaylist::Song("One"), FakePlaylist::Entry("First"), FakePlaylist::Song("Two"),
                  FakePlaylist::Entry("Second")};
    fake.currentEntry = 1;
    mBrowser->SetPlaylistController(std::move(playlist));
    EXPECT_FALSE(mBrowser->HandlePlaylistKey(down)); // not playing
    EXPECT_TRUE(fake.loads.empty());

    fake.mode = true;
    // The answer tells whether the key was taken, not whether an entry was loaded, so an arrow key
    // at the end of the playlist is not left for another handler.
    EXPECT_TRUE(mBrowser->HandlePlaylistKey(down));
    EXPECT_EQ(fake.currentEntry, 3);
    EXPECT_TRUE(mBrowser->HandlePlaylistKey(down)); // no entry after it: still taken
    EXPECT_TRUE(mBrowser->HandlePlaylistKey(up));
    EXPECT_EQ(fake.currentEntry, 1);
    EXPECT_EQ(fake.loads, (std::vector<int>{3, 1}));
    EXPECT_FALSE(mBrowser->HandlePlaylistKey(juce::KeyPress(juce::KeyPress::leftKey)));
    EXPECT_FALSE(mBrowser->HandlePlaylistKey(juce::KeyPress('a')));
    EXPECT_EQ(fake.loads.size(), 2U);
}

TEST_F(PresetBrowserPresetStepsTest, AnnouncementsRepeatTheirPrefixOnlyWhenItChanged)
{
    std::vector<std::string> said;
    mBrowser->SetAnnouncer([&said](const std::string& text) { said.push_back(text); });
    // The value comes first in the list and its category second, but the category is spoken first.
    // The second call has the same category, so it says just "Bass".
    mBrowser->AnnounceBrowsingState({"Pad", "Types"});
    mBrowser->AnnounceBrowsingState({"Bass", "Types"});
    Ondrel::JuceOndrelLib::BrowseNode banks;
    banks.kind = 5;
    mBrowser->SetCurrentBrowseNode(&banks);
    // The rows are blank, since here their number alone matters: with a browse node of this kind
    // set, the prefix carries the count of 12.
    Model().ResultRows().resize(12);
    mBrowser->AnnounceBrowsingState({"Mine", "Banks"});
    // The node is a local that the controller was given by address, so it is taken back before it
    // goes out of scope.
    mBrowser->SetCurrentBrowseNode(nullptr);
    EXPECT_EQ(said, (std::vector<std::string>{"Browsing Types, Pad", "Bass", "Browsing Banks, 12presets, Mine"}));
}

TEST_F(PresetBrowserPresetStepsTest, SmallAnswers)
{
    struct Case {
        bool soundDesign;
        bool factory;
        int32_t playlistPreset;
        bool canOverwrite;
    };
    // A factory preset can be overwritten in sound design mode or when it is a playlist copy, here
    // number 2. A user preset can be overwritten without either.
    for (const Case& c : {Case{true, true, 0, true}, Case{false, false, 0, true}, Case{false, true, 0, false},
                          Case{false, true, 2, true}}) {
        mManager.soundDesign = c.soundDesign;
        mManager.GetCurrentPreset().id.isFactory = c.factory;
        mManager.GetCurrentPreset().id.playlistPreset = c.playlistPreset;
        EXPECT_EQ(mBrowser->CanOverwriteCurrentPreset(), c.canOverwrite) << c.soundDesign << c.factory;
        EXPECT_EQ(mBrowser->CanSaveCurrentPreset(), c.canOverwrite);
    }
    // Built without a manager or a page: nothing can be overwritten, and the selection counts as
    // single.
    PresetBrowserController alone(mFolder.Path() + "/alone.db3", std::vector<std::string>{"Orvex V3"});
    EXPECT_FALSE(alone.CanOverwriteCurrentPreset());
    EXPECT_TRUE(alone.IsSingleSelection());

    // No selected row counts as a single selection too; the answer turns false from two rows on.
    for (const auto& [selected, single] : {std::pair{0, true}, std::pair{1, true}, std::pair{2, false}}) {
        mStepsPage.selectedCount = selected;
        EXPECT_EQ(mBrowser->IsSingleSelection(), single) << selected;
    }

    // Refreshing the views must neither switch a disabled category back on nor disable the others.
    mBrowser->GetTypesController().SetEnabled(false);
    mBrowser->RefreshFilterViews();
    EXPECT_FALSE(mBrowser->GetTypesController().IsEnabled());
    EXPECT_TRUE(mBrowser->GetPacksController().IsEnabled());
}

} // namespace
