// The manager's read-only questions about mappings: which parameter a source
// drives, which sources drive a parameter, which macro a chain ends at.
#include "Mapping/ParamMappingMgr.h"

#include "CLog.h"
#include "CSingleton.h"
#include "Params/ParamFlags.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"

#include <algorithm>

namespace Ondrel::WrapperLib {

namespace {

// The slot of an id, logged when out of range.
bool SlotOf(int64_t id, uint32_t& slot)
{
    if (id < 0)
        return false;
    slot = ParamIds::GetPart(static_cast<uint32_t>(id));
    if (slot < ParamMappingMgr::kSlotCount)
        return true;
    OLOG("internal", CLog::kError, "out of range slot id ", slot, " ", ParamMappingMgr::kSlotCount);
    return false;
}

} // namespace

bool ParamMappingMgr::GetNthDestinationOfMapping(uint32_t source, const MappableInfo& entry, int32_t& out,
                                                 uint64_t n) const
{
    if (n >= entry.mNbMapping || !entry.mFamily)
        return false;
    const int32_t slot = entry.mSlot < 0 ? mWorkingSlot : entry.mSlot;
    if (slot < 0 || slot >= static_cast<int32_t>(kSlotCount))
        return false;
    const auto model = mSlots[slot].mModels.find(entry.mFamily->mName);
    if (model == mSlots[slot].mModels.end())
        return false;
    const MappedParameterModel& mapped = model->second;
    uint64_t seen = 0;
    for (std::size_t p = 0; p < mapped.mSourceIds.size() && p < mapped.mModelParamIds.size(); ++p) {
        if (mapped.mSourceIds[p] != static_cast<int32_t>(source) || seen++ != n)
            continue;
        const int32_t stored = ReadStoredDestination(mapped.mModelParamIds[p]);
        if (stored == -1)
            return false;
        const int32_t destSlot = entry.mFamily->mDestSlot;
        if (destSlot == -2) {
            out = stored;
        } else {
            const int32_t base = destSlot == -1 ? (entry.mSlot < 0 ? mWorkingSlot : entry.mSlot) : destSlot;
            out = stored + base * static_cast<int32_t>(ParamIds::kPartStride);
        }
        return out != -1;
    }
    return false;
}

bool ParamMappingMgr::GetMappedDestinationParamIdAt(uint32_t source, int32_t& out, uint64_t n) const
{
    if (mWorkingSlot > 2)
        return false;
    for (const MappingSlotData& record : mSlots) {
        const auto entry = record.mMappables.find(static_cast<int32_t>(source));
        if (entry != record.mMappables.end())
            return GetNthDestinationOfMapping(source, entry->second, out, n);
    }
    return false;
}

bool ParamMappingMgr::GetMappedDestinationParamId(uint32_t source, int32_t& out) const
{
    for (const MappingSlotData& record : mSlots) {
        const auto entry = record.mMappables.find(static_cast<int32_t>(source));
        if (entry != record.mMappables.end())
            return entry->second.mNbMapping < 2 && GetNthDestinationOfMapping(source, entry->second, out, 0);
    }
    return false;
}

std::vector<int32_t> ParamMappingMgr::GetSourcesOfDestination(uint32_t destination) const
{
    std::vector<int32_t> sources;
    uint32_t slot = 0;
    if (!SlotOf(destination, slot))
        return sources;
    for (const auto& [id, entry] : mSlots[slot].mMappables)
        for (uint64_t i = 0; i < entry.mNbMapping; ++i) {
            int32_t found = -1;
            if (GetMappedDestinationParamIdAt(static_cast<uint32_t>(id), found, i)
                && found == static_cast<int32_t>(destination))
                sources.push_back(id);
        }
    return sources;
}

const MappableInfo* ParamMappingMgr::FindOwnMappable(int32_t id) const
{
    uint32_t slot = 0;
    if (!SlotOf(id, slot))
        return nullptr;
    const auto entry = mSlots[slot].mMappables.find(id);
    return entry == mSlots[slot].mMappables.end() ? nullptr : &entry->second;
}

bool ParamMappingMgr::MappedDestinationIsMacro(uint32_t source) const
{
    const MappableInfo* entry = FindOwnMappable(static_cast<int32_t>(source));
    int32_t destination = -1;
    if (!entry || !GetNthDestinationOfMapping(source, *entry, destination, 0) || destination == -1)
        return false;
    const MappableInfo* target = FindOwnMappable(destination);
    return target && target->mNbMapping > 1;
}

bool ParamMappingMgr::MappedDestinationIsEditable(uint32_t source) const
{
    const MappableInfo* entry = FindOwnMappable(static_cast<int32_t>(source));
    if (!entry)
        return false;
    int32_t destination = -1;
    if (!GetNthDestinationOfMapping(source, *entry, destination, 0) || destination == -1)
        return mCurrentSlot == 0;
    return !IsMappableParam(destination);
}

bool ParamMappingMgr::IsMappableParam(int32_t id) const
{
    uint32_t slot = 0;
    if (!SlotOf(id, slot))
        return false;
    const ParameterDescriptors* descriptors = DescriptorsOf(mSlots[slot].mInstrumentId);
    if (!descriptors)
        return false;
    const ParameterDescriptor& descriptor =
        descriptors->GetDescriptor(static_cast<uint32_t>(id) - slot * ParamIds::kPartStride);
    return (descriptor.mMappingFlags & MappingFlags::kMappable) != 0;
}

bool ParamMappingMgr::GetMacroNumberOfParam(uint32_t id, uint32_t& out) const
{
    // A chain visits each parameter once at most: a looped description cannot hold the caller.
    std::vector<int32_t> visited;
    int32_t current = static_cast<int32_t>(id);
    while (std::find(visited.begin(), visited.end(), current) == visited.end()) {
        visited.push_back(current);
        uint32_t slot = 0;
        if (!SlotOf(current, slot))
            return false;
        const auto& macros = mSlots[slot].mMacroParamIds;
        if (const auto found = std::find(macros.begin(), macros.end(), current); found != macros.end()) {
            out = static_cast<uint32_t>(found - macros.begin()) + 1;
            return true;
        }
        int32_t next = -1;
        if (!GetMappedDestinationParamId(static_cast<uint32_t>(current), next) || next == -1)
            return false;
        current = next;
    }
    return false;
}

} // namespace Ondrel::WrapperLib
