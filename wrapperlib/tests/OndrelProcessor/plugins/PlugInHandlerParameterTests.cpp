/*
 * Checks how PlugInHandler turns a normalised host value into the value an engine parameter gets,
 * and back again. The scaling functions are static and work from a descriptor, its item list and a
 * count of engine values, so the first tests call them directly. The later tests go through a
 * handler on a stub engine, where the count comes from the stub's settings. There the stub's list
 * of calls and the recorded log show what reached the engine and what was refused.
 */
#include "StubEngineFixture.h"

#include "Params/ParameterDescriptor.h"

#include <gtest/gtest.h>

using namespace Ondrel::WrapperLib;

namespace {

// The descriptor keeps a pointer to the caller's list, so the list must be a named object that
// outlives every use of the descriptor. The default engine index 2 decides which entry of
// valueCounts the handler tests must fill.
ParameterDescriptor Discrete(ItemList& list, uint32_t engineIndex = 2)
{
    ParameterDescriptor descriptor;
    descriptor.mName = "Mode";
    descriptor.mHasItemList = true;
    descriptor.mItemList = &list;
    descriptor.mEngineParamIndex = engineIndex;
    return descriptor;
}

ItemList Items(std::vector<int32_t> values = {})
{
    ItemList list;
    list.mItemNames = {"A", "B", "C", "D"};
    list.mItemValues = std::move(values);
    // Without stored values the list is marked automatic, and an item's position then serves as
    // its value.
    list.mAutoValues = list.mItemValues.empty();
    return list;
}

// Forward scaling: normalised value -> processor value.
struct ForwardCase {
    std::vector<int32_t> itemValues; // empty: automatic values
    uint32_t valueCount;
    float normalised;
    bool scaled;
    float processorValue;
};

class ScaleToProcessor : public testing::TestWithParam<ForwardCase> {};

// Item 2 of 4 is chosen by 0.6. Automatic values give 2 / (4 - 1) = 2/3; the stored value 4 with a
// count of 8 gives 4 / (8 - 1) = 4/7. In the last case 0.9 chooses item 3, but only two values are
// stored, so scaling reports false.
TEST_P(ScaleToProcessor, MapsItemsToProcessorValues)
{
    const ForwardCase& c = GetParam();
    ItemList list = Items(c.itemValues);
    // Starting at -1, outside the normalised range, shows that the output is written even when
    // scaling returns false.
    float value = -1.0f;
    EXPECT_EQ(PlugInHandler::ScaleParamValueToIProcessor(Discrete(list), c.valueCount, &value, c.normalised), c.scaled);
    EXPECT_FLOAT_EQ(value, c.processorValue);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleToProcessor,
    testing::Values(ForwardCase{{}, 0, 0.6f, true, 2.0f / 3.0f}, ForwardCase{{}, 0, 1.0f, true, 1.0f},
                    ForwardCase{{}, 0, 0.25f, true, 1.0f / 3.0f}, ForwardCase{{}, 0, 0.0f, true, 0.0f},
                    ForwardCase{{0, 2, 4, 6}, 8, 0.6f, true, 4.0f / 7.0f},
                    // value index 4 is not below a count of 4: the normalised value stays
                    ForwardCase{{0, 2, 4, 6}, 4, 0.6f, false, 0.6f},
                    // fewer stored values than items
                    ForwardCase{{0, 1}, 0, 0.9f, false, 0.9f}));

TEST(ScaleValues, ContinuousParametersPassUnchanged)
{
    ParameterDescriptor continuous;
    float value = 0.0f;
    EXPECT_TRUE(PlugInHandler::ScaleParamValueToIProcessor(continuous, 0, &value, 0.37f));
    EXPECT_FLOAT_EQ(value, 0.37f);
    EXPECT_FLOAT_EQ(PlugInHandler::ScaleIProcessorValueToParam(continuous, 0, 0.37f), 0.37f);
}

// The way back searches the stored values: 4/7 of a count of 8 is value 4, found at position 2 of
// 4 items, which gives 2/3.
TEST(ScaleValues, ProcessorValuesScaleBack)
{
    ItemList values = Items({0, 2, 4, 6});
    EXPECT_FLOAT_EQ(PlugInHandler::ScaleIProcessorValueToParam(Discrete(values), 8, 4.0f / 7.0f), 2.0f / 3.0f);
    // With a single item the divisor, items minus one, would be 0, so both directions must give
    // exactly 0 whatever value comes in.
    ItemList single;
    single.mItemNames = {"Only"};
    single.mItemValues = {0};
    float value = -1.0f;
    EXPECT_TRUE(PlugInHandler::ScaleParamValueToIProcessor(Discrete(single), 0, &value, 0.8f));
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(PlugInHandler::ScaleIProcessorValueToParam(Discrete(single), 0, 0.8f), 0.0f);
}

TEST(ScaleValues, UnknownProcessorValueIsLoggedAndGivesZero)
{
    ParamsLogRecorder log({"parameters"});
    ItemList automatic = Items(); // built by code: no stored values to search
    EXPECT_EQ(PlugInHandler::ScaleIProcessorValueToParam(Discrete(automatic), 0, 0.5f), 0.0f);
    EXPECT_EQ(log.CountContaining("wrong value to map"), 1u);
    EXPECT_EQ(log.CountContaining("[LOG] ## inDesc.mName = Mode"), 1u);
}

class PlugInHandlerParameters : public StubEngineFixture {};

TEST_F(PlugInHandlerParameters, PacketsCarryTheScaledValue)
{
    // Entry 2 belongs to the engine index that Discrete uses by default, so the item value 4 is
    // divided by 7. Entry 1 stays 0 for the continuous parameter below.
    Control().processor.valueCounts = {0, 0, 8, 0};
    PlugInHandler& handler = MakeHandler();
    ItemList values = Items({0, 2, 4, 6});
    ParameterPacket packet;
    EXPECT_TRUE(handler.CreateParameterPacket(Discrete(values), packet, 0.6f));
    EXPECT_EQ(packet.mParamKey, 2u);
    EXPECT_EQ(packet.mSampleOffset, 0);
    EXPECT_FLOAT_EQ(packet.mValue, 4.0f / 7.0f);

    // Here the same variable is input and output: it holds the normalised value before the call
    // and the engine value after it.
    float value = 0.6f;
    EXPECT_TRUE(handler.ScaleValueForProcessor(Discrete(values), &value));
    EXPECT_FLOAT_EQ(value, 4.0f / 7.0f);

    ParameterDescriptor continuous;
    continuous.mEngineParamIndex = 1;
    EXPECT_TRUE(handler.CreateParameterPacket(continuous, packet, 0.3f));
    EXPECT_FLOAT_EQ(packet.mValue, 0.3f);
}

// A count of 4 cannot hold the item value 4. The packet is still created and the call still
// returns true, so the log line is the only sign that the value went out unscaled.
TEST_F(PlugInHandlerParameters, FailedScalingStillSendsTheNormalisedValue)
{
    Control().processor.valueCounts = {0, 0, 4, 0};
    PlugInHandler& handler = MakeHandler();
    ItemList values = Items({0, 2, 4, 6});
    ParameterPacket packet;
    EXPECT_TRUE(handler.CreateParameterPacket(Discrete(values), packet, 0.6f));
    EXPECT_FLOAT_EQ(packet.mValue, 0.6f);
    EXPECT_EQ(mLog.CountContaining("couldnot map"), 1u);
}

// Two separate refusals are covered: first the handler is not initialised, then it is, but index
// 40 is not among the engine's four parameters. The second message names the parameter, its index
// and the engine.
TEST_F(PlugInHandlerParameters, PacketForAnUnknownParameterIsRefused)
{
    PlugInHandler& handler = MakeHandler(false);
    ParameterDescriptor descriptor;
    descriptor.mName = "Ghost";
    descriptor.mEngineParamIndex = 40;
    ParameterPacket packet;
    EXPECT_FALSE(handler.CreateParameterPacket(descriptor, packet, 0.5f));
    EXPECT_EQ(mLog.CountContaining(" The Pluginhandler is not initialized PlugInHandler:"), 1u);

    ASSERT_TRUE(handler.Init(false));
    EXPECT_FALSE(handler.CreateParameterPacket(descriptor, packet, 0.5f));
    EXPECT_EQ(mLog.CountContaining("[CreateParameterPacket] processor param id 40 (Ghost) not found on audio engine "
                                   "(map size is 4) 'Stub Engine'"),
              1u);
}

TEST_F(PlugInHandlerParameters, PacketsAreAppliedAndReportTransitionTriggers)
{
    PlugInHandler& handler = MakeHandler();
    handler.AddTransitionTrigger(3);
    // The result of ApplyParameterPacket tells whether the packet hit a transition trigger, not
    // whether it was applied: parameter 1 gives false and its value still reaches the engine.
    EXPECT_FALSE(handler.ApplyParameterPacket(ParameterPacket{1, 0, 0.25f}));
    EXPECT_TRUE(handler.ApplyParameterPacket(ParameterPacket{3, 0, 0.75f}));
    EXPECT_TRUE(HasCall("SetParameterValue 1 0.25"));
    EXPECT_TRUE(HasCall("SetParameterValue 3 0.75"));
    float value = 0.0f;
    EXPECT_TRUE(handler.GetParameterValue(3, &value));
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(PlugInHandlerParameters, DirectAccessNeedsInit)
{
    PlugInHandler& handler = MakeHandler(false);
    ParameterDescriptor descriptor;
    descriptor.mEngineParamIndex = 1;
    float value = 0.0f;
    int32_t size = 3;
    EXPECT_FALSE(handler.SetParameterValue(descriptor, 0.5f));
    EXPECT_FALSE(handler.GetParameterValue(1, &value));
    EXPECT_FALSE(handler.SetParameterData(1, "abc", &size));
    EXPECT_FALSE(handler.ApplyParameterPacket(ParameterPacket{1, 0, 0.5f}));
    // ApplyParameterPacket also returns false for an ordinary parameter, so the absence of engine
    // calls is what proves that nothing was sent before Init.
    EXPECT_EQ(CountCallsStartingWith("Set"), 0u);
    ASSERT_TRUE(handler.Init(false));
    EXPECT_TRUE(handler.SetParameterValue(descriptor, 0.5f));
    EXPECT_TRUE(handler.SetParameterData(1, "abc", &size));
    EXPECT_TRUE(HasCall("SetParameterData 1 abc"));
}

} // namespace
