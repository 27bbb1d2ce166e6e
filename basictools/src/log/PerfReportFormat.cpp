/*
 * Formats collected figures as text: one line of average, minimum and maximum per measure, and a
 * histogram drawn with characters. The printers compose their output in a local string stream and
 * pass it to the caller's stream in one piece at the end. Durations arrive in nanoseconds and are
 * divided down only for display, and fractions are multiplied by 100 there. In the histogram, one
 * label width sets the width of the bars as well as the axis, which keeps the labels under the
 * edges between bars.
 */
#include "PerfReportFormat.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <vector>

namespace Ondrel::PerfReport {

namespace {

// Indexed by a unit that ValidUnit has forced into 0 to 2.
const char* const kSuffixes[] = {"ns", "us", "ms"};

// One row per Charset value, in the enum's order, running from empty to full. A glyph may take
// several bytes in UTF-8 but is meant to fill one column, so bars are widened by repeating glyphs
// and not with setw, which counts bytes.
const std::vector<std::vector<std::string>> kGlyphs = {
    {" ", "\u2581", "\u2582", "\u2583", "\u2584", "\u2585", "\u2586", "\u2587", "\u2588"},
    {" ", "\u2591", "\u2592", "\u2593", "\u2588"},
    {" ", "_", ".", ":", "!", "|"},
};

int32_t ValidUnit(int32_t unit)
{
    return std::clamp<int32_t>(unit, kNanoseconds, kMilliseconds);
}

// Bold red from 100 %, yellow from 40 % and green from 10 %, as ANSI escape sequences; lower
// values stay uncoloured. The tests must run from the highest threshold down.
const char* MaximumColour(double percent)
{
    if (percent >= 100.0)
        return "\33[1;31m";
    if (percent >= 40.0)
        return "\33[1;33m";
    if (percent >= 10.0)
        return "\33[1;32m";
    return "";
}

struct Percent {
    double value;
};
std::ostream& operator<<(std::ostream& out, Percent percent)
{
    // Four characters hold "25.0" and pad 5 to " 5.0"; 100.0 takes five and is not cut. The stream
    // is left right-aligned with fixed notation.
    return out << std::right << std::setw(4) << std::fixed << std::setprecision(1) << percent.value;
}

// The label of a bound: a whole percentage, or a duration in the channel's unit.
std::string FractionLabel(double fraction)
{
    // Halves round away from zero, so 0.125 gives "13".
    return std::to_string(static_cast<int>(std::roundf(static_cast<float>(fraction * 100.0))));
}

// The glyph index of a bin with count on row (0 at the bottom), step counts a row.
int GlyphIndex(uint32_t count, int row, uint32_t step, int glyphCount)
{
    // With 9 glyphs, a step of 4 and a count of 10, rows 0 and 1 are full, row 2 has 2 left and
    // gets glyph 2 * 9 / 4 = 4, and row 3 is blank. The 64-bit arithmetic keeps the products from
    // wrapping.
    const uint64_t base = static_cast<uint64_t>(row) * step;
    if (count <= base)
        return 0;
    const uint64_t above = count - base;
    if (above >= step)
        return glyphCount - 1;
    const int index = static_cast<int>(above * static_cast<uint64_t>(glyphCount) / step);
    // A bin that is not empty shows at least the smallest mark on the bottom row: 1 of 100 would
    // otherwise give index 0, a blank.
    return row == 0 && index == 0 ? 1 : index;
}

} // namespace

int64_t InUnit(int64_t nanoseconds, int32_t unit)
{
    // Integer division drops the remainder, so 1999999 ns is 1 in milliseconds.
    for (int32_t step = 0; step < ValidUnit(unit); ++step)
        nanoseconds /= 1000;
    return nanoseconds;
}

std::string FormatDuration(int64_t nanoseconds, int32_t unit)
{
    return std::to_string(InUnit(nanoseconds, unit)) + kSuffixes[ValidUnit(unit)];
}

std::string Centred(const std::string& text, size_t width)
{
    if (text.size() >= width)
        return text;
    const size_t spare = width - text.size();
    return std::string(spare - spare / 2, ' ') + text + std::string(spare / 2, ' ');
}

void PrintFractionLine(std::ostream& sink, const std::string& name, size_t nameWidth, const FractionFigures& figures,
                       bool colour)
{
    // Built apart so that the caller's stream keeps its format flags.
    std::ostringstream out;
    const double maximum = figures.maximum * 100.0;
    const char* maximumColour = colour ? MaximumColour(maximum) : "";
    const char* reset = colour ? "\33[0m" : "";
    // The width applies to the name alone. The colour codes are written as separate items, as they
    // would otherwise count as visible characters and shift the columns.
    out << maximumColour << std::left << std::setw(static_cast<int>(nameWidth)) << name << reset << "| Avg: "
        << Percent{figures.total * 100.0 / figures.count} << "%, Min: " << Percent{figures.minimum * 100.0}
        << "%, Max: " << maximumColour << Percent{maximum} << reset << "%. >100%: " << figures.aboveReference
        << ", N: " << figures.count << ".\n";
    sink << out.str();
}

void PrintDurationLine(std::ostream& sink, const std::string& name, size_t nameWidth, const DurationFigures& figures,
                       int32_t unit)
{
    // Built apart so that the caller's stream keeps its format flags.
    std::ostringstream out;
    // The count must be above 0, as the average is an integer division.
    out << std::left << std::setw(static_cast<int>(nameWidth)) << name
        << "| Avg: " << FormatDuration(figures.total / figures.count, unit)
        << ", Min: " << FormatDuration(figures.minimum, unit) << ", Max: " << FormatDuration(figures.maximum, unit)
        << ", N: " << figures.count << ".\n";
    sink << out.str();
}

void PrintHistogram(std::ostream& sink, const std::string& name, const PerfLoggerConf::Histogram& settings,
                    bool fraction, int32_t unit, const Bins& bins)
{
    // Built apart so that the caller's stream keeps its format flags.
    std::ostringstream out;
    const uint32_t largest = *std::max_element(bins.begin(), bins.end());
    if (largest == 0)
        return;
    const int bars = std::clamp<int32_t>(settings.bars, 1, PerfLoggerConf::kMaxBars);
    const std::vector<std::string>& glyphs =
        kGlyphs[static_cast<size_t>(std::clamp<int32_t>(settings.charset, 0, PerfLoggerConf::kAscii))];
    const int glyphCount = static_cast<int>(glyphs.size());

    out << name << ":\n";
    // Never more rows than the largest count, which keeps the step at 1 or more. A largest count
    // of 10 on 4 rows gives a step of 2; the top row then starts at 6, so counts from 8 up look
    // equally full.
    const uint32_t rows = std::min<uint32_t>(static_cast<uint32_t>(std::max(1, settings.height)), largest);
    const uint32_t step = largest / rows;

    auto boundLabel = [&](int index) {
        if (fraction) {
            const double lower = settings.minimumFraction;
            const double upper = settings.maximumFraction;
            return FractionLabel(lower + (upper - lower) * index / bars);
        }
        // 128 bits hold the difference of two int64 bounds times the index. For 0 to 1000000 ns in
        // 10 bars, index 3 gives 300000 ns, shown as "300" in microseconds.
        const __int128 lower = settings.minimumDuration;
        const __int128 upper = settings.maximumDuration;
        return std::to_string(InUnit(static_cast<int64_t>(lower + (upper - lower) * index / bars), unit));
    };
    const std::string unitText = fraction ? "%" : kSuffixes[ValidUnit(unit)];
    const std::string lowerLabel = boundLabel(0);
    const std::string upperLabel = boundLabel(bars);
    const size_t labelWidth = std::max(lowerLabel.size(), upperLabel.size());
    const std::string largestText = std::to_string(largest);
    // Fits both the largest count with its "|" and the unit with " |", so the vertical axis lines
    // up on every row.
    const int axisWidth = static_cast<int>(std::max(largestText.size() + 1, unitText.size() + 2));

    auto drawBin = [&](uint32_t count, int row) {
        const std::string& glyph = glyphs[static_cast<size_t>(GlyphIndex(count, row, step, glyphCount))];
        for (size_t i = 0; i < labelWidth; ++i)
            out << glyph;
    };
    for (int row = static_cast<int>(rows) - 1; row >= 0; --row) {
        out << std::right << std::setw(axisWidth) << (row == static_cast<int>(rows) - 1 ? largestText + "|" : "|");
        drawBin(bins[kBelowBin], row);
        for (int bar = 0; bar < bars; ++bar) {
            out << ' ';
            drawBin(bins[static_cast<size_t>(bar)], row);
        }
        out << ' ';
        drawBin(bins[kAboveBin], row);
        out << "|\n";
    }

    // The labels start half a bar in, so that they sit under the gap before their bar: at width 3,
    // the first bar's gap is column 3 and its label covers columns 2 to 4. An even width needs one
    // more blank to reach the gap.
    const std::string margin((labelWidth + 1) / 2, ' ');
    out << std::right << std::setw(axisWidth) << unitText + " |" << margin << (labelWidth % 2 == 0 ? " " : "");
    for (int bar = 0; bar < bars; ++bar)
        out << Centred(boundLabel(bar), labelWidth) << ' ';
    out << Centred(upperLabel, labelWidth) << margin << "|\n";
    sink << out.str();
}

} // namespace Ondrel::PerfReport
