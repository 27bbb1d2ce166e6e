/*
 * Exercises the manager's storage for each slot directly, with no block processed: queue
 * capacities, clearing, set-up, feedback buffers and the data area behind output messages. An
 * output message carries either heap memory or a block of its slot's data area, and the manager
 * has to release each in its own way. Area blocks must be released in the order they were
 * allocated, and several tests break that order on purpose to see it reported. The last test runs
 * a writer and a reader on two threads, where the order of allocating, pushing, releasing and
 * popping matters.
 */
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "ParamsLogRecorder.h"
#include "ProcessHostFakes.h"

#include "graphics/effects/FeedbackStreamBuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace Ondrel::WrapperLib;

namespace {

// Pushes until the ring refuses. The result equals the capacity only if the ring was empty at the
// start, and the ring is left full.
template <typename Ring, typename Element>
size_t FillToCapacity(Ring& ring, const Element& element)
{
    size_t pushed = 0;
    while (ring.Push(element))
        ++pushed;
    return pushed;
}

class ProcessDataManagerQueues : public testing::Test {
protected:
    // Declared before the manager, so it is destroyed after it and still records what the manager
    // logs while being destroyed.
    ParamsLogRecorder mLog{{"internal", "exit", "message", "process"}};
    ProcessDataManager mManager;
};

TEST_F(ProcessDataManagerQueues, EverySlotHasItsQueueCapacities)
{
    for (uint32_t slot = 0; slot < ProcessDataManager::kSlotCount; ++slot) {
        SlotQueues& queues = mManager.GetQueues(slot);
        EXPECT_EQ(FillToCapacity(queues.mMessageInputQueue, QueuedDataMessage{}), 4096u);
        EXPECT_EQ(FillToCapacity(queues.mParamInputQueue, QueuedParamValue{}), 16384u);
        EXPECT_EQ(FillToCapacity(queues.mCrossSlotParamQueue, CrossSlotParamValue{}), 1792u);
        EXPECT_EQ(FillToCapacity(queues.mGuiMidiQueue, Ondrel::Processor::ProcessorMidiEvent{}), 1024u);
        EXPECT_EQ(FillToCapacity(queues.mDeferredMidiQueue, Ondrel::Processor::ProcessorMidiEvent{}), 1024u);
        EXPECT_EQ(FillToCapacity(queues.mMessageOutputQueue, OutputDataMessage{}), 512u);
        EXPECT_EQ(FillToCapacity(queues.mParamOutputQueue, OutputParamValue{}), 4096u);
        EXPECT_EQ(FillToCapacity(queues.mDataReturnQueue, DataParameterChange{}), 4096u);
        EXPECT_EQ(MessageDataArea::kSize, 40961u);
        // Entries of these three queues can carry data to be released. The default ones pushed
        // above carry none, so they are dropped before the manager is destroyed and would try to
        // release them.
        queues.mMessageOutputQueue.DropAll();
        queues.mMessageInputQueue.DropAll();
        queues.mDataReturnQueue.DropAll();
    }
}

TEST_F(ProcessDataManagerQueues, ClearQueuesFreesDataAndEmptiesEveryQueue)
{
    SlotQueues& queues = mManager.GetQueues(1);
    queues.mMessageInputQueue.Push({3, 16, std::malloc(16)});
    queues.mDataReturnQueue.Push({4, 8, std::malloc(8)});
    queues.mParamInputQueue.Push({5, 1, 0.5f});
    queues.mCrossSlotParamQueue.Push({1, 0.5f, 0});
    queues.mParamOutputQueue.Push({1, 0, 0.5f});
    queues.mGuiMidiQueue.Push({0x90, 0, 3});
    std::byte* block = mManager.GetDataArea(1).Allocate(32);
    // The second field tells where the data lives: 1 for the slot's data area, 0 for the heap.
    // ClearQueues has to tell them apart, because passing an area block to free would be
    // undefined.
    queues.mMessageOutputQueue.Push({7, 1, 32, block});
    queues.mMessageOutputQueue.Push({8, 0, 4, std::malloc(4)});

    mManager.ClearQueues(1, false);
    EXPECT_TRUE(queues.mMessageInputQueue.Empty());
    EXPECT_TRUE(queues.mDataReturnQueue.Empty());
    EXPECT_TRUE(queues.mParamInputQueue.Empty());
    EXPECT_TRUE(queues.mCrossSlotParamQueue.Empty());
    EXPECT_TRUE(queues.mParamOutputQueue.Empty());
    EXPECT_TRUE(queues.mMessageOutputQueue.Empty());
    // The release position moved past the 32-byte block, so clearing gave the space back to the
    // area as well as emptying the queue.
    EXPECT_EQ(mManager.GetDataArea(1).GetReleaseOffset(), 32u);
    EXPECT_EQ(queues.mGuiMidiQueue.Size(), 1u); // MIDI kept without the flag
    mManager.ClearQueues(1, true);
    EXPECT_TRUE(queues.mGuiMidiQueue.Empty());
}

TEST_F(ProcessDataManagerQueues, ClearingAnEmptySlotChangesNothing)
{
    mManager.ClearQueues(2, true);
    EXPECT_TRUE(mManager.GetQueues(2).mMessageOutputQueue.Empty());
    EXPECT_EQ(mManager.GetDataArea(2).GetReleaseOffset(), 0u);
}

TEST_F(ProcessDataManagerQueues, OutputBlockNotAtTheReleasePositionIsReported)
{
    MessageDataArea& area = mManager.GetDataArea(0);
    area.Allocate(64);
    // This block starts 64 bytes in while the release position is still 0, so releasing it would
    // skip the first block.
    std::byte* second = area.Allocate(64); // the first block was never queued
    mManager.GetQueues(0).mMessageOutputQueue.Push({1, 1, 64, second});
    try {
        mManager.ClearQueues(0, true);
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "forgot to free");
    }
    OutputDataMessage empty;
    // A default message matches no allocated block and is refused with the same kind of error.
    EXPECT_THROW(mManager.ReleaseOutputMessage(0, empty), std::logic_error);
}

// The same fault at destruction is logged: the host must not end at shutdown.
TEST(ProcessDataManagerDestruction, OutOfOrderBlocksAreLoggedNotThrown)
{
    // Created before the manager and outliving it, so the destructor's messages are caught.
    ParamsLogRecorder log({"exit"});
    auto manager = std::make_unique<ProcessDataManager>();
    MessageDataArea& area = manager->GetDataArea(3);
    area.Allocate(64);
    manager->GetQueues(3).mMessageOutputQueue.Push({1, 1, 64, area.Allocate(64)});
    manager->GetQueues(3).mMessageOutputQueue.Push({2, 0, 8, std::malloc(8)});
    // Destructors are noexcept by default, so an exception leaving this one would end the process.
    EXPECT_NO_THROW(manager.reset());
    EXPECT_EQ(log.CountContaining("forgot to free"), 1u);
    EXPECT_EQ(log.CountContaining("In : "), 1u);
    EXPECT_EQ(log.CountContaining("Out : "), 1u);
}

TEST_F(ProcessDataManagerQueues, SetUpLooksUpTheReservedParametersAndWarnsOnSecondCall)
{
    mManager.SetUp(nullptr, nullptr);
    // A null controller leaves the manager not set up, so the next call still counts as the first
    // and gives no warning about a second one.
    EXPECT_FALSE(mManager.IsSetUp());
    FakeProcessHostController controller;
    mManager.SetUp(&controller, nullptr);
    EXPECT_TRUE(mManager.IsSetUp());
    EXPECT_EQ(mLog.CountContaining("Couldn't find \"MIDI Channel\" reserved param."), 1u);
    EXPECT_EQ(mLog.CountContaining("second call to this function"), 0u);

    FakeProcessHostController second;
    second.mReservedInternal[{5, 0}] = 0x80000007u;
    mManager.SetUp(&second, nullptr);
    EXPECT_EQ(mLog.CountContaining("second call to this function processDataManager::SetUp should not happen"), 1u);
    // The second call warns but still takes effect: the controller is replaced and the channel
    // parameter is looked up again.
    EXPECT_EQ(mManager.GetController(), &second);
    EXPECT_EQ(mManager.GetMidiChannelParamId(), 0x80000007u);
}

TEST_F(ProcessDataManagerQueues, FeedbackBuffersFollowTheStreamCountAndTheRate)
{
    mManager.ResizeFeedbackBuffers(0, 3);
    ASSERT_EQ(mManager.GetFeedbackBuffers(0).size(), 3u);
    // Until the processing set-up gives a rate the rings have no room.
    const float block[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    EXPECT_EQ(mManager.GetFeedbackBuffers(0)[2]->Write(block, 4), 0u);
    // Remembered before the rate is set, so the comparison below covers the rate change as well as
    // the shrinking.
    Ondrel::JuceOndrelLib::FeedbackStreamBuffer* first = mManager.GetFeedbackBuffers(0)[0].get();
    mManager.SetFeedbackSampleRate(0, 48000.0f);
    EXPECT_EQ(mManager.GetFeedbackBuffers(0)[2]->GetQueue()->GetCapacity(), 9601u);
    // Shrinking keeps the buffers that stay, where displays hold them.
    mManager.ResizeFeedbackBuffers(0, 1);
    ASSERT_EQ(mManager.GetFeedbackBuffers(0).size(), 1u);
    EXPECT_EQ(mManager.GetFeedbackBuffers(0)[0].get(), first);
    EXPECT_EQ(first->GetSampleRate(), 48000.0f);
}

// The message thread drains a slot's output while the audio side fills it.
TEST_F(ProcessDataManagerQueues, OutputBlocksCrossThreadsThroughTheDataArea)
{
    // Blocks of 16 to 715 bytes add up to about 7 MB, far more than the 40961 bytes of the area,
    // so its space has to be reused many times.
    constexpr int kBlocks = 20000;
    SlotQueues& queues = mManager.GetQueues(0);
    MessageDataArea& area = mManager.GetDataArea(0);
    std::thread audio([&] {
        for (int sent = 0; sent < kBlocks;) {
            const uint64_t size = 16 + static_cast<uint64_t>(sent % 700);
            // Room in the queue is checked before allocating. A block allocated but never queued
            // would never be released and would hold up all later ones.
            if (queues.mMessageOutputQueue.FreeSpace() == 0) {
                std::this_thread::yield();
                continue;
            }
            std::byte* block = area.Allocate(size);
            // The area is full for now. The same number is tried again, as sent only advances
            // after a push.
            if (block == nullptr) {
                std::this_thread::yield();
                continue;
            }
            // Written before the push, which hands the block to the reader.
            block[0] = static_cast<std::byte>(sent & 0xFF);
            queues.mMessageOutputQueue.Push({sent, 1, size, block});
            ++sent;
        }
    });
    int received = 0;
    // Faults are collected and checked after the join. Leaving the test early would destroy a
    // thread that is still joinable and end the process.
    bool intact = true;
    while (received < kBlocks) {
        OutputDataMessage* message = queues.mMessageOutputQueue.Front();
        if (message == nullptr) {
            std::this_thread::yield();
            continue;
        }
        // The id checks the order and the first byte the content: message 300 must carry 300 &
        // 0xFF = 44.
        intact = intact && message->mParamId == received &&
                 static_cast<const std::byte*>(message->mData)[0] == static_cast<std::byte>(received & 0xFF);
        // Released before PopFront, because message points into the queue and the writer may reuse
        // that place once it is popped.
        mManager.ReleaseOutputMessage(0, *message);
        queues.mMessageOutputQueue.PopFront();
        ++received;
    }
    audio.join();
    EXPECT_TRUE(intact);
}

} // namespace
