// The preset browser page built from GUI XML over a real browser controller
// and database: its wiring, the header's sort and order callbacks, row clicks
// and likes, the current row, the banks, its slots and the missing-files notice.
#include "MessagePopupTestSupport.h"
#include "ResultListTestSupport.h"

#include "../../basictools/tests/TemporaryFolder.h"
#include "Preset/data/PresetData.h"
#include "Preset/manager/StubPresetManager.h"
#include "PresetBrowser/filters/BrowseNode.h"
#include "PresetBrowser/toolbar/IBrowseButton.h"
#include "PresetBrowser/playlists/IPlaylistsMenu.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/database/connection/Database.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/connection/SqlValue.h"
#include "dialogs/MessagePopup.h"
#include "widgets/presetbrowser/PresetBrowser.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <set>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::PresetBrowser;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::PresetBrowserModel;
using Ondrel::JuceOndrelLib::PresetBrowserResultList;
using Ondrel::JuceOndrelLib::PresetBrowserResultListHeader;
using Strings = std::vector<std::string>;

// Keeps the slot preferences, the load requests and the usage events it is given.
class PageManager : public Ondrel::StubPresetManager {
public:
    // Only slot 0 is kept. For another slot, or a name nobody stored, it returns false and leaves
    // the value untouched, which is how the page sees that a preference was never saved.
    bool GetSlotParameterValue(const std::string& name, float& value, int slot) const override
    {
        const auto found = stored.find(name);
        if (slot != 0 || found == stored.end())
            return false;
        value = found->second;
        return true;
    }
    // Writes for slots other than 0 are dropped, so a test that compares the whole map sees just
    // the main slot's preferences.
    void SetSlotParameterValue(const std::string& name, float value, bool, int slot) override
    {
        if (slot == 0)
            stored[name] = value;
    }
    // Nothing is read from disk: the path is noted and success reported, so presets whose files
    // don't exist can still be clicked.
    bool LoadPresetFromInfo(const Ondrel::PresetLoader::PresetToLoadInfo& info) override
    {
        loads.push_back(info.path);
        return true;
    }
    // The event is kept as category and name joined by a slash, such as "Preset/Clicked"; the JSON
    // details and the number are left out of the record.
    void AddStatisticsEvent(const std::string& category, const std::string& event, const nlohmann::json&,
                            int) override
    {
        events.push_back(category + "/" + event);
    }
    // Each call is appended rather than overwriting the last, so a test sees how often the value
    // was sent as well as what it was.
    void SetReservedVstParam11(float value) override { reserved11.push_back(value); }

    // Tests also fill this map before building a page, to play the part of preferences saved by an
    // earlier session.
    std::map<std::string, float> stored;
    Strings loads;
    Strings events;
    std::vector<float> reserved11;
};

// A browser whose rows may be unavailable; it keeps the clicks on such rows.
class PartlyAvailableBrowser : public PresetBrowserController {
public:
    using PresetBrowserController::PresetBrowserController;
    // An empty set, the starting state, makes every row available. Rows are named by their index
    // in the list, so the set has to match the current sort order.
    bool IsRowAvailable(int row) const override { return unavailable.count(row) == 0; }
    void OnUnavailableRowClicked(int row) override { unavailableClicks.push_back(row); }
    std::set<int> unavailable;
    std::vector<int> unavailableClicks;
};

// Starts with a space because it is spliced in right after the title attribute. The buttons are
// not monostable, so they hold a toggle state that the tests can read.
const std::string kToggle = " x='0' y='0' w='20' h='20' monostable='0'";

std::string Button(const std::string& title)
{
    return "<button title='" + title + "'" + kToggle + "/>";
}

// The extra attributes go inside the opening tag directly after the others, so the caller must
// begin them with a space, as in " display-only-two-columns='true'".
std::string HeaderXml(const std::string& attributes = {})
{
    return "<presetbrowserresultlistheader title='PRL Header' x='0' y='0' w='400' h='40'" + kListStyle + attributes +
           ">" + Button("PRL Header Favorites Button") + Button("PRL Header Featured Button") +
           "</presetbrowserresultlistheader>";
}

// The page's children as the shipped page has them; `extra` adds optional ones.
std::string PageXml(const std::string& extra, bool withBody = true, const std::string& header = HeaderXml())
{
    // The list sits inside a zoomable view that names it through attached_comp, so the two titles
    // must stay the same. Leaving out the body removes both view and list.
    const std::string body = "<zoomablecomponent title='PRL View' x='0' y='40' w='400' h='300' attached_comp='PRL Body'"
                             " zooming='false'><presetbrowserresultlist title='PRL Body' x='0' y='0' w='400' h='300'" +
                             kListStyle + "/></zoomablecomponent>";
    // The popup's XML has to stay at the very front: the test for a missing popup cuts exactly
    // that many characters off the start of this string.
    return kMessagePopupXml + "<presetbrowser title='Preset Browser' x='0' y='0' w='800' h='500'>" +
           Button("All Sounds Button") + Button("Liked Sounds Button") + Button("User Filter Button") +
           Button("Packs Filter Button") + Button("Types Filter Button") + Button("Characteristics Filter Button") +
           Button("filter_button") + Button("sort_button") + extra + header + (withBody ? body : std::string()) +
           "<component title='Grid Filter Panel' x='420' y='0' w='300' h='400'>"
           "<smartfilledcomponent title='List Packs Filter' x='0' y='0' w='300' h='200' item-h='20'/>"
           "<smartfilledcomponent title='List Types Filter' x='0' y='200' w='300' h='200' item-h='20'/>"
           "</component></presetbrowser>";
}

// Every test starts with a controller on a fresh database holding four presets, but with no page.
// The page is made by Build, so a test can first change preferences, presets or the XML.
class PresetBrowserPage : public ::testing::Test {
protected:
    // The order matters: the controller is handed to the manager and initialized before its model
    // is used, and the instrument is registered before presets that refer to it are added.
    PresetBrowserPage()
    {
        auto owned = std::make_unique<PartlyAvailableBrowser>(mFolder.Path() + "/db.db3", &mManager,
                                                              Strings{"Orvex V3"});
        // The plain pointer is taken before the move, since the unique_ptr is null afterwards. The
        // manager owns the controller from then on.
        mBrowser = owned.get();
        mManager.SetPresetBrowserController(std::move(owned));
        mBrowser->Initialize(false, false, false);
        Model().AddInstruments({5});
        // The current preset gets the same instrument id, 5, as the presets added below, so page
        // and presets agree on the instrument.
        mManager.GetCurrentPreset().id.instrumentId = 5;
        Add("Alpha", "Bank", "Bass", "Anna");
        Add("Beta", "Bank", "Pad", "Ben");
        Add("Gamma", "Other", "Lead", "Cleo");
        Add("Delta", "Other", "Bass", "Dora");
    }
    // Subtype, instrument and time are the same for all presets added here, so rows differ only in
    // name, bank, type and designer.
    void Add(const std::string& name, const std::string& bank, const std::string& type, const std::string& designer)
    {
        Ondrel::PresetDataId preset;
        preset.name = name;
        preset.bank = bank;
        preset.type = type;
        preset.subtype = "Sub";
        preset.soundDesigner = designer;
        preset.instrumentId = 5;
        Model().AddOrUpdatePreset(preset, PathOf(name), 1700000000);
    }
    // These paths are made up and no file is written for them. Tests that need real files write
    // their own under the temporary folder.
    static std::string PathOf(const std::string& name) { return "/presets/" + name; }
    // Builds the page and fills its list; false on a build error.
    bool Build(const std::string& extra = {}, const std::string& header = HeaderXml())
    {
        // A second call replaces the bench: the new one is constructed first, then the assignment
        // destroys the old one along with its page, and only after that is the new XML built.
        mBench = std::make_unique<ButtonBench>(&mManager, 1000, 700);
        // On failure the function leaves before the page pointer is set, so it must not be used;
        // the bench stays, and its Error() tells what went wrong.
        if (!mBench->Build(PageXml(extra, true, header)))
            return false;
        page = &mBench->Get<PresetBrowser>("Preset Browser");
        // The list is filled through the controller only once the page stands. The row helpers
        // below read the page's list, so they depend on this step.
        mBrowser->filterPresetList(true, true);
        return true;
    }
    PresetBrowserModel& Model() const { return mBrowser->GetModel(); }
    PresetBrowserModel::ListSettings& Settings() const { return Model().Settings(); }
    PresetBrowserResultList& List() const { return *page->mResultList; }
    PresetBrowserResultListHeader& Header() const { return *page->mResultListHeader; }
    // The signature can't be deduced and must be spelled out by the caller exactly as the slot's
    // std::function type, for example void(const std::string&, int). A missing slot fails the test
    // but returns only from this helper, so the caller carries on.
    template <typename Sig, typename... Args>
    void CallSlot(const std::string& name, Args&&... arguments)
    {
        Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
        ASSERT_TRUE(page->GetSlot(name, info)) << name;
        (*info.value.Get<std::function<Sig>>())(std::forward<Args>(arguments)...);
    }
    // Names come in the order the list shows them, so a position here is also the row index the
    // page and the list work with.
    Strings RowNames() const
    {
        Strings names;
        for (const auto& row : List().Records())
            names.push_back(row.name);
        return names;
    }
    // An unknown name gives the number of rows, not -1: with the four presets above that is 4, one
    // past the last row.
    int RowOf(const std::string& name) const
    {
        const Strings names = RowNames();
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    }

    // Members are destroyed from the bottom up, and the order relies on it: the bench with its
    // components goes first, then the manager with the controller it owns, then the folder that
    // holds the database, and JUCE itself last.
    juce::ScopedJuceInitialiser_GUI mGui;
    TemporaryFolder mFolder;
    PageManager mManager;
    // Not owned here; valid for as long as the manager holds the controller.
    PartlyAvailableBrowser* mBrowser = nullptr;
    std::unique_ptr<ButtonBench> mBench;
    // Points into the bench, so it dangles after the bench is reset and becomes valid again with
    // the next successful Build.
    PresetBrowser* page = nullptr;
};

// Both parts are mandatory: the build returns false and the error names the missing component, so
// a broken layout is reported instead of giving a page without a list or popup.
TEST_F(PresetBrowserPage, BuildingWithoutItsListOrThePopupFails)
{
    ButtonBench noBody(&mManager, 1000, 700);
    EXPECT_FALSE(noBody.Build(PageXml({}, false)));
    EXPECT_EQ(noBody.Error(), "Failed to load mandatory component PRL Body");
    // The first bench lives until the end of the test, so the controller is made to let go of its
    // page before a second one is built on the same controller.
    mBrowser->ClearBrowserComponent();

    ButtonBench noPopup(&mManager, 1000, 700);
    std::string xml = PageXml({});
    // Works because the popup's XML is the first thing in the page string; what remains is the
    // complete browser page.
    xml.erase(0, kMessagePopupXml.size());
    EXPECT_FALSE(noPopup.Build(xml));
    EXPECT_EQ(noPopup.Error(), "Mandatory component MessagePopup not found.");
}

TEST_F(PresetBrowserPage, WiringWithoutStoredPreferencesTurnsTheFeaturedOrderOnAndAPageIsWiredAgain)
{
    ASSERT_TRUE(Build()) << mBench->Error();
    EXPECT_EQ(mBrowser->GetBrowserComponent(), page);
    EXPECT_TRUE(mBrowser->IsViewLoaded());
    EXPECT_TRUE(Settings().featuredFirst);
    EXPECT_FALSE(Settings().favoritesFirst);
    EXPECT_TRUE(Header().GetFeaturedButton()->GetToggleState());
    // The whole map is compared, so this also shows that wiring writes the featured default and
    // nothing about favourites.
    EXPECT_EQ(mManager.stored, (std::map<std::string, float>{{"Pref_presetbrowserresultlist_featured", 1.0f}}));
    // Sent exactly once while the page is built, with the same 1.0 that is stored for the featured
    // order.
    EXPECT_EQ(mManager.reserved11, std::vector<float>{1.0f});
    EXPECT_EQ(RowNames().size(), 4u);

    // The editor closes: the page goes and the next one is wired again, with the stored choices.
    mManager.stored = {{"Pref_presetbrowserresultlist_featured", 0.0f}, {"Pref_presetbrowserresultlist_favorites", 1.0f}};
    mBench.reset();
    // The page must take itself out of the controller as it is destroyed; otherwise the controller
    // would keep a pointer to a component that is gone.
    EXPECT_EQ(mBrowser->GetBrowserComponent(), nullptr);
    EXPECT_FALSE(mBrowser->IsViewLoaded());
    ASSERT_TRUE(Build()) << mBench->Error();
    EXPECT_EQ(mBrowser->GetBrowserComponent(), page);
    // A stored 0 differs from no stored value: the first build turned the featured order on
    // because nothing was saved, while this one respects the saved choice to have it off.
    EXPECT_FALSE(Settings().featuredFirst);
    EXPECT_TRUE(Settings().favoritesFirst);
    EXPECT_TRUE(Header().GetFavoritesButton()->GetToggleState());
}

// The second argument decides: with 1 the row is loaded and the click recorded, with 0 neither
// happens.
TEST_F(PresetBrowserPage, ClicksLoadTheRowAndRecordTheUsage)
{
    ASSERT_TRUE(Build()) << mBench->Error();
    // The row is looked up by name because the list's order comes from the sort settings, not from
    // the order in which the presets were added.
    const int gamma = RowOf("Gamma");
    page->OnRowClicked(gamma, 1);
    EXPECT_EQ(mManager.loads, Strings{PathOf("Gamma")});
    EXPECT_EQ(mManager.events, Strings{"Preset/Clicked"});
    // Out of range: nothing loads, the click is still recorded.
    page->OnRowClicked(99, 1);
    // Row 99 is beyond the four rows, so the load count stays at 1 while the event count goes from
    // 1 to 2.
    EXPECT_EQ(mManager.loads.size(), 1u);
    EXPECT_EQ(mManager.events.size(), 2u);
    // The double click's second click.
    page->OnRowClicked(gamma, 0);
    // Both counts stay as they were; without this a double click would load the preset twice and
    // count as two clicks.
    EXPECT_EQ(mManager.loads.size(), 1u);
    EXPECT_EQ(mManager.events.size(), 2u);
    // "SetSelectedPreset" ignores its text.
    CallSlot<void(const std::string&, int)>("SetSelectedPreset", std::string("any"), 3);
    // Row 3 is the last of the four. The path is taken from the model's rows, so the test doesn't
    // depend on which preset is sorted there.
    EXPECT_EQ(mManager.loads.back(), Model().ResultRows()[3].filePath);
}

// The clicked column becomes the primary key. The old primary moves to second place, except in the
// case where the bank was primary: there the secondary key stays as it was.
TEST_F(PresetBrowserPage, ColumnSortsKeepOrReplaceTheSecondaryKey)
{
    ASSERT_TRUE(Build()) << mBench->Error();
    // The first four numbers are what goes in, the last two the keys expected afterwards. The
    // choice matters for the third column, where 1 stands for the bank.
    struct Case {
        int primary, secondary, column;
        unsigned choice;
        int expectedPrimary, expectedSecondary;
    };
    // 1 name, 2 type, 3 designer, 5 bank.
    for (const Case& c : {Case{2, 3, 0, 0, 1, 2}, Case{1, 3, 1, 0, 2, 1}, Case{5, 1, 1, 0, 2, 1},
                          Case{1, 2, 2, 1, 5, 1}}) {
        // Both keys are set anew for each case, so no case depends on the outcome of the one
        // before. Example: type then designer, with the name column clicked, gives name then type.
        Settings().sortColumn = c.primary;
        Settings().secondaryColumn = c.secondary;
        page->OnSortChanged(c.column, c.choice, false);
        EXPECT_EQ(Settings().sortColumn, c.expectedPrimary) << c.column << " from " << c.primary;
        EXPECT_EQ(Settings().secondaryColumn, c.expectedSecondary) << c.column << " from " << c.primary;
        // The last argument of OnSortChanged means ascending, so the false passed above has to
        // come out as a descending sort.
        EXPECT_TRUE(Settings().sortDescending);
    }
}

TEST_F(PresetBrowserPage, AColumnSortEndsTheFeaturedOrderRandomModeAndFavouritesFirst)
{
    ASSERT_TRUE(Build()) << mBench->Error();
    // Random mode, favourites first and the featured order are all on before the sort, so each
    // check below sees a real change.
    CallSlot<void(int)>("SetRandomPresetMode", 1);
    EXPECT_TRUE(mBrowser->GetShuffle());
    Header().SetFavoritesToggle(true);
    // Stops the test here if either setting is off. The featured one was already turned on by the
    // build, as no preference was stored.
    ASSERT_TRUE(Settings().favoritesFirst && Settings().featuredFirst);
    page->OnSortChanged(1, 0, true);
    EXPECT_FALSE(Settings().featuredFirst);
    EXPECT_FALSE(Settings().favoritesFirst);
    EXPECT_FALSE(mBrowser->GetShuffle());
    EXPECT_FALSE(Header().GetFeaturedButton()->GetToggleState());
    // The favourites button stays pressed although the setting behind it has just been cleared, so
    // the button's state can't be used to tell whether favourites come first.
    EXPECT_TRUE(Header().GetFavoritesButton()->GetToggleState());
    // The change is saved as well, so the next page that is built won't turn the featured order
    // back on.
    EXPECT_EQ(mManager.stored["Pref_presetbrowserresultlist_featured"], 0.0f);
    EXPECT_FALSE(Settings().sortDescending);
}

TEST_F(PresetBrowserPage, TheFeaturedOrderMakesTheNameKeyPrimaryAndTheThirdColumnKindIsStored)
{
    ASSERT_TRUE(Build()) << mBench->Error();
    // The build left the featured order on, so it is turned off first; only then is turning it on
    // again a real switch with the keys set below.
    page->OnFeaturedToggled(false, false);
    Settings().sortColumn = 5;
    Settings().sortDescending = true;
    Settings().secondaryColumn = 2;
    page->OnFeaturedToggled(true, true);
    // The old primary key moves down together with its direction: bank descending becomes the
    // secondary key, name ascending takes first place, and the type key that was secondary is
    // dropped.
    EXPECT_EQ(Settings().sortColumn, 1);
    EXPECT_FALSE(Settings().sortDescending);
    EXPECT_EQ(Settings().secondaryColumn, 5);
    EXPECT_TRUE(Settings().secondaryDescending);

    // Neither key is a third-column key: only the preference changes, and the list follows.
    page->OnColumnOptionSelected(2, 1, true);
    EXPECT_EQ(Settings().sortColumn, 1);
    EXPECT_EQ(Settings().secondaryColumn, 5);
    // The kind of the third column is saved as a number, 0 for the designer and 1 for the bank,
    // under a name that carries the column's index.
    EXPECT_EQ(mManager.stored["Pref_presetbrowserresultlist_column2_type"], 1.0f);
    // A third-column key follows the kind.
    Settings().secondaryColumn = 3;
    page->OnColumnOptionSelected(2, 1, true);
    // The key was the designer, 3, and the column now shows the bank, so the key becomes 5.
    // Otherwise the list would be sorted by a value that isn't shown.
    EXPECT_EQ(Settings().secondaryColumn, 5);
}

TEST_F(PresetBrowserPage, TheThirdColumnShowsTheDesignerOrTheBank)
{
    ASSERT_TRUE(Build()) << mBench->Error();
    EXPECT_EQ(List().Records()[static_cast<size_t>(RowOf("Alpha"))].column3, "Anna");
    // Type and subtype are joined into one label; every preset of the fixture has the subtype
    // "Sub".
    EXPECT_EQ(List().Records()[static_cast<size_t>(RowOf("Alpha"))].typeLabel, "Bass > Sub");
    Header().SetColumnType(2, 1);
    // The rows keep the text they were built with, so they have to be rebuilt before a new column
    // kind shows.
    page->RefreshResultList(false);
    EXPECT_EQ(List().Records()[static_cast<size_t>(RowOf("Alpha"))].column3, "Bank");
}

// The controller decides which rows can be loaded; a click on another row goes to it alone.
TEST_F(PresetBrowserPage, RowsTheControllerHoldsUnavailableAreShownSoAndLoadNothing)
{
    ASSERT_TRUE(Build()) << mBench->Error();
    for (const auto& row : List().Records())
        EXPECT_TRUE(row.available) << row.name;
    // The set is read when the rows are built, so the refresh that follows is needed before row 1
    // shows as unavailable.
    mBrowser->unavailable = {1};
    page->RefreshResultList(false);
    EXPECT_TRUE(List().Records()[0].available);
    EXPECT_FALSE(List().Records()[1].available);
    // The click goes in through the list, not through the page's own handler, so the whole path is
    // covered, including that the row is not selected.
    List().HandleRowClick(1, 1, List().getWidth() / 2, {});
    EXPECT_EQ(mBrowser->unavailableClicks, std::vector<int>{1});
    EXPECT_TRUE(mManager.loads.empty());
    EXPECT_TRUE(List().GetSelection().empty());
}

// Without a header of three columns the kind is the designer, whatever the list would show.
TEST_F(PresetBrowserPage, WithoutAThreeColumnHeaderTheThirdColumnShowsTheDesigner)
{
    // Both pages are built in one test. Each Build destroys the previous page and sets the page
    // pointer anew, so nothing may be carried over from one round to the next.
    for (const auto& [header, what] : std::vector<std::pair<std::string, std::string>>{
             {std::string(), "no header"}, {HeaderXml(" display-only-two-columns='true'"), "two columns"}}) {
        ASSERT_TRUE(Build({}, header)) << mBench->Error() << " " << what;
        // A page without a header still builds: the header is optional and its pointer is then
        // null, which is why the later part of the loop checks it.
        EXPECT_EQ(page->mResultListHeader == nullptr, header.empty()) << what;
        ASSERT_EQ(RowNames().size(), 4u) << what;
        for (const auto& [name, designer] :
             std::vector<std::pair<std::string, std::string>>{{"Alpha", "Anna"}, {"Gamma", "Cleo"}})
            EXPECT_EQ(List().Records()[static_cast<size_t>(RowOf(name))].column3, designer) << what;
        if (page->mResultListHeader != nullptr) {
            // The two-column header offers no third column to choose.
            page->mResultListHeader->SetColumnType(1, 0);
            page->RefreshResultList(false);
            EXPECT_EQ(List().Records()[static_cast<size_t>(RowOf("Alpha"))].column3, "Anna");
        }
    }
}

TEST_F(PresetBrowserPage, LikingTheSelectionWritesOneFavouriteFlagForAllItsRows)
{
    ASSERT_TRUE(Build()) << mBench->Error();
    List().SetSelection({0, 1, 2}, false);
    List().SetRowsLiked({0, 1, 2}, true);
    for (int row = 0; row < 3; ++row) {
        std::string favorite;
        // The row's database key comes from the model, as the list's records are only what is
        // displayed. RowToText leaves the selected value in the string as text.
        Model().GetDatabase().execute("SELECT favorite FROM Preset_Id WHERE key_id = ?",
                                      {Ondrel::JuceOndrelLib::SqlValue::Key(std::to_string(Model().ResultRows()[static_cast<size_t>(row)].key))},
                                      Ondrel::JuceOndrelLib::Database::RowToText, &favorite);
        EXPECT_EQ(favorite, "1") << row;
    }
    std::string others;
    Model().GetDatabase().execute("SELECT COUNT(*) FROM Preset_Id WHERE favorite = 1", {},
                                  Ondrel::JuceOndrelLib::Database::RowToText, &others);
    // Counting over the whole table shows that the fourth preset was left alone. The flags are
    // written although these presets have no files.
    EXPECT_EQ(others, "3");
}

// Three presets with files of their own: liking them goes through every file and one row update.
TEST_F(PresetBrowserPage, LikingTheSelectionRewritesEachFileOnceAndUpdatesTheRowsInOneStatement)
{
    namespace fs = std::filesystem;
    Strings paths;
    for (const char* name : {"Echo", "Fox", "Golf"}) {
        Ondrel::PresetData record;
        record.id.name = name;
        record.id.bank = "Files";
        record.id.instrumentId = 5;
        record.id.type = "Keys";
        record.id.subtype = "Sub";
        record.id.soundDesigner = "Eve";
        record.parameters = {{"CUTOFF", 0.5F}};
        const std::string path = mFolder.Path() + "/User/Files/" + name;
        // The folder is made first, so that writing the preset file doesn't depend on the writer
        // creating it.
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_TRUE(Ondrel::PresetData::WritePresetFile(path, record));
        // Added before the page is built, so the fill in Build already lists them: four fixture
        // presets plus these three make the seven rows checked below.
        Model().AddOrUpdatePreset(record.id, path, 1700000000);
        paths.push_back(path);
    }
    ASSERT_TRUE(Build()) << mBench->Error();
    ASSERT_EQ(RowNames().size(), 7u);
    // The indices are taken once and used again after the liking, so the rows must not change
    // places in between.
    const std::vector<int> rows{RowOf("Echo"), RowOf("Fox"), RowOf("Golf")};
    List().SetSelection(rows, false);
    // Removes whatever was recorded so far, so that the comparison below can ask for exactly the
    // three events of the liking.
    mManager.events.clear();
    List().SetRowsLiked(rows, true);

    // SetFavorite once per row: one usage event and one rewritten file each.
    EXPECT_EQ(mManager.events, (Strings{"Preset/Liked", "Preset/Liked", "Preset/Liked"}));
    for (const std::string& path : paths) {
        // A fresh record for each file, so a flag read from one can't carry over and hide that the
        // next was never rewritten.
        Ondrel::PresetData record;
        ASSERT_TRUE(Ondrel::PresetData::ReadPresetFile(path, record, 0)) << path;
        EXPECT_TRUE(record.id.favorite) << path;
    }
    // The last statement that wrote changed the three rows at once.
    std::string changed;
    // SQLite's changes() gives the rows touched by the latest INSERT, UPDATE or DELETE on the
    // connection, so no write may come between the liking and this query. One statement per row
    // would give 1 here instead of 3.
    Model().GetDatabase().execute("SELECT changes()", Ondrel::JuceOndrelLib::Database::RowToText, &changed);
    EXPECT_EQ(changed, "3");
    std::string liked;
    Model().GetDatabase().execute("SELECT COUNT(*) FROM Preset_Id WHERE favorite = 1", {},
                                  Ondrel::JuceOndrelLib::Database::RowToText, &liked);
    EXPECT_EQ(liked, "3");
    // The test asks for no refresh in between, so the liking itself has to update the displayed
    // rows.
    for (const int row : rows)
        EXPECT_TRUE(List().Records()[static_cast<size_t>(row)].liked) << row;
}

// When the current preset can't be one of the listed files, the selection is cleared rather than
// left as it was. Each stage below changes one reason and checks the row again.
TEST_F(PresetBrowserPage, TheCurrentPresetsRowIsSelectedUnlessItComesFromAPlaylistOrAnotherBank)
{
    ASSERT_TRUE(Build()) << mBench->Error();
    // A reference into the manager, so the assignments below change the very preset that the page
    // compares with its rows.
    Ondrel::PresetDataId& current = mManager.GetCurrentPreset().id;
    current.name = "Gamma";
    current.bank = "Other";
    // The fixture's path for this row is made up, so the row gets the path the controller works
    // out for the current preset; only then can the two be matched.
    Model().ResultRows()[static_cast<size_t>(RowOf("Gamma"))].filePath = mBrowser->GetPresetFilePath(current);
    page->SelectCurrentPresetInList();
    EXPECT_EQ(List().GetSelection(), std::vector<int>{RowOf("Gamma")});

    current.playlistPreset = 1;
    page->SelectCurrentPresetInList();
    EXPECT_TRUE(List().GetSelection().empty());

    // Changed in memory (a conversion, a part load) since the browser took it: none of the list's files.
    current.playlistPreset = 0;
    // The mark and the manager's changed flag are set together, as a conversion does. The steps
    // after this show that the mark alone doesn't keep the row from being selected.
    current.partChangeMark = 1;
    mManager.SetCurrentPresetChanged(true);
    page->SelectCurrentPresetInList();
    EXPECT_TRUE(List().GetSelection().empty());
    // Once the browser has taken the preset again the mark alone selects as before.
    Model().SetCurrentPreset(current, Model().ResultRows()[static_cast<size_t>(RowOf("Gamma"))].filePath,
                             RowOf("Gamma"));
    // Taking the preset clears the changed flag but leaves the mark at 1, so the selection that
    // follows depends on the flag.
    EXPECT_FALSE(mManager.IsCurrentPresetChanged());
    page->SelectCurrentPresetInList();
    EXPECT_EQ(List().GetSelection(), std::vector<int>{RowOf("Gamma")});
    // The manager's conversion sets both.
    current.partChangeMark = 0;
    // The mark was put back to 0 just before, so the 1 found next can only come from the
    // conversion.
    ASSERT_TRUE(mManager.ConvertToMulti());
    EXPECT_EQ(current.partChangeMark, 1);
    EXPECT_TRUE(mManager.IsCurrentPresetChanged());
    page->SelectCurrentPresetInList();
    EXPECT_TRUE(List().GetSelection().empty());

    // Undoes what the conversion left on the preset, so it no longer counts as a converted one in
    // the last stage.
    current.mode = 0;
    current.partChangeMark = 0;
    // The list is narrowed to "Bank" while the current preset belongs to "Other", so its row isn't
    // among those shown.
    mBrowser->GetPacksController().SetSelectedNames({"Bank"}, false);
    // Taken with no path and row -1, meaning no row of the list. As above, this clears the changed
    // flag, so an earlier conversion isn't what empties the selection.
    Model().SetCurrentPreset(current, "", -1);
    page->SelectCurrentPresetInList();
    EXPECT_TRUE(List().GetSelection().empty());
}

// The toolbar reaches the page through the page interface only.
TEST_F(PresetBrowserPage, TheToolbarsCallsSelectTheCurrentRowAndPassCommandKeysToTheList)
{
    ASSERT_TRUE(Build()) << mBench->Error();
    // Binding to the interface makes the compiler check that the page implements it and that both
    // calls are reachable from there.
    Ondrel::JuceOndrelLib::IPresetBrowserPage& asPage = *page;
    Ondrel::PresetDataId& current = mManager.GetCurrentPreset().id;
    current.name = "Gamma";
    current.bank = "Other";
    // As in the test before, the row gets the controller's own path so that the current preset can
    // be found in the list.
    Model().ResultRows()[static_cast<size_t>(RowOf("Gamma"))].filePath = mBrowser->GetPresetFilePath(current);
    asPage.SelectCurrentPresetInList();
    EXPECT_EQ(List().GetSelection(), std::vector<int>{RowOf("Gamma")});

    // Ctrl+L from the toolbar likes the list's selection, as the list's own key does.
    asPage.ResultListKeyPressed(juce::KeyPress('l', juce::ModifierKeys::ctrlModifier, 0));
    std::string favorite;
    Model().GetDatabase().execute(
        "SELECT favorite FROM Preset_Id WHERE key_id = ?",
        {Ondrel::JuceOndrelLib::SqlValue::Key(
            std::to_string(Model().ResultRows()[static_cast<size_t>(RowOf("Gamma"))].key))},
        Ondrel::JuceOndrelLib::Database::RowToText, &favorite);
    // The flag is read from the database, so the key press has to reach the list and go all the
    // way to a stored favourite.
    EXPECT_EQ(favorite, "1");
}

TEST_F(PresetBrowserPage, SelectingABankShowsItsNameAndImageAndAnEmptyOneShowsTheFilters)
{
    ASSERT_TRUE(Build()) << mBench->Error();
    SignalJournal journal;
    // The signals are watched before the first selection, since a call made earlier than its watch
    // would not be in the journal.
    journal.Watch<const std::string&>(*page, "SetBankName");
    journal.Watch<const std::string&>(*page, "SetBankImage");
    journal.Watch<int>(*page, "ShowHideBanksPanel");
    journal.Watch<int>(*page, "ShowHideSearchAndFiltersPanel");
    // A type filter is set so that its removal by the empty bank can be seen.
    mBrowser->GetTypesController().SetSelectedNames({"Bass"}, false);
    page->SelectPack("", true);
    EXPECT_TRUE(mBrowser->GetTypesController().GetSelectedNames().empty());
    const Strings empty = journal.Take();
    ASSERT_FALSE(empty.empty());
    EXPECT_EQ(empty.back(), "ShowHideSearchAndFiltersPanel(1)");
    // With no bank chosen, neither the name nor the image signal may be sent, or the page would
    // show an empty bank.
    for (const std::string& call : empty)
        EXPECT_EQ(call.find("SetBank"), std::string::npos) << call;
    page->SelectPack("Bank", true);
    EXPECT_EQ(mBrowser->GetPacksController().GetSelectedNames(), Strings{"Bank"});
    const Strings calls = journal.Take();
    ASSERT_GE(calls.size(), 2u);
    // Only the last two calls are fixed: the name, then the image. Panel signals may come before
    // them.
    EXPECT_EQ(calls[calls.size() - 2], "SetBankName(Bank)");
    // Checks just that the call starts with this text, as rfind from position 0 can match nowhere
    // else; the image's path is left open.
    EXPECT_EQ(calls.back().rfind("SetBankImage(", 0), 0u);
}

TEST_F(PresetBrowserPage, EscapeOnAFilterPanelClosesThePanelsWithoutMovingTheFocus)
{
    ASSERT_TRUE(Build()) << mBench->Error();
    SignalJournal journal;
    journal.Watch<>(*page, "CloseFilterPanels");
    auto& panel = mBench->Get<Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent>("Grid Filter Panel");
    // True means the key was dealt with here. For a component that is no filter panel, such as the
    // button below, the page returns false and the key is left to others.
    EXPECT_TRUE(page->onSmartComponentEscapeKey(&panel));
    EXPECT_EQ(journal.Take(), Strings{"CloseFilterPanels()"});
    EXPECT_EQ(juce::Component::getCurrentlyFocusedComponent(), nullptr);
    EXPECT_FALSE(page->onSmartComponentEscapeKey(page->mTypesFilterButton));
}

// The hardware's filter browsing opens the search and filter panel in place of the banks panel.
TEST_F(PresetBrowserPage, TheHardwareOpensTheFilterPanelInPlaceOfTheBanks)
{
    ASSERT_TRUE(Build()) << mBench->Error();
    SignalJournal journal;
    journal.Watch<int>(*page, "ShowHideBanksPanel");
    journal.Watch<int>(*page, "ShowHideSearchAndFiltersPanel");
    auto& grid = mBench->Get<Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent>("Grid Filter Panel");
    // The panel is visible as built from the XML, so it is hidden first to start from the closed
    // state.
    grid.setVisible(false);
    EXPECT_FALSE(page->IsFilterPanelShown());
    page->OpenFilterPanel();
    // The order counts: the banks panel is told to hide before the filter panel is told to show,
    // so the two are never both asked to be open.
    EXPECT_EQ(journal.Take(), (Strings{"ShowHideBanksPanel(0)", "ShowHideSearchAndFiltersPanel(1)"}));
}

TEST_F(PresetBrowserPage, FilterPanelSlotsKeepOnlyTheOpenedCategorysFlag)
{
    ASSERT_TRUE(Build()) << mBench->Error();
    CallSlot<void(int)>("SetTypesFilterVisible", 1);
    CallSlot<void(int)>("SetPacksFilterVisible", 1);
    // Opening the packs panel also clears the flag of the types panel opened just before, so no
    // more than one of the two counts as shown.
    EXPECT_TRUE(mBrowser->GetPacksController().IsPanelShown());
    EXPECT_FALSE(mBrowser->GetTypesController().IsPanelShown());
    // The page's XML has no buttons for these two filters, so closing them must work without one
    // and leave the keyboard focus alone.
    for (const char* slot : {"SetVariationsFilterVisible", "SetDesignersFilterVisible"}) {
        CallSlot<void(int)>(slot, 0);
        EXPECT_EQ(juce::Component::getCurrentlyFocusedComponent(), nullptr) << slot;
    }
    CallSlot<void(int)>("SetPacksFilterVisible", 0);
    EXPECT_FALSE(mBrowser->GetPacksController().IsPanelShown());
}

TEST_F(PresetBrowserPage, TagTitleAndUserModeSlots)
{
    // The label is optional and the default page lacks it, so it is added here to have something
    // to read the title from.
    ASSERT_TRUE(Build("<label title='Browse Panel Title Current Tag' x='0' y='0' w='100' h='20'/>")) << mBench->Error();
    // The tag is compared with its case: "Liked" gets a title of its own, while "liked" is shown
    // just as it came.
    for (const auto& [tag, title] : std::vector<std::pair<std::string, std::string>>{{"Liked", "Liked Presets"},
                                                                                     {"liked", "liked"}}) {
        CallSlot<void(const std::string&)>("SetCurrentTag", tag);
        EXPECT_EQ(page->mCurrentTagTitle->GetText(), title);
    }
    CallSlot<void(int)>("ToggleUserMode", 1);
    // The user's presets are list mode 3, and switching the filter off returns to 0.
    EXPECT_EQ(mBrowser->GetListMode(), 3);
    // This is the component's accessibility title, read out by screen readers, so it has to state
    // the current state and what Enter will do.
    EXPECT_EQ(page->mUserFilterButton->getTitle(),
              "User Filter: On. Currently filters only the user's presets. Press Enter to filter all presets.");
    CallSlot<void(int)>("ToggleUserMode", 0);
    EXPECT_EQ(mBrowser->GetListMode(), 0);
}

TEST_F(PresetBrowserPage, TheSelectionNotificationDoesNotReselectTheCurrentPreset)
{
    ASSERT_TRUE(Build()) << mBench->Error();
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
    ASSERT_TRUE(page->GetSignal("ResultListSelectionChanged", info));
    // The signal is found by name without its type, so it is cast to the exact signature before a
    // handler can be connected.
    auto* signal = Ondrel::JuceOndrelLib::DeclarativeUI::SignalValueCast<boost::signals2::signal<void()>*>(info.value);
    int reselections = 0;
    // The handler holds references to locals of this test. The scoped connection is declared after
    // the counter and so is cut before the counter goes.
    const boost::signals2::scoped_connection connection = signal->connect([&] {
        const auto before = List().GetSelection();
        // The handler answers the notification by asking for the current preset's row, as a
        // connected interface might. Done for real, that would overwrite the selection the user
        // has just made.
        CallSlot<void()>("UpdateResultListToCurrentPreset");
        reselections += List().GetSelection() != before ? 1 : 0;
    });
    List().SetSelection({2}, false);
    page->OnResultListSelectionChanged();
    EXPECT_EQ(reselections, 0);
    EXPECT_EQ(List().GetSelection(), std::vector<int>{2});
    // The notification also passes the chosen rows on to the model, so the list and the model
    // agree.
    EXPECT_EQ(Model().SelectedRows(), std::vector<int>{2});
}

TEST_F(PresetBrowserPage, HomeAndBanksButtonsDecideTheTabsAndTheExploreMode)
{
    ASSERT_TRUE(Build(Button("Browser Sound Banks Button"))) << mBench->Error();
    CallSlot<void(int)>("HandleTabSwitch", 1);
    // With a banks button but no home page, tab 1 hides the list and the filter buttons, and tab 0
    // brings them back.
    EXPECT_FALSE(List().isVisible());
    EXPECT_FALSE(page->mTypesFilterButton->isVisible());
    CallSlot<void(int)>("HandleTabSwitch", 0);
    EXPECT_TRUE(List().isVisible());

    // The second page has a home page button and panel as well; with those, the same switch to tab
    // 1 leaves the list and the filter buttons visible.
    ASSERT_TRUE(Build(Button("Browser Sound Banks Button") + Button("Home Page Button") +
                      "<component title='Home Panel' x='0' y='0' w='10' h='10'/>"))
        << mBench->Error();
    CallSlot<void(int)>("HandleTabSwitch", 1);
    EXPECT_TRUE(List().isVisible());
    EXPECT_TRUE(page->mTypesFilterButton->isVisible());

    // With the home page button on, explore changes no browse mode.
    mBrowser->SetBrowsingMode(1, true);
    // The button is on while the list mode is 1, so a change of mode by the explore slot would
    // show; the slot only closes the filter panels.
    page->mHomePageButton->SetToggleState(true);
    SignalJournal journal;
    journal.Watch<>(*page, "CloseFilterPanels");
    CallSlot<void()>("SetExploreMode");
    EXPECT_EQ(mBrowser->GetListMode(), 1);
    EXPECT_EQ(journal.Take(), Strings{"CloseFilterPanels()"});
}

TEST_F(PresetBrowserPage, TheMissingFilesNoticeIsAWarningWithOkAlone)
{
    ASSERT_TRUE(Build()) << mBench->Error();
    page->DisplayMissingFilePopup();
    auto& popup = mBench->Get<Ondrel::JuceOndrelLib::MessagePopup>("MessagePopup");
    EXPECT_TRUE(popup.isVisible());
    // The heading and the text arrive as one string with a line break between them.
    EXPECT_EQ(popup.GetMessageComponent()->GetText(),
              "Some files are missing\nSoftware can be used but you might miss some content.");
    const auto& buttons = popup.GetButtons();
    // These stop the test if a button is missing, since the pointers are used right after. The
    // hidden button must exist as well.
    ASSERT_NE(buttons[0].button, nullptr);
    ASSERT_NE(buttons[1].button, nullptr);
    EXPECT_EQ(buttons[0].button->GetText(), "Ok");
    EXPECT_TRUE(buttons[0].button->isVisible());
    // No product address here: a "Reinstall" that could open nothing is not offered.
    EXPECT_EQ(buttons[1].button->GetText(), "Reinstall");
    EXPECT_FALSE(buttons[1].button->isVisible());
}

// Hardware browsing on the page: the browse tree's views are the page's buttons, the browsed category and
// the pending row show, the playlists menu follows, and no view outlives the page.
class RecordingPlaylistsMenu : public Ondrel::JuceOndrelLib::IPlaylistsMenu {
public:
    void RefreshPlaylists(bool) override {}
    void OpenPlaylistsView() override {}
    void SetHighlightedPlaylist(int index) override { highlights.push_back(index); }
    std::vector<int> highlights;
};

// Looks only at the root's direct children. Null means either that there is no node of this kind
// or that the node has no button on the page.
Ondrel::JuceOndrelLib::IBrowseButton* RootView(PresetBrowserController& browser, int kind)
{
    for (const auto& child : browser.GetBrowseRoot().children)
        if (child->kind == kind)
            return child->view;
    return nullptr;
}

// Walks the tree depth first, the given node included, and skips nodes without a view. An empty
// result therefore means that no node at any depth still points to a button.
void CollectViews(const Ondrel::JuceOndrelLib::BrowseNode& node,
                  std::vector<const Ondrel::JuceOndrelLib::IBrowseButton*>& views)
{
    if (node.view != nullptr)
        views.push_back(node.view);
    for (const auto& child : node.children)
        CollectViews(*child, views);
}

TEST_F(PresetBrowserPage, TheBrowseTreesViewsAreThePagesButtonsUntilThePageGoes)
{
    using Ondrel::JuceOndrelLib::BrowseNode;
    ASSERT_TRUE(Build()) << mBench->Error();
    Ondrel::JuceOndrelLib::IBrowseButton* types = RootView(*mBrowser, BrowseNode::kTypes);
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types, page->FindButton("Types Filter Button"));
    EXPECT_NE(RootView(*mBrowser, BrowseNode::kSoundBanks), nullptr);
    // This page has no instruments button; no child of that name is no view.
    EXPECT_EQ(RootView(*mBrowser, BrowseNode::kInstruments), nullptr);
    // Null is the answer both for a name that doesn't exist and for a component that is something
    // other than a button, so callers need just one check.
    EXPECT_EQ(page->FindButton("No Such Button"), nullptr);
    EXPECT_EQ(page->FindButton("PRL Header"), nullptr) << "not a button";

    // The hardware browses the types: their button is clicked as by the user and shows the hardware's choice.
    ASSERT_FALSE(types->IsToggledOn());
    mBrowser->SetCurrentFilterCategory(BrowseNode::kTypes, false);
    // The button's own state and the browse view's state are both checked, since the view has to
    // reflect the button that was clicked through it.
    EXPECT_TRUE(page->mTypesFilterButton->GetToggleState());
    EXPECT_TRUE(types->IsToggledOn());
    EXPECT_TRUE(page->mTypesFilterButton->IsHovered());
    // Browsing over: the highlight lets the button go.
    mBrowser->SetCurrentBrowseNode(nullptr);
    // Dropping the browsed node alone isn't relied on to update the button; the refresh compares
    // with the controller and lets the highlight go.
    page->RefreshHardwareHighlight();
    EXPECT_FALSE(page->mTypesFilterButton->IsHovered());

    // The editor closes: the tree keeps its nodes but no view of the page that went.
    mBench.reset();
    std::vector<const Ondrel::JuceOndrelLib::IBrowseButton*> views;
    CollectViews(mBrowser->GetBrowseRoot(), views);
    EXPECT_TRUE(views.empty()) << views.size();
    // With the page gone these calls find no view. Had the tree kept a pointer, they would use a
    // button that no longer exists, so getting through them is part of the test.
    mBrowser->SetCurrentFilterCategory(BrowseNode::kTypes, false);
    mBrowser->RefreshBrowseViews();

    // The next page hands in its own buttons.
    ASSERT_TRUE(Build()) << mBench->Error();
    EXPECT_EQ(RootView(*mBrowser, BrowseNode::kTypes), page->FindButton("Types Filter Button"));
}

TEST_F(PresetBrowserPage, TheHardwareViewShowsTheCategoryThePendingRowAndThePlaylistsHighlight)
{
    using Ondrel::JuceOndrelLib::BrowseNode;
    ASSERT_TRUE(Build("<label title='Browse Panel Title Current Category' x='0' y='0' w='100' h='20'/>"))
        << mBench->Error();
    mBrowser->SetCurrentFilterCategory(BrowseNode::kTypes, false);
    EXPECT_EQ(page->mCurrentCategoryTitle->GetText(), "Types");

    // The view again: the display signals from the controller's state, the category of the browsed node.
    SignalJournal journal;
    journal.Watch<const std::string&>(*page, "ChangeMidiController");
    journal.Watch<int>(*page, "ShowLinkMidiControllerBtn");
    journal.Watch<int>(*page, "ChangeMidiFocusBtnState");
    mBrowser->SetCurrentBrowseNode(nullptr);
    page->RefreshHardwareView();
    // With no node browsed the controller text is empty and the link button is off. The third
    // value is read from the controller, as it depends on the browsing mode and is not fixed here.
    EXPECT_EQ(journal.Take(), (Strings{"ChangeMidiController()", "ShowLinkMidiControllerBtn(0)",
                                       "ChangeMidiFocusBtnState(" + std::to_string(mBrowser->GetBrowsingModeDisplay()) +
                                           ")"}));
    EXPECT_EQ(page->mCurrentCategoryTitle->GetText(), "");

    // The encoder's row is highlighted; a row out of the list highlights none.
    mBrowser->MovePresetSelection({2, 0.0f});
    const int pending = Model().GetPendingRow();
    // Without this, a move that set no pending row could pass the next check, as "no row" would
    // equal "no highlight".
    ASSERT_GE(pending, 0);
    EXPECT_EQ(List().GetHighlightedRow(), pending);
    // Row 99 is past the end, so the highlight goes to -1. The model's pending row is untouched,
    // and the refresh that follows can restore it.
    page->ShowPendingRow(99, 0.4f);
    EXPECT_EQ(List().GetHighlightedRow(), -1);
    page->RefreshHardwareHighlight();
    EXPECT_EQ(List().GetHighlightedRow(), pending);

    // The playlists menu, when the playlist controller has one.
    page->SetPlaylistsMenuHighlight(1);
    // The highlight of 1 just before came while no menu was set and had to pass without effect, so
    // it is missing from the record below.
    RecordingPlaylistsMenu menu;
    // The controller hands out its playlist side under another type; SetMenu is reached through
    // the concrete class, and the cast gives null if it is something else.
    auto* playlists = dynamic_cast<Ondrel::JuceOndrelLib::PlaylistController*>(mBrowser->GetPlaylistController());
    ASSERT_NE(playlists, nullptr);
    playlists->SetMenu(&menu);
    page->SetPlaylistsMenuHighlight(2);
    page->SetPlaylistsMenuHighlight(-1);
    // The menu is a local of this test and is destroyed before the controller, so it has to be
    // taken out again.
    playlists->SetMenu(nullptr);
    EXPECT_EQ(menu.highlights, (std::vector<int>{2, -1}));
}

} // namespace
