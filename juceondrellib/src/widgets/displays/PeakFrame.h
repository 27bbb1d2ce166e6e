#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Ondrel::JuceOndrelLib {

// One frame of a peak image strip laid along a meter: drawn whole into the
// band that starts at offset and is size long, both fractions of the meter's length.
struct PeakFrame {
    juce::Image image;
    float offset = 0.0f;
    float size = 0.0f;
};

} // namespace Ondrel::JuceOndrelLib
