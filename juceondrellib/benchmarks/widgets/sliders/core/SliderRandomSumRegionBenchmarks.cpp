// Three slider features on the message thread: one random-fader paint (band,
// generated line and fader, 40 x 200), one parameter-sum update with the echo
// of its own write, and one drag step of a highlighted region's end.
#include "widgets/sliders/SliderFeatureBench.h"
#include "opengl/XvfbSupport.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace Ondrel::JuceOndrelLib;

void BM_RandomFader_Paint(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    OrvexTest::SliderFeatureBench bench;
    bench.table.params[0].value = 0.5f;
    bench.table.params[1].value = 0.3f;
    bench.table.params[2].value = 0.75f;
    auto slider = bench.Compose<ISlider, RandomFader>(
        R"(<slider param="P0" fader-size="20" fader-color="FF30C060" rand-color="FF2040FF">)"
        R"(<multiple_params param="P1" title="rand-amount"/><multiple_params param="P2" title="deviation"/></slider>)");
    slider->setBounds(0, 0, 40, 200);
    OrvexTest::SliderFeatureBench::Notify(*slider, 1);
    OrvexTest::SliderFeatureBench::Notify(*slider, 2);
    juce::Image image(juce::Image::ARGB, 40, 200, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        slider->PaintContent(g);
    }
}
BENCHMARK(BM_RandomFader_Paint)->Unit(benchmark::kMicrosecond);

void BM_ParamSum_UpdateWithEcho(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    OrvexTest::SliderFeatureBench bench;
    auto slider = bench.Compose<ISlider, ParameterSum>(
        R"(<slider param="P0"><multiple_params param="P1" title="sum-base"/>)"
        R"(<multiple_params param="P2" title="sum-offset"/></slider>)");
    bench.table.params[1].value = 0.3f;
    float offset = 0.6f;
    for (auto _ : state) {
        offset = offset == 0.6f ? 0.7f : 0.6f; // the result moves at every update
        bench.table.params[2].value = offset;
        slider->UpdateViewFromModel(2); // writes the result, whose notification comes back
        bench.table.journal.calls.clear();
        bench.table.journal.values.clear();
    }
}
BENCHMARK(BM_ParamSum_UpdateWithEcho);

void BM_HighlightedRegion_DragStep(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    OrvexTest::SliderFeatureBench bench;
    const float region[2] = {0.4f, 0.6f};
    std::vector<uint8_t> bytes(8);
    std::memcpy(bytes.data(), region, 8);
    bench.Data(5, bytes);
    bench.table.params[6].value = 1.0f;
    auto slider = bench.Compose<ISlider, Highlight>(
        R"(<slider param="P0"><multiple_params param="P5" title="highlighted-region"/>)"
        R"(<multiple_params param="P6" title="highlight-edit"/></slider>)");
    slider->setBounds(0, 0, 40, 200);
    slider->mouseDown(OrvexTest::TimedMouseAt(*slider, {20, 100}, {20, 100}));
    float y = 100.0f;
    for (auto _ : state) {
        y = y > 140.0f ? 60.0f : y + 1.0f; // the upper end moves by 0.004 each step
        slider->mouseDrag(OrvexTest::TimedMouseAt(*slider, {20, y}, {20, 100}));
        bench.table.journal.calls.clear();
    }
}
BENCHMARK(BM_HighlightedRegion_DragStep);

} // namespace
