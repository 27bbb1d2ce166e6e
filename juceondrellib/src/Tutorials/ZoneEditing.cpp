/*
 * Decides what a mouse press or hover on a zone means, changes the zone as the drag proceeds, and
 * turns a freshly drawn rectangle into a zone. The functions hold no state: the caller keeps the
 * zone, the edit mode and the drag distance already applied, and passes them in each time.
 */
#include "Tutorials/ZoneEditing.h"

#include "Tutorials/FocusGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib::Tutorials::ZoneEditing {

namespace {

// Half-open range: from belongs to it, to does not, so an empty or negative span holds nothing.
bool Within(int value, int from, int to)
{
    return from <= value && value < to;
}

// A design coordinate from a scaled one; a tiny scale cannot overflow it.
int32_t ToDesign(double value)
{
    return static_cast<int32_t>(std::clamp(value, -1.0e9, 1.0e9));
}

// Regions overlap near corners and edges, so the order decides which one wins.
EditMode FirstRegion(const IntRect& zone, int scroll, juce::Point<int> point, const std::array<EditMode, 5>& order)
{
    for (EditMode region : order)
        if (InRegion(zone, scroll, point, region))
            return region;
    return EditMode::None;
}

} // namespace

bool InRegion(const IntRect& zone, int scroll, juce::Point<int> point, EditMode region)
{
    // The zone is in content coordinates and the point on screen, hence scroll is subtracted from
    // y.
    const int x = zone.x;
    const int y = zone.y - scroll;
    const int w = zone.w;
    const int h = zone.h;
    switch (region) {
    case EditMode::Move:
        // The inside spans the full width but leaves out the grips at top and bottom. For x=100,
        // y=100, w=50, h=50 and no scroll, (102, 120) is Move although the left grip covers 95 to
        // 104 too. A zone of height 10 or less has no Move region.
        return Within(point.x, x, x + w) && Within(point.y, y + kGrip, y + h - kGrip);
    case EditMode::RightEdge:
        return Within(point.x, x + w - kGrip, x + w + kGrip) && Within(point.y, y, y + h);
    case EditMode::BottomEdge:
        return Within(point.x, x, x + w) && Within(point.y, y + h - kGrip, y + h + kGrip);
    case EditMode::TopEdge:
        return Within(point.x, x, x + w) && Within(point.y, y - kGrip, y + kGrip);
    case EditMode::LeftEdge:
        return Within(point.x, x - kGrip, x + kGrip) && Within(point.y, y, y + h);
    case EditMode::None:
        break;
    }
    return false;
}

EditMode FindPressRegion(const IntRect& zone, int scroll, juce::Point<int> point)
{
    return FirstRegion(zone, scroll, point,
                       {EditMode::Move, EditMode::RightEdge, EditMode::BottomEdge, EditMode::TopEdge,
                        EditMode::LeftEdge});
}

// Differs from a press at the top left corner: for the zone at (100, 100) sized 50 by 50, the
// point (100, 100) gives LeftEdge here and TopEdge in FindPressRegion.
EditMode FindHoverRegion(const IntRect& zone, int scroll, juce::Point<int> point)
{
    return FirstRegion(zone, scroll, point,
                       {EditMode::Move, EditMode::RightEdge, EditMode::BottomEdge, EditMode::LeftEdge,
                        EditMode::TopEdge});
}

// distance counts from the start of the drag, so last must persist between calls: distances of 10
// and then 14 move the zone by 10 and then 4.
void ApplyDrag(IntRect& zone, EditMode mode, juce::Point<int> distance, juce::Point<int>& last)
{
    switch (mode) {
    case EditMode::Move:
        zone.x += distance.x - last.x;
        zone.y += distance.y - last.y;
        last = distance;
        break;
    case EditMode::RightEdge:
        zone.w += distance.x - last.x;
        last.x = distance.x;
        break;
    case EditMode::BottomEdge:
        zone.h += distance.y - last.y;
        last.y = distance.y;
        break;
    case EditMode::TopEdge: {
        // Moving y by what h loses keeps the bottom edge in place while h stays above 0: y=20,
        // h=30 and a step of 5 give y=25, h=25, bottom 50.
        const int step = distance.y - last.y;
        zone.h = std::max(0, zone.h - step);
        zone.y += step;
        last.y = distance.y;
        break;
    }
    case EditMode::LeftEdge: {
        const int step = distance.x - last.x;
        zone.w = std::max(0, zone.w - step);
        zone.x += step;
        last.x = distance.x;
        break;
    }
    case EditMode::None:
        break;
    }
}

Zone MakeDrawnZone(juce::Point<int> anchor, juce::Point<int> release, int scroll, float scale)
{
    // Taking minimum and maximum makes the drag direction irrelevant.
    const double left = std::min(anchor.x, release.x);
    const double top = std::min(anchor.y, release.y) + static_cast<double>(scroll);
    const double right = std::max(anchor.x, release.x);
    const double bottom = std::max(anchor.y, release.y) + static_cast<double>(scroll);
    Zone zone;
    // Without a positive scale there is nothing to divide by, and the design rectangle keeps the
    // values of a new Zone.
    if (scale > 0.0f) {
        const double s = scale;
        zone.x = ToDesign(std::floor(left / s));
        zone.y = ToDesign(std::floor(top / s));
        // The size comes from the two rounded edges, so the drawn area stays covered: edges 11 and
        // 29 at scale 2 give x=5, right 15, w=10. With both edges clamped by ToDesign the
        // difference is at most 2e9, which fits int32_t.
        zone.w = ToDesign(std::ceil(right / s)) - zone.x;
        zone.h = ToDesign(std::ceil(bottom / s)) - zone.y;
    }
    zone.scaledBounds = FocusGeometry::ScaleOutwards(zone.x, zone.y, zone.w, zone.h, scale);
    return zone;
}

} // namespace Ondrel::JuceOndrelLib::Tutorials::ZoneEditing
