#pragma once

// How often each thread of this process has woken, with its name, the calling thread left out.
// A wake-up is counted when the thread goes to sleep again: its voluntary context switches (from
// /proc/self/task/<id>/status). Being put back on a CPU after another process took it from the thread
// is not a wake-up, so a loaded machine does not raise the count; a thread that ran without ever
// sleeping counts once (its CPU time, from schedstat, grew).
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

struct TaskWakeups {
    std::string name;
    long long sleeps = 0;
    long long cpuNanoseconds = 0;
};

inline long long VoluntarySwitches(const std::filesystem::path& task)
{
    std::ifstream status(task / "status");
    const std::string key = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, key.size(), key) == 0)
            return std::stoll(line.substr(key.size()));
    return -1;
}

inline std::map<std::string, TaskWakeups> OtherTasksWakeups()
{
    const std::string self = std::to_string(gettid());
    std::map<std::string, TaskWakeups> tasks;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        const std::string id = task.path().filename().string();
        if (id == self)
            continue;
        TaskWakeups wakeups;
        std::getline(std::ifstream(task.path() / "comm"), wakeups.name);
        std::ifstream schedstat(task.path() / "schedstat");
        wakeups.sleeps = VoluntarySwitches(task.path());
        if (schedstat >> wakeups.cpuNanoseconds && wakeups.sleeps >= 0)
            tasks.emplace(id, wakeups);
    }
    return tasks;
}

// One thread's wake-ups between two looks: a thread that started meanwhile counts all of them.
inline long long WakeupsBetween(const TaskWakeups* before, const TaskWakeups& after)
{
    const long long sleeps = after.sleeps - (before == nullptr ? 0 : before->sleeps);
    const long long cpu = after.cpuNanoseconds - (before == nullptr ? 0 : before->cpuNanoseconds);
    if (sleeps > 0)
        return sleeps;
    return cpu > 0 ? 1 : 0;
}

// The wake-ups between two looks, thread by thread, summed: one that ended counts none; threads with a
// name in `skipped` are left out.
inline long long WakeupsBetween(const std::map<std::string, TaskWakeups>& before,
                                const std::map<std::string, TaskWakeups>& after,
                                const std::set<std::string>& skipped = {})
{
    long long wakeups = 0;
    for (const auto& [id, task] : after) {
        if (skipped.count(task.name) != 0)
            continue;
        const auto earlier = before.find(id);
        wakeups += WakeupsBetween(earlier == before.end() ? nullptr : &earlier->second, task);
    }
    return wakeups;
}
