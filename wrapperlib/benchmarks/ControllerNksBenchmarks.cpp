// On a started controller: one change of an ordinary parameter through the
// controller's own listener (every reserved-parameter rule, then the key-colour
// fallback), and the NKS metadata of the instrument's parameters packed into a stream.
#include "CLog.h"
#include "Params/InstrumentParamDescArray.h"
#include "Resources.h"
#include "VST3/BaseController.h"
#include "VST3/PluginMessageThread.h"

#include "../tests/NamedHostApplication.h"

#include "public.sdk/source/common/memorystream.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ParamValue;

class StartedInstrument {
public:
    StartedInstrument()
    {
        CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(
            std::filesystem::path(ORVEX_CONTENTS_FILE).parent_path().string());
        Ondrel::WrapperLib::PluginMessageThread::AttachHostLoop();
        mInstance = BaseController::CreateInstance(nullptr);
        mController = static_cast<BaseController*>(static_cast<Steinberg::Vst::IEditController*>(mInstance));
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
    BaseController& Controller() { return *mController; }

private:
    NamedHostApplication mHost{u"Orvex NKS Benchmark"};
    Steinberg::FUnknown* mInstance = nullptr;
    BaseController* mController = nullptr;
    bool mReady = false;
};

void ControllerListenerOrdinaryChange(benchmark::State& state)
{
    StartedInstrument instrument;
    if (!instrument.Ready(state))
        return;
    const auto id = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()->FindParamIdByName(
        BaseController::kOwnInstrumentId, "COARSE_TUNE_FILTER");
    if (!id) {
        state.SkipWithError("no filter cutoff");
        return;
    }
    const ParamValue value = ParamValue::FromFloat(0.5f);
    for (auto _ : state)
        instrument.Controller().ParamChangedNotification(*id, value, BaseController::kSourceHost);
    benchmark::DoNotOptimize(instrument.Controller().GetKeyColourUpdateCount());
}
BENCHMARK(ControllerListenerOrdinaryChange);

void WriteNksMetadataOfTheInstrument(benchmark::State& state)
{
    StartedInstrument instrument;
    if (!instrument.Ready(state))
        return;
    for (auto _ : state) {
        Steinberg::MemoryStream stream;
        benchmark::DoNotOptimize(instrument.Controller().WriteNksMetadata(&stream));
    }
}
BENCHMARK(WriteNksMetadataOfTheInstrument)->Unit(benchmark::kMillisecond);

} // namespace
