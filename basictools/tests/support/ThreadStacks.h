#pragma once

// The stacks of every thread of a process that hangs, for the failure that reports it: gdb attached
// in batch mode, bounded; a note instead when there is no gdb or it cannot attach.
#include "CommandOutput.h"

#include <sys/types.h>

#include <string>

namespace OrvexTest {

inline std::string ThreadStacksOf(pid_t pid)
{
    if (pid <= 0)
        return "(no process)\n";
    const std::string stacks = OutputOf("if command -v gdb >/dev/null; then timeout 120 gdb -p " + std::to_string(pid) +
                                        " -batch -ex 'thread apply all bt' 2>&1; else echo '(no gdb to show them)'; fi");
    return stacks.empty() ? "(could not start gdb)\n" : stacks;
}

} // namespace OrvexTest
