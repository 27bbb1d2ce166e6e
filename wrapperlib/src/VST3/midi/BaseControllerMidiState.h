#pragma once

#include "Midi/MidiRPN.h"
#include "VST3/controller/BaseController.h"

#include <cstdint>
#include <string>

namespace Ondrel::WrapperLib {

// The controller's MIDI side: the RPN/NRPN assembler and what the start-up
// learnt about the host. Message thread.
struct BaseController::ControllerMidiState {
    JuceOndrelLib::MidiRPN mRpn;
    int32_t mGlobalInputMidiChannel = 0;
    int32_t mHostKind = 0;
    bool mForwardEngineMidiOutput = true;
    std::string mChosenControllerName;
};

} // namespace Ondrel::WrapperLib
