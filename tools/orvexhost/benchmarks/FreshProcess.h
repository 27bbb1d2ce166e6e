#pragma once

// Measuring in a process that has not loaded the plug-in yet: the work runs in a forked child, which
// hands its plain figures back through a pipe. Also the clocks the start-up figures are taken with.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <type_traits>

using MeasureClock = std::chrono::steady_clock;

inline double SecondsSince(MeasureClock::time_point start)
{
    return std::chrono::duration<double>(MeasureClock::now() - start).count();
}

// CPU time of the whole process (all its threads), which a loaded machine does not inflate.
inline double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Runs measure() in a forked child and gives its result back; false when the child did not hand one.
template <typename Figures, typename Measure>
bool MeasureInFreshProcess(Figures& figures, Measure&& measure)
{
    static_assert(std::is_trivially_copyable_v<Figures>, "the figures cross a pipe as bytes");
    int channel[2];
    if (pipe(channel) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        close(channel[0]);
        const Figures measured = measure();
        const bool written = write(channel[1], &measured, sizeof(measured)) == static_cast<ssize_t>(sizeof(measured));
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    const bool read = ::read(channel[0], &figures, sizeof(figures)) == static_cast<ssize_t>(sizeof(figures));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
