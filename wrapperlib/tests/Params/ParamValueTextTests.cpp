#include "Params/ParamValueText.h"

#include "Params/IParamManager.h"
#include "Params/ParameterDescriptor.h"
#include "ParamsLogRecorder.h"
#include "stlutils/float_to_string.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Ondrel::WrapperLib;

namespace {

struct FloatCase {
    float value;
    int precision;
    const char* text;
};

TEST(FloatToString, FixedAndAutomaticPrecision)
{
    const FloatCase cases[] = {
        {1.23456f, 2, "1.23"},     {-1.235f, 0, "-1"},      {2.5f, 1, "2.5"},
        {0.0004f, -1, "0.00"},     {0.5f, -1, "0.500"},     {-0.25f, -1, "-0.250"},
        {5.4321f, -1, "5.43"},     {42.26f, -1, "42.3"},    {1234.6f, -1, "1235"},
        {-0.0001f, 2, "0.00"},     {-0.004f, 2, "0.00"},    {-0.0f, -1, "0.00"},
        {0.9996f, -1, "1.000"},    {7.0f, 30, "7.000000000"}, // precision bounded
    };
    for (const FloatCase& c : cases)
        EXPECT_EQ(stlutils::float_to_string(c.value, c.precision), c.text) << c.value << " @" << c.precision;
}

TEST(FloatToString, HugeAndNonFiniteValuesStayReadable)
{
    EXPECT_EQ(stlutils::float_to_string(std::numeric_limits<float>::max(), 0).size(), 39u);
    EXPECT_EQ(stlutils::float_to_string(std::numeric_limits<float>::infinity(), 2), "inf");
    EXPECT_EQ(stlutils::float_to_string(std::nanf(""), -1).find("nan") != std::string::npos, true);
}

// One descriptor answered for every id.
class OneDescriptor : public IParamManager {
public:
    uint32_t RegisterController(uint32_t, IParamListener*) override { return 0; }
    void UnregisterController(uint32_t, IParamListener*) override {}
    const ParameterDescriptor& GetParamDescriptor(uint32_t) const override { return mDescriptor; }

    ParameterDescriptor mDescriptor;
};

class ParamValueTextTest : public ::testing::Test {
protected:
    std::string Text(float value, bool withUnit) const
    {
        return GetParamValueText(mController, 7, ParamValue::FromFloat(value), withUnit);
    }

    OneDescriptor mController;
    ParameterDescriptor& mDescriptor = mController.mDescriptor;
};

TEST_F(ParamValueTextTest, ContinuousValueIsMappedIntoTheRangeWithItsPrecision)
{
    mDescriptor.mMapping.SetRange(-24.0f, 24.0f);
    mDescriptor.mMapping.SetPrecision(1);
    mDescriptor.mUnit = "dB";
    EXPECT_EQ(Text(0.75f, false), "12.0");
    EXPECT_EQ(Text(0.75f, true), "12.0 dB");
    EXPECT_EQ(Text(0.5f, true), "0.0 dB");
    EXPECT_EQ(Text(1.7f, false), "24.0"); // clamped like the host's plain value
    EXPECT_EQ(Text(-3.0f, false), "-24.0");
    EXPECT_EQ(Text(std::nanf(""), false), "-24.0");

    mDescriptor.mMapping.SetFlipped(true);
    EXPECT_EQ(Text(0.75f, false), "-12.0");

    mDescriptor.mMapping.SetPrecision(-1); // automatic
    mDescriptor.mMapping.SetFlipped(false);
    EXPECT_EQ(Text(0.51f, false), "0.480");
}

TEST_F(ParamValueTextTest, NoUnitMeansNoTrailingSpace)
{
    mDescriptor.mMapping.SetPrecision(2);
    EXPECT_EQ(Text(0.25f, true), "0.25");
}

TEST_F(ParamValueTextTest, DiscreteValueReadsAsItsItemIndexedByTheRawValue)
{
    ItemList items;
    items.mItemNames = {"Saw", "Square", "Triangle", "Sine"};
    mDescriptor.mItemList = &items;
    mDescriptor.mHasItemList = true;
    mDescriptor.mUnit = "wave";
    mDescriptor.mMapping.SetFlipped(true); // items ignore the knob's flip
    const std::pair<float, const char*> cases[] = {
        {0.0f, "Saw"}, {0.249f, "Saw"}, {0.25f, "Square"}, {0.74f, "Triangle"},
        {0.99f, "Sine"}, {1.0f, "Sine"}, {50.0f, "Sine"}, {-1.0f, "Saw"},
    };
    for (const auto& [value, name] : cases)
        EXPECT_EQ(Text(value, false), name) << value;
    EXPECT_EQ(Text(0.5f, true), "Triangle wave");
}

TEST_F(ParamValueTextTest, DataValueLogsAndReadsAsZero)
{
    mDescriptor.mMapping.SetRange(10.0f, 20.0f);
    mDescriptor.mMapping.SetPrecision(0);
    ParamsLogRecorder log({"internal"});
    const unsigned char bytes[3] = {1, 2, 3};
    EXPECT_EQ(GetParamValueText(mController, 7, ParamValue::FromData(bytes, sizeof bytes), false), "10");
    EXPECT_EQ(log.CountContaining("GetFloat called on a ParamValue containing data."), 1u);
}

} // namespace
