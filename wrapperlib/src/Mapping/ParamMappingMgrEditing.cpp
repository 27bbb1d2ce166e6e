// Mapping edits: which parameter a mapping index drives, with undo, and the
// range fitting that keeps destinations at their values across the change.
#include "Mapping/ParamMappingMgr.h"

#include "Mapping/IMacroPanel.h"

#include "log/CLog.h"
#include "Params/ItemList.h"
#include "Params/ParamIds.h"
#include "Params/ParamValue.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"
#include "PresetManager/PresetManager.h"
#include "Undo/IUndoSystem.h"
#include "VST3/controller/BaseController.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::WrapperLib {

namespace {

// Changes what a mapping drives while trying to leave the destination at its current value. Edits
// go through SetMappedParameterModel, which stores the destination, records the undo step,
// releases the old destination, takes on the new one and refreshes the display. For macros,
// InitMappingRange then moves the macro or bends its envelope so that the curve meets the current
// value. The macro functions depend on the selected macro and on mWorkingSlot, so both must be
// right before an edit. Destinations are stored relative to their part, and adding slot * kStride
// gives the full id.
constexpr int32_t kTagWrite = 2;
constexpr int32_t kTagDisplay = 8;
constexpr int32_t kTagEdit = 11;
constexpr int32_t kStride = static_cast<int32_t>(ParamIds::kPartStride);

// Lists of a model can be shorter than its parameter list or empty, so an index past the end reads
// as -1, "no parameter".
int32_t IdAt(const std::vector<int32_t>& ids, std::size_t index)
{
    return index < ids.size() ? ids[index] : -1;
}

// Indices count from 0 and names from 1: index 0 is "Macro1_Mapped".
std::string MacroModelName(std::size_t macroIndex)
{
    return "Macro" + std::to_string(macroIndex + 1) + "_Mapped";
}

void LogShortEnvelope()
{
    OLOG("parameters", CLog::kError, "capacity exceeded: envelope points");
}

} // namespace

// The last active point is kept as its index divided by the number of x points: with 8 points,
// 0.25 means point 2. The result is held below the smaller of the two point counts, so point u + 1
// exists for each u below it. An envelope without points gives 0, and loops over its segments
// don't run.
int32_t ParamMappingMgr::ActivePointIndex(const EnvelopeParamIds& envelope) const
{
    const std::size_t points = std::min(envelope.mPointXCount, envelope.mPointYCount);
    if (envelope.mPointXCount == 0 || points == 0)
        return 0;
    const auto last = static_cast<int64_t>(ReadFloat(envelope.mLastActivePointIndexParamId)
                                           * static_cast<float>(envelope.mPointXCount));
    const auto count = static_cast<int64_t>(points);
    return static_cast<int32_t>(std::min<int64_t>(count - 1, std::clamp<int64_t>(last, 0, count)));
}

void ParamMappingMgr::MarkPresetEdited()
{
    if (mController && mController->GetPresetManager())
        mController->GetPresetManager()->MarkParameterModified(ParamIds::kInvalid, 0, -1);
    // A macro's mappings are in the host's saved state too.
    if (mController)
        mController->MarkHostProjectChanged();
}

// Points mapping number index of sourceId at destId, or unmaps it if destId is kInvalid. A source
// with fewer than two mappings passes its value directly, while one with more is a macro whose
// mappings each have a range and an envelope. An unknown source or an index out of range changes
// nothing.
void ParamMappingMgr::SetMappedParameterModel(uint32_t sourceId, uint32_t destId, int32_t index)
{
    uint32_t slot = 0;
    if (!SlotOfId(sourceId, slot))
        return;
    const auto found = mSlots[slot].mMappables.find(static_cast<int32_t>(sourceId));
    if (found == mSlots[slot].mMappables.end())
        return;
    const MappableInfo& entry = found->second;
    const uint64_t n = entry.mNbMapping;
    // -1 means "the only mapping" and is refused for a source with several, where it would be
    // ambiguous.
    if (index == -1) {
        if (n >= 2)
            return;
        index = 0;
    }
    if (index < 0 || static_cast<uint64_t>(index) >= n)
        return;
    // The slot of the destination comes from the family if it names one, then from the entry, then
    // from the working slot.
    int32_t destSlot = entry.mSlot < 0 ? mWorkingSlot : entry.mSlot;
    if (entry.mFamily != nullptr && entry.mFamily->mDestSlot != -1)
        destSlot = entry.mFamily->mDestSlot;
    int32_t modelId = -1;
    DestinationMapping mapping;
    MappingModelPosition position;
    if (!GetMappingEntryOfSource(sourceId, static_cast<uint64_t>(index), modelId, mapping, position)
        || position.mModel == nullptr)
        return;
    mMappingModified = true;
    const int32_t dest = destId == ParamIds::kInvalid ? -1 : static_cast<int32_t>(destId);
    // Read before the new destination is stored, since both the undo step and the release of the
    // old destination need it. The part's offset is added back, except for -2, where the full id
    // was stored.
    int32_t old = ReadStoredDestination(modelId);
    if (old != -1 && destSlot != -2)
        old += destSlot * kStride;
    JuceOndrelLib::IUndoSystem* undo = UndoSystem();
    // Nothing is recorded while an undo or redo is being applied, as that would add new steps
    // during the replay. Setting the same destination again makes no step either.
    if (undo != nullptr && !undo->IsApplying() && old != dest) {
        const ParameterDescriptor* descriptor = DescriptorOfId(static_cast<int32_t>(sourceId));
        const std::string text = (descriptor ? descriptor->mDisplayName : std::string()) + " : "
                                 + GetParamDisplayName(static_cast<uint32_t>(old), true) + " --> "
                                 + GetParamDisplayName(static_cast<uint32_t>(dest), true);
        // Captures ids and the resolved index rather than pointers, so the step stays usable after
        // the models change. A target of -1 becomes an unsigned value here and is turned back into
        // -1 by the next call.
        const auto apply = [this, sourceId, index](int32_t target) {
            SetMappedParameterModel(sourceId, static_cast<uint32_t>(target), index);
            RefreshSourceNames(sourceId);
            // The assign target shown follows the restored mapping.
            SelectMapAssignTarget(static_cast<int32_t>(sourceId), true);
            return true;
        };
        undo->AddChange([apply, dest] { return apply(dest); }, [apply, old] { return apply(old); }, text);
    }
    // The manager owns its models: the position found above names one of them.
    auto& model = const_cast<MappedParameterModel&>(*position.mModel);
    SetMappingDestination(static_cast<uint32_t>(modelId), destSlot, dest, model, position.mIndex);
    // The old destination is let go. A direct one goes back to its base value; one that a macro
    // drove is applied again with the value it holds now, after the mapping's display has been
    // reset.
    if (old != -1) {
        const float v = ReadFloat(old);
        if (n < 2) {
            OnDirectSourceChanged(kTagWrite, old, GetOrAddBaseValue(mBaseValues, old, v));
        } else {
            ResetMappingDisplayParams(mapping);
            ApplyDestinationTotal(kTagWrite, old, v);
        }
    }
    if (dest != -1) {
        MappingSlotData& record = mSlots[static_cast<std::size_t>(mWorkingSlot)];
        // Each destination is listened to once per slot. The id is remembered only if listening
        // worked.
        if (record.mListenedDestinationIds.count(dest) == 0 && ListenToDestination(dest))
            record.mListenedDestinationIds.insert(dest);
        // Taken before the range is reset below, because this is the value to be preserved.
        const float current = ReadFloat(dest);
        if (n < 2) {
            OnDirectSourceChanged(kTagWrite, dest, GetOrAddBaseValue(mBaseValues, dest, current));
        } else {
            // Clears the same destination from other macro mappings. Those calls pass kInvalid and
            // so skip this branch, which keeps the recursion one level deep.
            UnmapFromOtherMacros(sourceId, dest, index);
            ResetMappingDisplayParams(mapping);
            // Prepares what InitMappingRange reads: the total at the current value and a full
            // range from 0 to 1. A destination at 0.3 then has to be met at curve height 0.3.
            WriteFloat(kTagDisplay, mapping.mTotalValueParamId, current);
            WriteFloat(kTagDisplay, mapping.mAmountParamId, 1.0f);
            WriteFloat(kTagDisplay, mapping.mBaseValueParamId, 0.0f);
            WriteFloat(kTagDisplay, mapping.mMinValueParamId, 0.0f);
            WriteFloat(kTagDisplay, mapping.mMaxValueParamId, 1.0f);
            SetBaseValue(mBaseValues, dest, 0.0f);
            // -1 stands for the macro being edited, so the source should belong to the selected
            // macro.
            InitMappingRange(-1, static_cast<uint32_t>(index));
        }
    }
    RefreshAfterEdit(sourceId, dest, index);
}

// Looks through the macros of each slot for dest and unmaps it where found, except in the mapping
// being edited. That one is recognised by index and source together, because another macro can
// have a mapping with the same index.
void ParamMappingMgr::UnmapFromOtherMacros(uint32_t source, int32_t dest, int32_t index)
{
    const std::size_t macros = MacroEditedItemCount(mSlots[0].mInstrumentId);
    for (uint32_t slot = 0; slot < kSlotCount; ++slot)
        for (std::size_t m = 0; m < macros; ++m) {
            MappedParameterModel* model = FindModel(slot, MacroModelName(m));
            if (model == nullptr)
                continue;
            for (std::size_t u = 0; u < model->mModelParamIds.size(); ++u) {
                const int32_t other = IdAt(model->mSourceIds, u);
                if (static_cast<int32_t>(u) == index && other == static_cast<int32_t>(source))
                    continue;
                const int32_t stored = ReadStoredDestination(model->mModelParamIds[u]);
                // Compares full ids. In part 1, a stored 20 means 20 + kStride, and slot 0 can
                // hold that same id without an offset.
                if (stored != -1 && stored + static_cast<int32_t>(slot) * kStride == dest && other != -1)
                    SetMappedParameterModel(static_cast<uint32_t>(other), ParamIds::kInvalid,
                                            static_cast<int32_t>(u));
            }
        }
}

// If the source is itself driven by another mapping, that mapping's display is refreshed as well;
// the search stops at the first one found.
void ParamMappingMgr::RefreshAfterEdit(uint32_t source, int32_t dest, int32_t index)
{
    RefreshMappingDisplay(static_cast<int32_t>(source), dest, index);
    RefreshSourceNames(source);
    for (const MappedDestinationEntry& entry : CollectMappedDestinations())
        if (entry.mDestination == static_cast<int32_t>(source)) {
            RefreshMappingDisplay(entry.mSource, static_cast<int32_t>(source), index);
            break;
        }
    if (mMacroPanel)
        mMacroPanel->UpdateMappingRows();
}

void ParamMappingMgr::SetMappedParameterModelAndMarkModified(uint32_t sourceId, uint32_t destId, int32_t index)
{
    SetMappedParameterModel(sourceId, destId, index);
    MarkPresetEdited();
}

// Puts the display back to neutral: amount 1, range 0 to 1 and a straight line from (0, 0) to (1,
// 1). An amount id of -1 marks a mapping without these parameters.
void ParamMappingMgr::ResetMappingDisplayParams(const DestinationMapping& mapping)
{
    if (mapping.mAmountParamId == -1)
        return;
    WriteFloatIfChanged(kTagDisplay, mapping.mAmountParamId, 1.0f);
    WriteFloatIfChanged(kTagDisplay, mapping.mBaseValueParamId, 0.0f);
    WriteFloatIfChanged(kTagDisplay, mapping.mTotalValueParamId, 0.0f);
    WriteFloatIfChanged(kTagDisplay, mapping.mMinValueParamId, 0.0f);
    WriteFloatIfChanged(kTagDisplay, mapping.mMaxValueParamId, 1.0f);
    const EnvelopeParamIds& envelope = mapping.mEnvelope;
    if (envelope.mPointXCount == 0)
        return;
    if (std::min(envelope.mPointXCount, envelope.mPointYCount) < 2) {
        LogShortEnvelope();
        return;
    }
    WriteFloatIfChanged(kTagDisplay, envelope.mPointXParamIds[0], 0.0f);
    WriteFloatIfChanged(kTagDisplay, envelope.mPointYParamIds[0], 0.0f);
    WriteFloatIfChanged(kTagDisplay, envelope.mPointXParamIds[1], 1.0f);
    WriteFloatIfChanged(kTagDisplay, envelope.mPointYParamIds[1], 1.0f);
    // Makes point 1 the last active one, in the stored form of index divided by point count.
    WriteFloatIfChanged(kTagDisplay, envelope.mLastActivePointIndexParamId,
                        1.0f / static_cast<float>(envelope.mPointXCount));
}

// Makes the curve pass through (x, y). Returns true only if it moved a point; false means that the
// curve already passed there or that the envelope has too few points.
bool ParamMappingMgr::FitEnvelopeToPoint(const EnvelopeParamIds& envelope, float x, float y)
{
    const std::size_t n = envelope.mPointXCount;
    const std::size_t points = std::min(envelope.mPointXCount, envelope.mPointYCount);
    if (points < 2) {
        LogShortEnvelope();
        return false;
    }
    const auto X = [&](std::size_t j) { return ReadFloat(envelope.mPointXParamIds[j]); };
    const auto Y = [&](std::size_t j) { return ReadFloat(envelope.mPointYParamIds[j]); };
    const int32_t active = ActivePointIndex(envelope);
    for (int32_t j = 0; j < active; ++j) {
        const auto u = static_cast<std::size_t>(j);
        const float x0 = X(u), x1 = X(u + 1), y0 = Y(u), y1 = Y(u + 1);
        if (x < x0 || x > x1)
            continue;
        // Solves the segment for the x at which it reaches y and compares exactly. On the line
        // from (0, 0) to (1, 1), the point (0.25, 0.25) gives 0.25 and nothing changes. For (0.25,
        // 0.75) the result is 0.75, so the curve has to be altered. A flat segment matches only at
        // its own height, which also avoids dividing by zero.
        if ((y0 == y && y1 == y) || (y1 != y0 && x == (y - y0) * (x1 - x0) / (y1 - y0) + x0))
            return false;
    }
    // A single segment gets a middle point so that its end is kept: (0, 0), (1, 1) with a target
    // of (0.25, 0.75) becomes (0, 0), (0.25, 0.75), (1, 1). If there are already more segments, or
    // point 1 is at this x, point 1 is simply moved.
    if (active == 1 && X(1) != x) {
        if (points < 3) {
            LogShortEnvelope();
            return false;
        }
        WriteFloat(kTagDisplay, envelope.mLastActivePointIndexParamId, 2.0f / static_cast<float>(n));
        // The old end has to be copied to point 2 before the writes below replace point 1.
        const float x1 = X(1), y1 = Y(1);
        WriteFloat(kTagDisplay, envelope.mPointXParamIds[2], x1);
        WriteFloat(kTagDisplay, envelope.mPointYParamIds[2], y1);
    }
    WriteFloat(kTagDisplay, envelope.mPointXParamIds[1], x);
    WriteFloat(kTagDisplay, envelope.mPointYParamIds[1], y);
    return true;
}

// Used when the destinations are lists of two items, which can't take values in between. It looks
// for a macro position at which each envelope already gives its destination's current value, and
// otherwise changes the envelopes.
void ParamMappingMgr::InitTwoStateRange(MappedParameterModel& model, uint32_t index)
{
    WriteFloat(kTagDisplay, IdAt(model.mMinValueParamIds, index), 0.0f);
    WriteFloat(kTagDisplay, IdAt(model.mMaxValueParamIds, index), 1.0f);
    WriteFloat(kTagDisplay, IdAt(model.mAmountParamIds, index), 1.0f);
    const int32_t slotOffset = mWorkingSlot * kStride;
    const auto destinationOf = [&](std::size_t k) {
        const int32_t stored = ReadStoredDestination(model.mModelParamIds[k]);
        return stored == -1 ? -1 : stored + slotOffset;
    };
    const auto isTwoState = [this](int32_t id) {
        const ParameterDescriptor* descriptor = DescriptorOfId(id);
        return id != -1 && descriptor && descriptor->mItemList && descriptor->mItemList->mItemNames.size() == 2;
    };
    // Holds the macro positions still possible, starting with the whole range. Each destination
    // narrows it. If the first needs 0.5 to 1 and the second 0 to 0.7, then 0.5 to 0.7 remains and
    // the macro is set to 0.5.
    std::vector<std::pair<float, float>> intervals{{0.0f, 1.0f}};
    for (std::size_t k = 0; k < model.mTotalValueParamIds.size() && k < model.mModelParamIds.size(); ++k) {
        const int32_t dk = destinationOf(k);
        if (!isTwoState(dk) || k >= model.mEnvelopes.size())
            continue;
        const EnvelopeParamIds& envelope = model.mEnvelopes[k];
        const float value = ReadFloat(dk);
        std::vector<std::pair<float, float>> next;
        for (int32_t j = 0; j < ActivePointIndex(envelope); ++j) {
            const auto u = static_cast<std::size_t>(j);
            // A segment counts with the height of its left point over its whole width, as a step
            // and not as a slope.
            if (ReadFloat(envelope.mPointYParamIds[u]) != value)
                continue;
            const float start = ReadFloat(envelope.mPointXParamIds[u]);
            const float end = ReadFloat(envelope.mPointXParamIds[u + 1]);
            for (const auto& [a, b] : intervals)
                if (std::max(a, start) < std::min(b, end))
                    next.emplace_back(std::max(a, start), std::min(b, end));
        }
        intervals = std::move(next);
    }
    const int32_t source = IdAt(model.mSourceIds, index);
    if (!intervals.empty()) {
        WriteFloat(kTagDisplay, source, intervals.front().first);
        return;
    }
    // No position suits all of them, so the macro goes to 1 and the last active point of each
    // envelope takes its destination's current value.
    WriteFloat(kTagDisplay, source, 1.0f);
    for (std::size_t j = 0; j < model.mModelParamIds.size() && j < model.mEnvelopes.size(); ++j) {
        const int32_t dj = destinationOf(j);
        const EnvelopeParamIds& envelope = model.mEnvelopes[j];
        if (isTwoState(dj) && envelope.mPointYCount > 0)
            WriteFloat(kTagDisplay, envelope.mPointYParamIds[static_cast<std::size_t>(ActivePointIndex(envelope))],
                       ReadFloat(dj));
    }
}

// Fits mapping index to the value in its total parameter. If the macro drives nothing else, the
// macro moves to the matching position. If it has other destinations, moving it would change them
// too, so this mapping's envelope is bent instead.
void ParamMappingMgr::InitMappingRange(int32_t macroIndex, uint32_t index)
{
    if (macroIndex == -1) {
        if (ReservedId("Macro Edited") == -1)
            return;
        macroIndex = static_cast<int32_t>(EditedMacroIndex().value_or(0));
    }
    MappedParameterModel* found = FindModel(static_cast<uint32_t>(mWorkingSlot),
                                            MacroModelName(static_cast<std::size_t>(macroIndex)));
    if (found == nullptr || index >= found->mModelParamIds.size())
        return;
    MappedParameterModel& model = *found;
    const int32_t slotOffset = mWorkingSlot * kStride;
    const auto destinationOf = [&](std::size_t k) {
        const int32_t stored = ReadStoredDestination(model.mModelParamIds[k]);
        return stored == -1 ? -1 : stored + slotOffset;
    };
    const int32_t d = destinationOf(index);
    if (d == -1)
        return;
    bool twoStateOnly = true;
    std::size_t mapped = 0;
    // Counts the macro's destinations, this one included, so a count of 2 means the macro is
    // shared. A single destination that isn't a two-item list is enough to rule out the two-state
    // path.
    for (std::size_t i = 0; i < model.mModelParamIds.size(); ++i) {
        const int32_t di = destinationOf(i);
        if (di == -1)
            continue;
        ++mapped;
        const ParameterDescriptor* descriptor = DescriptorOfId(di);
        if (i < model.mTotalValueParamIds.size())
            twoStateOnly = twoStateOnly && descriptor && descriptor->mItemList
                           && descriptor->mItemList->mItemNames.size() == 2;
    }
    if (model.mTotalValueParamIds.empty() || twoStateOnly) {
        InitTwoStateRange(model, index);
        return;
    }
    const float lo = ReadFloat(IdAt(model.mMinValueParamIds, index));
    const float hi = ReadFloat(IdAt(model.mMaxValueParamIds, index));
    // Maps a signed width onto 0 to 1: a range from 0 to 1 gives 1, an empty range 0.5, and a
    // range reversed from 1 to 0 gives 0.
    WriteFloat(kTagDisplay, IdAt(model.mAmountParamIds, index), (hi - lo) * 0.5f + 0.5f);
    const float total = ReadFloat(IdAt(model.mTotalValueParamIds, index));
    // The height the curve must have. With a range from 0.2 to 0.6 and a total of 0.3 it is 0.25.
    // An empty range would divide by zero and gets 1.
    const float p = hi != lo ? (total - lo) / (hi - lo) : 1.0f;
    const int32_t source = IdAt(model.mSourceIds, index);
    if (index >= model.mEnvelopes.size())
        return;
    const EnvelopeParamIds& envelope = model.mEnvelopes[index];
    if (std::min(envelope.mPointXCount, envelope.mPointYCount) < 2) {
        LogShortEnvelope();
        return;
    }
    const auto X = [&](std::size_t j) { return ReadFloat(envelope.mPointXParamIds[j]); };
    const auto Y = [&](std::size_t j) { return ReadFloat(envelope.mPointYParamIds[j]); };
    if (mapped >= 2) {
        // Both heights are read now because FitEnvelopeToPoint overwrites point 1, and the test
        // for a flat curve below needs the old ones.
        const float y0 = Y(0), y1 = Y(1);
        const float s = ReadFloat(source);
        // With the macro at its end, the last point alone decides the value, so the curve is cut
        // back to one segment that ends at (1, p).
        if (s == 1.0f) {
            WriteFloat(kTagDisplay, envelope.mLastActivePointIndexParamId,
                       1.0f / static_cast<float>(envelope.mPointXCount));
            WriteFloat(kTagDisplay, envelope.mPointYParamIds[1], p);
            WriteFloat(kTagDisplay, envelope.mPointXParamIds[1], 1.0f);
        } else if (FitEnvelopeToPoint(envelope, s, p) && y0 == y1) {
            // A curve that was flat stays flat at its start, now at height p. With the macro at
            // 0.25, the flat stretch is drawn out to 0.5 so that it doesn't become a very short
            // one.
            WriteFloat(kTagDisplay, envelope.mPointYParamIds[0], p);
            WriteFloat(kTagDisplay, envelope.mPointXParamIds[1], std::max(s, 0.5f));
        }
    } else {
        // -1 means "not found yet" and also lets the loop go on. Each segment is solved for the x
        // at which it reaches p, and the first match wins.
        float m = -1.0f;
        for (int32_t j = 0; j < ActivePointIndex(envelope) && m == -1.0f; ++j) {
            const auto u = static_cast<std::size_t>(j);
            const float ya = Y(u), yb = Y(u + 1);
            // A segment lying flat at p is met at its left end. Handling it first keeps the
            // division below away from equal heights.
            if (ya == p && yb == p)
                m = X(u);
            else if ((ya <= p && p <= yb) || (yb <= p && p <= ya))
                m = (p - ya) * (X(u + 1) - X(u)) / (yb - ya) + X(u);
        }
        WriteFloat(kTagDisplay, source, m);
    }
    ApplyDestinationValue(kTagWrite, d, lo);
}

// Repairs mappings of a macro whose range has left 0 to 1, by unmapping and mapping them again.
// Returns true only if at least one was repaired. The slot is made current and the macro selected
// first, because the edits work on the current selection.
bool ParamMappingMgr::FixMacroMapping(uint32_t slot, uint32_t macroIndex)
{
    if (slot >= kSlotCount || mSlots[slot].mInstrumentId == 0)
        return false;
    if (slot != mCurrentSlot) {
        MakeSlotCurrent(slot);
        LoadCurrentSlot(kTagWrite, false, false, false, 0);
    }
    SelectMacro(static_cast<int32_t>(macroIndex));
    const MappedParameterModel* model = FindModel(slot, MacroModelName(macroIndex));
    if (model == nullptr)
        return false;
    const int32_t src = IdAt(model->mSourceIds, 0);
    // The remaps below change the model's lists: walk a copy of its parameter ids.
    const std::vector<int32_t> modelParams = model->mModelParamIds;
    const std::vector<int32_t> minimums = model->mMinValueParamIds;
    const std::vector<int32_t> maximums = model->mMaxValueParamIds;
    bool remapped = false;
    for (std::size_t i = 0; i < modelParams.size(); ++i) {
        const int32_t stored = ReadStoredDestination(modelParams[i]);
        if (stored == -1)
            continue;
        const int32_t d = stored + static_cast<int32_t>(slot) * kStride;
        const float h = ReadFloat(d);
        const float minimum = ReadFloat(IdAt(minimums, i));
        const float maximum = ReadFloat(IdAt(maximums, i));
        // Written as a negation so that a minimum that is not a number is caught too.
        if (!(minimum >= 0.0f) || maximum > 1.0f) {
            OLOG("gui", CLog::kWarning, "Unmap - remap parameter at idx ", i);
            // Unmapping clears the range, and mapping to the same destination then sets up a fresh
            // one from 0 to 1 around the current value.
            SetMappedParameterModel(static_cast<uint32_t>(src), ParamIds::kInvalid, static_cast<int32_t>(i));
            SetMappedParameterModel(static_cast<uint32_t>(src), static_cast<uint32_t>(d), static_cast<int32_t>(i));
            remapped = true;
            if (ReadFloat(d) != h)
                OLOG("gui", CLog::kError, "Invalid fix changing value from ", h, " to ", ReadFloat(d));
        }
    }
    if (!remapped) {
        OLOG("gui", CLog::kWarning, "No changes.");
        return false;
    }
    // Applies the macro's present value once more with the edit tag, after the mappings have been
    // rebuilt.
    const float value = ReadFloat(src);
    OLOG("gui", CLog::kWarning, "Reset the macro value (to force update of slot 0 parameter) to ", value);
    ApplyDestinationTotal(kTagEdit, src, value);
    return true;
}

// Writes the macro's index as a fraction of the last index: with 8 macros, index 2 becomes 2/7. A
// list of one item, or no list, gives 0 and avoids dividing by zero. The edit tag matters, since
// ParamChangedNotification refreshes the target and the rows only for sources from kTagEdit
// upwards.
void ParamMappingMgr::SelectMacro(int32_t macroIndex)
{
    const int32_t id = ReservedId("Macro Edited");
    const ParameterDescriptor* descriptor = DescriptorOfId(id);
    const std::size_t n = descriptor && descriptor->mItemList ? descriptor->mItemList->mItemNames.size() : 0;
    if (id == -1)
        return;
    const float value = n <= 1 ? 0.0f : static_cast<float>(macroIndex) / static_cast<float>(n - 1);
    WriteFloat(kTagEdit, id, value);
}

// Adds a destination to the selected macro of the current slot. A parameter that is already there
// is only shown as the target. A macro of a part refuses parameters of slot 0, and a full macro is
// left unchanged.
void ParamMappingMgr::AssignParamToCurrentMacro(uint32_t paramId)
{
    if (mCurrentSlot >= kSlotCount)
        return;
    const MappedParameterModel* live = FindModel(mCurrentSlot, MacroModelName(EditedMacroIndex().value_or(0)));
    if (live == nullptr)
        return;
    // A copy, because the edit below changes the manager's model.
    const MappedParameterModel model = *live;
    uint32_t paramSlot = 0;
    if (mCurrentSlot != 0 && SlotOfId(paramId, paramSlot) && paramSlot == 0) {
        OLOG("macro", CLog::kWarning, "Cannot assign main parameter on a macro of a part.");
        return;
    }
    const int32_t offset = static_cast<int32_t>(mCurrentSlot) * kStride;
    std::vector<int32_t> destinations;
    for (int32_t modelParam : model.mModelParamIds) {
        const int32_t stored = ReadStoredDestination(modelParam);
        destinations.push_back(stored == -1 ? -1 : stored + offset);
    }
    if (std::find(destinations.begin(), destinations.end(), static_cast<int32_t>(paramId)) != destinations.end()) {
        SetMapAssignTargetParam(static_cast<int32_t>(paramId));
        if (mMacroPanel)
            mMacroPanel->UpdateMappingRows();
        return;
    }
    // Searches backwards for the end of the used entries, so gaps in between are not filled: with
    // 12, -1, 30, -1, -1 the new destination goes to position 3. If the last entry is in use,
    // there is no room.
    std::size_t position = destinations.size();
    while (position > 0 && destinations[position - 1] == -1)
        --position;
    if (position == destinations.size())
        return;
    const int32_t source = IdAt(model.mSourceIds, 0);
    mMapAssignTarget = source;
    SetMappedParameterModel(static_cast<uint32_t>(source), paramId, static_cast<int32_t>(position));
    SetMapAssignTargetParam(static_cast<int32_t>(paramId));
    // The model is looked up again after the edit, and its cached id is rebuilt from what was
    // really stored, since the edit may have been refused.
    if (MappedParameterModel* current = FindModel(mCurrentSlot, MacroModelName(EditedMacroIndex().value_or(0))))
        if (position < current->mDestinationIds.size()) {
            const int32_t stored = ReadStoredDestination(current->mModelParamIds[position]);
            current->mDestinationIds[position] = stored == -1 ? -1 : stored + offset;
        }
    if (mMacroPanel)
        mMacroPanel->UpdateMappingRows();
}

// Maps the current target to paramId. The target's own sources and the parameter's value are read
// beforehand, because the remapping can change both.
void ParamMappingMgr::AssignParamToMapAssignTarget(int32_t paramId)
{
    const int32_t target = mMapAssignTarget;
    if (target == -1)
        return;
    const std::vector<int32_t> sources = GetSourcesOfDestination(static_cast<uint32_t>(target));
    const float value = ReadFloat(paramId);
    SetMappedParameterModel(static_cast<uint32_t>(target), static_cast<uint32_t>(paramId), 0);
    SetMapAssignTargetParam(paramId);
    // When exactly one source drives the target, its display is refreshed and the parameter gets
    // back the value it had before.
    if (sources.size() == 1) {
        RefreshMappingDisplay(sources.front(), target, 0);
        ApplyDestinationTotal(kTagEdit, paramId, value);
    }
}

// Maps by parameter names; the source is looked up in slot 0. The result says whether destName was
// found, not whether a destination was set: an unknown name unmaps the source and returns false.
bool ParamMappingMgr::MapByNames(const std::string& sourceName, const std::string& destName, int32_t index,
                                 int32_t hops)
{
    SetMacroPanelOpenParam(false);
    const int32_t source = SlotParamId(0, sourceName);
    uint32_t sourceSlot = 0;
    if (source == -1 || !SlotOfId(source, sourceSlot))
        return false;
    const auto found = mSlots[sourceSlot].mMappables.find(source);
    if (found == mSlots[sourceSlot].mMappables.end())
        return false;
    const MappableInfo& entry = found->second;
    int32_t destSlot = entry.mFamily ? entry.mFamily->mDestSlot : -1;
    if (destSlot < 0)
        destSlot = entry.mSlot < 0 ? mWorkingSlot : entry.mSlot;
    const int32_t named = SlotParamId(static_cast<uint32_t>(destSlot), destName);
    int32_t dest = named;
    // Follows the named parameter through its own mapping, at most hops times. With one hop, a
    // name whose parameter drives another one maps the source to that other one. A mappable
    // parameter that drives nothing ends in -1 and so unmaps the source, while one that isn't
    // mappable is used as it is.
    for (int32_t hop = 0; hop < hops && dest != -1 && IsMappableParam(dest); ++hop) {
        int32_t next = -1;
        dest = GetMappedDestinationParamId(static_cast<uint32_t>(dest), next) ? next : -1;
    }
    const int32_t changed = SlotParamId(mCurrentSlot, "HardwareMappingChanged");
    WriteFloat(kTagEdit, changed, 1.0f);
    const uint32_t destination = dest == -1 ? ParamIds::kInvalid : static_cast<uint32_t>(dest);
    SetMappedParameterModel(static_cast<uint32_t>(source), destination, index);
    MarkPresetEdited();
    return named != -1;
}

} // namespace Ondrel::WrapperLib
