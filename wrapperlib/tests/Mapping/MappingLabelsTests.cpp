// The labels of the mapping selectors, the macro names and the list of mapped
// destinations, over tables built from a fixture instrument.
#include "MappingTablesFixture.h"
#include "RecordingMappingSelector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace MappingTablesTesting;

// Macro1 (two indices, Stem1-2) with its name parameter; direct sources Knob (Other1) and
// Knob2 (Other2); FarKnob (Far1) whose destinations lie in slot 1; destinations Cutoff, Level.
class MappingLabels : public MappingSlotTables {
protected:
    void SetUp() override
    {
        mFolder.WriteFile("mapping.pref.xml", R"(<rootnode>
            <param name="Stem" dest_slot="any" prefix_slot0="S0 "><dest name="Cutoff"/></param>
            <param name="Other" dest_slot="current" prefix_slot0="P0 "><dest name="Cutoff"/></param>
            <param name="Far" dest_slot="1"><slot id="0"><dest name="Cutoff"/></slot></param></rootnode>)");
        Add("Macro Edited", 0, {}, 1, {}, 1);
        mMacro = Id(Add("Macro1", MappingFlags::kMappable, "Stem1", 2));
        Descriptors().GetDescriptorForOndrelMandatoryParameter(static_cast<uint32_t>(mMacro)).mDisplayName = "Macro One";
        mStem1 = Id(Add("Stem1", MappingFlags::kIsMappingParam));
        mStem2 = Id(Add("Stem2", MappingFlags::kIsMappingParam));
        mName = Id(Add("MacroName1", MappingFlags::kMacroNameParam));
        mKnob = Id(Add("Knob", MappingFlags::kMappable, "Other1", 1));
        mOther1 = Id(Add("Other1", MappingFlags::kIsMappingParam));
        mKnob2 = Id(Add("Knob2", MappingFlags::kMappable, "Other2", 1));
        mOther2 = Id(Add("Other2", MappingFlags::kIsMappingParam));
        mFarKnob = Id(Add("FarKnob", MappingFlags::kMappable, "Far1", 1));
        mFar1 = Id(Add("Far1", MappingFlags::kIsMappingParam));
        mCutoff = Id(Add("Cutoff", 0));
        mLevel = Id(Add("Level", 0));
    }
    void Build()
    {
        ASSERT_TRUE(mManager.Init(nullptr, static_cast<int32_t>(kFixtureInstrument)));
        ASSERT_TRUE(mManager.InitializeSlot(0, static_cast<int32_t>(kFixtureInstrument)));
        mManager.ExchangeSlot(0);
        ASSERT_EQ(mManager.GetSlot(0).mMacroNameParamIds, (std::vector<int32_t>{mName}));
    }
    void SetName(const std::string& name)
    {
        mManager.mValues[static_cast<uint32_t>(mName)] = ParamValue::FromData(name.data(), name.size());
    }
    // Stores a destination as the controller would: the model follows its parameter.
    void Map(int32_t modelParam, int32_t destination)
    {
        mManager.mStored[modelParam] = destination;
        mManager.ParamChangedNotification(static_cast<uint32_t>(modelParam),
                                          ParamValue::FromData(&destination, sizeof(destination)), 2);
    }
    static int32_t Id(uint32_t id) { return static_cast<int32_t>(id); }

    StoredMappingMgr mManager;
    int32_t mMacro = -1, mStem1 = -1, mStem2 = -1, mName = -1, mKnob = -1, mOther1 = -1, mKnob2 = -1, mOther2 = -1,
            mFarKnob = -1, mFar1 = -1, mCutoff = -1, mLevel = -1;
};

TEST_F(MappingLabels, SelectorsShowTheirMappingIndexOnly)
{
    Build();
    RecordingMappingSelector knob(-1, true), otherIndex(1, false), macro(-1, false), macroIndex0(0, true);
    mManager.RecordParamSelector(mKnob, &knob);
    mManager.RecordParamSelector(mKnob, &otherIndex);
    mManager.RecordParamSelector(mKnob, &otherIndex); // once only
    mManager.RecordParamSelector(mMacro, &macro);
    mManager.RecordParamSelector(mMacro, &macroIndex0);

    mManager.RefreshMappingDisplay(mKnob, mCutoff, -1);
    EXPECT_EQ(knob.mText, "P0 Cutoff");
    EXPECT_TRUE(knob.mHasMapping);
    EXPECT_EQ(knob.mOverlays, (std::vector<bool>{true}));
    EXPECT_EQ(knob.mRepaints, 1) << "a prefixed label repaints the whole selector";
    EXPECT_EQ(otherIndex.mText, "untouched") << "another mapping index keeps its text, flag and overlay";
    EXPECT_FALSE(otherIndex.mHasMapping);
    EXPECT_TRUE(otherIndex.mOverlays.empty());
    EXPECT_TRUE(otherIndex.mMacroSignals.empty()) << "Cutoff is no macro";

    // Unmapped: no bare prefix, the overlay goes off.
    mManager.RefreshMappingDisplay(mKnob, -1, -1);
    EXPECT_EQ(knob.mText, "");
    EXPECT_FALSE(knob.mHasMapping);
    EXPECT_EQ(knob.mOverlays, (std::vector<bool>{true, false}));

    // A macro's own selector shows its display name while it has no name, and whether it drives anything.
    mManager.mStored[mStem2] = mLevel;
    mManager.RefreshMappingDisplay(mMacro, -1, -1);
    EXPECT_EQ(macro.mText, "Macro One");
    EXPECT_EQ(macro.mMacroSignals, (std::vector<bool>{true}));
    EXPECT_EQ(macroIndex0.mText, "untouched");
    EXPECT_EQ(macroIndex0.mMacroSignals, (std::vector<bool>{true}));
    mManager.mStored[mStem1] = mCutoff;
    mManager.RefreshMappingDisplay(mMacro, mCutoff, 0);
    EXPECT_EQ(macroIndex0.mText, "S0 Cutoff");
    EXPECT_EQ(macro.mText, "Macro One");

    // A control mapped to the macro is told whether the macro drives anything.
    mManager.mStored = {{mOther1, mMacro}};
    mManager.RefreshMappingDisplay(mKnob, mMacro, -1);
    EXPECT_EQ(knob.mText, "P0 Macro1");
    EXPECT_EQ(knob.mMacroSignals, (std::vector<bool>{false}));

    // Forgotten selectors and unknown ids are left alone.
    mManager.ForgetParamSelector(&knob);
    mManager.RefreshMappingDisplay(mKnob, mCutoff, -1);
    EXPECT_EQ(knob.mText, "P0 Macro1");
    mManager.RefreshMappingDisplay(-1, mCutoff, -1);
    mManager.RefreshMappingDisplay(mCutoff, mLevel, -1);
    ParamsLogRecorder log({"internal"});
    mManager.RefreshMappingDisplay(mKnob2, 5 * 1000000, -1);
    EXPECT_EQ(log.CountContaining("out of range slot id 5"), 1u);

    // Clearing the slot blanks every selector's label.
    mManager.ClearSlotMappings(0, false);
    EXPECT_EQ(macro.mText, "");
    EXPECT_EQ(macroIndex0.mText, "");
    EXPECT_EQ(otherIndex.mText, "");
    EXPECT_EQ(otherIndex.mRepaints, 1);
}

TEST_F(MappingLabels, MacroNamesFollowTheirParameterOutsideTheGuiBuild)
{
    Build();
    RecordingMappingSelector macro(-1, false), knob(-1, true), upstream(-1, false);
    mManager.RecordParamSelector(mMacro, &macro);
    mManager.RecordParamSelector(mKnob, &knob);
    mManager.RecordParamSelector(mKnob2, &upstream);
    // Knob drives the macro, Knob2 drives Knob.
    Map(mOther1, mMacro);
    Map(mOther2, mKnob);

    SetName("Bright");
    mManager.OnMacroNameParamChanged(mName);
    EXPECT_EQ(mManager.GetSlot(0).mMacroNames, (std::vector<std::string>{"Bright"}));
    EXPECT_TRUE(mManager.IsMappingModified());
    EXPECT_EQ(macro.mText, "Bright");
    EXPECT_EQ(knob.mText, "P0 Bright");
    EXPECT_EQ(upstream.mText, "Bright") << "the control driving the macro's control names the macro too";

    // A name ends at its first NUL; an empty name falls back to the display name.
    const char padded[] = {'D', 'a', 'r', 'k', '\0', 'x', 'y'};
    mManager.mValues[static_cast<uint32_t>(mName)] = ParamValue::FromData(padded, sizeof(padded));
    mManager.OnMacroNameParamChanged(mName);
    EXPECT_EQ(macro.mText, "Dark");
    SetName("");
    mManager.OnMacroNameParamChanged(mName);
    EXPECT_EQ(mManager.GetSlot(0).mMacroNames.front(), "");
    EXPECT_EQ(macro.mText, "Macro One");

    // During the GUI build nothing is taken; its end reads every name again.
    mManager.SetGuiOpen(true);
    mManager.SetMappingModified(false);
    SetName("Wide");
    mManager.OnMacroNameParamChanged(mName);
    EXPECT_EQ(mManager.GetSlot(0).mMacroNames.front(), "");
    EXPECT_FALSE(mManager.IsMappingModified());
    EXPECT_EQ(macro.mText, "Macro One");
    mManager.SetGuiOpen(false);
    EXPECT_EQ(mManager.GetSlot(0).mMacroNames.front(), "Wide");
    EXPECT_TRUE(mManager.IsMappingModified());
    EXPECT_EQ(macro.mText, "Wide");
    EXPECT_EQ(knob.mText, "P0 Wide");

    // Only name parameters of the slot's list count.
    mManager.SetMappingModified(false);
    mManager.OnMacroNameParamChanged(mCutoff);
    mManager.OnMacroNameParamChanged(-1);
    EXPECT_FALSE(mManager.IsMappingModified());
}

TEST_F(MappingLabels, MappedDestinationsAreListedModelByModel)
{
    const int32_t first = Id(Add("__HW_Mapped__0", MappingFlags::kIsMappingParam));
    for (int i = 1; i < 6; ++i)
        Add("__HW_Mapped__" + std::to_string(i), MappingFlags::kIsMappingParam);
    Add("__Mapped__0", MappingFlags::kIsMappingParam);
    Build();
    MappedParameterModel& hardware = mManager.GetSlot(0).mModels.at("__HW_Mapped__");
    ASSERT_EQ(hardware.mModelParamIds.size(), 6u);
    hardware.mSourceIds = {mKnob, mKnob, mKnob, mKnob2, -1, mKnob};
    mManager.mStored = {{mOther1, mCutoff}, {mOther2, mKnob}, {mStem2, mLevel}, {mFar1, mCutoff}, {first, 3}};

    const int32_t farCutoff = mCutoff + 1000000;
    const std::vector<MappedDestinationEntry> expected = {
        {mFarKnob, farCutoff, -1, 0}, // stored relative to slot 1, shown as the id it names
        {mKnob, mCutoff, -1, 0},
        {mKnob2, mKnob, -1, 1},
        {mMacro, -1, -1, 0},
        {mMacro, mLevel, -1, 1},
        {mKnob, mCutoff, -1, 0},
        {mKnob, mCutoff, -1, 1},
        {mKnob, mCutoff, -1, 2},
        {mKnob2, mKnob, mCutoff, 0},
        {-1, -1, -1, 0},
        {mKnob, mCutoff, -1, 0},
    };
    EXPECT_EQ(mManager.CollectMappedDestinations(), expected);
}

} // namespace
