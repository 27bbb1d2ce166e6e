/*
 * Fills and strokes shapes into small probe images and checks single pixels, next to checks on
 * inherited and scaled attribute values. Drawables get their values from attribute text through
 * ReadDrawable or one by one through SetAttribute, then PaintShape draws a ContentShape with the
 * result. Values that are not set come from the parent drawable, and a gradient is copied from it
 * on the first write. Rectangles often sit on half pixels so that a stroke covers whole pixel rows
 * and the expected alpha can be worked out exactly.
 */
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "graphics/drawables/FilledDrawable.h"
#include "graphics/drawables/StrokeDrawable.h"

#include "log/CException.h"
#include "DrawableTestSupport.h"
#include "PaintProbe.h"

#include <gtest/gtest.h>

using namespace Ondrel::JuceOndrelLib;
using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DeclarativeUI::OndrelContext;

namespace {

using Rect = juce::Rectangle<float>;

} // namespace

TEST(FilledDrawable, PaintsNothingWithoutAVisibleColourAndKeepsTheCallersState)
{
    FilledDrawable nothing;
    nothing.SetBounds({0, 0, 20, 20});
    PaintProbe empty(20, 20);
    empty.PaintDrawable(nothing);
    EXPECT_EQ(empty.CountPainted(), 0);

    FilledDrawable clear;
    // Red with alpha 0: a colour is set, but it is invisible.
    ReadDrawable(clear, "color='#00ff0000'");
    PaintProbe probe(20, 20);
    probe.Paint([&clear](juce::Graphics& g) {
        g.setColour(juce::Colours::blue);
        // Painting nothing must also leave the graphics state alone. If the transparent red were
        // selected before giving up, the fillRect that follows would leave no blue pixels.
        clear.PaintShape(g, ContentShape::FromRectangle({0, 0, 20, 20}));
        g.fillRect(0, 0, 5, 5); // still blue
    });
    EXPECT_EQ(probe.At(2, 2), juce::Colours::blue);
    EXPECT_EQ(probe.At(10, 10).getAlpha(), 0);

    // The alpha test is for plain colours only: a gradient paints.
    FilledDrawable gradient;
    ReadDrawable(gradient, "color='#00000000' gradient='1' gradient-color='0,red;1,blue'");
    gradient.SetBounds({0, 0, 20, 20});
    PaintProbe painted(20, 20, juce::Colours::transparentBlack, "gradient");
    painted.PaintDrawable(gradient);
    // The unset direction runs top to bottom. Row 1 has its centre at 1.5 / 20 = 7.5 % of the way,
    // so red is still about 236; row 18 mirrors this for blue. The limit of 200 leaves room for
    // rounding.
    EXPECT_GT(painted.At(10, 1).getRed(), 200);
    EXPECT_GT(painted.At(10, 18).getBlue(), 200);
}

TEST(FilledDrawable, PaintsEveryShapeKindAndNothingForAnEmptyRectangle)
{
    FilledDrawable fill;
    fill.SetColour(juce::Colours::red);
    juce::Path triangle;
    triangle.addTriangle(0, 0, 40, 0, 0, 40);
    // The outside points are chosen per shape: (2, 2) lies in the corner that the ellipse leaves
    // free, and (35, 35) is beyond the triangle's slanted side, where x + y = 40.
    const struct {
        const char* name;
        ContentShape shape;
        juce::Point<int> inside, outside;
    } cases[] = {
        {"rectangle", ContentShape::FromRectangle({5, 5, 30, 30}), {6, 6}, {3, 3}},
        {"ellipse", ContentShape::FromEllipse({0, 0, 40, 40}), {20, 20}, {2, 2}},
        {"path", ContentShape::FromPath(triangle), {5, 5}, {35, 35}},
    };
    for (const auto& c : cases) {
        PaintProbe probe(40, 40, juce::Colours::transparentBlack, c.name);
        probe.Paint([&](juce::Graphics& g) { fill.PaintShape(g, c.shape); });
        EXPECT_EQ(probe.At(c.inside.x, c.inside.y), juce::Colours::red) << c.name;
        EXPECT_EQ(probe.At(c.outside.x, c.outside.y).getAlpha(), 0) << c.name;
    }
    ContentShape flat = ContentShape::FromPath(triangle);
    // The path still holds the triangle; a zero width in rect alone is enough to stop the
    // painting.
    flat.rect.setWidth(0);
    PaintProbe probe(40, 40);
    probe.Paint([&](juce::Graphics& g) { fill.PaintShape(g, flat); });
    EXPECT_EQ(probe.CountPainted(), 0);
}

TEST(FilledDrawable, HoverLooksInheritWhatTheyDoNotSet)
{
    FilledDrawable normal, hover;
    hover.SetParent(&normal);
    ReadDrawable(normal, "bg-color='red' bg-gradient='true' bg-gradient-color='0,red;1,blue' bg-gradient-direction='right'",
         "bg-");
    // The prefix is cut from the attribute names, so "hover-bg-color" fills the same "color" value
    // as "bg-color" does for the normal look.
    ReadDrawable(hover, "hover-bg-color='green'", "hover-bg-");
    EXPECT_EQ(hover.GetColour(), juce::Colours::green);
    EXPECT_TRUE(hover.IsGradientOn());
    EXPECT_EQ(hover.GetGradient().colourStops.size(), 2u);

    // A re-read without "color" unsets it: the normal look's colour shows through.
    ReadDrawable(hover, "hover-bg-gradient='0'", "hover-bg-");
    EXPECT_EQ(hover.GetColour(), juce::Colours::red);
    // The hover look's own '0' counts as set and wins over the parent's 'true'.
    EXPECT_FALSE(hover.IsGradientOn());
    // Reading an empty list unsets the values read earlier. There is no parent here, so the colour
    // falls back to transparent black and the gradient to one without stops.
    ReadDrawable(normal, "", "bg-");
    EXPECT_EQ(normal.GetColour(), juce::Colour());
    EXPECT_EQ(normal.GetGradient().colourStops.size(), 0u);
}

TEST(FilledDrawable, MapEditsOfAnInheritedGradientWorkOnAnOwnCopy)
{
    FilledDrawable parent, child;
    child.SetParent(&parent);
    RepaintRecorder recorder;
    parent.SetRepaintHandler(&recorder);
    ReadDrawable(parent, "gradient-color='0,red;1,blue' gradient-direction='left'");

    // Writing the size first copies the parent's gradient, stops and direction included. Only the
    // copy becomes 0.5; the parent keeps 1.
    SetAttribute(child, "gradient-size", 0.5f);
    EXPECT_EQ(child.GetGradient().size, 0.5f);
    EXPECT_EQ(child.GetGradient().colourStops.size(), 2u);
    EXPECT_EQ(parent.GetGradient().size, 1.0f);
    // Counts the parent's read and the child's edit together: one request in total reaches this
    // handler.
    EXPECT_EQ(recorder.requests.size(), 1u);
    // Clears the parent's stops in place. The child still has two because its copy does not share
    // them.
    parent.GetGradientForWriting().colourStops.clear();
    EXPECT_EQ(child.GetGradient().colourStops.size(), 2u);
    EXPECT_EQ(static_cast<std::string>(GetAttribute(child, "gradient-direction")), "1.000000,0.000000,0.000000,0.000000");

    // Unset values read as the defaults of painting, not the map's declared ones.
    FilledDrawable fresh;
    EXPECT_EQ(static_cast<juce::Colour>(GetAttribute(fresh, "color")), juce::Colour(0x00000000));
    EXPECT_EQ(static_cast<juce::Colour>(fresh.GetAttributesMap().GetEntry("color").defaultValue),
              juce::Colour(0x00ffffff));
    // A failing write changes nothing, not even the copy.
    EXPECT_THROW(SetAttribute(fresh, "gradient-color", std::string("0.5,red;1,blue")), Ondrel::CException);
    // The error type differs by attribute: malformed gradient text gives CException, a word that
    // is no boolean gives std::invalid_argument.
    EXPECT_THROW(SetAttribute(fresh, "gradient", std::string("yes")), std::invalid_argument);
    SetAttribute(fresh, "gradient-type", 7u);
    EXPECT_EQ(static_cast<unsigned>(GetAttribute(fresh, "gradient-type")), 7u);
}

TEST(StrokeDrawable, ThicknessIsScaledAndNeverThinnerThanATenth)
{
    StrokeDrawable thin;
    // A thickness above zero but below 0.1 is drawn as 0.1. The outline at y = 10.5 runs through
    // the middle of row 10, so the thin line lies wholly in that row and gives an alpha of 0.1 *
    // 255, about 26.
    ReadDrawable(thin, "thickness='0.05' color='black'");
    PaintProbe thinProbe(60, 40, juce::Colours::transparentBlack, "thin");
    thinProbe.Paint([&](juce::Graphics& g) { thin.PaintShape(g, ContentShape::FromRectangle({10.5f, 10.5f, 40, 20})); });
    EXPECT_NEAR(thinProbe.At(30, 10).getAlpha(), 26, 4); // a tenth of a pixel covered
    EXPECT_FALSE(thin.IsInvisible());

    StrokeDrawable none;
    // Zero is not raised to the minimum; it means no stroke at all.
    ReadDrawable(none, "thickness='0' color='black'");
    EXPECT_TRUE(none.IsInvisible());
    PaintProbe noneProbe(60, 40);
    noneProbe.Paint([&](juce::Graphics& g) { none.PaintShape(g, ContentShape::FromRectangle({10, 10, 40, 20})); });
    EXPECT_EQ(noneProbe.CountPainted(), 0);

    OndrelContext two;
    two.SetScale(2.0f);
    StrokeDrawable scaled;
    scaled.SetContext(&two);
    // Attribute text holds unscaled lengths, so 1.5 at scale 2 reads and paints as 3 pixels.
    ReadDrawable(scaled, "thickness='1.5' color='black'");
    EXPECT_FLOAT_EQ(static_cast<float>(GetAttribute(scaled, "thickness")), 3.0f);
    PaintProbe scaledProbe(60, 40, juce::Colours::transparentBlack, "scaled");
    scaledProbe.Paint(
        [&](juce::Graphics& g) { scaled.PaintShape(g, ContentShape::FromRectangle({10.5f, 10.5f, 40, 20})); });
    // Three pixels centred on x = 10.5: pixels 9 to 11 covered, 8 and 12 not.
    for (const int x : {9, 10, 11})
        EXPECT_EQ(scaledProbe.At(x, 20).getAlpha(), 255) << x;
    EXPECT_EQ(scaledProbe.At(8, 20).getAlpha(), 0);
    EXPECT_EQ(scaledProbe.At(12, 20).getAlpha(), 0);

    // Unlike the text above, SetAttribute takes lengths in scaled units: 3 is kept as 3 / 2 = 1.5
    // and the dash length 8 as 4, which is what shows at scale 1.
    SetAttribute(scaled, "thickness", 3.0f);
    SetAttribute(scaled, "dash-length", 8.0f);
    OndrelContext one;
    scaled.SetContext(&one);
    EXPECT_FLOAT_EQ(scaled.GetThickness(), 1.5f);
    EXPECT_FLOAT_EQ(scaled.GetDashLength(), 4.0f);
}

TEST(StrokeDrawable, DashesStartAtTheOutlinesFirstPoint)
{
    StrokeDrawable dashed;
    ReadDrawable(dashed, "thickness='1' color='black' dash-length='4'");
    // The rectangle's outline starts at its bottom-left corner (10.5, 50.5) and goes up.
    PaintProbe probe(100, 60, juce::Colours::transparentBlack, "dashed");
    probe.Paint([&](juce::Graphics& g) { dashed.PaintShape(g, ContentShape::FromRectangle({10.5f, 10.5f, 80, 40})); });
    // Gaps are as long as dashes. Going up from 50.5, the dash ends at 46.5, the gap at 42.5, the
    // next dash at 38.5 and the next gap at 34.5. Rows 46, 42 and 38 are half covered and are left
    // out.
    for (const int y : {47, 48, 49, 39, 40, 41})
        EXPECT_EQ(probe.At(10, y).getAlpha(), 255) << y;
    for (const int y : {43, 44, 45, 35, 36, 37})
        EXPECT_EQ(probe.At(10, y).getAlpha(), 0) << y;

    // A child's own 0 wins over the parent's dashes: solid.
    StrokeDrawable solid;
    solid.SetParent(&dashed);
    // Only the dash length is set here; colour and thickness come from the dashed parent.
    ReadDrawable(solid, "dash-length='0'");
    PaintProbe solidProbe(100, 60, juce::Colours::transparentBlack, "solid");
    solidProbe.Paint([&](juce::Graphics& g) { solid.PaintShape(g, ContentShape::FromRectangle({10.5f, 10.5f, 80, 40})); });
    // The range stays clear of the corners at 10.5 and 50.5, where the other sides would add to
    // the coverage.
    for (int y = 12; y < 50; ++y)
        EXPECT_EQ(solidProbe.At(10, y).getAlpha(), 255) << y;
}

TEST(StrokeDrawable, InvisibilityFollowsWhatTheGradientWouldPaint)
{
    // With a gradient of several stops, one stop of alpha 1 is enough to be visible. With no
    // gradient colour, or a lone transparent one, a visible plain colour still counts. A thickness
    // that is unset, zero or negative makes the stroke invisible whatever its colour.
    const struct {
        const char* attributes;
        bool invisible;
    } cases[] = {
        {"thickness='1' gradient='1' color='black' gradient-color='#00000000'", false},
        {"thickness='1' gradient='1' color='#00000000' gradient-color='#00000000'", true},
        {"thickness='1' gradient='1' color='black'", false},
        {"thickness='1' gradient='1' color='#00ffffff'", true},
        {"thickness='1' gradient='1' color='#00ffffff' gradient-color='0,#00000000;1,#01000000'", false},
        {"thickness='1' gradient='1' gradient-color='0,#00000000;1,#00ff0000'", true},
        {"thickness='1' color='#00ffffff'", true},
        {"thickness='1' color='red'", false},
        {"color='red'", true},
        {"thickness='-1' color='red'", true},
    };
    for (const auto& c : cases) {
        StrokeDrawable stroke;
        ReadDrawable(stroke, c.attributes);
        EXPECT_EQ(stroke.IsInvisible(), c.invisible) << c.attributes;
    }
}
