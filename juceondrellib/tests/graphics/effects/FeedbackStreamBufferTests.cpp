// The feedback rings: sized for 0.2 s of the rate, kept for the same rate,
// no room at rate 0, replaced only once the reader let go, and the ring's
// read and write sides across its end.
#include "graphics/effects/FeedbackStreamBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using Ondrel::JuceOndrelLib::FeedbackSampleQueue;
using Ondrel::JuceOndrelLib::FeedbackStreamBuffer;

TEST(FeedbackStreamBuffer, RingHoldsAFifthOfASecond)
{
    struct Case {
        float rate;
        uint64_t slots;
    };
    for (const Case c : {Case{44100.0f, 8821}, Case{48000.0f, 9601}, Case{96000.0f, 19201}, Case{22050.0f, 4411}}) {
        FeedbackStreamBuffer buffer;
        EXPECT_EQ(buffer.GetQueue(), nullptr);
        buffer.SetSampleRate(c.rate);
        ASSERT_NE(buffer.GetQueue(), nullptr) << c.rate;
        EXPECT_EQ(buffer.GetQueue()->GetCapacity(), c.slots) << c.rate;
        EXPECT_EQ(buffer.GetQueue()->GetFreeRoom(), c.slots - 1) << c.rate;
        // Back to rate 0: one slot, no room.
        buffer.SetSampleRate(0.0f);
        EXPECT_EQ(buffer.GetQueue()->GetCapacity(), 1u);
        EXPECT_EQ(buffer.GetQueue()->GetFreeRoom(), 0u);
    }
    // Rate 0 before any other is the initial rate: no queue at all, and nothing written.
    FeedbackStreamBuffer initial;
    initial.SetSampleRate(0.0f);
    EXPECT_EQ(initial.GetQueue(), nullptr);
}

TEST(FeedbackStreamBuffer, SameRateKeepsTheSamplesAndRateZeroTakesNothing)
{
    FeedbackStreamBuffer buffer;
    const std::vector<float> block(44, 0.5f);
    EXPECT_EQ(buffer.Write(block.data(), block.size()), 0u); // no queue yet
    buffer.SetSampleRate(0.0f);
    EXPECT_EQ(buffer.Write(block.data(), block.size()), 0u);
    buffer.SetSampleRate(44100.0f);
    EXPECT_EQ(buffer.Write(block.data(), block.size()), 44u);
    const FeedbackSampleQueue* queue = buffer.GetQueue();
    buffer.SetSampleRate(44100.0f);
    EXPECT_EQ(buffer.GetQueue(), queue);
    EXPECT_EQ(queue->GetReadable(), 44u);
    buffer.SetSampleRate(48000.0f);
    EXPECT_EQ(buffer.GetQueue()->GetReadable(), 0u);
    EXPECT_EQ(buffer.GetSampleRate(), 48000.0f);
}

TEST(FeedbackStreamBuffer, WritesWhatFitsAndReadsInOrderAcrossTheEnd)
{
    FeedbackSampleQueue queue(8); // 7 usable
    std::vector<float> in(10);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<float>(i);
    EXPECT_EQ(queue.Write(in.data(), 5), 5u);
    std::vector<float> out(10, -1.0f);
    EXPECT_EQ(queue.Read(out.data(), 3), 3u);
    EXPECT_EQ(out[2], 2.0f);
    EXPECT_EQ(queue.GetReadable(), 2u);
    EXPECT_EQ(queue.GetFreeRoom(), 5u);
    // Wraps past the end; the block is cut to the room.
    EXPECT_EQ(queue.Write(in.data(), 10), 5u);
    EXPECT_EQ(queue.GetFreeRoom(), 0u);
    EXPECT_EQ(queue.Read(out.data(), 10), 7u);
    const std::vector<float> expected = {3, 4, 0, 1, 2, 3, 4};
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 7), expected);
    queue.Write(in.data(), 3);
    queue.Discard();
    EXPECT_EQ(queue.GetReadable(), 0u);
}

TEST(FeedbackStreamBuffer, SetSampleRateWaitsForTheReader)
{
    FeedbackStreamBuffer buffer;
    buffer.SetSampleRate(44100.0f);
    const FeedbackSampleQueue* before = buffer.GetQueue();
    buffer.Lock(); // a display reading
    std::atomic<bool> replaced{false};
    std::thread setter([&] {
        buffer.SetSampleRate(48000.0f);
        replaced = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(replaced.load());
    EXPECT_EQ(buffer.GetQueue(), before);
    const auto released = std::chrono::steady_clock::now();
    buffer.Unlock();
    setter.join();
    EXPECT_TRUE(replaced.load());
    EXPECT_NE(buffer.GetQueue(), before);
    EXPECT_EQ(buffer.GetQueue()->GetCapacity(), 9601u);
    // It retried after the release rather than giving up (a hang bound only).
    EXPECT_LT(std::chrono::steady_clock::now() - released, std::chrono::seconds(30));
}

TEST(FeedbackStreamBuffer, ReaderDrainsWhileTheProducerWrites)
{
    FeedbackStreamBuffer buffer;
    buffer.SetSampleRate(44100.0f);
    constexpr int kBlocks = 20000;
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<float> block(44);
        float next = 0.0f;
        for (int b = 0; b < kBlocks; ++b) {
            for (float& sample : block)
                sample = next++;
            buffer.Write(block.data(), block.size());
        }
        done = true;
    });
    // Whatever is read comes in increasing order (drops only leave gaps).
    std::vector<float> out(512);
    float last = -1.0f;
    size_t total = 0;
    bool ordered = true;
    while (!done.load() || buffer.GetQueue()->GetReadable() > 0) {
        const size_t taken = buffer.Read(out.data(), out.size());
        for (size_t i = 0; i < taken; ++i) {
            ordered = ordered && out[i] > last;
            last = out[i];
        }
        total += taken;
    }
    audio.join();
    EXPECT_TRUE(ordered);
    EXPECT_GT(total, 0u);
}
