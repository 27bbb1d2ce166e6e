#include "widgets/sliders/views/SlidingKnob.h"

#include "DeclarativeUI/AttributesMap.h"

namespace Ondrel::JuceOndrelLib {

const AttributesMap& SlidingKnob::GetAttributesMap() const
{
    static const AttributesMap map("slidingknob", SoftKnob::GetAttributesMap());
    return map;
}

} // namespace Ondrel::JuceOndrelLib
