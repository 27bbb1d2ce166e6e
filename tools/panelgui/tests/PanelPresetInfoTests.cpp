// The information panel of the shipped preset browser page over the factory
// bank: it shows the row the page displays, a summary of several selected
// rows, keeps a factory preset read-only outside sound-design mode, and asks
// before a delete. A snapshot of the open page with the panel is written
// beside the test program.
#include "PanelPresetBrowserFixture.h"

#include "PresetBrowser/toolbar/BrowserCombobox.h"
#include "dialogs/MessagePopup.h"
#include "widgets/textboxes/TextBox.h"
#include "widgets/presetbrowser/PresetInfoViewer.h"
#include "widgets/filters/SmartFilledComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

using namespace PanelTest;
using Ondrel::JuceOndrelLib::BrowserCombobox;
using Ondrel::JuceOndrelLib::MessagePopup;
using Ondrel::JuceOndrelLib::PresetInfoViewer;
using Ondrel::JuceOndrelLib::TextBox;

TEST_F(PanelPresetBrowser, TheInformationPanelShowsTheDisplayedPresetAndASummaryOfASelection)
{
    OpenWithBank();
    EmitOpen();
    auto& viewer = Widget<PresetInfoViewer>("Preset Info Viewer");
    ASSERT_TRUE(viewer.isShowing());
    EXPECT_TRUE(Page().getLocalBounds().contains(Page().getLocalArea(&viewer, viewer.getLocalBounds())));
    auto& name = Widget<TextBox>("Preset Name Editor");

    // The first row shown: the page's signal brings it to the panel.
    Page().SelectRow(0, false);
    Pump(50);
    const auto& first = Browser().GetModel().ResultRows().front().identity;
    EXPECT_EQ(name.GetText(), Browser().GetCurrentPresetId().name);
    EXPECT_EQ(viewer.GetCurrentInfo().keys.size(), 1u);

    // The factory bank outside sound-design mode: shown, not editable; deleting is refused.
    Page().mResultList->SetSelection({0, 1, 2}, false);
    viewer.UpdateInfo();
    EXPECT_EQ(name.GetEmptyText(), "Multiple Selection (3)");
    EXPECT_FALSE(name.isEnabled());
    EXPECT_EQ(viewer.GetCurrentInfo().keys.size(), 3u);
    EXPECT_TRUE(first.isFactory);
    EXPECT_FALSE(viewer.CanEdit());
    Pump(50);
    WriteSnapshot(Root(), "preset-browser-info-panel.png");

    auto& popup = Widget<MessagePopup>("MessagePopup");
    viewer.DeletePreset();
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.GetMessageComponent()->GetText(), "You are not allowed to delete the selected presets");
    Pump(50);
    WriteSnapshot(Root(), "preset-browser-info-delete.png");
}

TEST_F(PanelPresetBrowser, TheSelectorsShowTheirDropDownButtonOnlyWhileEditable)
{
    OpenWithBank();
    EmitOpen();
    auto& viewer = Widget<PresetInfoViewer>("Preset Info Viewer");
    auto& typeButton = Widget("Preset Type Selector button");
    auto& packButton = Widget("Preset Pack Selector button");
    Page().SelectRow(0, false);
    Pump(50);
    // Read-only: no button.
    EXPECT_FALSE(viewer.CanEdit());
    EXPECT_FALSE(typeButton.isVisible());
    EXPECT_FALSE(packButton.isVisible());

    // In sound-design mode the factory preset is editable: the buttons with their glyph.
    mController->GetPresetManager()->SetSoundDesignMode(true);
    viewer.UpdateInfo();
    Pump(50);
    EXPECT_TRUE(viewer.CanEdit());
    EXPECT_TRUE(typeButton.isShowing());
    EXPECT_TRUE(packButton.isShowing());
    WriteSnapshot(Root(), "preset-browser-info-edit.png");
}
