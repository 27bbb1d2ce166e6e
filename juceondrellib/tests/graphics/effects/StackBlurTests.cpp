/*
 * Checks a stack blur on small one-byte planes: its multiplier and shift pairs, the spread of a
 * single bright pixel, the clamping of the radius, and flat or very short lines. Plane owns the
 * pixels and blurs them in place, so a test that needs the unblurred data must copy the plane
 * first.
 */
#include "graphics/effects/StackBlur.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

using namespace Ondrel::JuceOndrelLib;

namespace {

struct Plane {
    int width;
    int height;
    std::vector<std::uint8_t> pixels;

    Plane(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), 0) {}
    std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    void Blur(int radius) { StackBlur::BlurChannel(pixels.data(), width, height, width, 1, radius); }
    long Total() const { return std::accumulate(pixels.begin(), pixels.end(), 0L); }
};

} // namespace

TEST(StackBlur, NormalisersMatchThePublishedTableEntries)
{
    // Multiplier over two to the shift approximates one over (radius + 1) squared, the sum of the
    // triangular weights: radius 2 gives 456 / 4096 = 0.1113 against 1 / 9.
    const struct {
        int radius;
        std::uint32_t multiplier;
        int shift;
    } entries[] = {{1, 512, 11}, {2, 456, 12}, {3, 512, 13}, {4, 328, 13}, {9, 328, 15}, {16, 454, 17},
                   {22, 496, 18}, {254, 259, 24}};
    for (const auto& e : entries) {
        EXPECT_EQ(StackBlur::Multiplier(e.radius), e.multiplier) << e.radius;
        EXPECT_EQ(StackBlur::Shift(e.radius), e.shift) << e.radius;
    }
}

TEST(StackBlur, SinglePixelSpreadsSymmetricallyAndKeepsItsWeightUpToRounding)
{
    for (const int radius : {2, 5, 16}) {
        // The centre is radius + 4 pixels from each edge, so the reads below, which go to radius +
        // 2, stay inside the plane.
        const int size = 2 * radius + 9;
        const int c = size / 2;
        Plane plane(size, size);
        plane.at(c, c) = 255;
        plane.Blur(radius);

        const int footprint = 2 * radius + 1;
        for (int dy = -radius - 2; dy <= radius + 2; ++dy) {
            for (int dx = -radius - 2; dx <= radius + 2; ++dx) {
                const int value = plane.at(c + dx, c + dy);
                EXPECT_EQ(value, plane.at(c - dx, c + dy)) << radius << " " << dx << "," << dy;
                EXPECT_EQ(value, plane.at(c + dx, c - dy)) << radius << " " << dx << "," << dy;
                EXPECT_EQ(value, plane.at(c + dy, c + dx)) << radius << " " << dx << "," << dy;
                if (std::abs(dx) > radius || std::abs(dy) > radius) {
                    EXPECT_EQ(value, 0) << radius << " " << dx << "," << dy;
                }
            }
        }
        // Each pass rounds every written pixel down: less than one unit lost
        // per pixel of the footprint of that pass.
        const long lossBound = footprint + static_cast<long>(footprint) * footprint;
        EXPECT_LE(plane.Total(), 255);
        EXPECT_LT(255 - plane.Total(), lossBound) << radius;
        if (radius == 2) {
            // The first pass turns 255 into 28, 56, 85, 56, 28; the second turns those into
            // columns summing to 27, 54, 82, 54, 27, which makes 244.
            EXPECT_EQ(plane.Total(), 244);
        }
    }
}

TEST(StackBlur, RadiusIsClampedToTwoAndTwoHundredFiftyFour)
{
    std::mt19937 random(7);
    Plane source(300, 40);
    for (auto& p : source.pixels)
        p = static_cast<std::uint8_t>(random() & 0xff);

    const auto blurred = [&source](int radius) {
        // Blur overwrites its pixels, so each radius starts from a copy of the same source.
        Plane copy = source;
        copy.Blur(radius);
        return copy.pixels;
    };
    EXPECT_EQ(blurred(1), blurred(2));
    EXPECT_EQ(blurred(-3), blurred(2));
    EXPECT_EQ(blurred(300), blurred(254));
    EXPECT_NE(blurred(3), blurred(2));
}

TEST(StackBlur, FlatLinesStayFlatAndShortLinesWork)
{
    Plane flat(7, 3);
    std::fill(flat.pixels.begin(), flat.pixels.end(), 200);
    // Radius 4 exceeds the height of 3, so the window passes both ends of every column.
    flat.Blur(4);
    for (const auto p : flat.pixels)
        EXPECT_NEAR(p, 200, 1);

    Plane single(1, 1);
    single.at(0, 0) = 90;
    single.Blur(10);
    EXPECT_NEAR(single.at(0, 0), 90, 1);
}
