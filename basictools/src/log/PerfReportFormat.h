#pragma once

#include "PerfLoggerConf.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

// The text of the performance logger's reports.
namespace Ondrel::PerfReport {

// Display units of duration measures.
enum Unit : int32_t { kNanoseconds = 0, kMicroseconds = 1, kMilliseconds = 2 };

// Histogram counters: 0..19 the bars, then at-or-above-maximum, then below-minimum.
constexpr int kAboveBin = 20;
constexpr int kBelowBin = 21;
constexpr int kBinCount = 22;
using Bins = std::array<uint32_t, kBinCount>;

// The value divided into the unit, without suffix ("12" for 12345 ns in µs).
int64_t InUnit(int64_t nanoseconds, int32_t unit);
// "12us": the value in the unit followed by "ns", "us" or "ms".
std::string FormatDuration(int64_t nanoseconds, int32_t unit);
// The text centred in width (the odd space on the left); unchanged when it does not fit.
std::string Centred(const std::string& text, size_t width);

struct FractionFigures {
    double total = 0.0; // sum of the fractions
    double minimum = 0.0;
    double maximum = 0.0;
    uint32_t aboveReference = 0;
    uint32_t count = 0;
};
struct DurationFigures {
    int64_t total = 0; // ns
    int64_t minimum = 0;
    int64_t maximum = 0;
    uint32_t count = 0;
};

// "dsp| Avg: 25.0%, Min: 10.0%, Max: 50.0%. >100%: 0, N: 4.\n", the maximum coloured when asked.
void PrintFractionLine(std::ostream& out, const std::string& name, size_t nameWidth, const FractionFigures& figures,
                       bool colour);
// "name| Avg: 12us, Min: 3us, Max: 40us, N: 10.\n"
void PrintDurationLine(std::ostream& out, const std::string& name, size_t nameWidth, const DurationFigures& figures,
                       int32_t unit);
// The bars of one measure, its outer bins on either side, and the axis below them.
void PrintHistogram(std::ostream& out, const std::string& name, const PerfLoggerConf::Histogram& settings,
                    bool fraction, int32_t unit, const Bins& bins);

} // namespace Ondrel::PerfReport
