// MIDI learn and the assignment operations that the host's MIDI controllers reach.
#include "VST3/BaseController.h"

#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "VST3/BaseControllerMidiState.h"
#include "VST3/ControllerLog.h"
#include "VST3/WrapperHostNames.h"

#include <array>
#include <cmath>
#include <cstring>

using namespace Steinberg;

namespace Ondrel::WrapperLib {
namespace {

using JuceOndrelLib::MidiConfigManager;

// Reserved internal parameter indices (part 0).
constexpr int kMidiAssignIndex = 2;            // "MIDI Assign"
constexpr int kSelectedForLearnIndex = 3;      // "CurrentParamIdSelectedForMidiCCAssignment"
constexpr int kAssignmentChangedIndex = 4;     // "ParamIdMidiAssignmentChanged"
constexpr int32_t kHostCategoryAbleton = 1;

// The published record of an assignment change: 24 bytes, little-endian.
std::array<uint8_t, 24> AssignmentChangeRecord(int32_t param, int32_t controller, int32_t channel, float minimum,
                                              float maximum, bool relative, int kind)
{
    // Bytes 0 to 11 hold the three integers, 12 to 19 the two floats, 20 the relative flag and 21
    // the kind. Bytes 22 and 23 stay zero from the initialiser. memcpy keeps the machine's byte
    // order, so the layout is little-endian only on a little-endian platform.
    std::array<uint8_t, 24> bytes{};
    std::memcpy(&bytes[0], &param, 4);
    std::memcpy(&bytes[4], &controller, 4);
    std::memcpy(&bytes[8], &channel, 4);
    std::memcpy(&bytes[12], &minimum, 4);
    std::memcpy(&bytes[16], &maximum, 4);
    bytes[20] = relative ? 1 : 0;
    bytes[21] = static_cast<uint8_t>(kind);
    return bytes;
}

} // namespace

bool BaseController::IsMidiLearnActive()
{
    // TEMPORARY: the editor binding keeps a learn flag that follows "MIDI Assign";
    // until it exists the parameter is read directly.
    const uint64_t id = GetReservedInternalParamId(kMidiAssignIndex, 0);
    // An instrument without the reserved parameter counts as not learning, and the value is not
    // read then.
    return OptionalParamId::IsFound(id) &&
           GetParamNormalizedValue(static_cast<uint32_t>(OptionalParamId::IdOf(id))) >= 0.5f;
}

bool BaseController::IsControllerLearnable(int /*controller*/, int /*channel*/) const
{
    return true;
}

// Answers the id of the parameter picked for learning, which is stored as a number in a reserved
// parameter's value; kInvalid means nothing usable is selected.
uint32_t BaseController::MIDICCAssignmentParamChanged()
{
    const ParamValue& value = GetReservedInternalParamInterface(kSelectedForLearnIndex, 0)->GetValue();
    if (!value.IsFloat() && value.GetSize() != 4) {
        ControllerLog().LogArgs("midi", CLog::kDebug,
                                "MIDICCAssignmentParamChanged - current id selected has a size which is different of 4");
        return ParamIds::kInvalid;
    }
    const float selected = value.GetFloat();
    // Written as a negated comparison so that NaN is refused along with negative values such as
    // -1; a plain "selected < 0" would let NaN through to the integer conversion.
    if (!(selected >= 0.0f))
        return ParamIds::kInvalid;
    return static_cast<uint32_t>(std::trunc(selected));
}

// The reverse lookup, from a controller and channel pair to its parameter. A pair has at most one
// entry per kind, as the map is searched by a key built from both numbers.
uint32_t BaseController::GetParamForController(int controller, int channel, int kind)
{
    const auto& assignments = MidiState().mConfig.GetConfig(kind).mAssignments;
    const auto found = assignments.find(JuceOndrelLib::MidiAssignmentConfig::Key(controller, channel));
    return found != assignments.end() ? static_cast<uint32_t>(found->second.mParamId) : ParamIds::kInvalid;
}

void BaseController::LearnMidiController(int controller, int channel)
{
    // Learn mode first: without it nothing needs the selected parameter.
    if (!IsMidiLearnActive() || !IsControllerLearnable(controller, channel))
        return;
    const uint32_t selected = MIDICCAssignmentParamChanged();
    if (selected == ParamIds::kInvalid)
        return;
    // Learning stops early only if this pair is the parameter's sole assignment. With pairs (20,
    // 0) and (21, 0), moving controller 20 on channel 0 still goes on to the assignment below.
    const auto pairs = MidiState().mConfig.CollectParamAssignments(MidiConfigManager::kCurrentConfig,
                                                                    static_cast<int32_t>(selected));
    if (pairs.size() == 1 && pairs.front() == std::pair<int, int>(controller, channel))
        return; // already assigned exactly so
    // A pair held by another parameter is taken from it first, with -1 for controller and channel.
    // That call passes notifyHost as false, so one learned controller leads to at most one restart
    // request, made after the new assignment is in place.
    const uint32_t previous = GetParamForController(controller, channel, MidiConfigManager::kCurrentConfig);
    if (previous != ParamIds::kInvalid && previous != selected)
        SetMIDICCAssigned(previous, -1, -1, MidiConfigManager::kCurrentConfig, false);
    SetMIDICCAssigned(selected, controller, channel, MidiConfigManager::kCurrentConfig, true);
}

// Changes the configuration, publishes the change as a parameter value, then tells the host. When
// the configuration refuses the change, nothing is published and the host is not told.
bool BaseController::SetMIDICCAssigned(uint32_t param, int controller, int channel, int kind, bool notifyHost)
{
    MidiConfigManager& config = MidiState().mConfig;
    config.UpdateConfigState(kind);
    const auto paramId = static_cast<int32_t>(param);
    if (!config.SetMIDICCAssigned(paramId, controller, channel, kind))
        return false;

    // This record stands when controller is -1: it names the parameter with no pair and the full
    // range 0 to 1.
    std::array<uint8_t, 24> record =
        AssignmentChangeRecord(paramId, -1, -1, 0.0f, 1.0f, false, kind);
    if (controller != -1) {
        const auto& assignments = config.GetConfig(kind).mAssignments;
        const auto found = assignments.find(JuceOndrelLib::MidiAssignmentConfig::Key(controller, channel));
        // The record is built from what the configuration now holds, not from the arguments.
        // Stored limits are scaled by 127, so 0 and 127 become 0.0 and 1.0. A pair with no entry
        // is published with parameter -1.
        record = found != assignments.end()
                     ? AssignmentChangeRecord(found->second.mParamId, controller, channel,
                                              static_cast<float>(found->second.mMin) / 127.0f,
                                              static_cast<float>(found->second.mMax) / 127.0f,
                                              found->second.mRelative, kind)
                     : AssignmentChangeRecord(-1, controller, channel, 0.0f, 1.0f, false, kind);
    }
    // The assignment stands even where the instrument has no parameter to show it on.
    const uint64_t published = GetReservedInternalParamId(kAssignmentChangedIndex, 0);
    if (OptionalParamId::IsFound(published)) {
        // SetParamValue takes a non-const reference and moves the value into a message when called
        // off the message thread, so it needs a local that is not read afterwards.
        ParamValue value = ParamValue::FromData(record.data(), record.size());
        SetParamValue(kSourceController, static_cast<uint32_t>(OptionalParamId::IdOf(published)), value);
    }

    // Ableton Live asks again on its own; a wrapper around the plug-in does not.
    const bool skip = GetHostCategory() == kHostCategoryAbleton && !IsWrapperHostName(mHostName);
    // The result stays true when the host is not told or its restart call fails, since it reports
    // only the change of the configuration.
    if (notifyHost && !skip && componentHandler != nullptr)
        componentHandler->restartComponent(Vst::kMidiCCAssignmentChanged);
    return true;
}

} // namespace Ondrel::WrapperLib
