// The soft bar view: built from GUI XML by a builder (its drawable colours,
// pixel sizes and errors) and painted into images, its drawing hooks, hover
// zones (with a mix-in that redirects the gesture) and slots.
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "LogLines.h"
#include "MutableXml.h"
#include "PaintProbe.h"
#include "widgets/sliders/SliderBench.h"
#include "widgets/sliders/SliderTestSupport.h"
#include "widgets/sliders/core/SliderComposer.h"
#include "widgets/sliders/views/SoftBar.h"

#include <rapidxml/rapidxml.hpp>

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::AttributesMap;
using Ondrel::JuceOndrelLib::SliderComposer;
using Ondrel::JuceOndrelLib::SliderFeature;
using Ondrel::JuceOndrelLib::SoftBar;

namespace {

// The colour Profile looks for, so a bar handed to it needs this as its foreground colour.
const juce::Colour kRed(0xffff0000);

// A slider bench for soft bars; the inherited constructors take the parameter's starting value.
class SoftBarBench : public SliderBench {
public:
    using SliderBench::SliderBench;
    // Returns a reference without passing on ownership, so the tests keep the bench in scope for
    // as long as they use the bar.
    SoftBar& Bar(const std::string& attributes, const std::string& name = "bar")
    {
        return Widget<SoftBar>("softbar", attributes, name);
    }
};

// One character per band of 10 pixels along the bar's axis through its middle
// ('#' for the bar colour), top to bottom or left to right.
std::string Profile(SoftBar& bar)
{
    PaintProbe probe(bar.getWidth(), bar.getHeight());
    probe.Paint([&bar](juce::Graphics& g) { bar.PaintContent(g); });
    // The axis is taken from the size, not from the "horizontal" attribute, so a square bar is
    // read from top to bottom.
    const bool horizontal = bar.getWidth() > bar.getHeight();
    std::string profile;
    const int length = horizontal ? bar.getWidth() : bar.getHeight();
    // Samples the middle of each band, at 5, 15, 25 and so on, which keeps clear of the edges
    // between bands; a length of 80 gives eight characters.
    for (int at = 5; at < length; at += 10) {
        const juce::Colour c = horizontal ? probe.At(at, bar.getHeight() / 2) : probe.At(bar.getWidth() / 2, at);
        profile += NearColour(c, kRed) ? '#' : '.';
    }
    return profile;
}

TEST(SoftBar, ValueBarFillsFromTheEndOrTheCentre)
{
    struct Case {
        const char* attributes;
        float value;
        const char* profile;
    };
    // A quarter of 80 pixels is 20, two characters, at the bottom or at the left. Drawn in
    // reverse, the bar is 60 long: the lower part of a vertical bar, the right part of a
    // horizontal one. A bipolar bar runs from the centre to the value, so 0.75 covers 20 to 40
    // from the top or 40 to 60 from the left, and 0.5 draws nothing. "reverse" shows 0.25 as 0.75.
    const Case cases[] = {
        {"w='40' h='80'", 0.25f, "......##"},
        {"w='40' h='80' reverse-bar-drawing='1'", 0.25f, "..######"},
        {"w='80' h='40' horizontal='1'", 0.25f, "##......"},
        {"w='80' h='40' horizontal='1' reverse-bar-drawing='1'", 0.25f, "..######"},
        {"w='40' h='80' bipolar='1'", 0.75f, "..##...."},
        {"w='80' h='40' horizontal='1' bipolar='1'", 0.75f, "....##.."},
        {"w='40' h='80' bipolar='1'", 0.25f, "....##.."},
        {"w='40' h='80' bipolar='1'", 0.5f, "........"},
        {"w='80' h='40' horizontal='1' bipolar='1' reverse-bar-drawing='1'", 0.5f, "........"},
        {"w='40' h='80' reverse='1'", 0.25f, "..######"},
    };
    for (const Case& c : cases) {
        // A new bench for each case, because the value is given when the bench is built.
        SoftBarBench bench(c.value);
        SoftBar& bar = bench.Bar(std::string(c.attributes) + " fg-color='ffff0000'");
        EXPECT_EQ(Profile(bar), c.profile) << c.attributes << " at " << c.value;
    }
}

TEST(SoftBar, DisplayStateTwoHidesOnlyTheValueBar)
{
    // At full value the bar would cover the whole widget, so finding no red means it is hidden and
    // not merely short.
    SoftBarBench bench(1.0f);
    // Background, centre line and border have colours of their own, so one pixel is enough to
    // recognise each.
    SoftBar& bar = bench.Bar("w='40' h='80' fg-color='ffff0000' bg-color='ff0000ff' center-color='ff00ff00' "
                             "center-thickness='2' border='1' border-color='ffffff00' border-thickness='2'");
    bar.SetDisplayState(2);
    PaintProbe probe(40, 80);
    probe.Paint([&bar](juce::Graphics& g) { bar.PaintContent(g); });
    EXPECT_EQ(probe.Count([](juce::Colour c) { return NearColour(c, kRed); }), 0);
    // Well away from the centre line at 40 and from the 2 pixel border.
    EXPECT_TRUE(NearColour(probe.At(20, 20), juce::Colour(0xff0000ff)));
    EXPECT_TRUE(NearColour(probe.At(20, 40), juce::Colour(0xff00ff00))); // centre line
    EXPECT_TRUE(NearColour(probe.At(0, 20), juce::Colour(0xffffff00)));  // border
    // Profile samples at 35 and 45 and starts at 5, so neither the centre line nor the border
    // interrupts the row of '#'.
    bar.SetDisplayState(0);
    EXPECT_EQ(Profile(bar), "########");
}

TEST(SoftBar, PixelSizesBecomeFractionsAndConflictsThrow)
{
    struct Case {
        const char* attributes;
        float width;
        float height;
    };
    // An inner size is divided by the widget's size, 100 / 200 = 0.5. A margin is taken off once
    // for both sides together, (200 - 20) / 200 = 0.9. Width and height are independent, so one
    // may use an inner size and the other a margin; with neither the fraction is 1.
    const Case cases[] = {
        {"w='200' h='40' inner-width='100'", 0.5f, 1.0f},
        {"w='200' h='40' margin-width='20'", 0.9f, 1.0f},
        {"w='200' h='40' inner-height='10' margin-width='100'", 0.5f, 0.25f},
        {"w='200' h='40'", 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SoftBarBench bench;
        SoftBar& bar = bench.Bar(c.attributes);
        EXPECT_FLOAT_EQ(bar.GetInnerWidth(), c.width) << c.attributes;
        EXPECT_FLOAT_EQ(bar.GetInnerHeight(), c.height) << c.attributes;
    }
    // The two ways of giving a size exclude each other only on the same axis. Shadow positions are
    // matched with regard to case, so "All" is refused.
    const std::pair<const char*, const char*> errors[] = {
        {"w='200' h='40' inner-width='100' margin-width='20'",
         "Can't have both inner-width and margin-width for slider bar"},
        {"w='200' h='40' inner-height='10' margin-height='2'",
         "Can't have both inner-height and margin-height for slider bar"},
        {"w='200' h='40' bar-drop-shadow-position='top'", "softbar: unknown shadow position : 'top'"},
        {"w='200' h='40' bar-inner-shadow-position='All'", "softbar: unknown shadow position : 'All'"},
    };
    for (const auto& [attributes, message] : errors) {
        SoftBarBench bench;
        // A failed build returns false and leaves its message in the bench, so no exception
        // reaches the test.
        EXPECT_FALSE(bench.Build(std::string("<softbar title='bar' param='Level' ") + attributes + "/>"));
        EXPECT_EQ(bench.Error(), message) << attributes;
    }
}

TEST(SoftBar, SpansMarkersAndTheirRepaintAreas)
{
    SoftBarBench bench;
    SoftBar& bar = bench.Bar("w='100' h='20' horizontal='1' marker-size='3'");
    // Calls only the span hook on a fresh image, so no other part of the bar adds to the count.
    const auto spanPixels = [&bar](float start, float length) {
        PaintProbe probe(100, 20);
        probe.Paint([&](juce::Graphics& g) { bar.DrawValueSpan(g, kRed, juce::Colours::transparentBlack, false, start, length); });
        return probe.Count([](juce::Colour c) { return NearColour(c, kRed); });
    };
    EXPECT_EQ(spanPixels(0.5f, 0.0f), 2 * 20); // a marker 3 wide from 48.5: two whole columns, two halves
    // 0.3 of 100 pixels is 30 columns over the full height of 20.
    EXPECT_EQ(spanPixels(0.2f, 0.3f), 30 * 20);
    // The marker covers 48.5 to 51.5, and its area is widened to whole pixels, 48 to 52. A
    // narrower area would leave the half-covered columns behind when the marker moves.
    EXPECT_EQ(bar.GetMarkerRepaintArea(0.5f), juce::Rectangle<int>(48, 0, 4, 20));
    // At the end the marker is moved inwards to fit, covering 97 to 100, so there are no half
    // columns here.
    EXPECT_EQ(bar.GetMarkerRepaintArea(7.0f), juce::Rectangle<int>(97, 0, 3, 20)); // clamped to the end

    SoftBarBench gapped;
    SoftBar& withGap = gapped.Bar("w='100' h='20' horizontal='1' span-gap='10'");
    PaintProbe zero(100, 20);
    zero.Paint([&](juce::Graphics& g) { withGap.DrawValueSpan(g, kRed, juce::Colours::transparentBlack, false, 0.5f, 0.0f); });
    EXPECT_EQ(zero.CountPainted(), 0); // with a gap a zero span draws nothing
    PaintProbe shorter(100, 20);
    // The span of 0.02 is 2 pixels, less than the gap of 10, so taking the gap off would leave a
    // negative length; the minimum length keeps it visible.
    shorter.Paint([&](juce::Graphics& g) { withGap.DrawValueSpan(g, kRed, juce::Colours::transparentBlack, false, 0.3f, 0.02f); });
    // Start moved by half the gap (5 pixels), length kept at 0.01 (one pixel).
    EXPECT_EQ(shorter.Count([](juce::Colour c) { return NearColour(c, kRed); }), 20);
    EXPECT_TRUE(NearColour(shorter.At(35, 10), kRed));
}

TEST(SoftBar, BuiltInGradientFadesTowardsTheEmptyEnd)
{
    // At full value the bar covers the whole image, so both ends of the gradient can be sampled.
    SoftBarBench bench(1.0f);
    SoftBar& vertical = bench.Bar("w='20' h='100' fg-color='ffff0000' fg-gradient='1'", "v");
    PaintProbe up(20, 100);
    up.Paint([&](juce::Graphics& g) { vertical.PaintContent(g); });
    EXPECT_NEAR(up.At(10, 99).getAlpha(), 0xff, 3);
    EXPECT_NEAR(up.At(10, 0).getAlpha(), 0x33, 4); // the fill colour at alpha 0x33 at the top
    // The red stays strong where the alpha is low: the gradient fades by transparency and doesn't
    // darken the colour.
    EXPECT_GT(up.At(10, 0).getRed(), 0xf0);

    SoftBarBench other(1.0f);
    SoftBar& horizontal = other.Bar("w='100' h='20' horizontal='1' fg-color='ffff0000' fg-gradient='1'", "h");
    PaintProbe right(100, 20);
    right.Paint([&](juce::Graphics& g) { horizontal.PaintContent(g); });
    EXPECT_NEAR(right.At(99, 10).getAlpha(), 0xff, 3);
    // A horizontal bar fades out completely, unlike the vertical one, which keeps alpha 0x33 at
    // its far end. The small tolerance is there because a pixel is sampled slightly inside the
    // edge.
    EXPECT_LT(right.At(0, 10).getAlpha(), 4); // transparent at the left
}

TEST(SoftBar, ColourAndGradientSlots)
{
    SoftBarBench bench;
    SoftBar& bar = bench.Bar("w='40' h='80'");
    // The getter reads the bar's current colour on each call, so one lookup serves all the cases
    // below.
    const AttributesMap::Attribute& hover = bar.GetAttributesMap().GetEntry("border-hover-color");
    // Hex digits are read as ARGB with their alpha kept, so 0x80 stays half transparent. A colour
    // name or an empty text is not understood and gives transparent white.
    const std::pair<const char*, juce::uint32> cases[] = {
        {"ff00ff00", 0xff00ff00u}, {"0x8000ff00", 0x8000ff00u}, {"green", 0x00ffffffu}, {"", 0x00ffffffu},
    };
    for (const auto& [text, argb] : cases) {
        CallSlot<void(const std::string&)>(bar, "SetBorderHoverColor", std::string(text));
        EXPECT_EQ(static_cast<juce::Colour>(hover.getter(bar)).getARGB(), argb) << text;
    }
    CallSlot<void(const std::string&)>(bar, "SetCenterColor", std::string("ff0000ff"));
    EXPECT_EQ(static_cast<juce::Colour>(bar.GetAttributesMap().GetEntry("center-color").getter(bar)),
              juce::Colour(0xff0000ff));

    // The stops are "position,colour" pairs separated by semicolons.
    CallSlot<void(const std::string&)>(bar, "SetForegroundGradientColor", std::string("0,ff000000;1,ffffffff"));
    ASSERT_EQ(bar.Foreground().GetGradient().colourStops.size(), 2u);
    // Created after the valid call, so the single line expected below belongs to the malformed
    // text.
    LogLines log;
    CallSlot<void(const std::string&)>(bar, "SetForegroundGradientColor", std::string("0,nocolour;1"));
    // A text that can't be parsed is logged rather than thrown, and the earlier gradient remains
    // in use.
    EXPECT_EQ(bar.Foreground().GetGradient().colourStops.size(), 2u); // kept
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].category, "gui");
    EXPECT_EQ(log.Lines()[0].level, "error");
    EXPECT_NE(log.Lines()[0].message.find("Error on parsing gradient color 0,nocolour;1 : Attribute color malformed"),
              std::string::npos)
        << log.Lines()[0].message;
}

// --- hover zones ---------------------------------------------------------------------------------

// A feature that claims mouse moves for parameter 1 while told to.
class Redirect : public SliderFeature {
public:
    // Static because the composer creates the feature itself; the switch is therefore shared by
    // all bars and has to be put back after a test.
    static inline bool on = true;
    // Redirects by writing the parameter id, not through the result, which is false in either
    // case. For other kinds of event the id is left as it came in.
    bool InterceptMouseEvent(int kind, const juce::MouseEvent&, int* id)
    {
        if (on && kind == ISlider::kMove)
            *id = 1;
        return false;
    }
};
// Supplies the type name that goes with the feature in the composed slider.
struct RedirectSet {
    static inline const std::string kTypeName{"redirect"};
};
using RedirectingBar = SliderComposer<SoftBar, RedirectSet, Redirect>;

// Fixture for bars composed with Redirect. They are built directly, without the bench, and are
// locals of the tests, so they are gone before the table whose address they were given.
class SoftBarHover : public ::testing::Test {
protected:
    std::unique_ptr<RedirectingBar> Make(const std::string& xml)
    {
        // Two parameter ids are passed because Redirect sends moves to parameter 1 while the bar
        // itself stands for parameter 0.
        auto bar = std::make_unique<RedirectingBar>("bar", ISliderAttribute(), &mTable, std::vector<ParamId>{0, 1});
        // With a height of 100 a y position reads directly as a percentage: 0.5 lies at y 50.
        bar->setBounds(0, 0, 40, 100);
        // rapidxml parses in place, so the text must be writable and has to live on while the
        // attributes are read.
        MutableXml node(xml);
        bar->SetSpecificAttributes(node.Root(), mShared);
        return bar;
    }
    // Moves along the middle of the 40 pixel wide bar, so only y decides the zone.
    void Move(ISlider& bar, float y) { bar.mouseMove(OrvexTest::TimedMouseAt(bar, juce::Point<float>{20.0f, y}, {20.0f, y})); }

    // Restores the shared switch even when a failed assertion ends a test early.
    void TearDown() override { Redirect::on = true; }

    SliderParamTable mTable;
    Ondrel::JuceOndrelLib::DeclarativeUI::SShared mShared;
};

TEST_F(SoftBarHover, ARedirectingFeatureTakesTheZoneOutsideTheHandle)
{
    mTable.params[0].value = 0.5f;
    auto bar = Make("<softbar/>");
    Move(*bar, 10.0f);
    EXPECT_EQ(bar->GetHoverZone(), SoftBar::HoverZone::Secondary); // no handle: the feature's everywhere
    EXPECT_EQ(bar->GetCurrentParamId(), 1u);
    EXPECT_TRUE(bar->getMouseCursor() == juce::MouseCursor(juce::MouseCursor::UpDownResizeCursor));
    // True after a mere move: no press has been sent to the bar.
    EXPECT_TRUE(bar->IsBeingDragged());
    // Even at the value's own position the feature keeps the zone, because this bar has no handle.
    Move(*bar, 50.0f);
    EXPECT_EQ(bar->GetHoverZone(), SoftBar::HoverZone::Secondary);

    auto handled = Make(R"(<softbar main-param-handle-size="10"/>)");
    Move(*handled, 50.0f); // the handle around 0.5: 45..55
    EXPECT_EQ(handled->GetHoverZone(), SoftBar::HoverZone::Bar);
    EXPECT_EQ(handled->GetCurrentParamId(), 0u);
    // Starts at 1, so the expected 0 has to be written by the call. Redirect leaves a press alone,
    // so the answer comes from the zone found by the last move.
    ParamId id = 1;
    handled->InterceptMouseEvent(ISlider::kPress, OrvexTest::TimedMouseAt(*handled, juce::Point<float>{20.0f, 50.0f}), id);
    EXPECT_EQ(id, 0u); // the bar zone presses the main parameter
    Move(*handled, 10.0f);
    EXPECT_EQ(handled->GetHoverZone(), SoftBar::HoverZone::Secondary);
    EXPECT_EQ(handled->GetCurrentParamId(), 1u);

    // With the redirection off, the same point outside the handle falls to the bar, and the normal
    // cursor returns.
    Redirect::on = false;
    Move(*handled, 10.0f);
    EXPECT_EQ(handled->GetHoverZone(), SoftBar::HoverZone::Bar); // inside the inner rectangle
    EXPECT_TRUE(handled->getMouseCursor() == juce::MouseCursor(juce::MouseCursor::NormalCursor));
    handled->mouseExit(OrvexTest::TimedMouseAt(*handled, juce::Point<float>{20.0f, 10.0f}));
    EXPECT_EQ(handled->GetHoverZone(), SoftBar::HoverZone::None);
}

TEST_F(SoftBarHover, HoverBehaviourTwoColoursTheBarDuringADrag)
{
    // At full value the bar covers the middle of the widget, where the colour is sampled.
    mTable.params[0].value = 1.0f;
    auto bar = Make(R"(<softbar hover-behavior="2" bar-hover-color="ff00ff00"/>)");
    bar->Foreground().SetColour(kRed);
    // Paints afresh on each call, so the colour reflects the state at that moment.
    const auto centre = [&bar] {
        PaintProbe probe(40, 100);
        probe.Paint([&](juce::Graphics& g) { bar->PaintContent(g); });
        return probe.At(20, 50);
    };
    EXPECT_TRUE(NearColour(centre(), kRed));
    bar->mouseDown(OrvexTest::TimedMouseAt(*bar, juce::Point<float>{20.0f, 50.0f}, {20.0f, 50.0f}));
    // x 200 is far outside the 40 pixel width while y stays the same, so the value isn't meant to
    // change and the pointer no longer covers the bar.
    bar->mouseDrag(OrvexTest::TimedMouseAt(*bar, juce::Point<float>{200.0f, 50.0f}, {20.0f, 50.0f}));
    EXPECT_TRUE(NearColour(centre(), juce::Colour(0xff00ff00))); // outside the widget, still the hover colour
}

} // namespace
