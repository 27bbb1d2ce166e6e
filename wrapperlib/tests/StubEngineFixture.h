#pragma once

#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/exchange/ProcessDataWithBuffers.h"
#include "ParamsLogRecorder.h"
#include "stubengine/StubEngineControl.h"

#include "files/DynamicLibrary.h"

#include <IProcessorFactory.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "BuildTreePath.h"

// Path of one of the stub engine libraries built next to the tests.
inline std::string StubEnginePath(const std::string& name)
{
    return std::string(OrvexTest::BuildTreePath(ORVEX_STUB_ENGINE_FOLDER)) + "/lib" + name + ".so";
}

// Loads a stub engine library through the handler's loader, with the test's
// handle on the library's settings and call record. Logging of the processor
// host's categories is captured.
class StubEngineFixture : public testing::Test {
protected:
    using PlugInHandler = Ondrel::WrapperLib::PlugInHandler;

    StubEngineFixture() : mLog({"process", "init", "external", "timing", "internal", "parameters", "midi", ""}) {}

    ~StubEngineFixture() override
    {
        mHandlers.clear();
        mFactories.clear();
    }

    // Opens the library for its control block only (the loader's own handle shares its state).
    StubEngineControl& Control(const std::string& library = "OrvexStubEngine")
    {
        if (!mControlLibrary.IsLoaded()) {
            EXPECT_TRUE(mControlLibrary.LoadLib(StubEnginePath(library).c_str()));
            auto control = mControlLibrary.GetFunctionAs<StubEngineControlFunction>(kStubEngineControlSymbol);
            mControl = control();
            mControl->Reset();
        }
        return *mControl;
    }

    Ondrel::WrapperLib::ProcessorFactoryPair Load(const std::string& library = "OrvexStubEngine")
    {
        Control(library);
        const auto pair = PlugInHandler::LoadProcessorLibrary(mLibrary, StubEnginePath(library));
        Keep(pair.preProcessorFactory);
        Keep(pair.processorFactory);
        return pair;
    }

    // A handler on the stub's processor with the given settings, initialised when asked.
    PlugInHandler& MakeHandler(bool initialise = true, bool plainInfoOnly = false)
    {
        if (mFactories.empty())
            Load();
        mHandlers.push_back(std::make_unique<PlugInHandler>("Stub Engine", 5, mFactories.back().get(), nullptr));
        if (initialise) {
            EXPECT_TRUE(mHandlers.back()->Init(plainInfoOnly));
        }
        return *mHandlers.back();
    }

    bool HasCall(const std::string& call) const
    {
        return std::find(mControl->calls.begin(), mControl->calls.end(), call) != mControl->calls.end();
    }
    size_t CountCallsStartingWith(const std::string& prefix) const
    {
        return static_cast<size_t>(std::count_if(mControl->calls.begin(), mControl->calls.end(), [&](const std::string& call) {
            return call.rfind(prefix, 0) == 0;
        }));
    }

    void Keep(Ondrel::Processor::IProcessorFactory* factory)
    {
        if (factory)
            mFactories.emplace_back(factory);
    }

    ParamsLogRecorder mLog;
    DynamicLibrary mControlLibrary;
    DynamicLibrary mLibrary;
    StubEngineControl* mControl = nullptr;
    std::vector<std::unique_ptr<Ondrel::Processor::IProcessorFactory>> mFactories;
    std::vector<std::unique_ptr<PlugInHandler>> mHandlers;
};

// A host block with two outputs and two side-chain inputs.
struct StubHostBlock {
    explicit StubHostBlock(uint32_t frames) : left(frames), right(frames), auxLeft(frames), auxRight(frames)
    {
        data.mFrameCount = frames;
        data.mOutputCount = 2;
        data.mAuxCount = 2;
        data.mOutputs = outputs;
        data.mAuxInputs = aux;
    }
    Ondrel::WrapperLib::ProcessDataWithBuffers data;
    std::vector<float> left, right, auxLeft, auxRight;
    float* outputs[2] = {left.data(), right.data()};
    float* aux[2] = {auxLeft.data(), auxRight.data()};
};
