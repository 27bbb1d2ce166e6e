/*
 * Keeps the points of an editable function sorted by x, each with the draggable component that
 * shows it and the segment leaving it. A point's place is held twice, normalised with y upwards
 * and in pixels with y downwards, and adding, moving or mirroring refreshes both before the
 * segment handles are placed, because handles are computed from pixel positions. SetScreenProperty
 * supplies the size and margin that the conversions rely on. Segments are addressed by the index
 * of their left point, and the last one runs on to the first point one usable width further right.
 */
#include "widgets/sequencers/FunctionPoints.h"

#include "widgets/sequencers/FunctionCurve.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

// The size a point component is made with before the editor sizes it.
constexpr int kInitialPointSize = 26;

// Rounds to the nearest grid line but takes it only within the radius. With margin 20, usable 640
// and 16 divisions a cell is 40 pixels; at radius 10, 175 becomes 180, while 168 is 12 pixels from
// that line and stays.
float SnapAxis(float p, float margin, float usable, unsigned divisions, float radius)
{
    // Zero divisions means no grid on this axis, and an area without room would give a cell of no
    // use as a divisor.
    if (divisions == 0 || usable <= 0.0f)
        return p;
    const float cell = usable / static_cast<float>(divisions);
    const float snapped = std::round((p - margin) / cell) * cell + margin;
    return std::abs(p - snapped) <= radius ? snapped : p;
}

} // namespace

void ScreenProperty::SetScreenProperty(float w, float h, float m)
{
    width = w;
    height = h;
    margin = m;
}

void FunctionPoints::SetScreenProperty(float w, float h, float m)
{
    // The base call must come first: the radii below are taken from the usable size, which reads
    // the fields it sets.
    ScreenProperty::SetScreenProperty(w, h, m);
    snapRadius = {UsableWidth() / 64.0f, UsableHeight() / 24.0f};
}

float FunctionPoints::EvaluateCurve(float x0, float y0, float x1, float y1, float x, float curvature) const
{
    return FunctionCurve::Evaluate(x0, y0, x1, y1, x, curvature, sCurveTension, maxTension);
}

float FunctionPoints::ClampCurvature(float curvature) const
{
    // A negative maximum would put the lower bound of std::clamp above the upper one, which is
    // undefined, so it counts as 0.
    const float limit = std::max(maxTension, 0.0f);
    return std::clamp(curvature, -limit, limit);
}

juce::Point<float> FunctionPoints::ToScreen(juce::Point<float> p) const
{
    // The y axis flips here: with margin 20 and usable height 200, y = 1 lands at pixel 20 and y =
    // 0 at pixel 220.
    return {margin + UsableWidth() * p.x, margin + UsableHeight() * (1.0f - p.y)};
}

juce::Point<float> FunctionPoints::ToNormalised(juce::Point<float> pixel) const
{
    const float w = UsableWidth(), h = UsableHeight();
    // Inverse of ToScreen, so pixel y 70 in that same area gives (20 - 70) / 200 + 1 = 0.75. An
    // axis without usable length yields 0 instead of a division by zero.
    return {w > 0.0f ? std::clamp((pixel.x - margin) / w, 0.0f, 1.0f) : 0.0f,
            h > 0.0f ? std::clamp((margin - pixel.y) / h + 1.0f, 0.0f, 1.0f) : 0.0f};
}

juce::Point<float> FunctionPoints::Snap(juce::Point<float> pixel) const
{
    return {SnapAxis(pixel.x, margin, UsableWidth(), horizontalDivisions, snapRadius.x),
            SnapAxis(pixel.y, margin, UsableHeight(), verticalDivisions, snapRadius.y)};
}

void FunctionPoints::CentrePoint(FunctionPoint& record)
{
    // The record keeps the fractional position for later calculations; only the component is
    // rounded to whole pixels.
    record.screenPosition = ToScreen(record.position);
    record.point->SetPosition(record.screenPosition.roundToInt());
}

void FunctionPoints::Renumber()
{
    const std::size_t n = size();
    for (std::size_t i = 0; i < n; ++i) {
        FunctionPoint& record = (*this)[i];
        record.index = static_cast<int>(i);
        record.point->SetIndex(static_cast<int>(i));
        record.segment->SetIndex(static_cast<int>(i));
        // The modulo links the last point to the first, and a lone point to itself. These are raw
        // pointers to components owned by the records, so the links must be rebuilt after a change
        // of order or membership.
        record.next = (*this)[(i + 1) % n].point.get();
    }
}

// Among points of equal x, insertBeforeEqual picks the side: with points at 0, 0.5, 0.5 and 1, a
// new 0.5 gets index 1 when true and 3 when false. The returned reference lasts only until the
// vector is next reallocated or reordered.
FunctionPoint& FunctionPoints::AddPoint(DraggablePoint::Owner* pointOwner, BendableSegment::Owner* segmentOwner,
                                        bool insertBeforeEqual, float nx, float ny, float curvature)
{
    const juce::Point<float> position{std::clamp(nx, 0.0f, 1.0f), std::clamp(ny, 0.0f, 1.0f)};
    const auto at = std::find_if(begin(), end(), [&](const FunctionPoint& record) {
        return insertBeforeEqual ? record.position.x >= position.x : record.position.x > position.x;
    });
    const auto index = static_cast<int>(at - begin());
    const juce::Point<float> pixel = ToScreen(position);
    FunctionPoint record;
    record.point = std::make_unique<DraggablePoint>(
        "Point", pointOwner, index, juce::Point<int>(static_cast<int>(pixel.x), static_cast<int>(pixel.y)),
        kInitialPointSize);
    record.segment = std::make_unique<BendableSegment>("Segment", segmentOwner, index);
    const float bend = ClampCurvature(curvature);
    record.segment->SetBend(bend);
    // Maps -1000..1000 to 0..1, so a bend of 500 is stored as 0.75 and a straight segment as 0.5.
    record.tension = (1000.0f + bend) / 2000.0f;
    record.tensionLimit = 1000.0f;
    record.screen = this;
    record.position = position;
    const int pointSide = static_cast<int>(static_cast<float>(pointSize) * scale);
    record.point->setSize(pointSide, pointSide);
    const int handleSide = static_cast<int>(static_cast<float>(segmentHandleSize) * scale);
    record.segment->setSize(handleSide, handleSide);
    // Inserting may move the whole vector, so the record is reached through the returned iterator
    // from here on.
    FunctionPoint& inserted = *insert(at, std::move(record));
    CentrePoint(inserted);
    Renumber();
    UpdateSegmentHandle(index);
    UpdateSegmentHandle(index + 1 < static_cast<int>(size()) ? index + 1 : 0);
    // The segment before the new point now ends at it, so its middle has moved too.
    if (index > 0)
        UpdateSegmentHandle(index - 1);
    ApplyLastSegmentRule();
    return (*this)[static_cast<std::size_t>(index)];
}

void FunctionPoints::UpdateSegmentHandle(int index)
{
    if (index < 0 || index >= static_cast<int>(size()))
        return;
    const FunctionPoint& from = (*this)[static_cast<std::size_t>(index)];
    const bool wraps = index + 1 == static_cast<int>(size());
    const FunctionPoint& to = (*this)[wraps ? 0 : static_cast<std::size_t>(index) + 1];
    const float x0 = from.screenPosition.x, y0 = from.screenPosition.y;
    // The end is read from the target's component, not its record, so that component must already
    // be sized and positioned.
    juce::Point<float> end = to.point->getBounds().toFloat().getCentre();
    // The wrapping segment aims at the first point one period to the right, which keeps its x
    // range increasing.
    if (wraps)
        end.x += UsableWidth();
    const float x1 = end.x, y1 = end.y;
    const float mid = (x0 + x1) / 2.0f;
    // Ends at the same x leave no width to evaluate across, so the mean height is used.
    const float y = x0 == x1 ? (y0 + y1) / 2.0f : EvaluateCurve(x0, y0, x1, y1, mid, ClampCurvature(from.segment->GetBend()));
    float x = mid;
    // Folds the middle of a wrapping segment back into view. With width 680 and margin 20, a last
    // point at 640 and a first at 100 give an end of 740 and a middle of 690, shown at 50.
    if (x < margin)
        x += UsableWidth();
    else if (x > std::ceil(width - margin))
        x -= UsableWidth();
    if (x0 <= margin + 1.0f && x1 <= margin + 1.0f)
        x = margin;
    const float half = static_cast<float>(segmentHandleSize) * scale / 2.0f;
    from.segment->setTopLeftPosition(static_cast<int>(x - half), static_cast<int>(y - half));
}

void FunctionPoints::ApplyLastSegmentRule()
{
    if (empty())
        return;
    const std::size_t n = size();
    if (edgeContinuity && n > 1) {
        // The segment before the last is opened as well, since it may have been the last one, and
        // closed, before a point was added.
        back().segment->Open();
        (*this)[n - 2].segment->Open();
    } else {
        back().segment->Close();
    }
}

// The x range ends at the neighbours, so a move can't change the order and needs no renumbering.
// Without edge continuity the first and last of several points stay on the left and right margins
// and move only vertically. Snapping precedes the limits, so a grid line beyond a neighbour can't
// carry the point past it.
void FunctionPoints::MovePoint(int index, float x, float y, bool noSnap)
{
    if (index < 0 || index >= static_cast<int>(size()))
        return;
    juce::Point<float> pixel{x, y};
    if (snapEnabled && !noSnap)
        pixel = Snap(pixel);
    const std::size_t i = static_cast<std::size_t>(index);
    const std::size_t n = size();
    float left = margin, right = width - margin;
    if (n > 1) {
        if (i == 0) {
            right = edgeContinuity ? (*this)[1].screenPosition.x : margin;
        } else if (i + 1 == n) {
            left = edgeContinuity ? (*this)[i - 1].screenPosition.x : width - margin;
        } else {
            left = (*this)[i - 1].screenPosition.x;
            right = (*this)[i + 1].screenPosition.x;
        }
    }
    pixel.x = std::clamp(pixel.x, std::min(left, right), std::max(left, right));
    pixel.y = std::clamp(pixel.y, margin, std::max(margin, height - margin));
    FunctionPoint& record = (*this)[i];
    record.screenPosition = pixel;
    record.position = ToNormalised(pixel);
    record.point->SetPosition(pixel.roundToInt());
    // Both segments touching the point change; for the first point the incoming one is the
    // wrapping segment.
    UpdateSegmentHandle(index == 0 ? static_cast<int>(n) - 1 : index - 1);
    UpdateSegmentHandle(index);
}

void FunctionPoints::MirrorHorizontal()
{
    const std::size_t n = size();
    if (n == 0)
        return;
    std::vector<float> bends(n);
    for (std::size_t i = 0; i < n; ++i) {
        (*this)[i].position.x = 1.0f - (*this)[i].position.x;
        // Bends are saved by old index because the segments travel with their records in the
        // reversal below.
        bends[i] = (*this)[i].segment->GetBend();
    }
    std::reverse(begin(), end());
    // Old segment k (point k to k + 1) is new segment n - 2 - k traversed backwards; the wrapping one stays last.
    for (std::size_t j = 0; j < n; ++j) {
        // For four points with bends 100, 200, 300 and 400 the new order is -300, -200, -100 and
        // -400, the sign turning because each segment now runs the other way.
        const std::size_t old = j + 1 < n ? n - 2 - j : n - 1;
        const float bend = ClampCurvature(-bends[old]);
        (*this)[j].segment->SetBend(bend);
        (*this)[j].tension = (bend + (*this)[j].tensionLimit) / (2.0f * (*this)[j].tensionLimit);
    }
    Renumber();
    for (FunctionPoint& record : *this)
        CentrePoint(record);
    // A separate pass, since a handle depends on the next point as well and all points must be
    // centred first.
    for (std::size_t j = 0; j < n; ++j)
        UpdateSegmentHandle(static_cast<int>(j));
    ApplyLastSegmentRule();
}

} // namespace Ondrel::JuceOndrelLib
