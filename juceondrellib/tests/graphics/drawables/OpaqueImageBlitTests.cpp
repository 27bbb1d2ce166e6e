// The direct row copy of an opaque image gives the pixels of Graphics::drawImageAt,
// and leaves to it every case it cannot copy exactly.
#include "graphics/drawables/OpaqueImageBlit.h"

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace {

using Ondrel::JuceOndrelLib::BlitOpaqueImage;

// Red is x * 6 (at most 234) and green y * 8 (at most 232), so neither wraps and no two pixels
// share a colour. A copy shifted by one row or column therefore shows. Alpha is 255 in the ARGB
// format too.
juce::Image Pattern(juce::Image::PixelFormat format)
{
    juce::Image image(format, 40, 30, true);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            image.setPixelAt(x, y, juce::Colour(static_cast<juce::uint8>(x * 6), static_cast<juce::uint8>(y * 8), 200));
    return image;
}

// Origin moved, part of the image outside the target, a hole in the clip.
void Prepare(juce::Graphics& g)
{
    g.fillAll(juce::Colours::darkgreen);
    g.setOrigin(5, -4);
    // Given in the moved coordinates, so it has to follow setOrigin: the hole covers target
    // columns 15 to 22 and rows 6 to 11.
    g.excludeClipRegion({10, 10, 8, 6});
}

bool SamePixels(const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

TEST(OpaqueImageBlit, CopiesTheRowsDrawImageAtWouldDraw)
{
    const juce::Image source = Pattern(juce::Image::RGB);
    juce::Image blitted(juce::Image::RGB, 50, 30, true);
    juce::Image drawn(juce::Image::RGB, 50, 30, true);
    {
        juce::Graphics g(blitted);
        Prepare(g);
        // With the origin at (5, -4) the image starts at target (8, -2), so its top two rows must
        // be clipped away before copying.
        EXPECT_TRUE(BlitOpaqueImage(g, source, 3, 2));
    }
    {
        juce::Graphics g(drawn);
        Prepare(g);
        g.drawImageAt(source, 3, 2);
    }
    EXPECT_TRUE(SamePixels(blitted, drawn));
    // The comparison alone would not show a hole that both calls had painted over. Target pixel
    // (17, 8) lies inside it and must keep the fill.
    EXPECT_EQ(blitted.getPixelAt(5 + 12, -4 + 12), juce::Colour(juce::Colours::darkgreen)); // the hole
}

TEST(OpaqueImageBlit, LeavesWhatItCannotCopyToDrawImageAt)
{
    const std::function<void(juce::Graphics&)> setups[] = {
        [](juce::Graphics& g) { g.addTransform(juce::AffineTransform::scale(2.0f)); },
        [](juce::Graphics& g) { g.setOpacity(0.5f); },
        [](juce::Graphics& g) {
            juce::Path circle;
            circle.addEllipse(0, 0, 20, 20);
            g.reduceClipRegion(circle);
        },
    };
    const juce::Image source = Pattern(juce::Image::RGB);
    for (const auto& setup : setups) {
        juce::Image target(juce::Image::RGB, 50, 30, true);
        juce::Graphics g(target);
        setup(g);
        EXPECT_FALSE(BlitOpaqueImage(g, source, 0, 0));
    }
    juce::Image argbTarget(juce::Image::ARGB, 50, 30, true);
    juce::Graphics argb(argbTarget);
    EXPECT_FALSE(BlitOpaqueImage(argb, source, 0, 0));
    juce::Image rgbTarget(juce::Image::RGB, 50, 30, true);
    juce::Graphics rgb(rgbTarget);
    // Refused by pixel format, although each pixel of this image is opaque.
    EXPECT_FALSE(BlitOpaqueImage(rgb, Pattern(juce::Image::ARGB), 0, 0));
}

} // namespace
