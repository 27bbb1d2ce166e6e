/*
 * Moves parameter values between preset records, which store them under text keys, and the
 * controller, which finds them by id. A context is selected first: the category mask and write
 * mode it leaves in the object steer the calls that follow. ApplyPreset converts old values inside
 * the record, then walks the descriptors of the visited parts and hands them to WriteValue, which
 * picks a value and passes it to the controller. StoreParameterInPreset goes the other way for one
 * parameter. Record set 1 addresses the load target's slots, other numbers the live ones.
 */
#include "PresetManager/PresetParamWrapper.h"

#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamFlags.h"
#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetRecordHelpers.h"
#include "Preset/VersionnedPresetConverter.h"
#include "PresetManager/SavedValueConversion.h"
#include "VST3/controller/BaseController.h"
#include "VST3/host/PluginIdentity.h"

#include <algorithm>
#include <cstring>

namespace Ondrel::WrapperLib {
namespace {

constexpr uint32_t kPartCount = static_cast<uint32_t>(BaseController::kSlotCount);
// The record set whose writes WriteValue does not skip as unchanged; the comparison with the
// current value is made for live sets only.
constexpr int kLoadTargetRecords = 1;

// Parameters stored only on a macro change are stored once the mappings were edited.
bool MappingStoringSwitch(BaseController& controller)
{
    return controller.GetParamMappingMgr().IsMappingModified();
}

const ParameterDescriptor& DefaultDescriptor()
{
    // Static because DescriptorOf returns a reference to it, which has to outlive the call.
    static const ParameterDescriptor kDefault;
    return kDefault;
}

int SlotTableOf(int recordSet)
{
    // A record set other than 1 falls back to table 0, so an unexpected number reads and writes
    // the live slots.
    return recordSet == kLoadTargetRecords ? 1 : 0;
}

bool IsMultiPartSingle(const PresetData& preset)
{
    return InstrumentCatalogue::IsMultiPart(preset.id.instrumentId) && preset.id.mode == 0;
}

// A preset's bytes for a data descriptor: cut or padded to its size unless it
// takes any size (logged when the size differs).
ParamValue DataValueFrom(const PresetData& preset, const ParameterDescriptor& descriptor, const std::string& key,
                         const std::string& text)
{
    const size_t expected = descriptor.mDefaultValue.GetSize();
    // An empty text becomes a zero-filled block of the default's size, even for a descriptor that
    // takes any size.
    if (text.empty())
        return ParamValue::FromData(std::string(expected, '\0').data(), expected);
    if (text.size() == expected || descriptor.HasFlag(ParamFlags::kVariableSizeData))
        return ParamValue::FromData(text.data(), text.size());
    if (text.size() > expected)
        OLOG("preset", CLog::kError, "Data size too big for parameter ", key, " in preset: ", preset.id.name,
             ", in bank: ", preset.id.bank, ", expected:", expected, ", received: ", text.size());
    else
        OLOG("preset", CLog::kWarning, "Unexpected data size for parameter ", key, " in preset: ", preset.id.name,
             ", in bank: ", preset.id.bank, ", expected:", expected, ", received: ", text.size());
    // With 8 bytes expected, a text of 12 keeps its first 8, and a text of 5 keeps all 5 and gains
    // 3 zero bytes from the resize.
    std::string sized = text.substr(0, expected);
    sized.resize(expected, '\0');
    return ParamValue::FromData(sized.data(), sized.size());
}

} // namespace

PresetParamWrapper::PresetParamWrapper(IPresetManager* manager, BaseController* controller)
    : mManager(manager), mController(controller)
{
}

void PresetParamWrapper::Select(uint32_t mask, int writeMode)
{
    // Only the category bits are replaced. Bits above them survive a selection, which is why
    // readers go through GetCategoryMask, which strips them.
    mCategoryMask = (mCategoryMask & ~kCategoryBits) | (mask & kCategoryBits);
    mWriteMode = writeMode;
}

void PresetParamWrapper::ClearContext()
{
    // The write mode stays as it was. An empty mask does not act the same everywhere: ApplyPreset
    // and PreparePresetRecord stop early on it, while IsSelected accepts every descriptor, so
    // GetParamIds then returns all ids.
    mCategoryMask = 0;
}

void PresetParamWrapper::SelectContextStateRestore()
{
    Select(static_cast<uint32_t>(ParamFlags::kSavedInState), kWriteStateRestore);
}

void PresetParamWrapper::SelectContextPresetLoad()
{
    Select(static_cast<uint32_t>(ParamFlags::kSavedInPreset), kWritePresetLoad);
}

void PresetParamWrapper::SelectContextPresetSave()
{
    // Saving has to cover the same categories as loading, so it shares that selection.
    SelectContextPresetLoad();
}

void PresetParamWrapper::SelectContextPartCopy()
{
    // Same categories as a preset load, but the values go through the controller's ordinary setter
    // instead of SetParamValueFromPreset.
    Select(static_cast<uint32_t>(ParamFlags::kSavedInPreset), kWriteThroughSetter);
}

void PresetParamWrapper::SelectContextParameterList()
{
    Select(static_cast<uint32_t>(ParamFlags::kMidiAssignable), kWriteThroughSetter);
}

std::string PresetParamWrapper::KeyOf(const std::string& name, uint32_t part)
{
    // Part 0 has no prefix, so its keys are the bare parameter names. Other parts take their
    // prefix from one fixed instrument id, so a key depends on the part and the name but not on
    // the instrument loaded there.
    if (part == 0)
        return name;
    return InstrumentCatalogue::GetPartPrefixAndName(part, InstrumentCatalogue::kPolyvaneId).first + name;
}

uint32_t PresetParamWrapper::InstrumentOf(uint32_t part, int recordSet) const
{
    // 0 stands for "no instrument" throughout this class, so a null controller, a part out of
    // range and an empty slot look the same to the callers.
    if (mController == nullptr || part >= kPartCount)
        return 0;
    return mController->GetSlot(SlotTableOf(recordSet), static_cast<int>(part)).mInstrumentId;
}

const ParameterDescriptors* PresetParamWrapper::DescriptorsOf(uint32_t part, int recordSet) const
{
    const uint32_t instrument = InstrumentOf(part, recordSet);
    return instrument == 0 ? nullptr : CSingleton<InstrumentParamDescArray>::GetInstance()->Find(instrument);
}

const ParameterDescriptor& PresetParamWrapper::DescriptorOf(uint32_t id, int recordSet) const
{
    const uint32_t part = ParamIds::GetPart(id);
    if (part >= kPartCount) {
        OLOG("internal", CLog::kError, "out of range param id ", id, ". Deduced slot id :", part);
        return DefaultDescriptor();
    }
    // A part without descriptors gets the default descriptor without a log line, since an empty
    // slot is an ordinary state, unlike an id out of range.
    const ParameterDescriptors* descriptors = DescriptorsOf(part, recordSet);
    if (descriptors == nullptr)
        return DefaultDescriptor();
    // The internal flag has to stay with the index: internal and host descriptors are numbered
    // separately, both from 0, so the index alone would be ambiguous.
    return descriptors->GetDescriptor(ParamIds::GetIndex(id) | (id & ParamIds::kInternalFlag));
}

bool PresetParamWrapper::IsSelected(const ParameterDescriptor& descriptor) const
{
    const uint64_t mask = GetCategoryMask();
    // All the bits of the mask must be set in the descriptor, not just one of them. A mask of 0
    // therefore matches everything.
    return (descriptor.mFlags & mask) == mask;
}

template <typename Visit>
void PresetParamWrapper::ForEachDescriptor(uint32_t part, int recordSet, Visit&& visit) const
{
    const ParameterDescriptors* descriptors = DescriptorsOf(part, recordSet);
    if (descriptors == nullptr)
        return;
    // Ids are built from positions in the two lists, so an id is only meaningful for the
    // instrument that the part holds at that moment. A part without an instrument is passed over
    // without a visit.
    const auto& internal = descriptors->GetInternalDescriptors();
    for (uint32_t index = 0; index < internal.size(); ++index)
        visit(ParamIds::Make(part, index, true), internal[index]);
    const auto& host = descriptors->GetVstDescriptors();
    for (uint32_t index = 0; index < host.size(); ++index)
        visit(ParamIds::Make(part, index, false), host[index]);
}

std::vector<uint32_t> PresetParamWrapper::VisitedParts(uint32_t part, int recordSet) const
{
    // A part asked for by number is returned even when it holds no instrument; the later steps
    // find no descriptors for it and do nothing. Part 0 stands for the whole plug-in: with
    // instruments in parts 0, 1 and 3 the result is {0, 1, 3}.
    if (part != 0)
        return {part};
    std::vector<uint32_t> parts;
    for (uint32_t each = 0; each < kPartCount; ++each)
        if (InstrumentOf(each, recordSet) != 0)
            parts.push_back(each);
    return parts;
}

void PresetParamWrapper::ConvertPart(PresetData& preset, uint32_t part, int recordSet) const
{
    const ParameterDescriptors* descriptors = DescriptorsOf(part, recordSet);
    if (descriptors == nullptr || descriptors->GetVersionedParams().empty())
        return;
    // The version comes from the record and is read per part, because parts can hold instruments
    // saved at different versions.
    const VersionNumber saved = GetSlotInstrumentVersionNumber(preset, static_cast<int>(part));
    for (const ParameterDescriptor* descriptor : descriptors->GetVersionedParams())
        ConvertSavedValue(preset, *descriptor, KeyOf(descriptor->mName, part), saved);
}

void PresetParamWrapper::PreparePresetRecord(PresetData& preset, int part, int recordSet)
{
    if (GetCategoryMask() == 0 || part < 0)
        return;
    // Removes from the record the values of descriptors outside the selected categories; keys that
    // belong to no descriptor of the part are left in place.
    ForEachDescriptor(static_cast<uint32_t>(part), recordSet, [&](uint32_t, const ParameterDescriptor& descriptor) {
        if (IsSelected(descriptor))
            return;
        // The type of the default value tells which of the record's two maps holds the parameter:
        // floats are in parameters, data blocks in textParameters.
        if (descriptor.mDefaultValue.IsFloat())
            preset.parameters.erase(descriptor.mName);
        else
            preset.textParameters.erase(descriptor.mName);
    });
}

// Changes the record only: the stored value is brought to the newest definition, and nothing
// reaches the controller. ApplyDeferredParameter does the writing. The version in the record is
// not updated here, so a second call would convert the already converted value again.
void PresetParamWrapper::ApplyParameterFromPreset(PresetData& preset, unsigned parameterId, int recordSet)
{
    const ParameterDescriptor& descriptor = DescriptorOf(parameterId, recordSet);
    if (descriptor.mVersionedDefinitions.empty())
        return;
    const uint32_t part = ParamIds::GetPart(parameterId);
    ConvertSavedValue(preset, descriptor, KeyOf(descriptor.mName, part),
                      GetSlotInstrumentVersionNumber(preset, static_cast<int>(part)));
}

int PresetParamWrapper::ApplyPartFromPreset(PresetData& preset, int part, int recordSet)
{
    if (mController == nullptr || part < 0 || static_cast<uint32_t>(part) >= kPartCount)
        return 0;
    const auto index = static_cast<uint32_t>(part);
    PresetConversionContext context;
    context.descriptors = DescriptorsOf(index, recordSet);
    context.keyPrefix = KeyOf("", index);
    context.part = index;
    context.preset = &preset;
    // Part 0 is described by the preset's own id and part n by slots[n - 1]. With two slots, part
    // 2 gets slots[1] and part 3 gets null, so the converter has to cope with a null identity.
    context.identity = index == 0 ? &preset.id : index <= preset.slots.size() ? &preset.slots[index - 1] : nullptr;
    return mController->GetPresetConverter().Convert(context);
}

// Settles the value in a fixed order: the reset value for reset-on-load parameters, else the value
// in the record, else the descriptor's default. A missing key therefore writes the default rather
// than leaving the parameter alone, and StoreParameterInPreset relies on this when it omits
// default values.
void PresetParamWrapper::WriteValue(const PresetData& preset, const ParameterDescriptor& descriptor, uint32_t id,
                                    int recordSet)
{
    const uint32_t part = ParamIds::GetPart(id);
    if (mController == nullptr || part >= kPartCount)
        return;
    const std::string key = KeyOf(descriptor.mName, part);
    const bool live = recordSet != kLoadTargetRecords;
    SlotData slotData = mController->MakeSlotData(SlotTableOf(recordSet), static_cast<int>(part));
    const ParamInterface* parameter = mController->GetParamFromId(slotData, id);
    const bool onlyWhenDifferent = live && descriptor.HasFlag(ParamFlags::kOptimizedLoad) && parameter != nullptr;
    // The null test on parameter is part of onlyWhenDifferent, so the dereference is reached only
    // for an existing parameter.
    const auto holds = [&](const ParamValue& value) { return onlyWhenDifferent && parameter->GetValue() == value; };

    ParamValue value = descriptor.mDefaultValue;
    if (descriptor.HasFlag(ParamFlags::kResetOnLoad)) {
        // Only floats have a separate reset value; a data parameter is reset to its default.
        if (descriptor.mDefaultValue.IsFloat())
            value = ParamValue::FromFloat(descriptor.mResetValueNorm);
    } else if (descriptor.mDefaultValue.IsFloat()) {
        auto found = preset.parameters.find(key);
        // A record saved before the parameter was renamed names it by its former key.
        if (found == preset.parameters.end() && !descriptor.mFormerName.empty())
            found = preset.parameters.find(KeyOf(descriptor.mFormerName, part));
        // A key present under the current name wins over the former one, even if the record holds
        // both.
        if (found != preset.parameters.end())
            value = ParamValue::FromFloat(found->second);
    } else {
        const auto found = preset.textParameters.find(key);
        if (found != preset.textParameters.end())
            value = DataValueFrom(preset, descriptor, key, found->second);
    }
    // Reset-on-load parameters are written even when the value is unchanged, so the controller
    // sees the write each time.
    if (!descriptor.HasFlag(ParamFlags::kResetOnLoad) && holds(value))
        return;
    if (mWriteMode == kWriteThroughSetter)
        mController->SetParamValue(BaseController::kSourceController, id, value);
    else
        mController->SetParamValueFromPreset(slotData, descriptor, mWriteMode, id, value);
}

void PresetParamWrapper::ApplyDeferredParameter(const PresetData& preset, unsigned parameterId, int recordSet)
{
    // An id of a part out of range yields the default descriptor here, and WriteValue then returns
    // before using it.
    WriteValue(preset, DescriptorOf(parameterId, recordSet), parameterId, recordSet);
}

// Reads the parameter's current value from the controller and either stores it or removes its key.
// Removal matters as much as storing, because the record may already hold an older value under
// that key.
void PresetParamWrapper::StoreParameterInPreset(PresetData& preset, unsigned parameterId, int recordSet)
{
    const uint32_t part = ParamIds::GetPart(parameterId);
    const ParameterDescriptor& descriptor = DescriptorOf(parameterId, recordSet);
    if (mController == nullptr || parameterId == ParamIds::kInvalid || part >= kPartCount)
        return;
    SlotData slotData = mController->MakeSlotData(SlotTableOf(recordSet), static_cast<int>(part));
    const ParamInterface* parameter = mController->GetParamFromId(slotData, parameterId);
    if (parameter == nullptr)
        return;
    const std::string key = KeyOf(descriptor.mName, part);
    if (!descriptor.mFormerName.empty()) {
        // The record names it by its current key from now on.
        preset.parameters.erase(KeyOf(descriptor.mFormerName, part));
        preset.textParameters.erase(KeyOf(descriptor.mFormerName, part));
    }
    const ParamValue& value = parameter->GetValue();
    const bool switchedOff =
        descriptor.HasFlag(ParamFlags::kSavedInPresetOnMacroChange) && !MappingStoringSwitch(*mController);
    // Leaving out a default loses nothing, since WriteValue starts from the default when it finds
    // no key.
    const bool equalsDefault = descriptor.HasFlag(ParamFlags::kOptimizedSave) && value == descriptor.mDefaultValue;
    // A reset-on-load value is not kept either, because WriteValue ignores the record for such
    // parameters.
    const bool erase = equalsDefault || descriptor.HasFlag(ParamFlags::kResetOnLoad) || switchedOff;
    if (value.IsFloat()) {
        if (erase)
            preset.parameters.erase(key);
        else
            preset.parameters[key] = value.GetFloat();
        return;
    }
    if (erase)
        preset.textParameters.erase(key);
    else
        preset.textParameters[key].assign(static_cast<const char*>(value.GetData()), value.GetSize());
}

std::string PresetParamWrapper::GetParamName(unsigned parameterId)
{
    return DescriptorOf(parameterId, 0).mDisplayName;
}

std::string PresetParamWrapper::GetParamLabel(unsigned parameterId)
{
    // This is the name that preset keys are built from, without the part prefix; the text for
    // display comes from GetParamName.
    return DescriptorOf(parameterId, 0).mName;
}

int PresetParamWrapper::GetParamGroup(unsigned parameterId)
{
    return DescriptorOf(parameterId, 0).mSingleId;
}

std::vector<unsigned> PresetParamWrapper::GetParamIds(int part, int recordSet)
{
    std::vector<unsigned> ids;
    if (part < 0)
        return ids;
    for (const uint32_t each : VisitedParts(static_cast<uint32_t>(part), recordSet))
        ForEachDescriptor(each, recordSet, [&](uint32_t id, const ParameterDescriptor& descriptor) {
            // Reset-on-load parameters are listed whatever the mask, the same test that
            // ApplyPreset uses, so the list matches what a load would write as long as the mask is
            // not 0.
            if (descriptor.HasFlag(ParamFlags::kResetOnLoad) || IsSelected(descriptor))
                ids.push_back(id);
        });
    return ids;
}

bool PresetParamWrapper::ApplyPreset(PresetData& preset, int part, int recordSet)
{
    // Such a preset spans several parts, so it is applied from part 0 whichever part was asked
    // for.
    if (IsMultiPartSingle(preset))
        part = 0;
    if (part < 0 || static_cast<uint32_t>(part) >= kPartCount) {
        OLOG("preset", CLog::kError, "[ApplyPreset] no part ", part, " in this plug-in: ", preset.id.ToLogString());
        return false;
    }
    const auto index = static_cast<uint32_t>(part);
    const std::vector<uint32_t> parts = VisitedParts(index, recordSet);
    // A single part is left unconverted only if its slot entry exists but lacks a name or a bank.
    // For part 2 with slots[1].bank empty, the values are written exactly as the record holds
    // them.
    const bool convert = index == 0 || preset.slots.size() < index ||
                         (!preset.slots[index - 1].name.empty() && !preset.slots[index - 1].bank.empty());
    if (convert) {
        for (const uint32_t each : parts)
            ConvertPart(preset, each, recordSet);
        // Runs once for the requested part, after the per-parameter conversion has gone through
        // all visited parts.
        ApplyPartFromPreset(preset, part, recordSet);
        // Has to stay last: ConvertPart reads the saved versions from the record, so refreshing
        // them earlier would hide how old the values are.
        PresetData::RefreshInstrumentVersions(*this, preset);
    }
    // With no category selected the call still succeeds. The record may have been converted by
    // then, but no parameter is written.
    if (GetCategoryMask() == 0 || mController == nullptr)
        return true;
    for (const uint32_t each : parts) {
        // Needed for a part asked for by number, which VisitedParts returns without looking at its
        // slot.
        const uint32_t instrument = InstrumentOf(each, recordSet);
        if (instrument == 0)
            continue;
        if (each == 0)
            mController->AddSlotParameters(SlotTableOf(recordSet), 0, instrument);
        ForEachDescriptor(each, recordSet, [&](uint32_t id, const ParameterDescriptor& descriptor) {
            if (descriptor.HasFlag(ParamFlags::kResetOnLoad) || IsSelected(descriptor))
                WriteValue(preset, descriptor, id, recordSet);
        });
    }
    return true;
}

std::string PresetParamWrapper::GetInstrumentVersion(int instrumentId)
{
    // The plug-in's own id is answered from its product version, without a lookup among the
    // instruments. Other ids that are not positive or not known give an empty string.
    if (instrumentId == static_cast<int>(BaseController::kOwnInstrumentId))
        return PluginIdentity::kProductVersion;
    if (instrumentId <= 0)
        return {};
    const ParameterDescriptors* descriptors =
        CSingleton<InstrumentParamDescArray>::GetInstance()->Find(static_cast<uint32_t>(instrumentId));
    return descriptors == nullptr ? std::string() : descriptors->GetInstrumentVersionGenerated();
}

std::string PresetParamWrapper::RenameGroup(const std::string& name, int source, int destination)
{
    const size_t first = name.find_first_of("0123456789");
    if (first == std::string::npos)
        return {};
    const size_t end = name.find_first_not_of("0123456789", first);
    const size_t length = (end == std::string::npos ? name.size() : end) - first;
    // The whole run of digits is compared, not just its start. For source 1 and destination 3,
    // "Osc2 Level1" becomes "Osc4 Level1", while "Osc20" and "Osc02" do not match "2" and give an
    // empty string.
    if (name.compare(first, length, std::to_string(source + 1)) != 0)
        return {};
    return name.substr(0, first) + std::to_string(destination + 1) + name.substr(first + length);
}

// Copies current controller values, not values from a record. The category mask plays no part;
// only the write mode does. Parameters are paired by name through RenameGroup, and the result is
// true even when no pair was found.
bool PresetParamWrapper::CopyGroup(int source, int destination, int part, int recordSet)
{
    // Tested before the controller and the part, so identical groups count as success even with
    // arguments that would otherwise fail.
    if (source == destination) {
        OLOG("preset", CLog::kWarning, "Do not convert when src and dest are identical");
        return true;
    }
    if (mController == nullptr || part < 0 || static_cast<uint32_t>(part) >= kPartCount)
        return false;
    const auto slot = static_cast<uint32_t>(part);
    const auto nameToId = mController->GetFunParamNameToId(slot);
    SlotData slotData = mController->MakeSlotData(SlotTableOf(recordSet), part);
    // Read first, write after: a destination may itself be a source of the walk.
    std::vector<std::pair<uint32_t, ParamValue>> copies;
    ForEachDescriptor(slot, recordSet, [&](uint32_t id, const ParameterDescriptor& descriptor) {
        const std::string renamed = RenameGroup(descriptor.mName, source, destination);
        if (renamed.empty())
            return;
        const uint32_t target = nameToId(renamed);
        const ParamInterface* parameter = mController->GetParamFromId(slotData, id);
        // A parameter without a counterpart in the destination is skipped, which lets groups of
        // different make-up be copied as far as they agree.
        if (target != ParamIds::kInvalid && parameter != nullptr)
            copies.emplace_back(target, parameter->GetValue());
    });
    for (auto& [target, value] : copies) {
        // Same choice of path as in WriteValue, but without its test for unchanged values. The
        // descriptor passed along is that of the target, not of the source.
        if (mWriteMode == kWriteThroughSetter)
            mController->SetParamValue(BaseController::kSourceController, target, value);
        else
            mController->SetParamValueFromPreset(slotData, DescriptorOf(target, recordSet), mWriteMode, target, value);
    }
    return true;
}

} // namespace Ondrel::WrapperLib
