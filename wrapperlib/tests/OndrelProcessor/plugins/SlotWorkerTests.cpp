#include "OndrelProcessor/plugins/MixerLane.h"
#include "OndrelProcessor/plugins/SlotWorker.h"

#include "ParamsLogRecorder.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <stdexcept>
#include <string>

using Ondrel::WrapperLib::MixerLane;
using Ondrel::WrapperLib::SlotWorker;

namespace {

// What the lane runner saw and does.
struct RunnerProbe {
    int runs = 0;
    std::string threadName;
    int64_t elapsed = 0;
    bool fail = false;

    static int64_t Run(void* context, MixerLane& lane)
    {
        auto& probe = *static_cast<RunnerProbe*>(context);
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        probe.threadName = name;
        ++probe.runs;
        lane.mProcessData->mOutputCount = 7; // a result for the audio thread to read
        if (probe.fail)
            throw std::runtime_error("engine fault");
        return probe.elapsed;
    }
};

} // namespace

TEST(SlotWorker, WorkerLoadIsWholeMicrosecondsOverRealTime)
{
    EXPECT_NEAR(SlotWorker::WorkerLoad(46439000, 44100.0f, 4096), 0.5, 1e-3);
    EXPECT_NEAR(SlotWorker::WorkerLoad(46439000, 44100.0f, 4096), 46439.0 * 44100.0 / 4096000000.0, 1e-6);
    EXPECT_EQ(SlotWorker::WorkerLoad(999, 44100.0f, 64), 0.0f); // below one microsecond
    EXPECT_EQ(SlotWorker::WorkerLoad(5000000, 44100.0f, 0), 0.0f);
}

TEST(SlotWorker, RendersAnActiveLaneOnTheSlotBThreadAndReportsItsLoad)
{
    ParamsLogRecorder log({"process"});
    MixerLane lane;
    RunnerProbe probe;
    probe.elapsed = 46439000;
    SlotWorker worker(lane, &RunnerProbe::Run, &probe);
    worker.Start();
    // Start returns only once the thread is idle.
    EXPECT_EQ(lane.mDone.load(), 1);
    EXPECT_TRUE(worker.IsRunning());

    lane.mActive = 1;
    lane.mProcessData->mSampleRate = 44100.0f;
    lane.mProcessData->mFrameCount = 4096;
    for (int block = 1; block <= 3; ++block) {
        worker.HandOver();
        worker.WaitUntilDone();
        EXPECT_EQ(probe.runs, block);
    }
    EXPECT_EQ(probe.threadName, "Slot B");
    EXPECT_NEAR(lane.mWorkerLoad, 0.5f, 1e-3f);
    EXPECT_EQ(lane.mProcessData->mOutputCount, 7u);

    // An inactive lane is not rendered; the worker only reports done.
    lane.mActive = 0;
    worker.HandOver();
    worker.WaitUntilDone();
    EXPECT_EQ(probe.runs, 3);

    worker.Stop();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(lane.mDone.load(), 1);
    // Real-time scheduling may be refused (no privileges): said once, and the
    // worker carries on.
    EXPECT_LE(log.CountContaining("real-time scheduling refused"), 1u);
}

TEST(SlotWorker, AnEngineExceptionStillMarksTheWorkDone)
{
    ParamsLogRecorder log({"process"});
    MixerLane lane;
    RunnerProbe probe;
    probe.fail = true;
    SlotWorker worker(lane, &RunnerProbe::Run, &probe);
    worker.Start();
    lane.mActive = 1;
    lane.mProcessData->mFrameCount = 64;
    worker.HandOver();
    worker.WaitUntilDone(); // would spin for ever if the failure left done at 0
    EXPECT_EQ(lane.mWorkerFailed.load(), 1);
    EXPECT_EQ(log.CountContaining("Slot B : the engine call failed : engine fault"), 1u);

    // The thread survives and the next run clears the failure.
    probe.fail = false;
    worker.HandOver();
    worker.WaitUntilDone();
    EXPECT_EQ(lane.mWorkerFailed.load(), 0);
    EXPECT_EQ(probe.runs, 2);
}

TEST(SlotWorker, StopsWhileIdleAndStartsAgain)
{
    MixerLane lane;
    RunnerProbe probe;
    SlotWorker worker(lane, &RunnerProbe::Run, &probe);
    for (int round = 0; round < 20; ++round) {
        worker.Start();
        lane.mActive = 1;
        worker.HandOver();
        worker.WaitUntilDone();
        worker.Stop();
    }
    EXPECT_EQ(probe.runs, 20);
    worker.Stop(); // a second stop does nothing
}

TEST(SlotWorker, ManyHandOversNeverLoseAWakeUp)
{
    MixerLane lane;
    RunnerProbe probe;
    SlotWorker worker(lane, &RunnerProbe::Run, &probe);
    worker.Start();
    lane.mActive = 1;
    for (int block = 0; block < 20000; ++block) {
        worker.HandOver();
        worker.WaitUntilDone();
    }
    EXPECT_EQ(probe.runs, 20000);
}
