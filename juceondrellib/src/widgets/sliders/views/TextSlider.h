#pragma once

#include "widgets/sliders/ISlider.h"

#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The slider view "textslider": the value as an editable text.
// TEMPORARY: the view's name and its own attribute map (the base's entries);
// its attributes, drawing and value display come with the slider views.
class TextSlider : public ISlider {
public:
    TextSlider(const std::string& name, const ISliderAttribute& attribute,
               DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<ParamId>& ids)
        : ISlider(name, attribute, generator, ids)
    {
    }

    const AttributesMap& GetAttributesMap() const override;
    std::string_view GetViewTypeName() const override { return "textslider"; }
    void SetSpecificAttributes(const rapidxml::xml_node<char>* /*node*/, DeclarativeUI::SShared& /*shared*/) override {}
};

} // namespace Ondrel::JuceOndrelLib
