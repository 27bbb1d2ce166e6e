/*
 * Paints a slider's picture at the position held in mCurrent instead of the slider's own value.
 * Styles with a frame strip show one frame stretched over the bounds; faders without one show a
 * handle image that slides along the track.
 */
#include "FakeSlider.h"

#include "widgets/sliders/core/Slider.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

FakeSlider::FakeSlider(Slider* slider)
    : SmartComponent("Fake " + (slider != nullptr ? slider->getName().toStdString() : std::string())), mSlider(slider)
{
}

FakeSlider::~FakeSlider()
{
    mSlider = nullptr;
}

void FakeSlider::PaintContent(juce::Graphics& g)
{
    if (mSlider == nullptr)
        return;
    const int frames = mSlider->GetImageCount();
    const Slider::Style style = mSlider->GetStyle();
    const int w = getWidth();
    const int h = getHeight();
    const float v = mCurrent;
    const bool strip = style == Slider::kRotaryKnob ||
                       ((style == Slider::kVerticalFader || style == Slider::kHorizontalFader) && frames > 0);
    if (strip) {
        // Frames count from 1. With 64 frames, 0.5 gives 32 + 1 = 33, and 1.0 gives 64, clamped to
        // 63, so frame 64. A knob without frames asks for frame 1, which also keeps the clamp
        // range from being inverted.
        const int frame = frames <= 0 ? 1 : std::clamp(static_cast<int>(static_cast<float>(frames) * v), 0, frames - 1) + 1;
        const juce::Image& image = mSlider->GetImageFromStrip(Slider::kImageKey, frame);
        if (image.isValid())
            g.drawImage(image, 0, 0, w, h, 0, 0, image.getWidth(), image.getHeight());
        return;
    }
    if (style != Slider::kVerticalFader && style != Slider::kHorizontalFader)
        return;
    const juce::Image& image = mSlider->GetImage(Slider::kImageKey);
    if (!image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
        return;
    const int iw = image.getWidth();
    const int ih = image.getHeight();
    if (style == Slider::kVerticalFader) {
        // The handle fills the width and keeps its proportions: a 40 x 60 image in a 20 x 100
        // track becomes 30 high. At 0.25 its top is 70 * 0.75 = 52; position 1 is the top.
        const int extent = static_cast<int>(static_cast<float>(w) * static_cast<float>(ih) / static_cast<float>(iw));
        g.drawImage(image, 0, static_cast<int>(static_cast<float>(h - extent) * (1.0f - v)), w, extent, 0, 0, iw, ih);
    } else {
        const int extent = static_cast<int>(static_cast<float>(h) * static_cast<float>(iw) / static_cast<float>(ih));
        g.drawImage(image, static_cast<int>(static_cast<float>(w - extent) * v), 0, extent, h, 0, 0, iw, ih);
    }
}

} // namespace Ondrel::JuceOndrelLib
