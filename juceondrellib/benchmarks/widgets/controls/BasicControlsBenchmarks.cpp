// The basic controls' hot paths: a 20 x 20 lamp painted without image, a
// text tooltip refresh tick (the bubble's text laid out again, as every
// 50 ms while a tooltip is current), and one step of a stepping button.
#include "opengl/XvfbSupport.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "widgets/buttons/CircularButton.h"
#include "widgets/controls/Led.h"
#include "widgets/windows/TextTooltipManager.h"
#include "widgets/controls/Tooltip.h"

#include "BenchParameterController.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

// A parameter of count values (continuous when 0) that keeps what is written.
class StoredParameter : public OrvexBench::BenchParameterController {
public:
    explicit StoredParameter(int count) : mCount(count) {}
    float GetValue() const override { return mValue; }
    int GetItemCount() const override { return mCount; }
    void SetValue(bool, float value) override { mValue = value; }

    float mValue = 0.5f;

private:
    int mCount;
};

class Generator : public DUI::IParameterControllerGenerator {
public:
    explicit Generator(int count) : mCount(count) {}
    DUI::IParameterController* CreateParameterController(int, DUI::SmartComponent*, DUI::IViewControlled*) override
    {
        return new StoredParameter(mCount);
    }
    void RebindParameterController(DUI::IParameterController*, int) override {}

private:
    int mCount;
};

void BM_Led_PaintEllipses20x20(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    Generator generator(0);
    Ondrel::JuceOndrelLib::Led led("led", &generator, 0);
    led.setBounds(0, 0, 20, 20);
    led.Background().SetColour(juce::Colour(0xff202020));
    led.Foreground().SetColour(juce::Colour(0xff40ff40));
    led.UpdateViewFromModel(0);
    juce::Image image(juce::Image::ARGB, 20, 20, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        led.paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(10, 10));
    }
}
BENCHMARK(BM_Led_PaintEllipses20x20)->Unit(benchmark::kMicrosecond);

void BM_Tooltip_RefreshTick(benchmark::State& state)
{
    if (!OrvexTest::HasXDisplay()) {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    OrvexTest::StartJuceOnce();
    DUI::SmartComponent window("window");
    DUI::SmartComponent knob("knob");
    window.setBounds(100, 100, 200, 100);
    knob.setBounds(20, 20, 60, 30);
    knob.mTooltip = "Cutoff frequency of the low-pass filter";
    window.addAndMakeVisible(knob);
    window.addToDesktop(0);
    Ondrel::JuceOndrelLib::TextTooltipManager manager(std::make_unique<Ondrel::JuceOndrelLib::Tooltip>());
    manager.AddComponent(&knob, &knob);
    manager.onSmartComponentMouseEnter(&knob, juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {},
                                                               {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob,
                                                               juce::Time(), {}, juce::Time(), 1, false));
    for (auto _ : state)
        manager.timerCallback();
    manager.HideTooltip();
    window.removeFromDesktop();
}
BENCHMARK(BM_Tooltip_RefreshTick)->Unit(benchmark::kMicrosecond);

void BM_CircularButton_Step(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    Generator generator(8);
    Ondrel::JuceOndrelLib::CircularButton button("step", &generator, 0);
    button.mSkippedValues = {2, 5};
    for (auto _ : state)
        button.StepParameter();
    benchmark::DoNotOptimize(button.GetParameterController(-1).GetValue());
}
BENCHMARK(BM_CircularButton_Step)->Unit(benchmark::kMicrosecond);

} // namespace
