/*
 * Checks the performance recorder from the outside: what its queues accept, what a pass moves into
 * the histories, and what readers, recordings and log dumps then show. Most tests build the
 * recorder with manual passes, so queued records move when the test asks and the expected counts
 * are exact. Two tests use the shared background thread instead and wait for its effects with a
 * deadline. The fixture routes the logger into a sink, because warnings and reports without a file
 * name are observable just there.
 */
#include "log/CLog.h"
#include "Performance/PerformanceManagerImpl.h"
#include "Performance/PerformanceManagersThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib::Performance;
using Passes = PerformanceManagerImpl::Passes;

// Keeps the log lines for the tests to count. The lock lets one thread log while another counts.
struct LineSink : CLog::Output {
    std::mutex mutex;
    std::vector<std::string> lines;
    void Write(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(line);
    }
    std::size_t CountContaining(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::size_t count = 0;
        for (const auto& line : lines)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
};

// Polls until the condition holds, or gives up after 30 seconds, so that a thread that never gets
// there fails the test instead of hanging it.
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

// The total time doubles as a label: tests give each block a different value and later read it
// back to see which records were kept and in what order.
ProcessStatistics Block(uint16_t samples, float sampleRate = 48000.0f, float total = 1.0f)
{
    ProcessStatistics record;
    record.mProcessMilliseconds = total;
    record.mFrameCount = samples;
    record.mSampleRate = sampleRate;
    return record;
}

class PerformanceManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts from a fresh logger, so that levels and outputs set by an earlier test do not
        // carry over. Stdout is captured before console output is switched on, which keeps the log
        // out of the test program's own output.
        CSingleton<CLog>::DestroyInstance();
        testing::internal::CaptureStdout();
        CSingleton<CLog>::GetInstance()->SetConsoleOutput(true);
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("performance", CLog::kDebug);
        CSingleton<CLog>::GetInstance()->SetOutput(&mSink);
    }
    void TearDown() override
    {
        // The sink is a member of the fixture and dies after this method, so the logger has to let
        // go of it first.
        CSingleton<CLog>::GetInstance()->SetOutput(nullptr);
        CSingleton<CLog>::DestroyInstance();
        testing::internal::GetCapturedStdout();
    }
    LineSink mSink;
};

// The history is sized to hold about one second of blocks: 48000 / 512 = 93.75 gives 93, and 48000
// / 480 gives 100, which is also the size before any block has arrived. Of the 200 blocks labelled
// 0 to 199, the newest 93 are therefore 107 to 199.
TEST_F(PerformanceManagerTest, AudioHistoryCapacityFollowsTheBlockRate)
{
    PerformanceManagerImpl recorder(Passes::kManualPasses);
    EXPECT_EQ(recorder.GetAudioHistoryCapacity(), 100u);
    for (int i = 0; i < 200; ++i)
        recorder.PushProcessStatistics(Block(512, 48000.0f, static_cast<float>(i)));
    recorder.ProcessPendingRecords();
    EXPECT_EQ(recorder.GetAudioHistoryCapacity(), 93u);
    ProcessStatistics copied[93];
    EXPECT_EQ(recorder.CopyAudioHistory(copied, 93), 93u);
    EXPECT_EQ(copied[92].mProcessMilliseconds, 199.0f); // the newest kept, oldest first
    EXPECT_EQ(copied[0].mProcessMilliseconds, 107.0f);

    recorder.PushProcessStatistics(Block(480, 48000.0f, 500.0f));
    EXPECT_EQ(recorder.GetAudioHistoryCapacity(), 93u); // only after the next pass
    recorder.ProcessPendingRecords();
    EXPECT_EQ(recorder.GetAudioHistoryCapacity(), 100u);
    // The result is the number of records held, not the number copied. With room for one, the call
    // still returns 93 and hands over the newest record, the 500 just pushed.
    EXPECT_EQ(recorder.CopyAudioHistory(copied, 1), 93u);
    EXPECT_EQ(copied[0].mProcessMilliseconds, 500.0f);

    // A block without frames gives no block rate to divide by, so the capacity has to stay as it
    // was.
    recorder.PushProcessStatistics(Block(0));
    recorder.ProcessPendingRecords();
    EXPECT_EQ(recorder.GetAudioHistoryCapacity(), 100u);
}

// The number of this process's threads that carry the name.
int ThreadsNamed(const std::string& name)
{
    // Linux lists each thread of the process as a folder whose comm file holds its name, cut to 15
    // characters; a longer name would never match here. A thread that ends during the walk just
    // fails the read and is not counted.
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name)
            ++count;
    }
    return count;
}

// Follows the shared thread through its life: the first recorder starts it, it survives the loss
// of one recorder, ends with the last one, and a later recorder brings it back.
TEST_F(PerformanceManagerTest, RecordersShareOneThread)
{
    auto first = std::make_unique<PerformanceManagerImpl>();
    auto second = std::make_unique<PerformanceManagerImpl>();
    ASSERT_TRUE(WaitFor([&] { return first->IsThreadRunning(); }));
    // The thread names itself as it starts: one thread of that name for both recorders.
    ASSERT_TRUE(WaitFor([&] { return ThreadsNamed(PerformanceManagersThread::kThreadName) == 1; }));
    EXPECT_TRUE(first->IsRecordingProcess());
    first.reset();
    EXPECT_TRUE(second->IsThreadRunning());
    // The thread drains the survivor's queue.
    second->PushProcessStatistics(Block(512));
    // With no buffer and no room the call copies nothing and still returns the count, which makes
    // it usable as a probe for arrived records.
    ASSERT_TRUE(WaitFor([&] { return second->CopyAudioHistory(nullptr, 0) == 1; }));
    second.reset();
    // A manual recorder does not start the thread, so it can be asked whether the thread has gone
    // without bringing it back.
    PerformanceManagerImpl probe(Passes::kManualPasses);
    EXPECT_FALSE(probe.IsThreadRunning());
    EXPECT_FALSE(probe.IsRecordingProcess());
    PerformanceManagerImpl again;
    EXPECT_TRUE(again.IsThreadRunning());
}

// A second measurement under a known name replaces both value and unit. The unit buffer holds
// exactly two characters: "s" is padded with a zero, while "us/sample" is cut to "us" and has no
// terminator, hence the explicit length when it is compared.
TEST_F(PerformanceManagerTest, NamedDataPointsKeepTheLastValueAndTwoUnitCharacters)
{
    PerformanceManagerImpl recorder(Passes::kManualPasses);
    recorder.AddMeasurement("Load", "ms", 3.0f);
    recorder.AddMeasurement("Load", "s", 5.0f);
    char unit[2] = {'x', 'x'};
    float value = 0.0f;
    EXPECT_TRUE(recorder.GetNamedDataPointValue("Load", unit, &value));
    EXPECT_EQ(unit[0], 's');
    EXPECT_EQ(unit[1], '\0');
    EXPECT_EQ(value, 5.0f);
    recorder.AddMeasurement("Scan", "us/sample", 1.0f);
    EXPECT_TRUE(recorder.GetNamedDataPointValue("Scan", unit, &value));
    EXPECT_EQ(std::string(unit, 2), "us");
    EXPECT_FALSE(recorder.GetNamedDataPointValue("Nope", unit, &value));
    recorder.ClearNamedDataPoints();
    EXPECT_FALSE(recorder.GetNamedDataPointValue("Load", unit, &value));
    PerformanceInfo info{1, 2};
    // A refused query also zeroes the caller's structure, so the 1 and 2 put in beforehand must
    // not survive.
    EXPECT_FALSE(recorder.QueryInfo(info));
    EXPECT_EQ(info.first, 0u);
    EXPECT_EQ(info.second, 0u);
}

TEST_F(PerformanceManagerTest, NamedDataPointsAreBounded)
{
    PerformanceManagerImpl recorder(Passes::kManualPasses);
    // The loop runs to the limit inclusive, one name more than fits: the last one is dropped with
    // a single warning and the size stays at the limit.
    for (std::size_t i = 0; i <= PerformanceManagerImpl::kMaxNamedDataPoints; ++i)
        recorder.AddMeasurement("point " + std::to_string(i), "ms", 1.0f);
    EXPECT_EQ(recorder.Measurements().size(), PerformanceManagerImpl::kMaxNamedDataPoints);
    EXPECT_EQ(mSink.CountContaining("Too many named data points"), 1u);
    recorder.AddMeasurement("point 0", "s", 2.0f); // a known name still updates
    float value = 0.0f;
    // The unit pointer may be null when the caller wants just the value.
    EXPECT_TRUE(recorder.GetNamedDataPointValue("point 0", nullptr, &value));
    EXPECT_EQ(value, 2.0f);
}

// Starting a recording while one is active throws the earlier one away with a warning, and
// stopping without one warns as well.
TEST_F(PerformanceManagerTest, RecordingsWarnAndKeepOnlyTheLatest)
{
    PerformanceManagerImpl recorder(Passes::kManualPasses);
    recorder.StopRecording();
    EXPECT_EQ(mSink.CountContaining("Stopped recording, but no recording was started."), 1u);
    recorder.StartRecording("first");
    recorder.PushProcessStatistics(Block(512, 48000.0f, 1.0f));
    recorder.ProcessPendingRecords();
    recorder.StartRecording("second");
    EXPECT_EQ(mSink.CountContaining(
                  "Starting a new recording while another was active. Discarding previous with name:first"),
              1u);
    recorder.PushProcessStatistics(Block(256, 48000.0f, 2.0f));
    recorder.ProcessPendingRecords();
    recorder.StopRecording();
    // An empty file name sends the report to the log, where the sink can be searched. Had the
    // first recording leaked in, the counts would differ and read 512,256 instead of a lone 256.
    recorder.DumpToFile("", DumpOptions{true, false, false, false, false});
    // Only the second recording's block: a single count of 256.
    EXPECT_EQ(mSink.CountContaining("\"values\":[256]"), 1u);
    EXPECT_EQ(mSink.CountContaining("\"name\": \"second\""), 1u);
}

// The buffer has four null slots more than the room announced, so a write past the limit shows up
// as a slot that is no longer null. Room 0 checks that nothing at all is written.
TEST_F(PerformanceManagerTest, ProcessStatisticsLinesNameTheRecorderWithinTheRoomGiven)
{
    PerformanceManagerImpl recorder(Passes::kManualPasses);
    for (const std::size_t room : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{32}}) {
        std::vector<const void*> lines(room + 4, nullptr);
        const std::size_t count = recorder.GetProcessStatisticsLines(lines.data(), room);
        EXPECT_LE(count, room);
        for (std::size_t index = count; index < lines.size(); ++index)
            EXPECT_EQ(lines[index], nullptr) << "room " << room << ": written beyond it at " << index;
        for (std::size_t index = 0; index < count; ++index)
            EXPECT_NE(lines[index], nullptr) << "room " << room;
        if (room > 0) {
            EXPECT_EQ(lines[0], &recorder) << "the recorder itself first";
        }
        if (room >= 32) {
            EXPECT_GE(count, 3u) << "its flags and its audio queue too";
        }
    }
}

// With manual passes nothing drains the queues while they fill, so both take exactly their
// capacity and refuse the next record. A refusal is reported by the return value, and one pass
// makes room again.
TEST_F(PerformanceManagerTest, QueuesRefuseRecordsBeyondTheirRoom)
{
    PerformanceManagerImpl recorder(Passes::kManualPasses);
    for (std::size_t i = 0; i < IPerformanceManager::kQueueCapacity; ++i) {
        ASSERT_TRUE(recorder.PushProcessStatistics(Block(512))) << i;
        ASSERT_TRUE(recorder.RecordFrameStatistics(FrameStatistics{})) << i;
    }
    EXPECT_FALSE(recorder.PushProcessStatistics(Block(512)));
    EXPECT_FALSE(recorder.RecordFrameStatistics(FrameStatistics{}));
    recorder.ProcessPendingRecords();
    EXPECT_TRUE(recorder.PushProcessStatistics(Block(512)));
    std::vector<FrameStatistics> frames(IPerformanceManager::kRenderHistoryCapacity + 1);
    // The call takes no size, so the buffer must offer at least the full history capacity.
    EXPECT_EQ(recorder.CopyRenderHistory(frames.data()), IPerformanceManager::kRenderHistoryCapacity);
}

// Records go in by whole queue loads with a pass after each, since a queue refuses more than its
// capacity. The reserve is first reached in the pass that ends the loop, which makes one warning;
// the next pass has nothing to move and still warns, because the recording is still that long.
TEST_F(PerformanceManagerTest, ALongRecordingWarnsOnEveryPass)
{
    PerformanceManagerImpl recorder(Passes::kManualPasses);
    recorder.StartRecording("long");
    std::size_t pushed = 0;
    while (pushed < PerformanceManagerImpl::kRecordingReserve) {
        for (std::size_t i = 0; i < IPerformanceManager::kQueueCapacity; ++i, ++pushed)
            recorder.RecordFrameStatistics(FrameStatistics{});
        recorder.ProcessPendingRecords();
    }
    const std::string warning = "Reserve size was reached for recording.";
    EXPECT_EQ(mSink.CountContaining(warning), 1u);
    recorder.ProcessPendingRecords();
    EXPECT_EQ(mSink.CountContaining(warning), 2u);
}

// A frame whose gpu field is zero does not count as shown. The first one with a value adds the
// point at once, without a pass, and the second such frame adds nothing.
TEST_F(PerformanceManagerTest, FirstOnscreenPaintOnlyOnceAndOnlyWithAPresentationTime)
{
    PerformanceManagerImpl recorder(Passes::kManualPasses);
    recorder.RecordFrameStatistics(FrameStatistics{});
    EXPECT_FALSE(recorder.GetNamedDataPointValue("First onscreen paint", nullptr, nullptr));
    FrameStatistics shown;
    shown.gpu = 1.5f;
    recorder.RecordFrameStatistics(shown);
    recorder.RecordFrameStatistics(shown);
    char unit[2] = {};
    float value = -1.0f;
    EXPECT_TRUE(recorder.GetNamedDataPointValue("First onscreen paint", unit, &value));
    EXPECT_EQ(unit[0], 's');
    EXPECT_GE(value, 0.0f);
    EXPECT_EQ(recorder.Measurements().size(), 1u);
}

TEST_F(PerformanceManagerTest, StatisticsOverTheHistories)
{
    PerformanceManagerImpl recorder(Passes::kManualPasses);
    for (float total : {4.0f, 1.0f, 7.0f})
        recorder.PushProcessStatistics(Block(480, 48000.0f, total));
    recorder.ProcessPendingRecords();
    recorder.UpdateStatistics();
    // Until statistics are enabled, an update leaves the results at zero even though three blocks
    // are in the history.
    EXPECT_EQ(recorder.GetAudioStatistics().max[0], 0.0f); // disabled
    recorder.SetStatisticsEnabled(true);
    recorder.UpdateStatistics();
    const RecordStatistics audio = recorder.GetAudioStatistics();
    EXPECT_EQ(audio.min[0], 1.0f);
    EXPECT_EQ(audio.max[0], 7.0f);
    // (4 + 1 + 7) / 3 = 4; index 0 is the total time.
    EXPECT_FLOAT_EQ(audio.mean[0], 4.0f);
    EXPECT_EQ(audio.max[5], 0.0f); // counts and rate are not computed
}

// The audio and render threads push while the recorder thread drains and the
// message thread records, reads and dumps.
TEST_F(PerformanceManagerTest, ConcurrentProducersAndReaders)
{
    // Built without manual passes, so the shared thread drains the queues while the three threads
    // below use the recorder.
    PerformanceManagerImpl recorder;
    std::atomic<int> audioKept{0};
    std::atomic<int> framesKept{0};
    constexpr int kRecords = 20000;
    std::thread audio([&] {
        for (int i = 0; i < kRecords; ++i)
            audioKept += recorder.PushProcessStatistics(Block(512)) ? 1 : 0;
    });
    std::thread render([&] {
        for (int i = 0; i < kRecords; ++i)
            framesKept += recorder.RecordFrameStatistics(FrameStatistics{1, 2, 3, 4, 5, 6, 7}) ? 1 : 0;
    });
    std::thread gui([&] {
        for (int i = 0; i < 50; ++i) {
            recorder.StartRecording("run");
            recorder.AddMeasurement("step", "ms", static_cast<float>(i));
            recorder.GetAudioStatistics();
            recorder.StopRecording();
            recorder.DumpToFile("", DumpOptions{});
        }
    });
    audio.join();
    render.join();
    gui.join();
    // How many records get in depends on how quickly the queues are drained, so a refused push is
    // no failure here; some must get through.
    EXPECT_GT(audioKept.load(), 0);
    EXPECT_GT(framesKept.load(), 0);
    // The producers have finished but their last records may still be queued, hence the wait. The
    // histories end up full: 93 blocks of 512 frames at 48000 Hz, and 100 frames.
    ASSERT_TRUE(WaitFor([&] { return recorder.CopyAudioHistory(nullptr, 0) == 93; }));
    std::vector<FrameStatistics> frames(IPerformanceManager::kRenderHistoryCapacity);
    ASSERT_TRUE(WaitFor([&] { return recorder.CopyRenderHistory(frames.data()) == 100; }));
    EXPECT_EQ(frames.back().gpu, 7.0f);
}

} // namespace
