/*
 * Checks how the mapping manager turns parameter descriptors and a preference file into tables for
 * each slot, and how it answers from them. Descriptors are added first; Init then fills pending
 * records with macros and mappables, InitializeSlot builds a slot's models there, and ExchangeSlot
 * makes the result the live record that GetSlot returns. Ids count up from 0 in the order
 * descriptors are added, ids of slots 1 and 2 carry an offset of 1000000 or 2000000, and -1 means
 * none. Tests that need stored destinations use StoredMappingMgr and fill its mStored directly.
 */
#include "MappingTablesFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

namespace {

using namespace MappingTablesTesting;
using ::testing::HasSubstr;

TEST_F(MappingSlotTables, InitReadsMacrosOnceAndChecksTheirCount)
{
    // The 3 is the count that "Macro Edited" declares, one short of the four macros added. With
    // true, name parameters are added too, so the macros take ids 1 to 4 and their names 5 to 8.
    // The mismatch has to be logged, yet Init must still succeed.
    AddMacros(3, true);
    ParamsLogRecorder log({"parameters"});
    ASSERT_TRUE(mManager.Init(nullptr, static_cast<int32_t>(kFixtureInstrument)));
    EXPECT_EQ(log.CountContaining("The parameter Macro Edited has 3 macros, but there are actually 4 macro "
                                  "parameters defined in the XML.\n[LOG] ## (A macro is a param with mappable=\"1\" "
                                  "and nb_mapping=\"X\", X > 1)"),
              1u);
    // Init writes to the pending record, so its result can be read here before InitializeSlot or
    // ExchangeSlot has run.
    const MappingSlotData& slot0 = mManager.GetPendingSlot(0);
    EXPECT_EQ(slot0.mMacroParamIds, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(slot0.mMacroNameParamIds, (std::vector<int32_t>{5, 6, 7, 8}));
    EXPECT_EQ(slot0.mMacroNames.size(), 4u);
    // The four "MacroN_Mapped" families follow the file's.
    EXPECT_EQ(mManager.GetFamilies().size(), 6u);
    EXPECT_EQ(slot0.mMappables.size(), 4u);

    // A second Init with a preset manager set changes nothing.
    ParamMappingMgr manager;
    // The check needs a non-null pointer, and the cast address of the manager supplies one. No
    // preset manager lies behind it, so the test holds as long as Init does not call through it.
    auto* presetManager = reinterpret_cast<Ondrel::IPresetManager*>(&manager);
    ASSERT_TRUE(manager.Init(presetManager, static_cast<int32_t>(kFixtureInstrument)));
    const std::size_t families = manager.GetFamilies().size();
    // Asks for instrument 9 and still gets true. The unchanged family count and instrument id show
    // that the call returned without rebuilding anything.
    EXPECT_TRUE(manager.Init(presetManager, 9));
    EXPECT_EQ(manager.GetFamilies().size(), families);
    EXPECT_EQ(manager.GetPendingSlot(0).mInstrumentId, static_cast<int32_t>(kFixtureInstrument));
}

TEST_F(MappingSlotTables, MacrosWithoutNameParametersGetNoName)
{
    AddMacros(4, false);
    ParamsLogRecorder log({"parameters"});
    MappingSlotData record;
    // Called directly on a local record, without Init. The record is for slot 1, so macro id 1 is
    // listed as 1000001.
    EXPECT_TRUE(mManager.InitMacroParameters(record, 1, static_cast<int32_t>(kFixtureInstrument), 4));
    EXPECT_EQ(record.mMacroParamIds, (std::vector<int32_t>{1000001, 1000002, 1000003, 1000004}));
    // The name list keeps the length of the macro list, with -1 where a macro has no name
    // parameter, so one index fits both lists.
    EXPECT_EQ(record.mMacroNameParamIds, (std::vector<int32_t>(4, -1)));
    EXPECT_EQ(log.CountContaining("macro parameters"), 0u);
}

TEST_F(MappingSlotTables, ModelParametersFindTheirSource)
{
    Add("Macro Edited", 0, {}, 1, {}, 0);
    // Src covers four consecutive indices starting at Stem1, so Stem1 to Stem4 get it as their
    // source and Stem5 stays without one.
    const uint32_t source = Add("Src", MappingFlags::kMappable, "Stem1", 4);
    // The trailing digit is taken off to find the family, so Nowhere2 is reported as Nowhere. The
    // missing family is logged and does not stop Init.
    Add("Lost", MappingFlags::kMappable, "Nowhere2", 1);
    for (int n = 1; n <= 5; ++n)
        Add("Stem" + std::to_string(n), MappingFlags::kIsMappingParam);
    Add("Other1", MappingFlags::kIsMappingParam);
    // The amount, envelope and maximum name Src, not an index of Stem. They reach the Stem model
    // because Src is the source of its first index.
    Add("SrcAmount", MappingFlags::kMappingAmount, {}, 1, "Src");
    Add("SrcEnvLast", MappingFlags::kMappingAmountEnvelope, {}, 1, "Src", 2);
    // These four points belong to one envelope and are counted below as two X and two Y.
    for (int n = 0; n < 4; ++n)
        Add("SrcEnvPoint" + std::to_string(n), MappingFlags::kMappingAmountEnvelope, {}, 1, "Src");
    Add("SrcMax", MappingFlags::kMappingMaximum, {}, 1, "Src");

    ParamsLogRecorder log({"parameters", "timing"}, CLog::kDebug);
    ASSERT_TRUE(mManager.Init(nullptr, static_cast<int32_t>(kFixtureInstrument)));
    EXPECT_EQ(log.CountContaining("Couldn't find parameter Nowhere in the list of mapped parameters for instrument "
                                  + Ondrel::InstrumentCatalogue::GetFullName(kFixtureInstrument, true) + "."),
              1u);
    ASSERT_TRUE(mManager.InitializeSlot(0, static_cast<int32_t>(kFixtureInstrument)));
    EXPECT_GE(log.CountContaining("ParamMappingMgr::InitializeSlot"), 1u);
    // InitializeSlot has built the models in the pending record. Without this exchange GetSlot
    // would not show them.
    mManager.ExchangeSlot(0);

    const MappingSlotData& slot0 = mManager.GetSlot(0);
    const MappedParameterModel& stem = slot0.mModels.at("Stem");
    const auto s = static_cast<int32_t>(source);
    EXPECT_EQ(stem.mSourceIds, (std::vector<int32_t>{s, s, s, s, -1}));
    EXPECT_EQ(stem.mType, kMappingTypeDest);
    EXPECT_EQ(stem.mDestinationIds, (std::vector<int32_t>(5, -1)));
    // One amount was declared, but the list is extended to the five indices of the model so that
    // it can be read with the same index as mSourceIds. The envelopes are extended likewise, while
    // the list of maxima keeps its single entry.
    ASSERT_EQ(stem.mAmountParamIds.size(), 5u);
    EXPECT_NE(stem.mAmountParamIds[0], -1);
    ASSERT_EQ(stem.mEnvelopes.size(), 5u);
    EXPECT_NE(stem.mEnvelopes[0].mLastActivePointIndexParamId, -1);
    EXPECT_EQ(stem.mEnvelopes[0].mPointXCount, 2u);
    EXPECT_EQ(stem.mEnvelopes[0].mPointYCount, 2u);
    EXPECT_EQ(stem.mMaxValueParamIds.size(), 1u);
    EXPECT_EQ(slot0.mModels.at("Other").mSourceIds, (std::vector<int32_t>{-1}));
    // Five Stem indices and Other1 make six references, so an index needs no source to be
    // referenced.
    EXPECT_EQ(slot0.mModelParamRefs.size(), 6u);
    // Src has id 1, so this looks up id 7, which is Stem5, the index without a source.
    EXPECT_EQ(slot0.mModelParamRefs.at(static_cast<int32_t>(source) + 6).mDestSlot, 0);
    EXPECT_EQ(slot0.mInstrumentId, static_cast<int32_t>(kFixtureInstrument));
}

TEST_F(MappingSlotTables, SlotBuildingFailuresAndEdges)
{
    Add("Src", MappingFlags::kMappable, "Stem1", 4);
    Add("Stem1", MappingFlags::kIsMappingParam);
    Add("Stem2", MappingFlags::kIsMappingParam);
    Add("SrcAmount1", MappingFlags::kMappingAmount, {}, 1, "Src");
    Add("SrcAmount2", MappingFlags::kMappingAmount, {}, 1, "Src");
    // Src now has two amounts and one envelope. The counts are compared as declared, 2 against 1,
    // and the build throws. One amount with one envelope passes even for a model of five indices,
    // as the test above shows.
    Add("SrcEnvLast", MappingFlags::kMappingAmountEnvelope, {}, 1, "Src", 1);
    ASSERT_TRUE(mManager.Init(nullptr, static_cast<int32_t>(kFixtureInstrument)));
    try {
        mManager.InitializeSlot(0, static_cast<int32_t>(kFixtureInstrument));
        ADD_FAILURE() << "no throw";
    } catch (const std::exception& error) {
        EXPECT_THAT(error.what(), HasSubstr("Inconsistency between macro amount and envelopes size"));
    }

    // Added after Init and still seen, because InitializeSlot reads the descriptors itself. The
    // amount mismatch is still in place, so the new message also shows that the family lookup
    // comes before that check.
    Add("Unknown3", MappingFlags::kIsMappingParam);
    try {
        mManager.InitializeSlot(0, static_cast<int32_t>(kFixtureInstrument));
        ADD_FAILURE() << "no throw";
    } catch (const std::exception& error) {
        EXPECT_THAT(error.what(), HasSubstr("Can't find mapping family Unknown"));
    }

    // An emptied slot other than 0 only loses its staging models.
    mManager.GetPendingSlot(2).mModels["x"];
    EXPECT_TRUE(mManager.InitializeSlot(2, 0));
    EXPECT_TRUE(mManager.GetPendingSlot(2).mModels.empty());
    EXPECT_EQ(mManager.GetPendingSlot(2).mInstrumentId, 0);
    // Slots run from 0 to 2. A slot beyond them is refused with false, not with an exception.
    EXPECT_FALSE(mManager.InitializeSlot(3, 5));
    // Slot 0 without an instrument is this product's own (no descriptors in this process).
    EXPECT_TRUE(mManager.InitializeSlot(0, 0));
    EXPECT_EQ(mManager.GetPendingSlot(0).mInstrumentId, 5);
}

TEST_F(MappingSlotTables, PagesOfFamilyTypes)
{
    EXPECT_EQ(mManager.GetCurrentMappingPage(kMappingTypeDest), 0u);
    EXPECT_EQ(mManager.GetCurrentMappingPage(kMappingTypeSlot), 0u);
    ParamsLogRecorder log({"parameters"});
    try {
        // An unknown type is both logged and thrown. The number follows the last word of the
        // message without a space, and the comparison is exact.
        mManager.GetCurrentMappingPage(3);
        ADD_FAILURE() << "no throw";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "unknown param mapping type3");
    }
    EXPECT_EQ(log.CountContaining("GetCurrentMappingPage"), 1u);
}

TEST_F(MappingSlotTables, ClearingASlotKeepsItsMappables)
{
    Add("Src", MappingFlags::kMappable, "Stem1", 4);
    Add("Stem1", MappingFlags::kIsMappingParam);
    ASSERT_TRUE(mManager.Init(nullptr, static_cast<int32_t>(kFixtureInstrument)));
    ASSERT_TRUE(mManager.InitializeSlot(0, static_cast<int32_t>(kFixtureInstrument)));
    mManager.ExchangeSlot(0);
    // Clearing acts on the live record, so it must come after the exchange. Models and the
    // references to their parameters are dropped together.
    EXPECT_TRUE(mManager.ClearSlotMappings(0, false));
    // The mappables were built into the staging record by Init and went live with the exchange.
    const MappingSlotData& slot0 = mManager.GetSlot(0);
    EXPECT_TRUE(slot0.mModels.empty());
    EXPECT_TRUE(slot0.mModelParamRefs.empty());
    EXPECT_EQ(slot0.mMappables.size(), 1u);
    EXPECT_EQ(slot0.mMappingWidgets.size(), 1u);
    EXPECT_FALSE(mManager.ClearSlotMappings(3, false));
}

TEST_F(MappingSlotTables, StoringDestinations)
{
    MappedParameterModel model;
    model.mDestinationIds.assign(2, -1);
    // For slot 1 the slot's offset is taken off, so 1000005 is stored as 5, while 5 and -1 pass
    // unchanged. 2000005 carries the offset of slot 2 and is refused for slot 1, which gives an
    // empty optional. With a destination slot of -2 or 0 the id is stored whole.
    const struct {
        int32_t destSlot;
        int32_t destId;
        std::optional<int32_t> stored;
    } cases[] = {
        {-2, 2000005, 2000005}, {1, 1000005, 5}, {0, 2000005, 2000005}, {1, 5, 5}, {1, -1, -1}, {1, 2000005, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destId);
        // Takes the flag left by the previous case, so that the check below speaks for this call
        // alone.
        mManager.TakeMappingsChanged();
        model.mDestinationIds[1] = 77;
        ParamsLogRecorder log({"parameters"});
        // The 3 is the id of the model parameter, not a slot, and the final 1 is its position in
        // the model.
        EXPECT_EQ(mManager.SetMappingDestination(3, c.destSlot, c.destId, model, 1), c.stored);
        // The flag is expected for the refused id too, so it does not tell whether a destination
        // was stored.
        EXPECT_TRUE(mManager.HasMappingsChanged());
        // The model keeps the id as it was passed, 1000005, even where the call returns the
        // shortened 5. A refused id leaves the 77 in place.
        EXPECT_EQ(model.mDestinationIds[1], c.stored ? c.destId : 77);
        EXPECT_EQ(log.CountContaining("Can't set mapping: paramid 2000005 doesn't belong to slot 1"),
                  c.stored ? 0u : 1u);
    }
}

TEST_F(MappingSlotTables, ChoosingDestinationVariants)
{
    Add("Gate", 0);
    Add("Sample", 0);
    const auto variant = [](const std::string& ifParam, const std::string& param) {
        DestinationVariant v;
        v.mIfParam = ifParam;
        v.mParam = param;
        return v;
    };
    MappingDestination dest;
    dest.mName = "Own";
    dest.mCurve.mMin = "0.1";
    DestinationVariant missing = variant("x", "FromMissing");
    missing.mValue = 0.0f;
    // Neither variant is taken: the parameter of the first cannot be found, and the second sets no
    // condition. The result is the destination's own name and curve.
    dest.mVariants = {missing, variant("1", "Always")};
    ParamsLogRecorder log({"parameters"});
    // Init has not been called in this test. Choosing a variant needs descriptors and values, not
    // the slot tables.
    ResolvedDestination resolved = mManager.SelectDestinationVariant(dest, static_cast<int32_t>(kFixtureInstrument), 0);
    EXPECT_EQ(resolved.mName, "Own");
    EXPECT_EQ(resolved.mCurve.mMin, "0.1");
    EXPECT_EQ(log.CountContaining("ParamMappingMgr: Can't find parameter 'x' in slot 0"), 1u);

    // Gate holds 0 (no controller): a greater_than of 0 passes on equality.
    DestinationVariant greater = variant("Gate", "Greater");
    greater.mGreaterThan = 0.0f;
    greater.mCurve.mMax = "0.9";
    DestinationVariant active = variant("Sample", "Active");
    active.mSampleActive = true;
    active.mElseParam = "NoSample";
    // The order matters: the first variant fails its sample test but has an else name, which ends
    // the search. The second would have matched, yet it is not reached.
    dest.mVariants = {active, greater};
    resolved = mManager.SelectDestinationVariant(dest, static_cast<int32_t>(kFixtureInstrument), 0);
    EXPECT_EQ(resolved.mName, "NoSample") << "no sample parameter holding a path";
    dest.mVariants = {greater};
    resolved = mManager.SelectDestinationVariant(dest, static_cast<int32_t>(kFixtureInstrument), 0);
    EXPECT_EQ(resolved.mName, "Greater");
    // A chosen variant brings its own curve along with its name.
    EXPECT_EQ(resolved.mCurve.mMax, "0.9");
    // Gate holds 0, which is below 0.5, and this variant has no else name, so the choice falls
    // back to the destination itself.
    dest.mVariants[0].mGreaterThan = 0.5f;
    EXPECT_EQ(mManager.SelectDestinationVariant(dest, static_cast<int32_t>(kFixtureInstrument), 0).mName, "Own");
}

TEST_F(MappingSlotTables, GeneratingAMacroOutsideTheMacros)
{
    AddMacros(4, false);
    ASSERT_TRUE(mManager.Init(nullptr, static_cast<int32_t>(kFixtureInstrument)));
    ASSERT_TRUE(mManager.InitializeSlot(2, static_cast<int32_t>(kFixtureInstrument)));
    ASSERT_TRUE(mManager.InitializeSlot(0, static_cast<int32_t>(kFixtureInstrument)));
    mManager.ExchangeSlot(0);
    ParamsLogRecorder log({"common"});
    // Macros are numbered from 0 here: of four macros, 3 is the last and 7 lies outside. The
    // refused call must leave both the working and the current slot at 0.
    EXPECT_FALSE(mManager.GenerateMacro(0, 7, true));
    EXPECT_EQ(log.CountContaining("Trying to generate macro at 7"), 1u);
    EXPECT_EQ(mManager.GetWorkingSlot(), 0);
    EXPECT_EQ(mManager.GetCurrentSlot(), 0u);
    EXPECT_TRUE(mManager.GenerateMacro(0, 3, true));
}

TEST_F(MappingSlotTables, QueriesFollowStoredDestinations)
{
    Add("Macro Edited", 0, {}, 1, {}, 1);
    const auto macro = static_cast<int32_t>(Add("Macro1", MappingFlags::kMappable, "Macro1_Mapped", 2));
    const auto first = static_cast<int32_t>(Add("Macro1_Mapped0", MappingFlags::kIsMappingParam));
    const auto second = static_cast<int32_t>(Add("Macro1_Mapped1", MappingFlags::kIsMappingParam));
    const auto knob = static_cast<int32_t>(Add("Knob", MappingFlags::kMappable, "Stem1", 1));
    const auto knobModel = static_cast<int32_t>(Add("Stem1", MappingFlags::kIsMappingParam));
    const auto cutoff = static_cast<int32_t>(Add("Cutoff", 0));
    StoredMappingMgr manager;
    ASSERT_TRUE(manager.Init(nullptr, static_cast<int32_t>(kFixtureInstrument)));
    ASSERT_TRUE(manager.InitializeSlot(0, static_cast<int32_t>(kFixtureInstrument)));
    manager.ExchangeSlot(0);

    // Keys are ids of mapping indices and values are their destinations. Both indices of Macro1
    // lead to Cutoff, and Knob leads to Macro1 through Stem1.
    manager.mStored = {{first, cutoff}, {second, cutoff}, {knobModel, macro}};
    // The source is listed once for each index that holds the destination, so Macro1 appears twice
    // and callers must expect duplicates.
    EXPECT_EQ(manager.GetSourcesOfDestination(static_cast<uint32_t>(cutoff)), (std::vector<int32_t>{macro, macro}));
    int32_t destination = -1;
    EXPECT_FALSE(manager.GetMappedDestinationParamId(static_cast<uint32_t>(macro), destination))
        << "a macro has no single destination";
    EXPECT_TRUE(manager.GetMappedDestinationParamId(static_cast<uint32_t>(knob), destination));
    EXPECT_EQ(destination, macro);
    uint32_t number = 0;
    // The number belongs to the macro that Knob leads to, and it counts from 1.
    EXPECT_TRUE(manager.GetMacroNumberOfParam(static_cast<uint32_t>(knob), number));
    EXPECT_EQ(number, 1u);
    EXPECT_FALSE(manager.GetMacroNumberOfParam(static_cast<uint32_t>(cutoff), number));
    EXPECT_TRUE(manager.MappedDestinationIsMacro(static_cast<uint32_t>(knob)));
    EXPECT_FALSE(manager.MappedDestinationIsEditable(static_cast<uint32_t>(knob))) << "its destination is mappable";

    manager.mStored[knobModel] = cutoff;
    EXPECT_TRUE(manager.MappedDestinationIsEditable(static_cast<uint32_t>(knob)));
    EXPECT_FALSE(manager.MappedDestinationIsMacro(static_cast<uint32_t>(knob)));
    manager.mStored[knobModel] = -1;
    EXPECT_TRUE(manager.MappedDestinationIsEditable(static_cast<uint32_t>(knob))) << "no destination in slot 0";
    // For an unmapped source the answer depends on the current slot: true in slot 0 and false in
    // slot 1.
    manager.MakeSlotCurrent(1);
    EXPECT_FALSE(manager.MappedDestinationIsEditable(static_cast<uint32_t>(knob))) << "no destination in slot 1";
    // Back to slot 0, so that the false below comes from Cutoff not being mappable and not from
    // the slot.
    manager.MakeSlotCurrent(0);
    EXPECT_FALSE(manager.MappedDestinationIsEditable(static_cast<uint32_t>(cutoff))) << "not a mappable parameter";

    // A macro of slot 0 mapped into slot 1 is unmapped by clearing slot 1; its other mapping stays.
    MappedParameterModel& model = manager.GetSlot(0).mModels.at("Macro1_Mapped");
    // With -2 the full id is stored, here 1000006, and its offset is what marks the mapping as
    // leading into slot 1.
    EXPECT_EQ(manager.SetMappingDestination(static_cast<uint32_t>(first), -2, 1000000 + cutoff, model, 0),
              1000000 + cutoff);
    EXPECT_EQ(manager.SetMappingDestination(static_cast<uint32_t>(second), -2, cutoff, model, 1), cutoff);
    EXPECT_TRUE(manager.ClearSlotMappings(1, false));
    EXPECT_EQ(manager.mStored.at(first), -1);
    EXPECT_EQ(manager.mStored.at(second), cutoff);
    EXPECT_EQ(manager.mStored.at(knobModel), -1) << "an unmapped index is left as it is";
    // Clearing slot 1 has to update the stored value and the model of slot 0 together. Otherwise
    // the two would disagree about the first index.
    EXPECT_EQ(model.mDestinationIds, (std::vector<int32_t>{-1, cutoff}));
    EXPECT_EQ(manager.GetSlot(0).mModels.size(), 2u);
    // The reference named model points into the map that this call empties, so it must not be read
    // from here on.
    EXPECT_TRUE(manager.ClearSlotMappings(0, false));
    EXPECT_TRUE(manager.GetSlot(0).mModels.empty());
}

TEST_F(MappingSlotTables, DisplayNamesOfMappedControls)
{
    // The file is written before the manager is set up, because Init reads the families from it.
    // The raw string is split so that the instrument's full name can be inserted.
    mFolder.WriteFile("mapping.pref.xml", R"(<rootnode>
        <param name="Stem" dest_slot="2" prefix_slot2="P2 "><slot id="0"><dest name="A"/></slot></param>
        <param name="Inst" dest_slot="any"><instrument name=")"
                                              + Ondrel::InstrumentCatalogue::GetFullName(kFixtureInstrument, true)
                                              + R"("><dest name="Cutoff"/>
            <names name="Cutoff" display_param_name="CutoffText"/><display param="Reso" display_name="Resonance"/>
        </instrument></param></rootnode>)");
    Add("Knob", MappingFlags::kMappable, "Stem1", 1);
    const auto knobModel = static_cast<int32_t>(Add("Stem1", MappingFlags::kIsMappingParam));
    const auto cutoff = static_cast<uint32_t>(Add("Cutoff", 0));
    const auto cutoffText = static_cast<uint32_t>(Add("CutoffText", 0));
    const auto reso = static_cast<uint32_t>(Add("Reso", 0));
    StoredMappingMgr manager;
    ASSERT_TRUE(manager.Init(nullptr, static_cast<int32_t>(kFixtureInstrument)));
    // Both slots have to be live: Knob and its mapping are in slot 0, and the destination's name
    // is looked up in slot 2.
    for (uint32_t slot : {2u, 0u}) {
        ASSERT_TRUE(manager.InitializeSlot(slot, static_cast<int32_t>(kFixtureInstrument)));
        manager.ExchangeSlot(slot);
    }
    EXPECT_EQ(manager.GetParamDisplayName(0xFFFFFFFFu, true), "");
    EXPECT_EQ(manager.GetParamDisplayName(reso, true), "Resonance");

    // A names row whose text parameter is empty keeps the descriptor's name; a text replaces it.
    manager.mValues[cutoffText] = ParamValue::FromData("", 1);
    EXPECT_EQ(manager.GetParamDisplayName(cutoff, true), "Cutoff");
    manager.mValues[cutoffText] = ParamValue::FromData("Bright", 7);
    EXPECT_EQ(manager.GetParamDisplayName(cutoff, true), "Bright");

    // A direct source of a family driving slot 2 is named after its destination there, behind the
    // family's slot-2 prefix.
    manager.mStored[knobModel] = static_cast<int32_t>(reso);
    // Reso is stored as plain id 4, without an offset, and the slot comes from the family's
    // dest_slot. Its display name Resonance then follows the prefix, which is left out when the
    // second argument is false.
    EXPECT_EQ(manager.GetParamDisplayName(0, true), "P2 Resonance");
    EXPECT_EQ(manager.GetParamDisplayName(0, false), "Resonance");
    manager.mStored[knobModel] = -1;
    EXPECT_EQ(manager.GetParamDisplayName(0, true), "") << "an unmapped direct source has no name";
}

TEST_F(MappingSlotTables, SampleTestsNeedASampleHoldingAPath)
{
    ParameterDescriptor record;
    record.mName = "Sample";
    // This flag is what makes the parameter count as a sample. Plain is given the same bytes
    // without the flag and must fail the test.
    record.mFlags |= ParamFlags::kAudioSampleObject;
    Descriptors().AddParameter(std::move(record), 0);
    Add("Plain", 0);
    StoredMappingMgr manager;
    MappingDestination dest;
    dest.mName = "Own";
    DestinationVariant variant;
    variant.mIfParam = "Sample";
    variant.mParam = "Active";
    variant.mSampleActive = true;
    dest.mVariants = {variant};
    const auto held = [](const std::string& path) {
        const std::string bytes = Ondrel::JuceOndrelLib::ISamplesManager::SerializeAudioSample(
            Ondrel::JuceOndrelLib::ISamplesManager::AudioSample(path, 0, 0));
        // The length is passed explicitly, so the serialised bytes are taken whole even if they
        // contain zeros.
        return ParamValue::FromData(bytes.data(), bytes.size());
    };
    const struct {
        const char* what;
        const char* param;
        std::string path;
        const char* expected;
    } cases[] = {
        {"a sample with a path", "Sample", "/samples/a.wav", "Active"},
        {"a sample without a path", "Sample", "", "Own"},
        {"not a sample parameter", "Plain", "/samples/a.wav", "Own"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dest.mVariants[0].mIfParam = c.param;
        // Sample was added first and has id 0, Plain has id 1. The std::string makes this compare
        // text, as two plain char pointers would be compared by address.
        manager.mValues[c.param == std::string("Sample") ? 0u : 1u] = held(c.path);
        // The variant has no else name, so a failed sample test leads to the destination's own
        // name.
        EXPECT_EQ(manager.SelectDestinationVariant(dest, static_cast<int32_t>(kFixtureInstrument), 0).mName,
                  c.expected);
    }
}

} // namespace
