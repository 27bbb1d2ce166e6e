#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

namespace Ondrel::JuceOndrelLib {

class Slider;

// A stand-in for a real strip knob: it paints the real knob's image at its
// own position, so that an animation can turn it without touching the real
// knob or its parameter. Named "Fake " + the real knob's name.
class FakeSlider : public DeclarativeUI::SmartComponent {
public:
    explicit FakeSlider(Slider* slider);
    ~FakeSlider() override;

    // The frame of the real knob's strip for mCurrent (or its handle image placed along the track).
    void PaintContent(juce::Graphics& g) override;

    Slider* GetSlider() const { return mSlider; }
    // The real knob went away.
    void Forget() { mSlider = nullptr; }

    // Normalised positions.
    float mTarget = 0.0f;
    float mStart = 1.0f;
    float mCurrent = 1.0f;

private:
    Slider* mSlider; // not owned
};

} // namespace Ondrel::JuceOndrelLib
