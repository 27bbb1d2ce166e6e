/*
 * Registers a single colour, an opaque dark grey by default, under the key that the attribute map
 * knows it by.
 */
#include "widgets/sliders/WithHideOnDefaultValue.h"

#include "DeclarativeUI/AttributesMap.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Ondrel::JuceOndrelLib {

void WithHideOnDefaultValue::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("hidding-color", &WithHideOnDefaultValue::mHiddingColour, juce::Colour(0xFF555555u));
}

} // namespace Ondrel::JuceOndrelLib
