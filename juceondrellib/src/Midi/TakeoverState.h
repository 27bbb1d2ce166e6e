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

// The neutral value of a relative controller: it moves nothing.
inline constexpr float kRelativeCentre = 64.0f / 127.0f;

// Where a relative assignment moves its parameter from current: by the
// controller's offset from the centre times the range, kept in the range. The
// normalised value of a legacy relative encoder (takeover mode 3) is scaled into
// the range and converted first, so that its increments of 1 move by 1/127.
// Both the message thread and the audio thread use it (no state, no allocation).
float MoveByRelativeController(float current, float normalised, float minimum, float maximum, int32_t mode);

} // namespace Ondrel::JuceOndrelLib
