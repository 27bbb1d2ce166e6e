// The window panels and corners: one drag step of the scale corner over a
// panel of 500 components that paints from its snapshot, the stretch of that
// snapshot alone, and the paint of a 600 x 400 window panel.
#include "DressedChildren.h"
#include "opengl/XvfbSupport.h"

#include "widgets/windows/AWindow.h"
#include "widgets/windows/ScaleCornerComponent.h"
#include "graphics/drawables/StretchedImageBlit.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Ondrel::JuceOndrelLib::AWindow;
using Ondrel::JuceOndrelLib::DrawStretchedOpaqueImage;
using Ondrel::JuceOndrelLib::ScaleCornerComponent;
using Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent;

juce::MouseEvent DragEvent(juce::Component& component, float dx, float dy)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {dx, dy},
                            juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                            &component, now, {0.0f, 0.0f}, now, 1, true);
}

// One step of a drag: the corner resizes the panel, which then paints its stretched snapshot.
void BM_ScaleCorner_DragStep500Components(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    SmartComponent panel("Panel");
    panel.setBounds(0, 0, 1280, 800);
    panel.SetBackgroundColour(juce::Colours::black);
    panel.setOpaque(true);
    panel.setVisible(true);
    OrvexBench::AddDressedChildren(panel, 500, 30);
    auto* corner = static_cast<ScaleCornerComponent*>(
        panel.AddSmartChild(std::make_unique<ScaleCornerComponent>("Corner", nullptr, 0.25f,
                                                                   std::vector<std::string>{})));
    corner->setBounds(1260, 780, 20, 20);
    panel.addAndMakeVisible(corner);
    corner->UpdateAfterChildrenLoading();
    corner->mouseDown(DragEvent(*corner, 0, 0));
    panel.UpdateSnapshots();
    // Without a display the snapshot is taken at scale 1 here, as the view would at its first paint.
    if (!panel.GetSnapshotImage().isValid()) {
        panel.SetSnapshotImage(panel.createComponentSnapshot(panel.getLocalBounds(), true, 1.0f));
        panel.mSnapshotRequested = false;
    }
    if (!panel.IsPaintedFromSnapshot() || !panel.GetSnapshotImage().isValid()) {
        state.SkipWithError("the panel does not paint from a snapshot");
        return;
    }
    juce::Image image(juce::Image::RGB, 1280, 800, true);
    float step = 0.0f;
    for (auto _ : state) {
        step = step >= 400.0f ? 0.0f : step + 8.0f;
        corner->mouseDrag(DragEvent(*corner, -step, -step));
        juce::Graphics g(image);
        panel.paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(1, 1));
    }
    corner->mouseUp(DragEvent(*corner, -step, -step));
}
BENCHMARK(BM_ScaleCorner_DragStep500Components)->Unit(benchmark::kMicrosecond);

void BM_WindowPanel_Paint600x400(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    SmartComponent root("Root");
    root.setBounds(0, 0, 800, 600);
    AWindow::AWindowAttributes attributes;
    attributes.title = "Settings";
    auto* window = static_cast<AWindow*>(root.AddSmartChild(std::make_unique<AWindow>("Window", attributes)));
    window->setBounds(100, 100, 600, 400);
    root.addChildComponent(window);
    window->UpdateAfterChildrenLoading();
    window->Open();
    juce::Image image(juce::Image::ARGB, 600, 400, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        window->paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(300, 10));
    }
}
BENCHMARK(BM_WindowPanel_Paint600x400)->Unit(benchmark::kMicrosecond);

// The snapshot of a 1280 x 800 GUI stretched to 70 %, as the drag paints it: through the
// renderer's transformed-image fill, and written directly.
void StretchSnapshot(benchmark::State& state, bool direct)
{
    juce::Image snapshot(juce::Image::RGB, 1280, 800, false);
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 1280; ++x)
            snapshot.setPixelAt(x, y, juce::Colour(static_cast<juce::uint32>(x * 2654435761u + y * 40503u) | 0xff000000u));
    juce::Image target(juce::Image::RGB, 1280, 800, true);
    const juce::Rectangle<int> area(0, 0, 896, 560);
    for (auto _ : state) {
        juce::Graphics g(target);
        if (!direct || !DrawStretchedOpaqueImage(g, snapshot, area))
            g.drawImage(snapshot, 0, 0, 896, 560, 0, 0, 1280, 800, false);
        benchmark::DoNotOptimize(target.getPixelAt(448, 280));
    }
}
void BM_SnapshotStretch_Renderer1280x800To70Percent(benchmark::State& state) { StretchSnapshot(state, false); }
void BM_SnapshotStretch_Direct1280x800To70Percent(benchmark::State& state) { StretchSnapshot(state, true); }
BENCHMARK(BM_SnapshotStretch_Renderer1280x800To70Percent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapshotStretch_Direct1280x800To70Percent)->Unit(benchmark::kMicrosecond);

} // namespace
