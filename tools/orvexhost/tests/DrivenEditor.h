#pragma once

#include "SpawnArguments.h"
#include "../../../basictools/tests/StopChild.h"
#include "ThreadStacks.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>


// "orvexhost editor <bundle> --commands -" on a display, driven through its stdin and read back
// through its stdout (the replies alone: what the host and the plug-in print goes to a log file).
class DrivenEditor {
public:
    struct Reply {
        bool ok = false;
        std::vector<std::string> lines; // the data lines
        std::string error;              // "error: ..." or what went wrong with the host
    };

    // environment: "NAME=value" entries set for the host besides the test's own; options: more of
    // the host's options ("--controllers", "processor").
    DrivenEditor(const std::string& host, const std::string& bundle, const std::vector<std::string>& environment,
                 const std::filesystem::path& log, const std::vector<std::string>& options = {})
        : mLog(log)
    {
        int commands[2];
        int replies[2];
        if (::pipe2(commands, O_CLOEXEC) != 0 || ::pipe2(replies, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> variables = EnvironmentWith(environment);
        std::vector<char*> envp = NullTerminated(variables);
        std::vector<std::string> arguments{host, "editor", bundle, "--seconds", "0", "--commands", "-"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        std::vector<char*> argv = NullTerminated(arguments);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, commands[0], 0);
        posix_spawn_file_actions_adddup2(&actions, replies[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, mLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&mPid, host.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            mPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(commands[0]);
        ::close(replies[1]);
        mCommands = commands[1];
        mReplies = replies[0];
        // A host that died must not end the test with SIGPIPE.
        ::signal(SIGPIPE, SIG_IGN);
    }
    ~DrivenEditor()
    {
        if (mPid > 0)
            Quit();
        // Quit reaps a host that exited, whatever its status, and forgets its id (-1: kill would
        // reach every process); one still running after the bound is ended here.
        OrvexTest::StopChild(mPid, std::chrono::seconds(5));
        if (mCommands >= 0)
            ::close(mCommands);
        if (mReplies >= 0)
            ::close(mReplies);
    }
    DrivenEditor(const DrivenEditor&) = delete;
    DrivenEditor& operator=(const DrivenEditor&) = delete;

    // The "ready" line (the plug-in's X window and the editor's size) within the bound; empty when none came.
    std::string WaitReady(std::chrono::milliseconds bound)
    {
        const auto end = std::chrono::steady_clock::now() + bound;
        std::string line;
        while (ReadLine(line, end))
            if (line.rfind("ready ", 0) == 0)
                return line;
        return {};
    }

    // One command and its reply within the bound.
    Reply Ask(const std::string& command, std::chrono::milliseconds bound = std::chrono::seconds(30))
    {
        Reply reply;
        const std::string text = command + "\n";
        if (mPid <= 0 || ::write(mCommands, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            reply.error = "the host does not take commands";
            return reply;
        }
        const auto end = std::chrono::steady_clock::now() + bound;
        std::string line;
        while (ReadLine(line, end)) {
            if (line == "ok") {
                reply.ok = true;
                return reply;
            }
            if (line.rfind("error:", 0) == 0) {
                reply.error = line;
                return reply;
            }
            reply.lines.push_back(line);
        }
        reply.error = "no reply to \"" + command + "\" in time";
        return reply;
    }

    // "quit", then the exit within the bound: true when it exited with 0. How it ended goes with the log.
    bool Quit()
    {
        if (mPid <= 0)
            return false;
        const Reply reply = Ask("quit", std::chrono::seconds(10));
        mEnd = reply.ok ? "quit answered" : "quit not answered (" + reply.error + ")";
        const std::optional<int> status = OrvexTest::ReapWithin(mPid, std::chrono::seconds(30));
        if (!status) {
            mEnd += ", still running 30 s later; its threads:\n" + OrvexTest::ThreadStacksOf(mPid);
            return false;
        }
        mPid = -1;
        mEnd += ", then " + Ending(*status);
        return WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
    }

    // Whether the host still runs; once it has ended (crashed, killed, or exited unasked) it is
    // reaped here and Log() says how.
    bool Running()
    {
        if (mPid <= 0)
            return false;
        int status = 0;
        const pid_t reaped = ::waitpid(mPid, &status, WNOHANG);
        if (reaped == 0)
            return true;
        if (reaped == mPid)
            mEnd = Ending(status);
        mPid = -1;
        return false;
    }

    // What the host printed, and how it ended once it was asked to quit.
    std::string Log() const
    {
        std::ifstream file(mLog);
        std::string log(std::istreambuf_iterator<char>(file), {});
        if (!mEnd.empty())
            log += "[the host: " + mEnd + "]\n";
        return log;
    }

private:
    static std::string Ending(int status)
    {
        if (WIFEXITED(status))
            return "exited with " + std::to_string(WEXITSTATUS(status));
        if (WIFSIGNALED(status))
            return std::string("killed by signal ") + std::to_string(WTERMSIG(status)) + " (" + ::strsignal(WTERMSIG(status)) +
                   (WCOREDUMP(status) ? ", core dumped)" : ")");
        return "ended with status " + std::to_string(status);
    }

    // The next line of the replies before the end; false on the end of time or of the replies.
    bool ReadLine(std::string& line, std::chrono::steady_clock::time_point end)
    {
        for (;;) {
            const std::size_t newline = mPending.find('\n');
            if (newline != std::string::npos) {
                line = mPending.substr(0, newline);
                mPending.erase(0, newline + 1);
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd readable{mReplies, POLLIN, 0};
            if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char buffer[4096];
            const ssize_t count = ::read(mReplies, buffer, sizeof buffer);
            if (count <= 0)
                return false;
            mPending.append(buffer, static_cast<std::size_t>(count));
        }
    }

    std::filesystem::path mLog;
    pid_t mPid = -1;
    int mCommands = -1;
    int mReplies = -1;
    std::string mPending;
    std::string mEnd; // how the host ended after "quit"
};
