#pragma once

// How many threads of this process carry a name (the system keeps 15 bytes of it).
#include <filesystem>
#include <fstream>
#include <string>

inline int CountThreadsNamed(const std::string& name)
{
    int count = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        count += comm == name ? 1 : 0;
    }
    return count;
}
