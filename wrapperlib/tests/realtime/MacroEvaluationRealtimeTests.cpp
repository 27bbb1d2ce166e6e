// Host automation of macros on the audio thread allocates nothing and takes no
// lock, also while the message thread maps, unmaps and moves the macros. The
// executable's operator new and mutex lock count the audio thread's calls.
#include "AllocationCounter.h"
#include "LockCounter.h"

#include "../MacroEvaluationHost.h"

#include "log/CLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

using namespace MacroEvaluationTesting;

// A block automating both macros at two points each, the engine packets checked in range.
struct MacroBlock {
    explicit MacroBlock(MacroEvaluationHost& host) : mHost(host), mBlock(128)
    {
        for (const int32_t macro : {host.mMacro1, host.mMacro2})
            mBlock.changes.mQueues.emplace_back(static_cast<Steinberg::Vst::ParamID>(macro),
                                                std::vector<std::pair<Steinberg::int32, double>>{{3, 0.1}, {90, 0.6}});
    }
    // Runs one block with the points moved by n; false when a packet left 0..1.
    bool Run(int n)
    {
        for (FakeParamQueue& queue : mBlock.changes.mQueues)
            queue.mPoints[1].second = (n % 100) / 100.0;
        if (!mHost.Block(mBlock))
            return false;
        const auto& changes = mHost.Data().mParameterChanges;
        for (uint32_t i = 0; i < changes.mCount; ++i)
            if (!(changes.mRecords[i].mValue >= 0.0f && changes.mRecords[i].mValue <= 1.0f))
                return false;
        return true;
    }

    MacroEvaluationHost& mHost;
    FakeHostBlock mBlock;
};

class MacroEvaluationRealtime : public ::testing::Test {
protected:
    MacroEvaluationRealtime()
    {
        CSingleton<CLog>::DestroyInstance(); // logging off
        mHost.Map(0, mHost.mEngine[0]);
        mHost.Map(1, mHost.mEngine[1]);
        mHost.Map(2, mHost.mEngine[0]);
        mHost.Map(3, mHost.mMacro1); // Macro2 drives Macro1 too
        mHost.MapKnob(mHost.mEngine[2]);
        mHost.mMapping.PublishEvaluationSnapshot();
    }
    // The message thread's edits: remaps, unmaps, moved amounts and a macro moved from
    // the GUI (its destinations' base values follow), each published.
    void Edit(int n)
    {
        mHost.Map(static_cast<std::size_t>(n % 3), n % 2 ? mHost.mEngine[3] : -1);
        mHost.mMapping.Set(mHost.mAmount[static_cast<std::size_t>(n % 4)], (n % 10) / 10.0f);
        mHost.mMapping.Set(mHost.mMacro2, (n % 7) / 7.0f);
        mHost.mMapping.PropagateMacroValue(mHost.mMacro2, (n % 7) / 7.0f);
        mHost.Map(static_cast<std::size_t>(n % 3), mHost.mEngine[static_cast<std::size_t>(n % 4)]);
        mHost.mMapping.PublishEvaluationSnapshot();
    }

    MacroEvaluationHost mHost;
};

TEST_F(MacroEvaluationRealtime, TenThousandBlocksOfMacroAutomationAllocateNothingAndTakeNoLock)
{
    MacroBlock block(mHost);
    for (int n = 0; n < 10; ++n)
        ASSERT_TRUE(block.Run(n));
    ASSERT_EQ(mHost.PacketsOf(1).size(), 4u) << "Macro1's points reach Resonance, directly and through Macro2";
    long allocations = 0;
    long locks = 0;
    bool inRange = true;
    int n = 0;
    // Made before counting: a capturing std::function may allocate.
    const std::function<void()> run = [&] { inRange = block.Run(n) && inRange; };
    const std::function<void()> counted = [&] { locks += CountThreadLocksDuring(run); };
    for (; n < 10000; ++n) {
        // A mapping edit now and then: the next block rebuilds its caches.
        if (n % 1000 == 0)
            Edit(n / 1000);
        allocations += CountThreadAllocationsDuring(counted);
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(locks, 0);
    EXPECT_TRUE(inRange);
    EXPECT_EQ(mHost.mMapping.GetEvaluationOverflowCount(), 0u);
}

TEST_F(MacroEvaluationRealtime, TheAudioThreadRendersWhileTheMessageThreadEdits)
{
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    long allocations = -1;
    long locks = -1;
    bool inRange = true;
    std::thread audio([&] {
        MacroBlock block(mHost);
        for (int n = 0; n < 10; ++n)
            inRange = block.Run(n) && inRange;
        const std::function<void()> run = [&] {
            for (int n = 0; !stop.load() || n < 200; ++n) {
                inRange = block.Run(n) && inRange;
                blocks.fetch_add(1);
            }
        };
        const std::function<void()> counted = [&] { locks = CountThreadLocksDuring(run); };
        allocations = CountThreadAllocationsDuring(counted);
    });
    for (int n = 0; n < 300; ++n)
        Edit(n);
    stop.store(true);
    audio.join();
    EXPECT_GE(blocks.load(), 200);
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(locks, 0);
    EXPECT_TRUE(inRange);
}

} // namespace
