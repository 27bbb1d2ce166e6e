// The instrument plays through the test host, which loads the built bundle the
// way a host does: C4 at its pitch at each rate and block size, within the
// output ceiling, and silence at a rate outside the engine's range.
#include "HostRun.h"
#include "WaveReading.h"

#include "../../../basictools/tests/support/ToneAnalysis.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr float kCeiling = 3.9810717f;

struct Render {
    CommandRun run;
    std::vector<float> left;
    double rate = 0.0;
};

// C4 from the start for the given seconds, with the default patch's delayed vibrato off.
Render RenderC4(double rate, int block, double seconds)
{
    const std::filesystem::path wav = std::filesystem::temp_directory_path() /
                                      ("orvexhost-audio-" + std::to_string(::getpid()) + "-" + std::to_string(static_cast<int>(rate)) + "-" +
                                       std::to_string(block) + ".wav");
    std::filesystem::remove(wav);
    Render render;
    render.run = Host("automate " + kBundle + " --out " + ShellWord(wav.string()) + " --rate " +
                      std::to_string(static_cast<int>(rate)) + " --block " + std::to_string(block) + " --seconds " +
                      std::to_string(seconds) + " --notes 60 --set DEPTH_VIBRATO=0@0");
    WaveChannel left = ReadFirstChannel(wav);
    render.left = std::move(left.samples);
    render.rate = left.rate;
    std::filesystem::remove(wav);
    return render;
}

TEST(HostAudio, C4SoundsAtItsPitchAtEachRateAndBlockSize)
{
    for (const double rate : {44100.0, 48000.0, 96000.0}) {
        for (const int block : {32, 512, 4096}) {
            SCOPED_TRACE("rate " + std::to_string(rate) + ", block " + std::to_string(block));
            const Render render = RenderC4(rate, block, 0.6);
            ASSERT_EQ(render.run.status, 0) << render.run.output;
            EXPECT_NE(render.run.output.find("peak: "), std::string::npos) << render.run.output;
            ASSERT_EQ(render.rate, rate);
            ASSERT_GE(render.left.size(), static_cast<size_t>(0.55 * rate));
            // The note is held for 60 % of the render: the steady part lies between 0.1 and 0.35 s.
            const std::vector<float> steady(render.left.begin() + static_cast<long>(0.1 * rate),
                                            render.left.begin() + static_cast<long>(0.35 * rate));
            EXPECT_GT(ToneAnalysis::PeakOf(steady), 0.01f);
            EXPECT_LE(ToneAnalysis::PeakOf(render.left), kCeiling);
            EXPECT_NEAR(ToneAnalysis::StrongestNear(steady, ToneAnalysis::kDefaultPresetC4, rate),
                        ToneAnalysis::kDefaultPresetC4, 1.0);
        }
    }
}

// The whole WAV file of a two-note render with the given block option.
std::vector<char> RenderBytes(const std::string& blockOption, CommandRun& run)
{
    const std::filesystem::path wav =
        std::filesystem::temp_directory_path() / ("orvexhost-blocks-" + std::to_string(::getpid()) + ".wav");
    std::filesystem::remove(wav);
    run = Host("automate " + kBundle + " --out " + ShellWord(wav.string()) + " " + blockOption +
               " --seconds 0.8 --notes 60,64 --set DEPTH_VIBRATO=0@0");
    std::ifstream file(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(wav);
    return bytes;
}

TEST(HostAudio, EveryBlockSizeRendersTheSameSamples)
{
    CommandRun reference;
    const std::vector<char> expected = RenderBytes("--block 512", reference);
    ASSERT_EQ(reference.status, 0) << reference.output;
    ASSERT_EQ(reference.output.find("peak: 0.000000"), std::string::npos) << reference.output;
    // Blocks above the mixer's 4096 frames, sizes that do not divide the engine's
    // 44-frame block, and a host that changes the size from call to call.
    for (const std::string option : {"--block 1", "--block 31", "--block 44", "--block 4096", "--block 4097",
                                     "--block 8192", "--block 16384", "--blocks 31,4097,512,8192,1,16384,44"}) {
        SCOPED_TRACE(option);
        CommandRun run;
        const std::vector<char> bytes = RenderBytes(option, run);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("peak: 0.000000"), std::string::npos) << run.output;
        EXPECT_TRUE(bytes == expected) << "the output differs from the 512-frame render";
    }
}

TEST(HostAudio, ARateOutsideTheEngineRangeGivesSilence)
{
    const CommandRun run = Host("render " + kBundle + " --rate 192000 --block 512 --seconds 0.3 --notes 60");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("peak: 0.000000\n"), std::string::npos) << run.output;
}

} // namespace
