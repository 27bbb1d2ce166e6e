#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib {

// The look and feel a component may own, told the GUI scale on every layout.
// TEMPORARY: only keeps the scale; the look and feel read from GUI XML (fonts
// and metrics by scale) replaces it.
class ALookAndFeel : public juce::LookAndFeel_V4 {
public:
    void SetScale(float scale) { mScale = scale; }
    float GetScale() const { return mScale; }

private:
    float mScale = 1.0f;
};

} // namespace Ondrel::JuceOndrelLib
