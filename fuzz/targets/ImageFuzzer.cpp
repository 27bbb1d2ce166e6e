// The decoder of the images GUI files name, on any bytes: an image is
// decoded within its bounds or refused.
#include "images/BoundedImageDecoder.h"
#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

using Ondrel::JuceOndrelLib::BoundedImageDecoder;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    const juce::Image image = BoundedImageDecoder::Decode(data, size, error);
    if (image.isValid() && (image.getWidth() > BoundedImageDecoder::kMaxSide ||
                            image.getHeight() > BoundedImageDecoder::kMaxSide))
        __builtin_trap();
    return 0;
}
