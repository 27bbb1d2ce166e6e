#pragma once

#include <ctime>

namespace OrvexTest {

// CPU time of the calling thread in milliseconds: a bound on work that a loaded
// machine does not stretch the way it stretches the wall clock.
inline double ThreadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

} // namespace OrvexTest
