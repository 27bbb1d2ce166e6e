/*
 * Adds the fold size and animation duration to the attribute map, on top of the entries inherited
 * from the plain fader.
 */
#include "widgets/sliders/WithAutoFoldFader.h"

#include "DeclarativeUI/AttributesMap.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Ondrel::JuceOndrelLib {

void WithAutoFoldFader::AddAttributesToMap(AttributesMap& map)
{
    // AddAttributesToMap is static, so the base's fader entries are present only because of this
    // explicit call.
    WithFader::AddAttributesToMap(map);
    map.DefReadWrite("fader-padding-fold-height", &WithAutoFoldFader::mFoldHeight, 0.0f);
    map.DefReadWrite("fader-padding-fold-width", &WithAutoFoldFader::mFoldWidth, 0.0f);
    map.DefReadWrite("fold-animation-duration-ms", &WithAutoFoldFader::mFoldDurationMs, 500.0f);
}

} // namespace Ondrel::JuceOndrelLib
