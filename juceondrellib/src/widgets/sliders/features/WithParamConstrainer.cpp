#include "WithParamConstrainer.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "widgets/sliders/core/SliderParamRoles.h"

#include <rapidxml/rapidxml.hpp>

#include <cfloat>

namespace Ondrel::JuceOndrelLib {

void WithParamConstrainer::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("constrain-upper-margin", &WithParamConstrainer::mUpperMargin, 0.0f);
    map.DefReadWrite("constrain-lower-margin", &WithParamConstrainer::mLowerMargin, 0.0f);
}

void WithParamConstrainer::SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                         DeclarativeUI::SShared& shared,
                                         const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters)
{
    mUpperParamIndex = FindParamIndexByTitle(parameters, "constrain-upper");
    mLowerParamIndex = FindParamIndexByTitle(parameters, "constrain-lower");
    if (mUpperParamIndex == -1 && mLowerParamIndex == -1)
        throw CException("(" + name +
                             ") WithParamConstrainer requires at least a multiple-param with title "
                             "\"constrain-upper\" or \"constrain-lower\"",
                         __FILE__, __LINE__);
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto& constants = shared.mNumericConstants;
    mUpperMargin =
        XMLUtils::GetAttribute<float>("constrain-upper-margin", node, style, constants, mUpperMargin, FLT_MAX);
    mLowerMargin =
        XMLUtils::GetAttribute<float>("constrain-lower-margin", node, style, constants, mLowerMargin, FLT_MAX);
}

DeclarativeUI::ParamId WithParamConstrainer::IdAt(int index) const
{
    return index == -1 ? DeclarativeUI::kNoParamId : GetSlider().GetParamIdFromIdx(index);
}

void WithParamConstrainer::OnParamChanged(int id)
{
    const auto param = static_cast<DeclarativeUI::ParamId>(id);
    if (param == DeclarativeUI::kNoParamId)
        return;
    if (param == IdAt(mUpperParamIndex))
        mUpperBound = GetSlider().GetDisplayValue(param) - mUpperMargin;
    else if (param == IdAt(mLowerParamIndex))
        mLowerBound = GetSlider().GetDisplayValue(param) + mLowerMargin;
}

ISlider::DragResult WithParamConstrainer::ApplyDragDelta(int id, float value, float delta)
{
    const auto param = static_cast<DeclarativeUI::ParamId>(id);
    if (param == IdAt(mUpperParamIndex) || param == IdAt(mLowerParamIndex))
        return {ISlider::kNoDragValue, false};
    float result = value + delta;
    if (result > mUpperBound)
        result = mUpperBound;
    if (result < mLowerBound)
        result = mLowerBound;
    return {result, false};
}

} // namespace Ondrel::JuceOndrelLib
