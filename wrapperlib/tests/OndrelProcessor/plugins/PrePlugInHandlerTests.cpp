#include "StubEngineFixture.h"

#include "OndrelProcessor/content/CreatePlugInHandler.h"
#include "OndrelProcessor/plugins/MultiPlugInHandler.h"
#include "OndrelProcessor/plugins/PrePlugInHandler.h"
#include "Params/ParameterDescriptor.h"

#include <gtest/gtest.h>

using namespace Ondrel::WrapperLib;

namespace {

// Slot processor: Cutoff, Resonance, Mode, Volume (keys 0 to 3); pre-processor:
// Drive, PresetLoading, Tone (keys 4 to 6 once the first slot handler is set up).
class MultiHandlerTest : public StubEngineFixture {
protected:
    void SetUp() override
    {
        Control("OrvexStubEngineWithPre").preProcessor.parameterNames = {"Drive", "PresetLoading", "Tone"};
        mPair = Load("OrvexStubEngineWithPre");
        ASSERT_NE(mPair.preProcessorFactory, nullptr);
    }
    ~MultiHandlerTest() override
    {
        mSlots.clear();
        mShared.reset();
    }

    PlugInHandler& AddSlot()
    {
        std::unique_ptr<PlugInHandler> handler;
        CreatePlugInHandler(handler, "Stub Engine", 5, mPair, mShared, nullptr);
        mSlots.push_back(std::move(handler));
        return *mSlots.back();
    }

    static ParameterDescriptor PreProcessorValue(uint32_t key, int32_t target = ProcessorTarget::kPreProcessor)
    {
        ParameterDescriptor descriptor;
        descriptor.mEngineParamIndex = key;
        descriptor.mProcessorTarget = target;
        return descriptor;
    }

    std::vector<std::string> PreCallsSince(size_t first) const
    {
        std::vector<std::string> calls;
        for (size_t i = first; i < mControl->calls.size(); ++i)
            if (mControl->calls[i].rfind("pre:Set", 0) == 0)
                calls.push_back(mControl->calls[i]);
        return calls;
    }

    ProcessorFactoryPair mPair;
    std::unique_ptr<PrePlugInHandler> mShared;
    std::vector<std::unique_ptr<PlugInHandler>> mSlots;
};

TEST_F(MultiHandlerTest, LibraryWithoutPreProcessorGetsAPlainHandler)
{
    std::unique_ptr<PlugInHandler> handler;
    std::unique_ptr<PrePlugInHandler> shared;
    CreatePlugInHandler(handler, "Plain", 5, ProcessorFactoryPair{nullptr, mPair.processorFactory}, shared, nullptr);
    EXPECT_EQ(dynamic_cast<MultiPlugInHandler*>(handler.get()), nullptr);
    EXPECT_EQ(shared, nullptr);
    EXPECT_FALSE(handler->IsPreProcessorActive());
    ASSERT_TRUE(handler->Init(false));
    EXPECT_FALSE(handler->GetPreProcessorParameterId("Cutoff").has_value());
}

TEST_F(MultiHandlerTest, FirstSlotDrivesThePreProcessorWithKeysAfterItsOwn)
{
    PlugInHandler& first = AddSlot();
    ASSERT_NE(mShared, nullptr);
    EXPECT_TRUE(first.IsPreProcessorActive());
    ASSERT_TRUE(first.Init(false));
    EXPECT_EQ(mShared->GetIdOffset(), 4u);
    EXPECT_EQ(first.GetPreProcessorParameterId("Tone"), 6u);
    EXPECT_EQ(mShared->GetPresetLoadingKey(), 5u);
    EXPECT_TRUE(first.IsPreProcessorParameter(6));
    EXPECT_FALSE(first.IsPreProcessorParameter(3));
    EXPECT_EQ(first.GetParameterInfoMap(ProcessorTarget::kPreProcessor).size(), 3u);

    EXPECT_FALSE(first.ApplyParameterPacket(ParameterPacket{6, 0, 0.5f}));
    EXPECT_TRUE(HasCall("pre:SetParameterValue 2 0.5"));
    EXPECT_TRUE(first.SetParameterValue(PreProcessorValue(4), 0.25f));
    EXPECT_TRUE(HasCall("pre:SetParameterValue 0 0.25"));
    EXPECT_FALSE(first.SetParameterValue(PreProcessorValue(2), 0.25f)); // no key of the pre-processor
}

TEST_F(MultiHandlerTest, InactiveSlotKeepsTheNewestValueUntilActivated)
{
    PlugInHandler& first = AddSlot();
    ASSERT_TRUE(first.Init(false));
    PlugInHandler& second = AddSlot();
    EXPECT_FALSE(second.IsPreProcessorActive());
    ASSERT_TRUE(second.Init(false));
    const size_t before = mControl->calls.size();
    EXPECT_TRUE(second.SetParameterValue(PreProcessorValue(6), 0.1f));
    EXPECT_TRUE(second.SetParameterValue(PreProcessorValue(6), 0.8f));
    EXPECT_FALSE(second.ApplyParameterPacket(ParameterPacket{4, 0, 0.3f}));
    int32_t size = 2;
    EXPECT_TRUE(second.SetParameterData(4, "hi", &size));
    EXPECT_TRUE(PreCallsSince(before).empty());

    first.ActivatePreProcessor(false);
    second.ActivatePreProcessor(true);
    const auto sent = PreCallsSince(before);
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent.front(), "pre:SetParameterValue 1 1");
    EXPECT_EQ(sent.back(), "pre:SetParameterValue 1 0");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "pre:SetParameterValue 2 0.8"), 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "pre:SetParameterValue 0 0.3"), 1);
    EXPECT_EQ(sent[3], "pre:SetParameterData 0 hi");
    EXPECT_TRUE(static_cast<MultiPlugInHandler&>(second).GetPendingPreProcessorValues().empty());
}

TEST_F(MultiHandlerTest, TransitionValuesGoOutAtOnceAndReplaceOlderPendingOnes)
{
    PlugInHandler& first = AddSlot();
    ASSERT_TRUE(first.Init(false));
    PlugInHandler& second = AddSlot();
    ASSERT_TRUE(second.Init(false));
    EXPECT_TRUE(second.SetParameterValue(PreProcessorValue(6), 0.1f)); // pending
    ParameterDescriptor during = PreProcessorValue(6);
    during.mSendToPreproDuringTransition = true;
    const size_t before = mControl->calls.size();
    EXPECT_TRUE(second.SetParameterValue(during, 0.9f));
    EXPECT_EQ(PreCallsSince(before), (std::vector<std::string>{"pre:SetParameterValue 2 0.9"}));
    second.ActivatePreProcessor(true);
    const auto sent = PreCallsSince(before);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "pre:SetParameterValue 2 0.1"), 0);
}

TEST_F(MultiHandlerTest, SharedDescriptorSetsBothProcessors)
{
    PlugInHandler& first = AddSlot();
    ASSERT_TRUE(first.Init(false));
    ParameterDescriptor shared = PreProcessorValue(1, ProcessorTarget::kShared);
    shared.mSecondaryEngineParamIndex = 4;
    EXPECT_TRUE(first.SetParameterValue(shared, 0.5f));
    EXPECT_TRUE(HasCall("SetParameterValue 1 0.5"));
    EXPECT_TRUE(HasCall("pre:SetParameterValue 0 0.5"));

    PlugInHandler& second = AddSlot();
    ASSERT_TRUE(second.Init(false));
    EXPECT_TRUE(second.SetParameterValue(shared, 0.7f)); // the pre-processor part waits
    EXPECT_EQ(static_cast<MultiPlugInHandler&>(second).GetPendingPreProcessorValues().at(4), 0.7f);
}

TEST_F(MultiHandlerTest, PreProcessorBlocksUseItsKeys)
{
    PlugInHandler& first = AddSlot();
    ASSERT_TRUE(first.Init(false));
    mControl->preProcessor.outputDataIndices = {1};
    float rate = 44100.0f;
    ASSERT_TRUE(first.SetUpProcessing(&rate));
    StubHostBlock host(44);
    host.data.mParameterChanges.mRecords[0] = ParameterPacket{2, 0, 0.5f};  // below the offset: not sent
    host.data.mParameterChanges.mRecords[1] = ParameterPacket{6, 0, 0.75f}; // pre-processor parameter 2
    host.data.mParameterChanges.mCount = 2;
    mControl->calls.clear();
    ASSERT_TRUE(first.ProcessPreProcessor(host.data));
    EXPECT_TRUE(HasCall("pre:SetParameterValue 2 0.75"));
    EXPECT_FALSE(HasCall("pre:SetParameterValue 2 0.5"));
    ASSERT_EQ(host.data.mOutputDataParameters.mCount, 1u);
    EXPECT_EQ(host.data.mOutputDataParameters.mRecords[0].mIndex, 5); // 1 + offset 4
}

TEST_F(MultiHandlerTest, TerminatesThePreProcessorOnlyWhileDrivingIt)
{
    PlugInHandler& first = AddSlot();
    ASSERT_TRUE(first.Init(false));
    PlugInHandler& second = AddSlot();
    ASSERT_TRUE(second.Init(false));
    EXPECT_TRUE(second.Terminate()); // its own processor terminated; the pre-processor is not its to stop
    EXPECT_FALSE(HasCall("pre:Terminate"));
    EXPECT_TRUE(first.Terminate());
    EXPECT_TRUE(HasCall("pre:Terminate"));
}

TEST_F(MultiHandlerTest, TransitionTriggersGoToTheProcessorThatOwnsTheKey)
{
    PlugInHandler& first = AddSlot();
    ASSERT_TRUE(first.Init(false));
    first.AddTransitionTrigger(1);
    first.AddTransitionTrigger(5);
    EXPECT_TRUE(first.ApplyParameterPacket(ParameterPacket{1, 0, 1.0f}));
    EXPECT_TRUE(first.ApplyParameterPacket(ParameterPacket{5, 0, 1.0f}));
    EXPECT_FALSE(first.ApplyParameterPacket(ParameterPacket{6, 0, 1.0f}));
}

} // namespace
