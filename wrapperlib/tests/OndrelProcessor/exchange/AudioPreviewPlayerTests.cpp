#include "OndrelProcessor/exchange/AudioPreviewPlayer.h"

#include "ParamsLogRecorder.h"
#include "PreviewTestStreams.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

using Ondrel::WrapperLib::AudioPreviewPlayer;
using PreviewTest::WavFixtureFile;

namespace {

// A constant level on both channels (left 0.5, right 0.25).
float Constant(int, int channel)
{
    return channel == 0 ? 0.5f : 0.25f;
}

struct Block {
    std::vector<float> left;
    std::vector<float> right;
};

// Within the quarter second a source reads ahead before it plays.
Block RenderBlock(AudioPreviewPlayer& player, int frames)
{
    Block block{std::vector<float>(static_cast<size_t>(frames), 0.0f),
                std::vector<float>(static_cast<size_t>(frames), 0.0f)};
    float* outputs[2] = {block.left.data(), block.right.data()};
    player.Render(outputs, 2, frames);
    return block;
}

constexpr std::chrono::seconds kReadAheadBound{30};

// Beyond it: the block once the streaming thread has read it, whatever that
// thread's pace on a busy machine (a missing part would play as silence).
Block RenderReadAheadBlock(AudioPreviewPlayer& player, int frames)
{
    EXPECT_TRUE(player.WaitForReadAhead(frames, kReadAheadBound))
        << "waited " << kReadAheadBound.count() << " s for the streaming thread to read the next " << frames
        << " frames ahead";
    return RenderBlock(player, frames);
}

} // namespace

TEST(AudioPreviewPlayer, FadeInAndOutTake24BlocksWhateverTheirSize)
{
    for (const int frames : {32, 256}) {
        WavFixtureFile file("preview-constant", 44100.0, 44100, Constant);
        AudioPreviewPlayer player;
        player.SetUp(frames, 44100.0);
        EXPECT_EQ(player.RampSteps(), 24);
        player.SetSource(file.Url());
        player.Open(true);
        ASSERT_TRUE(player.IsReady());
        for (int step = 1; step <= 24; ++step) {
            const Block block = RenderReadAheadBlock(player, frames);
            EXPECT_NEAR(block.left[frames / 2], 0.5f * static_cast<float>(step) / 24.0f, 1e-4f) << step;
            EXPECT_NEAR(block.right[frames / 2], 0.25f * static_cast<float>(step) / 24.0f, 1e-4f) << step;
        }
        EXPECT_FLOAT_EQ(player.CurrentGain(), 1.0f);
        EXPECT_TRUE(player.IsPlaying());

        player.Open(false);
        for (int step = 23; step >= 0; --step) {
            const Block block = RenderReadAheadBlock(player, frames);
            EXPECT_NEAR(block.left[0], 0.5f * static_cast<float>(step) / 24.0f, 1e-4f) << step;
        }
        EXPECT_TRUE(player.IsFinished());
        EXPECT_FALSE(player.IsPlaying());
        // Finished stays set, and nothing plays, until the message thread releases it.
        EXPECT_EQ(RenderBlock(player, frames).left[0], 0.0f);
        EXPECT_TRUE(player.IsFinished());
        player.ReleaseRetired();
        EXPECT_FALSE(player.IsFinished());
    }
}

TEST(AudioPreviewPlayer, BeforeSetUpFadesAreImmediate)
{
    WavFixtureFile file("preview-early", 48000.0, 48000, Constant);
    AudioPreviewPlayer player;
    EXPECT_EQ(player.RampSteps(), 0);
    player.SetSource(file.Url());
    player.Open(true);
    EXPECT_NEAR(RenderBlock(player, 64).left[10], 0.5f, 1e-4f);
    player.Open(false);
    EXPECT_EQ(RenderBlock(player, 64).left[10], 0.0f);
    EXPECT_TRUE(player.IsFinished());
}

TEST(AudioPreviewPlayer, OneChannelOutputGetsTheMonoSum)
{
    WavFixtureFile file("preview-mono", 48000.0, 48000, Constant);
    AudioPreviewPlayer player;
    player.SetSource(file.Url());
    player.Open(true);
    std::vector<float> mono(64, 0.0f);
    float* outputs[1] = {mono.data()};
    player.Render(outputs, 1, 64);
    EXPECT_NEAR(mono[5], (0.5f + 0.25f) * 0.5f, 1e-4f);
}

// The file plays at its own pitch whatever the host's rate.
TEST(AudioPreviewPlayer, FileRateIsConvertedToTheHostRate)
{
    constexpr double kFrequency = 441.0;
    for (const double fileRate : {22050.0, 44100.0, 96000.0}) {
        WavFixtureFile file("preview-sine", fileRate, static_cast<int>(fileRate), [&](int frame, int) {
            return 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * kFrequency * frame / fileRate));
        });
        constexpr double kHostRate = 44100.0;
        AudioPreviewPlayer player;
        player.SetUp(512, kHostRate);
        player.SetSource(file.Url());
        player.Open(true);
        std::vector<float> signal;
        for (int block = 0; block < 40; ++block) {
            const Block rendered = RenderReadAheadBlock(player, 512);
            signal.insert(signal.end(), rendered.left.begin(), rendered.left.end());
        }
        // Rising zero crossings after the fade-in, placed between frames.
        std::vector<double> crossings;
        for (size_t n = 24 * 512 + 1; n < signal.size(); ++n)
            if (signal[n - 1] < 0.0f && signal[n] >= 0.0f)
                crossings.push_back(static_cast<double>(n - 1) + signal[n - 1] / (signal[n - 1] - signal[n]));
        ASSERT_GE(crossings.size(), 10u) << "file rate " << fileRate;
        const double measured =
            static_cast<double>(crossings.size() - 1) * kHostRate / (crossings.back() - crossings.front());
        EXPECT_NEAR(measured, kFrequency, 0.5) << "file rate " << fileRate;
    }
}

TEST(AudioPreviewPlayer, SetSourceRestartsOnlyWhilePlaying)
{
    WavFixtureFile first("preview-first", 44100.0, 44100, Constant);
    WavFixtureFile second("preview-second", 44100.0, 44100, [](int, int) { return -0.5f; });
    AudioPreviewPlayer player;
    player.SetUp(64, 44100.0);
    player.SetSource(first.Url());
    EXPECT_FALSE(player.IsReady()); // nothing plays: only stored
    player.Open(true);
    for (int block = 0; block < 30; ++block)
        RenderBlock(player, 64);
    player.SetSource(first.Url()); // same URL: nothing happens
    EXPECT_FALSE(player.IsReady());
    player.SetSource(second.Url());
    EXPECT_TRUE(player.IsReady());
    // The new source replaces the old one at the next block, at the gain reached.
    EXPECT_NEAR(RenderBlock(player, 64).left[10], -0.5f, 1e-4f);
    player.ReleaseRetired(); // frees the replaced source
}

TEST(AudioPreviewPlayer, AReadySourceIsReplacedBeforeTheAudioThreadTakesIt)
{
    WavFixtureFile first("preview-a", 44100.0, 44100, Constant);
    WavFixtureFile second("preview-b", 44100.0, 44100, [](int, int) { return -0.25f; });
    AudioPreviewPlayer player;
    player.SetSource(first.Url());
    player.Open(true);
    player.SetSource(second.Url()); // not playing yet: only stored
    player.Open(true);
    EXPECT_NEAR(RenderBlock(player, 64).left[40], -0.25f, 1e-3f);
}

TEST(AudioPreviewPlayer, UnreadableOrMissingStreamsStopThePreview)
{
    const juce::File garbage = juce::File(testing::TempDir()).getChildFile("preview-garbage.mp3");
    garbage.replaceWithText("this is not audio at all, only some words");
    const std::string garbageUrl = juce::URL(garbage).toString(false).toStdString();
    const std::string missingUrl =
        juce::URL(juce::File(testing::TempDir()).getChildFile("no-such-preview.wav")).toString(false).toStdString();
    WavFixtureFile file("preview-playing", 44100.0, 44100, Constant);

    for (const std::string& url : {garbageUrl, missingUrl}) {
        ParamsLogRecorder log({"web"});
        AudioPreviewPlayer player;
        player.SetUp(64, 44100.0);
        player.SetSource(file.Url());
        player.Open(true);
        for (int block = 0; block < 24; ++block)
            RenderBlock(player, 64);
        player.SetSource(url);
        EXPECT_TRUE(player.IsStopRequested());
        EXPECT_FALSE(player.IsReady());
        const size_t expected = url == garbageUrl ? 1u : 0u;
        EXPECT_EQ(log.CountContaining("Cannot read audio stream from url " + url + " | Error code: -1"), expected);
        EXPECT_EQ(log.CountContaining("Cannot read audio stream"), expected);
        // The playing preview fades out.
        for (int block = 0; block < 24; ++block)
            RenderBlock(player, 64);
        EXPECT_TRUE(player.IsFinished());
    }
    garbage.deleteFile();
}

namespace {

using PreviewTest::kBound;
using PreviewTest::ReadGate;
using PreviewTest::ThreadRun;

// Every frame its own level, rising: left positive, right negative.
float Counting(int frame, int channel)
{
    const float level = 0.1f + static_cast<float>(frame) * 1e-5f;
    return channel == 0 ? level : -level;
}

// The gain of a preview's host block counted from its first.
float FadeInGain(int block)
{
    return block < AudioPreviewPlayer::kRampSteps ? static_cast<float>(block + 1) / AudioPreviewPlayer::kRampSteps
                                                  : 1.0f;
}

// Frames of two channels against the counting file from a frame on (0 for a
// frame past `silentFrom`), at each block's gain; the first difference.
::testing::AssertionResult PlaysCounting(const std::vector<float>& left, const std::vector<float>& right,
                                         int blockFrames, int firstFrame, int silentFrom, bool fadingIn)
{
    for (size_t n = 0; n < left.size(); ++n) {
        const int frame = firstFrame + static_cast<int>(n);
        const float gain = fadingIn ? FadeInGain(static_cast<int>(n) / blockFrames) : 1.0f;
        const float wantLeft = frame < silentFrom ? Counting(frame, 0) * gain : 0.0f;
        const float wantRight = frame < silentFrom ? Counting(frame, 1) * gain : 0.0f;
        // At full gain neighbouring frames differ by 1e-5.
        const float tolerance = gain < 1.0f ? 1e-5f : 1e-6f;
        if (std::abs(left[n] - wantLeft) > tolerance || std::abs(right[n] - wantRight) > tolerance)
            return ::testing::AssertionFailure() << "output frame " << n << " (file frame " << frame << "): "
                                                 << left[n] << ", " << right[n] << " instead of " << wantLeft << ", "
                                                 << wantRight;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// The audio thread never waits for a preview's reader: with the reader held in
// a read, the frames read ahead play, then silence, each short block counted
// as an underrun; once the read returns the file goes on where it stopped.
TEST(AudioPreviewPlayer, PlaysSilenceWhileItsReaderIsHeldAndResumesInOrder)
{
    constexpr int kHeldAt = 40000; // past what is read before playing, on a read's edge
    constexpr int kFileFrames = 80000;
    struct Case {
        double rate;
        int block;
    };
    for (const Case& way : {Case{44100.0, 64}, Case{48000.0, 512}, Case{96000.0, 1024}}) {
        SCOPED_TRACE(testing::Message() << way.rate << " Hz, blocks of " << way.block);
        WavFixtureFile file("preview-counting", way.rate, kFileFrames, Counting);
        ReadGate gate;
        gate.CloseBeyond(file.ByteOfFrame(kHeldAt));
        AudioPreviewPlayer player(PreviewTest::GateFirstStream(gate));
        player.SetUp(way.block, way.rate);
        player.SetSource(file.Url());
        player.Open(true);
        ASSERT_TRUE(gate.WaitUntilHeld(kBound)) << "the reader never reached frame " << kHeldAt;

        const int heldBlocks = kHeldAt / way.block + 8;
        std::vector<float> left(static_cast<size_t>(heldBlocks * way.block));
        std::vector<float> right(left.size());
        uint32_t underrunsWhileHeld = 0;
        {
            ThreadRun audio([&] {
                for (int block = 0; block < heldBlocks; ++block) {
                    float* outputs[2] = {left.data() + block * way.block, right.data() + block * way.block};
                    player.Render(outputs, 2, way.block);
                }
                underrunsWhileHeld = player.Underruns();
            });
            const bool returned = audio.ReturnedWithin(kBound);
            gate.Open();
            ASSERT_TRUE(returned) << "the audio thread waited for the held reader";
        }
        EXPECT_TRUE(PlaysCounting(left, right, way.block, 0, kHeldAt, true));
        // Blocks that end past the frames read ahead.
        EXPECT_EQ(underrunsWhileHeld, static_cast<uint32_t>(heldBlocks - kHeldAt / way.block));

        std::vector<float> resumedLeft(static_cast<size_t>(way.block));
        std::vector<float> resumedRight(resumedLeft.size());
        for (int block = 0; block < 16; ++block) {
            ASSERT_TRUE(player.WaitForReadAhead(way.block, kBound));
            std::fill(resumedLeft.begin(), resumedLeft.end(), 0.0f);
            std::fill(resumedRight.begin(), resumedRight.end(), 0.0f);
            float* outputs[2] = {resumedLeft.data(), resumedRight.data()};
            player.Render(outputs, 2, way.block);
            ASSERT_TRUE(PlaysCounting(resumedLeft, resumedRight, way.block, kHeldAt + block * way.block, kFileFrames,
                                      false))
                << "resumed block " << block;
        }
        EXPECT_EQ(player.Underruns(), underrunsWhileHeld);
    }
}

// A preview whose reader is held stops, restarts or gives way to another at
// once: the audio thread goes on without waiting, the message thread lets the
// held preview go without waiting, and frees it once its reader is back.
TEST(AudioPreviewPlayer, StopsAndRestartsWhileItsReaderIsHeld)
{
    constexpr int kBlock = 256;
    constexpr int kHeldAt = 24000;
    constexpr int kBlocksBefore = 30; // past the fade-in, within what is read ahead
    constexpr int kBlocksAfter = 30;
    WavFixtureFile file("preview-held", 48000.0, 48000, Counting);
    WavFixtureFile other("preview-other", 48000.0, 48000, [](int, int) { return -0.5f; });
    struct Case {
        const char* name;
        std::function<void(AudioPreviewPlayer&)> change;
        // The left channel's first and last frame of the blocks after the change.
        float first;
        float last;
    };
    const Case cases[] = {
        {"stop", [](AudioPreviewPlayer& player) { player.Open(false); },
         Counting(kBlocksBefore * kBlock, 0) * 23.0f / 24.0f, 0.0f},
        {"restart", [](AudioPreviewPlayer& player) { player.Open(true); }, Counting(0, 0),
         Counting(kBlocksAfter * kBlock - 1, 0)},
        {"another preview", [&](AudioPreviewPlayer& player) { player.SetSource(other.Url()); }, -0.5f, -0.5f},
    };
    for (const Case& way : cases) {
        SCOPED_TRACE(way.name);
        ReadGate gate;
        gate.CloseBeyond(file.ByteOfFrame(kHeldAt));
        AudioPreviewPlayer player(PreviewTest::GateFirstStream(gate));
        player.SetUp(kBlock, 48000.0);
        player.SetSource(file.Url());
        player.Open(true);
        for (int block = 0; block < kBlocksBefore; ++block)
            RenderBlock(player, kBlock);
        ASSERT_TRUE(gate.WaitUntilHeld(kBound)) << "the reader never reached frame " << kHeldAt;

        way.change(player);
        std::vector<Block> after(kBlocksAfter, Block{std::vector<float>(kBlock), std::vector<float>(kBlock)});
        bool released = false;
        bool finished = false;
        {
            ThreadRun audio([&] {
                for (Block& block : after) {
                    float* outputs[2] = {block.left.data(), block.right.data()};
                    player.Render(outputs, 2, kBlock);
                }
            });
            const bool returned = audio.ReturnedWithin(kBound);
            if (returned) {
                finished = player.IsFinished();
                ThreadRun message([&] { player.ReleaseRetired(); });
                released = message.ReturnedWithin(kBound);
            }
            gate.Open();
            ASSERT_TRUE(returned) << "the audio thread waited for the held reader";
        }
        EXPECT_TRUE(released) << "releasing the held preview waited for its reader";
        EXPECT_FALSE(gate.IsStreamDestroyed()) << "freed before its reader was back";
        EXPECT_NEAR(after.front().left[0], way.first, 1e-6f);
        EXPECT_NEAR(after.back().left[kBlock - 1], way.last, 1e-6f);
        EXPECT_EQ(finished, std::string(way.name) == "stop");
        ASSERT_TRUE(player.ReleaseRetiredWithin(kBound));
        EXPECT_TRUE(gate.IsStreamDestroyed());
        EXPECT_EQ(player.Underruns(), 0u);
    }
}

// Past the file's end the preview is silent, and that is no underrun: for a
// file read before playing and for one the reader reads while it plays.
TEST(AudioPreviewPlayer, EndOfFileIsSilenceNotAnUnderrun)
{
    constexpr int kBlock = 512;
    for (const int frames : {5000, 30000}) {
        SCOPED_TRACE(testing::Message() << frames << " frames");
        WavFixtureFile file("preview-short", 48000.0, frames, Counting);
        AudioPreviewPlayer player; // not set up: 48 kHz, no fades
        player.SetSource(file.Url());
        player.Open(true);
        const int blocks = frames / kBlock + 4;
        for (int block = 0; block < blocks; ++block) {
            const Block played = RenderReadAheadBlock(player, kBlock);
            ASSERT_TRUE(PlaysCounting(played.left, played.right, kBlock, block * kBlock, frames, false))
                << "block " << block;
        }
        EXPECT_EQ(player.Underruns(), 0u);
    }
}
