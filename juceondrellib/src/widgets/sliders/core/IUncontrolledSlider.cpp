/*
 * Turns vertical mouse movement into value changes and paints the result as a plain filled bar. A
 * press reads the subclass's value as the base of the drag, later drag events add to that base,
 * and the release ends the drag and reads the value again.
 */
#include "IUncontrolledSlider.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {
// The share of the range one pixel of vertical movement is worth (up raises).
constexpr float kValuePerPixel = -0.01f;
} // namespace

IUncontrolledSlider::IUncontrolledSlider(const std::string& name) : SmartComponent(name) {}

void IUncontrolledSlider::mouseDown(const juce::MouseEvent& e)
{
    mDragging = true;
    mDragValue = GetValue();
    mLastScreenY = e.getScreenY();
}

void IUncontrolledSlider::mouseDrag(const juce::MouseEvent& e)
{
    if (!mDragging)
        return;
    const int y = e.getScreenY();
    // Movement counts from the previous event: 10 pixels up gives dy = -10 and adds 0.1. Travel
    // past an end is dropped by the clamp, so turning back moves the bar at once.
    const int dy = y - mLastScreenY;
    mLastScreenY = y;
    // The clamped value is the next step's base, whatever the subclass made of it.
    const float value = std::clamp(mDragValue + static_cast<float>(dy) * kValuePerPixel, mBipolar ? -1.0f : 0.0f, 1.0f);
    SetValue(value);
    mDragValue = value;
    RepaintWholePaintingArea();
}

void IUncontrolledSlider::mouseUp(const juce::MouseEvent& /*e*/)
{
    mDragging = false;
    mDragValue = GetValue();
}

void IUncontrolledSlider::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const float v = GetValue();
    const float a = std::abs(v);
    // With h = 100 a bipolar vertical bar runs from 25 to 50 for v = 0.5 and from 50 to 75 for v =
    // -0.5.
    juce::Rectangle<float> bar;
    if (mOrientation != 0)
        bar = mBipolar ? juce::Rectangle<float>{0.0f, h / 2.0f - (v > 0.0f ? a * h / 2.0f : 0.0f), w, a * h / 2.0f}
                       : juce::Rectangle<float>{0.0f, h - a * h, w, a * h};
    else
        bar = mBipolar ? juce::Rectangle<float>{w / 2.0f - (v <= 0.0f ? a * w / 2.0f : 0.0f), 0.0f, a * w / 2.0f, h}
                       : juce::Rectangle<float>{0.0f, 0.0f, a * w, h};
    g.setColour(mFillColour);
    g.fillRoundedRectangle(bar, 0.0f);
    PaintStroke(g);
    PaintText(g);
}

} // namespace Ondrel::JuceOndrelLib
