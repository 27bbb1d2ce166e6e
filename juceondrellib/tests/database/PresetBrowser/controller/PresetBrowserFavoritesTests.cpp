// Favourites on real preset files: the file (or a factory preset's side
// file), the row, the result rows, the page's heart, the toolbar, the
// manager and the hardware display.
#include "FakeBrowserToolbar.h"
#include "HardwareAndPlaylistFakes.h"
#include "PresetFilesFixture.h"

#include "Catalogue/InstrumentCatalogueFixture.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "PresetBrowser/database/connection/DatabaseError.h"


#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Ondrel::PresetData;
using Ondrel::PresetDataId;

// Drives the controller's favourite calls on preset files written to disk and checks what follows
// in each place that holds or shows the flag. SetFavorite is the centre: it writes the file (or
// side file) first, then the row if its last argument asks for it, and reaches the manager,
// toolbar and hardware only when its third argument is true. The toggle and the current-preset
// calls are judged by the same effects. The fixture hooks fakes into the controller so that a test
// can count what reached them; the last test covers the shortcuts to the liked and tag views.
class PresetBrowserFavoritesTest : public PresetFilesTesting::PresetFilesFixture {
protected:
    PresetBrowserFavoritesTest()
    {
        // The manager and the browser come from the base class and exist before this body runs.
        // Both get the addresses of this fixture's own fakes, so the counters a test reads are the
        // ones the controller changes.
        mManager.hardware = &mHardware;
        mBrowser.SetToolbar(&mToolbar);
        mBrowser.SetAnnouncer([this](const std::string& text) { mAnnounced.push_back(text); });
    }
    // Binary mode keeps line endings as they are on disk, so two results compare byte for byte. A
    // file that cannot be opened gives an empty string.
    static std::string Bytes(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    BrowserFakes::FakeToolbar mToolbar;
    BrowserFakes::FakeHardware mHardware;
    std::vector<std::string> mAnnounced;
};

TEST_F(PresetBrowserFavoritesTest, AnEmptyKeyReadsNothing)
{
    EXPECT_FALSE(mBrowser.SetFavorite("", true, true, -1, true));
    EXPECT_TRUE(mLog.Lines().empty());
    EXPECT_TRUE(mManager.statistics.empty());
}

TEST_F(PresetBrowserFavoritesTest, AUserPresetsFileRowResultRowAndHeartFollow)
{
    const std::string path = WritePreset("Pad");
    const std::string other = WritePreset("Other");
    const std::string key = KeyOf(path);
    mBrowser.setBrowserComponent(&mPage);
    // Fills the result rows from the database. SetFavorite can update the row on show only if the
    // list was filled before it.
    mBrowser.filterPresetList(true, true);
    ASSERT_EQ(mBrowser.GetModel().ResultRows().size(), 2U);

    // Without the database flag only the row keeps its value.
    ASSERT_TRUE(mBrowser.SetFavorite(key, true, false, -1, false));
    EXPECT_TRUE(FileIdentity(path).favorite);
    EXPECT_FALSE(FileIdentity(other).favorite);
    EXPECT_EQ(Column(key, "favorite"), "0");
    EXPECT_TRUE(mBrowser.GetModel().ResultRows()[1].identity.favorite); // rows in name order: Other, Pad
    EXPECT_FALSE(mBrowser.GetModel().ResultRows()[0].identity.favorite);
    // One mark, for Pad alone: the page is told which preset changed and is not redrawn for Other.
    EXPECT_EQ(mPage.likedMarks, (std::vector<std::pair<std::string, bool>>{{"Pad", true}}));
    ASSERT_EQ(mManager.statistics.size(), 1U);
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with this prefix.
    EXPECT_EQ(mManager.statistics[0].rfind("Preset/Liked/", 0), 0U) << mManager.statistics[0];
    EXPECT_NE(mManager.statistics[0].find("Pad"), std::string::npos);
    // The announcement came although the third argument was false, so that flag does not govern
    // it.
    EXPECT_EQ(mAnnounced, (std::vector<std::string>{"Pad : Liked"}));

    // The fourth argument is 1, Pad's place in the name-ordered rows, where the other calls pass
    // -1. Pad's row follows either way.
    ASSERT_TRUE(mBrowser.SetFavorite(key, false, false, 1, true));
    EXPECT_FALSE(FileIdentity(path).favorite);
    EXPECT_EQ(Column(key, "favorite"), "0");
    EXPECT_FALSE(mBrowser.GetModel().ResultRows()[1].identity.favorite);
    EXPECT_EQ(mManager.statistics.back().rfind("Preset/Unliked/", 0), 0U);
    // The column read 0 before and after the unlike, so it is this call, turning it to 1, that
    // shows the last argument reaching the database.
    ASSERT_TRUE(mBrowser.SetFavorite(key, true, false, -1, true));
    EXPECT_EQ(Column(key, "favorite"), "1");
}

TEST_F(PresetBrowserFavoritesTest, AFactoryPresetKeepsItsFileAndRecordsTheFlagBeside)
{
    const std::string path = WritePreset("Shipped", "Bank", 0, true);
    // Read before the call, so that a rewrite of the shipped file would show even if its length
    // stayed the same.
    const std::string before = Bytes(path);
    ASSERT_TRUE(mBrowser.SetFavorite(KeyOf(path), true, false, -1, true));
    EXPECT_EQ(Bytes(path), before);
    PresetDataId identity;
    // Takes the preset's own path and not the side file's. The identity starts out default, so the
    // flag found in it comes from what was recorded beside the preset.
    PresetData::ReadFactoryModified(path, identity);
    EXPECT_TRUE(identity.favorite);
}

TEST_F(PresetBrowserFavoritesTest, OnlyNotifyReachesTheManagerTheToolbarAndTheHardware)
{
    const std::string key = KeyOf(WritePreset("Pad"));
    // The manager's preset is not made to be Pad here. With the third argument true SetFavorite
    // still sets the flag on it, so a caller has to pass true only when the two are the same
    // preset.
    mManager.GetCurrentPreset().id.favorite = false;
    ASSERT_TRUE(mBrowser.SetFavorite(key, true, false, -1, true));
    EXPECT_FALSE(mManager.GetCurrentPreset().id.favorite);
    EXPECT_TRUE(mToolbar.toggles.empty());
    EXPECT_EQ(mHardware.currentPresetSends, 0);
    EXPECT_EQ(Column(key, "favorite"), "1");

    ASSERT_TRUE(mBrowser.SetFavorite(key, true, true, -1, true));
    EXPECT_TRUE(mManager.GetCurrentPreset().id.favorite);
    EXPECT_EQ(mToolbar.toggles, (std::vector<bool>{true}));
    EXPECT_EQ(mHardware.currentPresetSends, 1);
}

TEST_F(PresetBrowserFavoritesTest, FilesThatCannotBeReadOrWrittenChangeNothing)
{
    const std::string broken = WritePreset("Broken");
    // The valid preset is written first so that its row, and with it a key, exists; only then is
    // the file spoilt. The temporary stream closes at the end of this statement, so the text is on
    // disk before SetFavorite reads it.
    std::ofstream(broken, std::ios::trunc) << "not a preset";
    EXPECT_FALSE(mBrowser.SetFavorite(KeyOf(broken), true, true, -1, true));
    EXPECT_TRUE(LogHas("[PresetBrowserController::SetFavorite] Cannot read preset " + broken));

    // A side file that cannot be written: a file stands in place of its folder.
    const std::string shipped = WritePreset("Shipped", "Bank", 0, true);
    const fs::path sideFolder = fs::path(PresetData::FactorySideFilePath(shipped)).parent_path();
    fs::create_directories(sideFolder.parent_path());
    std::ofstream(sideFolder.string()) << "in the way";
    EXPECT_FALSE(mBrowser.SetFavorite(KeyOf(shipped), true, true, -1, true));
    EXPECT_TRUE(LogHas("[PresetBrowserController::SetFavorite] Cannot write preset " + shipped));
    // The last argument asked for the row to be updated, yet it stays 0: a failed file write ends
    // the call before the database, the toolbar and the manager are touched.
    EXPECT_EQ(Column(KeyOf(shipped), "favorite"), "0");
    EXPECT_TRUE(mToolbar.toggles.empty());
    EXPECT_FALSE(mManager.GetCurrentPreset().id.favorite);
}

TEST_F(PresetBrowserFavoritesTest, ARowThatCannotFollowIsAnError)
{
    const std::string path = WritePreset("Pad");
    // Installed after WritePreset, so that only the favourite's own update meets the trigger,
    // which aborts an UPDATE of any row in the table.
    mBrowser.GetModel().GetDatabase().execute(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Preset_Id BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(mBrowser.SetFavorite(KeyOf(path), true, true, -1, true), Ondrel::JuceOndrelLib::DatabaseError);
    // The file is written before the row and is not put back when the row fails, so after the
    // exception the two differ.
    EXPECT_TRUE(FileIdentity(path).favorite);
}

TEST_F(PresetBrowserFavoritesTest, TheListIsFilteredAgainOnlyWhenItsOrderOrContentsDependOnFavourites)
{
    const std::string key = KeyOf(WritePreset("Pad"));
    mBrowser.setBrowserComponent(&mPage);
    struct Case {
        int scope;
        bool favoritesFirst;
        bool updateDatabase;
        int refreshes;
    };
    // A refresh needs the row updated and a list that depends on it: scope 1 lists favourites, and
    // favoritesFirst sorts by them. The last case has both but leaves the database alone, so a new
    // query would find nothing different. From the second case on the preset is already liked, and
    // the refresh still comes.
    for (const Case& c : {Case{0, false, true, 0}, Case{1, false, true, 1}, Case{0, true, true, 1},
                          Case{1, true, false, 0}}) {
        mBrowser.GetModel().Settings().scope = c.scope;
        mBrowser.GetModel().Settings().favoritesFirst = c.favoritesFirst;
        mPage.refreshes = 0;
        ASSERT_TRUE(mBrowser.SetFavorite(key, true, false, -1, c.updateDatabase));
        EXPECT_EQ(mPage.refreshes, c.refreshes) << c.scope << c.favoritesFirst << c.updateDatabase;
    }
}

TEST_F(PresetBrowserFavoritesTest, TogglingTheCurrentPresetNotifiesOnlyWhenItIsThePluginsToo)
{
    // The result is the new state of the flag, so false means either unliked or, as here, nothing
    // to toggle.
    EXPECT_FALSE(mBrowser.ToggleCurrentPresetFavorite()); // no current preset
    const std::string path = WritePreset("Pad");
    mBrowser.GetModel().SetCurrentPreset(FileIdentity(path), path, 0);
    EXPECT_TRUE(mBrowser.ToggleCurrentPresetFavorite());
    EXPECT_EQ(Column(KeyOf(path), "favorite"), "1");
    EXPECT_TRUE(mToolbar.toggles.empty()); // the plug-in's current preset is another one

    // Read from the file again, so the manager gets the identity with the flag just set. Both now
    // name Pad, and the next toggle reaches the toolbar.
    mManager.GetCurrentPreset().id = FileIdentity(path);
    EXPECT_FALSE(mBrowser.ToggleCurrentPresetFavorite());
    EXPECT_EQ(Column(KeyOf(path), "favorite"), "0");
    EXPECT_EQ(mToolbar.toggles, (std::vector<bool>{false}));

    // A row chosen on the hardware and not yet current becomes current first.
    const std::string other = WritePreset("Other");
    mBrowser.filterPresetList(true, true);
    mBrowser.GetModel().SetPendingRow(0); // rows in name order: Other, Pad
    EXPECT_TRUE(mBrowser.ToggleCurrentPresetFavorite());
    EXPECT_EQ(Column(KeyOf(other), "favorite"), "1");
    // The pending row is used up: had it stayed 0, a later toggle would pick Other again.
    EXPECT_EQ(mBrowser.GetModel().GetPendingRow(), -1);
    // The manager still holds Pad from above, which is why toggling Other sent the toolbar nothing
    // and the next call finds Pad by that identity.
    mBrowser.GetModel().SetCurrentPreset(FileIdentity(path), path, 1);

    // The plug-in's current preset by its identity.
    mBrowser.SetCurrentPresetFavorite(true);
    EXPECT_EQ(Column(KeyOf(path), "favorite"), "1");
    EXPECT_EQ(mToolbar.toggles, (std::vector<bool>{false, true}));
}

// The page's "Liked Sounds Button": its presses are counted.
class LikedSoundsButton : public Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent {
public:
    LikedSoundsButton() : SmartComponent("Liked Sounds Button") { setBounds(0, 0, 20, 20); }
    void mouseDown(const juce::MouseEvent& event) override
    {
        ++presses;
        // Passed on after counting, so the component still handles the press as usual.
        SmartComponent::mouseDown(event);
    }
    int presses = 0;
};

TEST_F(PresetBrowserFavoritesTest, LikedPresetsAreShownUnlessTheProductIsAnEffect)
{
    LikedSoundsButton button;
    // Registered under its name before the call, since the controller reaches the button through
    // the page.
    mPage.components["Liked Sounds Button"] = &button;
    mPage.tagsList = true;
    mBrowser.setBrowserComponent(&mPage);
    mBrowser.ShowLikedPresets();
    EXPECT_EQ(button.presses, 1);
    EXPECT_EQ(mToolbar.libraryClicks, 1);
    EXPECT_EQ(mBrowser.GetBrowsingMode(), 1);
    EXPECT_EQ(mBrowser.GetTagsController().GetCurrentTagName(), "Liked");
    EXPECT_EQ(mPage.tagsListSelection, -1) << "the tag list selects its liked entry";
    EXPECT_GE(mPage.refreshes, 1);

    // A tag shortcut: the library, the tag view, and the tag list's entry for that tag.
    mToolbar.libraryClicks = 0;
    mBrowser.ShowTag(2);
    EXPECT_EQ(mToolbar.libraryClicks, 1);
    EXPECT_EQ(mBrowser.GetBrowsingMode(), 2);
    EXPECT_EQ(mPage.tagsListSelection, 2);

    // The category is set before the second controller is built. That controller has its own
    // database and toolbar, so clicks counted for the first one cannot mix with its own.
    Ondrel::InstrumentCatalogueFixture catalogue;
    catalogue.SetCategory(Ondrel::InstrumentCatalogue::kOwnInstrumentId, Ondrel::InstrumentCatalogue::kEffectCategory);
    Ondrel::JuceOndrelLib::PresetBrowserController effect(mFolder.Path() + "/effect.db3", &mManager, {"Orvex V3"});
    effect.Initialize(false, false, false);
    BrowserFakes::FakeToolbar toolbar;
    effect.SetToolbar(&toolbar);
    effect.ShowLikedPresets();
    effect.ShowTag(0);
    // Neither shortcut does anything for an effect: no library click, and the browsing mode is 0
    // where the calls above gave 1 and 2.
    EXPECT_EQ(toolbar.libraryClicks, 0);
    EXPECT_EQ(effect.GetBrowsingMode(), 0);
}

} // namespace
