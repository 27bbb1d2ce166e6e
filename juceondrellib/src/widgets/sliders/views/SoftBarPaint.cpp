// The soft bar's drawing: background, value bar, centre line, border and
// overlays, and the hooks that features draw with (spans, markers, trails,
// highlighted regions).
#include "widgets/sliders/views/SoftBar.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "MidiLearn/MidiAssignable.h"
#include "graphics/effects/ShadowRendering.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

// The same value as kNoColour, with which the colour members start; the two must stay equal or
// unset colours would count as set.
constexpr juce::uint32 kUnset = 0x00FFFFFFu;

// Compares all four channels, not just alpha: transparent black (0x00000000) counts as set and is
// used as a colour.
bool IsSet(juce::Colour colour)
{
    return colour.getARGB() != kUnset;
}

// b over a.
juce::Colour Over(juce::Colour a, juce::Colour b)
{
    return a.overlaidWith(b);
}

// For a radius of zero or less a plain rectangle is filled.
void FillRounded(juce::Graphics& g, const juce::Rectangle<float>& rect, float radius)
{
    if (radius > 0.0f)
        g.fillRoundedRectangle(rect, radius);
    else
        g.fillRect(rect);
}

// An alpha of 200 with a factor of 0.5 gives 100. The clamp keeps factors below 0 or above 1 from
// wrapping round in the 8-bit cast.
juce::Colour WithAlphaFactor(juce::Colour colour, float factor)
{
    const float alpha = std::round(static_cast<float>(colour.getAlpha()) * factor);
    return colour.withAlpha(static_cast<juce::uint8>(std::clamp(alpha, 0.0f, 255.0f)));
}

} // namespace

// Computed afresh at each call, so it follows size and scale without any cached state. A width of
// 200 with an inner width of 0.9 gives 180 pixels starting at x = 10. The inner sizes must be
// fractions by now, which UpdateAfterChildrenLoading sees to.
SoftBar::Geometry SoftBar::GetGeometry() const
{
    Geometry geometry;
    geometry.width = static_cast<float>(getWidth());
    geometry.height = static_cast<float>(getHeight());
    const float iw = geometry.width * mInnerWidth;
    const float ih = geometry.height * mInnerHeight;
    geometry.inner = {(geometry.width - iw) / 2.0f, (geometry.height - ih) / 2.0f, iw, ih};
    geometry.radius = GetCornerRadius();
    geometry.horizontal = IsHorizontal();
    return geometry;
}

// Decides when the hover colours of background and bar apply: 0 on the bar zone, 1 on a second
// parameter's zone, any other number while the slider is hovered or dragged. The border's hover
// colour doesn't ask this method.
bool SoftBar::IsShownHovered() const
{
    switch (mHoverBehavior) {
    case 0:
        return mHoverZone == HoverZone::Bar;
    case 1:
        return mHoverZone == HoverZone::Secondary;
    default:
        return IsHovered() || IsDraggedSincePress();
    }
}

// The order is the stacking order: background, value bar, centre line, border, MIDI overlay and
// last the disabled colour, which therefore tints all that is drawn here.
void SoftBar::PaintContent(juce::Graphics& g)
{
    // Negative display values are raised to 0, which would otherwise give the bar a negative
    // length; there is no upper limit here.
    const float value = std::max(0.0f, GetDisplayValue(GetMainParamId()));
    const Geometry geometry = GetGeometry();
    const juce::Rectangle<float>& inner = geometry.inner;
    const bool hovered = IsShownHovered();

    const juce::Colour background = Background().GetColour();
    // A hover background that isn't configured becomes the "not set" colour, so the choices below
    // fall back to the normal background.
    const juce::Colour hoverBackground = GetHoverDrawable().Background().GetOwnColour().value_or(juce::Colour(kUnset));
    g.setColour(hovered && IsSet(hoverBackground) ? hoverBackground : background);
    FillBarRect(g, false, inner, geometry.radius);
    if (inner.getWidth() > 0.0f && inner.getHeight() > 0.0f) {
        // This coat looks at the Secondary zone itself, while the one beneath follows
        // mHoverBehavior.
        g.setColour(mHoverZone == HoverZone::Secondary && IsSet(hoverBackground) ? hoverBackground : background);
        FillBarRect(g, false, inner, geometry.radius);
    }

    const juce::Colour barColour =
        hovered && IsSet(mBarHoverColour) ? mBarHoverColour : Foreground().GetColour();
    // In display state 2 the bar for the value is left out; track, centre line and border are
    // still drawn.
    if (GetDisplayState() != 2) {
        SetBarFill(g, geometry, barColour);
        FillBarRect(g, true, GetValueBarRect(geometry, value), geometry.radius);
    }

    const float centre = mCenterThickness * GetScale();
    // Needs no IsSet test: the "not set" colour has alpha 0, so the line drawn with it is
    // invisible.
    g.setColour(mCenterColour);
    if (geometry.horizontal) {
        // The line runs across the inner rectangle only, or across the whole widget when
        // mInnerCenter is off.
        const float top = mInnerCenter ? inner.getY() : 0.0f;
        const float height = mInnerCenter ? inner.getHeight() : geometry.height;
        FillRounded(g, {geometry.width / 2.0f - centre / 2.0f, top, centre, height}, geometry.radius);
    } else {
        const float left = mInnerCenter ? inner.getX() : 0.0f;
        const float width = mInnerCenter ? inner.getWidth() : geometry.width;
        FillRounded(g, {left, geometry.height / 2.0f - centre / 2.0f, width, centre}, geometry.radius);
    }

    const juce::Colour border =
        mHoverZone == HoverZone::Bar && IsSet(mBorderHoverColour) ? mBorderHoverColour : Border().GetColour();
    float thickness = IsBorderShown() ? Border().GetThickness() : 0.0f;
    // A hairline is widened to 0.1, while a thickness of exactly 0 stays 0 and means no border.
    if (thickness > 0.0f && thickness < 0.1f)
        thickness = 0.1f;
    DrawBorderWithColour(g, border, inner, thickness);

    // The fill sets no colour of its own but takes what g holds after the call. With a blocked
    // mouse the call isn't made at all.
    if (!IsMouseBlocked() && GetMidiAssignable(GetMainParamId()).PaintMidiLearnOverlay(g))
        g.fillRect(inner);
    if (IsDisabledHere() && IsSet(mDisableColour)) {
        g.setColour(mDisableColour);
        g.fillRect(inner);
    }
}

juce::Rectangle<float> SoftBar::GetValueBarRect(const Geometry& geometry, float v) const
{
    const juce::Rectangle<float>& inner = geometry.inner;
    const float x0 = inner.getX();
    const float y0 = inner.getY();
    const float iw = inner.getWidth();
    const float ih = inner.getHeight();
    if (mBipolar) {
        // The bar grows from the widget's centre by the distance to 0.5: at v = 0.75 and an inner
        // width of 200 it is 50 pixels long and lies to the right of the centre, at v = 0.25
        // equally long to the left.
        const float length = (geometry.horizontal ? iw : ih) * std::abs(v - 0.5f);
        if (geometry.horizontal) {
            const float c = geometry.width / 2.0f;
            return {v > 0.5f ? c : c - length, y0, length, ih};
        }
        // The y axis points down, so values above 0.5 need a rectangle that ends at the centre,
        // and lower ones start there.
        const float c = geometry.height / 2.0f;
        return {x0, v > 0.5f ? c - length : c, iw, length};
    }
    // Reversed drawing fills the rest instead of the value. With v = 0.3 and an inner width of 200
    // the normal bar covers 0 to 60, the reversed one 60 to 200.
    if (geometry.horizontal)
        return mReverseBarDrawing ? juce::Rectangle<float>{x0 + iw * v, y0, iw * (1.0f - v), ih}
                                  : juce::Rectangle<float>{x0, y0, iw * v, ih};
    // Vertically, v = 0.3 at an inner height of 100 fills the lowest 30 pixels, or the lowest 70
    // when reversed.
    return mReverseBarDrawing ? juce::Rectangle<float>{x0, y0 + ih * v, iw, ih * (1.0f - v)}
                              : juce::Rectangle<float>{x0, y0 + ih * (1.0f - v), iw, ih * v};
}

// Three cases in order: the flat colour when the gradient is off, the configured stops if there
// are some, otherwise the built-in gradient. Both gradients span the whole inner rectangle and not
// the value bar, so a colour keeps its place and the value only uncovers more of it.
void SoftBar::SetBarFill(juce::Graphics& g, const Geometry& geometry, juce::Colour barColour) const
{
    if (!Foreground().IsGradientOn()) {
        g.setColour(barColour);
        return;
    }
    const Gradient& gradient = Foreground().GetGradient();
    if (!gradient.colourStops.empty())
        SetGradientFill(g, gradient.ToColourGradient(geometry.inner, barColour), geometry.inner);
    else
        g.setGradientFill(MakeBuiltInGradient(geometry, barColour));
}

// Runs from the bar colour at the right or bottom edge to a fainter end at the left or top: fully
// transparent when horizontal, the foreground colour at alpha 0x33 when vertical.
juce::ColourGradient SoftBar::MakeBuiltInGradient(const Geometry& geometry, juce::Colour barColour) const
{
    const juce::Rectangle<float>& inner = geometry.inner;
    juce::Point<float> from;
    juce::Point<float> to;
    juce::Colour end;
    if (geometry.horizontal) {
        end = juce::Colour(kUnset);
        from = {inner.getRight(), inner.getY()};
        to = {inner.getX(), inner.getY()};
    } else {
        end = Foreground().GetColour().withAlpha(static_cast<juce::uint8>(0x33));
        from = {inner.getX(), inner.getBottom()};
        to = {inner.getX(), inner.getY()};
    }
    // Swapping the two points turns the gradient round; the stops added below are relative to them
    // and turn with it.
    if (mReverseBarDrawing)
        std::swap(from, to);
    juce::ColourGradient gradient(barColour, from, end, to, false);
    // The size is taken from the background's gradient. Only values strictly between 0 and 1 add
    // stops; otherwise the fade is linear.
    const float size = Background().GetGradient().size;
    if (size > 0.0f && size < 1.0f) {
        // A smaller size gives a steeper fade. With size 0.5, k is 2, and the stop at 0.5 gets 0.5
        // squared = 0.25, that is alpha 64. The cap at 8 takes effect for sizes below 0.125.
        const float k = std::min(1.0f / size, 8.0f);
        for (const float position : {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f}) {
            const float a = std::pow(1.0f - position, k);
            const int alpha = a <= 0.0f ? 0 : a >= 1.0f ? 255 : static_cast<int>(std::lround(a * 255.0f));
            // The computed alpha replaces the bar colour's own alpha; it isn't multiplied with it.
            gradient.addColour(position, barColour.withAlpha(static_cast<juce::uint8>(alpha)));
        }
    }
    return gradient;
}

// Fills with the colour or gradient that the caller has set in g. The foreground flag only decides
// which shadows apply.
void SoftBar::FillBarRect(juce::Graphics& g, bool foreground, const juce::Rectangle<float>& rect, float radius) const
{
    juce::Path path;
    path.addRoundedRectangle(rect, radius);
    if (path.isEmpty())
        return;
    g.fillPath(path);
    // Comes after the fill, which would otherwise cover the inner shadow.
    DrawShadowIfApplies(g, mInnerShadow, mInnerShadowPosition, foreground, path);
    DrawShadowIfApplies(g, mDropShadow, mDropShadowPosition, foreground, path);
}

void SoftBar::DrawShadowIfApplies(juce::Graphics& g, const ShadowEffect& shadow, ShadowPosition position,
                                  bool foreground, const juce::Path& path) const
{
    const bool applies = position == ShadowPosition::All ||
                         (position == ShadowPosition::Foreground && foreground) ||
                         (position == ShadowPosition::Background && !foreground);
    if (!applies || !shadow.on || shadow.colour.getAlpha() == 0)
        return;
    const float scale = GetScale();
    // Cut down to whole pixels: a radius of 1 at scale 0.5 becomes 0 and draws nothing, as
    // juce::DropShadow expects a radius above zero.
    const int radius = static_cast<int>(shadow.radius * scale);
    if (radius <= 0)
        return;
    const juce::Point<int> offset{static_cast<int>(static_cast<float>(shadow.offset.x) * scale),
                                  static_cast<int>(static_cast<float>(shadow.offset.y) * scale)};
    // Keeps any change the shadow drawing makes to g away from what the callers draw next.
    juce::Graphics::ScopedSaveState state(g);
    drawShadowForPath(juce::DropShadow(shadow.colour, radius, offset), g, path, shadow.inner);
}

// The area of a handle of the given thickness at a value; UpdateHoverZone tests the mouse against
// it. The travel is shortened by the handle, so it never leaves the area for values from 0 to 1:
// width 200 and thumb 20 put it at 180 for value 1. A drag direction that is neither vertical nor
// horizontal gives an empty rectangle.
juce::Rectangle<float> SoftBar::GetValueRect(float value, float thumb) const
{
    if (mDragDirection != kVertical && mDragDirection != kHorizontal)
        return {};
    const juce::Rectangle<float> area =
        mFullPosition ? getLocalBounds().toFloat() : GetGeometry().inner;
    if (mDragDirection == kVertical)
        return {area.getX(), area.getY() + (area.getHeight() - thumb) * (1.0f - value), area.getWidth(), thumb};
    return {area.getX() + (area.getWidth() - thumb) * value, area.getY(), thumb, area.getHeight()};
}

// --- spans ------------------------------------------------------------------------------------

void SoftBar::DrawValueSpan(juce::Graphics& g, juce::Colour a, juce::Colour b, bool mirrored, float start,
                            float length)
{
    const Geometry geometry = GetGeometry();
    g.setColour(Over(a, b));
    // A negative length runs from the start towards lower values. The mirrored span is the same
    // length the other way, at half the thickness unless equal thickness is asked for.
    if (length != 0.0f) {
        FillSpanRect(g, geometry, start, length, mSpanThickness);
        if (mirrored)
            FillSpanRect(g, geometry, start, -length, mBipolarEqualThickness ? mSpanThickness : mSpanThickness / 2.0f);
    } else if (mSpanGap == 0.0f) {
        // A span without length would be invisible, so a marker shows its place, though only when
        // no gap is configured.
        DrawValueMarker(g, a, b, DeclarativeUI::kNoParamId, start);
        g.setColour(Over(a, b));
    }
    if (mSpanOutline)
        DrawSpanOutline(g, geometry, start, length);
}

void SoftBar::FillSpanRect(juce::Graphics& g, const Geometry& geometry, float start, float length,
                           float thickness) const
{
    const juce::Rectangle<float>& inner = geometry.inner;
    // The thickness shrinks only the side across the bar, and the span stays centred on the
    // widget.
    const float sw = geometry.horizontal ? inner.getWidth() : inner.getWidth() * thickness;
    const float sh = geometry.horizontal ? inner.getHeight() * thickness : inner.getHeight();
    const float xs = (geometry.width - sw) / 2.0f;
    const float ys = (geometry.height - sh) / 2.0f;
    const float along = geometry.horizontal ? sw : sh;
    // The gap is given in pixels and turned into a fraction of the axis: a gap of 4 on 200 pixels
    // at scale 1 gives 0.01. Each span takes half of it, so a mirrored pair is parted by the whole
    // gap.
    const float gap = along != 0.0f ? mSpanGap * 0.5f * GetScale() / along : 0.0f;
    float s = start;
    float l = length;
    // The start moves away by the gap and the length shrinks by the same, so the far end stays in
    // place: 0.4 with length 0.2 and gap 0.01 covers 0.41 to 0.6. At least 0.01 of length remains
    // visible.
    if (length > 0.0f) {
        s += gap;
        l = std::max(length - gap, 0.01f);
    } else {
        s -= gap;
        l = std::min(length + gap, -0.01f);
    }
    // From here on a negative length no longer matters: lo is the lower end and len is positive.
    const float lo = s + std::min(l, 0.0f);
    const float len = std::abs(l);
    juce::Rectangle<float> rect;
    if (geometry.horizontal) {
        // Both ends are clamped, not the length, so a span beyond the bar is cut and not shifted:
        // 0.9 with length 0.3 on 200 pixels covers 180 to 200.
        const float a = std::clamp(lo * sw, 0.0f, sw);
        const float b = std::clamp((lo + len) * sw, 0.0f, sw);
        rect = {xs + a, ys, b - a, sh};
    } else {
        // Flipped, as values grow upwards: lo = 0.2 and len = 0.3 on 100 pixels cover y from 50 to
        // 80.
        const float a = std::clamp((1.0f - lo - len) * sh, 0.0f, sh);
        const float b = std::clamp((1.0f - lo) * sh, 0.0f, sh);
        rect = {xs, ys + a, sw, b - a};
    }
    FillRounded(g, rect, geometry.radius);
}

// Guide lines along the bar's own axis, from each end of the bar to the span.
void SoftBar::DrawSpanOutline(juce::Graphics& g, const Geometry& geometry, float start, float length) const
{
    const juce::Rectangle<float>& inner = geometry.inner;
    const float gap = length > 0.0f ? 0.0f : mSpanGap * 0.5f * GetScale();
    if (geometry.horizontal) {
        const float e1 = inner.getX() + inner.getWidth() * start - gap;
        const float e2 = inner.getX() + inner.getWidth() * (start + length) + gap;
        // Half a pixel back centres the line, which is one pixel thick, on the bar.
        const float top = inner.getY() + inner.getHeight() / 2.0f - 0.5f;
        if (e1 > inner.getX())
            g.fillRect(juce::Rectangle<float>{inner.getX(), top, e1 - inner.getX(), 1.0f});
        if (e2 < inner.getRight())
            g.fillRect(juce::Rectangle<float>{e2, top, inner.getRight() - e2, 1.0f});
        return;
    }
    // Values grow upwards: the span's start lies below its end.
    const float low = inner.getBottom() - inner.getHeight() * start + gap;
    const float high = inner.getBottom() - inner.getHeight() * (start + length) - gap;
    const float left = inner.getX() + inner.getWidth() / 2.0f - 0.5f;
    if (low < inner.getBottom())
        g.fillRect(juce::Rectangle<float>{left, low, 1.0f, inner.getBottom() - low});
    if (high > inner.getY())
        g.fillRect(juce::Rectangle<float>{left, inner.getY(), 1.0f, high - inner.getY()});
}

// --- markers, trails, regions ------------------------------------------------------------------

juce::Rectangle<float> SoftBar::GetMarkerRect(const Geometry& geometry, float position) const
{
    const juce::Rectangle<float>& inner = geometry.inner;
    // Positions outside 0 to 1 stick to the ends.
    const float d = std::clamp(position, 0.0f, 1.0f);
    const float m = mMarkerSize * GetScale();
    // The marker's own size is taken off the travel, so it stays whole at the ends: with 200
    // pixels and a marker of 4, position 1 starts at 196.
    if (geometry.horizontal)
        return {inner.getX() + (inner.getWidth() - m) * d, inner.getY(), m, inner.getHeight()};
    return {inner.getX(), inner.getY() + (inner.getHeight() - m) * (1.0f - d), inner.getWidth(), m};
}

void SoftBar::DrawValueMarker(juce::Graphics& g, juce::Colour a, juce::Colour b, ParamId /*id*/, float position)
{
    const Geometry geometry = GetGeometry();
    const juce::Rectangle<float> rect = GetMarkerRect(geometry, position);
    g.setColour(Over(a, b));
    // The radius is limited to half the shorter side: a marker 4 pixels wide with a corner radius
    // of 10 gets 2.
    FillRounded(g, rect, std::min(std::min(rect.getWidth(), rect.getHeight()) / 2.0f, geometry.radius));
}

juce::Rectangle<int> SoftBar::GetMarkerRepaintArea(float position) const
{
    // Uses the same rectangle as the drawing and rounds it outwards, so partly covered edge pixels
    // are repainted too.
    return GetMarkerRect(GetGeometry(), position).getSmallestIntegerContainer().getIntersection(getLocalBounds());
}

// The old place has to be repainted to remove the marker there, the new one to show it.
void SoftBar::RepaintValueMarkers(float oldPosition, float newPosition)
{
    for (const float position : {oldPosition, newPosition}) {
        const juce::Rectangle<int> area = GetMarkerRepaintArea(position);
        if (area.getWidth() > 0 && area.getHeight() > 0)
            repaint(area);
    }
}

void SoftBar::DrawValueTrail(juce::Graphics& g, const ValueTrail& trail, juce::Colour a, juce::Colour b, ParamId id)
{
    // A trail whose end lies before its start draws nothing, not even its marker; equal ends still
    // give the marker.
    if (trail.end < trail.start)
        return;
    const Geometry geometry = GetGeometry();
    const juce::Rectangle<float>& inner = geometry.inner;
    // The fade uses the first colour alone; the second one reaches only the marker.
    const juce::Colour c0 = WithAlphaFactor(a, trail.alphaAtStart);
    const juce::Colour c1 = WithAlphaFactor(a, trail.alphaAtEnd);
    juce::Rectangle<float> rect;
    juce::ColourGradient gradient;
    if (geometry.horizontal) {
        const float iw = inner.getWidth();
        // With an inner width of 200, start 0.25 and end 0.75, u is 50, the rest 150 and the cut
        // 50, so the trail covers 50 to 150. The two minimums keep the width from going negative
        // when start or end lie far to one side.
        const float u = std::min(trail.start * iw, iw);
        const float rest = iw - u;
        const float cut = std::min((1.0f - trail.end) * iw, rest);
        rect = {inner.getX() + u, inner.getY(), rest - cut, inner.getHeight()};
        gradient = juce::ColourGradient(c0, rect.getX(), rect.getY(), c1, rect.getRight(), rect.getY(), false);
    } else {
        const float ih = inner.getHeight();
        const float u = std::min(trail.start * ih, ih);
        const float rest = ih - u;
        const float cut = std::min((1.0f - trail.end) * ih, rest);
        // The start is at the bottom: the same trail on 100 pixels covers y from 25 to 75, and the
        // gradient runs upwards from 75 to 25.
        rect = {inner.getX(), inner.getY() + cut, inner.getWidth(), rest - cut};
        gradient = juce::ColourGradient(c0, inner.getX(), inner.getY() + ih - u, c1, inner.getX(),
                                        inner.getY() + cut, false);
    }
    g.setGradientFill(gradient);
    FillRounded(g, rect, std::min(std::min(rect.getWidth(), rect.getHeight()) / 2.0f, geometry.radius));
    // Drawn last, so that the marker lies over the trail.
    DrawValueMarker(g, a, b, id, trail.marker);
}

// The line for highlighted regions. A slider without a border still gets one pixel, or the region
// would not be seen.
float SoftBar::GetBorderLineThickness() const
{
    float thickness = Border().GetThickness();
    if (thickness <= 0.0f)
        return 1.0f;
    return std::max(thickness, 0.1f);
}

void SoftBar::DrawHighlightedRegion(juce::Graphics& g, juce::Colour a, juce::Colour b,
                                    const RegionOptions& /*options*/, float start, float end)
{
    const Geometry geometry = GetGeometry();
    const juce::Rectangle<float>& inner = geometry.inner;
    // Tested before the clamping: a reversed region is skipped, while equal ends go on.
    if (start > end || inner.getWidth() <= 0.0f || inner.getHeight() <= 0.0f)
        return;
    const float s = std::clamp(start, 0.0f, 1.0f);
    const float e = std::clamp(end, 0.0f, 1.0f);
    juce::Colour colour = Over(a, b);
    // The disabled colour is blended in here because this hook paints its outline separately from
    // the tint in PaintContent. An unset colour is transparent and changes nothing.
    if (IsDisabledHere())
        colour = Over(colour, mDisableColour);
    g.setColour(colour);
    // Vertical regions are measured from the bottom: 0.2 to 0.5 on an inner height of 100 starts
    // at y = 50 and is 30 high.
    const juce::Rectangle<float> rect =
        geometry.horizontal
            ? juce::Rectangle<float>{inner.getX() + inner.getWidth() * s, inner.getY(), inner.getWidth() * (e - s),
                                     inner.getHeight()}
            : juce::Rectangle<float>{inner.getX(), inner.getY() + inner.getHeight() * (1.0f - e), inner.getWidth(),
                                     inner.getHeight() * (e - s)};
    g.drawRect(rect, GetBorderLineThickness());
}

} // namespace Ondrel::JuceOndrelLib
