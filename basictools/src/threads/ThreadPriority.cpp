/*
 * Reads the calling thread's nice value by its kernel thread id and sets a higher one.
 */
#include "ThreadPriority.h"

#include <algorithm>
#include <cerrno>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

bool LowerCurrentThreadPriority(int steps)
{
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    // -1 is also a valid nice value, so only errno, cleared beforehand, reveals a failure.
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, thread);
    if (current == -1 && errno != 0)
        return false;
    return setpriority(PRIO_PROCESS, thread, std::clamp(current + std::max(steps, 0), -20, 19)) == 0;
}
