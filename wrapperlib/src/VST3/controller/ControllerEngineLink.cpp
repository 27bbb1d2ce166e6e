/*
 * Answers the processor host from the controller and the audio path. Lookup words and negative ids
 * that mean "none" become empty optionals here. Parameter reads share one path: take the part from
 * the id, refuse an invalid id or a part beyond the slots, build that slot's data and look the
 * parameter up in it. Swap, release and note states come from the audio path, values and
 * assignments from the controller. Both are held by reference, so they must outlive this object.
 */
#include "ControllerEngineLink.h"

#include "log/CLog.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "OndrelProcessor/plugins/PlugInsMixer.h"
#include "OndrelProcessor/plugins/SlotQueues.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "Params/ParameterDescriptor.h"
#include "BaseController.h"
#include "ControllerAudioPath.h"

#include <exception>

namespace Ondrel::WrapperLib {
namespace {

// The found mark travels in the same 64-bit word as the id, so it has to be tested before the word
// is narrowed to 32 bits, which could lose it.
std::optional<uint32_t> FoundId(uint64_t word)
{
    if (!OptionalParamId::IsFound(word))
        return std::nullopt;
    return static_cast<uint32_t>(OptionalParamId::IdOf(word));
}

} // namespace

ControllerEngineLink::ControllerEngineLink(BaseController& controller, ControllerAudioPath& audio)
    : mController(controller), mAudio(audio), mProxy(BaseController::kSlotCount, BaseController::kOwnInstrumentId)
{
}

std::optional<uint32_t> ControllerEngineLink::GetReservedParamId(uint32_t index, uint32_t part) const
{
    // The engine side asks by the common table's index ("KeyboardNote1" 0, "PresetLoading" 4).
    return FoundId(mController.GetCommonParamId(static_cast<int>(index), static_cast<int>(part)));
}

std::optional<uint32_t> ControllerEngineLink::GetReservedInternalParamId(uint32_t index, uint32_t part) const
{
    return FoundId(mController.GetReservedInternalParamId(static_cast<int>(index), static_cast<int>(part)));
}

// The preview flag has no effect, in line with IsPreviewMode() answering false: both overloads
// give the same id.
std::optional<uint32_t> ControllerEngineLink::GetReservedParamId(uint32_t index, uint32_t part, bool /*preview*/) const
{
    return GetReservedParamId(index, part);
}

uint32_t ControllerEngineLink::GetSlotEngineId(uint32_t slot) const
{
    // A slot past the last one answers 0 without reaching GetSlot, so GetParamDescriptor can pass
    // in the part of an arbitrary id unchecked.
    return slot < static_cast<uint32_t>(BaseController::kSlotCount) ? mController.GetSlot(0, static_cast<int>(slot)).mInstrumentId
                                                                     : 0;
}

const ParameterDescriptor& ControllerEngineLink::GetParamDescriptor(uint32_t id) const
{
    // Audio side: an unknown id answers the empty record without the table's log line.
    static const ParameterDescriptor kUnknown;
    const uint32_t part = ParamIds::GetPart(id);
    const ParameterDescriptors* descriptors =
        CSingleton<InstrumentParamDescArray>::GetInstance()->Find(GetSlotEngineId(part));
    if (descriptors == nullptr)
        return kUnknown;
    const uint32_t index = ParamIds::GetIndex(id);
    // Internal and host-visible parameters are numbered in separate lists, so the same index names
    // a different record in each; the list has to be chosen before the index is checked against
    // its size.
    const auto& list = ParamIds::IsInternal(id) ? descriptors->GetInternalDescriptors() : descriptors->GetVstDescriptors();
    // With 10 records, index 9 is the last one served and 10 answers kUnknown. The result is a
    // reference, which is why the fallback is a static and not a local.
    return index < list.size() ? list[index] : kUnknown;
}

std::optional<MidiAssignment> ControllerEngineLink::FindMidiAssignment(uint16_t channel, uint16_t controller)
{
    // The controller takes the controller number first and the channel second, the reverse of this
    // method's order. Both are uint16_t, so a mix-up would compile without a warning.
    JuceOndrelLib::AssignmentInfo info = mController.FindAudioAssignment(controller, channel);
    // The instrument's own assignment is a fallback: it is asked only when the audio-side lookup
    // found none, so a found audio assignment wins.
    if (!info.found)
        info = mController.InstrumentControllerAssignment(controller, channel);
    if (!info.found)
        return std::nullopt;
    return MidiAssignment{static_cast<uint32_t>(info.paramId), info.min, info.max, info.takeover, info.isRelative,
                          info.onlyIfChanged};
}

std::optional<uint32_t> ControllerEngineLink::FindNumberAssignment(bool nrpn, uint16_t number, uint16_t channel)
{
    const int32_t id = mController.FindAudioNumberAssignment(nrpn, number, channel);
    // The sign is tested before the cast: -1 would otherwise become 4294967295 and pass for a
    // found id.
    if (id < 0)
        return std::nullopt;
    return static_cast<uint32_t>(id);
}

std::optional<uint32_t> ControllerEngineLink::GetProgramChangeParamId() const
{
    constexpr int kProgramChangeIndex = 3; // "VST_ProgramChange_0" in the reserved host table
    return FoundId(mController.GetReservedVstParamId(kProgramChangeIndex, 0));
}

bool ControllerEngineLink::IsMidiLearning() const
{
    return mController.IsMidiLearnModeOn();
}

bool ControllerEngineLink::ConvertControllerValue(uint16_t controller, uint16_t channel, int32_t mode, float& value,
                                                  float current)
{
    // The value argument goes in as the controller's value and comes out as the parameter's. This
    // local starts at current and is written back even when false is returned: if the call leaves
    // it alone, value 0.8 with current 0.3 comes back as 0.3.
    float parameter = current;
    const bool applied = mController.ConvertControllerValue(JuceOndrelLib::MidiConfigManager::kBankAudioThread,
                                                            controller, channel, mode, parameter, value);
    value = parameter;
    return applied;
}

void ControllerEngineLink::TakeProcessorHelperValue(const HostControllerValue& value)
{
    mController.TakeProcessorHelperValue(value);
}

void ControllerEngineLink::ProcessorHelperValuesTaken()
{
    mController.ProcessorHelperValuesTaken();
}

void ControllerEngineLink::SettleHostHandOvers()
{
    mController.SettleDoubtedHostValues();
}

OutputMidiManager* ControllerEngineLink::GetOutputMidiManager()
{
    // Ownership stays with the controller; the pointer is null while it holds no manager.
    return mController.mOutputMidiManager.get();
}

bool ControllerEngineLink::IsSmoothTransitionRunning() const
{
    return mAudio.SwapInProgress().load();
}

IParamMappingMgr* ControllerEngineLink::GetParamMappingMgr()
{
    return &mController.GetParamMappingMgr();
}

void ControllerEngineLink::WriteSlotValue(uint32_t id, float value)
{
    mController.GetSlotValues().Write(id, value);
}

// A result of 0.0 can be a real zero, an invalid id, a part out of range, an unknown parameter or
// one without a published float. GetNormalizedValue tells the refusals apart from a zero.
float ControllerEngineLink::GetParamFloatValue(uint32_t id) const
{
    const uint32_t part = ParamIds::GetPart(id);
    if (id == ParamIds::kInvalid || part >= static_cast<uint32_t>(BaseController::kSlotCount))
        return 0.0f;
    SlotData slotData = mController.MakeSlotData(0, static_cast<int>(part));
    const ParamInterface* parameter = mController.GetParamFromId(slotData, id);
    // Asked on the audio thread too: the published float, never the value the message thread sets.
    return parameter != nullptr ? parameter->PublishedFloat().value_or(0.0f) : 0.0f;
}

const void* ControllerEngineLink::GetParamData(uint32_t id, size_t& size) const
{
    // Cleared first, so that each early return leaves the pair null and 0.
    size = 0;
    const uint32_t part = ParamIds::GetPart(id);
    if (id == ParamIds::kInvalid || part >= static_cast<uint32_t>(BaseController::kSlotCount))
        return nullptr;
    SlotData slotData = mController.MakeSlotData(0, static_cast<int>(part));
    const ParamInterface* parameter = mController.GetParamFromId(slotData, id);
    // Float parameters are refused here; their value is read through GetParamFloatValue.
    if (parameter == nullptr || parameter->GetValue().IsFloat())
        return nullptr;
    size = parameter->GetValue().GetSize();
    return parameter->GetValue().GetData();
}

bool ControllerEngineLink::IsProcessing() const
{
    const PlugInsMixer* mixer = mAudio.Mixer();
    return mixer != nullptr && mixer->IsProcessing();
}

// Checks the cheap overall signs first, then slot by slot. Without a manager the slot count is 0,
// so note activity alone decides.
bool ControllerEngineLink::IsExchangeIdle() const
{
    if (mAudio.HasNoteActivity())
        return false;
    const PlugInsManager* manager = mAudio.Manager();
    if (manager != nullptr && manager->HasUpdatedOutputTables())
        return false;
    // The swaps of slots beyond the active ones are never completed: they wait for nothing.
    const uint32_t slots = manager != nullptr ? manager->GetActiveSlotCount() : 0;
    // Both limits count: with 3 active slots, slots 0 to 2 are looked at, and a larger count still
    // stops at the end of the audio path's slots. A nonzero transition word or a deferred release
    // means work is waiting.
    for (uint32_t slot = 0; slot < ControllerAudioPath::kSlotCount && slot < slots; ++slot)
        if (mAudio.Words(slot).mTransitionWord.load() != 0 || mAudio.IsReleaseDeferred(slot))
            return false;
    return true;
}

bool ControllerEngineLink::GetSlotIdFromParamId(uint32_t id, uint32_t& slot) const
{
    return mProxy.GetSlotIdFromParamId(id, slot);
}

void ControllerEngineLink::SetParamValue(uint32_t id, const ParamValue& value, int32_t source)
{
    // The controller is handed a local copy, so nothing it does to its argument reaches the
    // caller's const value. It also takes the source first, ahead of the id.
    ParamValue copy = value;
    mController.SetParamValue(source, id, copy);
}

void ControllerEngineLink::ApplyEngineOutputValues()
{
    // Called from the processor host's timer: nothing may leave a message-loop callback.
    try {
        // A throw ends this refresh where it stands; it is logged and the timer callback returns
        // normally.
        mController.RefreshFromEngineValues();
    } catch (const std::exception& error) {
        OLOG("internal", CLog::kError, "assert fail  => ", error.what(), "\n", "at file : ", "ControllerEngineLink.cpp",
             ":", __LINE__, "\n");
    } catch (...) {
        OLOG("internal", CLog::kError, "assert fail  => ", "false", "\n", "at file : ", "ControllerEngineLink.cpp", ":",
             __LINE__, "\n");
    }
}

std::optional<float> ControllerEngineLink::GetNormalizedValue(uint32_t id, const SlotBindingContext& /*context*/) const
{
    const uint32_t part = ParamIds::GetPart(id);
    if (id == ParamIds::kInvalid || part >= static_cast<uint32_t>(BaseController::kSlotCount))
        return std::nullopt;
    SlotData slotData = mController.MakeSlotData(0, static_cast<int>(part));
    const ParamInterface* parameter = mController.GetParamFromId(slotData, id);
    // Unlike GetParamFloatValue, this reads the parameter's value itself and not the published
    // float; a non-float parameter gives no value.
    if (parameter == nullptr || !parameter->GetValue().IsFloat())
        return std::nullopt;
    return parameter->GetValue().GetFloat();
}

bool ControllerEngineLink::ShouldRefreshUnsavedOutputs(uint32_t part) const
{
    return mController.IsSlotGuiVisible(part);
}

std::vector<std::pair<uint32_t, float>> ControllerEngineLink::GetVoiceLimitValues(uint32_t part) const
{
    return mController.GetVoiceLimitValues(part);
}

} // namespace Ondrel::WrapperLib
