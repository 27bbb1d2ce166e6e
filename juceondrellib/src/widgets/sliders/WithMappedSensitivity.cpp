/*
 * Makes the bipolar flag of the mapped sensitivity reachable through the attribute map, off by
 * default.
 */
#include "widgets/sliders/WithMappedSensitivity.h"

#include "DeclarativeUI/AttributesMap.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Ondrel::JuceOndrelLib {

void WithMappedSensitivity::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("bipolar-sensitivity", &WithMappedSensitivity::mBipolarSensitivity, false);
}

} // namespace Ondrel::JuceOndrelLib
