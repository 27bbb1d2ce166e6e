#pragma once

#include <chrono>

namespace Ondrel::JuceOndrelLib::Performance {

// The steady-clock time taken when the module was loaded; start-up
// durations are counted from it.
std::chrono::steady_clock::time_point StartTime();

// Seconds elapsed since StartTime().
double SecondsSinceStart();

} // namespace Ondrel::JuceOndrelLib::Performance
