#include "WithSwitch.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/sliders/core/ISlider.h"
#include "widgets/sliders/core/SliderParamRoles.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {
using DeclarativeUI::kNoParamId;
using DeclarativeUI::ParamId;
constexpr const char* kImageKey = "switch-img";
constexpr float kDefaultSensitivity = 0.15f;
} // namespace

void WithSwitch::AddAttributesToMap(AttributesMap& map)
{
    map.DefImage<DeclarativeUI::SmartComponent>(kImageKey, 0);
    map.DefReadWrite("switch-sensitivity", &WithSwitch::mSwitchSensitivity, 0.0f);
    map.DefReadWrite("switch-on-min", &WithSwitch::mSwitchOnMin, true);
    // Any value becomes the on state 1 or 0; the off state is the other one.
    map.DefAccessors(
        "switch-on-state", [](const WithSwitch& s) { return s.mSwitchOnState; },
        [](WithSwitch& s, bool on) {
            s.mSwitchOnState = on ? 1.0f : 0.0f;
            s.mSwitchOffState = on ? 0.0f : 1.0f;
        },
        1.0f);
    map.DefReadWrite("tooltip-on", &WithSwitch::mTooltipOn, std::string());
    map.DefReadWrite("tooltip-off", &WithSwitch::mTooltipOff, std::string());
}

void WithSwitch::SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                               DeclarativeUI::SShared& shared,
                               const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    if (XMLUtils::GetAttribute(kImageKey, node, style) != nullptr) {
        const std::string image = XMLUtils::GetAttributeString(shared, kImageKey, node, style, {});
        if (!GetSlider().SetImagePath(kImageKey, image))
            throw CException("Can't find switch image " + image + " for component " + name, __FILE__, __LINE__);
    }
    const auto& constants = shared.mNumericConstants;
    const bool hasMin = XMLUtils::GetAttribute("switch-on-min", node, style) != nullptr;
    const bool hasMax = XMLUtils::GetAttribute("switch-on-max", node, style) != nullptr;
    if (hasMin && hasMax)
        throw CException("Can't have both switch-on-min & switch-on-max in Switch Slider " + name, __FILE__,
                         __LINE__);
    if (hasMin)
        mSwitchOnMin = XMLUtils::GetOptionalBoolAttribute("switch-on-min", node, style, constants).value_or(true);
    else if (hasMax)
        mSwitchOnMin = !XMLUtils::GetOptionalBoolAttribute("switch-on-max", node, style, constants).value_or(false);
    mSwitchOnState = XMLUtils::GetAttribute<float>("switch-on-state", node, style, constants, 1.0f, FLT_MAX);
    mSwitchOffState = mSwitchOnState == 1.0f ? 0.0f : 1.0f;
    mSwitchSensitivity =
        XMLUtils::GetAttribute<float>("switch-sensitivity", node, style, constants, kDefaultSensitivity, FLT_MAX);
    mSwitchParamIndex = FindParamIndexByTitle(parameters, "Switch");
    if (mSwitchParamIndex == -1)
        throw CException("Can't find switch parameter for component " + name, __FILE__, __LINE__);
    mTooltipOn = XMLUtils::GetAttributeString(shared, "tooltip-on", node, style, mTooltipOn);
    mTooltipOff = XMLUtils::GetAttributeString(shared, "tooltip-off", node, style, mTooltipOff);
}

int WithSwitch::SwitchId() const
{
    return static_cast<int>(GetSlider().GetParamIdFromIdx(mSwitchParamIndex));
}

float WithSwitch::ScreenPosition(const juce::MouseEvent& e) const
{
    return GetSlider().mDragDirection == ISliderAttribute::kHorizontal ? static_cast<float>(e.getScreenX())
                                                                       : static_cast<float>(e.getScreenY());
}

void WithSwitch::Switch(bool on, const juce::MouseEvent& e)
{
    ISlider& slider = GetSlider();
    mReferencePosition = ScreenPosition(e);
    mIsOn = on;
    slider.SetParamNormalizedValue(static_cast<ParamId>(SwitchId()), true, false,
                                   on ? mSwitchOnState : mSwitchOffState);
    slider.SetDisplayState(on ? 1 : 0);
}

bool WithSwitch::InterceptMouseEvent(int kind, const juce::MouseEvent& e, int* id)
{
    const int switchId = SwitchId();
    if (*id == switchId)
        return false;
    ISlider& slider = GetSlider();
    switch (kind) {
    case ISlider::kPress:
        mReferencePosition = ScreenPosition(e);
        if (switchId != static_cast<int>(kNoParamId))
            slider.GetParameterController(static_cast<ParamId>(switchId)).BeginEdit();
        return false;
    case ISlider::kRelease:
        if (!e.mouseWasDraggedSinceMouseDown()) {
            mIsOn = false;
            slider.SetParamNormalizedValue(static_cast<ParamId>(switchId), true, false, mSwitchOffState);
            slider.SetDisplayState(0);
        }
        if (switchId != static_cast<int>(kNoParamId))
            slider.GetParameterController(static_cast<ParamId>(switchId)).EndEdit();
        return false;
    case ISlider::kDrag:
        return Drag(e, *id);
    case ISlider::kDoubleClick:
        if (mIsOn) {
            mIsOn = false;
            slider.SetParamNormalizedValue(static_cast<ParamId>(switchId), true, false, mSwitchOffState);
        }
        return false;
    case ISlider::kWheelDrag:
        return WheelStep(e, *id);
    default:
        return false;
    }
}

bool WithSwitch::Drag(const juce::MouseEvent& e, int id)
{
    ISlider& slider = GetSlider();
    const auto param = static_cast<ParamId>(id);
    const float screen = ScreenPosition(e);
    const float offset = slider.mDragDirection == ISliderAttribute::kHorizontal ? screen - mReferencePosition
                                                                                : mReferencePosition - screen;
    const float position = slider.GetDisplayValue(param);
    const float delta = slider.GetEffectiveSensitivity(e, param) * offset;
    const float value = slider.ApplyDragDelta(param, position, delta).value;
    if (mIsOn) {
        const float away = mSwitchOnMin ? delta : -delta;
        if (away > mSwitchSensitivity)
            Switch(false, e);
    } else {
        const float clamped = std::clamp(value, 0.0f, 1.0f);
        if (clamped == SwitchEnd() && position == SwitchEnd()) {
            // The overshoot accumulates from the reference until it is large enough.
            if (std::fabs(delta) > mSwitchSensitivity)
                Switch(true, e);
        } else {
            slider.SetParamNormalizedValue(param, true, false, clamped);
        }
        if (clamped != position)
            mReferencePosition = screen;
    }
    slider.RepaintWholePaintingArea();
    return true;
}

bool WithSwitch::WheelStep(const juce::MouseEvent& e, int id)
{
    ISlider& slider = GetSlider();
    const float position = slider.GetDisplayValue(static_cast<ParamId>(id));
    const float offset = slider.GetDragOffset(e);
    if (!mIsOn) {
        const bool beyond = mSwitchOnMin ? position == 0.0f && offset <= 0.0f : position == 1.0f && offset > 0.0f;
        if (!beyond)
            return false;
        Switch(true, e);
        return true;
    }
    if (position == SwitchEnd())
        return false; // the slider's own step moves the value off the end first
    Switch(false, e);
    return true;
}

void WithSwitch::OnParamChanged(int id)
{
    const int switchId = SwitchId();
    if (id != switchId || switchId == static_cast<int>(kNoParamId))
        return;
    ISlider& slider = GetSlider();
    mIsOn = slider.GetDisplayValue(static_cast<ParamId>(id)) == mSwitchOnState;
    if (mIsOn && slider.GetDisplayValue(slider.GetMainParamId()) != SwitchEnd())
        slider.SetMainParamValue(SwitchEnd());
    slider.SetDisplayState(mIsOn ? 1 : 0);
    slider.RepaintWholePaintingArea();
}

void WithSwitch::AddParamTooltipInfos(std::vector<DeclarativeUI::ParamDisplayInfo>& infos)
{
    const int switchId = SwitchId();
    if ((mTooltipOn.empty() && mTooltipOff.empty()) || switchId == static_cast<int>(kNoParamId))
        return;
    ISlider& slider = GetSlider();
    const auto param = static_cast<ParamId>(switchId);
    const std::string& text = slider.GetDisplayValue(param) != 0.0f ? mTooltipOn : mTooltipOff;
    if (text.empty())
        return;
    if (!infos.empty())
        infos.pop_back();
    DeclarativeUI::ParamDisplayInfo info;
    info.paramId = param;
    info.name = slider.GetParamName(param);
    info.text = text;
    infos.push_back(std::move(info));
}

void WithSwitch::Paint(juce::Graphics& g)
{
    if (!mIsOn)
        return;
    ISlider& slider = GetSlider();
    const juce::Image& image = slider.GetImage(kImageKey);
    if (!image.isValid())
        return;
    g.drawImage(image, 0, 0, slider.getWidth(), slider.getHeight(), 0, 0, image.getWidth(), image.getHeight(), false);
}

} // namespace Ondrel::JuceOndrelLib
