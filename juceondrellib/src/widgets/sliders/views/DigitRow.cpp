/*
 * Turns a number or a text into a fixed-width row of strip frames. FromValue() rounds the number,
 * removes the point from its text and remembers where it sat, while FromText() takes the
 * characters as they are. Both end in Build(), which maps characters to frames and pads the row on
 * the left.
 */
#include "widgets/sliders/views/DigitRow.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

// The first n characters of text (none for n <= 0); never longer than text.
std::string Cut(const std::string& text, long long n)
{
    return n <= 0 ? std::string() : text.substr(0, static_cast<std::size_t>(std::min<long long>(n, static_cast<long long>(text.size()))));
}

} // namespace

DigitRow DigitRow::FromText(const std::string& text, const Settings& settings)
{
    DigitRow row;
    row.mText = text;
    row.Build(text == "0", settings);
    return row;
}

// For 3.14159 with 3 signed digits, w0 is 2, u is 1 and t is 1: y is 3.1, the text is cut to "31"
// and the point position is 3 - 1 = 2.
DigitRow DigitRow::FromValue(double x, const Settings& settings)
{
    const auto n = static_cast<long long>(settings.digits);
    const long long w0 = settings.signedDigits ? n - 1 : n;
    if (!settings.signedDigits)
        x = std::fabs(x);
    DigitRow row;
    const std::string t1 = std::to_string(x);
    const std::size_t p = t1.find('.');
    bool point = p != std::string::npos && static_cast<long long>(p) < n;
    // Counts the characters before the point, without the minus sign.
    const long long u = (p == std::string::npos ? 1 : static_cast<long long>(p)) - (x < 0.0 ? 1 : 0);
    const long long t = settings.floatPrecision > 0 ? settings.floatPrecision : w0 - u;
    const double scale = std::pow(10.0, static_cast<int>(t));
    const double y = std::round(x * scale) / scale;
    std::string s = std::to_string(y);
    if (point && p < s.size())
        s.erase(p, 1);
    if (y < 0.0)
        s = Cut(s, u + t + 1);
    else if (y > 0.0)
        s = Cut(s, u + t);
    else
        s = std::string(static_cast<std::size_t>(std::max<long long>(0, u + t)), '0');
    if (w0 > u) {
        row.mPointPosition = n - t;
    } else {
        row.mPointPosition = 0;
        point = false;
    }
    row.mPoint = point;
    row.mText = s;
    // Tests x, not the rounded y, so a tiny value that rounds to zero shows zeros instead of the
    // lone minus sign.
    row.Build(x == 0.0, settings);
    return row;
}

void DigitRow::Build(bool zero, const Settings& settings)
{
    const std::size_t n = settings.digits;
    if (mText.empty() || n == 0) {
        mFrames.clear();
        mPoint = false;
        return;
    }
    if (zero && settings.zeroWithMinusSign) {
        mFrames.assign(n, kBlankFrame);
        mFrames[n / 2] = kMinusFrame;
        mPoint = false;
        return;
    }
    // Cannot wrap below zero, since n == 0 has already returned.
    const std::size_t w0 = settings.signedDigits ? n - 1 : n;
    const bool negative = settings.signedDigits && mText.front() == '-';
    const std::size_t first = negative ? 1 : 0;
    for (std::size_t i = first; i < mText.size() && mFrames.size() < w0; ++i)
        mFrames.push_back(static_cast<int>(static_cast<unsigned char>(mText[i])) - 47);
    // The sign goes in before the padding, so it stands directly left of the digits: "-5" in 3
    // positions gives frames 12, 11, 6.
    if (negative)
        mFrames.insert(mFrames.begin(), kMinusFrame);
    while (mFrames.size() < n)
        mFrames.insert(mFrames.begin(), kBlankFrame);
}

} // namespace Ondrel::JuceOndrelLib
