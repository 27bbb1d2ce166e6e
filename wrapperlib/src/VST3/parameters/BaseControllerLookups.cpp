// The controller's parameter lookups by id and by reserved index.
#include "VST3/controller/BaseController.h"

#include "Params/InstrumentParamDescArray.h"
#include "Params/MidiHelperParameters.h"
#include "Params/ParamIds.h"
#include "VST3/controller/ControllerLog.h"

#include <array>
#include <stdexcept>
#include <string>

namespace Ondrel::WrapperLib {
namespace {

// The values index kCounts in ReadReservedId, so both must keep the same order.
enum ReservedTable { kCommonTable, kVstTable, kInternalTable };

// Part of an id; parts beyond the slot tables are clamped off by the caller.
int PartOf(uint32_t id)
{
    return static_cast<int>(ParamIds::GetPart(id));
}

// The missing reserved parameter, named by its index (no name beyond the list).
template <size_t Count>
[[noreturn]] void ThrowMissingReserved(const char* kind, const std::array<const char*, Count>& names, int index)
{
    const std::string name = index >= 0 && index < static_cast<int>(Count) ? names[static_cast<size_t>(index)] : "";
    throw std::out_of_range(std::string("ParamInterface for reserved ") + kind + " " + name + " not found");
}

} // namespace

// Answers null for an invalid id, a part beyond the slots or an id the slot does not know. The
// part is checked before MakeSlotData, which is given it as a slot number.
ParamInterface* BaseController::FindParamInterface(uint32_t id)
{
    const int part = PartOf(id);
    if (id == ParamIds::kInvalid || part >= kSlotCount)
        return nullptr;
    SlotData slotData = MakeSlotData(LookupSlotTable(), part);
    return GetParamFromId(slotData, id);
}

// Never returns null: a failed lookup is logged and thrown. Callers such as LoadMidiConfigurations
// use the result without a test, so a caller that expects absent ids should use
// FindParamInterface.
ParamInterface* BaseController::GetParamInterface(uint32_t id)
{
    ParamInterface* found = FindParamInterface(id);
    if (found != nullptr)
        return found;
    ControllerLog().LogArgs("internal", CLog::kError, "paraminterface is null ", "\n", "[LOG] ## ", "inParamId",
                            " = ", id, "\n", "[LOG] ## ", "InternalParamIds::IsInternalParam(inParamId)", " = ",
                            ParamIds::IsInternal(id) ? 1 : 0);
    throw std::out_of_range("ParamInterface " + std::to_string(id) + " not found");
}

// Shared by the three id getters below. The result is an optional id packed into 64 bits, with 0
// for not found, so callers test OptionalParamId::IsFound before taking IdOf.
uint64_t BaseController::ReadReservedId(int which, int index, int part) const
{
    static constexpr int kCounts[] = {ReservedParamIds::kCommonCount, ReservedParamIds::kVstCount,
                                      ReservedParamIds::kInternalCount};
    // Index and part are checked here, but which is not: it must be one of the ReservedTable
    // values, as the getters pass.
    if (index < 0 || index >= kCounts[which] || part < 0 || part >= ReservedParamIds::kPartCount)
        return 0;
    // There are two sets of reserved ids. Set 1 is read only while slot table 1 is the lookup
    // table; any other answer reads set 0.
    const ReservedParamIds& ids = mReservedIds[LookupSlotTable() == 1 ? 1 : 0];
    const auto p = static_cast<size_t>(part);
    const auto i = static_cast<size_t>(index);
    const int32_t entry = which == kCommonTable ? ids.commonIds[p][i]
                          : which == kVstTable  ? ids.vstIds[p][i]
                                                : ids.internalIds[p][i];
    // An entry of -1 marks a reserved parameter that is absent; as a plain id it would look like a
    // large unsigned number, so it is turned into the not-found answer.
    return entry == -1 ? 0 : OptionalParamId::Make(entry);
}

uint64_t BaseController::GetCommonParamId(int index, int part) const
{
    return ReadReservedId(kCommonTable, index, part);
}

uint64_t BaseController::GetReservedVstParamId(int index, int part) const
{
    return ReadReservedId(kVstTable, index, part);
}

uint64_t BaseController::GetReservedInternalParamId(int index, int part) const
{
    return ReadReservedId(kInternalTable, index, part);
}

bool BaseController::HasReservedInternalParam(int index, int part) const
{
    return OptionalParamId::IsFound(GetReservedInternalParamId(index, part));
}

bool BaseController::HasReservedVstParam(int index, int part) const
{
    return OptionalParamId::IsFound(GetReservedVstParamId(index, part));
}

// Unlike the two reserved getters below, an absent parameter gives null here, so the result needs
// a test. An id that is listed but has no interface still throws, through GetParamInterface.
ParamInterface* BaseController::GetCommonParamInterface(int index, int part)
{
    const uint64_t id = GetCommonParamId(index, part);
    return OptionalParamId::IsFound(id) ? GetParamInterface(static_cast<uint32_t>(OptionalParamId::IdOf(id))) : nullptr;
}

// Throws when the parameter is absent, so callers ask HasReservedInternalParam first, as
// SetUpMidiAndHardware does for the MIDI channel.
ParamInterface* BaseController::GetReservedInternalParamInterface(int index, int part)
{
    const uint64_t id = GetReservedInternalParamId(index, part);
    if (!OptionalParamId::IsFound(id))
        ThrowMissingReserved("internal", ReservedParamIds::InternalNames(), index);
    return GetParamInterface(static_cast<uint32_t>(OptionalParamId::IdOf(id)));
}

ParamInterface* BaseController::GetReservedVstParamInterface(int index, int part)
{
    const uint64_t id = GetReservedVstParamId(index, part);
    // This error names the reserved parameter; one thrown by GetParamInterface below carries only
    // the numeric id.
    if (!OptionalParamId::IsFound(id))
        ThrowMissingReserved("vst", ReservedParamIds::VstNames(), index);
    return GetParamInterface(static_cast<uint32_t>(OptionalParamId::IdOf(id)));
}

// Answers -1 when there is no value to read: an invalid id, a part beyond the slots, an unknown
// parameter or one without a published float. Callers must tell that apart from a real value.
float BaseController::GetParamNormalizedValue(uint32_t id)
{
    const int part = PartOf(id);
    if (id == ParamIds::kInvalid || part >= kSlotCount)
        return -1.0f;
    // MIDI helper parameters are answered from their own store, and the slot tables are not
    // consulted for them.
    if (mMidiHelpers && mMidiHelpers->Contains(id))
        return static_cast<float>(mMidiHelpers->GetValue(id));
    SlotData slotData = MakeSlotData(LookupSlotTable(), part);
    const ParamInterface* parameter = GetParamFromId(slotData, id);
    // Read on the host's threads too, while the message thread sets the value.
    const std::optional<float> value = parameter != nullptr ? parameter->PublishedFloat() : std::nullopt;
    return value.value_or(-1.0f);
}

// Writes one parameter into the slot's preferences in memory; the callers save the file
// afterwards. The type of the default value decides the form: a float is stored as a number,
// anything else as raw bytes.
void BaseController::StoreSlotPreference(int slot, uint32_t id, const ParameterDescriptor& descriptor,
                                         bool onlyWhenChanged)
{
    SlotRecord& record = mSlotTables[0][static_cast<size_t>(slot)];
    if (descriptor.mDefaultValue.IsFloat()) {
        // A size fitted to a smaller display leaves the user's size in the preferences.
        if (slot == 0 && mKeptGuiSize && descriptor.mName == "GUI Size") {
            record.mPreferences.SetParamValue(descriptor.mName, *mKeptGuiSize);
            return;
        }
        const float value = GetParamNormalizedValue(id);
        // A parameter is left out only if all three hold: the caller asks for changes only, the
        // descriptor has kOptimizedSave, and the value equals the default exactly. With a default
        // of 0.5, a value of 0.5 is then skipped and 0.6 is written.
        if (!onlyWhenChanged || !descriptor.HasFlag(ParamFlags::kOptimizedSave)
            || value != descriptor.mDefaultValue.GetFloat())
            record.mPreferences.SetParamValue(descriptor.mName, value);
        return;
    }
    SlotData slotData = MakeSlotData(0, slot);
    if (const ParamInterface* parameter = GetParamFromId(slotData, id))
        record.mPreferences.SetDataValue(descriptor.mName, parameter->GetValue().GetData(),
                                         parameter->GetValue().GetSize());
}

// Collects the slot's preference parameters and writes them with one Save, whose result is
// returned. A slot number out of range gives false.
bool BaseController::SaveSlotPreferences(int slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return false;
    SlotRecord& record = mSlotTables[0][static_cast<size_t>(slot)];
    // A slot other than 0 without an instrument has nothing to save, which counts as success. Slot
    // 0 goes on even with instrument id 0.
    if (slot != 0 && record.mInstrumentId == 0)
        return true;
    // The descriptors are listed by index without a part, so AddPart turns each index into the id
    // it has in this slot. If none are found, Save still writes what the preferences already hold.
    if (const ParameterDescriptors* descriptors =
            CSingleton<InstrumentParamDescArray>::GetInstance()->Find(record.mInstrumentId))
        for (const auto& [index, descriptor] : descriptors->GetPrefFileParams())
            StoreSlotPreference(slot, ParamIds::AddPart(index, static_cast<uint32_t>(slot)), *descriptor, true);
    return record.mPreferences.Save();
}

// The pointer refers to the record inside mSlotTables; the caller does not own it and must test it
// for null.
Preferences* BaseController::FindSlotPreferences(int slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return nullptr;
    return &mSlotTables[0][static_cast<size_t>(slot)].mPreferences;
}

// For a slot out of range, value stays untouched and the answer is false.
bool BaseController::GetSlotGuiValue(int slot, const std::string& name, float& value) const
{
    if (slot < 0 || slot >= kSlotCount)
        return false;
    return mSlotTables[0][static_cast<size_t>(slot)].mPreferences.GetGuiValue(name, value);
}

bool BaseController::GetSlotGuiString(int slot, const std::string& name, std::string& text) const
{
    if (slot < 0 || slot >= kSlotCount)
        return false;
    return mSlotTables[0][static_cast<size_t>(slot)].mPreferences.GetGuiString(name, text);
}

// Passing save as false lets a caller set several texts and write the file once, with the last.
void BaseController::SetSlotGuiString(int slot, const std::string& name, const std::string& text, bool save)
{
    if (slot < 0 || slot >= kSlotCount)
        return;
    Preferences& preferences = mSlotTables[0][static_cast<size_t>(slot)].mPreferences;
    preferences.SetGuiString(name, text);
    if (save)
        preferences.Save();
}

// Saves on every call, so a run of changes costs one save each.
void BaseController::SetSlotGuiValue(int slot, const std::string& name, float value)
{
    if (slot < 0 || slot >= kSlotCount)
        return;
    Preferences& preferences = mSlotTables[0][static_cast<size_t>(slot)].mPreferences;
    preferences.SetGuiValue(name, value);
    preferences.Save();
}

// Stores a single parameter and then saves. Here onlyWhenChanged is false, so a value equal to its
// default is written too, which the overload for the whole slot may skip.
bool BaseController::SaveSlotPreferences(int slot, uint32_t id)
{
    if (slot < 0 || slot >= kSlotCount)
        return false;
    SlotRecord& record = mSlotTables[0][static_cast<size_t>(slot)];
    if (slot != 0 && record.mInstrumentId == 0)
        return true;
    const uint32_t part = ParamIds::GetPart(id);
    const ParameterDescriptors* descriptors =
        CSingleton<InstrumentParamDescArray>::GetInstance()->Find(record.mInstrumentId);
    // An id whose part lies beyond the slots is logged and not stored, but the preferences are
    // still saved and the result is that of Save.
    if (part >= static_cast<uint32_t>(kSlotCount))
        LogOutOfRangePart(id, part);
    else if (descriptors != nullptr)
        StoreSlotPreference(slot, id, descriptors->GetDescriptor(DescriptorIndex(id)), false);
    return record.mPreferences.Save();
}

} // namespace Ondrel::WrapperLib
