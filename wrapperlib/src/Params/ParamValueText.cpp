/*
 * Turns a normalised value into display text, through the descriptor's item list when it holds
 * names and otherwise through the parameter's mapping, then adds the unit on request.
 */
#include "Params/ParamValueText.h"

#include "Params/IParamManager.h"
#include "Params/ParamValue.h"
#include "Params/ParameterDescriptor.h"
#include "stlutils/float_to_string.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::WrapperLib {
namespace {

// names must not be empty: the upper bound would be -1 and there would be no entry to return. With
// 4 names, 0.5 scales to 2 and picks the third; 1.0 scales to 4 and is clamped to 3, the last.
std::string ItemText(const std::vector<std::string>& names, float normalized)
{
    const auto count = static_cast<int64_t>(names.size());
    // Clamped as a double first: a NaN or huge value must not reach the integer cast.
    const double scaled = std::clamp(static_cast<double>(normalized) * static_cast<double>(count), 0.0,
                                     static_cast<double>(count - 1));
    // std::clamp passes a NaN through unchanged; it fails this comparison and lands on index 0.
    const auto index = scaled >= 0.0 ? static_cast<size_t>(scaled) : size_t{0};
    return names[index];
}

} // namespace

std::string GetParamValueText(const IParamManager& controller, uint32_t id, const ParamValue& value, bool withUnit)
{
    const ParameterDescriptor& descriptor = controller.GetParamDescriptor(id);
    const float read = value.GetFloat();
    const float normalized = std::isnan(read) ? 0.0f : read;
    std::string text;
    if (descriptor.mItemList != nullptr && !descriptor.mItemList->mItemNames.empty()) {
        text = ItemText(descriptor.mItemList->mItemNames, normalized);
    } else {
        const auto& mapping = controller.GetParamMapping(id);
        text = stlutils::float_to_string(mapping.PositionToValue(normalized), mapping.GetPrecision());
    }
    if (withUnit) {
        const std::string unit = controller.GetParamUnit(id);
        if (!unit.empty())
            text += " " + unit;
    }
    return text;
}

} // namespace Ondrel::WrapperLib
