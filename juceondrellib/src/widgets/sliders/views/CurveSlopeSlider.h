#pragma once

#include "widgets/sliders/ISlider.h"

#include <string_view>

namespace Ondrel::JuceOndrelLib {

// The slider view "curveslopeslider": the value as the slope of a drawn curve.
// TEMPORARY: the view's name and its own attribute map (the base's entries);
// its attributes, drawing and value display come with the slider views.
class CurveSlopeSlider : public ISlider {
public:
    using ISlider::ISlider;

    const AttributesMap& GetAttributesMap() const override;
    std::string_view GetViewTypeName() const override { return "curveslopeslider"; }
    void SetSpecificAttributes(const rapidxml::xml_node<char>* /*node*/, DeclarativeUI::SShared& /*shared*/) override {}
};

} // namespace Ondrel::JuceOndrelLib
