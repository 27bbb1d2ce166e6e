#include "widgets/sliders/views/TextSlider.h"

#include "DeclarativeUI/AttributesMap.h"

namespace Ondrel::JuceOndrelLib {

const AttributesMap& TextSlider::GetAttributesMap() const
{
    static const AttributesMap map("textslider", ISlider::GetAttributesMap());
    return map;
}

} // namespace Ondrel::JuceOndrelLib
