#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Ondrel::JuceOndrelLib {

// Reader of ".astr" image strip files: "ASTR", 4 unused bytes, then frame
// count, frame width and frame height, then one absolute file offset per
// frame (all unsigned 32-bit little-endian); each frame is a complete PNG,
// JPEG or GIF image at its offset.
class ImageStripFile {
public:
    static constexpr int kHeaderSize = 20;

    // Decodes frame index (1-based) of the file; the null image on any
    // failure, logged in "gui" except for a file that is no strip.
    static juce::Image ReadFrame(const std::string& path, unsigned index);
};

} // namespace Ondrel::JuceOndrelLib
