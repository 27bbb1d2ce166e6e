// The direct stretch of an opaque image gives the pixels of Graphics::drawImage
// over a table of scales, origins, clips and transforms, and leaves to it every
// case it does not draw itself.
#include "graphics/drawables/StretchedImageBlit.h"

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <string>

namespace {

using Ondrel::JuceOndrelLib::DrawStretchedOpaqueImage;

// A picture with detail in every pixel, so any wrong weight or column shows.
juce::Image Pattern(juce::Image::PixelFormat format, int width, int height)
{
    // The casts keep the low eight bits, so neighbours differ strongly. Pixel (3, 2) has red 111 +
    // 22 = 133, green 106 ^ 3 = 105 (the product is taken before the xor) and blue 6 * 7 + 90 =
    // 132.
    juce::Image image(format, width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt(x, y,
                             juce::Colour(static_cast<juce::uint8>(x * 37 + y * 11), static_cast<juce::uint8>(y * 53 ^ x),
                                          static_cast<juce::uint8>((x * y) * 7 + 90)));
    return image;
}

int DifferentPixels(const juce::Image& a, const juce::Image& b)
{
    // Counts on after the first mismatch, so a failure tells how much of the picture is off. Both
    // images need the same size.
    int different = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            different += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
    return different;
}

// The target rectangle is in the coordinates that hold after setup has run, so an origin or
// transform set there moves it too.
struct StretchCase {
    const char* name;
    int sourceWidth, sourceHeight;
    juce::Rectangle<int> target;
    std::function<void(juce::Graphics&)> setup;
};

TEST(StretchedImageBlit, DrawsThePixelsOfDrawImage)
{
    const auto none = [](juce::Graphics&) {};
    // The first case has one factor, 120 / 200 = 72 / 120 = 0.6, and the second a different one
    // for each axis. Scaled, fractional and soft-edged cases belong here because the function has
    // to draw them itself.
    const StretchCase cases[] = {
        {"shrunk to 60 %", 200, 120, {0, 0, 120, 72}, none},
        {"shrunk unevenly", 200, 120, {3, 5, 131, 57}, none},
        {"enlarged", 40, 30, {0, 0, 173, 101}, none},
        {"one source row and column", 1, 1, {2, 2, 50, 40}, none},
        {"moved origin, partly outside", 200, 120, {-20, -10, 150, 100},
         [](juce::Graphics& g) { g.setOrigin(7, -3); }},
        {"hole in the clip", 200, 120, {0, 0, 150, 90},
         [](juce::Graphics& g) { g.excludeClipRegion({30, 20, 41, 17}); }},
        {"clipped to a band", 200, 120, {0, 0, 170, 110},
         [](juce::Graphics& g) { g.reduceClipRegion({10, 25, 90, 40}); }},
        {"scaled display", 200, 120, {0, 0, 100, 60},
         [](juce::Graphics& g) { g.addTransform(juce::AffineTransform::scale(1.5f)); }},
        {"fractional placement", 200, 120, {0, 0, 130, 77},
         [](juce::Graphics& g) { g.addTransform(juce::AffineTransform::translation(0.37f, 0.61f)); }},
        {"round clip (soft edges)", 200, 120, {0, 0, 160, 100},
         [](juce::Graphics& g) {
             juce::Path circle;
             circle.addEllipse(10.3f, 5.7f, 120.0f, 90.0f);
             g.reduceClipRegion(circle);
         }},
    };
    for (const StretchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const juce::Image source = Pattern(juce::Image::RGB, c.sourceWidth, c.sourceHeight);
        juce::Image blitted(juce::Image::RGB, 180, 120, true);
        juce::Image drawn(juce::Image::RGB, 180, 120, true);
        for (juce::Image* target : {&blitted, &drawn}) {
            juce::Graphics g(*target);
            // Filled before setup, so that the colour covers the whole target. After a clip it
            // would leave the parts outside at their initial black.
            g.fillAll(juce::Colours::darkgreen);
            c.setup(g);
            // The two passes differ in this call only. drawImage gets the whole source as its
            // source rectangle, so both stretch the same pixels.
            if (target == &blitted)
                EXPECT_TRUE(DrawStretchedOpaqueImage(g, source, c.target));
            else
                g.drawImage(source, c.target.getX(), c.target.getY(), c.target.getWidth(), c.target.getHeight(), 0,
                            0, source.getWidth(), source.getHeight(), false);
        }
        EXPECT_EQ(DifferentPixels(blitted, drawn), 0);
        // Two targets with nothing drawn would also be equal, so the centre must have changed. It
        // is read without the transform, which works because it stays inside the drawn part in
        // each case: the hole ends at column 70 and row 36, and the centre there is (75, 45).
        EXPECT_NE(blitted.getPixelAt(c.target.getCentreX(), c.target.getCentreY()),
                  juce::Colour(juce::Colours::darkgreen));
    }
}

TEST(StretchedImageBlit, LeavesWhatItDoesNotDrawToDrawImage)
{
    // Each setup changes one thing: the axes, the opacity or the resampling quality. A scale or a
    // fractional move alone is no reason to refuse, as the table above shows.
    const std::function<void(juce::Graphics&)> setups[] = {
        [](juce::Graphics& g) { g.addTransform(juce::AffineTransform::rotation(0.3f)); },
        [](juce::Graphics& g) { g.setOpacity(0.5f); },
        [](juce::Graphics& g) { g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality); },
    };
    const juce::Image source = Pattern(juce::Image::RGB, 60, 40);
    const juce::Rectangle<int> area(0, 0, 30, 20);
    for (const auto& setup : setups) {
        juce::Image target(juce::Image::RGB, 50, 30, true);
        juce::Graphics g(target);
        setup(g);
        EXPECT_FALSE(DrawStretchedOpaqueImage(g, source, area));
    }
    juce::Image argbTarget(juce::Image::ARGB, 50, 30, true);
    juce::Graphics argb(argbTarget);
    EXPECT_FALSE(DrawStretchedOpaqueImage(argb, source, area));
    juce::Image rgbTarget(juce::Image::RGB, 50, 30, true);
    juce::Graphics rgb(rgbTarget);
    // Refused by format, since the pattern is opaque in ARGB as well.
    EXPECT_FALSE(DrawStretchedOpaqueImage(rgb, Pattern(juce::Image::ARGB, 60, 40), area));
    EXPECT_FALSE(DrawStretchedOpaqueImage(rgb, source, {0, 0, 60, 40})); // unscaled: the plain copy's case
}

} // namespace
