#pragma once

// The instrument started from the generated contents file, logging off as in
// a release run; benchmarks skip with an error when it did not start.
#include "log/CLog.h"
#include "files/Resources.h"
#include "VST3/controller/BaseController.h"
#include "VST3/host/PluginMessageThread.h"

#include "../tests/NamedHostApplication.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include "BuildTreePath.h"

class StartedInstrument {
public:
    // Started from the contents file of resources (the generated one unless told).
    explicit StartedInstrument(
        std::u16string hostName,
        const std::string& resources =
            std::filesystem::path(OrvexTest::BuildTreePath(ORVEX_CONTENTS_FILE)).parent_path().string())
        : mHost(std::move(hostName))
    {
        CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(resources);
        Ondrel::WrapperLib::PluginMessageThread::AttachHostLoop();
        mInstance = Ondrel::WrapperLib::BaseController::CreateInstance(nullptr);
        mController = static_cast<Ondrel::WrapperLib::BaseController*>(
            static_cast<Steinberg::Vst::IEditController*>(mInstance));
        mController->LoadDescriptionFiles("Orvex V3.so");
        mReady = mController->initialize(&mHost) == Steinberg::kResultOk;
        CSingleton<CLog>::DestroyInstance(); // logging off, as in a release run
    }
    ~StartedInstrument()
    {
        mController->terminate();
        mInstance->release();
        Ondrel::WrapperLib::PluginMessageThread::DetachHostLoop();
    }
    bool Ready(benchmark::State& state) const
    {
        if (!mReady)
            state.SkipWithError("the instrument did not start");
        return mReady;
    }
    Ondrel::WrapperLib::BaseController& Controller() { return *mController; }

private:
    NamedHostApplication mHost;
    Steinberg::FUnknown* mInstance = nullptr;
    Ondrel::WrapperLib::BaseController* mController = nullptr;
    bool mReady = false;
};

