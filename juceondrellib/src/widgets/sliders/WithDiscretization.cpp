/*
 * Exposes two integer settings of the discretization mix-in to the attribute map, with defaults of
 * -1 and 0.
 */
#include "widgets/sliders/WithDiscretization.h"

#include "DeclarativeUI/AttributesMap.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Ondrel::JuceOndrelLib {

void WithDiscretization::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("steps", &WithDiscretization::mSteps, -1);
    map.DefReadWrite("apply-discretization-only-on", &WithDiscretization::mApplyOnlyOn, 0);
}

} // namespace Ondrel::JuceOndrelLib
