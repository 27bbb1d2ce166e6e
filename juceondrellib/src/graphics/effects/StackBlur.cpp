/*
 * Blurs 8-bit pixels in place at a cost per pixel that does not grow with the radius: a triangular
 * window slides along each line, and running sums stand in for the full weighting.
 * BlurSingleChannelImage opens an image's pixels for BlurChannel, which runs BlurLine over the
 * rows and then, on their results, over the columns. Dividing by the total weight is a
 * multiplication and a shift taken from kTable, which is built at compile time.
 */
#include "StackBlur.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <array>

namespace Ondrel::JuceOndrelLib::StackBlur {
namespace {

// The shift is the smallest that puts the multiplier above 256, the
// multiplier 2^shift / (r + 1)^2 rounded up: the published Stack Blur tables
// follow this rule entry for entry.
struct Normaliser {
    std::uint32_t multiplier = 0;
    int shift = 0;
};

constexpr Normaliser MakeNormaliser(int radius)
{
    const std::uint64_t square = static_cast<std::uint64_t>(radius + 1) * static_cast<std::uint64_t>(radius + 1);
    int shift = 0;
    // Radius 2 has a total weight of 9: 2^11 = 2048 is not above 256 * 9 = 2304, so the shift is
    // 12 and the multiplier (4096 + 8) / 9 = 456. Rounding up keeps a flat line of 255 at 255; the
    // large power keeps results below 256, so they fit a byte.
    while ((std::uint64_t{1} << shift) <= 256 * square)
        ++shift;
    const std::uint64_t power = std::uint64_t{1} << shift;
    return {static_cast<std::uint32_t>((power + square - 1) / square), shift};
}

constexpr std::array<Normaliser, kMaxRadius + 1> MakeTable()
{
    std::array<Normaliser, kMaxRadius + 1> table{};
    for (int r = 0; r <= kMaxRadius; ++r)
        table[static_cast<std::size_t>(r)] = MakeNormaliser(r);
    return table;
}

constexpr auto kTable = MakeTable();

static_assert(kTable[2].multiplier == 456 && kTable[2].shift == 12);
static_assert(kTable[4].multiplier == 328 && kTable[4].shift == 13);
static_assert(kTable[16].multiplier == 454 && kTable[16].shift == 17);
static_assert(kTable[254].multiplier == 259 && kTable[254].shift == 24);

// One line of n pixels, element i at line[i * step].
void BlurLine(std::uint8_t* line, int n, std::ptrdiff_t step, int r, std::uint8_t* stack)
{
    const int div = 2 * r + 1;
    const std::uint64_t mul = kTable[static_cast<std::size_t>(r)].multiplier;
    const int shr = kTable[static_cast<std::size_t>(r)].shift;
    const auto at = [line, step](int i) -> std::uint8_t& { return line[static_cast<std::ptrdiff_t>(i) * step]; };

    const std::uint64_t first = at(0);
    // The weights rise from 1 to r + 1 at the centre and fall back to 1. sumOut covers the centre
    // and the r pixels before it, sumIn the r pixels after it.
    std::uint64_t sum = first * static_cast<std::uint64_t>((r + 1) * (r + 2) / 2);
    std::uint64_t sumOut = first * static_cast<std::uint64_t>(r + 1);
    std::uint64_t sumIn = 0;
    for (int i = 0; i <= r; ++i)
        stack[i] = static_cast<std::uint8_t>(first);
    for (int i = 1; i <= r; ++i) {
        const std::uint8_t q = at(std::min(i, n - 1));
        stack[r + i] = q;
        sum += static_cast<std::uint64_t>(q) * static_cast<std::uint64_t>(r + 1 - i);
        sumIn += q;
    }

    int sp = r;
    int xp = std::min(r, n - 1);
    for (int x = 0; x < n; ++x) {
        at(x) = static_cast<std::uint8_t>((sum * mul) >> shr);
        sum -= sumOut;
        // The slot r + 1 past the centre, wrapping round, holds the oldest pixel, which makes room
        // for the one entering.
        int k = sp + r + 1;
        if (k >= div)
            k -= div;
        sumOut -= stack[k];
        if (xp < n - 1)
            ++xp;
        // Reads stay ahead of the write at x until the last pixel, so no blurred value feeds a
        // later result.
        const std::uint8_t q = at(xp);
        stack[k] = q;
        sumIn += q;
        sum += sumIn;
        if (++sp >= div)
            sp = 0;
        sumOut += stack[sp];
        sumIn -= stack[sp];
    }
}

} // namespace

std::uint32_t Multiplier(int radius)
{
    return kTable[static_cast<std::size_t>(std::clamp(radius, 0, kMaxRadius))].multiplier;
}

int Shift(int radius)
{
    return kTable[static_cast<std::size_t>(std::clamp(radius, 0, kMaxRadius))].shift;
}

void BlurChannel(std::uint8_t* pixels, int width, int height, int lineStride, int pixelStride, int radius)
{
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;
    const int r = std::clamp(radius, kMinRadius, kMaxRadius);
    // BlurLine refills the entries it uses, so one buffer serves all lines.
    std::array<std::uint8_t, 2 * kMaxRadius + 1> stack{};
    for (int y = 0; y < height; ++y)
        BlurLine(pixels + static_cast<std::ptrdiff_t>(y) * lineStride, width, pixelStride, r, stack.data());
    for (int x = 0; x < width; ++x)
        BlurLine(pixels + static_cast<std::ptrdiff_t>(x) * pixelStride, height, lineStride, r, stack.data());
}

void BlurSingleChannelImage(juce::Image& image, int radius)
{
    if (!image.isValid())
        return;
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readWrite);
    // An ARGB image keeps its alpha byte at offset 3 of each pixel (little-endian).
    const int channelOffset = image.getFormat() == juce::Image::ARGB ? 3 : 0;
    BlurChannel(data.data + channelOffset, data.width, data.height, data.lineStride, data.pixelStride, radius);
}

} // namespace Ondrel::JuceOndrelLib::StackBlur
