// The browser's filter lists (banks, characteristics by type), its playlist
// and program-change selections, and hardware browsing: the browse tree, the
// category command, the type buttons, the display record, and walking the
// tree and the playlist with an encoder, its press and a back button.
#include "BrowserControllerFixture.h"
#include "HardwareAndPlaylistFakes.h"

#include "Catalogue/CharacteristicsTable.h"
#include "Catalogue/InstrumentCatalogueFixture.h"
#include "PresetBrowser/filters/BrowseNode.h"
#include "PresetBrowser/controller/BrowsingDisplay.h"
#include "PresetBrowser/toolbar/IOutputHWManager.h"
#include "PresetBrowser/playlists/PlaylistPresetEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace BrowserControllerTesting;
using BrowserFakes::FakeHardware;
using BrowserFakes::FakePlaylist;
using Ondrel::JuceOndrelLib::BrowseNode;
using Ondrel::JuceOndrelLib::BrowsingDisplay;
using Ondrel::JuceOndrelLib::PlaylistItem;

// Adds a fake page, a fake hardware and a fake playlist controller to the result-list fixture, and
// fills three filter lists with known names. Page and hardware start out unattached: a test that
// needs them calls setBrowserComponent or sets mManager.hardware itself, so the others show the
// behaviour without them.
class PresetBrowserBrowsingTest : public PresetBrowserResultListTest {
protected:
    PresetBrowserBrowsingTest()
    {
        // Each announced text is appended, so announcements.back() is the latest one and must not
        // be read before something has been announced.
        mBrowser->SetAnnouncer([this](const std::string& text) { announcements.push_back(text); });
        auto playlist = std::make_unique<FakePlaylist>();
        // The raw pointer has to be taken before the move, because the unique_ptr is null
        // afterwards. The fake is handed over to the browser, and mPlaylist only observes it.
        mPlaylist = playlist.get();
        mBrowser->SetPlaylistController(std::move(playlist));
        // Order matters here: the tests rely on "Bass", "Bank" and "Dark" being item 0 and on
        // "Pad", "Mine" and "Warm" being item 1.
        mBrowser->GetTypesController().SetItems({"Bass", "Pad"}, false);
        mBrowser->GetPacksController().SetItems({"Bank", "Mine"}, false);
        mBrowser->GetCharacteristicsController().SetItems({"Dark", "Warm"}, false);
        // Indexing alone creates each button. The tree test later compares the views of the nodes
        // with the addresses of these entries, so they must exist before the page is attached.
        for (const char* name : {"Variations Filter Button", "Types Filter Button", "Characteristics Filter Button",
                                 "Packs Filter Button", "Artists Filter Button", "Liked Sounds Button"})
            mPage.buttons[name];
    }
    // Members of this class are destroyed before those of its base, so mPage would be gone while
    // the inherited browser still pointed to it. Detaching the page in the destructor body comes
    // before both.
    ~PresetBrowserBrowsingTest() override { mBrowser->ClearBrowserComponent(); }

    // Turns each top-level node into "name:kind", for instance "Types:1", in tree order, so that a
    // single comparison covers names, kinds and order.
    std::vector<std::string> RootChildren()
    {
        std::vector<std::string> names;
        for (const auto& child : mBrowser->GetBrowseRoot().children)
            names.push_back(child->name + ":" + std::to_string(child->kind));
        return names;
    }
    // Looks the position up by kind, because "My Playlists" shifts the nodes after it when there
    // are playlists. Answers -1 if the root has no such child.
    int RootIndexOf(int kind)
    {
        const auto& children = mBrowser->GetBrowseRoot().children;
        const auto found = std::find_if(children.begin(), children.end(),
                                        [kind](const auto& child) { return child->kind == kind; });
        return found == children.end() ? -1 : static_cast<int>(found - children.begin());
    }
    // The browse root current, as leaving a top-level category makes it.
    void BrowseFromRoot()
    {
        // Leaving needs a current node, so a category is entered first. Sound banks serve for this
        // because backing out of them ends at the root, whereas turning back out of the types
        // leaves no current node.
        mBrowser->SetCurrentFilterCategory(BrowseNode::kSoundBanks, false);
        mBrowser->LeaveBrowseNode(false);
        // A fatal assertion returns from this helper only, so the calling test carries on after a
        // failure here. It also requires the helper to return void.
        ASSERT_EQ(mBrowser->GetCurrentBrowseNode(), &mBrowser->GetBrowseRoot());
    }
    // Switches the fake to playlist mode without touching currentEntry. A test that needs a
    // certain starting entry sets it after this call.
    void UsePlaylist(std::vector<PlaylistItem> items)
    {
        mPlaylist->mode = true;
        mPlaylist->items = std::move(items);
    }

    FakePage mPage;
    FakeHardware mHardware;
    // Not owned; points to the fake given to the browser in the constructor.
    FakePlaylist* mPlaylist = nullptr;
    std::vector<std::string> announcements;
};

TEST_F(PresetBrowserBrowsingTest, BankListsKeepEmptyBanksAndLeaveOutSinglePartsOfTheHostInstrument)
{
    Model().GetDatabase().execute("INSERT INTO Packs (name, factory) VALUES ('Empty Factory', 1), ('Empty User', 0)");
    Add("Host single", "Host Singles", true, {"Dark"});
    // Add stores an ordinary preset, so the key and mode are changed afterwards. With key 26 and
    // mode 0 on its preset, "Host Singles" drops out of GetBankNames(0), although a factory bank
    // with no presets at all stays in.
    Model().GetDatabase().execute("UPDATE Preset_Id SET instrument_key = 26, mode = 0 WHERE name = 'Host single'");
    Add("aardvark", "alpha pack", true, {"Dark"});

    // Argument 0 asks for the factory banks and 1 for the user banks. "Mine" comes before "Empty
    // User", so these lists are not alphabetical, unlike the visible ones below.
    EXPECT_EQ(mBrowser->GetBankNames(0), (std::vector<std::string>{"Bank", "Empty Factory", "alpha pack"}));
    EXPECT_EQ(mBrowser->GetBankNames(1), (std::vector<std::string>{"Mine", "Empty User"}));
    // The visible list mixes factory and user banks, drops the empty ones and ignores case when
    // sorting, which puts "alpha pack" before "Bank". "Host Singles" does appear here.
    EXPECT_EQ(mBrowser->GetVisibleBankNames(2, 2, 105),
              (std::vector<std::string>{"alpha pack", "Bank", "Host Singles", "Mine"}));
    // The text is matched from WHERE through to ORDER BY without a gap, so a further condition
    // added to the query for these arguments would make the search fail.
    const std::string visible = LastMessageStartingWith("SELECT DISTINCT(t.name) FROM Packs t");
    EXPECT_NE(visible.find(" WHERE (pi.hide_in_browser = 0 AND pi.missing = 0) ORDER BY LOWER(t.name) ASC"), std::string::npos)
        << visible;
    EXPECT_EQ(mBrowser->GetVisibleBankNames(1, 2, 5), (std::vector<std::string>{"Mine"}));
}

TEST_F(PresetBrowserBrowsingTest, CharacteristicsByTypeAddTheStandardNamesOnce)
{
    using Ondrel::CharacteristicsTable;
    mManager.soundDesign = true;
    // Counted before the call and compared after it: in sound design mode the answer equals the
    // built-in table and no statement is executed.
    const size_t statements = mLog.Count("[execute] ");
    const auto standard = mBrowser->GetCharacteristicsByType();
    EXPECT_EQ(standard, (PresetBrowserController::CharacteristicsByType(CharacteristicsTable::Instruments().begin(),
                                                                         CharacteristicsTable::Instruments().end())));
    EXPECT_EQ(mLog.Count("[execute] "), statements);
    mManager.soundDesign = false;

    // A standard name already carried is listed once, after the carried ones;
    // an effect's characteristics are not this plug-in's.
    PresetDataId styled;
    styled.name = "Styled";
    styled.bank = "Bank";
    styled.instrumentId = 5;
    styled.characteristics = {{"Styles", {"Bright", "Vintage Factory"}}};
    const int key = Model().AddOrUpdatePreset(styled, PathOf("Styled"), 1700000000);
    // The characteristics are stored before the keys are loaded, because the link in the last step
    // works from that lookup and needs both names in it.
    Model().AddCharacteristics({{"Styles", {"Bright", "Vintage Factory"}}});
    auto lookup = Model().LoadCharacteristicKeys();
    Model().LinkPresetToCharacteristics(styled.characteristics, std::to_string(key), lookup);
    Ondrel::InstrumentCatalogueFixture catalogue;
    const uint32_t effect = 88;
    catalogue.SetCategory(effect, Ondrel::InstrumentCatalogue::kEffectCategory);
    Model().AddInstruments({effect});
    // Stored as an ordinary preset and then moved to the effect's instrument, so "Only Effects" is
    // in the database and still must not reach the lists checked below.
    Add("Effect preset", "Bank", true, {"Only Effects"});
    Model().GetDatabase().execute("UPDATE Preset_Id SET instrument_key = ? WHERE name = 'Effect preset'",
                                  {std::to_string(effect)});

    const auto types = mBrowser->GetCharacteristicsByType();
    // Carried names lead, with "Vintage Factory" ahead of "Bright" although they were stored the
    // other way round. The standard names follow in table order, and "Bright" is skipped there
    // because it is already listed.
    std::vector<std::string> styles{"Vintage Factory", "Bright"};
    for (const std::string& name : CharacteristicsTable::Instruments().at("Styles"))
        if (name != "Bright")
            styles.push_back(name);
    EXPECT_EQ(types.at("Styles"), styles);
    EXPECT_EQ(types.at("Mood"), (std::vector<std::string>{"Dark", "Warm"}));
    EXPECT_EQ(types.at("Genres"), CharacteristicsTable::Instruments().at("Genres"));
    EXPECT_EQ(types.size(), 4u);

    // The flat list is the types joined in map order, with no sorting or merging across types.
    std::vector<std::string> flat;
    for (const auto& [type, names] : types)
        flat.insert(flat.end(), names.begin(), names.end());
    EXPECT_EQ(mBrowser->GetCharacteristicNames(), flat);
}

TEST_F(PresetBrowserBrowsingTest, TheBrowseTreeMirrorsTheCategoriesFavouritesAndPlaylists)
{
    // Without a page and without playlists.
    const std::vector<std::string> categories = {"Instruments:0", "Types:1",       "My Favorites:6",
                                                 "Characteristics:4", "Sound Banks:3", "Artists:11"};
    EXPECT_EQ(RootChildren(), categories);
    for (const auto& child : mBrowser->GetBrowseRoot().children)
        EXPECT_EQ(child->view, nullptr) << child->name;

    // The fourth argument decides whether a tag gets a node: "rock" does, while "hidden" is stored
    // but stays out of the favourites.
    Model().AddTag("rock", "Rock'n'Roll", 0, true, "");
    Model().AddTag("hidden", "Not In Menu", 1, false, "");
    mPlaylist->playlists = {"Live", "Studio"};
    // Tags and playlists are set before this call, since the tree is expected to carry them,
    // together with the button views, once the page is attached.
    mBrowser->setBrowserComponent(&mPage);
    std::vector<std::string> withPlaylists = categories;
    // Position 3 lies directly after "My Favorites" and before "Characteristics", so the later
    // categories move down by one.
    withPlaylists.insert(withPlaylists.begin() + 3, "My Playlists:9");
    EXPECT_EQ(RootChildren(), withPlaylists);

    const BrowseNode& root = mBrowser->GetBrowseRoot();
    const BrowseNode& instruments = *root.children[0];
    EXPECT_TRUE(instruments.itemsFromCategory);
    EXPECT_EQ(instruments.category, &mBrowser->GetVariationsController());
    EXPECT_EQ(instruments.view, &mPage.buttons["Variations Filter Button"]);
    // One results child serves whichever instrument is chosen. Favourites and playlists differ:
    // they have a child for each entry.
    ASSERT_EQ(instruments.children.size(), 1u);
    EXPECT_EQ(instruments.children[0]->kind, BrowseNode::kResults);
    EXPECT_EQ(instruments.children[0]->view, nullptr);

    // The types lead to the subtypes and only then to the results. The subtypes have a filter list
    // of their own but share the button of the types. Skip mode 2 lets a level with a single
    // choice be passed through.
    const BrowseNode& subtypes = *root.children[1]->children.at(0);
    EXPECT_EQ(subtypes.kind, BrowseNode::kSubtypes);
    EXPECT_EQ(subtypes.category, &mBrowser->GetSubtypesController());
    EXPECT_EQ(subtypes.view, root.children[1]->view);
    EXPECT_EQ(subtypes.skipMode, 2);
    EXPECT_EQ(subtypes.children.at(0)->kind, BrowseNode::kResults);

    const BrowseNode& favourites = *root.children[2];
    ASSERT_EQ(favourites.children.size(), 2u); // menu tags only
    EXPECT_EQ(favourites.children[0]->name, "Liked Sounds");
    EXPECT_EQ(favourites.children[0]->view, &mPage.buttons["Liked Sounds Button"]);
    EXPECT_EQ(favourites.children[1]->name, "Rock'n'Roll");
    EXPECT_EQ(favourites.children[1]->kind, BrowseNode::kTag);
    const BrowseNode& playlists = *root.children[3];
    ASSERT_EQ(playlists.children.size(), 2u);
    EXPECT_EQ(playlists.children[1]->name, "Studio");
    EXPECT_EQ(playlists.children[1]->kind, BrowseNode::kPlaylist);

    // A rebuild of the favourites keeps their place and forgets a node below them.
    mBrowser->SetCurrentFilterCategory(BrowseNode::kFavorites, false);
    mBrowser->BrowsePress(false); // into "Liked Sounds"
    Model().AddTag("jazz", "Jazz", 2, true, "");
    mBrowser->RebuildFavoritesNode();
    EXPECT_EQ(RootChildren(), withPlaylists);
    // Browsing stood in "Liked Sounds", one level down, and falls back to the favourites node.
    // That node is fetched through root again, because the reference taken earlier may belong to
    // the node from before the rebuild.
    EXPECT_EQ(mBrowser->GetCurrentBrowseNode(), root.children[2].get());
    // "Liked Sounds", "Rock'n'Roll" and "Jazz"; the tag outside the menu is still left out.
    EXPECT_EQ(root.children[2]->children.size(), 3u);
}

TEST_F(PresetBrowserBrowsingTest, TheCategoryCommandBrowsesATopLevelCategory)
{
    mManager.hardware = &mHardware;
    mBrowser->setBrowserComponent(&mPage);
    // Results exist only below a category, so there is no top-level node to enter. The request is
    // logged, no node becomes current and the hardware display gets nothing.
    mBrowser->SetCurrentFilterCategory(BrowseNode::kResults, false);
    EXPECT_EQ(mLog.Count(": Subvisitable not found - 5"), 1u);
    EXPECT_EQ(mBrowser->GetCurrentBrowseNode(), nullptr);
    EXPECT_TRUE(mHardware.displays.empty());

    mBrowser->SetCurrentFilterCategory(BrowseNode::kTypes, false);
    const BrowseNode* types = mBrowser->GetCurrentBrowseNode();
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->name, "Types");
    EXPECT_EQ(types->selectedIndex, 0);
    EXPECT_EQ(mPage.buttons["Types Filter Button"].clicks, 1);
    EXPECT_EQ(mPage.categoryText, "Types");
    EXPECT_EQ(announcements.back(), "Browsing Types, Bass");
    ASSERT_FALSE(mHardware.displays.empty());
    EXPECT_EQ(mHardware.displays.back(), (BrowsingDisplay{"Bass", "Types", "", false}));

    // Sound banks from the hardware's bank command. Leaving for the root
    // entered the instruments twice: their toggled button was clicked once.
    mBrowser->BrowseSoundBanks();
    EXPECT_EQ(mBrowser->GetCurrentBrowseNode()->name, "Sound Banks");
    EXPECT_EQ(mPage.buttons["Packs Filter Button"].clicks, 1);
    EXPECT_EQ(mPage.buttons["Variations Filter Button"].clicks, 1);
}

TEST_F(PresetBrowserBrowsingTest, TypeButtonsSelectOneTypeOrTheMultiInstrumentAndLoad)
{
    mBrowser->setBrowserComponent(&mPage);
    Filtered();
    // A bank is chosen beforehand to prove that a type button drops the other filters. If "Mine"
    // stayed selected, it would narrow the result as well.
    mBrowser->GetPacksController().SetSelectedNames({"Mine"});

    // The first number is the button active so far, the second the one pressed. 0 and 4 differ, so
    // "Pad" is selected and 4 is reported; 4 and 4 below are equal, so the choice is cleared and 0
    // is reported.
    mBrowser->SelectTypeFromHardware(0, 4); // "Pad"
    EXPECT_EQ(mBrowser->GetTypesController().GetSelectedNames(), std::vector<std::string>{"Pad"});
    EXPECT_TRUE(mBrowser->GetPacksController().GetSelectedNames().empty());
    EXPECT_EQ(announcements.back(), "Select Pad");
    EXPECT_EQ(Names(), std::vector<std::string>{"delta"});
    ASSERT_EQ(mManager.requests.size(), 1u);
    EXPECT_EQ(mManager.requests.back().path, PathOf("delta"));
    EXPECT_EQ(mManager.reserved12, std::vector<int>{4});
    EXPECT_EQ(mPage.searchBarClears, 1);

    // The same button again clears the choice and still loads.
    mBrowser->SelectTypeFromHardware(4, 4);
    EXPECT_TRUE(mBrowser->GetTypesController().GetSelectedNames().empty());
    EXPECT_EQ(mManager.requests.size(), 2u);
    EXPECT_EQ(mManager.reserved12.back(), 0);

    // Button 9 sets the variations filter instead of the types filter.
    mBrowser->SelectTypeFromHardware(0, 9);
    EXPECT_EQ(mBrowser->GetVariationsController().GetSelectedNames(), std::vector<std::string>{"Multi"});
    EXPECT_EQ(announcements.back(), "Select Multi");

    // Playlist mode is left.
    mPlaylist->mode = true;
    mBrowser->SelectTypeFromHardware(0, 1);
    EXPECT_FALSE(mPlaylist->mode);
    EXPECT_EQ(mBrowser->GetTypesController().GetSelectedNames(), std::vector<std::string>{"Piano"});
}

TEST_F(PresetBrowserBrowsingTest, TheDisplayShowsTheChoiceThePresetOrThePlaylistEntry)
{
    mManager.hardware = &mHardware;
    // With no current node the record has its default values.
    EXPECT_EQ(mBrowser->GetBrowsingDisplay(), BrowsingDisplay{});

    mBrowser->SetCurrentFilterCategory(BrowseNode::kSoundBanks, false);
    mBrowser->MoveInBrowseNode(1, 1, false);
    EXPECT_EQ(mBrowser->GetBrowsingDisplay(), (BrowsingDisplay{"Mine", "Sound Banks", "", false}));
    // A pending back step replaces the item's name with "Back" and leaves the category. It is set
    // by hand here and reset so that the press below is not affected.
    mBrowser->GetCurrentBrowseNode()->backPending = true;
    EXPECT_EQ(mBrowser->GetBrowsingDisplay(), (BrowsingDisplay{"Back", "Sound Banks", "", false}));
    mBrowser->GetCurrentBrowseNode()->backPending = false;

    // A results node with option 0: the pending (else current) row's preset.
    Filtered(); // Alpha beta delta Gamma(favourite)
    mBrowser->SetBrowsingOption(0, true);
    mBrowser->BrowsePress(false);
    ASSERT_EQ(mBrowser->GetCurrentBrowseNode()->kind, BrowseNode::kResults);
    Model().SetCurrentPreset(Model().ResultRows()[1].identity, Model().ResultRows()[1].filePath, 1);
    // -1 means no pending row, so current row 1 is shown and the last field is true. Pending row 3
    // then takes precedence: "Gamma" is a favourite, which gives "<3", and is not the current
    // preset, which gives false.
    Model().SetPendingRow(-1);
    EXPECT_EQ(mBrowser->GetBrowsingDisplay(), (BrowsingDisplay{"beta", "Mine", "", true}));
    Model().SetPendingRow(3);
    EXPECT_EQ(mBrowser->GetBrowsingDisplay(), (BrowsingDisplay{"Gamma", "Mine", "<3", false}));

    UsePlaylist({FakePlaylist::Song("A"), FakePlaylist::Entry("First"), FakePlaylist::Entry("Second")});
    // Asking for the display also changes state in playlist mode: the song header at index 0 is
    // passed over, entry 1 becomes current and one notification goes out.
    EXPECT_EQ(mBrowser->GetBrowsingDisplay(), (BrowsingDisplay{"First", "Set", "", false}));
    EXPECT_EQ(mPlaylist->currentEntry, 1);
    EXPECT_EQ(mPlaylist->notifications, 1);
}

TEST_F(PresetBrowserBrowsingTest, TurningBackFromTheFirstItemLeavesTheCategory)
{
    mBrowser->SetCurrentFilterCategory(BrowseNode::kSoundBanks, false);
    mBrowser->BrowseTurn({-1, 0.0f}, false);
    EXPECT_EQ(mBrowser->GetCurrentBrowseNode(), &mBrowser->GetBrowseRoot());

    // From the types, browsing ends altogether.
    mBrowser->SetCurrentFilterCategory(BrowseNode::kTypes, false);
    mBrowser->BrowseTurn({1, 0.0f}, false);
    EXPECT_EQ(mBrowser->GetCurrentBrowseNode()->selectedIndex, 1);
    EXPECT_EQ(announcements.back(), "Pad");
    // The first step goes from index 1 back to 0. The second finds nothing before 0 and leaves the
    // category.
    mBrowser->BrowseTurn({-1, 0.0f}, false);
    mBrowser->BrowseTurn({-1, 0.0f}, false);
    EXPECT_EQ(mBrowser->GetCurrentBrowseNode(), nullptr);

    // With option 0 turning back stays at the first item; wrapping goes round.
    mBrowser->SetBrowsingOption(0, true);
    mBrowser->SetCurrentFilterCategory(BrowseNode::kSoundBanks, false);
    mBrowser->BrowseTurn({-1, 0.0f}, false);
    EXPECT_EQ(mBrowser->GetCurrentBrowseNode()->name, "Sound Banks");
    EXPECT_EQ(mBrowser->GetCurrentBrowseNode()->selectedIndex, 0);
    // The second argument turns wrapping on: one step back from 0 in a list of two banks lands on
    // 1, even though option 0 is set.
    mBrowser->BrowseTurn({-1, 0.0f}, true);
    EXPECT_EQ(mBrowser->GetCurrentBrowseNode()->selectedIndex, 1);
}

TEST_F(PresetBrowserBrowsingTest, ACategoryWithOneChoiceIsPassedThroughWhenItsSkipModeAsks)
{
    struct Case {
        std::vector<std::string> items;
        int kind;
        std::string currentName;
        int currentKind;
    };
    // In the first case the only item, "Dark", is taken at once, so the press ends on its results.
    // Two items leave a choice to make, and skip mode 0 stops at the category even for one item.
    const std::vector<Case> cases = {
        {{"Dark"}, BrowseNode::kCharacteristics, "Dark", BrowseNode::kResults}, // skip mode 2
        {{"Dark", "Warm"}, BrowseNode::kCharacteristics, "Characteristics", BrowseNode::kCharacteristics},
        {{"Bank"}, BrowseNode::kSoundBanks, "Sound Banks", BrowseNode::kSoundBanks}, // skip mode 0
    };
    for (const Case& c : cases) {
        // Both lists get the same items, so the first and last case differ in the category entered
        // and its skip mode, not in the number of choices.
        mBrowser->GetCharacteristicsController().SetItems(c.items, false);
        mBrowser->GetPacksController().SetItems(c.items, false);
        BrowseFromRoot();
        mBrowser->GetBrowseRoot().selectedIndex = RootIndexOf(c.kind);
        mBrowser->BrowsePress(true);
        const BrowseNode* current = mBrowser->GetCurrentBrowseNode();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->name, c.currentName) << c.items.size();
        EXPECT_EQ(current->kind, c.currentKind) << c.items.size();
    }
}

TEST_F(PresetBrowserBrowsingTest, PressingAppliesTheChoiceAndOptionThreeLoadsTheFirstResult)
{
    Filtered();
    mBrowser->SetCurrentFilterCategory(BrowseNode::kSoundBanks, false);
    mBrowser->BrowseTurn({1, 0.0f}, false); // "Mine"
    mBrowser->BrowsePress(true);
    EXPECT_EQ(mBrowser->GetPacksController().GetSelectedNames(), std::vector<std::string>{"Mine"});
    // The press applies the bank, rebuilds the active filters once and moves to a results node
    // named after the choice. Without option 3 nothing is loaded.
    EXPECT_EQ(mBrowser->GetActiveFiltersModel().GetRebuildCount(), 1);
    EXPECT_EQ(mBrowser->GetCurrentBrowseNode()->name, "Mine");
    EXPECT_TRUE(mManager.requests.empty());

    mBrowser->SetBrowsingOption(3, true);
    mBrowser->SetCurrentFilterCategory(BrowseNode::kSoundBanks, false);
    mBrowser->BrowsePress(true);
    ASSERT_EQ(mManager.requests.size(), 1u);
    EXPECT_EQ(mManager.requests[0].path, PathOf("Alpha"));

    // A tag below the favourites browses that tag's scope.
    Model().AddTag("rock", "Rock'n'Roll", 0, true, "");
    // The tag was added after the tree was built, so its node appears only with this rebuild.
    mBrowser->RebuildFavoritesNode();
    mBrowser->SetBrowsingOption(3, false);
    mBrowser->SetCurrentFilterCategory(BrowseNode::kFavorites, false);
    // Index 0 is "Liked Sounds"; one step reaches the tag. The tag is then reported by its key
    // "rock", not by its display name, and the list is empty because no preset carries it.
    mBrowser->BrowseTurn({1, 0.0f}, false);
    mBrowser->BrowsePress(false);
    EXPECT_EQ(mBrowser->GetTagsController().GetCurrentTagName(), "rock");
    EXPECT_EQ(Model().Settings().scope, 2);
    EXPECT_TRUE(Names().empty());
}

TEST_F(PresetBrowserBrowsingTest, PreviousAndNextLoadOrStepSidewaysWithTheBackButton)
{
    Filtered();
    mBrowser->SelectNextFromHardware(false);
    ASSERT_EQ(mManager.requests.size(), 1u);
    EXPECT_EQ(mManager.requests[0].path, PathOf("beta"));

    // Back pressed below a category: the neighbouring bank is applied instead.
    mBrowser->SetCurrentFilterCategory(BrowseNode::kSoundBanks, false);
    mBrowser->BrowsePress(true); // "Bank"
    mBrowser->SetBackPressed(true);
    mBrowser->SelectNextFromHardware(false);
    EXPECT_EQ(mBrowser->GetPacksController().GetSelectedNames(), std::vector<std::string>{"Mine"});
    EXPECT_EQ(mBrowser->GetCurrentBrowseNode()->name, "Mine");
    // The count is unchanged: stepping sideways applied a filter and loaded no preset.
    EXPECT_EQ(mManager.requests.size(), 1u);
    mBrowser->SelectPreviousFromHardware(true); // forced: a preset again
    EXPECT_EQ(mManager.requests.size(), 2u);
}

TEST_F(PresetBrowserBrowsingTest, ResetBrowsingAnswersTheSelectedPresetAndEndsBrowsing)
{
    mManager.hardware = &mHardware;
    mBrowser->setBrowserComponent(&mPage);
    Filtered();
    mBrowser->SetCurrentFilterCategory(BrowseNode::kSoundBanks, false);
    mBrowser->SetBackPressed(true);
    // Row 2 of Alpha, beta, delta, Gamma. The pending row is what ResetBrowsing returns and what
    // the hardware shows.
    Model().SetPendingRow(2);
    EXPECT_EQ(mBrowser->ResetBrowsing(true).name, "delta");
    EXPECT_EQ(mBrowser->GetCurrentBrowseNode(), nullptr);
    EXPECT_FALSE(mBrowser->IsBackPressed());
    EXPECT_EQ(mManager.reserved11.back(), 1.0f);
    EXPECT_EQ(mHardware.shownPresets.back(), "delta");
    EXPECT_GE(mPage.hardwareViewRefreshes, 1);
}

TEST_F(PresetBrowserBrowsingTest, ThePlaylistIsWalkedOneEntryAtATimeAndSongHeadersAreNeverChosen)
{
    UsePlaylist({FakePlaylist::Song("A"), FakePlaylist::Entry("a1"), FakePlaylist::Song("B"),
                 FakePlaylist::Entry("b1"), FakePlaylist::Entry("b2"), FakePlaylist::Song("C")});
    mPlaylist->currentEntry = 1;
    // Only the sign of the step counts. From entry 1, a step of 5 passes the header at 2 and stops
    // at 3, not at 6.
    EXPECT_EQ(mBrowser->MovePresetSelection({5, 0.0f}).name, "b1");
    EXPECT_EQ(mPlaylist->currentEntry, 3);
    EXPECT_EQ(announcements.back(), "b1");
    mBrowser->MovePresetSelection({-5, 0.0f});
    // The step before brought entry 3 back to 1. Only a song header lies before 1, so this one
    // changes nothing.
    mBrowser->MovePresetSelection({-1, 0.0f});
    EXPECT_EQ(mPlaylist->currentEntry, 1);
    mBrowser->LoadSelectedPreset();
    EXPECT_EQ(mPlaylist->loads, std::vector<int>{1});
    EXPECT_TRUE(mManager.requests.empty());

    // The arrow keys move the loaded entry; past the last entry it stops on the song passed.
    EXPECT_TRUE(mBrowser->HandleBrowseKey(0xF701));
    EXPECT_EQ(mPlaylist->loads.back(), 3);
    EXPECT_EQ(mPlaylist->currentEntry, 3);
    // The first press goes from 3 to 4 and loads "b2". The second reaches the header at 5, which
    // becomes loadedEntry without adding a load.
    mBrowser->HandleBrowseKey(0xF701);
    mBrowser->HandleBrowseKey(0xF701);
    EXPECT_EQ(mPlaylist->loads, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(mPlaylist->loadedEntry, 5);
    EXPECT_FALSE(mBrowser->HandleBrowseKey('a'));
    mPlaylist->mode = false;
    EXPECT_FALSE(mBrowser->HandleBrowseKey(0xF701));
}

TEST_F(PresetBrowserBrowsingTest, BackTwiceInPlaylistModeFirstShowsTheRootThenLeavesTheMode)
{
    UsePlaylist({FakePlaylist::Song("A"), FakePlaylist::Entry("a1"), FakePlaylist::Entry("a2")});
    mBrowser->BrowseBack();
    EXPECT_TRUE(mPlaylist->mode);
    EXPECT_EQ(mPlaylist->currentEntry, 1);
    EXPECT_EQ(mBrowser->GetCurrentBrowseNode(), &mBrowser->GetBrowseRoot());
    EXPECT_EQ(announcements.back(), "Browsing Set, a1");
    EXPECT_EQ(mManager.reserved11.back(), 0.0f);

    // The same call now starts from the root shown by the first press, and this time it ends
    // playlist mode and clears the menu selection.
    mBrowser->BrowseBack();
    EXPECT_FALSE(mPlaylist->mode);
    EXPECT_EQ(mPlaylist->menuSelection, -1);
}

TEST_F(PresetBrowserBrowsingTest, ProgramChangesChoosePlaylistsSongsAndEntriesWithinTheirLists)
{
    mPlaylist->playlists = {"Live", "Studio"};
    // Any value other than -1 will do; it shows that choosing a playlist resets the song.
    mPlaylist->song = 3;
    for (const int index : {-1, 2})
        EXPECT_FALSE(mBrowser->SelectPlaylistByIndex(index)) << index;
    EXPECT_TRUE(mBrowser->SelectPlaylistByIndex(1));
    EXPECT_EQ(mPlaylist->current, "Studio");
    EXPECT_EQ(mPlaylist->song, -1);

    EXPECT_FALSE(mBrowser->SelectPlaylistPresetByProgram(3)); // no entries
    mPlaylist->items = {FakePlaylist::Song("A"), FakePlaylist::Entry("a1"), FakePlaylist::Song("B")};
    // Songs are counted by their headers alone. There are three items but two songs, so 2 is out
    // of range and 1 means "B", which stands at item 2.
    for (const int index : {-1, 2})
        EXPECT_FALSE(mBrowser->SelectSongByIndex(index)) << index;
    EXPECT_TRUE(mBrowser->SelectSongByIndex(1));
    EXPECT_EQ(mPlaylist->song, 1);
    EXPECT_TRUE(mBrowser->SelectPlaylistPresetByProgram(3));
    EXPECT_EQ(mPlaylist->programs, std::vector<int>{3});
}

TEST_F(PresetBrowserBrowsingTest, TheFavouritesIndicatorFollowsTheFavouritesModeAndTheCurrentRowIsKept)
{
    mManager.hardware = &mHardware;
    Filtered();
    Model().SetCurrentPreset(Model().ResultRows()[3].identity, Model().ResultRows()[3].filePath, 3); // Gamma
    // The favourites list holds one row, so "Gamma" moves from row 3 to row 0 and back to 3 when
    // the mode ends. The current row follows the preset, not the number.
    mBrowser->SetBrowsingMode(1, true);
    EXPECT_EQ(Model().GetCurrentRow(), 0); // the favourites: Gamma alone
    mBrowser->SetBrowsingMode(0, false);
    EXPECT_EQ(Model().GetCurrentRow(), 3);
    mBrowser->SetBrowsingMode(3, true);
    // Three mode changes give two signals: true on entering the favourites and false on leaving
    // them. Going from mode 0 to 3 adds none.
    EXPECT_EQ(mHardware.favourites, (std::vector<bool>{true, false}));
}

} // namespace
