// The MIDI configuration store: assignments and their exclusivity, removal,
// the first edit of a factory layout, deletion, controller indices, pick-up
// conversion on both banks, the lookup order and the controller models.
#include "MidiTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

using namespace MidiTest;
using Ondrel::JuceOndrelLib::AssignmentInfo;
using Ondrel::JuceOndrelLib::CCAssignment;

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// GoogleTest builds a new fixture for each test, so assignments and recorded events never carry
// over. The log is a singleton shared by the whole process, which is why the constructor sets the
// "internal" level again each time.
class MidiStore : public ::testing::Test {
protected:
    MidiStore()
    {
        // Assertions log without throwing unless a test asks for it.
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("internal", CLog::kAssert);
        mStore.AddListener(&mListener);
    }
    // Reads the current bank (false); the fallback bank would be true. The last argument false
    // asks for exclusive and non-exclusive assignments alike. The pairs are (controller, channel)
    // in ascending order, whatever order they were made in, and RPN or NRPN assignments do not
    // appear.
    Pairs Of(unsigned paramId) const { return mStore.CollectParamAssignments(mStore.GetWorkingConfig(false), paramId, false); }
    // Both banks agree after the same sequence.
    LogLines mLog{{"midi"}};
    MidiConfigManager mStore;
    // Turns each notification into a string and appends it, so tests either look at the last event
    // or clear the list before the call they measure.
    RecordingListener mListener;
};

TEST_F(MidiStore, AParameterHoldsAtMostOneExclusiveAssignment)
{
    // The arguments run parameter, controller, channel, then the bank, where false is the current
    // configuration and true the fallback.
    ASSERT_TRUE(mStore.SetMIDICCAssigned(10, 74, 0, false, false));
    ASSERT_TRUE(mStore.SetMIDICCAssigned(11, 75, 3, false, false));
    // The controller that drives 10 goes to 11: 10 loses it, 11 its former one.
    ASSERT_TRUE(mStore.SetMIDICCAssigned(11, 74, 0, false, false));
    EXPECT_TRUE(Of(10).empty());
    EXPECT_EQ(Of(11), (Pairs{{74, 0}}));
    // Looks in the map itself, because Of() would also come back without the pair if the entry had
    // been kept with paramId -1.
    EXPECT_EQ(mStore.GetWorkingConfig(false).mCCAssignments.count(MidiAssignmentConfig::CCKey(75, 3)), 0u);

    // A non-exclusive controller joins 11 without taking its exclusive one ...
    ASSERT_TRUE(mStore.SetMIDICCAssigned(20, 1, 0, false, false));
    // The flag sits on the controller's entry, so the assignment above has to create that entry
    // first. It stays with controller 1 when the controller later moves from parameter 20 to 11.
    ASSERT_TRUE(mStore.SetControllerNonExclusive(true, 1, 0, false));
    EXPECT_FALSE(mStore.SetControllerNonExclusive(true, 2, 0, false)) << "no such entry";
    ASSERT_TRUE(mStore.SetMIDICCAssigned(11, 1, 0, false, false));
    EXPECT_EQ(Of(11), (Pairs{{1, 0}, {74, 0}}));
    // Non-exclusive lets parameter 11 have several controllers; it does not let controller 1 drive
    // several parameters, so 20 loses it.
    EXPECT_TRUE(Of(20).empty());
    // ... and survives a new exclusive one, which replaces the old exclusive one.
    ASSERT_TRUE(mStore.SetMIDICCAssigned(11, 76, 0, false, false));
    EXPECT_EQ(Of(11), (Pairs{{1, 0}, {76, 0}}));
    // With true as the last argument the exclusive {76, 0} is filtered out and just the
    // non-exclusive pair is left.
    EXPECT_EQ(mStore.CollectParamAssignments(mStore.GetWorkingConfig(false), 11, true), (Pairs{{1, 0}}));

    // Across kinds: an RPN assignment of the parameter goes when a CC takes it.
    MidiAssignmentConfig& config = mStore.GetWorkingConfig(false);
    // Number 300 on channel 2 drives parameter 30; the final flag selects RPN (false) or NRPN
    // (true). The call goes straight to the configuration and not through the store.
    config.AddRPNAssignment(300, 2, 30, false);
    ASSERT_TRUE(mStore.SetMIDICCAssigned(30, 5, 0, false, false));
    EXPECT_TRUE(config.mRPNAssignments.empty());
    config.AddRPNAssignment(300, 2, 30, true);
    EXPECT_TRUE(Of(30).empty()) << "the NRPN took the parameter from controller 5";
    // The last event is still the assignment of controller 5 with its range 0 to 1. The NRPN was
    // added on the configuration directly, so the listeners heard nothing of controller 5 losing
    // the parameter.
    EXPECT_EQ(mListener.events.back(), "assignment 30 5 0 0 0.000000 1.000000");
}

TEST_F(MidiStore, RemovalKeepsEditableNonExclusiveAndIgnoredEntries)
{
    MidiAssignmentConfig& config = mStore.GetWorkingConfig(false);
    // Here the controller and channel come before the parameter, the reverse of SetMIDICCAssigned.
    // The fourth argument marks the entry as ignored, as for controller 3 below.
    config.AddCCAssignment(1, 0, 10, false, false);
    config.AddCCAssignment(2, 0, 11, false, false);
    config.AddCCAssignment(3, 0, 12, true, false);
    config.AddCCAssignment(4, 0, 13, false, false);
    mStore.SetControllerEditable(true, 1, 0, false);

    config.RemoveCCAssignment(1, 0); // editable: kept without a parameter
    ASSERT_EQ(config.mCCAssignments.count(MidiAssignmentConfig::CCKey(1, 0)), 1u);
    EXPECT_EQ(config.mCCAssignments.at(MidiAssignmentConfig::CCKey(1, 0)).paramId, -1);
    config.RemoveCCAssignment(3, 0); // ignored: untouched
    EXPECT_EQ(config.mCCAssignments.at(MidiAssignmentConfig::CCKey(3, 0)).paramId, 12);
    EXPECT_EQ(mStore.CollectParamAssignments(config, 12, false), (Pairs{{3, 0}}));
    // Controller 2 is neither editable nor ignored, so its entry leaves the map altogether.
    config.RemoveCCAssignment(2, 0);
    EXPECT_EQ(config.mCCAssignments.count(MidiAssignmentConfig::CCKey(2, 0)), 0u);

    // A parameter whose assignments are all non-exclusive: true, nothing changes.
    mStore.SetControllerNonExclusive(true, 4, 0, false);
    mListener.events.clear();
    // Controller -1 means "take away the parameter's exclusive assignment". Parameter 13 has just
    // the non-exclusive controller 4, so the call succeeds without touching it, whereas parameter
    // 99 below has no CC assignment and gets false.
    EXPECT_TRUE(mStore.SetMIDICCAssigned(13, -1, 0, false, false));
    EXPECT_EQ(config.mCCAssignments.at(MidiAssignmentConfig::CCKey(4, 0)).paramId, 13);
    EXPECT_TRUE(mListener.events.empty());
    EXPECT_FALSE(mStore.SetMIDICCAssigned(99, -1, 0, false, false)) << "no CC assignment at all";
    // Removing an exclusive one tells the listeners with an empty range.
    ASSERT_TRUE(mStore.SetMIDICCAssigned(14, 6, 0, false, false));
    ASSERT_TRUE(mStore.SetMIDICCAssigned(14, -1, 0, false, false));
    // Parameter -1 and a range of 0 to 0 mark a removal; the event still names the controller that
    // was freed, 6 on channel 0.
    EXPECT_EQ(mListener.events.back(), "assignment -1 6 0 0 0.000000 0.000000");
}

TEST_F(MidiStore, ControllerNumbersOutsideTheTableRaiseTheAssertion)
{
    const size_t entries = mStore.GetWorkingConfig(false).mCCAssignments.size();
    // These calls can return normally because the fixture's level makes an assertion log without
    // throwing. They have to stay above the "internal" LogLines, after which the same calls throw.
    EXPECT_FALSE(mStore.SetMIDICCAssigned(10, 130, 0, false, false));
    // -2 is the first invalid number below the table, since -1 is the request for removal.
    EXPECT_FALSE(mStore.SetMIDICCAssigned(10, -2, 0, false, false));
    EXPECT_EQ(mStore.GetWorkingConfig(false).mCCAssignments.size(), entries);
    EXPECT_EQ(mStore.GetControllerIndex(130, 0), -1);
    EXPECT_EQ(mStore.GetControllerIndex(0, 16), -1);
    // The last valid slot: controllers 0 to 129 on channels 0 to 15 give 130 * 16 = 2080 indices,
    // ending at 2079.
    EXPECT_EQ(mStore.GetControllerIndex(129, 15), 2079);
    // With "internal" raising, each assertion logs its expression and message and throws.
    LogLines log({"internal"});
    struct Case {
        std::function<void()> call;
        // Serves twice: it must equal the exception's what() and also appear in the logged line.
        const char* expression;
        const char* message;
    };
    const std::vector<Case> cases = {
        {[&] { mStore.SetMIDICCAssigned(10, 130, 0, false, false); }, "false", ""},
        {[&] { mStore.GetControllerIndex(130, 0); }, "inMidiCC < MidiAssignmentConfig::kNbControllersPerChannel",
         "out of range CC"},
        {[&] { mStore.GetControllerIndex(0, 16); }, "channel < MidiAssignmentConfig::kNbChannels",
         "out of range channel"},
    };
    for (const Case& c : cases) {
        // Drops the lines of the previous case, so that front() below is the line logged by this
        // call.
        log.Clear();
        try {
            c.call();
            // ADD_FAILURE records the failure without throwing, so the handler does not catch it
            // and the remaining cases still run.
            ADD_FAILURE() << c.expression << " did not throw";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), c.expression);
        }
        // Must be fatal, because front() on an empty list is undefined behaviour.
        ASSERT_FALSE(log.Lines().empty()) << c.expression;
        EXPECT_EQ(log.Lines().front().category, "internal");
        EXPECT_NE(log.Lines().front().message.find(std::string("assert fail  => ") + c.expression), std::string::npos)
            << log.Dump();
        EXPECT_NE(log.Lines().front().message.find(c.message), std::string::npos) << log.Dump();
    }
}

TEST_F(MidiStore, TheFirstLearnInAFactoryLayoutMakesAUserConfigurationUnderAFreeName)
{
    // A factory and a user configuration may share a name, as the key is the pair of name and
    // factory flag. With the user "X" taken as well, the first edit has to look for a suffix.
    Store(mStore, MakeConfig("X", true, {{1, 0, 5}}));
    Store(mStore, MakeConfig("X", false));
    mStore.SetCurrentMidiConfigName({"X", true});
    ASSERT_TRUE(mStore.SetMIDICCAssigned(10, 74, 0, false, false));
    EXPECT_EQ(mStore.GetCurrentMidiConfigName(), "X_1");
    EXPECT_EQ(mStore.GetWorkingConfig(false).mName, "X_1");
    EXPECT_FALSE(mStore.GetWorkingConfig(false).mIsFactory);
    EXPECT_TRUE(mStore.GetWorkingConfig(false).mModified);
    EXPECT_TRUE(HasLine(mLog, "midi", CLog::kInfo, "MidiConfigManager::SetMIDICCAssigned [CC 74,Ch0]")) << mLog.Dump();
    // Saved, then learnt again in the layout: the next free name.
    mStore.SaveWorkingConfig(false);
    EXPECT_TRUE(mStore.ConfigExists({"X_1", false}));
    mStore.SetCurrentMidiConfigName({"X", true});
    ASSERT_TRUE(mStore.SetMIDICCAssigned(10, 75, 0, false, false));
    EXPECT_EQ(mStore.GetCurrentMidiConfigName(), "X_2");
    // Past 99 the count goes on rather than reusing a taken name.
    for (int i = 2; i <= 100; ++i)
        Store(mStore, MakeConfig("X_" + std::to_string(i), false));
    // X_1 was saved above and the loop stored X_2 to X_100, so 101 is the first free number.
    mStore.SetCurrentMidiConfigName({"X", true});
    ASSERT_TRUE(mStore.SetMIDICCAssigned(10, 76, 0, false, false));
    EXPECT_EQ(mStore.GetCurrentMidiConfigName(), "X_101");
}

TEST_F(MidiStore, DeletionSelectsEmptyAndClearsTheFirstModelNamingTheConfiguration)
{
    Store(mStore, MakeConfig("Empty", true));
    Store(mStore, MakeConfig("Mine", false, {{1, 0, 5}}));
    mStore.SetCurrentMidiConfigName({"Mine", false});
    mStore.mControllerDefaultConfigNames[3] = "Mine";
    mStore.mControllerDefaultConfigNames[7] = "Mine";
    // Deletes the configuration that is currently selected, so the store has to choose another;
    // the stored "Empty" is what it lands on.
    mStore.DeleteMidiConfig({"Mine", false});
    EXPECT_FALSE(mStore.ConfigExists({"Mine", false}));
    EXPECT_EQ(mStore.GetCurrentMidiConfigName(), "Empty");
    EXPECT_TRUE(mStore.GetWorkingConfig(false).mCCAssignments.empty());
    EXPECT_EQ(mStore.mControllerDefaultConfigNames[3], "");
    // Slots 3 and 7 both named "Mine", and deletion clears the lower one alone. A name in this
    // array can therefore have no configuration behind it.
    EXPECT_EQ(mStore.mControllerDefaultConfigNames[7], "Mine");
}

// One conversion step: the parameter before, the controller value, what comes out.
struct Step {
    float parameter;
    float controller;
    // The return value of the conversion. When it is false, the result column repeats the
    // parameter, because the value must come back untouched.
    bool applied;
    float result;
};

TEST_F(MidiStore, ConversionGivesTheSameAnswersOnBothBanks)
{
    // One step of a 7-bit controller, so 64 * r is about 0.504.
    const float r = 1.0f / 127.0f;
    struct Case {
        const char* what;
        int32_t mode;
        std::vector<Step> steps;
    };
    // In the scale rows the first value is just recorded and later ones move the parameter by the
    // controller's change, scaled by the room left. For {0.8, 0.3} after 0.2, the change is 0.1,
    // the parameter has 0.2 left and the controller 0.7, giving 0.8 + 0.8 * 0.1 * 0.2 / 0.7, about
    // 0.823. In the two end cases the third step starts from the second's result: 0.9 + 0.048 =
    // 0.948, and 0.1 - 0.048 = 0.052.
    const std::vector<Case> cases = {
        {"none jumps", 0, {{0.5f, 0.1f, true, 0.1f}}},
        {"knob applies like none", 4, {{0.5f, 0.9f, true, 0.9f}}},
        {"legacy relative", 3,
         {{0.5f, 0.0f, true, 64 * r}, {0.5f, 0.5f, true, 64 * r}, {0.5f, 1.0f, true, 1 * r}}},
        {"hook: the first value records, the crossing one applies and catches up", 1,
         {{0.5f, 0.1f, false, 0.5f}, {0.5f, 0.3f, false, 0.5f}, {0.5f, 0.6f, true, 0.6f}, {0.6f, 0.2f, true, 0.2f}}},
        {"hook: within 1/128 catches up at once", 1, {{0.5f, 0.504f, true, 0.504f}}},
        {"hook: a parameter moved by something else is caught again", 1,
         {{0.5f, 0.504f, true, 0.504f}, {0.9f, 0.51f, false, 0.9f}}},
        {"scale, room below the controller's", 2,
         {{0.8f, 0.2f, false, 0.8f}, {0.8f, 0.3f, true, 0.8f + 0.8f * 0.1f * 0.2f / 0.7f}}},
        {"scale, the smallest step", 2,
         {{0.2f, 0.8f, false, 0.2f}, {0.2f, 0.85f, true, 0.2f + std::max(0.8f * 0.05f / 0.15f, 1.0f / 64.0f)}}},
        {"scale: a controller at its top takes the parameter ahead of it to its top", 2,
         {{0.9f, 0.2f, false, 0.9f}, {0.9f, 0.5f, true, 0.9f + 0.8f * 0.3f * 0.1f / 0.5f}, {0.948f, 1.0f, true, 1.0f}}},
        {"scale: a controller at its bottom takes the parameter ahead of it to its bottom", 2,
         {{0.1f, 0.8f, false, 0.1f}, {0.1f, 0.5f, true, 0.1f - 0.8f * 0.3f * 0.1f / 0.5f}, {0.052f, 0.0f, true, 0.0f}}},
    };
    for (const int bank : {0, 1})
        for (const Case& c : cases) {
            // Pick-up state lives in the store per controller, so each case and bank needs a new
            // one, while the steps of a case share it: a hook's second value counts only against
            // the recorded first.
            MidiConfigManager store;
            for (const Step& step : c.steps) {
                // Passed by reference and overwritten when the value applies. It restarts from the
                // table and not from the previous result, which lets a row imitate a parameter
                // moved by something else.
                float value = step.parameter;
                EXPECT_EQ(store.ConvertControllerValue(bank, 1, 0, c.mode, value, step.controller), step.applied)
                    << c.what << " bank " << bank << " at " << step.controller;
                EXPECT_NEAR(value, step.result, 1e-5) << c.what << " bank " << bank << " at " << step.controller;
            }
        }
    // Mode 5 follows the default mode, on both banks.
    mStore.SetDefaultTakeoverMode(1);
    for (const int bank : {0, 1}) {
        float value = 0.5f;
        // Tells the modes apart: jumping would return true with 0.1, but hook records a first
        // value and leaves 0.5 alone.
        EXPECT_FALSE(mStore.ConvertControllerValue(bank, 2, 0, 5, value, 0.1f)) << bank;
        EXPECT_EQ(value, 0.5f);
    }
    // An assignment forgets the controller's pick-up state on both banks.
    for (const int bank : {0, 1}) {
        float value = 0.5f;
        EXPECT_FALSE(mStore.ConvertControllerValue(bank, 2, 0, 1, value, 0.1f)) << bank;
    }
    // Edits the current bank alone, yet the loop below expects the reset on both.
    ASSERT_TRUE(mStore.SetMIDICCAssigned(10, 2, 0, false, false));
    for (const int bank : {0, 1}) {
        float value = 0.5f;
        // Had the earlier 0.1 been remembered, going to 0.9 would cross the parameter at 0.5 and
        // apply. False shows that 0.9 was taken as a first value.
        EXPECT_FALSE(mStore.ConvertControllerValue(bank, 2, 0, 1, value, 0.9f)) << "a first value again, bank " << bank;
    }
}

// The lookup over a current and a fallback configuration.
TEST_F(MidiStore, TheFallbackConfigurationIsLookedUpFirst)
{
    struct Case {
        const char* what;
        const char* fallbackName;
        bool fallbackReadOnly;
        bool fallbackAssigns;
        bool fallbackIgnores;
        bool loaded;
        int32_t expected; // -1: not found
        // Tells which side answered: 1 is set on the fallback's own entry, 2 is the store's
        // default, which the current configuration's assignment picks up.
        int32_t takeover;
    };
    const std::vector<Case> cases = {
        {"a read-only fallback hides an assignment it lacks", "Hardware", true, false, false, false, -1, 0},
        {"... unless loaded and the current one assigns", "Hardware", true, false, false, true, 10, 2},
        {"the fallback's own assignment with its own takeover", "Hardware", true, true, false, false, 20, 1},
        {"an ignored fallback entry is not found", "Hardware", false, true, true, false, -1, 0},
        {"a writable generic fallback lets the named current one answer", "Generic 9 Knobs + 9 Faders", false, true,
         false, false, 10, 2},
        {"a read-only generic fallback answers itself", "Generic 9 Knobs + 9 Faders", true, true, false, false, 20, 1},
        {"a writable fallback without the controller lets the current one answer", "Hardware", false, false, false,
         false, 10, 2},
    };
    for (const Case& c : cases) {
        MidiConfigManager store;
        Store(store, MakeConfig("Mine", false, {{7, 0, 10}}));
        store.SetCurrentMidiConfigName({"Mine", false});
        // Controller 8 is there in each case, so a fallback that lacks controller 7 is still not
        // an empty configuration.
        MidiAssignmentConfig fallback = MakeConfig(c.fallbackName, true, {{8, 0, 21}});
        fallback.mReadOnly = c.fallbackReadOnly;
        if (c.fallbackAssigns) {
            fallback.AddCCAssignment(7, 0, 20, c.fallbackIgnores, false);
            // FindCC gives access to the entry made one line earlier, so the order of the two
            // matters.
            fallback.FindCC(7, 0)->takeover = 1;
        }
        Store(store, fallback, true);
        store.SetCurrentFallbackMidiConfigName(c.fallbackName);
        // The first two cases differ in this flag alone, and it turns "not found" into parameter
        // 10.
        store.SetConfigsLoaded(c.loaded);
        store.SetDefaultTakeoverMode(2);
        // The ordinary and the audio lookup must agree in each case, so both answers go through
        // the same checks.
        for (const AssignmentInfo& info : {store.FindAssignment(7, 0, true), store.FindAudioAssignment(7, 0)}) {
            EXPECT_EQ(info.found ? info.paramId : -1, c.expected) << c.what;
            if (info.found) {
                EXPECT_EQ(info.takeover, c.takeover) << c.what;
            }
        }
    }
    // Beyond the table the audio lookup answers "not assigned" without a word.
    LogLines log({"internal", "midi"});
    // Controller first, then channel. GetControllerIndex asserts on such numbers, whereas this
    // lookup just reports nothing found.
    EXPECT_FALSE(mStore.FindAudioAssignment(0, 131).found);
    EXPECT_FALSE(mStore.FindAudioAssignment(131, 0).found);
    EXPECT_FALSE(mStore.FindAudioAssignment(0, -1).found);
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

TEST_F(MidiStore, ControllerModelsAndTheirConfigurations)
{
    for (size_t row = 0; row < MidiConfigManager::kControllerDisplayOrderNames.size(); ++row)
        EXPECT_EQ(mStore.GetControllerModelIndex(MidiConfigManager::kControllerDisplayOrderNames[row]),
                  static_cast<int>(row));
    // An unknown name gets 0, which is also the index of the first row, so the logged error is
    // what tells the two apart.
    EXPECT_EQ(mStore.GetControllerModelIndex("Foo"), 0);
    EXPECT_TRUE(HasLine(mLog, "midi", CLog::kError, "Unknown midi controller name required Foo"));
    EXPECT_EQ(MidiConfigManager::GetControllerLayoutIndex("Clavero Essential mk3"), 2);
    EXPECT_EQ(MidiConfigManager::GetControllerLayoutIndex("Petrel mkII"), 0);
    EXPECT_EQ(MidiConfigManager::GetControllerLayoutIndex("Petrel 3"), 1);

    Store(mStore, MakeConfig("Clavero", true, {{1, 0, 1}}));
    Store(mStore, MakeConfig("Mine", false, {{2, 0, 2}}));
    // No default is set for this model yet, so the factory configuration "Clavero" is chosen.
    mStore.SelectConfigForController("Clavero mk3");
    EXPECT_EQ(mStore.GetCurrentMidiConfigName(), "Clavero");
    EXPECT_TRUE(mStore.GetWorkingConfig(false).mIsFactory);
    // Slot 5 belongs to "Clavero mk3"; a name entered there takes precedence over the factory
    // configuration.
    mStore.mControllerDefaultConfigNames[5] = "Mine";
    mListener.events.clear();
    mStore.SelectConfigForController("Clavero mk3");
    EXPECT_EQ(mStore.GetCurrentMidiConfigName(), "Mine");
    // Comparing the whole list also proves that selection sends a single event and none for the
    // individual assignments.
    EXPECT_EQ(mListener.events, std::vector<std::string>{"config"});
}

TEST_F(MidiStore, FallbackChoiceKeepsTheEditsOfTheOldOneAndSavingAppendsAMissingConfiguration)
{
    Store(mStore, MakeConfig("A", true, {{1, 0, 1}}), true);
    Store(mStore, MakeConfig("B", true, {{2, 0, 2}}), true);
    mStore.SetCurrentFallbackMidiConfigName("A");
    // True as the fourth argument edits the working copy of fallback A, which is not yet the entry
    // in the list.
    ASSERT_TRUE(mStore.SetMIDICCAssigned(9, 3, 0, true, false));
    mListener.events.clear();
    mStore.SetCurrentFallbackMidiConfigName("B");
    EXPECT_EQ(mListener.events, std::vector<std::string>{"fallback"});
    EXPECT_EQ(mStore.GetCurrentFallbackMidiConfigName(), "B");
    // Index 0 is A, the first one stored. The edit lands in A itself although it is a factory
    // layout, unlike the current bank, where a first edit makes a user configuration.
    EXPECT_EQ(mStore.GetFallbackConfigs()[0].FindAssignment(3, 0).paramId, 9) << "A's edit went back into the list";
    mStore.SetCurrentFallbackMidiConfigName("Unknown");
    EXPECT_EQ(mStore.GetCurrentFallbackMidiConfigName(), "");
    EXPECT_TRUE(mStore.GetWorkingConfig(true).mCCAssignments.empty());

    // A modified current configuration absent from its list is appended, with a warning.
    MidiAssignmentConfig& current = mStore.GetWorkingConfig(false);
    // Renaming the working configuration through the reference leaves the list as it is, so saving
    // finds no entry of that name.
    current.SetName("Loose");
    ASSERT_TRUE(mStore.SetMIDICCAssigned(4, 4, 0, false, false));
    const unsigned before = mStore.GetConfigCount();
    mStore.SaveWorkingConfig(false);
    EXPECT_EQ(mStore.GetConfigCount(), before + 1);
    EXPECT_FALSE(mStore.GetWorkingConfig(false).mModified);
    EXPECT_TRUE(HasLine(mLog, "midi", CLog::kWarning, "Cannot find current midi config in list. A new one will be created."));
}

} // namespace

// Instances holding equal configurations share the audio thread's tables; an edit in one makes that
// one's own table and leaves the other's lookup as it was (copy-on-write).
TEST(MidiLookupSharing, EqualConfigurationsShareTheirTablesAndAnEditCopiesOnlyItsOwn)
{
    CSingleton<CLog>::GetInstance()->SetCategoryLevel("internal", CLog::kAssert);
    MidiConfigManager first;
    MidiConfigManager second;
    // Iterates over pointers so that the edits reach first and second themselves; a list of values
    // would hold copies.
    for (MidiConfigManager* store : {&first, &second}) {
        ASSERT_TRUE(store->SetMIDICCAssigned(10, 74, 0, false, false));
        store->PublishLookup();
    }
    Ondrel::JuceOndrelLib::MidiLookupSnapshot::Side firstSide;
    Ondrel::JuceOndrelLib::MidiLookupSnapshot::Side secondSide;
    firstSide.CopyFrom(first.GetWorkingConfig(false));
    secondSide.CopyFrom(second.GetWorkingConfig(false));
    // Compares addresses, not contents: two stores edited separately end up with one table in
    // memory.
    EXPECT_EQ(firstSide.entries.get(), secondSide.entries.get()) << "equal tables are held once";

    ASSERT_TRUE(second.SetMIDICCAssigned(11, 74, 0, false, false));
    second.PublishLookup();
    // A side keeps the table it was copied from, so it has to be filled again to see the edit.
    // firstSide is deliberately left as it was.
    secondSide.CopyFrom(second.GetWorkingConfig(false));
    EXPECT_NE(firstSide.entries.get(), secondSide.entries.get());
    const AssignmentInfo kept = first.FindAudioAssignment(74, 0);
    const AssignmentInfo edited = second.FindAudioAssignment(74, 0);
    EXPECT_TRUE(kept.found);
    EXPECT_EQ(kept.paramId, 10);
    EXPECT_TRUE(edited.found);
    EXPECT_EQ(edited.paramId, 11);
    // Read from the table both stores shared before the edit. It still answers 10, so second's
    // change was not written into it in place.
    EXPECT_EQ(firstSide.View(Ondrel::JuceOndrelLib::MidiAssignmentConfig::CCKey(74, 0)).info.paramId, 10);
    // A configuration without assignments shares the one empty table.
    MidiConfigManager empty;
    Ondrel::JuceOndrelLib::MidiLookupSnapshot::Side emptySide;
    Ondrel::JuceOndrelLib::MidiLookupSnapshot::Side defaultSide = Ondrel::JuceOndrelLib::MidiLookupSnapshot{}.current;
    emptySide.CopyFrom(empty.GetWorkingConfig(false));
    EXPECT_EQ(emptySide.entries.get(), defaultSide.entries.get());
    // Nothing was assigned or published in this store, and the audio lookup still answers "not
    // found".
    EXPECT_FALSE(empty.FindAudioAssignment(74, 0).found);
}
