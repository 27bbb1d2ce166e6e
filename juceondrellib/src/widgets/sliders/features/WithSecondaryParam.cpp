#include "WithSecondaryParam.h"

#include "colours/AColour.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "MidiLearn/MidiAssignable.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/sliders/core/ISlider.h"
#include "widgets/sliders/core/SliderParamRoles.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib {

namespace {
using DeclarativeUI::kNoParamId;
using DeclarativeUI::ParamId;
// Shift, Ctrl or the right button start a secondary drag.
constexpr int kSecondaryFlags = 1 | 2 | 32;
constexpr int kCtrlFlag = 2;
} // namespace

void WithSecondaryParam::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("show-both-params", &WithSecondaryParam::mShowBothParams, false);
    map.DefReadWrite("secondary-color", &WithSecondaryParam::mSecondaryColour, juce::Colour(0xFFFFFFFFu));
    map.DefReadWrite("hide-secondary-tooltip", &WithSecondaryParam::mHideSecondaryTooltip, false);
}

void WithSecondaryParam::SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                       DeclarativeUI::SShared& shared,
                                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    mSecondaryParamIndex = RequireParamIndexByTitle(parameters, "secondary", name, "WithSecondaryParam");
    const auto& constants = shared.mNumericConstants;
    mHideSecondaryTooltip = XMLUtils::GetOptionalBoolAttribute("hide-secondary-tooltip", node, style, constants)
                                .value_or(mHideSecondaryTooltip);
    mShowBothParams =
        XMLUtils::GetOptionalBoolAttribute("show-both-params", node, style, constants).value_or(mShowBothParams);
    mSecondaryColour =
        AColour::GetOptionalColourAttribute("secondary-color", node, style, shared).value_or(mSecondaryColour);
}

int WithSecondaryParam::SecondaryId() const
{
    return static_cast<int>(GetSlider().GetParamIdFromIdx(mSecondaryParamIndex));
}

bool WithSecondaryParam::InterceptMouseEvent(int kind, const juce::MouseEvent& e, int* id)
{
    ISlider& slider = GetSlider();
    // Only the gesture of the primary parameter: an earlier mix-in's redirection stays.
    if (static_cast<ParamId>(*id) != slider.GetParamIdFromIdx(0))
        return false;
    if (kind == ISlider::kRelease) {
        if (mSecondaryDragging && !mShowBothParams)
            slider.SetMainParamIndex(0);
        mSecondaryDragging = false;
    }
    const bool modifier = (e.mods.getRawFlags() & kSecondaryFlags) != 0;
    if (kind == ISlider::kPress && modifier) {
        mSecondaryDragging = true;
        if (!mShowBothParams)
            slider.SetMainParamIndex(static_cast<std::size_t>(mSecondaryParamIndex));
    }
    if (mSecondaryDragging || ((kind == ISlider::kRelease || kind == ISlider::kDoubleClick) && modifier))
        *id = SecondaryId();
    return false;
}

float WithSecondaryParam::GetDragSensitivity(const juce::MouseEvent& e, int id)
{
    if (id == SecondaryId() && id != static_cast<int>(kNoParamId) && (e.mods.getRawFlags() & kCtrlFlag) == 0)
        return GetSlider().mSensitivity;
    return ISlider::kNoSensitivity;
}

void WithSecondaryParam::Paint(juce::Graphics& g)
{
    if (!mShowBothParams)
        return;
    ISlider& slider = GetSlider();
    const auto secondary = static_cast<ParamId>(SecondaryId());
    if (secondary == kNoParamId)
        return;
    slider.DrawValueMarker(g, mSecondaryColour, slider.GetMidiAssignable(secondary).GetOverlayColour(), secondary,
                           slider.GetDisplayValue(secondary));
}

void WithSecondaryParam::OnParamChanged(int id)
{
    if (!mShowBothParams || id != SecondaryId() || id == static_cast<int>(kNoParamId))
        return;
    ISlider& slider = GetSlider();
    const float value = slider.GetDisplayValue(static_cast<ParamId>(id));
    if (value != mLastSecondaryValue) {
        slider.RepaintValueMarkers(mLastSecondaryValue, value);
        mLastSecondaryValue = value;
    }
}

void WithSecondaryParam::AddParamTooltipInfos(std::vector<DeclarativeUI::ParamDisplayInfo>& infos)
{
    const auto secondary = static_cast<ParamId>(SecondaryId());
    if (mHideSecondaryTooltip || secondary == kNoParamId)
        return;
    ISlider& slider = GetSlider();
    DeclarativeUI::ParamDisplayInfo info;
    info.paramId = secondary;
    info.name = slider.GetParamName(secondary);
    info.text = slider.GetParamValueText(secondary);
    info.flag = mSecondaryDragging ? 1 : 0;
    infos.push_back(std::move(info));
}

} // namespace Ondrel::JuceOndrelLib
