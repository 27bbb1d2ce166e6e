// MIDI learn and the assignment operations that the host's MIDI controllers,
// the widgets and the assignment list reach.
#include "VST3/controller/BaseController.h"

#include "Midi/MidiAssignmentRecord.h"
#include "Midi/OutputMidiManager.h"
#include "Params/ParamFlags.h"
#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "Params/ParameterDescriptor.h"
#include "VST3/controller/ControllerLog.h"
#include "VST3/host/HostComponentHandler.h"
#include "VST3/host/WrapperHostNames.h"

#include <array>
#include <cmath>
#include <cstring>

using namespace Steinberg;

namespace Ondrel::WrapperLib {
namespace {

using JuceOndrelLib::MidiConfigManager;

// Reserved internal parameter indices (part 0).
constexpr int kMidiAssignIndex = 2;            // "MIDI Assign"
// Holds the id of the parameter picked for learning, as a float. SelectParamForMidiLearn writes it
// and MIDICCAssignmentParamChanged reads it back.
constexpr int kSelectedForLearnIndex = 3;      // "CurrentParamIdSelectedForMidiCCAssignment"
// Carries the bytes built by AssignmentChangeRecord instead of a number.
constexpr int kAssignmentChangedIndex = 4;     // "ParamIdMidiAssignmentChanged"
// Reserved common parameter index (part 0).
constexpr int kMapAssignModeIndex = 12;        // "MapAssignModeOn"
constexpr int32_t kHostCategoryAbleton = 1;

// The published record of an assignment change.
JuceOndrelLib::MidiAssignmentRecord::Bytes AssignmentChangeRecord(int32_t param, int32_t controller, int32_t channel,
                                                                  float minimum, float maximum, bool relative, int kind)
{
    JuceOndrelLib::MidiAssignmentRecord record;
    record.paramId = param;
    record.controller = controller;
    record.channel = channel;
    record.min = minimum;
    record.max = maximum;
    record.relative = relative;
    // 1 when the change was made with fallback set, 0 otherwise.
    record.fallback = static_cast<uint8_t>(kind);
    return record.ToBytes();
}

} // namespace

bool BaseController::IsMidiLearnActive()
{
    // The reserved-parameter listener follows "MIDI Assign".
    return IsMidiLearnModeOn();
}

// Keeps no flag of its own: the switch is the "MIDI Assign" parameter, and IsMidiLearnActive
// answers from the state that follows it. Without that parameter the call does nothing.
void BaseController::SetMidiLearnActive(bool on)
{
    const uint32_t id = GetMidiAssignParamId();
    if (id == ParamIds::kInvalid)
        return;
    ParamValue value = ParamValue::FromFloat(on ? 1.0f : 0.0f);
    SetParamValue(kSourceController, id, value);
}

uint32_t BaseController::GetMidiAssignParamId()
{
    // The lookup answers a 64-bit optional id, so it is tested with IsFound before being narrowed
    // to 32 bits. A missing parameter becomes kInvalid, which SetMidiLearnActive tests.
    const uint64_t id = GetReservedInternalParamId(kMidiAssignIndex, 0);
    return OptionalParamId::IsFound(id) ? static_cast<uint32_t>(OptionalParamId::IdOf(id)) : ParamIds::kInvalid;
}

uint32_t BaseController::GetAssignmentChangedParamId()
{
    // The parameter must exist here, as the interface is used without a test. SetMIDICCAssigned
    // has to work without it and looks the id up instead.
    return GetReservedInternalParamInterface(kAssignmentChangedIndex, 0)->GetId();
}

std::string BaseController::GetParamName(uint32_t id)
{
    return DescriptorOfId(id).mName;
}

const ParameterDescriptor& BaseController::GetParamDescriptor(uint32_t id) const
{
    return DescriptorOfId(id);
}

// Stores the selection for the next controller message, then tells the listeners. They hear of it
// even when the reserved parameter does not exist.
void BaseController::SelectParamForMidiLearn(uint32_t param, bool flag)
{
    const uint64_t selected = GetReservedInternalParamId(kSelectedForLearnIndex, 0);
    if (OptionalParamId::IsFound(selected)) {
        // No selection needs a value that no unsigned id can have, hence -1. Id 57 is stored as
        // 57.0.
        ParamValue value = ParamValue::FromFloat(param == ParamIds::kInvalid ? -1.0f : static_cast<float>(param));
        SetParamValue(kSourceController, static_cast<uint32_t>(OptionalParamId::IdOf(selected)), value);
    }
    const auto paramId = static_cast<int>(param);
    ForEachListener([&](IListener& listener) { listener.OnLearnTargetChanged(paramId, flag); });
}

// Takes the same path as a selection, so the listeners hear that it ended.
void BaseController::ClearLastSelectedParameterId()
{
    SelectParamForMidiLearn(ParamIds::kInvalid, false);
}

// Both arguments are ignored: LearnMidiController asks here first, and no controller or channel is
// refused.
bool BaseController::IsControllerLearnable(int /*controller*/, int /*channel*/) const
{
    return true;
}

// Changes nothing: it reads the selected parameter back for LearnMidiController, with kInvalid
// when there is none.
uint32_t BaseController::MIDICCAssignmentParamChanged()
{
    const ParamValue& value = GetReservedInternalParamInterface(kSelectedForLearnIndex, 0)->GetValue();
    // A value that is not a float is still read when it is four bytes long, the size of a float.
    // Another size is logged and counts as no selection.
    if (!value.IsFloat() && value.GetSize() != 4) {
        ControllerLog().LogArgs("midi", CLog::kDebug,
                                "MIDICCAssignmentParamChanged - current id selected has a size which is different of 4");
        return ParamIds::kInvalid;
    }
    const float selected = value.GetFloat();
    // Written as a negation so that NaN is turned away along with -1. Converting either to an
    // unsigned integer is undefined in C++.
    if (!(selected >= 0.0f))
        return ParamIds::kInvalid;
    return static_cast<uint32_t>(std::trunc(selected));
}

uint32_t BaseController::GetParamForController(int controller, int channel, bool fallback)
{
    const JuceOndrelLib::CCAssignment* entry = GetWorkingConfig(fallback).FindCC(controller, channel);
    return entry != nullptr ? static_cast<uint32_t>(entry->paramId) : ParamIds::kInvalid;
}

// Reached from the handling of incoming controllers, so the cheap exits come first. It ends
// neither learn mode nor the selection itself, so a further controller moved is taken for the same
// parameter.
void BaseController::LearnMidiController(int controller, int channel)
{
    // Learn mode first: without it nothing needs the selected parameter.
    if (!IsMidiLearnActive() || !IsControllerLearnable(controller, channel))
        return;
    const uint32_t selected = MIDICCAssignmentParamChanged();
    if (selected == ParamIds::kInvalid)
        return;
    // A moving controller sends a stream of values, and this stops the later ones from assigning,
    // publishing and restarting again. Exactly one pair must match: if the parameter has both CC 7
    // and CC 10 on channel 0, moving CC 7 still goes on to assign.
    const auto pairs = CollectParamAssignments(GetWorkingConfig(false), selected, false);
    if (pairs.size() == 1 && pairs.front() == std::pair<int, int>(controller, channel))
        return; // already assigned exactly so
    // The controller's earlier parameter is released first, without telling the host, so the host
    // is told once, by the assignment that follows. If CC 7 goes from parameter 20 to 31, 20 gets
    // -1/-1 silently and then 31 gets CC 7 with the notification.
    const uint32_t previous = GetParamForController(controller, channel, false);
    if (previous != ParamIds::kInvalid && previous != selected)
        SetMIDICCAssigned(previous, -1, -1, false, false);
    SetMIDICCAssigned(selected, controller, channel, false, true);
}

// Wraps the base class's operation: the base stores the change, then the change is published and
// the host asked to query its mappings again. A controller of -1 takes the assignment away. When
// the base refuses, nothing is published and the host hears nothing.
bool BaseController::SetMIDICCAssigned(unsigned param, int controller, int channel, bool fallback, bool notifyHost)
{
    UpdateConfigState(fallback);
    if (!MidiConfigManager::SetMIDICCAssigned(param, controller, channel, fallback, notifyHost))
        return false;

    const int kind = fallback ? 1 : 0;
    const auto paramId = static_cast<int32_t>(param);
    // This starting record describes a removal, with controller and channel at -1 and the full
    // range 0 to 1. It goes out unchanged when controller is -1.
    auto record = AssignmentChangeRecord(paramId, -1, -1, 0.0f, 1.0f, false, kind);
    if (controller != -1) {
        const JuceOndrelLib::CCAssignment* entry = GetWorkingConfig(fallback).FindCC(controller, channel);
        // Filled from the stored entry, so it shows the range and relative mode actually kept.
        // Stored bounds count to 127 and are published as fractions: 64 becomes about 0.504. If no
        // entry is found, the parameter goes out as -1 beside the controller and channel.
        record = entry != nullptr
                     ? AssignmentChangeRecord(entry->paramId, controller, channel,
                                              static_cast<float>(entry->min) / 127.0f,
                                              static_cast<float>(entry->max) / 127.0f, entry->isRelative != 0, kind)
                     : AssignmentChangeRecord(-1, controller, channel, 0.0f, 1.0f, false, kind);
    }
    // The assignment stands even where the instrument has no parameter to show it on.
    const uint64_t published = GetReservedInternalParamId(kAssignmentChangedIndex, 0);
    if (OptionalParamId::IsFound(published)) {
        ParamValue value = ParamValue::FromData(record.data(), record.size());
        SetParamValue(kSourceController, static_cast<uint32_t>(OptionalParamId::IdOf(published)), value);
    }

    // Ableton Live asks again on its own; a wrapper around the plug-in does not.
    const bool skip = GetHostCategory() == kHostCategoryAbleton && !IsWrapperHostName(mHostName);
    if (notifyHost && !skip && HostAttached())
        mHostHandler->restartComponent(Vst::kMidiCCAssignmentChanged);
    // True means the assignment was stored, whether or not it was published or the host was told.
    return true;
}

void BaseController::DeleteMidiConfig(const JuceOndrelLib::ConfigNameRecord& record)
{
    // The selection ends before the config goes, so a controller moved afterwards has no parameter
    // to be learnt for.
    ClearLastSelectedParameterId();
    MidiConfigManager::DeleteMidiConfig(record);
}

void BaseController::SetControllerRelative(bool relative, int controller, int channel, bool fallback)
{
    // UpdateConfigState runs before the base class edits the entry, as in SetMIDICCAssigned; the
    // two operations below keep the same order.
    UpdateConfigState(fallback);
    MidiConfigManager::SetControllerRelative(relative, controller, channel, fallback);
}

void BaseController::SetControllerRange(int controller, int channel, bool fallback, float minimum, float maximum)
{
    UpdateConfigState(fallback);
    MidiConfigManager::SetControllerRange(controller, channel, fallback, minimum, maximum);
}

bool BaseController::SetControllerEditable(bool editable, int controller, int channel, bool fallback)
{
    UpdateConfigState(fallback);
    return MidiConfigManager::SetControllerEditable(editable, controller, channel, fallback);
}

void BaseController::OnAssignmentsChanged()
{
    // The assignments are part of the host's saved state.
    MarkHostProjectChanged();
}

void BaseController::NotifyConfigChanged()
{
    MidiConfigManager::NotifyConfigChanged();
    // -1 stands in for a controller number because the whole config changed;
    // NotifyAssignmentChanged passes the real one. The output manager may be absent.
    if (mOutputMidiManager)
        mOutputMidiManager->OnMidiAssignmentChanged(*this, -1);
}

void BaseController::NotifyAssignmentChanged(unsigned param, int controller, int channel, bool fallback,
                                             float minimum, float maximum)
{
    MidiConfigManager::NotifyAssignmentChanged(param, controller, channel, fallback, minimum, maximum);
    if (mOutputMidiManager)
        mOutputMidiManager->OnMidiAssignmentChanged(*this, controller);
}

// Acts on a picked parameter in up to three stages: the learn switch itself, macro mapping, then
// MIDI learning. Mapping does not end the call, so one pick can both map a parameter and select it
// for learning.
void BaseController::SetLastSelectedParameterId(uint32_t param, bool remove, bool toggleLearn)
{
    if (param == GetMidiAssignParamId() && IsMidiLearnActive()) {
        // Clicking the learn switch itself ends the selection.
        ClearLastSelectedParameterId();
        if (mOutputMidiManager)
            mOutputMidiManager->SendAllParamValuesToController();
        return;
    }
    const ParameterDescriptor& descriptor = DescriptorOfId(param);
    if (mParamMappingMgr.IsMapAssignMode()) {
        // The map switch is a parameter too. Without this exit, picking it could make it a mapping
        // target.
        const uint64_t mapAssign = GetCommonParamId(kMapAssignModeIndex, 0);
        if (OptionalParamId::IsFound(mapAssign) && static_cast<uint32_t>(OptionalParamId::IdOf(mapAssign)) == param)
            return;
        if (!ParamIds::IsInternal(param) && (descriptor.mVstFlags & VstFlags::kCanAutomate) != 0 &&
            descriptor.mNbMapping <= 1) {
            const int32_t macro = mParamMappingMgr.GetEditedMacro();
            // The -1 test comes first, so no macro parameter is looked up when no macro is edited.
            // Direct assignment also applies when the macro has several mappings or its
            // destination already has items. A macro with one mapping and no items takes the other
            // branch, which selects the target.
            if (macro == -1 || DescriptorOfId(mParamMappingMgr.GetMacroParamId(macro)).mNbMapping > 1 ||
                mParamMappingMgr.MappedDestinationHasItems(macro)) {
                mParamMappingMgr.AssignParamToCurrentMacro(param);
            } else {
                mParamMappingMgr.SelectMapAssignTarget(static_cast<int32_t>(param), true);
                mParamMappingMgr.SetMacroPanelOpenParam(false);
            }
        }
    }
    // Tested only after the mapping, so a parameter without this flag can still be mapped to a
    // macro.
    if (!descriptor.HasFlag(ParamFlags::kMidiAssignable))
        return;
    if (ParamIds::IsInternal(param)) {
        ControllerLog().LogArgs(
            "midi", CLog::kError,
            "SetLastSelectedParameterId::Framework does not allow to perform MIDI assignment on a internal parameter ",
            descriptor.mName);
        return;
    }
    if (toggleLearn) {
        // Brings learn mode in line with the action: picking turns it on, removing turns it off,
        // and a mode that already fits is not set again.
        const bool learn = IsMidiLearnActive();
        if (!remove && !learn)
            SetMidiLearnActive(true);
        else if (remove && learn)
            SetMidiLearnActive(false);
    }
    // Asked afresh because the block above may have changed the mode. While it is off, a pick
    // leaves the stored selection as it was.
    if (!IsMidiLearnActive())
        return;
    if (remove)
        SetMIDICCAssigned(param, -1, -1, false, true);
    else
        SelectParamForMidiLearn(param, false);
}

} // namespace Ondrel::WrapperLib
