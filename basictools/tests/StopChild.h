#pragma once

// A process a test started, ended within a bound whatever it does with the signals it is sent: no
// wait for a child ever outlasts its bound (a server that lost its SIGTERM would otherwise keep the
// test program in its teardown until the server's next timer).
#include <errno.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace OrvexTest {

// How long a killed child may take to be reaped.
inline constexpr std::chrono::milliseconds kKilledReapBound{10000};

// The child's wait status once it has ended and is reaped; none while it still runs after the bound.
// meanwhile runs between the looks. A child that is not this process's (or was reaped already) reads
// as ended with the status -1, which tells no exit.
inline std::optional<int> ReapWithin(pid_t pid, std::chrono::milliseconds bound,
                                     const std::function<void()>& meanwhile = {})
{
    const auto end = std::chrono::steady_clock::now() + bound;
    for (;;) {
        int status = -1;
        const pid_t reaped = ::waitpid(pid, &status, WNOHANG);
        if (reaped == pid)
            return status;
        if (reaped < 0 && errno != EINTR)
            return -1;
        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;
        if (meanwhile)
            meanwhile();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Asks the child to end (SIGTERM, asked again every 200 ms: a signal that comes while a server is
// busy may be lost), waits up to grace, then ends it (SIGKILL, which nothing ignores) and reaps it.
// Its wait status. A pid of 0 or below is never signalled: -1 would reach every process.
inline int StopChild(pid_t pid, std::chrono::milliseconds grace)
{
    if (pid <= 0)
        return -1;
    auto asked = std::chrono::steady_clock::now();
    ::kill(pid, SIGTERM);
    const std::optional<int> ended = ReapWithin(pid, grace, [&] {
        if (std::chrono::steady_clock::now() - asked < std::chrono::milliseconds(200))
            return;
        asked = std::chrono::steady_clock::now();
        ::kill(pid, SIGTERM);
    });
    if (ended)
        return *ended;
    ::kill(pid, SIGKILL);
    // Nothing ignores SIGKILL; a child held in the kernel past the bound is left unreaped (-1)
    // rather than holding up the test.
    return ReapWithin(pid, kKilledReapBound).value_or(-1);
}

} // namespace OrvexTest
