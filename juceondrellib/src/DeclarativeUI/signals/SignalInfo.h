#pragma once

#include "SignalValue.h"

#include <cstdint>
#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// One named signal or slot. `type` always names the signature of what `value`
// holds: in Signals the address of the boost::signals2::signal, in Slots the
// std::function.
struct SignalInfo {
    std::string name;
    int32_t type = 0;
    SignalValue value;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
