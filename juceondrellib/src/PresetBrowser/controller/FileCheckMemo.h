#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The answer of a check of some files, kept for the process while every one of them keeps its size
// and write time (a missing file counts as missing): further instances do not check the same
// contents again. Safe to use from any thread.
class FileCheckMemo {
public:
    // The check's answer, or the one kept for the same files. A check that could not decide (no
    // answer) is asked again next time: only a decided answer is kept.
    std::optional<bool> Answer(const std::vector<std::string>& files, const std::function<std::optional<bool>()>& check);
    // Runs a write of this process's own to the files. When they were as last checked before it and
    // passed, the passing answer holds for them as the write left them: a further instance's own
    // start-up writes do not make the next one check again. A change from elsewhere before the
    // write still does.
    void CarryOver(const std::vector<std::string>& files, const std::function<void()>& write);

    // What tells that a file changed: whether it is there, its size and its write time.
    struct Stamp {
        std::string path;
        bool exists = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
        bool operator==(const Stamp&) const = default;
    };
    // Empty when a file's stamp cannot be read.
    static std::optional<std::vector<Stamp>> StampsOf(const std::vector<std::string>& files);

private:
    struct Record {
        std::vector<Stamp> stamps;
        bool answer = false;
    };

    std::mutex mLock;
    std::optional<Record> mLast;
};

} // namespace Ondrel::JuceOndrelLib
