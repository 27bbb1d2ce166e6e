#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

struct ParamLabelAttributes {
    std::string unit;
    int minimum = 0;
    int maximum = 0;
};

// "param-label": one parameter shown as an integer of the range minimum (at
// 0) .. maximum (at 1), truncated, then one space and the unit, in the
// widget's own text. Read-only; refreshed on every change of the parameter.
class ParamLabel : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    ParamLabel(const std::string& name, const ParamLabelAttributes& attributes,
               DeclarativeUI::IParameterControllerGenerator* generator, DeclarativeUI::ParamId paramId);
    ~ParamLabel() override;

    // Throws Ondrel::CException for a missing "min-val" or "max-val".
    static std::unique_ptr<ParamLabel> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                              DeclarativeUI::SShared& shared);
    // The label's text for a normalised value.
    std::string TextOf(float value) const;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

private:
    DeclarativeUI::ParamId mParamId;
    ParamLabelAttributes mAttributes;
};

} // namespace Ondrel::JuceOndrelLib
