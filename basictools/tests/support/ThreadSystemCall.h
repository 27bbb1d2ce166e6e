#pragma once

// What a thread of this process waits in now, read from /proc: the number of its system call (SYS_*),
// or -1 while it runs in the program's own code or is gone.
#include <sys/syscall.h>
#include <sys/types.h>

#include <fstream>
#include <string>

namespace OrvexTest {

inline long SystemCallOf(pid_t thread)
{
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    file >> number; // "running" reads as no number
    return file ? number : -1;
}

// Whether the thread sleeps for a set time now (std::this_thread::sleep_for, usleep).
inline bool SleepsForATime(pid_t thread)
{
    const long call = SystemCallOf(thread);
#ifdef SYS_nanosleep
    if (call == SYS_nanosleep)
        return true;
#endif
    return call == SYS_clock_nanosleep;
}

} // namespace OrvexTest
