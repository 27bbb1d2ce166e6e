#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Ondrel::JuceOndrelLib {

// What an "opengl_knob" node says beyond the strip slider's record.
struct SOpenGLSliderAttribute {
    // The value arc's outer band, the dots and the pointer; transparent when not given.
    juce::Colour mDiscColour{0x00000000u};
    // The value arc starts at the centre of the range.
    bool mBipolar = false;
};

} // namespace Ondrel::JuceOndrelLib
