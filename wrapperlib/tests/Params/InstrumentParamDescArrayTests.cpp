#include "Params/InstrumentParamDescArray.h"

#include "Params/ParamIds.h"
#include "ParamsLogRecorder.h"
#include "ParamsTestRecords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace Ondrel::WrapperLib;
using testing::HasSubstr;

namespace {

constexpr uint32_t kInstrument = 5;
constexpr uint32_t kInternal = ParamIds::kInternalFlag;

// Instrument 5 with VST records P0..P11 then Cutoff (index 12), and internal
// records I0..I4 then Mode (index 5).
class InstrumentTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mTable.AddInstrument(kInstrument);
        ParameterDescriptors& descriptors = mTable.At(kInstrument);
        ParamsTestRecords::AppendNumbered(descriptors, "P", 12, false);
        ParamsTestRecords::Append(descriptors, ParamsTestRecords::Named("Cutoff"), false);
        ParamsTestRecords::AppendNumbered(descriptors, "I", 5, true);
        ParamsTestRecords::Append(descriptors, ParamsTestRecords::Named("Mode"), true);
    }

    InstrumentParamDescArray mTable;
};

} // namespace

TEST_F(InstrumentTableTest, EntriesAreCreatedOnceAndLookedUpById)
{
    ParameterDescriptors* entry = &mTable.At(kInstrument);
    mTable.AddInstrument(kInstrument);
    EXPECT_EQ(&mTable.At(kInstrument), entry);
    EXPECT_EQ(mTable.GetVstParamCount(kInstrument), 13u);
    EXPECT_EQ(mTable.GetInternalParamCount(kInstrument), 6u);

    EXPECT_EQ(mTable.Find(kInstrument), entry);
    EXPECT_EQ(mTable.Find(7), nullptr);
    EXPECT_EQ(mTable.GetVstParamCount(7), 0u);
    EXPECT_EQ(mTable.GetInternalParamCount(7), 0u);
    try {
        mTable.At(7);
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "unordered_map::at: key not found");
    }

    mTable.AddInstrument(0);
    EXPECT_EQ(mTable.Find(0), nullptr);
    EXPECT_NO_THROW(mTable.At(0));
}

TEST_F(InstrumentTableTest, NamesResolveWithTheirSlotPrefix)
{
    struct Case {
        const char* name;
        std::optional<uint32_t> id;
    };
    const Case cases[] = {
        {"Cutoff", 12u},
        {"_Slot2_Cutoff", 2000012u},
        {"_Slot0_Cutoff", 12u},
        {"_Slot1_Mode", 0x800F4245u},
        {"_Slot2Cutoff", std::nullopt},
        {"_SlotX_Cutoff", std::nullopt},
        {"_Slot_Cutoff", std::nullopt},
        {"_Slot2_", std::nullopt},
        {"Nothing", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mTable.GetParamIdFromName(kInstrument, c.name), c.id) << c.name;

    EXPECT_EQ(mTable.FindParamIdByName(kInstrument, "Mode"), kInternal | 5);
    EXPECT_EQ(mTable.FindParamIdByName(kInstrument, "_Slot2_Cutoff"), std::nullopt);
    EXPECT_EQ(mTable.FindParamIdByName(9, "Cutoff"), std::nullopt);
    EXPECT_EQ(mTable.GetParamIdFromName(9, "_Slot1_Cutoff"), std::nullopt);

    // A name whose base itself has the prefix form is found whole when its own split misses.
    mTable.At(kInstrument).AddParameter(ParamsTestRecords::Named("_SlotX_Odd"), 13);
    EXPECT_EQ(mTable.GetParamIdFromName(kInstrument, "_SlotX_Odd"), 13u);
}

TEST_F(InstrumentTableTest, SlotKeysAreTheInverseOfNameResolution)
{
    EXPECT_EQ(InstrumentParamDescArray::MakeSlotParamKey(0, "Cutoff"), "Cutoff");
    EXPECT_EQ(InstrumentParamDescArray::MakeSlotParamKey(2, "Cutoff"), "_Slot2_Cutoff");
    for (uint32_t part = 0; part < 3; ++part) {
        EXPECT_EQ(mTable.GetParamIdFromName(kInstrument, InstrumentParamDescArray::MakeSlotParamKey(part, "Mode")),
                  ParamIds::Make(part, 5, true));
    }
}

TEST_F(InstrumentTableTest, FirstMidiHelperIsReportedAndAnUnsetOneLogged)
{
    ParamsLogRecorder log({"internal"});
    EXPECT_EQ(mTable.GetFirstMIDICCHelperVstIndex(9), 0xFFFFFFFFu);
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_EQ(mTable.GetFirstMIDICCHelperVstIndex(kInstrument), 0xFFFFFFFFu);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], testing::MatchesRegex(
                                    ".*\\| Condition failed  => mFirstMIDIHelper != static_cast<uint32_t>\\(~0\\)\n"
                                    "in file : InstrumentParamDescArray.cpp:[0-9]+\n"
                                    "First midi helper index is not initialized InstrumentParamDescArray.cpp:[0-9]+ "
                                    "\\[GetFirstMIDICCHelperVstIndex\\] \n"));

    mTable.At(kInstrument).SetFirstMIDIHelper(10);
    EXPECT_EQ(mTable.GetFirstMIDICCHelperVstIndex(kInstrument), 10u);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(InstrumentTableTest, MidiControllerIdsComeFromTheInstrument)
{
    ParameterDescriptors& descriptors = mTable.At(kInstrument);
    descriptors.AddParameter(ParamsTestRecords::Named("Channel1_Cutoff"), 13);
    descriptors.AddMidiChannelParams("Cutoff", 74);
    EXPECT_EQ(mTable.GetMidiControllerParamId(kInstrument, 74, 0), 13u);
    EXPECT_EQ(mTable.GetMidiControllerParamId(kInstrument, 74, 17), 12u);
    EXPECT_EQ(mTable.GetMidiControllerParamId(kInstrument, 1, 0), std::nullopt);
    EXPECT_EQ(mTable.GetMidiControllerParamId(9, 74, 0), std::nullopt);
}
