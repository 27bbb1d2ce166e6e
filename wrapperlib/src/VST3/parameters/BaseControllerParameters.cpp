// The controller's parameter creation, its slot lookups and the unit tree.
#include "VST3/controller/BaseController.h"

#include "log/CTiming.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/MidiHelperParameters.h"
#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "Preset/VersionnedPresetConverter.h"
#include "VST3/controller/ControllerEngineLink.h"
#include "PresetParamValue.h"
#include "VST3/controller/ControllerLog.h"
#include "NumberedProgramList.h"

#include "pluginterfaces/vst/ivstunits.h"

#include <string>

using namespace Steinberg;

namespace Ondrel::WrapperLib {
namespace {

// Builds the parameters of a slot from the descriptor table of its instrument, and publishes units
// and program lists to the host. AddSlotParameters checks its arguments, wraps the slot in a
// SlotData and hands it to AddParameters, which removes the old parameters, creates internal and
// then host parameters, and refreshes the cached reserved ids. BuildUnits reads the live host
// container and the instrument id of slot 0 in table 0, so that slot has to be built first. Units
// and program lists share the controller's base class containers, which ClearUnitsAndProgramLists
// empties before another build.
constexpr int kProgramChannels = 16;
constexpr int kProgramsPerList = 128;
// The root unit is 0 and the program channels take units 1 to 16, so 17 is the first free id. It
// has to stay above kProgramChannels.
constexpr Vst::UnitID kFirstNksUnit = 17;

// Each character becomes one UTF-16 code unit, cut to the field with its terminator.
void ToString128(const std::string& text, Vst::String128 out)
{
    const size_t length = std::min(text.size(), static_cast<size_t>(127));
    // The step through unsigned char prevents sign extension: byte 0xE9 becomes 0x00E9 and not
    // 0xFFE9. A multi-byte UTF-8 character turns into one unit per byte.
    for (size_t i = 0; i < length; ++i)
        out[i] = static_cast<Vst::TChar>(static_cast<unsigned char>(text[i]));
    out[length] = 0;
}

void AddUnit(Vst::EditControllerEx1& controller, Vst::UnitID id, Vst::UnitID parent, const std::string& name,
             Vst::ProgramListID programList)
{
    Vst::String128 text;
    ToString128(name, text);
    // The controller's unit list takes over the reference from new, so nothing is released here.
    controller.addUnit(new Vst::Unit(text, id, parent, programList));
}

uint8_t ListFlagOf(const ParameterDescriptor& descriptor)
{
    return descriptor.mHasItemList ? 1 : 0;
}

// Writes every entry, so no id of the previous instrument survives. A name the instrument lacks
// becomes -1, and a found id is moved from part 0 to the given slot.
template <size_t Count>
void FillReserved(std::array<int32_t, Count>& entries, const std::array<const char*, Count>& names,
                  const InstrumentParamDescArray& table, uint32_t instrumentId, uint32_t slot)
{
    for (size_t i = 0; i < Count; ++i) {
        const auto id = table.FindParamIdByName(instrumentId, names[i]);
        entries[i] = id ? static_cast<int32_t>(ParamIds::AddPart(*id, slot)) : -1;
    }
}

// Stores an id and a found flag for each name, and the same for each channel. Id 0 can belong to a
// real parameter, so the flag and not the 0 says that one is absent. No slot offset is added,
// because AddParameters calls this for slot 0 alone.
void FillMidiControllers(ReservedParamIds& reserved, const InstrumentParamDescArray& table, uint32_t instrumentId)
{
    const ParameterDescriptors* descriptors = table.Find(instrumentId);
    const auto& names = ReservedParamIds::MidiControllerNames();
    for (size_t i = 0; i < names.size(); ++i) {
        ReservedParamIds::MidiControllerRecord& record = reserved.midiControllerIds[i];
        const auto own = table.FindParamIdByName(instrumentId, names[i]);
        record.mController = {own ? static_cast<int32_t>(*own) : 0, own.has_value()};
        for (int channel = 0; channel < ReservedParamIds::kChannelCount; ++channel) {
            // Channels count from 1 in names and from 0 in the array: channel 0 looks for
            // "Channel1_" plus the controller name.
            const std::string name = "Channel" + std::to_string(channel + 1) + "_" + names[i];
            const auto id = descriptors != nullptr ? descriptors->FindParamId(name) : std::nullopt;
            record.mChannels[static_cast<size_t>(channel)] = {id ? static_cast<int32_t>(*id) : 0, id.has_value()};
        }
    }
}

} // namespace

// Table 0 works on the container the host sees, table 1 on the prepared one, and both share one
// listener registry. The indices are not checked here, so the caller must pass a valid table and
// slot.
SlotData BaseController::MakeSlotData(int table, int slot)
{
    return SlotData{mSlotTables[static_cast<size_t>(table)][static_cast<size_t>(slot)],
                    table == 0 ? parameters : mPreparedVstParameters, &mListenerRegistry, slot, table};
}

VersionnedPresetConverter& BaseController::GetPresetConverter() const
{
    return mEngineLink ? mEngineLink->GetPresetConverter() : VersionnedPresetConverter::ProcessInstance();
}

bool BaseController::AddSlotParameters(int table, int slot, uint32_t instrumentId)
{
    // Tested before the casts to size_t, which would turn a -1 into a huge array index.
    if (table < 0 || table > 1 || slot < 0 || slot >= kSlotCount)
        return false;
    SlotData slotData = MakeSlotData(table, slot);
    return AddParameters(slotData, mReservedIds[static_cast<size_t>(table)], instrumentId);
}

bool BaseController::SetParamValueFromPreset(SlotData& context, const ParameterDescriptor& descriptor,
                                             int32_t changeKind, uint32_t id, ParamValue& value)
{
    // The namespace qualifier selects the free function. Without it the member would call itself
    // without end.
    if (!WrapperLib::SetParamValueFromPreset(context, descriptor, changeKind, id, value))
        return false;
    // The load-target records of an asynchronous load have no listeners of their own.
    if (ParamInterface* parameter = context.mSlotTable == 0 ? FindParamInSlot(context, id) : nullptr)
        parameter->NotifyListeners(parameter->GetValue(), static_cast<uint32_t>(changeKind));
    return true;
}

// Rebuilds one slot for an instrument. Id 0 empties the slot: the old parameters go, none are
// created and the reserved ids are cleared.
bool BaseController::AddParameters(SlotData& slotData, ReservedParamIds& reserved, uint32_t instrumentId)
{
    SlotRecord& record = slotData.mSlot;
    // An instrument without internal parameters never meets the last condition, so it is rebuilt
    // on each call.
    if (instrumentId != 0 && record.mInstrumentId == instrumentId && !record.mInternalParameters.empty())
        return true; // already built
    const auto slot = static_cast<uint32_t>(slotData.mSlotId);
    // The reserved id tables have kPartCount rows. A slot beyond them still gets its parameters
    // but no cached reserved ids.
    const bool reservedSlot = slot < static_cast<uint32_t>(ReservedParamIds::kPartCount);
    // Done while the old parameters still exist. Slot 0 is left out, so its registrations outlive
    // a change of instrument.
    if (slot != 0 && slotData.listenerRegistry != nullptr)
        slotData.listenerRegistry->DropPart(slot, slotData.mSlotTable != 0);

    // Destroys the parameters one by one from the last to the first.
    while (!record.mInternalParameters.empty())
        record.mInternalParameters.pop_back();

    const InstrumentParamDescArray& table = *CSingleton<InstrumentParamDescArray>::GetInstance();
    if (instrumentId != 0) {
        CTiming timing("Add internal params", CLog::kNotice, true, "timing");
        const ParameterDescriptors& descriptors = table.At(instrumentId);
        const auto& internal = descriptors.GetInternalDescriptors();
        record.mInternalParameters.reserve(internal.size());
        for (size_t i = 0; i < internal.size(); ++i) {
            const ParameterDescriptor& descriptor = internal[i];
            const float initial = descriptor.mDefaultValue.IsFloat() ? descriptor.mDefaultValue.GetFloat() : 0.0f;
            // The id is made of the slot, the position in the descriptor list and the internal
            // flag, so the parameters have to be created in descriptor order.
            InternalParam& parameter = record.mInternalParameters.emplace_back(
                ParamIds::Make(slot, static_cast<uint32_t>(i), true), descriptor.mName, ListFlagOf(descriptor),
                descriptor.mItemList, descriptor.mUnit, initial, slotData.listenerRegistry);
            // The constructor takes just a float, and a data default reached it as 0. The full
            // default, float or data, is therefore set afterwards, without notifying listeners.
            ParamValue value = descriptor.mDefaultValue;
            parameter.SetValue(std::move(value), 0, BaseParameter::kNotifyNever);
        }
    }

    // Slot 0 keeps its host parameters in the VST container, every other slot in its own record.
    if (slot != 0)
        record.mSlotHostParameters.clear();
    else
        slotData.mVstParameters.removeAll();

    if (instrumentId != 0) {
        CTiming timing("Add vst params", CLog::kNotice, true, "timing");
        const ParameterDescriptors& descriptors = table.At(instrumentId);
        const auto& vst = descriptors.GetVstDescriptors();
        // Slot 0's MIDI CC helpers get no parameter object each; the parameters added after them do.
        size_t helpers = 0;
        // Starting at the end means an empty helper range, so the loop below skips nothing when
        // the instrument has no helpers.
        size_t firstHelper = vst.size();
        if (slot == 0) {
            const uint32_t first = descriptors.GetFirstMIDIHelper();
            if (first != ParameterDescriptors::kUnset && first < vst.size()) {
                firstHelper = first;
                // The end is capped at the list size. With 300 descriptors, a first helper at 100
                // and a reserved end of 250, helpers is 150: indices 100 to 249 are skipped and
                // 150 parameters are created.
                helpers = std::min<size_t>(descriptors.GetReservedEnd(), vst.size()) - first;
            }
            // Only a build of table 0 replaces the shared helper object, so preparing table 1
            // leaves the one in use alone.
            if (slotData.mSlotTable == 0)
                mMidiHelpers = helpers > 0 ? std::make_shared<MidiHelperParameters>(descriptors) : nullptr;
        } else {
            record.mSlotHostParameters.reserve(vst.size());
        }
        for (size_t i = 0; i < vst.size(); ++i) {
            if (i >= firstHelper && i < firstHelper + helpers)
                continue;
            const ParameterDescriptor& descriptor = vst[i];
            // A data default is logged as an error and the parameter starts at 0. Unlike the
            // internal parameters, it gets no second assignment.
            float initial = 0.0f;
            if (descriptor.mDefaultValue.IsFloat())
                initial = descriptor.mDefaultValue.GetFloat();
            else
                ControllerLog().LogArgs("internal", CLog::kError, "GetFloat called on a ParamValue containing data.");
            // The id keeps the descriptor index, not the place in the container. After skipped
            // helpers the two differ: in the example above, descriptor 250 sits at container
            // position 100.
            auto parameter = std::make_unique<VstParam>(
                ParamIds::Make(slot, static_cast<uint32_t>(i), false), ListFlagOf(descriptor), descriptor.mDisplayName,
                descriptor.mUnit, descriptor.mVstFlags, initial, descriptor.mItemList, Vst::kRootUnitId,
                descriptor.mMapping, slotData.listenerRegistry);
            if (slot == 0)
                slotData.mVstParameters.addParameter(parameter.release()); // the container owns it
            else
                record.mSlotHostParameters.push_back(std::move(parameter));
        }
        if (reservedSlot) {
            const auto index = static_cast<size_t>(slot);
            FillReserved(reserved.commonIds[index], ReservedParamIds::CommonNames(), table, instrumentId, slot);
            FillReserved(reserved.vstIds[index], ReservedParamIds::VstNames(), table, instrumentId, slot);
            FillReserved(reserved.internalIds[index], ReservedParamIds::InternalNames(), table, instrumentId, slot);
        }
        if (slot == 0)
            FillMidiControllers(reserved, table, instrumentId);
    } else if (reservedSlot) {
        // Otherwise the cached ids would still point at parameters that were just removed.
        reserved.ClearPart(static_cast<int>(slot));
        if (slot == 0)
            reserved.ClearMidiControllers();
        if (slot == 0 && slotData.mSlotTable == 0)
            mMidiHelpers.reset();
    }
    // Set at the end, once the parameters match it. The early return above compares this id and
    // BuildNksPages finds its descriptors by it.
    record.mInstrumentId = instrumentId;
    return true;
}

// Logs a failed lookup and returns null, so callers have to test the result.
ParamInterface* BaseController::GetParamFromId(SlotData& slotData, uint32_t id)
{
    if (ParamInterface* parameter = FindParamInSlot(slotData, id))
        return parameter;
    // The id that names no parameter at all is asked for on purpose; any other is a fault of its caller.
    if (id != ParamIds::kInvalid)
        ControllerLog().LogArgs("internal", CLog::kError, "Param not found (wrong id) ", "\n[LOG] ## inParamId = ", id,
                                "\n[LOG] ## InternalParamIds::GetParamIndex(inParamId) = ", id & ~ParamIds::kInternalFlag,
                                "\n[LOG] ## inSlotData.mSlot->mInternalParameters.size() = ",
                                slotData.mSlot.mInternalParameters.size(),
                                "\n[LOG] ## inSlotData.mVstParameters->getParameterCount() = ",
                                slotData.mVstParameters.getParameterCount(),
                                "\n[LOG] ## inSlotData.mSlot->mInstrumentUI = ", slotData.mSlot.mInstrumentUI,
                                "\n[LOG] ## inSlotData.mSlotId = ", slotData.mSlotId);
    return nullptr;
}

std::vector<NksGroup> BaseController::BuildNksPages() const
{
    const ParameterDescriptors* descriptors =
        CSingleton<InstrumentParamDescArray>::GetInstance()->Find(mSlotTables[0][0].mInstrumentId);
    std::vector<NksSource> sources;
    if (descriptors == nullptr)
        return {};
    const auto& vst = descriptors->GetVstDescriptors();
    const int32 count = parameters.getParameterCount();
    sources.reserve(static_cast<size_t>(count));
    for (int32 i = 0; i < count; ++i) {
        // The parameters added after the helpers sit in the container past the helpers' place.
        const Vst::Parameter* parameter = parameters.getParameterByIndex(i);
        // The descriptor is found through the id, since the container position falls behind the
        // descriptor index once helpers were skipped.
        const uint32_t index = parameter != nullptr ? ParamIds::GetIndex(parameter->getInfo().id) : static_cast<uint32_t>(i);
        // Ends the loop instead of skipping the entry, so that source number i always describes
        // container position i. BuildUnits uses the entries' index as such a position.
        if (index >= vst.size())
            break;
        const ParameterDescriptor& descriptor = vst[index];
        sources.push_back({descriptor.mName, descriptor.mParentGroupName, descriptor.mGroupName,
                           parameter != nullptr ? parameter->getInfo().flags : 0, (descriptor.mFlags & 0x3) != 0});
    }
    return NksPages::Build(sources);
}

// Adds the root first, then the program channels, then the NKS groups. Units are appended, so a
// second call without ClearUnitsAndProgramLists would duplicate them.
void BaseController::BuildUnits()
{
    AddUnit(*this, Vst::kRootUnitId, Vst::kNoParentUnitId, "Root", Vst::kNoProgramListId);

    const uint64_t programChange = GetReservedVstParamId(3, 0); // "VST_ProgramChange_0"
    if (OptionalParamId::IsFound(programChange)) {
        const int32_t first = OptionalParamId::IdOf(programChange);
        for (int channel = 0; channel < kProgramChannels; ++channel) {
            const std::string number = std::to_string(channel + 1);
            // Channel 0 gives unit 1, "Program Ch1" and program list 0. getUnitByBus relies on the
            // same channel + 1 rule.
            AddUnit(*this, channel + 1, Vst::kRootUnitId, "Program Ch" + number, channel);
            // Here the id of the first program change parameter serves as a container position,
            // which holds only for parameters placed before the skipped helpers.
            const int32_t position = first + channel;
            if (position >= 0 && position < parameters.getParameterCount())
                parameters.getParameterByIndex(position)->setUnitID(channel + 1);
            Vst::String128 text;
            ToString128("ProgramList Ch" + number, text);
            addProgramList(new NumberedProgramList(text, channel, channel + 1, "ProgramChange ", kProgramsPerList));
        }
    }

    Vst::UnitID next = kFirstNksUnit;
    for (const NksGroup& group : BuildNksPages()) {
        const Vst::UnitID groupUnit = next++;
        AddUnit(*this, groupUnit, Vst::kRootUnitId, group.name, Vst::kNoProgramListId);
        for (const NksPage& page : group.pages) {
            Vst::UnitID pageUnit = groupUnit;
            // A group with a single page puts its parameters straight into the group unit. If the
            // first group has one page and the second has two, the first gets unit 17, the second
            // 18 and its pages 19 and 20.
            if (group.pages.size() >= 2) {
                pageUnit = next++;
                AddUnit(*this, pageUnit, groupUnit, page.name, Vst::kNoProgramListId);
            }
            for (const NksParam& entry : page.parameters) {
                Vst::Parameter* parameter = parameters.getParameterByIndex(entry.index);
                // An index outside the container ends the build with an exception, and the units
                // added up to then remain.
                if (parameter == nullptr)
                    throw std::out_of_range("NKS entry " + std::to_string(entry.index) + " is no host parameter");
                parameter->setUnitID(pageUnit);
            }
        }
    }
}

// Parameters keep the unit ids they were given until BuildUnits assigns new ones.
void BaseController::ClearUnitsAndProgramLists()
{
    units.clear();
    // Each list has this controller as its dependent: deregister before the list
    // is freed, or the update handler keeps an entry under a dead address and a
    // later object born there notifies this (possibly dead) controller.
    for (const auto& list : programLists)
        if (list)
            list->removeDependent(this);
    programLists.clear();
    // This map leads from a list id to its position in programLists, so both have to be emptied
    // together.
    programIndexMap.clear();
}

tresult PLUGIN_API BaseController::getUnitByBus(Vst::MediaType type, Vst::BusDirection dir, int32 busIndex,
                                                int32 channel, Vst::UnitID& unitId)
{
    // Channels 0 to 15 of the first event input map to units 1 to 16. For anything else unitId is
    // left untouched.
    if (type != Vst::kEvent || dir != Vst::kInput || busIndex != 0 || channel < 0 || channel >= kProgramChannels)
        return kResultFalse;
    unitId = channel + 1;
    return kResultOk;
}

} // namespace Ondrel::WrapperLib
