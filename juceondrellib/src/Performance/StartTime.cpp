/*
 * Reads the steady clock once during static initialisation and measures elapsed seconds from that
 * instant, so changes to the system's wall clock do not affect the result.
 */
#include "Performance/StartTime.h"

namespace Ondrel::JuceOndrelLib::Performance {
namespace {
const std::chrono::steady_clock::time_point gStartTime = std::chrono::steady_clock::now();
} // namespace

std::chrono::steady_clock::time_point StartTime()
{
    return gStartTime;
}

double SecondsSinceStart()
{
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - gStartTime).count();
    return static_cast<double>(nanoseconds) * 1e-9;
}

} // namespace Ondrel::JuceOndrelLib::Performance
