#include "WithParamSum.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/sliders/core/ISlider.h"
#include "widgets/sliders/core/SliderParamRoles.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

namespace {
using DeclarativeUI::kNoParamId;
using DeclarativeUI::ParamId;
} // namespace

void WithParamSum::SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                 DeclarativeUI::SShared& shared,
                                 const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters)
{
    mBaseIndex = FindParamIndexByTitle(parameters, "sum-base");
    mOffsetIndex = FindParamIndexByTitle(parameters, "sum-offset");
    if (mBaseIndex == -1 || mOffsetIndex == -1)
        throw CException("(" + name + ") WithParamSum misses multiple-param with title \"sum-base\" or \"sum-offset\"",
                         __FILE__, __LINE__);
    mResultIndex = std::max(FindParamIndexByTitle(parameters, "sum-result"), 0);
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    mSumMappedValues = XMLUtils::GetBoolAttribute("sum-mapped-values", node, style, false, shared.mNumericConstants);
    const std::string type = XMLUtils::GetAttributeString(shared, "sum-offset-type", node, style, {});
    if (type == "positive")
        mOffsetType = OffsetType::kPositive;
    else if (type == "negative")
        mOffsetType = OffsetType::kNegative;
    else if (type.empty() || type == "bipolar")
        mOffsetType = OffsetType::kBipolar;
    else
        throw CException("(" + name + ") WithParamSum invalid offset type " + type, __FILE__, __LINE__);
}

ParamId WithParamSum::IdAt(int index) const
{
    return GetSlider().GetParamIdFromIdx(index);
}

float WithParamSum::ReadTerm(ParamId id)
{
    ISlider& slider = GetSlider();
    const float position = slider.GetDisplayValue(id);
    if (!mSumMappedValues)
        return position;
    return slider.GetParameterController(id).GetMapping().PositionToValue(position);
}

float WithParamSum::ReadOffset(ParamId id)
{
    if (mSumMappedValues)
        return ReadTerm(id);
    const float p = GetSlider().GetDisplayValue(id);
    switch (mOffsetType) {
    case OffsetType::kPositive:
        return p;
    case OffsetType::kNegative:
        return -p;
    case OffsetType::kBipolar:
    default:
        return 2.0f * p - 1.0f;
    }
}

float WithParamSum::TermPosition(ParamId id, float x)
{
    return mSumMappedValues ? GetSlider().GetParameterController(id).GetMapping().ValueToPosition(x) : x;
}

float WithParamSum::OffsetPosition(ParamId id, float x)
{
    if (mSumMappedValues)
        return TermPosition(id, x);
    switch (mOffsetType) {
    case OffsetType::kPositive:
        return x;
    case OffsetType::kNegative:
        return -x; // read back as -p, so reading and writing stay inverse
    case OffsetType::kBipolar:
    default:
        return x * 0.5f + 0.5f;
    }
}

void WithParamSum::Write(ParamId id, float position, bool& guard)
{
    ISlider& slider = GetSlider();
    position = std::clamp(position, 0.0f, 1.0f);
    if (position == slider.GetDisplayValue(id))
        return;
    struct Scope {
        bool& flag;
        explicit Scope(bool& f) : flag(f) { flag = true; }
        ~Scope() { flag = false; }
    } writing(guard);
    slider.SetNormalizedValue(id, slider.GetEffectiveMapping(id), false, position);
}

void WithParamSum::OnParamChanged(int id)
{
    if (mWritingResult || mWritingOffset)
        return; // the echo of the feature's own write
    const auto param = static_cast<ParamId>(id);
    const ParamId offset = IdAt(mOffsetIndex);
    const ParamId base = IdAt(mBaseIndex);
    const ParamId result = IdAt(mResultIndex);
    if (offset == kNoParamId || base == kNoParamId || result == kNoParamId)
        return;
    ISlider& slider = GetSlider();
    if (param == offset) {
        Write(result, TermPosition(result, ReadTerm(base) + ReadOffset(offset)), mWritingResult);
        return;
    }
    if (slider.GetParameterController(slider.GetMainParamId()).IsControllerBusy())
        return; // a state or preset being loaded brings its own offset
    if (param == base || param == result)
        Write(offset, OffsetPosition(offset, ReadTerm(result) - ReadTerm(base)), mWritingOffset);
}

} // namespace Ondrel::JuceOndrelLib
