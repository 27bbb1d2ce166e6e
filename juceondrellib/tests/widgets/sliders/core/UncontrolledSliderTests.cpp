// The parameter-free bar slider: drags through a test subclass that may
// refuse values, and the bar it paints.
#include "PaintProbe.h"
#include "widgets/sliders/SliderTestSupport.h"
#include "widgets/sliders/core/IUncontrolledSlider.h"

#include <gtest/gtest.h>

#include <vector>

using Ondrel::JuceOndrelLib::IUncontrolledSlider;
using OrvexTest::TimedMouseAt;
using OrvexTest::PaintProbe;

namespace {

// Keeps what it is given, unless told to refuse: then its value stays.
class TestBar : public IUncontrolledSlider {
public:
    TestBar() : IUncontrolledSlider("bar") { setBounds(0, 0, 100, 40); }
    float GetValue() override { return mValue; }
    // The offer is journalled before the refusal is looked at, so a refused value appears in
    // offered too while mValue stays as it was.
    void SetValue(float value) override
    {
        offered.push_back(value);
        if (!refuse)
            mValue = value;
    }
    bool refuse = false;
    std::vector<float> offered;
};

// x and y are the pointer's new position measured from a press at the origin, not a distance since
// the last call. y grows downwards, so a negative y raises the value.
void Drag(TestBar& bar, float x, float y)
{
    bar.mouseDrag(TimedMouseAt(bar, {x, y}, {0.0f, 0.0f}));
}

TEST(UncontrolledSlider, VerticalDragsMoveTheValueWithinItsRange)
{
    TestBar bar;
    Drag(bar, 0.0f, -50.0f);
    EXPECT_TRUE(bar.offered.empty()); // no press, no change

    bar.mouseDown(TimedMouseAt(bar, {0.0f, 0.0f}, {0.0f, 0.0f}));
    Drag(bar, 0.0f, -100.0f);
    EXPECT_NEAR(bar.GetValue(), 1.0f, 1e-5);
    // Had the base stayed at the press, 149 pixels up would still clamp to 1. Since each drag
    // starts from the value and position of the one before, the next pixel down already gives 1 -
    // 0.01 = 0.99.
    Drag(bar, 0.0f, -150.0f);
    EXPECT_NEAR(bar.GetValue(), 1.0f, 1e-5); // clamped: the new base
    Drag(bar, 0.0f, -149.0f);
    EXPECT_NEAR(bar.GetValue(), 0.99f, 1e-5); // the first pixel down lowers at once
    Drag(bar, 80.0f, -149.0f);
    EXPECT_NEAR(bar.GetValue(), 0.99f, 1e-5); // horizontal movement changes nothing
    Drag(bar, 80.0f, 500.0f);
    EXPECT_FLOAT_EQ(bar.GetValue(), 0.0f); // unipolar stops at 0
    bar.mouseUp(TimedMouseAt(bar, {80.0f, 500.0f}, {0.0f, 0.0f}));

    // The value is 0 here, from the drag before. With the flag set the lower bound moves to -1,
    // and 500 pixels down at 0.01 each would reach -5 without the clamp.
    bar.mBipolar = true;
    bar.mouseDown(TimedMouseAt(bar, {0.0f, 0.0f}, {0.0f, 0.0f}));
    Drag(bar, 0.0f, 500.0f);
    EXPECT_FLOAT_EQ(bar.GetValue(), -1.0f);
}

TEST(UncontrolledSlider, ARefusedValueIsStillTheNextBaseAndTheReleaseReadsTheSubclass)
{
    TestBar bar;
    // Written to the field directly, so offered stays empty and counts only what the drags offer.
    bar.mValue = 0.5f;
    bar.refuse = true;
    bar.mouseDown(TimedMouseAt(bar, {0.0f, 0.0f}, {0.0f, 0.0f}));
    Drag(bar, 0.0f, -10.0f);
    Drag(bar, 0.0f, -20.0f);
    ASSERT_EQ(bar.offered.size(), 2u);
    EXPECT_NEAR(bar.offered[0], 0.6f, 1e-5);
    EXPECT_NEAR(bar.offered[1], 0.7f, 1e-5); // from the refused 0.6, not from 0.5
    bar.mouseUp(TimedMouseAt(bar, {0.0f, -20.0f}, {0.0f, 0.0f}));
    bar.refuse = false;
    bar.mouseDown(TimedMouseAt(bar, {0.0f, 0.0f}, {0.0f, 0.0f}));
    Drag(bar, 0.0f, -10.0f);
    EXPECT_NEAR(bar.offered.back(), 0.6f, 1e-5); // the subclass's 0.5 read again
}

TEST(UncontrolledSlider, TheBarFillsFromTheEdgeOrTheCentre)
{
    const juce::Colour cyan(0xFF00FFFFu);
    struct Case {
        bool bipolar;
        int orientation;
        float value;
        juce::Rectangle<int> filled; // of a 100 x 40 bar
    };
    // Vertical bars grow upwards: unipolar 0.5 fills the lower 20 of 40 rows, from y 20. Bipolar
    // bars start at the centre: 0.5 fills half of the upper half, 10 rows from y 10.
    const Case cases[] = {
        {false, 0, 0.0f, {}},
        {false, 0, 0.25f, {0, 0, 25, 40}},
        {true, 0, -0.5f, {25, 0, 25, 40}},
        {true, 0, 0.5f, {50, 0, 25, 40}},
        {false, 1, 0.5f, {0, 20, 100, 20}},
        {true, 1, 0.5f, {0, 10, 100, 10}},
        {true, 1, -1.0f, {0, 20, 100, 20}},
    };
    for (const Case& c : cases) {
        TestBar bar;
        bar.mBipolar = c.bipolar;
        bar.mOrientation = c.orientation;
        bar.mValue = c.value;
        PaintProbe probe(100, 40);
        probe.Paint([&bar](juce::Graphics& g) { bar.PaintContent(g); });
        SCOPED_TRACE(testing::Message() << c.bipolar << " " << c.orientation << " " << c.value);
        // The count alone would accept a bar of the right size in the wrong place, so two opposite
        // corners are checked as well.
        EXPECT_EQ(probe.Count([&](juce::Colour colour) { return OrvexTest::NearColour(colour, cyan); }),
                  c.filled.getWidth() * c.filled.getHeight());
        // An empty rectangle has no corner pixels: its right and bottom less 1 would be -1. For
        // value 0 the count of zero is the whole check.
        if (!c.filled.isEmpty()) {
            EXPECT_TRUE(OrvexTest::NearColour(probe.At(c.filled.getX(), c.filled.getY()), cyan));
            EXPECT_TRUE(OrvexTest::NearColour(probe.At(c.filled.getRight() - 1, c.filled.getBottom() - 1), cyan));
        }
    }
}

} // namespace
