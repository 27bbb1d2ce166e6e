#pragma once

// The cores this process may run on: a CI runner pinned to two of a larger machine's cores has two,
// though the machine shows more (std::thread::hardware_concurrency counts the machine's).

#include <sched.h>

#include <thread>

namespace OrvexTest {

inline unsigned UsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::thread::hardware_concurrency();
}

} // namespace OrvexTest
