/*
 * Eases a parameter towards a controller that stands elsewhere. ApplyTakeover first settles the
 * legacy relative mode and a missing state, then lets a caught controller write straight through,
 * and otherwise applies the hook or scale rules. Apply and Record store the last controller and
 * parameter values that the next call compares against. MoveByRelativeController keeps no state.
 */
#include "Midi/TakeoverState.h"

#include "Midi/MidiAssignmentConfig.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {
namespace {

// A controller this close to its parameter has caught it.
constexpr float kCatchDistance = 1.0f / 128.0f;
constexpr float kSmallestScaleStep = 1.0f / 64.0f;

// Values 1 to 63 step up from the centre and 65 to 127 step down: 1 gives 65/127, 65 gives 63/127,
// while 0 and 64 both give the neutral 64/127.
float LegacyRelativeValue(float v)
{
    const int c = std::clamp(static_cast<int>(std::trunc(v * 128.0f)), 0, 127);
    if (c <= 63)
        return static_cast<float>(c + 64) / 127.0f;
    if (c == 64)
        return 64.0f / 127.0f;
    return static_cast<float>(128 - c) / 127.0f;
}

bool Apply(TakeoverState& state, float& ioParamValue, float v)
{
    ioParamValue = v;
    state.lastParamValue = v;
    state.lastControllerValue = v;
    return true;
}

bool Record(TakeoverState& state, float& ioParamValue, float current, float v)
{
    state.lastParamValue = current;
    state.lastControllerValue = v;
    ioParamValue = current;
    return false;
}

} // namespace

float MoveByRelativeController(float current, float normalised, float minimum, float maximum, int32_t mode)
{
    const float range = maximum - minimum;
    const float step = mode == kTakeoverLegacyRelative ? LegacyRelativeValue(minimum + normalised * range) : normalised;
    // A range stored inverted (maximum below minimum) still bounds the value.
    return std::clamp(current + (step - kRelativeCentre) * range, std::min(minimum, maximum),
                      std::max(minimum, maximum));
}

bool ApplyTakeover(TakeoverState* state, int32_t mode, float& ioParamValue, float v)
{
    if (mode == kTakeoverLegacyRelative) {
        ioParamValue = LegacyRelativeValue(v);
        return true;
    }
    const float current = ioParamValue;
    if (state == nullptr) {
        if (mode == kTakeoverHook || mode == kTakeoverScale)
            return false;
        ioParamValue = v;
        return true;
    }
    TakeoverState& s = *state;
    if (s.caughtUp == 1 && current != s.lastParamValue)
        s = TakeoverState{}; // something else moved the parameter: catch it again
    if ((mode != kTakeoverHook && mode != kTakeoverScale) || s.caughtUp == 1)
        return Apply(s, ioParamValue, v);

    if (std::fabs(v - current) <= kCatchDistance) {
        s.caughtUp = 1;
        return Apply(s, ioParamValue, v);
    }
    // A repeated value shows no direction, and would make d zero below.
    if (v == s.lastControllerValue)
        return Record(s, ioParamValue, current, v);
    if (mode == kTakeoverHook) {
        // A positive product puts both controller values on the same side of the parameter: with
        // current 0.5, going from 0.3 to 0.4 gives 0.02 and waits, from 0.4 to 0.6 gives -0.01 and
        // catches.
        if (s.lastControllerValue < 0.0f || (s.lastControllerValue - current) * (v - current) > 0.0f)
            return Record(s, ioParamValue, current, v);
        s.caughtUp = 1;
        return Apply(s, ioParamValue, v);
    }
    if (s.lastControllerValue < 0.0f)
        return Record(s, ioParamValue, current, v);
    const float d = v - s.lastControllerValue;
    const float room = d > 0.0f ? 1.0f - current : current;
    const float controllerRoom = d > 0.0f ? 1.0f - v : v;
    // A controller at its end takes the parameter to that end: the scaled steps alone only near it.
    if (controllerRoom == 0.0f) {
        s.caughtUp = 1;
        return Apply(s, ioParamValue, v);
    }
    // With current 0.5, a move from 0.1 to 0.2 has room 0.5 against 0.8, so the step is 0.8 * 0.1
    // * 0.5 / 0.8 = 0.05.
    const float step = room > controllerRoom
                           ? std::copysign(std::max(room * std::fabs(d) / controllerRoom, kSmallestScaleStep), d)
                           : 0.8f * d * room / controllerRoom;
    const float moved = std::clamp(current + step, 0.0f, 1.0f);
    ioParamValue = moved;
    // Positive while the parameter has not yet met the controller; otherwise it takes v and counts
    // as caught.
    if ((v - moved) * (v - current) > 0.0f) {
        s.lastParamValue = moved;
        s.lastControllerValue = v;
        return true;
    }
    s.caughtUp = 1;
    return Apply(s, ioParamValue, v);
}

} // namespace Ondrel::JuceOndrelLib
