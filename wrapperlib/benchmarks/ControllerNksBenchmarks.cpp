// On a started controller: one change of an ordinary parameter through the
// controller's own listener (every reserved-parameter rule, then the key-colour
// fallback), and the NKS metadata of the instrument's parameters packed into a stream.
#include "Params/InstrumentParamDescArray.h"
#include "VST3/controller/BaseController.h"

#include "StartedInstrument.h"

#include "public.sdk/source/common/memorystream.h"

#include <benchmark/benchmark.h>

namespace {

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ParamValue;

void ControllerListenerOrdinaryChange(benchmark::State& state)
{
    StartedInstrument instrument(u"Orvex NKS Benchmark");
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
    StartedInstrument instrument(u"Orvex NKS Benchmark");
    if (!instrument.Ready(state))
        return;
    for (auto _ : state) {
        Steinberg::MemoryStream stream;
        benchmark::DoNotOptimize(instrument.Controller().WriteNksMetadata(&stream));
    }
}
BENCHMARK(WriteNksMetadataOfTheInstrument)->Unit(benchmark::kMillisecond);

} // namespace
