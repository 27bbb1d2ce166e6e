#include "widgets/textboxes/TextBoxNumber.h"

#include "log/CLog.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib::TextBoxNumber {

namespace {

constexpr unsigned long kMax = 4294967295ul;

// A hex box reads "0x..." and digit runs holding a letter a-f as hexadecimal,
// plain digits as decimal ("255" is 0xff, "1F" and "0x1F" are 0x1f).
int HexBoxBase(const std::string& text)
{
    std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string::npos)
        return 10;
    if (text[i] == '-' || text[i] == '+')
        ++i;
    if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0)
        return 16;
    for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return 16;
    return 10;
}

} // namespace

std::optional<uint32_t> Parse(std::string_view text, bool hex, const char* function)
{
    const std::string whole(text);
    CLog& log = *CSingleton<CLog>::GetInstance();
    try {
        return static_cast<uint32_t>(std::min(std::stoul(whole, nullptr, hex ? HexBoxBase(whole) : 10), kMax));
    } catch (const std::invalid_argument&) {
        log.LogArgs("gui", CLog::kError, LogDetail::SourceTag{__FILE__, __LINE__, function},
                    "the text entered in textbox is non ", hex ? "hexa" : "", "decimal : ", whole);
        return std::nullopt;
    } catch (const std::out_of_range&) {
        log.LogArgs("gui", CLog::kWarning, LogDetail::SourceTag{__FILE__, __LINE__, function},
                    "the integer entered in textbox is too big : ", whole, ".");
        return static_cast<uint32_t>(kMax);
    }
}

std::string Format(uint32_t value, bool hex)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, hex ? 16 : 10).ptr;
    return (hex ? "0x" : "") + std::string(digits, end);
}

} // namespace Ondrel::JuceOndrelLib::TextBoxNumber
