#pragma once

// A text as a regular expression (std::regex's default grammar) that matches that text alone: every
// character the grammar reads as an operator is escaped. Every path or name a test puts into a pattern
// goes through it: a temporary folder may lie in a folder whose name holds + ( ) [ ] $ or a dot.

#include <string>
#include <string_view>

namespace OrvexTest {

inline std::string RegexLiteral(const std::string& text)
{
    constexpr std::string_view kOperators = R"(\^$.|?*+()[]{})";
    std::string pattern;
    for (const char character : text) {
        if (kOperators.find(character) != std::string_view::npos)
            pattern += '\\';
        pattern += character;
    }
    return pattern;
}

} // namespace OrvexTest
