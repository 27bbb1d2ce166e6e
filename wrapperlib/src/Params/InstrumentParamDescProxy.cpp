/*
 * Answers a controller's questions about parameter records from the shared descriptor table, in
 * which the constructors register the controller's instrument. A missing instrument is handled in
 * two ways: lookups through Find turn it into the default record or a false result, while the
 * range check goes through At and throws. GetParamIdFromEngineIndex combines both, so it must test
 * Find before it runs the range check.
 */
#include "Params/InstrumentParamDescProxy.h"

#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamIds.h"

namespace Ondrel::WrapperLib {

using LogDetail::LogValue;

InstrumentParamDescProxy::InstrumentParamDescProxy(uint32_t slotCount, uint32_t instrumentId)
    : InstrumentParamDescProxy(slotCount, instrumentId, *InstrumentParamDescArray::GetInstance())
{
}

InstrumentParamDescProxy::InstrumentParamDescProxy(uint32_t slotCount, uint32_t instrumentId,
                                                   InstrumentParamDescArray& table)
    : mTable(table), mSlotNb(slotCount)
{
    mTable.AddInstrument(instrumentId);
}

const ParameterDescriptor& InstrumentParamDescProxy::GetDescriptor(uint32_t instrumentId, uint32_t id) const
{
    const ParameterDescriptors* descriptors = mTable.Find(instrumentId);
    return descriptors != nullptr ? descriptors->GetDescriptor(id) : mDefaultDescriptor;
}

bool InstrumentParamDescProxy::IsParamIndexOutOfRange(uint32_t instrumentId, uint32_t index, bool vst) const
{
    const ParameterDescriptors& descriptors = mTable.At(instrumentId);
    const size_t count = vst ? descriptors.GetVstDescriptors().size() : descriptors.GetInternalDescriptors().size();
    if (index < count)
        return false;
    OLOG("parameters", CLog::kError,
         vst ? "InstrumentParamDescProxy: out of range vst param index "
             : "InstrumentParamDescProxy: out of range internal param index ",
         LogValue("inSlotParamIdx", index),
         LogValue("inInstrumentId", InstrumentCatalogue::GetFullName(instrumentId, true)));
    return true;
}

bool InstrumentParamDescProxy::GetSlotIdFromParamId(uint32_t id, uint32_t& slot) const
{
    // Part numbers start at 0, so with two slots id 2000005 gives part 2 and is refused. kInvalid
    // gives part 2147.
    const uint32_t outSlotId = ParamIds::GetPart(id);
    slot = outSlotId;
    if (outSlotId < mSlotNb)
        return true;
    OLOG("internal", CLog::kError, "out of range slot id ", LogValue("outSlotId", outSlotId),
         LogValue("mSlotNb", mSlotNb));
    return false;
}

bool InstrumentParamDescProxy::GetParamIdFromEngineIndex(uint32_t instrumentId, uint32_t part, uint32_t engineIndex,
                                                         uint32_t& id) const
{
    const ParameterDescriptors* descriptors = mTable.Find(instrumentId);
    // This return and the one for a missing binding leave id as the caller set it; only a stale
    // binding overwrites it.
    if (descriptors == nullptr)
        return false;
    const auto& bindings = descriptors->GetParamIdByEngineIndex();
    const auto found = bindings.find(engineIndex);
    if (found == bindings.end())
        return false;
    const uint32_t bound = found->second;
    // Bit 31 selects the list to check and has to be stripped first, or an internal index would
    // always look too large.
    if (IsParamIndexOutOfRange(instrumentId, ParamIds::WithoutInternalFlag(bound), !ParamIds::IsInternal(bound))) {
        id = ParamIds::kInvalid;
        return false;
    }
    // Adding the part keeps bit 31: 0x80000005 bound for part 2 becomes 0x801E8485, internal index
    // 5 of that part.
    id = ParamIds::AddPart(bound, part);
    return true;
}

} // namespace Ondrel::WrapperLib
