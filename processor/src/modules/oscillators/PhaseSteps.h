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
// bit: from a tie's even result on, the same multiple again). So once two
// steps in a row land in one binade (three for a tie), the steps after
// them subtract the same integer from the value's bits (its
// magnitude grows by it on the negative side) while they stay inside:
// a whole run of them is one multiplication. Each run's first two steps,
// a binade's last step, short runs and the steps near zero (where the
// binades hold a few steps each) are taken as they are.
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
            const double y = x - increment;
            const double z = y - increment;
            count -= 2;
            x = z;
            uint64_t by = 0;
            uint64_t bz = 0;
            std::memcpy(&by, &y, sizeof by);
            std::memcpy(&bz, &z, sizeof bz);
            // One sign and exponent; normal and far from the subnormals, finite.
            const uint64_t exponent = (bz >> 52) & 0x7ff;
            if (((by ^ bz) >> 52) != 0 || exponent < 64 || exponent == 0x7ff)
                continue;
            // d = y - z and increment - d are exact (the operands are close):
            // a tie leaves |increment - d| at half the binade's unit.
            const uint64_t unitBits = (exponent - 52) << 52;
            double unit = 0.0;
            std::memcpy(&unit, &unitBits, sizeof unit);
            if (std::fabs(increment - (y - z)) * 2.0 == unit) {
                // z is even (a tie rounds to the even unit), and from an even
                // value every tie's rounding takes the same step to another:
                // the binade's step is the next one's.
                const double w = z - increment;
                --count;
                x = w;
                by = bz;
                std::memcpy(&bz, &w, sizeof bz);
                if (((by ^ bz) >> 52) != 0)
                    continue;
            }
            const bool positive = (bz >> 63) == 0;
            const uint64_t step = positive ? by - bz : bz - by; // in units
            const auto mantissa = static_cast<int64_t>(bz & kMantissa);
            // Steps that leave the value strictly inside: at least one unit
            // above the binade's foot, or at most its top unit.
            const int64_t room = positive ? mantissa - 1 : static_cast<int64_t>(kMantissa) - mantissa;
            if (room <= 0)
                continue;
            // All the steps left where they fit, else as many as fit (counted
            // on the room: a binade's run is short where it ends first).
            uint64_t moved = 0;
            int64_t k = count;
            if (__builtin_mul_overflow(static_cast<uint64_t>(count), step, &moved) || moved > static_cast<uint64_t>(room)) {
                auto left = static_cast<uint64_t>(room);
                for (k = 0; left >= step; ++k)
                    left -= step;
                moved = static_cast<uint64_t>(k) * step;
            }
            bz = positive ? bz - moved : bz + moved;
            std::memcpy(&x, &bz, sizeof x);
            count -= k;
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
