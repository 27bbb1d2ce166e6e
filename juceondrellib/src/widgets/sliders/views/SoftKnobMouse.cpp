// The soft knob's geometry and mouse: hover zones of a split knob, hit test,
// value rectangle.
#include "widgets/sliders/views/SoftKnob.h"

#include "DeclarativeUI/attributes/IParameterController.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

// With the animation on, the value slides between the two looks: 0.8 and 0.9 at a hover amount of
// 0.5 give 0.85. Without it, the value jumps.
float SoftKnob::Resolve(float normal, float hover) const
{
    if (mHoverAnimation)
        return normal + (hover - normal) * GetHoverAmount();
    return IsShownHovered() ? hover : normal;
}

// A drag counts as hovering even after the pointer has left, so the hover look doesn't drop out in
// the middle of a drag.
bool SoftKnob::IsShownHovered() const
{
    return IsHovered() || IsDraggedSincePress();
}

// Worked out afresh on each call, because the proportions follow the hover state and the size.
// Don't keep a copy across such changes.
SoftKnob::Geometry SoftKnob::GetGeometry() const
{
    Geometry geometry;
    // Integer halves round down while the centre keeps its fraction: a width of 51 gives half 25
    // around cx 25.5, so the circle stays inside the bounds.
    geometry.half = static_cast<float>(std::min(getWidth() / 2, getHeight() / 2));
    geometry.cx = static_cast<float>(getWidth()) * 0.5f;
    geometry.cy = static_cast<float>(getHeight()) * 0.5f;
    geometry.radius = Resolve(mRadius, mHoverRadius);
    geometry.ringThickness = Resolve(mRingThickness, mHoverRingThickness);
    geometry.centerSize = Resolve(mCenterSize, mHoverCenterSize);
    geometry.R = geometry.half * geometry.radius;
    return geometry;
}

// Angle 0 points up and grows clockwise, as in JUCE's arcs; y is subtracted because it grows
// downwards on screen.
juce::Point<float> SoftKnob::PointAt(const Geometry& geometry, float angle, float distance) const
{
    return {geometry.cx + distance * std::sin(angle), geometry.cy - distance * std::cos(angle)};
}

// Value 0 lies at -mLeftAngle and 1 at mAngle: with both at 2.4, value 0.25 gives -1.2. Without
// the clamp, values outside 0..1 go on past the ends, which wrapping arcs and end marks rely on.
float SoftKnob::ValueAngle(float value, bool clamp) const
{
    const float angle = (mAngle + mLeftAngle) * value - mLeftAngle;
    return clamp ? std::clamp(angle, -mLeftAngle, mAngle) : angle;
}

float SoftKnob::GetMainValue()
{
    return std::clamp(GetDisplayValue(GetMainParamId()), 0.0f, 1.0f);
}

bool SoftKnob::IsFullCircle() const
{
    const double pi = juce::MathConstants<double>::pi;
    // Compared with a tolerance because the angles are floats and can't equal pi exactly.
    return std::abs(static_cast<double>(mAngle) - pi) < 0.001 && std::abs(static_cast<double>(mLeftAngle) - pi) < 0.001;
}

juce::Rectangle<float> SoftKnob::GetValueRect(float value, float thumb) const
{
    const Geometry geometry = GetGeometry();
    const float angle = ValueAngle(std::clamp(value, 0.0f, 1.0f));
    // The square is centred on a circle at 80% of the ring's outer radius.
    const juce::Point<float> p = PointAt(geometry, angle, geometry.half * 0.8f * geometry.radius);
    return {p.x - thumb / 2.0f, p.y - thumb / 2.0f, thumb, thumb};
}

bool SoftKnob::hitTest(int x, int y)
{
    // JUCE's own answer for components that ignore clicks (their children may take them).
    if (!juce::Component::hitTest(x, y))
        return false;
    // A radius of zero or less turns the round test off, and the whole rectangle takes the mouse.
    if (mHitTestRadius <= 0.0f)
        return true;
    const float w = static_cast<float>(getWidth()) * 0.5f;
    const float h = static_cast<float>(getHeight()) * 0.5f;
    // Flooring favours pixels on the rim: a distance of 25.9 still passes a limit of 25.
    const float distance = std::floor(std::hypot(static_cast<float>(x) - w, static_cast<float>(y) - h));
    return distance <= std::min(w, h) * mHitTestRadius;
}

bool SoftKnob::InterceptMouseEvent(int /*kind*/, const juce::MouseEvent& /*e*/, ParamId& id)
{
    if (mHasCenter && mHoverZone == HoverZone::Center)
        id = GetMainParamId();
    return false;
}

// A press on the centre doesn't drag, unless the features handle the centre themselves.
bool SoftKnob::CanDrag() const
{
    return mFeaturesInterceptCenter || !mHasCenter || mHoverZone != HoverZone::Center;
}

// Goes by the hover zone and the mouse block alone; no button state is looked at.
bool SoftKnob::IsBeingDragged() const
{
    return !IsMouseBlocked() && mHoverZone == HoverZone::Ring;
}

void SoftKnob::mouseMove(const juce::MouseEvent& e)
{
    ISlider::mouseMove(e);
    if (mHasCenter)
        Guarded("mouseMove", [&] { UpdateHoverZone(e); });
}

void SoftKnob::UpdateHoverZone(const juce::MouseEvent& e)
{
    const ParamId main = GetMainParamId();
    ParamId other = main;
    const HoverZone kept = mHoverZone;
    // Asks which parameter applies away from the centre. The zone is None during the call, since
    // InterceptMouseEvent would answer with the main parameter for Center. The old zone must be
    // put back, or SetHoverZone would compare with the wrong one and could skip its repaint.
    mHoverZone = HoverZone::None;
    InterceptMouseEvent(kMove, e, other);
    mHoverZone = kept;
    if (other == main) {
        SetCurrentParamId(main);
        SetHoverZone(HoverZone::None);
        return;
    }
    const Geometry geometry = GetGeometry();
    const float centre = geometry.half * geometry.centerSize * geometry.radius;
    const float ringInner = geometry.half * (1.0f - geometry.ringThickness) * geometry.radius;
    const float dx = e.position.x - geometry.cx;
    const float dy = geometry.cy - e.position.y;
    // The border lies midway between the centre's edge and the ring's inner edge: at 20 and 40
    // pixels it is 30.
    const bool nearCentre = std::hypot(dx, dy) < (ringInner + centre) * 0.5f;
    // The angle is measured from the top as in PointAt. The opening between the range's ends
    // counts as centre, with 0.1 radians of tolerance past mAngle.
    const bool outsideRange = std::abs(std::atan2(dx, dy)) > mAngle + 0.1f;
    const bool onCentre = nearCentre || outsideRange;
    SetCurrentParamId(onCentre ? main : other);
    SetHoverZone(onCentre ? HoverZone::Center : HoverZone::Ring);
}

void SoftKnob::SetHoverZone(HoverZone zone)
{
    // Runs on each mouse move, so an unchanged zone must not cause a repaint.
    if (zone == mHoverZone)
        return;
    mHoverZone = zone;
    setMouseCursor(zone == HoverZone::Ring && !IsMouseBlocked() ? juce::MouseCursor::UpDownResizeCursor
                                                                : juce::MouseCursor::NormalCursor);
    RepaintWholePaintingArea();
}

void SoftKnob::mouseEnter(const juce::MouseEvent& e)
{
    ISlider::mouseEnter(e);
    if (!mHasCenter)
        return;
    // Entering repaints only if some hover colour or shadow differs from the normal one.
    const bool lookUnchanged = mCenterColour == mCenterHoverColour && mCenterShadow == mCenterHoverShadow &&
                               mShadowColour == mShadowHoverColour && mRingHoverColour.getARGB() == kNoColour;
    if (!lookUnchanged)
        RepaintWholePaintingArea();
}

void SoftKnob::mouseExit(const juce::MouseEvent& e)
{
    ISlider::mouseExit(e);
    if (!mHasCenter)
        return;
    // Set directly rather than through SetHoverZone, whose early return would skip the repaint if
    // the zone was already None, while the hover look still has to be removed.
    mHoverZone = HoverZone::None;
    setMouseCursor(juce::MouseCursor::NormalCursor);
    RepaintWholePaintingArea();
}

} // namespace Ondrel::JuceOndrelLib
