#include "widgets/sliders/views/SoftImageKnob.h"

#include "DeclarativeUI/AttributesMap.h"

namespace Ondrel::JuceOndrelLib {

const AttributesMap& SoftImageKnob::GetAttributesMap() const
{
    static const AttributesMap map("softimageknob", SoftKnob::GetAttributesMap());
    return map;
}

} // namespace Ondrel::JuceOndrelLib
