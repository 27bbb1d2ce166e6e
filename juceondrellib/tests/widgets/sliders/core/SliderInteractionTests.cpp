// Slider gestures driven by synthesised JUCE mouse events on a headless
// component: drags, fine tune, sensitivities, wrap, double clicks, the
// automatic reset, the wheel, hover fading, MIDI assignment and failures.
#include "LogLines.h"
#include "widgets/sliders/SliderTestSupport.h"

#include <cmath>

using namespace OrvexTest;

namespace {

// Held Ctrl selects the fine sensitivity in a drag, and in a double click it rounds the value
// instead of resetting it.
const juce::ModifierKeys kCtrl(juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys kShift(juce::ModifierKeys::shiftModifier);

// Each test gets a fresh table, attribute and clock. The usual order is to fill mTable and
// mAttribute first and then call Make, which builds the slider from them. Several tests change
// mAttribute and call Make again for the next case.
class SliderInteraction : public ::testing::Test {
protected:
    SliderParam& Param(int id = 0) { return mTable.params[static_cast<std::size_t>(id)]; }
    std::unique_ptr<ISlider> Make(std::vector<ParamId> ids = {0}) { return MakeSlider(mTable, mAttribute, ids); }

    // Press at y, then drag through ys (x 10), each event with mods.
    void Press(ISlider& slider, float y, juce::ModifierKeys mods = {})
    {
        // The press position is kept because DragTo and Release hand it on as the mouse-down point
        // of their events. Calling them without a Press would pair them with an old or zero
        // origin.
        mDown = {10.0f, y};
        slider.mouseDown(TimedMouseAt(slider, mDown, mDown, mods));
    }
    void DragTo(ISlider& slider, float y, juce::ModifierKeys mods = {})
    {
        slider.mouseDrag(TimedMouseAt(slider, {10.0f, y}, mDown, mods));
    }
    void Release(ISlider& slider, float y) { slider.mouseUp(TimedMouseAt(slider, {10.0f, y}, mDown)); }
    void Wheel(ISlider& slider, float deltaY, bool smooth = false, juce::ModifierKeys mods = {},
               bool inertial = false, float deltaX = 0.0f)
    {
        juce::MouseWheelDetails wheel{};
        wheel.deltaX = deltaX;
        wheel.deltaY = deltaY;
        wheel.isSmooth = smooth;
        wheel.isInertial = inertial;
        slider.mouseWheelMove(TimedMouseAt(slider, {10.0f, 10.0f}, {10.0f, 10.0f}, mods, mTime), wheel);
        // Advancing the clock gives each wheel event its own time stamp, since the slider drops an
        // event that repeats the last accepted one. A test that wants a repeat steps mTime back by
        // one before the call.
        ++mTime;
    }

    SliderParamTable mTable;
    ISliderAttribute mAttribute;
    juce::Point<float> mDown;
    juce::int64 mTime = 5000;
};

// Moving up raises the value. At 0.004 per pixel, 50 pixels up from 0.5 give 0.7 and 50 pixels
// down give 0.3.
TEST_F(SliderInteraction, VerticalDragMovesFromTheAnchor)
{
    struct Case {
        float to;
        float expected;
    };
    for (const Case c : {Case{50.0f, 0.7f}, Case{150.0f, 0.3f}}) {
        Param().value = 0.5f;
        auto slider = Make();
        Press(*slider, 100.0f);
        DragTo(*slider, c.to);
        EXPECT_NEAR(Param().value, c.expected, 1e-5) << c.to;
    }
}

// The first drag covers 200 pixels, worth 0.8, so 0.5 would become 1.3 and is held at 1.0.
// Unbounded, the anchor follows the overshoot, so 10 pixels back count at once and give 0.96.
// Bounded, the value is still measured from the press, 0.5 + 190 * 0.004 = 1.26, and stays at 1.0.
TEST_F(SliderInteraction, UnboundedDragMovesTheAnchorAlongAtTheEnd)
{
    for (const bool unbounded : {true, false}) {
        SCOPED_TRACE(unbounded);
        Param().value = 0.5f;
        mAttribute.mUnboundedDrag = unbounded;
        auto slider = Make();
        Press(*slider, 300.0f);
        DragTo(*slider, 100.0f);
        EXPECT_FLOAT_EQ(Param().value, 1.0f);
        DragTo(*slider, 110.0f);
        EXPECT_NEAR(Param().value, unbounded ? 0.96f : 1.0f, 1e-5);
    }
}

TEST_F(SliderInteraction, FineTuneModifierMidDragContinuesWithoutAJump)
{
    Param().value = 0.5f;
    auto slider = Make();
    Press(*slider, 100.0f);
    DragTo(*slider, 50.0f);
    EXPECT_NEAR(Param().value, 0.7f, 1e-5);
    // Measured from the press, 60 pixels at 0.00025 would throw the value back to 0.515. The drag
    // therefore turns incremental and adds only the newest 10 pixels, giving 0.7025.
    DragTo(*slider, 40.0f, kCtrl); // 10 more pixels at the fine sensitivity
    EXPECT_TRUE(slider->IsIncrementalDrag());
    EXPECT_NEAR(Param().value, 0.7f + 10 * 0.00025f, 1e-5);
    // The drag stays incremental after Ctrl is let go. Only the last 10 pixels count, giving
    // 0.7425, where the whole 70 pixels from the press would jump to 0.78.
    DragTo(*slider, 30.0f); // back to coarse: still step by step from here
    EXPECT_NEAR(Param().value, 0.7025f + 10 * 0.004f, 1e-5);
}

TEST_F(SliderInteraction, SensitivityOfDiscreteAndFollowingSliders)
{
    struct Case {
        const char* what;
        int items;
        float sensitivity;
        bool followMouse;
        juce::ModifierKeys mods;
        float expected;
    };
    // The item count can override the configured sensitivity both ways. With 100 items 0.5 is cut
    // to about 0.00067, with 10 items 0.004 stands, and with 3 items it is raised to 0.01. Ctrl
    // divides the result by 4 on the 3 items (0.01 to 0.0025) but by 16 on a continuous slider
    // (0.004 to 0.00025). Following the mouse ignores the configured 0.004 and uses 0.005, the
    // full range over 200 pixels.
    const Case cases[] = {
        {"100 items", 100, 0.5f, false, {}, 0.06666667f / 99.0f},
        {"10 items", 10, 0.004f, false, {}, 0.004f},
        {"3 items", 3, 0.004f, false, {}, 0.01f},
        {"continuous", 0, 0.004f, false, {}, 0.004f},
        {"fine on 3 items", 3, 0.004f, false, kCtrl, 0.0025f},
        {"fine continuous", 0, 0.004f, false, kCtrl, 0.00025f},
        {"follow mouse", 0, 0.004f, true, {}, 0.005f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Param().items.assign(static_cast<std::size_t>(c.items), "i");
        mAttribute.mSensitivity = c.sensitivity;
        mAttribute.mFollowMouse = c.followMouse;
        auto slider = Make();
        EXPECT_NEAR(slider->GetEffectiveSensitivity(TimedMouseAt(*slider, {}, {}, c.mods), 0), c.expected, 1e-9);
    }
}

TEST_F(SliderInteraction, ValueWrapAppliesToTheMainParameterOnly)
{
    Param().value = 0.5f;
    Param(1).value = 0.5f;
    mAttribute.mValueWrap = true;
    mAttribute.mSensitivity = 0.005f;
    auto slider = Make({0, 1});
    Press(*slider, 200.0f);
    // 150 pixels at 0.005 bring 0.5 to 1.25, which wraps round to 0.25.
    DragTo(*slider, 50.0f); // +0.75
    EXPECT_NEAR(Param().value, 0.25f, 1e-5);
    const auto e = TimedMouseAt(*slider, {10.0f, 50.0f}, {10.0f, 200.0f});
    slider->MouseDrag(e, 1, true, true, 0.5f, 0.005f); // restart for the feature parameter
    // Index 1 is the second parameter held by the slider. This drag also runs past the top, but
    // the value stops at 1.0 although mValueWrap is on.
    slider->MouseDrag(TimedMouseAt(*slider, {10.0f, -100.0f}, {10.0f, 200.0f}), 1, true, false, 0.5f, 0.005f);
    EXPECT_FLOAT_EQ(Param(1).value, 1.0f);
}

TEST_F(SliderInteraction, GestureIsBracketedByBeginAndEnd)
{
    Param().value = 0.5f;
    auto slider = Make();
    Press(*slider, 100.0f);
    // Each step is 10 pixels, so each set is 0.04 above the one before, and the journal must hold
    // exactly one set per drag event between begin and end.
    for (const float y : {90.0f, 80.0f, 70.0f})
        DragTo(*slider, y);
    Release(*slider, 70.0f);
    EXPECT_EQ(mTable.journal.Without("select"),
              (std::vector<std::string>{"begin 0", "set 0 0.54", "set 0 0.58", "set 0 0.62", "end 0"}));
    // The select calls are filtered out of the comparison above, so their place is checked here:
    // the parameter is selected before the first set.
    EXPECT_EQ(mTable.journal.calls[1], "select 0 0");
    EXPECT_FALSE(slider->IsDraggedSincePress());
}

TEST_F(SliderInteraction, DoubleClickResets)
{
    struct Case {
        const char* what;
        bool ctrl;
        bool reverse;
        bool custom;
        bool resetable;
        float expected; // the parameter value after the double click
    };
    // The custom value is in slider terms, so on a reversed slider 0.3 becomes 0.7 for the
    // parameter, while the parameter's own default of 0.2 is never flipped. With Ctrl, 0.1234 maps
    // to 12.34 on the 0 to 100 range, rounds to 12.3 and comes back as 0.123.
    const Case cases[] = {
        {"default", false, false, false, true, 0.2f},
        {"default reversed", false, true, false, true, 0.2f},
        {"custom on a reversed slider", false, true, true, true, 0.7f},
        {"ctrl rounds to the coarse grid", true, false, false, true, 0.123f},
        {"refused", false, false, false, false, 0.1234f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Param() = SliderParam{};
        Param().value = 0.1234f;
        Param().defaultValue = 0.2f;
        Param().resetable = c.resetable;
        Param().mapping = LinearMapping(0.0f, 100.0f, 1, 1);
        mAttribute.mReverse = c.reverse;
        mAttribute.mHasCustomResetValue = c.custom;
        mAttribute.mCustomResetValue = 0.3f;
        auto slider = Make();
        // Cleared after Make so that the journal holds only what the double click causes.
        mTable.journal.calls.clear();
        slider->mouseDoubleClick(TimedMouseAt(*slider, {}, {}, c.ctrl ? kCtrl : juce::ModifierKeys(), 1000, 2));
        EXPECT_NEAR(Param().value, c.expected, 1e-5);
        // A refused reset must leave no trace at all in the journal, not even an empty begin and
        // end pair.
        EXPECT_EQ(mTable.journal.calls.empty(), !c.resetable);
    }
}

TEST_F(SliderInteraction, AutomaticResetReturnsToTheDefaultInTenTicks)
{
    Param().value = 0.8f;
    Param().defaultValue = 0.2f;
    mAttribute.mAutomaticResetMs = 100;
    auto slider = Make();
    Press(*slider, 100.0f);
    Release(*slider, 100.0f); // a plain click starts it too
    auto& timer = slider->GetResetTimer();
    ASSERT_TRUE(timer.isTimerRunning());
    // The 100 ms are split into ten ticks of 10 ms.
    EXPECT_EQ(timer.getTimerInterval(), 10);
    std::vector<int> intervals;
    mTable.journal.values.clear();
    while (timer.isTimerRunning()) {
        // The callback is run by hand, so the test needs neither a message loop nor real time. The
        // loop relies on the timer stopping itself after the last tick.
        timer.timerCallback();
        intervals.push_back(timer.isTimerRunning() ? timer.getTimerInterval() : 0);
    }
    ASSERT_EQ(mTable.journal.values.size(), 10u);
    // The way from 0.8 to 0.2 is cut into ten equal steps of 0.06, so the first tick writes 0.74
    // and the tenth lands on 0.2.
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_NEAR(mTable.journal.values[i], 0.74f - 0.06f * static_cast<float>(i), 1e-5) << i;
    // Each entry is the interval in force after a tick. The first tick shortens the wait to 1 ms,
    // the second restores 10 ms, and the closing 0 stands for the stopped timer.
    EXPECT_EQ(intervals, (std::vector<int>{1, 10, 10, 10, 10, 10, 10, 10, 10, 0}));

    // Zero and negative durations both switch the automatic reset off.
    for (const int none : {0, -1}) {
        mAttribute.mAutomaticResetMs = none;
        auto still = Make();
        Press(*still, 100.0f);
        Release(*still, 100.0f);
        EXPECT_FALSE(still->GetResetTimer().isTimerRunning()) << none;
    }
}

TEST_F(SliderInteraction, WheelGoesToTheParentUnlessTaken)
{
    Param().value = 0.5f;
    auto slider = Make();
    std::vector<int> moves;
    ConnectSignal<void(int)>(*slider, "MouseWheelMove", [&](int up) { moves.push_back(up); });
    Wheel(*slider, 0.5f); // no "use-wheel"
    EXPECT_TRUE(moves.empty());

    slider->mUseWheel = true;
    Wheel(*slider, 0.5f, false, kShift); // Shift on a vertical slider: the parent's
    Wheel(*slider, 0.5f, false, {}, true); // inertial
    EXPECT_TRUE(moves.empty());
    // Gives the next event the stamp 5002 that the ignored inertial event carried. It must still
    // be taken, so only accepted events may update the remembered stamp.
    --mTime;
    Wheel(*slider, 0.5f); // the inertial event left no time stamp behind
    Wheel(*slider, 0.5f);
    // The next event repeats 5003, the stamp of the last accepted one, and is dropped. That leaves
    // two signals out of the three calls.
    --mTime;
    Wheel(*slider, 0.5f); // repeated time stamp
    EXPECT_EQ(moves, (std::vector<int>{1, 1}));
}

TEST_F(SliderInteraction, WheelAsDragStepsFromTheFirstNotch)
{
    Param().value = 0.5f;
    mAttribute.mUseWheel = true;
    auto slider = Make();
    // A delta of 0.5 is worth 0.04, as much as a drag of 10 pixels at 0.004. There is no press
    // before it, so the first event has to set up its own starting point and still move.
    Wheel(*slider, 0.5f); // the first notch moves too
    EXPECT_NEAR(Param().value, 0.54f, 1e-5);
    Wheel(*slider, 0.5f);
    EXPECT_NEAR(Param().value, 0.58f, 1e-5);
    Wheel(*slider, -0.5f);
    EXPECT_NEAR(Param().value, 0.54f, 1e-5);

    // Reversed wheel steps the other way.
    juce::MouseWheelDetails reversed{};
    reversed.deltaY = 0.5f;
    reversed.isReversed = true;
    // Built by hand because the Wheel helper has no argument for isReversed. The clock is advanced
    // here too, or the event would count as a repeat.
    slider->mouseWheelMove(TimedMouseAt(*slider, {}, {}, {}, mTime++), reversed);
    EXPECT_NEAR(Param().value, 0.50f, 1e-5);

    // Horizontal with Shift takes the horizontal delta.
    mAttribute.mDragDirection = ISliderAttribute::kHorizontal;
    Param().value = 0.5f;
    auto horizontal = Make();
    // The vertical delta is zero, so the value can only move if the slider reads deltaX.
    Wheel(*horizontal, 0.0f, false, kShift, false, 0.5f);
    EXPECT_NEAR(Param().value, 0.54f, 1e-5);
}

TEST_F(SliderInteraction, DiscreteWheelSteps)
{
    mAttribute.mUseWheel = true;
    mAttribute.mDiscreteWheel = true;

    Param().items.assign(11, "i");
    Param().value = 0.5f;
    mAttribute.mWheelItemStep = 2;
    auto discrete = Make();
    // Eleven items lie 0.1 apart, so a wheel step of two items moves 0.5 to 0.7.
    Wheel(*discrete, 1.0f);
    EXPECT_NEAR(Param().value, 0.7f, 1e-5);
    Wheel(*discrete, -1.0f);
    EXPECT_NEAR(Param().value, 0.5f, 1e-5);

    // The fresh parameter has no items, which makes the next slider continuous. Its step is then
    // counted in mapped units, 440 to 450, and not in normalised position.
    Param() = SliderParam{};
    Param().mapping = LinearMapping(20.0f, 20000.0f, 1, 1);
    Param().value = Param().mapping.ValueToPosition(440.0f);
    mAttribute.mWheelMappedStep = 10.0f;
    auto continuous = Make();
    Wheel(*continuous, 1.0f);
    EXPECT_NEAR(Param().mapping.PositionToValue(Param().value), 450.0f, 0.01f);

    // A trackpad: one step every fourth event of 0.03.
    Param().value = Param().mapping.ValueToPosition(440.0f);
    std::vector<float> hz;
    for (int i = 0; i < 8; ++i) {
        // Smooth deltas are summed up: three events reach only 0.09 and do nothing, the fourth
        // brings 0.12 and triggers one step of 10.
        Wheel(*continuous, 0.03f, true);
        hz.push_back(std::round(Param().mapping.PositionToValue(Param().value)));
    }
    EXPECT_EQ(hz, (std::vector<float>{440, 440, 440, 450, 450, 450, 450, 460}));
}

TEST_F(SliderInteraction, HoverFadesInSevenTicks)
{
    mAttribute.mHoverAnimation = true;
    auto slider = Make();
    slider->mouseEnter(TimedMouseAt(*slider, {}));
    auto& timer = slider->GetHoverTimer();
    ASSERT_TRUE(timer.isTimerRunning());
    EXPECT_EQ(timer.getTimerInterval(), 20);
    int ticks = 0;
    // The limit of 20 keeps a timer that never stops from hanging the test.
    while (timer.isTimerRunning() && ticks < 20) {
        timer.timerCallback();
        ++ticks;
    }
    EXPECT_EQ(ticks, 7);
    EXPECT_FLOAT_EQ(slider->GetHoverAmount(), 1.0f);
    slider->mouseExit(TimedMouseAt(*slider, {}));
    EXPECT_FALSE(timer.IsFadingIn());
    timer.timerCallback();
    // One tick out takes off 0.16. The same step fits the seven ticks in: six would reach 0.96 and
    // the seventh is held at 1.0.
    EXPECT_NEAR(slider->GetHoverAmount(), 0.84f, 1e-6);
}

TEST_F(SliderInteraction, MidiAssignmentTakesPressesDragsAndDoubleClicks)
{
    Param().value = 0.5f;
    // The default differs from the current value so that a reset would show. With MIDI learn on,
    // neither the drag, otherwise worth 0.2, nor the double click may write anything.
    Param().defaultValue = 0.1f;
    auto slider = Make();
    auto& learn = slider->GetMidiAssignable(0);
    learn.Init(nullptr, slider.get(), &slider->GetParameterController(0));
    learn.SetMidiLearnOn(true);
    Press(*slider, 100.0f);
    DragTo(*slider, 50.0f);
    slider->mouseDoubleClick(TimedMouseAt(*slider, {}, {}, {}, 1000, 2));
    EXPECT_FLOAT_EQ(Param().value, 0.5f);
    EXPECT_TRUE(mTable.journal.values.empty());
}

TEST_F(SliderInteraction, MouseMoveSetsTheCurrentParameter)
{
    auto slider = Make({2, 3});
    EXPECT_EQ(slider->GetCurrentParamId(), Ondrel::JuceOndrelLib::DeclarativeUI::kNoParamId);
    slider->mouseMove(TimedMouseAt(*slider, {5.0f, 5.0f}));
    // The slider starts with no current parameter. The first mouse move picks the first id of its
    // list, here 2.
    EXPECT_EQ(slider->GetCurrentParamId(), 2u);
}

// A feature that answers a parameter the slider does not hold, and a view whose set fails.
class StraySlider : public ISlider {
public:
    using ISlider::ISlider;
    // Returning false leaves the event to the slider, but with the id already changed to one that
    // is not in its list.
    bool InterceptMouseEvent(int, const juce::MouseEvent&, ParamId& id) override
    {
        id = 999;
        return false;
    }
    float SetNormalizedValue(ParamId, const PotardMappingVariant&, bool, float) override
    {
        throw std::runtime_error("no value today");
    }
};

TEST_F(SliderInteraction, FailuresInHandlersAreLoggedNotThrown)
{
    LogLines log({"gui"});
    mAttribute.mAutomaticResetMs = 20;
    mAttribute.mUseWheel = true;
    mAttribute.mDiscreteWheel = true;
    // Built directly because Make returns the ordinary slider, so the bounds have to be set here
    // as well.
    StraySlider slider("stray", mAttribute, &mTable, {0});
    slider.setBounds(0, 0, 40, 200);
    EXPECT_NO_THROW(slider.mouseDown(TimedMouseAt(slider, {10.0f, 10.0f})));
    EXPECT_NO_THROW(slider.mouseDrag(TimedMouseAt(slider, {10.0f, 5.0f})));
    EXPECT_NO_THROW(slider.mouseDoubleClick(TimedMouseAt(slider, {}, {}, {}, 1000, 2)));
    EXPECT_NO_THROW(Wheel(slider, 1.0f));
    std::size_t errors = 0;
    for (const auto& line : log.Lines())
        if (line.level == "error" && line.message.find("Slider stray: ") != std::string::npos)
            ++errors;
    // One error per failing handler: press, drag, double click and wheel. Each line must carry the
    // slider's name, so that the log tells which control failed.
    EXPECT_EQ(errors, 4u);

    // The reset timer's tick fails in the view's set: logged, the animation goes on.
    slider.GetResetTimer().Restart(0.5f);
    EXPECT_NO_THROW(slider.GetResetTimer().timerCallback());
    // A failed tick must not stop the timer.
    EXPECT_TRUE(slider.GetResetTimer().isTimerRunning());
    slider.GetResetTimer().stopTimer();
}

} // namespace
