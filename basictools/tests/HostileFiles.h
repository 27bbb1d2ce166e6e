#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// What may stand where a reader expects one of its files: each must be refused, quickly and
// without filling memory.
enum class HostileFile { kFifo, kFolder, kLinkToDevZero, kOverBound };

inline constexpr HostileFile kHostileFiles[] = {HostileFile::kFifo, HostileFile::kFolder,
                                                HostileFile::kLinkToDevZero, HostileFile::kOverBound};

inline const char* Describe(HostileFile kind)
{
    switch (kind) {
    case HostileFile::kFifo:
        return "a FIFO";
    case HostileFile::kFolder:
        return "a folder";
    case HostileFile::kLinkToDevZero:
        return "a link to /dev/zero";
    case HostileFile::kOverBound:
        return "a file one byte over the bound";
    }
    return "?";
}

// Puts the hostile thing at path (its folders created, whatever was there removed). The file
// over the bound is sparse: it costs no disk space. Fails the test when it cannot.
inline void PlaceHostileFile(HostileFile kind, const std::string& path, std::uintmax_t bound)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::filesystem::remove_all(path, error);
    bool placed = false;
    switch (kind) {
    case HostileFile::kFifo:
        placed = ::mkfifo(path.c_str(), 0600) == 0;
        break;
    case HostileFile::kFolder:
        placed = std::filesystem::create_directory(path, error);
        break;
    case HostileFile::kLinkToDevZero:
        std::filesystem::create_symlink("/dev/zero", path, error);
        placed = !error;
        break;
    case HostileFile::kOverBound:
        if (const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600); file >= 0) {
            placed = ::ftruncate(file, static_cast<off_t>(bound + 1)) == 0;
            ::close(file);
        }
        break;
    }
    ASSERT_TRUE(placed) << "could not place " << Describe(kind) << " at " << path;
}

// How long a call on a hostile file may take before the test calls it stuck: a hang bound, not
// a speed goal (a refused file returns at once; a busy machine must not fail the test).
inline constexpr std::chrono::seconds kHangBound{30};

// Runs call on a thread of its own; false when it has not returned within the time. A reader
// or writer stuck on a FIFO under folder is then let go (each FIFO is opened for writing once,
// then held open for reading until the call returns) so that the test program can go on.
inline bool ReturnsWithin(std::chrono::milliseconds time, const std::function<void()>& call, const std::string& folder)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread worker([call, done] {
        call();
        done->set_value();
    });
    const bool inTime = finished.wait_for(time) == std::future_status::ready;
    std::vector<int> held;
    if (!inTime) {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (!it->is_fifo(error))
                continue;
            if (const int writer = ::open(it->path().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); writer >= 0)
                ::close(writer);
            if (const int reader = ::open(it->path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); reader >= 0)
                held.push_back(reader);
        }
    }
    worker.join();
    for (const int reader : held)
        ::close(reader);
    return inTime;
}
