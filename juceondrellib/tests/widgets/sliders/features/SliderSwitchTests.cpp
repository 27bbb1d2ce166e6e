// The switch mix-in: pushing past the switch end switches the parameter
// titled "Switch" on, dragging back switches it off, clicks and double clicks
// switch it off, and the tooltip texts of the two states.
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "widgets/sliders/SliderFeatureBench.h"

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

namespace {

const std::string kSwitch = R"(<multiple_params param="P1" title="Switch"/>)";

class SliderSwitch : public ::testing::Test, public SliderFeatureBench {
protected:
    template <class Set = Switch>
    std::unique_ptr<ISlider> Make(const std::string& attributes = "", const std::string& children = "")
    {
        auto slider =
            Compose<ISlider, Set>(R"(<slider param="P0" )" + attributes + ">" + kSwitch + children + "</slider>");
        slider->setBounds(0, 0, 40, 200);
        return slider;
    }
    void Wheel(ISlider& slider, float deltaY)
    {
        juce::MouseWheelDetails wheel{};
        wheel.deltaY = deltaY;
        slider.mouseWheelMove(TimedMouseAt(slider, {20, 100}, {20, 100}, {}, time++), wheel);
    }
    static WithSwitch& Of(ISlider& slider) { return dynamic_cast<WithSwitch&>(slider); }
    static void DragTo(ISlider& slider, float y) { slider.mouseDrag(TimedMouseAt(slider, {20, y}, {20, 100})); }

    juce::int64 time = 5000;
};

TEST_F(SliderSwitch, OvershootAtTheEndSwitchesOnAndBack)
{
    table.params[0].value = 0.0f;
    auto slider = Make();
    slider->mouseDown(TimedMouseAt(*slider, {20, 100}, {20, 100}));
    DragTo(*slider, 125); // 0.1 past the end: not yet
    EXPECT_EQ(table.params[1].value, 0.0f);
    EXPECT_FALSE(Of(*slider).IsSwitchOn());
    DragTo(*slider, 140); // 0.16 in all
    EXPECT_EQ(table.params[1].value, 1.0f);
    EXPECT_TRUE(Of(*slider).IsSwitchOn());
    EXPECT_EQ(slider->GetDisplayState(), 1);
    EXPECT_EQ(table.params[0].value, 0.0f);
    DragTo(*slider, 120); // back by 0.08: still on
    EXPECT_TRUE(Of(*slider).IsSwitchOn());
    DragTo(*slider, 99); // back by 0.164 from where it switched
    EXPECT_EQ(table.params[1].value, 0.0f);
    EXPECT_EQ(slider->GetDisplayState(), 0);
    EXPECT_EQ(table.params[0].value, 0.0f); // not moved by that event
}

TEST_F(SliderSwitch, ADragFromAwayStopsAtTheEndFirst)
{
    table.params[0].value = 0.2f;
    auto slider = Make();
    slider->mouseDown(TimedMouseAt(*slider, {20, 100}, {20, 100}));
    DragTo(*slider, 175); // would reach -0.1: held at the end
    EXPECT_EQ(table.params[0].value, 0.0f);
    EXPECT_EQ(table.params[1].value, 0.0f);
    DragTo(*slider, 200); // 0.1 more
    EXPECT_EQ(table.params[1].value, 0.0f);
    DragTo(*slider, 215); // 0.16 past the end
    EXPECT_EQ(table.params[1].value, 1.0f);

    // On the maximum end.
    table.params[0].value = 0.9f;
    table.params[1].value = 0.0f;
    auto top = Make(R"(switch-on-max="1")");
    top->mouseDown(TimedMouseAt(*top, {20, 100}, {20, 100}));
    DragTo(*top, 50); // reaches the top
    EXPECT_EQ(table.params[0].value, 1.0f);
    DragTo(*top, 10);
    EXPECT_EQ(table.params[1].value, 1.0f);
}

TEST_F(SliderSwitch, ClicksStatesAndTooltips)
{
    auto slider = Make(R"(tooltip-on="Off the end" tooltip-off="On the slider")");
    table.params[1].value = 1.0f;
    Notify(*slider, 1);
    EXPECT_TRUE(Of(*slider).IsSwitchOn());
    std::vector<DeclarativeUI::ParamDisplayInfo> infos;
    slider->GetParamDisplayInfos(infos);
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(infos.back().text, "Off the end");
    EXPECT_EQ(infos.back().paramId, 1u);
    // A click without movement switches off.
    slider->mouseDown(TimedMouseAt(*slider, {20, 100}, {20, 100}));
    slider->mouseUp(TimedMouseAt(*slider, {20, 100}, {20, 100}));
    EXPECT_EQ(table.params[1].value, 0.0f);
    infos.clear();
    slider->GetParamDisplayInfos(infos);
    EXPECT_EQ(infos.back().text, "On the slider");

    // A double click while on switches off, then the slider resets its value.
    table.params[0].defaultValue = 0.4f;
    table.params[1].value = 1.0f;
    Notify(*slider, 1);
    slider->mouseDoubleClick(TimedMouseAt(*slider, {20, 100}, {20, 100}, {}, 1000, 2));
    EXPECT_EQ(table.params[1].value, 0.0f);
    EXPECT_NEAR(table.params[0].value, 0.4f, 1e-5f);

    // "switch-on-state" 0.5: off is 1; through the map any value becomes 1 or 0.
    auto half = Make(R"(switch-on-state="0.5")");
    EXPECT_EQ(Of(*half).mSwitchOffState, 1.0f);
    const auto& entry = half->GetAttributesMap().GetEntry("switch-on-state");
    entry.setter(*half, AttributeValue(0.0f));
    EXPECT_EQ(Of(*half).mSwitchOnState, 0.0f);
    EXPECT_EQ(Of(*half).mSwitchOffState, 1.0f);
    entry.setter(*half, AttributeValue(0.3f));
    EXPECT_EQ(Of(*half).mSwitchOnState, 1.0f);
    EXPECT_EQ(Of(*half).mSwitchOffState, 0.0f);
}

TEST_F(SliderSwitch, WheelStepsAtTheMaximumEnd)
{
    table.params[0].value = 0.96f;
    auto slider = Make(R"(switch-on-max="1" use-wheel="1")");
    // (wheel delta, main value, switch parameter) after each step.
    const std::tuple<float, float, float> steps[] = {
        {0.5f, 1.0f, 0.0f},  // an ordinary step, the first one too, reaches the end
        {0.5f, 1.0f, 1.0f},  // one more beyond it switches on
        // At the end while on: the slider's own steps (its first one back from the end only re-anchors).
        {-0.5f, 1.0f, 1.0f},
        {-0.5f, 0.96f, 1.0f},
        {-0.5f, 0.96f, 0.0f}, // away from the end: switches off, the value stays
    };
    for (const auto& [delta, main, on] : steps) {
        Wheel(*slider, delta);
        EXPECT_NEAR(table.params[0].value, main, 1e-5f) << delta;
        EXPECT_EQ(table.params[1].value, on) << delta;
    }
}

TEST_F(SliderSwitch, AMagnetHoldingTheEndSwitchesOnDraggingAway)
{
    // A magnet at the switch end over 0.6 of travel: a drag up by 0.2 leaves the
    // value at the end, and the size of that push switches on as an overshoot would.
    const std::string magnet = R"(<zone val="0" size="0.6"/><zone val-to="1"/>)";
    table.params[0].value = 0.0f;
    auto magnetic = Make<MagneticSwitch>("", magnet);
    magnetic->mouseDown(TimedMouseAt(*magnetic, {20, 100}, {20, 100}));
    DragTo(*magnetic, 50);
    EXPECT_EQ(table.params[0].value, 0.0f);
    EXPECT_EQ(table.params[1].value, 1.0f);
    EXPECT_TRUE(Of(*magnetic).IsSwitchOn());

    // Without the magnet the same drag only moves the value.
    table.params[0].value = 0.0f;
    table.params[1].value = 0.0f;
    auto plain = Make();
    plain->mouseDown(TimedMouseAt(*plain, {20, 100}, {20, 100}));
    DragTo(*plain, 50);
    EXPECT_NEAR(table.params[0].value, 0.2f, 1e-5f);
    EXPECT_EQ(table.params[1].value, 0.0f);
}

} // namespace
