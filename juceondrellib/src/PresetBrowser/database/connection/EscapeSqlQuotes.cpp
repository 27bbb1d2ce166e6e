/*
 * Copies a text byte by byte, writing each single quote twice: it's becomes it''s, with no
 * enclosing quotes added.
 */
#include "EscapeSqlQuotes.h"

namespace Ondrel::JuceOndrelLib {

std::string EscapeSqlQuotes(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size() + 4);
    for (const char c : text) {
        escaped += c;
        if (c == '\'')
            escaped += '\'';
    }
    return escaped;
}

} // namespace Ondrel::JuceOndrelLib
