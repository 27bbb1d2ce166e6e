// A silent track rests: once the engine took a block as a still run, the blocks like it are answered
// without the audio path and handed to the engine with the next block that runs. At every rate the
// engine runs at, at block lengths below, at and above its 44 frames, and whichever way the host passes
// the side-chain (not at all, zeros flagged silent, zeros with no flags as JUCE-based hosts and Qtractor
// pass them), most of a long silence rests; a side-chain that sounds never does. The instance plays
// the factory preset "Default" as built, the sound a new instance starts with.
#include "ControllerAudioTestSupport.h"

#include "OndrelProcessor/plugins/PlugInsMixer.h"
#include "VST3/controller/ControllerAudioPath.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Steinberg;

enum class SideChain { kNone, kFlaggedZeros, kUnflaggedZeros, kSounding };

struct RestSetting {
    double rate;
    int32 frames;
    SideChain sideChain;
};

// A playing track's block with the side-chain as the setting passes it.
struct TrackBlock : StereoBlock {
    TrackBlock(int32 frames, SideChain sideChain, double rate)
        : StereoBlock(frames), inputLeft(static_cast<size_t>(frames)), inputRight(static_cast<size_t>(frames))
    {
        if (sideChain == SideChain::kSounding)
            for (size_t i = 0; i < inputLeft.size(); ++i)
                inputLeft[i] = inputRight[i] = (i % 2 == 0 ? 0.25f : -0.25f);
        input.numChannels = 2;
        input.channelBuffers32 = inputChannels;
        input.silenceFlags = sideChain == SideChain::kFlaggedZeros ? 3 : 0;
        if (sideChain != SideChain::kNone) {
            data.numInputs = 1;
            data.inputs = &input;
        }
        context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid;
        context.sampleRate = rate;
        context.tempo = 120.0;
        data.processContext = &context;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
    }
    std::vector<float> inputLeft, inputRight;
    float* inputChannels[2] = {inputLeft.data(), inputRight.data()};
    Vst::AudioBusBuffers input{};
    Vst::ProcessContext context{};
};

class ControllerRest : public ControllerAudioFixture, public ::testing::WithParamInterface<RestSetting> {
protected:
    // Blocks of `seconds` of the track.
    void Play(TrackBlock& block, double seconds)
    {
        const auto blocks = static_cast<int64>(seconds * mRate / block.data.numSamples);
        for (int64 n = 0; n < blocks; ++n) {
            block.context.projectTimeSamples = mPosition;
            block.FillWithGarbage();
            ASSERT_EQ(Processor()->process(block.data), kResultOk);
            mPosition += block.data.numSamples;
        }
    }
    uint64 RestedBlocks() const { return Controller()->GetAudioPath()->Mixer()->GetRestedBlockCount(); }

    int64 mPosition = 0;
};

using Ondrel::WrapperLib::BaseController;

TEST_P(ControllerRest, MostOfALongSilenceRests)
{
    const RestSetting setting = GetParam();
    LoadBuiltDefaultPreset();
    if (IsSkipped() || HasFatalFailure())
        return;
    Start(setting.rate, setting.frames);
    TrackBlock block(setting.frames, setting.sideChain, setting.rate);
    Play(block, 3.0); // the start-up
    const uint64 before = RestedBlocks();
    Play(block, 2.0);
    const auto blocks = static_cast<double>(static_cast<int64>(2.0 * mRate / setting.frames));
    const auto rested = static_cast<double>(RestedBlocks() - before);
    if (setting.sideChain == SideChain::kSounding) {
        EXPECT_EQ(rested, 0.0) << "a sounding side-chain rested";
        return;
    }
    // All but the blocks that hand the owed ones on (one after at most 16384 frames owed) and those still
    // owed at the end.
    const double owed = std::max(1.0, std::floor(16384.0 / setting.frames));
    EXPECT_GE(rested, 0.95 * blocks * owed / (owed + 1.0) - owed - 1.0) << rested << " of " << blocks << " blocks rested";
}

std::vector<RestSetting> RestSettings()
{
    std::vector<RestSetting> settings;
    for (const double rate : {44100.0, 48000.0, 88200.0, 96000.0})
        for (const int32 frames : {1, 32, 44, 64, 96, 441, 512, 1024, 4096})
            for (const SideChain sideChain :
                 {SideChain::kNone, SideChain::kFlaggedZeros, SideChain::kUnflaggedZeros, SideChain::kSounding})
                settings.push_back({rate, frames, sideChain});
    return settings;
}

std::string RestSettingName(const ::testing::TestParamInfo<RestSetting>& info)
{
    static const char* const kSideChains[] = {"NoSideChain", "FlaggedZeros", "UnflaggedZeros", "Sounding"};
    return std::to_string(static_cast<int>(info.param.rate)) + "Hz_" + std::to_string(info.param.frames) +
           "Frames_" + kSideChains[static_cast<int>(info.param.sideChain)];
}

INSTANTIATE_TEST_SUITE_P(EveryRateBlockLengthAndSideChain, ControllerRest, ::testing::ValuesIn(RestSettings()),
                         RestSettingName);

} // namespace
