#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Ondrel::Processor {

// `count` steps x -= increment of an oscillator's phase, with the bits the
// steps taken one after another give, without waiting on each of them.
//
// Within one binade (one sign and exponent, unit u) a step from a value
// whose result lies strictly inside the binade rounds the increment to the
// same multiple of u every time, unless the increment lies exactly halfway
// between two multiples (a tie, whose rounding follows the value's last
// bit: from an even value on, the multiple that lands on the next even one).
// That multiple follows from the increment's bits and the binade alone, so
// the steps that stay inside subtract the same integer from the value's bits
// (its magnitude grows by it on the negative side): a whole run of them is
// one multiplication, with no step waited on. A binade's last step, a tie's
// first step from an odd value, short runs and the steps near zero (where
// the binades hold a few steps each) are taken as they are.
struct PhaseSteps {
    // Below this many steps the run is not looked for.
    static constexpr int64_t kShortest = 12;
    // Within this many increments of zero, no run is looked for.
    static constexpr double kNear = 16.0;

    // `count` steps x += step of the phase from `x`, in order (the step is
    // the increment, negated for the phase's run down), sixteen at a time.
    template <bool down>
    [[gnu::always_inline]] static double Each(double x, double increment, int64_t count)
    {
        const auto step = [increment](double& v) {
            if constexpr (down)
                v -= increment;
            else
                v += increment;
        };
        if (count <= 0)
            return x;
        // The odd steps first, entering the run of sixteen where they end.
        switch (count & 15) {
        case 15:
            step(x);
            [[fallthrough]];
        case 14:
            step(x);
            [[fallthrough]];
        case 13:
            step(x);
            [[fallthrough]];
        case 12:
            step(x);
            [[fallthrough]];
        case 11:
            step(x);
            [[fallthrough]];
        case 10:
            step(x);
            [[fallthrough]];
        case 9:
            step(x);
            [[fallthrough]];
        case 8:
            step(x);
            [[fallthrough]];
        case 7:
            step(x);
            [[fallthrough]];
        case 6:
            step(x);
            [[fallthrough]];
        case 5:
            step(x);
            [[fallthrough]];
        case 4:
            step(x);
            [[fallthrough]];
        case 3:
            step(x);
            [[fallthrough]];
        case 2:
            step(x);
            [[fallthrough]];
        case 1:
            step(x);
            [[fallthrough]];
        default:
            break;
        }
        for (count &= ~int64_t{15}; count > 0; count -= 16) {
            step(x);
            step(x);
            step(x);
            step(x);
            step(x);
            step(x);
            step(x);
            step(x);
            step(x);
            step(x);
            step(x);
            step(x);
            step(x);
            step(x);
            step(x);
            step(x);
        }
        return x;
    }

    // Short runs inline, as they are; longer ones through Runs (and RunsUp
    // for x += increment).
    [[gnu::always_inline]] static double Down(double x, double increment, int64_t count)
    {
        return count < kShortest ? Each<true>(x, increment, count) : Runs(x, increment, count);
    }

    [[gnu::always_inline]] static double Up(double x, double increment, int64_t count)
    {
        return count < kShortest ? Each<false>(x, increment, count) : RunsUp(x, increment, count);
    }

    static double Runs(double x, double increment, int64_t count)
    {
        constexpr uint64_t kMantissa = (uint64_t{1} << 52) - 1;
        uint64_t bi = 0;
        std::memcpy(&bi, &increment, sizeof bi);
        const auto incrementExponent = static_cast<int64_t>(bi >> 52);
        // A positive normal increment only (else as they are).
        if (incrementExponent == 0 || incrementExponent >= 0x7ff)
            return Each<true>(x, increment, count);
        const uint64_t incrementUnits = (bi & kMantissa) | (uint64_t{1} << 52);
        // Near zero the binades hold few steps each: taken as they are.
        const double near = kNear * increment;
        while (count >= kShortest) {
            if (std::fabs(x) < near) {
                // Four at a time (count is at least kShortest on the way in).
                do {
                    x -= increment;
                    x -= increment;
                    x -= increment;
                    x -= increment;
                    count -= 4;
                } while (count >= 4 && std::fabs(x) < near);
                continue;
            }
            uint64_t bx = 0;
            std::memcpy(&bx, &x, sizeof bx);
            const auto exponent = static_cast<int64_t>((bx >> 52) & 0x7ff);
            // The binade's unit over the increment's (x is far above it, so at least 16).
            const int64_t shift = exponent - incrementExponent;
            int64_t k = 0;
            // Normal, far from the subnormals, finite; the increment's rounding to the unit computable.
            if (exponent >= 64 && exponent != 0x7ff && shift >= 0 && shift < 63) {
                // The increment in the binade's units, to nearest: x - increment, exact, rounds to x less
                // that many units wherever the result stays strictly inside the binade.
                const uint64_t half = (uint64_t{1} << shift) >> 1;
                uint64_t step = (incrementUnits + half) >> shift;
                bool even = true;
                if (half != 0 && (incrementUnits & ((half << 1) - 1)) == half) [[unlikely]] {
                    // A tie rounds to the even result: from an even value, the step that lands on the
                    // next even one, every time; from an odd one, that first step as it is.
                    even = (bx & 1) == 0;
                    step = incrementUnits >> shift;
                    step += step & 1;
                }
                const bool positive = (bx >> 63) == 0;
                const auto mantissa = static_cast<int64_t>(bx & kMantissa);
                // Steps that leave the value strictly inside: at least one unit above the binade's
                // foot, or at most its top unit.
                const int64_t room = positive ? mantissa - 1 : static_cast<int64_t>(kMantissa) - mantissa;
                if (even && room > 0) {
                    uint64_t moved = 0;
                    k = count;
                    if (__builtin_mul_overflow(static_cast<uint64_t>(count), step, &moved)
                        || moved > static_cast<uint64_t>(room)) {
                        k = static_cast<int64_t>(static_cast<uint64_t>(room) / step);
                        moved = static_cast<uint64_t>(k) * step;
                    }
                    bx = positive ? bx - moved : bx + moved;
                    std::memcpy(&x, &bx, sizeof x);
                    count -= k;
                }
            }
            // All taken (most runs): no step out of the binade.
            if (count == 0)
                return x;
            // The step out of the binade (or one no run takes) as it is.
            x -= increment;
            --count;
        }
        return Each<true>(x, increment, count);
    }

    // `count` steps x += increment the same way: rounding to nearest is
    // symmetric, so x + i is -((-x) - i), but for an exact zero, which the
    // sum gives as +0 (an increment above 0 is assumed).
    static double RunsUp(double x, double increment, int64_t count)
    {
        const double y = -Runs(-x, increment, count);
        return y == 0.0 ? 0.0 : y;
    }
};

} // namespace Ondrel::Processor
