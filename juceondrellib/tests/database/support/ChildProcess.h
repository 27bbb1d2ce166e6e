#pragma once

// Child processes and their text files for the tests that run several
// plug-in instances on one database.
#include "StopChild.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace ChildProcess {

// The program and its arguments; -1 when it could not be started.
inline pid_t Start(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// The exit status; -1 when the process did not exit normally, or still ran after the bound (it is
// then stopped and reaped).
inline int Wait(pid_t pid, std::chrono::seconds bound = std::chrono::seconds(300))
{
    const std::optional<int> status = OrvexTest::ReapWithin(pid, bound);
    if (!status) {
        OrvexTest::StopChild(pid, std::chrono::seconds(5));
        return -1;
    }
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

inline std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

inline std::string Text(const std::string& path)
{
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

} // namespace ChildProcess
