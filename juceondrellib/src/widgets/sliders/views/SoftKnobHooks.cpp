// What features draw on the soft knob: modulation spans, highlighted
// regions, value markers and trails, and the areas their repaints cover.
#include "widgets/sliders/views/SoftKnob.h"

#include "graphics/lookandfeel/ALookAndFeel.h"
#include "graphics/drawables/ColourGradientFill.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr float kPi = juce::MathConstants<float>::pi;
constexpr float kTwoPi = juce::MathConstants<float>::twoPi;
// The gap on each side of the centre of a mirrored span, in value units.
constexpr float kMirrorGap = 0.0125f;

// The product is rounded and clamped to 0..255 before the cast, because a factor above 1 would
// otherwise give a value that juce::uint8 can't hold. Alpha 255 with factor 0.5 gives 127.5,
// rounded to 128.
juce::Colour ScaledAlpha(juce::Colour colour, float factor)
{
    const float alpha = std::round(static_cast<float>(colour.getAlpha()) * factor);
    return colour.withAlpha(static_cast<juce::uint8>(std::clamp(alpha, 0.0f, 255.0f)));
}

// Takes a double because INT_MAX has no exact float form: it would round up to 2147483648, and
// casting that to int is undefined.
int ClampToInt(double value)
{
    return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Left and top floored, right and bottom raised.
juce::Rectangle<int> Outwards(const juce::Rectangle<float>& r)
{
    // A rectangle from 3.2 to 7.1 becomes 3 to 8, so partly covered pixels at the edges are
    // repainted too.
    const int left = ClampToInt(std::floor(r.getX()));
    const int top = ClampToInt(std::floor(r.getY()));
    return juce::Rectangle<int>::leftTopRightBottom(left, top, ClampToInt(std::ceil(r.getRight())),
                                                    ClampToInt(std::ceil(r.getBottom())));
}

} // namespace

// Start and length are in value units, and length may be negative for a span running towards lower
// values. A mirrored span is drawn twice, once on each side of start, with the second arc at
// mBipolarSideOpacity.
void SoftKnob::DrawValueSpan(juce::Graphics& g, juce::Colour a, juce::Colour b, bool mirrored, float start,
                             float length)
{
    const Geometry geometry = GetGeometry();
    const juce::Colour colour = WithDisabledOverlay(a.overlaidWith(b));
    const float glow = !IsMouseBlocked() && mHoverZone == HoverZone::Ring ? mSpanHoverGlow : mSpanGlow;
    const float t = geometry.ringThickness;
    const float ti = mInnerRingThickness;
    // PaintArc takes the outer edge, so this factor centres a band of thickness ti in the ring.
    // With t 0.2 and ti 0.1, f is 0.95: the band covers 0.85 to 0.95 of R, and its middle, 0.9, is
    // also the middle of the ring.
    const float f = 1.0f - 0.5f * (t - ti);
    if (length != 0.0f && !mirrored) {
        PaintArc(g, {colour, true, true, start, length, f, ti, 1.0f, glow});
    } else if (length != 0.0f) {
        // The start moves by the gap and the length shrinks by it, so the far end stays put. Start
        // 0.5 and length 0.2 give 0.5125 to 0.7 here and 0.4875 to 0.3 for the twin. Spans too
        // short for the gap keep a length of 0.01, so they still show.
        const float s = length > 0.0f ? start + kMirrorGap : start - kMirrorGap;
        const float l = length > 0.0f ? std::max(length - kMirrorGap, 0.01f) : std::min(length + kMirrorGap, -0.01f);
        PaintArc(g, {colour, true, true, s, l, f, ti, 1.0f, glow});
        PaintArc(g, {ScaledAlpha(colour, mBipolarSideOpacity), true, true,
                     length > 0.0f ? start - kMirrorGap : start + kMirrorGap, -l, f, ti, 1.0f, glow});
    }
    // Drawn even when the length is 0. The two pieces cover the rest of the range and leave a
    // break of twice kMirrorGap around start. The checks on start drop a piece that would be empty
    // or run backwards near either end.
    if (mSpanOutline) {
        if (start > kMirrorGap)
            PaintSpanOutline(g, colour, 0.0f, start - kMirrorGap, glow);
        if (start < 1.0f - kMirrorGap)
            PaintSpanOutline(g, colour, start + kMirrorGap, 1.0f, glow);
    }
}

void SoftKnob::PaintSpanOutline(juce::Graphics& g, juce::Colour colour, float from, float to, float glow)
{
    const Geometry geometry = GetGeometry();
    // This is the middle line of the ring, so the thin outline runs halfway between its inner and
    // outer edges.
    const float rc = (1.0f - geometry.ringThickness / 2.0f) * geometry.R;
    juce::Path path;
    path.addCentredArc(geometry.cx, geometry.cy, rc, rc, 0.0f, ValueAngle(from, true), ValueAngle(to, true), true);
    const juce::PathStrokeType stroke(1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    if (glow > 0.0f) {
        CSingleton<ALookAndFeel>::GetInstance()->StrokePathTypeWithGlow(g, path, colour, stroke, GlowPixels(glow));
        return;
    }
    g.setColour(colour);
    g.strokePath(path, stroke);
}

// Start and end are values with start not above end; a reversed region draws nothing. The layers
// go from back to front: glow band, solid band inside the ring, then the end marks.
void SoftKnob::DrawHighlightedRegion(juce::Graphics& g, juce::Colour a, juce::Colour b, const RegionOptions& options,
                                     float start, float end)
{
    if (start > end)
        return;
    const Geometry geometry = GetGeometry();
    const juce::Colour colour = WithDisabledOverlay(a.overlaidWith(b));
    const float t = geometry.ringThickness;
    if (options.glowBand) {
        const float inner = 1.0f - 2.0f * t;
        // R times 1 / radius is geometry.half, so the glow band's outer edge stays within the
        // largest circle that fits the component.
        const float outer = std::min(1.0f + 2.0f * t, 1.0f / geometry.radius);
        // The arc has no width: only its glow shows, R x (outer - inner) pixels wide.
        const int reference = GetReferenceHeight();
        const float glowPixels = geometry.R * (outer - inner);
        // PaintArc passes the glow through GlowPixels, which multiplies by height / reference.
        // Dividing by the same ratio first keeps the wanted pixel width: 10 pixels at height 50
        // and reference 100 become 20 here and 10 again there. The height check avoids a division
        // by zero.
        const float glow = reference > 0 && getHeight() > 0
                               ? glowPixels * static_cast<float>(reference) / static_cast<float>(getHeight())
                               : glowPixels;
        PaintArc(g, {ScaledAlpha(colour, 0.5f), true, true, start, end - start, (inner + outer) / 2.0f, 0.0f, 0.0f,
                     glow});
    }
    // With a centre, the band is half as thick as the space between the centre's edge and the
    // ring's inner edge: ring 0.2 and centre 0.4 leave 0.4, so the band is 0.2.
    const float band = mHasCenter ? 0.5f - (t + geometry.centerSize) / 2.0f : t / 2.0f;
    PaintArc(g, {colour, true, true, start, end - start, 0.98f - t, band, 1.0f, 0.0f});
    // The marks reach outwards from 1.1 R, so they are drawn only if the knob's normal radius
    // leaves space around the ring. They are not clamped, so a mark at value 0 keeps its full
    // width, from -0.01 to 0.01.
    if (options.endMarks && mRadius < 1.0f) {
        for (const float at : {start, end})
            PaintArc(g, {colour, true, false, at - 0.01f, 0.02f, 1.1f + 1.5f * band, 1.5f * band, 1.0f, 0.0f});
    }
}

// Shared by the drawing and the repaint area, so both follow the same arc. Each end is clamped to
// the range: a marker of width 0.04 at position 0 covers only 0 to 0.02.
juce::Path SoftKnob::MakeMarkerPath(float position) const
{
    const Geometry geometry = GetGeometry();
    const float rc = (1.0f - geometry.ringThickness / 2.0f) * geometry.R;
    juce::Path path;
    path.addCentredArc(geometry.cx, geometry.cy, rc, rc, 0.0f, ValueAngle(position - mValueMarkerWidth / 2.0f, true),
                       ValueAngle(position + mValueMarkerWidth / 2.0f, true), true);
    return path;
}

void SoftKnob::DrawValueMarker(juce::Graphics& g, juce::Colour a, juce::Colour b, ParamId /*id*/, float position)
{
    const Geometry geometry = GetGeometry();
    g.setColour(WithDisabledOverlay(a.overlaidWith(b)));
    // The path lies on the ring's middle line, so a stroke as wide as the ring fills it from inner
    // to outer edge.
    g.strokePath(MakeMarkerPath(position),
                 juce::PathStrokeType(geometry.R * geometry.ringThickness, juce::PathStrokeType::mitered,
                                      mValueMarkerRounded ? juce::PathStrokeType::rounded
                                                          : juce::PathStrokeType::butt));
}

juce::Rectangle<int> SoftKnob::GetMarkerRepaintArea(float position) const
{
    const Geometry geometry = GetGeometry();
    // The stroke reaches only half the ring's thickness from the path; growing by all of it leaves
    // a margin for rounded caps and soft edges.
    const float grow = geometry.R * geometry.ringThickness;
    return Outwards(MakeMarkerPath(position).getBounds().expanded(grow)).getIntersection(getLocalBounds());
}

void SoftKnob::RepaintValueMarkers(float oldPosition, float newPosition)
{
    // The old area must be repainted to erase the marker and the new one to show it. Two separate
    // calls leave out the ring between distant positions.
    for (const float position : {oldPosition, newPosition}) {
        const juce::Rectangle<int> area = GetMarkerRepaintArea(position);
        if (!area.isEmpty())
            repaint(area);
    }
}

juce::Rectangle<int> SoftKnob::GetTrailBounds(float start, float end) const
{
    const Geometry geometry = GetGeometry();
    const float rc = (1.0f - geometry.ringThickness / 2.0f) * geometry.R;
    const auto point = [&](float value) { return PointAt(geometry, ValueAngle(std::clamp(value, 0.0f, 1.0f)), rc); };
    // Points, not rectangles, are joined: two ends level with each other span
    // a rectangle of no height, which a union would drop.
    std::vector<juce::Point<float>> corners{point(start), point(end)};
    // Inverts ValueAngle to find the value at which the trail passes 9, 12 and 3 o'clock. With
    // both angles at 2.4, the top is at 2.4 / 4.8 = 0.5. The arc bulges beyond the line between
    // its ends at these points, so the end points alone would give too small an area.
    const float span = mAngle + mLeftAngle;
    // The circle's extreme points the trail passes strictly inside, each as a 1 x 1 square.
    for (const float angle : {-kPi / 2.0f, 0.0f, kPi / 2.0f}) {
        const float value = (mLeftAngle + angle) / span;
        if (start < value && value < end) {
            const juce::Point<float> extreme = PointAt(geometry, angle, rc);
            corners.push_back(extreme);
            corners.push_back(extreme + juce::Point<float>(1.0f, 1.0f));
        }
    }
    const auto bounds = juce::Rectangle<float>::findAreaContainingPoints(corners.data(), static_cast<int>(corners.size()));
    // The points lie on the ring's middle line, so half its thickness is added to reach the edges,
    // plus 3 pixels of margin.
    return Outwards(bounds.expanded(geometry.ringThickness * geometry.R / 2.0f + 3.0f));
}

void SoftKnob::RepaintValueTrails(const ValueTrail& oldTrail, const ValueTrail& newTrail)
{
    juce::Rectangle<int> area;
    for (const ValueTrail* trail : {&oldTrail, &newTrail}) {
        const juce::Rectangle<int> bounds = GetTrailBounds(trail->start, trail->end);
        if (!bounds.isEmpty())
            area = area.isEmpty() ? bounds : area.getUnion(bounds);
    }
    // Clipped only after joining, so both trails go into a single repaint, and none is asked for
    // when they lie outside the component.
    area = area.getIntersection(getLocalBounds());
    if (!area.isEmpty())
        repaint(area);
}

void SoftKnob::DrawValueTrail(juce::Graphics& g, const ValueTrail& trail, juce::Colour a, juce::Colour b, ParamId id)
{
    // The marker comes first and is drawn even when the trail is reversed and gets no arc. Colour
    // b tints only the marker; the trail uses a alone.
    DrawValueMarker(g, a, b, id, trail.marker);
    if (trail.end < trail.start)
        return;
    const Geometry geometry = GetGeometry();
    const float as = ValueAngle(trail.start, true);
    const float am = ValueAngle(trail.marker, true);
    const float ae = ValueAngle(trail.end, true);
    const juce::Colour atEnd = ScaledAlpha(a, trail.alphaAtEnd);
    ColourGradientFill fill;
    fill.type = GradientType::Angular;
    // The gradient turns about the centre from the trail's start, and its positions are shares of
    // a full turn. A trail from -1.57 to 1.57 with its marker at 0 has full colour at 0.25 and the
    // end alpha at 0.5, which then holds to 1.
    fill.colours = juce::ColourGradient(ScaledAlpha(a, trail.alphaAtStart), {geometry.cx, geometry.cy}, atEnd,
                                        PointAt(geometry, as, geometry.R), false);
    fill.colours.addColour(std::clamp((am - as) / kTwoPi, 0.0f, 1.0f), a);
    fill.colours.addColour(std::clamp((ae - as) / kTwoPi, 0.0f, 1.0f), atEnd);
    const float rc = (1.0f - geometry.ringThickness / 2.0f) * geometry.R;
    juce::Path path;
    path.addCentredArc(geometry.cx, geometry.cy, rc, rc, 0.0f, as, ae, true);
    SetGradientFill(g, fill, getLocalBounds().toFloat());
    g.strokePath(path, juce::PathStrokeType(geometry.R * geometry.ringThickness, juce::PathStrokeType::mitered,
                                            juce::PathStrokeType::butt));
}

} // namespace Ondrel::JuceOndrelLib
