/*
 * Puts one recorder under load from three threads and counts what two of them cost. The gui thread
 * adds measurements, reads statistics and dumps in a loop until the stop flag is set, while the
 * audio and render threads run fixed numbers of calls inside the counters. The counts are checked
 * after the threads have joined.
 */
#include "Performance/PerformanceManagerImpl.h"
#include "realtime/LockCounter.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace Ondrel::JuceOndrelLib::Performance;

// The audio and render threads' calls allocate nothing and take no lock while
// the recorder thread drains, a recording grows and reports are written.
TEST(PerformanceRecorderRealtime, RecordingPathsNeitherAllocateNorLock)
{
    PerformanceManagerImpl recorder;
    recorder.SetStatisticsEnabled(true);
    recorder.StartRecording("realtime");
    FrameStatistics shown;
    shown.gpu = 1.0f;
    recorder.RecordFrameStatistics(shown); // the one-time first-paint point, outside the counts

    std::atomic<bool> stop{false};
    std::thread gui([&] {
        while (!stop.load()) {
            recorder.AddMeasurement("gui", "ms", 1.0f);
            recorder.GetAudioStatistics();
            recorder.DumpToFile("", DumpOptions{});
        }
    });

    // Starts at -1 so that a count that was never stored cannot pass for the expected 0. A plain
    // long is enough, as one thread writes it and the test reads it only after join().
    long audioAllocations = -1;
    long audioLocks = -1;
    std::thread audio([&] {
        ProcessStatistics record;
        record.mFrameCount = 512;
        record.mSampleRate = 48000.0f;
        audioLocks = CountThreadLocksDuring([&] {
            audioAllocations = CountThreadAllocationsDuring([&] {
                for (int block = 0; block < 10000; ++block) {
                    record.mProcessMilliseconds = static_cast<float>(block);
                    if (recorder.IsRecordingProcess())
                        recorder.PushProcessStatistics(record);
                    if (block % 64 == 0)
                        std::this_thread::yield(); // let the recorder thread drain now and then
                }
            });
        });
    });
    long renderAllocations = -1;
    long renderLocks = -1;
    std::thread render([&] {
        renderLocks = CountThreadLocksDuring([&] {
            renderAllocations = CountThreadAllocationsDuring([&] {
                for (int frame = 0; frame < 2000; ++frame)
                    recorder.RecordFrameStatistics(shown);
            });
        });
    });
    // The measured threads are joined before stop is set, so the gui thread keeps competing with
    // them until both loops have ended.
    audio.join();
    render.join();
    stop.store(true);
    gui.join();

    EXPECT_EQ(audioAllocations, 0);
    EXPECT_EQ(audioLocks, 0);
    EXPECT_EQ(renderAllocations, 0);
    EXPECT_EQ(renderLocks, 0);
}

} // namespace
