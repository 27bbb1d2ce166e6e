/*
 * Samples six mathematical functions at 8192 evenly spaced points each, in double precision, and
 * rounds every result to float.
 */
#include "EngineTableShapes.h"

#include <cmath>
#include <numbers>

namespace Ondrel::Processor {

namespace {

// The guard entry lets interpolation from the last sample read one past it: a periodic table wraps
// to its first entry, the others repeat entry 8191.
template <typename Function>
std::vector<float> Sample(Function entry, bool periodic)
{
    constexpr int64_t size = EngineTableShapes::kSize;
    std::vector<float> entries(static_cast<size_t>(EngineTableShapes::kEntries));
    for (int64_t i = 0; i < size; ++i)
        entries[static_cast<size_t>(i)] = static_cast<float>(entry(static_cast<double>(i)));
    entries[static_cast<size_t>(size)] = periodic ? entries[0] : entries[static_cast<size_t>(size - 1)];
    return entries;
}

} // namespace

std::vector<float> EngineTableShapes::Compute(int n)
{
    constexpr double pi = std::numbers::pi;
    switch (n) {
    case kSine: return Sample([&](double i) { return std::sin(2.0 * pi * i / 8192.0); }, true);
    case kExp9: return Sample([](double i) { return std::exp2(27.0 * i / 4096.0 - 27.0); }, false);
    case kExp3: return Sample([](double i) { return std::exp2(9.0 * i / 4096.0 - 9.0); }, false);
    // 10^(3u) is computed as 2^(u * log2(1000)), with u from -1 up to just below 1; i = 6144 gives
    // u = 0.5, so 10^1.5, about 31.6.
    case kPow10: {
        const double log2Of1000 = std::log2(1000.0);
        return Sample([&](double i) { return std::exp2((2.0 * i / 8192.0 - 1.0) * log2Of1000); }, false);
    }
    case kExp4: return Sample([](double i) { return std::exp2(3.0 * i / 1024.0 - 12.0); }, false);
    // The last sample, i = 8191, stays just short of the pole at pi/2.
    case kTan: return Sample([&](double i) { return std::tan(i * pi / 16384.0); }, false);
    default: return {};
    }
}

} // namespace Ondrel::Processor
