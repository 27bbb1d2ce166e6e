#pragma once

#include "widgets/sliders/SliderFeature.h"

namespace juce {
class MouseEvent;
}

namespace Ondrel::JuceOndrelLib {

// The feature mix-in that draws a fader thumb.
// TEMPORARY: only its drag sensitivity; the thumb's drawing, attributes,
// attribute-map entries, hit box, popup position and mouse hook come with the
// slider features.
class WithFader : public SliderFeature {
public:
    // A discrete parameter on a vertical fader moves by half its range over the
    // fader's height; otherwise (a popup-menu click, a continuous parameter, a
    // horizontal or mouse-following slider) no opinion.
    float GetDragSensitivity(const juce::MouseEvent& e, int id);
};

} // namespace Ondrel::JuceOndrelLib
