#pragma once

// How often each thread of this process has been put on a CPU (the third figure of its
// /proc/self/task/<id>/schedstat: a thread that sleeps on a lock, a semaphore or a condition is
// not put on one until it wakes), with its name, the calling thread left out.
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

struct TaskRuns {
    std::string name;
    long long runs = 0;
};

inline std::map<std::string, TaskRuns> OtherTasksRuns()
{
    const std::string self = std::to_string(gettid());
    std::map<std::string, TaskRuns> tasks;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        const std::string id = task.path().filename().string();
        if (id == self)
            continue;
        TaskRuns runs;
        std::getline(std::ifstream(task.path() / "comm"), runs.name);
        std::ifstream in(task.path() / "schedstat");
        long long onCpu = 0;
        long long waiting = 0;
        if (in >> onCpu >> waiting >> runs.runs)
            tasks.emplace(id, runs);
    }
    return tasks;
}

// The runs between two looks, thread by thread: a thread that started meanwhile counts all its runs,
// one that ended counts none (never less than nothing); threads with a name in `skipped` are left out.
inline long long RunsBetween(const std::map<std::string, TaskRuns>& before, const std::map<std::string, TaskRuns>& after,
                             const std::set<std::string>& skipped = {})
{
    long long runs = 0;
    for (const auto& [id, task] : after) {
        if (skipped.count(task.name) != 0)
            continue;
        const auto earlier = before.find(id);
        const long long since = task.runs - (earlier == before.end() ? 0 : earlier->second.runs);
        runs += since > 0 ? since : 0;
    }
    return runs;
}
