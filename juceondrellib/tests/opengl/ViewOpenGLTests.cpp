// Runs under Xvfb: the view component in its base view on a desktop window,
// with OpenGL started, paced and stopped, and the base view's rebuild timer
// with the debug window following the rebuild.
#include "Debug/DebugWindow.h"
#include "DeclarativeUI/views/BaseView.h"
#include "DeclarativeUI/component/ComponentTexture.h"
#include "DeclarativeUI/views/IOpenGLBackground.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/signals/SignalInfo.h"
#include "DeclarativeUI/signals/SignalValue.h"
#include "DeclarativeUI/views/ViewComp.h"
#include "DeclarativeUI/views/ViewPlatform.h"
#include "PaintProbe.h"
#include "Performance/PerformanceManagerImpl.h"
#include "DisplayTest.h"
#include "LockProbe.h"
#include "SampleViewerTestSupport.h"
#include "widgets/samples/SampleMarker.h"
#include "widgets/samples/SampleViewer.h"
#include "widgets/samples/SampleWaveformViewer.h"
#include "UIBuilderTestSupport.h"
#include "XvfbSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace Ondrel::JuceOndrelLib;
using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
using namespace juce::gl;
using OrvexTest::FakeBuilder;
using OrvexTest::PumpMessagesUntil;
using Clock = std::chrono::steady_clock;

// The count is atomic because the drawing happens on the OpenGL thread while the tests read it
// from the message thread. The clear colour is opaque, so an image with this background underneath
// has alpha 0xFF wherever nothing else was drawn.
class CountingBackground : public IOpenGLBackground {
public:
    void RenderOpenGLBackground() override
    {
        glClearColor(0.1f, 0.3f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ++calls;
    }
    std::atomic<int> calls{0};
};

// Pumps messages for a while.
void PumpFor(int milliseconds)
{
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    // The limit lies one second past the wanted time, so the clock ends the wait and not the
    // limit: 300 ms of pumping has a limit of 1300 ms.
    PumpMessagesUntil([end] { return Clock::now() >= end; }, milliseconds + 1000);
}

// A desktop window holding a base view whose only child is the view.
class ViewWindow {
public:
    // The base view is built from the view's address, so the members must stay declared with view
    // before base; initialisation follows declaration order, not the order written here.
    explicit ViewWindow(UIBuilder* builder = nullptr, int width = 320, int height = 200)
        : view(std::make_unique<ViewComp>("View Component")), base(std::make_unique<BaseView>(builder, view.get(), true))
    {
        host.setOpaque(true);
        host.setSize(width, height);
        host.addAndMakeVisible(*base);
        view->SetBaseView(base.get());
        view->SetSize(width, height);
        host.addToDesktop(0);
        host.setVisible(true);
    }
    ~ViewWindow()
    {
        // Left alone, the members would go in reverse order, the base view before the view. The
        // context is attached to the base view, so the view has to go first, while its target
        // still exists; the host goes last.
        view.reset();
        base.reset();
    }
    // Starts OpenGL and waits for one drawn frame; false when none came.
    bool StartAndDrawOne()
    {
        // This call creates the context. Without one no frame can come, so the next check returns
        // at once instead of using up the ten seconds.
        view->InheritContextFromParent();
        if (view->GetOpenGLContext() == nullptr)
            return false;
        view->repaint();
        return PumpMessagesUntil([this] { return view->GetFramesDrawn() > 0; }, 10000);
    }

    juce::Component host;
    std::unique_ptr<ViewComp> view;
    std::unique_ptr<BaseView> base;
};

class ViewOpenGL : public OrvexTest::DisplayTest {
protected:
    // Runs after a failed assertion too, so a version reader set by one test never reaches the
    // next. The reader may hold a reference to a local of the test body, which is gone by then.
    ~ViewOpenGL() override { ViewPlatform::SetVersionReader({}); }
};

TEST_F(ViewOpenGL, StartsOnTheBaseViewAndDrawsFrames)
{
    // The recorder has to exist before OpenGL starts, since the version and image loading messages
    // are logged during the start.
    GuiLogRecorder log;
    ViewWindow window;
    Performance::PerformanceManagerImpl performance;
    window.view->mPerformanceManager = &performance;
    EXPECT_TRUE(window.base->NeedsNativePaint());
    ASSERT_TRUE(window.StartAndDrawOne());

    juce::OpenGLContext* context = window.view->GetOpenGLContext();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->getTargetComponent(), window.base.get());
    // 64 MiB in bytes: 64 * 1024 * 1024 = 67108864.
    EXPECT_EQ(context->getImageCacheSize(), 67108864u);
    EXPECT_EQ(window.view->GetRootContext().GetOpenGLContext(), context);
    EXPECT_EQ(window.view->GetRootContext().GetOwnerView(), window.view.get());
    // JUCE's painting of the view goes to the view's texture in the frame.
    ASSERT_NE(window.view->GetTexture(), nullptr);
    EXPECT_EQ(window.view->getCachedComponentImage(), window.view->GetTexture());
    // Only the major digit is compared, so that any 4.x driver passes.
    EXPECT_EQ(window.base->mOpenGLVersion.substr(0, 1), "4");
    EXPECT_EQ(log.CountGui("notice", "Found OpenGl version : 4"), 1u);
    EXPECT_EQ(log.CountContaining("[Images] Total Loading time : "), 1u);
    EXPECT_FALSE(window.base->NeedsNativePaint());

    const juce::OpenGLPixelFormat& format = window.view->GetPixelFormat();
    EXPECT_EQ(format.redBits, 8);
    EXPECT_EQ(format.greenBits, 8);
    EXPECT_EQ(format.blueBits, 8);
    EXPECT_EQ(format.alphaBits, 8);
    EXPECT_EQ(format.depthBufferBits, 16);
    EXPECT_EQ(format.stencilBufferBits, 1);
    EXPECT_EQ(format.multisamplingLevel, 0);
    // Setting the flag has to be followed by applying the format: the level then goes from 0 to 4,
    // on the same context object as before.
    window.view->mMultisampling = true;
    window.view->ApplyOpenGLPixelFormat(); // re-attached with the new format
    EXPECT_EQ(window.view->GetPixelFormat().multisamplingLevel, 4);
    EXPECT_TRUE(context->isAttached());

    // Frame statistics reach the recorder; the first one that was on screen is logged once.
    const int drawn = window.view->GetFramesDrawn();
    // No background is set here, so each turn of the wait asks for another frame itself. The
    // baseline is taken after the format change, and the wait ends once at least three more frames
    // are drawn.
    PumpMessagesUntil(
        [&] {
            window.view->repaint();
            return window.view->GetFramesDrawn() > drawn + 2;
        },
        5000);
    // Ending OpenGL first means that no further frame adds records while the pending ones are
    // processed.
    window.view->DestroyOpenGLContext();
    performance.ProcessPendingRecords();
    // The copy takes a bare pointer without a length, so the vector starts at full capacity and is
    // then cut to the number of entries returned. With three frames recorded it ends up with size
    // 3.
    std::vector<Performance::FrameStatistics> frames(Performance::IPerformanceManager::kRenderHistoryCapacity);
    frames.resize(performance.CopyRenderHistory(frames.data()));
    // This must stop the test on failure, because back() on an empty vector is undefined.
    ASSERT_GE(frames.size(), 2u);
    EXPECT_GT(frames.back().gpu, 0.0f);
    EXPECT_EQ(log.CountContaining("First onscreen paint"), 1u);
    EXPECT_EQ(window.view->GetOpenGLContext(), nullptr);
    EXPECT_EQ(window.view->GetRootContext().GetOpenGLContext(), nullptr);
    EXPECT_EQ(window.view->GetTexture(), nullptr);
    EXPECT_EQ(window.view->getCachedComponentImage(), nullptr);
}

TEST_F(ViewOpenGL, NoVersionLeavesNoContextAndSoftwarePainting)
{
    struct Case {
        std::optional<std::string> version;
        std::string logged;
    };
    for (const Case& c : {Case{std::nullopt, "glGetString returned nullptr"}, Case{"1.4 old", "Found OpenGl version : 1"}}) {
        // The reader must be in place before the window starts OpenGL. It refers to the current
        // case, which outlives the window made in the same pass.
        ViewPlatform::SetVersionReader([&c] { return c.version; });
        GuiLogRecorder log;
        ViewWindow window;
        window.view->InheritContextFromParent();
        EXPECT_EQ(log.CountContaining(c.logged), 1u) << c.logged;
        EXPECT_EQ(window.view->GetOpenGLContext(), nullptr);
        EXPECT_EQ(window.view->GetRootContext().GetOpenGLContext(), nullptr);
        EXPECT_EQ(window.view->GetTexture(), nullptr);
        EXPECT_TRUE(window.base->NeedsNativePaint());
        const juce::Image painted = window.base->createComponentSnapshot(window.base->getLocalBounds());
        // The centre of the 320 by 200 view. The tolerance of 2 accepts red values from 40 to 44
        // around 0x2a, which is 42.
        const juce::Colour pixel = painted.getPixelAt(160, 100);
        EXPECT_NEAR(pixel.getRed(), 0x2a, 2) << "the view's fill, painted in software";
        EXPECT_EQ(pixel.getRed(), pixel.getBlue());
    }
}

TEST_F(ViewOpenGL, FrameRateLimitAndRenderingSlot)
{
    // Declared first, so that it outlives the view whose OpenGL thread may still be drawing it.
    CountingBackground background;
    ViewWindow window;
    window.view->mOpenGLBackground = &background; // continuous repainting
    window.view->SetFrameRate(10);
    ASSERT_TRUE(window.StartAndDrawOne());

    int before = window.view->GetFramesDrawn();
    PumpFor(1000);
    const int atTen = window.view->GetFramesDrawn() - before;
    // At 10 frames a second, one second holds ten frames, plus one that straddles the start or
    // end. The lower bound is loose to leave room for a slow machine.
    EXPECT_LE(atTen, 11);
    EXPECT_GE(atTen, 3);

    window.view->SetFrameRate(0);
    before = window.view->GetFramesDrawn();
    PumpFor(1000);
    // More than 11 is beyond what the limited run was allowed, so a limit still in force would
    // fail here.
    EXPECT_GT(window.view->GetFramesDrawn() - before, 11) << "no waiting at rate 0";

    SignalInfo info;
    ASSERT_TRUE(window.view->GetSlot("SetOpenGLRendering", info));
    // The slot comes back as a type-erased value; the cast has to name the exact function type to
    // get a callable.
    const auto setRendering = SignalValueCast<std::function<void(int)>>(info.value);
    // The argument works the opposite way to the slot's name: 1 stops the drawing and 0 lets it go
    // on.
    setRendering(1);
    PumpFor(200); // a frame already past the switch may still finish
    before = window.view->GetFramesDrawn();
    // The two counters tell the cases apart: while switched off, the frame count must stand still
    // and the background count must still rise.
    const int backgroundBefore = background.calls;
    PumpFor(300);
    EXPECT_EQ(window.view->GetFramesDrawn(), before) << "drawing stopped";
    EXPECT_GT(background.calls.load(), backgroundBefore) << "the loop itself goes on";
    setRendering(0);
    PumpFor(300);
    EXPECT_GT(window.view->GetFramesDrawn(), before) << "drawing resumed";
}

TEST_F(ViewOpenGL, DestroyingTheViewWhileOpenGLRunsDetachesFirst)
{
    // Declared first, so that it outlives the view whose OpenGL thread may still be drawing it.
    CountingBackground background;
    ViewWindow window;
    window.view->mOpenGLBackground = &background;
    // With a background and no frame limit the view draws without pause, which makes it likely
    // that the destruction below falls within a frame.
    window.view->SetFrameRate(0);
    // The view takes ownership of the child, so this pointer must not be used once the view is
    // reset.
    auto* child = window.view->AddSmartChild(std::make_unique<SmartComponent>("child"));
    window.view->addAndMakeVisible(child);
    child->setBounds(10, 10, 50, 50);
    ASSERT_TRUE(window.StartAndDrawOne());
    PumpFor(100);
    window.view.reset(); // the tree goes while frames are being drawn
    EXPECT_EQ(window.host.getNumChildComponents(), 1); // the base view alone
    EXPECT_EQ(window.base->getNumChildComponents(), 0);
    // The base view was handed the view's address; it is cleared so that nothing run by the
    // messages pumped next, or by the base view's destructor, finds the destroyed view there.
    window.base->mViewComp = nullptr;
    PumpFor(50);
}

// An OpenGL widget that draws nothing: the view then renders with OpenGL.
class QuietOpenGLChild : public SmartComponent {
public:
    explicit QuietOpenGLChild(const std::string& name) : SmartComponent(name) { mUsesOpenGL = true; }
    void RenderOpenGLWithinParentContext() override {}
};

TEST_F(ViewOpenGL, ViewRenderedIntoAnImageHasItsBackgroundUnderneath)
{
    CountingBackground background; // outlives the view, whatever ends the test
    ViewWindow window;
    auto* child = window.view->AddSmartChild(std::make_unique<QuietOpenGLChild>("gl"));
    window.view->addAndMakeVisible(child);
    child->setBounds(10, 10, 50, 50);
    // A see-through view: its software layer leaves the background visible.
    window.view->setOpaque(false);
    // With the view's own layer fully transparent, a pixel outside the child shows just what lies
    // beneath: alpha 0 without a background, the clear colour with one.
    window.view->SetBackgroundColour(juce::Colours::transparentBlack);
    ASSERT_TRUE(window.StartAndDrawOne());
    child->InheritContextFromParent();

    const auto renderOnGLThread = [&window] {
        // Flag and image are shared with the job, so they stay alive if the wait below times out
        // and the job runs only afterwards.
        auto done = std::make_shared<std::atomic<bool>>(false);
        auto image = std::make_shared<juce::Image>();
        SmartComponent* view = window.view.get();
        // The last argument, false, means the call does not block. The job needs the message
        // manager lock, which it gets only while the message thread is pumping; waiting inside
        // this call would leave both threads stuck.
        window.view->GetOpenGLContext()->executeOnGLThread(
            [done, image, view](juce::OpenGLContext&) {
                const juce::MessageManagerLock lock;
                *image = view->RenderToImage();
                *done = true;
            },
            false);
        EXPECT_TRUE(PumpMessagesUntil([done] { return done->load(); }, 10000));
        return *image;
    };
    const juce::Image without = renderOnGLThread();
    window.view->mOpenGLBackground = &background;
    const int callsBefore = background.calls;
    const juce::Image with = renderOnGLThread();
    window.view->mOpenGLBackground = nullptr;
    ASSERT_TRUE(without.isValid());
    ASSERT_TRUE(with.isValid());
    EXPECT_GT(background.calls.load(), callsBefore);
    // The point (200, 150) lies well outside the child, which covers 10 to 60 in both directions.
    EXPECT_EQ(without.getPixelAt(200, 150).getAlpha(), 0);
    const juce::Colour over = with.getPixelAt(200, 150);
    EXPECT_EQ(over.getAlpha(), 0xFF);
    EXPECT_NEAR(over.getRed(), 0x1A, 2); // the background's clear colour (0.1, 0.3, 0.6)
    EXPECT_NEAR(over.getGreen(), 0x4D, 2);
    EXPECT_NEAR(over.getBlue(), 0x99, 2);
    OrvexTest::PaintProbe probe(with.getWidth(), with.getHeight(), juce::Colours::transparentBlack, "view-background");
    probe.Paint([&](juce::Graphics& g) { g.drawImageAt(with, 0, 0); });
}

// A base view that counts its rebuilds and may swap its builder.
class RebuildingView : public BaseView {
public:
    using BaseView::BaseView;
    // Replaces the inherited rebuild without calling it, so a test sees just the timing and the
    // work around it. The time is taken before the hook, whose own duration therefore doesn't
    // count.
    void RebuildGui() override
    {
        rebuilds.push_back(Clock::now());
        if (onRebuild)
            onRebuild();
    }
    std::vector<Clock::time_point> rebuilds;
    std::function<void()> onRebuild;
};

TEST_F(ViewOpenGL, RequestsCloserThanTheDelayGiveOneRebuild)
{
    ViewComp view("View Component");
    RebuildingView base(nullptr, &view, true);
    int announced = 0;
    view.mGuiWillRebuild.connect([&announced] { ++announced; });

    base.RequestRebuild();
    PumpFor(100);
    base.RequestRebuild();
    // Taken after the request returns, so the measured delay can come out slightly short of the
    // real one; the lower bound of 190 allows for that.
    const auto second = Clock::now();
    ASSERT_TRUE(PumpMessagesUntil([&] { return !base.rebuilds.empty(); }, 2000));
    // Gives a second rebuild, left over from either request, time to show up before the count is
    // checked.
    PumpFor(300);
    // Each request is announced, but the rebuilds are merged: two announcements, one rebuild.
    EXPECT_EQ(announced, 2);
    ASSERT_EQ(base.rebuilds.size(), 1u);
    // Measured from the second request. If the first one's timer had simply run on, a delay of 200
    // ms would end about 100 ms after this point and fail the lower bound, so the second request
    // has to restart the wait.
    const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(base.rebuilds[0] - second).count();
    EXPECT_GE(delay, 190);
    EXPECT_LT(delay, 1500); // a loaded machine may fire late, never early

    // Without a view component nothing is announced, the rebuild still comes.
    RebuildingView alone(nullptr, nullptr, true);
    alone.RequestRebuild();
    ASSERT_TRUE(PumpMessagesUntil([&] { return !alone.rebuilds.empty(); }, 2000));
}

TEST_F(ViewOpenGL, RebuildTakesTheDebugWindowToTheNewBuilder)
{
    SmartComponent root("root");
    SmartComponent oldWidget("old");
    SmartComponent newWidget("new");
    // Both builders share the root, but each knows a different widget, so the watched flags show
    // which builder the debug window belongs to.
    FakeBuilder first(nullptr, &root);
    first.Shared().mComponents.emplace("old", &oldWidget);
    FakeBuilder second(nullptr, &root);
    second.Shared().mComponents.emplace("new", &newWidget);

    RebuildingView base(&first, nullptr, true);
    // The hook runs inside the rebuild and swaps the builder there. The old window must already be
    // closed by then, and the new one can open only after the swap, when the base view names the
    // second builder.
    base.onRebuild = [&] {
        EXPECT_EQ(first.GetDebugWindow(), nullptr) << "closed before the rebuild";
        base.mBuilder = &second;
        second.mView = &base;
    };
    first.OpenDebugWindow(false);
    ASSERT_NE(first.GetDebugWindow(), nullptr);
    // Chosen bounds rather than the defaults, so that finding them again on the second window
    // shows that they were carried over.
    first.GetDebugWindow()->setBounds(300, 200, 450, 600);
    EXPECT_TRUE(oldWidget.mWatchedByBuilder);

    base.RequestRebuild();
    ASSERT_TRUE(PumpMessagesUntil([&] { return !base.rebuilds.empty(); }, 2000));
    EXPECT_EQ(first.GetDebugWindow(), nullptr);
    EXPECT_FALSE(oldWidget.mWatchedByBuilder);
    ASSERT_NE(second.GetDebugWindow(), nullptr);
    EXPECT_EQ(second.GetDebugWindow()->getBounds(), juce::Rectangle<int>(300, 200, 450, 600));
    EXPECT_TRUE(newWidget.mWatchedByBuilder);
    EXPECT_EQ(second.GetDebugWindow()->GetController().GetView(), &base);
    // The window's controller refers to the base view, which is the first of these locals to be
    // destroyed, so the window is closed before that.
    second.CloseDebugWindow();
}

// The sample widgets take no lock of their own: the view runs their passes with the message thread locked.
TEST_F(ViewOpenGL, SampleWidgetsRenderWithTheMessageThreadLocked)
{
    // The widgets keep using the table and the sample memory, so these are declared before the
    // window and outlive it.
    DeclarativeUI::SShared shared;
    OrvexTest::FakeParameterTable table;
    auto memory = OrvexTest::FakeSampleMemory::Make(shared, table);
    memory->mData = OrvexTest::FakeSampleMemory::Ramp(1000, 2);
    ViewWindow window;
    // The child comes back as its base type; the cast returns to the exact type just created, to
    // reach the probe's counters.
    auto* viewer = static_cast<OrvexTest::LockProbe<SampleViewer>*>(window.view->AddSmartChild(
        std::make_unique<OrvexTest::LockProbe<SampleViewer>>("v", memory.get(), 0)));
    auto* waveform = static_cast<OrvexTest::LockProbe<SampleWaveformViewer>*>(window.view->AddSmartChild(
        std::make_unique<OrvexTest::LockProbe<SampleWaveformViewer>>("w", &table, 0)));
    auto* marker = static_cast<OrvexTest::LockProbe<SampleMarker>*>(window.view->AddSmartChild(
        std::make_unique<OrvexTest::LockProbe<SampleMarker>>("m", &table, std::vector<ParamId>{0},
                                                             std::vector<std::string>{"Sample Start"})));
    for (SmartComponent* widget : std::initializer_list<SmartComponent*>{viewer, waveform, marker}) {
        widget->setBounds(0, 0, 320, 200);
        window.view->addAndMakeVisible(*widget);
    }
    ASSERT_TRUE(window.StartAndDrawOne());
    // The widgets can take over the context only once the view has one, so this follows the first
    // drawn frame.
    for (SmartComponent* widget : std::initializer_list<SmartComponent*>{viewer, waveform, marker})
        widget->InheritContextFromParent();
    PumpMessagesUntil(
        [&] {
            // The repaint is requested through the viewer alone, yet the wait needs at least three
            // passes of each widget.
            viewer->TriggerOpenGLRepaint();
            return viewer->passes > 2 && waveform->passes > 2 && marker->passes > 2;
        },
        10000);
    // The result of the wait is not used; after a timeout these checks name the widget that fell
    // short. They also give the lock flags below their meaning, which need passes to have
    // happened.
    EXPECT_GT(viewer->passes.load(), 2);
    EXPECT_GT(waveform->passes.load(), 2);
    EXPECT_GT(marker->passes.load(), 2);
    EXPECT_TRUE(viewer->lockedEveryTime);
    EXPECT_TRUE(waveform->lockedEveryTime);
    EXPECT_TRUE(marker->lockedEveryTime);
    window.view->DestroyOpenGLContext();
}

} // namespace
