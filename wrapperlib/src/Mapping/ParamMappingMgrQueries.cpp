// The manager's read-only questions about mappings: which parameter a source
// drives, which sources drive a parameter, which macro a chain ends at.
#include "Mapping/ParamMappingMgr.h"

#include "Mapping/MappingEvaluation.h"

#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "Params/ParamFlags.h"
#include "Params/ItemList.h"
#include "Params/ParamIds.h"
#include "Params/ParamValue.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"

#include <algorithm>
#include <cstring>

namespace Ondrel::WrapperLib {

bool ParamMappingMgr::SlotOfId(int64_t id, uint32_t& slot)
{
    if (id < 0)
        return false;
    slot = ParamIds::GetPart(static_cast<uint32_t>(id));
    if (slot < kSlotCount)
        return true;
    OLOG("internal", CLog::kError, "out of range slot id ", slot, " ", kSlotCount);
    return false;
}

int32_t ParamMappingMgr::ModelSlotOf(const MappableInfo& entry) const
{
    const int32_t slot = entry.mSlot < 0 ? mWorkingSlot : entry.mSlot;
    return slot >= 0 && slot < static_cast<int32_t>(kSlotCount) ? slot : -1;
}

std::optional<std::size_t> ParamMappingMgr::FindSourcePosition(const MappedParameterModel& model, int32_t source,
                                                                uint64_t n)
{
    uint64_t seen = 0;
    for (std::size_t p = 0; p < model.mSourceIds.size() && p < model.mModelParamIds.size(); ++p)
        if (model.mSourceIds[p] == source && seen++ == n)
            return p;
    return std::nullopt;
}

int32_t ParamMappingMgr::ResolveStoredDestination(const MappableInfo& entry, int32_t stored) const
{
    return WrapperLib::ResolveStoredDestination(entry, stored, mWorkingSlot);
}

bool ParamMappingMgr::GetNthDestinationOfMapping(uint32_t source, const MappableInfo& entry, int32_t& out,
                                                 uint64_t n) const
{
    if (n >= entry.mNbMapping || !entry.mFamily)
        return false;
    const int32_t slot = ModelSlotOf(entry);
    if (slot < 0)
        return false;
    const auto model = mSlots[slot].mModels.find(entry.mFamily->mName);
    if (model == mSlots[slot].mModels.end())
        return false;
    const auto p = FindSourcePosition(model->second, static_cast<int32_t>(source), n);
    if (!p)
        return false;
    out = ResolveStoredDestination(entry, ReadStoredDestination(model->second.mModelParamIds[*p]));
    return out != -1;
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
    if (!SlotOfId(destination, slot))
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
    if (!SlotOfId(id, slot))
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
    if (!SlotOfId(id, slot))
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
        if (!SlotOfId(current, slot))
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

bool ParamMappingMgr::DisplayConditionHolds(const ParamDisplayEntry& row, const ParameterDescriptors& descriptors,
                                            uint32_t slot) const
{
    if (row.mCondParam.empty())
        return true;
    const auto index = descriptors.FindParamId(row.mCondParam);
    if (!index)
        return false;
    const ItemList* items = descriptors.GetDescriptor(*index).mItemList;
    const std::size_t count = items ? items->mItemNames.size() : 0;
    if (count == 0)
        return false;
    const ParamValue* value = ReadParamValue(ParamIds::AddPart(*index, slot));
    const float position = value && value->IsFloat() ? value->GetFloat() : 0.0f;
    const long item = std::max<long>(0, std::min<long>(static_cast<long>(position * static_cast<float>(count)),
                                                       static_cast<long>(count) - 1));
    return item == row.mCondDiscreteValue;
}

void ParamMappingMgr::GetParamNameParts(uint32_t id, std::string& name, std::string& prefix) const
{
    GetParamNameParts(id, name, prefix, 0);
}

void ParamMappingMgr::GetParamNameParts(uint32_t id, std::string& name, std::string& prefix, int depth) const
{
    uint32_t slot = 0;
    if (!SlotOfId(id, slot))
        return;
    const int32_t instrument = mSlots[slot].mInstrumentId;
    const InstrumentMappingInfo& info = mInstrumentInfos.at(static_cast<std::size_t>(instrument));
    const ParameterDescriptors* descriptors = DescriptorsOf(instrument);
    if (!descriptors)
        return;
    const uint32_t local = id - slot * ParamIds::kPartStride;
    const ParameterDescriptor& descriptor = descriptors->GetDescriptor(local);
    name = descriptor.mName;
    const ParamDisplayEntry* display = nullptr;
    for (const ParamDisplayEntry& row : info.mDisplays)
        if (row.mParam == descriptor.mName && DisplayConditionHolds(row, *descriptors, slot)) {
            display = &row;
            break;
        }
    const auto names = std::find_if(info.mParamNames.begin(), info.mParamNames.end(), [&](const ParamNameEntry& row) {
        const auto found = descriptors->FindParamId(row.mName);
        return found && *found == local;
    });
    if (names != info.mParamNames.end()) {
        if (const auto textId = descriptors->FindParamId(names->mDisplayParamName)) {
            const ParamValue* text = ReadParamValue(ParamIds::AddPart(*textId, slot));
            if (text && !text->IsFloat() && text->GetSize() > 0) {
                const char* bytes = static_cast<const char*>(text->GetData());
                if (bytes[0] != '\0')
                    name.assign(bytes, strnlen(bytes, text->GetSize()));
            }
            return;
        }
    } else if (display) {
        name = display->mDisplayName;
        return;
    }
    if ((descriptor.mMappingFlags & MappingFlags::kMappable) == 0)
        return;
    const auto entry = mSlots[slot].mMappables.find(static_cast<int32_t>(id));
    if (entry == mSlots[slot].mMappables.end())
        return;
    if (entry->second.mNbMapping < 2) {
        int32_t destination = -1;
        if (!GetNthDestinationOfMapping(id, entry->second, destination, 0) || destination == -1) {
            name.clear();
            return;
        }
        uint32_t destinationSlot = 0;
        // A chain of direct sources is followed a bounded number of hops.
        if (depth < static_cast<int>(kSlotCount) * 4 && SlotOfId(destination, destinationSlot)) {
            if (entry->second.mFamily)
                prefix += entry->second.mFamily->mSlotPrefixes[destinationSlot];
            GetParamNameParts(static_cast<uint32_t>(destination), name, prefix, depth + 1);
        }
        return;
    }
    const int32_t working = std::clamp(mWorkingSlot, 0, static_cast<int32_t>(kSlotCount) - 1);
    const auto& macros = mSlots[working].mMacroParamIds;
    if (const auto found = std::find(macros.begin(), macros.end(), static_cast<int32_t>(id)); found != macros.end()) {
        const std::size_t position = static_cast<std::size_t>(found - macros.begin());
        if (position < mSlots[working].mMacroNames.size() && !mSlots[working].mMacroNames[position].empty())
            name = mSlots[working].mMacroNames[position];
    }
}

std::string ParamMappingMgr::GetParamDisplayName(uint32_t id, bool withPrefixes) const
{
    if (id == ParamIds::kInvalid)
        return {};
    std::string name;
    std::string prefix;
    GetParamNameParts(id, name, prefix);
    if (!withPrefixes || name.empty())
        return name;
    return prefix + name;
}

} // namespace Ondrel::WrapperLib
