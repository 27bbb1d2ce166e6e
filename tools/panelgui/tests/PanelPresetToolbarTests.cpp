// The preset toolbar in the shipped panel's header: its buttons, its link to
// the browser controller and the shared save popup, and the drop target over
// the instrument whose load request reaches the preset loader through it.
#include "PanelEditorFixture.h"

#include "DeclarativeUI/SignalValue.h"
#include "DeclarativeUI/Signals.h"
#include "PresetBrowser/BrowserToolbarPreset.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/PresetSavePopup.h"
#include "PresetManager/PresetManager.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/presets/DropPresetComponent.h"

#include <boost/signals2.hpp>

namespace PanelTest {
namespace {

namespace OJ = Ondrel::JuceOndrelLib;

TEST_F(PanelEditor, TheHeaderHoldsThePresetToolbarAndADropOnTheInstrumentLoadsThroughIt)
{
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    ChooseGuiSize(2);
    auto& toolbar = Widget<OJ::BrowserToolbarPreset>("ToolbarPreset");
    for (OJ::ButtonBase* button : {toolbar.GetPresetButton(), toolbar.GetSettingsButton(), toolbar.GetNextButton(),
                                   toolbar.GetPreviousButton(), toolbar.GetFavoriteButton(), toolbar.GetLibButton()})
        EXPECT_NE(button, nullptr);
    // Between the description line and the size menu, at the reference size.
    const juce::Rectangle<int> area = Root().getLocalArea(&toolbar, toolbar.getLocalBounds());
    EXPECT_EQ(area, juce::Rectangle<int>(580, 3, 710, 44));
    EXPECT_EQ(toolbar.GetBanner()->GetText(), "Orvex V");
    OJ::PresetBrowserController* browser = mController->GetPresetManager()->FindPresetBrowserController();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->GetToolbar(), &toolbar);
    ASSERT_NE(toolbar.GetSavePopup(), nullptr);
    EXPECT_FALSE(toolbar.GetSavePopup()->isVisible());

    // A preset dropped on the instrument: the toolbar asks the loader, which finds no file.
    auto& target = Widget<OJ::DropPresetComponent>("Instrument Drop Target");
    EXPECT_EQ(target.GetSlot(), 0);
    OJ::DeclarativeUI::SignalInfo info;
    ASSERT_TRUE(target.GetSignal("SlotToLoad", info));
    auto* signal = OJ::DeclarativeUI::SignalValueCast<boost::signals2::signal<void(const std::string&, int)>*>(info.value);
    (*signal)(mContents.Folder() + "/no such preset", 0);
    EXPECT_TRUE(PumpUntil([&] { return Popup().isVisible(); }));
    auto& message = dynamic_cast<OJ::MessagePopup&>(Popup());
    EXPECT_EQ(message.GetMessageComponent()->GetText(), "The preset can't be found.");
    Close(view);
}

} // namespace
} // namespace PanelTest
