#pragma once

#include <cstdint>
#include <string>

namespace Ondrel::JuceOndrelLib::RowText {

// Readers of one column of a row handler's texts; a NULL column is the empty
// text, 0 or false.

// Assigns in place, so a string's capacity is reused row after row.
inline void Assign(std::string& target, const char* text)
{
    if (text != nullptr)
        target.assign(text);
    else
        target.clear();
}

inline std::string Text(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

// Optional blanks and a sign, then the leading digits; no digit gives 0.
int64_t Integer(const char* text);

inline int Int(const char* text)
{
    return static_cast<int>(Integer(text));
}

// True exactly for the text "1".
inline bool Flag(const char* text)
{
    return text != nullptr && text[0] == '1' && text[1] == '\0';
}

} // namespace Ondrel::JuceOndrelLib::RowText
