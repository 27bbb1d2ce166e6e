// One peaking band of the multi-band EQ bound over fake parameters: its
// response at 1000 column frequencies from 10 Hz to 30 kHz.
#include "BuiltGui.h"
#include "MutableXml.h"
#include "UIBuilderTestSupport.h"
#include "widgets/displays/EQBand.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace Ondrel::JuceOndrelLib;

void BM_EQBand_ComputeResponse1000Columns(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    OrvexBench::BuiltGui<OrvexTest::FakeBuilder> gui("", 100, 100);
    // Added before Build under the names that the band's param attributes refer to below.
    for (const char* name : {"F", "G", "Q"})
        gui.GetBuilder().mParameters.push_back(OrvexTest::FakeParameter{name});
    if (!gui.Build()) {
        state.SkipWithError(gui.Error().c_str());
        return;
    }
    OrvexTest::MutableXml node("<band type='Peak' default-freq-mapping='1' default-gain-mapping='1' "
                               "default-q-mapping='1'><multiple_params title='Freq' param='F'/>"
                               "<multiple_params title='Gain' param='G'/><multiple_params title='Q' param='Q'/></band>");
    // Created from the node and the shared state of the built GUI, so this has to follow a
    // successful Build.
    auto band = Band::Create(node.Root(), nullptr, 0, gui.GetBuilder().GetShared());
    // Puts the peak at 1000 Hz, inside the range of the columns, with a gain other than zero, so
    // the response is not flat.
    band->SetFreqAndGain(1000.0f, 9.0f);
    // Even steps on a logarithmic scale: i = 0 gives 10 Hz, i = 999 gives 10 * 3000 = 30000 Hz,
    // and each column is about 0.8 % above the one before. Filled once, so the loop times the
    // response alone.
    for (int i = 0; i < 1000; ++i)
        band->mResponseFrequencies.push_back(10.0f * std::pow(3000.0f, static_cast<float>(i) / 999.0f));
    for (auto _ : state) {
        band->ComputeResponse(false);
        benchmark::DoNotOptimize(band->GetMagnitudes().data());
    }
}
BENCHMARK(BM_EQBand_ComputeResponse1000Columns)->Unit(benchmark::kMicrosecond);

} // namespace
