/*
 * Turns text settings, found by key through a lookup function, into the performance logger's
 * options. The text of a configuration file is first reduced to a map of keys and values; that map
 * is wrapped in a lookup that asks the environment before the map, and loading then queries the
 * lookup. Loading leaves early when no histogram measure is named, so the histogram's settings
 * then keep the values they had. A bad histogram value ends in an error line or is forced into
 * range rather than thrown.
 */
#include "PerfLoggerConf.h"

#include "files/BoundedFile.h"
#include "LogConfFile.h"
#include "files/PathUtils.h"
#include "files/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <limits>
#include <vector>

namespace Ondrel {

namespace {

const char* const kUnitsError =
    "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have one of these units: %, ns, us, ms, s.";

// A count setting: C's atoi of the value, the default when empty or absent.
int32_t CountSetting(const std::optional<std::string>& value, int32_t fallback)
{
    // Text that does not start with a number gives 0, which the callers then raise to 1.
    return value && !value->empty() ? static_cast<int32_t>(std::atoi(value->c_str())) : fallback;
}

struct NumberWithUnit {
    double number = 0.0;
    std::string unit;
};

// A number in strtod syntax directly followed by its unit.
NumberWithUnit SplitNumber(const std::string& text)
{
    char* end = nullptr;
    // strtod stops at the first character it cannot use: "15ms" gives 15 and "ms", while "15 ms"
    // keeps the blank in the unit, which no unit name matches. Without a number the whole text
    // becomes the unit and the number is 0.
    const double number = std::strtod(text.c_str(), &end);
    return {number, std::string(end)};
}

} // namespace

PerfLoggerConf::Lookup PerfLoggerConf::EnvironmentThenFile(std::map<std::string, std::string> fileValues)
{
    // The map moves into the function object, so the lookup stays usable after the caller's map is
    // gone.
    return [file = std::move(fileValues)](const std::string& key) -> std::optional<std::string> {
        // Set but empty counts as set: it hides the file's value.
        if (const char* value = std::getenv(key.c_str()))
            return std::string(value);
        if (const auto found = file.find(key); found != file.end())
            return found->second;
        return std::nullopt;
    };
}

std::map<std::string, std::string> PerfLoggerConf::ReadPerfSettings(std::istream& in)
{
    std::map<std::string, std::string> values;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t wordStart = line.find_first_not_of(" \t\v\f");
        if (wordStart == std::string::npos)
            continue;
        const size_t wordEnd = std::min(line.find_first_of(" \t\v\f", wordStart), line.size());
        const std::string word = line.substr(wordStart, wordEnd - wordStart);
        if (word.size() <= 4 || word.compare(0, 5, "PERF_") != 0)
            continue; // comments ("#", "/") and every other line
        // A failed search is cut to the line's length because substr throws for a start beyond the
        // end. A key alone on its line thus gets an empty value, which still counts as found.
        const size_t valueStart = std::min(line.find_first_not_of(" \t", wordEnd), line.size());
        std::string value;
        if (valueStart < line.size() && line[valueStart] == '"') {
            // Quotes keep blanks, "#" and "/" in the value; without a closing quote the value runs
            // to the end of the line.
            const size_t close = line.find('"', valueStart + 1);
            value = line.substr(valueStart + 1, close == std::string::npos ? std::string::npos : close - valueStart - 1);
        } else {
            // Unquoted, PERF_HISTO_MAX 40us # peak gives "40us".
            const size_t stop = line.find_first_of(" \t#/", valueStart);
            value = line.substr(valueStart, stop == std::string::npos ? std::string::npos : stop - valueStart);
        }
        // A key that appears twice keeps its last value.
        values[word] = value;
    }
    return values;
}

std::optional<int64_t> PerfLoggerConf::ParseDuration(const std::string& unit, double number, std::ostream& errors)
{
    auto tooBig = [&] {
        errors << "PerfLogger error: " << number << unit << " is too big for a measure duration.\n";
        return std::nullopt;
    };
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (number > kTwoTo63)
        return tooBig();
    static const std::map<std::string, int64_t> multipliers = {
        {"s", 1000000000}, {"ms", 1000000}, {"us", 1000}, {"ns", 1}};
    const auto multiplier = multipliers.find(unit);
    if (multiplier == multipliers.end()) {
        errors << kUnitsError << '\n';
        return std::nullopt;
    }
    // The fraction goes before the unit is applied: 1.5 ms becomes 1000000 ns, while 1500 us
    // becomes 1500000 ns.
    const double whole = std::trunc(number);
    // NaN and anything beyond int64 once multiplied is refused the same way.
    if (!(std::fabs(whole) < kTwoTo63))
        return tooBig();
    const auto units = static_cast<int64_t>(whole);
    // Dividing the limit tests the product without computing it, since signed overflow is
    // undefined. For "s" the limit is 9223372036, so 9223372037 s is refused.
    const int64_t limit = std::numeric_limits<int64_t>::max() / multiplier->second;
    if (units > limit || units < -limit)
        return tooBig();
    return units * multiplier->second;
}

void PerfLoggerConf::Load(const Lookup& lookup, std::ostream& errors)
{
    // Exactly "1" switches the logger on, whereas colour stays on for an absent key and for
    // anything but exactly "0".
    enabled = lookup("PERF_LOGGER") == std::optional<std::string>("1");
    colour = lookup("PERF_LOGGER_COLOR") != std::optional<std::string>("0");
    histogramMeasure = lookup("PERF_HISTO").value_or("");
    if (histogramMeasure.empty())
        return;

    // The histogram has room for 20 bars, and a height of 0 would divide by zero.
    histogram.height = std::max(1, CountSetting(lookup("PERF_HISTO_HEIGHT"), 4));
    // A request for 50 bars gives 20, and "0" gives 1.
    histogram.bars = std::clamp(CountSetting(lookup("PERF_HISTO_NB_BARS"), 10), 1, kMaxBars);

    const std::string charsetName = lookup("PERF_HISTO_CHARSET").value_or("");
    if (charsetName.empty() || charsetName == "FillBlock")
        histogram.charset = kFillBlock;
    else if (charsetName == "Shaded")
        histogram.charset = kShaded;
    else if (charsetName == "Ascii")
        histogram.charset = kAscii;
    else {
        errors << "PerfLogger error: unknown PERF_HISTO_CHARSET : " << charsetName << '\n';
        histogram.charset = kFillBlock;
    }

    const std::string minimumText = lookup("PERF_HISTO_MIN").value_or("");
    const std::string maximumText = lookup("PERF_HISTO_MAX").value_or("");
    if (minimumText.empty() || maximumText.empty()) {
        errors << "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX are required if PERF_HISTO is not empty.\n";
        return;
    }
    const NumberWithUnit minimum = SplitNumber(minimumText);
    NumberWithUnit maximum = SplitNumber(maximumText);
    if (minimum.unit == "%") {
        // With a minimum in percent, a maximum in another unit counts as 100 %. The reverse mix,
        // "10us" and "50%", goes to ParseDuration instead, which refuses "%" and leaves the
        // maximum at 1000000 ns.
        if (maximum.unit != "%") {
            errors << "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have the same unit.\n";
            maximum.number = 100.0;
        }
        histogram.minimumFraction = static_cast<float>(minimum.number * 0.01);
        histogram.maximumFraction = static_cast<float>(maximum.number * 0.01);
        return;
    }
    // The bounds fall back separately, so an error in one does not discard the other.
    histogram.minimumDuration = ParseDuration(minimum.unit, minimum.number, errors).value_or(0);
    histogram.maximumDuration = ParseDuration(maximum.unit, maximum.number, errors).value_or(1000000);
}

std::map<std::string, std::string> PerfLoggerConf::ReadLogConfFile()
{
    const std::string name = "log.conf";
    std::vector<std::string> candidates;
    std::string found;
    if (CSingleton<Resources>::GetInstance()->FindFile(name, found, false, true))
        candidates.push_back(found);
    if (const std::string binary = GetDyLibFullPath(); !binary.empty()) {
        const std::string binaryFolder = PathUtils::GetParentFolder(binary);
        candidates.push_back(binaryFolder + "/" + name);
        // For a binary "/a/b/c/x.so" the candidates are "/a/b/c/log.conf" and then "/a/log.conf".
        candidates.push_back(PathUtils::GetParentFolder(PathUtils::GetParentFolder(binaryFolder)) + "/" + name);
    }
    // The first file that reads successfully wins, even when it holds no PERF_ line; files are not
    // merged.
    for (const std::string& path : candidates) {
        std::string text;
        if (BoundedFile::Read(path, kMaxLogConfFileBytes, text) == BoundedFile::Status::kRead) {
            std::istringstream file(text);
            return ReadPerfSettings(file);
        }
    }
    return {};
}

} // namespace Ondrel
