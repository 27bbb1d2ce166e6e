#pragma once

#include "Midi/ControllerDefinition.h"
#include "Midi/MidiRPN.h"

#include <functional>
#include <optional>

namespace juce {
class MidiMessage;
}

namespace Ondrel::WrapperLib {

class IMidiOutputPort;
class ParamValue;

// What the senders read of the output manager.
struct SenderContext {
    int32_t mPatchIdSetValues = 0;
    int32_t mPatchIdGlobal = 0;
    bool mRPNOutputSuppressed = true;
    JuceOndrelLib::MidiRPN::Format mRPNFormat = JuceOndrelLib::MidiRPN::Format::Normalized;
    // The mapped format: the parameter's mapped value y (-1..1 or the mapping's range) and
    // its RPN scale, unset when x lies outside the parameter's mapping (logged there).
    std::function<std::optional<std::pair<double, double>>(int32_t paramId, float x)> mMappedValue;
};

// One message kind in one protocol version: turns the action and the value into bytes on the port.
using ActionSender = void (*)(IMidiOutputPort& port, const ControllerAction& action, const ParamValue& value,
                              const SenderContext& context);

// The sender of the kind in that version (1 to 3), null where the kind has none.
ActionSender FindActionSender(ControllerActionType type, uint64_t version);

// Logs the message's bytes at debug level ("f0 7d ..."), then sends it at once.
bool SendDataToPort(IMidiOutputPort& port, const juce::MidiMessage& message);

// The 14-bit data word of a mapped value y with the parameter's RPN scale, unset when
// it has none.
std::optional<int32_t> RpnDataFromMappedValue(double y, double scale);

} // namespace Ondrel::WrapperLib
