/*
 * Finds the mappings that end at a given destination by scanning the models of the three slots,
 * and turns the destination numbers stored in model parameters into parameter ids. Nothing is
 * cached or allocated here: results go into the caller's fixed-capacity list. Throughout, -1
 * stands for no parameter.
 */
#include "Mapping/MappingEvaluation.h"

#include "Params/ParamIds.h"

namespace Ondrel::WrapperLib {

namespace {

// A model's lists may differ in length; an index past the end of a shorter one reads as none.
int32_t IdAt(const std::vector<int32_t>& ids, std::size_t index)
{
    return index < ids.size() ? ids[index] : -1;
}

} // namespace

int32_t ResolveStoredDestination(const MappableInfo& entry, int32_t stored, int32_t workingSlot)
{
    if (stored == -1 || !entry.mFamily)
        return -1;
    const int32_t destSlot = entry.mFamily->mDestSlot;
    if (destSlot == -2)
        return stored;
    // With mDestSlot -1, mSlot -1 and workingSlot 2, a stored 5 becomes 5 + 2 * kPartStride.
    const int32_t base = destSlot == -1 ? (entry.mSlot < 0 ? workingSlot : entry.mSlot) : destSlot;
    return stored + base * static_cast<int32_t>(ParamIds::kPartStride);
}

bool CollectMappingsReaching(const std::array<const MappingModelTable*, 3>& models, const MappableTable& slot0,
                             uint32_t currentSlot, int32_t destId, DestinationMappingList& out)
{
    // Unset destinations are stored as -1 too and would otherwise match.
    if (destId == -1)
        return true;
    for (uint32_t slot = 0; slot < models.size(); ++slot)
        for (const auto& [name, model] : *models[slot])
            for (std::size_t j = 0; j < model.mDestinationIds.size(); ++j) {
                if (model.mDestinationIds[j] != destId)
                    continue;
                const int32_t source = IdAt(model.mSourceIds, j);
                if (source == -1)
                    continue;
                if (model.mType == kMappingTypeSlot) {
                    // A per-slot family reaches its destination only from the current slot.
                    const auto entry = slot0.find(source);
                    // A source missing from slot0 is skipped as well. A negative mSlot takes the
                    // slot of the table being scanned.
                    if (entry == slot0.end()
                        || (entry->second.mSlot < 0 ? static_cast<int32_t>(slot) : entry->second.mSlot)
                               != static_cast<int32_t>(currentSlot))
                        continue;
                }
                DestinationMapping mapping;
                mapping.mSourceId = source;
                mapping.mBaseValueParamId = IdAt(model.mBaseValueParamIds, j);
                mapping.mTotalValueParamId = IdAt(model.mTotalValueParamIds, j);
                mapping.mMinValueParamId = IdAt(model.mMinValueParamIds, j);
                mapping.mMaxValueParamId = IdAt(model.mMaxValueParamIds, j);
                mapping.mAmountParamId = IdAt(model.mAmountParamIds, j);
                if (j < model.mEnvelopes.size())
                    mapping.mEnvelope = model.mEnvelopes[j];
                // When full, the mappings added so far stay in out.
                if (!out.Add(mapping))
                    return false;
            }
    return true;
}

} // namespace Ondrel::WrapperLib
