/*
 * Finishes every check before it touches the parameter, so a refused value also stays intact for
 * the caller.
 */
#include "PresetParamValue.h"

#include "Params/BaseParameter.h"
#include "Params/ParameterDescriptor.h"
#include "VST3/state/SlotData.h"

#include <utility>

namespace Ondrel::WrapperLib {

bool SetParamValueFromPreset(SlotData& context, const ParameterDescriptor& descriptor, int32_t sourceTag, uint32_t id,
                             ParamValue& value)
{
    if (value.IsFloat() != descriptor.mDefaultValue.IsFloat())
        return false;
    // A smaller value passes: against a default of 4 bytes, 4 are accepted and 8 refused.
    if (!descriptor.HasFlag(ParamFlags::kVariableSizeData) && value.GetSize() > descriptor.mDefaultValue.GetSize())
        return false;
    // The cast gives null both for a missing id and for a parameter that is not a BaseParameter.
    auto* parameter = dynamic_cast<BaseParameter*>(FindParamInSlot(context, id));
    if (parameter == nullptr)
        return false;
    parameter->MarkChanged();
    parameter->SetValue(std::move(value), static_cast<uint32_t>(sourceTag), BaseParameter::kNotifyNever);
    return true;
}

} // namespace Ondrel::WrapperLib
