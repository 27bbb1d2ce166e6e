// The cursor: the line and overlay at the model's value, drags snapped to the
// parameter's steps, clamping, corners, the selector child and build errors.
#include "SlotBench.h"

#include "widgets/controls/Cursor.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::Cursor;

class CursorTest : public ::testing::Test {
protected:
    // Covers the three kinds of parameter: five values, so steps of 0.25, two values, and a
    // continuous one that drags must not change.
    CursorTest() { mBench.mParameters = {SlotBench::Discrete("Step", 5), SlotBench::Discrete("Two", 2), FakeParameter{"Level"}}; }
    // A 200 x 40 horizontal cursor with 10-pixel margins and a 4-pixel line, unless attributes say otherwise.
    Cursor& Build(const std::string& attributes, const std::string& children = {})
    {
        if (!mBench.Build("<cursor title='c' x='0' y='0' w='200' h='40' cursor-thickness='4' cursor-color='ffff0000' " +
                          attributes + ">" + children + "</cursor>"))
            throw std::runtime_error(mBench.Error());
        return mBench.Get<Cursor>("c");
    }
    // Sends a drag with no press before it. The default y is the middle of the 40-pixel height,
    // which leaves x as the only thing that matters for a horizontal cursor.
    void DragAt(Cursor& cursor, float x, float y = 20.0f)
    {
        cursor.mouseDrag(MouseAt(cursor, juce::ModifierKeys::leftButtonModifier, x, y));
    }
    // The cursor doesn't follow the controller by itself here: the value is set first, then the
    // view is told to read it. Index -1 is used for both, so they concern the same parameter.
    static void ModelSays(Cursor& cursor, float value)
    {
        dynamic_cast<FakeController&>(cursor.GetParameterController(-1)).SetValueFromHost(value);
        cursor.UpdateViewFromModel(-1);
    }
    // The last value written with notification, -1 when none.
    float LastWrite()
    {
        const auto& values = mBench.Calls().values;
        return values.empty() ? -1.0f : values.back().value;
    }

    SlotBench mBench;
};

// Margins of 10 in a width of 200 leave a track from 10 to 190, 180 pixels long. The positions
// expected in the tests follow from that.
constexpr const char* kHorizontal = "horizontal='true' margin-left='10' margin-right='10' param='Step'";

TEST_F(CursorTest, LineAndOverlayFollowTheModelInsideZeroToOne)
{
    Cursor& cursor = Build(std::string(kHorizontal) + " upper-overlay-color='800000ff'");
    // The centre is 10 + value * 180, with the value limited to 0 to 1 first: 0.25 gives 55, and
    // 1.5 counts as 1 and gives 190. The last case also leaves the line at 55 for the painted
    // check.
    const std::pair<float, float> cases[] = {{0.5f, 100.0f}, {1.5f, 190.0f}, {-0.5f, 10.0f}, {0.25f, 55.0f}};
    for (const auto& [value, centre] : cases) {
        ModelSays(cursor, value);
        EXPECT_FLOAT_EQ(cursor.GetValue(), std::clamp(value, 0.0f, 1.0f));
        EXPECT_FLOAT_EQ(cursor.GetCursorBounds().getCentreX(), centre) << value;
        EXPECT_EQ(cursor.GetCursorBounds().getWidth(), 4.0f);
        EXPECT_EQ(cursor.GetCursorBounds().getHeight(), 40.0f);
        // The overlay covers from the line to the end margin.
        EXPECT_FLOAT_EQ(cursor.GetOverlayBounds().getX(), centre) << value;
        EXPECT_FLOAT_EQ(cursor.GetOverlayBounds().getRight(), 190.0f) << value;
    }
    PaintProbe probe(200, 40, juce::Colours::white, "cursor");
    probe.PaintComponent(cursor);
    probe.Save();
    EXPECT_EQ(probe.At(55, 20), juce::Colour(0xffff0000u)) << "the line";
    // Blue at alpha 128 over white leaves 255 - 128 = 127 in red and green. A near match allows
    // for rounding in the blend.
    EXPECT_TRUE(NearColour(probe.At(120, 20), juce::Colour(0xff7f7fffu))) << "the overlay right of the line";
    EXPECT_EQ(probe.At(30, 20), juce::Colours::white) << "nothing left of the line";
}

TEST_F(CursorTest, DragsSnapToStepsAndStopAtTheEnds)
{
    Cursor& cursor = Build(kHorizontal);
    // 5 items over a 180-pixel track from x = 10: steps every 45 pixels.
    const std::pair<float, float> drags[] = {{-50.0f, 0.0f}, {400.0f, 1.0f}, {55.0f, 0.25f}, {77.0f, 0.25f},
                                             {78.0f, 0.5f},  {10.0f, 0.0f}};
    // The nearest step wins: 77 is (77 - 10) / 45 = 1.49 steps and goes to 0.25, while 78 is 1.51
    // steps and goes to 0.5. Positions outside the track stop at 0 or 1.
    for (const auto& [x, value] : drags) {
        DragAt(cursor, x);
        // Plays the host's part by sending the written value back, so the next drag starts from
        // it. If nothing has been written yet, the cursor keeps its own value.
        ModelSays(cursor, LastWrite() < 0.0f ? cursor.GetValue() : LastWrite());
        EXPECT_FLOAT_EQ(cursor.GetValue(), value) << x;
    }
    // Inside one edit gesture, with notification; no write when the value is already there.
    mBench.Calls().gestures.clear();
    mBench.Calls().values.clear();
    // The loop ended at 0, and x = 10 means 0 again, so this drag has nothing to write.
    DragAt(cursor, 10.0f);
    EXPECT_TRUE(mBench.Calls().values.empty());
    DragAt(cursor, 190.0f);
    ASSERT_EQ(mBench.Calls().values.size(), 1u);
    EXPECT_TRUE(mBench.Calls().values[0].notify);
    EXPECT_EQ(mBench.Calls().gestures, (std::vector<std::string>{"begin 0", "set 0 1.000000", "end 0"}));
}

TEST_F(CursorTest, TwoValuesSplitTheSpanAtItsMiddleAndContinuousParametersIgnoreDrags)
{
    Cursor& two = Build("param='Two'"); // vertical: value grows upwards over the 40-pixel height
    // Measured from the bottom, y = 21 is 19 / 40 = 0.475 and goes to 0, while y = 20 is exactly
    // 0.5 and goes to 1.
    const std::pair<float, float> drags[] = {{39.0f, 0.0f}, {21.0f, 0.0f}, {20.0f, 1.0f}, {1.0f, 1.0f}};
    for (const auto& [y, value] : drags) {
        mBench.Calls().values.clear();
        ModelSays(two, 1.0f - value); // start from the other value so that a write shows
        DragAt(two, 100.0f, y);
        ASSERT_EQ(mBench.Calls().values.size(), 1u) << y;
        EXPECT_EQ(mBench.Calls().values[0].value, value) << y << " (the midpoint rounds up)";
    }

    // A bench of its own, so its record of writes starts empty and holds nothing from the drags
    // above.
    SlotBench continuous;
    continuous.mParameters = {FakeParameter{"Level"}};
    ASSERT_TRUE(continuous.Build("<cursor title='k' x='0' y='0' w='200' h='40' param='Level'/>")) << continuous.Error();
    Cursor& level = continuous.Get<Cursor>("k");
    level.mouseDrag(MouseAt(level, juce::ModifierKeys::leftButtonModifier, 100.0f, 5.0f));
    EXPECT_TRUE(continuous.Calls().values.empty()) << "a continuous parameter is not changed by drags";
    dynamic_cast<FakeController&>(level.GetParameterController(-1)).SetValueFromHost(0.75f);
    level.UpdateViewFromModel(-1);
    // Upwards over 40 pixels, 0.75 lies at 40 * (1 - 0.75) = 10 from the top.
    EXPECT_FLOAT_EQ(level.GetCursorBounds().getCentreY(), 10.0f) << "but the line follows it";
}

TEST_F(CursorTest, ClampingKeepsTheLineInsideTheMarginsAndCorners)
{
    Cursor& free = Build(kHorizontal);
    ModelSays(free, 0.0f);
    // The centre sits on the margin at 10 and the line is 4 wide, so it starts at 8; at the other
    // end it reaches 192. With clamping, below, the edges stop at 10 and 190 instead.
    EXPECT_FLOAT_EQ(free.GetCursorBounds().getX(), 8.0f) << "half the line past the margin";
    ModelSays(free, 1.0f);
    EXPECT_FLOAT_EQ(free.GetCursorBounds().getRight(), 192.0f);

    SlotBench other;
    other.mParameters = mBench.mParameters;
    ASSERT_TRUE(other.Build(std::string("<cursor title='c' x='0' y='0' w='200' h='40' cursor-thickness='4' ") +
                            kHorizontal + " selector-clamp-to-edges='1' cursor-corner-size='-3'/>"))
        << other.Error();
    Cursor& clamped = other.Get<Cursor>("c");
    dynamic_cast<FakeController&>(clamped.GetParameterController(-1)).SetValueFromHost(0.0f);
    clamped.UpdateViewFromModel(-1);
    EXPECT_FLOAT_EQ(clamped.GetCursorBounds().getX(), 10.0f);
    dynamic_cast<FakeController&>(clamped.GetParameterController(-1)).SetValueFromHost(1.0f);
    clamped.UpdateViewFromModel(-1);
    EXPECT_FLOAT_EQ(clamped.GetCursorBounds().getRight(), 190.0f);
    PaintProbe probe(200, 40, juce::Colours::white, "corner");
    probe.PaintComponent(clamped);
    // At value 1 the clamped line covers x from 186 to 190, so this pixel is its top left corner,
    // which a rounded line would leave mostly white.
    EXPECT_EQ(probe.At(186, 0), juce::Colour(0xff000000u)) << "a negative corner size draws square corners (black line)";
}

TEST_F(CursorTest, SelectorMovesWithTheLineAndStaysOpenWhileThePointerIsOnIt)
{
    // The child's title starts with the cursor's own title, and GetSelector is expected to return
    // this child.
    Cursor& cursor = Build(std::string(kHorizontal) + " selector-hover-only='true'",
                           "<smartcomponent title='c_CursorSelector' x='0' y='10' w='20' h='20'/>");
    DUI::SmartComponent* selector = cursor.GetSelector();
    ASSERT_NE(selector, nullptr);
    EXPECT_FALSE(selector->isVisible()) << "hover only: closed until the pointer comes";
    ModelSays(cursor, 0.5f);
    // The selector is 20 wide and centred on the line, so it covers x from 90 to 110 while the
    // line covers just 98 to 102. That is why 108 below is off the line but still on the selector,
    // and 150 is outside both.
    EXPECT_EQ(selector->getBounds().getCentre(), juce::Point<int>(100, 20));
    cursor.mouseEnter(MouseAt(cursor, {}, 100.0f, 20.0f));
    EXPECT_TRUE(selector->isVisible());
    cursor.mouseExit(MouseAt(cursor, {}, 108.0f, 20.0f)); // off the line, onto the selector
    EXPECT_TRUE(selector->isVisible());
    cursor.mouseExit(MouseAt(cursor, {}, 150.0f, 20.0f));
    EXPECT_FALSE(selector->isVisible());
    // Asked while the selector is hidden again: its area must keep taking the mouse, or the
    // pointer could never enter and open it.
    EXPECT_TRUE(cursor.hitTest(108, 20)) << "the selector takes the mouse";
    EXPECT_FALSE(cursor.hitTest(150, 20)) << "nothing else does";

    // A release puts the pointer back on the line's centre along the drag axis.
    const juce::Point<int> back = cursor.ReleaseScreenPoint(MouseAt(cursor, {}, 170.0f, 33.0f));
    // The drag is horizontal, so x returns to the line's centre at 100 while y stays where the
    // pointer was released, at 33.
    EXPECT_EQ(back.x, cursor.localPointToGlobal(juce::Point<int>(100, 0)).x);
    EXPECT_EQ(back.y, cursor.localPointToGlobal(juce::Point<int>(0, 33)).y);
}

TEST_F(CursorTest, MarginsAcrossTheDirectionAreRefused)
{
    const std::pair<const char*, const char*> cases[] = {
        {"horizontal='1' margin-top='2' param='Step'",
         "c: you cannot use margin-top or margin-bottom attr if cursor drag direction is horizontal"},
        {"margin-right='1' param='Step'",
         "c: you cannot use margin-left or margin-right attr if cursor drag direction is vertical"},
    };
    for (const auto& [attributes, error] : cases) {
        EXPECT_FALSE(mBench.Build(std::string("<cursor title='c' x='0' y='0' w='200' h='40' ") + attributes + "/>"));
        EXPECT_EQ(mBench.Error(), error);
    }
    // What counts is the value, not the presence of the attribute: margin-left is accepted at 0 on
    // a vertical cursor, and margin-top lies along its direction.
    EXPECT_TRUE(mBench.Build("<cursor title='ok' x='0' y='0' w='200' h='40' margin-left='0' margin-top='4' param='Step'/>"))
        << "margins of 0 pass";
}

} // namespace
