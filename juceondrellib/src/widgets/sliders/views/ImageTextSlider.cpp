#include "widgets/sliders/views/ImageTextSlider.h"

#include "DeclarativeUI/AttributesMap.h"

namespace Ondrel::JuceOndrelLib {

const AttributesMap& ImageTextSlider::GetAttributesMap() const
{
    static const AttributesMap map("imagetextslider", ImageSlider::GetAttributesMap());
    return map;
}

} // namespace Ondrel::JuceOndrelLib
