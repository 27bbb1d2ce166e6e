#include "widgets/sliders/views/CurveSlopeSlider.h"

#include "DeclarativeUI/AttributesMap.h"

namespace Ondrel::JuceOndrelLib {

const AttributesMap& CurveSlopeSlider::GetAttributesMap() const
{
    static const AttributesMap map("curveslopeslider", ISlider::GetAttributesMap());
    return map;
}

} // namespace Ondrel::JuceOndrelLib
