// The recorder thread sleeps while nothing is recorded: an instance whose blocks queue records costs
// no wake-ups of it, and the recorder's readers still see every record.
#include "log/CLog.h"
#include "Performance/PerformanceManagerImpl.h"
#include "Performance/PerformanceManagersThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace Ondrel::JuceOndrelLib::Performance;

// How often the recorder thread has been put on a CPU (its /proc schedstat); -1 when it is not found.
long long RecorderThreadRuns()
{
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name != PerformanceManagersThread::kThreadName)
            continue;
        std::ifstream stats(task.path() / "schedstat");
        long long onCpu = 0;
        long long waiting = 0;
        long long runs = -1;
        stats >> onCpu >> waiting >> runs;
        return runs;
    }
    return -1;
}

template <typename Condition>
bool WaitFor(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

ProcessStatistics Block()
{
    ProcessStatistics record;
    record.mProcessMilliseconds = 1.0f;
    record.mFrameCount = 512;
    record.mSampleRate = 48000.0f;
    return record;
}

TEST(PerformanceManagersThread, SleepsWhileBlocksQueueRecordsAndNoRecordingIsActive)
{
    PerformanceManagerImpl recorder;
    ASSERT_TRUE(WaitFor([] { return RecorderThreadRuns() >= 0; }));
    // Two blocks' worth of records a millisecond apart, as an audio thread queues them: a thread
    // that polled every millisecond, or woke per record, would run hundreds of times.
    const long long before = RecorderThreadRuns();
    constexpr int kBlocks = 300;
    for (int block = 0; block < kBlocks; ++block) {
        ASSERT_TRUE(recorder.PushProcessStatistics(Block()));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_LT(RecorderThreadRuns() - before, 10);
    // The reader takes what waits: the history holds the newest second of blocks.
    EXPECT_EQ(recorder.CopyAudioHistory(nullptr, 0), 93u);
}

// The values of the report's data point of that name ("" when it has none): only the report, not the
// log line's prefix (its thread id, its time) around it.
std::string SeriesValues(const std::string& report, const std::string& name)
{
    const std::size_t point = report.find("\"name\": \"" + name + "\"");
    const std::string opening = "\"values\":[";
    const std::size_t start = point == std::string::npos ? point : report.find(opening, point);
    const std::size_t end = start == std::string::npos ? start : report.find(']', start);
    return end == std::string::npos ? std::string() : report.substr(start + opening.size(), end - start - opening.size());
}

struct ReportSink : CLog::Output {
    std::mutex mutex;
    std::string text;
    void Write(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        text += line;
    }
};

// The thread sleeps until the recording starts; the records before it stay out of the recording,
// every one queued while it runs is in it.
TEST(PerformanceManagersThread, ARecordingHoldsTheRecordsQueuedWhileItRan)
{
    ReportSink sink;
    CSingleton<CLog>::DestroyInstance();
    testing::internal::CaptureStdout();
    CSingleton<CLog>::GetInstance()->SetConsoleOutput(true);
    CSingleton<CLog>::GetInstance()->SetCategoryLevel("performance", CLog::kDebug);
    CSingleton<CLog>::GetInstance()->SetOutput(&sink);
    {
        PerformanceManagerImpl recorder;
        ProcessStatistics before = Block();
        before.mFrameCount = 256;
        before.mProcessMilliseconds = 2.0f;
        recorder.PushProcessStatistics(before);
        recorder.StartRecording("run");
        EXPECT_TRUE(recorder.IsRecording());
        for (int block = 0; block < 3; ++block)
            recorder.PushProcessStatistics(Block());
        recorder.StopRecording();
        EXPECT_FALSE(recorder.IsRecording());
        recorder.DumpToFile("", DumpOptions{true, false, false, false, false});
    }
    CSingleton<CLog>::GetInstance()->SetOutput(nullptr);
    CSingleton<CLog>::DestroyInstance();
    testing::internal::GetCapturedStdout();
    // The three blocks of the recording, each of 512 frames (written once); the earlier block (256
    // frames, 2 ms) is not among them.
    EXPECT_EQ(SeriesValues(sink.text, "AudioProcessing:total time"), "1,1,1") << sink.text;
    EXPECT_EQ(SeriesValues(sink.text, "AudioProcessing:NumSamples"), "512") << sink.text;
}

} // namespace
