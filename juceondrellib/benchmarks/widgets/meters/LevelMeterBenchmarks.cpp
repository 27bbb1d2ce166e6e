// The level meters' hot paths: a soft meter tick that moves less than a
// pixel (no repaint), the soft meter's paint at 20 x 200 with three
// zones, backlight and glow, and the image meter's paint from a 64-frame strip.
#include "BenchParameterController.h"
#include "BuiltGui.h"
#include "GeneratedGui.h"
#include "GuiFixtures.h"
#include "opengl/XvfbSupport.h"
#include "widgets/meters/ImageVuMeter.h"
#include "widgets/meters/SoftVuMeter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib;

// A level parameter the benchmark sets.
class LevelParameter : public OrvexBench::BenchParameterController {
public:
    float GetValue() const override { return mValue; }
    void SetValue(bool, float value) override { mValue = value; }
    // Public so that SetLevel can write the level without going through SetValue.
    float mValue = 0.0f;
};

class MeterBuilder : public OrvexBench::BenchBuilder {
public:
    MeterBuilder(Ondrel::IPresetManager*, DeclarativeUI::SmartComponent* root) : BenchBuilder(root) {}
    DeclarativeUI::IParameterController* CreateParameterController(int, DeclarativeUI::SmartComponent*,
                                                                   DeclarativeUI::IViewControlled*) override
    {
        // The same type is returned whatever the id, which is what lets SetLevel cast the
        // controller back.
        return new LevelParameter();
    }
};
using MeterGui = OrvexBench::BuiltGui<MeterBuilder>;

// Shared by both soft meter benchmarks. The title must stay "M", the name BuiltMeter looks for,
// and the size must match the 20 x 200 image in PaintLoop.
const std::string kMeter = "<softvumeter title='M' x='0' y='0' w='20' h='200' param='0' vu-mapping='param' "
                           "release-time='400' peak-hold-time='400' peak-cursor-size='4' fg-color='ff00c000' "
                           "bg-color='ff202020' backlight='0.5' glow='0.1'>"
                           "<optionalcolor color='ffe0e000' threshold='-20'/>"
                           "<optionalcolor color='ffe08000' threshold='-9'/>"
                           "<optionalcolor color='ffe00000' threshold='-3'/></softvumeter>";

void SetLevel(IVuMeter& meter, float value)
{
    // The reference form of dynamic_cast throws std::bad_cast if the controller is of another
    // type, so this works for meters built through MeterBuilder. Writing the field notifies
    // nobody; the update on the next line makes the meter fetch it.
    dynamic_cast<LevelParameter&>(meter.GetParameterController(DeclarativeUI::kNoParamId)).mValue = value;
    meter.UpdateViewFromModel(DeclarativeUI::kNoParamId);
}

// The built meter "M", or null with the build's error reported to the benchmark.
template <class Meter>
Meter* BuiltMeter(MeterGui& gui, benchmark::State& state)
{
    // The build result is not checked here. A failed build, a wrong title or a different widget
    // type should all surface as a null pointer, and callers must return on null, since the error
    // is already reported.
    gui.Build();
    auto* meter = gui.Get<Meter>("M");
    if (meter == nullptr)
        state.SkipWithError(gui.Error().c_str());
    return meter;
}

// Paints the meter's content into a 20 x 200 image, once per iteration.
void PaintLoop(IVuMeter& meter, benchmark::State& state)
{
    // Created once, outside the loop, so the allocation is not timed. Later paints go over the
    // earlier picture.
    juce::Image image(juce::Image::ARGB, 20, 200, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        meter.PaintContent(g);
        benchmark::DoNotOptimize(image.getPixelAt(10, 10));
    }
}

void BM_SoftVuMeter_TickWithoutRepaint(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    MeterGui gui(kMeter);
    auto* meter = BuiltMeter<SoftVuMeter>(gui, state);
    if (meter == nullptr)
        return;
    meter->SetShowingOverride(true);
    // This first tick brings the meter to 0.5 before the loop, so a repaint for the jump from the
    // starting level is not counted against the small moves that follow.
    SetLevel(*meter, 0.5f);
    meter->timerCallback();
    // The baseline for the check after the loop, so it must be read after the settling tick and
    // before the first measured one.
    const int repaints = meter->GetRepaintRequests();
    bool up = false;
    for (auto _ : state) {
        // 0.5 and 0.5004 fall on one pixel of 200: the level moves, nothing repaints.
        SetLevel(*meter, up ? 0.5004f : 0.5f);
        // SetLevel hands over the new level, and the tick then acts on it. The two levels differ
        // by 0.0004, which over 200 pixels is 0.08 of a pixel.
        meter->timerCallback();
        up = !up;
        benchmark::DoNotOptimize(meter->GetDisplayedLevel());
    }
    // Guards the meaning of the result: if a tick did ask for a repaint, the benchmark reports an
    // error instead of a time for the wrong path.
    if (meter->GetRepaintRequests() != repaints)
        state.SkipWithError("a tick within one pixel asked for a repaint");
}
BENCHMARK(BM_SoftVuMeter_TickWithoutRepaint);

void BM_SoftVuMeter_Paint20x200ThreeZonesBacklightGlow(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    MeterGui gui(kMeter);
    auto* meter = BuiltMeter<SoftVuMeter>(gui, state);
    if (meter == nullptr)
        return;
    SetLevel(*meter, 0.95f);
    // One tick takes up the level before painting. PaintLoop does not tick, so the iterations draw
    // the same state.
    meter->timerCallback();
    PaintLoop(*meter, state);
}
BENCHMARK(BM_SoftVuMeter_Paint20x200ThreeZonesBacklightGlow)->Unit(benchmark::kMicrosecond);

void BM_ImageVuMeter_PaintFrom64FrameStrip(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    // Declared before the GUI, so the fixture is destroyed after the meter that uses its images.
    ResourceFolderFixture resources;
    std::vector<std::string> frames;
    // The frames differ in hue, n/64 of the colour circle, so frame 16 has hue 0.25. Stopping at
    // 63/64 matters, since a hue of 1 would equal frame 0.
    for (int n = 0; n < 64; ++n)
        frames.push_back(EncodePng(
            20, 200, juce::Colour::fromHSV(static_cast<float>(n) / 64.0f, 0.8f, 0.9f, 1.0f)));
    // The markup names just this path. The strip and vu64.png are written under related names
    // through the same fixture, and they must exist before the GUI is built.
    const std::string path = resources.Write("vu.png", frames.front());
    resources.Write("vu.astr", EncodeStrip(20, 200, frames));
    resources.Write("vu64.png", EncodePng(20, 200, juce::Colours::white));
    MeterGui gui("<imagevumeter title='M' x='0' y='0' w='20' h='200' param='0' vu-mapping='param' image-nb='64' "
                 "fg-image='" + path + "' release-time='400' peak-hold-time='400'/>");
    auto* meter = BuiltMeter<ImageVuMeter>(gui, state);
    if (meter == nullptr)
        return;
    SetLevel(*meter, 0.9f);
    meter->timerCallback();
    // A rise to 0.9 followed by a drop to 0.6 leaves the meter just past a peak, with release and
    // hold times of 400 in the markup, so the paint covers a falling meter rather than a resting
    // one.
    SetLevel(*meter, 0.6f);
    meter->timerCallback();
    PaintLoop(*meter, state);
}
BENCHMARK(BM_ImageVuMeter_PaintFrom64FrameStrip)->Unit(benchmark::kMicrosecond);

} // namespace
