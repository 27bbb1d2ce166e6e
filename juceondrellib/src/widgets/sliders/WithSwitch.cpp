/*
 * Turns a slider into a switch display: an image covers the slider while one bound parameter sits
 * at a chosen position. SetAttributes comes first, as it finds that parameter's id and loads the
 * image; until then the id is -1 and the switch counts as off. Paint then asks IsSwitchOn each
 * time, and OnParamChanged only requests a repaint, so no on/off state is stored that could go
 * stale.
 */
#include "widgets/sliders/WithSwitch.h"

#include "CException.h"
#include "DeclarativeUI/AttributesMap.h"
#include "DeclarativeUI/IParameterController.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "XMLUtils.h"
#include "widgets/sliders/ISlider.h"

#include <rapidxml/rapidxml.hpp>

#include <cfloat>

namespace Ondrel::JuceOndrelLib {

namespace {
// One key serves the map entry, the XML attribute and the slider's image store; Paint finds the
// image only while all of them agree.
constexpr const char* kImageKey = "switch-img";
}

void WithSwitch::AddAttributesToMap(AttributesMap& map)
{
    map.DefImage<DeclarativeUI::SmartComponent>(kImageKey, 0);
    map.DefReadWrite("switch-sensitivity", &WithSwitch::mSwitchSensitivity, 0.15f);
    map.DefReadWrite("switch-on-min", &WithSwitch::mSwitchOnMin, false);
    map.DefReadWrite("switch-on-state", &WithSwitch::mSwitchOnState, 1.0f);
    map.DefReadWrite("tooltip-on", &WithSwitch::mTooltipOn, std::string());
    map.DefReadWrite("tooltip-off", &WithSwitch::mTooltipOff, std::string());
}

void WithSwitch::SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                               DeclarativeUI::SShared& shared,
                               const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    // The names and ids are parallel lists, so the loop stops at the shorter one. The first
    // "Switch" wins and later ones are ignored.
    for (std::size_t i = 0; i < parameters.paramNames.size() && i < parameters.paramIds.size(); ++i) {
        if (parameters.paramNames[i] == "Switch") {
            mSwitchParamId = static_cast<int>(parameters.paramIds[i]);
            break;
        }
    }
    if (mSwitchParamId < 0)
        throw CException(name + ": WithSwitch needs a parameter of role Switch", __FILE__, __LINE__);
    const std::string image = XMLUtils::GetAttributeString(shared, kImageKey, node, style, {});
    // An absent image is accepted and simply draws nothing; only a path that is given but cannot
    // be loaded is an error.
    if (!image.empty() && !GetSlider().SetImagePath(kImageKey, image))
        throw CException(name + ": switch-img not found: " + image, __FILE__, __LINE__);
    const auto& constants = shared.mNumericConstants;
    mSwitchOnMin = XMLUtils::GetOptionalBoolAttribute("switch-on-min", node, style, constants).value_or(false);
    mSwitchOnMax = XMLUtils::GetOptionalBoolAttribute("switch-on-max", node, style, constants).value_or(false);
    // The test is on presence, not value: giving both attributes throws even if one or both are
    // false.
    if (XMLUtils::GetAttribute("switch-on-min", node, style) != nullptr &&
        XMLUtils::GetAttribute("switch-on-max", node, style) != nullptr)
        throw CException(name + ": switch-on-min and switch-on-max can't be used at the same time", __FILE__,
                         __LINE__);
    // The member's current value is the fallback, so a missing attribute leaves it at 1.0 from the
    // class. The two flags above go back to false instead.
    mSwitchOnState =
        XMLUtils::GetAttribute<float>("switch-on-state", node, style, constants, mSwitchOnState, FLT_MAX);
    mSwitchSensitivity =
        XMLUtils::GetAttribute<float>("switch-sensitivity", node, style, constants, mSwitchSensitivity, FLT_MAX);
    mTooltipOn = XMLUtils::GetAttributeString(shared, "tooltip-on", node, style, mTooltipOn);
    mTooltipOff = XMLUtils::GetAttributeString(shared, "tooltip-off", node, style, mTooltipOff);
}

bool WithSwitch::IsSwitchOn()
{
    if (mSwitchParamId < 0)
        return false;
    ISlider& slider = GetSlider();
    float position = slider.GetParameterController(static_cast<DeclarativeUI::ParamId>(mSwitchParamId)).GetValue();
    // With reverse set and an on-state of 1, a position of 0 becomes 1 - 0 = 1 and is on, while a
    // position of 1 becomes 0 and is off.
    if (slider.mReverse)
        position = 1.0f - position;
    // The comparison is exact: with an on-state of 1, a position of 0.99 is off.
    return position == mSwitchOnState;
}

void WithSwitch::Paint(juce::Graphics& g)
{
    if (!IsSwitchOn())
        return;
    ISlider& slider = GetSlider();
    const juce::Image& image = slider.GetImage(kImageKey);
    if (!image.isValid())
        return;
    // The whole image is stretched to the slider's bounds, without keeping its proportions. The
    // final false draws the image's own pixels rather than using it as a mask for the current
    // brush.
    g.drawImage(image, 0, 0, slider.getWidth(), slider.getHeight(), 0, 0, image.getWidth(), image.getHeight(), false);
}

void WithSwitch::OnParamChanged(int id)
{
    // The second test keeps an id of -1 from matching a switch parameter that is not set.
    if (id == mSwitchParamId && mSwitchParamId >= 0)
        GetSlider().RepaintWholePaintingArea();
}

} // namespace Ondrel::JuceOndrelLib
