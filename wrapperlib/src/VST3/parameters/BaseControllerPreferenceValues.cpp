// Start-up replay of a slot's preference store: the values kept across sessions
// (MIDI channel, takeover mode, ...) become the parameters' values again.
#include "VST3/controller/BaseController.h"

#include "mapping/CheckedConversion.h"
#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "Params/BaseParameter.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ItemList.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"
#include "VST3/controller/ControllerAudioPath.h"
#include "VST3/controller/ControllerLog.h"
#include "VST3/state/SlotRecord.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Ondrel::WrapperLib {
namespace {

// Copies stored preference values into the parameters of a slot and, for slot 0 before
// initialisation ends, into the engine too. ApplySlotPreferencesLocked holds the lock on slot 0
// around ApplyPreferenceValues, which resolves each stored name through PreferenceParamId and
// handles the numbers first, then the data blocks. An entry that does not resolve or fit is
// skipped and the rest still apply. The slot's parameters have to be built beforehand, since
// values are written into existing objects.
constexpr uint32_t kNoEngineParameter = 0xFFFFFFFFu;

} // namespace

std::optional<uint32_t> BaseController::PreferenceParamId(uint32_t slot, uint32_t instrumentId,
                                                          const std::string& name) const
{
    const auto index = CSingleton<InstrumentParamDescArray>::GetInstance()->FindParamIdByName(instrumentId, name);
    if (!index)
        return std::nullopt; // a name this instrument does not know
    // Index 5 in slot 2 becomes 2 * kPartStride + 5.
    const uint32_t id = slot * ParamIds::kPartStride + *index;
    // A stored name counts only while its parameter is still flagged as kept in the preference
    // file.
    if (!SetterDescriptorOf(id, slot).HasFlag(ParamFlags::kSavedInPrefFile))
        return std::nullopt;
    return id;
}

void BaseController::ApplyPreferenceValues(uint32_t slot)
{
    SlotData slotData = MakeSlotData(LookupSlotTable(), static_cast<int>(slot));
    const SlotRecord& record = slotData.mSlot;
    if (slot != 0 && record.mInstrumentId == 0)
        return;
    // Before the start-up ends slot 0's engine takes the values at once.
    PlugInHandler* engine = nullptr;
    if (slot == 0 && !mIsInitialised && mAudio && mAudio->Manager() != nullptr)
        engine = mAudio->Manager()->GetSlotHandler(0);
    // The cast also covers a null result, so a missing parameter is passed over. Listeners are not
    // notified, which is why the loop below updates the MPE setting and the MIDI channel itself.
    const auto store = [&](uint32_t id, ParamValue value) {
        if (auto* parameter = dynamic_cast<BaseParameter*>(GetParamFromId(slotData, id)))
            parameter->SetValue(std::move(value), static_cast<uint32_t>(kSourceLockedRestore),
                                BaseParameter::kNotifyNever);
    };
    static const int kMidiChannel = ReservedParamIds::InternalIndex("MIDI Channel");
    const uint64_t midiChannel = kMidiChannel < 0 ? 0 : GetReservedInternalParamId(kMidiChannel, 0);
    for (const auto& [name, rawValue] : record.mPreferences.GetParamValues()) {
        const std::optional<uint32_t> id = PreferenceParamId(slot, record.mInstrumentId, name);
        if (!id)
            continue;
        const ParameterDescriptor& descriptor = SetterDescriptorOf(*id, slot);
        if (!descriptor.mDefaultValue.IsFloat() || !std::isfinite(rawValue))
            continue; // the kind does not fit: skipped
        const float value = ClampedNormalised(rawValue);
        store(*id, ParamValue::FromFloat(value));
        if (engine != nullptr && descriptor.mEngineParamIndex != kNoEngineParameter)
            engine->SetParameterValue(descriptor, value);
        UpdateMpeSetting(*id);
        if (OptionalParamId::IsFound(midiChannel) && static_cast<uint32_t>(OptionalParamId::IdOf(midiChannel)) == *id) {
            // Turns the normalised value into an item index. With 17 items, 0.5 gives 8.5 and so
            // index 8, while 1.0 gives 17 and is held at 16. An empty list gives 0.
            const auto items = static_cast<float>(descriptor.mItemList != nullptr ? descriptor.mItemList->mItemNames.size() : 0);
            SetGlobalInputMidiChannel(items <= 0.0f ? 0
                                                    : static_cast<int32_t>(std::clamp(std::trunc(items * value), 0.0f,
                                                                                      items - 1.0f)));
        }
    }
    for (const auto& [name, bytes] : record.mPreferences.GetDataValues()) {
        const std::optional<uint32_t> id = PreferenceParamId(slot, record.mInstrumentId, name);
        if (!id)
            continue;
        const ParameterDescriptor& descriptor = SetterDescriptorOf(*id, slot);
        // Data needs a parameter whose default is data as well. Unless its size is variable, the
        // default sets the upper limit: a 64-byte default accepts 10 or 64 bytes but not 65.
        const bool fits = !descriptor.mDefaultValue.IsFloat()
                          && (descriptor.HasFlag(ParamFlags::kVariableSizeData)
                              || bytes.size() <= descriptor.mDefaultValue.GetSize());
        if (!fits)
            continue;
        store(*id, ParamValue::FromData(bytes.data(), bytes.size()));
        if (engine != nullptr && descriptor.mEngineParamIndex != kNoEngineParameter) {
            // The engine call takes the size by address, so it needs a variable of its own.
            auto size = static_cast<int32_t>(bytes.size());
            engine->SetParameterData(*id, bytes.data(), &size);
        }
    }
}

// Without a manager there is nothing to lock, and the values still reach the parameters.
void BaseController::ApplySlotPreferencesLocked()
{
    PlugInsManager* manager = mAudio ? mAudio->Manager() : nullptr;
    if (manager != nullptr)
        manager->LockActiveSlot(0);
    // The lock is released by hand, so an exception has to pass through here before it goes on to
    // the caller. Otherwise slot 0 would stay locked.
    try {
        ApplyPreferenceValues(0);
    } catch (...) {
        if (manager != nullptr)
            manager->UnlockActiveSlot(0);
        throw;
    }
    if (manager != nullptr)
        manager->UnlockActiveSlot(0);
}

} // namespace Ondrel::WrapperLib
