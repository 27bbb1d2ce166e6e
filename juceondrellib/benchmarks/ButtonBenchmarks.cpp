// Painting buttons into a software image: a 60 x 20 text button and a 40-pixel-high icon with glow.
#include "opengl/XvfbSupport.h"
#include "widgets/Button.h"

#include <benchmark/benchmark.h>

namespace {

using Ondrel::JuceOndrelLib::Button;

// The image takes its size from the button, so callers must set the bounds first. It is allocated
// and cleared once, outside the timed loop; later passes paint over the earlier result.
void PaintLoop(benchmark::State& state, Button& button)
{
    juce::Image image(juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    for (auto _ : state) {
        // Created anew each pass so that no clip or colour state carries over; its cost is part of
        // the measured time.
        juce::Graphics g(image);
        button.paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(1, 1));
    }
}

void BM_Button_PaintText60x20(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    Button button("b");
    button.setBounds(0, 0, 60, 20);
    button.SetBackgroundColour(juce::Colour(0xff404040));
    button.SetTextColour(juce::Colours::white);
    button.SetText("Text");
    // Runs after the bounds, colours and text are set and before the loop, so it is not timed.
    button.UpdateAfterChildrenLoading();
    PaintLoop(state, button);
}
BENCHMARK(BM_Button_PaintText60x20)->Unit(benchmark::kMicrosecond);

void BM_Button_PaintGlowIcon40(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    Button button("i");
    Ondrel::JuceOndrelLib::IconAttribute icon;
    icon.mIconText = "X";
    icon.mIconFontName = "DejaVu Sans"; // a system family: no font folder needed
    button.SetIconAttributes(icon);
    button.setBounds(0, 0, 40, 40);
    button.SetTextColour(juce::Colours::cyan);
    button.Text().SetGlowOn(true);
    button.UpdateAfterChildrenLoading();
    PaintLoop(state, button);
}
// Reported in milliseconds, the text button in microseconds: multiply by 1000 before comparing the
// two.
BENCHMARK(BM_Button_PaintGlowIcon40)->Unit(benchmark::kMillisecond);

} // namespace
