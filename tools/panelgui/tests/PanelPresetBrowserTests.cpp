// The preset browser page of the shipped panel, over the plug-in's own browser
// controller and database filled with the factory bank: it opens on
// "OpenGuiPageLibrary" and the header's library button, lists the bank, closes with its button and Escape,
// keeps its list settings in the plug-in's preference file, and shows the
// missing-files notice that the controller asks for. A snapshot of the open
// page is written beside the test program.
#include "PanelPresetBrowserFixture.h"

#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"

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

    EmitOpen();
    ASSERT_TRUE(Panel().isShowing());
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
    // Asked for before any editor exists: the notice waits for the next editor's page.
    mController->DisplayMissingFilePopup();
    EXPECT_EQ(mController->PendingGuiTaskCount(), 1u);
    mView = Open();
    ASSERT_NE(mView, nullptr);
    EXPECT_EQ(mController->PendingGuiTaskCount(), 0u);
    ASSERT_TRUE(PumpUntil([&] { return Popup().isVisible(); }));
    EXPECT_EQ(Widget("MessagePopup Message").GetText(),
              "Some files are missing\nSoftware can be used but you might miss some content.");
    EXPECT_EQ(Widget("MessagePopup Buttons 1").GetText(), "Ok");
    EXPECT_EQ(Widget("MessagePopup Buttons 2").GetText(), "Reinstall");
}
