// The direct row blend of a rectangle list gives the pixels of Graphics::fillRectList
// for translucent, opaque and transparent colours on RGB and ARGB targets, and leaves
// to it every case it does not fill itself.
#include "graphics/drawables/TranslucentRectFill.h"

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include <cstring>
#include <functional>
#include <iterator>

namespace {

using Ondrel::JuceOndrelLib::FillRectanglesDirect;

// Every channel of every pixel differs, translucent pixels included, so a wrong weight shows.
juce::Image Background(juce::Image::PixelFormat format)
{
    // The alpha starts at 128 and wraps past 255, so the ARGB background also holds pixels that
    // are almost or fully transparent, such as those with x + y = 128.
    juce::Image image(format, 97, 61, true);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            image.setPixelAt(x, y,
                             juce::Colour(static_cast<juce::uint8>(x * 29 + y), static_cast<juce::uint8>(y * 41 ^ x),
                                          static_cast<juce::uint8>(x * y + 7), static_cast<juce::uint8>(128 + x + y)));
    return image;
}

// Holes of odd widths, so rows end at every offset of the vector loop.
juce::RectangleList<int> Area()
{
    // The last hole runs through all rows, so each one is split. Row 4 has runs of 5, 58 and 14
    // pixels, row 20 runs of 40, 17 and 14.
    juce::RectangleList<int> area(juce::Rectangle<int>(0, 0, 97, 61));
    area.subtract({5, 4, 17, 9});
    area.subtract({40, 20, 23, 31});
    area.subtract({80, 0, 3, 61});
    return area;
}

// Compares the stored bytes and not getPixelAt, which undoes the premultiplied alpha and could
// hide a small difference in a faint pixel. It goes row by row because a line may have padding
// after its last pixel.
bool SamePixels(const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db(b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp(da.getLinePointer(y), db.getLinePointer(y), static_cast<size_t>(a.getWidth() * da.pixelStride)) != 0)
            return false;
    return true;
}

TEST(TranslucentRectFill, FillsThePixelsOfFillRectList)
{
    // Besides two ordinary translucent colours these are the limits: fully opaque, alpha 0, which
    // changes no pixel but must still be reported as handled, and alpha 1, where rounding weighs
    // most.
    const juce::Colour colours[] = {juce::Colour(0xa0000000), juce::Colour(0x80ff8040), juce::Colour(0xff336699),
                                    juce::Colour(0x00ffffff), juce::Colour(0x01fefefe)};
    const std::function<void(juce::Graphics&)> setups[] = {
        [](juce::Graphics&) {},
        [](juce::Graphics& g) { g.setOrigin(7, -3); },
        [](juce::Graphics& g) { g.excludeClipRegion({30, 10, 41, 17}); },
        [](juce::Graphics& g) { g.reduceClipRegion({10, 25, 61, 20}); },
    };
    for (const juce::Image::PixelFormat format : {juce::Image::ARGB, juce::Image::RGB})
        for (const juce::Colour colour : colours)
            for (size_t s = 0; s < std::size(setups); ++s) {
                SCOPED_TRACE(testing::Message() << "format " << format << ", colour " << colour.toDisplayString(true)
                                                << ", setup " << s);
                juce::Image direct = Background(format);
                // A juce::Image shares its pixels when assigned, so plain assignment would let
                // both fills draw into one picture.
                juce::Image filled = direct.createCopy();
                {
                    // The inner scope ends the Graphics before the pixels are compared.
                    juce::Graphics g(direct);
                    setups[s](g);
                    g.setColour(colour);
                    EXPECT_TRUE(FillRectanglesDirect(g, Area()));
                }
                {
                    juce::Graphics g(filled);
                    setups[s](g);
                    g.setColour(colour);
                    // Same setup, colour and area as above, so origin and clip act on both fills
                    // alike and only the filling code differs.
                    g.fillRectList(Area());
                }
                EXPECT_TRUE(SamePixels(direct, filled));
            }
}

TEST(TranslucentRectFill, LeavesWhatItDoesNotFillToFillRectList)
{
    // A scale, a clip with soft edges and a gradient instead of one colour: each alone must be
    // enough for a refusal.
    const std::function<void(juce::Graphics&)> setups[] = {
        [](juce::Graphics& g) { g.addTransform(juce::AffineTransform::scale(1.5f)); },
        [](juce::Graphics& g) {
            juce::Path circle;
            circle.addEllipse(0, 0, 40, 40);
            g.reduceClipRegion(circle);
        },
        [](juce::Graphics& g) {
            g.setGradientFill(juce::ColourGradient(juce::Colours::red, 0, 0, juce::Colours::blue, 90, 0, false));
        },
    };
    for (const auto& setup : setups) {
        juce::Image target = Background(juce::Image::ARGB);
        juce::Graphics g(target);
        // Set before setup, unlike in the test above. The other way round it would replace the
        // gradient, and that case would become a plain colour fill.
        g.setColour(juce::Colour(0xa0000000));
        setup(g);
        EXPECT_FALSE(FillRectanglesDirect(g, Area()));
    }
    juce::Image single(juce::Image::SingleChannel, 20, 20, true);
    juce::Graphics g(single);
    // No transform, clip or gradient here, so the single-channel format alone causes the refusal.
    EXPECT_FALSE(FillRectanglesDirect(g, Area()));
}

} // namespace
