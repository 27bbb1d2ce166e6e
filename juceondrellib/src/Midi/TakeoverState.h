#pragma once

#include <cstdint>

namespace Ondrel::JuceOndrelLib {

// Where a controller and its parameter stood at the controller's last value,
// for the pick-up modes; -1 means unknown.
struct TakeoverState {
    float lastControllerValue = -1.0f;
    float lastParamValue = -1.0f;
    int32_t caughtUp = 0;
};

// Converts controller value v (already mapped into the assignment's range) by
// the takeover mode (never "global": the caller resolves it). ioParamValue
// holds the parameter's value on entry; answers whether it now holds a value to
// apply, and restores it when not. Without a state only the stateless modes apply.
bool ApplyTakeover(TakeoverState* state, int32_t mode, float& ioParamValue, float v);

} // namespace Ondrel::JuceOndrelLib
