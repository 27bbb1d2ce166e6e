#include "PlugInsManagerFixture.h"

#include "OndrelProcessor/plugins/PlugInHandler.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <string>
#include <thread>
#include <chrono>

using namespace Ondrel::WrapperLib;

namespace {

bool ProcessHasThreadNamed(const std::string& name)
{
    DIR* tasks = opendir("/proc/self/task");
    bool found = false;
    while (dirent* entry = readdir(tasks)) {
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string threadName;
        if (std::getline(comm, threadName) && threadName == name)
            found = true;
    }
    closedir(tasks);
    return found;
}

class EngineCache : public PlugInsManagerFixture {
protected:
    EngineCache()
    {
        AddEngine("main", true);
        AddEngine("second", false);
    }
};

TEST_F(EngineCache, CollectorThreadIsNamed)
{
    PluginCache cache;
    EXPECT_TRUE(cache.IsRunning());
    // The thread names itself when it starts, which a loaded machine may delay: waited for, within a
    // hang bound.
    bool named = ProcessHasThreadNamed("PluginGC");
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         !named && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        named = ProcessHasThreadNamed("PluginGC");
    }
    EXPECT_TRUE(named) << "no thread named PluginGC within 30 s";
}

TEST_F(EngineCache, CreatesWhatTheDemandMissesWithinTheCapacity)
{
    PlugInsManager& manager = LoadedManager();
    manager.GetCacheDemand()[0] = {5, 4};
    manager.SetCacheCapacity(3);
    manager.InitEngineCache();
    EXPECT_EQ(manager.GetCacheDemand()[0].mMinCount, 4u); // lowered to the maximum
    EXPECT_EQ(mLog.CountContaining("Create 2 engines in cache"), 1u);
    EXPECT_EQ(manager.GetCache().Count(0), 2u);
    EXPECT_EQ(manager.CountInstances(0), 3u);
}

TEST_F(EngineCache, NoRoomCreatesNothing)
{
    PlugInsManager& manager = LoadedManager();
    manager.GetCacheDemand()[1] = {2, 4};
    manager.SetCacheCapacity(1);
    manager.InitEngineCache();
    EXPECT_EQ(mLog.CountContaining("Create 0 engines in cache"), 1u);
    EXPECT_TRUE(manager.GetCache().Empty());
}

TEST_F(EngineCache, WithoutCapacityOnlyTheMainProcessorIsKept)
{
    PlugInsManager& manager = LoadedManager();
    manager.SetCacheCapacity(0);
    manager.InitEngineCache();
    PluginSlot& pending = manager.GetPendingSlots()[1];
    ASSERT_TRUE(manager.PutProcessorInstanceInSlot(pending, 1, 0));
    PluginSlot released = std::move(pending);
    EXPECT_FALSE(manager.AddToCacheOrDestroy(released));
    PluginSlot main = std::move(manager.GetActiveSlots()[0]);
    EXPECT_TRUE(manager.AddToCacheOrDestroy(main));
    EXPECT_EQ(manager.GetCache().Size(), 1u);
    mManager.reset(); // the collector's processor is destroyed on its thread before it ends
    EXPECT_EQ(CountCallsStartingWith("Destroy"), 2u);
}

TEST_F(EngineCache, ReleaseBeyondTheDemandMaximumGoesToTheCollector)
{
    PlugInsManager& manager = LoadedManager();
    manager.SetCacheCapacity(10);
    manager.GetCacheDemand()[1] = {0, 1};
    PluginSlot& pending = manager.GetPendingSlots()[1];
    ASSERT_TRUE(manager.PutProcessorInstanceInSlot(pending, 1, 0));
    PluginSlot& transition = manager.GetTransitionSlots()[1];
    ASSERT_TRUE(manager.PutProcessorInstanceInSlot(transition, 1, 0));
    PluginSlot released = std::move(transition);
    EXPECT_FALSE(manager.AddToCacheOrDestroy(released)); // 1 instance left, maximum 1
    PluginSlot other = std::move(pending);
    EXPECT_TRUE(manager.AddToCacheOrDestroy(other));
}

TEST_F(EngineCache, MakingRoomSkipsEntriesAtTheirMinimum)
{
    PlugInsManager& manager = LoadedManager();
    manager.SetCacheCapacity(10);
    manager.GetCacheDemand()[0] = {2, 4};
    manager.GetCacheDemand()[1] = {0, 4};
    PluginSlot& active = manager.GetActiveSlots()[0];
    PluginSlot oldest = std::move(active); // main: one instance, under its minimum of 2
    manager.AddToCacheOrDestroy(oldest);
    PluginSlot& pending = manager.GetPendingSlots()[1];
    ASSERT_TRUE(manager.PutProcessorInstanceInSlot(pending, 1, 0));
    PluginSlot younger = std::move(pending);
    manager.AddToCacheOrDestroy(younger);
    ASSERT_EQ(manager.GetCache().Size(), 2u);
    EXPECT_TRUE(manager.MakeRoomInCache());
    EXPECT_EQ(manager.GetCache().Count(0), 1u);
    EXPECT_EQ(manager.GetCache().Count(1), 0u);
}

} // namespace
