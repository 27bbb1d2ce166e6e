// The custom-shaped component: its build errors, the fill and border of a
// closed shape against the line of an open one, the text under the
// foreground, corner rounding before or after scaling, and resizing.
#include "FileWidgetTestSupport.h"
#include "PaintProbe.h"

#include "widgets/wrappers/CustomShapedComponent.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::CustomShapedComponent;

const std::string kRectangle = "<point x='10' y='10'/><point x='90' y='10'/><point x='90' y='50'/>"
                               "<point x='10' y='50'/>";

class CustomShapeTest : public ::testing::Test {
protected:
    CustomShapedComponent& Build(const std::string& attributes, const std::string& points = kRectangle,
                                 int w = 100, int h = 60)
    {
        mBench.MustBuild("<custom-shaped-component title='S' x='0' y='0' w='" + std::to_string(w) + "' h='" +
                         std::to_string(h) + "' " + attributes + ">" + points + "</custom-shaped-component>");
        return mBench.Get<CustomShapedComponent>("S");
    }
    FileBench mBench;
};

TEST_F(CustomShapeTest, BuildErrors)
{
    const std::string two = "<point x='0' y='0'/><point x='10' y='10'/>";
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "CustomShapedComponent S needs at least 2 points to be drawn, 3 points if closed"},
        {"closed-shape='false' end-cap-style='Square'", "CustomShapedComponent S has invalid end-cap-style : Square"},
        {"closed-shape='maybe'", "Invalid argument for attribute closed-shape"},
    };
    for (const auto& [attributes, message] : cases) {
        EXPECT_FALSE(mBench.Build("<custom-shaped-component title='S' x='0' y='0' w='20' h='20' " + attributes + ">" +
                                  two + "</custom-shaped-component>"));
        EXPECT_NE(mBench.Error().find(message), std::string::npos) << mBench.Error() << " / " << message;
    }
    EXPECT_FALSE(mBench.Build("<custom-shaped-component title='S' x='0' y='0' w='20' h='20' closed-shape='false'>"
                              "<point x='1'/><point x='2' y='2'/></custom-shaped-component>"));
    EXPECT_NE(mBench.Error().find("Attribute (y) required not defined"), std::string::npos) << mBench.Error();

    // Two points make a line; a closed shape never reads its end cap.
    EXPECT_EQ(Build("closed-shape='false' end-cap-style='rounded'", two).GetEndCap(),
              juce::PathStrokeType::rounded);
    EXPECT_EQ(Build("end-cap-style='Square'").GetEndCap(), juce::PathStrokeType::butt);
}

TEST_F(CustomShapeTest, ClosedBorderIsInsideOpenLineIsCentred)
{
    const std::string look = "bg-color='FFFF0000' border='true' border-thickness='2' border-color='FF0000FF' ";
    const juce::Colour red(0xFFFF0000u), blue(0xFF0000FFu);
    CustomShapedComponent& closed = Build(look);
    PaintProbe filled(100, 60, juce::Colours::transparentBlack, "closed");
    filled.PaintComponent(closed);
    filled.Save();
    // Along the row y = 30: outside, the 2-pixel border, then the fill.
    EXPECT_EQ(filled.At(9, 30).getAlpha(), 0);
    EXPECT_TRUE(NearColour(filled.At(10, 30), blue));
    EXPECT_TRUE(NearColour(filled.At(11, 30), blue));
    EXPECT_TRUE(NearColour(filled.At(12, 30), red));
    EXPECT_TRUE(NearColour(filled.At(89, 30), blue));
    EXPECT_EQ(filled.At(90, 30).getAlpha(), 0);
    EXPECT_EQ(filled.Count([&](juce::Colour c) { return NearColour(c, red); }), 76 * 36);
    EXPECT_TRUE(closed.GetContentShape().path.contains(30.0f, 30.0f));

    CustomShapedComponent& open = Build(look + "closed-shape='false'");
    PaintProbe line(100, 60, juce::Colours::transparentBlack, "open");
    line.PaintComponent(open);
    line.Save();
    EXPECT_EQ(line.At(30, 30).getAlpha(), 0); // never filled
    EXPECT_TRUE(NearColour(line.At(30, 9), blue));
    EXPECT_TRUE(NearColour(line.At(30, 10), blue));
    EXPECT_EQ(line.At(30, 8).getAlpha(), 0);
    EXPECT_EQ(line.At(30, 11).getAlpha(), 0);
    EXPECT_EQ(line.At(10, 30).getAlpha(), 0); // the last point does not join the first
    EXPECT_EQ(line.At(9, 30).getAlpha(), 0);
    // An open shape is hit where its border is; a closed one is its path.
    EXPECT_FALSE(open.GetContentShape().path.contains(30.0f, 30.0f));
    EXPECT_TRUE(open.GetContentShape().path.contains(30.0f, 10.0f));
    EXPECT_TRUE(open.GetInnerShape().path.isEmpty());
}

TEST_F(CustomShapeTest, TextIsClippedAndUnderTheForeground)
{
    const std::string triangle = "<point x='0' y='0'/><point x='100' y='0'/><point x='0' y='60'/>";
    CustomShapedComponent& shape =
        Build("text='MMMMMMMMMMMM' text-color='FFFFFFFF' fontsize='40' fg-color='400000FF'", triangle);
    PaintProbe probe(100, 60, juce::Colours::black, "text");
    probe.PaintComponent(shape);
    probe.Save();
    int outside = 0, tinted = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            const juce::Colour c = probe.At(x, y);
            const bool inside = x * 60 + y * 100 < 6000 - 100; // well inside the hypotenuse
            if (x * 60 + y * 100 > 6000 + 100)
                outside += c != juce::Colours::black;
            // Text pixels are white tinted blue by the foreground drawn over them.
            if (inside && c.getRed() > 150 && c.getBlue() > c.getRed())
                ++tinted;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(tinted, 30);
}

TEST_F(CustomShapeTest, CornersRoundAfterOrBeforeScalingAndFollowResizes)
{
    const std::string look = "bg-color='FFFF0000' rounded-corners-size='10' ";
    const auto cornerGap = [](CustomShapedComponent& shape, int w, int h) {
        PaintProbe probe(w, h);
        probe.PaintComponent(shape);
        // Unfilled pixels along the diagonal from the top-left corner.
        int gap = 0;
        while (gap < std::min(w, h) && probe.At(gap, gap).getAlpha() < 128)
            ++gap;
        return gap;
    };
    const std::string full = "<point x='0' y='0'/><point x='100' y='0'/><point x='100' y='60'/><point x='0' y='60'/>";
    CustomShapedComponent& library = Build(look, full);
    const int libraryAtSize = cornerGap(library, 100, 60);
    EXPECT_GE(libraryAtSize, 2);
    library.setSize(200, 120);
    EXPECT_EQ(library.GetShapePath().getBounds(), juce::Rectangle<float>(0, 0, 200, 120)); // follows the resize
    EXPECT_EQ(cornerGap(library, 200, 120), libraryAtSize); // a radius in screen pixels

    CustomShapedComponent& cubic = Build(look + "cubic-rounded-corners='true'", full);
    const int cubicAtSize = cornerGap(cubic, 100, 60);
    EXPECT_GE(cubicAtSize, 2);
    cubic.setSize(200, 120);
    EXPECT_GE(cornerGap(cubic, 200, 120), 2 * cubicAtSize - 1); // the rounding grows with the component

    PaintProbe twice(200, 120, juce::Colours::transparentBlack, "cubic-corners-at-double-size");
    twice.PaintComponent(cubic);
    twice.Save();

    // The builder refuses a zero width; a component resized to none before its children load keeps no shape.
    CustomShapedComponent flat("Flat", {{0, 0}, {100, 0}, {100, 60}}, true);
    flat.setSize(0, 60);
    flat.UpdateAfterChildrenLoading();
    EXPECT_TRUE(flat.GetUnitPath().isEmpty());
    flat.setSize(100, 60);
    EXPECT_TRUE(flat.GetShapePath().isEmpty()); // never shows a shape
}

} // namespace
