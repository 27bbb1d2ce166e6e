// The manager's questions asked from a mapping source: the mappings it drives,
// the parameters of one of its mapping indices, where a hardware control leads.
#include "Mapping/ParamMappingMgr.h"

#include "log/CLog.h"
#include "Params/ItemList.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"

#include <algorithm>

namespace Ondrel::WrapperLib {

namespace {

// Some lists of a model can be shorter than its model parameters; a position past the end reads as
// "no parameter".
int32_t IdAt(const std::vector<int32_t>& ids, std::size_t index)
{
    return index < ids.size() ? ids[index] : -1;
}

} // namespace

// Looks in the live record of the slot the id belongs to. The subtraction is done unsigned, so
// negative ids come out right too.
const ParameterDescriptor* ParamMappingMgr::DescriptorOfId(int32_t id) const
{
    uint32_t slot = 0;
    // Internal ids read as negative numbers: they have descriptors too.
    if (!SlotOfParam(id, slot))
        return nullptr;
    const ParameterDescriptors* descriptors = DescriptorsOf(mSlots[slot].mInstrumentId);
    if (!descriptors)
        return nullptr;
    return &descriptors->GetDescriptor(static_cast<uint32_t>(id) - slot * ParamIds::kPartStride);
}

bool ParamMappingMgr::MappedDestinationHasItems(int32_t macro) const
{
    return SourceDestinationHasItems(GetMacroParamId(macro));
}

// Follows the source to its table entry, from there to the family's model, and adds a destination
// and amount pair for each mapping in use. The list is only added to, never emptied here.
void ParamMappingMgr::OnSourceParamChanged(uint32_t id, SourceMappingList& out) const
{
    if (ParamIds::IsInternal(id) || mWorkingSlot > 2)
        return;
    const MappableInfo* entry = nullptr;
    for (const MappingSlotData& record : mSlots) {
        const auto found = record.mMappables.find(static_cast<int32_t>(id));
        if (found != record.mMappables.end()) {
            entry = &found->second;
            break;
        }
    }
    if (!entry || !entry->mFamily)
        return;
    // The model may sit in another slot than the entry, and a negative slot means there is none to
    // read.
    const int32_t slot = ModelSlotOf(*entry);
    if (slot < 0)
        return;
    const auto model = mSlots[slot].mModels.find(entry->mFamily->mName);
    if (model == mSlots[slot].mModels.end())
        return;
    const MappedParameterModel& mapped = model->second;
    // The source's mappings are numbered from 0. The first number without a position ends the
    // walk, whereas an unmapped one is only skipped, since later ones may still be in use.
    for (uint64_t n = 0; n < entry->mNbMapping; ++n) {
        const auto p = FindSourcePosition(mapped, static_cast<int32_t>(id), n);
        if (!p)
            return;
        const int32_t destination = ResolveStoredDestination(*entry, ReadStoredDestination(mapped.mModelParamIds[*p]));
        if (destination == -1)
            continue;
        // The list has a fixed capacity; mappings beyond it are logged once and dropped.
        if (!out.Add({destination, IdAt(mapped.mAmountParamIds, *p)})) {
            OLOG("parameters", CLog::kError, "More than ", SourceMappingList::kCapacity,
                 " mappings driven by parameter ", id);
            return;
        }
    }
}

// Looks only in the working slot's model. The outputs are left untouched when it returns false,
// because every check comes before the first write.
bool ParamMappingMgr::GetMappingEntryOfSource(uint32_t source, uint64_t n, int32_t& outModelParamId,
                                              DestinationMapping& out, MappingModelPosition& outPosition) const
{
    if (mWorkingSlot < 0 || mWorkingSlot > 2)
        return false;
    const MappableInfo* entry = FindOwnMappable(static_cast<int32_t>(source));
    if (!entry || !entry->mFamily || n >= entry->mNbMapping)
        return false;
    const auto model = mSlots[mWorkingSlot].mModels.find(entry->mFamily->mName);
    if (model == mSlots[mWorkingSlot].mModels.end())
        return false;
    const MappedParameterModel& mapped = model->second;
    const auto p = FindSourcePosition(mapped, static_cast<int32_t>(source), n);
    if (!p)
        return false;
    outModelParamId = mapped.mModelParamIds[*p];
    out = DestinationMapping{};
    out.mSourceId = mapped.mSourceIds[*p];
    // InitializeSlot pads the amounts to the number of model parameters, so this normally holds.
    // Otherwise the default ids stay in place.
    if (*p < mapped.mAmountParamIds.size()) {
        out.mBaseValueParamId = IdAt(mapped.mBaseValueParamIds, *p);
        out.mTotalValueParamId = IdAt(mapped.mTotalValueParamIds, *p);
        out.mMinValueParamId = IdAt(mapped.mMinValueParamIds, *p);
        out.mMaxValueParamId = IdAt(mapped.mMaxValueParamIds, *p);
        out.mAmountParamId = mapped.mAmountParamIds[*p];
        if (*p < mapped.mEnvelopes.size())
            out.mEnvelope = mapped.mEnvelopes[*p];
    }
    // This points into the live model, so it must not be kept across an exchange or a rebuild of
    // the slot.
    outPosition = {&mapped, *p};
    return true;
}

// Goes through two mappings. The hardware index picks a control, whose position in slot 0's
// hardware model picks the source in the working slot's model; that source's destination is then
// looked up as a source itself. A gap anywhere on the way gives -1.
int32_t ParamMappingMgr::GetHardwareMappedDestination(int32_t hardwareIndex) const
{
    const auto& controls = mSlots[0].mMacroParamIds;
    if (hardwareIndex < 0 || static_cast<std::size_t>(hardwareIndex) >= controls.size() || mWorkingSlot < 0
        || mWorkingSlot > 2)
        return -1;
    const int32_t control = controls[static_cast<std::size_t>(hardwareIndex)];
    const auto own = mSlots[0].mModels.find(MappedParameterModel::kHardwareMappedName);
    if (own == mSlots[0].mModels.end())
        return -1;
    const auto& modelParams = own->second.mModelParamIds;
    const auto held = std::find_if(modelParams.begin(), modelParams.end(),
                                   [&](int32_t modelParam) { return ReadStoredDestination(modelParam) == control; });
    if (held == modelParams.end())
        return -1;
    const auto working = mSlots[mWorkingSlot].mModels.find(MappedParameterModel::kHardwareMappedName);
    if (working == mSlots[mWorkingSlot].mModels.end())
        return -1;
    // The position found in slot 0's model is used in the working slot's model, so the two must
    // list their entries in the same order.
    const int32_t source = IdAt(working->second.mSourceIds, static_cast<std::size_t>(held - modelParams.begin()));
    int32_t first = -1;
    int32_t second = -1;
    // The order of the tests matters: the second lookup uses the result of the first.
    if (source == -1 || !GetMappedDestinationParamId(static_cast<uint32_t>(source), first) || first == -1
        || !GetMappedDestinationParamId(static_cast<uint32_t>(first), second))
        return -1;
    return second;
}

// Sources shared by several mappings appear once. The set also contains -1 if a model parameter
// has no source.
void ParamMappingMgr::CollectAllSourceIds(std::set<int32_t>& out) const
{
    out.clear();
    for (const MappingSlotData& record : mSlots)
        for (const auto& [name, model] : record.mModels)
            out.insert(model.mSourceIds.begin(), model.mSourceIds.end());
}

// Signals once, with true if at least one of the entry's mappings has a destination. Without
// descriptors or a matching parameter the signal is not called at all.
void ParamMappingMgr::NotifyMappedState(const MappableInfo& entry, const std::function<void(bool)>& signal) const
{
    const ParameterDescriptors* descriptors = DescriptorsOf(mSlots[0].mInstrumentId);
    const auto first = descriptors ? descriptors->FindParamId(entry.mMappingParam) : std::nullopt;
    if (!first)
        return;
    bool mapped = false;
    // Bounded by the parameters that exist: a hostile count reads no further.
    const uint64_t count = std::min<uint64_t>(entry.mNbMapping, descriptors->GetVstDescriptors().size());
    // The mapping parameters are read as consecutive ids from the first one, and the loop stops at
    // the first that is mapped.
    for (uint64_t i = 0; i < count && !mapped; ++i)
        mapped = ReadStoredDestination(static_cast<int32_t>(*first + i)) != -1;
    signal(mapped);
}

} // namespace Ondrel::WrapperLib
