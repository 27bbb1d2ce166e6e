// The trance-gate ring of 32 steps at 300 x 300, built through the GUI builder over fake
// parameters: the segments and arcs rebuilt from the size, then one software paint of it.
#include "BuiltGui.h"
#include "UIBuilderTestSupport.h"
#include "widgets/sequencers/TranceGateSequencerEditor.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Ondrel::JuceOndrelLib;

constexpr int kSize = 300;

struct GateGui {
    GateGui()
        : gui("<trance-gate-sequencer-editor title='Gate' x='0' y='0' w='300' h='300'>"
              "<multiple_params param='steps' title='steps'/><multiple_params param='ties' title='ties'/>"
              "<multiple_params param='nb' title='nb-steps'/></trance-gate-sequencer-editor>",
              kSize, kSize)
    {
        OrvexTest::FakeParameter steps;
        steps.name = "steps";
        // Every other pair of steps on and tied, so the ring has both runs and single arcs.
        for (int i = 0; i < 32; ++i)
            steps.data.push_back(static_cast<char>(i % 4 < 2 ? 1 : 0));
        OrvexTest::FakeParameter ties = steps;
        ties.name = "ties";
        OrvexTest::FakeParameter length;
        length.name = "nb";
        for (int i = 2; i <= 32; ++i)
            length.items.push_back(std::to_string(i));
        length.value = 1.0f;
        gui.GetBuilder().mParameters = {steps, ties, length};
        if (gui.Build()) {
            gate = gui.Get<TranceGateSequencerEditor>("Gate");
            gate->setBounds(0, 0, kSize, kSize);
            gate->UpdateViewFromModel(0);
            gate->UpdateViewFromModel(1);
        }
    }
    OrvexBench::BuiltGui<OrvexTest::FakeBuilder> gui;
    TranceGateSequencerEditor* gate = nullptr;
};

void BM_TranceGate_RebuildSegments32StepsAndPaint300x300(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    GateGui built;
    if (built.gate == nullptr) {
        state.SkipWithError(built.gui.Error().c_str());
        return;
    }
    juce::Image image(juce::Image::ARGB, kSize, kSize, true);
    for (auto _ : state) {
        built.gate->RebuildSegments(false);
        juce::Graphics g(image);
        built.gate->PaintContent(g);
        benchmark::DoNotOptimize(image.getPixelAt(kSize / 2, 10));
    }
}
BENCHMARK(BM_TranceGate_RebuildSegments32StepsAndPaint300x300)->Unit(benchmark::kMillisecond);

} // namespace
