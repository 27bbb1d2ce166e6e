// The panel's controls and their parameters both ways: mouse gestures reach
// the host and the parameters, host changes reach the widgets.
#include "widgets/lists/Combobox.h"
#include "widgets/buttons/IButton.h"
#include "widgets/sliders/views/SoftKnob.h"

#include "PanelEditorFixture.h"

#include <cmath>

using namespace PanelTest;
using Ondrel::JuceOndrelLib::Combobox;
using Ondrel::JuceOndrelLib::IButton;
using Ondrel::JuceOndrelLib::SoftKnob;

namespace {

// The component is both event target and originator, so `at` is in its local coordinates. The
// press position is fixed at the component's centre whatever `at` is, so a drag's distance is
// measured from there.
juce::MouseEvent MouseAt(juce::Component& component, juce::Point<float> at, bool dragged)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                            juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                            &component, now, component.getLocalBounds().getCentre().toFloat(), now, 1, dragged);
}

// Calls the mouse handlers directly, bypassing the window and its hit test. With release false the
// button stays held, and the caller must send the mouseUp itself.
void Click(juce::Component& component, bool release = true)
{
    const juce::Point<float> centre = component.getLocalBounds().getCentre().toFloat();
    component.mouseDown(MouseAt(component, centre, false));
    if (release)
        component.mouseUp(MouseAt(component, centre, false));
}

// Visits only a's area, so both images should be the same size, as two snapshots of one
// component's unchanged bounds are.
bool SameImage(const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

// The calls the host received for one parameter since a point, without the id.
std::vector<std::string> HostCallsFor(const RecordingComponentHandler& handler, std::size_t from, uint32_t id)
{
    std::vector<std::string> calls;
    const std::vector<std::string> all = handler.Calls();
    // The leading space keeps ids apart: for id 2 the suffix " 2" matches "begin 2" but not "begin
    // 12".
    const std::string suffix = " " + std::to_string(id);
    // `from` indexes the whole log, not one parameter's calls, so callers take it from
    // Calls().size() before the gesture.
    for (std::size_t i = from; i < all.size(); ++i)
        if (all[i].size() > suffix.size() && all[i].compare(all[i].size() - suffix.size(), suffix.size(), suffix) == 0)
            calls.push_back(all[i].substr(0, all[i].find(' ')));
    return calls;
}

} // namespace

TEST_F(PanelEditor, AKnobDragIsOneHostGestureAndHostAutomationTurnsTheKnob)
{
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    SoftKnob& knob = Widget<SoftKnob>("AMOUNT_FM1_OSC1");
    const uint32_t id = IdOf("AMOUNT_FM1_OSC1");
    const float before = ValueOf(id).GetFloat();
    // Taken after Open(), so calls the host received while the editor was opening are not counted
    // as part of the drag.
    const std::size_t from = mHandler.Calls().size();
    const juce::Point<float> centre = knob.getLocalBounds().getCentre().toFloat();
    knob.mouseDown(MouseAt(knob, centre, false));
    // Ten moves, 4 to 40 pixels; these floats are exact, so the 40 that the release repeats is
    // included.
    for (float dy = 4.0f; dy <= 40.0f; dy += 4.0f)
        knob.mouseDrag(MouseAt(knob, centre.translated(0.0f, dy), true));
    knob.mouseUp(MouseAt(knob, centre.translated(0.0f, 40.0f), true));
    Pump(30);
    const std::vector<std::string> calls = HostCallsFor(mHandler, from, id);
    // A begin, at least one call between, and an end. The assertion also keeps front() and back()
    // off an empty vector.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), "begin");
    EXPECT_EQ(calls.back(), "end");
    // Together with the checks on the first and last call, a single begin and a single end show
    // that the moves share one gesture instead of opening one each.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "begin"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "end"), 1);
    EXPECT_LT(ValueOf(id).GetFloat(), before); // dragged down

    // Host automation of the filter's cutoff repaints its knob.
    SoftKnob& cutoff = Widget<SoftKnob>("COARSE_TUNE_FILTER");
    // Must be taken before the value changes, or there would be no old picture to differ from.
    const juce::Image was = cutoff.createComponentSnapshot(cutoff.getLocalBounds());
    mController->setParamNormalized(IdOf("COARSE_TUNE_FILTER"), 0.9);
    EXPECT_TRUE(PumpUntil([&] { return !SameImage(was, cutoff.createComponentSnapshot(cutoff.getLocalBounds())); }));
    Close(view);
}

TEST_F(PanelEditor, SwitchesSelectorsAndMomentaryButtonsWriteTheirParameters)
{
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    // A switch writes 0 or 1.
    const uint32_t sync = IdOf("SYNCHRO_LFO");
    // The values below are read without pumping messages, so the widgets have to write their
    // parameters before the mouse handlers return.
    Click(Widget<IButton>("SYNCHRO_LFO"));
    EXPECT_FLOAT_EQ(ValueOf(sync).GetFloat(), 1.0f);
    Click(Widget<IButton>("SYNCHRO_LFO"));
    EXPECT_FLOAT_EQ(ValueOf(sync).GetFloat(), 0.0f);

    // A momentary button writes 1 on the press and 0 on the release.
    const uint32_t run = IdOf("ON_OFF_SEQUENCEUR");
    IButton& runButton = Widget<IButton>("ON_OFF_SEQUENCEUR");
    Click(runButton, false);
    EXPECT_FLOAT_EQ(ValueOf(run).GetFloat(), 1.0f);
    // Released away from the centre where it was pressed, yet still within reach of writing the 0.
    runButton.mouseUp(MouseAt(runButton, {2.0f, 2.0f}, false));
    EXPECT_FLOAT_EQ(ValueOf(run).GetFloat(), 0.0f);

    // A stepping selector goes through its five items as it is turned up.
    SoftKnob& range = Widget<SoftKnob>("RANGE_OSC1");
    const uint32_t rangeId = IdOf("RANGE_OSC1");
    std::set<float> seen{ValueOf(rangeId).GetFloat()};
    const juce::Point<float> centre = range.getLocalBounds().getCentre().toFloat();
    range.mouseDown(MouseAt(range, centre, false));
    // Reading the value after every 2 pixel move catches each item passed on the way.
    for (float dy = 2.0f; dy <= 400.0f; dy += 2.0f) {
        range.mouseDrag(MouseAt(range, centre.translated(0.0f, -dy), true));
        seen.insert(ValueOf(rangeId).GetFloat());
    }
    range.mouseUp(MouseAt(range, centre.translated(0.0f, -400.0f), true));
    // Five items lie 1/4 apart, so item 2 is 0.5 and item 4 is 1.0. An in-between value, or a wrap
    // to 0 past the top, would add an element and fail.
    EXPECT_EQ(seen, (std::set<float>{0.5f, 0.75f, 1.0f})) << "from the default item 2 up to item 4";

    // The voices list steps through its items.
    Combobox& voices = Widget<Combobox>("NBR_VOICES");
    const uint32_t voicesId = IdOf("NBR_VOICES");
    EXPECT_NEAR(ValueOf(voicesId).GetFloat(), 7.0f / 9.0f, 1e-6);
    // One step is 1/9, taking 7/9 to 8/9. The signature given must be the one the slot was stored
    // with.
    CallSlot<void()>(voices, "SetNextItem");
    EXPECT_NEAR(ValueOf(voicesId).GetFloat(), 8.0f / 9.0f, 1e-6);
    Close(view);
}

TEST_F(PanelEditor, TheHeadersSizeMenuSwitchesTheResolution)
{
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    Combobox& size = Widget<Combobox>("GUI Size");
    // The list shows the size the controller chose, at every size.
    for (int item : {0, 1, 2}) {
        // Items 0, 1 and 2 are set as 0, 0.5 and 1, and should read 60%, 80% and 100%.
        ChooseGuiSize(item);
        EXPECT_EQ(size.GetDisplayValue(), item);
        EXPECT_EQ(size.GetText(), std::to_string(60 + 20 * item) + "%");
    }
    // Now the list drives the size. The loop left it at item 2, so one step back gives 80%, which
    // is 1440 by 1000.
    CallSlot<void()>(size, "SetPreviousItem");
    EXPECT_TRUE(PumpUntil([&] { return view->getWidth() == 1440; }));
    EXPECT_EQ(mController->GetUIBuilder(0)->GetShared().mCurrentResolution, "80%");
    EXPECT_EQ(Root().getHeight(), 1000);
    Close(view);
}

TEST_F(PanelEditor, LampsAreDrawnOffAtOnceAndLitByTheirParameterAndTheCurveViewTakesTheEnginesPosition)
{
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    SmartComponent& lamp = Widget("TRACKING_ACTIVE1");
    // Takes a new snapshot on each call, so the polling below sees the lamp's current middle
    // pixel.
    const auto centre = [&lamp] {
        return lamp.createComponentSnapshot(lamp.getLocalBounds()).getPixelAt(lamp.getWidth() / 2, lamp.getHeight() / 2);
    };
    const juce::Colour off = centre();
    EXPECT_GT(off.getAlpha(), 200) << "drawn right after opening";
    EXPECT_LT(off.getBrightness(), 0.4f);
    const auto fromEngine = [this](const char* name, float value) {
        // Sent with the engine as its source, unlike the fixture's SetValue, which names the
        // controller.
        Ondrel::WrapperLib::ParamValue changed = Ondrel::WrapperLib::ParamValue::FromFloat(value);
        mController->SetParamValue(Ondrel::WrapperLib::BaseController::kSourceEngine, IdOf(name), changed);
    };
    fromEngine("TRACKING_ACTIVE1", 1.0f);
    EXPECT_TRUE(PumpUntil([&] { return centre().getBrightness() > 0.8f; })) << centre().toDisplayString(true);

    // The engine's position (+100: running forward) reaches the curve view as it was sent.
    fromEngine("TRACKING_POS1", 100.5f);
    auto& curveView = Widget<IViewControlled>("COURBE1_TRACKING View");
    EXPECT_TRUE(PumpUntil([&] {
        return curveView.GetParameterController(IdOf("TRACKING_POS1")).GetValue() == 100.5f;
    })) << curveView.GetParameterController(IdOf("TRACKING_POS1")).GetValue();
    Close(view);
}
