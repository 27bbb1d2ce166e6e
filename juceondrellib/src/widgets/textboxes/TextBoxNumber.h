#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The numbers of the dec and hex text boxes: read like std::stoul (leading
// blanks skipped, the longest number prefix, a leading minus wrapping around)
// and limited to 32 bits; written in decimal or as "0x" with lower-case digits.
// A hex box takes "0x..." or digits with a letter a-f as hexadecimal and plain
// digits as decimal.
namespace Ondrel::JuceOndrelLib::TextBoxNumber {

// None when the text does not start with a number (logged at error level in
// "gui"); beyond unsigned long it logs a warning and gives 4294967295. The
// log lines name function as their source operation.
std::optional<uint32_t> Parse(std::string_view text, bool hex, const char* function);

std::string Format(uint32_t value, bool hex);

} // namespace Ondrel::JuceOndrelLib::TextBoxNumber
