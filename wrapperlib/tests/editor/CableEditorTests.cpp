// The patch bay in an editor opened in-process, bound to the instrument's real
// cable parameters: moving a connected cable to another input reaches the
// controller's undo history as one step that restores both inputs.
#include "widgets/patching/CableManager.h"

#include "EditorTestSupport.h"

#include "Undo/IUndoSystem.h"

#include <fstream>

using namespace EditorTest;
using Ondrel::JuceOndrelLib::CableManager;

namespace {

// Three inputs over the instrument's cable list; the first four sources have jacks.
const char* const kPatchGui = R"(<rootnode syntax_version="1">
  <components x="0" y="0" w="640" h="400" bg-color="#1E2A38">
    <cablemanager title="P" x="0" y="0" w="640" h="400" nb-inputs="3" nb-outputs="4" none-index="1">
      <params>
        <multiple_params param="IN_AUDIO1_FILTER"/>
        <multiple_params param="IN_AUDIO2_FILTER"/>
        <multiple_params param="IN_PWM_OSC1"/>
      </params>
      <cableinput title="P In 1" param="IN_AUDIO1_FILTER" none-index="1" x="40" y="40" w="12" h="12"/>
      <cableinput title="P In 2" param="IN_AUDIO2_FILTER" none-index="1" x="40" y="140" w="12" h="12"/>
      <cableinput title="P In 3" param="IN_PWM_OSC1" none-index="1" x="40" y="240" w="12" h="12"/>
      <cableoutput title="P Out 1" out-target="Cut" hide="1" x="400" y="40" w="12" h="12"/>
      <cableoutput title="P Out 2" out-target="Normalled" hide="1" x="400" y="90" w="12" h="12"/>
      <cableoutput title="P Out 3" out-target="Osc 1 Sine" cable-color="FFE04020" x="400" y="140" w="12" h="12"/>
      <cableoutput title="P Out 4" out-target="Osc 1 Saw" cable-color="FF20A0E0" x="400" y="240" w="12" h="12"/>
    </cablemanager>
  </components>
</rootnode>)";

class CableEditor : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        std::ofstream(mContents.Folder() + "/Orvex V3_gui.xml", std::ios::trunc) << kPatchGui;
    }
    // A left-button event on a jack, at its centre.
    static juce::MouseEvent PressOn(juce::Component& jack)
    {
        const juce::Time now = juce::Time::getCurrentTime();
        const juce::Point<float> centre = jack.getLocalBounds().getCentre().toFloat();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), centre,
                                juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &jack, &jack, now,
                                centre, now, 1, false);
    }
    // The value of item k of the 65 sources.
    static float Item(int k) { return static_cast<float>(k) / 64.0f; }
};

TEST_F(CableEditor, MovingACableToAnotherInputIsOneUndoStepThatRestoresBoth)
{
    Ondrel::WrapperLib::JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    auto* manager = dynamic_cast<CableManager*>(mController->GetViewComponent()->FindChild("P", true));
    ASSERT_NE(manager, nullptr);
    const uint32_t from = IdOf("IN_AUDIO1_FILTER"), to = IdOf("IN_PWM_OSC1");
    // A preset or the host connects "Osc 1 Saw" to input 1 (no undo step).
    Ondrel::WrapperLib::ParamValue saw = Ondrel::WrapperLib::ParamValue::FromFloat(Item(3));
    mController->SetParamValue(Ondrel::WrapperLib::BaseController::kSourceHost, from, saw);
    ASSERT_TRUE(PumpUntil([&] { return manager->GetInputIndex(0) == 3; }));
    const float toBefore = ValueOf(to).GetFloat();
    Ondrel::JuceOndrelLib::IUndoSystem& history = mController->GetUndoSystem();
    const int32_t steps = history.GetTransactionCount();

    // Pulled out of input 1, carried for longer than the history groups changes by time, dropped on input 3.
    auto& source = *manager->FindChild("P In 1", true);
    auto& target = *manager->FindChild("P In 3", true);
    const juce::Point<float> drop = target.localPointToGlobal(target.getLocalBounds().getCentre()).toFloat();
    manager->SetPointerSource([drop] { return CableManager::Pointer{drop, true}; });
    manager->onSmartComponentMouseDrag(&source, PressOn(source));
    EXPECT_FLOAT_EQ(ValueOf(from).GetFloat(), Item(1)) << "the cable leaves the jack at once";
    Pump(200);
    manager->onSmartComponentMouseUp(&source, PressOn(source));
    DrainMessages();
    EXPECT_FLOAT_EQ(ValueOf(from).GetFloat(), Item(1));
    EXPECT_FLOAT_EQ(ValueOf(to).GetFloat(), Item(3));
    EXPECT_FALSE(history.IsTransactionOpen());
    ASSERT_EQ(history.GetTransactionCount(), steps + 1) << "one step for the whole move";

    history.Undo();
    EXPECT_TRUE(PumpUntil([&] { return ValueOf(from).GetFloat() == Item(3) && ValueOf(to).GetFloat() == toBefore; }))
        << "input 1 at " << ValueOf(from).GetFloat() << ", input 3 at " << ValueOf(to).GetFloat();
    EXPECT_TRUE(PumpUntil([&] { return manager->GetInputIndex(0) == 3 && manager->GetInputIndex(2) == 1; }));
    history.Redo();
    EXPECT_TRUE(PumpUntil([&] { return ValueOf(from).GetFloat() == Item(1) && ValueOf(to).GetFloat() == Item(3); }));
    view->release();
}

} // namespace
