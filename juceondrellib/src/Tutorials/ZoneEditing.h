#pragma once

#include "Tutorials/TutorialRecords.h"

#include <juce_graphics/juce_graphics.h>

// The mouse rules of the zone-selection overlay on which tutorial authors
// draw zones: the hit regions of a zone, what a drag does to it and the zone
// a drag creates. Rectangles are scaledBounds in the main view's content
// coordinates; scroll is the view's vertical position, subtracted on screen.
namespace Ondrel::JuceOndrelLib::Tutorials::ZoneEditing {

enum class EditMode : int { None = 0, Move = 1, RightEdge = 2, BottomEdge = 3, TopEdge = 4, LeftEdge = 5 };

// Half the width of an edge's grip, in pixels.
inline constexpr int kGrip = 5;

// Whether the on-screen point lies in that region of the zone (None: never).
bool InRegion(const IntRect& zone, int scroll, juce::Point<int> point, EditMode region);

// The first region holding the point, tested as a press tests them (inside,
// right, bottom, top, left) or as hovering does (inside, right, bottom, left,
// top); None when none does.
EditMode FindPressRegion(const IntRect& zone, int scroll, juce::Point<int> point);
EditMode FindHoverRegion(const IntRect& zone, int scroll, juce::Point<int> point);

// Applies the part of the drag distance not yet applied (last holds it and
// is updated). Top and left edges stop at a size of 0; the other edges may
// go negative.
void ApplyDrag(IntRect& zone, EditMode mode, juce::Point<int> distance, juce::Point<int>& last);

// The zone spanned by a drag from anchor to release (on-screen points): its
// design rectangle at scale, rounded outwards, and the scaled rectangle of
// that, both in content coordinates.
Zone MakeDrawnZone(juce::Point<int> anchor, juce::Point<int> release, int scroll, float scale);

} // namespace Ondrel::JuceOndrelLib::Tutorials::ZoneEditing
