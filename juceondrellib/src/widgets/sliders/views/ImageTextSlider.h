#pragma once

#include "widgets/sliders/views/ImageSlider.h"

#include <string_view>

namespace Ondrel::JuceOndrelLib {

// The slider view "imagetextslider": the value as digit images.
// TEMPORARY: the view's name and its own attribute map (the base's entries);
// its attributes, drawing and value display come with the slider views.
class ImageTextSlider : public ImageSlider {
public:
    using ImageSlider::ImageSlider;

    const AttributesMap& GetAttributesMap() const override;
    std::string_view GetViewTypeName() const override { return "imagetextslider"; }
    void SetSpecificAttributes(const rapidxml::xml_node<char>* /*node*/, DeclarativeUI::SShared& /*shared*/) override {}
};

} // namespace Ondrel::JuceOndrelLib
