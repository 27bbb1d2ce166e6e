/*
 * Helpers that replace, split, trim, compare and convert text, keeping no state between calls.
 * ReplaceAllInPlace edits its argument, while SplitToViews and Split append to the caller's vector
 * without clearing it. SplitToViews hands out views into its input, so that text must outlive
 * them. Of the two functions that put numbers in place of names, ReplaceNumericVariables matches
 * the characters wherever they occur and SubstituteConstantValues matches whole identifiers only.
 */
#include "StringUtils.h"

#include "log/CLog.h"

#include <utf8.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <random>
#include <sstream>

namespace StringUtils {

namespace {

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Case folding on signed bytes: bytes from 0x80 up sort before all ASCII.
signed char Folded(char c)
{
    if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
    return static_cast<signed char>(c);
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The run of digits starting at position start, as a 64-bit number; false when it does not fit.
bool ParseDigitRun(std::string_view text, size_t start, long long& value)
{
    size_t end = start;
    while (end < text.size() && IsAsciiDigit(text[end]))
        ++end;
    // On overflow from_chars leaves value untouched, so the caller has to supply a substitute.
    const auto result = std::from_chars(text.data() + start, text.data() + end, value);
    return result.ec == std::errc();
}

void LogOutOfRange()
{
    CSingleton<CLog>::GetInstance()->LogArgs("common", CLog::kError,
                                             "Conversion from string to Long Long Int reached out of range.");
}

} // namespace

bool ReplaceAllInPlace(std::string& text, std::string_view pattern, std::string_view replacement)
{
    // An empty pattern matches at every position, and the loop below would never end.
    if (pattern.empty())
        return false;
    bool replaced = false;
    size_t position = 0;
    while ((position = text.find(pattern, position)) != std::string::npos) {
        text.replace(position, pattern.size(), replacement);
        // Skips the inserted text, so a replacement containing the pattern is not replaced again:
        // "a" to "aa" turns "aba" into "aabaa" and stops.
        position += replacement.size();
        replaced = true;
    }
    return replaced;
}

std::string ReplaceAll(std::string input, std::string_view pattern, std::string_view replacement, bool& replaced)
{
    replaced = ReplaceAllInPlace(input, pattern, replacement);
    return input;
}

std::string ReplaceAll(std::string input, std::string_view pattern, std::string_view replacement)
{
    ReplaceAllInPlace(input, pattern, replacement);
    return input;
}

void SplitToViews(std::string_view input, std::vector<std::string_view>& out, std::string_view separators,
                  bool wholeSeparator, size_t maxPieces)
{
    size_t produced = 0;
    // Here each character of separators splits on its own and runs of them count as one, so no
    // piece is empty: ",a,,b," with "," gives "a" and "b".
    if (!wholeSeparator) {
        size_t position = 0;
        while (produced < maxPieces) {
            const size_t start = input.find_first_not_of(separators, position);
            if (start == std::string_view::npos)
                return;
            size_t end = input.find_first_of(separators, start);
            if (end == std::string_view::npos)
                end = input.size();
            out.push_back(input.substr(start, end - start));
            ++produced;
            position = end;
        }
        return;
    }

    if (maxPieces == 0)
        return;
    if (separators.empty()) {
        out.push_back(input);
        return;
    }
    // One leading separator is dropped, but later ones delimit empty pieces: ",a,,b," with ","
    // gives "a", "", "b" and "".
    if (input.substr(0, separators.size()) == separators)
        input.remove_prefix(separators.size());
    size_t start = 0;
    // Text beyond maxPieces is dropped, not joined to the last piece: "a,b,c" with a limit of 2
    // gives "a" and "b".
    while (produced < maxPieces) {
        const size_t end = input.find(separators, start);
        if (end == std::string_view::npos) {
            out.push_back(input.substr(start));
            return;
        }
        out.push_back(input.substr(start, end - start));
        ++produced;
        start = end + separators.size();
    }
}

void Split(std::string_view input, std::vector<std::string>& out, std::string_view separators, bool wholeSeparator,
           size_t maxPieces)
{
    std::vector<std::string_view> views;
    SplitToViews(input, views, separators, wholeSeparator, maxPieces);
    out.insert(out.end(), views.begin(), views.end());
}

std::vector<std::string> SplitKeepingEmptyPieces(std::string_view text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        // With no separator left, find gives npos and min turns it into the end of the text. A
        // trailing separator adds no empty piece: "a,,b," gives "a", "" and "b", and empty text
        // gives nothing.
        const size_t end = std::min(text.find(separator, start), text.size());
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::string Trim(std::string_view text, std::string_view set)
{
    const size_t first = text.find_first_not_of(set);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(set);
    return std::string(text.substr(first, last - first + 1));
}

std::string AmpersandQuoted(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        // The ampersand is the escape character, so it must be escaped itself: a"b&c becomes
        // "a&"b&&c".
        if (c == '"' || c == '&')
            quoted += '&';
        quoted += c;
    }
    return quoted + "\"";
}

bool IsFloat(const std::string& text)
{
    std::istringstream stream(text);
    float value = 0.0f;
    stream >> std::noskipws >> value;
    // Exactly eofbit means a number was read and nothing followed it. "1.5 " stops before the
    // blank without reaching the end, and empty text also sets failbit; both give false.
    return stream.rdstate() == std::ios::eofbit;
}

bool CompareAsNumbers(std::string_view a, std::string_view b)
{
    if (a.empty() || b.empty())
        return a.size() < b.size();

    const size_t common = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < common && Folded(a[i]) == Folded(b[i]))
        ++i;
    // Texts that differ only in letter case are equivalent: neither sorts before the other.
    if (i == common)
        return a.size() < b.size();

    if (!IsAsciiDigit(a[i]) || !IsAsciiDigit(b[i]))
        return Folded(a[i]) < Folded(b[i]);

    // Numbers are read from the first differing character on, not from the start of the digit run:
    // "x19" and "x123" compare as 9 against 23.
    long long numberA = 0;
    long long numberB = 0;
    const bool aFits = ParseDigitRun(a, i, numberA);
    if (!aFits) {
        LogOutOfRange();
        numberA = LLONG_MAX;
    }
    if (!ParseDigitRun(b, i, numberB)) {
        LogOutOfRange();
        // When only b overflows, a is the smaller. When both do, the first differing digit
        // decides.
        return aFits ? true : a[i] < b[i];
    }
    if (numberA != numberB)
        return numberA < numberB;
    // Equal values can still be written differently: "01" sorts before "1".
    return a[i] < b[i];
}

std::string ReplaceNumericVariables(const std::string& text, const std::map<std::string, double>& values,
                                    const std::vector<std::string>& excludedNames)
{
    std::string result = text;
    // Each name works on the result of the previous one, in the map's order, and matches inside
    // longer words too: x = 2 turns "max" into "ma2".
    for (const auto& [name, value] : values) {
        if (name.empty())
            continue;
        bool excluded = false;
        for (const auto& excludedName : excludedNames)
            excluded = excluded || excludedName == name;
        if (excluded)
            continue;
        std::ostringstream printed;
        // Default stream formatting keeps six significant digits: 0.1234567 prints as 0.123457 and
        // 1000000 as 1e+06.
        printed << value;
        ReplaceAllInPlace(result, name, printed.str());
    }
    return result;
}

namespace {

bool IsIdentifierChar(char c)
{
    // The cast matters: isalnum is undefined for negative values other than EOF, which char can
    // hold.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

} // namespace

std::string SubstituteConstantValues(std::string_view text, const std::unordered_map<std::string, double>& constants,
                                     const std::vector<std::string>& skipped)
{
    std::string result;
    result.reserve(text.size());
    std::string name;
    size_t position = 0;
    while (position < text.size()) {
        if (!IsIdentifierChar(text[position])) {
            result += text[position++];
            continue;
        }
        const size_t start = position;
        // Takes the whole run before looking it up, so x = 2 leaves "max" alone, and "2x" is one
        // name too. Substituted values go straight to the result and are not scanned again.
        while (position < text.size() && IsIdentifierChar(text[position]))
            ++position;
        name.assign(text.substr(start, position - start));
        const auto found = constants.find(name);
        const bool substituted = found != constants.end() &&
                                 std::find(skipped.begin(), skipped.end(), name) == skipped.end();
        if (!substituted) {
            result += name;
            continue;
        }
        std::ostringstream printed;
        printed << found->second;
        result += printed.str();
    }
    return result;
}

std::string RandomHexString(std::string_view pattern)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device device("/dev/urandom");
    std::mt19937 generator(device());
    std::uniform_int_distribution<int> digit(0, 15);
    std::string result(pattern);
    for (char& c : result) {
        // Other characters stay, so the pattern fixes length and layout: "%%-%%" may give "3f-a0".
        if (c == '%')
            c = kDigits[digit(generator)];
    }
    return result;
}

std::string AsSentence(std::string_view clause)
{
    std::string sentence(clause);
    if (sentence.empty())
        return sentence;
    if (sentence.front() >= 'a' && sentence.front() <= 'z')
        sentence.front() = static_cast<char>(sentence.front() - 'a' + 'A');
    if (sentence.back() != '.')
        sentence += '.';
    return sentence;
}

std::string NamesWithReasons(const std::vector<std::pair<std::string, std::string>>& named)
{
    std::string text;
    for (size_t i = 0; i < named.size(); ++i) {
        text += (i == 0 ? "" : ", ") + named[i].first;
        // The reason is written after the last of neighbouring names that share it: a and b with
        // reason x, then c with y, give "a, b (x), c (y)".
        if (i + 1 == named.size() || named[i + 1].second != named[i].second)
            text += " (" + named[i].second + ")";
    }
    return text;
}

std::string FormatByteSize(uint64_t bytes)
{
    static constexpr const char* kUnits[] = {"B", "kB", "MB", "GB", "TB", "PB", "EB"};
    int unit = 0;
    // The bound also keeps the shift at 60 or less, within the 64-bit width. Units step by 1024
    // and the rest is cut off: 1536 gives "1 kB".
    while (unit < 6 && (bytes >> (10 * (unit + 1))) != 0)
        ++unit;
    return std::to_string(bytes >> (10 * unit)) + " " + kUnits[unit];
}

std::string HexToBytes(std::string_view hex)
{
    std::string bytes;
    if (hex.empty() || hex.size() % 2 != 0)
        return bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigitValue(hex[i]);
        const int low = HexDigitValue(hex[i + 1]);
        // A bad first digit makes the byte 0 whatever follows, and a bad second one leaves the
        // first alone: "g4" gives 0, "4g" gives 4.
        int value = 0;
        if (high >= 0)
            value = low >= 0 ? high * 16 + low : high;
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

int ToIntLikeAtoi(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at 2147483648 keeps long digit runs from overflowing, yet still lets a negative
        // number reach INT_MIN; the final clamp brings the positive case down to INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    try {
        return utf8::utf8to16(text);
    } catch (const utf8::exception&) {
        // Invalid UTF-8 is widened byte by byte, as Latin-1. Going through unsigned char keeps
        // 0xE9 at U+00E9 instead of sign-extending it to 0xFFE9.
        return std::u16string(reinterpret_cast<const unsigned char*>(text.data()),
                              reinterpret_cast<const unsigned char*>(text.data()) + text.size());
    }
}

} // namespace StringUtils
