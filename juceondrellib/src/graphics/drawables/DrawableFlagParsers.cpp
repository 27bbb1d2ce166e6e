/*
 * Turns short attribute texts into bit flags. Both parsers first try the text as a number, and
 * only when no digits were read do they go through it letter by letter, ignoring case. Text that
 * fits neither form ends in Fail, which throws with the drawable's name and the offending text in
 * the message.
 */
#include "DrawableFlagParsers.h"

#include "log/CException.h"

#include <cctype>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib {
namespace {

// The number at the start of the text as strtol reads it with base 0, and
// whether it used up any character.
struct LeadingNumber {
    long value = 0;
    bool found = false;
};

LeadingNumber ReadLeadingNumber(const std::string& text)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 0);
    // Text after the number is ignored, so "12px" reads as 12; "lt" leaves end at the start, which
    // marks it as letters.
    return {value, end != text.c_str()};
}

std::string Tail(const std::string& drawableName, const std::string& text)
{
    return drawableName + ": \"" + text + "\".";
}

[[noreturn]] void Fail(const std::string& message, const char* function, int line)
{
    throw Ondrel::CException(message, function, line);
}

} // namespace

int GetJustificationFromAttribute(const std::string& text, const std::string& drawableName)
{
    constexpr const char* kFunction = "GetJustificationFromAttribute";
    const LeadingNumber number = ReadLeadingNumber(text);
    if (number.value != 0)
        return static_cast<int>(number.value);
    // A written zero means no flags at all. Without the found test it would look like text that
    // has no number and be rejected as an unknown letter.
    if (number.found)
        return 0;
    if (text.empty() || text.size() > 2)
        Fail("Bad justification type for drawable " + Tail(drawableName, text), kFunction, __LINE__);

    int flags = 0;
    int horizontal = 0;
    int vertical = 0;
    for (const char raw : text) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative char
        // values. The raw letter is kept for the error message.
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(raw)));
        switch (c) {
        case 'l': flags |= 1; ++horizontal; break;
        case 'r': flags |= 2; ++horizontal; break;
        case 'j': flags |= 64; ++horizontal; break;
        case 't': flags |= 8; ++vertical; break;
        case 'b': flags |= 16; ++vertical; break;
        // Sets no bit and counts for neither direction, so "cl" gives 1 | 32 = 33, the same as "l"
        // alone.
        case 'c': break;
        default:
            Fail(std::string("Unknown justification flag '") + raw + "' for drawable " + Tail(drawableName, text),
                 kFunction, __LINE__);
        }
    }
    // The counters catch repeats that the bits would hide: "ll" leaves flags at 1 but horizontal
    // at 2.
    if (horizontal > 1)
        Fail("2 horizontal flags in justification type for drawable " + Tail(drawableName, text), kFunction,
             __LINE__);
    if (vertical > 1)
        Fail("2 vertical flags in justification type for drawable " + Tail(drawableName, text), kFunction, __LINE__);
    if (horizontal == 0)
        flags |= 4;
    if (vertical == 0)
        flags |= 32;
    return flags;
}

unsigned GetSidesFromAttribute(const std::string& text, const std::string& drawableName, int maximumLetters)
{
    constexpr const char* kFunction = "GetSidesFromAttribute";
    const LeadingNumber number = ReadLeadingNumber(text);
    // The number is a switch here and not a mask: "1" gives 15, while "3" gives 0.
    if (number.value != 0)
        return number.value == 1 ? 15u : 0u;
    if (number.found)
        return 0;
    if (text.empty() || static_cast<int>(text.size()) > maximumLetters)
        Fail("Bad corner flag for drawable " + Tail(drawableName, text), kFunction, __LINE__);

    unsigned sides = 0;
    // Repeats are harmless because bits are only added: "tl" gives 1 | 4 = 5, and "tt" stays 1.
    for (const char raw : text) {
        switch (std::tolower(static_cast<unsigned char>(raw))) {
        case 't': sides |= 1; break;
        case 'b': sides |= 2; break;
        case 'l': sides |= 4; break;
        case 'r': sides |= 8; break;
        case 'a': sides = 15; break;
        default:
            Fail(std::string("Unknown Corner flag '") + raw + "' for drawable " + Tail(drawableName, text), kFunction,
                 __LINE__);
        }
    }
    return sides;
}

} // namespace Ondrel::JuceOndrelLib
