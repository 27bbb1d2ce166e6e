#include "Params/InstrumentParamDescProxy.h"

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

class InstrumentProxyTest : public ::testing::Test {
protected:
    void AddRecords(size_t vstCount, size_t internalCount)
    {
        ParamsTestRecords::AppendNumbered(mTable.At(kInstrument), "V", vstCount, false);
        ParamsTestRecords::AppendNumbered(mTable.At(kInstrument), "I", internalCount, true);
    }

    InstrumentParamDescArray mTable;
    InstrumentParamDescProxy mProxy{3, kInstrument, mTable};
};

} // namespace

TEST_F(InstrumentProxyTest, RegistersItsInstrumentAndSharesIt)
{
    ASSERT_NE(mTable.Find(kInstrument), nullptr);
    AddRecords(1, 0);
    const InstrumentParamDescProxy second(3, kInstrument, mTable);
    EXPECT_EQ(mTable.GetVstParamCount(kInstrument), 1u);
    EXPECT_EQ(&second.GetDescriptor(kInstrument, 0), &mTable.At(kInstrument).GetVstDescriptors()[0]);
    EXPECT_EQ(second.GetSlotCount(), 3u);
}

TEST_F(InstrumentProxyTest, DescriptorOfAnUnknownInstrumentIsTheProxysDefault)
{
    const ParameterDescriptor& record = mProxy.GetDescriptor(9, 0);
    EXPECT_TRUE(record.mName.empty());
    EXPECT_TRUE(record.mDefaultValue == 0.5f);
    EXPECT_EQ(&mProxy.GetDescriptor(0, 0), &record);
}

TEST_F(InstrumentProxyTest, SlotOfAnIdIsAlwaysWrittenAndCheckedAgainstTheParts)
{
    ParamsLogRecorder log({"internal"});
    struct Case {
        uint32_t id;
        uint32_t slot;
        bool valid;
    };
    const Case cases[] = {{2000012, 2, true}, {0x80000000u | 1000007, 1, true}, {12, 0, true}, {3000000, 3, false}};
    for (const Case& c : cases) {
        uint32_t slot = 99;
        EXPECT_EQ(mProxy.GetSlotIdFromParamId(c.id, slot), c.valid) << c.id;
        EXPECT_EQ(slot, c.slot) << c.id;
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], HasSubstr("[GetSlotIdFromParamId] out of range slot id \n[LOG] ## outSlotId = 3\n"
                                          "[LOG] ## mSlotNb = 3"));
}

TEST_F(InstrumentProxyTest, IndexRangeChecksLogWithTheInstrumentName)
{
    AddRecords(8, 2);
    ParamsLogRecorder log({"parameters"});
    EXPECT_FALSE(mProxy.IsParamIndexOutOfRange(kInstrument, 7, true));
    EXPECT_FALSE(mProxy.IsParamIndexOutOfRange(kInstrument, 1, false));
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_TRUE(mProxy.IsParamIndexOutOfRange(kInstrument, 8, true));
    EXPECT_TRUE(mProxy.IsParamIndexOutOfRange(kInstrument, 2, false));
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_THAT(log.Lines()[0], HasSubstr("InstrumentParamDescProxy: out of range vst param index \n"
                                          "[LOG] ## inSlotParamIdx = 8\n[LOG] ## inInstrumentId = Orvex V3"));
    EXPECT_THAT(log.Lines()[1], HasSubstr("InstrumentParamDescProxy: out of range internal param index \n"
                                          "[LOG] ## inSlotParamIdx = 2"));
    EXPECT_THROW(mProxy.IsParamIndexOutOfRange(9, 0, true), std::out_of_range);
}

TEST_F(InstrumentProxyTest, EngineIndexGivesTheBoundIdInThePart)
{
    AddRecords(8, 2);
    ParameterDescriptors& descriptors = mTable.At(kInstrument);
    descriptors.SetDescriptorPlugInsBinding(3, std::nullopt, 40);
    descriptors.SetDescriptorPlugInsBinding(kInternal | 1, std::nullopt, 41);

    uint32_t id = 0;
    EXPECT_TRUE(mProxy.GetParamIdFromEngineIndex(kInstrument, 2, 40, id));
    EXPECT_EQ(id, 2000003u);
    EXPECT_TRUE(mProxy.GetParamIdFromEngineIndex(kInstrument, 1, 41, id));
    EXPECT_EQ(id, kInternal | 1000001u);

    id = 77;
    EXPECT_FALSE(mProxy.GetParamIdFromEngineIndex(kInstrument, 0, 42, id));
    EXPECT_EQ(id, 77u);
    EXPECT_FALSE(mProxy.GetParamIdFromEngineIndex(9, 0, 40, id));
    EXPECT_EQ(id, 77u);
}
