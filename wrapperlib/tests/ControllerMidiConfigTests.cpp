// The RPN/NRPN assembler and the MIDI configuration store the controller's
// MIDI mapping relies on.
#include "ControllerTestSupport.h"

#include "Midi/MidiConfigManager.h"
#include "Midi/MidiRPN.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using Ondrel::JuceOndrelLib::MidiAssignmentConfig;
using Ondrel::JuceOndrelLib::MidiConfigManager;
using Ondrel::JuceOndrelLib::MidiRPN;
using Ondrel::JuceOndrelLib::RpnMessage;

namespace {

// One incoming controller change, its fields in the order MidiRPN::Feed takes them. Channels count
// from 0.
struct Feed {
    int controller;
    uint8_t value;
    int32_t channel;
};

// The messages a sequence completes, as "RPN n=v ch" texts.
std::vector<std::string> Completed(MidiRPN& rpn, const std::vector<Feed>& sequence)
{
    std::vector<std::string> done;
    // The assembler keeps its state from one feed to the next and answers with at most one message
    // per feed, so the result also shows how often a sequence completed.
    for (const Feed& feed : sequence)
        if (const std::optional<RpnMessage> message = rpn.Feed(feed.controller, feed.value, feed.channel))
            done.push_back(std::string(message->mIsNrpn != 0 ? "NRPN " : "RPN ") + std::to_string(message->mNumber) +
                           "=" + std::to_string(message->mValue) + " ch" + std::to_string(message->mChannel));
    return done;
}

TEST(MidiRpnAssembler, SequencesCompleteOnlyWithNumberAndBothDataBytes)
{
    struct Case {
        const char* what;
        std::vector<Feed> sequence;
        std::vector<std::string> expected;
    };
    // Number and value are each built from two 7-bit halves, high * 128 + low. In the first case
    // 99 and 98 give 1 * 128 + 2 = 130, and 6 and 38 give 3 * 128 + 4 = 388. The data bytes may
    // come in either order: the second case sends the low one first and completes on 6 with 64 *
    // 128 = 8192. After the channel switch the number 130 still holds, but both data bytes must
    // arrive on channel 1. In the new number case the 9 is lost, and 3 * 128 + 2 = 386 completes
    // RPN 1.
    const std::vector<Case> cases = {
        {"NRPN", {{99, 1, 0}, {98, 2, 0}, {6, 3, 0}, {38, 4, 0}}, {"NRPN 130=388 ch0"}},
        {"RPN", {{101, 0, 5}, {100, 2, 5}, {38, 0, 5}, {6, 64, 5}}, {"RPN 2=8192 ch5"}},
        {"data entry alone completes RPN 0 once, right after construction",
         {{6, 1, 2}, {38, 0, 2}, {6, 1, 2}, {38, 0, 2}},
         {"RPN 0=128 ch2"}},
        {"a channel switch drops the pending data bytes",
         {{99, 1, 0}, {98, 2, 0}, {6, 3, 0}, {38, 4, 1}, {6, 3, 1}},
         {"NRPN 130=388 ch1"}},
        {"a new number drops the pending data byte",
         {{101, 0, 0}, {100, 0, 0}, {6, 9, 0}, {100, 1, 0}, {38, 2, 0}, {6, 3, 0}},
         {"RPN 1=386 ch0"}},
        {"other controllers take no part", {{7, 100, 0}, {1, 64, 0}}, {}},
    };
    for (const Case& c : cases) {
        // A new assembler for each case, because number and data bytes carry over between feeds
        // and one case depends on the state right after construction.
        MidiRPN rpn;
        EXPECT_EQ(Completed(rpn, c.sequence), c.expected) << c.what;
    }
    for (const int controller : {6, 38, 98, 99, 100, 101})
        EXPECT_TRUE(MidiRPN::IsRpnController(controller)) << controller;
    // 5, 39, 97 and 102 lie directly beside the accepted numbers, and 129 is beyond the 7-bit
    // range.
    for (const int controller : {0, 5, 32, 39, 97, 102, 129})
        EXPECT_FALSE(MidiRPN::IsRpnController(controller)) << controller;
}

class MidiConfigStore : public ::testing::Test {
protected:
    // Some tests look for the store's log lines, so the category is opened to debug level. The
    // logger is a singleton, so the level is not tied to this fixture's lifetime.
    MidiConfigStore() { CSingleton<CLog>::GetInstance()->SetCategoryLevel("midi", CLog::kDebug); }
    ControllerLogRecorder mLog;
    MidiConfigManager mStore;
};

TEST_F(MidiConfigStore, AssignmentReplacesThePairsAndTheParametersOtherAssignments)
{
    using Pairs = std::vector<std::pair<int, int>>;
    // The arguments are parameter, controller, channel and configuration. The collected pairs
    // further down read controller first, then channel.
    ASSERT_TRUE(mStore.SetMIDICCAssigned(10, 74, 0, 0));
    ASSERT_TRUE(mStore.SetMIDICCAssigned(11, 75, 3, 0));
    EXPECT_TRUE(mLog.Contains("MidiConfigManager::SetMIDICCAssigned [CC 74,Ch0]"));
    EXPECT_EQ(mStore.CollectParamAssignments(0, 10), (Pairs{{74, 0}}));
    // Parameter 10 moves to the pair of parameter 11: both lose their old pairs.
    ASSERT_TRUE(mStore.SetMIDICCAssigned(10, 75, 3, 0));
    EXPECT_EQ(mStore.CollectParamAssignments(0, 10), (Pairs{{75, 3}}));
    EXPECT_TRUE(mStore.CollectParamAssignments(0, 11).empty());
    // The pair that parameter 10 gave up is free again, not left behind without an owner.
    EXPECT_FALSE(mStore.FindAssignment(74, 0, false).mFound);
    // The modified mark belongs to one configuration: the edits went to 0, so 1 stays unmarked.
    EXPECT_TRUE(mStore.GetConfig(0).mModified);
    EXPECT_FALSE(mStore.GetConfig(1).mModified);

    // Removal answers whether there was anything; bad numbers are refused.
    EXPECT_TRUE(mStore.SetMIDICCAssigned(10, -1, -1, 0));
    // -1 for both controller and channel asks for removal. The first call had the pair 75/3 to
    // take away, this one finds nothing.
    EXPECT_FALSE(mStore.SetMIDICCAssigned(10, -1, -1, 0));
    // The store holds 130 controllers and 16 channels, so 130 and 16 are the first numbers past
    // the end. A channel of -1 beside a real controller is refused too, and not taken for a
    // removal.
    for (const auto& [controller, channel] : Pairs{{130, 0}, {-2, 0}, {1, 16}, {1, -1}})
        EXPECT_FALSE(mStore.SetMIDICCAssigned(12, controller, channel, 0)) << controller << "/" << channel;
    EXPECT_TRUE(mLog.Contains("[CC 130,Ch0] cannot be assigned"));
    EXPECT_TRUE(mStore.CollectParamAssignments(0, 12).empty());
}

TEST_F(MidiConfigStore, NonExclusiveAssignmentsLiveBesideTheExclusiveOne)
{
    using Pairs = std::vector<std::pair<int, int>>;
    ASSERT_TRUE(mStore.SetMIDICCAssigned(10, 74, 0, 0));
    ASSERT_TRUE(mStore.SetMIDICCAssigned(20, 1, 0, 0));
    // The mark is set on an existing pair, not on a parameter. It stays with controller 1 when
    // that pair moves from parameter 20 to parameter 10 below.
    EXPECT_TRUE(mStore.SetControllerNonExclusive(true, 1, 0, 0));
    EXPECT_FALSE(mStore.SetControllerNonExclusive(true, 2, 0, 0)) << "no such assignment";
    // The non-exclusive pair joins parameter 10 without taking its exclusive one.
    ASSERT_TRUE(mStore.SetMIDICCAssigned(10, 1, 0, 0));
    // Controller 1 is listed before 74 although 74 was assigned first, so the order is not that of
    // assignment.
    EXPECT_EQ(mStore.CollectParamAssignments(0, 10), (Pairs{{1, 0}, {74, 0}}));
    // With true, only the non-exclusive pair is collected.
    EXPECT_EQ(mStore.CollectCurrentParamAssignments(10, true), (Pairs{{1, 0}}));
    EXPECT_TRUE(mStore.CollectParamAssignments(0, 20).empty()) << "the pair left its former parameter";
    // A second exclusive pair replaces the first exclusive one only.
    ASSERT_TRUE(mStore.SetMIDICCAssigned(10, 75, 0, 0));
    EXPECT_EQ(mStore.CollectParamAssignments(0, 10), (Pairs{{1, 0}, {75, 0}}));
    // Removal takes the exclusive ones and leaves the non-exclusive one.
    EXPECT_TRUE(mStore.SetMIDICCAssigned(10, -1, -1, 0));
    EXPECT_EQ(mStore.CollectParamAssignments(0, 10), (Pairs{{1, 0}}));
    // Nothing is taken away this time, yet the answer is true. A caller that repeats the removal
    // until it answers false would never finish here.
    EXPECT_TRUE(mStore.SetMIDICCAssigned(10, -1, -1, 0)) << "it still has one";
    EXPECT_EQ(mStore.CollectParamAssignments(0, 10), (Pairs{{1, 0}}));
}

TEST_F(MidiConfigStore, LookupOrderRangeStepsAndGlobalTakeover)
{
    ASSERT_TRUE(mStore.SetMIDICCAssigned(10, 1, 0, MidiConfigManager::kCurrentConfig));
    // The range arrives normalized and is stored in controller steps, rounded to the nearest: 0.3
    // * 127 = 38.1 becomes 38 and 0.7 * 127 = 88.9 becomes 89.
    mStore.SetAssignmentRange(1, 0, 0, 0.3f, 0.7f);
    MidiAssignmentConfig& current = mStore.GetConfig(0);
    EXPECT_EQ(current.mAssignments[MidiAssignmentConfig::Key(1, 0)].mMin, 38);
    EXPECT_EQ(current.mAssignments[MidiAssignmentConfig::Key(1, 0)].mMax, 89);
    mStore.SetAssignmentRange(2, 0, 0, 0.0f, 0.5f); // no such assignment: nothing created
    // Looked up with count because the index operator used above would itself create the missing
    // entry.
    EXPECT_EQ(current.mAssignments.count(MidiAssignmentConfig::Key(2, 0)), 0u);

    mStore.SetGlobalTakeoverMode(MidiConfigManager::kTakeoverPickUp);
    auto found = mStore.FindAssignment(1, 0, true);
    ASSERT_TRUE(found.mFound);
    EXPECT_EQ(found.mParamId, 10);
    // The range comes back from the stored step, so the minimum reads 38 / 127, about 0.2992, and
    // not the 0.3 that was set.
    EXPECT_FLOAT_EQ(found.mMin, 38.0f / 127.0f);
    EXPECT_EQ(found.mTakeoverMode, MidiConfigManager::kTakeoverPickUp); // 0 stands for the global mode

    // The hardware controller's configuration answers first until the start-up
    // is done; then a live assignment of the current one wins.
    ASSERT_TRUE(mStore.SetMIDICCAssigned(20, 1, 0, MidiConfigManager::kFallbackConfig));
    EXPECT_EQ(mStore.FindAssignment(1, 0, true).mParamId, 20);
    // With false the fallback configuration is left out, so parameter 10 answers even before the
    // start-up is done.
    EXPECT_EQ(mStore.FindAssignment(1, 0, false).mParamId, 10);
    // The two lookups above must come before this call, which turns the precedence round: the same
    // question with true now gives 10 instead of 20.
    mStore.SetStartUpDone(true);
    EXPECT_EQ(mStore.FindAssignment(1, 0, true).mParamId, 10);
    EXPECT_FALSE(mStore.FindAssignment(2, 0, true).mFound);
}

TEST_F(MidiConfigStore, TakeoverConversion)
{
    // One position of the control and what it should do. A step that is not applied must leave the
    // value as it was, so value is checked in both cases.
    struct Step {
        float target;
        bool applied;
        float value; // the parameter's value afterwards
    };
    struct Case {
        const char* what;
        int32_t mode;
        float start;
        std::vector<Step> steps;
    };
    // One controller step, the unit in which the relative encoder cases are written.
    const float s = 1.0f / 127.0f;
    // The encoder starts at 0.5, which is 63.5 steps: position 1 leads to 65, then 64 goes down
    // one to 64, and 127 goes down 63 to 1. Pick-up refuses 0.1 and 0.3, takes 0.6 because it has
    // passed 0.5, and then follows freely. 0.504 is 0.004 away, less than a step of about 0.0079.
    // Scaled catch-up only notes the first position 0.0. Moving to 0.2 covers a fifth of the
    // control's way up, so the value covers a fifth of its own: 0.5 + 0.2 * 0.5 = 0.6.
    const std::vector<Case> cases = {
        {"immediate", MidiConfigManager::kTakeoverImmediate, 0.5f, {{0.1f, true, 0.1f}, {0.9f, true, 0.9f}}},
        {"immediate, shown", MidiConfigManager::kTakeoverImmediateShown, 0.5f, {{0.2f, true, 0.2f}}},
        {"relative encoder", MidiConfigManager::kTakeoverRelativeEncoder, 0.5f,
         {{1.0f * s, true, 65.0f * s}, {64.0f * s, true, 64.0f * s}, {127.0f * s, true, 1.0f * s}}},
        {"pick-up waits for the control to cross the value", MidiConfigManager::kTakeoverPickUp, 0.5f,
         {{0.1f, false, 0.5f}, {0.3f, false, 0.5f}, {0.6f, true, 0.6f}, {0.2f, true, 0.2f}}},
        {"pick-up takes a control within a step", MidiConfigManager::kTakeoverPickUp, 0.5f,
         {{0.504f, true, 0.504f}}},
        {"scaled catch-up moves towards the control", MidiConfigManager::kTakeoverScaled, 0.5f,
         {{0.0f, false, 0.5f}, {0.2f, true, 0.6f}, {1.0f, true, 1.0f}, {0.5f, true, 0.5f}}},
    };
    for (const Case& c : cases) {
        // Pick-up and scaled catch-up depend on earlier positions of the control, so every case
        // gets its own store while the steps within a case share one.
        MidiConfigManager store;
        float value = c.start;
        for (const Step& step : c.steps) {
            // value goes in as the parameter's present value and comes out changed if the step
            // applies, which is how each step builds on the one before.
            const bool applied = store.ConvertControllerValue(0, 1, 0, c.mode, value, step.target);
            EXPECT_EQ(applied, step.applied) << c.what << " at " << step.target;
            EXPECT_NEAR(value, step.value, 1e-6) << c.what << " at " << step.target;
        }
    }
    // Mode 5 follows the global mode.
    mStore.SetGlobalTakeoverMode(MidiConfigManager::kTakeoverPickUp);
    float value = 0.5f;
    // Refused just as the first pick-up step above is; in an immediate mode 0.1 would have been
    // applied.
    EXPECT_FALSE(mStore.ConvertControllerValue(0, 1, 0, MidiConfigManager::kTakeoverGlobal, value, 0.1f));
}

TEST(MidiConfigNames, GenericControllerNames)
{
    for (const char* name : {"Generic 9 Knobs", "Generic 9 Knobs + 9 Faders", "Generic MIDI Controller"})
        EXPECT_TRUE(MidiConfigManager::IsGenericControllerName(name)) << name;
    // The whole name has to match, including case: the bare first word and the lower-case spelling
    // are both refused.
    for (const char* name : {"", "Generic", "generic midi controller", "Petrel 3"})
        EXPECT_FALSE(MidiConfigManager::IsGenericControllerName(name)) << name;
}

TEST_F(MidiConfigStore, AnswersTheGuiBuildersShapeCheckForItsOwnDimensionsOnly)
{
    // Asked through the interface, as a caller that knows only the dimensions interface would do
    // it.
    const Ondrel::JuceOndrelLib::IMidiConfigDimensions& dimensions = mStore;
    // Both numbers must be equal, not merely large enough: 15 and 17 channels are refused alike.
    EXPECT_TRUE(dimensions.HasConfigDimensions(16, 130));
    for (const auto& [channels, controllers] : std::vector<std::pair<int, int>>{{16, 128}, {15, 130}, {0, 0}, {17, 130}})
        EXPECT_FALSE(dimensions.HasConfigDimensions(channels, controllers)) << channels << "x" << controllers;
}

} // namespace
