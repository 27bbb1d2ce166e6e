/*
 * Turns a double click into a jump to a configured slider position. SetAttributes reads that
 * position and registers a slot that switches the behaviour on and off; InterceptMouseEvent does
 * the reset and returns true, or returns false and leaves the event untouched.
 */
#include "WithCustomResetValue.h"

#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "widgets/sliders/core/ISlider.h"

#include <rapidxml/rapidxml.hpp>

#include <cfloat>

namespace Ondrel::JuceOndrelLib {

void WithCustomResetValue::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("custom-reset-value", &WithCustomResetValue::mCustomResetValue, 0.5f);
}

void WithCustomResetValue::SetAttributes(const rapidxml::xml_node<char>* node, const std::string& /*name*/,
                                         DeclarativeUI::SShared& shared,
                                         const DeclarativeUI::ParametersAttributes::SParameterAttribute& /*parameters*/)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    // The current value is the fallback, so 0.5 stays when neither the node nor its style gives
    // one.
    mCustomResetValue = XMLUtils::GetAttribute<float>("custom-reset-value", node, style, shared.mNumericConstants,
                                                      mCustomResetValue, FLT_MAX);
    // Zero and negative numbers switch it off, positive ones switch it on.
    GetSlider().RegisterSlot("UseCustomReset", DeclarativeUI::e_void_int,
                             std::function<void(int)>([this](int value) { mEnabled = value > 0; }));
}

bool WithCustomResetValue::InterceptMouseEvent(int kind, const juce::MouseEvent& e, int* id)
{
    // id is not read before this test, so it has to be valid for double clicks alone.
    if (kind != ISlider::kDoubleClick || !mEnabled)
        return false;
    ISlider& slider = GetSlider();
    const auto param = static_cast<DeclarativeUI::ParamId>(*id);
    // A parameter that cannot be reset is left alone even when a custom value is configured.
    if (!slider.GetParameterController(param).IsResetable() || e.mods.isCtrlDown())
        return false;
    // A slider position: "reverse" does not apply to it.
    slider.SetNormalizedValue(param, slider.GetEffectiveMapping(param), false, mCustomResetValue);
    return true;
}

} // namespace Ondrel::JuceOndrelLib
