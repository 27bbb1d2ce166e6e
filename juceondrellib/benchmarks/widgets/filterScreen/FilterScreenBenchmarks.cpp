// One recompute of a filter-response screen at 2000 points (a screen 1000
// pixels wide): the response, the curve's and the glow's triangle strips and
// the fill vertices, as the render pass does after a parameter change. Each
// screen is built through the GUI builder over fake parameters.
#include "BuiltGui.h"
#include "mapping/PotardMappingVariant.h"
#include "UIBuilderTestSupport.h"
#include "widgets/filterScreen/IFilterScreen.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib;

// The width of the built component. The curve is computed at two points per pixel, hence the 2 *
// kWidth below.
constexpr int kWidth = 1000;
constexpr int kHeight = 200;

// One parameter bound to a role of the screen. The name serves twice: as the role's title in the
// tag and, with a "p" in front, as the parameter's name.
struct BenchRole {
    std::string name;
    // Used by continuous roles; a discrete role leaves it at 0 and sets index instead.
    float value;
    float mappedTo; // the top of a linear mapping from 0; 0: the default mapping
    int index;
};

// Builds the tag with glow on and its roles bound, loads every parameter and recomputes per iteration.
void RecomputeScreen(benchmark::State& state, const std::string& tag, const std::vector<BenchRole>& roles)
{
    OrvexTest::StartJuceOnce();
    std::string xml = "<" + tag + " title='F' x='0' y='0' w='" + std::to_string(kWidth) + "' h='" +
                      std::to_string(kHeight) + "' draw-glow='true'>";
    // A role named Cutoff becomes title='Cutoff' param='pCutoff'. The parameter pushed below has
    // to carry that same name for the builder to find it.
    for (const BenchRole& role : roles)
        xml += "<multiple_params title='" + role.name + "' param='p" + role.name + "'/>";
    OrvexBench::BuiltGui<OrvexTest::FakeBuilder> gui(xml + "</" + tag + ">", kWidth, kHeight);
    for (const BenchRole& role : roles) {
        OrvexTest::FakeParameter parameter{"p" + role.name};
        parameter.value = role.value;
        parameter.index = role.index;
        // Only a positive top installs a mapping. With a value of 0.5 and a top of 2000 the screen
        // sees 1000; with 0 the parameter keeps the mapping it was created with.
        if (role.mappedTo > 0.0f)
            parameter.mapping = std::make_shared<Ondrel::MappingTools::PotardMappingVariant>(
                IFilterScreen::LinearMapping(0.0f, role.mappedTo));
        gui.GetBuilder().mParameters.push_back(parameter);
    }
    auto* screen = gui.Build() ? gui.Get<IFilterScreen>("F") : nullptr;
    if (screen == nullptr) {
        state.SkipWithError(gui.Error().c_str());
        return;
    }
    // Loads the parameters into the screen once, before the timing. Roles the tag left unbound
    // hold kNoParamId and are skipped.
    for (const auto id : screen->mParamIds)
        if (id != DeclarativeUI::kNoParamId)
            screen->UpdateViewFromModel(id);
    // Guards the figure in the benchmarks' names: if the screen chose another grid than 2 * 1000
    // points, the run is skipped with a message instead of reporting a time for a different amount
    // of work.
    if (screen->GetFrequencies().size() != 2 * kWidth) {
        state.SkipWithError("the grid is not 2000 points");
        return;
    }
    for (auto _ : state) {
        // The width passed is 2000, twice the component's, to agree with the grid checked above.
        // No parameter changes inside the loop, so the iterations repeat the same work.
        screen->RebuildCurve(2.0f * kWidth, kHeight, 1.0f);
        benchmark::DoNotOptimize(screen->GetFillVertices().data());
    }
}

// Shared by several screens so that their times compare at the same setting: 0.5 on a mapping up
// to 2000 gives a cutoff of 1000.
const BenchRole kCutoff{"Cutoff", 0.5f, 2000.0f, 0};
const BenchRole kResonance{"Resonance", 0.3f, 0.0f, 0};

// Type is a discrete role, so its choice is the index 2 in the last field and its value stays
// unused at 0.
void BM_FilterScreen_Recompute2000_MultimodeLowPass24(benchmark::State& state)
{
    RecomputeScreen(state, "filterscreen_multimode", {kCutoff, kResonance, {"Type", 0.0f, 0.0f, 2}});
}
BENCHMARK(BM_FilterScreen_Recompute2000_MultimodeLowPass24)->Unit(benchmark::kMicrosecond);

void BM_FilterScreen_Recompute2000_ClusterFiveNotches(benchmark::State& state)
{
    // Mode and NbFilters are chosen by index. Counting from zero, index 4 is the fifth entry,
    // which gives the five notches. Spread is continuous and so sits in the value field.
    RecomputeScreen(state, "filterscreen_cluster",
                    {kCutoff, kResonance, {"Mode", 0.0f, 0.0f, 6}, {"Spread", 0.8f, 0.0f, 0}, {"NbFilters", 0.0f, 0.0f, 4}});
}
BENCHMARK(BM_FilterScreen_Recompute2000_ClusterFiveNotches)->Unit(benchmark::kMicrosecond);

void BM_FilterScreen_Recompute2000_Comb(benchmark::State& state)
{
    // Freq is 0.25 on a mapping up to 4000, which again gives 1000. FeedFwd is bound although it
    // is 0, so the role is present and loaded.
    RecomputeScreen(state, "filterscreen_comb",
                    {{"Freq", 0.25f, 4000.0f, 0}, {"Gain", 0.9f, 0.0f, 0}, {"FeedFwd", 0.0f, 0.0f, 0}});
}
BENCHMARK(BM_FilterScreen_Recompute2000_Comb)->Unit(benchmark::kMicrosecond);

void BM_FilterScreen_Recompute2000_Formant(benchmark::State& state)
{
    // FreqShift and Q both map 0.5 onto a range up to 2, giving 1. Vowel is a continuous position
    // here, not an index.
    RecomputeScreen(state, "filterscreen_formant",
                    {{"FreqShift", 0.5f, 2.0f, 0}, {"Q", 0.5f, 2.0f, 0}, {"Vowel", 0.3f, 0.0f, 0}});
}
BENCHMARK(BM_FilterScreen_Recompute2000_Formant)->Unit(benchmark::kMicrosecond);

void BM_FilterScreen_Recompute2000_Phaser(benchmark::State& state)
{
    // No resonance is bound for this screen, only the cutoff and an order chosen by index.
    RecomputeScreen(state, "filterscreen_phaser", {kCutoff, {"Order", 0.0f, 0.0f, 2}});
}
BENCHMARK(BM_FilterScreen_Recompute2000_Phaser)->Unit(benchmark::kMicrosecond);

void BM_FilterScreen_Recompute2000_Kelmo(benchmark::State& state)
{
    // Mode is continuous for this screen and goes in the value field, unlike the cluster's Mode,
    // which is an index.
    RecomputeScreen(state, "filterscreen_kelmo", {kCutoff, kResonance, {"Mode", 0.6f, 0.0f, 0}});
}
BENCHMARK(BM_FilterScreen_Recompute2000_Kelmo)->Unit(benchmark::kMicrosecond);

void BM_FilterScreen_Recompute2000_Vanta(benchmark::State& state)
{
    RecomputeScreen(state, "filterscreen_vanta", {kCutoff, kResonance, {"Type", 0.0f, 0.0f, 1}});
}
BENCHMARK(BM_FilterScreen_Recompute2000_Vanta)->Unit(benchmark::kMicrosecond);

void BM_FilterScreen_Recompute2000_Surgeon(benchmark::State& state)
{
    // Three kinds of role together: a mapped cutoff, a Mode chosen by index and a continuous Width
    // with the default mapping.
    RecomputeScreen(state, "filterscreen_surgeon", {kCutoff, {"Mode", 0.0f, 0.0f, 3}, {"Width", 0.5f, 0.0f, 0}});
}
BENCHMARK(BM_FilterScreen_Recompute2000_Surgeon)->Unit(benchmark::kMicrosecond);

} // namespace
