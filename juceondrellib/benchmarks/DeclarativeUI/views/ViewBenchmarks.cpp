// The view's costs: making a resolution current over built GUIs of 500 and
// 2,000 components, and, on an X display (xvfb-run), the time of a frame with
// 500 software-painted components over OpenGL and the frames drawn in 2 s of
// idle time without an OpenGL background (the goal is none).
#include "BenchmarkSmokeRun.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/views/BaseView.h"
#include "DeclarativeUI/views/DisplayLookup.h"
#include "DeclarativeUI/views/ViewComp.h"
#include "DressedChildren.h"
#include "GeneratedGui.h"
#include "files/Resources.h"
#include "opengl/XvfbSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
using Clock = std::chrono::steady_clock;

// Three sizes, the last the reference; images of each size in a folder of its name.
constexpr const char* kResolutions = "<resolutions><size name='50%' w='1000' h='500'/>"
                                     "<size name='75%' w='1500' h='750'/><size name='100%' w='2000' h='1000'/>"
                                     "</resolutions>";

void BM_SetResolution(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    CSingleton<CLog>::GetInstance()->SetConsoleOutput(false);
    // One display large enough for every size, whatever the machine has.
    DisplayLookup::SetSource([] {
        return std::vector<DisplayLookup::Display>{{{0, 0, 3840, 2160}, {0, 0, 3840, 2160}, 1.0}};
    });
    const OrvexBench::GuiFile file(static_cast<int>(state.range(0)), kResolutions);
    Ondrel::Resources::GetInstance()->AddNewResourcesPath(std::filesystem::path(file.path).parent_path().string());
    ViewComp view("View Component");
    view.setSize(2000, 1000);
    OrvexBench::BenchBuilder builder(&view);
    if (!builder.BuildUI(file.path, "", "", false, nullptr)) {
        state.SkipWithError(builder.GetLastError().c_str());
        DisplayLookup::SetSource({});
        return;
    }
    const char* const names[] = {"50%", "100%"};
    std::size_t i = 0;
    for (auto _ : state) {
        builder.SetResolution(names[i]);
        i ^= 1u;
    }
    state.counters["components"] = static_cast<double>(builder.GetShared().mComponents.size() - 1);
    DisplayLookup::SetSource({});
}
BENCHMARK(BM_SetResolution)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A desktop window whose base view holds a view of n dressed children, with OpenGL started.
class ViewOnWindow {
public:
    explicit ViewOnWindow(int components)
        : mView(std::make_unique<ViewComp>("View Component")), mBase(std::make_unique<BaseView>(nullptr, mView.get(), true))
    {
        mView->setSize(1280, 800);
        OrvexBench::AddDressedChildren(*mView, components, 31);
        mHost.setOpaque(true);
        mHost.setSize(1280, 800);
        mHost.addAndMakeVisible(*mBase);
        mView->SetBaseView(mBase.get());
        mView->SetSize(1280, 800);
        mHost.addToDesktop(0);
        mHost.setVisible(true);
        mView->SetFrameRate(0); // no pacing: the frame's own time
        mView->InheritContextFromParent();
    }
    ~ViewOnWindow()
    {
        mView->DestroyOpenGLContext();
        mBase.reset();
        mView.reset();
    }
    bool HasOpenGL() const { return mView->GetOpenGLContext() != nullptr; }
    // Asks for a frame and waits until it was drawn; false after 5 s.
    bool DrawOne()
    {
        const int before = mView->GetFramesDrawn();
        mView->repaint();
        return OrvexTest::PumpMessagesUntil([&] { return mView->GetFramesDrawn() > before; }, 5000);
    }
    int FramesDrawn() const { return mView->GetFramesDrawn(); }

private:
    juce::Component mHost;
    std::unique_ptr<ViewComp> mView;
    std::unique_ptr<BaseView> mBase;
};

bool NeedsDisplay(benchmark::State& state)
{
    if (OrvexTest::HasXDisplay())
        return true;
    state.SkipWithError("no X display (run under xvfb-run)");
    return false;
}

void BM_ViewFrameSoftwareComponents(benchmark::State& state)
{
    if (!NeedsDisplay(state))
        return;
    OrvexTest::StartJuceOnce();
    CSingleton<CLog>::GetInstance()->SetConsoleOutput(false);
    ViewOnWindow window(static_cast<int>(state.range(0)));
    if (!window.HasOpenGL() || !window.DrawOne()) {
        state.SkipWithError("no OpenGL frame");
        return;
    }
    for (auto _ : state)
        if (!window.DrawOne()) {
            state.SkipWithError("a frame did not come");
            break;
        }
}
// 0 components: the frame of the empty view, for comparison.
BENCHMARK(BM_ViewFrameSoftwareComponents)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ViewIdleFramesIn2s(benchmark::State& state)
{
    if (!NeedsDisplay(state))
        return;
    OrvexTest::StartJuceOnce();
    CSingleton<CLog>::GetInstance()->SetConsoleOutput(false);
    ViewOnWindow window(500);
    if (!window.HasOpenGL() || !window.DrawOne()) {
        state.SkipWithError("no OpenGL frame");
        return;
    }
    const auto idle = std::chrono::milliseconds(BenchmarkFigure(2000, 100));
    // The frame asked for last may still be on its way.
    const auto settled = Clock::now() + std::chrono::milliseconds(300);
    OrvexTest::PumpMessagesUntil([settled] { return Clock::now() >= settled; }, 1300);
    int frames = 0;
    for (auto _ : state) {
        const int before = window.FramesDrawn();
        const auto end = Clock::now() + idle;
        OrvexTest::PumpMessagesUntil([end] { return Clock::now() >= end; }, static_cast<int>(idle.count()) + 1000);
        frames = window.FramesDrawn() - before;
    }
    state.counters["idle_frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_ViewIdleFramesIn2s)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
