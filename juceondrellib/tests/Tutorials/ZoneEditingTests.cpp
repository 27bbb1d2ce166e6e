/*
 * Checks the geometry behind zone editing with plain values, without a window. A drag rectangle
 * becomes a stored zone, a point is matched to the part of a zone it grips, and pointer offsets
 * then move or resize the zone's rectangle. Two coordinate systems meet here: the zone's own x, y,
 * w and h are free of the scale, while scaledBounds keeps the drawn size with the scroll offset
 * added.
 */
#include "Tutorials/ZoneEditing.h"

#include <gtest/gtest.h>

namespace {

using namespace Ondrel::JuceOndrelLib::Tutorials;
using namespace Ondrel::JuceOndrelLib::Tutorials::ZoneEditing;

TEST(ZoneEditing, DrawnZonesAreStoredInContentCoordinates)
{
    // The drag goes right and up, so the corners have to be sorted: left 100, top 60, size 40 by
    // 40.
    const Zone atOne = MakeDrawnZone({100, 100}, {140, 60}, 0, 1.0f);
    EXPECT_EQ(atOne.scaledBounds, (IntRect{100, 60, 40, 40}));
    EXPECT_EQ((IntRect{atOne.x, atOne.y, atOne.w, atOne.h}), (IntRect{100, 60, 40, 40}));

    // Dividing by the scale gives the stored values: 100 / 0.5 = 200, 60 / 0.5 = 120 and 40 / 0.5
    // = 80.
    const Zone atHalf = MakeDrawnZone({100, 100}, {140, 60}, 0, 0.5f);
    EXPECT_EQ((IntRect{atHalf.x, atHalf.y, atHalf.w, atHalf.h}), (IntRect{200, 120, 80, 80}));
    EXPECT_EQ(atHalf.scaledBounds, (IntRect{100, 60, 40, 40}));

    // The scroll offset is added to y, 60 + 300 = 360. The hit test gets the same offset, so
    // screen y 80 means 380, inside 360 to 400.
    const Zone scrolled = MakeDrawnZone({100, 100}, {140, 60}, 300, 1.0f);
    EXPECT_EQ(scrolled.scaledBounds.y, 360);
    EXPECT_TRUE(InRegion(scrolled.scaledBounds, 300, {120, 80}, EditMode::Move)); // drawn at 60 on screen

    // A scale of zero cannot be divided by; the result is an empty zone.
    const Zone noScale = MakeDrawnZone({100, 100}, {140, 60}, 0, 0.0f);
    EXPECT_EQ(noScale.scaledBounds, (IntRect{}));
    EXPECT_TRUE(noScale.id.empty());
    EXPECT_TRUE(noScale.parent.empty());
}

TEST(ZoneEditing, RegionsOfAZone)
{
    // The zone spans x 100 to 150 and y 100 to 140.
    const IntRect zone{100, 100, 50, 40};
    const struct {
        juce::Point<int> point;
        EditMode press;
        EditMode hover;
    } cases[] = {
        {{120, 120}, EditMode::Move, EditMode::Move},
        {{154, 120}, EditMode::RightEdge, EditMode::RightEdge}, // 4 right of the edge
        {{155, 120}, EditMode::None, EditMode::None},           // 5 right of it
        {{120, 139}, EditMode::BottomEdge, EditMode::BottomEdge},
        {{120, 96}, EditMode::TopEdge, EditMode::TopEdge},
        {{96, 120}, EditMode::LeftEdge, EditMode::LeftEdge},
        {{102, 102}, EditMode::TopEdge, EditMode::LeftEdge}, // the corner: press and hover test in other orders
        {{300, 300}, EditMode::None, EditMode::None},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(FindPressRegion(zone, 0, testCase.point), testCase.press) << testCase.point.toString();
        EXPECT_EQ(FindHoverRegion(zone, 0, testCase.point), testCase.hover) << testCase.point.toString();
    }
    const IntRect flat{100, 100, 50, 10}; // too low to be moved, its edges still grip
    EXPECT_FALSE(InRegion(flat, 0, {120, 105}, EditMode::Move));
    EXPECT_EQ(FindPressRegion(flat, 0, {120, 107}), EditMode::BottomEdge);
}

TEST(ZoneEditing, DragsApplyOnlyTheNewDistance)
{
    IntRect zone{100, 100, 50, 40};
    juce::Point<int> last;
    // Offsets count from the start of the drag and last holds the part already applied: 10 first,
    // then 12 - 10 = 2, so x ends at 112.
    ApplyDrag(zone, EditMode::Move, {10, 5}, last);
    ApplyDrag(zone, EditMode::Move, {12, 5}, last);
    EXPECT_EQ(zone, (IntRect{112, 105, 50, 40}));

    // A new drag counts from zero again, so last has to be cleared first.
    last = {};
    ApplyDrag(zone, EditMode::TopEdge, {0, 30}, last);
    // The first 30 leave a height of 10; the next 30 would make it -20, so it stops at 0 while y
    // reaches 105 + 60.
    ApplyDrag(zone, EditMode::TopEdge, {0, 60}, last); // past the bottom edge
    EXPECT_EQ(zone.h, 0);
    EXPECT_EQ(zone.y, 165); // the top keeps following the pointer

    last = {};
    ApplyDrag(zone, EditMode::RightEdge, {-80, 0}, last); // the right edge may cross: negative width
    EXPECT_EQ(zone.w, -30);
    ApplyDrag(zone, EditMode::None, {500, 500}, last);
    EXPECT_EQ(zone.w, -30);
}

} // namespace
