#pragma once

#include "DeclarativeUI/attributes/ParamId.h"
#include "SliderFeature.h"
#include "SliderFeatureForward.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The feature mix-in that keeps result = base + offset between three of the
// slider's parameters ("sum-result", "sum-base", "sum-offset"): a change of
// the offset moves the result, a change of the base or the result moves the
// offset. The sum is taken on positions (the offset read as positive,
// negative or bipolar) or, with "sum-mapped-values", on the mapped values.
class WithParamSum : public SliderFeature {
public:
    enum class OffsetType { kPositive = 0, kNegative = 1, kBipolar = 2 };

    // Throws without "sum-base" or "sum-offset" and for an unknown "sum-offset-type".
    void SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);
    void OnParamChanged(int id);

    int mBaseIndex = -1;
    int mOffsetIndex = -1;
    int mResultIndex = 0;
    OffsetType mOffsetType = OffsetType::kBipolar;
    bool mSumMappedValues = false;
    bool mWritingResult = false;
    bool mWritingOffset = false;

private:
    DeclarativeUI::ParamId IdAt(int index) const;
    // The base or the result as a position, or as a mapped value with "sum-mapped-values".
    float ReadTerm(DeclarativeUI::ParamId id);
    float ReadOffset(DeclarativeUI::ParamId id);
    // The position that writes sum x to the base or result id, or offset x to the offset id.
    float TermPosition(DeclarativeUI::ParamId id, float x);
    float OffsetPosition(DeclarativeUI::ParamId id, float x);
    // Writes position (limited to 0..1) unless the parameter already has it, guard set meanwhile.
    void Write(DeclarativeUI::ParamId id, float position, bool& guard);
};

} // namespace Ondrel::JuceOndrelLib
