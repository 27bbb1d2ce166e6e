/*
 * Runs a background thread that swaps two measure buffers once per period and prints the one taken
 * out of use. Channels add themselves to the list, and the first one starts the thread when
 * reports are enabled. They read mCurrentBuffer to know where to write, without taking a lock
 * here.
 */
#include "PerfLogger.h"

#include "PerfLoggerChannel.h"
#include "threads/ThreadName.h"

#include <algorithm>
#include <iostream>

namespace Ondrel {

PerfLogger::PerfLogger()
{
    Load(EnvironmentThenFile(ReadLogConfFile()), std::cout);
}

PerfLogger::~PerfLogger()
{
    {
        std::lock_guard<std::mutex> lock(mWakeMutex);
        // Set under mWakeMutex, so the change cannot fall between the report thread's test of the
        // flag and its wait, where the notification would be lost.
        mStop.exchange(true);
    }
    mWake.notify_all();
    if (mThread.joinable())
        mThread.join();
}

void PerfLogger::Register(PerfLoggerChannel* channel)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mChannels.push_back(channel);
    if (mChannels.size() != 1)
        return;
    try {
        StartThreadIfFirst();
    } catch (...) {
        // The channel's constructor fails: it must not stay listed.
        mChannels.pop_back();
        throw;
    }
}

void PerfLogger::StartThreadIfFirst()
{
    if (mThread.joinable() && !mStop.load())
        return;
    if (mThread.joinable())
        mThread.join();
    if (!enabled || mReportPeriod.count() == 0)
        return;
    mStop.store(false);
    mThread = std::thread([this] { Run(); });
}

void PerfLogger::Unregister(PerfLoggerChannel* channel)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Waits for mMutex, so a report that is printing this channel ends before the channel goes
    // away.
    mChannels.erase(std::remove(mChannels.begin(), mChannels.end(), channel), mChannels.end());
}

void PerfLogger::Run()
{
    static constexpr char kName[] = "PerfLogger";
    SetCurrentThreadName(kName, sizeof(kName) - 1);
    while (!mStop.load()) {
        Report(std::cout);
        std::unique_lock<std::mutex> lock(mWakeMutex);
        mWake.wait_for(lock, mReportPeriod, [this] { return mStop.load(); });
    }
}

void PerfLogger::Report(std::ostream& out)
{
    uint32_t finished = 0;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        finished = mCurrentBuffer.load();
        // The idle buffer is cleared before the swap, so writers find it empty when they move to
        // it.
        for (PerfLoggerChannel* channel : mChannels)
            channel->ResetBuffer(1u - finished);
        mCurrentBuffer.store(1u - finished);
    }
    std::lock_guard<std::mutex> lock(mMutex);
    // Measures that took the old buffer just before the swap finish first,
    // however long their thread was preempted.
    for (const PerfLoggerChannel* channel : mChannels)
        channel->WaitForWriters(finished);
    size_t nameWidth = 0;
    for (const PerfLoggerChannel* channel : mChannels)
        nameWidth = std::max(nameWidth, channel->LongestName());
    bool printed = false;
    // PrintBuffer stands first in the expression; the other way round, the first channel that
    // printed would silence the rest.
    for (PerfLoggerChannel* channel : mChannels)
        printed = channel->PrintBuffer(out, finished, nameWidth, colour) || printed;
    if (printed) {
        out << '\n';
        out.flush();
    }
}

} // namespace Ondrel
