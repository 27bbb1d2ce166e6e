// Host-specific rules of the setter, linked changes, encoder nudges and the
// encoder tick scaling.
#include "ControllerSetterTestSupport.h"

#include "Params/ParamIds.h"
#include "VST3/midi/EncoderTickScaler.h"

#include <algorithm>
#include <tuple>
#include <type_traits>

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::EncoderTickScaler;
using Ondrel::WrapperLib::ParamValue;

namespace {

using ControllerSetterRules = StartedController;

// Whole entries are compared, so an id that begins like another is not mixed up with it: "perform
// 123" does not count for id 12.
size_t PerformsOf(const std::vector<std::string>& calls, uint32_t id)
{
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), "perform " + std::to_string(id)));
}

TEST_F(ControllerSetterRules, FruityLoopsGetsTheMidiDrivenChangesAsEdits)
{
    const uint32_t id = IdOf("WIDTH_OSC1");
    struct Case {
        int32_t category;
        int32_t source;
        bool forwarded;
    };
    // Forwarding needs both the host category and the MIDI source. The first row lacks the
    // category, the last two lack the source.
    const std::vector<Case> cases = {
        {0, BaseController::kSourceMidi, false},
        {BaseController::kHostCategoryFruityLoops, BaseController::kSourceMidi, true},
        {BaseController::kHostCategoryFruityLoops, BaseController::kSourceHost, false}, // automatable, no MIDI row
        {BaseController::kHostCategoryFruityLoops, BaseController::kSourceEngine, false},
    };
    float next = 0.2f;
    for (const Case& c : cases) {
        mController->SetHostCategory(c.category);
        mHandler.Clear();
        // Each row gets a new value, from about 0.3 up to 0.6, so it is a real change and not a
        // repeat of the one before.
        next += 0.1f;
        ParamValue value = ParamValue::FromFloat(next);
        // The result is true in the rows without forwarding as well, so it says nothing about
        // whether the host got an edit.
        EXPECT_TRUE(mController->SetParamValue(c.source, id, value));
        EXPECT_EQ(PerformsOf(mHandler.Calls(), id), c.forwarded ? 1u : 0u) << c.category << "/" << c.source;
    }
}

TEST_F(ControllerSetterRules, PreferenceParametersKeepForwardedAndEngineValuesInTheSlotsStore)
{
    const uint32_t id = IdOf("WIDTH_OSC1");
    // This must stay a reference: the flag set below has to land in the shared table that the
    // controller reads, not in a copy.
    auto& flags = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()
                      ->At(BaseController::kOwnInstrumentId)
                      .GetDescriptorForOndrelMandatoryParameter(id)
                      .mFlags;
    // The descriptor table is process-wide: later tests must see the shipped flags.
    struct FlagsRestorer {
        decltype(flags)& target;
        // Without remove_reference_t this would be a second reference to the live flags, and the
        // destructor would assign them to themselves. The copy is taken before the flag is added
        // below.
        const std::remove_reference_t<decltype(flags)> saved;
        // A destructor also runs when ASSERT_TRUE in the loop leaves the test early, which a plain
        // assignment at the end would not.
        ~FlagsRestorer() { target = saved; }
    } restore{flags, flags};
    flags |= Ondrel::WrapperLib::ParamFlags::kSavedInPrefFile;
    // Looks the value up by name in the preferences of slot 0. The -1 stands for a missing entry
    // and cannot be mistaken for one of the values set below.
    const auto stored = [&]() -> float {
        for (const auto& [name, value] : mController->GetSlot(0, 0).mPreferences.GetParamValues())
            if (name == "WIDTH_OSC1")
                return value;
        return -1.0f;
    };
    const float before = stored();
    // The rows build on each other, so their order matters: the 0.6 from MIDI is not kept, and the
    // 0.5 left by the engine row is expected again.
    for (const auto& [source, value, kept] : std::vector<std::tuple<int32_t, float, float>>{
             {BaseController::kSourceHost, 0.3f, before},     // not forwarded: not kept
             {BaseController::kSourceController, 0.4f, 0.4f}, // forwarded
             {BaseController::kSourceEngine, 0.5f, 0.5f},     // from the engine: kept as well
             {BaseController::kSourceMidi, 0.6f, 0.5f}}) {
        ParamValue next = ParamValue::FromFloat(value);
        ASSERT_TRUE(mController->SetParamValue(source, id, next));
        EXPECT_FLOAT_EQ(stored(), kept) << source;
    }
}

// Makes a GUI change of another parameter while the host automates one, as a
// listener of the automated parameter would.
class GuiEchoListener : public Ondrel::WrapperLib::IParamListener {
public:
    GuiEchoListener(BaseController& controller, uint32_t target) : mController(controller), mTarget(target) {}
    void ParamChangedNotification(uint32_t, const ParamValue&, uint32_t source) override
    {
        // Reacts to host automation alone. The change made below has a GUI source and goes to
        // another parameter, so it does not set off this listener again.
        if (source != BaseController::kSourceHost)
            return;
        ParamValue value = ParamValue::FromFloat(0.42f);
        // This call is nested: it runs while the controller is still handling the host's change,
        // which is the state the Pro Tools rule depends on.
        mController.SetParamValue(BaseController::kFirstGuiSource, mTarget, value);
    }

private:
    BaseController& mController;
    uint32_t mTarget;
};

TEST_F(ControllerSetterRules, ProToolsEditsDuringAnotherAutomationGoToTheEngineOnly)
{
    const uint32_t automated = IdOf("WIDTH_OSC1");
    const uint32_t dragged = IdOf("FINE_TUNE_OSC1");
    GuiEchoListener echo(*mController, dragged);
    mController->RegisterController(automated, &echo);
    // The plain host runs first as the counterpart. The automated value changes from 0.6 to 0.7
    // between the passes, so the second one is a real change as well.
    for (const int32_t category : {0, BaseController::kHostCategoryProTools}) {
        mController->SetHostCategory(category);
        mHandler.Clear();
        ParamValue value = ParamValue::FromFloat(category == 0 ? 0.6f : 0.7f);
        EXPECT_TRUE(mController->SetParamValue(BaseController::kSourceHost, automated, value));
        EXPECT_FLOAT_EQ(ValueOf(dragged).GetFloat(), 0.42f);
        // Both passes store 0.42 for the dragged parameter. They differ in the host's call: one
        // perform for the plain host, none for Pro Tools.
        EXPECT_EQ(PerformsOf(mHandler.Calls(), dragged), category == 0 ? 1u : 0u) << category;
    }
    EXPECT_TRUE(mLog.Contains("dont performEdit " + std::to_string(dragged) + " (Osc 1 Fine Tune) during parameter "
                              + std::to_string(automated) + " automation. Send directly to the processor."));
    // The listener is a local and is gone before the fixture's controller, so its registration is
    // taken back while it still exists.
    mController->UnregisterController(automated, &echo);
}

// An instrument whose first knob drags a second one along.
class LinkedController : public BaseController {
public:
    uint32_t mLeader = 0;
    uint32_t mFollower = 0;
    // Adds the follower's new value to the list and leaves setting it to the controller. For other
    // ids, the follower included, nothing is added, so the link does not run in a circle.
    void GetLinkedParamChanges(uint8_t, uint32_t id, std::vector<std::pair<uint32_t, float>>& changes,
                               float value) override
    {
        if (id == mLeader)
            changes.emplace_back(mFollower, 1.0f - value);
    }
};

using ControllerLinkedParams = StartedControllerT<LinkedController>;

TEST_F(ControllerLinkedParams, LinkedParametersFollowWithTheSameSource)
{
    mController->mLeader = IdOf("WIDTH_OSC1");
    mController->mFollower = IdOf("FINE_TUNE_OSC1");
    CountingListener follower;
    mController->RegisterController(mController->mFollower, &follower);
    ParamValue value = ParamValue::FromFloat(0.25f);
    // Only the leader is set. The override answers 1 - 0.25 = 0.75 for the follower, and the
    // follower's listener must see the engine as source, as if it had been changed directly.
    EXPECT_TRUE(mController->SetParamValue(BaseController::kSourceEngine, mController->mLeader, value));
    EXPECT_FLOAT_EQ(ValueOf(mController->mFollower).GetFloat(), 0.75f);
    EXPECT_EQ(follower.mLastSource, static_cast<uint32_t>(BaseController::kSourceEngine));
    mController->UnregisterController(mController->mFollower, &follower);
}

// A nudge moves by the sum of whole steps and fraction, divided by 127. Lists move by one item at
// least, and the result is held between 0 and 1.
TEST_F(ControllerSetterRules, EncoderNudgesMoveListsByAtLeastOneItemAndStayInRange)
{
    const uint32_t knob = IdOf("WIDTH_OSC1");
    const uint32_t list = IdOf("IN_FM1_OSC1"); // 65 items
    struct Case {
        uint32_t id;
        float start;
        BaseController::EncoderDelta delta;
        float expected;
    };
    // {-2, 0.5} adds up to -1.5 steps. 0.995 + 3/127 is about 1.019 and is cut to 1. For the list
    // one step of 1/127 is smaller than an item of 1/65 and is raised to it, while 20/127 is
    // larger and stays.
    const std::vector<Case> cases = {
        {knob, 0.5f, {1, 0.0f}, 0.5f + 1.0f / 127.0f},
        {knob, 0.5f, {-2, 0.5f}, 0.5f - 1.5f / 127.0f},
        {knob, 0.995f, {3, 0.0f}, 1.0f},
        {knob, 0.001f, {-3, 0.0f}, 0.0f},
        {list, 0.5f, {1, 0.0f}, 0.5f + 1.0f / 65.0f},
        {list, 0.5f, {-1, 0.0f}, 0.5f - 1.0f / 65.0f},
        {list, 0.5f, {0, 0.3f}, 0.5f - 1.0f / 65.0f}, // no whole step: at least one item down
        {list, 0.5f, {20, 0.0f}, 0.5f + 20.0f / 127.0f},
    };
    for (const Case& c : cases) {
        ParamValue start = ParamValue::FromFloat(c.start);
        // The start is set anew for each row, so the nudges do not add up from one row to the
        // next.
        ASSERT_TRUE(mController->SetParamValue(BaseController::kSourceStoreOnly, c.id, start));
        mController->NudgeParamValue(c.id, c.delta);
        EXPECT_NEAR(ValueOf(c.id).GetFloat(), c.expected, 1e-5f) << c.id << " " << c.delta.steps;
    }
    mController->NudgeParamValue(0xFFFFFFFFu, {1, 0.0f}); // no parameter: nothing
}

// Coarse ticks are reduced to their direction, whatever their size. Fine ticks are summed up over
// the calls until five in one direction make a step.
TEST(EncoderTickScaler, FineGrainedEncodersNeedFiveTicksPerStep)
{
    EncoderTickScaler coarse;
    // One scaler serves all four rows, so the results also show that coarse ticks leave no
    // remainder behind: 3 gives 1, and the -7 after it gives -1.
    for (const auto& [ticks, steps] : std::vector<std::pair<int, int>>{{3, 1}, {-7, -1}, {0, 0}, {1, 1}})
        EXPECT_EQ(coarse.Scale(ticks, false), steps) << ticks;

    // The sum lives in the scaler between calls, so the calls below form one sequence and cannot
    // be reordered.
    EncoderTickScaler fine;
    for (int tick = 0; tick < 4; ++tick)
        EXPECT_EQ(fine.Scale(1, true), 0) << tick;
    EXPECT_EQ(fine.Scale(1, true), 1);
    // The step just given used up its five ticks, so the count down starts from zero and four
    // ticks are still too few.
    for (int tick = 0; tick < 4; ++tick)
        EXPECT_EQ(fine.Scale(-1, true), 0) << tick;
    EXPECT_EQ(fine.Scale(1, true), 0); // the other direction starts the sum afresh
    // The single tick up dropped the four ticks down. If it had only been added, the sum would be
    // -3 and the second tick here would already reach -5 and give a step.
    for (int tick = 0; tick < 4; ++tick)
        EXPECT_EQ(fine.Scale(-1, true), 0) << tick;
    EXPECT_EQ(fine.Scale(-1, true), -1);
}

} // namespace
