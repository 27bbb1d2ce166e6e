#include "OndrelProcessor/exchange/AudioPreviewPlayer.h"

#include "ParamsLogRecorder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

using Ondrel::WrapperLib::AudioPreviewPlayer;

namespace {

// A WAV file in the test's temporary folder, removed with the object.
class WavFixtureFile {
public:
    WavFixtureFile(const std::string& name, double sampleRate, int frames,
                   const std::function<float(int frame, int channel)>& sample)
        : mFile(juce::File(testing::TempDir()).getChildFile(name))
    {
        mFile.deleteFile();
        juce::AudioBuffer<float> buffer(2, frames);
        for (int channel = 0; channel < 2; ++channel)
            for (int frame = 0; frame < frames; ++frame)
                buffer.setSample(channel, frame, sample(frame, channel));
        juce::WavAudioFormat wav;
        auto stream = std::make_unique<juce::FileOutputStream>(mFile);
        std::unique_ptr<juce::AudioFormatWriter> writer(
            wav.createWriterFor(stream.get(), sampleRate, 2, 32, {}, 0));
        EXPECT_NE(writer, nullptr);
        stream.release(); // the writer owns it now
        writer->writeFromAudioSampleBuffer(buffer, 0, frames);
    }
    ~WavFixtureFile() { mFile.deleteFile(); }

    std::string Url() const { return juce::URL(mFile).toString(false).toStdString(); }

private:
    juce::File mFile;
};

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
        WavFixtureFile file("preview-constant.wav", 44100.0, 44100, Constant);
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
    WavFixtureFile file("preview-early.wav", 48000.0, 48000, Constant);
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
    WavFixtureFile file("preview-mono.wav", 48000.0, 48000, Constant);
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
        WavFixtureFile file("preview-sine.wav", fileRate, static_cast<int>(fileRate), [&](int frame, int) {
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
    WavFixtureFile first("preview-first.wav", 44100.0, 44100, Constant);
    WavFixtureFile second("preview-second.wav", 44100.0, 44100, [](int, int) { return -0.5f; });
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
    WavFixtureFile first("preview-a.wav", 44100.0, 44100, Constant);
    WavFixtureFile second("preview-b.wav", 44100.0, 44100, [](int, int) { return -0.25f; });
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
    WavFixtureFile file("preview-playing.wav", 44100.0, 44100, Constant);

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
