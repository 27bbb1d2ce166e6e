// The store page over a real store controller and a fixture database: its
// creation and binding, signals and slots, new-pack badges, preset rows
// (clicks, comments, selection by name), the pack page, and what it does when
// it goes while the controller stays.
#include "SoundStore/StorePageFixture.h"

#include "../../basictools/tests/ParamsLogRecorder.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "PaintProbe.h"
#include "widgets/filters/SmartFilledComponent.h"
#include "widgets/lists/ZoomableComponent.h"
#include "widgets/soundstore/StoreResultList.h"
#include "widgets/soundstore/StoreResultListHeader.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Strings = std::vector<std::string>;

// Adds accessors and sample data for the page tests. The accessors look their component up by name
// on every call instead of keeping a reference, because a test may build the GUI more than once.
class SoundStorePage : public StorePageFixture {
protected:
    OJ::StoreResultList& List() { return Bench().Get<OJ::StoreResultList>("Store PRL Body"); }
    DUI::SmartComponent& Comment() { return Component("Sound Store Preset Comments"); }
    DUI::SmartComponent& CommentBox() { return Component("Sound Store Comments Container"); }
    DUI::SmartComponent& Badge(const std::string& name) { return Component(name); }
    // The number sits in a component of its own, named after the badge: "Toolbar_New_Packs" has
    // "Toolbar_New_Packs_Count".
    std::string BadgeCount(const std::string& name) { return Component(name + "_Count").GetText(); }
    // Packs "Alpha" (two presets sharing the name "Twin", one more) and "Beta" (one preset).
    void FillPresets()
    {
        // Alpha gets one "Twin" and one "Keys" here; a second "Twin" exists only where a test adds
        // it. "Keys" has an empty comment, which the tests use to see the comment box hidden.
        AddPack({1, "Alpha"});
        AddPack({2, "Beta"});
        alphaTwin1 = AddPreset("Twin", 1, "first twin");
        alphaKeys = AddPreset("Keys", 1, "");
        betaLead = AddPreset("Lead", 2, "lead comment");
    }
    // Opens the store and the pack (its presets in name order, the first loaded).
    void OpenPack(const std::string& pack)
    {
        mStore->SetStoreOpened(true);
        // Opening the pack already loads its first preset, so tests that count loads clear the
        // manager's record afterwards.
        mStore->OpenPackPage(pack);
    }
    Strings RowNames()
    {
        Strings names;
        for (int i = 0; i < List().GetRowCount(); ++i)
            names.push_back(List().GetRow(i).presetName);
        return names;
    }
    std::string alphaTwin1, alphaKeys, betaLead;
};

TEST_F(SoundStorePage, StoreWidgetsRefuseToExistWithoutTheStoreController)
{
    const struct {
        const char* xml;
        const char* message;
    } cases[] = {
        {"<soundstore title='S' x='0' y='0' w='10' h='10'/>", "Can't use the SoundStore if there's no SoundStoreController !"},
        {"<pack-info-viewer title='P' x='0' y='0' w='10' h='10'/>",
         "Can't use PackInfoViewer if there's no SoundStoreController !"},
        {"<purchasablepacksfilter title='G' x='0' y='0' w='10' h='10' item-h='10'/>",
         "Can't use PurchasablePacksFilter if there's no SoundStoreController !"},
    };
    for (const auto& c : cases) {
        // A preset manager without a browser controller, then one with the plain browser controller.
        Ondrel::StubPresetManager none;
        // A fresh bench for each fragment, so the error read below belongs to this build.
        ButtonBench bare(&none);
        EXPECT_FALSE(bare.Build(c.xml));
        EXPECT_EQ(bare.Error(), c.message) << c.xml;
    }
    Ondrel::StubPresetManager plain;
    plain.SetPresetBrowserController(std::make_unique<OJ::PresetBrowserController>(
        mFolder.Path() + "/plain.db3", &plain, std::vector<std::string>{"Orvex V3"}));
    ButtonBench bench(&plain);
    // A browser controller is present this time, but it is not a store controller. The same
    // message shows that the widget checks for the kind of controller, not just for one being
    // there.
    EXPECT_FALSE(bench.Build(cases[0].xml));
    EXPECT_EQ(bench.Error(), cases[0].message);
}

TEST_F(SoundStorePage, RegistersItsSignalsAndSlotsAndBindsOnce)
{
    ASSERT_TRUE(Build()) << Bench().Error();
    using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
    // Pairs each signal name with the signature it must be registered under. Declarative GUIs
    // connect by these names, so a renamed signal or a changed argument type shows up here.
    const std::pair<const char*, int> signals[] = {
        {"StoreInitializing", e_void_int}, {"ShowPackPage", e_void_void},      {"ClosePackPage", e_void_void},
        {"ShowPromos", e_void_int},        {"ShowCollection", e_void_int},     {"CollectionTitle", e_void_string},
        {"OpenStore", e_void_void},        {"CloseStore", e_void_void},        {"ShowNoResults", e_void_int},
        {"NoResultsMessage", e_void_string}};
    for (const auto& [name, signature] : signals)
        EXPECT_EQ(page->GetSignalSignature(name), signature) << name;
    const std::pair<const char*, int> slots[] = {{"SoundStoreOpened", e_void_int},
                                                 {"SoundStoreFreeTabOpened", e_void_void},
                                                 {"FilterBanks", e_void_string},
                                                 {"OpenPackPage", e_void_string},
                                                 {"StopPlayingAudioDemo", e_void_void}};
    for (const auto& [name, signature] : slots)
        EXPECT_EQ(page->GetSlotSignature(name), signature) << name;

    // The binding is checked from both sides: the controller knows its page, and the page has
    // found its list, header and viewport.
    EXPECT_TRUE(mStore->AreViewsBound());
    EXPECT_EQ(mStore->GetSoundStore(), page);
    EXPECT_NE(page->GetPresetList(), nullptr);
    EXPECT_NE(page->GetPresetListHeader(), nullptr);
    EXPECT_NE(page->GetPacksViewport(), nullptr);
    // The grid named "Sound Banks List" now shows the all-packs list.
    auto& grid = Bench().Get<OJ::SmartFilledComponent>("Sound Banks List");
    // Compares addresses: the grid has to use the store's own controller object, not another one
    // with equal content.
    EXPECT_EQ(grid.GetController(), &mStore->GetAllPacksController());

    // Called through the slot's name rather than the method, so the registration is tested
    // together with the effect.
    CallSlot<void()>(*page, "StopPlayingAudioDemo");
    EXPECT_EQ(mManager.stops, 1);
    // "OpenPackPage" and "FilterBanks" reach the controller.
    AddPack({7, "Seven"});
    int opened = 0;
    // Nothing has opened the store so far, so asking for a pack's page has to fire this signal as
    // well, exactly once.
    page->mOpenStore->connect([&] { ++opened; });
    CallSlot<void(const std::string&)>(*page, "OpenPackPage", std::string("Seven"));
    EXPECT_EQ(opened, 1);
    CallSlot<void(const std::string&)>(*page, "FilterBanks", std::string("sev"));
    EXPECT_EQ(mStore->GetStoreSearchText(), "sev");
}

TEST_F(SoundStorePage, WithoutThePacksViewportItWarns)
{
    // Created before the build because the warning is logged while the page is being built.
    ParamsLogRecorder log({"browser"});
    // The build still succeeds without the viewport. The pointer just stays null, so code that
    // uses GetPacksViewport has to allow for that.
    ASSERT_TRUE(Build({}, false)) << Bench().Error();
    EXPECT_EQ(log.CountContaining("No ZoomableComponent named 'Sound Banks Viewport' found"), 1u);
    EXPECT_EQ(page->GetPacksViewport(), nullptr);
}

TEST_F(SoundStorePage, NoResultsMessageNamesTheSearch)
{
    AddPack({1, "Alpha"});
    ASSERT_TRUE(Build()) << Bench().Error();
    std::vector<int> shown;
    std::vector<std::string> messages;
    page->mShowNoResults->connect([&](int value) { shown.push_back(value); });
    page->mNoResultsMessage->connect([&](const std::string& text) { messages.push_back(text); });
    mStore->SetStoreOpened(true);
    // Opening the store may send signals of its own. They are dropped here so that the lists below
    // hold just what the searches caused.
    shown.clear();
    messages.clear();
    // The search comes through "FilterBanks"; the refresh of a page on screen (as the opening's) answers.
    page->FilterBanks("abc");
    // FilterBanks alone has sent nothing that is counted twice: one search followed by one refresh
    // gives one entry in each list.
    mStore->RefreshStoreLists(true);
    EXPECT_EQ(shown, (std::vector<int>{1}));
    EXPECT_EQ(messages, (Strings{"No results found for \"abc\""}));
    // "alp" finds "Alpha" in spite of the capital letter. A search with results sends 0 and an
    // empty text, which takes the old message away.
    page->FilterBanks("alp");
    mStore->RefreshStoreLists(true);
    EXPECT_EQ(shown, (std::vector<int>{1, 0}));
    EXPECT_EQ(messages, (Strings{"No results found for \"abc\"", ""}));
    // The apostrophe has to reach the message as typed, neither doubled nor escaped.
    page->SetNoResults(true, "it's");
    EXPECT_EQ(messages.back(), "No results found for \"it's\"");
}

TEST_F(SoundStorePage, BadgesCountNewPacksUpTo99AndHideAtNone)
{
    // The cases stand on both sides of the limit: 99 is written out, 100 and more become "99+". At
    // 0 the text is still set to "0", but the badge is hidden.
    const struct {
        int newPacks;
        const char* text;
        bool visible;
    } cases[] = {{99, "99", true}, {100, "99+", true}, {130, "99+", true}, {0, "0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newPacks);
        // Removes the packs of the previous case, so that its new ones are not counted again.
        Execute("DELETE FROM Purchasable_Packs");
        // The last two values are the free flag and the new flag, so packs with an odd i are free
        // and all of them are new. The ids start at 100 and cannot meet id 1 of the pack added
        // below.
        for (int i = 0; i < c.newPacks; ++i)
            AddPack({100 + i, "Pack " + std::to_string(i), "$1", "$1", i % 2, 1});
        // Not flagged as new, so it must not count: with 99 new packs the badge has to say "99"
        // although the table holds 100.
        AddPack({1, "Old One"});
        ASSERT_TRUE(Build()) << Bench().Error();
        page->UpdateNewPacksCounts();
        for (const char* badge : {"Left_Panel_SoundStore_New_Packs", "Toolbar_New_Packs"}) {
            EXPECT_EQ(BadgeCount(badge), c.text) << badge;
            EXPECT_EQ(Badge(badge).isVisible(), c.visible) << badge;
        }
        // The free-packs badge counts the new free packs only (every second one).
        const int free = c.newPacks / 2;
        // The halved number matches the free flags set above: for 99 packs the odd values of i
        // from 1 to 97 make 49. The largest case gives 65, so this badge stays below its limit
        // here.
        EXPECT_EQ(BadgeCount("Store_New_Free_Packs"), free < 100 ? std::to_string(free) : "99+");
        EXPECT_EQ(Badge("Store_New_Free_Packs").isVisible(), free > 0);
    }
}

TEST_F(SoundStorePage, OpeningHidesTheBadgesAndClosingLeavesThem)
{
    // A single pack that is both free and new is enough to light all three badges.
    AddPack({1, "Alpha", "$1", "$1", 1, 1});
    ASSERT_TRUE(Build()) << Bench().Error();
    page->UpdateNewPacksCounts();
    ASSERT_TRUE(Badge("Toolbar_New_Packs").isVisible());
    // 0 reports the closing. It leaves the badges alone but starts the timer checked below.
    page->OnSoundStoreOpened(0);
    EXPECT_TRUE(Badge("Toolbar_New_Packs").isVisible());
    EXPECT_TRUE(Badge("Left_Panel_SoundStore_New_Packs").isVisible());
    EXPECT_TRUE(mStore->IsStoreTimerRunning(OJ::SoundStoreController::kRestorePresetTimer)) << "the store closed";
    // 1 reports the opening. It hides the two general badges; the one for free packs stays until
    // its own tab has been opened.
    page->OnSoundStoreOpened(1);
    EXPECT_TRUE(mStore->IsStoreOpen());
    EXPECT_FALSE(Badge("Toolbar_New_Packs").isVisible());
    EXPECT_FALSE(Badge("Left_Panel_SoundStore_New_Packs").isVisible());
    EXPECT_TRUE(Badge("Store_New_Free_Packs").isVisible());
    page->OnFreeTabOpened();
    EXPECT_FALSE(Badge("Store_New_Free_Packs").isVisible());
}

TEST_F(SoundStorePage, RowClicksLoadThePresetAndShowItsComment)
{
    FillPresets();
    ASSERT_TRUE(Build()) << Bench().Error();
    OpenPack("Alpha");
    // Fixes the row numbers used below: row 0 is "Keys" without a comment, row 1 is "Twin" with
    // one.
    ASSERT_EQ(RowNames(), (Strings{"Keys", "Twin"}));
    // Drops the load made by opening the pack, so that the next checks see just the clicks.
    mManager.loads.clear();

    page->OnRowClicked(1, OJ::ResultList::kDoubleClick);
    EXPECT_TRUE(mManager.loads.empty()) << "a double click does nothing";
    // Single and popup clicks are treated alike: both load the row and show its comment.
    for (int kind : {OJ::ResultList::kSingleClick, OJ::ResultList::kPopupClick}) {
        SCOPED_TRACE(kind);
        mManager.loads.clear();
        page->OnRowClicked(1, kind);
        ASSERT_EQ(mManager.loads.size(), 1u);
        EXPECT_NE(mManager.loads[0].find("Twin"), std::string::npos) << mManager.loads[0];
        EXPECT_EQ(Comment().GetText(), "first twin");
        EXPECT_TRUE(CommentBox().isVisible());
        // An empty comment hides its box.
        page->OnRowClicked(0, kind);
        EXPECT_EQ(Comment().GetText(), "");
        EXPECT_FALSE(CommentBox().isVisible());
    }
}

TEST_F(SoundStorePage, TheCommentFollowsThePointerAndFallsBackToTheSelection)
{
    FillPresets();
    ASSERT_TRUE(Build()) << Bench().Error();
    OpenPack("Alpha");
    // Without a selection there is nothing to fall back to, so the comment has to be empty once
    // the pointer has left the rows.
    List().SetSelection({}, false);
    page->OnHoveredRowChanged(1);
    EXPECT_EQ(Comment().GetText(), "first twin");
    EXPECT_TRUE(CommentBox().isVisible());
    page->OnHoveredRowChanged(-1);
    EXPECT_EQ(Comment().GetText(), "");
    EXPECT_FALSE(CommentBox().isVisible());
    // The order is deliberate: row 1 comes first in the selection although row 0 is higher in the
    // list, which tells "first selected" from "topmost".
    List().SetSelection({1, 0}, false);
    // The row under the pointer wins over the selection even when it has no comment: the box is
    // hidden although the selected "Twin" has one.
    page->OnHoveredRowChanged(0);
    EXPECT_FALSE(CommentBox().isVisible());
    // -1 means that no row is under the pointer.
    page->OnHoveredRowChanged(-1);
    EXPECT_EQ(Comment().GetText(), "first twin") << "the first row of the selection";
    EXPECT_TRUE(CommentBox().isVisible());
}

TEST_F(SoundStorePage, SelectPresetByNameTakesTheFirstOfTheName)
{
    FillPresets();
    // Added under a different name so that it gets a file of its own; the update below then
    // changes the name in the database alone.
    alphaTwin1 = AddPreset("Twin2", 1, "second twin");
    // A second row named "Twin": same name, another file.
    Execute("UPDATE Preset_Id SET name = 'Twin' WHERE name = 'Twin2'");
    ASSERT_TRUE(Build()) << Bench().Error();
    // No pack is open yet, so the list has no rows and the call must neither select nor load.
    page->SelectPresetByName("Twin");
    EXPECT_TRUE(mManager.loads.empty()) << "an empty list selects nothing";
    OpenPack("Alpha");
    ASSERT_EQ(RowNames(), (Strings{"Keys", "Twin", "Twin"}));
    mManager.loads.clear();
    // An unknown name keeps the selection made by opening the pack, row 0, and loads nothing.
    page->SelectPresetByName("Nobody");
    EXPECT_TRUE(mManager.loads.empty());
    EXPECT_EQ(List().GetSelection(), (std::vector<int>{0})) << "unchanged";
    page->SelectPresetByName("Twin");
    EXPECT_EQ(List().GetSelection(), (std::vector<int>{1}));
    ASSERT_EQ(mManager.loads.size(), 1u);
    // Rows 1 and 2 have the same name, so the file path is what proves that the first of them was
    // loaded.
    EXPECT_EQ(mManager.loads[0], List().GetRow(1).filePath);
}

TEST_F(SoundStorePage, ShowingAPackResetsTheSortThroughTheHeader)
{
    FillPresets();
    ASSERT_TRUE(Build()) << Bench().Error();
    int packPages = 0;
    page->mShowPackPage->connect([&] { ++packPages; });
    OpenPack("Alpha");
    EXPECT_EQ(packPages, 1);
    // The selected pack's presets in name order, the first one selected and loaded.
    EXPECT_EQ(RowNames(), (Strings{"Keys", "Twin"}));
    EXPECT_EQ(List().GetSelection(), (std::vector<int>{0}));
    // A sort by name descending from the header reaches the controller and its query.
    page->GetPresetListHeader()->SetColumnSortOrder(0, false);
    EXPECT_FALSE(mStore->IsSortAscending());
    EXPECT_EQ(RowNames(), (Strings{"Twin", "Keys"}));
    page->OnSortChanged(2, 0, true);
    EXPECT_EQ(mStore->GetSortColumn(), 2);
    // Together with sort column 2 this gives the reset something to undo; from the default state
    // the checks below would prove nothing.
    List().SetSelection({1}, false);
    // Showing the page puts the sort back to column 0 ascending, runs the query again and clears
    // selection and comment. Unlike OpenPack, it leaves no row selected.
    page->ShowPackPage();
    EXPECT_EQ(packPages, 2);
    EXPECT_EQ(mStore->GetSortColumn(), 0);
    EXPECT_TRUE(mStore->IsSortAscending());
    EXPECT_EQ(page->GetPresetListHeader()->GetCurrentColumn(), 0u);
    EXPECT_EQ(RowNames(), (Strings{"Keys", "Twin"})) << "the query ran again";
    EXPECT_TRUE(List().GetSelection().empty());
    EXPECT_EQ(Comment().GetText(), "");
    EXPECT_FALSE(CommentBox().isVisible());
}

TEST_F(SoundStorePage, GoingWithTheStoreOpenClearsTheNewFlagsAndLetsTheNextPageBind)
{
    AddPack({1, "Alpha", "$1", "$1", 0, 1});
    AddPack({2, "Beta", "$1", "$1", 1, 1});
    ASSERT_TRUE(Build()) << Bench().Error();
    // Fills the badges first, so that the later "0" is a change made by the page's going and not a
    // starting value.
    page->UpdateNewPacksCounts();
    ASSERT_EQ(BadgeCount("Toolbar_New_Packs"), "2");
    mStore->SetStoreOpened(true);
    // The badges stay in the GUI while the page goes: they show the cleared counts.
    DUI::SmartComponent& toolbar = Component("Toolbar_New_Packs");
    DUI::SmartComponent& count = Component("Toolbar_New_Packs_Count");
    // Detaching hands over ownership, so the page can be destroyed alone while the controller and
    // the rest of the GUI live on.
    std::unique_ptr<DUI::SmartComponent> owned = Bench().Root().DetachSmartChild("Sound Store", true);
    ASSERT_NE(owned, nullptr);
    // The page's destructor does the work checked below: with the store open it clears the new
    // flags, updates the badges and unbinds from the controller.
    owned.reset();
    EXPECT_EQ(count.GetText(), "0");
    EXPECT_FALSE(toolbar.isVisible());
    EXPECT_EQ(mStore->CountNewPacks(false), 0u);
    // The controller outlives the page, so its pointers to the page and the pack viewer must be
    // null; otherwise they would point to destroyed objects.
    EXPECT_EQ(mStore->GetSoundStore(), nullptr);
    EXPECT_EQ(mStore->GetPackInfoViewer(), nullptr);
    EXPECT_FALSE(mStore->AreViewsBound());
    // A rebuilt GUI's page binds again.
    ASSERT_TRUE(Build()) << Bench().Error();
    // Views are bound once, so a second page can bind only because the first one undid its
    // binding.
    EXPECT_TRUE(mStore->AreViewsBound());
    EXPECT_EQ(mStore->GetSoundStore(), page);
}

TEST_F(SoundStorePage, PaintsTheHomeAndPackPages)
{
    FillPresets();
    // With Alpha and Beta these make the four tiles expected below. They also vary price, free
    // flag and new flag, so differently equipped tiles are painted.
    AddPack({3, "Gamma", "$5", "$9", 0, 1});
    AddPack({4, "Delta", "$0", "$0", 1, 0});
    ASSERT_TRUE(Build()) << Bench().Error();
    OpenPack("Alpha");
    // The same size as the probe, so that the page fills the picture.
    Bench().Root().setSize(1000, 640);
    PaintProbe probe(1000, 640, juce::Colours::black, "page");
    probe.PaintComponent(Bench().Root());
    // Saving the picture is optional and has no part in the checks.
    if (std::getenv("ORVEX_PAINT_SAVE_ALL") != nullptr)
        probe.Save("page");
    // Four tiles in the grid, the pack's two presets in the list.
    auto& grid = Bench().Get<OJ::SimpleFilledComponent>("Sound Banks List");
    // Opening Alpha's page does not narrow the grid: it still holds all four packs, while the list
    // shows Alpha's two presets.
    EXPECT_EQ(grid.GetVisibleCount(), 4u);
    EXPECT_EQ(List().GetRowCount(), 2);
    // A rough lower bound that shows the page drew something; the picture is not compared with a
    // reference.
    EXPECT_GT(probe.CountPainted(), 1000);
}

} // namespace
