// The patch bay at the instrument's size (73 cables of 65 sources, jacks 12
// pixels wide): a full repaint of the patch by JUCE's software renderer at two
// panel sizes, one timer tick with every cable at rest, one drag event of the
// cable in hand, and the repaints counted over 2 s once settled.
#include "widgets/patching/PatchTestSupport.h"
#include "opengl/XvfbSupport.h"
#include "widgets/patching/CableRope.h"
#include "widgets/patching/CableStyle.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <utility>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::CableManager;

// A built, fully connected and settled instrument patch; on an X display it is shown in a window.
class InstrumentPatch {
public:
    InstrumentPatch(int width, int height, int jackSize)
    {
        StartJuceOnce();
        AddInstrumentPatchParameters(mTable);
        mBuilder = std::make_unique<PatchBuilder>(mTable, width, height);
        mBuilt = mBuilder->Build(mResources.Write("gui.xml", InstrumentPatchGui(width, height, jackSize)));
        mManager = mBuilder->Manager();
        if (mManager == nullptr)
            return;
        mManager->stopTimer();
        mManager->SetClock([this] { return mNow; });
        mManager->SetPointerSource([] { return CableManager::Pointer{{-1000.0f, -1000.0f}, false}; });
        ConnectEveryInput(mTable);
        if (OrvexTest::HasXDisplay()) {
            mWindow.setSize(width, height);
            mWindow.addAndMakeVisible(mBuilder->Root());
            mWindow.addToDesktop(0);
            mWindow.setVisible(true);
            PumpMessagesUntil([this] { return mWindow.isShowing(); }, 5000);
            mManager->stopTimer();
        }
        Tick(120); // 3 s: the ropes settle
    }
    ~InstrumentPatch()
    {
        mWindow.removeFromDesktop();
        mWindow.removeAllChildren();
    }
    void Tick(int ticks)
    {
        for (int tick = 0; tick < ticks; ++tick) {
            mNow += 25.0;
            mManager->timerCallback();
        }
    }
    bool Ok() const { return mBuilt && mManager != nullptr; }
    bool Showing() const { return mManager != nullptr && mManager->isShowing(); }
    CableManager& Manager() { return *mManager; }
    DUI::SmartComponent& Root() { return mBuilder->Root(); }

private:
    ResourceFolderFixture mResources;
    PatchParameters mTable;
    std::unique_ptr<PatchBuilder> mBuilder;
    CableManager* mManager = nullptr;
    bool mBuilt = false;
    double mNow = 0.0;
    juce::Component mWindow;
};

// Arguments: panel width (the height is 5/8 of it) and jack width (= the cable thickness).
void PatchRepaintSizes(benchmark::internal::Benchmark* benchmark)
{
    // The fixture (jacks 12 wide at 100 %), then the panel's jacks at its three GUI sizes
    // (JACK_SIZE 24 at 100 %, scaled to 19 and 14 at 80 % and 60 %).
    for (const auto& size : {std::pair{1800, 12}, std::pair{1800, 24}, std::pair{1440, 19}, std::pair{1080, 14}})
        benchmark->Args({size.first, size.second});
}

// A full repaint of the settled patch (the cables at rest blend their pictures).
void BM_PatchFullRepaint(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0)), height = width * 5 / 8;
    InstrumentPatch patch(width, height, static_cast<int>(state.range(1)));
    if (!patch.Ok()) {
        state.SkipWithError("the patch did not build");
        return;
    }
    juce::Image image(juce::Image::ARGB, width, height, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        patch.Root().paintEntireComponent(g, false);
    }
    state.counters["cables"] = kInstrumentInputs;
}
BENCHMARK(BM_PatchFullRepaint)->Apply(PatchRepaintSizes)->Unit(benchmark::kMillisecond);

// A full repaint while every cable moves (each one strokes its tube): the first
// paint after a preset change, or the worst case of a swaying patch.
void BM_PatchFullRepaintAllMoving(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0)), height = width * 5 / 8;
    InstrumentPatch patch(width, height, static_cast<int>(state.range(1)));
    if (!patch.Ok()) {
        state.SkipWithError("the patch did not build");
        return;
    }
    juce::Image image(juce::Image::ARGB, width, height, true);
    for (auto _ : state) {
        state.PauseTiming();
        for (int input = 0; input < kInstrumentInputs; ++input)
            if (Ondrel::JuceOndrelLib::CableRope* cable = patch.Manager().GetCable(input))
                cable->GetStyle().SetPoints(cable->GetParticles());
        state.ResumeTiming();
        juce::Graphics g(image);
        patch.Root().paintEntireComponent(g, false);
    }
}
BENCHMARK(BM_PatchFullRepaintAllMoving)->Args({1800, 12})->Args({1800, 24})->Unit(benchmark::kMillisecond);

void BM_PatchTimerTickAtRest(benchmark::State& state)
{
    InstrumentPatch patch(1800, 1125, 12);
    if (!patch.Ok() || !patch.Showing()) {
        state.SkipWithError("needs an X display (run under xvfb-run): only showing cables are stepped");
        return;
    }
    const int before = patch.Manager().GetSetPointsCount();
    for (auto _ : state)
        patch.Tick(1);
    state.counters["set_points_per_tick"] =
        static_cast<double>(patch.Manager().GetSetPointsCount() - before) / static_cast<double>(state.iterations());
    // Idle: repaints of the settled patch over 2 s (80 ticks), counted.
    const int idleBefore = patch.Manager().GetSetPointsCount();
    patch.Tick(80);
    state.counters["idle_repaints_2s"] = patch.Manager().GetSetPointsCount() - idleBefore;
}
BENCHMARK(BM_PatchTimerTickAtRest)->Unit(benchmark::kMicrosecond);

void BM_PatchDragEvent(benchmark::State& state)
{
    InstrumentPatch patch(1800, 1125, 12);
    if (!patch.Ok()) {
        state.SkipWithError("the patch did not build");
        return;
    }
    DUI::SmartComponent& jack = *patch.Root().FindChild("P Out 10", true);
    patch.Manager().onSmartComponentMouseDrag(&jack, MouseAt(jack));
    int step = 0;
    for (auto _ : state) {
        // The free end swings back and forth by 40 pixels: each event moves it and hands the points on.
        const float x = static_cast<float>(-200 - (step++ % 2) * 40);
        patch.Manager().onSmartComponentMouseDrag(&jack, MouseAt(jack, juce::ModifierKeys::leftButtonModifier, x, 30.0f));
    }
    patch.Manager().onSmartComponentMouseUp(&jack, MouseAt(jack));
}
BENCHMARK(BM_PatchDragEvent)->Unit(benchmark::kMicrosecond);

} // namespace
