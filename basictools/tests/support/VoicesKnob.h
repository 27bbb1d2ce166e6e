#pragma once

#include <cstdint>

// The value of the engine's voices parameter (0 to 1 over its ten steps: 1 to 8, 16 and 32 voices)
// that sets `voices` voices, as a benchmark sets the count it measures; counts between the steps
// take the step below.
inline double VoicesKnob(int64_t voices)
{
    if (voices >= 32)
        return 1.0;
    if (voices >= 16)
        return 8.0 / 9.0;
    return static_cast<double>(voices < 1 ? 0 : voices - 1) / 9.0;
}
