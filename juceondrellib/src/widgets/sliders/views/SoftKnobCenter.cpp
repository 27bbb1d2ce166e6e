// The soft knob's centre: the disc with its noise and outlines, its shadow,
// the centre text and the value indicator.
#include "widgets/sliders/views/SoftKnob.h"

#include "graphics/drawables/ColourGradientFill.h"
#include "graphics/effects/ShadowRendering.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

// Paints the middle of the knob in separate layers that share one size: the disc radius in pixels
// is half times centerSize times radius, taken from GetGeometry, so hover changes reach the disc,
// outlines and shadow together. PaintCenter fills the disc, adds noise and the innermost outline,
// then hands over to the text and the value indicator. The two wider outlines and the shadow are
// separate entry points, so they can be placed on other layers than the disc. Nothing here changes
// the knob's own fields; hover arrives as an argument or through the geometry.
constexpr float kPi = juce::MathConstants<float>::pi;

// Compares all four channels with transparent white, so another fully transparent colour, such as
// transparent black, counts as set.
bool IsUnset(juce::Colour colour)
{
    return colour.getARGB() == 0x00FFFFFFu;
}

// Shrinks each channel's distance to 255 by the factor e and keeps alpha. With e in 0..1 the
// result stays within a byte: 1 changes nothing, 0 gives white.
juce::Colour Lightened(juce::Colour base, float e)
{
    const auto channel = [e](juce::uint8 x) {
        return static_cast<juce::uint8>(255.0f - (255.0f - static_cast<float>(x)) * e);
    };
    return juce::Colour(channel(base.getRed()), channel(base.getGreen()), channel(base.getBlue()), base.getAlpha());
}

// Counterpart of Lightened: scales each channel towards 0, so e = 0 gives black.
juce::Colour Darkened(juce::Colour base, float e)
{
    const auto channel = [e](juce::uint8 x) { return static_cast<juce::uint8>(static_cast<float>(x) * e); };
    return juce::Colour(channel(base.getRed()), channel(base.getGreen()), channel(base.getBlue()), base.getAlpha());
}

} // namespace

void SoftKnob::PaintCenter(juce::Graphics& g, bool centreHover)
{
    const juce::Colour overlay = GetMidiOverlayColour();
    const juce::Colour own = centreHover ? mCenterHoverColour : mCenterColour;
    const bool gradientShows = mCenterGradientOn &&
                               std::any_of(mCenterGradient.colourStops.begin(), mCenterGradient.colourStops.end(),
                                           [](const ColourStop& stop) { return stop.colour.getAlpha() != 0; });
    // The MIDI overlay alone does not bring up a disc. With a transparent colour and no visible
    // gradient stop, the noise and innermost outline are skipped too, while the text and value
    // indicator below are still painted.
    if (own.getAlpha() != 0 || gradientShows) {
        const juce::Colour disc = WithDisabledOverlay(own.getAlpha() != 0 ? own.overlaidWith(overlay) : overlay);
        const Geometry geometry = GetGeometry();
        const float c = geometry.half * geometry.centerSize * geometry.radius;
        const juce::Rectangle<float> bounds(geometry.cx - c, geometry.cy - c, 2.0f * c, 2.0f * c);
        juce::Path circle;
        circle.addEllipse(bounds);
        if (mCenterGradientOn)
            SetGradientFill(g, mCenterGradient.ToColourGradient(bounds, disc), bounds);
        else
            g.setColour(disc);
        g.fillPath(circle);

        const juce::Image& noise = GetImage("center-noise-texture");
        if (mCenterNoise && noise.isValid()) {
            juce::Graphics::ScopedSaveState state(g);
            g.reduceClipRegion(circle);
            g.setOpacity(mCenterNoiseAlpha);
            // The edges are rounded, not the size, so the image covers whole pixels; the circular
            // clip trims its corners.
            const int x0 = static_cast<int>(std::nearbyint(bounds.getX()));
            const int y0 = static_cast<int>(std::nearbyint(bounds.getY()));
            const int x1 = static_cast<int>(std::nearbyint(bounds.getRight()));
            const int y1 = static_cast<int>(std::nearbyint(bounds.getBottom()));
            // A texture larger than the disc is cropped from its top left corner without scaling,
            // a smaller one is stretched: on an 80 pixel disc, a 200 pixel texture gives its first
            // 80 pixels, a 50 pixel one is enlarged to 80.
            g.drawImage(noise, x0, y0, x1 - x0, y1 - y0, 0, 0, std::min(noise.getWidth(), x1 - x0),
                        std::min(noise.getHeight(), y1 - y0));
            g.setOpacity(1.0f);
        }
        if (mOutline.width > 0.0f)
            PaintCenterOutline(g, mOutline, mOutline.width, disc, centreHover);
    }
    PaintCenterText(g);
    PaintCenterValue(g, overlay);
}

// Strokes along the disc's edge, half the width inside and half outside. The base colour matters
// only for gradients with unset end colours, and hover only for flat outlines.
void SoftKnob::PaintCenterOutline(juce::Graphics& g, const CenterOutline& outline, float width, juce::Colour base,
                                  bool hover)
{
    const Geometry geometry = GetGeometry();
    const float c = geometry.half * geometry.centerSize * geometry.radius;
    if (outline.gradient) {
        // A contrast of 0.1 gives e = 0.909, turning a channel of 100 into 114 on the light side
        // and 90 on the dark side.
        const float e = 1.0f / (outline.contrast + 1.0f);
        const juce::Colour start = IsUnset(outline.startColour) ? Lightened(base, e) : outline.startColour;
        const juce::Colour end = IsUnset(outline.endColour) ? Darkened(base, e) : outline.endColour;
        const float value = outline.followValue ? GetMainValue() : 0.5f;
        // The start colour lies in this direction and the end colour opposite. A gradientAngle of
        // 0.5 turns the pair a quarter clockwise.
        const float direction = outline.gradientAngle * kPi + ValueAngle(value, true);
        g.setGradientFill(juce::ColourGradient(end, PointAt(geometry, direction + kPi, c), start,
                                               PointAt(geometry, direction, c), false));
    } else {
        g.setColour(hover ? outline.hoverColour : outline.colour);
    }
    g.drawEllipse(geometry.cx - c, geometry.cy - c, 2.0f * c, 2.0f * c, width * c);
}

void SoftKnob::PaintCenterOutlines(juce::Graphics& g, bool hovered, juce::Colour centreColour)
{
    // Widths add up and the widest stroke goes first, so each narrower one covers its middle and
    // leaves a band visible. With all three widths at 0.1, this stroke is 0.3 of the disc radius
    // wide and the next 0.2.
    if (mExtraOutline.width > 0.0f)
        PaintCenterOutline(g, mExtraOutline, mExtraOutline.width + mOuterOutline.width + mOutline.width, centreColour,
                           hovered);
    if (mOuterOutline.width > 0.0f)
        PaintCenterOutline(g, mOuterOutline, mOuterOutline.width + mOutline.width, centreColour, hovered);
}

void SoftKnob::PaintCenterShadow(juce::Graphics& g, bool hovered)
{
    if (!mCenterShadow && !(hovered && mCenterHoverShadow))
        return;
    const Geometry geometry = GetGeometry();
    const float c = geometry.half * geometry.centerSize * geometry.radius;
    juce::Path circle;
    circle.addEllipse(geometry.cx - c, geometry.cy - c, 2.0f * c, 2.0f * c);
    const float scale = GetScale();
    const int ox = static_cast<int>(std::lround(mShadowOffsetX * scale));
    const int oy = static_cast<int>(std::lround(mShadowOffsetY * scale));
    // Without an explicit size the blur follows the mean offset, at least 1: offsets of 4 and 4
    // give 4, while 4 and -4 cancel out and give 1.
    int radius = 1;
    if (mCenterShadowSize > 0.0f)
        radius = static_cast<int>(mCenterShadowSize * scale);
    else if ((ox + oy) / 2 >= 2)
        radius = (ox + oy) / 2;
    // An explicit size can truncate to 0, for example 0.5 at scale 1, and juce::DropShadow needs a
    // positive radius.
    if (radius <= 0 || circle.isEmpty())
        return;
    juce::Graphics::ScopedSaveState state(g);
    drawShadowForPath(juce::DropShadow(hovered ? mShadowHoverColour : mShadowColour, radius, {ox, oy}), g, circle,
                      false);
}

void SoftKnob::PaintCenterText(juce::Graphics& g)
{
    if (!mTextDisplay)
        return;
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    // A negative text size makes the font as tall as the widget is wide.
    const float size = mTextSize >= 0.0f ? mTextSize * GetScale() : width;
    juce::Graphics::ScopedSaveState state(g);
    g.setFont(mTextFont.withHeight(size));
    g.setColour(mTextColour);
    std::string text = mCenterText;
    if (mTextDisplayValue)
        text = GetDisplayText(GetMainParamId(), mTextValueDisplayMapping, false, 1);
    // Turns the text about the widget's middle; the transform must be in place before drawText,
    // and the saved state undoes it afterwards.
    if (mTextAutoRotate)
        g.addTransform(juce::AffineTransform::rotation(ValueAngle(GetMainValue(), true), width * 0.5f, height * 0.5f));
    g.drawText(juce::String(text), juce::Rectangle<float>(0.0f, (height - size) * 0.5f, width, size),
               juce::Justification::centred, false);
}

// Draws either an icon or a needle at the value's angle. An unset mCenterValueColour turns off
// both, even though the icon is drawn in mIconColour.
void SoftKnob::PaintCenterValue(juce::Graphics& g, juce::Colour overlay)
{
    if (IsUnset(mCenterValueColour))
        return;
    const Geometry geometry = GetGeometry();
    const float v = GetMainValue();
    // Reaches 5 percent past the disc's edge; the needle's length and thickness and the icon's
    // distance are fractions of this radius.
    const float rv = geometry.centerSize * 1.05f * geometry.half * geometry.radius;
    const float a = ValueAngle(v);
    if (mDisplayAsIcon) {
        const float size = mIconSize >= 0.0f ? mIconSize * GetScale() : static_cast<float>(getWidth());
        const juce::Point<float> p = PointAt(geometry, a, rv * mIconPosition);
        juce::Graphics::ScopedSaveState state(g);
        g.setFont(mIconFont.withHeight(size));
        g.setColour(mIconColour);
        // Rotates about the icon's own centre, so it keeps its place on the circle while its top
        // points outwards.
        g.addTransform(juce::AffineTransform::rotation(a, p.x, p.y));
        g.drawText(juce::String::fromUTF8(mIconText.c_str()),
                   juce::Rectangle<float>(p.x - size / 2.0f, p.y - size / 2.0f, size, size),
                   juce::Justification::centred, false);
        return;
    }
    // The plain colour sits at 0.5 and blends towards either end: 0.75 is halfway to the max
    // colour, 0.25 halfway to the min colour.
    juce::Colour colour = v >= 0.5f ? mCenterValueColour.interpolatedWith(mCenterValueMaxColour, 2.0f * v - 1.0f)
                                    : mCenterValueColour.interpolatedWith(mCenterValueMinColour, 1.0f - 2.0f * v);
    colour = WithDisabledOverlay(colour.overlaidWith(overlay));
    juce::Path line;
    // Start is measured inwards from the outer end: a start of 0 and a width of 0.6 run the needle
    // from rv to 0.4 rv.
    line.startNewSubPath(PointAt(geometry, a, (1.0f - mCenterValueStart) * rv));
    line.lineTo(PointAt(geometry, a, (1.0f - mCenterValueStart - mCenterValueWidth) * rv));
    g.setColour(colour);
    g.strokePath(line, juce::PathStrokeType(mCenterValueThickness * rv, juce::PathStrokeType::mitered,
                                            mRoundedCenterValue ? juce::PathStrokeType::rounded
                                                                : juce::PathStrokeType::butt));
    if (mCenterValueDropShadow.on)
        PaintRingShadow(g, mCenterValueDropShadow, line, mRoundedCenterValue, rv * mCenterValueThickness);
}

} // namespace Ondrel::JuceOndrelLib
