#pragma once

#include <cstdint>

namespace juce {
class Image;
}

namespace Ondrel::JuceOndrelLib::StackBlur {

constexpr int kMinRadius = 2;
constexpr int kMaxRadius = 254;

// Multiplier and shift that turn a stack sum of radius r into an average:
// Multiplier(r) / 2^Shift(r) approximates 1 / (r + 1)^2.
std::uint32_t Multiplier(int radius);
int Shift(int radius);

// Blurs one 8-bit channel in place: a horizontal pass over every row, then a
// vertical pass over every column. The radius is clamped to 2..254; pixels
// beyond the ends of a line count as copies of the end pixels.
void BlurChannel(std::uint8_t* pixels, int width, int height, int lineStride, int pixelStride, int radius);

// The same over a single-channel image.
void BlurSingleChannelImage(juce::Image& image, int radius);

} // namespace Ondrel::JuceOndrelLib::StackBlur
