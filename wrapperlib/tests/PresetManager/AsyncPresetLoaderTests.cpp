// The asynchronous preset loader's queue and worker: requests collapsed per
// part, the ring's capacity, a synchronous request cancelling the queue, the
// worker stopping with loads queued, and the worker running only while a load waits.
#include "ControllerTestSupport.h"

#include "ProcessThreads.h"
#include "../../../basictools/tests/TemporaryFolder.h"
#include "Eventually.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"
#include "PresetManager/AsyncPresetLoader.h"
#include "PresetManager/PresetLoadRequestRing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Ondrel::PresetData;
using Ondrel::PresetLoader;
using Ondrel::WrapperLib::AsyncPresetLoader;
using Ondrel::WrapperLib::PresetLoadRequestRing;
using OrvexTest::CountThreadsNamed;
using OrvexTest::Eventually;

namespace {

// The worker's name as the system keeps it (15 bytes).
constexpr const char* kWorkerName = "AsyncPresetLoad";
// A synchronous request's wait beyond the tests' 30 s bounds: one that ends within them did not run out.
constexpr std::chrono::seconds kWaitAsLongAsItTakes{60};

PresetLoader::PresetToLoadInfo Request(const std::string& path, int part, bool asynchronous = true)
{
    PresetLoader::PresetToLoadInfo info;
    info.path = path;
    info.partIndex = part;
    info.asynchronous = asynchronous ? 1 : 0;
    return info;
}

TEST(PresetLoadRequestRing, CollapsesQueuedRequestsPerPart)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> queued; // path, part
        std::array<const char*, 3> loaded;                // per part; null: none
    };
    const Case cases[] = {
        {"part 1, 0, 2", {{"a", 1}, {"b", 0}, {"c", 2}}, {"b", nullptr, "c"}},
        {"two part-1 requests", {{"a", 1}, {"b", 1}}, {nullptr, "b", nullptr}},
        {"part 3 is discarded", {{"a", 3}, {"b", 2}}, {nullptr, nullptr, "b"}},
        {"a whole preset last", {{"a", 1}, {"b", 2}, {"c", 0}}, {"c", nullptr, nullptr}},
    };
    for (const Case& c : cases) {
        PresetLoadRequestRing ring;
        for (const auto& [path, part] : c.queued)
            ASSERT_TRUE(ring.Push(Request(path, part))) << c.what;
        const PresetLoadRequestRing::Collapsed places = ring.TakeCollapsed();
        EXPECT_TRUE(ring.IsEmpty()) << c.what;
        for (size_t part = 0; part < 3; ++part) {
            ASSERT_EQ(places[part].has_value(), c.loaded[part] != nullptr) << c.what << " part " << part;
            if (c.loaded[part] != nullptr) {
                EXPECT_EQ(places[part]->path, c.loaded[part]) << c.what << " part " << part;
            }
        }
    }
}

TEST(PresetLoadRequestRing, HoldsTenRequestsAndTellsWhatSupersedes)
{
    PresetLoadRequestRing ring;
    for (int n = 0; n < 10; ++n)
        EXPECT_TRUE(ring.Push(Request(std::to_string(n), 1)));
    EXPECT_FALSE(ring.Push(Request("eleventh", 0)));
    EXPECT_TRUE(ring.HoldsSupersedingRequest(1));
    EXPECT_FALSE(ring.HoldsSupersedingRequest(2));
    ring.DiscardAll();
    EXPECT_TRUE(ring.IsEmpty());
    EXPECT_FALSE(ring.HoldsSupersedingRequest(1));
    ASSERT_TRUE(ring.Push(Request("whole", 0)));
    EXPECT_TRUE(ring.HoldsSupersedingRequest(2));
}

// A manager whose loads are recorded, and held at a gate while it is closed.
class GatedManager : public Ondrel::IPresetManager {
public:
    GatedManager() : IPresetManager(std::make_unique<AsyncPresetLoader>(nullptr)) {}
    ~GatedManager() override
    {
        Open();
        Loader().Stop();
    }

    AsyncPresetLoader& Loader() const { return static_cast<AsyncPresetLoader&>(GetPresetLoader()); }

    bool Load(PresetData& preset, const PresetLoader::PresetToLoadInfo& info) override
    {
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mEntered = true;
            mChanged.notify_all();
            mChanged.wait(lock, [this] { return mOpen; });
            mLoaded.push_back(preset.id.name);
            mOnCaller.push_back(!AsyncPresetLoader::IsLoaderThread());
        }
        mChanged.notify_all();
        return info.partIndex >= 0;
    }
    void Close()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mOpen = false;
        mEntered = false;
    }
    void Open()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mOpen = true;
        }
        mChanged.notify_all();
    }
    // True once a load waits at the gate.
    bool WaitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::seconds(30), [this] { return mEntered; });
    }
    bool WaitForLoads(size_t count)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::seconds(30), [&] { return mLoaded.size() >= count; });
    }
    std::vector<std::string> Loaded()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLoaded;
    }
    std::vector<bool> OnCaller()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mOnCaller;
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mOpen = true;
    bool mEntered = false;
    std::vector<std::string> mLoaded;
    std::vector<bool> mOnCaller;
};

class AsyncPresetLoaderTest : public ::testing::Test {
protected:
    // A preset file named name in the test's folder.
    std::string File(const std::string& name)
    {
        PresetData record;
        record.id.name = name;
        record.id.bank = "Bank";
        record.id.instrumentId = 5;
        const std::string path = mFolder.Path() + "/" + name;
        EXPECT_TRUE(PresetData::WritePresetFile(path, record));
        return path;
    }
    // Closes the gate and queues a first load, which the worker then holds.
    void HoldWorker()
    {
        mManager.Close();
        mManager.Loader().LoadPresetFromInfo(Request(File("held"), 0));
        ASSERT_TRUE(mManager.WaitUntilHeld());
    }
    // True once no worker is listed: none runs, so no load comes until the next request
    // (a joined one may stay listed while the kernel finishes its exit).
    static bool WorkerGone()
    {
        return Eventually([] { return CountThreadsNamed(kWorkerName) == 0; });
    }

    ControllerLogRecorder mLog;
    TemporaryFolder mFolder;
    GatedManager mManager;
};

TEST_F(AsyncPresetLoaderTest, RequestsQueuedWhileBusyLoadTheWholePresetThenPartTwo)
{
    HoldWorker();
    AsyncPresetLoader& loader = mManager.Loader();
    EXPECT_TRUE(loader.IsBusy());
    loader.LoadPresetFromInfo(Request(File("part1"), 1));
    loader.LoadPresetFromInfo(Request(File("whole"), 0));
    loader.LoadPresetFromInfo(Request(File("part2"), 2));
    mManager.Open();
    ASSERT_TRUE(WorkerGone()) << "the worker did not end";
    EXPECT_EQ(mManager.Loaded(), (std::vector<std::string>{"held", "whole", "part2"}));
}

TEST_F(AsyncPresetLoaderTest, OfTwoRequestsForAPartOnlyTheSecondLoads)
{
    HoldWorker();
    mManager.Loader().LoadPresetFromInfo(Request(File("first"), 1));
    mManager.Loader().LoadPresetFromInfo(Request(File("second"), 1));
    mManager.Open();
    ASSERT_TRUE(WorkerGone()) << "the worker did not end";
    EXPECT_EQ(mManager.Loaded(), (std::vector<std::string>{"held", "second"}));
}

TEST_F(AsyncPresetLoaderTest, TheEleventhQueuedRequestIsDropped)
{
    HoldWorker();
    for (int n = 1; n <= 11; ++n)
        mManager.Loader().LoadPresetFromInfo(Request(File("preset" + std::to_string(n)), 0));
    mManager.Open();
    ASSERT_TRUE(WorkerGone()) << "the worker did not end";
    // The tenth is the newest request the ring kept.
    EXPECT_EQ(mManager.Loaded(), (std::vector<std::string>{"held", "preset10"}));
}

TEST_F(AsyncPresetLoaderTest, ASynchronousRequestDropsTheQueueAndLoadsOnTheCaller)
{
    HoldWorker();
    AsyncPresetLoader& loader = mManager.Loader();
    loader.SetCancelWait(kWaitAsLongAsItTakes);
    loader.LoadPresetFromInfo(Request(File("queued"), 0));
    const std::string now = File("now");
    // The worker's load ends once the request has asked it to make way (at the bound all the same).
    std::atomic<bool> asked{false};
    std::thread opener([&] {
        asked = Eventually([&] { return loader.IsStopping(); });
        mManager.Open();
    });
    EXPECT_TRUE(loader.LoadPresetFromInfo(Request(now, 0, false)));
    opener.join();
    EXPECT_TRUE(asked.load()) << "the request did not ask the worker to make way";
    EXPECT_EQ(mManager.Loaded(), (std::vector<std::string>{"held", "now"}));
    EXPECT_EQ(mManager.OnCaller(), (std::vector<bool>{false, true}));
}

TEST_F(AsyncPresetLoaderTest, ASynchronousRequestTheWorkerCannotMakeWayForIsRefused)
{
    HoldWorker(); // and never released while the request waits
    mManager.Loader().SetCancelWait(std::chrono::milliseconds(0));
    EXPECT_FALSE(mManager.Loader().LoadPresetFromInfo(Request(File("now"), 0, false)));
    EXPECT_TRUE(mLog.Contains("the preset loader is busy, request dropped"));
    mManager.Open();
    ASSERT_TRUE(mManager.WaitForLoads(1));
    EXPECT_EQ(mManager.Loaded(), std::vector<std::string>{"held"});
}

TEST_F(AsyncPresetLoaderTest, ASynchronousRequestWaitsForTheWorkersLoadThenLoads)
{
    HoldWorker();
    AsyncPresetLoader& loader = mManager.Loader();
    loader.SetCancelWait(kWaitAsLongAsItTakes);
    loader.LoadPresetFromInfo(Request(File("queued"), 0));
    const std::string now = File("now");
    std::atomic<int> answer{-1};
    std::thread caller([&] { answer = loader.LoadPresetFromInfo(Request(now, 0, false)) ? 1 : 0; });
    // The request has asked the worker to make way and waits; the worker's load is still held.
    EXPECT_TRUE(Eventually([&] { return loader.IsStopping(); })) << "the request did not ask the worker to make way";
    EXPECT_EQ(answer.load(), -1) << "the request did not wait";
    mManager.Open();
    caller.join();
    EXPECT_EQ(answer.load(), 1);
    EXPECT_EQ(mManager.Loaded(), (std::vector<std::string>{"held", "now"}));
    EXPECT_EQ(mManager.OnCaller(), (std::vector<bool>{false, true}));
}

TEST_F(AsyncPresetLoaderTest, ASynchronousRequestIsRefusedWhenTheLoaderStopsMeanwhile)
{
    HoldWorker();
    AsyncPresetLoader& loader = mManager.Loader();
    loader.SetCancelWait(kWaitAsLongAsItTakes); // only the stop may end the wait in time
    std::atomic<int> answer{-1};
    std::thread caller([&] { answer = loader.LoadPresetFromInfo(Request(File("now"), 0, false)) ? 1 : 0; });
    EXPECT_TRUE(Eventually([&] { return loader.IsStopping(); })) << "the request did not ask the worker to make way";
    std::thread stopper([&] { loader.Stop(); }); // joins the held worker: ends once the gate opens
    // The stop ends the wait, with the worker still held.
    EXPECT_TRUE(Eventually([&] { return answer.load() != -1; })) << "the stop did not end the request's wait";
    EXPECT_EQ(answer.load(), 0);
    mManager.Open();
    caller.join();
    stopper.join();
    EXPECT_EQ(mManager.Loaded(), std::vector<std::string>{"held"});
}

TEST_F(AsyncPresetLoaderTest, AnAsynchronousRequestTheFullRingDropsIsRefused)
{
    HoldWorker();
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(mManager.Loader().LoadPresetFromInfo(Request(File("preset" + std::to_string(n)), 1)));
    EXPECT_FALSE(mManager.Loader().LoadPresetFromInfo(Request(File("eleventh"), 1)));
    mManager.Open();
}

TEST_F(AsyncPresetLoaderTest, StoppingWithLoadsQueuedReturnsPromptly)
{
    HoldWorker();
    AsyncPresetLoader& loader = mManager.Loader();
    for (int n = 0; n < 5; ++n)
        loader.LoadPresetFromInfo(Request(File("queued" + std::to_string(n)), 0));
    // The worker's load ends once the stop has begun (at the bound all the same).
    std::atomic<bool> stopping{false};
    std::thread opener([&] {
        stopping = Eventually([&] { return loader.IsStopping(); });
        mManager.Open();
    });
    const auto start = std::chrono::steady_clock::now();
    loader.Stop();
    opener.join();
    EXPECT_TRUE(stopping.load()) << "the stop was not seen to begin";
    // The queued loads never ran (below); a Stop that waited for them would never end: a hang bound only.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(mManager.Loaded(), std::vector<std::string>{"held"});
}

TEST_F(AsyncPresetLoaderTest, TheWorkerRunsOnlyWhileALoadWaits)
{
    // An earlier test's worker, joined, may still be listed.
    EXPECT_TRUE(WorkerGone()) << "an idle loader keeps a thread";
    HoldWorker();
    EXPECT_EQ(CountThreadsNamed(kWorkerName), 1);
    mManager.Open();
    ASSERT_TRUE(mManager.WaitForLoads(1));
    EXPECT_TRUE(WorkerGone()) << "the worker outlived its loads";
    // The next request starts a worker again, and loads on it.
    mManager.Loader().LoadPresetFromInfo(Request(File("later"), 0));
    ASSERT_TRUE(mManager.WaitForLoads(2));
    EXPECT_EQ(mManager.Loaded(), (std::vector<std::string>{"held", "later"}));
    EXPECT_EQ(mManager.OnCaller(), (std::vector<bool>{false, false}));
    EXPECT_TRUE(WorkerGone()) << "the worker outlived its loads";
}

} // namespace
