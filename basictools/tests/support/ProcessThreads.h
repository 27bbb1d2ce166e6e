#pragma once

// The threads of this process as the system lists them (/proc/self/task).
#include <sys/syscall.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace OrvexTest {

// The ids of the threads of this process that carry a name (the system keeps 15 bytes of it).
inline std::vector<pid_t> ThreadsNamed(const std::string& name)
{
    std::vector<pid_t> threads;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        if (comm == name)
            threads.push_back(static_cast<pid_t>(std::stol(task.path().filename().string())));
    }
    return threads;
}

inline int CountThreadsNamed(const std::string& name)
{
    return static_cast<int>(ThreadsNamed(name).size());
}

// Whether a thread of this process sleeps (blocked in the kernel, as on a condition variable or a
// mutex); a thread that is gone, runs or is ending is not.
inline bool ThreadSleeps(pid_t thread)
{
    std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/status");
    std::string key;
    while (status >> key)
        if (key == "State:") {
            std::string state;
            status >> state;
            return state == "S";
        }
    return false;
}

// What a thread of this process waits in now: the number of its system call (SYS_*), or -1 while
// it runs in the program's own code or is gone.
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
