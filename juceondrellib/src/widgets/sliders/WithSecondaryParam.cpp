/*
 * Ties the secondary parameter's colour and its two display flags to attribute-map keys, with the
 * flags off by default.
 */
#include "widgets/sliders/WithSecondaryParam.h"

#include "DeclarativeUI/AttributesMap.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Ondrel::JuceOndrelLib {

void WithSecondaryParam::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("show-both-params", &WithSecondaryParam::mShowBothParams, false);
    // Zero alpha makes this default transparent, whatever its white RGB part.
    map.DefReadWrite("secondary-color", &WithSecondaryParam::mSecondaryColour, juce::Colour(0x00FFFFFFu));
    map.DefReadWrite("hide-secondary-tooltip", &WithSecondaryParam::mHideSecondaryTooltip, false);
}

} // namespace Ondrel::JuceOndrelLib
