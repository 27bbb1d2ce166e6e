/*
 * Lists one colour and two flags in the attribute map; the colour defaults to opaque yellow and
 * both flags to true.
 */
#include "widgets/sliders/WithHighlightedRegion.h"

#include "DeclarativeUI/AttributesMap.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Ondrel::JuceOndrelLib {

void WithHighlightedRegion::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("highlight-color", &WithHighlightedRegion::mHighlightColour, juce::Colour(0xFFFFFF00u));
    map.DefReadWrite("highlight-edit-range", &WithHighlightedRegion::mEditRange, true);
    map.DefReadWrite("highlight-display-extremities", &WithHighlightedRegion::mDisplayExtremities, true);
}

} // namespace Ondrel::JuceOndrelLib
