#pragma once

// The stacks of every thread of a process that hangs, for the failure that reports it: gdb attached
// in batch mode, bounded; a note instead when there is no gdb or it cannot attach.
#include <sys/types.h>

#include <cstdio>
#include <string>

namespace OrvexTest {

inline std::string ThreadStacksOf(pid_t pid)
{
    if (pid <= 0)
        return "(no process)\n";
    const std::string command = "if command -v gdb >/dev/null; then timeout 120 gdb -p " + std::to_string(pid) +
                                " -batch -ex 'thread apply all bt' 2>&1; else echo '(no gdb to show them)'; fi";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "(could not start gdb)\n";
    std::string stacks;
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        stacks.append(buffer, count);
    ::pclose(pipe);
    return stacks;
}

} // namespace OrvexTest
