#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Ondrel::JuceOndrelLib {

// The two pointer operations of a zoom drag: unbounded movement (pointer
// hidden, no screen edge) and putting the pointer back on the screen. On X11
// JUCE warps the real pointer; tests replace the operations and record them.
class PointerControl {
public:
    struct Operations {
        std::function<void(juce::MouseInputSource, bool)> setUnbounded;
        std::function<void(juce::MouseInputSource, juce::Point<float>)> setScreenPosition;
    };

    static void SetUnboundedMovement(juce::MouseInputSource source, bool on);
    // Logical pixels; the input source scales them to the desktop.
    static void SetScreenPosition(juce::MouseInputSource source, juce::Point<float> position);
    // Replaces the operations (empty ones restore JUCE's); returns the previous ones.
    static Operations Replace(Operations operations);
};

} // namespace Ondrel::JuceOndrelLib
