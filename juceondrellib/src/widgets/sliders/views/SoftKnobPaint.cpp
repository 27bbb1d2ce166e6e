// The soft knob's drawing: the layer order, the arc painter through which
// every ring-shaped element is drawn, the ring shadows, the track and its outline.
#include "widgets/sliders/views/SoftKnob.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "MidiLearn/MidiAssignable.h"
#include "graphics/lookandfeel/ALookAndFeel.h"
#include "graphics/drawables/ColourGradientFill.h"
#include "graphics/drawables/GradientStops.h"
#include "graphics/effects/ShadowRendering.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr float kTwoPi = juce::MathConstants<float>::twoPi;

BaseLookAndFeel& LookAndFeel()
{
    return *CSingleton<ALookAndFeel>::GetInstance();
}

} // namespace

// An overlay colour with alpha 0 means that the disabled state has no tint of its own.
juce::Colour SoftKnob::WithDisabledOverlay(juce::Colour colour) const
{
    if (IsDisabledHere() && mDisableColour.getAlpha() != 0)
        return colour.overlaidWith(mDisableColour);
    return colour;
}

juce::Colour SoftKnob::GetMidiOverlayColour()
{
    if (IsMouseBlocked())
        return juce::Colour(kNoColour);
    return GetMidiAssignable(GetMainParamId()).GetOverlayColour();
}

// Glow sizes are given for a knob of the reference height: glow 8 at height 50 and reference 100
// becomes 4 pixels. Without a reference they are taken as pixels.
float SoftKnob::GlowPixels(float glow) const
{
    const int reference = GetReferenceHeight();
    return reference > 0 ? static_cast<float>(getHeight()) * glow / static_cast<float>(reference) : glow;
}

// Later layers cover earlier ones, so the order of the calls decides the look: image, range marks,
// centre parts, track, border, value arc and overlay.
void SoftKnob::PaintContent(juce::Graphics& g)
{
    const Geometry geometry = GetGeometry();
    const float t = geometry.ringThickness;
    PaintBackgroundImage(g);
    if (mMaxAngleColour.getAlpha() != 0) {
        // Two marks, each 0.016 of the range long, sit just inside its ends and reach outwards
        // from 1.15 R, clear of the ring.
        for (const float start : {0.0f, 0.984f})
            PaintArc(g, {mMaxAngleColour, true, false, start, 0.016f, 1.15f + 1.5f * t, 1.5f * t, 1.0f, 0.0f});
    }
    const bool hovered = IsShownHovered();
    const bool centreHover = hovered && !IsDisabledHere() && mHoverZone != HoverZone::Ring;
    const juce::Colour centreColour = hovered ? mCenterHoverColour : mCenterColour;
    // The centre and its shadow each have their own layer setting. This runs at three points of
    // the painting, and each part is drawn at the point that matches its setting; when both match,
    // the shadow goes first and stays beneath.
    const auto centreLayer = [&](CenterShadowPosition layer) {
        if (mCenterShadowPosition == layer)
            PaintCenterShadow(g, hovered);
        if (mCenterPosition == layer)
            PaintCenter(g, centreHover);
    };
    centreLayer(CenterShadowPosition::UnderEverything);
    PaintCenterOutlines(g, hovered, centreColour);
    centreLayer(CenterShadowPosition::OverOutlines);
    PaintRingBackground(g);

    if (IsBorderShown()) {
        // The border's hover colour can show on a disabled knob if mReactToMouseWhenDisabled is
        // set, but not while the pointer is on the centre. kNoColour means that there is no hover
        // colour.
        const bool borderHover = hovered && (!IsDisabledHere() || mReactToMouseWhenDisabled) &&
                                 mHoverZone != HoverZone::Center && mBorderHoverColour.getARGB() != kNoColour;
        const juce::Colour border = borderHover ? mBorderHoverColour : Border().GetColour();
        float width = Border().GetThickness();
        // A very thin border is raised to 0.1, while a width of exactly 0 stays 0.
        if (width > 0.0f && width < 0.1f)
            width = 0.1f;
        if (border.getAlpha() != 0)
            PaintArc(g, {border, false, true, 0.0f, 1.0f, 1.0f, t, width, 0.0f});
    }

    if (GetDisplayState() != 2) {
        const juce::Colour valueColour = hovered && mRingHoverColour.getARGB() != kNoColour
                                             ? mRingHoverColour
                                             : GetCurrentDrawable()->Foreground().GetColour();
        const float v = GetMainValue();
        ArcRequest arc{valueColour, true, true, 0.0f, v, 1.0f, t, 1.0f, mSpanGlow};
        // Bipolar wins over reverse drawing. At v 0.3 the bipolar arc starts at 0.5 with length
        // -0.2, and the reversed one starts at 1 with length -0.7. The negative length is kept
        // because PaintArc uses its sign to turn a fitted gradient round.
        if (mBipolar) {
            arc.start = 0.5f;
            arc.length = v - 0.5f;
        } else if (mReverseRingDrawing) {
            arc.start = 1.0f;
            arc.length = v - 1.0f;
        }
        // A null gradient makes PaintArc use the flat colour.
        arc.gradient = Foreground().IsGradientOn() ? &mRingGradient : nullptr;
        arc.gradientFit = mRingGradientFit;
        PaintArc(g, arc);
    }

    // MIDI, hover and disabled tints are blended in this order into one colour, so a single arc
    // over the ring is enough.
    juce::Colour overlay = GetMidiOverlayColour();
    if (hovered && !IsDisabledHere() &&
        (mHoverZone == HoverZone::None || (mHoverZone == HoverZone::Ring && mHoverColourOnRing))) {
        const std::optional<juce::Colour>& hover = GetHoverDrawable().Background().GetOwnColour();
        overlay = overlay.overlaidWith(hover.value_or(juce::Colour(kNoColour)));
    }
    overlay = WithDisabledOverlay(overlay);
    // With both the value and the track colour fully clear, the overlay is left out; otherwise it
    // would make an invisible ring show up.
    if (overlay.getAlpha() != 0 && (Foreground().GetColour().getAlpha() != 0 || Background().GetColour().getAlpha() != 0))
        PaintArc(g, {overlay, true, true, 0.0f, 1.0f, 1.0f, t, 1.0f, 0.0f});
    centreLayer(CenterShadowPosition::OverOutlinesRing);
}

void SoftKnob::PaintBackgroundImage(juce::Graphics& g)
{
    // The image is stretched to the component's bounds without keeping its proportions.
    const juce::Image& image = GetImage("bg-image");
    if (image.isValid())
        g.drawImage(image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight(), false);
}

// The outlines go first and the track covers their middle, leaving only the rims. With t 0.2 and o
// 0.02, the plain outlines cover 0.78 to 1.0 and 0.82 to 1.02, and the track 0.8 to 1.0. A
// translucent track lets them show through.
void SoftKnob::PaintRingBackground(juce::Graphics& g)
{
    const float t = GetGeometry().ringThickness;
    const float u = mSpanMax - mSpanMin;
    const float o = mRingOutlineThickness;
    const juce::Colour d = mRingOutlineColour;
    if (o > 0.0f && mRingOutline3D) {
        Gradient g3;
        g3.type = GradientType::Angular;
        // The gradient points from the centre to the bottom, so position 0 is at 6 o'clock, and an
        // angle becomes a position by angle / 2 pi + 0.5.
        g3.direction = {0.5f, 0.5f, 0.5f, 1.0f};
        const float a = ValueAngle(mSpanMin, true);
        const float z = ValueAngle(mSpanMax, true);
        const float p = a / kTwoPi + 0.5f;
        const float delta = (z - a) / kTwoPi;
        const juce::Colour clear = juce::Colours::transparentBlack;
        // The outline fades out at one and three quarters of the span and is full at its ends and
        // middle. For angles -2.4 to 2.4, p is 0.118 and delta 0.764, which puts the clear stops
        // at 0.309 and 0.691.
        g3.colourStops = {{0.0f, d},  {p, d}, {p + delta / 4.0f, clear}, {p + delta / 2.0f, d}, {p + 3.0f * delta / 4.0f, clear},
                          {z / kTwoPi + 0.5f, d}, {1.0f, d}};
        // The inner rim runs along the first three quarters of the span and the outer rim along
        // the last. Fitting is off because the stops already stand at their final angles. The
        // request holds only a pointer, so g3 must live until both arcs are painted.
        ArcRequest inner{d, true, true, mSpanMin, 0.75f * u, 1.0f, t + o, 1.0f, 0.0f, &g3, false};
        PaintArc(g, inner);
        ArcRequest outer{d, true, true, mSpanMin + 0.75f * u, 0.25f * u, 1.0f + o, t + o, 1.0f, 0.0f, &g3, false};
        PaintArc(g, outer);
    } else if (o > 0.0f) {
        PaintArc(g, {d, true, true, mSpanMin, u, 1.0f, t + o, 1.0f, 0.0f});
        PaintArc(g, {d, true, true, mSpanMin, u, 1.0f + o, t, 1.0f, 0.0f});
    }
    PaintArc(g, {Background().GetColour(), true, true, mSpanMin, u, 1.0f, t, 1.0f, 0.0f});
}

void SoftKnob::AddRingSegment(juce::Path& path, float x, float y, float width, float height, float fromAngle,
                              float toAngle, float innerProportion)
{
    path.addPieSegment(x, y, width, height, fromAngle, toAngle, innerProportion);
}

// Lays a gradient along the drawn arc: conic ones turn about the centre from
// the arc's start, the others run from its start to its end.
static ColourGradientFill FitGradient(ColourGradientFill fill, juce::Point<float> centre, juce::Point<float> from,
                                      juce::Point<float> to, float a0, float a1, bool backwards)
{
    // A conic gradient can't be turned round by swapping its points, so its stops are reversed
    // instead. That comes before they are squeezed into the arc's share of the turn, 0.5 for a
    // half circle, while they still span the whole range.
    if (fill.type == GradientType::Angular) {
        fill.colours.point1 = centre;
        fill.colours.point2 = from;
        if (backwards)
            ReverseColourStops(fill.colours);
        StretchColourStops(fill.colours, std::abs(a1 - a0) / kTwoPi);
    } else {
        fill.colours.point1 = backwards ? to : from;
        fill.colours.point2 = backwards ? from : to;
    }
    return fill;
}

// Radius factor and thickness are shares of the ring's outer radius. The arc is drawn as dots, as
// a stroke with round caps or as a ring segment, depending on the knob's settings.
void SoftKnob::PaintArc(juce::Graphics& g, const ArcRequest& arc)
{
    const float f = arc.radiusFactor;
    // The factor is a divisor further down, so it must be above 0. A clear colour stops the arc
    // even when it has a gradient.
    if (f <= 0.0f || arc.colour.getAlpha() == 0)
        return;
    // Turns a negative length into an ordered pair: start 1 and length -0.7 give 0.3 to 1.
    const float lo = arc.start + std::min(0.0f, arc.length);
    const float hi = lo + std::abs(arc.length);
    float a0 = ValueAngle(lo, arc.clamp);
    float a1 = ValueAngle(hi, arc.clamp);
    // An empty arc is dropped, except with dots: at value 0 the first dot still has to show.
    if (!mRingDiscrete && a0 == a1)
        return;
    const Geometry geometry = GetGeometry();
    const float t = arc.thickness;
    const float rf = geometry.half * geometry.radius * f;
    const bool fullCircle = IsFullCircle();
    // On a full circle the two ends of the range meet, so a wrapping arc simply runs on past the
    // end without clamping.
    if (mValueWrap && fullCircle) {
        a0 = ValueAngle(lo);
        a1 = ValueAngle(hi);
    }
    // Called again after each glow, so that the next fill doesn't depend on the colour the glow
    // drawing leaves in g.
    const auto setFill = [&] {
        if (arc.gradient == nullptr) {
            g.setColour(arc.colour);
            return;
        }
        const juce::Rectangle<float> area(0.0f, 0.0f, static_cast<float>(getWidth()), static_cast<float>(getHeight()));
        ColourGradientFill fill = arc.gradient->ToColourGradient(area, arc.colour);
        if (arc.gradientFit)
            fill = FitGradient(fill, {geometry.cx, geometry.cy}, PointAt(geometry, a0, rf), PointAt(geometry, a1, rf),
                               a0, a1, arc.length < 0.0f);
        SetGradientFill(g, fill, area);
    };
    setFill();

    if (mRingDiscrete) {
        const int count = mDiscreteCount != 0 ? mDiscreteCount
                                              : GetParameterController(GetMainParamId()).GetItemCount();
        // No usable count: no dots.
        if (count > 0 && hi >= 0.0f) {
            // Dots spread evenly from 0 to 1: five of them stand 0.25 apart. A single dot needs
            // its own case, as count - 1 would be 0.
            const float step = count == 1 ? 1.0f : 1.0f / static_cast<float>(count - 1);
            const int reference = GetReferenceHeight();
            const float diameter = reference > 0 ? static_cast<float>(getHeight()) * mDiscreteDotSize /
                                                       static_cast<float>(reference)
                                                 : mDiscreteDotSize;
            juce::Path dots;
            // Dots run from the first up to hi, and lo plays no part. The small tolerance keeps a
            // dot whose position lands just above hi through float rounding.
            for (int i = 0; i < count && static_cast<float>(i) * step <= hi + 1e-6f; ++i) {
                const juce::Point<float> p = PointAt(geometry, ValueAngle(static_cast<float>(i) * step), rf);
                dots.addEllipse(p.x - diameter / 2.0f, p.y - diameter / 2.0f, diameter, diameter);
            }
            g.fillPath(dots);
        }
    } else if (mRingRoundedCorners) {
        const float sw = rf * t;
        // The stroke needs the middle of the band. With f 1, t 0.2 and rf 40, the radius is 36 and
        // the width 8, so it covers 32 to 40. The round caps add half the width beyond each end.
        const float rc = (1.0f - 0.5f * t / f) * rf;
        juce::Path path;
        path.addCentredArc(geometry.cx, geometry.cy, rc, rc, 0.0f, a0, a1, true);
        const juce::PathStrokeType stroke(sw, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded);
        if (arc.glow > 0.0f) {
            LookAndFeel().StrokePathTypeWithGlow(g, path, arc.colour, stroke, GlowPixels(arc.glow) + sw);
            setFill();
        }
        g.strokePath(path, stroke);
        PaintArcShadows(g, arc, path, true, sw);
    } else {
        juce::Path path;
        // The inner edge is given as a share of the outer one: f 0.95 and t 0.1 give 0.895, which
        // puts it at 0.85 R.
        AddRingSegment(path, geometry.cx - rf, geometry.cy - rf, 2.0f * rf, 2.0f * rf, a0, a1, 1.0f - t / f);
        if (arc.fill) {
            if (arc.glow > 0.0f) {
                LookAndFeel().FillPathWithGlow(g, path, arc.colour, GlowPixels(arc.glow));
                setFill();
            }
            g.fillPath(path);
        } else {
            // Strokes the segment's whole outline, both curves and the straight ends; the ring's
            // border is drawn this way.
            const juce::PathStrokeType stroke(arc.strokeWidth, juce::PathStrokeType::mitered,
                                              juce::PathStrokeType::butt);
            if (arc.glow > 0.0f) {
                LookAndFeel().StrokePathTypeWithGlow(g, path, arc.colour, stroke, GlowPixels(arc.glow));
                setFill();
            }
            g.strokePath(path, stroke);
        }
        // The shadows need an open line that they can widen themselves, not the closed segment, so
        // the band's middle line is built separately here.
        const float middle = (1.0f - 0.5f * t / f) * rf;
        juce::Path centreLine;
        centreLine.addCentredArc(geometry.cx, geometry.cy, middle, middle, 0.0f, a0, a1, true);
        PaintArcShadows(g, arc, centreLine, false, rf * t);
    }

    // The part of a wrapping range beyond one end shows again at the other.
    if (mValueWrap && !fullCircle) {
        // For -0.1 to 0.1 the clamped arc shows 0 to 0.1 and the rest adds 0.9 to 1; for a high
        // end of 1.2 it adds 0 to 0.2. The rest has a flat colour and no glow. It falls back
        // inside the range when the overshoot is below 1, which ends the recursion.
        ArcRequest rest{arc.colour, true, true, 0.0f, 0.0f, f, t, 1.0f, 0.0f};
        if (lo < 0.0f) {
            rest.start = lo + 1.0f;
            rest.length = -lo;
            PaintArc(g, rest);
        } else if (hi > 1.0f) {
            rest.start = hi - 1.0f;
            rest.length = 1.0f - hi;
            PaintArc(g, rest);
        }
    }
}

void SoftKnob::PaintArcShadows(juce::Graphics& g, const ArcRequest& arc, const juce::Path& path, bool roundedCaps,
                               float width) const
{
    const juce::Colour foreground = Foreground().GetColour();
    // The arc's colour alone decides its kind: one equal to the foreground colour is foreground,
    // and any other counts as background, hover colours and overlays included.
    const auto admits = [&arc, foreground](RingShadowPosition position) {
        return position == RingShadowPosition::All ||
               (position == RingShadowPosition::Foreground && arc.colour == foreground) ||
               (position == RingShadowPosition::Background && arc.colour != foreground);
    };
    if (mRingInnerShadow.on && admits(mRingInnerShadowPosition))
        PaintRingShadow(g, mRingInnerShadow, path, roundedCaps, width);
    if (mRingDropShadow.on && admits(mRingDropShadowPosition))
        PaintRingShadow(g, mRingDropShadow, path, roundedCaps, width);
}

void SoftKnob::PaintRingShadow(juce::Graphics& g, const ShadowEffect& shadow, const juce::Path& path, bool roundedCaps,
                               float width) const
{
    const float scale = GetScale();
    // The scaled radius is cut to whole pixels, so 1.5 at scale 0.5 becomes 0 and the shadow is
    // left out. juce::DropShadow expects a radius above 0.
    const int radius = static_cast<int>(shadow.radius * scale);
    if (!shadow.on || shadow.colour.getAlpha() == 0 || radius <= 0)
        return;
    juce::Path shape;
    // Turns the middle line into the outline of the drawn band, with the same caps, so that the
    // shadow follows the visible shape.
    juce::PathStrokeType(width, juce::PathStrokeType::mitered,
                         roundedCaps ? juce::PathStrokeType::rounded : juce::PathStrokeType::butt)
        .createStrokedPath(shape, path);
    if (shape.isEmpty())
        return;
    const juce::Point<int> offset{static_cast<int>(static_cast<float>(shadow.offset.x) * scale),
                                  static_cast<int>(static_cast<float>(shadow.offset.y) * scale)};
    // Puts back the state of g afterwards, so clipping or colours set for the shadow don't reach
    // the next layer.
    juce::Graphics::ScopedSaveState state(g);
    drawShadowForPath(juce::DropShadow(shadow.colour, radius, offset), g, shape, shadow.inner);
}

} // namespace Ondrel::JuceOndrelLib
