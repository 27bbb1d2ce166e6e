#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib {

// The text with every single quote doubled: the SQL literal form of a text.
// Statements of this program bind their values instead; this stays for texts
// that must be shown or compared in that form.
std::string EscapeSqlQuotes(const std::string& text);

} // namespace Ondrel::JuceOndrelLib
