#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// A bar slider bound to no parameter: the subclass owns the value
// (GetValue, SetValue), the base turns vertical drags into value changes (one
// hundredth of the range per pixel, up raises) and paints the bar. No gesture
// is sent anywhere; the subclass decides what a change means. Message thread only.
class IUncontrolledSlider : public DeclarativeUI::SmartComponent {
public:
    explicit IUncontrolledSlider(const std::string& name);

    // Replace SmartComponent's handlers: no listener or signal hears them.
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void PaintContent(juce::Graphics& g) override;

    virtual float GetValue() = 0;
    virtual void SetValue(float value) = 0;

    // A value store for the subclasses; the base never reads it.
    float mValue = 0.0f;
    // -1..1, the bar growing from the centre.
    bool mBipolar = false;
    // 0: fills from the left (or the vertical centre line); otherwise from the bottom.
    int mOrientation = 0;
    juce::Colour mFillColour{0xFF00FFFFu};

private:
    bool mDragging = false;
    float mDragValue = -1.0f;
    int mLastScreenY = 0;
};

} // namespace Ondrel::JuceOndrelLib
