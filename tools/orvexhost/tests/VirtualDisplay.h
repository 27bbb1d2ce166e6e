#pragma once

#include "SpawnArguments.h"
#include "../../../basictools/tests/StopChild.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

// An X server of one's own (Xvfb with no window manager, as the project's GUI tests use): Xvfb
// writes its display number into a pipe once it accepts clients, so starting it never waits a
// fixed time. It repeats no key (-r): a key pressed once through xdotool is one press however
// late its release comes on a busy machine. Stopped with the object, within a bound (StopChild).
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& screen = "1920x1280x24")
    {
        // Never display 0 (a program without DISPLAY falls back to it, and would lose its connection
        // when this server ends) nor the numbers xvfb-run -a takes (99 downwards): a number above,
        // spread by the process, the next one when a server holds it already.
        const int first = 100 + static_cast<int>(::getpid() % 400);
        for (int number = first; number < first + kTries && !Started(); ++number)
            TryToStart(number, screen);
        if (!Started() && mError.empty())
            mError = "Xvfb started on none of displays :" + std::to_string(first) + " to :" +
                     std::to_string(first + kTries - 1);
    }
    ~VirtualDisplay()
    {
        OrvexTest::StopChild(mPid, kStopGrace);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool Started() const { return !mName.empty(); }
    // ":N", empty when it did not start.
    const std::string& Name() const { return mName; }
    const std::string& Error() const { return mError; }

private:
    static constexpr int kTries = 20;
    // An X server ends within milliseconds of its SIGTERM; one that does not is killed after this.
    static constexpr std::chrono::seconds kStopGrace{5};

    void TryToStart(int display, const std::string& screen)
    {
        int numberPipe[2];
        if (::pipe(numberPipe) != 0) {
            mError = "no pipe for the display number";
            return;
        }
        const std::string fd = std::to_string(numberPipe[1]);
        std::vector<std::string> arguments{"Xvfb", ":" + std::to_string(display), "-displayfd", fd, "-noreset",
                                           "-r", "-nolisten", "tcp", "-screen", "0", screen};
        std::vector<char*> argv = NullTerminated(arguments);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, numberPipe[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
        pid_t pid = -1;
        const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(numberPipe[1]);
        if (spawned != 0) {
            mError = "Xvfb cannot be started (package xvfb)";
            ::close(numberPipe[0]);
            return;
        }
        // The server writes its number once it accepts clients, or ends (the display is taken);
        // a loaded machine starts it within seconds.
        std::string number;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd readable{numberPipe[0], POLLIN, 0};
            if (::poll(&readable, 1, 100) <= 0)
                continue;
            char buffer[16];
            const ssize_t count = ::read(numberPipe[0], buffer, sizeof buffer);
            if (count <= 0)
                break;
            number.append(buffer, static_cast<std::size_t>(count));
        }
        ::close(numberPipe[0]);
        if (number.find('\n') == std::string::npos) {
            OrvexTest::StopChild(pid, kStopGrace);
            return;
        }
        mPid = pid;
        mName = ":" + number.substr(0, number.find('\n'));
    }

    pid_t mPid = -1;
    std::string mName;
    std::string mError;
};
