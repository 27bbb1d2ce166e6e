// The step sequencer of 16 softbar steps at 600 x 200, built through the GUI builder over fake
// parameters: one draw-tool drag event (step lookup, the tool's write, the parameters read back and
// the steps refreshed) and one software paint of its content and overlay.
#include "BuiltGui.h"
#include "UIBuilderTestSupport.h"
#include "widgets/sequencers/StepSequencer.h"
#include "widgets/sliders/core/ISlider.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Ondrel::JuceOndrelLib;

constexpr int kSteps = 16;
constexpr int kWidth = 600;
constexpr int kHeight = 200;

std::string SequencerBody()
{
    std::string xml = "<step-sequencer title='Seq' x='0' y='0' w='" + std::to_string(kWidth) + "' h='" +
                      std::to_string(kHeight) +
                      "' max-step='16' min-step='16' link='0' accent='0' auto-layout='1' horizontal-grid='16' "
                      "vertical-grid='4' grid-color='ff808080' axis-color='ffffffff' current-color='ffff8000'>";
    for (int i = 0; i < kSteps; ++i)
        xml += "<softbar title='step" + std::to_string(i) + "' param='s" + std::to_string(i) +
               "' bipolar='1' x='" + std::to_string(i * 37) + "' y='0' w='33' h='" + std::to_string(kHeight) +
               "' bg-color='ff202020' fg-color='ffe0a030'/>";
    return xml + "</step-sequencer>";
}

struct SequencerGui {
    SequencerGui() : gui(SequencerBody(), kWidth, kHeight)
    {
        for (int i = 0; i < kSteps; ++i) {
            OrvexTest::FakeParameter step{"s" + std::to_string(i)};
            step.value = 0.5f;
            gui.GetBuilder().mParameters.push_back(step);
        }
        if (gui.Build())
            sequencer = gui.Get<StepSequencer>("Seq");
    }
    OrvexBench::BuiltGui<OrvexTest::FakeBuilder> gui;
    StepSequencer* sequencer = nullptr;
};

juce::MouseEvent DragEvent(juce::Component& component, juce::Point<float> down, juce::Point<float> at)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                            juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                            &component, now, down, now, 1, true);
}

void BM_StepSequencer_DrawToolDragEvent(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    SequencerGui built;
    if (built.sequencer == nullptr) {
        state.SkipWithError(built.gui.Error().c_str());
        return;
    }
    auto* pressed = dynamic_cast<ISlider*>(built.sequencer->GetSmartChildren().front().child.get());
    const juce::Point<float> down(10.0f, 100.0f);
    pressed->mouseDown(DragEvent(*pressed, down, down));
    int n = 0;
    for (auto _ : state) {
        // Across the steps and up and down, so that every event changes a step.
        const auto x = static_cast<float>((n * 37) % kWidth);
        const auto y = static_cast<float>((n * 53) % kHeight);
        built.sequencer->onSmartComponentMouseDrag(pressed, DragEvent(*pressed, down, {x, y}));
        // The fake controllers' journal is emptied now and then, so that it does not grow without end.
        if (++n % 4096 == 0) {
            built.gui.GetBuilder().Calls().gestures.clear();
            built.gui.GetBuilder().Calls().values.clear();
        }
    }
    pressed->mouseUp(DragEvent(*pressed, down, down));
}
BENCHMARK(BM_StepSequencer_DrawToolDragEvent)->Unit(benchmark::kMicrosecond);

void BM_StepSequencer_Paint600x200ContentAndOverlay(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    SequencerGui built;
    if (built.sequencer == nullptr) {
        state.SkipWithError(built.gui.Error().c_str());
        return;
    }
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        built.sequencer->PaintContent(g);
        built.sequencer->PaintOverlay(g);
        benchmark::DoNotOptimize(image.getPixelAt(kWidth / 2, kHeight / 2));
    }
}
BENCHMARK(BM_StepSequencer_Paint600x200ContentAndOverlay)->Unit(benchmark::kMillisecond);

} // namespace
