// The message manager and its neighbours: one 20 ms tick of a controlled
// manager with an answer (request written, answer read, bubble text laid out
// and placed), one scroll tick of a label, and the log view's line operation
// from a thread other than the message thread.
#include "BenchParameterController.h"
#include "opengl/XvfbSupport.h"

#include "DeclarativeUI/builder/SShared.h"
#include "widgets/controls/AutoScrollLabel.h"
#include "widgets/windows/LoggerOutputView.h"
#include "widgets/windows/MessageManagerControlled.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;
using Ondrel::JuceOndrelLib::AutoScrollLabel;
using Ondrel::JuceOndrelLib::LoggerOutputView;
using Ondrel::JuceOndrelLib::MessageManager;
using Ondrel::JuceOndrelLib::MessageManagerControlled;

// Request (0), answer (1, the engine's text) and a hovered parameter (2, engine number 17).
class Parameter : public OrvexBench::BenchParameterController {
public:
    explicit Parameter(int id) : BenchParameterController(id == 2 ? "Cutoff" : "P"), mId(id) {}
    bool IsDataParam() const override { return mId == 1; }
    std::string GetValueAsString() const override { return mId == 1 ? "440 Hz" : std::string(); }
    uint32_t GetDescriptionNumber() const override { return mId == 2 ? 17u : UINT32_MAX; }
    // Stores the value as given, without clamping, and ignores the flag; GetValue returns 0.5
    // until the first call.
    void SetValue(bool, float value) override { mValue = value; }
    float GetValue() const override { return mValue; }

private:
    int mId;
    float mValue = 0.5f;
};

class Generator : public DUI::IParameterControllerGenerator {
public:
    // Hands out a new object and keeps no pointer to it, so deleting it is up to the caller. Only
    // the id shapes the result; the component and the view are ignored.
    DUI::IParameterController* CreateParameterController(int id, DUI::SmartComponent*, DUI::IViewControlled*) override
    {
        return new Parameter(id);
    }
    // Does nothing: a controller keeps the id it was created with.
    void RebindParameterController(DUI::IParameterController*, int) override {}
};

class Knob : public DUI::SmartComponent, public DUI::IViewControlled {
public:
    // Bound to parameter 2, the one named "Cutoff" with number 17, so messages shown for the knob
    // concern that parameter. The generator is passed by address and must outlive the knob.
    explicit Knob(Generator& generator) : SmartComponent("knob"), IViewControlled(&generator, {2}, this) {}
    void UpdateViewFromModel(DUI::ParamId) override {}
};

void BM_MessageManager_TickWithAnswer(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    Generator generator;
    // The generator and the root come before the manager, the label and the knob, so they are
    // destroyed last and the children can still detach from a living parent.
    DUI::SmartComponent root("Root");
    root.setSize(800, 600);
    MessageManagerControlled manager("Message Manager", &generator, {0, 1});
    AutoScrollLabel label("Toolbar_bottom_Description");
    Knob knob(generator);
    // Adding a child by pointer leaves its ownership alone, so these can live on the stack.
    for (juce::Component* child : std::initializer_list<juce::Component*>{&manager, &label, &knob})
        root.addAndMakeVisible(child);
    label.setBounds(0, 580, 800, 20);
    knob.setBounds(100, 100, 40, 40);
    DUI::SShared shared;
    shared.mRootComponent = &root;
    // The label must be entered under this name before InitAfterAllGUILoaded receives the table.
    // No builder runs here, so the two loading steps are called by hand, once the tree is
    // complete.
    shared.mComponents[MessageManager::kDescriptionLabelName] = &label;
    manager.UpdateAfterChildrenLoading();
    manager.InitAfterAllGUILoaded(shared);
    // Switched on by hand before the messages are shown, so that the tick includes the bubble.
    manager.mPopupEnabledForTarget = true;
    manager.ShowTooltipMessage(&knob);
    manager.ShowParamMessage(&knob);
    for (auto _ : state) {
        // Called directly instead of waiting for the timer, so the loop measures the work of a
        // tick and not the pause between ticks. The update for parameter 1 then delivers its text,
        // "440 Hz".
        manager.timerCallback(MessageManager::kRequestTimer);
        manager.UpdateViewFromModel(1);
    }
    benchmark::DoNotOptimize(manager.GetPopup().getWidth());
}
BENCHMARK(BM_MessageManager_TickWithAnswer)->Unit(benchmark::kMicrosecond);

void BM_AutoScrollLabel_ScrollTick(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    DUI::SmartComponent root("Root");
    root.setSize(400, 40);
    AutoScrollLabel label("label");
    root.addAndMakeVisible(label);
    label.setBounds(0, 0, 100, 20);
    label.SetText("A description far too long for its label, scrolled while hovered");
    // Scrolling belongs to hovering, and no real pointer is involved, so a synthetic event starts
    // it before the ticks are timed.
    label.mouseEnter(DUI::SmartComponent::MakeSyntheticMouseEvent(label));
    for (auto _ : state)
        label.timerCallback();
    // Ends what mouseEnter began before the label is destroyed.
    label.StopScrolling();
}
BENCHMARK(BM_AutoScrollLabel_ScrollTick)->Unit(benchmark::kMicrosecond);

// 1000 lines written by another thread per iteration, timed on that thread.
void BM_LoggerOutputView_WriteFromOtherThread1000(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    LoggerOutputView view("log");
    const std::string line = "| 12 | 3456 | gui | warning | a line of the usual length from a worker\n";
    for (auto _ : state) {
        double seconds = 0.0;
        // The clock runs inside the lambda, so starting and joining the thread is not counted. The
        // join also makes the write to seconds visible here without an atomic.
        std::thread writer([&] {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < 1000; ++i)
                view.Write(line);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        writer.join();
        state.SetIterationTime(seconds);
        // Has to follow the join, so that all 1000 lines are queued by then. Neither this nor the
        // clearing is in the reported time, which is seconds alone.
        view.FlushQueuedLines();
        // Without this the document would grow by 1000 lines per iteration and later iterations
        // would work on a larger one.
        view.GetDocument().replaceAllContent({});
    }
}
// Manual time makes the values from SetIterationTime the measure. They cover 1000 lines, so a
// reported 500 microseconds means 0.5 per line.
BENCHMARK(BM_LoggerOutputView_WriteFromOtherThread1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
