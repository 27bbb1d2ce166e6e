// Value propagation: macros and mapping sources move the destinations they
// drive, and the display parameters of each mapping follow.
#include "Mapping/ParamMappingMgr.h"

#include "Mapping/MappingEvaluation.h"

#include "log/CLog.h"
#include "Params/ItemList.h"
#include "Params/ParamIds.h"
#include "Params/ParamValue.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"

#include <algorithm>

namespace Ondrel::WrapperLib {

namespace {

// Tags of the writes made here (the controller's setter gives them their meaning).
constexpr int32_t kTagReevaluation = 2;
constexpr int32_t kTagHardware = 5;
constexpr int32_t kTagDisplay = 8;
constexpr int32_t kTagDestination = 9;
constexpr int32_t kTagEdit = 11;

// A list shorter than the index gives -1, which WriteFloat ignores, so callers need no check of
// their own.
int32_t IdAt(const std::vector<int32_t>& ids, std::size_t index)
{
    return index < ids.size() ? ids[index] : -1;
}

// The source's value is the destination's base, and ComputeMappingContribution counts it as 0.
bool IsDirect(const DestinationMapping& mapping)
{
    return mapping.mSourceId != -1 && mapping.mAmountParamId == -1;
}

// The complement among mappings with a source: this one adds a scaled contribution on top of the
// base.
bool HasAmount(const DestinationMapping& mapping)
{
    return mapping.mSourceId != -1 && mapping.mAmountParamId != -1;
}

// A missing descriptor and a missing item list both count as 0 items. A count of 2 marks a
// two-state destination, and any count above 0 a discrete one.
std::size_t ItemCountOf(const ParameterDescriptor* descriptor)
{
    return descriptor && descriptor->mItemList ? descriptor->mItemList->mItemNames.size() : 0;
}

// Tag 0 and tags from 11 up count as the user's edits. The tags 2, 5, 8 and 9 used in this
// namespace do not.
bool IsUserEditTag(int32_t tag)
{
    return tag == 0 || tag >= kTagEdit;
}

} // namespace

// Keeps one entry per id: an existing one is overwritten, a new one is appended.
void SetBaseValue(std::vector<std::pair<int32_t, float>>& values, int32_t id, float value)
{
    for (auto& entry : values)
        if (entry.first == id) {
            entry.second = value;
            return;
        }
    values.emplace_back(id, value);
}

// The default is stored as well as returned. Later calls give that stored base even if the
// parameter has moved in the meantime.
float GetOrAddBaseValue(std::vector<std::pair<int32_t, float>>& values, int32_t id, float defaultValue)
{
    for (const auto& entry : values)
        if (entry.first == id)
            return entry.second;
    values.emplace_back(id, defaultValue);
    return defaultValue;
}

// No id and no stored value both read as 0.
float ParamMappingMgr::ReadFloat(int32_t id) const
{
    if (id == -1)
        return 0.0f;
    const ParamValue* value = ReadParamValue(static_cast<uint32_t>(id));
    return value ? value->GetFloat() : 0.0f;
}

// An id of -1 is dropped, so optional parameters of a mapping can be passed without a test.
void ParamMappingMgr::WriteFloat(int32_t tag, int32_t id, float value)
{
    if (id != -1)
        WriteParamValue(tag, id, ParamValue::FromFloat(value));
}

// Writes when a value exists and differs, or is not a float. A parameter that has no value yet is
// left alone.
void ParamMappingMgr::WriteFloatIfChanged(int32_t tag, int32_t id, float value)
{
    const ParamValue* current = id == -1 ? nullptr : ReadParamValue(static_cast<uint32_t>(id));
    if (current && !(current->IsFloat() && current->GetFloat() == value))
        WriteFloat(tag, id, value);
}

bool ParamMappingMgr::IsListenedInCurrentSlot(int32_t destId) const
{
    return mCurrentSlot < kSlotCount && mSlots[mCurrentSlot].mListenedDestinationIds.count(destId) != 0;
}

// When the list is full the failure is logged and the caller goes on with the mappings that
// fitted.
void ParamMappingMgr::CollectDestinationMappings(int32_t destId, DestinationMappingList& out) const
{
    if (!CollectMappingsReaching({&mSlots[0].mModels, &mSlots[1].mModels, &mSlots[2].mModels}, mSlots[0].mMappables,
                                 mCurrentSlot, destId, out))
        OLOG("parameters", CLog::kError, "DestinationMappingList capacity exceeded (",
             DestinationMappingList::kCapacity, ") for destination ", destId);
}

float ParamMappingMgr::ComputeMappingContribution(const DestinationMapping& mapping, int32_t destId) const
{
    if (mapping.mSourceId == -1 || mapping.mAmountParamId == -1)
        return 0.0f;
    return MappingContribution(mapping, ItemCountOf(DescriptorOfId(destId)) == 2,
                               [this](int32_t id) { return ReadFloat(id); });
}

float ParamMappingMgr::SumContributions(const DestinationMappingList& list, int32_t destId) const
{
    float sum = 0.0f;
    for (const DestinationMapping& mapping : list)
        sum += ComputeMappingContribution(mapping, destId);
    return sum;
}

// Sets a destination from its base: contributions are added, the total is written and the display
// parameters follow. ApplyDestinationTotal goes the other way, from total to base.
void ParamMappingMgr::ApplyDestinationValue(int32_t tag, int32_t destId, float base)
{
    if (destId == -1)
        return;
    mMappingModified = true;
    DestinationMappingList list;
    CollectDestinationMappings(destId, list);
    const float total = std::max(0.0f, std::min(base + SumContributions(list, destId), 1.0f));
    // The base is stored without the contributions. With base 0.9 and 0.3 added the total is 1.0,
    // but 0.9 is kept, so the destination returns to it when the contribution falls to 0.
    SetBaseValue(mBaseValues, destId, base);
    WriteDestinationValue(list, destId, base, total);
    UpdateMappingDisplayParams(list, destId, base, total);

    bool gestureHandled = false;
    if (IsUserEditTag(tag)) {
        const auto id = static_cast<uint32_t>(destId);
        // Part 0's own parameters get an edit gesture around the write and a modified mark.
        // Internal ones and those of other parts get the write alone.
        if (!ParamIds::IsInternal(id) && ParamIds::GetPart(id) == 0) {
            const bool opened = OpenEditGesture(destId);
            MarkPartModified(destId);
            WriteFloat(kTagDestination, destId, total);
            // Closed only if it was opened by this call.
            if (opened)
                CloseEditGesture(destId);
            gestureHandled = opened;
        } else {
            WriteFloat(kTagDestination, destId, total);
        }
    }
    if (gestureHandled || ParamIds::GetPart(static_cast<uint32_t>(destId)) == 0)
        return;
    // A macro of a part driven from slot 0: its own destinations follow.
    const ParameterDescriptor* descriptor = DescriptorOfId(destId);
    // With fewer than two mappings the destination is not treated as a macro here, and its own
    // destinations are left to the caller.
    if (descriptor && descriptor->mNbMapping >= 2)
        ReapplyDestinationsOf(destId, descriptor->mNbMapping);
}

void ParamMappingMgr::ReapplyDestinationsOf(int32_t sourceId, uint64_t nbMapping)
{
    for (uint64_t n = 0; n < nbMapping; ++n) {
        int32_t destination = -1;
        if (!GetMappedDestinationParamIdAt(static_cast<uint32_t>(sourceId), destination, n) || destination == -1)
            continue;
        // The reevaluation tag is no user edit, so the destinations follow without gestures. Each
        // starts from its stored base, not from its present total, or the contributions would be
        // added twice.
        ApplyDestinationValue(kTagReevaluation, destination,
                              GetOrAddBaseValue(mBaseValues, destination, ReadFloat(destination)));
    }
}

// Takes the value as the final total and solves for the base. With 0.7 given and contributions of
// 0.2 the base becomes 0.5, and a later reevaluation gives 0.7 again.
void ParamMappingMgr::ApplyDestinationTotal(int32_t tag, int32_t destId, float value)
{
    if (destId == -1)
        return;
    mMappingModified = true;
    DestinationMappingList list;
    CollectDestinationMappings(destId, list);
    const float base = value - SumContributions(list, destId);
    SetBaseValue(mBaseValues, destId, base);
    // The base may fall outside 0 to 1: a value of 0.1 with contributions of 0.4 gives -0.3. That
    // number is stored so the sum still comes out right, while the controls are shown 0.
    const float clampedBase = std::max(0.0f, std::min(base, 1.0f));
    WriteDestinationValue(list, destId, clampedBase, value);
    UpdateMappingDisplayParams(list, destId, base, value);
    if (!IsBusy() && !IsListenedInCurrentSlot(destId))
        return;
    // On a user's edit the direct sources move along to the base, so the control and its
    // destination agree.
    if (IsUserEditTag(tag))
        for (const DestinationMapping& mapping : list)
            if (IsDirect(mapping))
                WriteFloat(kTagDestination, mapping.mSourceId, clampedBase);
    // Tag 0 ends here as well: the writes below are for tags from 11 up.
    if (tag < kTagEdit)
        return;
    const ParameterDescriptor* descriptor = DescriptorOfId(destId);
    const bool discrete = ItemCountOf(descriptor) > 0;
    // Only mappings with an amount whose source lies outside part 0 lead to the write.
    for (const DestinationMapping& mapping : list) {
        if (!HasAmount(mapping) || ParamIds::GetPart(static_cast<uint32_t>(mapping.mSourceId)) == 0)
            continue;
        const EnvelopeParamIds& envelope = mapping.mEnvelope;
        if (discrete && envelope.mPointXCount >= 2 && envelope.mPointYCount >= 2) {
            // A part's mapping onto a list of items: a flat envelope holds the value given.
            for (const int32_t point : {envelope.mPointXParamIds[0], envelope.mPointYParamIds[0],
                                        envelope.mPointXParamIds[1], envelope.mPointYParamIds[1]})
                WriteFloatIfChanged(kTagDisplay, point, 0.0f);
            // The index is written as a fraction of the point count: 0.25 with four points, 0.5
            // with two.
            WriteFloatIfChanged(kTagDisplay, envelope.mLastActivePointIndexParamId,
                                1.0f / static_cast<float>(envelope.mPointXCount));
        }
        WriteFloat(kTagDestination, destId, value);
    }
}

// Shows the base on each direct source and on the sources one step above it, then the total on the
// destination itself. It does nothing when the manager is not busy and the current slot does not
// listen to the destination.
void ParamMappingMgr::WriteDestinationValue(const DestinationMappingList& list, int32_t destId, float base,
                                            float total)
{
    if (!IsBusy() && !IsListenedInCurrentSlot(destId))
        return;
    for (const DestinationMapping& mapping : list) {
        if (!IsDirect(mapping))
            continue;
        WriteFloat(kTagDisplay, mapping.mSourceId, base);
        for (const int32_t upstream : GetSourcesOfDestination(static_cast<uint32_t>(mapping.mSourceId))) {
            WriteFloat(kTagDisplay, upstream, base);
            if (mWorkingSlot > 2)
                continue;
            const MappableInfo* entry = FindOwnMappable(upstream);
            if (!entry || !entry->mFamily)
                continue;
            const int32_t slot = ModelSlotOf(*entry);
            if (slot < 0)
                continue;
            const auto model = mSlots[slot].mModels.find(entry->mFamily->mName);
            if (model == mSlots[slot].mModels.end())
                continue;
            // Sources and total parameters are parallel lists: the upstream's position in the
            // first selects its total parameter in the second.
            const std::vector<int32_t>& sources = model->second.mSourceIds;
            const auto position = std::find(sources.begin(), sources.end(), upstream);
            if (position != sources.end())
                WriteFloat(kTagDisplay,
                           IdAt(model->second.mTotalValueParamIds, static_cast<std::size_t>(position - sources.begin())),
                           total);
        }
        RefreshMappingDisplay(mapping.mSourceId, destId, 0);
        // After the values the names are refreshed too, for this source and those that reach it
        // directly.
        RefreshSourceNames(static_cast<uint32_t>(mapping.mSourceId));
    }
    WriteFloat(kTagDisplay, destId, total);
}

// Rewrites the range shown by mappings with an amount. The minimum is the base, and the maximum
// lies 2 * amount - 1 away: base 0.2 with amount 0.75 gives 0.7, amount 0.5 gives the base itself,
// and a smaller amount puts the maximum below it.
void ParamMappingMgr::UpdateMappingDisplayParams(const DestinationMappingList& list, int32_t destId, float base,
                                                 float total)
{
    for (const DestinationMapping& mapping : list) {
        if (!HasAmount(mapping))
            continue;
        WriteFloat(kTagDisplay, mapping.mBaseValueParamId, base);
        WriteFloat(kTagDisplay, mapping.mTotalValueParamId, total);
        WriteFloat(kTagDisplay, destId, total);
        WriteFloat(kTagDisplay, mapping.mMinValueParamId, base);
        WriteFloat(kTagDisplay, mapping.mMaxValueParamId, base + (2.0f * ReadFloat(mapping.mAmountParamId) - 1.0f));
    }
}

// Moves what a macro drives. A source with exactly one mapping is turned away, as its value is
// passed on by OnDirectSourceChanged.
void ParamMappingMgr::PropagateMacroValue(int32_t sourceId, float value)
{
    const ParameterDescriptor* descriptor = DescriptorOfId(sourceId);
    if (!descriptor || descriptor->mNbMapping == 1)
        return;
    // Listeners see the move again under the mapping tag.
    WriteFloat(kTagDisplay, sourceId, value);
    ReapplyDestinationsOf(sourceId, descriptor->mNbMapping);
}

// Passes a source's value to its first destination. A plain destination ends the chain, one with a
// single mapping is followed by recursion under the same tag, and any other mappable one is
// handled as a macro.
void ParamMappingMgr::OnDirectSourceChanged(int32_t tag, int32_t sourceId, float value)
{
    const ParameterDescriptor* source = DescriptorOfId(sourceId);
    if (!source)
        return;
    // Mappable, without a mapped slot and with a single mapping: the condition for the gesture and
    // the modified mark below.
    const bool free = (source->mMappingFlags & MappingFlags::kMappable) != 0 && source->mMappedSlot == -1
        && source->mNbMapping == 1;
    int32_t destination = -1;
    if (!GetMappedDestinationParamIdAt(static_cast<uint32_t>(sourceId), destination, 0) || destination == -1)
        return;
    const bool special = tag == kTagHardware || tag > 10;
    const ParameterDescriptor* target = DescriptorOfId(destination);
    const bool targetMappable = target && (target->mMappingFlags & MappingFlags::kMappable) != 0;
    if (!targetMappable) {
        // A source that is not free records the value as its own base too, and the destination
        // follows under the display tag, which opens no gesture.
        if (!free) {
            SetBaseValue(mBaseValues, sourceId, value);
            ApplyDestinationValue(kTagDisplay, destination, value);
            ApplyLinkRows(kTagDisplay, destination);
            return;
        }
        if (special)
            RunSpecialParamHook(tag, destination, value, false);
        // Tags 0 and 5 arrive as a reevaluation, which ApplyDestinationValue does not treat as a
        // user edit. The others arrive as an edit, with the gesture and modified mark that brings.
        ApplyDestinationValue(tag == 0 || tag == kTagHardware ? kTagReevaluation : kTagEdit, destination, value);
        ApplyLinkRows(kTagReevaluation, destination);
        return;
    }
    const bool single = target->mNbMapping == 1;
    if (single) {
        if (tag == kTagHardware || tag >= kTagEdit)
            RunSpecialParamHook(tag, destination, value, false);
        OnDirectSourceChanged(tag, destination, value);
    } else {
        if (special)
            RunSpecialParamHook(tag, sourceId, value, true);
        SetBaseValue(mBaseValues, destination, value);
        ApplyDestinationValue(kTagDisplay, destination, value);
        // Reads the destination back after it was applied, so the macro passes on its current
        // value and not the raw one of the source.
        PropagateMacroValue(destination, ReadFloat(destination));
    }
    if (tag != kTagHardware && tag < 10)
        return;
    const bool opened = free && tag != kTagHardware && OpenEditGesture(destination);
    if (free)
        MarkPartModified(destination);
    // A single mapping takes the value as given, a macro its present one. Tag 5 is written under
    // the display tag and without a gesture.
    WriteFloat(tag == kTagHardware ? kTagDisplay : kTagDestination, destination,
               single ? value : ReadFloat(destination));
    if (opened)
        CloseEditGesture(destination);
}

int32_t ParamMappingMgr::WorkingSlotParamId(const std::string& name) const
{
    return mWorkingSlot < 0 ? -1 : SlotParamId(static_cast<uint32_t>(mWorkingSlot), name);
}

// When the changed destination is named in a link row of the working slot's instrument, the
// parameters linked to it are set. Tags 0, 1 and 4 do not trigger links.
void ParamMappingMgr::ApplyLinkRows(int32_t tag, int32_t destId)
{
    if (tag == 0 || tag == 1 || tag == 4 || mWorkingSlot < 0 || mWorkingSlot > 2)
        return;
    const int32_t instrument = mSlots[mWorkingSlot].mInstrumentId;
    if (instrument < 0 || static_cast<std::size_t>(instrument) >= mInstrumentInfos.size())
        return;
    // Each linked parameter only when its condition holds; a failed condition ends the row.
    const auto applyLink = [this](const std::string& name, float ifValue, float linkedValue) {
        const int32_t linked = WorkingSlotParamId(name);
        // An unknown name does not fail the row, so the second link is still tried.
        if (linked == -1)
            return true;
        // A condition of -1 means that the link applies whatever the present value. Other
        // conditions are compared exactly.
        if (ifValue != -1.0f && ReadFloat(linked) != ifValue)
            return false;
        WriteFloat(kTagReevaluation, linked, linkedValue);
        return true;
    };
    for (const ParamLink& row : mInstrumentInfos[static_cast<std::size_t>(instrument)].mLinks) {
        if (WorkingSlotParamId(row.mName) != destId)
            continue;
        if (applyLink(row.mLinkedParam, row.mLinkedIfValue, row.mLinkedValue))
            applyLink(row.mLinkedParam2, row.mLinkedIfValue2, row.mLinkedValue2);
    }
}

// Keeps amount, minimum and maximum of a mapping consistent when one of them is edited, then
// evaluates the destination again. Parameters without one of the range flags are ignored.
void ParamMappingMgr::OnMappingRangeParamChanged(int32_t tag, int32_t paramId, float /*value*/)
{
    constexpr uint64_t kRangeFlags = MappingFlags::kMappingAmount | MappingFlags::kMappingAmountEnvelope
        | MappingFlags::kMappingMinimum | MappingFlags::kMappingMaximum;
    const ParameterDescriptor* descriptor = DescriptorOfId(paramId);
    if (!descriptor || (descriptor->mMappingFlags & kRangeFlags) == 0)
        return;
    int32_t destination = -1;
    if (!GetDestinationOfMappableParam(descriptor->mMappableParamName, destination,
                                       static_cast<uint64_t>(std::max(descriptor->mMappingIndex, 0)))
        || destination == -1)
        return;
    const bool twoState = ItemCountOf(DescriptorOfId(destination)) == 2;
    DestinationMappingList list;
    CollectDestinationMappings(destination, list);
    for (const DestinationMapping& mapping : list) {
        if (mapping.mMinValueParamId == -1 || mapping.mMaxValueParamId == -1) {
            ApplyDestinationValue(tag, mapping.mSourceId,
                                  GetOrAddBaseValue(mBaseValues, destination, ReadFloat(destination)));
            return;
        }
        // A two-state destination has no partial range, so its limits are put back to 0 and 1
        // before the amount is derived.
        if (twoState) {
            WriteFloatIfChanged(kTagDisplay, mapping.mMinValueParamId, 0.0f);
            WriteFloatIfChanged(kTagDisplay, mapping.mMaxValueParamId, 1.0f);
        }
        const float lo = ReadFloat(mapping.mMinValueParamId);
        const float hi = ReadFloat(mapping.mMaxValueParamId);
        // The inverse of the maximum in UpdateMappingDisplayParams: limits 0.2 and 0.7 give 0.75,
        // equal limits give 0.5.
        const float amount = (hi - lo) * 0.5f + 0.5f;
        // The minimum doubles as the base, so moving it moves the destination. The amount is
        // written first because the contributions read it.
        if (paramId == mapping.mMinValueParamId && (descriptor->mMappingFlags & MappingFlags::kMappingMinimum) != 0) {
            WriteFloat(kTagDisplay, mapping.mBaseValueParamId, lo);
            WriteFloat(kTagDisplay, mapping.mAmountParamId, amount);
            ApplyDestinationValue(tag, destination, lo);
            return;
        }
        // The maximum changes just the amount. The base stays, and the destination is evaluated
        // after the loop.
        if (paramId == mapping.mMaxValueParamId && (descriptor->mMappingFlags & MappingFlags::kMappingMaximum) != 0)
            WriteFloat(kTagDisplay, mapping.mAmountParamId, amount);
    }
    ApplyDestinationValue(tag, destination, GetOrAddBaseValue(mBaseValues, destination, ReadFloat(destination)));
}

// The first slot that has the name decides. If its mapping has no destination at that index the
// search does not go on to the next slot.
bool ParamMappingMgr::GetDestinationOfMappableParam(const std::string& mappableParamName, int32_t& outDestId,
                                                    uint64_t mappingIndex) const
{
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
        int32_t found = -1;
        if (FindMappableParamInSlot(mSlots[slot].mMappables, mappableParamName, found, static_cast<int32_t>(slot),
                                    mWorkingSlot))
            return GetMappedDestinationParamIdAt(static_cast<uint32_t>(found), outDestId, mappingIndex);
    }
    return false;
}

} // namespace Ondrel::WrapperLib
