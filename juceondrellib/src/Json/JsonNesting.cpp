#include "Json/JsonNesting.h"

namespace Ondrel::JuceOndrelLib {

namespace {

// Calls onOutside for each character outside strings, in double or single quotes (JUCE's parser
// takes either, each closed by its own); stops when it returns false. False then.
template <typename Visit>
bool ForEachOutsideStrings(std::string_view text, Visit onOutside)
{
    char quote = 0; // the quote that opened the string being read; 0 outside strings
    bool escaped = false;
    for (const char c : text) {
        if (quote != 0) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '"' || c == '\'')
            quote = c;
        else if (!onOutside(c))
            return false;
    }
    return true;
}

} // namespace

bool JsonNestingWithin(std::string_view text, size_t maxDepth)
{
    size_t depth = 0;
    return ForEachOutsideStrings(text, [&](char c) {
        if (c == '[' || c == '{')
            return ++depth <= maxDepth;
        if ((c == ']' || c == '}') && depth > 0)
            --depth; // unbalanced text is the parser's to refuse
        return true;
    });
}

bool JsonDigitRunsWithin(std::string_view text, size_t maxDigits)
{
    size_t digits = 0;
    // An exponent's digits: 0 outside one, 1 after its 'e' (a sign may follow), 2 in its digits.
    int exponent = 0;
    size_t exponentDigits = 0; // its digits after leading zeros, which the parser skips
    return ForEachOutsideStrings(text, [&](char c) {
        const bool digit = c >= '0' && c <= '9';
        if (exponent == 1 && (c == '+' || c == '-')) {
            exponent = 2;
            return true;
        }
        if (exponent != 0 && digit) {
            exponent = 2;
            exponentDigits += exponentDigits > 0 || c != '0' ? 1 : 0;
            return exponentDigits <= kMaxJsonExponentDigits;
        }
        exponent = c == 'e' || c == 'E' ? 1 : 0;
        exponentDigits = 0;
        digits = digit ? digits + 1 : 0;
        return digits <= maxDigits;
    });
}

} // namespace Ondrel::JuceOndrelLib
