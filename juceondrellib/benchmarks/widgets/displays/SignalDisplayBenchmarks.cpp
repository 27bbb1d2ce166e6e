// The signal displays: render passes over cached-texture panels (unchanged, and
// with one dirty area; under an X display only) and the circular bands view's
// curve rebuild.
#include "AllocationCounter.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DressedChildren.h"
#include "files/Resources.h"
#include "UIBuilderTestSupport.h"
#include "opengl/XvfbSupport.h"
#include "widgets/displays/CircularBandsViewer.h"
#include "widgets/displays/OpenGLRenderedSmartComponent.h"

#include <benchmark/benchmark.h>

#include <juce_opengl/juce_opengl.h>

#include <cstdlib>
#include <memory>
#include "BuildTreePath.h"

using namespace Ondrel::JuceOndrelLib;
using DeclarativeUI::OndrelContext;
using DeclarativeUI::SmartComponent;

namespace {

// A dressed panel that counts JUCE's paint calls.
class CountingPanel : public OpenGLRenderedSmartComponent {
public:
    using OpenGLRenderedSmartComponent::OpenGLRenderedSmartComponent;
    void PaintContent(juce::Graphics& g) override
    {
        ++paints;
        OpenGLRenderedSmartComponent::PaintContent(g);
    }
    int paints = 0;
};

// A view in an OpenGL window: the root and its panels, attached to the window's context.
class PanelView {
public:
    PanelView(int width, int height) : mWindow(width, height)
    {
        mRoot.setBounds(0, 0, width, height);
        mRoot.SetBackgroundColour(juce::Colours::black);
        mWindow.addAndMakeVisible(mRoot);
        mContext.SetOpenGLContext(&mWindow.Context());
        mContext.SetOwnerView(&mRoot);
        mRoot.SetContext(&mContext);
    }
    ~PanelView()
    {
        mWindow.Close();
        mWindow.removeChildComponent(&mRoot);
    }
    PanelView(const PanelView&) = delete;
    PanelView& operator=(const PanelView&) = delete;

    CountingPanel& Add(juce::Rectangle<int> bounds, const std::string& label)
    {
        auto panel = std::make_unique<CountingPanel>(label);
        panel->setBounds(bounds);
        OrvexBench::Dress(*panel, label);
        CountingPanel& result = *panel;
        mRoot.addAndMakeVisible(*panel);
        mRoot.AddSmartChild(std::move(panel));
        result.InheritContextFromParent();
        mPanels.push_back(&result);
        return result;
    }
    bool Open()
    {
        mWindow.onClosing = [this] {
            mRoot.OnOpenGLDetached();
            mContext.ReleaseShaderPrograms();
        };
        return mWindow.Open() && mWindow.Run([this] { mRoot.OnOpenGLAttached(); });
    }
    // One frame as the view renders it (the caller holds the message thread's lock).
    void Pass()
    {
        using namespace juce::gl;
        mContext.Transform() = juce::AffineTransform();
        mContext.PushClipRegion(mRoot.getLocalBounds().toFloat());
        glEnable(GL_SCISSOR_TEST);
        mContext.ApplyClipAndViewport();
        mRoot.RenderOpenGLRecursive(0, 0);
        mContext.PopClipRegion();
        glDisable(GL_SCISSOR_TEST);
    }
    int Paints() const
    {
        int total = 0;
        for (const CountingPanel* panel : mPanels)
            total += panel->paints;
        return total;
    }
    OrvexTest::OpenGLWindow& Window() { return mWindow; }

private:
    OrvexTest::OpenGLWindow mWindow;
    OndrelContext mContext;
    SmartComponent mRoot{"Root"};
    std::vector<CountingPanel*> mPanels;
};

bool HasDisplay(benchmark::State& state)
{
    if (OrvexTest::HasXDisplay()) {
        // The library's shader programs ("common/Texture").
        Ondrel::Resources::GetInstance()->SetResourcesFolder(OrvexTest::BuildTreePath(ORVEX_LIBRARY_RESOURCES));
        return true;
    }
    state.SkipWithError("no X display (run under xvfb-run)");
    return false;
}

void BM_OpenGLRendered_RenderPass100Unchanged(benchmark::State& state)
{
    if (!HasDisplay(state))
        return;
    OrvexTest::StartJuceOnce();
    PanelView view(1280, 840);
    for (int i = 0; i < 100; ++i)
        view.Add({4 + (i % 10) * 124, 4 + (i / 10) * 83, 120, 80}, "Panel " + std::to_string(i));
    if (!view.Open()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    long allocations = -1;
    int paintsInLoop = -1;
    view.Window().Run([&] {
        const juce::MessageManagerLock lock;
        view.Pass(); // the first pass makes the frame buffers and paints every panel
        allocations = CountThreadAllocationsDuring([&] { view.Pass(); });
        const int before = view.Paints();
        for (auto _ : state) {
            view.Pass();
            juce::gl::glFinish();
        }
        paintsInLoop = view.Paints() - before;
    });
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["paints"] = static_cast<double>(paintsInLoop);
}
BENCHMARK(BM_OpenGLRendered_RenderPass100Unchanged)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OpenGLRendered_RepaintOneDirtyArea(benchmark::State& state)
{
    if (!HasDisplay(state))
        return;
    OrvexTest::StartJuceOnce();
    PanelView view(1280, 800);
    CountingPanel& panel = view.Add({0, 0, 1280, 800}, "Big");
    OrvexBench::AddDressedChildren(panel, 200, 50);
    if (!view.Open()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    view.Window().Run([&] {
        const juce::MessageManagerLock lock;
        view.Pass();
        for (auto _ : state) {
            panel.GetCachedTexture()->invalidate({200, 100, 60, 60});
            view.Pass();
            juce::gl::glFinish();
        }
    });
}
BENCHMARK(BM_OpenGLRendered_RepaintOneDirtyArea)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CircularBandsViewer_CurveRebuild16Bands(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    OrvexTest::FakeParameterTable table;
    DeclarativeUI::ParamAttributesWithExpectedNames params;
    params.generator = &table;
    for (int j = 0; j < 16; ++j) {
        table.mParameters.push_back(OrvexTest::FakeParameter{"p" + std::to_string(j)});
        params.paramIds.push_back(static_cast<DeclarativeUI::ParamId>(j));
        params.paramNames.push_back("Band" + std::to_string(j));
    }
    CircularBandsViewer view("Bands", params, juce::Colour(0xFFFF0000), 16);
    std::vector<float> values(16);
    for (std::size_t j = 0; j < values.size(); ++j)
        values[j] = static_cast<float>(j % 5) / 4.0f;
    for (auto _ : state) {
        view.BuildCurve(values, 300.0f, 200.0f, 1.0f);
        benchmark::DoNotOptimize(view.GetCurveVertices().data());
    }
}
BENCHMARK(BM_CircularBandsViewer_CurveRebuild16Bands)->Unit(benchmark::kMicrosecond);

} // namespace
