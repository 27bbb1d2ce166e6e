#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "BuildTreePath.h"
#include "RemoveTree.h"
#include "ShellWord.h"
#include "ThreadStacks.h"

// Runs the test host (and other commands) as a host process would be run, with
// its exit status and everything it printed.
struct CommandRun {
    int status = -1;
    std::string output;
};

using OrvexTest::ShellWord;

// No command a test runs outlives this. A command still running then is a hang: the run's output
// gets the stacks of every thread of its processes (gdb), then its whole process group is killed and
// the run ends with 124. A DAW's session run takes a minute or two.
inline constexpr int kCommandLimitSeconds = 600;

namespace HostRunDetail {

// A process as /proc tells it: its state letter ('Z' for a zombie left for its parent to reap) and its
// process group; nothing for a process that is gone.
struct ProcessStatus {
    char state = '?';
    long group = 0;
};

inline std::optional<ProcessStatus> StatusOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t commandEnd = line.rfind(')');
    if (commandEnd == std::string::npos)
        return std::nullopt;
    std::istringstream fields(line.substr(commandEnd + 1));
    std::string state;
    long parent = 0;
    ProcessStatus status;
    if (!(fields >> state >> parent >> status.group) || state.empty())
        return std::nullopt;
    status.state = state.front();
    return status;
}

inline bool IsRunning(pid_t pid)
{
    const auto status = pid > 0 ? StatusOf(pid) : std::nullopt;
    return status && status->state != 'Z';
}

// The live processes of one process group (at most a handful: the shell, the host, what they started).
inline std::vector<pid_t> ProcessesOfGroup(pid_t group)
{
    constexpr size_t kMostShown = 8;
    std::vector<pid_t> members;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const auto pid = static_cast<pid_t>(std::stol(name));
        const auto status = StatusOf(pid);
        if (status && status->group == group && status->state != 'Z') {
            members.push_back(pid);
            if (members.size() == kMostShown)
                break;
        }
    }
    return members;
}

inline std::string CommandNameOf(pid_t pid)
{
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

inline std::string HangReport(pid_t group, int limitSeconds)
{
    std::string report = "\norvex-hang: the run did not end within " + std::to_string(limitSeconds) +
                         " s; its processes' threads:\n";
    for (const pid_t pid : ProcessesOfGroup(group))
        report += "--- process " + std::to_string(pid) + " (" + CommandNameOf(pid) + ")\n" +
                  OrvexTest::ThreadStacksOf(pid);
    return report;
}

} // namespace HostRunDetail

// Runs command with sh in a process group of its own, stdout and stderr together in the run's output.
inline CommandRun Execute(const std::string& command, int limitSeconds = kCommandLimitSeconds)
{
    CommandRun run;
    int out[2] = {-1, -1};
    if (::pipe2(out, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::string shell = "sh";
    std::string option = "-c";
    std::string script = command;
    char* arguments[] = {shell.data(), option.data(), script.data(), nullptr};
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, "/bin/sh", &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return run;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    bool hung = false;
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{out[0], POLLIN, 0};
        const int ready = left.count() > 0 ? ::poll(&readable, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            hung = true;
            break;
        }
        const ssize_t count = ::read(out[0], buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        run.output.append(buffer, static_cast<size_t>(count));
    }
    // The output may end before the shell does (one that closed its streams): it too is bounded.
    int status = 0;
    while (!hung) {
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR))
            break;
        if (std::chrono::steady_clock::now() >= deadline)
            hung = true;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (hung) {
        run.output += HostRunDetail::HangReport(child, limitSeconds);
        ::killpg(child, SIGKILL);
        // A kill takes effect when each process next runs: on a loaded machine the shell and the run's
        // background processes may go on a while. None is left when the run returns; bounded all the same.
        const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool reaped = false;
        while (std::chrono::steady_clock::now() < gone) {
            if (!reaped) {
                const pid_t ended = ::waitpid(child, &status, WNOHANG);
                reaped = ended == child || (ended < 0 && errno != EINTR);
            }
            if (reaped && HostRunDetail::ProcessesOfGroup(child).empty())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ::close(out[0]);
    run.status = hung ? 124 : (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return run;
}

// A host run that hangs (a deadlock in the plug-in) is stopped after two minutes, so it
// fails its test with what it printed and where its threads stood instead of holding the
// whole test command; every run here takes seconds.
inline constexpr int kHostRunLimitSeconds = 120;

// environment: "NAME=value ..." set for the host run only (empty for none).
inline CommandRun Host(const std::string& arguments, const std::string& environment = {})
{
    return Execute("env " + environment + " " + ShellWord(OrvexTest::BuildTreePath(ORVEX_HOST_PATH)) + " " + arguments,
                   kHostRunLimitSeconds);
}

inline const std::string kBundle = ShellWord(OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH));

// A copy of the built bundle under a folder of its own, with a logger configuration, and a
// home folder of its own: the instance keeps its preferences, MIDI layout and database in the
// user's data folder, so runs of a copy share them with each other and with no other test.
struct BundleCopy {
    BundleCopy(const char* folderName, const std::string& logConfiguration)
        : root(std::filesystem::temp_directory_path() / (std::string(folderName) + "-" + std::to_string(::getpid()))),
          bundle(root / "Orvex V3.vst3"),
          resources(bundle / "Contents" / "Resources"),
          home(root / "home"),
          userData(home / ".local" / "share" / "Ondrel" / "Orvex V3")
    {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        std::filesystem::copy(OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH), bundle,
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(resources);
        std::filesystem::create_directories(home / ".local" / "share");
        std::ofstream(resources / "log.conf") << "LogInRelease 1\nLogOutputColors 0\n" << logConfiguration;
    }
    ~BundleCopy() { OrvexTest::RemoveTree(root); }

    // Installed as the README says: the MIDI output library in the user's Shared folder too (without
    // it the plug-in falls back to JUCE's output and tells, once per start, that files are missing).
    void InstallSharedLibrary() const
    {
        const std::filesystem::path shared = home / ".local" / "share" / "Ondrel" / "Shared";
        std::filesystem::create_directories(shared);
        std::filesystem::copy_file(std::filesystem::path(OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH)).parent_path() /
                                       "data" / "Shared" / "libportmux.so",
                                   shared / "libportmux.so", std::filesystem::copy_options::overwrite_existing);
    }

    // The test host run with this copy's home folder.
    CommandRun Host(const std::string& arguments) const
    {
        return ::Host(arguments, "HOME=" + ShellWord(home.string()) + " XDG_DATA_HOME=" +
                                     ShellWord((home / ".local" / "share").string()));
    }

    std::filesystem::path root;
    std::filesystem::path bundle;
    std::filesystem::path resources;
    std::filesystem::path home;
    std::filesystem::path userData; // where the copy's preferences and database go
};

// The pick-up mode the copy's instance starts with, in its preference file
// ("MIDITakeOverMode": 0 None, 0.5 Hook, 1 Scale).
inline void SetTakeOverMode(const BundleCopy& copy, const char* value)
{
    std::filesystem::create_directories(copy.userData / "tmp");
    std::ofstream(copy.userData / "tmp" / "plugin.pref.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n<param name=\"MIDITakeOverMode\" value=\""
        << value << "\"/>\n</rootnode>\n";
}
