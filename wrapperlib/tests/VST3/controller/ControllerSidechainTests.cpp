// The side-chain bus feeds the engine's external input: a sine on it, heard
// through the envelope follower, opens the VCA; switched off, or flagged silent
// by the host on every channel, the bus is silence and the instrument still plays.
#include "ControllerAudioTestSupport.h"

#include <cmath>
#include <numbers>
#include <string>

using namespace Steinberg;

namespace {

class ControllerSidechain : public ControllerAudioFixture {
protected:
    static uint32_t IdOf(const std::string& name)
    {
        const auto id = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()->FindParamIdByName(
            Ondrel::WrapperLib::BaseController::kOwnInstrumentId, name);
        EXPECT_TRUE(id.has_value()) << name;
        return id.value_or(0);
    }
    // An internal parameter (a patch cable) set from the message thread, as the GUI would.
    void SetByName(const std::string& name, float value)
    {
        const uint32_t id = IdOf(name);
        OnMessageThread([&] {
            Ondrel::WrapperLib::ParamValue v = Ondrel::WrapperLib::ParamValue::FromFloat(value);
            EXPECT_TRUE(Controller()->SetParamValue(2, id, v)) << name;
        });
    }

    // Half a second of C3 held, with a 220 Hz sine (or silence) on the side-chain
    // bus (its silence flags `inputFlags`), or no side-chain bus at all; the output's RMS.
    float RenderRms(bool sine, bool withBus, const std::vector<std::pair<std::string, double>>& hostValues = {},
                    uint64 inputFlags = 0)
    {
        constexpr int32_t kBlock = 256;
        StereoBlock block(kBlock);
        std::vector<float> inLeft(kBlock), inRight(kBlock);
        float* inChannels[2] = {inLeft.data(), inRight.data()};
        Vst::AudioBusBuffers input{};
        input.numChannels = 2;
        input.channelBuffers32 = inChannels;
        input.silenceFlags = inputFlags;
        if (withBus) {
            block.data.numInputs = 1;
            block.data.inputs = &input;
        }
        double sum = 0.0;
        size_t count = 0;
        int64_t frame = 0;
        for (int n = 0; n < static_cast<int>(0.5 * mRate / kBlock); ++n, frame += kBlock) {
            block.events.mEvents.clear();
            block.changes.mQueues.clear();
            if (n == 0) {
                block.events.AddNoteOn(0, 48, 0.8f);
                // Host-visible values reach the engine as the host's automation.
                for (const auto& [name, value] : hostValues)
                    block.changes.mQueues.emplace_back(IdOf(name), std::vector<std::pair<int32, double>>{{0, value}});
            }
            for (int32_t i = 0; i < kBlock; ++i) {
                const double phase = 2.0 * std::numbers::pi * 220.0 * static_cast<double>(frame + i) / mRate;
                inLeft[static_cast<size_t>(i)] = inRight[static_cast<size_t>(i)] =
                    sine ? static_cast<float>(0.8 * std::sin(phase)) : 0.0f;
            }
            EXPECT_EQ(Processor()->process(block.data), kResultOk);
            EXPECT_EQ(input.channelBuffers32, inChannels) << "the host's channels are given back";
            for (const float sample : block.left) {
                sum += static_cast<double>(sample) * sample;
                ++count;
            }
        }
        return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
    }
};

// Item positions of the patch-cable list: "External Audio" and "Envelope Follower" of 65 items.
constexpr float kExternalAudio = 26.0f / 64.0f;
constexpr float kEnvelopeFollower = 27.0f / 64.0f;

TEST_F(ControllerSidechain, ASineOnTheSidechainDrivesTheEnvelopeFollower)
{
    Start(48000.0, 256);
    SetByName("IN_AUDIO_ENV_FOLLOW", kExternalAudio);
    // The VCA follows the side-chain's envelope instead of the ADSR envelope.
    SetByName("IN_AM_EXP_VCA", kEnvelopeFollower);
    // The follower's response also opens its input: at 0 its cable stays unplugged.
    const std::vector<std::pair<std::string, double>> levels = {{"AMOUNT_EXTERNAL_AUDIO", 1.0},
                                                                {"AMOUNT_AUDIO_ENV_FOLLOW", 0.3}};
    const float quiet = RenderRms(false, true, levels);
    // The host's silence flags: a bus flagged silent on every channel is silence whatever
    // its buffers hold (rendered before the sine, whose envelope would still decay).
    const float flaggedSilent = RenderRms(true, true, levels, 3);
    const float driven = RenderRms(true, true, levels);
    EXPECT_GT(driven, 0.005f);
    EXPECT_GT(driven, 4.0f * quiet) << "quiet " << quiet << ", driven " << driven;
    EXPECT_LT(flaggedSilent, 2.0f * quiet) << "flagged silent " << flaggedSilent << ", quiet " << quiet;
    // A bus flagged silent on some channels only is read as it is.
    for (const uint64 flags : {uint64{1}, uint64{2}}) {
        const float rms = RenderRms(true, true, levels, flags);
        EXPECT_GT(rms, 0.5f * driven) << "flags " << flags << ": " << rms << ", driven " << driven;
    }
}

TEST_F(ControllerSidechain, WithTheBusSwitchedOffTheInstrumentStillPlays)
{
    Vst::IComponent* component = static_cast<Vst::IComponent*>(Controller());
    ASSERT_EQ(component->activateBus(Vst::kAudio, Vst::kInput, 0, false), kResultOk);
    Start(48000.0, 256);
    EXPECT_GT(RenderRms(false, false), 0.005f);
}

} // namespace
