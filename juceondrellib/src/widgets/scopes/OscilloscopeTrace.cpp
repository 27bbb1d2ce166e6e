/*
 * Finds a window length, a starting point and interpolated values for drawing a sample history.
 * CommonPeriod works in seconds from frequencies alone, while the other functions work on sample
 * indices: the level from TriggerLevel suits FindTrigger, whose fractional index suits Resample as
 * its start. The functions keep no state and do not call one another, so the caller passes results
 * on and turns seconds into a sample count.
 */
#include "widgets/scopes/OscilloscopeTrace.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Ondrel::JuceOndrelLib::OscilloscopeTrace {

namespace {

constexpr float kSilence = 0.001f;
constexpr float kMisfit = 0.05f;

bool Divides(float period, float x)
{
    // fmod yields NaN for a zero x or an infinite period. Counting that as a division drops x, so
    // no NaN reaches the later comparisons.
    const float r = std::fmod(period, x);
    return r == 0.0f || std::isnan(r);
}

// Drops every later period that divides an earlier one exactly.
void RemoveDivisors(std::vector<float>& periods)
{
    for (std::size_t i = 0; i < periods.size(); ++i) {
        const float period = periods[i];
        periods.erase(std::remove_if(periods.begin() + static_cast<std::ptrdiff_t>(i) + 1, periods.end(),
                                     [period](float x) { return Divides(period, x); }),
                      periods.end());
    }
}

// How far `period` lies from the nearest multiple of x.
float Distance(float period, float x)
{
    // For a period of 11 and x = 4 the remainder is 3, but the next multiple is only 1 away, so
    // the distance is 1.
    const float r = std::fmod(period, x);
    return std::min(r, x - r);
}

} // namespace

std::optional<float> CommonPeriod(const std::vector<float>& frequencies)
{
    std::vector<float> periods;
    for (float f : frequencies)
        if (f > 0.0f)
            periods.push_back(1.0f / f);
    if (periods.empty())
        return std::nullopt;
    std::sort(periods.begin(), periods.end(), std::greater<>());
    RemoveDivisors(periods);
    while (periods.size() > 1) {
        const float first = periods.front();
        std::sort(periods.begin() + 1, periods.end(), [first](float a, float b) {
            const float da = Distance(first, a);
            const float db = Distance(first, b);
            return da != db ? da > db : a > b;
        });
        const float second = periods[1];
        // Adding second to first leaves their misfit unchanged but widens the 5% tolerance, so k
        // is the smallest count that brings the misfit within it. Periods of 3 ms and 2 ms miss by
        // 1 ms: k = ceil((1 - 0.15) / 0.1) = 9, giving 21 ms, 5% of which is 1.05 ms.
        const float k = std::max(0.0f, std::ceil((Distance(first, second) - kMisfit * first) / (kMisfit * second)));
        periods.front() = first + k * second;
        periods.erase(periods.begin() + 1);
        if (periods.size() > 1)
            RemoveDivisors(periods);
    }
    return std::min(periods.front(), kMaxWindowSeconds);
}

float TriggerLevel(const std::vector<float>& history)
{
    if (history.empty())
        return 0.0f;
    const auto [lo, hi] = std::minmax_element(history.begin(), history.end());
    const bool crosses = *lo < -kSilence && *hi >= kSilence;
    const bool nearSilent = *lo >= -kSilence && *hi < kSilence;
    // A one-sided history, say 0.2 to 0.6, never reaches 0, so its level is the middle, 0.4.
    return crosses || nearSilent ? 0.0f : *lo + (*hi - *lo) * 0.5f;
}

float FindTrigger(const std::vector<float>& s, std::size_t start, float level)
{
    const std::size_t n = s.size();
    if (n < 2)
        return 0.0f;
    const auto brackets = [&](std::size_t g) {
        // The strict comparison on the first sample keeps the divisor of the interpolation below
        // from being 0. With s[3] = -0.2, s[4] = 0.6 and level 0 the result is 3.25.
        return level >= 0.0f ? s[g] < level && level <= s[g + 1] : s[g] > level && level >= s[g + 1];
    };
    std::size_t g = 0;
    if (start < n - 1) {
        g = start;
        while (g + 1 < n && !brackets(g))
            ++g;
        if (g + 1 >= n)
            g = 0;
    }
    // A search that found nothing falls back on the pair at 0.
    return brackets(g) ? static_cast<float>(g) + (level - s[g]) / (s[g + 1] - s[g]) : 0.0f;
}

void Resample(const std::vector<float>& s, float trigger, int samples, std::vector<float>& out)
{
    const std::size_t width = out.size();
    if (width == 0)
        return;
    const double end = static_cast<double>(trigger) + samples;
    const auto at = [&](long i) {
        // The sign test must precede the cast to an unsigned index. The lower bound is index 0,
        // not trigger, so the first value still sees its real left neighbour.
        return i < 0 || static_cast<double>(i) >= end || static_cast<std::size_t>(i) >= s.size()
                   ? 0.0f
                   : s[static_cast<std::size_t>(i)];
    };
    const double step = static_cast<double>(samples) / static_cast<double>(width);
    double m = trigger;
    for (std::size_t i = 0; i < width; ++i, m += step) {
        const long i0 = static_cast<long>(std::floor(m));
        const auto x = static_cast<float>(m - static_cast<double>(i0));
        const float ym = at(i0 - 1), y0 = at(i0), y1 = at(i0 + 1), y2 = at(i0 + 2);
        const float c0 = y0;
        const float c1 = (y1 - ym) * 0.5f;
        const float c2 = (ym + y1) * 0.5f - y0;
        const float c3 = (y2 - ym) * -1.5f + (y1 - y0) * 4.5f;
        const float c4 = (y1 - y0) * -7.5f + (y2 - ym) * 2.5f;
        const float c5 = (ym - y2) + (y1 - y0) * 3.0f;
        // The curve passes through y0 at x = 0 and y1 at x = 1, so adjoining segments meet.
        out[i] = ((((c5 * x + c4) * x + c3) * x + c2) * x + c1) * x + c0;
    }
}

} // namespace Ondrel::JuceOndrelLib::OscilloscopeTrace
