// Slider features on the message thread: one feedback update of a 48-byte
// window into a history of 48 (statistics included), one text rebuild of a
// text slider and one text slider paint (100 x 20 with a span and a marker);
// one mapped-sensitivity answer and one discretized drag step.
#include "widgets/sliders/SliderFeatureBench.h"
#include "opengl/XvfbSupport.h"
#include "widgets/sliders/views/SlotColourText.h"
#include "widgets/sliders/views/TextSlider.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Ondrel::JuceOndrelLib;

// Parameter 0 is the slider's own value and parameter 1 the data it shows as feedback. The bytes
// start as multiples of 5, up to 47 x 5 = 235, so none wraps.
void BM_Feedback_UpdateWindow48(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    OrvexTest::SliderFeatureBench bench;
    std::vector<uint8_t> bytes(48);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 5);
    // Kept as a reference, so the loop changes the parameter's bytes in place, without composing a
    // new slider.
    OrvexTest::SliderParam& data = bench.Data(1, bytes);
    auto slider = bench.Compose<ISlider, Feedback>(
        R"(<slider param="P0" feedback-data-type="byte"><multiple_params param="P1" title="feedback"/></slider>)");
    uint8_t step = 0;
    for (auto _ : state) {
        // Moves through the window one byte at a time: step 50 writes 50 into byte 2. After 255,
        // which lands on byte 15, step wraps to 0 and starts again at byte 0.
        data.data[step % 48] = step; // the statistics change at every update
        ++step;
        // The id is that of the feedback parameter, not the slider's own parameter 0.
        slider->UpdateViewFromModel(1);
    }
}
BENCHMARK(BM_Feedback_UpdateWindow48);

// Sets the mapping and unit before composing, then finishes the build with
// UpdateAfterChildrenLoading, so both text benchmarks start from a completely built slider.
// Ownership leaves Compose's pointer through release and is taken up again in the returned one.
std::unique_ptr<TextSlider> MakeTextSlider(OrvexTest::SliderFeatureBench& bench)
{
    bench.table.params[0].mapping = OrvexTest::LinearMapping(20.0f, 20000.0f);
    bench.table.params[0].unit = "Hz";
    auto* slider = dynamic_cast<TextSlider*>(
        bench.Compose<TextSlider, NoFeature>(R"(<slider param="P0" display-unit="1" text-prefix="F "/>)").release());
    slider->UpdateAfterChildrenLoading();
    return std::unique_ptr<TextSlider>(slider);
}

void BM_TextSlider_Rebuild(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    OrvexTest::SliderFeatureBench bench;
    auto slider = MakeTextSlider(bench);
    float value = 0.25f;
    for (auto _ : state) {
        // Under the 20 to 20000 mapping the two values stand for 5015 and 15005, so the text to
        // show differs at every update.
        value = value == 0.25f ? 0.75f : 0.25f;
        bench.table.params[0].value = value;
        slider->UpdateViewFromModel(0);
    }
}
BENCHMARK(BM_TextSlider_Rebuild);

void BM_TextSlider_Paint(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    OrvexTest::SliderFeatureBench bench;
    auto slider = MakeTextSlider(bench);
    slider->Text().SetColour(juce::Colours::white);
    slider->mValueMarker = true;
    juce::Image image(juce::Image::ARGB, 100, 20, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        // Three layers in order: the content, then the span and the marker over it. The time
        // reported is for all three together.
        slider->PaintContent(g);
        slider->DrawValueSpan(g, juce::Colours::orange, juce::Colour(kNoColour), true, 0.0f, 0.4f);
        slider->DrawValueMarker(g, juce::Colours::red, juce::Colour(kNoColour), 0, 0.0f);
    }
}
BENCHMARK(BM_TextSlider_Paint)->Unit(benchmark::kMicrosecond);

void BM_MappedSensitivity_Answer(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    OrvexTest::SliderFeatureBench bench;
    // The value lies off the default, 0.3 against 0.5, and both are set before the slider is
    // composed.
    bench.table.params[0].value = 0.3f;
    bench.table.params[0].defaultValue = 0.5f;
    auto slider = bench.Compose<ISlider, MappedSensitivity>(
        R"(<slider param="P0" min-sensitivity="0.001" max-sensitivity="0.01" sensitivity-mapping="linear"
           bipolar-sensitivity="1"/>)");
    // Built once outside the loop, so that only the sensitivity answer is timed.
    const juce::MouseEvent event = OrvexTest::TimedMouseAt(*slider, {1, 1});
    for (auto _ : state)
        benchmark::DoNotOptimize(slider->GetDragSensitivity(event, 0));
}
BENCHMARK(BM_MappedSensitivity_Answer);

void BM_Discretized_DragStep(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    OrvexTest::SliderFeatureBench bench;
    bench.table.params[0].mapping = OrvexTest::LinearMapping(20.0f, 20000.0f);
    auto slider = bench.Compose<ISlider, Discretized>(R"(<slider param="P0" steps="12"/>)");
    float delta = 0.0f;
    for (auto _ : state) {
        // Starts at 0.013 and grows by 0.013 until it passes 0.5, then restarts at 0.001. Added to
        // the fixed start value 0.2, the drag reaches at most about 0.71, so it stays inside the 0
        // to 1 range.
        delta = delta > 0.5f ? 0.001f : delta + 0.013f;
        benchmark::DoNotOptimize(slider->ApplyDragDelta(0, 0.2f, delta));
    }
}
BENCHMARK(BM_Discretized_DragStep);

} // namespace
