#pragma once

#include <algorithm>
#include <cstdint>

// The tempo division a synchronised rate or time knob selects, and back. The knob's range is cut in
// 16 steps: a beat over 8 to a beat over 2, one beat, then 2 to 9 beats (the last step and the end
// of the range 9). A division n > 0 is n beats, n < 0 a beat over -n.
namespace Ondrel::Processor::TempoDivisions {

constexpr float kStep = 0.0625f;

constexpr int64_t OfKnob(float x)
{
    if (!(x >= 0.0f))
        return -8;
    const auto step = static_cast<int64_t>(std::min(x, 1.0f) / kStep); // 0..16
    if (step < 7)
        return step - 8; // -8 .. -2
    if (step < 8)
        return 1;
    return std::min<int64_t>(step - 6, 9); // 2 .. 9
}

// The middle of the knob's step that selects `division`, or a negative value for no division.
constexpr float KnobOf(int64_t division)
{
    int64_t step = -1;
    if (division >= -8 && division <= -2)
        step = division + 8;
    else if (division == 1)
        step = 7;
    else if (division >= 2 && division <= 9)
        step = division + 6;
    return step < 0 ? -1.0f : (static_cast<float>(step) + 0.5f) * kStep;
}

} // namespace Ondrel::Processor::TempoDivisions
