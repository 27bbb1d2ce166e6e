#pragma once

#include <cstdint>
#include <mutex>

namespace Ondrel::Processor {

// Keeps the library's logger alive while any processor exists: the last
// processor to go releases it (the next log call would create a new one).
class LoggerLease {
public:
    LoggerLease();
    ~LoggerLease();
    LoggerLease(const LoggerLease&) = delete;
    LoggerLease& operator=(const LoggerLease&) = delete;

    static int64_t Holders();

private:
    static std::mutex& Mutex();
    static int64_t sHolders;
};

} // namespace Ondrel::Processor
