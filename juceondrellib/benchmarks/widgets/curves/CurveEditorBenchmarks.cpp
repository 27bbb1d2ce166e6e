// The curve editor over 1024 samples at 600 x 200: one paint with its glow, and one freehand
// drag event (the write, the view update and the path rebuild).
#include "UIBuilderTestSupport.h"
#include "opengl/XvfbSupport.h"
#include "widgets/curves/CurveEditor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

namespace {

using Ondrel::JuceOndrelLib::CurveEditor;

constexpr int kSamples = 1024;

// One data parameter of 1024 samples of a sine; the controller records nothing.
class SineCurveParameter : public Ondrel::JuceOndrelLib::DeclarativeUI::IParameterControllerGenerator {
public:
    Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController*
    CreateParameterController(int id, Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent*,
                              Ondrel::JuceOndrelLib::DeclarativeUI::IViewControlled*) override
    {
        std::vector<float> samples(kSamples);
        for (int k = 0; k < kSamples; ++k)
            samples[static_cast<std::size_t>(k)] = 0.8f * std::sin(6.2831853f * static_cast<float>(k) / kSamples);
        OrvexTest::FakeParameter parameter{"Curve"};
        parameter.data.resize(samples.size() * sizeof(float));
        std::memcpy(parameter.data.data(), samples.data(), parameter.data.size());
        parameter.dataSize = parameter.data.size();
        return new OrvexTest::FakeController(parameter, id, nullptr);
    }
    void RebindParameterController(Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController*, int) override {}
};

std::unique_ptr<CurveEditor> MakeEditor(SineCurveParameter& parameter)
{
    auto editor = std::make_unique<CurveEditor>("e", std::vector<Ondrel::JuceOndrelLib::DeclarativeUI::ParamId>{0},
                                                std::vector<std::string>{"Curve"}, juce::Colour(0xff3fb8af),
                                                CurveEditor::SCurveEditorAttribute{}, &parameter);
    editor->setBounds(0, 0, 600, 200);
    editor->UpdateAfterChildrenLoading();
    editor->UpdateViewFromModel(0);
    return editor;
}

juce::MouseEvent MouseAt(juce::Component& component, float x, float y)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y},
                            juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                            &component, now, {x, y}, now, 1, false);
}

void BM_CurveEditor_Paint1024Samples600x200WithGlow(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    SineCurveParameter parameter;
    const auto editor = MakeEditor(parameter);
    juce::Image image(juce::Image::ARGB, 600, 200, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        editor->paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(300, 100));
    }
}
BENCHMARK(BM_CurveEditor_Paint1024Samples600x200WithGlow)->Unit(benchmark::kMillisecond);

// The paint after the curve changed (a stroke or an automation step): the glows are stroked again
// into the editor's curve picture, then blended.
void BM_CurveEditor_PaintAfterACurveChange(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    SineCurveParameter parameter;
    const auto editor = MakeEditor(parameter);
    juce::Image image(juce::Image::ARGB, 600, 200, true);
    for (auto _ : state) {
        state.PauseTiming();
        editor->setSize(601, 200); // the layout rebuilds the paths
        editor->setSize(600, 200);
        state.ResumeTiming();
        juce::Graphics g(image);
        editor->paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(300, 100));
    }
}
BENCHMARK(BM_CurveEditor_PaintAfterACurveChange)->Unit(benchmark::kMillisecond);

void BM_CurveEditor_FreehandDragEvent1024Samples(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    SineCurveParameter parameter;
    const auto editor = MakeEditor(parameter);
    editor->mouseDown(MouseAt(*editor, 100.0f, 100.0f));
    float x = 100.0f;
    for (auto _ : state) {
        // Back and forth over 40 pixels: every event writes a short line.
        x = x >= 140.0f ? 100.0f : x + 4.0f;
        editor->mouseDrag(MouseAt(*editor, x, 60.0f));
    }
    editor->mouseUp(MouseAt(*editor, x, 60.0f));
}
BENCHMARK(BM_CurveEditor_FreehandDragEvent1024Samples)->Unit(benchmark::kMicrosecond);

} // namespace
