/*
 * Counts the living leases under one mutex; the destructor that brings the count to zero destroys
 * the logger.
 */
#include "LoggerLease.h"

#include "log/CLog.h"

namespace Ondrel::Processor {

int64_t LoggerLease::sHolders = 0;

// Built on first use, so even a lease made during static initialisation can lock it.
std::mutex& LoggerLease::Mutex()
{
    static std::mutex mutex;
    return mutex;
}

LoggerLease::LoggerLease()
{
    std::lock_guard<std::mutex> lock(Mutex());
    ++sHolders;
}

LoggerLease::~LoggerLease()
{
    std::lock_guard<std::mutex> lock(Mutex());
    if (--sHolders == 0)
        CSingleton<CLog>::DestroyInstance();
}

int64_t LoggerLease::Holders()
{
    std::lock_guard<std::mutex> lock(Mutex());
    return sHolders;
}

} // namespace Ondrel::Processor
