// The popups and bars: a message popup set up with a 400-character message
// and opened, a 300 x 12 progress bar painted, and one poll tick of a bar.
#include "opengl/XvfbSupport.h"

#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/status/ProgressBar.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using Ondrel::JuceOndrelLib::Button;
using Ondrel::JuceOndrelLib::MessagePopup;
using Ondrel::JuceOndrelLib::ProgressBar;
using Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent;

void BM_MessagePopup_TypeMessageOpen(benchmark::State& state)
{
    // The benchmark library may call this function several times while it settles on an iteration
    // count, so the start-up request is repeated on each call. It has to come before the first
    // component, because JUCE must be running by then.
    OrvexTest::StartJuceOnce();
    SmartComponent root("Root");
    root.setSize(800, 600);
    auto* popup = static_cast<MessagePopup*>(root.AddSmartChild(std::make_unique<MessagePopup>("MessagePopup")));
    root.addChildComponent(popup);
    popup->setSize(400, 200);
    const auto add = [popup](std::unique_ptr<SmartComponent> child, int y) {
        child->setBounds(0, y, 400, 20);
        // The raw pointer has to be taken before the move below, which leaves child null.
        popup->addChildComponent(child.get());
        popup->AddSmartChild(std::move(child));
    };
    add(std::make_unique<SmartComponent>("MessagePopup Title"), 0);
    add(std::make_unique<SmartComponent>("MessagePopup Message"), 30);
    add(std::make_unique<Button>("MessagePopup Buttons 1"), 170);
    add(std::make_unique<Button>("MessagePopup Buttons 2"), 170);
    popup->UpdateAfterChildrenLoading();
    const std::string message(400, 'm');
    std::string text;
    // Every ninth character becomes a space, at 8, 17, 26 and so on, which gives 44 words of eight
    // letters and a last one of four, 400 characters in all. The spaces give a line break
    // somewhere to fall.
    for (std::size_t i = 0; i < message.size(); ++i)
        text += i % 9 == 8 ? ' ' : 'm';
    for (auto _ : state) {
        popup->SetPopupType(4);
        popup->SetMessage(text);
        popup->Open();
        // Closing inside the timed loop lets the next pass open a closed popup again, so the
        // figure covers the whole cycle.
        popup->Close();
    }
}
BENCHMARK(BM_MessagePopup_TypeMessageOpen)->Unit(benchmark::kMicrosecond);

void BM_ProgressBar_Paint300x12(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    ProgressBar bar("bar");
    bar.setBounds(0, 0, 300, 12);
    bar.SetBackgroundColour(juce::Colour(0xff202020));
    bar.Foreground().SetColour(juce::Colour(0xff00ff00));
    bar.SetTextColour(juce::Colours::white);
    double value = 0.42;
    bar.Show(&value, true, "");
    juce::Image image(juce::Image::ARGB, 300, 12, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        // Painting straight into the image needs no window. The image is not cleared between
        // passes, so each paint lands on the previous one.
        bar.paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(1, 1));
    }
}
BENCHMARK(BM_ProgressBar_Paint300x12)->Unit(benchmark::kMicrosecond);

void BM_ProgressBar_PollTick(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    ProgressBar bar("bar");
    bar.setBounds(0, 0, 300, 12);
    double value = 0.0;
    bar.Show(&value, true, "Loading");
    int step = 0;
    for (auto _ : state) {
        // The bar was given the address of value, so the new number is stored before the tick. It
        // runs from 0.00 to 0.99 and starts over: step 137 gives 0.37.
        value = static_cast<double>(step++ % 100) / 100.0;
        bar.timerCallback(ProgressBar::kPollTimer);
        benchmark::DoNotOptimize(bar.GetText().size());
    }
}
BENCHMARK(BM_ProgressBar_PollTick)->Unit(benchmark::kMicrosecond);

} // namespace
