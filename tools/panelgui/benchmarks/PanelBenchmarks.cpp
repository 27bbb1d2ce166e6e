// The shipped panel's costs under a virtual X display: building it through the
// builder (createView of a new instance, fonts and images already loaded), the
// time from attached to its first paint, one knob's paint after a host
// automation step, and a full repaint of the patch bay with all 73 cables
// connected at each GUI size.
#include "PanelEditorFixture.h"

#include "BenchmarkSmokeRun.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// The editor fixture of the panel tests, driven by hand.
class PanelSession : public PanelTest::PanelEditor {
public:
    // Google Test's runner never drives this object, so the constructor runs the fixture's SetUp
    // itself, and a session is ready for MakeView or OpenView as soon as it exists.
    PanelSession() { SetUp(); }
    // The view is closed before TearDown, while the fixture it was opened on is still set up. A
    // session whose mView was never set skips straight to TearDown.
    ~PanelSession() override
    {
        if (mView != nullptr)
            Close(mView);
        TearDown();
    }
    // Google Test leaves TestBody pure virtual; the empty body makes the class concrete, so
    // benchmarks can create it as a plain object.
    void TestBody() override {}

    Steinberg::IPlugView* MakeView() { return mController->createView("editor"); }
    void OpenView() { mView = Open(); }

    using PanelEditor::ChooseGuiSize;
    using PanelEditor::IdOf;
    using PanelEditor::DrainMessages;
    using PanelEditor::Pump;
    using PanelEditor::SetValue;
    using PanelEditor::Widget;
    using PanelEditor::mController;
    using PanelEditor::mParent;
    using PanelEditor::mX;
    Ondrel::WrapperLib::JucedBaseView* mView = nullptr;
};

// A component that notes when it is first painted: laid over the panel's corner.
struct PaintProbe : juce::Component {
    PaintProbe() { setInterceptsMouseClicks(false, false); }
    void paint(juce::Graphics&) override { painted = true; }
    bool painted = false;
};

void WarmUp()
{
    // A function-local static is initialised once per process, so whichever benchmark calls first
    // pays for the opening and later calls return at once. The session is destroyed before the
    // lambda returns, leaving only what the process itself keeps loaded.
    static const bool done = [] {
        PanelSession session;
        session.OpenView();
        return true;
    }();
    (void)done;
}

void BuildFullPanel(benchmark::State& state)
{
    WarmUp();
    for (auto _ : state) {
        // Setting up the fixture stays outside the measurement; the clock runs only across
        // MakeView.
        state.PauseTiming();
        auto session = std::make_unique<PanelSession>();
        state.ResumeTiming();
        Steinberg::IPlugView* view = session->MakeView();
        state.PauseTiming();
        if (view == nullptr || !session->mController->GetUIBuilder(0)->GetLastError().empty()) {
            state.SkipWithError("the panel did not build");
            return;
        }
        // The view is released before the controller's session goes away, both with the clock
        // stopped. Timing must be running again when the iteration ends, because the library
        // pauses it itself after the last one.
        view->release();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BuildFullPanel)->Unit(benchmark::kMillisecond)->Iterations(BenchmarkFigure(8, 1));

void AttachedToFirstPaint(benchmark::State& state)
{
    WarmUp();
    for (auto _ : state) {
        auto session = std::make_unique<PanelSession>();
        auto* view = dynamic_cast<Ondrel::WrapperLib::JucedBaseView*>(session->MakeView());
        if (view == nullptr) {
            state.SkipWithError("no view");
            return;
        }
        // Declared after the session, the probe is destroyed first and takes itself out of the
        // view component while that component still exists.
        PaintProbe probe;
        session->mController->GetViewComponent()->addAndMakeVisible(probe);
        probe.setBounds(0, 0, 4, 4);
        session->mParent = session->mX.CreateParent(1800, 1250);
        const auto start = Clock::now();
        view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(session->mParent)),
                       Steinberg::kPlatformTypeX11EmbedWindowID);
        // Painting is delivered through the message queue, so this thread has to drain it itself.
        // The 20 second limit turns a panel that never paints into a reported error instead of a
        // hang.
        while (!probe.painted && Clock::now() - start < std::chrono::seconds(20))
            session->DrainMessages();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!probe.painted) {
            state.SkipWithError("never painted");
            return;
        }
        // Handing over the view makes the session's destructor close it, after the iteration's
        // time has been recorded.
        session->mView = view;
    }
}
BENCHMARK(AttachedToFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(BenchmarkFigure(5, 1));

void KnobPaintAfterHostAutomation(benchmark::State& state)
{
    PanelSession session;
    session.OpenView();
    auto& knob = session.Widget("COARSE_TUNE_FILTER");
    juce::Image image(juce::Image::ARGB, knob.getWidth(), knob.getHeight(), true, juce::SoftwareImageType());
    const uint32_t id = session.IdOf("COARSE_TUNE_FILTER");
    double value = 0.2;
    for (auto _ : state) {
        // The value flips on each pass: 0.2 is not above 0.5, so the first pass sends 0.8, the
        // next 0.2. The knob therefore never gets the same value twice running.
        value = value > 0.5 ? 0.2 : 0.8;
        session.mController->setParamNormalized(id, value);
        // Messages are drained before the clock starts, so only the paint into the software image
        // is timed, not the delivery of the change.
        session.DrainMessages();
        const auto start = Clock::now();
        juce::Graphics g(image);
        knob.paintEntireComponent(g, false);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(KnobPaintAfterHostAutomation)->Unit(benchmark::kMicrosecond)->UseManualTime();

void PatchRepaintWithAllCables(benchmark::State& state)
{
    PanelSession session;
    // Counts the inputs set below and also spreads their values: input 0 gets 2/64, input 1 gets
    // 9/64, input 8 gets 58/64, and input 9 wraps back to 2/64. Nine different values are used,
    // all below 1.
    int cable = 0;
    // With the cables (range 1) or without them (0): the difference is what the cables cost.
    if (state.range(1) != 0)
        for (const auto& row : PanelTest::LayoutRows())
            if (row[0] == "input")
                session.SetValue(row[2], static_cast<double>(2 + (cable++ * 7) % 63) / 64.0);
    session.OpenView();
    session.ChooseGuiSize(static_cast<int>(state.range(0)));
    session.Pump(100);
    auto& patch = session.Widget("Patch");
    // The image takes its size from the patch after the GUI size was chosen and its messages were
    // pumped; created earlier, it could have the dimensions of another size.
    juce::Image image(juce::Image::ARGB, patch.getWidth(), patch.getHeight(), true, juce::SoftwareImageType());
    for (auto _ : state) {
        juce::Graphics g(image);
        patch.paintEntireComponent(g, false);
    }
    state.counters["width"] = patch.getWidth();
    state.counters["cables"] = cable;
}
// Three GUI sizes times cables off and on give six runs; compare the two runs of one size to get
// the cables' share.
BENCHMARK(PatchRepaintWithAllCables)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
