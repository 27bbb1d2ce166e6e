// One peaking band of the multi-band EQ bound over fake parameters: its
// response at 1000 column frequencies from 10 Hz to 30 kHz; and the whole
// editor with five bands painted at 1000 x 300; the five-band parametric
// EQ's curve rebuilt over a plot 1000 pixels wide with every band on.
#include "BuiltGui.h"
#include "MutableXml.h"
#include "UIBuilderTestSupport.h"
#include "widgets/eq/EQBand.h"
#include "widgets/eq/MultiBandEQ.h"
#include "widgets/eq/ParamEQ.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace Ondrel::JuceOndrelLib;

// Measures a single Band without an editor around it. The GUI is built only to provide a builder
// with three bound parameters, and the band is then created straight from its own XML node with
// that builder's shared state.
void BM_EQBand_ComputeResponse1000Columns(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    OrvexBench::BuiltGui<OrvexTest::FakeBuilder> gui("", 100, 100);
    // The names have to equal the param attributes in the band's XML below, and the parameters are
    // added before Build runs.
    for (const char* name : {"F", "G", "Q"})
        gui.GetBuilder().mParameters.push_back(OrvexTest::FakeParameter{name});
    if (!gui.Build()) {
        state.SkipWithError(gui.Error().c_str());
        return;
    }
    OrvexTest::MutableXml node("<band type='Peak' default-freq-mapping='1' default-gain-mapping='1' "
                               "default-q-mapping='1'><multiple_params title='Freq' param='F'/>"
                               "<multiple_params title='Gain' param='G'/><multiple_params title='Q' param='Q'/></band>");
    auto band = Band::Create(node.Root(), nullptr, 0, gui.GetBuilder().GetShared());
    // Set once before the loop, so the iterations all compute the same curve and their times can
    // be compared.
    band->SetFreqAndGain(1000.0f, 9.0f);
    // Logarithmic spacing: i = 0 gives 10 Hz and i = 999 gives 10 * 3000 = 30000 Hz, with
    // neighbours about 0.8 % apart. Dividing by 999 rather than 1000 makes the last column land on
    // the upper end.
    for (int i = 0; i < 1000; ++i)
        band->mResponseFrequencies.push_back(10.0f * std::pow(3000.0f, static_cast<float>(i) / 999.0f));
    for (auto _ : state) {
        band->ComputeResponse(false);
        benchmark::DoNotOptimize(band->GetMagnitudes().data());
    }
}
BENCHMARK(BM_EQBand_ComputeResponse1000Columns)->Unit(benchmark::kMicrosecond);

void BM_MultiBandEQ_Paint1000x300FiveBands(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    std::string bands;
    const char* types[] = {"LowShelf", "Peak", "Peak", "Peak", "HiShelf"};
    // Band b binds the parameters "F", "G" and "Q" followed by its number, for example F2, G2 and
    // Q2 for the third band. The loop that adds the parameters must produce the same names.
    for (int b = 0; b < 5; ++b) {
        const std::string n = std::to_string(b);
        bands += std::string("<band type='") + types[b] +
                 "' default-freq-mapping='1' default-gain-mapping='1' default-q-mapping='1'>"
                 "<multiple_params title='Freq' param='F" + n + "'/><multiple_params title='Gain' param='G" + n +
                 "'/><multiple_params title='Q' param='Q" + n + "'/></band>";
    }
    OrvexBench::BuiltGui<OrvexTest::FakeBuilder> gui("<multibandeq title='eq' x='0' y='0' w='1000' h='300' "
                                                     "bg-color='ff101010' fg-color='ffffffff' grid-color='ff404040'>" +
                                                         bands + "</multibandeq>",
                                                     1000, 300);
    for (int b = 0; b < 5; ++b)
        for (const char* role : {"F", "G", "Q"}) {
            OrvexTest::FakeParameter parameter{role + std::to_string(b)};
            // The frequencies spread over 0.1, 0.3, 0.5, 0.7 and 0.9, so the bands lie apart on
            // the plot, while gain and Q climb from 0.5 to 0.82. Role is a char pointer, so it is
            // turned into a string to compare the text and not the address.
            parameter.value = std::string(role) == "F" ? 0.2f * static_cast<float>(b) + 0.1f : 0.5f + 0.08f * static_cast<float>(b);
            gui.GetBuilder().mParameters.push_back(parameter);
        }
    // Get is called only after a successful Build. A failed build and a missing widget both end as
    // null and are handled by the one check below.
    auto* eq = gui.Build() ? gui.Get<MultiBandEQ>("eq") : nullptr;
    if (eq == nullptr) {
        state.SkipWithError(gui.Error().c_str());
        return;
    }
    // The layout is done once, ahead of the loop, so that only painting is timed.
    eq->LayoutChildren();
    juce::Image image(juce::Image::ARGB, 1000, 300, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        eq->PaintContent(g);
        benchmark::DoNotOptimize(image.getPixelAt(500, 150));
    }
}
BENCHMARK(BM_MultiBandEQ_Paint1000x300FiveBands)->Unit(benchmark::kMillisecond);

void BM_ParamEQ_CurveRebuild1000PixelsFiveBands(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    std::string params;
    // The tags name p0 to p17 in the same order in which the parameters are pushed below. A role's
    // position in the tag is therefore also its index in mParameters.
    for (int i = 0; i < 18; ++i)
        params += "<multiple_params param='p" + std::to_string(i) + "'/>";
    OrvexBench::BuiltGui<OrvexTest::FakeBuilder> gui(
        "<param-eq title='E' x='0' y='0' w='1001' h='300' color='ffffffff'>" + params + "</param-eq>", 1001, 300);
    for (int i = 0; i < 18; ++i) {
        OrvexTest::FakeParameter parameter{"p" + std::to_string(i)};
        // The values rise in steps of 0.02 from 0.3 to 0.64, so no two parameters are equal.
        parameter.value = 0.3f + 0.02f * static_cast<float>(i);
        gui.GetBuilder().mParameters.push_back(parameter);
    }
    // Runs after the filling loop, which would otherwise overwrite the switches, and before Build.
    // The entries of kOnIndex are used as positions in mParameters, so they have to stay below the
    // 18 pushed above; adding or reordering roles must keep both in step.
    for (const int on : ParamEQ::kOnIndex)
        gui.GetBuilder().mParameters[static_cast<std::size_t>(on)].value = 1.0f;
    auto* eq = gui.Build() ? gui.Get<ParamEQ>("E") : nullptr;
    if (eq == nullptr) {
        state.SkipWithError(gui.Error().c_str());
        return;
    }
    for (auto _ : state) {
        // The id names no particular parameter, so the call is not tied to one band. It is the
        // whole timed step; the path's bounds are read only to keep the result in use.
        eq->UpdateViewFromModel(Ondrel::JuceOndrelLib::DeclarativeUI::kNoParamId);
        benchmark::DoNotOptimize(eq->GetCurvePath().getBounds());
    }
}
BENCHMARK(BM_ParamEQ_CurveRebuild1000PixelsFiveBands)->Unit(benchmark::kMillisecond);

} // namespace
