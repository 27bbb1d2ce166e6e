#pragma once

// "orvexhost console" started in the background with a private temporary
// folder (0700) for its socket, as the console tests run it, and
// orvexconsole's command lines to it.
#include "BoundedWait.h"
#include "HostRun.h"
#include "SpawnArguments.h"
#include "../../../basictools/tests/StopChild.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include "BuildTreePath.h"

namespace ConsoleTesting {

using namespace std::chrono_literals;

class PrivateFolder {
public:
    PrivateFolder()
    {
        std::string pattern = "/tmp/orvexconsole-XXXXXX"; // short: a socket path has at most 107 bytes
        if (mkdtemp(pattern.data()) != nullptr)
            mPath = pattern;
    }
    ~PrivateFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

// The environment's runtime folder: the temporary folder unless given ("" for none).
inline std::string RuntimeFolder(const std::string& temporaryFolder, const std::optional<std::string>& runtimeFolder)
{
    return runtimeFolder.value_or(temporaryFolder);
}

// "orvexhost console" running in the background, its output in a file.
class ConsoleHostProcess {
public:
    // environment: "NAME=value" entries for the host only; launcher: a program (with its arguments)
    // that runs the host, such as one that starts it as another user.
    ConsoleHostProcess(const std::string& temporaryFolder, const std::string& outputName,
                       const std::string& bundle = OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH),
                       const std::vector<std::string>& options = {"--notes-out"},
                       const std::optional<std::string>& runtimeFolder = std::nullopt,
                       const std::vector<std::string>& environment = {},
                       const std::vector<std::string>& launcher = {})
        : mOutput(std::filesystem::path(temporaryFolder) / outputName)
    {
        std::vector<std::string> entries{"TMPDIR=" + temporaryFolder,
                                         "XDG_RUNTIME_DIR=" + RuntimeFolder(temporaryFolder, runtimeFolder)};
        entries.insert(entries.end(), environment.begin(), environment.end());
        std::vector<std::string> variables = EnvironmentWith(entries);
        std::vector<char*> envp = NullTerminated(variables);
        std::vector<std::string> arguments = launcher;
        arguments.insert(arguments.end(), {OrvexTest::BuildTreePath(ORVEX_HOST_PATH), "console", bundle});
        arguments.insert(arguments.end(), options.begin(), options.end());
        std::vector<char*> argv = NullTerminated(arguments);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, mOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&mPid, argv.front(), &actions, nullptr, argv.data(), envp.data()) != 0)
            mPid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ConsoleHostProcess() { Stop(); }
    bool Started() const { return mPid > 0; }
    pid_t Pid() const { return mPid; }
    // The host's largest resident memory so far, from the system's account (0 when unknown).
    std::uint64_t PeakResidentBytes() const
    {
        std::ifstream status("/proc/" + std::to_string(mPid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmHWM:", 0) == 0)
                return std::stoull(line.substr(6)) * 1024;
        return 0;
    }
    // SIGTERM, the exit within the bound (else SIGKILL), the reap; true when it exited with 0.
    bool Stop()
    {
        if (mPid <= 0)
            return false;
        const int status = OrvexTest::StopChild(mPid, kBound);
        mPid = -1; // reaped: the id may be another process's now
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::string Output() const
    {
        std::ifstream file(mOutput);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

private:
    std::filesystem::path mOutput;
    pid_t mPid = -1;
};

// One orvexconsole command line to the console whose host has this temporary (and runtime) folder;
// launcher: the words that run it (as the host's user), none for this process's own.
inline CommandRun ConsoleCommand(const std::string& folder, const std::string& arguments,
                                 const std::optional<std::string>& runtimeFolder = std::nullopt,
                                 const std::vector<std::string>& launcher = {})
{
    std::string words;
    for (const std::string& word : launcher)
        words += ShellWord(word) + " ";
    return Execute("TMPDIR=" + ShellWord(folder) + " XDG_RUNTIME_DIR=" + ShellWord(RuntimeFolder(folder, runtimeFolder)) +
                       " " + words + ShellWord(OrvexTest::BuildTreePath(ORVEX_CONSOLE_PATH)) + " " + arguments,
                   60);
}

} // namespace ConsoleTesting
