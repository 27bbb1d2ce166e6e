/*
 * Turns version texts into numbers, so that versions compare field by field and not as text.
 * ParseVersionString yields a major and minor pair, while the two comparisons go through
 * ThreeNumbers and log nothing.
 */
#include "PresetVersionText.h"

#include <array>
#include <cctype>
#include <string_view>

#include "log/CLog.h"
#include "text/StringUtils.h"

namespace Ondrel {
namespace {

// A decimal integer from the first character: an optional minus, then digits.
int LeadingInteger(std::string_view text)
{
    size_t position = 0;
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        position = 1;
    long long value = 0;
    for (; position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])); ++position)
        if (value < 1000000000LL)
            value = value * 10 + (text[position] - '0');
    return static_cast<int>(negative ? -value : value);
}

std::array<int, 3> ThreeNumbers(const std::string& text)
{
    // Starts as zeros, so "2.5" gives {2, 5, 0} and equals "2.5.0".
    std::array<int, 3> numbers{};
    std::string_view rest(text);
    for (int& number : numbers) {
        const size_t dot = rest.find('.');
        number = StringUtils::ToIntLikeAtoi(rest.substr(0, dot));
        if (dot == std::string_view::npos)
            break;
        // The dot goes too, or the next round would find it again at position 0.
        rest.remove_prefix(dot + 1);
    }
    return numbers;
}

} // namespace

std::pair<int, int> ParseVersionString(const std::string& text)
{
    // A text without a dot leaves before the log call; "0.0" gives the same pair but is logged.
    const size_t dot = text.find('.');
    if (dot == std::string::npos)
        return {0, 0};
    const std::string_view whole(text);
    const std::pair<int, int> version{LeadingInteger(whole.substr(0, dot)), LeadingInteger(whole.substr(dot + 1))};
    if (version.first == 0 && version.second == 0)
        CSingleton<CLog>::GetInstance()->LogArgs("preset", CLog::kWarning, "Invalid version string : ", text);
    return version;
}

bool IsVersionLess(const std::string& version, const std::string& threshold)
{
    // Arrays compare from the first number on: 2.10.0 is not below 2.9.0, because 10 is greater
    // than 9.
    return ThreeNumbers(version) < ThreeNumbers(threshold);
}

bool IsVersionLessOrEqual(const std::string& version, const std::string& threshold)
{
    return ThreeNumbers(version) <= ThreeNumbers(threshold);
}

} // namespace Ondrel
