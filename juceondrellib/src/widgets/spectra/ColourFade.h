#pragma once

#include "Utils/Easing.h"

#include <juce_graphics/juce_graphics.h>

namespace Ondrel::JuceOndrelLib {

// A colour that eases from one value to another over a number of drawn
// frames: each Advance is one frame. Step -1: no fade running, and
// `current` is what is drawn.
struct ColourFade {
    juce::Colour from{0u};
    juce::Colour current{0u};
    juce::Colour to{0u};
    int stepCount = 1;
    int step = -1;
    Easing::EasingType easing = Easing::Linear;

    bool IsRunning() const { return step >= 0; }
    // Starts again from what is shown now towards target (unchanged target: the running fade goes on).
    void RestartTowards(juce::Colour target);
    // Shows colour at once, no fade.
    void Settle(juce::Colour colour);
    // One frame: current moves by the eased fraction; after step count + 1 frames it is `to` and the fade ends.
    void Advance();
};

} // namespace Ondrel::JuceOndrelLib
