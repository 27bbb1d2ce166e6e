/*
 * Publishes the upper and lower margins of the constrainer in the attribute map as two independent
 * floats, both zero by default.
 */
#include "widgets/sliders/WithParamConstrainer.h"

#include "DeclarativeUI/AttributesMap.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Ondrel::JuceOndrelLib {

void WithParamConstrainer::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("constrain-upper-margin", &WithParamConstrainer::mUpperMargin, 0.0f);
    map.DefReadWrite("constrain-lower-margin", &WithParamConstrainer::mLowerMargin, 0.0f);
}

} // namespace Ondrel::JuceOndrelLib
