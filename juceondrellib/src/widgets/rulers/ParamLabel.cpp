/*
 * Shows one parameter as a whole number followed by a unit. Create reads the range and the unit
 * from the XML element or its style, and the constructor fills the text once. After that
 * UpdateViewFromModel fetches the controller's value again and TextOf maps it onto the range. The
 * range and unit are set at construction and are not changed here afterwards, so a refresh needs
 * nothing but the current value.
 */
#include "widgets/rulers/ParamLabel.h"

#include "DeclarativeUI/component/AttachComponent.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <climits>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr const char* kSource = "juceondrellib/src/widgets/ParamLabel";

// The leading decimal integer of a text (blanks and a sign allowed), 0 without one, held to the int range.
int LeadingInteger(const char* text)
{
    // strtoll stops at the first character that is no digit, so "12.7" gives 12. Parsing in 64
    // bits first lets the next line clamp: "3000000000" becomes INT_MAX instead of wrapping.
    const long long value = std::strtoll(text, nullptr, 10);
    return value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : static_cast<int>(value));
}

} // namespace

ParamLabel::ParamLabel(const std::string& name, const ParamLabelAttributes& attributes,
                       DeclarativeUI::IParameterControllerGenerator* generator, DeclarativeUI::ParamId paramId)
    : SmartComponent(name), IViewControlled(generator, {paramId}, this), mParamId(paramId), mAttributes(attributes)
{
    // Without this the label would have no number until the parameter first changes.
    UpdateViewFromModel(paramId);
}

ParamLabel::~ParamLabel() = default;

std::unique_ptr<ParamLabel> ParamLabel::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                               DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    ParamLabelAttributes attributes;
    // The unit is optional and may contain constants. The two limits are required and go straight
    // to LeadingInteger, so they have to be written as digits.
    if (const auto* unit = XMLUtils::GetAttribute("unit", node, style))
        attributes.unit = shared.ReplaceConstants(unit->value());
    const auto* minimum = XMLUtils::GetAttribute("min-val", node, style);
    XMLUtils::ThrowIfAttributeMissing(minimum, kSource, __LINE__, "min-val", "");
    const auto* maximum = XMLUtils::GetAttribute("max-val", node, style);
    XMLUtils::ThrowIfAttributeMissing(maximum, kSource, __LINE__, "max-val", "");
    attributes.minimum = LeadingInteger(minimum->value());
    attributes.maximum = LeadingInteger(maximum->value());
    auto label = std::make_unique<ParamLabel>(name, attributes, shared.mGenerator, parameters.paramId);
    DeclarativeUI::AttachComponent(label.get(), label.get(), shared.mParamTooltipRegistry, parameters);
    return label;
}

std::string ParamLabel::TextOf(float value) const
{
    // The span in integers (wrapping as int arithmetic does), the rest in single precision.
    const auto span = static_cast<int>(static_cast<unsigned>(mAttributes.maximum) - static_cast<unsigned>(mAttributes.minimum));
    // With minimum -12, maximum 12 and value 0.75 this is 0.75 * 24 - 12 = 6.
    const float shown = value * static_cast<float>(span) + static_cast<float>(mAttributes.minimum);
    // Converting NaN or a float outside the 64-bit range is undefined, so such values show as 0.
    // The cast drops the fraction towards zero: -0.24 shows 0.
    const long long number = shown >= 9.2e18f || shown <= -9.2e18f || shown != shown ? 0 : static_cast<long long>(shown);
    return std::to_string(number) + " " + mAttributes.unit;
}

void ParamLabel::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    const DeclarativeUI::IParameterController* controller = FindParameterController(mParamId);
    // Without a controller the value counts as 0, so the label shows the minimum.
    SetText(TextOf(controller == nullptr ? 0.0f : controller->GetValue()));
    repaint();
}

} // namespace Ondrel::JuceOndrelLib
