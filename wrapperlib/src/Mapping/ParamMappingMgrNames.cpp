// What mapped controls are called: the names given to the controller's
// parameters, the destination menus, and a developer's dump of one mapping.
#include "Mapping/ParamMappingMgr.h"

#include "Params/ParamFlags.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"
#include "VST3/controller/BaseController.h"

#include <iostream>

namespace Ondrel::WrapperLib {

// Names the given parameter anew, then walks upstream: the sources that reach it through a direct
// mapping are queued and renamed in turn, with pending as the stack. A mapping that has an amount
// parameter is not followed, so its source keeps the name it has.
void ParamMappingMgr::RefreshSourceNames(uint32_t id)
{
    if (id == ParamIds::kInvalid)
        return;
    // Each parameter once: a looped description cannot hold the caller.
    std::set<int32_t> renamed;
    std::vector<int32_t> pending{static_cast<int32_t>(id)};
    while (!pending.empty()) {
        const int32_t next = pending.back();
        pending.pop_back();
        if (!renamed.insert(next).second)
            continue;
        // Without a controller the walk still runs to its end, but no name is set.
        if (mController)
            mController->SetParamDisplayName(static_cast<uint32_t>(next),
                                             GetParamDisplayName(static_cast<uint32_t>(next), true));
        DestinationMappingList mappings;
        CollectDestinationMappings(next, mappings);
        for (const DestinationMapping& mapping : mappings)
            if (mapping.mAmountParamId == -1)
                pending.push_back(mapping.mSourceId);
    }
}

// Lists what the menu of one mappable parameter can offer. The name is looked up in slot 0's
// instrument, the family's current page gives the candidates, and each one found in the
// destination slot's instrument becomes an entry. A failed lookup on the way gives an empty list.
std::vector<SelectableDestination> ParamMappingMgr::GetSelectableDestinations(const std::string& paramName,
                                                                             bool withPrefixes)
{
    std::vector<SelectableDestination> result;
    if (mWorkingSlot < 0 || mWorkingSlot > 2)
        return result;
    const ParameterDescriptors* own = DescriptorsOf(mSlots[0].mInstrumentId);
    const auto id = own ? own->FindParamId(paramName) : std::nullopt;
    const MappableInfo* entry = id ? FindOwnMappable(static_cast<int32_t>(*id)) : nullptr;
    if (!entry || !entry->mFamily)
        return result;
    const MappingFamily& family = *entry->mFamily;
    const uint32_t page = GetCurrentMappingPage(family.mType);
    if (page >= family.mPages.size())
        return result;
    // A copy, so the extra names appended below stay out of the family's own page.
    std::vector<MappingDestination> candidates = family.mPages[page];
    for (const std::string& name : mSlots[mWorkingSlot].mModels[family.mName].mExtraDestinationNames) {
        MappingDestination extra;
        extra.mName = name;
        candidates.push_back(std::move(extra));
    }
    // A negative slot in the entry means the working slot, and a non-negative mDestSlot of the
    // family overrides both. With entry slot -1 and working slot 2, mDestSlot -1 gives slot 2 and
    // mDestSlot 0 gives slot 0.
    const int32_t entrySlot = entry->mSlot < 0 ? mWorkingSlot : entry->mSlot;
    const int32_t slot = family.mDestSlot < 0 ? entrySlot : family.mDestSlot;
    if (slot < 0 || slot >= static_cast<int32_t>(kSlotCount))
        return result;
    const ParameterDescriptors* descriptors = DescriptorsOf(mSlots[slot].mInstrumentId);
    if (!descriptors)
        return result;
    for (const MappingDestination& candidate : candidates) {
        // An entry named "-" is not a parameter and is left out, as are names the slot's
        // instrument does not have.
        if (!candidate.mSelectable || candidate.mName == "-")
            continue;
        const auto index = descriptors->FindParamId(candidate.mName);
        if (!index)
            continue;
        const uint32_t destination = ParamIds::AddPart(*index, static_cast<uint32_t>(slot));
        const ParameterDescriptor& descriptor = descriptors->GetDescriptor(*index);
        // Plain parameters carry the number 0. A mappable one carries its mapped slot, unless it
        // has a macro number, in which case it is not offered.
        int32_t number = 0;
        if ((descriptor.mMappingFlags & MappingFlags::kMappable) != 0) {
            uint32_t macro = 0;
            if (GetMacroNumberOfParam(destination, macro))
                continue;
            number = descriptor.mMappedSlot;
        }
        const std::string prefix = withPrefixes ? family.mSlotPrefixes[static_cast<std::size_t>(slot)] : std::string();
        result.push_back({number, prefix + GetParamDisplayName(destination, withPrefixes), candidate.mName});
    }
    return result;
}

// Follows the mapping for at most two steps from id and prints each one. The second step is tried
// only when the first destination is itself mappable. An id without a descriptor prints an empty
// name.
void ParamMappingMgr::DumpParamMapping(uint32_t id) const
{
    const auto nameOf = [this](int32_t param) {
        const ParameterDescriptor* descriptor = DescriptorOfId(param);
        return descriptor ? descriptor->mName : std::string();
    };
    const auto isMappable = [this](int32_t param) { return IsMappableParam(param) ? 1 : 0; };
    const auto param = static_cast<int32_t>(id);
    std::cout << "ParamName: " << nameOf(param) << " mappable : " << isMappable(param) << '\n';
    int32_t destination = -1;
    if (!GetMappedDestinationParamId(id, destination) || destination == -1)
        return;
    const ParameterDescriptor* target = DescriptorOfId(destination);
    std::cout << "Mapped: " << nameOf(destination) << '\n'
              << "Mapped - NbMapping: " << (target ? target->mNbMapping : 0) << '\n'
              << "Mapped - Mappable:" << isMappable(destination) << '\n';
    if (!IsMappableParam(destination))
        return;
    int32_t next = -1;
    if (GetMappedDestinationParamId(static_cast<uint32_t>(destination), next) && next != -1)
        std::cout << "MappedMapped: " << nameOf(next) << '\n';
    else
        std::cout << "MappedMapped: NONE" << '\n';
}

} // namespace Ondrel::WrapperLib
