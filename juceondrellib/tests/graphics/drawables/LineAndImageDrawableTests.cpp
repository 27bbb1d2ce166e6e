/*
 * Checks two drawables that add something to the basic parts: a line whose end points scale with
 * its area, and a composite that paints an image between its background and its border. Both are
 * read from attributes and then judged by their getters and by sampled pixels. The image test
 * first writes a PNG through a resource fixture, as the attribute names a file, and empties the
 * image caches at the end.
 */
#include "images/OndrelImageManager.h"
#include "graphics/drawables/DrawableImage.h"
#include "graphics/drawables/DrawableLine.h"

#include "DrawableTestSupport.h"
#include "GuiFixtures.h"
#include "PaintProbe.h"

#include <gtest/gtest.h>

using namespace Ondrel::JuceOndrelLib;
using namespace OrvexTest;

namespace {

using Rect = juce::Rectangle<float>;

// Expects the end points as fractions of the area, not as pixels.
void ExpectEndPoints(const DrawableLine& line, float x1, float y1, float x2, float y2)
{
    const DrawableLine::EndPoints p = line.GetEndPoints();
    EXPECT_FLOAT_EQ(p.x1, x1);
    EXPECT_FLOAT_EQ(p.y1, y1);
    EXPECT_FLOAT_EQ(p.x2, x2);
    EXPECT_FLOAT_EQ(p.y2, y2);
}

} // namespace

TEST(DrawableLine, EndPointsAreFractionsOfTheAreaTheyWereReadIn)
{
    DrawableLine line;
    line.SetBounds({0, 0, 200, 20});
    // Pixels are divided by the area at reading time: x2 is 100 / 200 = 0.5 and y is 10 / 20 =
    // 0.5.
    ReadDrawable(line, "x1='0' y1='10' x2='100' y2='10' line-thickness='2' line-color='black'", "", true);
    ExpectEndPoints(line, 0, 0.5f, 0.5f, 0.5f);
    // At twice the size the same fractions give a line from (0, 20) to (200, 20). Its thickness of
    // 2 covers rows 19 and 20, column 199 is its last, and the samples at column 202 and row 17
    // stay clear.
    line.SetBounds({0, 0, 400, 40});
    PaintProbe probe(400, 40, juce::Colours::transparentBlack, "line");
    probe.PaintDrawable(line);
    EXPECT_EQ(probe.At(100, 19).getAlpha(), 255);
    EXPECT_EQ(probe.At(100, 20).getAlpha(), 255);
    EXPECT_EQ(probe.At(199, 20).getAlpha(), 255);
    EXPECT_EQ(probe.At(202, 20).getAlpha(), 0);
    EXPECT_EQ(probe.At(100, 17).getAlpha(), 0);

    // One coordinate is enough to define the line, and the missing ones count as 0.
    DrawableLine onlyX2;
    onlyX2.SetBounds({0, 0, 100, 100});
    ReadDrawable(onlyX2, "x2='50' line-thickness='2' line-color='black'", "", true);
    ExpectEndPoints(onlyX2, 0, 0, 0.5f, 0);

    // No coordinate keeps the chain's end points; "thickness" without the prefix is not read.
    DrawableLine child;
    child.SetParent(&line);
    child.SetBounds({0, 0, 400, 40});
    ReadDrawable(child, "thickness='9'", "", true);
    ExpectEndPoints(child, 0, 0.5f, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(child.GetThickness(), 2.0f);
    DrawableLine fresh;
    ReadDrawable(fresh, "line-color='red'");
    ExpectEndPoints(fresh, 0, 0, 0, 0);
    // Under a plain border part the line inherits its look; end points come only from lines.
    StrokeDrawable border;
    // The border part does read the bare names, and the line below takes its thickness of 3 from
    // there.
    ReadDrawable(border, "thickness='3' color='blue'");
    DrawableLine underBorder;
    underBorder.SetParent(&border);
    ExpectEndPoints(underBorder, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(underBorder.GetThickness(), 3.0f);

    // Read without any area: the points become zeros (and set).
    DrawableLine noArea;
    ReadDrawable(noArea, "x1='5' x2='10'");
    ExpectEndPoints(noArea, 0, 0, 0, 0);
}

TEST(DrawableImage, PaintsTheImageBetweenBackgroundAndBorder)
{
    ResourceFolderFixture resources;
    resources.Write("green.png", EncodePng(20, 20, juce::Colours::green));

    DrawableImage missing;
    // A file that cannot be found leaves the path empty, and the background is painted as if no
    // image had been named.
    missing.SetBounds({0, 0, 40, 40});
    ReadDrawable(missing, "bg-image='nothing-here.png' bg-color='red'");
    EXPECT_EQ(missing.GetImagePath(), "");
    PaintProbe plain(40, 40);
    plain.PaintDrawable(missing);
    EXPECT_EQ(plain.At(20, 20), juce::Colours::red);

    // The 20 by 20 image is stretched over the whole 40 by 40 area. Pixel (3, 3) lies just inside
    // the 2-pixel border, and (20, 20) falls on the stem of the centred "I".
    DrawableImage square;
    square.SetBounds({0, 0, 40, 40});
    ReadDrawable(square, "bg-image='green.png' bg-color='red' border-thickness='2' border-color='blue' text='I' "
                         "text-color='white' text-fontsize='30'");
    EXPECT_FALSE(square.GetImagePath().empty());
    PaintProbe probe(40, 40, juce::Colours::transparentBlack, "image");
    probe.PaintDrawable(square);
    EXPECT_EQ(probe.At(0, 0), juce::Colours::blue);   // border over the image
    EXPECT_EQ(probe.At(3, 3), juce::Colours::green);  // stretched, unclipped to the corner
    EXPECT_EQ(probe.At(20, 20), juce::Colours::white); // text over the image

    DrawableImage rounded;
    rounded.SetBounds({0, 0, 40, 40});
    ReadDrawable(rounded, "bg-image='green.png' rounded-corners-size='6'");
    PaintProbe clipped(40, 40, juce::Colours::transparentBlack, "rounded");
    clipped.PaintDrawable(rounded);
    // The rounded corners clip the image as well, so the outermost pixel stays clear.
    EXPECT_EQ(clipped.At(0, 0).getAlpha(), 0);
    EXPECT_EQ(clipped.At(20, 20), juce::Colours::green);

    // An empty reference forgets the image.
    ReadDrawable(rounded, "bg-image=''");
    EXPECT_EQ(rounded.GetImagePath(), "");
    // Drops the cached images, so that green.png from this test's folder does not remain for later
    // tests.
    OndrelImageManager::GetInstance()->ClearImageCaches();
}
