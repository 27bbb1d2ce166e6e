// Refreshing the listeners of whole slots: after a slot was rebuilt or a
// preset applied, every listener sees each parameter's current value again.
#include "BaseController.h"

#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"

#include "Params/ParamFlags.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"
#include "ControllerLog.h"

namespace Ondrel::WrapperLib {

namespace {

constexpr int kPresetLoadingCommonIndex = 4; // "PresetLoading" in the common reserved names
// GetCommonParamId packs its answer into 64 bits: the id in the low 32, and this bit set when the
// name exists. A found id 7 comes back as 0x100000007.
constexpr uint64_t kFoundBit = 1ull << 32;
constexpr int32_t kSourceEndOfPresetLoad = 4;
// RefreshPendingSlots treats this like slot 0. It lies outside the slot range, so it must not be
// used as an array index.
constexpr uint32_t kAllSlots = 0xFFFFFFFFu;

// One matching bit is enough: a mask of two flags asks for either, not both.
bool Has(const ParameterDescriptor& descriptor, uint64_t flag)
{
    return (descriptor.mFlags & flag) != 0;
}

// Parameters refreshed only when they changed since their listeners were told.
bool ChangedWhenOptimized(const ParameterDescriptor& descriptor, const BaseParameter& parameter)
{
    // Without kOptimizedLoad the answer is true even for an unchanged value.
    return !Has(descriptor, ParamFlags::kOptimizedLoad) || parameter.HasChanged();
}

} // namespace

// Slots without an instrument are flagged too; the sweep in RefreshPendingSlots leaves their flag
// standing, so they are refreshed once they hold one.
void BaseController::FlagAllSlotsForRefresh()
{
    for (std::atomic<bool>& pending : mSlotRefreshPending)
        pending.store(true);
}

// The range test comes first, so kAllSlots answers false instead of reading past the array.
bool BaseController::IsSlotRefreshPending(uint32_t slot) const
{
    return slot < static_cast<uint32_t>(kSlotCount) && mSlotRefreshPending[slot].load();
}

// Tells one slot's listeners their current values: internal parameters first, then the callback,
// then the host parameters. An empty slot gets neither notifications nor callback, but its pending
// flag is cleared all the same. For slots other than 0, PresetLoading is raised around the work
// unless a state is being applied.
void BaseController::NotifySlotParameters(uint32_t slot, int32_t sourceTag, const std::function<void()>& callback)
{
    if (slot >= static_cast<uint32_t>(kSlotCount))
        return;
    uint32_t presetLoadingId = ParamIds::kInvalid;
    if (slot != 0 && !IsStateBeingApplied()) {
        const uint64_t reserved = GetCommonParamId(kPresetLoadingCommonIndex, static_cast<int>(slot));
        if ((reserved & kFoundBit) != 0) {
            // The cast drops the found bit and leaves the plain id.
            presetLoadingId = static_cast<uint32_t>(reserved);
            ControllerLog().LogArgs("gui", CLog::kNotice, "[Controller] set param PresetLoading to 1");
            ParamValue on = ParamValue::FromFloat(1.0f);
            SetParamValue(kSourcePropagation, presetLoadingId, on);
        }
    }
    // Cleared before the listeners run: a refresh one of them requests meanwhile stays pending
    // instead of being wiped afterwards.
    mSlotRefreshPending[slot].store(false);
    SlotRecord& record = mSlotTables[static_cast<size_t>(LookupSlotTable())][slot];
    if (record.mInstrumentId != 0) {
        NotifyInternalParameters(record, slot, sourceTag);
        if (callback)
            callback();
        NotifyHostParameters(slot, sourceTag);
    }
    if (presetLoadingId != ParamIds::kInvalid) {
        ControllerLog().LogArgs("gui", CLog::kNotice, "[Controller] set param PresetLoading to 0");
        if (!IsStateBeingApplied()) {
            ParamValue off = ParamValue::FromFloat(0.0f);
            SetParamValue(kSourcePropagation, presetLoadingId, off);
        }
    }
}

void BaseController::NotifyInternalParameters(SlotRecord& record, uint32_t slot, int32_t sourceTag)
{
    // Values saved only in the state count as loaded just while a state is applied to an
    // initialised controller.
    const bool restoringState = mIsInitialised && IsStateBeingApplied();
    for (InternalParam& parameter : record.mInternalParameters) {
        const ParameterDescriptor& descriptor = SetterDescriptorOf(parameter.GetId(), slot);
        if (Has(descriptor, ParamFlags::kIgnoreOnLoad) || !ChangedWhenOptimized(descriptor, parameter))
            continue;
        // With source 4, a parameter saved in the state but not in presets is skipped on a plain
        // preset load and told during a state restore. Other sources skip this test.
        if (sourceTag == kSourceEndOfPresetLoad && !Has(descriptor, ParamFlags::kSavedInPreset) &&
            !(restoringState && Has(descriptor, ParamFlags::kSavedInState)))
            continue;
        parameter.NotifyListeners(parameter.GetValue(), static_cast<uint32_t>(sourceTag));
    }
}

void BaseController::NotifyHostParameters(uint32_t slot, int32_t sourceTag)
{
    const auto notify = [this, slot, sourceTag](VstParam* parameter) {
        if (parameter == nullptr)
            return;
        const ParameterDescriptor& descriptor = SetterDescriptorOf(parameter->GetId(), slot);
        if (Has(descriptor, ParamFlags::kIgnoreOnLoad))
            return;
        // Unlike the internal parameters, which are tested for every source, host parameters are
        // tested for a change only with this source and at the end of a preset load.
        if (sourceTag == kSourceStoreOnly && !ChangedWhenOptimized(descriptor, *parameter))
            return;
        // A load writes the preset's parameters and releases the held requests (reset on load).
        if (sourceTag == kSourceEndOfPresetLoad &&
            (!Has(descriptor, ParamFlags::kSavedInPreset | ParamFlags::kResetOnLoad) ||
             !ChangedWhenOptimized(descriptor, *parameter)))
            return;
        parameter->NotifyListeners(parameter->GetValue(), static_cast<uint32_t>(sourceTag));
    };
    // Slots above 0 own their host parameters; slot 0's live in a container, the controller's own
    // for table 0 and the prepared one otherwise.
    if (slot != 0) {
        for (const std::unique_ptr<VstParam>& parameter : mSlotTables[static_cast<size_t>(LookupSlotTable())][slot]
                                                               .mSlotHostParameters)
            notify(parameter.get());
        return;
    }
    Steinberg::Vst::ParameterContainer& container = LookupSlotTable() == 0 ? parameters : mPreparedVstParameters;
    // The cast gives null for a container entry that is no VstParam, and notify passes over it.
    for (Steinberg::int32 index = 0; index < container.getParameterCount(); ++index)
        notify(dynamic_cast<VstParam*>(container.getParameterByIndex(index)));
}

namespace {
// The refresh source of the end of a preset load.
constexpr int32_t kPresetLoadRefreshSource = 4;
} // namespace

// Slot 0 and kAllSlots both sweep every slot. The callback runs once after each refreshed slot:
// with slots 0 and 2 pending and filled, twice.
void BaseController::RefreshPendingSlots(uint32_t slot, int32_t sourceTag, const std::function<void()>& callback)
{
    const size_t table = static_cast<size_t>(LookupSlotTable());
    if (slot == 0 || slot == kAllSlots) {
        for (uint32_t each = 0; each < static_cast<uint32_t>(kSlotCount); ++each) {
            if (!mSlotRefreshPending[each].load() || mSlotTables[table][each].mInstrumentId == 0)
                continue;
            // The callback is not handed on, or it would run a second time, between the internal
            // and the host parameters.
            NotifySlotParameters(each, sourceTag);
            if (callback)
                callback();
        }
    } else if (IsSlotRefreshPending(slot)) {
        NotifySlotParameters(slot, sourceTag);
        if (callback)
            callback();
    }
    // The end of a preset load (source 4): the controllers pick their parameters up again
    // (slot 0) and the browser's current row follows.
    // The preset manager keeps no part list, so no part is selected here.
    if (sourceTag == kPresetLoadRefreshSource && (slot == 0 || slot == kAllSlots))
        ResetAllTakeoverStates();
    // This happens even when no slot was pending. kAllSlots is reported to the browser as slot 0.
    if (sourceTag == kPresetLoadRefreshSource && mPresetManager)
        if (PresetBrowserController* browser = mPresetManager->FindPresetBrowserController())
            browser->NotifyPresetLoaded(slot == kAllSlots ? 0 : static_cast<int>(slot));
}

// Flags first, then refreshes, so the slot is told even if nothing had marked it. Slot 0 stands
// for all slots; kAllSlots flags nothing new and reaches only those already pending.
void BaseController::RefreshSlotParameters(uint32_t slot, int32_t sourceTag, const std::function<void()>& callback)
{
    if (slot == 0)
        FlagAllSlotsForRefresh();
    else if (slot < static_cast<uint32_t>(kSlotCount))
        mSlotRefreshPending[slot].store(true);
    RefreshPendingSlots(slot, sourceTag, callback);
}

} // namespace Ondrel::WrapperLib
