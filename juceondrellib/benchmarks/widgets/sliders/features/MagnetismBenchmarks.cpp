// Magnetism on every mouse event: one drag step (zone lookup, travel and back)
// and one wheel jump across uncovered values, each over 64 zones.
#include "widgets/sliders/SliderFeatureBench.h"
#include "opengl/XvfbSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

using namespace Ondrel::JuceOndrelLib;

// 32 value ranges, each followed by a magnet past its end: the values between
// a range's end, its magnet and the next range's start are covered by no zone.
std::string SixtyFourZones()
{
    std::string children;
    for (int i = 0; i < 32; ++i) {
        const float start = static_cast<float>(i) / 32.0f;
        children += "<zone val-from=\"" + std::to_string(start) + "\" val-to=\"" +
                    std::to_string(start + 0.25f / 32.0f) + "\" size=\"0.02\"/>";
        children += "<zone val=\"" + std::to_string(start + 0.5f / 32.0f) + "\" size=\"0.01\"/>";
    }
    return R"(<slider param="P0">)" + children + "</slider>";
}

void BM_Magnetism_DragStep64Zones(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    OrvexTest::SliderFeatureBench bench;
    auto slider = bench.Compose<ISlider, Magnetic>(SixtyFourZones());
    float value = 0.0f;
    for (auto _ : state) {
        value = std::fmod(value + 0.0137f, 1.0f); // every part of the list in turn
        benchmark::DoNotOptimize(slider->ApplyDragDelta(0, value, 0.004f));
    }
}
BENCHMARK(BM_Magnetism_DragStep64Zones);

void BM_Magnetism_WheelJump64Zones(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    OrvexTest::SliderFeatureBench bench;
    auto slider = bench.Compose<ISlider, Magnetic>(SixtyFourZones());
    const float magnet = 16.5f / 32.0f; // in the middle of the list
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = 1.0f;
    const juce::MouseEvent event = OrvexTest::TimedMouseAt(*slider, {1, 1});
    for (auto _ : state) {
        bench.table.params[0].value = magnet;
        DeclarativeUI::ParamId id = 0;
        if (!slider->InterceptMouseWheel(event, wheel, id))
            state.SkipWithError("the wheel did not jump");
    }
}
BENCHMARK(BM_Magnetism_WheelJump64Zones);

} // namespace
