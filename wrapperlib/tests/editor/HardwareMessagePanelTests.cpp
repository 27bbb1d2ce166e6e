// A knob moved from a hardware controller shows its name and value in the editor's message panel,
// which the controller display's restore clears again.
#include "EditorTestSupport.h"

#include "GUI/JucedUIBuilder.h"
#include "Midi/OutputHWManager.h"
#include "widgets/windows/MessageManager.h"

using namespace EditorTest;
using Ondrel::WrapperLib::JucedBaseView;
using Ondrel::WrapperLib::OutputHWManager;

namespace {

// The GUI with a message manager and the description line it writes into.
const char* const kGuiWithMessagePanel = R"(<rootnode syntax_version="1">
  <sharedcomponents>
    <messagemanager/>
  </sharedcomponents>
  <components x="0" y="0" w="640" h="400" bg-color="#1E2A38">
    <autoscroll-label title="Toolbar_bottom_Description" x="8" y="370" w="600" h="24"/>
  </components>
</rootnode>)";

class HardwareMessagePanel : public EditorFixture {
protected:
    void PrepareResources() override
    {
        EditorFixture::PrepareResources();
        std::ofstream(mContents.Folder() + "/Orvex V3_gui.xml", std::ios::trunc) << kGuiWithMessagePanel;
    }
};

} // namespace

TEST_F(HardwareMessagePanel, AHardwareKnobShowsInThePanelUntilTheRestore)
{
    OutputHWManager* hardware = mController->GetOutputHWManager();
    ASSERT_NE(hardware, nullptr);
    const uint32_t coarse = IdOf("COARSE_TUNE_OSC1");
    // Without an editor the popup ticks touch no GUI.
    hardware->ShowParameterChange(coarse, 20, false, true, 0.75f);
    hardware->timerCallback(OutputHWManager::kPopupTimer);
    hardware->timerCallback(OutputHWManager::kRestoreTimer);
    hardware->timerCallback(OutputHWManager::kFocusTimer);

    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    const Window parent = mX.CreateParent(800, 600);
    ASSERT_EQ(view->attached(Handle(parent), Steinberg::kPlatformTypeX11EmbedWindowID), Steinberg::kResultOk);
    Ondrel::JuceOndrelLib::MessageManager* panel = mController->GetUIBuilder(0)->GetMessageManager();
    ASSERT_NE(panel, nullptr);
    hardware->ShowParameterChange(coarse, 20, false, true, 0.75f);
    hardware->timerCallback(OutputHWManager::kPopupTimer);
    EXPECT_EQ(panel->GetDescriptionText(), mController->GetParamInterface(coarse)->GetName() + " 12 Semitones");
    hardware->timerCallback(OutputHWManager::kRestoreTimer);
    EXPECT_EQ(panel->GetDescriptionText(), "");
    view->removed();
    view->release();
    mX.Destroy(parent);
}
