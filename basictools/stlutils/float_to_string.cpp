/*
 * Formats a float by choosing the decimals, rounding in double and then printing the rounded
 * value.
 */
#include "stlutils/float_to_string.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace stlutils {
namespace {

// Precisions come from content files: more decimals than a float holds only
// make long texts.
constexpr int kMaxDecimals = 9;

// The choice uses the value before rounding, so 9.999 gets two decimals and reads "10.00". NaN
// fails every comparison and gets 0.
int AutomaticDecimals(double magnitude)
{
    if (magnitude < 0.0005)
        return 2;
    if (magnitude < 1.0)
        return 3;
    if (magnitude < 10.0)
        return 2;
    if (magnitude < 100.0)
        return 1;
    return 0;
}

} // namespace

std::string float_to_string(float value, int precision)
{
    double x = value;
    const int decimals = precision < 0 ? AutomaticDecimals(std::fabs(x)) : std::min(precision, kMaxDecimals);
    if (std::isfinite(x)) {
        const double scale = std::pow(10.0, decimals);
        const double rounded = std::round(x * scale) / scale;
        if (std::isfinite(rounded))
            x = rounded;
        // For -0.001 with two decimals, rounding gives -0.0, which compares equal to zero.
        if (x == 0.0)
            x = 0.0; // drops the sign of a negative zero
    }
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%.*f", decimals, x);
    if (length < 0)
        return {};
    // snprintf returns the full length without the terminator, so only a length below the array's
    // size means nothing was cut off.
    if (static_cast<size_t>(length) < sizeof text)
        return std::string(text, static_cast<size_t>(length));
    std::string wide(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(wide.data(), wide.size(), "%.*f", decimals, x);
    wide.resize(static_cast<size_t>(length));
    return wide;
}

} // namespace stlutils
