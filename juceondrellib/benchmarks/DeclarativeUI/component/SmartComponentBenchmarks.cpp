// Painting component trees (live, frozen to a snapshot, one component),
// rendering 100 OpenGL children (under an X display only), a mouse press and
// an attribute slot call.
#include "AllocationCounter.h"
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DressedChildren.h"
#include "opengl/XvfbSupport.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <cstdlib>
#include <memory>

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;

namespace {

using OrvexBench::Dress;

// A 1280 x 800 view of n children of 60 x 40 in rows of 20.
template <class Child = SmartComponent>
std::unique_ptr<SmartComponent> MakeView(int n)
{
    // Ownership goes to the caller; the root has no parent and is not on a desktop, so the paint
    // benchmarks draw it straight into an image.
    auto root = std::make_unique<SmartComponent>("Root");
    root->setBounds(0, 0, 1280, 800);
    root->SetBackgroundColour(juce::Colours::black);
    // Opaqueness also decides the format of a snapshot: createComponentSnapshot makes an RGB image
    // for an opaque component and an ARGB one otherwise, and BM_SmartComponent_PaintFrozenView
    // checks for RGB.
    root->setOpaque(true);
    root->setVisible(true);
    // The children must lie inside the root or clipping would cut the work. With n = 300 the last
    // one (i = 299) sits in column 19, row 14: x = 4 + 19 * 63 = 1201, y = 4 + 14 * 50 = 704, so
    // it ends at 1261 x 744.
    OrvexBench::AddDressedChildren<Child>(*root, n, 50);
    return root;
}

// Into an opaque window's kind of image (no alpha channel).
void PaintLoop(benchmark::State& state, SmartComponent& component)
{
    // The image takes its size from the component, so the bounds must be set before the call. It
    // is made once, which keeps its allocation out of the timed loop.
    juce::Image image(juce::Image::RGB, component.getWidth(), component.getHeight(), true);
    for (auto _ : state) {
        // A new graphics context for each pass starts with a full clip and no transform left over
        // from the pass before.
        juce::Graphics g(image);
        component.paintEntireComponent(g, true);
        // Reading a pixel gives the painting a result that is used.
        benchmark::DoNotOptimize(image.getPixelAt(1, 1));
    }
}

void BM_SmartComponent_Paint300Children(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    // Built ahead of PaintLoop, so making and dressing the 300 children is not timed.
    const auto view = MakeView(300);
    PaintLoop(state, *view);
}
BENCHMARK(BM_SmartComponent_Paint300Children)->Unit(benchmark::kMillisecond);

void BM_SmartComponent_PaintFrozenView(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    const auto view = MakeView(300);
    // Taken while the flag below is still unset, so the image comes from the live children. At
    // scale 1.0 it has one pixel per unit, 1280 x 800, and needs no scaling when painted into the
    // loop's image.
    view->SetSnapshotImage(view->createComponentSnapshot(view->getLocalBounds(), true, 1.0f));
    view->mFrozenToSnapshot = true;
    // An opaque view keeps its snapshot in the window image's own format (no alpha).
    if (view->GetSnapshotImage().getFormat() != juce::Image::RGB) {
        // An error result is reported in place of a time, since painting a snapshot of another
        // format would add a pixel conversion and measure something else.
        state.SkipWithError("snapshot not in the window image's format");
        return;
    }
    PaintLoop(state, *view);
}
BENCHMARK(BM_SmartComponent_PaintFrozenView)->Unit(benchmark::kMillisecond);

void BM_SmartComponent_PaintOneComponent(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    SmartComponent component("One");
    // Without bounds PaintLoop would get an image of zero size.
    component.setBounds(0, 0, 60, 60);
    Dress(component, "Label");
    PaintLoop(state, component);
}
BENCHMARK(BM_SmartComponent_PaintOneComponent)->Unit(benchmark::kMicrosecond);

// An OpenGL widget that clears its clip rectangle.
class ClearingWidget : public SmartComponent {
public:
    // Set in the constructor, so the flag is in place before AddDressedChildren hands the child to
    // the root.
    explicit ClearingWidget(const std::string& name) : SmartComponent(name) { mUsesOpenGL = true; }
    void RenderOpenGLWithinParentContext() override
    {
        // glClear ignores the viewport and is limited by the scissor box alone. The widget sets no
        // scissor itself, so the area cleared is the one its caller has prepared.
        juce::gl::glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        juce::gl::glClear(juce::gl::GL_COLOR_BUFFER_BIT);
    }
};

void BM_SmartComponent_RenderOpenGL100Children(benchmark::State& state)
{
    // Checked before any window is made, so a machine without a display reports a skipped
    // benchmark.
    if (!OrvexTest::HasXDisplay()) {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    OrvexTest::StartJuceOnce();
    // Declared before the window and the view, so it is destroyed after them; the view is given
    // its address.
    OndrelContext context;
    OrvexTest::OpenGLWindow window(1280, 800);
    const auto view = MakeView<ClearingWidget>(100);
    window.addAndMakeVisible(*view);
    context.SetOpenGLContext(&window.Context());
    context.SetOwnerView(view.get());
    context.SetNeedsOpenGL(true);
    // The root gets the context first, because the loop below makes each child take it from its
    // parent. One level is enough: the children of MakeView have none of their own.
    view->SetContext(&context);
    for (const auto& entry : view->GetSmartChildren())
        entry.child->InheritContextFromParent();
    if (!window.Open()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    // Stays at -1 if the callback does not get as far as counting.
    long allocations = -1;
    // Counting and timing both happen inside the callback, so they cover the thread that renders.
    // The callback refers to locals of this function and must have finished when Run returns.
    window.Run([&] {
        view->RenderOpenGLRecursive(0, 0); // the first frame grows the rectangle stacks
        // The second frame is counted, so the figure shows the steady state without the growth of
        // the first.
        allocations = CountThreadAllocationsDuring([&] { view->RenderOpenGLRecursive(0, 0); });
        for (auto _ : state) {
            view->RenderOpenGLRecursive(0, 0);
            // Waits until the OpenGL commands are carried out; without it an iteration could end
            // with the work merely queued.
            juce::gl::glFinish();
        }
    });
    state.counters["allocations"] = static_cast<double>(allocations);
    window.Close();
    // The window does not own the view, so the view is detached here while both still exist.
    window.removeChildComponent(view.get());
}
// Real time sets the number of iterations, because waiting in glFinish uses little processor time.
BENCHMARK(BM_SmartComponent_RenderOpenGL100Children)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A press at (3, 4) on a 10 x 10 component of a 100 x 100 parent.
struct PressedComponent {
    SmartComponent parent{"P"};
    SmartComponent component{"N"};
    // Declared after the component, whose address its initialiser takes.
    juce::MouseEvent press;
    // The event has no modifiers, a click count of 1 and no drag, and its mouse-down position
    // equals its current one. It uses the Desktop, so JUCE must be started before a
    // PressedComponent is made.
    PressedComponent()
        : press(juce::Desktop::getInstance().getMainMouseSource(), {3.0f, 4.0f}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                &component, &component, juce::Time(), {3.0f, 4.0f}, juce::Time(), 1, false)
    {
        parent.setBounds(0, 0, 100, 100);
        component.setBounds(0, 0, 10, 10);
        parent.addAndMakeVisible(component);
    }
    // Presses, reporting the allocations of one press first.
    void Run(benchmark::State& state)
    {
        // Averaging over many presses makes a one-off allocation almost vanish: one in 1000
        // presses shows as 0.001, two in each press as 2. These presses also warm up the component
        // before the timed loop.
        constexpr int kPresses = 1000;
        state.counters["allocations"] =
            static_cast<double>(CountThreadAllocationsDuring([&] {
                for (int i = 0; i < kPresses; ++i)
                    component.mouseDown(press);
            })) / kPresses;
        for (auto _ : state)
            component.mouseDown(press);
    }
};

void BM_SmartComponent_MouseDownQuiet(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    // With no connections and no listeners, this is the base cost to set against the benchmark
    // with three of each.
    PressedComponent pressed;
    pressed.Run(state);
}
BENCHMARK(BM_SmartComponent_MouseDownQuiet);

// Slots and listeners that do nothing but count.
struct CountingSlots : Slots {
    long count = 0;
    CountingSlots()
    {
        // The slots capture this, so the object must stay where it was built while connections can
        // call it.
        RegisterSlot("Text", e_void_string, std::function<void(const std::string&)>([this](const std::string&) { ++count; }));
        RegisterSlot("Void", e_void_void, std::function<void()>([this] { ++count; }));
        // Adds the value it receives, so count is not the number of calls once this slot is
        // connected.
        RegisterSlot("Int", e_void_int, std::function<void(int)>([this](int v) { count += v; }));
    }
};
struct CountingListener : ISmartComponentListener {
    long count = 0;
    void onSmartComponentMouseDown(SmartComponent*, const juce::MouseEvent&) override { ++count; }
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override { ++count; }
};

void BM_SmartComponent_MouseDownThreeSignalsThreeListeners(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    PressedComponent pressed;
    CountingSlots slots;
    // The connector ties the component's signals to the slots by name; the three connections below
    // reach slots of three different signatures: text, none and int.
    SignalConnector connector(pressed.component, slots);
    connector.Connect("MouseDown", "Text");
    connector.Connect("MouseDownVoid", "Void");
    connector.Connect("MouseClick", "Int");
    CountingListener listeners[3];
    for (CountingListener& listener : listeners)
        pressed.component.AddListener(&listener);
    pressed.Run(state);
    // The component outlives the listeners, which were declared after it, so they are taken off
    // while they still exist.
    for (CountingListener& listener : listeners)
        pressed.component.RemoveListener(&listener);
}
BENCHMARK(BM_SmartComponent_MouseDownThreeSignalsThreeListeners);

// "SetBgImageMarginX" as a connection calls it: the setter and a repaint request.
void BM_SmartComponent_AttributeSlotCall(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    SmartComponent parent("P");
    SmartComponent component("N");
    parent.setBounds(0, 0, 100, 100);
    component.setBounds(0, 0, 10, 10);
    // The parent gives the repaint request somewhere to travel. Neither component is on a desktop,
    // so no painting follows from it.
    parent.addAndMakeVisible(component);
    SignalInfo info;
    component.GetSlot("SetBgImageMarginX", info);
    // Get must be asked for the exact function type of the slot. The function is copied out once,
    // so the loop times the call without the lookup by name.
    const std::function<void(double)> slot = *info.value.Get<std::function<void(double)>>();
    constexpr int kCalls = 1000;
    // Grows by one with each call, so no call repeats the value before it and a setter cannot
    // treat it as unchanged. The counted calls pass 1 to 1000 and the timed loop goes on from
    // 1001.
    double margin = 0.0;
    state.counters["allocations"] = static_cast<double>(CountThreadAllocationsDuring([&] {
                                        for (int i = 0; i < kCalls; ++i)
                                            slot(margin += 1.0);
                                    })) / kCalls;
    for (auto _ : state)
        slot(margin += 1.0);
}
BENCHMARK(BM_SmartComponent_AttributeSlotCall);

} // namespace
