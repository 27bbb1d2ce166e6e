// The preset browser page of the shipped panel, over the plug-in's own browser
// controller and database filled with the factory bank: it opens on
// "OpenGuiPageLibrary" and the header's library button, lists the bank, closes with its button and Escape,
// keeps its list settings in the plug-in's preference file, and shows the
// missing-files notice that the controller asks for, paints its rows with the
// shipped fonts, and lets the hardware browse tree click its filter buttons.
// A range selected in the list stays on its presets when the clicked preset's
// load ends after it and when a like moves the rows.
// Snapshots of the open page and of the list are written beside the test program.
#include "Tutorials/TutorialAction.h"
#include "PanelPresetBrowserFixture.h"

#include "PresetBrowser/filters/BrowseNode.h"
#include "PresetBrowser/toolbar/IBrowseButton.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/presetbrowser/PresetsResultListHeader.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <nlohmann/json.hpp>

using namespace PanelTest;
using Ondrel::JuceOndrelLib::PresetBrowser;

TEST_F(PanelPresetBrowser, TheLibrarySignalOpensThePageOverTheFactoryBankAndItsButtonAndEscapeCloseIt)
{
    OpenWithBank();
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_EQ(Browser().GetBrowserComponent(), &Page());
    // The patch bay stays usable while the page is closed: the page's frame lets clicks through.
    bool frameClicks = true;
    bool childClicks = false;
    Widget("Preset Browser Panel").getInterceptsMouseClicks(frameClicks, childClicks);
    EXPECT_FALSE(frameClicks);
    EXPECT_TRUE(childClicks);

    EmitOpen();
    ASSERT_TRUE(Panel().isShowing());
    EXPECT_EQ(Panel().getBounds(), juce::Rectangle<int>(0, 0, 1800, 1075));
    EXPECT_TRUE(Widget("PRL Body").isShowing());
    EXPECT_FALSE(Page().mResultList->Records().front().name.empty());
    WriteSnapshot(Root(), "preset-browser-page.png");

    auto& close = Widget<Ondrel::JuceOndrelLib::Button>("Preset Browser Close");
    close.mForcedHover = true;
    CallSlot<void()>(close, "SimulateMouseClick");
    Pump(50);
    EXPECT_FALSE(Panel().isVisible());

    // Escape closes what lies open on the page first (the bank's filter panel it opened over), the page next.
    EmitOpen();
    ASSERT_TRUE(Panel().isShowing());
    Panel().keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_TRUE(Panel().isVisible()) << "one Escape closed the page with its filter panel";
    Panel().keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_FALSE(Panel().isVisible());

    // The header's library button opens it too.
    auto& library = Widget<Ondrel::JuceOndrelLib::Button>("Toolbar_Preset_Lib");
    library.mForcedHover = true;
    CallSlot<void()>(library, "SimulateMouseClick");
    Pump(50);
    EXPECT_TRUE(Panel().isShowing());
}

TEST_F(PanelPresetBrowser, TheListSettingsAreKeptInThePluginsPreferenceFile)
{
    OpenWithBank();
    float featured = -1.0f;
    EXPECT_TRUE(mController->GetSlotGuiValue(0, "Pref_presetbrowserresultlist_featured", featured));
    EXPECT_EQ(featured, 1.0f);
    float favorites = -1.0f;
    EXPECT_FALSE(mController->GetSlotGuiValue(0, "Pref_presetbrowserresultlist_favorites", favorites));

    Page().mResultListHeader->SetFavoritesToggle(true);
    EXPECT_TRUE(mController->GetSlotGuiValue(0, "Pref_presetbrowserresultlist_favorites", favorites));
    EXPECT_EQ(favorites, 1.0f);
    const PresetBrowser* first = &Page();
    Close(mView);
    mView = nullptr;
    // The next editor shows the same page, still wired, with the choice kept.
    mView = Open();
    ASSERT_NE(mView, nullptr);
    EXPECT_EQ(Browser().GetBrowserComponent(), &Page());
    EXPECT_EQ(first, &Page());
    EXPECT_TRUE(Browser().GetModel().Settings().favoritesFirst);
    EXPECT_TRUE(Page().mResultListHeader->GetFavoritesButton()->GetToggleState());
}

TEST_F(PanelPresetBrowser, AClickedRowReachesTheEngineThroughThePresetManager)
{
    OpenWithBank();
    const int row = 5;
    const std::string name = Browser().GetModel().ResultRows()[static_cast<size_t>(row)].identity.name;
    Page().OnRowClicked(row, 1);
    EXPECT_TRUE(PumpUntil([&] { return mController->GetPresetManager()->GetCurrentPreset().id.name == name; }))
        << mController->GetPresetManager()->GetCurrentPreset().id.name;
    EXPECT_NE(mController->GetPresetManager()->GetSessionStatistics().dump().find("Clicked"), std::string::npos);
}

TEST_F(PanelPresetBrowser, TheMissingFilesNoticeComesFromTheControllersDeferredTask)
{
    // Asked for before any editor exists: the notice waits for the next editor's page (past the first
    // start, whose welcome prompt it would wait for too).
    mController->GetPresetManager()->SetSlotParameterValue(
        Ondrel::JuceOndrelLib::Tutorials::TutorialAction::kStartOnLaunchKey, 0.0f, false, 0);
    mController->DisplayMissingFilePopup();
    EXPECT_EQ(mController->PendingGuiTaskCount(), 1u);
    mView = Open();
    ASSERT_NE(mView, nullptr);
    EXPECT_EQ(mController->PendingGuiTaskCount(), 0u);
    ASSERT_TRUE(PumpUntil([&] { return Popup().isVisible(); }));
    EXPECT_EQ(Widget("MessagePopup Message").GetText(),
              "Some files are missing\nSoftware can be used but you might miss some content.");
    EXPECT_EQ(Widget("MessagePopup Buttons 1").GetText(), "Ok");
    EXPECT_FALSE(Widget("MessagePopup Buttons 2").isVisible()) << "no address to reinstall from";
}

namespace {

// Pixels of the area that stand out from the colour at its top-left corner (the row's background).
int InkPixels(const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection(image.getBounds());
    const float background = image.getPixelAt(area.getX(), area.getY()).getPerceivedBrightness();
    int ink = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ink += std::abs(image.getPixelAt(x, y).getPerceivedBrightness() - background) > 0.15f ? 1 : 0;
    return ink;
}

// Pixels of the area that differ between two images of the same size.
int ChangedPixels(const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    area = area.getIntersection(a.getBounds());
    int changed = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            changed += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
    return changed;
}

} // namespace

// The list as drawn with the shipped fonts: names in the first column, the icon font's heart and featured
// mark only on the rows that have them, the selected row in the active colour.
TEST_F(PanelPresetBrowser, TheListPaintsNamesHeartsAndFeaturedMarksWithTheShippedFonts)
{
    OpenWithBank();
    EmitOpen();
    ASSERT_TRUE(Panel().isShowing());
    auto& list = *Page().mResultList;
    auto& rows = list.Records();
    ASSERT_GE(rows.size(), 3u);
    const int height = list.GetRowHeight();
    ASSERT_GT(height, 0);
    const auto snapshot = [&] { return list.createComponentSnapshot({0, 0, list.getWidth(), 3 * height}, false, 1.0f); };
    const auto band = [&](int row) { return juce::Rectangle<int>(0, row * height, list.getWidth(), height); };
    list.SetSelection({}, false);
    for (std::size_t row = 0; row < 3; ++row)
        rows[row].liked = rows[row].featured = false;
    const juce::Image plain = snapshot();
    rows[1].liked = true;
    rows[2].featured = true;
    const juce::Image marked = snapshot();

    const auto& first = list.GetColumns().front();
    for (int row = 0; row < 3; ++row)
        EXPECT_GT(InkPixels(plain, {first.textX, row * height, first.width / 2, height}), 20) << "the name of row " << row;
    EXPECT_EQ(ChangedPixels(plain, marked, band(0)), 0) << "a row without marks is unchanged";
    const juce::Rectangle<int> heart(list.HeartCentreX() - height / 2, height, height, height);
    EXPECT_GT(ChangedPixels(plain, marked, heart), 10) << "the heart glyph in its cell";
    EXPECT_EQ(ChangedPixels(plain, marked, band(1)), ChangedPixels(plain, marked, heart)) << "nothing but the heart";
    EXPECT_GT(ChangedPixels(plain, marked, band(2)), 10) << "the featured glyph";
    EXPECT_EQ(ChangedPixels(plain, marked, heart.translated(0, height)), 0) << "the featured row has no heart";

    // Selected, the liked row's heart takes the active colour.
    list.SetSelection({1}, false);
    EXPECT_GT(ChangedPixels(marked, snapshot(), heart), 10);
    WriteSnapshot(list, "preset-browser-list.png");
}

// The hardware browse tree clicks the shipped page's filter buttons: browsing the types opens their panel,
// and after the GUI is built again the tree clicks the new page's buttons.
TEST_F(PanelPresetBrowser, HardwareBrowsingOpensTheFilterPanelOfTheBrowsedCategory)
{
    using Ondrel::JuceOndrelLib::BrowseNode;
    OpenWithBank();
    EmitOpen();
    Ondrel::JuceOndrelLib::IBrowseButton* types = nullptr;
    for (const auto& child : Browser().GetBrowseRoot().children)
        if (child->kind == BrowseNode::kTypes)
            types = child->view;
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types, Page().FindButton("Types Filter Button"));
    Browser().SetCurrentFilterCategory(BrowseNode::kTypes, false);
    Pump(50);
    EXPECT_TRUE(types->IsToggledOn());
    EXPECT_TRUE(Widget("Types Filter Panel").isVisible());
    EXPECT_EQ(Widget("Browse Panel Title Current Category").GetText(), "Types");
    WriteSnapshot(Root(), "preset-browser-page-hardware.png");
    Browser().ResetBrowsing(true);
    EXPECT_EQ(Widget("Browse Panel Title Current Category").GetText(), "");

    // The GUI is built again: the tree takes the new page's buttons, none of the old one's.
    Widget<Ondrel::JuceOndrelLib::Button>("Types Filter Button").SetToggleState(false);
    EXPECT_TRUE(mController->RebuildGui());
    Pump(50);
    ASSERT_EQ(Browser().GetBrowserComponent(), &Page());
    types = nullptr;
    for (const auto& child : Browser().GetBrowseRoot().children)
        if (child->kind == BrowseNode::kTypes)
            types = child->view;
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types, Page().FindButton("Types Filter Button"));
    EXPECT_FALSE(types->IsToggledOn());
    Browser().SetCurrentFilterCategory(BrowseNode::kTypes, false);
    Pump(50);
    EXPECT_TRUE(Widget<Ondrel::JuceOndrelLib::Button>("Types Filter Button").GetToggleState());
}

// A click loads its preset on the loader's thread and ends the load on the message loop: a range
// shift-clicked before that end stays selected on the same presets, and so does it when a like moves
// the rows (favourites first); the next shift-click reaches on from where the range ended.
TEST_F(PanelPresetBrowser, ARangeSelectionKeepsItsPresetsWhenTheLoadEndsAndWhenTheRowsMove)
{
    OpenWithBank();
    AcknowledgeNotices();
    EmitOpen();
    ASSERT_TRUE(PumpUntil([&] { return Panel().isShowing(); }));
    auto& list = *Page().mResultList;
    auto& header = *Page().mResultListHeader;
    const juce::ModifierKeys shift(juce::ModifierKeys::shiftModifier);
    std::vector<std::string> names;
    for (const auto& record : Browser().GetModel().ResultRows())
        names.push_back(record.identity.name);
    ASSERT_GE(names.size(), 12u);
    auto* manager = mController->GetPresetManager();
    ASSERT_NE(manager->GetCurrentPreset().id.name, names[1]);

    // Both clicks are handled before the loop runs again, so before the load can end.
    ASSERT_TRUE(ClickRowThroughPeer(1));
    ASSERT_TRUE(ClickRowThroughPeer(3, shift));
    const std::vector<std::string> range = {names[1], names[2], names[3]};
    ASSERT_EQ(SelectedNames(), range);
    ASSERT_TRUE(PumpUntil([&] {
        return manager->GetCurrentPreset().id.name == names[1] && !manager->IsPresetLoading() &&
               Widget("Toolbar_Preset_Preset").GetText().rfind(names[1], 0) == 0;
    })) << Widget("Toolbar_Preset_Preset").GetText();
    EXPECT_EQ(SelectedNames(), range) << "the end of the load keeps the range";
    EXPECT_EQ(header.GetCountText(), "33 presets ( 3 selected )");

    // Favourites first, then a row below the range liked by its heart: it moves to the top.
    ASSERT_TRUE(ClickThroughPeer(*header.GetFavoritesButton()));
    ASSERT_TRUE(PumpUntil([&] { return Browser().GetModel().Settings().favoritesFirst; }));
    EXPECT_EQ(SelectedNames(), range) << "the new order keeps the range";
    const int h = list.GetRowHeight();
    ASSERT_TRUE(ClickThroughPeer(list, {list.HeartCentreX(), 10 * h + h / 2}));
    ASSERT_TRUE(PumpUntil([&] { return Browser().GetModel().ResultRows().front().identity.name == names[10]; }));
    EXPECT_EQ(SelectedNames(), range) << "the moved rows keep the range";
    EXPECT_EQ(header.GetCountText(), "33 presets ( 3 selected )");
    WriteSnapshot(Root(), "preset-browser-range-kept.png");

    // The preset that was row 5 is row 6 now: the range reaches on from its end (the preset of row 3).
    ASSERT_TRUE(ClickRowThroughPeer(6, shift));
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{names[3], names[4], names[5]}));
    EXPECT_EQ(header.GetCountText(), "33 presets ( 3 selected )");
}
