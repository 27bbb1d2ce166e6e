#include "graphics/effects/ShadowRendering.h"

#include "PaintProbe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Ondrel::JuceOndrelLib;
using OrvexTest::PaintProbe;

namespace {

using ShadowPainter = std::function<void(const juce::DropShadow&, juce::Graphics&, bool inner)>;

struct ShapeCase {
    std::string name;
    ShadowPainter paint;
    // Whether a pixel lies inside the shape, at least one pixel from its edge.
    std::function<bool(int x, int y)> deepInside;
    // Whether a pixel lies outside the shape, at least one pixel from its edge.
    std::function<bool(int x, int y)> wellOutside;
};

const juce::Rectangle<float> kShape(30.0f, 30.0f, 60.0f, 40.0f);

juce::Path RoundedShape()
{
    juce::Path path;
    path.addRoundedRectangle(kShape, 10.0f);
    return path;
}

std::vector<ShapeCase> ShapeCases()
{
    const auto pathContains = [](const juce::Path& path, float inset) {
        return [path, inset](int x, int y) {
            const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
            for (const float dx : {-inset, inset})
                for (const float dy : {-inset, inset})
                    if (!path.contains(cx + dx, cy + dy))
                        return false;
            return true;
        };
    };
    const auto pathExcludes = [](const juce::Path& path, float margin) {
        return [path, margin](int x, int y) {
            const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
            for (const float dx : {-margin, 0.0f, margin})
                for (const float dy : {-margin, 0.0f, margin})
                    if (path.contains(cx + dx, cy + dy))
                        return false;
            return true;
        };
    };
    juce::Path rect;
    rect.addRectangle(kShape);
    juce::Path ellipse;
    ellipse.addEllipse(kShape);
    const juce::Path rounded = RoundedShape();
    return {
        {"path",
         [rounded](const juce::DropShadow& s, juce::Graphics& g, bool inner) { drawShadowForPath(s, g, rounded, inner); },
         pathContains(rounded, 1.0f), pathExcludes(rounded, 1.0f)},
        {"rectangle",
         [](const juce::DropShadow& s, juce::Graphics& g, bool inner) { drawShadowForRectangle(s, g, kShape, inner); },
         pathContains(rect, 1.0f), pathExcludes(rect, 1.0f)},
        {"ellipse",
         [](const juce::DropShadow& s, juce::Graphics& g, bool inner) { drawShadowForEllipse(s, g, kShape, inner); },
         pathContains(ellipse, 1.0f), pathExcludes(ellipse, 1.0f)},
    };
}

int AlphaAt(const PaintProbe& probe, int x, int y)
{
    return probe.At(x, y).getAlpha();
}

} // namespace

TEST(ShadowRendering, DropShadowNeverDarkensTheShapeAndInnerShadowStaysInside)
{
    for (const ShapeCase& shape : ShapeCases()) {
        for (const juce::Point<int> offset : {juce::Point<int>(0, 0), juce::Point<int>(6, 8)}) {
            const juce::DropShadow shadow(juce::Colours::black, 8, offset);
            PaintProbe drop(120, 100, juce::Colours::transparentBlack, shape.name + "-drop");
            drop.Paint([&](juce::Graphics& g) { shape.paint(shadow, g, false); });
            PaintProbe inner(120, 100, juce::Colours::transparentBlack, shape.name + "-inner");
            inner.Paint([&](juce::Graphics& g) { shape.paint(shadow, g, true); });

            int dropOutside = 0, innerInside = 0;
            for (int y = 0; y < 100; ++y) {
                for (int x = 0; x < 120; ++x) {
                    if (shape.deepInside(x, y)) {
                        EXPECT_EQ(AlphaAt(drop, x, y), 0) << shape.name << " drop inside at " << x << "," << y;
                        innerInside += AlphaAt(inner, x, y) > 0;
                    }
                    if (shape.wellOutside(x, y)) {
                        EXPECT_EQ(AlphaAt(inner, x, y), 0) << shape.name << " inner outside at " << x << "," << y;
                        dropOutside += AlphaAt(drop, x, y) > 0;
                    }
                }
            }
            EXPECT_GT(dropOutside, 200) << shape.name;
            EXPECT_GT(innerInside, 200) << shape.name;
        }
    }
}

TEST(ShadowRendering, PathShadowIsSoftAndFollowsTheOffset)
{
    PaintProbe probe(120, 100, juce::Colours::transparentBlack);
    probe.Paint([](juce::Graphics& g) {
        drawShadowForPath(juce::DropShadow(juce::Colours::black, 8, {6, 0}), g, RoundedShape(), false);
    });
    // Right of the shape the offset pushes the shadow out; left of it less shows.
    const int right = AlphaAt(probe, 92, 50);
    const int left = AlphaAt(probe, 27, 50);
    EXPECT_GT(right, left);
    EXPECT_GT(right, 0);
    EXPECT_LT(right, 255);
    // The blur fades out within the radius beyond the moved shape.
    EXPECT_GT(AlphaAt(probe, 93, 50), AlphaAt(probe, 100, 50));
    EXPECT_EQ(AlphaAt(probe, 106, 50), 0);
}

TEST(ShadowRendering, RadiusOneGrowsTheMaskByTwoAndBlursWithRadiusTwo)
{
    juce::Path square;
    square.addRectangle(10.0f, 10.0f, 10.0f, 10.0f);
    PaintProbe probe(40, 40, juce::Colours::transparentBlack);
    probe.Paint([&](juce::Graphics& g) {
        drawShadowForPath(juce::DropShadow(juce::Colours::black, 1, {}), g, square, false);
    });
    // A blur of radius 2 reaches two pixels beyond the edge, no further.
    EXPECT_GT(AlphaAt(probe, 8, 15), 0);
    EXPECT_EQ(AlphaAt(probe, 7, 15), 0);
    EXPECT_GT(AlphaAt(probe, 21, 15), 0);
    EXPECT_EQ(AlphaAt(probe, 22, 15), 0);
}

TEST(ShadowRendering, NothingIsDrawnOutsideTheClipOrForATinyMask)
{
    juce::Path far;
    far.addRectangle(200.0f, 200.0f, 20.0f, 20.0f);
    PaintProbe outside(60, 60, juce::Colours::transparentBlack);
    outside.Paint([&](juce::Graphics& g) {
        g.reduceClipRegion(0, 0, 50, 50);
        drawShadowForPath(juce::DropShadow(juce::Colours::black, 4, {}), g, far, false);
    });
    EXPECT_EQ(outside.CountPainted(), 0);

    // The shadow area reaches only two pixels into the enlarged clip: under
    // 3 pixels wide, nothing; one more pixel and the blur shows inside the clip.
    const auto paintNextToClip = [](float shapeRight) {
        juce::Path shape;
        shape.addRectangle(30.0f, 10.0f, shapeRight - 30.0f, 20.0f);
        PaintProbe probe(80, 40, juce::Colours::transparentBlack);
        probe.Paint([&](juce::Graphics& g) {
            g.reduceClipRegion(50, 0, 30, 40);
            drawShadowForPath(juce::DropShadow(juce::Colours::black, 1, {}), g, shape, false);
        });
        return probe.CountPainted();
    };
    EXPECT_EQ(paintNextToClip(48.0f), 0);
    EXPECT_GT(paintNextToClip(49.0f), 0);
}

TEST(ShadowRendering, InnerRectangleShadowFillsOnlyTheStripTheOffsetUncovers)
{
    const juce::Rectangle<float> rect(20.0f, 20.0f, 60.0f, 40.0f);
    const auto paint = [&rect](juce::Point<int> offset, const std::string& label) {
        auto probe = std::make_unique<PaintProbe>(100, 80, juce::Colours::transparentBlack, label);
        probe->Paint([&](juce::Graphics& g) {
            drawShadowForRectangle(juce::DropShadow(juce::Colours::black.withAlpha(juce::uint8(128)), 8, offset), g,
                                   rect, true);
        });
        return probe;
    };
    // Offset at most half the radius: only the fading pieces, never above the
    // shadow's own alpha in the middle of an edge.
    const auto small = paint({4, 0}, "half-radius");
    EXPECT_LE(AlphaAt(*small, 20, 40), 130);
    EXPECT_LT(AlphaAt(*small, 26, 40), 100);
    EXPECT_EQ(AlphaAt(*small, 50, 40), 0);

    // Twice the radius to the right: the moved centre starts at 20 + 16 - 4,
    // leaving a strip of the plain colour along the left edge; the fading
    // pieces have moved right with the offset.
    const auto large = paint({16, 0}, "two-radii");
    for (const int x : {20, 26, 31})
        EXPECT_NEAR(AlphaAt(*large, x, 40), 128, 1) << x;
    EXPECT_GE(AlphaAt(*large, 33, 40), 90);
    EXPECT_LT(AlphaAt(*large, 45, 40), 64);
    EXPECT_EQ(AlphaAt(*large, 19, 40), 0);
    EXPECT_EQ(AlphaAt(*large, 80, 40), 0);
}
