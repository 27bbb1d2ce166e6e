/*
 * Writes 1 or 0 to a parameter at each press and release, using the index that SetAttributes must
 * have resolved beforehand.
 */
#include "WithMouseDownParam.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "widgets/sliders/core/ISlider.h"
#include "widgets/sliders/core/SliderParamRoles.h"

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamId;

void WithMouseDownParam::SetAttributes(const rapidxml::xml_node<char>*, const std::string& name,
                                       DeclarativeUI::SShared&,
                                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters)
{
    mMouseDownParamIndex = RequireParamIndexByTitle(parameters, "mouse-down-param", name, "WithMouseDownParam");
}

bool WithMouseDownParam::InterceptMouseEvent(int kind, const juce::MouseEvent&, int*)
{
    ISlider& slider = GetSlider();
    // Nothing is written with fewer than two entries, and other kinds of event are ignored.
    if (slider.GetEntries().size() < 2 || (kind != ISlider::kPress && kind != ISlider::kRelease))
        return false;
    ParamId target = slider.GetParamIdFromIdx(mMouseDownParamIndex);
    if (target == DeclarativeUI::kNoParamId)
        target = slider.GetMainParamId();
    const float pressed = kind == ISlider::kPress ? 1.0f : 0.0f;
    // The delta of zero adds no travel; the call only passes 1 or 0 through the slider's own drag
    // mapping, whose result is stored.
    slider.SetParamNormalizedValue(target, true, false, slider.ApplyDragDelta(target, pressed, 0.0f).value);
    return false;
}

} // namespace Ondrel::JuceOndrelLib
