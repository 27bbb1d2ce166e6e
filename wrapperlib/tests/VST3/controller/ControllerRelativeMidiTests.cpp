// A relative MIDI controller assignment played through both of the host's
// paths: the controller's helper parameter on the message thread, and the
// same helper's change in a block, which the processor host applies in that
// block and passes on to the message thread. Both must move the parameter
// alike, and the engine gets the moved value.
#include "ControllerAudioTestSupport.h"

#include "Midi/MidiAssignmentConfig.h"
#include "Midi/MidiConfigManager.h"
#include "OndrelProcessor/exchange/ParameterPacket.h"
#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "OndrelProcessor/exchange/ProcessDataWithBuffers.h"
#include "VST3/controller/ControllerAudioPath.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ParameterPacket;
using Ondrel::WrapperLib::ParamValue;

namespace {

constexpr int kController = 1;
constexpr int kChannel = 0;

class ControllerRelativeMidi : public ControllerAudioFixture {
protected:
    void SetUp() override
    {
        ControllerAudioFixture::SetUp();
        // Set up and active, not processing: the parameter's own changes go to the engine at once
        // and leave the processor host's queues empty, so a block carries only what a controller's move sent.
        ASSERT_EQ(Setup(48000.0, 256), kResultOk);
        ASSERT_EQ(Controller()->setActive(true), kResultOk);
        const auto& table = *CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance();
        mKnob = table.FindParamIdByName(BaseController::kOwnInstrumentId, "COARSE_TUNE_FILTER").value_or(0);
        mHelper = table.At(BaseController::kOwnInstrumentId).GetFirstMIDIHelper() +
                  static_cast<uint32_t>(kChannel * 130 + kController);
        mHandler = Controller()->GetAudioPath()->Manager()->GetSlotHandler(0);
        ASSERT_NE(mHandler, nullptr);
    }
    void Assign(int mode)
    {
        auto& config = Controller()->GetMidiConfigManager();
        ASSERT_TRUE(config.MidiConfigManager::SetMIDICCAssigned(mKnob, kController, kChannel, false, false));
        config.SetControllerRelative(true, kController, kChannel, false);
        config.SetTakeoverModeForController(mode, kController);
    }
    float Knob() const { return Controller()->GetParamNormalizedValue(mKnob); }
    // The controller's own changes, on the message thread where the setter runs them.
    void SetKnob(float value) const
    {
        ParamValue stored = ParamValue::FromFloat(value);
        OnMessageThread([&] { Controller()->SetParamValue(BaseController::kSourceController, mKnob, stored); });
    }
    // The engine packet a value of the knob becomes.
    ParameterPacket PacketOf(float value) const
    {
        ParameterPacket packet{};
        const auto& descriptor = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()
                                     ->At(BaseController::kOwnInstrumentId)
                                     .GetDescriptor(mKnob);
        EXPECT_TRUE(mHandler->CreateParameterPacket(descriptor, packet, value));
        return packet;
    }
    // The engine packet of the knob in the next block of the host (none when the knob was not sent).
    std::optional<ParameterPacket> EnginePacket(const std::optional<double>& helperValue = std::nullopt)
    {
        StereoBlock block(256);
        if (helperValue)
            block.changes.mQueues.emplace_back(mHelper, std::vector<std::pair<int32, double>>{{0, *helperValue}});
        auto* data = Controller()->GetAudioPath()->DataManager();
        EXPECT_TRUE(data->SetUpOndrelProcessData(&block.data, mData, 0, mHandler, true));
        const ParameterPacket expectedKey = PacketOf(0.0f);
        std::optional<ParameterPacket> found;
        for (uint32_t n = 0; n < mData.mParameterChanges.mCount; ++n)
            if (mData.mParameterChanges.mRecords[n].mParamKey == expectedKey.mParamKey)
                found = mData.mParameterChanges.mRecords[n];
        return found;
    }
    // One controller value as the host delivers it: to the edit controller, whose move the engine
    // gets in the next block, or in a block to the processor, which moves the engine in that block
    // while the message thread follows at its next tick (run here, not waited for). The knob's packet
    // of the block that moved the engine, if any.
    std::optional<ParameterPacket> Deliver(bool throughAudio, double value)
    {
        if (!throughAudio) {
            tresult result = kResultFalse;
            OnMessageThread([&] { result = Controller()->setParamNormalized(mHelper, value); });
            EXPECT_EQ(result, kResultOk);
            return EnginePacket();
        }
        const std::optional<ParameterPacket> sent = EnginePacket(value);
        auto* data = Controller()->GetAudioPath()->DataManager();
        OnMessageThread([&] { data->timerCallback(); });
        EXPECT_FALSE(EnginePacket().has_value()) << "the message thread sends the engine what it already plays";
        return sent;
    }
    // Plays each case's stream from 0.5 and checks the knob's moves and what the engine gets.
    void PlayCases(bool throughAudio)
    {
        const float step = 1.0f / 127.0f;
        struct Case {
            const char* what;
            int mode;
            // Controller values (0..127) in turn, and the knob's total move from 0.5 after each, in 1/127 steps.
            std::vector<int> stream;
            std::vector<float> moves;
        };
        for (const Case& c :
             {Case{"centred encoder", Ondrel::JuceOndrelLib::kTakeoverNone, {65, 65, 62, 64, 66}, {1, 2, 0, 0, 2}},
              Case{"legacy relative encoder",
                   Ondrel::JuceOndrelLib::kTakeoverLegacyRelative,
                   {1, 1, 3, 65, 66, 64, 127},
                   {1, 2, 5, 4, 2, 2, -61}}}) {
            Assign(c.mode);
            SetKnob(0.5f);
            EnginePacket(); // the set-up's own changes
            for (size_t n = 0; n < c.stream.size(); ++n) {
                const float before = Knob();
                const std::optional<ParameterPacket> sent = Deliver(throughAudio, c.stream[n] / 127.0);
                const float moved = Knob();
                EXPECT_NEAR(moved, 0.5f + c.moves[n] * step, 1e-5f) << c.what << ", value " << c.stream[n];
                if (moved == before)
                    continue;
                ASSERT_TRUE(sent.has_value()) << c.what << ", value " << c.stream[n];
                EXPECT_NEAR(sent->mValue, PacketOf(moved).mValue, 1e-5f) << c.what << ", value " << c.stream[n];
            }
        }
    }

    uint32_t mKnob = 0;
    uint32_t mHelper = 0;
    Ondrel::WrapperLib::PlugInHandler* mHandler = nullptr;
    Ondrel::WrapperLib::ProcessDataWithBuffers mData;
};

// Each path in an instance of its own: once the processor passes helper values on, the controller
// takes them from there alone.
TEST_F(ControllerRelativeMidi, TheMessageThreadMovesTheParameterByTheEncodersSteps)
{
    PlayCases(false);
}

TEST_F(ControllerRelativeMidi, TheAudioPathMovesTheParameterAsTheMessageThreadDoes)
{
    PlayCases(true);
}

// Blocks rendered faster than the message thread turns: each step moves the engine in its own block,
// from where the last one left it, and the controller's copy catches up once the thread runs.
TEST_F(ControllerRelativeMidi, TheAudioPathChainsItsStepsWhileTheMessageThreadWaits)
{
    const float step = 1.0f / 127.0f;
    Assign(Ondrel::JuceOndrelLib::kTakeoverNone);
    SetKnob(0.5f);
    EnginePacket();
    // The instance is active, its exchange timer running: held, the thread turns only when told.
    const HeldMessageThread held;
    for (int n = 1; n <= 3; ++n) {
        const std::optional<ParameterPacket> sent = EnginePacket(65 / 127.0);
        ASSERT_TRUE(sent.has_value()) << "step " << n;
        EXPECT_NEAR(sent->mValue, PacketOf(0.5f + n * step).mValue, 1e-5f) << "step " << n;
    }
    EXPECT_EQ(Knob(), 0.5f) << "the message thread has not turned yet";
    auto* data = Controller()->GetAudioPath()->DataManager();
    OnMessageThread([&] { data->timerCallback(); });
    EXPECT_NEAR(Knob(), 0.5f + 3 * step, 1e-5f);
    EXPECT_FALSE(EnginePacket().has_value()) << "the engine already plays the knob's value";
}

} // namespace
