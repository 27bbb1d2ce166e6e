#pragma once

#include "Mapping/FixedIdTable.h"
#include "Mapping/MappingSlotData.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// The evaluation of mappings shared by the message thread and the audio
// thread: what a mapping contributes to its destination, which mappings reach
// a destination, and the fixed-capacity tables the audio thread works in.
namespace Ondrel::WrapperLib {

using MappingModelTable = std::map<std::string, MappedParameterModel>;
using MappableTable = std::unordered_map<int32_t, MappableInfo>;

// What the audio thread's evaluation reads of the manager, copied on the
// message thread and never changed once published.
struct MappingEvaluationSnapshot {
    std::vector<MappingFamily> mFamilies; // the mappables' families point here
    std::array<MappableTable, 3> mMappables;
    std::array<MappingModelTable, 3> mModels;
    // The destination number each model parameter stores (-1: none).
    std::unordered_map<int32_t, int32_t> mStoredDestinations;
    // The values of the parameters the evaluation reads besides the sources' engine values.
    std::unordered_map<int32_t, float> mValues;
    // Destinations with exactly two items: their envelopes step.
    std::unordered_set<int32_t> mTwoStateIds;
    // The "mapped_slot" of each source with a single mapping index.
    std::unordered_map<int32_t, int32_t> mMappedSlots;
    std::vector<std::pair<int32_t, float>> mBaseValues;
    int32_t mWorkingSlot = 0;
    uint32_t mCurrentSlot = 0;

    // A parameter's copied value; 0 for one not copied.
    float ValueOf(int32_t id) const
    {
        const auto found = mValues.find(id);
        return found == mValues.end() ? 0.0f : found->second;
    }
    const MappableInfo* FindMappable(int32_t id) const
    {
        for (const MappableTable& table : mMappables)
            if (const auto found = table.find(id); found != table.end())
                return &found->second;
        return nullptr;
    }
};

// The destinations one source reaches, and the audio thread's caches.
using SourceDestinationList = FixedMappingList<int32_t, 108>;
using SourceDestinationsCache = FixedIdTable<SourceDestinationList, 256>;
using DestinationMappingsCache = FixedIdTable<DestinationMappingList, 128>;
// (parameter id, value) pairs: the change list for the engine and the base-value copy.
using MappingValueList = FixedMappingList<std::pair<int32_t, float>, 1024>;

// A stored destination number as a parameter id (-1 stays -1), after the family's
// destination slot; workingSlot stands for an entry of any slot.
int32_t ResolveStoredDestination(const MappableInfo& entry, int32_t stored, int32_t workingSlot);

// Appends the mappings of models (one table per slot) that reach destId; false when
// they did not all fit. A per-slot family counts only from the current slot.
bool CollectMappingsReaching(const std::array<const MappingModelTable*, 3>& models, const MappableTable& slot0,
                             uint32_t currentSlot, int32_t destId, DestinationMappingList& out);

// A mapping's contribution to its destination: the source value (its override when
// set) through the mapping's envelope, times its bipolar amount. read(id) gives a
// parameter's value; a two-state destination's envelope steps.
template <typename Read>
float MappingContribution(const DestinationMapping& mapping, bool twoState, Read read)
{
    if (mapping.mSourceId == -1 || mapping.mAmountParamId == -1)
        return 0.0f;
    const float bipolar = 2.0f * read(mapping.mAmountParamId) - 1.0f;
    const float x = mapping.mSourceValueOverride == -1.0f ? read(mapping.mSourceId) : mapping.mSourceValueOverride;
    const EnvelopeParamIds& envelope = mapping.mEnvelope;
    const std::size_t points = std::min(envelope.mPointXCount, envelope.mPointYCount);
    float y = x;
    if (envelope.mPointXCount > 0 && points > 0) {
        const auto count = static_cast<float>(envelope.mPointXCount);
        const auto last = static_cast<int64_t>(read(envelope.mLastActivePointIndexParamId) * count);
        const std::size_t active =
            std::min(points - 1, static_cast<std::size_t>(std::clamp<int64_t>(last, 0, static_cast<int64_t>(points))));
        for (std::size_t k = 0; k < active; ++k) {
            const float x0 = read(envelope.mPointXParamIds[k]);
            const float x1 = read(envelope.mPointXParamIds[k + 1]);
            if (x0 == x1)
                continue;
            const float y0 = read(envelope.mPointYParamIds[k]);
            const float y1 = read(envelope.mPointYParamIds[k + 1]);
            if (x0 <= x && x < x1)
                y = twoState ? y0 : y0 + (x - x0) * (y1 - y0) / (x1 - x0);
            else if (x == 1.0f && x1 == 1.0f)
                y = y1;
        }
    }
    return y * bipolar;
}

} // namespace Ondrel::WrapperLib
