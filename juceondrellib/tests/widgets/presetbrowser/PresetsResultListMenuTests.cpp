// The preset result list's row menu over a real browser and the GUI's shared
// popups: the delete entry and its confirmation, the copy-to-bank sub-menu,
// the controller's extra section, and an effect's plain pop-up click.
#include "ComboboxTestSupport.h"
#include "MessagePopupTestSupport.h"
#include "ResultListTestSupport.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/PresetData.h"
#include "Preset/manager/StubPresetManager.h"
#include "PresetBrowser/toolbar/MenuSection.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "dialogs/MessagePopup.h"
#include "widgets/presetbrowser/PresetsResultList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
namespace OJ = Ondrel::JuceOndrelLib;
using namespace OrvexTest;
using Strings = std::vector<std::string>;

// Adds one entry to the menus and remembers the row each menu was built for.
class ExtraSectionBrowser : public OJ::PresetBrowserController {
public:
    using OJ::PresetBrowserController::PresetBrowserController;
    // The row is noted before the early return, so a test can see which row was asked about even
    // when no section is offered. An untitled section with an empty menu leaves the row menu
    // without an "Extra" entry.
    OJ::MenuSection GetExtraMenuSection(int row) override
    {
        rows.push_back(row);
        OJ::MenuSection section;
        if (!offered)
            return section;
        section.title = "Extra";
        section.menu.addItem("Compare", [] {});
        return section;
    }
    void OnUnavailableRowClicked(int row) override { unavailableClicks.push_back(row); }
    // Off by default, because the other tests compare menus that have no "Extra" entry.
    bool offered = false;
    std::vector<int> rows;
    std::vector<int> unavailableClicks;
};

class RowClicks : public OJ::PresetsResultList::IListener {
public:
    // Row and kind are joined as text, so a click on row 1 with kind 2 is kept as "1/2" and a test
    // can compare the whole sequence at once.
    void OnRowClicked(int row, int kind) override { clicks.push_back(std::to_string(row) + "/" + std::to_string(kind)); }
    Strings clicks;
};

// The user presets "One" and "Two" of the bank "Mine" and the factory preset "Pad", in name order.
class ResultListMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp also skips the test body, so no test runs on a bench that was
        // not built.
        ASSERT_TRUE(mBench.Build(kMessagePopupXml + kTextInputPopupXml)) << mBench.Error();
        mRoot = mBench.Resources().Path();
        mBrowser = std::make_unique<ExtraSectionBrowser>(mRoot + "db.db3", &mManager, Strings{"Orvex V3"});
        mBrowser->Initialize(false, false, false);
        mBrowser->GetModel().AddInstruments({Ondrel::InstrumentCatalogue::kOwnInstrumentId});
        mBrowser->GetModel().GetOrAddPack("Mine", false);
        // Paths are kept in writing order, which is not row order: mPaths[0] is "One", mPaths[1]
        // is "Two" and mPaths[2] is "Pad", while the name-ordered rows are One, Pad, Two. Row 2
        // therefore belongs to mPaths[1].
        for (const char* name : {"One", "Two"})
            mPaths.push_back(WritePreset(name, "Mine", false));
        mPaths.push_back(WritePreset("Pad", "Bank", true));
        // Runs after the presets are in the database, since the list rows below are copied from
        // the model's result rows.
        mBrowser->filterPresetList(true, true);
        mList = std::make_unique<OJ::PresetsResultList>(
            "PRL Body", std::make_unique<OJ::PresetsResultListController>(mBrowser.get(), &Model()),
            Style(), OJ::PresetsResultList::kThreeColumns, juce::Colours::white);
        // The list's records are copied in the model's row order, because a row number has to mean
        // the same preset in both: the list reports the clicked row, and the preset's record comes
        // from the model.
        for (const auto& row : Model().ResultRows())
            mList->Records().push_back({row.identity.name});
        // Without this the list would be one row ahead of the model: "One" would sit at list row 1
        // but at model row 0.
        mList->Records().erase(mList->Records().begin()); // the constructor's empty row
        mList->RowsChanged();
        mList->setSize(300, 200);
        // The list gets the same shared popups that Popup() looks in, which is how the tests can
        // read and press the confirmation the list opens.
        mList->InitPopups(mBench.Shared());
        mList->mResultListeners.insert(&mClicks);
    }
    static OJ::SResultListInfos Style()
    {
        OJ::SResultListInfos style;
        style.rowHeight = 20.0f;
        style.fontSize = 12.0f;
        return style;
    }
    // Puts a preset on disk and in the database under the same path, so that deleting and copying
    // have a real file to act on. WritePreset("Pad", "Bank", true) yields "Orvex
    // V3/Factory/Bank/Pad" under mRoot. The pieces are joined without a separator after mRoot, so
    // mRoot has to end in one.
    std::string WritePreset(const std::string& name, const std::string& bank, bool factory)
    {
        Ondrel::PresetData record;
        record.id.name = name;
        record.id.bank = bank;
        record.id.isFactory = factory;
        record.id.instrumentId = static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);
        record.id.type = "Pad";
        record.id.subtype = "Sub";
        record.id.soundDesigner = "Designer";
        record.parameters = {{"CUTOFF", 0.5F}};
        const std::string path = mRoot + "Orvex V3/" + (factory ? "Factory/" : "User/") + bank + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        // EXPECT rather than ASSERT, because a fatal assertion can only return from a void
        // function and this one returns the path.
        EXPECT_TRUE(Ondrel::PresetData::WritePresetFile(path, record));
        mBrowser->UpdatePresetInDatabase(record.id, path, 0, true);
        return path;
    }
    OJ::PresetBrowserModel& Model() { return mBrowser->GetModel(); }
    // Reads the model and not the list widget, so after a delete it tells what the browser still
    // knows, whatever the list's own records hold.
    Strings Names()
    {
        Strings names;
        for (const auto& row : Model().ResultRows())
            names.push_back(row.identity.name);
        return names;
    }
    // The selection (as the page keeps it in the model too), then a right click on the row.
    Strings RightClick(const std::vector<int>& selection, int row)
    {
        // No notification is wanted here, only a known starting state. An empty selection lets a
        // test see what the right click itself selects.
        mList->SetSelection(selection, false);
        Model().SelectedRows() = selection;
        // The menu count is compared before and after the click, so a click that opens nothing
        // gives "no menu" instead of the menu left over from an earlier click.
        const std::size_t before = mMenus.Menus().size();
        // The point lies one pixel below the top of the row. The counter moves the time stamp on
        // by 1000 for each click, which keeps successive clicks apart in time so they do not pass
        // for a double click.
        mList->mouseUp(MouseAtTime(*mList, 100, row * mList->GetRowHeight() + 1, 1000 * ++mClicksMade,
                                   juce::ModifierKeys::rightButtonModifier));
        return mMenus.Menus().size() > before ? mMenus.Last() : Strings{"no menu"};
    }
    // Runs an entry of the latest recorded menu through its own action, so no menu has to be on
    // screen. A fatal failure in here ends only this helper; the calling test goes on.
    void Choose(const std::string& text)
    {
        ASSERT_FALSE(mMenus.Menus().empty());
        // The second argument makes the iterator go into sub-menus, which is how a bank name under
        // "Copy To Bank" is found. The first entry with this exact text wins, so the name has to
        // be unique in the menu.
        for (juce::PopupMenu::MenuItemIterator it(mMenus.Menus().back(), true); it.next();)
            if (it.getItem().text.toStdString() == text) {
                // Entries without an action of their own would otherwise throw when the empty
                // function is called.
                ASSERT_TRUE(it.getItem().action) << text;
                it.getItem().action();
                return;
            }
        FAIL() << "no item " << text;
    }
    OJ::MessagePopup& Popup() { return mBench.Get<OJ::MessagePopup>("MessagePopup"); }

    // Declared first and so destroyed last, after the browser and the list that were built on its
    // resources and popups.
    ButtonBench mBench;
    MenuRecorder mMenus;
    // The browser is given this object's address, so it has to stay declared before mBrowser to
    // outlive it.
    Ondrel::StubPresetManager mManager;
    std::string mRoot;
    std::unique_ptr<ExtraSectionBrowser> mBrowser;
    std::unique_ptr<OJ::PresetsResultList> mList;
    RowClicks mClicks;
    Strings mPaths;
    int mClicksMade = 0;
};

TEST_F(ResultListMenuTest, TheMenuDeletesTagsAddsToPlaylistsAndCopiesToBanks)
{
    // The row numbers in these tests rest on this order: 0 is "One", 1 is the factory preset
    // "Pad", 2 is "Two".
    ASSERT_EQ(Names(), (Strings{"One", "Pad", "Two"}));
    Model().AddPlaylist("Live", std::to_string(Ondrel::InstrumentCatalogue::kOwnInstrumentId), 0);
    // In the recorded text "---" is a separator, "sub Name{...}" a sub-menu, and an entry added
    // with just a text and an action shows the id -1. The factory preset's bank "Bank" is not
    // among the copy targets.
    EXPECT_EQ(RightClick({}, 2), (Strings{"-1:Delete Preset", "---", "1:Tags... off",
                                          "sub Add To Playlist{-1:Live;---;-1:+ New Playlist;}", "---",
                                          "sub Copy To Bank{-1:Mine;-1:+ New Bank;}"}));
    // Nothing was selected before, so the right click selected the row it landed on.
    EXPECT_EQ(mList->GetSelection(), (std::vector<int>{2}));
    EXPECT_EQ(mBrowser->rows, (std::vector<int>{2}));

    // The copy entry copies the row the menu was opened on (into its own bank: the copy keeps its name).
    mBrowser->GetModel().GetOrAddPack("Other", false);
    // Added after the first menu was built, so "Other" can be found only if the next right click
    // reads the banks anew.
    RightClick({}, 0);
    Choose("Other");
    EXPECT_TRUE(fs::exists(mRoot + "Orvex V3/User/Other/One"));
}

TEST_F(ResultListMenuTest, DeleteIsAbsentWithAFactoryPresetUnlessSoundDesignIsOn)
{
    // An empty selection means that the right click picks the row itself; otherwise the clicked
    // row lies inside the given selection.
    struct Case {
        const char* name;
        std::vector<int> selection;
        int clicked;
        bool soundDesign;
        bool deleteKey;
        bool offered;
    };
    // The cases follow one rule: the entry shows when deleting is switched on and either sound
    // design is on or no affected row is a factory preset. For {0, 1} the click is on the user
    // preset in row 0, yet "Pad" in row 1 is enough to hide the entry.
    const Case cases[] = {
        {"a user preset", {}, 0, false, true, true},
        {"the factory preset", {}, 1, false, true, false},
        {"the factory preset in sound design", {}, 1, true, true, true},
        {"a selection holding the factory preset", {0, 1}, 0, false, true, false},
        {"that selection in sound design", {0, 1}, 0, true, true, true},
        {"two user presets", {0, 2}, 2, false, true, true},
        {"deleting switched off", {}, 0, true, false, false},
    };
    for (const Case& c : cases) {
        // Both switches and the selection are set anew in every round, so no case depends on the
        // one before it.
        mManager.SetSoundDesignMode(c.soundDesign);
        mList->mDeleteKeyEnabled = c.deleteKey;
        const Strings menu = RightClick(c.selection, c.clicked);
        // Fatal, because front() on an empty vector is undefined.
        ASSERT_FALSE(menu.empty()) << c.name;
        EXPECT_EQ(menu.front() == "-1:Delete Preset", c.offered) << c.name;
        // The separator belongs to the delete entry: it comes second when the entry is there, and
        // it does not stay behind when the entry is missing.
        EXPECT_EQ(menu.front() == "-1:Delete Preset", menu.size() > 1 && menu[1] == "---") << c.name;
        // Several selected rows: the extra section is asked about no row.
        EXPECT_EQ(mBrowser->rows.back(), c.selection.size() > 1 ? -1 : c.clicked) << c.name;
    }
}

TEST_F(ResultListMenuTest, DeleteAsksFirstAndOkDeletesTheSelection)
{
    // The click lands inside the selection and keeps it, which is why the message counts 2 presets
    // and not 1.
    RightClick({0, 2}, 0);
    Choose("Delete Preset");
    ASSERT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().GetTitleComponent()->GetText(), "Delete Presets");
    EXPECT_EQ(Popup().GetMessageComponent()->GetText(), "Are you sure you want to delete 2 presets?");
    const auto& buttons = Popup().GetButtons();
    ASSERT_NE(buttons[0].button, nullptr);
    ASSERT_NE(buttons[1].button, nullptr);
    EXPECT_EQ(buttons[0].button->GetText(), "Ok");
    EXPECT_EQ(buttons[1].button->GetText(), "Cancel");

    // Cancel is tried first, since it must leave both presets in place for the second round to
    // delete.
    Popup().OnButtonClicked(buttons[1].button);
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_TRUE(fs::exists(mPaths[0]) && fs::exists(mPaths[1]));
    EXPECT_EQ(Names(), (Strings{"One", "Pad", "Two"}));

    // Opened on the other selected row this time; the entry still acts on the whole selection.
    RightClick({0, 2}, 2);
    Choose("Delete Preset");
    Popup().OnButtonClicked(Popup().GetButtons()[0].button);
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_FALSE(fs::exists(mPaths[0]));
    EXPECT_FALSE(fs::exists(mPaths[1]));
    EXPECT_EQ(Names(), (Strings{"Pad"}));

    // One preset: the singular texts.
    mManager.SetSoundDesignMode(true);
    // The list's records are set by hand to the one row the model has left. "Pad" is a factory
    // preset, so without sound design the menu would have no delete entry to choose.
    mList->Records() = {{"Pad"}};
    mList->RowsChanged();
    RightClick({}, 0);
    Choose("Delete Preset");
    EXPECT_EQ(Popup().GetTitleComponent()->GetText(), "Delete Preset");
    EXPECT_EQ(Popup().GetMessageComponent()->GetText(), "Are you sure you want to delete 1 preset?");
}

// A preset whose file cannot go stays listed, and the popup stays to say which and why.
TEST_F(ResultListMenuTest, ADeleteThatLeavesAPresetSaysSoInItsPopup)
{
    // The file of "One" became a folder that holds a file: it cannot be removed.
    fs::remove(mPaths[0]);
    fs::create_directories(mPaths[0]);
    // An empty folder could still be removed, so it needs this file. The temporary stream closes
    // at the end of the statement, before the delete is tried.
    std::ofstream(fs::path(mPaths[0]) / "inside") << "kept";
    RightClick({0, 2}, 0);
    Choose("Delete Preset");
    Popup().OnButtonClicked(Popup().GetButtons()[0].button);
    ASSERT_TRUE(Popup().isVisible()) << "the popup stays to tell";
    EXPECT_EQ(Popup().GetTitleComponent()->GetText(), "Error");
    const std::string told = Popup().GetMessageComponent()->GetText();
    EXPECT_NE(told.find("1 of the 2 presets stays"), std::string::npos) << told;
    // The reason in brackets is the system's own text for the failed removal.
    EXPECT_NE(told.find("One (Directory not empty)"), std::string::npos) << told;
    EXPECT_NE(told.find("the other one was deleted"), std::string::npos) << told;
    // The row of "One" stays with its path, while "Two" is gone: one failure does not hold back
    // the rest of the selection.
    EXPECT_EQ(Names(), (Strings{"One", "Pad"}));
    EXPECT_FALSE(fs::exists(mPaths[1]));
    Popup().OnButtonClicked(Popup().GetButtons()[0].button);
    EXPECT_FALSE(Popup().isVisible());
}

TEST_F(ResultListMenuTest, TheControllersExtraSectionIsASubMenuWhenItOffersAnything)
{
    mBrowser->offered = true;
    const Strings menu = RightClick({}, 0);
    EXPECT_NE(std::find(menu.begin(), menu.end(), "sub Extra{-1:Compare;}"), menu.end());
    // The extra section goes in ahead of the copy sub-menu, which stays last.
    EXPECT_EQ(menu.back(), "sub Copy To Bank{-1:Mine;-1:+ New Bank;}");
}

TEST_F(ResultListMenuTest, AnEffectsPopUpClickIsAPlainClickWithoutMenu)
{
    mList->SetCatalogueType(Ondrel::InstrumentCatalogue::kEffectCategory);
    // The same gesture that opens a menu in the other tests adds none here, but it still selects
    // the row and reaches the listeners with kind 2.
    EXPECT_EQ(RightClick({}, 1), (Strings{"no menu"}));
    EXPECT_EQ(mList->GetSelection(), (std::vector<int>{1}));
    EXPECT_EQ(mClicks.clicks, (Strings{"1/2"}));
}

TEST_F(ResultListMenuTest, AnUnavailableRowGoesToTheControllerAlone)
{
    mList->Records()[1].available = false;
    // Row 1 is refused for its flag; 3 and -1 are refused for lying outside the rows 0 to 2.
    EXPECT_FALSE(mList->IsRowEnabled(1));
    EXPECT_FALSE(mList->IsRowEnabled(3));
    EXPECT_FALSE(mList->IsRowEnabled(-1));
    // One pixel below the top of row 1. The controller hears of the click, while the listeners and
    // the selection stay untouched.
    mList->mouseUp(MouseAtTime(*mList, 150, mList->GetRowHeight() + 1, 5000));
    EXPECT_EQ(mBrowser->unavailableClicks, (std::vector<int>{1}));
    EXPECT_TRUE(mClicks.clicks.empty());
    EXPECT_TRUE(mList->GetSelection().empty());

    // The records behind the rows, and a default one beyond them.
    EXPECT_EQ(mList->GetRowPresetRecord(1).identity.name, "Pad");
    EXPECT_TRUE(mList->GetRowPresetRecord(1).identity.isFactory);
    // Three is the first index past the end. The caller gets a default record to read instead of
    // an error, with an empty name and path.
    const OJ::PresetResultRow none = mList->GetRowPresetRecord(3);
    EXPECT_TRUE(none.identity.name.empty());
    EXPECT_EQ(none.identity.category, "Unknown");
    EXPECT_TRUE(none.filePath.empty());
}

} // namespace
