#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace Ondrel::JuceOndrelLib {

// Decodes the images the GUI files name (PNG and JPEG; other formats are
// refused). They come from outside: the dimensions are read from the header
// and bounded before any pixel is decoded, and both formats are decoded
// through their libraries with error handlers that leave them properly
// (truncated data, bad CRCs and empty images are refused, never followed).
// A refused image is an invalid juce::Image with the reason in `error`;
// callers treat it like a missing one.
class BoundedImageDecoder {
public:
    static constexpr int kMaxSide = 8192;
    static constexpr int64_t kMaxDecodedBytes = int64_t{64} << 20;
    static constexpr int64_t kMaxFileBytes = int64_t{64} << 20;

    static juce::Image Decode(const void* data, size_t size, std::string& error);
    // Reads the stream (up to kMaxFileBytes) from its current position.
    static juce::Image Decode(juce::InputStream& stream, std::string& error);
    static juce::Image DecodeFile(const juce::File& file, std::string& error);
};

} // namespace Ondrel::JuceOndrelLib
