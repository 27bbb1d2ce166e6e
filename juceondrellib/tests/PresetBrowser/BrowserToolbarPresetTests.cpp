// The preset toolbar over a preset database with real preset files: its
// mandatory buttons, previous and next with the delayed load, the name and
// its modified mark, the signals of a load, saving, the favourite key, the
// load status messages, slot toolbars and the type backgrounds.
#include "../../../basictools/tests/TemporaryFolder.h"
#include "LogLines.h"
#include "ComboboxTestSupport.h"
#include "MessagePopupTestSupport.h"
#include "SavePopupTestSupport.h"
#include "TextBoxTestSupport.h"

#include "OndrelImageManager.h"
#include "Resources.h"
#include "Preset/PresetData.h"
#include "Preset/StubPresetManager.h"
#include "PresetBrowser/BrowserToolbarPreset.h"
#include "PresetBrowser/IPresetBrowserPage.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/PresetSavePopup.h"
#include "PresetBrowser/SaveRequest.h"
#include "RequiredFilterLists.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace OrvexTest;
namespace OJ = Ondrel::JuceOndrelLib;
using Ondrel::PresetData;
using Ondrel::PresetDataId;
using OJ::BrowserToolbarPreset;
using Strings = std::vector<std::string>;

// Records the loads the toolbar asks for instead of loading.
class RecordingController : public OJ::PresetBrowserController {
public:
    using PresetBrowserController::PresetBrowserController;
    // Only the part and the path are kept. Returning true reports success to the caller although
    // no preset file is opened.
    bool LoadPresetFromPath(int, int part, const std::string& path, int) override
    {
        loads.emplace_back(part, path);
        return true;
    }
    std::vector<std::pair<int, std::string>> loads;
};

// The page's side the toolbar calls.
class FakePage : public OJ::IPresetBrowserPage {
public:
    OJ::IResultListHeader* GetResultListHeader() override { return nullptr; }
    OJ::DeclarativeUI::SmartComponent* FindComponent(const std::string& name) override { return lists.Find(name); }
    // Both notifications go into one list, so a test can check their order too.
    void SelectCurrentPresetInList() override { calls.push_back("select"); }
    void EmitNewPresetToDisplay() override { calls.push_back("NewPresetToDisplay"); }
    RequiredFilterLists lists;
    Strings calls;
};

// Builds the toolbar's layout without the child named in leaveOut, so a test can see what happens
// when exactly that one is absent.
std::string ToolbarXml(const std::string& leaveOut = "", const std::string& name = "ToolbarPreset")
{
    std::string children;
    int x = 0;
    for (const char* child : {"Toolbar_Preset_Preset", "Toolbar_Settings_Button", "Toolbar_Preset_Previous",
                              "Toolbar_Preset_Next", "Toolbar_Preset_Favorite", "Toolbar_Preset_Lib"}) {
        if (leaveOut != child)
            children += std::string("<button title='") + child + "' x='" + std::to_string(x) + "' y='0' w='" +
                        (x == 0 ? "200" : "30") + "' h='30'" +
                        (std::string(child) == "Toolbar_Preset_Favorite" ? " monostable='0'" : "") + "/>";
        // Advances even for a skipped child, so the others keep their places at 0, 200, 230, 260,
        // 290 and 320. Without Toolbar_Preset_Next there is a gap at 260 and the favourite button
        // stays at 290.
        x += x == 0 ? 200 : 30;
    }
    if (leaveOut != "Toolbar_banner")
        children += "<label title='Toolbar_banner' x='500' y='0' w='100' h='30'/>";
    return "<browser_toolbar_preset title='" + name + "' x='0' y='0' w='710' h='50'>" + children +
           "</browser_toolbar_preset>";
}

// Holds three user presets in bank Mine and one factory preset, all for instrument 5, and starts
// with Alpha as the current one. The toolbar is not built here, so a test can first set up what
// the toolbar is to find.
class BrowserToolbarPresetTest : public ::testing::Test {
protected:
    BrowserToolbarPresetTest() : mLog({"preset", "internal"})
    {
        auto owned = std::make_unique<RecordingController>(mFolder.Path() + "/db.db3", &mManager,
                                                           Strings{"Orvex V3"});
        // The pointer is taken before the move below empties owned. The manager owns the
        // controller from then on, and this pointer is good only while the manager keeps it.
        mBrowser = owned.get();
        mManager.SetPresetBrowserController(std::move(owned));
        mBrowser->Initialize(false, false, false);
        mBrowser->GetModel().AddInstruments({5});
        mManager.SetPresetRoot(mFolder.Path());
        // Fills mPaths in this order: index 0 is Alpha, 1 is Beta and 2 is Gamma. Delta's path
        // goes to mFactoryPath instead.
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            mPaths.push_back(AddPreset(name, "Mine", false));
        mFactoryPath = AddPreset("Delta", "Factory", true);
        // Previous and next step through this list, so it is filtered after all four presets are
        // stored and before one is selected.
        mBrowser->filterPresetList(true, false);
        SetCurrent("Alpha", "Mine", false);
    }
    // Writes a real preset file and registers the same record in the model, so the file and the
    // database agree. The bank is part of the file name, which keeps equal names in different
    // banks apart: Alpha in Mine becomes files/Mine_Alpha.
    std::string AddPreset(const std::string& name, const std::string& bank, bool factory)
    {
        PresetData record;
        record.id.name = name;
        record.id.bank = bank;
        record.id.isFactory = factory;
        record.id.instrumentId = 5;
        record.id.type = "Lead";
        record.id.subtype = "Sub";
        record.id.soundDesigner = "Designer";
        const std::string path = mFolder.Path() + "/files/" + bank + "_" + name;
        std::filesystem::create_directories(mFolder.Path() + "/files");
        EXPECT_TRUE(PresetData::WritePresetFile(path, record));
        mBrowser->GetModel().AddOrUpdatePreset(record.id, path, 1700000000);
        return path;
    }
    // Changes the manager's current preset in place, then selects it by its path. Instrument,
    // type, subtype and designer repeat what AddPreset stores, so change them in both methods
    // together. The modified and favourite marks keep their earlier values.
    void SetCurrent(const std::string& name, const std::string& bank, bool factory)
    {
        PresetDataId& id = mManager.GetCurrentPreset().id;
        id.name = name;
        id.bank = bank;
        id.isFactory = factory;
        id.instrumentId = 5;
        id.type = "Lead";
        id.subtype = "Sub";
        id.soundDesigner = "Designer";
        mBrowser->SelectPresetByPath(mBrowser->GetModel().GetPresetFilePath(id, true));
    }
    BrowserToolbarPreset& Build(const std::string& extra = "")
    {
        // The method returns a reference, so with no toolbar to refer to it throws the bench's
        // error and ends the test.
        if (!mBench.Build(ToolbarXml() + SavePopupXml() + kMessagePopupXml + extra))
            throw std::runtime_error(mBench.Error());
        BrowserToolbarPreset& toolbar = mBench.Get<BrowserToolbarPreset>("ToolbarPreset");
        // Recording starts once the toolbar exists, so signals from its construction are not in
        // the journal. The template arguments follow each signal's own: none for these, an int and
        // a string for the two below.
        for (const char* signal : {"StopLoadPreset", "LoadPreset", "LoadPresetMulti", "LoadAnyPreset", "SaveDone",
                                   "StartLoadPreset", "PresetSelectedInToolbar"})
            mJournal.Watch<>(toolbar, signal);
        mJournal.Watch<int>(toolbar, "IsPlaylistPreset");
        mJournal.Watch<const std::string&>(toolbar, "ChangeCurrentPresetName");
        return toolbar;
    }
    std::string PresetButtonText(BrowserToolbarPreset& toolbar) { return toolbar.GetPresetButton()->GetText(); }
    OJ::MessagePopup& Message() { return mBench.Get<OJ::MessagePopup>("MessagePopup"); }
    size_t CountLines(const std::string& category, const std::string& text) const
    {
        size_t count = 0;
        for (const LogLines::Line& line : mLog.Lines())
            if (line.category == category && line.message.find(text) != std::string::npos)
                ++count;
        return count;
    }

    // Members are destroyed from last to first, so the order matters: the bench with its toolbar
    // goes before the manager it points to, and the manager with its controller goes before the
    // folder that holds the database.
    LogLines mLog;
    TemporaryFolder mFolder;
    Ondrel::StubPresetManager mManager;
    RecordingController* mBrowser = nullptr;
    Strings mPaths;
    std::string mFactoryPath;
    TextBoxBench mBench{&mManager, 900, 600};
    SignalJournal mJournal;
};

// Leaves out one component at a time, each in a fresh bench, so an error comes from that omission
// alone.
TEST_F(BrowserToolbarPresetTest, MandatoryButtonsAndOptionalChildren)
{
    for (const char* missing : {"Toolbar_Preset_Favorite", "Toolbar_Preset_Preset", "Toolbar_Preset_Next"}) {
        TextBoxBench bench(&mManager, 900, 600);
        // Without this the lines of earlier rounds would be counted too, and the check for exactly
        // one would fail from the second round on.
        mLog.Clear();
        EXPECT_FALSE(bench.Build(ToolbarXml(missing) + SavePopupXml() + kMessagePopupXml)) << missing;
        EXPECT_EQ(bench.Error(), "Missing at least one mandatory button") << missing;
        EXPECT_EQ(CountLines("internal", "[IsMandatoryButtonsDefined] Missing mandatory button in toolbar. "), 1u)
            << mLog.Dump();
    }
    for (const char* optional : {"Toolbar_Preset_Lib", "Toolbar_banner"}) {
        TextBoxBench bench(&mManager, 900, 600);
        EXPECT_TRUE(bench.Build(ToolbarXml(optional) + SavePopupXml() + kMessagePopupXml)) << bench.Error();
    }
    // The save popup under another name is not found.
    TextBoxBench bench(&mManager, 900, 600);
    EXPECT_FALSE(bench.Build(ToolbarXml() + SavePopupXml("", "", "OtherSavePopup") + kMessagePopupXml));
    EXPECT_EQ(bench.Error(), "[(in BrowserToolbarPreset)] Mandatory component PresetSavePopup not found.");
}

// Showing and loading are separate: a click changes the shown name at once and leaves the load to
// timer 0, so quick stepping costs one load. The test calls timerCallback itself and need not wait
// for the delay.
TEST_F(BrowserToolbarPresetTest, NextStepsShowAtOnceAndLoadOnlyTheLast)
{
    BrowserToolbarPreset& toolbar = Build();
    EXPECT_EQ(mBrowser->GetToolbar(), &toolbar) << "one toolbar pointer";
    mLog.Clear();
    for (int click = 0; click < 4; ++click)
        Click(*toolbar.GetNextButton());
    // Alpha -> Beta -> Delta -> Gamma -> Alpha (wraps).
    EXPECT_EQ(PresetButtonText(toolbar), "Alpha");
    EXPECT_EQ(CountLines("preset", "Load Next Preset - val:1"), 4u);
    // Gamma is reached once, by the third click.
    EXPECT_EQ(CountLines("preset", "PreviousNextReloadTimer Selected : Mine,Gamma"), 1u) << mLog.Dump();
    EXPECT_TRUE(mBrowser->loads.empty()) << "nothing loads before the delay";
    EXPECT_TRUE(toolbar.isTimerRunning(0));
    toolbar.timerCallback(1);
    EXPECT_TRUE(mBrowser->loads.empty()) << "another timer does nothing";
    toolbar.timerCallback(0);
    ASSERT_EQ(mBrowser->loads.size(), 1u);
    EXPECT_EQ(mBrowser->loads[0], std::make_pair(0, mPaths[0]));
    // The timer has to stop when it has fired, or it would ask for the same preset at every
    // interval.
    EXPECT_FALSE(toolbar.isTimerRunning(0));

    // Previous on the first row selects the last; the up arrow steps back too.
    EXPECT_TRUE(toolbar.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(PresetButtonText(toolbar), "Gamma");
    EXPECT_EQ(CountLines("preset", "Load Previous Preset - val:1"), 1u);

    // Nothing while the save popup is open.
    toolbar.GetSavePopup()->setVisible(true);
    Click(*toolbar.GetNextButton());
    // The key still counts as handled although nothing is stepped, so it is not passed on to
    // another component.
    EXPECT_TRUE(toolbar.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(PresetButtonText(toolbar), "Gamma");
    EXPECT_TRUE(toolbar.IsPopupShowing());
}

TEST_F(BrowserToolbarPresetTest, LoadSignalsNameAndModifiedMark)
{
    FakePage page;
    // The page is local to the test but the controller belongs to the fixture and outlives it, so
    // the page must be taken off again before the test ends.
    mBrowser->setBrowserComponent(&page);
    BrowserToolbarPreset& toolbar = Build();
    mJournal.Take();
    page.calls.clear();
    mManager.GetCurrentPreset().modified = true;
    toolbar.OnCurrentPresetChanged();
    EXPECT_EQ(PresetButtonText(toolbar), "Alpha*");
    EXPECT_EQ(toolbar.GetPresetButton()->getTitle(), "Alpha") << "the title never has the mark";
    // The order is part of the check: the stop signal precedes the load signals, and the name and
    // playlist state follow them.
    EXPECT_EQ(mJournal.Take(), (Strings{"StopLoadPreset()", "LoadPreset()", "LoadAnyPreset()",
                                        "ChangeCurrentPresetName(Alpha*)", "IsPlaylistPreset(0)"}));
    EXPECT_EQ(page.calls, (Strings{"select", "NewPresetToDisplay"}));

    // A name too wide for the button is cut by characters; the same text again says nothing.
    const std::string wide = "A very long preset name that never fits here";
    // Only a copy is renamed. The manager's preset is still Alpha and still modified, which is
    // where the mark and the name in the signal below come from.
    PresetDataId shown = mManager.GetCurrentPreset().id;
    shown.name = wide;
    toolbar.OnCurrentPartChanged(shown, 0, -1);
    const std::string fitted = PresetButtonText(toolbar);
    EXPECT_LT(fitted.size(), wide.size());
    EXPECT_EQ(fitted.substr(fitted.size() - 4), "...*");
    // Without the four characters of dots and mark, the rest must be the start of the long name.
    // With position 0, rfind can match only at the start.
    EXPECT_EQ(wide.rfind(fitted.substr(0, fitted.size() - 4), 0), 0u);
    EXPECT_EQ(mJournal.Take(), (Strings{"ChangeCurrentPresetName(Alpha*)"}));
    toolbar.OnCurrentPartChanged(shown, 0, -1);
    EXPECT_TRUE(mJournal.Take().empty());
    mBrowser->ClearBrowserComponent();
}

TEST_F(BrowserToolbarPresetTest, FitNameCutsWholeCharacters)
{
    const juce::Font font(14.0f);
    // ASCII: the longest prefix that fits, then "...".
    const std::string ascii = BrowserToolbarPreset::FitName("abcdefghijklmnopqrstuvwxyz", "", font, 60);
    EXPECT_EQ(ascii.substr(ascii.size() - 3), "...");
    // The limit holds for the finished text including its dots, not just for the letters kept.
    EXPECT_LE(static_cast<int>(font.getStringWidthFloat(ascii)), 60);
    // UTF-8: never cut inside a character.
    const std::string accented = "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";
    const std::string cut = BrowserToolbarPreset::FitName(accented, "*", font, 40);
    EXPECT_TRUE(juce::CharPointer_UTF8::isValidString(cut.c_str(), static_cast<int>(cut.size())));
    EXPECT_EQ(cut.substr(cut.size() - 4), "...*");
    // Each accented letter takes two bytes, so an even count is left when none was split. Three
    // letters kept would give 10 bytes, and 10 - 4 = 6.
    EXPECT_EQ((cut.size() - 4) % 2, 0u);
    // Nothing fits: "..." and the mark stay.
    EXPECT_EQ(BrowserToolbarPreset::FitName("abc", "*", font, 1), "...*");
    EXPECT_EQ(BrowserToolbarPreset::FitName("ab", "", font, 200), "ab");
}

// Covers two paths that end without a save: a factory preset hands over to the popup, and a
// confirmed save that fails leaves only a log line. SaveDone must not appear on either.
TEST_F(BrowserToolbarPresetTest, SavingUserAndFactoryPresets)
{
    BrowserToolbarPreset& toolbar = Build();
    mJournal.Take();
    // A factory preset outside sound-design mode opens the save-as popup.
    SetCurrent("Delta", "Factory", true);
    OJ::SaveRequest request;
    toolbar.SaveCurrentPreset(request);
    EXPECT_TRUE(toolbar.GetSavePopup()->isVisible());
    EXPECT_EQ(toolbar.GetSavePopup()->GetListener(), &toolbar);
    EXPECT_TRUE(mJournal.Take().empty());
    toolbar.GetSavePopup()->Close();

    // A failed save: the error line, no signal.
    mLog.Clear();
    PresetDataId nameless;
    toolbar.PopupSaveOk(nameless, true);
    EXPECT_EQ(CountLines("preset", "[PopupSaveOk] could not save preset ... " + nameless.ToLogString()), 1u)
        << mLog.Dump();
    EXPECT_TRUE(mJournal.Take().empty());
}

// One key press has to change three places that must agree: the button, the current preset's id in
// the manager and the preset file on disk.
TEST_F(BrowserToolbarPresetTest, FavoriteKeyTogglesLikeAClick)
{
    FakePage page;
    mBrowser->setBrowserComponent(&page);
    BrowserToolbarPreset& toolbar = Build();
    ASSERT_FALSE(toolbar.GetFavoriteButton()->GetToggleState());
    const juce::KeyPress ctrlL('l', juce::ModifierKeys::ctrlModifier, 0);
    EXPECT_TRUE(toolbar.keyPressed(ctrlL));
    const bool liked = toolbar.GetFavoriteButton()->GetToggleState();
    EXPECT_TRUE(liked);
    EXPECT_TRUE(mManager.GetCurrentPreset().id.favorite);
    PresetData read;
    ASSERT_TRUE(PresetData::ReadPresetFile(mPaths[0], read, 0));
    EXPECT_EQ(read.id.favorite, liked) << "the file follows the heart";
    // Ctrl+Alt+L is the component's own business.
    const juce::KeyPress ctrlAltL('l', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier, 0);
    // A second toggle would switch the button off again, so an unchanged state shows that this key
    // was not taken for the favourite key.
    toolbar.keyPressed(ctrlAltL);
    EXPECT_EQ(toolbar.GetFavoriteButton()->GetToggleState(), liked);
    mBrowser->ClearBrowserComponent();
}

TEST_F(BrowserToolbarPresetTest, LoadStatusMessages)
{
    BrowserToolbarPreset& toolbar = Build();
    mJournal.Take();
    toolbar.setVisible(false);
    // A hidden toolbar stays silent: the same status opens the message once the toolbar is
    // visible.
    toolbar.ShowPresetLoadStatus(1);
    EXPECT_FALSE(Message().isVisible());
    toolbar.setVisible(true);
    // This time the result goes through the controller, which has to pass it on to its toolbar.
    mBrowser->OnPresetLoadResult(1);
    EXPECT_TRUE(Message().isVisible());
    EXPECT_EQ(Message().GetMessageComponent()->GetText(), "The preset can't be found.");
    Message().Close();
    toolbar.ShowPresetLoadStatus(2);
    EXPECT_EQ(Message().GetMessageComponent()->GetText(),
              "This preset can't be opened in this version of Orvex V3.\nPlease update to the latest version.");
    Message().Close();
    // Switched on by hand, so that its being off afterwards shows that status 0 cleared it.
    toolbar.GetNextButton()->SetToggleState(true);
    toolbar.ShowPresetLoadStatus(0);
    EXPECT_FALSE(toolbar.GetNextButton()->GetToggleState());
    // The journal was last emptied before the first status, so statuses 1 and 2 emitted none of
    // the watched signals.
    EXPECT_EQ(mJournal.Take(), Strings{"StartLoadPreset()"});
}

TEST_F(BrowserToolbarPresetTest, CriticalFilesReportedOnceBuilt)
{
    // Must come before Build: nothing after it asks for the message, which the toolbar shows on
    // its own once built.
    mBrowser->SetCriticalFilesIntact(false);
    Build();
    EXPECT_TRUE(Message().isVisible());
    EXPECT_EQ(Message().GetMessageComponent()->GetText(),
              "Some critical files are corrupted. Please reinstall your plugin.");
}

// A component with this title takes the place of the menu. It starts hidden, so the click is what
// shows it, and the recorder proves that no menu opened as well.
TEST_F(BrowserToolbarPresetTest, PopupContainerReplacesTheMenu)
{
    BrowserToolbarPreset& toolbar =
        Build("<toplevel title='PresetToolbarPopup Container' x='0' y='0' w='100' h='100' hide='1'/>");
    MenuRecorder menus;
    Click(*toolbar.GetPresetButton());
    EXPECT_TRUE(mBench.Get<OJ::DeclarativeUI::SmartComponent>("PresetToolbarPopup Container").isVisible());
    EXPECT_TRUE(menus.Menus().empty());
}

TEST_F(BrowserToolbarPresetTest, SlotToolbarsLoadIntoTheirPart)
{
    // Made directly and without a layout, since loading by path needs none of the child buttons.
    // The last argument, 2, is the part this toolbar loads into.
    BrowserToolbarPreset slot("slot toolbar", mManager, "", false, 0, 2);
    slot.LoadPresetByPath("", 0);
    EXPECT_TRUE(mBrowser->loads.empty());
    slot.LoadPresetByPath(mPaths[1], 0);
    ASSERT_EQ(mBrowser->loads.size(), 1u);
    EXPECT_EQ(mBrowser->loads[0], std::make_pair(2, mPaths[1]));
}

TEST_F(BrowserToolbarPresetTest, BackgroundVariantsByType)
{
    // The shared folder inside a folder of the test: "<resources>../Shared".
    TemporaryFolder top;
    Ondrel::Resources& resources = *CSingleton<Ondrel::Resources>::GetInstance();
    // Both singletons outlive the test, so the old folder is kept and put back after Build.
    // Otherwise later tests in the process would look for images in this test's folder.
    const std::string previousResources = resources.GetResourcesFolder();
    std::filesystem::create_directories(top.Path() + "/inner");
    resources.SetResourcesFolder(top.Path() + "/inner/");
    OJ::OndrelImageManager& images = *CSingleton<OJ::OndrelImageManager>::GetInstance();
    const std::string types = top.Path() + "/Shared/images/gx8_images/bmp/" + images.ImageRootPath() + "/preset_bg/";
    // Each numbered folder below Lead is one variant. Pad has a folder but no variants, and Keys,
    // used at the end, has no folder at all.
    for (const char* folder : {"Lead/1", "Lead/2", "Lead/3", "Pad"})
        std::filesystem::create_directories(types + folder);
    images.InitImageFolders();
    BrowserToolbarPreset& toolbar = Build();
    // This can be put back already, because the toolbar took its variant counts while it was
    // built.
    resources.SetResourcesFolder(previousResources);
    images.InitImageFolders();

    EXPECT_EQ(toolbar.GetBackgroundVariantCounts(), (std::unordered_map<std::string, int>{{"Lead", 3}, {"Pad", 0}}));
    const std::string base = toolbar.GetPresetBackgroundFolder();
    // The ending has 24 characters: 5 for /bmp/, 8 for __SIZE__ and 11 for /preset_bg/.
    EXPECT_EQ(base.substr(base.size() - 24), "/bmp/__SIZE__/preset_bg/");
    PresetDataId lead;
    lead.type = "Lead";
    lead.name = "Some Lead";
    const std::string chosen = toolbar.BackgroundImagePath(lead);
    EXPECT_EQ(toolbar.BackgroundImagePath(lead), chosen) << "one preset, one variant";
    // Which variant is picked is left open; the test only asks for one of the three and for the
    // same one each time.
    EXPECT_TRUE(chosen == base + "Lead/1/PRESET-INFO.png" || chosen == base + "Lead/2/PRESET-INFO.png" ||
                chosen == base + "Lead/3/PRESET-INFO.png")
        << chosen;
    for (const char* type : {"Pad", "Keys"}) {
        PresetDataId other = lead;
        other.type = type;
        EXPECT_EQ(toolbar.BackgroundImagePath(other), base + "Default/PRESET-INFO.png") << type;
    }
}

} // namespace
