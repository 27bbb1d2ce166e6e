// The audio side takes from a queue only when the queue's pending bit is up: what any producer
// queued is taken by the next block, also what a block had to leave behind.
#include "ProcessDataManagerFixture.h"

#include "Params/ParamIds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Ondrel::WrapperLib;
using Ondrel::Processor::ProcessorMidiEvent;

namespace {

class ProcessDataManagerPending : public ProcessDataManagerFixture {
protected:
    static constexpr uint32_t kResonance = 1;

    // One block of the audio side: the set-up and the MIDI set-up of a slot.
    uint32_t RunBlock(uint32_t transitionState = 0, uint32_t slot = 0)
    {
        FakeHostBlock host(64);
        SetUpBlock(host, slot);
        mManager->SetUpMidi(&host.data, mData, slot, mHandler, transitionState);
        for (uint32_t n = 0; n < mData.mDataParameterChanges.mCount; ++n)
            std::free(const_cast<void*>(mData.mDataParameterChanges.mRecords[n].mData));
        return transitionState;
    }
    uint32_t TakenCount() const
    {
        return mData.mParameterChanges.mCount + mData.mDataParameterChanges.mCount + mData.mMidiEvents.mCount;
    }

    // Every queue a producer fills for the audio side to take, one element per call.
    struct Producer {
        std::string name;
        std::function<bool(SlotQueues&, uint32_t)> push;
    };
    static std::vector<Producer> Producers()
    {
        return {
            {"value from the message thread",
             [](SlotQueues& q, uint32_t n) {
                 return q.mParamInputQueue.Push(
                     {static_cast<int32_t>(kInstrument), static_cast<int32_t>(kResonance), (n % 100) * 0.01f});
             }},
            {"data block from the message thread",
             [](SlotQueues& q, uint32_t) {
                 void* copy = std::malloc(4);
                 if (q.mMessageInputQueue.Push({2, 4, copy}))
                     return true;
                 std::free(copy);
                 return false;
             }},
            {"value forwarded by another slot",
             [](SlotQueues& q, uint32_t n) {
                 return q.mCrossSlotParamQueue.Push(
                     {static_cast<int32_t>(ParamIds::Make(0, kResonance, false)), 0.5f, static_cast<int32_t>(n % 64)});
             }},
            {"MIDI event from the editor",
             [](SlotQueues& q, uint32_t n) {
                 const uint8_t status = n % 2 == 0 ? 0x90 : 0x80;
                 return q.mGuiMidiQueue.Push({ProcessorMidiEvent::Pack(status, 60, n % 2 == 0 ? 100 : 0), 0, 3});
             }},
            {"MIDI event deferred by a transition",
             [](SlotQueues& q, uint32_t n) {
                 const uint8_t status = n % 2 == 0 ? 0x90 : 0x80;
                 return q.mDeferredMidiQueue.Push({ProcessorMidiEvent::Pack(status, 62, n % 2 == 0 ? 90 : 0), 0, 3});
             }},
        };
    }
};

// A producer thread queues one element at a time while the audio side runs blocks back to back;
// after each push it waits for a block that began after the push returned to end: that block
// (or an earlier one) must have taken the element. Each wait has a bound of its own (a block that
// never ends is a hang), so a busy machine only makes the run slower.
TEST_F(ProcessDataManagerPending, WhatAnyProducerQueuesAtAnyMomentIsTakenByTheNextBlock)
{
    constexpr uint32_t kPushes = 3000;
    constexpr auto kBlockBound = std::chrono::seconds(60);
    for (const Producer& producer : Producers()) {
        std::atomic<uint64_t> started{0};
        std::atomic<uint64_t> finished{0};
        std::atomic<uint64_t> taken{0};
        std::atomic<bool> stop{false};
        // The producer sleeps until a block ends (spinning, it would take the cores the blocks need).
        std::mutex blockMutex;
        std::condition_variable blockEnded;
        std::thread audio([&] {
            while (!stop.load()) {
                started.fetch_add(1);
                RunBlock();
                taken.fetch_add(TakenCount());
                {
                    std::lock_guard<std::mutex> lock(blockMutex);
                    finished.fetch_add(1);
                }
                blockEnded.notify_all();
            }
        });
        SlotQueues& queues = mManager->GetQueues(0);
        uint32_t failures = 0;
        for (uint32_t n = 0; n < kPushes; ++n) {
            if (!producer.push(queues, n)) {
                ADD_FAILURE() << producer.name << ": the queue filled up, nothing takes from it";
                break;
            }
            const uint64_t next = started.load();
            std::unique_lock<std::mutex> lock(blockMutex);
            if (!blockEnded.wait_for(lock, kBlockBound, [&] { return finished.load() > next; })) {
                ADD_FAILURE() << producer.name << ": no block ended within 60 s after push " << n;
                break;
            }
            lock.unlock();
            if (taken.load() != n + 1)
                ++failures;
        }
        stop.store(true);
        audio.join();
        EXPECT_EQ(failures, 0u) << producer.name;
        EXPECT_EQ(taken.load(), kPushes) << producer.name;
    }
}

// Each slot's blocks take what was queued for that slot, from each of its queues, and nothing
// queued for another slot.
TEST_F(ProcessDataManagerPending, EachSlotTakesWhatWasQueuedForItAlone)
{
    constexpr uint32_t kSlots = ProcessDataManager::kSlotCount;
    for (uint32_t slot = 0; slot < kSlots; ++slot)
        mController->mSlotEngines[slot] = kInstrument;
    for (const Producer& producer : Producers()) {
        for (uint32_t slot = 0; slot < kSlots; ++slot) {
            const std::string where = producer.name + ", slot " + std::to_string(slot);
            ASSERT_TRUE(producer.push(mManager->GetQueues(slot), 0)) << where;
            for (uint32_t other = 0; other < kSlots; ++other) {
                if (other == slot)
                    continue;
                RunBlock(0, other);
                EXPECT_EQ(TakenCount(), 0u) << where << ", block of slot " << other;
            }
            RunBlock(0, slot);
            EXPECT_EQ(TakenCount(), 1u) << where;
            RunBlock(0, slot);
            EXPECT_EQ(TakenCount(), 0u) << where << ", the block after";
        }
    }
}

// A block that runs out of room, or waits for a transition, leaves elements behind: the following
// blocks take them although nothing new is queued.
TEST_F(ProcessDataManagerPending, WhatABlockLeftBehindIsTakenByTheFollowingBlocks)
{
    SlotQueues& queues = mManager->GetQueues(0);
    // Values fill the block's packets: one value and the forwarded one wait.
    for (uint32_t n = 0; n < SlotQueues::kParamInputCapacity; ++n)
        ASSERT_TRUE(queues.mParamInputQueue.Push({static_cast<int32_t>(kInstrument), 1, 0.25f}));
    ASSERT_TRUE(queues.mCrossSlotParamQueue.Push({static_cast<int32_t>(ParamIds::Make(0, kResonance, false)), 0.5f, 9}));
    RunBlock();
    EXPECT_EQ(mData.mParameterChanges.mCount, ProcessDataWithBuffers::kMaxParameterChanges - 1);
    RunBlock();
    ASSERT_EQ(mData.mParameterChanges.mCount, 2u) << "the value left over, then the forwarded one";
    EXPECT_EQ(mData.mParameterChanges.mRecords[1].mSampleOffset, 9);
    RunBlock();
    EXPECT_EQ(TakenCount(), 0u);

    // The first note while a transition waits for it defers it and stops taking editor events.
    for (const uint8_t note : {61, 62, 63})
        ASSERT_TRUE(queues.mGuiMidiQueue.Push({ProcessorMidiEvent::Pack(0x90, note, 100), 0, 3}));
    EXPECT_EQ(RunBlock(1), 2u);
    EXPECT_EQ(mData.mMidiEvents.mCount, 0u);
    RunBlock();
    ASSERT_EQ(mData.mMidiEvents.mCount, 3u);
    for (uint32_t n = 0; n < 3; ++n)
        EXPECT_EQ(mData.mMidiEvents.mRecords[n].Data1(), 61 + n);
    RunBlock();
    EXPECT_EQ(TakenCount(), 0u);
}

// The audio side's "anything for the timer" is the one word: raised by every push to the rings the
// timer drains, down once the timer took everything, up again for what a bounded tick left.
TEST_F(ProcessDataManagerPending, PendingOutputFollowsTheRingsTheTimerDrains)
{
    EXPECT_FALSE(mManager->HasPendingOutput());
    struct Case {
        std::string name;
        std::function<bool(SlotQueues&)> push;
        uint32_t slot;
    };
    const std::vector<Case> cases = {
        {"engine value", [](SlotQueues& q) { return q.mParamOutputQueue.Push({1, 0, 0.5f}); }, 0},
        {"engine value of slot 2", [](SlotQueues& q) { return q.mParamOutputQueue.Push({1, 0, 0.5f}); }, 2},
        {"host controller", [](SlotQueues& q) { return q.mHostControllerQueue.Push({7, 0.5}); }, 0},
        {"consumed data block",
         [](SlotQueues& q) { return q.mDataReturnQueue.Push({2, 4, std::malloc(4)}); }, 1},
        {"engine data block",
         [](SlotQueues& q) { return q.mMessageOutputQueue.Push({0, 0, 4, std::calloc(1, 4)}); }, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.push(mManager->GetQueues(c.slot))) << c.name;
        EXPECT_TRUE(mManager->HasPendingOutput()) << c.name;
        EXPECT_EQ(mManager->HasPendingOutput(), mManager->HasQueuedOutput()) << c.name;
        mManager->timerCallback();
        EXPECT_FALSE(mManager->HasQueuedOutput()) << c.name;
        EXPECT_FALSE(mManager->HasPendingOutput()) << c.name;
    }
    // More values than a tick takes: the rest keeps the word up until a later tick.
    for (uint32_t n = 0; n < 600; ++n)
        ASSERT_TRUE(mManager->GetQueues(0).mParamOutputQueue.Push({1, 0, 0.5f}));
    mManager->timerCallback();
    EXPECT_TRUE(mManager->HasQueuedOutput());
    EXPECT_TRUE(mManager->HasPendingOutput());
    mManager->timerCallback();
    EXPECT_FALSE(mManager->HasPendingOutput());
    // Slot 3's rings are not the timer's: they do not raise it.
    ASSERT_TRUE(mManager->GetQueues(3).mParamOutputQueue.Push({1, 0, 0.5f}));
    EXPECT_FALSE(mManager->HasPendingOutput());
}

} // namespace
