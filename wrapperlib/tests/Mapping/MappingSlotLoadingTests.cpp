// Loading a slot's mappings, switching the current slot and editing mappings,
// over a fixture instrument of three macros and a mapping file of its own.
#include "HardwareSlotBrowser.h"
#include "MappingSlotLoadingFixture.h"

#include "Params/ParamIds.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/PresetLoader.h"
#include "Undo/UndoSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace MappingTablesTesting;

// The sign bit alone, so an id or-ed with it is a negative int32_t. A signed comparison such as
// "below 180000" is true for each such id, whatever its lower bits hold.
constexpr int32_t kInternal = static_cast<int32_t>(0x80000000u);

// The load runs twice. The first covers the macros with defaults, the second shows that stale
// state of a macro without one is cleared.
TEST_F(MappingSlotLoading, DefaultMacrosAreLoadedWithTheirNamesRangesAndEnvelopeSteps)
{
    Build();
    mManager.Set(mCutoff, 0.8f);
    mManager.Set(mLevel, 0.4f);
    // The text is stored as five raw bytes with an explicit length and no terminating zero. It has
    // to be in place before the load, which copies it into the name of macro 2.
    mManager.mValues[static_cast<uint32_t>(mMotionText)] = ParamValue::FromData("Sweep", 5);
    ParamsLogRecorder log({"timing", "macro", "parameters"});
    // The two arguments are the ones echoed in the log: defaults for the direct mappings off,
    // defaults for the macros on.
    Load(false, true);
    EXPECT_EQ(log.CountContaining("LoadCurrentSlot 0 Mappings (0) and macros (1)"), 1u);
    EXPECT_TRUE(mManager.mWroteWhileLoading) << "the load's writes are marked as a slot load";
    EXPECT_FALSE(mManager.IsLoadingSlots());

    // Macro 1: Cutoff, its range widened to include the current value (0.2 .. 0.8), and its name.
    EXPECT_EQ(Stored(1, 0), mCutoff);
    EXPECT_EQ(Model(1).mDestinationIds[0], mCutoff);
    EXPECT_EQ(mManager.Text(mName[0]), "Bright");
    // With Cutoff at 0.8, a range ending below that could not represent the value. The upper bound
    // moves up to 0.8 and the macro total follows to 0.8, so the load does not move the
    // destination.
    EXPECT_FLOAT_EQ(mManager.Value(mMin[At(1, 0)]), 0.2f);
    EXPECT_FLOAT_EQ(mManager.Value(mMax[At(1, 0)]), 0.8f);
    EXPECT_FLOAT_EQ(mManager.Value(mTotal[At(1, 0)]), 0.8f);
    EXPECT_NEAR(mManager.Value(mCutoff), 0.8f, 1e-6f) << "the destination keeps its value";
    EXPECT_EQ(mManager.GetSlot(0).mListenedDestinationIds.count(mCutoff), 1u);
    // Its second index has no default: unmapped.
    EXPECT_EQ(Stored(1, 1), -1);

    // Macro 2: the steps "0", "0.5", "1" give four points, the last step repeated.
    EXPECT_EQ(Stored(2, 0), mLevel);
    // Four points spread evenly over 0 to 1 lie at p / 3. There are only three steps, so point 3
    // takes the y of point 2, which is 1.0.
    const float xs[] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
    const float ys[] = {0.0f, 0.5f, 1.0f, 1.0f};
    for (std::size_t p = 0; p < 4; ++p) {
        EXPECT_FLOAT_EQ(PointX(2, 0, p), xs[p]) << p;
        EXPECT_FLOAT_EQ(PointY(2, 0, p), ys[p]) << p;
    }
    // The index of the last active point is stored as a fraction of 4: point 3 gives 3 / 4. The
    // two-segment envelope of a later test ends at point 2 and stores 0.5 by the same scale.
    EXPECT_FLOAT_EQ(mManager.Value(Envelope(2, 0).mLastActivePointIndexParamId), 3.0f / 4.0f);
    EXPECT_EQ(mManager.Text(mName[1]), "Sweep") << "the display parameter's text names the macro";

    // Macro 3 has no default: every index unmapped, the macro at 0.0, nothing listened for it.
    mManager.Set(mMacro[2], 0.7f);
    mManager.mStored[ModelParam(3, 0)] = mSwitch;
    Load(false, true);
    EXPECT_EQ(Stored(3, 0), -1);
    EXPECT_EQ(Stored(3, 1), -1);
    EXPECT_FLOAT_EQ(mManager.Value(mMacro[2]), 0.0f);
    EXPECT_EQ(mManager.GetSlot(0).mListenedDestinationIds.count(mSwitch), 0u);
    EXPECT_FALSE(mManager.mMirrored.empty()) << "the macro sources reach the engine value tables";
}

// Three stored ids, three outcomes: a valid one is kept, one is rejected for this slot, one
// matches no parameter. Both bad ones end as -1, in the stored parameter and not just in the
// model.
TEST_F(MappingSlotLoading, StoredDestinationsAreCheckedAndKeptWithoutDefaults)
{
    Build();
    mManager.mStored[ModelParam(1, 0)] = mLevel;
    // This id has the form of a slot parameter but not of slot 0, so it takes the "Incorrect
    // mapped id" branch rather than the "not found" branch that 42424 takes.
    mManager.mStored[ModelParam(1, 1)] = 3000005;
    mManager.mStored[ModelParam(2, 0)] = 42424; // no such parameter
    ParamsLogRecorder log({"common", "parameters"});
    Load(false, false);
    EXPECT_EQ(Stored(1, 0), mLevel) << "kept";
    EXPECT_EQ(Model(1).mDestinationIds[0], mLevel);
    EXPECT_EQ(log.CountContaining("Incorrect mapped id 3000005 on slot 0 mapping_family Macro1_Mapped idx 1"), 1u);
    EXPECT_EQ(Stored(1, 1), -1);
    EXPECT_EQ(Model(1).mDestinationIds[1], -1);
    EXPECT_EQ(log.CountContaining("Mapped Param Id not found 42424"), 1u);
    EXPECT_EQ(Stored(2, 0), -1);
    EXPECT_TRUE(mManager.TakeMappingsChanged());

    // A stored destination changed afterwards (an undo, a host restore) is news for the audio thread too.
    ASSERT_EQ(mManager.GetSlot(0).mModelParamRefs.count(ModelParam(1, 0)), 1u);
    // The load itself has not left the reset flag raised, so the true expected below can only come
    // from the notification.
    EXPECT_FALSE(mManager.TakeResetFlag());
    const int32_t cutoff = mCutoff;
    // The stored value is changed before the notification is sent, so that the manager finds the
    // same destination in the parameter and in the message, whichever of the two it reads.
    mManager.mStored[ModelParam(1, 0)] = cutoff; // what the model parameter now holds
    // The payload is the raw four bytes of the id rather than a float, because a model parameter
    // holds an integer destination id.
    mManager.ParamChangedNotification(static_cast<uint32_t>(ModelParam(1, 0)),
                                      ParamValue::FromData(&cutoff, sizeof(cutoff)), 2);
    EXPECT_EQ(Model(1).mDestinationIds[0], mCutoff);
    EXPECT_TRUE(mManager.TakeResetFlag());
    uint32_t destination = 0;
    ASSERT_TRUE(mManager.GetMappedDestinationParamIdAt(static_cast<uint32_t>(mMacro[0]), destination, 0u));
    EXPECT_EQ(destination, static_cast<uint32_t>(mCutoff));
}

TEST_F(MappingSlotLoading, OldPresetsOfTheMultiPartHostAreRepaired)
{
    // The instrument has to exist in the catalogue before At(71) can reach it. Its "__Macro1"
    // entry sits at index 0, which is why the repaired macro id in the table below is 1000000 + 0.
    CSingleton<InstrumentParamDescArray>::GetInstance()->AddInstrument(71);
    {
        ParameterDescriptor macro;
        macro.mName = "__Macro1";
        CSingleton<InstrumentParamDescArray>::GetInstance()->At(71).AddParameter(std::move(macro), 0);
    }
    Build();
    const int32_t host = Ondrel::PresetData::kPolyvaneInstrumentId;
    // The expected ids read as blocks of 60000 turned into blocks of 1000000 with the offset kept.
    // 60010 is 1 * 60000 + 10 and becomes 1000010; 120001 is 2 * 60000 + 1 and becomes 2000001,
    // with the internal bit preserved. 180000 would start block 3 and is left alone. The macro
    // repair is a separate rule with a later version limit, and it drops the internal bit.
    const struct {
        const char* what;
        int32_t mode;
        const char* version;
        bool converted;
        int32_t part1;
        int32_t stored;
        int32_t expected;
    } cases[] = {
        {"an old host-visible id moves to its slot", 1, "5.1.9", false, 0, 60010, 1000010},
        {"ids of 180000 and above stay", 1, "5.1.9", false, 0, 180000, 180000},
        {"an old internal id moves too", 1, "5.1.9", false, 0, kInternal | 120001, kInternal | 2000001},
        {"5.2.0 is not old for that rule", 1, "5.2.0", false, 0, 60010, 60010},
        {"an empty version is old", 1, "", false, 0, 60010, 1000010},
        {"a single preset is never old", 0, "5.1.9", false, 0, 60010, 60010},
        {"a multi converted after its load is never old", 1, "5.1.9", true, 0, 60010, 60010},
        {"5.2.0 is old for the internal macro ids of a listed part", 1, "5.2.0", false, 71, kInternal | 1000142,
         1000000},
        {"5.8.5 is not", 1, "5.8.5", false, 71, kInternal | 1000142, kInternal | 1000142},
    };
    // Each round rewrites all the preset fields in the table and the stored id, since the load
    // replaces the id in place and the preceding case would otherwise show through.
    for (const auto& c : cases) {
        Ondrel::PresetData& preset = Preset(host);
        preset.id.mode = c.mode;
        preset.id.polyvaneVersionLast = c.version;
        preset.id.convertedFromSingle = c.converted ? 1 : 0;
        preset.id.instrumentPart1 = c.part1;
        preset.id.instrumentPart2 = 5;
        mManager.mStored[mStem] = c.stored;
        // The destinations exist, so that they can be listened to.
        for (int32_t id : {c.stored, c.expected})
            mManager.mValues[static_cast<uint32_t>(id)] = ParamValue::FromFloat(0.0f);
        // Both default flags are off, so the id read back comes from the stored one alone,
        // repaired or unchanged.
        Load(false, false);
        EXPECT_EQ(mManager.mStored[mStem], c.expected) << c.what;
    }
}

// The third argument of Load selects the secondary mappings. Index 0 is even, so that pass must
// leave it alone, and a full load with defaults is the contrast.
TEST_F(MappingSlotLoading, SecondaryMappingsLoadOnlyTheOddIndicesBelowEight)
{
    Build();
    // The direct family's page names Cutoff at index 0 only: index 1 has no default.
    mManager.mStored[mStem] = mLevel;
    Load(false, false, true);
    EXPECT_EQ(mManager.mStored[mStem], mLevel) << "index 0 keeps its stored destination";
    // The same stored Level is now overwritten, which shows that the earlier load kept it because
    // of the secondary flag and not because a default was lacking.
    Load(true, false);
    EXPECT_EQ(mManager.mStored[mStem], mCutoff) << "all indices take their defaults";
}

// Level and Switch get different values first, so the knob's value tells which destination it
// currently mirrors: 0.25 for Level, 1.0 for Switch.
TEST_F(MappingSlotLoading, HardwareMappingsFollowTheCurrentMidiControllersLayout)
{
    Build();
    mManager.Set(mLevel, 0.25f);
    mManager.Set(mSwitch, 1.0f);
    Load(true, false);
    EXPECT_EQ(mManager.mStored[mHwModel], mLevel) << "no layout for controller \"None\"";
    EXPECT_EQ(mManager.LastTag(mHwKnob), 9) << "the hardware source shows its destination's value";
    EXPECT_FLOAT_EQ(mManager.Value(mHwKnob), 0.25f);
    // The controller parameter picks the layout by value: at its initial setting it stands for
    // "None", at 1.0 for "Pad". Changing it by Set does not reload anything, so the load has to
    // follow.
    mManager.Set(mMidiController, 1.0f);
    Load(true, false);
    EXPECT_EQ(mManager.mStored[mHwModel], mSwitch) << "the layout of controller \"Pad\"";
    EXPECT_FLOAT_EQ(mManager.Value(mHwKnob), 1.0f);
    // Without defaults the stored destination stays.
    mManager.mStored[mHwModel] = mCutoff;
    Load(false, false);
    EXPECT_EQ(mManager.mStored[mHwModel], mCutoff);
}

// The last two arguments of Load are the slot and a zero-based macro index, so 1 means macro 2.
// That macro takes its default although both default flags are false.
TEST_F(MappingSlotLoading, AMacroIndexReloadsOnlyThatMacroInItsSlot)
{
    Build();
    // Switch differs from macro 1's default, Cutoff. If the load touched macro 1 with its default,
    // the stored id would change visibly.
    mManager.mStored[ModelParam(1, 0)] = mSwitch;
    Load(false, false, false, 0, 1);
    EXPECT_EQ(Stored(1, 0), mSwitch) << "macro 1 keeps its destination";
    EXPECT_EQ(Stored(2, 0), mLevel) << "macro 2 comes from its default";
    EXPECT_EQ(mManager.GetWorkingSlot(), 0);
}

// A destination may be driven by one macro at a time. When the defaults break that rule, the load
// resolves it by unmapping the earlier macro and logs the conflict once.
TEST_F(MappingSlotLoading, TwoDefaultMacrosOnOneDestinationLeaveItToTheLater)
{
    Build(R"(<defaultmappingmacro name="d"><macro name="A"><dest name="Cutoff"/></macro>
             <macro name="B"><dest name="Cutoff"/></macro></defaultmappingmacro>)");
    ParamsLogRecorder log({"macro"});
    Load(false, true);
    EXPECT_EQ(Stored(1, 0), -1);
    EXPECT_EQ(Stored(2, 0), mCutoff);
    EXPECT_EQ(log.CountContaining(
                  "Safety handling of parameters shared between multiple macros - should never happen"),
              1u);
}

// A default that names an unknown parameter is different from having no default: it is logged and
// the old destination stays, whereas a macro without a default is cleared to -1.
TEST_F(MappingSlotLoading, AMissingDefaultParameterKeepsTheStoredDestination)
{
    Build(R"(<defaultmappingmacro name="d"><macro name="A"><dest name="Nowhere"/></macro></defaultmappingmacro>)");
    mManager.mStored[ModelParam(1, 0)] = mLevel;
    ParamsLogRecorder log({"parameters"});
    Load(false, true);
    EXPECT_EQ(log.CountContaining("ParamMappingMgr: Can't find parameter 'Nowhere' in slot 0"), 1u);
    EXPECT_EQ(Stored(1, 0), mLevel);
}

// The loading and switching flags have to be dropped on the exceptional path as well. A flag left
// set would make the manager look busy after the failed switch.
TEST_F(MappingSlotLoading, ARangeErrorLeavesTheSlotSwitchButNoNotification)
{
    Build();
    // A preset of an instrument beyond the catalogue: its default macros cannot be looked up.
    Preset(200);
    mManager.EnableSlotSwitching(true);
    EXPECT_THROW(mManager.SetCurrentSlot(0), std::out_of_range);
    EXPECT_FALSE(mManager.IsLoadingSlots());
    EXPECT_FALSE(mManager.IsSwitchingSlot());
    // Through a notification (the MIDI controller's name switches to slot 0) the error is
    // logged and goes no further.
    ParamsLogRecorder log({"parameters"});
    EXPECT_NO_THROW(Notify("MidiControllerName", 0.5f));
    // The log line carries the id of the parameter whose notification failed, so the expected text
    // is built from the reserved id rather than written out.
    EXPECT_EQ(log.CountContaining("[ParamMappingMgr] " + std::to_string(mReserved["MidiControllerName"])), 1u);
    EXPECT_FALSE(mManager.IsLoadingSlots());
    EXPECT_FALSE(mManager.IsSwitchingSlot());
}

TEST_F(MappingSlotLoading, SetCurrentSlotNeedsSlotSwitchingAndPublishesTheSlot)
{
    Build();
    Preset();
    // The tab starts away from slot 0's position, 0.0, so a published slot is visible as a changed
    // value. Set does not count as a write, or the Written checks below would fail.
    mManager.Set(mReserved["MapControllerTab"], 0.5f);
    mManager.SetCurrentSlot(0);
    EXPECT_FALSE(mManager.Written(mReserved["MapControllerTab"])) << "not enabled yet";
    // Enabling and blocking are independent conditions: switching must be enabled and not blocked.
    // Here it is enabled but blocked, so the call still does nothing.
    mManager.EnableSlotSwitching(true);
    mManager.SetSlotSwitchBlocked(true);
    mManager.SetCurrentSlot(0);
    EXPECT_FALSE(mManager.Written(mReserved["MapControllerTab"])) << "blocked";
    mManager.SetSlotSwitchBlocked(false);

    // A preset of this instrument without macros: its default macros come back.
    mManager.MakeSlotCurrent(2);
    mManager.SetCurrentSlot(0);
    EXPECT_EQ(mManager.GetCurrentSlot(), 0u);
    EXPECT_EQ(mManager.LastTag(mReserved["MapControllerTab"]), 8);
    EXPECT_FLOAT_EQ(mManager.Value(mReserved["MapControllerTab"]), 0.0f);
    EXPECT_EQ(Stored(1, 0), mCutoff);
    EXPECT_FALSE(mManager.IsMappingModified());
    EXPECT_FALSE(mManager.IsLoadingSlots());
    EXPECT_FALSE(mManager.IsSwitchingSlot());

    // The MIDI controller's name reloads slot 0, unless restored or while the GUI is built.
    const auto controllerNamed = [&](uint32_t tag) {
        // Starting from slot 2 each time means that ending in slot 0 proves the notification was
        // acted on. A leftover slot 0 from the preceding call would give a false positive.
        mManager.MakeSlotCurrent(2);
        Notify("MidiControllerName", 0.5f, tag);
        return mManager.GetCurrentSlot() == 0;
    };
    // Tag 4 marks a restored value. The same value sent with tag 2 switches the slot further down,
    // so the tag alone decides here, and the GUI state decides in the next call.
    EXPECT_FALSE(controllerNamed(4));
    mManager.SetGuiOpen(true);
    EXPECT_FALSE(controllerNamed(2));
    mManager.SetGuiOpen(false);
    EXPECT_TRUE(controllerNamed(2));

    // A preset that uses a macro keeps its own mappings and counts as modified.
    Preset().parameters["__Macro1"] = 0.25f;
    // Level is not macro 1's default, so finding it after the switch shows that the defaults were
    // skipped for this preset.
    mManager.mStored[ModelParam(1, 0)] = mLevel;
    mManager.SetCurrentSlot(0);
    EXPECT_EQ(Stored(1, 0), mLevel);
    EXPECT_TRUE(mManager.IsMappingModified());
}

TEST_F(MappingSlotLoading, TheSlotTabSelectsTheCurrentSlot)
{
    Build();
    // The values need not sit on a slot's exact position, 0, 0.5 or 1: 0.34 still selects slot 1
    // and 0.99 slot 2. A value below zero ends at slot 0.
    const struct {
        float value;
        uint32_t slot;
    } cases[] = {{0.5f, 1}, {0.99f, 2}, {1.0f, 2}, {-0.3f, 0}, {0.34f, 1}};
    for (const auto& c : cases) {
        Notify("MapControllerTab", c.value);
        EXPECT_EQ(mManager.GetCurrentSlot(), c.slot) << c.value;
        EXPECT_EQ(mManager.GetWorkingSlot(), static_cast<int32_t>(c.slot)) << c.value;
    }
    // The cases visit slots 1, 2, 2, 0 and 1. Five notifications therefore give four changes, and
    // the display is updated on a change, not on each message.
    EXPECT_EQ(mManager.mPartDisplays, 4) << "the hardware's part display follows each change (1.0 changes nothing)";
    // The hardware's tab only holds the split point; a restore and the GUI's build change nothing.
    Notify("MapControllerTab", 0.9f, 5);
    // The last case left slot 1 current, and 0.9 would select slot 2 if it did not carry the
    // hardware tag 5.
    EXPECT_EQ(mManager.GetCurrentSlot(), 1u);
    EXPECT_FLOAT_EQ(mManager.Value(mReserved["SplitPointMode"]), 1.0f);
    EXPECT_TRUE(mManager.GetSlot(0).mPartButtonHeld);
    Notify("MapControllerTab", 0.0f, 4);
    EXPECT_EQ(mManager.GetCurrentSlot(), 1u);
    mManager.SetGuiOpen(true);
    Notify("MapControllerTab", 0.0f);
    EXPECT_EQ(mManager.GetCurrentSlot(), 1u);
    mManager.SetGuiOpen(false);
    // The current slot again: the panel stays as it is.
    mManager.SetMacroPanelOpenParam(true);
    Notify("MapControllerTab", 0.4f);
    EXPECT_TRUE(mManager.IsMacroPanelOpen());
    Notify("MapControllerTab", 0.0f);
    EXPECT_FALSE(mManager.IsMacroPanelOpen());
}

// A selection is made on release, not on press, and only if no other part button took part since
// the buttons were last all up.
TEST_F(MappingSlotLoading, PartButtonsSelectOnASingleRelease)
{
    Ondrel::IPresetManager presets(std::make_unique<Ondrel::PresetLoader>());
    auto owned = std::make_unique<HardwareSlotBrowser>(&presets);
    // The preset manager takes ownership of the browser, so this reference is kept for reading the
    // recorded requests. It is valid until the controller is replaced at the end of the test.
    HardwareSlotBrowser& browser = *owned;
    presets.SetPresetBrowserController(std::move(owned));
    mPresets = &presets;
    Build();
    const int32_t first = mReserved["ControllerTabSelect1"];
    // Button k has the id first + k, so the three ids must be consecutive. The value is stored
    // before the notification, which carries the hardware tag 5.
    const auto button = [&](int k, float value) {
        mManager.Set(first + k, value);
        mManager.ParamChangedNotification(static_cast<uint32_t>(first + k), ParamValue::FromFloat(value), 5);
    };
    using Asked = std::vector<std::pair<int, int>>;
    ParamsLogRecorder log({"gui"});
    // A release without a press does nothing, not even the tab's re-send.
    button(1, 0.0f);
    EXPECT_FALSE(mManager.Written(mReserved["MapControllerTab"]));
    // A single press and release asks for the slot.
    button(1, 1.0f);
    EXPECT_FLOAT_EQ(mManager.Value(mReserved["SplitPointMode"]), 1.0f);
    button(1, 0.0f);
    // The second number is the zero-based slot, the same as the button index k.
    EXPECT_EQ(browser.mAsked, (Asked{{0, 1}}));
    EXPECT_EQ(mManager.LastTag(mReserved["MapControllerTab"]), 2) << "the tab is sent again";
    // Buttons 2 and 3 together, released in either order: no selection.
    for (const auto& order : {std::vector<int>{1, 2}, std::vector<int>{2, 1}}) {
        browser.mAsked.clear();
        button(1, 1.0f);
        button(2, 1.0f);
        // At this release the other button is still down, and at the next one none is. Neither may
        // select, so the manager has to remember the combination until both are up.
        button(order[0], 0.0f);
        button(order[1], 0.0f);
        EXPECT_TRUE(browser.mAsked.empty());
    }
    button(2, 1.0f);
    button(2, 0.0f);
    EXPECT_EQ(browser.mAsked, (Asked{{0, 2}})) << "once no button is held, a release selects again";
    // After a hardware part edit the next release selects nothing.
    browser.mAsked.clear();
    // The mark is used up by one release: the first press and release below asks for nothing, the
    // second asks for slot 0 again.
    mManager.SetHwPartEdited();
    button(0, 1.0f);
    button(0, 0.0f);
    EXPECT_TRUE(browser.mAsked.empty());
    button(0, 1.0f);
    button(0, 0.0f);
    EXPECT_EQ(browser.mAsked, (Asked{{0, 0}}));
    // During map-assign mode the buttons are refused and the tab is still sent.
    mManager.SetMapAssignMode(true);
    // Earlier steps already wrote the tab, so the record is cleared to make sure the write seen
    // below belongs to this press.
    mManager.mWrites.clear();
    button(0, 1.0f);
    EXPECT_EQ(log.CountContaining("Cannot process hw event to select slot : mapping in progress"), 1u);
    EXPECT_TRUE(mManager.Written(mReserved["MapControllerTab"]));
    presets.SetPresetBrowserController(nullptr);
}

TEST_F(MappingSlotLoading, MapAssignModeEndsMidiLearnAndMidiLearnEndsIt)
{
    Build();
    // Both MIDI-learn parameters are given active values first, so their reset to 0.0 and -1.0
    // shows. Opening the macro panel is what turns map-assign mode on.
    mManager.Set(mReserved["MIDI Assign"], 1.0f);
    mManager.Set(mReserved["CurrentParamIdSelectedForMidiCCAssignment"], 12.0f);
    mManager.SetMacroPanelOpenParam(true);
    EXPECT_TRUE(mManager.IsMapAssignMode());
    EXPECT_FLOAT_EQ(mManager.Value(mReserved["MIDI Assign"]), 0.0f);
    EXPECT_FLOAT_EQ(mManager.Value(mReserved["CurrentParamIdSelectedForMidiCCAssignment"]), -1.0f);
    // The opposite direction: switching MIDI learn on ends map-assign mode and also clears its
    // published parameter.
    Notify("MIDI Assign", 1.0f);
    EXPECT_FALSE(mManager.IsMapAssignMode());
    EXPECT_FLOAT_EQ(mManager.Value(mReserved["MapAssignModeOn"]), 0.0f);
}

TEST_F(MappingSlotLoading, MappingADestinationToASecondMacroUnmapsItFromTheFirst)
{
    Build();
    mManager.Set(mCutoff, 0.3f);
    mManager.SetMappedParameterModel(static_cast<uint32_t>(mMacro[0]), static_cast<uint32_t>(mCutoff), 0);
    EXPECT_EQ(Stored(1, 0), mCutoff);
    EXPECT_NEAR(mManager.Value(mCutoff), 0.3f, 1e-6f) << "mapped to a macro at 0.0, it keeps its value";
    EXPECT_TRUE(mManager.IsMappingModified());
    // The second mapping uses index 1 of another macro on purpose: the old mapping is found by its
    // destination, not by an equal index, and set to -1.
    mManager.SetMappedParameterModel(static_cast<uint32_t>(mMacro[1]), static_cast<uint32_t>(mCutoff), 1);
    EXPECT_EQ(Stored(2, 1), mCutoff);
    EXPECT_EQ(Stored(1, 0), -1);
    EXPECT_NEAR(mManager.Value(mCutoff), 0.3f, 1e-6f);
    // Refused: an index beyond the source's, and -1 on a macro.
    mManager.SetMappedParameterModel(static_cast<uint32_t>(mMacro[0]), static_cast<uint32_t>(mLevel), 2);
    mManager.SetMappedParameterModel(static_cast<uint32_t>(mMacro[0]), static_cast<uint32_t>(mLevel), -1);
    EXPECT_EQ(Stored(1, 0), -1);
    EXPECT_EQ(Stored(1, 1), -1);
}

// One macro value has to serve two destinations. The first can be met by moving the macro to 0.3;
// moving it again to 0.6 for Level would pull Cutoff along, so Level's curve is changed instead.
TEST_F(MappingSlotLoading, ASecondDestinationOfAMacroBendsItsEnvelopeSoThatBothKeepTheirValues)
{
    Build();
    mManager.Set(mCutoff, 0.3f);
    mManager.Set(mLevel, 0.6f);
    mManager.SetMappedParameterModel(static_cast<uint32_t>(mMacro[0]), static_cast<uint32_t>(mCutoff), 0);
    ASSERT_NEAR(mManager.Value(mMacro[0]), 0.3f, 1e-6f) << "a single destination moves the macro";
    mManager.SetMappedParameterModel(static_cast<uint32_t>(mMacro[0]), static_cast<uint32_t>(mLevel), 1);
    EXPECT_NEAR(mManager.Value(mMacro[0]), 0.3f, 1e-6f) << "the second one bends its envelope instead";
    // The middle point is (macro value, destination value), here (0.3, 0.6). Read at 0.3, the
    // envelope gives 0.6 for Level, while Cutoff still gets 0.3.
    EXPECT_FLOAT_EQ(PointX(1, 1, 1), 0.3f);
    EXPECT_FLOAT_EQ(PointY(1, 1, 1), 0.6f);
    EXPECT_FLOAT_EQ(PointX(1, 1, 2), 1.0f);
    // The curve has points 0, 1 and 2, so the last active index is 2, stored as 2 / 4.
    EXPECT_FLOAT_EQ(mManager.Value(Envelope(1, 1).mLastActivePointIndexParamId), 0.5f);
    EXPECT_NEAR(mManager.Value(mLevel), 0.6f, 1e-6f);
    EXPECT_NEAR(mManager.Value(mCutoff), 0.3f, 1e-6f);
}

TEST_F(MappingSlotLoading, TheMapAssignTargetIsTheFirstFreeAssignableParameter)
{
    Build();
    const auto select = [&](int32_t id) { return mManager.SelectMapAssignTarget(id, true); };
    const int32_t published = mReserved["CurrentMapAssignTargetParamId"];
    EXPECT_EQ(select(-1), -1);
    EXPECT_FLOAT_EQ(mManager.Value(published), -1.0f);
    EXPECT_EQ(select(mMacro[0]), -1) << "a macro is no map-assign source";
    EXPECT_EQ(select(mHwKnob), mHwKnob) << "an assignable parameter is its own target";
    // Knob gets the free assignable parameter as its destination, and keeps it.
    EXPECT_EQ(select(mKnob), mHwKnob);
    EXPECT_EQ(mManager.mStored[mStem], mHwKnob);
    EXPECT_EQ(select(mKnob), mHwKnob);
    // The user's click maps the target; it keeps its value.
    mManager.Set(mLevel, 0.45f);
    // The current target is still the hardware knob from the last selection, so Level is written
    // to that knob's model and not to Knob's.
    mManager.AssignParamToMapAssignTarget(mLevel);
    EXPECT_EQ(mManager.mStored[mHwModel], mLevel);
    EXPECT_NEAR(mManager.Value(mLevel), 0.45f, 1e-6f);
    EXPECT_FLOAT_EQ(mManager.Value(published), static_cast<float>(mLevel));
}

TEST_F(MappingSlotLoading, EachEditIsOneUndoStep)
{
    Build();
    int64_t now = 0;
    // Each reading of the clock is ten billion units after the last, so no two edits look close in
    // time. Tasks run at once on the calling thread, so the effect of Undo and Redo can be checked
    // on the next line.
    Ondrel::WrapperLib::UndoSystem undo([&now] { return now += 10'000'000'000; },
                                        [](std::function<void()> task) { task(); });
    mManager.mUndo = &undo;
    mManager.SetMappedParameterModel(static_cast<uint32_t>(mMacro[0]), static_cast<uint32_t>(mCutoff), 0);
    mManager.SetMappedParameterModel(static_cast<uint32_t>(mMacro[0]), static_cast<uint32_t>(mLevel), 0);
    ASSERT_EQ(undo.GetTransactionCount(), 2);
    // Transactions are numbered from 1, and the name shows the old and new destination. The second
    // edit replaced Cutoff by Level at the same index.
    EXPECT_EQ(undo.GetTransactionName(2), std::string(" : Cutoff --> Level"));
    undo.Undo();
    EXPECT_EQ(Stored(1, 0), mCutoff);
    undo.Redo();
    EXPECT_EQ(Stored(1, 0), mLevel);
    EXPECT_EQ(undo.GetTransactionCount(), 2) << "a replayed change adds no step";
    // No change, no step.
    mManager.SetMappedParameterModel(static_cast<uint32_t>(mMacro[0]), static_cast<uint32_t>(mLevel), 0);
    EXPECT_EQ(undo.GetTransactionCount(), 2);
    // The undo system is a local and is destroyed before the fixture's manager, so the pointer is
    // cleared to keep it from dangling.
    mManager.mUndo = nullptr;
}

TEST_F(MappingSlotLoading, UndoingATargetPickRepublishesTheAssignTarget)
{
    Build();
    int64_t now = 0;
    Ondrel::WrapperLib::UndoSystem undo([&now] { return now += 10'000'000'000; },
                                        [](std::function<void()> task) { task(); });
    mManager.mUndo = &undo;
    const int32_t published = mReserved.at("CurrentMapAssignTargetParamId");
    EXPECT_TRUE(mManager.MapByNames("Macro1", "Level", 0, 0));
    EXPECT_TRUE(mManager.MapByNames("Macro1", "Level", 0, 0)) << "the same target again";
    ASSERT_EQ(undo.GetTransactionCount(), 1);
    // The text before the arrow is empty because the index had no destination before the pick.
    EXPECT_EQ(undo.GetTransactionName(1), std::string(" :  --> Level"));
    // 99.0 is a marker that no correct publication would produce here. It must be gone after the
    // undo, which shows that the target was published again and not just left alone.
    mManager.Set(published, 99.0f);
    undo.Undo();
    EXPECT_EQ(Stored(1, 0), -1) << "no target before the pick";
    EXPECT_FLOAT_EQ(mManager.Value(published), -1.0f);
    mManager.Set(published, 99.0f);
    undo.Redo();
    EXPECT_EQ(Stored(1, 0), mLevel);
    EXPECT_FLOAT_EQ(mManager.Value(published), -1.0f) << "a macro is no assign source";
    EXPECT_EQ(undo.GetTransactionCount(), 1);
    mManager.mUndo = nullptr;
}

TEST_F(MappingSlotLoading, AssigningToTheEditedMacroUsesItsTrailingFreePosition)
{
    Build();
    // The edited macro is published as index / 2 for three macros: index 2 gives 1.0 and index 1
    // gives 0.5.
    mManager.SelectMacro(2);
    EXPECT_FLOAT_EQ(mManager.Value(mEdited), 1.0f);
    EXPECT_EQ(mManager.LastTag(mEdited), 11);
    mManager.SelectMacro(1);
    EXPECT_FLOAT_EQ(mManager.Value(mEdited), 0.5f);
    mManager.SelectMacro(0);
    mManager.AssignParamToCurrentMacro(static_cast<uint32_t>(mCutoff));
    EXPECT_EQ(Stored(1, 0), mCutoff) << "all free: the first position";
    EXPECT_FLOAT_EQ(mManager.Value(mReserved["CurrentMapAssignTargetParamId"]), static_cast<float>(mCutoff));
    // Position 0 holds Cutoff, so the free positions at the end start at 1.
    mManager.AssignParamToCurrentMacro(static_cast<uint32_t>(mLevel));
    EXPECT_EQ(Stored(1, 1), mLevel);
    // A destination already driven becomes the target; nothing changes.
    mManager.AssignParamToCurrentMacro(static_cast<uint32_t>(mCutoff));
    EXPECT_EQ(Stored(1, 0), mCutoff);
    // The last position used: nothing, even with a free one before it.
    mManager.SetMappedParameterModel(static_cast<uint32_t>(mMacro[0]), Ondrel::WrapperLib::ParamIds::kInvalid, 0);
    mManager.AssignParamToCurrentMacro(static_cast<uint32_t>(mSwitch));
    EXPECT_EQ(Stored(1, 0), -1);
    EXPECT_EQ(Stored(1, 1), mLevel);
    // A part's macro refuses a parameter of the main part.
    ParamsLogRecorder log({"macro"});
    // Slot 1 has no macro model of its own in this fixture, so the one of slot 0 is copied in. The
    // assignment then gets as far as the check that refuses the main part's parameter.
    mManager.GetSlot(1).mModels["Macro1_Mapped"] = Model(1);
    mManager.MakeSlotCurrent(1);
    mManager.AssignParamToCurrentMacro(static_cast<uint32_t>(mSwitch));
    EXPECT_EQ(log.CountContaining("Cannot assign main parameter on a macro of a part."), 1u);
}

TEST_F(MappingSlotLoading, TheRepairPassRemapsIndicesWithRangesOutsideZeroToOne)
{
    Build();
    mManager.Set(mCutoff, 0.4f);
    mManager.SetMappedParameterModel(static_cast<uint32_t>(mMacro[0]), static_cast<uint32_t>(mCutoff), 0);
    ParamsLogRecorder log({"gui"});
    // The arguments are the slot and the zero-based macro index, and the result tells whether
    // something was remapped. A freshly made mapping has its range within 0 to 1 and needs
    // nothing.
    EXPECT_FALSE(mManager.FixMacroMapping(0, 0));
    EXPECT_EQ(log.CountContaining("No changes."), 1u);
    // A lower bound of -0.1 is outside the allowed range. The pass unmaps and maps the index
    // again, which keeps Cutoff as the destination and brings the bound back to 0.0.
    mManager.Set(mMin[At(1, 0)], -0.1f);
    EXPECT_TRUE(mManager.FixMacroMapping(0, 0));
    EXPECT_EQ(log.CountContaining("Unmap - remap parameter at idx 0"), 1u);
    EXPECT_EQ(log.CountContaining("Reset the macro value (to force update of slot 0 parameter) to "), 1u);
    EXPECT_EQ(Stored(1, 0), mCutoff);
    EXPECT_FLOAT_EQ(mManager.Value(mMin[At(1, 0)]), 0.0f);
    EXPECT_FALSE(mManager.FixMacroMapping(1, 0)) << "a slot without instrument";
}

TEST_F(MappingSlotLoading, MapByNamesMapsTheNamedDestination)
{
    Build();
    // Opening the panel turns map-assign mode on, so the check after the call shows that mapping
    // by name ends it.
    mManager.SetMacroPanelOpenParam(true);
    EXPECT_TRUE(mManager.MapByNames("Knob", "Level", 0, 0));
    EXPECT_FALSE(mManager.IsMapAssignMode());
    EXPECT_EQ(mManager.mStored[mStem], mLevel);
    EXPECT_EQ(mManager.LastTag(mReserved["HardwareMappingChanged"]), 11);
    EXPECT_EQ(mManager.mPresetEdits, 1);
    // An unknown destination is not a plain refusal: the call returns false, yet the source loses
    // its mapping to Level and is left at -1.
    EXPECT_FALSE(mManager.MapByNames("Knob", "Nowhere", 0, 0));
    EXPECT_EQ(mManager.mStored[mStem], -1);
    EXPECT_FALSE(mManager.MapByNames("Nothing", "Level", 0, 0));
}

} // namespace
