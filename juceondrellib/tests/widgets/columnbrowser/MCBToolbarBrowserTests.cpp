// The preset toolbar's column browser over a real preset browser controller and database: the instrument it
// shows, its folders, what a pick does to the preset browser's filters and current preset, the default item,
// the missing controller, and a rendered picture.
#include "BrowserTestSupport.h"
#include "LogLines.h"
#include "SavePopupTestSupport.h"
#include "ToolbarTestSupport.h"

#include "Catalogue/InstrumentCatalogueFixture.h"
#include "widgets/columnbrowser/MCBPresetTreeNode.h"
#include "widgets/columnbrowser/MCBToolbarBrowser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::PresetDataId;
using Ondrel::JuceOndrelLib::MCBPresetTreeNode;
using Ondrel::JuceOndrelLib::MCBToolbarBrowser;
using Strings = std::vector<std::string>;

// Fills a real preset database with a small set of presets, sets a current preset and builds the
// toolbar's column browser from markup over both. The tests then change the filters, the list mode
// or the current preset, call Reload or pick a node, and compare the folder tree with the
// controller's state. A changed current preset reaches the tree at the next Reload, so the order
// of these calls matters. The manager owns the controller, and the fixture keeps only a plain
// pointer to it.
class ToolbarBrowserTest : public ::testing::Test {
protected:
    ToolbarBrowserTest()
    {
        auto owned = std::make_unique<ToolbarTesting::RecordingController>(mFolder.Path() + "/db.db3", &mManager,
                                                                           Strings{"Orvex V3"});
        // The plain pointer is taken before the move, since the unique_ptr is empty afterwards.
        mController = owned.get();
        mManager.SetPresetBrowserController(std::move(owned));
        mController->Initialize(false, false, false);
        mController->GetModel().AddInstruments({5, 13, 26, 50});
        for (const auto& [name, type, subtype] : std::vector<std::array<const char*, 3>>{
                 {"Bass One", "Bass", "Sub Bass"},
                 {"Bass Two", "Bass", "Hard Bass"},
                 {"Key A", "Keys", "Lofi Keys"},
                 {"Key B", "Keys", "Bells"},
                 {"Key C", "Keys", "Odd"},
                 {"Pad A", "Pad", "Choir"},
                 {"Lead A", "Lead", "Solo Lead"},
                 {"Custom A", "Custom", "Sub"}})
            Add(name, type, subtype);
        // These three belong to other instruments, so a tree for instrument 5 must not show them.
        // Mode One and Mode Zero differ in their mode alone, which lets a test see whether the
        // mode narrows the list.
        Add("Other Thirteen", "Lead", "Solo Lead", 13);
        Add("Mode One", "Lead", "Solo Lead", 26, 1);
        Add("Mode Zero", "Lead", "Solo Lead", 26, 0);
        // Runs after the presets are added so that the result list starts out holding them.
        mController->filterPresetList(true, false);
        SetCurrent("Key A", 5);
    }

    // file: where the preset lies when not in the database's own folders (the factory bank lies in the bundle).
    void Add(const std::string& name, const std::string& type, const std::string& subtype, int instrument = 5,
             int mode = 0, const std::string& file = "")
    {
        PresetDataId preset;
        preset.name = name;
        preset.bank = "Mine";
        preset.type = type;
        preset.subtype = subtype;
        preset.soundDesigner = "Designer";
        preset.instrumentId = instrument;
        preset.mode = mode;
        // Paths are kept by preset name alone, so a second preset of the same name would replace
        // the first one's path, even under another instrument.
        mPaths[name] = file.empty() ? mController->GetPresetFilePath(preset) : file;
        mController->GetModel().AddOrUpdatePreset(preset, mPaths[name], 1700000000);
    }
    std::string Path(const std::string& name) { return mPaths.at(name); }
    // Changes the manager's current preset only; the browser takes it up on the next Reload. The
    // default type and subtype are those of Key A and are used for other names as well:
    // SetCurrent("Key B", 5) says "Lofi Keys" although Key B was added under "Bells". Mode and
    // slots keep their earlier values.
    void SetCurrent(const std::string& name, int instrument, const std::string& type = "Keys",
                    const std::string& subtype = "Lofi Keys")
    {
        PresetDataId& id = mManager.GetCurrentPreset().id;
        id.name = name;
        id.bank = "Mine";
        id.instrumentId = instrument;
        id.type = type;
        id.subtype = subtype;
    }

    // The sizes and colours here are used by the picture test: columns 200 wide, rows 20 high and
    // ff4060c0 for an active row. With an animation time of 0 the tests can look at the columns
    // straight after a pick.
    static std::string Xml(const std::string& attributes)
    {
        return "<MCBToolbarPresetBrowser title='T' x='0' y='0' w='400' h='150' zoomable-component='T View' "
               "list-container='T Columns' item-template='T Item' list-template='T List' animation-duration-ms='0' " +
               attributes +
               "><zoomablecomponent title='T View' x='0' y='0' w='400' h='150' attached_comp='T Columns' "
               "zooming='false'><flex-horizontal title='T Columns' x='0' y='0' w='400' h='120' "
               "adapt-to-children-length='1'/></zoomablecomponent>"
               "<MCBBrowsertextitem title='T Item' x='0' y='0' w='200' h='20' list-names='-' "
               "text-color='ff000000' bg-color='ffeeeeee' bg-active-color='ff4060c0'/>"
               "<MCBBrowserlistcontainer title='T List' x='0' y='0' w='200' h='120'/></MCBToolbarPresetBrowser>";
    }
    MCBToolbarBrowser& Build(const std::string& attributes = "show-subtypes-for-types='Keys;Custom'",
                             const std::string& extra = "")
    {
        // Throws instead of using ASSERT, which works only in functions returning void, while this
        // one has to return a reference.
        if (!mBench.BuildBrowser(Xml(attributes) + extra))
            throw std::runtime_error(mBench.Error());
        return mBench.Get<MCBToolbarBrowser>("T");
    }
    // The top-level folders with their leaves: "All(a,b),Bass(c)".
    static std::string Shape(const MCBTreeNode& root, bool withAll = false)
    {
        std::string text;
        for (size_t i = 0; i < root.GetChildCount(); ++i) {
            const MCBTreeNode& folder = *root.GetChild(i);
            // All repeats the leaves of the other folders, so it is left out unless asked for.
            if (!withAll && folder.GetName() == "All")
                continue;
            // The comma depends on the text so far and not on i: with All skipped at i = 0, a test
            // on i would put a comma in front of the first folder.
            text += (text.empty() ? "" : ",") + std::string(folder.GetName()) + "(";
            for (size_t j = 0; j < folder.GetChildCount(); ++j)
                text += (j > 0 ? "," : "") + std::string(folder.GetChild(j)->GetName());
            text += ")";
        }
        return text;
    }
    static Strings SortedNames(const MCBTreeNode* folder)
    {
        Strings names;
        // A null folder gives an empty list, so the result of a failed FindChild can be passed in
        // directly.
        for (size_t i = 0; folder != nullptr && i < folder->GetChildCount(); ++i)
            names.emplace_back(folder->GetChild(i)->GetName());
        std::sort(names.begin(), names.end());
        return names;
    }
    MCBTreeNode* Leaf(MCBToolbarBrowser& browser, const std::string& folder, const std::string& name)
    {
        MCBTreeNode* parent = browser.GetRoot()->FindChild(folder);
        MCBTreeNode* leaf = parent != nullptr ? parent->FindChild(name) : nullptr;
        // A missing leaf ends the test with its path in the message instead of handing a null node
        // to SelectNode. Reload rebuilds the tree, so tests fetch a leaf again after it rather
        // than keep the pointer.
        if (leaf == nullptr)
            throw std::runtime_error("no leaf " + folder + "/" + name);
        return leaf;
    }
    Strings Types() { return mController->GetTypesController().GetSelectedNames(); }
    Strings Subtypes() { return mController->GetSubtypesController().GetSelectedNames(); }
    // Two types selected: the preset browser is filtering.
    void FilterTwoTypes()
    {
        // Setting the names and running the query are two steps. Some tests do only the first, to
        // have a type selected while the result list stays as it was.
        mController->GetTypesController().SetSelectedNames({"Bass", "Lead"});
        mController->filterPresetList(true, true);
    }
    Strings ResultNames()
    {
        // Reads the controller's result rows and not the browser's tree, so the two can be checked
        // against each other.
        Strings names;
        for (const auto& row : mController->GetModel().ResultRows())
            names.push_back(row.identity.name);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are built in this order and destroyed in reverse. The log comes first to catch what
    // the constructor causes, the folder outlives the database inside it, and the bench goes
    // first, while the manager its browser uses still exists.
    LogLines mLog{{"gui", "preset"}};
    TemporaryFolder mFolder;
    ToolbarTesting::RecordingManager mManager;
    // Dangles once a test takes the controller out of the manager, because the manager held the
    // owning pointer.
    ToolbarTesting::RecordingController* mController = nullptr;
    std::map<std::string, std::string> mPaths;
    BrowserBench mBench{&mManager};
};

TEST_F(ToolbarBrowserTest, FoldersAreAllThenSubtypesOfListedTypesThenTheOtherTypes)
{
    MCBToolbarBrowser& browser = Build();
    EXPECT_EQ((Strings{"Keys", "Custom"}), browser.GetSubtypeTypes());
    // Keys gives way to its subtypes in table order (Key C's "Odd" is not one of them), Custom lists no subtype
    // and gets no folder, the other types follow by name; no filter is active: no Filter folder.
    EXPECT_EQ("Lofi Keys(Key A),Bells(Key B),Bass(Bass One,Bass Two),Lead(Lead A),Pad(Pad A)",
              Shape(*browser.GetRoot()));
    // Key C and Custom A appear here and in no other folder: their types are replaced by subtype
    // folders, and neither preset has a subtype that gets one.
    EXPECT_EQ((Strings{"Bass One", "Bass Two", "Custom A", "Key A", "Key B", "Key C", "Lead A", "Pad A"}),
              SortedNames(browser.GetRoot()->GetChild(0)));
    EXPECT_EQ("All", browser.GetRoot()->GetChild(0)->GetName());
    // Every node is factory (no delete icon), and nothing is deleted or saved.
    EXPECT_FALSE(browser.GetRoot()->AnyOf([](const MCBTreeNode& node) { return !node.mIsFactory; }));
    MCBTreeNode* leaf = Leaf(browser, "Bass", "Bass One");
    const auto* presetLeaf = dynamic_cast<MCBPresetTreeNode*>(leaf);
    ASSERT_NE(nullptr, presetLeaf);
    ASSERT_NE(nullptr, presetLeaf->mPreset);
    EXPECT_EQ("Sub Bass", presetLeaf->mPreset->subtype);
    // The refusal is checked together with the lookup below, which must find the very same node
    // after Save.
    EXPECT_FALSE(browser.DeleteItem(leaf));
    browser.Save();
    EXPECT_EQ(leaf, browser.GetRoot()->FindByPath("Bass/Bass One"));
}

TEST_F(ToolbarBrowserTest, TwoListedTypesSharingASubtypeMakeOneFolder)
{
    Ondrel::InstrumentCatalogueFixture catalogue;
    // Set before the browser is built, because the folders for instrument 13 come from the subtype
    // table that goes with its category.
    catalogue.SetCategory(13, Ondrel::InstrumentCatalogue::kEffectCategory);
    Add("Wide One", "Other", "Enhancer", 13);
    Add("Wide Two", "Stereo", "Enhancer", 13);
    Add("Swirl", "Stereo", "Modulated Stereo", 13);
    SetCurrent("Swirl", 13);
    MCBToolbarBrowser& browser = Build("show-subtypes-for-types='Other;Stereo'");
    // Enhancer collects one preset from Other and one from Stereo. Lead is not a listed type, so
    // Other Thirteen stays in a type folder, placed after the subtype folders.
    EXPECT_EQ("Enhancer(Wide One,Wide Two),Modulated Stereo(Swirl),Lead(Other Thirteen)", Shape(*browser.GetRoot()))
        << "the effects' subtype table";
}

TEST_F(ToolbarBrowserTest, TheInstrumentShownFollowsTheCurrentPresetAndPart)
{
    struct Case {
        int instrument;
        Strings slots;
        int part;
        int shown;
        int mode;
        Strings all;
    };
    const Strings everything = {"Bass One", "Bass Two", "Custom A", "Key A",     "Key B",     "Key C",
                                "Lead A",   "Mode One", "Mode Zero", "Other Thirteen", "Pad A"};
    // Parts count from 1: with slots 5 and 13, part 2 shows 13 and part 1 shows 5. Part 0 and part
    // 3 name no slot, so the instrument stays 50. Instrument 0 shows 105 and lists the presets of
    // every instrument. Mode 2 does not narrow the list, as that case holds both Mode One and Mode
    // Zero, whereas mode 1 leaves only Mode One.
    const std::vector<Case> cases = {
        {0, {}, 0, 105, 2, everything},
        {26, {}, 0, 26, 1, {"Mode One"}},
        {13, {}, 0, 13, 2, {"Other Thirteen"}},
        {50, {"5", "13"}, 2, 13, 2, {"Other Thirteen"}},
        {50, {"5", "13"}, 1, 5, 2, {"Bass One", "Bass Two", "Custom A", "Key A", "Key B", "Key C", "Lead A", "Pad A"}},
        {50, {"5", "13"}, 0, 50, 2, {}},
        {50, {"5", "13"}, 3, 50, 2, {}},
        {13, {"5", "26"}, 2, 13, 2, {"Other Thirteen"}}, // not a multi-part instrument: its slots do not count
    };
    // One browser serves all cases, so each Reload also has to replace what the case before it
    // left.
    MCBToolbarBrowser& browser = Build();
    for (const Case& c : cases) {
        SetCurrent("x", c.instrument);
        // SetCurrent leaves the slots alone, so without this the slots of one case would carry
        // over into the next.
        mManager.GetCurrentPreset().slots.clear();
        for (const std::string& slot : c.slots) {
            PresetDataId id;
            id.instrumentId = std::stoi(slot);
            mManager.GetCurrentPreset().slots.push_back(id);
        }
        mManager.SetCurrentPartIndex(c.part);
        browser.Reload();
        const std::string label = std::to_string(c.instrument) + " part " + std::to_string(c.part);
        EXPECT_EQ(c.shown, browser.GetInstrumentId()) << label;
        EXPECT_EQ(c.mode, browser.GetPresetMode()) << label;
        EXPECT_EQ(c.all, SortedNames(browser.GetRoot()->GetChild(0))) << label;
    }
}

TEST_F(ToolbarBrowserTest, TheFilterFolderExistsWhileFilteringOrInAListMode)
{
    MCBToolbarBrowser& browser = Build();
    EXPECT_EQ(nullptr, browser.GetRoot()->FindChild("Filter"));
    FilterTwoTypes();
    browser.Reload();
    // Index 1 is checked, not just presence: Filter comes directly after All and before the
    // subtype and type folders.
    ASSERT_EQ("Filter", browser.GetRoot()->GetChild(1)->GetName());
    EXPECT_EQ((Strings{"Bass One", "Bass Two", "Lead A"}), SortedNames(browser.GetRoot()->GetChild(1)));
    // The Filter leaves hold their own records: the controller's list may change under them.
    const auto* leaf = dynamic_cast<MCBPresetTreeNode*>(browser.GetRoot()->GetChild(1)->GetChild(0));
    ASSERT_NE(nullptr, leaf);
    // Clearing destroys the rows and shrink_to_fit asks for their storage to be released, so a
    // leaf that only pointed at a row would now read freed memory.
    mController->GetModel().ResultRows().clear();
    mController->GetModel().ResultRows().shrink_to_fit();
    EXPECT_FALSE(leaf->mPreset->name.empty());

    mController->ClearAllFilters(true);
    // The filters were cleared just before, so here the list mode alone has to keep the folder.
    for (const int listMode : {1, 2}) {
        mController->GetModel().Settings().scope = listMode;
        browser.Reload();
        EXPECT_EQ("Filter", browser.GetRoot()->GetChild(1)->GetName()) << "list mode " << listMode << ", no filter";
    }
    mController->GetModel().Settings().scope = 0;
    browser.Reload();
    EXPECT_EQ(nullptr, browser.GetRoot()->FindChild("Filter"));
}

TEST_F(ToolbarBrowserTest, APickInAnotherFolderSelectsItsTypeOrSubtypeAndMakesThePresetCurrent)
{
    MCBToolbarBrowser& browser = Build();
    browser.Open();
    // The rebuild count stands for filter changes: one pick in a new folder must raise it by
    // exactly one, and a second pick in the same folder must leave it alone.
    const int rebuilds = mController->GetActiveFiltersModel().GetRebuildCount();
    // The second argument false makes this a real pick; with true, as at the end of this test, the
    // node is only pre-selected.
    browser.SelectNode(Leaf(browser, "Bass", "Bass Two"), false, false);
    EXPECT_EQ(Strings{"Bass"}, Types());
    EXPECT_EQ("Bass", browser.GetLastFolderName());
    EXPECT_EQ((Strings{"Bass One", "Bass Two"}), ResultNames()) << "filtered again";
    EXPECT_EQ(rebuilds + 1, mController->GetActiveFiltersModel().GetRebuildCount());
    EXPECT_EQ("Bass Two", mController->GetModel().GetCurrentPreset().name);
    EXPECT_EQ(Path("Bass Two"), mController->GetModel().GetCurrentPresetPath());
    // The preset browser's list selects it in the new result list.
    const auto& rows = mController->GetModel().ResultRows();
    // The bounds are asserted first because the row is used as an index below, and a negative one
    // would turn into a huge size_t.
    ASSERT_GE(mController->GetModel().GetCurrentRow(), 0);
    ASSERT_LT(mController->GetModel().GetCurrentRow(), static_cast<int>(rows.size()));
    EXPECT_EQ(Path("Bass Two"), rows[static_cast<size_t>(mController->GetModel().GetCurrentRow())].filePath);

    // The same folder again: no filter changes.
    browser.SelectNode(Leaf(browser, "Bass", "Bass One"), false, false);
    EXPECT_EQ(rebuilds + 1, mController->GetActiveFiltersModel().GetRebuildCount());
    EXPECT_EQ("Bass One", mController->GetModel().GetCurrentPreset().name);

    browser.SelectNode(Leaf(browser, "Lead", "Lead A"), false, false);
    // The new type replaces Bass instead of joining it.
    EXPECT_EQ(Strings{"Lead"}, Types());
    // A subtype folder of a listed type selects the subtype.
    browser.SelectNode(Leaf(browser, "Bells", "Key B"), false, false);
    EXPECT_EQ(Strings{"Bells"}, Subtypes());
    EXPECT_EQ("Bells", browser.GetLastFolderName());
    EXPECT_EQ("Key B", mController->GetModel().GetCurrentPreset().name);
    // Pre-selecting changes nothing beyond the columns.
    browser.SelectNode(Leaf(browser, "Bass", "Bass One"), true, false);
    EXPECT_EQ("Key B", mController->GetModel().GetCurrentPreset().name);
    EXPECT_EQ("Bells", browser.GetLastFolderName());
}

TEST_F(ToolbarBrowserTest, InAListModeAPickOfAListedPresetOnlyMakesItCurrent)
{
    // The result list holds every preset of the instrument; the list mode changes without a new query.
    const size_t listed = mController->GetModel().ResultRows().size();
    // Set before the build, so the first tree already has its Filter folder.
    mController->GetModel().Settings().scope = 1;
    MCBToolbarBrowser& browser = Build();
    browser.Open();
    browser.SelectNode(Leaf(browser, "Bass", "Bass Two"), false, false);
    EXPECT_TRUE(Types().empty()) << "no filter follows the folder";
    EXPECT_EQ("", browser.GetLastFolderName());
    // A query for Bass would have left two rows, so the unchanged count shows that the folder did
    // not narrow the list.
    EXPECT_EQ(listed, mController->GetModel().ResultRows().size()) << "not filtered again";
    EXPECT_EQ("Bass Two", mController->GetModel().GetCurrentPreset().name);
    EXPECT_EQ("Filter", browser.GetRoot()->GetChild(1)->GetName());
}

TEST_F(ToolbarBrowserTest, APickInFilterNeverResetsTheFilters)
{
    FilterTwoTypes();
    MCBToolbarBrowser& browser = Build();
    browser.Open();
    // Lead A is also found under All and Lead. Picked there it would clear the filters or reduce
    // them to one type; picked in Filter it must leave both types selected.
    browser.SelectNode(Leaf(browser, "Filter", "Lead A"), false, false);
    EXPECT_EQ((Strings{"Bass", "Lead"}), Types());
    EXPECT_EQ("Lead A", mController->GetModel().GetCurrentPreset().name);
    EXPECT_EQ("Filter", browser.GetLastFolderName());
    ASSERT_EQ("Filter", browser.GetRoot()->GetChild(1)->GetName());
    EXPECT_EQ(3u, browser.GetRoot()->GetChild(1)->GetChildCount());
}

TEST_F(ToolbarBrowserTest, TheFilterFolderIsRefilledAfterATypePickAndRemovedAfterAPickInAllThatClearsTheFilters)
{
    FilterTwoTypes();
    MCBToolbarBrowser& browser = Build();
    browser.Open();
    // The filters are cleared elsewhere; a pick in a type folder filters by that type, and the Filter folder
    // shows the new result list.
    mController->ClearAllFilters(true);
    browser.SelectNode(Leaf(browser, "Bass", "Bass One"), false, false);
    EXPECT_EQ(Strings{"Bass"}, Types());
    ASSERT_EQ("Filter", browser.GetRoot()->GetChild(1)->GetName());
    EXPECT_EQ((Strings{"Bass One", "Bass Two"}), SortedNames(browser.GetRoot()->GetChild(1)));

    // Pre-selection inside the Filter folder, then a pick in All: every filter is cleared and the Filter folder
    // goes with the node pre-selected in it.
    FilterTwoTypes();
    // This puts the current node inside the folder that the next pick removes. The browser must
    // then move on to Pad A and not hold on to the deleted node.
    browser.SelectNode(Leaf(browser, "Filter", "Bass Two"), true, false);
    browser.SelectNode(Leaf(browser, "All", "Pad A"), false, false);
    EXPECT_TRUE(Types().empty());
    EXPECT_FALSE(mController->HasActiveFilters());
    EXPECT_EQ(nullptr, browser.GetRoot()->FindChild("Filter"));
    EXPECT_EQ("Pad A", mController->GetModel().GetCurrentPreset().name);
    EXPECT_EQ("All", browser.GetLastFolderName());
    ASSERT_NE(nullptr, browser.GetCurrentNode());
    EXPECT_EQ("Pad A", browser.GetCurrentNode()->GetName());
    // The columns follow the smaller root: column 0 lists All and the type folders.
    ASSERT_FALSE(browser.GetLists().empty());
    // A count that still included the removed Filter folder would be one too high.
    EXPECT_EQ(browser.GetRoot()->GetChildCount(), browser.GetLists()[0]->GetItems().size());
}

TEST_F(ToolbarBrowserTest, APickShowsThePresetOnTheToolbarWhichLoadsItAfterItsDelay)
{
    MCBToolbarBrowser& browser = Build("show-subtypes-for-types=''",
                                       ToolbarTesting::ToolbarXml() + SavePopupXml());
    auto& toolbar = mBench.Get<Ondrel::JuceOndrelLib::BrowserToolbarPreset>("ToolbarPreset");
    // The toolbar has to be known to the controller before the pick, or the pick could not reach
    // it.
    ASSERT_EQ(&toolbar, mController->GetToolbar());
    browser.Open();
    // Cleared so that the "Selected" line below can only come from the pick.
    mLog.Clear();
    browser.SelectNode(Leaf(browser, "Keys", "Key C"), false, false);
    EXPECT_NE(std::string::npos, mLog.Dump().find("PreviousNextReloadTimer Selected : Mine,Key C")) << mLog.Dump();
    EXPECT_EQ("Key C", toolbar.GetPresetButton()->GetText());
    EXPECT_TRUE(toolbar.isTimerRunning(Ondrel::JuceOndrelLib::BrowserToolbarPreset::kReloadTimer));
    EXPECT_TRUE(mController->loads.empty()) << "not before the delay";
    // The timer callback is called by hand, so the test neither waits for the delay nor needs a
    // running message loop.
    toolbar.timerCallback(Ondrel::JuceOndrelLib::BrowserToolbarPreset::kReloadTimer);
    ASSERT_EQ(1u, mController->loads.size());
    EXPECT_EQ(Path("Key C"), mController->loads[0].second);

    // A preset whose file lies outside the database's folders is loaded from where the database says it is.
    Add("Far Key", "Keys", "Bells", 5, 0, mFolder.Path() + "/bundle/Far Key");
    // The preset was added after the tree was built, so without a Reload there would be no leaf to
    // pick.
    browser.Reload();
    browser.SelectNode(Leaf(browser, "Keys", "Far Key"), false, false);
    EXPECT_EQ(Path("Far Key"), mController->GetModel().GetCurrentPresetPath());
    toolbar.timerCallback(Ondrel::JuceOndrelLib::BrowserToolbarPreset::kReloadTimer);
    ASSERT_EQ(2u, mController->loads.size());
    EXPECT_EQ(Path("Far Key"), mController->loads[1].second);
}

TEST_F(ToolbarBrowserTest, TheDefaultItemIsInTheSelectedTypeInFilterOrInAll)
{
    MCBToolbarBrowser& browser = Build("show-subtypes-for-types=''");
    // Reloads, then writes the current node as text: "-" for none, "Filter" for a folder directly
    // under the root, "Filter/Lead A" for a leaf.
    const auto defaultPath = [&] {
        browser.Reload();
        const MCBTreeNode* node = browser.GetCurrentNode();
        if (node == nullptr)
            return std::string("-");
        return node->GetParent() == browser.GetRoot() ? std::string(node->GetName())
                                                      : std::string(node->GetParent()->GetName()) + "/" +
                                                            std::string(node->GetName());
    };
    SetCurrent("Key B", 5);
    EXPECT_EQ("All/Key B", defaultPath()) << "no filter";
    EXPECT_EQ("All", browser.GetLastFolderName());
    // Only the selection changes and no query is run, so the choice of the Keys folder comes from
    // the selected type and not from the result list.
    mController->GetTypesController().SetSelectedNames({"Keys"});
    EXPECT_EQ("Keys/Key B", defaultPath()) << "one type, nothing else";
    EXPECT_EQ("Keys", browser.GetLastFolderName());
    FilterTwoTypes();
    SetCurrent("Lead A", 5, "Lead", "Solo Lead");
    EXPECT_EQ("Filter/Lead A", defaultPath()) << "filtering";
    // One type and a search: filtering, the item is looked for in Filter.
    mController->ClearAllFilters(true);
    mController->GetTypesController().SetSelectedNames({"Lead"});
    mController->SetSearchText("Lead");
    mController->filterPresetList(true, true);
    EXPECT_EQ("Filter/Lead A", defaultPath()) << "one type and a search";
    FilterTwoTypes();
    // Not in the folder: the folder itself.
    SetCurrent("Pad A", 5, "Pad", "Choir");
    // Pad A is neither Bass nor Lead, so the Filter folder cannot hold it.
    EXPECT_EQ("Filter", defaultPath());
    mController->ClearAllFilters(true);
    SetCurrent("Nowhere", 5);
    EXPECT_EQ("All/Bass One", defaultPath()) << "the first leaf";
    // No preset has this type, so it has no folder, and the browser does not fall back to All.
    mController->GetTypesController().SetSelectedNames({"Vocal"});
    EXPECT_EQ("-", defaultPath()) << "the selected type has no folder";
}

TEST_F(ToolbarBrowserTest, FindingTheDefaultItemUnderADispatcherMakesTheBrowserActive)
{
    struct Dispatcher : IMCBBrowser::Listener {
        void OnBrowserSignal(IMCBBrowser*, const std::string&, const std::string&) override {}
        void OnBrowserClicked(IMCBBrowser* browser) override { clicked.push_back(browser); }
        void OnBrowserClose(IMCBBrowser*) override {}
        std::vector<IMCBBrowser*> clicked;
    } dispatcher;
    MCBToolbarBrowser& browser = Build();
    // Attached after the build, so only the Reload below is recorded and not what the build itself
    // did.
    browser.SetDispatcher(&dispatcher);
    browser.Reload();
    EXPECT_EQ(std::vector<IMCBBrowser*>{&browser}, dispatcher.clicked);
    SetCurrent("Nowhere", 5);
    browser.Reload();
    EXPECT_EQ(1u, dispatcher.clicked.size()) << "the first leaf is no found item";
    // The browser belongs to the fixture and outlives this local listener, so it must let go of
    // the pointer before the function ends.
    browser.SetDispatcher(nullptr);
}

TEST_F(ToolbarBrowserTest, WithoutAControllerTheBuildFailsAndEventsOnlyLog)
{
    // This destroys the controller, so mController must not be used for the rest of the test.
    mManager.SetPresetBrowserController(nullptr);
    EXPECT_FALSE(mBench.BuildBrowser(Xml("")));
    EXPECT_NE(std::string::npos, mBench.Error().find("The preset Browser Controller hasn't been created yet"))
        << mBench.Error();
}

TEST_F(ToolbarBrowserTest, TheControllerGoneAfterTheBuildClicksKeysAndSlotsAreLogged)
{
    MCBToolbarBrowser& browser = Build();
    browser.Open();
    ASSERT_NE(nullptr, browser.GetCurrentNode());
    // Taken away only now because the build fails without a controller, and Open is needed first
    // to have columns to click in.
    mManager.SetPresetBrowserController(nullptr);
    mController = nullptr;
    const auto failures = [this] {
        return std::count_if(mLog.Lines().begin(), mLog.Lines().end(), [](const LogLines::Line& line) {
            return line.category == "gui" &&
                   line.message.find("The preset Browser Controller hasn't been created yet") != std::string::npos;
        });
    };
    mLog.Clear();
    // A click on a preset of column 1 (All), Return on the pre-selected one, then the slots that rebuild.
    browser.OnItemClicked(1, 1);
    EXPECT_EQ(1, failures()) << mLog.Dump();
    browser.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_EQ(2, failures()) << mLog.Dump();
    // The three slots together add two lines to the two already counted, giving four.
    CallSlot<void()>(browser, "RefreshData");
    CallSlot<void()>(browser, "OpenBrowser");
    CallSlot<void()>(browser, "Validate");
    EXPECT_EQ(4, failures()) << mLog.Dump();
    EXPECT_EQ(0u, browser.GetRoot()->GetChildCount()) << "the old tree went before the controller was needed";
}

TEST_F(ToolbarBrowserTest, TheColumnsShowTheFoldersAndThePickedPreset)
{
    MCBToolbarBrowser& browser = Build();
    browser.Open();
    browser.SelectNode(Leaf(browser, "Bass", "Bass Two"), false, false);
    const juce::Image image = browser.createComponentSnapshot(browser.getLocalBounds());
    const juce::File png = juce::File(::testing::TempDir()).getChildFile("toolbar-browser.png");
    // A JUCE FileOutputStream appends to an existing file, so a picture from an earlier run has to
    // go first.
    png.deleteFile();
    juce::FileOutputStream out(png);
    ASSERT_TRUE(out.openedOk());
    juce::PNGImageFormat().writeImageToStream(image, out);
    std::cout << "toolbar browser picture: " << png.getFullPathName() << std::endl;
    ASSERT_GE(browser.GetLists().size(), 2u);
    const auto& view = mBench.Get<ZoomableComponent>("T View").GetViewport();
    const MCBBrowserListContainer& first = *browser.GetLists()[0];
    const MCBBrowserListContainer& second = *browser.GetLists()[1];
    ASSERT_EQ(browser.GetRoot()->GetChildCount(), first.GetItems().size());
    ASSERT_EQ(2u, second.GetItems().size()) << "Bass holds two presets";
    // The row is looked up because it depends on the folders above. After All, Lofi Keys and Bells
    // it would be row 3, sampled at y = 3 * 20 + 2 = 62; a Filter folder would move it to row 4
    // and y = 82.
    const size_t bassRow = *browser.GetRoot()->FindChild("Bass")->GetIndexInParent();
    // Subtracting the view position turns a column's place in the scrolled content into a place in
    // the picture. The added 150 stays inside the column's width of 200, so with the first column
    // at 0 and no scrolling x0 is 150.
    const int x0 = first.getX() - view.getViewPositionX() + 150;
    const int x1 = second.getX() - view.getViewPositionX() + 150;
    EXPECT_EQ(juce::Colour(0xff4060c0u), image.getPixelAt(x0, static_cast<int>(bassRow) * 20 + 2)) << "Bass";
    EXPECT_NE(juce::Colour(0xff4060c0u), image.getPixelAt(x0, 2)) << "All";
    // Bass Two is the second row, sampled at y = 22. Testing the row above for a different colour
    // shows that the highlight marks the pick alone.
    EXPECT_EQ(juce::Colour(0xff4060c0u), image.getPixelAt(x1, 1 * 20 + 2)) << "Bass Two";
    EXPECT_NE(juce::Colour(0xff4060c0u), image.getPixelAt(x1, 2)) << "Bass One";
}

} // namespace
