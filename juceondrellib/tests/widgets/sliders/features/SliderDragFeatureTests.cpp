// The mix-ins that change how a drag turns into a value (mapped sensitivity,
// constraint between two parameters, snapping to steps) and those that report
// presses and releases through another parameter.
#include "GuiTestSupport.h"
#include "widgets/sliders/SliderFeatureBench.h"

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

namespace {

using M = juce::ModifierKeys;

// Builds single-parameter sliders around one mix-in set at a time, feeds them synthetic mouse
// events or direct ApplyDragDelta calls, and compares the outcome with values and calls recorded
// in the bench's parameter table. Make supplies a sized slider on P0, Drag plays a gesture on it,
// and Error captures the message of a composition that is rejected. Tests write the table before
// building a slider, or follow a later write with Notify. Within a test the table and its journal
// carry over from one slider to the next, so the order of steps matters; each test starts from a
// fresh fixture.
class SliderDragFeatures : public ::testing::Test, public SliderFeatureBench {
protected:
    template <class Set>
    std::unique_ptr<ISlider> Make(const std::string& attributes, const std::string& roles = "")
    {
        // The opening tag ends in a space so that attributes can be appended directly, while roles
        // become child elements. An empty roles string leaves a slider with no further parameters.
        auto slider = Compose<ISlider, Set>(R"(<slider param="P0" )" + attributes + ">" + roles + "</slider>");
        // The gestures press at (20, 100), the centre of these bounds, so a changed size would
        // also change what those presses mean.
        slider->setBounds(0, 0, 40, 200);
        return slider;
    }
    template <class Set>
    std::string Error(const std::string& attributes, const std::string& roles = "")
    {
        // The slider is built and dropped inside the lambda, since the exception's message is all
        // that is wanted.
        return CExceptionMessage([&] { Make<Set>(attributes, roles); });
    }
    // Press at y 100, drag by dy pixels (up is negative), then release.
    static void Drag(ISlider& slider, float dy, bool release = true)
    {
        // The second point is where the button went down. It stays at y 100 through the drag and
        // the release while the first point moves.
        slider.mouseDown(TimedMouseAt(slider, {20, 100}, {20, 100}));
        slider.mouseDrag(TimedMouseAt(slider, {20, 100 + dy}, {20, 100}));
        if (release)
            slider.mouseUp(TimedMouseAt(slider, {20, 100 + dy}, {20, 100}));
    }
    static float Sensitivity(ISlider& slider, int mods = 0)
    {
        return slider.GetDragSensitivity(TimedMouseAt(slider, {1, 1}, {1, 1}, M(mods)), 0);
    }
};

TEST_F(SliderDragFeatures, MappedSensitivity)
{
    // The trailing space matters here too, because some cases append another attribute to this
    // string.
    const char* range = R"(min-sensitivity="0.001" max-sensitivity="0.01" )";
    struct Case {
        std::string attributes;
        float value;
        bool resetable;
        int mods;
        float sensitivity;
    };
    // With no modifier the sensitivity runs linearly from min to max with the value: 0.001 + 0.5 *
    // 0.009 = 0.0055. Ctrl or the right button divides that by 16, giving 0.00034375. The bipolar
    // form uses the distance from the default relative to the half range, so 0.25 and 0.75 around
    // 0.5 both count as 0.5. Without a reset value the distance is taken from 0, and 0.25 gives
    // 0.00325.
    const Case cases[] = {
        {range, 0.5f, true, 0, 0.0055f},
        {range, 0.5f, true, M::ctrlModifier, 0.00034375f},
        {range, 0.5f, true, M::rightButtonModifier, 0.00034375f},
        {std::string(range) + R"(bipolar-sensitivity="1")", 0.25f, true, 0, 0.0055f},
        {std::string(range) + R"(bipolar-sensitivity="1")", 0.75f, true, 0, 0.0055f},
        {std::string(range) + R"(bipolar-sensitivity="1")", 0.25f, false, 0, 0.00325f}, // from 0
        {R"(min-sensitivity="0.001")", 1.0f, true, 0, 0.004f}, // "max-sensitivity" absent
    };
    for (const Case& c : cases) {
        table.params[0].value = c.value;
        table.params[0].defaultValue = 0.5f;
        table.params[0].resetable = c.resetable;
        auto slider = Make<MappedSensitivity>(c.attributes);
        EXPECT_FLOAT_EQ(Sensitivity(*slider, c.mods), c.sensitivity) << c.attributes << " at " << c.value;
    }
    // Zero is refused as well as negative numbers. Searching with rfind from position 0 tests that
    // the message starts with the text, whatever follows it.
    for (const char* bad : {R"(min-sensitivity="0")", R"(min-sensitivity="-1")"})
        EXPECT_EQ(Error<MappedSensitivity>(bad).rfind("(s) WithMappedSensitivity: Invalid min sensitivity", 0), 0u);
    EXPECT_EQ(Error<MappedSensitivity>(R"(max-sensitivity="0")").rfind("(s) WithMappedSensitivity: Invalid max", 0),
              0u);
    // The slider drags by it: 100 px at 0.004 per pixel.
    table.params[0].value = 0.2f;
    table.params[0].resetable = true;
    auto slider = Make<MappedSensitivity>("");
    // Upward movement is negative in y but raises the value: 0.2 + 100 * 0.004 = 0.6.
    Drag(*slider, -100.0f);
    EXPECT_NEAR(table.params[0].value, 0.6f, 1e-4f);
}

TEST_F(SliderDragFeatures, ConstrainedBetweenTwoParameters)
{
    const std::string roles =
        R"(<multiple_params param="P1" title="constrain-upper"/><multiple_params param="P2" title="constrain-lower"/>)";
    const char* margins = R"(constrain-upper-margin="0.1" constrain-lower-margin="0.1")";
    table.params[0].value = 0.5f;
    table.params[1].value = 0.7f;
    auto slider = Make<Constrained>(margins, roles);
    // Writing the table field does not tell the slider anything by itself, so the change of P1 is
    // delivered by hand.
    Notify(*slider, 1);
    Drag(*slider, -100.0f); // would reach 0.9
    // The upper bound is P1 less its margin, 0.7 - 0.1 = 0.6, which cuts the drag short.
    EXPECT_NEAR(table.params[0].value, 0.6f, 1e-5f);
    // Crossing bounds: the lower one wins.
    table.params[2].value = 0.65f;
    Notify(*slider, 2);
    // The lower bound is now 0.65 + 0.1 = 0.75, above the upper bound of 0.6. Both directions end
    // on 0.75, even though the downward drag asked for 0.2.
    EXPECT_FLOAT_EQ(slider->ApplyDragDelta(0, 0.5f, 0.3f).value, 0.75f);
    EXPECT_FLOAT_EQ(slider->ApplyDragDelta(0, 0.5f, -0.3f).value, 0.75f);
    // A drag of a constraining parameter itself is left alone.
    EXPECT_FLOAT_EQ(slider->ApplyDragDelta(1, 0.5f, 0.45f).value, 0.95f);

    EXPECT_EQ(Error<Constrained>(margins).rfind(R"((s) WithParamConstrainer requires at least a multiple-param )"
                                                R"(with title "constrain-upper" or "constrain-lower")",
                                                0),
              0u);
}

TEST_F(SliderDragFeatures, SnapsToSteps)
{
    table.params[0].mapping = LinearMapping(0.0f, 1.0f);
    auto slider = Make<Discretized>(R"(steps="5")");
    // Five steps over 0..1 lie 0.25 apart, both ends included, and the nearest wins: 0.4 is 1.6
    // steps and rounds to 2, or 0.5, while 0.62 is 2.48 steps and also gives 0.5. A sum beyond the
    // range, such as 1.3, ends on the last step.
    const std::pair<float, float> snaps[] = {{0.1f, 0.0f}, {0.3f, 0.25f}, {0.4f, 0.5f}, {0.62f, 0.5f}, {0.9f, 1.0f},
                                             {1.3f, 1.0f}};
    for (const auto& [reached, snapped] : snaps) {
        const ISlider::DragResult result = slider->ApplyDragDelta(0, 0.0f, reached);
        EXPECT_FLOAT_EQ(result.value, snapped) << reached;
        // The start value is 0, so a re-anchor is expected exactly when the snap has moved the
        // value to another step.
        EXPECT_EQ(result.reanchor, snapped != 0.0f) << reached;
    }
    EXPECT_FLOAT_EQ(slider->ApplyDragDelta(0, 0.37f, 0.0f).value, 0.37f); // no movement: unchanged
    // A single step leaves no interval to snap to, so snapping is switched off and 0.2 + 0.13
    // passes through.
    CallSlot<void(int)>(*slider, "SetNbDiscretizationSteps", 1);
    EXPECT_FLOAT_EQ(slider->ApplyDragDelta(0, 0.2f, 0.13f).value, 0.33f); // the plain sum
    // A range of one value has no steps.
    table.params[0].mapping = LinearMapping(5.0f, 5.0f);
    EXPECT_FLOAT_EQ(Make<Discretized>(R"(steps="5")")->ApplyDragDelta(0, 0.2f, 0.13f).value, 0.33f);

    // Only while one of the chosen keys is down.
    table.params[0].mapping = LinearMapping(0.0f, 1.0f);
    // ApplyDragDelta receives no mouse event, so the test sets the keys in JUCE's static modifier
    // state. That state outlives this test and has to be put back at the end.
    const juce::ModifierKeys saved = juce::ModifierKeys::currentModifiers;
    auto shiftOnly = Make<Discretized>(R"(steps="5" apply-discretization-only-on="shift")");
    auto either = Make<Discretized>(R"(steps="5" apply-discretization-only-on="shift+alt")");
    // Each row holds the modifier, then the result for the shift slider and for the shift+alt
    // slider. Alt alone snaps 0.3 to 0.25 on the second while the first keeps 0.3.
    const std::tuple<int, float, float> keys[] = {{0, 0.3f, 0.3f}, {M::shiftModifier, 0.25f, 0.25f},
                                                  {M::altModifier, 0.3f, 0.25f}};
    for (const auto& [mods, withShift, withEither] : keys) {
        juce::ModifierKeys::currentModifiers = M(mods);
        EXPECT_FLOAT_EQ(shiftOnly->ApplyDragDelta(0, 0.0f, 0.3f).value, withShift) << mods;
        EXPECT_FLOAT_EQ(either->ApplyDragDelta(0, 0.0f, 0.3f).value, withEither) << mods;
    }
    juce::ModifierKeys::currentModifiers = saved;
}

TEST_F(SliderDragFeatures, MouseUpNotifier)
{
    const std::string roles = R"(<multiple_params param="P1" title="secondary"/>)";
    for (const bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "reverse" : "plain");
        table.params[0].value = 0.2f;
        table.params[1].value = 0.0f;
        auto slider = Make<MouseUpNotifier>(reverse ? R"(reverse="1")" : "", roles);
        // 125 px at 0.004 per pixel is 0.5, so 0.2 becomes 0.7. Reversed, the same rise needs a
        // downward drag. The button stays down to let the next check look at P1 before the
        // release.
        Drag(*slider, reverse ? 125.0f : -125.0f, false);
        EXPECT_NEAR(table.params[0].value, 0.7f, 1e-4f);
        EXPECT_EQ(table.params[1].value, 0.0f); // untouched until the release
        table.journal.calls.clear();
        // The release point differs from the last drag point and does not move the value again:
        // 100 px up from 0.2 would give 0.6 in the plain case, yet 0.7 is copied.
        slider->mouseUp(TimedMouseAt(*slider, {20, 0}, {20, 100}));
        EXPECT_NEAR(table.params[1].value, 0.7f, 1e-4f);
        // With the set entries left out, the end of P0's gesture is all that remains, so P1 is
        // written without a begin or end of its own.
        EXPECT_EQ(table.journal.Without("set"), std::vector<std::string>{"end 0"});

        table.params[0].defaultValue = 0.3f;
        // A double click resets P0 to its default, and the secondary parameter follows it as it
        // does after a drag.
        slider->mouseDoubleClick(TimedMouseAt(*slider, {20, 100}, {20, 100}, {}, 1000, 2));
        EXPECT_NEAR(table.params[0].value, 0.3f, 1e-5f);
        EXPECT_NEAR(table.params[1].value, 0.3f, 1e-5f);
    }
    // A click copies the unchanged value.
    table.params[0].value = 0.4f;
    // P1 still holds 0.3 from the loop, so finding 0.4 there shows that a release without movement
    // copies too.
    auto click = Make<MouseUpNotifier>("", roles);
    Drag(*click, 0.0f);
    EXPECT_FLOAT_EQ(table.params[1].value, 0.4f);
    EXPECT_EQ(Error<MouseUpNotifier>("").rfind(R"((s) WithNotifyOnMouseUp requires a multiple-param with title "secondary" )", 0), 0u);
}

TEST_F(SliderDragFeatures, MouseDownParameter)
{
    auto slider = Make<MouseDownParam>("", R"(<multiple_params param="P1" title="mouse-down-param"/>)");
    table.journal.calls.clear();
    slider->mouseDown(TimedMouseAt(*slider, {20, 100}, {20, 100}));
    // Stops the test before front() could be called on an empty vector, and requires that
    // something follows the write to P1.
    ASSERT_GE(table.journal.calls.size(), 2u);
    EXPECT_EQ(table.journal.calls.front(), "set 1 1"); // before the slider's own gesture
    // y 400 lies beyond the 200 px height. The release out there must still write 0, or P1 would
    // stay held at 1.
    slider->mouseDrag(TimedMouseAt(*slider, {20, 400}, {20, 100})); // out of the slider
    slider->mouseUp(TimedMouseAt(*slider, {20, 400}, {20, 100}));
    EXPECT_EQ(table.params[1].value, 0.0f);
    const auto& calls = table.journal.calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "set 1 0"), calls.end());

    // A single listed parameter: nothing written through it.
    auto single = Compose<ISlider, MouseDownParam>(
        R"(<slider param="P1"><multiple_params param="P1" title="mouse-down-param"/></slider>)");
    table.params[1].value = 0.5f;
    table.journal.calls.clear();
    single->mouseDown(TimedMouseAt(*single, {20, 10}, {20, 10}));
    // Gesture calls are allowed, but a set would overwrite the very value the slider is about to
    // drag.
    for (const std::string& call : table.journal.calls)
        EXPECT_NE(call.rfind("set", 0), 0u) << call;
    EXPECT_EQ(Error<MouseDownParam>("").rfind(R"((s) WithMouseDownParam requires a multiple-param with title "mouse-down-param" )", 0), 0u);
}

} // namespace
