// The controller and the engines beyond one block: the values the engine
// reports, and an engine swap handed to the audio thread.
#include "ControllerAudioTestSupport.h"

#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "OndrelProcessor/plugins/PluginSlot.h"
#include "Params/ParamIds.h"
#include "VST3/controller/ControllerAudioPath.h"

#include <chrono>
#include <functional>
#include <thread>
#include <string>

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ControllerAudioPath;
using Ondrel::WrapperLib::InstrumentParamDescArray;
using Ondrel::WrapperLib::MixState;
using Ondrel::WrapperLib::ParamValue;
using Ondrel::WrapperLib::PlugInsManager;

namespace {

// Records the engine's values that reach the setter.
class EngineValueRecorder : public BaseController {
public:
    bool SetParamValue(int32_t sourceTag, uint32_t id, ParamValue& value) override
    {
        if (sourceTag == kSourceEngine)
            mEngineIds.push_back(id);
        return BaseController::SetParamValue(sourceTag, id, value);
    }
    std::vector<uint32_t> mEngineIds;
};

class ControllerEngineValues : public ControllerAudioFixture {
protected:
    FUnknown* MakeInstance() override { return static_cast<Vst::IEditController*>(new EngineValueRecorder()); }
    EngineValueRecorder& Recorder() { return *static_cast<EngineValueRecorder*>(Controller()); }
};

TEST_F(ControllerEngineValues, AFloatReachesTheParameterOnlyWhenItChanged)
{
    const auto found = CSingleton<InstrumentParamDescArray>::GetInstance()->FindParamIdByName(
        BaseController::kOwnInstrumentId, "SEQ_LED1");
    if (!found)
        GTEST_SKIP() << "the instrument reports no sequencer light";
    const uint32_t light = *found;
    // The light is not saved: its reports are taken while the slot's GUI shows.
    Controller()->SetSlotGuiVisible(0, true);
    Start(48000.0, 512);
    Render(512, 0.1); // the mixer refreshes the reported values every 30 ms
    // Several ticks of the processor host's 20 ms timer, plus one of our own, each time.
    const auto ticks = [this, light] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        size_t count = 0;
        OnMessageThread([&] {
            Controller()->RefreshFromEngineValues();
            count = static_cast<size_t>(std::count(Recorder().mEngineIds.begin(), Recorder().mEngineIds.end(), light));
            Recorder().mEngineIds.clear();
        });
        return count;
    };
    ticks();
    EXPECT_EQ(ticks(), 0u) << "an unchanged report costs a comparison, not a setter call";

    // The parameter moved away from what the engine reports: the next tick puts it back, once.
    float reported = 0.0f;
    ParamValue moved;
    OnMessageThread([&] {
        reported = Controller()->GetParamNormalizedValue(light);
        moved = ParamValue::FromFloat(reported > 0.5f ? 0.0f : 1.0f);
        ParamValue copy = moved;
        Controller()->SetParamValue(BaseController::kSourceStoreOnly, light, copy);
    });
    EXPECT_EQ(ticks(), 1u);
    float now = -1.0f;
    OnMessageThread([&] { now = Controller()->GetParamNormalizedValue(light); });
    EXPECT_EQ(now, reported);

    // With the GUI hidden its reports wait.
    Controller()->SetSlotGuiVisible(0, false);
    OnMessageThread([&] {
        ParamValue copy = moved;
        Controller()->SetParamValue(BaseController::kSourceStoreOnly, light, copy);
    });
    EXPECT_EQ(ticks(), 0u);
    OnMessageThread([&] { now = Controller()->GetParamNormalizedValue(light); });
    EXPECT_EQ(now, moved.GetFloat());
}

using ControllerEngineSwap = ControllerAudioFixture;

// With no audio thread the request times out and stays posted; the prepared
// processor is not released under the audio thread, which later brings it in,
// plays the old one until the first note and then fades it out.
TEST_F(ControllerEngineSwap, TimeOutThenTheAudioThreadSwapsFadesAndTheOldProcessorIsRecycled)
{
    Start(48000.0, 256);
    Render(256, 0.05, {});
    ControllerAudioPath& audio = *Controller()->GetAudioPath();
    PlugInsManager& manager = *audio.Manager();
    Ondrel::WrapperLib::PluginSlot& incoming = manager.GetPendingSlots().at(0);
    ASSERT_TRUE(manager.CreateProcessorInSlot(incoming, 0, BaseController::kOwnInstrumentId, true));
    const Ondrel::WrapperLib::PlugInHandler* newHandler = incoming.mHandler.get();
    const Ondrel::WrapperLib::PlugInHandler* oldHandler = manager.GetSlotHandler(0);
    manager.SetTransitionKind(1); // switch at the first note
    Controller()->SetEngineChangePending(0, 0, true);

    const auto start = std::chrono::steady_clock::now();
    Controller()->RequestEngineSwap({BaseController::kOwnInstrumentId, 0, 0}, 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(450));
    EXPECT_TRUE(mLog.Contains("Timeout before end of engine swap"));
    EXPECT_EQ(audio.Words(0).mTransitionWord.load(), 1) << "the request stays posted";
    Controller()->ReleaseProcessorSlots();
    EXPECT_EQ(manager.GetPendingSlots()[0].mHandler.get(), newHandler) << "not released under the audio thread";

    // The next block takes the request up: the new processor waits, the old one plays on.
    Render(256, 0.01, {});
    EXPECT_EQ(manager.GetSlotHandler(0), newHandler);
    EXPECT_EQ(manager.GetTransitionSlotHandler(0), oldHandler);
    EXPECT_EQ(audio.Words(0).mTransitionWord.load(), 2);
    EXPECT_EQ(audio.Mix().mPartState[0], MixState::kSwitching);
    EXPECT_TRUE(audio.SwapInProgress().load());
    Controller()->CompleteEngineSwaps();
    EXPECT_EQ(manager.GetPendingSlots()[0].mHandler, nullptr);

    // The first note switches over; the old processor fades out in 5 ms.
    Render(256, 0.05);
    EXPECT_EQ(audio.Mix().mPartState[0], MixState::kNormal);
    // The controller's own data timer may already have completed the swap (3 -> 0) under load.
    const int word = audio.Words(0).mTransitionWord.load();
    EXPECT_TRUE(word == 3 || word == 0) << word;
    EXPECT_FALSE(audio.SwapInProgress().load());
    EXPECT_FALSE(Controller()->CompleteEngineSwaps()) << "nothing runs any more";
    EXPECT_EQ(audio.Words(0).mTransitionWord.load(), 0);
    EXPECT_EQ(manager.GetTransitionSlotHandler(0), nullptr) << "the old processor went to the cache or away";
    EXPECT_EQ(audio.Words(0).mCurrentEngineId.load(), BaseController::kOwnInstrumentId);
}

} // namespace
