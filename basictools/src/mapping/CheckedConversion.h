#pragma once

// Float-to-integer conversion for values that come from outside (host calls,
// saved states, presets): a plain cast of a value beyond the integer's range
// is undefined behaviour, so the value is clamped first and converted after.
// Header only: the engine library uses it without linking these tools.

#include <type_traits>

namespace Ondrel {

// value truncated toward zero and kept within lowest .. highest; NaN gives
// `ifNaN`. Both bounds must be representable in Int.
template <typename Int, typename Float>
constexpr Int ClampedToInt(Float value, Int lowest, Int highest, Int ifNaN) noexcept
{
    static_assert(std::is_integral_v<Int> && std::is_floating_point_v<Float>);
    if (value != value) // NaN
        return ifNaN;
    // Compared in the float's own type: any value strictly inside the bounds
    // truncates to an integer within them, even where a bound rounds up when
    // converted (the largest 64-bit integer becomes 2^63).
    if (!(value < static_cast<Float>(highest)))
        return highest;
    if (!(value > static_cast<Float>(lowest)))
        return lowest;
    return static_cast<Int>(value);
}

template <typename Int, typename Float>
constexpr Int ClampedToInt(Float value, Int lowest, Int highest) noexcept
{
    return ClampedToInt<Int, Float>(value, lowest, highest, lowest);
}

// A normalised value from outside: NaN gives `ifNaN`, the rest is kept in 0..1.
template <typename Float>
constexpr Float ClampedNormalised(Float value, Float ifNaN = Float(0)) noexcept
{
    static_assert(std::is_floating_point_v<Float>);
    if (value != value) // NaN
        return ifNaN;
    return value < Float(0) ? Float(0) : (value > Float(1) ? Float(1) : value);
}

} // namespace Ondrel
