#pragma once

#include "threads/CSingleton.h"
#include "PerfLoggerConf.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

namespace Ondrel {

class PerfLoggerChannel;

// Developer tool: every report period, prints one line of statistics per
// measure of every registered channel, and optionally a text histogram of one
// measure, to standard output. Off unless PERF_LOGGER is "1". Lives while at
// least one channel holds a reference on it.
class PerfLogger : public CRefCountedSingleton<PerfLogger>, public PerfLoggerConf {
public:
    // Reads the settings (environment, then "log.conf").
    PerfLogger();
    // Stops and joins the report thread.
    ~PerfLogger() override;
    PerfLogger(const PerfLogger&) = delete;
    PerfLogger& operator=(const PerfLogger&) = delete;

    // Appends the channel; the first one starts the report thread when enabled.
    void Register(PerfLoggerChannel* channel);
    void Unregister(PerfLoggerChannel* channel);

    // The buffer that receives measures (0 or 1); channels read it on every measure.
    const std::atomic<uint32_t>& CurrentBuffer() const { return mCurrentBuffer; }

    // One report: swaps the buffers, lets late writers finish, prints the
    // buffer taken out of use.
    void Report(std::ostream& out);

    // 0 keeps the report thread from starting (reports are then made by
    // calling Report). Takes effect when the next report thread starts.
    void SetReportPeriod(std::chrono::milliseconds period) { mReportPeriod = period; }

private:
    void Run();
    void StartThreadIfFirst();

    std::chrono::milliseconds mReportPeriod{2000};
    std::thread mThread;
    std::atomic<bool> mStop{false};
    std::atomic<uint32_t> mCurrentBuffer{0};
    std::mutex mMutex; // the channel list, the swap and the whole report
    std::vector<PerfLoggerChannel*> mChannels;
    std::mutex mWakeMutex;
    std::condition_variable mWake; // ends the report thread's pause when it must stop
};

} // namespace Ondrel
