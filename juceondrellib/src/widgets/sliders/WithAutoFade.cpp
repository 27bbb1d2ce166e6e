/*
 * Binds the four XML attribute names of the fade to their members through member pointers.
 */
#include "widgets/sliders/WithAutoFade.h"

#include "DeclarativeUI/AttributesMap.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Ondrel::JuceOndrelLib {

void WithAutoFade::AddAttributesToMap(AttributesMap& map)
{
    // These defaults repeat the member initialisers in the class; change both together.
    map.DefReadWrite("fade-in-time-ms", &WithAutoFade::mFadeInMs, 100u);
    map.DefReadWrite("idle-time-ms", &WithAutoFade::mIdleMs, 100u);
    map.DefReadWrite("fade-out-time-ms", &WithAutoFade::mFadeOutMs, 100u);
    map.DefReadWrite("hide-when-transparent", &WithAutoFade::mHideWhenTransparent, false);
}

} // namespace Ondrel::JuceOndrelLib
