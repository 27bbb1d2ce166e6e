/*
 * Checks Gradient in three stages: parsing and printing its texts, turning it into a
 * ColourGradientFill, and painting that fill. ToColourGradient combines the relative direction,
 * size, mirror flag and stops with a real area and a base colour, and SetGradientFill then applies
 * the result to a graphics context before the area is filled. Painted colours are compared with a
 * tolerance, since a pixel is sampled a little away from the exact stop. Tests that parse with
 * build constants keep them in a local SShared, so no constant passes from one test to another.
 */
#include "graphics/drawables/AngularGradientImage.h"
#include "graphics/drawables/Gradient.h"

#include "DrawableTestSupport.h"
#include "PaintProbe.h"

#include <gtest/gtest.h>

using namespace Ondrel::JuceOndrelLib;
using namespace OrvexTest;

namespace {

// Makes the smallest complete gradient, with stops at 0 and 1. Its other members keep their
// defaults, so a test changes only what it is about.
Gradient TwoStops(juce::Colour first, juce::Colour last)
{
    Gradient gradient;
    gradient.colourStops = {{0.0f, first}, {1.0f, last}};
    return gradient;
}

// Compares the channels one by one, so a failure names the channel that is off, and the label
// tells which sample it was.
void ExpectColourNear(juce::Colour actual, juce::Colour expected, int tolerance, const std::string& where)
{
    EXPECT_NEAR(actual.getRed(), expected.getRed(), tolerance) << where;
    EXPECT_NEAR(actual.getGreen(), expected.getGreen(), tolerance) << where;
    EXPECT_NEAR(actual.getBlue(), expected.getBlue(), tolerance) << where;
    EXPECT_NEAR(actual.getAlpha(), expected.getAlpha(), tolerance) << where;
}

} // namespace

// Positions have six decimals, and colours are upper-case with alpha first. A lone stop prints as
// its colour only, so its position is lost in the text.
TEST(Gradient, ColourStopsPrintAsPositionsAndEightHexDigits)
{
    EXPECT_EQ(Gradient::ColourStopsToString({}), "");
    EXPECT_EQ(Gradient::ColourStopsToString({{1.0f, juce::Colour(0xff336699)}}), "FF336699");
    EXPECT_EQ(Gradient::ColourStopsToString(TwoStops(juce::Colour(0xff000000), juce::Colour(0xffffffff)).colourStops),
              "0.000000,FF000000;1.000000,FFFFFFFF");
    EXPECT_EQ(Gradient::ColourStopsToString({{0.0f, juce::Colour(0x80102030)}, {0.5f, juce::Colour(0xff000000)},
                                             {1.0f, juce::Colour(0x00ffffff)}}),
              "0.000000,80102030;0.500000,FF000000;1.000000,00FFFFFF");
}

TEST(Gradient, DirectionsAreNamedOrFourCoordinates)
{
    // Coordinates may be fractions, spaces around them are dropped and empty parts are skipped:
    // "1/2, 0 ,1,,1" has five parts but four values. Values outside 0 to 1 are kept as given, so a
    // gradient may start or end beyond its area.
    const struct {
        const char* text;
        GradientDirection expected;
    } cases[] = {{"down", {0, 0, 0, 1}},       {"up", {0, 1, 0, 0}},         {"left", {1, 0, 0, 0}},
                 {"right", {0, 0, 1, 0}},      {"0,0,1,1", {0, 0, 1, 1}},     {"1/2, 0 ,1,,1", {0.5f, 0, 1, 1}},
                 {"-1,2,0.25,3", {-1, 2, 0.25f, 3}}};
    for (const auto& c : cases) {
        const GradientDirection d = Gradient::ParseDirection(c.text, "knob");
        EXPECT_FLOAT_EQ(d.x0, c.expected.x0) << c.text;
        EXPECT_FLOAT_EQ(d.y0, c.expected.y0) << c.text;
        EXPECT_FLOAT_EQ(d.x1, c.expected.x1) << c.text;
        EXPECT_FLOAT_EQ(d.y1, c.expected.y1) << c.text;
    }
    // Exactly four values are needed once empty parts are gone. The names are case-sensitive, so
    // "Down" is taken for a list of coordinates and fails.
    for (const char* bad : {"0,0,1", "Down", "", "0,0,1,1,1"})
        EXPECT_EQ(CExceptionMessage([&] { Gradient::ParseDirection(bad, "knob"); }),
                  "[Gradient] GradientDirection must explicit x0, y0, x1 & y1 coordinates for component knob")
            << bad;
    EXPECT_EQ(Gradient::DirectionToString(Gradient::ParseDirection("left", "")), "1.000000,0.000000,0.000000,0.000000");
    // A default direction is the same as "down".
    EXPECT_EQ(Gradient::DirectionToString(GradientDirection{}), "0.000000,0.000000,0.000000,1.000000");
}

// Both orders are compared because the two sides can hold different numbers of stops, and the
// answer must not depend on which one stands on the left.
TEST(Gradient, ComparisonIsSymmetric)
{
    const Gradient none;
    const Gradient two = TwoStops(juce::Colours::black, juce::Colours::white);
    EXPECT_TRUE(none != two);
    EXPECT_TRUE(two != none);
    EXPECT_FALSE(two != TwoStops(juce::Colours::black, juce::Colours::white));

    // With one stop only the colour counts: red at 0.5 equals red at 1.0. This fits the printed
    // form, which leaves that position out.
    Gradient oneAtHalf, oneAtEnd;
    oneAtHalf.colourStops = {{0.5f, juce::Colours::red}};
    oneAtEnd.colourStops = {{1.0f, juce::Colours::red}};
    EXPECT_FALSE(oneAtHalf != oneAtEnd);
    oneAtEnd.colourStops.front().colour = juce::Colours::blue;
    EXPECT_TRUE(oneAtHalf != oneAtEnd);
    EXPECT_TRUE(oneAtHalf != two);

    // Each step starts again from a fresh copy and changes one member, so every inequality rests
    // on that member alone.
    Gradient other = two;
    other.mirror = true;
    EXPECT_TRUE(other != two);
    other = two;
    other.type = GradientType::Angular;
    EXPECT_TRUE(other != two);
    other = two;
    other.size = 0.5f;
    EXPECT_TRUE(other != two);
    other = two;
    other.direction.x1 = 1.0f;
    EXPECT_TRUE(other != two);
}

// Points are the direction's fractions scaled to the area. Size and mirror then move the first
// point, while the second stays where it is.
TEST(Gradient, ToColourGradientPlacesPointsBySizeAndMirror)
{
    const juce::Rectangle<float> area(0.0f, 0.0f, 100.0f, 100.0f);
    Gradient half = TwoStops(juce::Colours::black, juce::Colours::white);
    // The size is measured back from the end point: half of the 100 pixels leaves the start at 100
    // - 50 = 50.
    half.size = 0.5f;
    const ColourGradientFill sized = half.ToColourGradient(area, juce::Colours::red);
    EXPECT_EQ(sized.colours.point1, juce::Point<float>(0.0f, 50.0f));
    EXPECT_EQ(sized.colours.point2, juce::Point<float>(0.0f, 100.0f));
    EXPECT_FALSE(sized.colours.isRadial);

    // Mirroring doubles the length backwards, from 0 to -100, and puts the reversed stops in
    // front. The old start falls on position 0.5, which is why black appears there twice, and the
    // area itself still runs from black to white.
    Gradient mirrored = TwoStops(juce::Colours::black, juce::Colours::white);
    mirrored.mirror = true;
    const ColourGradientFill m = mirrored.ToColourGradient(area, juce::Colours::red);
    EXPECT_EQ(m.colours.point1, juce::Point<float>(0.0f, -100.0f));
    EXPECT_EQ(m.colours.point2, juce::Point<float>(0.0f, 100.0f));
    ASSERT_EQ(m.colours.getNumColours(), 4);
    const double positions[] = {0.0, 0.5, 0.5, 1.0};
    const juce::Colour colours[] = {juce::Colours::white, juce::Colours::black, juce::Colours::black,
                                    juce::Colours::white};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(m.colours.getColourPosition(i), positions[i]) << i;
        EXPECT_EQ(m.colours.getColour(i), colours[i]) << i;
    }

    // The area's origin counts as well: the centre is 10 + 0.5 * 100 = 60 and 20 + 0.5 * 50 = 45,
    // and the outer point is 10 + 100 = 110.
    Gradient radial = TwoStops(juce::Colours::black, juce::Colours::white);
    radial.type = GradientType::Radial;
    radial.direction = {0.5f, 0.5f, 1.0f, 0.5f};
    const ColourGradientFill r = radial.ToColourGradient({10.0f, 20.0f, 100.0f, 50.0f}, juce::Colours::red);
    EXPECT_TRUE(r.colours.isRadial);
    EXPECT_EQ(r.type, GradientType::Radial);
    EXPECT_EQ(r.colours.point1, juce::Point<float>(60.0f, 45.0f));
    EXPECT_EQ(r.colours.point2, juce::Point<float>(110.0f, 45.0f));
}

TEST(Gradient, ColoursWithoutStopsComeFromTheBaseColour)
{
    // With no stops the two colours are the base at 0.9 and 1.1 times its brightness, about 0.45
    // and 0.55 for this grey. The tolerance is half a step of an 8-bit channel, which allows for
    // rounding and no more.
    const ColourGradientFill grey = Gradient().ToColourGradient({0, 0, 10, 10}, juce::Colour(0xff808080));
    ASSERT_EQ(grey.colours.getNumColours(), 2);
    const float brightness = 128.0f / 255.0f;
    EXPECT_NEAR(grey.colours.getColour(0).getBrightness(), brightness * 0.9f, 0.5f / 255.0f);
    EXPECT_NEAR(grey.colours.getColour(1).getBrightness(), brightness * 1.1f, 0.5f / 255.0f);
    EXPECT_EQ(grey.colours.getColour(0).getSaturation(), 0.0f);
    EXPECT_EQ(grey.colours.getColour(1).getAlpha(), 255);

    // A single stop is the end colour, and the base colour is used for the start.
    Gradient one;
    one.colourStops = {{1.0f, juce::Colours::red}};
    const ColourGradientFill blueToRed = one.ToColourGradient({0, 0, 10, 10}, juce::Colours::blue);
    ASSERT_EQ(blueToRed.colours.getNumColours(), 2);
    EXPECT_EQ(blueToRed.colours.getColour(0), juce::Colours::blue);
    EXPECT_EQ(blueToRed.colours.getColour(1), juce::Colours::red);

    // Stops are added in list order and kept sorted; out-of-range positions are limited.
    Gradient unordered;
    // Green at 0.2 is listed after red at 0.8 but must come out at index 1, ahead of red at index
    // 2.
    unordered.colourStops = {{0.0f, juce::Colours::black}, {0.8f, juce::Colours::red}, {0.2f, juce::Colours::green},
                             {1.0f, juce::Colours::white}};
    const ColourGradientFill sorted = unordered.ToColourGradient({0, 0, 10, 10}, juce::Colours::blue);
    ASSERT_EQ(sorted.colours.getNumColours(), 4);
    EXPECT_EQ(sorted.colours.getColour(1), juce::Colours::green);
    EXPECT_EQ(sorted.colours.getColour(2), juce::Colours::red);
}

TEST(Gradient, PaintsLinearGradientsThroughTheFillFunction)
{
    Gradient one;
    one.colourStops = {{1.0f, juce::Colours::red}};
    const juce::Rectangle<float> area(0.0f, 0.0f, 40.0f, 100.0f);
    PaintProbe probe(40, 100);
    probe.Paint([&](juce::Graphics& g) {
        // The fill has to be set on the context before the rectangle is drawn, as fillRect paints
        // with whatever fill is current.
        SetGradientFill(g, one.ToColourGradient(area, juce::Colours::blue), area);
        g.fillRect(area);
    });
    ExpectColourNear(probe.At(20, 0), juce::Colours::blue, 4, "top");
    ExpectColourNear(probe.At(20, 99), juce::Colours::red, 4, "bottom");
    // Row 50 is sampled at about 50.5 of 100, just past the middle, so an exact half-and-half mix
    // would be too strict.
    ExpectColourNear(probe.At(5, 50), juce::Colours::blue.interpolatedWith(juce::Colours::red, 0.5f), 6, "middle");
}

TEST(Gradient, AngularGradientTurnsClockwiseFromPointTwo)
{
    Gradient angular = TwoStops(juce::Colours::black, juce::Colours::white);
    angular.type = GradientType::Angular;
    angular.direction = {0.5f, 0.5f, 1.0f, 0.5f}; // about the centre, starting towards the right
    const juce::Rectangle<float> area(0.0f, 0.0f, 100.0f, 100.0f);
    const ColourGradientFill fill = angular.ToColourGradient(area, juce::Colours::red);
    EXPECT_EQ(fill.type, GradientType::Angular);

    PaintProbe probe(100, 100, juce::Colours::transparentBlack, "angular");
    probe.Paint([&](juce::Graphics& g) {
        SetGradientFill(g, fill, area);
        g.fillRect(area);
    });
    // Black to white keeps the three colour channels equal, so red alone gives the grey level.
    const auto grey = [&probe](int x, int y) { return static_cast<int>(probe.At(x, y).getRed()); };
    // Towards point 2 the colour at 0; a quarter turn clockwise (down on screen) a
    // quarter of the way; half a turn, half; three quarters, up.
    EXPECT_LE(grey(90, 50), 3);
    // The levels are the shares of a full turn times 255: a quarter is about 64, a half about 128
    // and three quarters about 191.
    EXPECT_NEAR(grey(50, 90), 64, 3);
    EXPECT_NEAR(grey(10, 50), 128, 3);
    EXPECT_NEAR(grey(50, 10), 191, 3);
    EXPECT_GT(grey(90, 45), 240); // just before a full turn
    // The corners are about 70 pixels from the centre, farther than the 50 to point 2. That
    // distance sets only the starting angle and does not limit the painted area.
    EXPECT_EQ(probe.At(0, 0).getAlpha(), 255);
    EXPECT_EQ(probe.At(99, 99).getAlpha(), 255);

    // The conic image is cached by size, points and colours.
    const juce::Image first = AngularGradientImage::Get(64, 64, {32, 32}, {64, 32}, fill.colours);
    const juce::Image again = AngularGradientImage::Get(64, 64, {32, 32}, {64, 32}, fill.colours);
    const juce::Image moved = AngularGradientImage::Get(64, 64, {30, 32}, {64, 32}, fill.colours);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, moved);
}

TEST(GradientText, ColourStopTextsParseAndPrint)
{
    Ondrel::JuceOndrelLib::DeclarativeUI::SShared shared;
    // Empty parts between semicolons are skipped, wherever they stand. A text with a colour and no
    // position is accepted on its own, and an empty text gives no stops.
    const struct {
        const char* text;
        const char* printed;
    } cases[] = {
        {"0,#000000;1,#ffffff", "0.000000,FF000000;1.000000,FFFFFFFF"},
        {"0,#000000;0.5,#808080;1,#ffffff;", "0.000000,FF000000;0.500000,FF808080;1.000000,FFFFFFFF"},
        {"0,red;1/2,green;1,blue", "0.000000,FFFF0000;0.500000,FF008000;1.000000,FF0000FF"},
        {";;0,#000000;;1,#ffffff", "0.000000,FF000000;1.000000,FFFFFFFF"},
        {"red", "FFFF0000"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const auto stops = Gradient::ParseColourStops(c.text, &shared);
        EXPECT_EQ(Gradient::ColourStopsToString(stops), c.printed) << c.text;
        // Printed forms read back without a build context give the same stops.
        EXPECT_EQ(Gradient::ColourStopsToString(Gradient::ParseColourStops(c.printed, nullptr)), c.printed) << c.text;
    }
    const auto single = Gradient::ParseColourStops("red", &shared);
    ASSERT_EQ(single.size(), 1u);
    // The lone colour is put at the end, which leaves the start free for the base colour when the
    // fill is made.
    EXPECT_EQ(single.front().position, 1.0f);

    // Positions and colours may use the build's constants.
    shared.mNumericConstants["HALF"] = 0.5;
    shared.mColourConstants["panel"] = juce::Colour(0xff102030);
    EXPECT_EQ(Gradient::ColourStopsToString(Gradient::ParseColourStops("0,panel;HALF,panel;1,#000000", &shared)),
              "0.000000,FF102030;0.500000,FF102030;1.000000,FF000000");
}

// The first message covers lists whose positions do not run from 0 to 1, and the second covers
// parts without a comma.
TEST(GradientText, MalformedColourStopTextsThrow)
{
    Ondrel::JuceOndrelLib::DeclarativeUI::SShared shared;
    const std::string malformed = "gradient-color attribute malformed. You must define at least 2 positions & colors. "
                                  "First position must be 0.0 and last one must be 1.0.";
    const std::string syntax = "Bad syntax for gradient-color attribute. Expected \"rel_pos,color;rel_pos,color;...\"";
    // The messages are held by reference, so the two strings above must outlive the table.
    // "0,#000000;" counts as malformed because the skipped empty part leaves just one stop.
    const struct {
        const char* text;
        const std::string& message;
    } cases[] = {{"0,#000000;", malformed},           {"0.1,#000000;1,#ffffff", malformed},
                 {"0,#000000;0.9,#ffffff", malformed}, {"0 #000000;1,#ffffff", syntax},
                 {"0,#000000;1 #ffffff", syntax}};
    for (const auto& c : cases) {
        EXPECT_EQ(CExceptionMessage([&] { Gradient::ParseColourStops(c.text, &shared); }), c.message) << c.text;
        // The errors must be the same without a build context.
        EXPECT_EQ(CExceptionMessage([&] { Gradient::ParseColourStops(c.text, nullptr); }), c.message) << c.text;
    }
    // A bad colour must throw too, but the wording is left open: any result other than "(no
    // exception)" passes.
    EXPECT_NE(CExceptionMessage([&] { Gradient::ParseColourStops("0,#zz;1,#ffffff", &shared); }), "(no exception)");
}

TEST(GradientText, XmlAttributesResetEveryMemberAndNameTheOwnerInErrors)
{
    Ondrel::JuceOndrelLib::DeclarativeUI::SShared shared;
    // The gradient is filled with unusual values before the read. Defaults found afterwards
    // therefore prove that absent attributes reset their members and do not leave them alone.
    const auto read = [&shared](const std::string& attributes, const std::string& prefix = "") {
        XmlElement element("<drawable " + attributes + "/>");
        Gradient gradient;
        gradient.size = 3.0f;
        gradient.mirror = true;
        gradient.type = GradientType::Angular;
        gradient.ReadXmlAttributes(element.Node(), nullptr, shared, "knob", prefix);
        return gradient;
    };
    const Gradient plain = read("gradient-color='red'");
    EXPECT_EQ(plain.size, 1.0f);
    EXPECT_FALSE(plain.mirror);
    EXPECT_EQ(plain.type, GradientType::Linear);
    EXPECT_EQ(Gradient::DirectionToString(plain.direction), "0.000000,0.000000,0.000000,1.000000");

    // The prefix goes in front of each whole name, as in "bg-mirror-gradient". The size accepts a
    // fraction: 1/4 gives 0.25.
    const Gradient full = read("bg-gradient-color='0,red;1,blue' bg-gradient-size='1/4' bg-mirror-gradient='true' "
                               "bg-gradient-direction='0,0,1,1' bg-gradient-type='angular'",
                               "bg-");
    EXPECT_EQ(full.colourStops.size(), 2u);
    EXPECT_EQ(full.size, 0.25f);
    EXPECT_TRUE(full.mirror);
    EXPECT_EQ(full.type, GradientType::Angular);
    EXPECT_EQ(Gradient::DirectionToString(full.direction), "0.000000,0.000000,1.000000,1.000000");

    // radial-gradient is a switch for the type, and gradient-type overrides it when both are
    // present.
    EXPECT_EQ(read("radial-gradient='true'").type, GradientType::Radial);
    EXPECT_EQ(read("radial-gradient='1' gradient-type='linear'").type, GradientType::Linear);
    EXPECT_EQ(read("gradient-type='radial'").type, GradientType::Radial);

    EXPECT_EQ(CExceptionMessage([&] { read("gradient-direction='0,0,1'"); }),
              "[Gradient] GradientDirection must explicit x0, y0, x1 & y1 coordinates for component knob");
    // Type names are case-sensitive, so "Radial" is refused.
    EXPECT_EQ(CExceptionMessage([&] { read("gradient-type='Radial'"); }),
              "Unknown gradient-type value. Authorized values are: linear, radial & angular.");

    // Presence counts, not the value: a mirror attribute of 0 is still found. The name must match
    // with its prefix, a plain color does not count, and the second node is searched when the
    // first has nothing.
    XmlElement without("<drawable color='red'/>");
    XmlElement with("<drawable hover-mirror-gradient='0'/>");
    EXPECT_FALSE(Gradient::HasXmlAttributes(without.Node(), nullptr, ""));
    EXPECT_FALSE(Gradient::HasXmlAttributes(with.Node(), nullptr, ""));
    EXPECT_TRUE(Gradient::HasXmlAttributes(with.Node(), nullptr, "hover-"));
    EXPECT_TRUE(Gradient::HasXmlAttributes(without.Node(), with.Node(), "hover-"));
}

// Follows one colour from text to pixels: "red" is stored at position 1, so the base blue fills
// the start, and the default direction puts red at the bottom.
TEST(GradientText, OneColourPaintsFromTheBaseColourToIt)
{
    Ondrel::JuceOndrelLib::DeclarativeUI::SShared shared;
    Gradient gradient;
    gradient.colourStops = Gradient::ParseColourStops("red", &shared);
    const juce::Rectangle<float> area(0.0f, 0.0f, 20.0f, 50.0f);
    PaintProbe probe(20, 50, juce::Colours::transparentBlack, "blue-to-red");
    probe.Paint([&](juce::Graphics& g) {
        SetGradientFill(g, gradient.ToColourGradient(area, juce::Colours::blue), area);
        g.fillRect(area);
    });
    // With only 50 rows, the first row's centre is already 1 % of the way, between two and three
    // levels of 255, hence the wider tolerance.
    ExpectColourNear(probe.At(10, 0), juce::Colours::blue, 6, "start");
    ExpectColourNear(probe.At(10, 49), juce::Colours::red, 6, "end");
}
