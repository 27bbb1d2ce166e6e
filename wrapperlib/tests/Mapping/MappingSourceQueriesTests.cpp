// The mapping questions asked from a source and the destination menus, over
// tables built from a fixture instrument's descriptors.
#include "MappingTablesFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace MappingTablesTesting;

// Src, a source of two mapping indices (Stem1, Stem2) with an amount and envelope for the first; Knob, a
// direct source (Other1); Cutoff with three items and a plain Level as destinations.
class MappingSourceQueries : public MappingSlotTables {
protected:
    // Adds descriptors and builds no tables, so that a test can still add parameters or write a
    // preference file before it calls Build. Ids follow the order of these calls, from 0 for
    // "Macro Edited" to 9 for Level.
    void SetUp() override
    {
        Add("Macro Edited", 0, {}, 1, {}, 1);
        mSource = static_cast<int32_t>(Add("Src", MappingFlags::kMappable, "Stem1", 2));
        mStem1 = static_cast<int32_t>(Add("Stem1", MappingFlags::kIsMappingParam));
        mStem2 = static_cast<int32_t>(Add("Stem2", MappingFlags::kIsMappingParam));
        mAmount = static_cast<int32_t>(Add("SrcAmount", MappingFlags::kMappingAmount, {}, 1, "Src"));
        mEnvelope = static_cast<int32_t>(Add("SrcEnvLast", MappingFlags::kMappingAmountEnvelope, {}, 1, "Src"));
        mKnob = static_cast<int32_t>(Add("Knob", MappingFlags::kMappable, "Other1", 1));
        mOther1 = static_cast<int32_t>(Add("Other1", MappingFlags::kIsMappingParam));
        mCutoff = static_cast<int32_t>(Add("Cutoff", 0, {}, 1, {}, 3));
        mLevel = static_cast<int32_t>(Add("Level", 0));
    }
    // Must run after the last descriptor or file a test adds, and before it calls GetSlot. It
    // returns void because the ASSERT macros require that.
    void Build()
    {
        ASSERT_TRUE(mManager.Init(nullptr, static_cast<int32_t>(kFixtureInstrument)));
        ASSERT_TRUE(mManager.InitializeSlot(0, static_cast<int32_t>(kFixtureInstrument)));
        mManager.ExchangeSlot(0);
    }

    // Hides the manager of the base fixture, so Build and the tests here share this one, whose
    // mStored they can set.
    StoredMappingMgr mManager;
    int32_t mSource = -1, mStem1 = -1, mStem2 = -1, mAmount = -1, mEnvelope = -1, mKnob = -1, mOther1 = -1, mCutoff = -1,
            mLevel = -1;
};

TEST_F(MappingSourceQueries, TheMappingsASourceDrivesAreAppendedWithTheirAmounts)
{
    Build();
    mManager.mStored = {{mStem1, mCutoff}, {mStem2, mLevel}};
    SourceMappingList list;
    // An entry that is already there, with destination 77 and amount 78. It must survive the call,
    // because new mappings are appended.
    ASSERT_TRUE(list.Add({77, 78}));
    mManager.OnSourceParamChanged(static_cast<uint32_t>(mSource), list);
    ASSERT_EQ(list.Size(), 3u) << "filled after what the list held";
    EXPECT_EQ(list[0].mDestinationId, 77);
    EXPECT_EQ(list[1].mDestinationId, mCutoff);
    EXPECT_EQ(list[1].mAmountParamId, mAmount);
    EXPECT_EQ(list[2].mDestinationId, mLevel);
    EXPECT_EQ(list[2].mAmountParamId, -1) << "the second index has no amount: a direct mapping";

    // An unmapped index drives nothing; neither do a destination nor an internal id.
    mManager.mStored[mStem1] = -1;
    const struct {
        uint32_t id;
        std::size_t expected;
    } cases[] = {{static_cast<uint32_t>(mSource), 1}, {static_cast<uint32_t>(mCutoff), 0}, {0x80000001u, 0}};
    for (const auto& c : cases) {
        SourceMappingList driven;
        mManager.OnSourceParamChanged(c.id, driven);
        EXPECT_EQ(driven.Size(), c.expected) << c.id;
    }

    // The list holds 36 mappings and refuses a 37th.
    SourceMappingList full;
    for (std::size_t i = 0; i < SourceMappingList::kCapacity; ++i)
        ASSERT_TRUE(full.Add({static_cast<int32_t>(i), -1}));
    EXPECT_FALSE(full.Add({99, -1}));
    ParamsLogRecorder log({"parameters"});
    // Src has one mapping left, so one entry is refused and one line is logged. The full list
    // stays as it was.
    mManager.OnSourceParamChanged(static_cast<uint32_t>(mSource), full);
    EXPECT_EQ(full.Size(), SourceMappingList::kCapacity);
    EXPECT_EQ(log.CountContaining("More than 36 mappings driven by parameter"), 1u);
}

TEST_F(MappingSourceQueries, AMappingEntryNamesItsModelParameterAmountAndPosition)
{
    Build();
    const MappedParameterModel& stem = mManager.GetSlot(0).mModels.at("Stem");
    int32_t modelParam = -1;
    DestinationMapping mapping;
    MappingModelPosition position;
    // Index 0 of Src is Stem1. The call fills the three outputs together: the model parameter, the
    // mapping with its amount and envelope, and the place in the model.
    ASSERT_TRUE(mManager.GetMappingEntryOfSource(static_cast<uint32_t>(mSource), 0, modelParam, mapping, position));
    EXPECT_EQ(modelParam, mStem1);
    EXPECT_EQ(mapping.mSourceId, mSource);
    EXPECT_EQ(mapping.mAmountParamId, mAmount);
    EXPECT_EQ(mapping.mBaseValueParamId, -1) << "the model has no base values";
    EXPECT_EQ(mapping.mEnvelope.mLastActivePointIndexParamId, mEnvelope);
    // Compares addresses: the position points at the live model itself, not at a copy, so it is
    // tied to the lifetime of that model.
    EXPECT_EQ(position.mModel, &stem);
    EXPECT_EQ(position.mIndex, 0u);

    // Index 1 is still within the two that Src covers. Its amount and envelope are -1 because just
    // one of each was declared, and it belongs to Stem1.
    ASSERT_TRUE(mManager.GetMappingEntryOfSource(static_cast<uint32_t>(mSource), 1, modelParam, mapping, position));
    EXPECT_EQ(modelParam, mStem2);
    EXPECT_EQ(mapping.mAmountParamId, -1);
    EXPECT_EQ(mapping.mEnvelope.mLastActivePointIndexParamId, -1);
    EXPECT_EQ(position.mIndex, 1u);

    EXPECT_FALSE(mManager.GetMappingEntryOfSource(static_cast<uint32_t>(mSource), 2, modelParam, mapping, position))
        << "beyond nb_mapping";
    EXPECT_FALSE(mManager.GetMappingEntryOfSource(static_cast<uint32_t>(mCutoff), 0, modelParam, mapping, position))
        << "not a source";
}

TEST_F(MappingSourceQueries, MacroDestinationsWithItemsSourcesAndMappedState)
{
    Build();
    MappingSlotData& slot0 = mManager.GetSlot(0);
    // Sets the macros by hand on the live record: macro 0 is Src with two indices, macro 1 is Knob
    // with one.
    slot0.mMacroParamIds = {mSource, mKnob};
    const struct {
        const char* what;
        int32_t stored;
        int32_t macro;
        bool expected;
    } cases[] = {
        {"a direct macro on a destination of three items", 0, 1, true},
        {"a direct macro on a plain destination", 1, 1, false},
        {"an unmapped direct macro", -1, 1, false},
        {"a macro of several indices has no single destination", 0, 0, false},
        {"no macro edited", 0, -1, false},
        {"beyond the macros", 0, 2, false},
    };
    for (const auto& c : cases) {
        // The stored number of a case picks the destination of Knob: 0 is Cutoff, 1 is Level and
        // -1 is none. Stem1 stays mapped to Cutoff throughout, so macro 0 fails for having several
        // indices and not for being unmapped.
        mManager.mStored = {{mOther1, c.stored == -1 ? -1 : (c.stored == 0 ? mCutoff : mLevel)},
                            {mStem1, mCutoff}};
        EXPECT_EQ(mManager.MappedDestinationHasItems(c.macro), c.expected) << c.what;
    }
    EXPECT_EQ(mManager.GetMacroParamId(1), static_cast<uint32_t>(mKnob));
    EXPECT_EQ(mManager.GetMacroParamId(2), 0xFFFFFFFFu);

    // The 99 must be gone afterwards: this call replaces the contents of the set, whereas
    // OnSourceParamChanged appends to its list.
    std::set<int32_t> sources{99};
    mManager.CollectAllSourceIds(sources);
    EXPECT_EQ(sources, (std::set<int32_t>{mSource, mKnob}));

    // Mapped while any of the entry's model parameters holds a destination.
    const MappableInfo& entry = slot0.mMappables.at(mSource);
    std::vector<bool> signalled;
    const auto signal = [&](bool mapped) { signalled.push_back(mapped); };
    // Stem1 is left unmapped on purpose. Stem2 alone is enough for the entry to count as mapped.
    mManager.mStored = {{mStem2, mLevel}};
    mManager.NotifyMappedState(entry, signal);
    mManager.mStored.clear();
    mManager.NotifyMappedState(entry, signal);
    // A copy, so the live table keeps its entry. No model belongs to Nowhere1, so the callback is
    // not called at all and the list of signals stays at two.
    MappableInfo lost = entry;
    lost.mMappingParam = "Nowhere1";
    mManager.NotifyMappedState(lost, signal);
    EXPECT_EQ(signalled, (std::vector<bool>{true, false}));
}

TEST_F(MappingSourceQueries, AHardwareControlLeadsTwoHopsThroughTheHardwareModels)
{
    const auto hardwareModel = static_cast<int32_t>(Add("__HW_Mapped__0", MappingFlags::kIsMappingParam));
    Build();
    MappingSlotData& slot0 = mManager.GetSlot(0);
    slot0.mMacroParamIds = {mSource};
    MappedParameterModel& hardware = slot0.mModels.at("__HW_Mapped__");
    ASSERT_EQ(hardware.mModelParamIds, (std::vector<int32_t>{hardwareModel}));
    // No descriptor names the hardware index as its mapping parameter, so its source is set by
    // hand.
    hardware.mSourceIds = {mKnob};
    // Control 0 (Src) is held by the hardware model, whose source Knob leads to Src, and Src on.
    mManager.mStored = {{hardwareModel, mSource}, {mOther1, mSource}, {mStem1, mCutoff}};
    EXPECT_EQ(mManager.GetHardwareMappedDestination(0), -1) << "Src has no single destination";

    // With a count of 1 Src has a single destination, and the whole path resolves: control 0 is
    // Src, the hardware index holding Src has Knob as source, Knob leads to Src, and Src leads
    // through Stem1 to Cutoff.
    slot0.mMappables.at(mSource).mNbMapping = 1;
    EXPECT_EQ(mManager.GetHardwareMappedDestination(0), mCutoff);
    mManager.mStored[mStem1] = -1;
    EXPECT_EQ(mManager.GetHardwareMappedDestination(0), -1) << "the second hop finds nothing";
    mManager.mStored[mStem1] = mCutoff;
    mManager.mStored[hardwareModel] = mLevel;
    EXPECT_EQ(mManager.GetHardwareMappedDestination(0), -1) << "no hardware mapping holds the control";
    // There is one macro parameter, so control 1 is out of range, as is -1. Both give -1.
    EXPECT_EQ(mManager.GetHardwareMappedDestination(1), -1);
    EXPECT_EQ(mManager.GetHardwareMappedDestination(-1), -1);
}

TEST_F(MappingSourceQueries, TheDestinationMenusListSelectableResolvedDestinations)
{
    mFolder.WriteFile("mapping.pref.xml", R"(<rootnode>
        <param name="Stem" dest_slot="any" prefix_slot0="S0 ">
            <dest name="Cutoff"/><dest name="Level" selectable="0"/><dest name="-"/><dest name="Missing"/>
            <dest name="Knob"/><dest name="Macro1"/></param>
        <param name="Other" dest_slot="current"><dest name="Level"/></param></rootnode>)");
    // The slot is set on the descriptor before Build, and it is the 2 shown for Knob in the
    // expected lists.
    Descriptors().GetDescriptorForOndrelMandatoryParameter(static_cast<uint32_t>(mKnob)).mMappedSlot = 2;
    Add("Macro1", MappingFlags::kMappable, "Macro1_Mapped", 2);
    Build();
    // The file marks Level as not selectable, but as an extra name it is listed after all, behind
    // the entries from the file.
    mManager.GetSlot(0).mModels["Stem"].mExtraDestinationNames = {"Level"};
    // Each row gives the slot, the shown name and the parameter name. Missing has no descriptor
    // and is left out, and so are "-" and Macro1. Knob is an unmapped direct source without a
    // name, so just the prefix is shown for it.
    const std::vector<SelectableDestination> expected = {
        {0, "S0 Cutoff", "Cutoff"}, {2, "S0 ", "Knob"}, {0, "S0 Level", "Level"}};
    EXPECT_EQ(mManager.GetSelectableDestinations("Src", true), expected);
    const std::vector<SelectableDestination> plain = {{0, "Cutoff", "Cutoff"}, {2, "", "Knob"}, {0, "Level", "Level"}};
    EXPECT_EQ(mManager.GetSelectableDestinations("Src", false), plain)
        << "an unmapped direct source is shown without a name";
    EXPECT_TRUE(mManager.GetSelectableDestinations("Cutoff", true).empty()) << "not mappable";
    EXPECT_TRUE(mManager.GetSelectableDestinations("Nowhere", true).empty());
}

TEST_F(MappingSourceQueries, TheDumpFollowsTheMappedChain)
{
    Build();
    mManager.mStored = {{mOther1, mSource}};
    // Starts and ends a capture within each call, so every returned text holds the output of one
    // dump.
    const auto dump = [this](int32_t id) {
        ::testing::internal::CaptureStdout();
        mManager.DumpParamMapping(static_cast<uint32_t>(id));
        return ::testing::internal::GetCapturedStdout();
    };
    // Knob leads to Src, which is mappable, so the dump goes one step further and prints NONE
    // because Src leads nowhere.
    EXPECT_EQ(dump(mKnob), "ParamName: Knob mappable : 1\nMapped: Src\nMapped - NbMapping: 2\n"
                           "Mapped - Mappable:1\nMappedMapped: NONE\n");
    mManager.mStored[mOther1] = mLevel;
    // Level is not mappable, so the dump stops there and has no MappedMapped line. For Cutoff,
    // itself not mappable, it ends after the first line.
    EXPECT_EQ(dump(mKnob), "ParamName: Knob mappable : 1\nMapped: Level\nMapped - NbMapping: 1\nMapped - Mappable:0\n");
    EXPECT_EQ(dump(mCutoff), "ParamName: Cutoff mappable : 0\n");
}

} // namespace
