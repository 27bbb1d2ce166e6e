#pragma once

#include <string>

namespace stlutils {

// A value as display text with a fixed number of decimals ("%.*f"). A
// negative precision picks the decimals from the magnitude (below 0.0005: 2,
// below 1: 3, below 10: 2, below 100: 1, else 0). The value is rounded to
// the decimals first so that a tiny negative value never reads "-0.00".
std::string float_to_string(float value, int precision);

} // namespace stlutils
