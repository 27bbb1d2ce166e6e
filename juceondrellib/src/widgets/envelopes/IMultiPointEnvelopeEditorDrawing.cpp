// The envelope's path, its painting, the display scale and the segment handles.
#include "log/CLog.h"
#include "graphics/lookandfeel/ALookAndFeel.h"
#include "widgets/envelopes/EnvelopeShape.h"
#include "widgets/envelopes/IMultiPointEnvelopeEditor.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

using EnvelopeShape::kStepTension;
using EnvelopeShape::kStraightTension;

// Maps an unscaled y to its drawn height. A bipolar envelope scales about mid-height. Otherwise
// the bottom stays fixed for a scale of 0 or more, and a negative scale flips the picture: with
// height 100, y 20 goes to 60 at scale 0.5 and to 90 at -0.5, while y 100 goes to 100 and 50. Both
// forms give the bottom edge at scale 0, so the picture does not jump where the sign changes.
float IMultiPointEnvelopeEditor::DisplayY(float y) const
{
    const float h = static_cast<float>(getHeight());
    const float s = mDisplayScale;
    if (mBipolar)
        return (y - h / 2.0f) * s + h / 2.0f;
    return s >= 0.0f ? (y - h) * s + h : s * y + h;
}

// The y where the filled area ends. It is not passed through DisplayY, so it stays put when the
// display scale changes.
float IMultiPointEnvelopeEditor::Baseline() const
{
    const int h = getHeight();
    if (mBipolar)
        return static_cast<float>(h / 2);
    if (mFillBottom)
        return static_cast<float>(h);
    return static_cast<float>(h - PointSize() / 2);
}

// Gives the drawn height at x on the segment from point a to a + 1; both must exist, which
// PlaceSegment checks before calling. It uses the same tension thresholds as BuildPath, which
// keeps a handle on the painted curve.
float IMultiPointEnvelopeEditor::CurveHeightAt(int a, float x, float tension) const
{
    const juce::Point<int> pa = PointCentre(a);
    const juce::Point<int> pb = PointCentre(a + 1);
    const float ya = DisplayY(static_cast<float>(pa.y));
    const float yb = DisplayY(static_cast<float>(pb.y));
    // Two points at the same x would divide by zero, so a vertical segment answers with the height
    // halfway between its ends.
    if (std::abs(tension) < kStraightTension || pa.x == pb.x) {
        const float u = pa.x == pb.x ? 0.5f : (x - static_cast<float>(pa.x)) / static_cast<float>(pb.x - pa.x);
        return ya + (yb - ya) * u;
    }
    // At the step limits the segment is flat: a positive tension holds the left height until the
    // right point, a negative one takes the right height from the start.
    if (tension >= kStepTension)
        return ya;
    if (tension <= -kStepTension)
        return yb;
    return EnvelopeShape::SegmentY(x, static_cast<float>(pa.x), ya, static_cast<float>(pb.x), yb, tension);
}

juce::Path IMultiPointEnvelopeEditor::BuildPath() const
{
    juce::Path path;
    path.setUsingNonZeroWinding(true);
    if (mPointCount <= 0)
        return path;
    const float w = static_cast<float>(getWidth());
    const float yb = Baseline();
    const juce::Point<int> first = PointCentre(0);
    float lastY = DisplayY(static_cast<float>(first.y));
    // The outline starts and ends 5 pixels outside the component, so the vertical strokes down to
    // the baseline are out of view. The path is left open: a stroke draws no line along the
    // baseline, while a fill closes it there.
    path.startNewSubPath(-5.0f, yb);
    path.lineTo(-5.0f, lastY);
    path.lineTo(static_cast<float>(first.x), lastY);
    for (int i = 0; i + 1 < mPointCount; ++i) {
        const juce::Point<int> a = PointCentre(i);
        const juce::Point<int> b = PointCentre(i + 1);
        const float ya = DisplayY(static_cast<float>(a.y));
        const float yEnd = DisplayY(static_cast<float>(b.y));
        // Set before the checks below, so the tail that runs to the right edge has this height
        // even if the loop stops here.
        lastY = yEnd;
        if (a.x < 0 || b.x < 0)
            break;
        const float xb = static_cast<float>(b.x);
        // Points that share an x, or lie in reverse order, are joined by a straight line, since
        // there is no width to step a curve across.
        if (a.x >= b.x) {
            path.lineTo(xb, yEnd);
            continue;
        }
        // A segment that has no handle yet is drawn straight.
        const float t = static_cast<std::size_t>(i) < mSegments.size()
                            ? std::clamp(mSegments[static_cast<std::size_t>(i)]->GetTension(), -mMaxTension, mMaxTension)
                            : 0.0f;
        if (std::abs(t) >= kStraightTension) {
            const bool step = std::abs(t) >= kStepTension;
            for (float x = static_cast<float>(a.x); x < xb;) {
                const float y = step ? (t > 0.0f ? ya : yEnd)
                                     : EnvelopeShape::SegmentY(x, static_cast<float>(a.x), ya, xb, yEnd, t);
                // The height is taken before x advances, so it is drawn one pixel further right:
                // between x 10 and 13, the heights for 10, 11 and 12 land on 11, 12 and 13. The
                // line after the loop then ends exactly on the right point.
                x += 1.0f;
                path.lineTo(x, y);
            }
        }
        path.lineTo(xb, yEnd);
    }
    path.lineTo(w + 5.0f, lastY);
    path.lineTo(w + 5.0f, yb);
    return path;
}

namespace {

// Walks both paths in step and compares them exactly, with no tolerance. A path that ends first
// differs in length, and reaching both ends together means they are equal.
bool SamePath(const juce::Path& a, const juce::Path& b)
{
    if (a.isUsingNonZeroWinding() != b.isUsingNonZeroWinding())
        return false;
    juce::Path::Iterator ia(a);
    juce::Path::Iterator ib(b);
    for (;;) {
        const bool moreA = ia.next();
        const bool moreB = ib.next();
        if (moreA != moreB)
            return false;
        if (!moreA)
            return true;
        if (ia.elementType != ib.elementType || ia.x1 != ib.x1 || ia.y1 != ib.y1 || ia.x2 != ib.x2 || ia.y2 != ib.y2 ||
            ia.x3 != ib.x3 || ia.y3 != ib.y3)
            return false;
    }
}

} // namespace

// Replaces the stored path and asks for a repaint when the outline has really changed. Callers can
// therefore run it after any edit, even several times in a row, without causing extra repaints.
void IMultiPointEnvelopeEditor::RebuildPath()
{
    juce::Path path = BuildPath();
    if (SamePath(path, mEnvelopePath))
        return;
    mEnvelopePath.swapWithPath(path);
    ++mPathRepaints;
    repaint();
}

void IMultiPointEnvelopeEditor::PaintContent(juce::Graphics& g)
{
    if (mPointCount <= 0)
        return;
    const int w = getWidth();
    const int h = getHeight();
    if (mBipolar && w > 0) {
        g.setColour(mPrettyAlpha ? Background().GetColour().withAlpha(static_cast<juce::uint8>(0x33)) : mBipolarLineColour);
        g.fillRect(0, h / 2, w, 1);
    }
    // The line grows with the component: a thickness of 2 loaded at height 100 becomes 3 at height
    // 150. Without a recorded load height the plain thickness is used, which also avoids dividing
    // by zero.
    const float thickness =
        mHeightAtLoad > 0 ? mSegmentThickness * static_cast<float>(h) / static_cast<float>(mHeightAtLoad) : mSegmentThickness;
    const juce::PathStrokeType stroke(thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    if (mDrawGlow)
        ALookAndFeel::GetInstance()->StrokePathTypeWithGlow(g, mEnvelopePath, mSegmentColour, stroke, 8.0f * thickness);
    else {
        g.setColour(mSegmentColour);
        g.strokePath(mEnvelopePath, stroke);
    }
    if (!mDrawAlpha)
        return;
    // The ends are pinned before the conversion to a byte, so a fill alpha outside 0 to 1 cannot
    // wrap round; 0.2 gives 51.
    const int alpha = mFillAlpha <= 0.0f ? 0 : (mFillAlpha >= 1.0f ? 255 : juce::roundToInt(255.0f * mFillAlpha));
    const juce::Colour solid = mSegmentColour.withAlpha(static_cast<juce::uint8>(alpha));
    if (mPrettyAlpha) {
        const juce::Colour clear = mSegmentColour.withAlpha(static_cast<juce::uint8>(0));
        // A unipolar fill fades from the top to nothing at 90% of the height. A bipolar fill is
        // solid at both edges and clear in the middle, where its baseline lies.
        juce::ColourGradient gradient(solid, 0.0f, 0.0f, mBipolar ? solid : clear, 0.0f,
                                      static_cast<float>(h) * (mBipolar ? 1.0f : 0.9f), false);
        if (mBipolar)
            gradient.addColour(0.5, clear);
        g.setGradientFill(gradient);
    } else {
        g.setColour(solid);
    }
    g.fillPath(mEnvelopePath);
}

// Puts handle i on the middle of its segment and sets its tension from the stored curve, then
// rebuilds the path. The points must already be in position, and mSegmentCurves needs an entry for
// i. An index without two points and a handle is logged and ignored.
void IMultiPointEnvelopeEditor::PlaceSegment(int i)
{
    if (i < 0 || i + 1 >= mPointCount || i >= static_cast<int>(mSegments.size())) {
        OLOG("gui", CLog::kWarning, "out of bounds dragging");
        return;
    }
    const juce::Point<int> a = PointCentre(i);
    const juce::Point<int> b = PointCentre(i + 1);
    const float midX = static_cast<float>(a.x + b.x) / 2.0f;
    BendableSegment& segment = *mSegments[static_cast<std::size_t>(i)];
    const int width = HandleWidth();
    const int height = HandleHeight();
    // Stretches a curve value of 0 to 1 over the whole tension range: with a maximum of 10, 0.5
    // gives 0 (straight) and 0.75 gives 5.
    const float tension = 2.0f * mMaxTension * mSegmentCurves[static_cast<std::size_t>(i)] - mMaxTension;
    const float y = CurveHeightAt(i, midX, tension);
    segment.setTopLeftPosition(static_cast<int>(midX - static_cast<float>(width) / 2.0f),
                               static_cast<int>(y - static_cast<float>(height) / 2.0f));
    // BuildPath reads the tension back from the handle, so this has to come before the rebuild.
    segment.SetTension(std::clamp(tension, -mMaxTension, mMaxTension));
    RebuildPath();
}

void IMultiPointEnvelopeEditor::SetDisplayScale(float scale)
{
    if (scale == mDisplayScale)
        return;
    mDisplayScale = scale;
    if (mPointCount >= 2)
        for (int i = 0; i < static_cast<int>(mSegments.size()); ++i)
            PlaceSegment(i);
    // Covers an envelope with fewer than two points, where no handle was placed; otherwise the
    // path is already up to date and nothing happens.
    RebuildPath();
}

// --- the segment handle -------------------------------------------------------------------------------------

IMultiPointEnvelopeEditor::BendableSegment::BendableSegment(const std::string& name, IMultiPointEnvelopeEditor* owner,
                                                            int index)
    : SmartComponent(name), mOwner(owner), mIndex(index)
{
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    setBounds(0, 0, kWidth, kHeight);
}

// Hovering changes the opacity chosen in PaintContent, so entering and leaving both need a
// repaint.
void IMultiPointEnvelopeEditor::BendableSegment::mouseEnter(const juce::MouseEvent&) { repaint(); }

void IMultiPointEnvelopeEditor::BendableSegment::mouseExit(const juce::MouseEvent&) { repaint(); }

void IMultiPointEnvelopeEditor::BendableSegment::mouseDown(const juce::MouseEvent& e)
{
    SmartComponent::mouseDown(e);
    // Lets a long drag continue after the cursor would have hit the edge of the screen.
    e.source.enableUnboundedMouseMovement(true, false);
    mLastDragY = static_cast<float>(juce::roundToInt(e.position.y - e.mouseDownPosition.y));
}

void IMultiPointEnvelopeEditor::BendableSegment::mouseDrag(const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag(e);
    const float dy = static_cast<float>(juce::roundToInt(e.position.y - e.mouseDownPosition.y));
    // Fifty pixels change the step by 1, or five hundred with the popup key combination for fine
    // work: 10 pixels up give 0.2 or 0.02.
    float step = (mLastDragY - dy) / (IsPopupCombination(e.mods) ? 500.0f : 50.0f);
    mLastDragY = dy;
    // Dragging up always bends the curve up, whichever way the segment runs.
    if (mOwner->mPoints[static_cast<std::size_t>(mIndex)]->getY() <
        mOwner->mPoints[static_cast<std::size_t>(mIndex + 1)]->getY())
        step = -step;
    mTension = EnvelopeShape::Bend(mTension, step, mOwner->mMaxTension);
    // The curve has to be stored first, because PlaceSegment computes the handle's tension from
    // mSegmentCurves and would otherwise undo the drag.
    mOwner->StoreSegmentCurve(mIndex);
    mOwner->PlaceSegment(mIndex);
    if (!mOwner->mSetValueOnMouseUp)
        mOwner->SendSegment(mIndex);
}

void IMultiPointEnvelopeEditor::BendableSegment::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    // Brings the cursor back to the handle, which may be far from where the unbounded drag left
    // it.
    SetMouseScreenPosition(e, localPointToGlobal(getLocalBounds().getCentre()), true);
    if (mOwner->mSetValueOnMouseUp)
        mOwner->SendSegment(mIndex);
}

void IMultiPointEnvelopeEditor::BendableSegment::mouseDoubleClick(const juce::MouseEvent&)
{
    // Straightens the segment. The value is sent at once, whatever mSetValueOnMouseUp says.
    mTension = std::clamp(0.0f, -mOwner->mMaxTension, mOwner->mMaxTension);
    mOwner->StoreSegmentCurve(mIndex);
    mOwner->PlaceSegment(mIndex);
    mOwner->SendSegment(mIndex);
    mOwner->RebuildPath();
}

void IMultiPointEnvelopeEditor::BendableSegment::PaintContent(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    // The gap between the two arrows: a handle 13 wide and 20 high has a gap of 4, so the upper
    // arrow spans y 0 to 8 and the lower one 12 to 20.
    const float a = 4.0f * w / 13.0f;
    juce::Path arrows;
    arrows.addTriangle(0.5f * w, 0.0f, 0.8f * w, (h - a) / 2.0f, 0.2f * w, (h - a) / 2.0f);
    arrows.addTriangle(0.2f * w, (h + a) / 2.0f, 0.8f * w, (h + a) / 2.0f, 0.5f * w, h);
    const juce::Colour colour = mOwner->mSegmentColour;
    const bool active = isMouseOverOrDragging();
    g.setColour(juce::Colour(static_cast<juce::uint8>(EnvelopeShape::Brighter(colour.getRed())),
                             static_cast<juce::uint8>(EnvelopeShape::Brighter(colour.getGreen())),
                             static_cast<juce::uint8>(EnvelopeShape::Brighter(colour.getBlue())),
                             active ? colour.getAlpha() : static_cast<juce::uint8>(0x80)));
    g.fillPath(arrows);
}

} // namespace Ondrel::JuceOndrelLib
