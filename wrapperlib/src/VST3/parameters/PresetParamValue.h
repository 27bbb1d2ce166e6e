#pragma once

#include <cstdint>

namespace Ondrel::WrapperLib {

class ParamValue;
struct ParameterDescriptor;
struct SlotData;

// Writes a preset's value into the parameter of id in the given slot context
// and marks it changed; value is moved from (left a float 0). False, with
// nothing changed, when the value's kind differs from the descriptor's, when it
// is larger than the descriptor's data (unless of variable size) or when the
// parameter does not exist.
bool SetParamValueFromPreset(SlotData& context, const ParameterDescriptor& descriptor, int32_t sourceTag, uint32_t id,
                             ParamValue& value);

} // namespace Ondrel::WrapperLib
