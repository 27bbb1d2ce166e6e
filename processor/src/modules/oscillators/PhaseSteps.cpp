#include "modules/oscillators/PhaseSteps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Ondrel::Processor {

namespace {

// The fewest steps taken at once: fewer cost less one by one.
constexpr int64_t kShortestStretch = 12;
// Steps taken one by one where a binade holds fewer.
constexpr int64_t kShortRun = 8;

uint64_t BitsOf(double x)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

double FromBits(uint64_t bits)
{
    double x = 0.0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

} // namespace

// While x stays in the binade [b, 2b) (or (-2b, -b]), each step rounds to
// the binade's unit u, and x is a multiple of u: every step then subtracts
// the same multiple r of u nearest the increment (unless the increment lies
// exactly halfway between two, a tie rounded to even), so k steps are
// x - k r. That product and difference are multiples of u below 2b: exact.
// The stretch ends a unit short of the binade's end, so that no step's
// exact result leaves it before rounding.
double PhaseSteps::Down(double x, double increment, int64_t count, double steps)
{
    while (count >= kShortestStretch) {
        const uint64_t exponent = (BitsOf(x) >> 52) & 0x7ff;
        // Zero, subnormal or tiny binades, huge ones, infinities and NaN: one by one.
        if (exponent <= 52 || exponent >= 0x7fe || !(increment > 0.0))
            break;
        const double base = FromBits(exponent << 52);
        const double unit = FromBits((exponent - 52) << 52);
        const double room = x > 0.0 ? (x - base) - unit : (x + 2.0 * base) - unit;
        const double rounded = x - (x - increment);
        const double reach = std::min(room * steps, static_cast<double>(count)) - 2.0;
        const int64_t k = reach > 0.0 ? static_cast<int64_t>(reach) : 0;
        const double span = static_cast<double>(k) * rounded;
        if (k >= kShortestStretch && span <= room && std::fabs(rounded - increment) != 0.5 * unit) {
            x -= span;
            count -= k;
            continue;
        }
        // A short binade (or a tie): its steps and a few past it one by one.
        const int64_t n = std::min(count, k + kShortRun);
        x = Plain(x, increment, n);
        count -= n;
    }
    return Plain(x, increment, count);
}

} // namespace Ondrel::Processor
