/*
 * Registers the alpha limits, the alpha origin and the three colours of the varying-colour mix-in.
 * The defaults run alpha from 0.5 to 1.0.
 */
#include "widgets/sliders/WithVaryingColor.h"

#include "DeclarativeUI/AttributesMap.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Ondrel::JuceOndrelLib {

void WithVaryingColor::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("min-alpha", &WithVaryingColor::mMinAlpha, 0.5f);
    map.DefReadWrite("max-alpha", &WithVaryingColor::mMaxAlpha, 1.0f);
    map.DefReadWrite("alpha-origin", &WithVaryingColor::mAlphaOrigin, 0.5f);
    // All three colours default to zero alpha, so they are transparent until set.
    map.DefReadWrite("positive-color", &WithVaryingColor::mPositiveColour, juce::Colour(0x00FFFFFFu));
    map.DefReadWrite("neutral-color", &WithVaryingColor::mNeutralColour, juce::Colour(0x00FFFFFFu));
    map.DefReadWrite("negative-color", &WithVaryingColor::mNegativeColour, juce::Colour(0x00FFFFFFu));
}

} // namespace Ondrel::JuceOndrelLib
