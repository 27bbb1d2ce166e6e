#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace Ondrel {

// The performance logger's settings. Each comes from the environment
// variable of its name, or, when that is not set at all, from a "PERF_" line
// of "log.conf"; otherwise the default applies.
struct PerfLoggerConf {
    enum Charset : int32_t { kFillBlock = 0, kShaded = 1, kAscii = 2 };
    static constexpr int32_t kMaxBars = 20;

    // How the histogram of one measure is drawn; channels keep a copy.
    struct Histogram {
        int32_t bars = 10;    // 1 to kMaxBars
        int32_t height = 4;   // text rows, at least 1
        int64_t minimumDuration = 0;       // ns
        int64_t maximumDuration = 1000000; // ns
        float minimumFraction = 0.0f;      // 0.25 = 25 %
        float maximumFraction = 1.0f;
        int32_t charset = kFillBlock;
    };

    bool enabled = false;
    bool colour = true;
    std::string histogramMeasure; // empty: no histogram
    Histogram histogram;

    // A setting's value, or nothing when it is set nowhere.
    using Lookup = std::function<std::optional<std::string>(const std::string& key)>;

    // Fills the settings; every error prints one "PerfLogger error: " line to
    // errors and falls back to the default.
    void Load(const Lookup& lookup, std::ostream& errors);

    // Environment first, then the file's values.
    static Lookup EnvironmentThenFile(std::map<std::string, std::string> fileValues);

    // The "PERF_" keys of a log configuration file and their values.
    static std::map<std::string, std::string> ReadPerfSettings(std::istream& in);

    // Duration in ns of a number written in unit "s", "ms", "us" or "ns";
    // nothing (and an error line) otherwise or when it does not fit 64 bits.
    static std::optional<int64_t> ParseDuration(const std::string& unit, double number, std::ostream& errors);

    // Reads "log.conf" (resource folders, then the plug-in binary's folder,
    // then two levels above it); empty when none opens.
    static std::map<std::string, std::string> ReadLogConfFile();
};

} // namespace Ondrel
