/*
 * Formats a widget's number text for display. A two-scale unit has its number parsed, its scale
 * picked by size and its decimals taken from the unit; other units are simply appended.
 */
#include "GUI/UnitValueText.h"

#include <cstdio>
#include <cstdlib>

namespace Ondrel::WrapperLib {
namespace {

// The digit at pos, or fallback when the unit has none there.
int DigitAt(std::string_view unit, size_t pos, int fallback)
{
    if (pos >= unit.size() || unit[pos] < '0' || unit[pos] > '9')
        return fallback;
    return unit[pos] - '0';
}

// The decimals of a two-scale unit whose "prec" suffix starts at precPos.
void ReadPrecisions(std::string_view unit, size_t precPos, int& first, int& second)
{
    // For "s-ms-prec-3-1" precPos is 5: the digit at 10 sets first to 3 and the one at 12 sets
    // second to 1. Each place holds one digit; without the second dash, second keeps its default.
    if (unit.size() >= precPos + 6 && unit.substr(precPos, 4) == "prec" && unit[precPos + 4] == '-') {
        first = DigitAt(unit, precPos + 5, first);
        if (unit.size() >= precPos + 8 && unit[precPos + 6] == '-')
            second = DigitAt(unit, precPos + 7, second);
    }
}

bool ReadNumber(const std::string& text, double& number)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // Parsing stops at the first character that does not fit, so "12.5 x" yields 12.5; end stays
    // at begin only when no number leads the text.
    number = std::strtod(begin, &end);
    return end != begin;
}

std::string Fixed(double number, int decimals, const char* suffix)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f%s", decimals, number, suffix);
    return buffer;
}

} // namespace

std::string FormatUnitValueText(std::string_view unit, const std::string& widgetText)
{
    if (unit.empty())
        return widgetText;
    const bool seconds = unit.substr(0, 4) == "s-ms";
    const bool milliseconds = unit.substr(0, 4) == "ms-s";
    if (seconds || milliseconds) {
        double number = 0.0;
        if (!ReadNumber(widgetText, number))
            return widgetText;
        int secondDecimals = 2;
        int msDecimals = 0;
        // The first precision belongs to seconds under both "s-ms" and "ms-s".
        ReadPrecisions(unit, 5, secondDecimals, msDecimals);
        const double inSeconds = seconds ? number : number * 0.001;
        // "1500" under "ms-s" becomes "1.50 s" and "0.25" under "s-ms" becomes "250 ms"; negative
        // numbers stay in milliseconds.
        if (inSeconds >= 1.0)
            return Fixed(inSeconds, secondDecimals, " s");
        return Fixed(seconds ? number * 1000.0 : number, msDecimals, " ms");
    }
    if (unit.size() >= 6 && unit.substr(0, 6) == "Hz-kHz") {
        double number = 0.0;
        if (!ReadNumber(widgetText, number))
            return widgetText;
        int hzDecimals = 1;
        int khzDecimals = 2;
        ReadPrecisions(unit, 7, hzDecimals, khzDecimals);
        if (number >= 1000.0)
            return Fixed(number * 0.001, khzDecimals, " kHz");
        return Fixed(number, hzDecimals, " Hz");
    }
    std::string text = widgetText;
    text += ' ';
    text += unit;
    return text;
}

} // namespace Ondrel::WrapperLib
