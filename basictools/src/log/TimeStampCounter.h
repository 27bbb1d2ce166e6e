#pragma once

#include <cstdint>
#include <ctime>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace Ondrel {

// A counter that is cheap enough to read on the audio thread: the processor's
// time-stamp counter where there is one (a few cycles), otherwise the
// monotonic clock in nanoseconds. Ticks have no fixed unit: callers calibrate
// them against a clock (see PerfLoggerChannel).
struct TimeStampCounter {
    static int64_t Now()
    {
#if defined(__x86_64__) || defined(__i386__)
        return static_cast<int64_t>(__rdtsc());
#else
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
#endif
    }
};

} // namespace Ondrel
