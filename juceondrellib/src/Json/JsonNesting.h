#pragma once

#include <cstddef>
#include <limits>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

// Checks of a JSON text from outside, each one linear pass before a parser sees it. Strings are
// skipped in double or single quotes, as JUCE's parser reads both.

// Whether no more than maxDepth arrays and objects are open at once.
bool JsonNestingWithin(std::string_view text, size_t maxDepth);

// The most digits in a row a double holds. JUCE's parser reads the digits of a number into a
// 64-bit integer, which a longer run overflows.
inline constexpr size_t kMaxJsonDigitRun = std::numeric_limits<double>::max_digits10;

// The most digits an exponent may have after its leading zeros: the parser reads it into an int.
inline constexpr size_t kMaxJsonExponentDigits = 9;

// Whether no run of digits outside strings is longer than maxDigits, and no exponent longer
// than kMaxJsonExponentDigits.
bool JsonDigitRunsWithin(std::string_view text, size_t maxDigits = kMaxJsonDigitRun);

} // namespace Ondrel::JuceOndrelLib
