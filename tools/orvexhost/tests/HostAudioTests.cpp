// The instrument plays through the test host, which loads the built bundle the
// way a host does: C4 at its pitch at each rate and block size, within the
// output ceiling, and silence at a rate outside the engine's range.
#include "HostRun.h"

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

// The left channel of a 24-bit PCM WAV file as written by the test host.
std::vector<float> ReadLeftChannel(const std::filesystem::path& path, double& rate)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto u32 = [&bytes](size_t at) {
        uint32_t value = 0;
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    };
    std::vector<float> left;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return left;
    uint16_t channels = 0;
    uint16_t bits = 0;
    for (size_t chunk = 12; chunk + 8 <= bytes.size();) {
        const uint32_t size = u32(chunk + 4);
        const uint8_t* body = bytes.data() + chunk + 8;
        if (chunk + 8 + size > bytes.size())
            break;
        if (std::memcmp(bytes.data() + chunk, "fmt ", 4) == 0 && size >= 16) {
            std::memcpy(&channels, body + 2, 2);
            rate = u32(chunk + 12);
            std::memcpy(&bits, body + 14, 2);
        } else if (std::memcmp(bytes.data() + chunk, "data", 4) == 0 && bits == 24 && channels > 0) {
            const size_t frameBytes = 3u * channels;
            for (size_t at = 0; at + frameBytes <= size; at += frameBytes) {
                int32_t sample = body[at] | (body[at + 1] << 8) | (body[at + 2] << 16);
                if ((sample & 0x800000) != 0)
                    sample -= 0x1000000;
                left.push_back(static_cast<float>(sample) / 8388608.0f);
            }
        }
        chunk += 8 + size + (size & 1);
    }
    return left;
}

struct Render {
    CommandRun run;
    std::vector<float> left;
    double rate = 0.0;
};

// C4 from the start for the given seconds, with the default patch's delayed vibrato off.
Render RenderC4(double rate, int block, double seconds)
{
    const std::filesystem::path wav = std::filesystem::temp_directory_path() /
                                      ("orvexhost-audio-" + std::to_string(static_cast<int>(rate)) + "-" +
                                       std::to_string(block) + ".wav");
    std::filesystem::remove(wav);
    Render render;
    render.run = Host("automate " + kBundle + " --out " + Quoted(wav.string()) + " --rate " +
                      std::to_string(static_cast<int>(rate)) + " --block " + std::to_string(block) + " --seconds " +
                      std::to_string(seconds) + " --notes 60 --set DEPTH_VIBRATO=0@0");
    render.left = ReadLeftChannel(wav, render.rate);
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
            EXPECT_NEAR(ToneAnalysis::StrongestNear(steady, ToneAnalysis::kC4Fundamental, rate),
                        ToneAnalysis::kC4Fundamental, 1.0);
        }
    }
}

// The whole WAV file of a two-note render with the given block option.
std::vector<char> RenderBytes(const std::string& blockOption, CommandRun& run)
{
    const std::filesystem::path wav =
        std::filesystem::temp_directory_path() / ("orvexhost-blocks-" + std::to_string(::getpid()) + ".wav");
    std::filesystem::remove(wav);
    run = Host("automate " + kBundle + " --out " + Quoted(wav.string()) + " " + blockOption +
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
