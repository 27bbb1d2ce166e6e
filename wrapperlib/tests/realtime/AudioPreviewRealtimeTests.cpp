// The preview player's audio side allocates nothing and takes no lock at any
// moment of a preview's life, its reader held in a read included. The
// executable's operator new and mutex lock count the audio thread's calls.
#include "AllocationCounter.h"
#include "LockCounter.h"

#include "PreviewTestStreams.h"

#include "OndrelProcessor/exchange/AudioPreviewPlayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Ondrel::WrapperLib::AudioPreviewPlayer;
using PreviewTest::kBound;

TEST(AudioPreviewRealtime, AudioSideNeitherAllocatesNorLocks)
{
    constexpr int kBlock = 256;
    // Half of the 80000 frames. The first two moments ask for 70 * 256 = 17920 frames, short of
    // this point; the 100 blocks after them reach 43520 and so run past it.
    constexpr int kHeldAt = 40000;
    for (const double rate : {44100.0, 48000.0, 96000.0}) {
        SCOPED_TRACE(testing::Message() << rate << " Hz");
        // Samples run from 0.1 to just under 0.2, at the same rate as the player.
        PreviewTest::WavFixtureFile file("realtime-preview", rate, 80000, [](int frame, int) {
            return 0.1f + static_cast<float>(frame % 1000) * 1e-4f;
        });
        // Its rate differs from all three player rates, so this preview also covers a source at
        // another rate.
        PreviewTest::WavFixtureFile other("realtime-other", 22050.0, 22050, [](int, int) { return -0.5f; });
        PreviewTest::ReadGate gate;
        gate.CloseBeyond(file.ByteOfFrame(kHeldAt));
        AudioPreviewPlayer player(PreviewTest::GateFirstStream(gate));
        player.SetUp(kBlock, rate);
        player.SetSource(file.Url());

        struct Moment {
            const char* name;
            std::function<void()> before; // on the message thread
            int blocks;
        };
        // The order matters: one player goes through all of them, and each moment starts from the
        // state the previous one left.
        const Moment moments[] = {
            {"a new preview taken, fading in", [&] { player.Open(true); }, 30},
            {"playing while its reader reads ahead", [] {}, 40},
            {"its reader held: silence and underruns",
             [&] { EXPECT_TRUE(gate.WaitUntilHeld(kBound)) << "the reader never reached frame " << kHeldAt; }, 100},
            {"another preview taken, the held one's reader still out", [&] { player.SetSource(other.Url()); }, 30},
            {"fading out after a stop", [&] { player.Open(false); }, 30},
        };
        // Allocated before any counting begins.
        std::vector<float> left(kBlock);
        std::vector<float> right(kBlock);
        for (const Moment& moment : moments) {
            SCOPED_TRACE(moment.name);
            // Runs on the test's own thread, outside the counted section, so it may allocate and
            // lock.
            moment.before();
            // Starts at -1 so that a count that was never taken cannot pass for zero.
            long allocations = -1;
            long locks = -1;
            const std::function<void()> blocks = [&] {
                for (int block = 0; block < moment.blocks; ++block) {
                    float* outputs[2] = {left.data(), right.data()};
                    player.Render(outputs, 2, kBlock);
                }
            };
            // One capture each, so that no counted std::function allocates.
            const std::function<void()> countLocks = [&locks, &blocks] { locks = CountThreadLocksDuring(blocks); };
            // The lock count runs inside the allocation count, so both cover the same blocks on
            // the same thread.
            PreviewTest::ThreadRun audio([&] { allocations = CountThreadAllocationsDuring(countLocks); });
            const bool returned = audio.ReturnedWithin(kBound);
            // Lets a stuck thread go on before the assertion leaves the scope whose variables it
            // uses.
            if (!returned)
                gate.Open();
            ASSERT_TRUE(returned) << "the audio thread waited for the held reader";
            EXPECT_EQ(allocations, 0);
            EXPECT_EQ(locks, 0);
        }
        // Proves that playback really ran into the held reader; otherwise the zero counts would
        // say nothing about that moment.
        EXPECT_GT(player.Underruns(), 0u);
        EXPECT_TRUE(player.IsFinished());
        // Opened first, because the replaced preview's reader is still held in its read and has to
        // return before it can be released.
        gate.Open();
        EXPECT_TRUE(player.ReleaseRetiredWithin(kBound));
    }
}
