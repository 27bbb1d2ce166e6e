#include "WithNotifyOnMouseUp.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "widgets/sliders/core/ISlider.h"
#include "widgets/sliders/core/SliderParamRoles.h"

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamId;

void WithNotifyOnMouseUp::SetAttributes(const rapidxml::xml_node<char>*, const std::string& name,
                                        DeclarativeUI::SShared&,
                                        const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters)
{
    mSecondaryParamIndex = RequireParamIndexByTitle(parameters, "secondary", name, "WithNotifyOnMouseUp");
}

bool WithNotifyOnMouseUp::InterceptMouseEvent(int kind, const juce::MouseEvent&, int* id)
{
    if (kind != ISlider::kRelease && kind != ISlider::kDoubleClick)
        return false;
    ISlider& slider = GetSlider();
    const ParamId secondary = slider.GetParamIdFromIdx(mSecondaryParamIndex);
    const auto edited = static_cast<ParamId>(*id);
    if (secondary == DeclarativeUI::kNoParamId)
        return false;
    if (kind == ISlider::kRelease) {
        slider.SetParamNormalizedValue(secondary, true, false, slider.GetDisplayValue(edited));
        slider.GetParameterController(edited).EndEdit();
        return true;
    }
    const float fallback = slider.GetParamDefaultValue(edited);
    slider.SetParamNormalizedValue(secondary, true, false, slider.mReverse ? 1.0f - fallback : fallback);
    return false;
}

} // namespace Ondrel::JuceOndrelLib
