/*
 * Answers the processor host's parameter questions from the instrument's descriptor table, with
 * defaults as the values. GetParamDescriptor is the shared lookup, and the float, data and
 * normalised getters read the default value of what it returns. Reserved parameter ids are
 * answered with nothing.
 */
#include "ProbeController.h"

#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"

#include "threads/CSingleton.h"

namespace Ondrel::Tools {

using WrapperLib::InstrumentParamDescArray;
using WrapperLib::ParameterDescriptor;
namespace ParamIds = WrapperLib::ParamIds;

namespace {
constexpr uint32_t kPartCount = 1;
}

ProbeController::ProbeController(uint32_t instrumentId) : mInstrumentId(instrumentId), mProxy(kPartCount, instrumentId)
{
}

std::optional<uint32_t> ProbeController::GetReservedParamId(uint32_t, uint32_t) const
{
    return std::nullopt;
}

std::optional<uint32_t> ProbeController::GetReservedInternalParamId(uint32_t, uint32_t) const
{
    return std::nullopt;
}

std::optional<uint32_t> ProbeController::GetReservedParamId(uint32_t index, uint32_t part, bool) const
{
    return GetReservedParamId(index, part);
}

uint32_t ProbeController::GetSlotEngineId(uint32_t slot) const
{
    // Slots beyond the single part report engine id 0.
    return slot < kPartCount ? mInstrumentId : 0;
}

const ParameterDescriptor& ProbeController::GetParamDescriptor(uint32_t id) const
{
    // Static because the function returns a reference, which must outlive the call.
    static const ParameterDescriptor kUnknown;
    const auto* table = CSingleton<InstrumentParamDescArray>::GetInstance()->Find(mInstrumentId);
    if (table == nullptr || ParamIds::GetPart(id) >= kPartCount)
        return kUnknown;
    // The same index can exist in both lists; the internal flag in the id picks which one it
    // refers to.
    const uint32_t index = ParamIds::GetIndex(id);
    const auto& list = ParamIds::IsInternal(id) ? table->GetInternalDescriptors() : table->GetVstDescriptors();
    return index < list.size() ? list[index] : kUnknown;
}

float ProbeController::GetParamFloatValue(uint32_t id) const
{
    const ParameterDescriptor& descriptor = GetParamDescriptor(id);
    return descriptor.mDefaultValue.IsFloat() ? descriptor.mDefaultValue.GetFloat() : 0.0f;
}

const void* ProbeController::GetParamData(uint32_t id, size_t& size) const
{
    const ParameterDescriptor& descriptor = GetParamDescriptor(id);
    // A float default has no data block: the size becomes 0 and the pointer null, and
    // GetParamFloatValue is the getter to use.
    if (descriptor.mDefaultValue.IsFloat()) {
        size = 0;
        return nullptr;
    }
    size = descriptor.mDefaultValue.GetSize();
    return descriptor.mDefaultValue.GetData();
}

std::optional<float> ProbeController::GetNormalizedValue(uint32_t id, const WrapperLib::SlotBindingContext&) const
{
    const ParameterDescriptor& descriptor = GetParamDescriptor(id);
    // Returns nothing for an unnamed descriptor or a data default, where GetParamFloatValue would
    // answer 0.
    if (descriptor.mName.empty() || !descriptor.mDefaultValue.IsFloat())
        return std::nullopt;
    return descriptor.mDefaultValue.GetFloat();
}

} // namespace Ondrel::Tools
