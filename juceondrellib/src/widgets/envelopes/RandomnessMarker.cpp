/*
 * Draws up to two pairs of wedges around the component's centre, sized by two fractions of its own
 * bounds. The setters store a change and ask for a repaint; painting then derives all the geometry
 * from the current size, so nothing needs rebuilding after a resize. The fields are public, and
 * writing one directly doesn't trigger a repaint.
 */
#include "widgets/envelopes/RandomnessMarker.h"

namespace Ondrel::JuceOndrelLib {

RandomnessMarker::RandomnessMarker(const std::string& name, int index) : SmartComponent(name), mIndex(index)
{
    // Starts empty and paints nothing visible until it is given a size; CentreOn moves it but
    // never sizes it.
    setBounds(0, 0, 0, 0);
    // Clicks pass through to whatever lies beneath, for this component and its children.
    setInterceptsMouseClicks(false, false);
}

void RandomnessMarker::SetAmounts(float horizontal, float vertical)
{
    if (horizontal == mHorizontalAmount && vertical == mVerticalAmount)
        return;
    mHorizontalAmount = horizontal;
    mVerticalAmount = vertical;
    repaint();
}

void RandomnessMarker::SetHighlighted(bool highlighted)
{
    if (highlighted == mHighlighted)
        return;
    mHighlighted = highlighted;
    repaint();
}

void RandomnessMarker::PaintContent(juce::Graphics& g)
{
    if (mHorizontalAmount == 0.0f && mVerticalAmount == 0.0f)
        return;
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float r = static_cast<float>(mMarkerSize) / 2.0f;
    const juce::Point<float> centre(w / 2.0f, h / 2.0f);
    const juce::Colour inner = mColour.withAlpha(static_cast<juce::uint8>(juce::roundToInt(255.0f * (mHighlighted ? 0.5f : 0.3f))));
    const juce::Colour outer = mColour.withAlpha(static_cast<juce::uint8>(0));
    // JUCE measures arc angles clockwise from twelve o'clock, so -45 to 45 degrees is the top of
    // the circle and -135 to -45 its left side.
    constexpr float kQuarter = juce::MathConstants<float>::pi / 4.0f;

    // One wedge from its tip to an arc around the centre, filled, then its mirror image.
    const auto wedge = [&](juce::Point<float> tip, float from, float to, const juce::AffineTransform& mirror) {
        juce::Path path;
        path.startNewSubPath(tip);
        path.addCentredArc(centre.x, centre.y, r, r, 0.0f, from, to, false);
        path.closeSubPath();
        // The radial gradient is centred on the marker and is fully transparent at the tip's
        // distance, so it suits the mirrored wedge as well.
        g.setGradientFill(juce::ColourGradient(inner, centre, outer, tip, true));
        g.fillPath(path);
        g.fillPath(path, mirror);
    };
    // Drawn only if the tip lies outside the central circle. With height 100, amount 0.6 and
    // marker size 20, the range of 60 exceeds 20 and the tips sit at y = 20 and y = 80.
    if (mVerticalAmount * h > static_cast<float>(mMarkerSize))
        wedge({w / 2.0f, (h - mVerticalAmount * h) / 2.0f}, -kQuarter, kQuarter,
              juce::AffineTransform::verticalFlip(h));
    if (mHorizontalAmount * w > static_cast<float>(mMarkerSize))
        wedge({(w - mHorizontalAmount * w) / 2.0f, h / 2.0f}, -3.0f * kQuarter, -kQuarter,
              juce::AffineTransform::rotation(juce::MathConstants<float>::pi, centre.x, centre.y));
}

} // namespace Ondrel::JuceOndrelLib
