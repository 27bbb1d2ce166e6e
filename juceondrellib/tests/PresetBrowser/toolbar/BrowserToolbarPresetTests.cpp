// The preset toolbar over a preset database with real preset files: its
// mandatory buttons, previous and next with the delayed load, the name and
// its modified mark, the signals of a load, saving, the favourite key, the
// load status messages, slot toolbars and the type backgrounds.
#include "ComboboxTestSupport.h"
#include "RegexLiteral.h"
#include "ToolbarTestSupport.h"

#include "images/OndrelImageManager.h"
#include "Preset/data/StubPresetParamWrapper.h"
#include "PresetBrowser/toolbar/PresetSavePopup.h"
#include "PresetBrowser/controller/SaveRequest.h"
#include "files/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace OrvexTest;
using namespace OrvexTest::ToolbarTesting;
using OJ::BrowserToolbarPreset;

using BrowserToolbarPresetTest = ToolbarFixture;

TEST_F(BrowserToolbarPresetTest, MandatoryButtonsAndOptionalChildren)
{
    for (const char* missing : {"Toolbar_Preset_Favorite", "Toolbar_Preset_Preset", "Toolbar_Preset_Next"}) {
        TextBoxBench bench(&mManager, 900, 600);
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

TEST_F(BrowserToolbarPresetTest, NextStepsShowAtOnceAndLoadOnlyTheLast)
{
    BrowserToolbarPreset& toolbar = Build();
    EXPECT_EQ(mBrowser->GetToolbar(), &toolbar) << "one toolbar pointer";
    EXPECT_EQ(mBench.GetPresetBrowserComponents().toolbarPreset, &toolbar);
    mLog.Clear();
    for (int click = 0; click < 4; ++click)
        Click(*toolbar.GetNextButton());
    // Alpha -> Beta -> Delta -> Gamma -> Alpha (wraps).
    EXPECT_EQ(PresetButtonText(toolbar), "Alpha");
    EXPECT_EQ(CountLines("preset", "Load Next Preset - val:1"), 4u);
    EXPECT_EQ(CountLines("preset", "PreviousNextReloadTimer Selected : Mine,Gamma"), 1u) << mLog.Dump();
    EXPECT_TRUE(mBrowser->loads.empty()) << "nothing loads before the delay";
    EXPECT_TRUE(toolbar.isTimerRunning(0));
    toolbar.timerCallback(1);
    EXPECT_TRUE(mBrowser->loads.empty()) << "another timer does nothing";
    toolbar.timerCallback(0);
    ASSERT_EQ(mBrowser->loads.size(), 1u);
    EXPECT_EQ(mBrowser->loads[0], std::make_pair(0, mPaths[0]));
    EXPECT_FALSE(toolbar.isTimerRunning(0));

    // Previous on the first row selects the last; the up arrow steps back too.
    EXPECT_TRUE(toolbar.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(PresetButtonText(toolbar), "Gamma");
    EXPECT_EQ(CountLines("preset", "Load Previous Preset - val:1"), 1u);

    // Nothing while the save popup is open.
    toolbar.GetSavePopup()->setVisible(true);
    Click(*toolbar.GetNextButton());
    EXPECT_TRUE(toolbar.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(PresetButtonText(toolbar), "Gamma");
    EXPECT_TRUE(toolbar.IsPopupShowing());
}

TEST_F(BrowserToolbarPresetTest, LoadSignalsNameAndModifiedMark)
{
    FakePage page;
    mBrowser->setBrowserComponent(&page);
    BrowserToolbarPreset& toolbar = Build();
    mJournal.Take();
    page.calls.clear();
    mManager.GetCurrentPreset().modified = true;
    toolbar.OnCurrentPresetChanged();
    EXPECT_EQ(PresetButtonText(toolbar), "Alpha*");
    EXPECT_EQ(toolbar.GetPresetButton()->getTitle(), "Alpha") << "the title never has the mark";
    EXPECT_EQ(mJournal.Take(), (Strings{"StopLoadPreset()", "LoadPreset()", "LoadAnyPreset()",
                                        "ChangeCurrentPresetName(Alpha*)", "IsPlaylistPreset(0)"}));
    EXPECT_EQ(page.calls, (Strings{"select", "NewPresetToDisplay"}));

    // A name too wide for the button is cut by characters; the same text again says nothing.
    const std::string wide = "A very long preset name that never fits here";
    PresetDataId shown = mManager.GetCurrentPreset().id;
    shown.name = wide;
    toolbar.OnCurrentPartChanged(shown, 0, -1);
    const std::string fitted = PresetButtonText(toolbar);
    EXPECT_LT(fitted.size(), wide.size());
    EXPECT_EQ(fitted.substr(fitted.size() - 4), "...*");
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
    EXPECT_LE(static_cast<int>(font.getStringWidthFloat(ascii)), 60);
    // UTF-8: never cut inside a character.
    const std::string accented = "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";
    const std::string cut = BrowserToolbarPreset::FitName(accented, "*", font, 40);
    EXPECT_TRUE(juce::CharPointer_UTF8::isValidString(cut.c_str(), static_cast<int>(cut.size())));
    EXPECT_EQ(cut.substr(cut.size() - 4), "...*");
    EXPECT_EQ((cut.size() - 4) % 2, 0u);
    // Nothing fits: "..." and the mark stay.
    EXPECT_EQ(BrowserToolbarPreset::FitName("abc", "*", font, 1), "...*");
    EXPECT_EQ(BrowserToolbarPreset::FitName("ab", "", font, 200), "ab");
}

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
    // Every closing of the popup turns previous and next off.
    toolbar.GetNextButton()->SetToggleState(true);
    toolbar.GetSavePopup()->Close();
    EXPECT_FALSE(toolbar.GetNextButton()->GetToggleState());

    // A user preset is written over, its row follows, and "SaveDone" is told.
    mManager.SetPresetParamWrapper(std::make_unique<Ondrel::StubPresetParamWrapper>());
    SetCurrent("Beta", "Mine", false);
    mManager.GetCurrentPreset().id.comment = "saved again";
    toolbar.SaveCurrentPreset(request);
    EXPECT_FALSE(toolbar.GetSavePopup()->isVisible());
    // The saved preset becomes the current one again (its signals), then the save is told.
    const Strings told = mJournal.Take();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), "SaveDone()");
    EXPECT_EQ(std::count(told.begin(), told.end(), "SaveDone()"), 1);
    PresetDataId saved = mManager.GetCurrentPreset().id;
    const std::string written = mBrowser->GetEntryFilePath(saved);
    ASSERT_FALSE(written.empty());
    PresetData read;
    ASSERT_TRUE(PresetData::ReadPresetFile(written, read, 0));
    EXPECT_EQ(read.id.comment, "saved again");
    EXPECT_EQ(mBrowser->GetPresetIdentityByPath(written).comment, "saved again") << "the row follows";

    // A failed save: the error line, no signal.
    mLog.Clear();
    PresetDataId nameless;
    toolbar.PopupSaveOk(nameless, true);
    EXPECT_EQ(CountLines("preset", "[PopupSaveOk] could not save preset ... " + nameless.ToLogString()), 1u)
        << mLog.Dump();
    EXPECT_TRUE(mJournal.Take().empty());
}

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
    toolbar.keyPressed(ctrlAltL);
    EXPECT_EQ(toolbar.GetFavoriteButton()->GetToggleState(), liked);
    mBrowser->ClearBrowserComponent();
}

TEST_F(BrowserToolbarPresetTest, LoadStatusMessages)
{
    BrowserToolbarPreset& toolbar = Build();
    mJournal.Take();
    toolbar.setVisible(false);
    toolbar.ShowPresetLoadStatus(1);
    EXPECT_FALSE(Message().isVisible());
    toolbar.setVisible(true);
    mBrowser->OnPresetLoadResult(1);
    EXPECT_TRUE(Message().isVisible());
    EXPECT_EQ(Message().GetMessageComponent()->GetText(), "The preset can't be found.");
    Message().Close();
    toolbar.ShowPresetLoadStatus(2);
    EXPECT_EQ(Message().GetMessageComponent()->GetText(),
              "This preset can't be opened in this version of Orvex V3.\nPlease update to the latest version.");
    Message().Close();
    toolbar.GetNextButton()->SetToggleState(true);
    toolbar.ShowPresetLoadStatus(0);
    EXPECT_FALSE(toolbar.GetNextButton()->GetToggleState());
    EXPECT_EQ(mJournal.Take(), Strings{"StartLoadPreset()"});
}

TEST_F(BrowserToolbarPresetTest, CriticalFilesReportedOnceBuilt)
{
    mBrowser->SetCriticalFilesIntact(false);
    Build();
    EXPECT_TRUE(Message().isVisible());
    EXPECT_EQ(Message().GetMessageComponent()->GetText(),
              "Some critical files are corrupted. Please reinstall your plugin.");
}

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
    BrowserToolbarPreset slot("slot toolbar", mManager, "", false, 0, 2);
    slot.LoadPresetByPath("", 0);
    EXPECT_TRUE(mBrowser->loads.empty());
    slot.LoadPresetByPath(mPaths[1], 0);
    ASSERT_EQ(mBrowser->loads.size(), 1u);
    EXPECT_EQ(mBrowser->loads[0], std::make_pair(2, mPaths[1]));
}

TEST_F(BrowserToolbarPresetTest, SlotToolbarActsOnTheLinkedMainToolbar)
{
    BrowserToolbarPreset& main = Build();
    BrowserToolbarPreset slot("slot toolbar", mManager, "", false, 0, 2);
    // Unlinked, it has no save popup to open.
    CallSlot<void()>(slot, "SaveAs");
    EXPECT_FALSE(main.GetSavePopup()->isVisible());

    slot.LinkMainToolbar(&main);
    EXPECT_EQ(slot.GetMainToolbar(), &main);
    CallSlot<void(int)>(slot, "LoadPreviousOrNextPreset", 1);
    EXPECT_EQ(PresetButtonText(main), "Beta") << "steps the main list";
    EXPECT_TRUE(main.isTimerRunning(0));
    CallSlot<void()>(slot, "SaveAs");
    EXPECT_TRUE(main.GetSavePopup()->isVisible()) << "the main toolbar's save popup";

    slot.LinkMainToolbar(nullptr);
    EXPECT_EQ(slot.GetMainToolbar(), nullptr);
    // A main toolbar that goes clears the link.
    auto other = std::make_unique<BrowserToolbarPreset>("other", mManager, "", false, 0, 0);
    slot.LinkMainToolbar(other.get());
    other.reset();
    EXPECT_EQ(slot.GetMainToolbar(), nullptr);
    CallSlot<void(int)>(slot, "LoadPreviousOrNextPreset", 0);
}

TEST_F(BrowserToolbarPresetTest, BackgroundVariantsByType)
{
    // The shared folder inside a folder of the test: "<resources>../Shared".
    TemporaryFolder top;
    Ondrel::Resources& resources = *CSingleton<Ondrel::Resources>::GetInstance();
    const std::string previousResources = resources.GetResourcesFolder();
    std::filesystem::create_directories(top.Path() + "/inner");
    resources.SetResourcesFolder(top.Path() + "/inner/");
    OJ::OndrelImageManager& images = *CSingleton<OJ::OndrelImageManager>::GetInstance();
    const std::string types = top.Path() + "/Shared/images/gx8_images/bmp/" + images.ImageRootPath() + "/preset_bg/";
    for (const char* folder : {"Lead/1", "Lead/2", "Lead/3", "Pad"})
        std::filesystem::create_directories(types + folder);
    images.InitImageFolders();
    BrowserToolbarPreset& toolbar = Build();
    resources.SetResourcesFolder(previousResources);
    images.InitImageFolders();

    EXPECT_EQ(toolbar.GetBackgroundVariantCounts(), (std::unordered_map<std::string, int>{{"Lead", 3}, {"Pad", 0}}));
    const std::string base = toolbar.GetPresetBackgroundFolder();
    EXPECT_EQ(base.substr(base.size() - 24), "/bmp/__SIZE__/preset_bg/");
    PresetDataId lead;
    lead.type = "Lead";
    lead.name = "Some Lead";
    const std::string chosen = toolbar.BackgroundImagePath(lead);
    EXPECT_EQ(toolbar.BackgroundImagePath(lead), chosen) << "one preset, one variant";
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

namespace {

using namespace OrvexTest;
using namespace OrvexTest::ToolbarTesting;

// The largest item id of the menu (sub-menus included) whose text is `text`.
int LastItemId(const Strings& lines, const std::string& text)
{
    int found = 0;
    for (const std::string& line : lines) {
        const std::regex item("(\\d+):" + RegexLiteral(text) + "(;| |$)");
        for (std::sregex_iterator it(line.begin(), line.end(), item), end; it != end; ++it)
            found = std::max(found, std::stoi((*it)[1]));
    }
    return found;
}

using BrowserToolbarPresetMenuTest = ToolbarFixture;

TEST_F(BrowserToolbarPresetMenuTest, TypeSectionChoiceClearsTheFiltersAndLoadsAfterTheDelay)
{
    auto& toolbar = Build<OJ::BrowserToolbarPreset>("", ToolbarXml("", "browser_toolbar_preset",
                                                                    "popup-show-subtype='true' preset-load-delay='25'"));
    EXPECT_EQ(toolbar.GetPresetLoadDelay(), 25);
    // The liked presets are browsed (none is liked): the chosen preset is not among the rows.
    mBrowser->SetBrowsingMode(1, false);
    MenuRecorder menus;
    menus.Hold();
    Click(*toolbar.GetPresetButton());
    EXPECT_TRUE(toolbar.GetPresetButton()->GetToggleState()) << "on while the menu shows";
    const int beta = LastItemId(menus.Last(), "Beta");
    ASSERT_GT(beta, toolbar.GetPresetPopupMenu().mFilterItemCount) << ::testing::PrintToString(menus.Last());
    mJournal.Take();
    menus.TakeHeld()(beta);
    EXPECT_FALSE(toolbar.GetPresetButton()->GetToggleState());
    EXPECT_EQ(mJournal.Take(), Strings{"PresetSelectedInToolbar()"});
    EXPECT_EQ(mBrowser->GetTypesController().GetSelectedNames(), Strings{"Lead"});
    EXPECT_EQ(mBrowser->GetSubtypesController().GetSelectedNames(), Strings{"Sub"});
    EXPECT_EQ(PresetButtonText(toolbar), "Beta");
    EXPECT_TRUE(mBrowser->loads.empty());
    toolbar.timerCallback(0);
    ASSERT_EQ(mBrowser->loads.size(), 1u);
    EXPECT_EQ(mBrowser->loads[0].second, mPaths[1]);
}

} // namespace
