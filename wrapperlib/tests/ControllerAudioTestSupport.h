#pragma once

#include "../../basictools/tests/support/ToneAnalysis.h"
#include "ControllerSetterTestSupport.h"
#include "HostProcessDataFakes.h"
#include "InstrumentContentsCopy.h"
#include "NamedHostApplication.h"

#include "Params/InstrumentParamDescArray.h"
#include "Preset/archive/PresetArchive.h"
#include "files/BoundedFile.h"
#include "files/Resources.h"
#include "VST3/controller/BaseController.h"
#include "VST3/host/MessageThreadHold.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstevents.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include "BuildTreePath.h"

// Runs the action on the message thread, where the setter and the processor host's timer run (under
// a HeldMessageThread of this thread, on the held thread).
inline void OnMessageThread(const std::function<void()>& action)
{
    if (Ondrel::WrapperLib::MessageThreadHold::RunOnParkedThread(action))
        return;
    juce::MessageManager::getInstance()->callFunctionOnMessageThread(
        [](void* context) -> void* {
            (*static_cast<const std::function<void()>*>(context))();
            return nullptr;
        },
        const_cast<std::function<void()>*>(&action));
}

// Keeps the plug-in's message thread still for its scope: no timer tick or posted call runs there but
// what OnMessageThread hands it, so a test turns the exchange's timer itself, whatever the machine's speed.
class HeldMessageThread {
public:
    HeldMessageThread()
    {
        EXPECT_TRUE(Ondrel::WrapperLib::MessageThreadHold::RunOnParkedThread([] {})) << "the message thread is held";
    }

private:
    const Ondrel::WrapperLib::MessageThreadHold mHold;
};

// A host block with a stereo output, as the controller tests render it.
struct StereoBlock : FakeHostBlock {
    using FakeHostBlock::FakeHostBlock;
    // Fills the outputs with what a host may leave in them.
    void FillWithGarbage()
    {
        std::fill(left.begin(), left.end(), 7.0f);
        std::fill(right.begin(), right.end(), -7.0f);
    }
    float Peak() const { return std::max(ToneAnalysis::PeakOf(left), ToneAnalysis::PeakOf(right)); }
};

// A started instance of the instrument with its real engine, as a host sees it.
class ControllerAudioFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The contents file names the engine beside the module: here the build's library folder.
        CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(
            std::filesystem::path(OrvexTest::BuildTreePath(ORVEX_ENGINE_LIBRARY)).parent_path().string());
        mInstance = MakeInstance();
        Controller()->LoadDescriptionFiles("Orvex V3.so");
        ASSERT_EQ(Controller()->initialize(static_cast<Steinberg::FUnknown*>(&mHost)), Steinberg::kResultOk);
    }
    virtual Steinberg::FUnknown* MakeInstance() { return Ondrel::WrapperLib::BaseController::CreateInstance(nullptr); }
    void TearDown() override
    {
        if (mInstance == nullptr)
            return;
        Controller()->setActive(false);
        Controller()->terminate();
        mInstance->release();
    }
    Ondrel::WrapperLib::BaseController* Controller() const
    {
        return static_cast<Ondrel::WrapperLib::BaseController*>(
            static_cast<Steinberg::Vst::IEditController*>(mInstance));
    }
    Steinberg::Vst::IAudioProcessor* Processor() const
    {
        return static_cast<Steinberg::Vst::IAudioProcessor*>(Controller());
    }
    Steinberg::tresult Setup(double rate, int32_t maxBlock)
    {
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, maxBlock, rate};
        return Processor()->setupProcessing(setup);
    }
    // Renders seconds of audio in blocks; the note (if any) starts in the first block.
    std::vector<float> Render(int32_t blockSize, double seconds, std::vector<int16_t> notes = {60})
    {
        StereoBlock block(blockSize);
        // A steady pitch: the default patch's delayed vibrato off, as host automation in the first block.
        if (const auto vibrato = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()->FindParamIdByName(
                Ondrel::WrapperLib::BaseController::kOwnInstrumentId, "DEPTH_VIBRATO"))
            block.changes.mQueues.emplace_back(*vibrato, std::vector<std::pair<Steinberg::int32, double>>{{0, 0.0}});
        std::vector<float> left;
        const auto blocks = static_cast<int>(std::ceil(seconds * mRate / blockSize));
        for (int n = 0; n < blocks; ++n) {
            block.events.mEvents.clear();
            if (n == 1)
                block.changes.mQueues.clear();
            if (n == 0)
                for (const int16_t note : notes)
                    block.events.AddNoteOn(0, note, 0.8f);
            block.FillWithGarbage();
            EXPECT_EQ(Processor()->process(block.data), Steinberg::kResultOk);
            left.insert(left.end(), block.left.begin(), block.left.end());
        }
        return left;
    }
    // As a host automates: the controller's value, and the change in one block of blockSize.
    void HostSets(uint32_t id, double value, int32_t blockSize) const
    {
        Controller()->setParamNormalized(id, value);
        StereoBlock block(blockSize);
        block.changes.mQueues.emplace_back(id, std::vector<std::pair<Steinberg::int32, double>>{{0, value}});
        EXPECT_EQ(Processor()->process(block.data), Steinberg::kResultOk);
    }
    // The built factory preset "Default", applied as the controller applies its default preset (the
    // test skips in a build without the bank).
    void LoadBuiltDefaultPreset()
    {
#ifndef ORVEX_FACTORY_DEFAULT_PRESET
        GTEST_SKIP() << "no factory bank in this build";
#else
        std::string text;
        ASSERT_EQ(Ondrel::BoundedFile::Read(OrvexTest::BuildTreePath(ORVEX_FACTORY_DEFAULT_PRESET), 1 << 20, text),
                  Ondrel::BoundedFile::Status::kRead);
        Ondrel::PresetData record = Ondrel::PresetArchive::Read(text);
        bool applied = false;
        OnMessageThread([&] { applied = Controller()->setStateFromPresetData(record, false); });
        ASSERT_TRUE(applied);
#endif
    }
    // Set up, activated, ready for blocks.
    void Start(double rate, int32_t maxBlock)
    {
        mRate = rate;
        ASSERT_EQ(Setup(rate, maxBlock), Steinberg::kResultOk);
        ASSERT_EQ(Controller()->setActive(true), Steinberg::kResultOk);
        ASSERT_EQ(Processor()->setProcessing(true), Steinberg::kResultOk);
    }

    ControllerLogRecorder mLog;
    InstrumentContentsCopy mContents;
    NamedHostApplication mHost{u"Orvex Audio Test Host"};
    Steinberg::FUnknown* mInstance = nullptr;
    double mRate = 48000.0;
};

using ToneAnalysis::PeakOf;
using ToneAnalysis::StrongestNear;

using ToneAnalysis::kC4Fundamental;
