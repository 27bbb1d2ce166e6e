/*
 * Reaches the controller's parameters through small virtual helpers and, on top of them, removes a
 * slot's mappings. Without a controller or a matching parameter the helpers fall back to null, -1,
 * false or no action, so callers need no check of their own. Clearing a slot first drops that
 * slot's own listeners and tables, then walks the models of the slots to unmap destinations
 * elsewhere that point into it, writing -1 through the same helpers. A mutex-guarded log
 * separately records which parts were selected.
 */
#include "Mapping/ParamMappingMgr.h"

#include "Mapping/IMacroPanel.h"

#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParameterDescriptors.h"
#include "Params/ParamFlags.h"
#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "Params/ParamValue.h"
#include "Params/ParameterDescriptor.h"
#include "PresetManager/PresetManager.h"
#include "VST3/controller/BaseController.h"

#include <algorithm>
#include <cstring>

namespace Ondrel::WrapperLib {

// The slot is clamped to the last one, so a current slot of 7 would read slot 2. A negative or too
// large macro gives kInvalid.
uint32_t ParamMappingMgr::GetMacroParamId(int32_t macro) const
{
    const auto& macros = mSlots[std::min<uint32_t>(mCurrentSlot, kSlotCount - 1)].mMacroParamIds;
    if (macro < 0 || static_cast<std::size_t>(macro) >= macros.size())
        return ParamIds::kInvalid;
    return static_cast<uint32_t>(macros[static_cast<std::size_t>(macro)]);
}

// The result points at the value held by the controller's parameter, not at a copy; null means no
// controller or no such parameter.
const ParamValue* ParamMappingMgr::ReadParamValue(uint32_t id) const
{
    ParamInterface* param = mController ? mController->FindParamInterface(id) : nullptr;
    return param ? &param->GetValue() : nullptr;
}

int32_t ParamMappingMgr::ReadStoredDestination(int32_t modelParamId) const
{
    const ParamValue* found = ReadParamValue(static_cast<uint32_t>(modelParamId));
    if (!found)
        return -1;
    const ParamValue& value = *found;
    int32_t stored = -1;
    // The number is stored as raw bytes, hence memcpy. A value shorter than four bytes leaves -1,
    // which callers read as unmapped.
    if (value.GetSize() >= sizeof(stored))
        std::memcpy(&stored, value.GetData(), sizeof(stored));
    return stored;
}

void ParamMappingMgr::WriteStoredDestination(int32_t modelParamId, int32_t stored)
{
    if (!mController || !mController->FindParamInterface(static_cast<uint32_t>(modelParamId)))
        return;
    ParamValue value = ParamValue::FromData(&stored, sizeof(stored));
    mController->SetParamValue(BaseController::kSourceController, static_cast<uint32_t>(modelParamId), value);
}

void ParamMappingMgr::WriteParamValue(int32_t tag, int32_t id, const ParamValue& value)
{
    if (!mController || !mController->FindParamInterface(static_cast<uint32_t>(id)))
        return;
    // SetParamValue gets a local copy, which leaves the caller's const value untouched.
    ParamValue copy = value;
    mController->SetParamValue(tag, static_cast<uint32_t>(id), copy);
}

// Refuses while any parameter is being edited, so gestures never nest. Call CloseEditGesture only
// after a true result, because it ends the gesture without checking who opened it.
bool ParamMappingMgr::OpenEditGesture(int32_t id)
{
    if (!mController || mController->GetEditedParamId() != ParamIds::kInvalid)
        return false;
    mController->BeginEdit(11, static_cast<uint32_t>(id));
    return true;
}

void ParamMappingMgr::CloseEditGesture(int32_t id)
{
    if (mController)
        mController->EndEdit(11, static_cast<uint32_t>(id));
}

void ParamMappingMgr::MarkPartModified(int32_t id)
{
    if (mController && mController->GetPresetManager())
        mController->GetPresetManager()->MarkParameterModified(
            static_cast<uint32_t>(id), static_cast<int>(ParamIds::GetPart(static_cast<uint32_t>(id))), -1);
}

bool ParamMappingMgr::IsUndoApplying() const
{
    return mController && mController->GetUndoSystem().IsApplying();
}

void ParamMappingMgr::RunSpecialParamHook(int32_t tag, int32_t id, float value, bool secondVariant)
{
    if (mController)
        mController->HandleSpecialParamChange(tag, static_cast<uint32_t>(id), value, secondVariant);
}

// A macro is a mappable parameter with at least two mapping indices; one with a single index is a
// direct source. Negative ids are rejected before SlotOfId, which would log them.
bool ParamMappingMgr::IsMacroParam(int32_t id) const
{
    uint32_t slot = 0;
    if (id < 0 || !SlotOfId(id, slot))
        return false;
    const auto* descriptors = DescriptorsOf(mSlots[slot].mInstrumentId);
    if (!descriptors)
        return false;
    // Descriptors are numbered within one part, so the slot's offset comes off first: in slot 2,
    // id 2 * kPartStride + 7 looks up 7.
    const ParameterDescriptor& descriptor =
        descriptors->GetDescriptor(static_cast<uint32_t>(id) - slot * ParamIds::kPartStride);
    return (descriptor.mMappingFlags & MappingFlags::kMappable) != 0 && descriptor.mNbMapping >= 2;
}

bool ParamMappingMgr::ClearSlotMappings(uint32_t slot, bool clearMacroMappings)
{
    if (slot >= kSlotCount)
        return false;
    // Delays publishing to the audio thread until the function returns, so many removed mappings
    // cost one snapshot instead of one each.
    const PublishScope publish(*this);
    MappingSlotData& own = mSlots[slot];
    if (mMacroPanel)
        mMacroPanel->RebindMappingRows(slot);
    BlankMappingLabels(own);
    const auto forgetBaseValue = [this](int32_t id) {
        mBaseValues.erase(std::remove_if(mBaseValues.begin(), mBaseValues.end(),
                                         [id](const auto& pair) { return pair.first == id; }),
                          mBaseValues.end());
    };
    // These lists record what the manager registered on, so unregistering has to come before they
    // are cleared below.
    for (int32_t id : own.mListenedDestinationIds) {
        UnregisterFromParam(static_cast<uint32_t>(id));
        forgetBaseValue(id);
    }
    for (const auto& ref : own.mModelParamRefs)
        UnregisterFromParam(static_cast<uint32_t>(ref.first));
    own.mModelParamRefs.clear();
    own.mListenedDestinationIds.clear();
    own.mModels.clear();
    own.mMacroParamIds.clear();
    own.mMacroNameParamIds.clear();
    own.mMacroNames.clear();
    // The slot's own models are already gone, so this pass finds only models of the other slots;
    // the stored numbers of the cleared models are not rewritten.
    for (uint32_t index = 0; index < kSlotCount; ++index) {
        MappingSlotData& record = mSlots[index];
        for (auto& [name, model] : record.mModels)
            for (std::size_t i = 0; i < model.mModelParamIds.size(); ++i) {
                const int32_t destination = ReadStoredDestination(model.mModelParamIds[i]);
                // With clearMacroMappings, macros of slot 0 lose their mapping wherever it leads.
                // Clearing slot 1 then also unmaps a slot 0 macro that drives slot 2; without the
                // flag only destinations in slot 1 are unmapped.
                const bool macroReset = clearMacroMappings && index == 0 && i < model.mSourceIds.size()
                                        && IsMacroParam(model.mSourceIds[i]);
                if (destination == -1)
                    continue;
                uint32_t destinationSlot = 0;
                if (!SlotOfId(destination, destinationSlot))
                    continue;
                if (!macroReset && destinationSlot != slot)
                    continue;
                MarkMappingsChanged();
                // The live index is emptied before the stored parameter is written and the total
                // applied. If a base of 0.3 plus a contribution of 0.2 gave 0.5, the destination
                // stays at 0.5 and that becomes its base once no mapping contributes.
                if (i < model.mDestinationIds.size())
                    model.mDestinationIds[i] = -1;
                WriteStoredDestination(model.mModelParamIds[i], -1);
                // The destination keeps its value without the removed mapping.
                if (macroReset)
                    ApplyDestinationTotal(2, destination, ReadFloat(destination));
            }
        // Other slots may also listen to destinations in the cleared slot. Erasing returns the
        // next position, so the iterator advances only when nothing was removed.
        for (auto it = record.mListenedDestinationIds.begin(); it != record.mListenedDestinationIds.end();) {
            uint32_t destinationSlot = 0;
            if (SlotOfId(*it, destinationSlot) && destinationSlot == slot) {
                UnregisterFromParam(static_cast<uint32_t>(*it));
                forgetBaseValue(*it);
                it = record.mListenedDestinationIds.erase(it);
            } else {
                ++it;
            }
        }
    }
    return true;
}

void ParamMappingMgr::ClearRecordedActions()
{
    const std::lock_guard<std::mutex> lock(mActionsLock.mutex);
    mActions.clear();
}

void ParamMappingMgr::Record(std::string action)
{
    // A part's reload reaches the manager from the preset loader's thread.
    const std::lock_guard<std::mutex> lock(mActionsLock.mutex);
    mActions.push_back(std::move(action));
}

// Each call adds an entry, even when the part is unchanged: selecting part 1 twice records "part
// 1" twice.
void ParamMappingMgr::SetCurrentPart(int32_t part)
{
    mCurrentPart = part;
    Record("part " + std::to_string(part));
}


} // namespace Ondrel::WrapperLib
