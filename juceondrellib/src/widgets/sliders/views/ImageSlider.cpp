#include "widgets/sliders/views/ImageSlider.h"

#include "DeclarativeUI/AttributesMap.h"

namespace Ondrel::JuceOndrelLib {

const AttributesMap& ImageSlider::GetAttributesMap() const
{
    static const AttributesMap map("imageslider", ISlider::GetAttributesMap());
    return map;
}

} // namespace Ondrel::JuceOndrelLib
