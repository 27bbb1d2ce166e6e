// The sample widgets' geometry: a sample viewer's points for 1920 columns
// over a 60-second stereo 48 kHz sample, one viewer frame's points and band
// for a 10-second sample at 1000 pixels, a discrete viewer's bars (200), the
// waveform viewer's envelope of 2,880,000 frames at 1000 pixels, and one
// OpenGL frame of the three widgets at 1000 x 200 (needs a display).
#include "../../../../basictools/tests/TemporaryFolder.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "SampleViewerTestSupport.h"
#include "UIBuilderTestSupport.h"
#include "Samples/SoundFileFixtures.h"
#include "opengl/XvfbSupport.h"
#include "widgets/samples/DiscreteSampleViewer.h"
#include "widgets/samples/SampleMarker.h"
#include "widgets/samples/SampleViewer.h"
#include "widgets/samples/SampleWaveformViewer.h"

#include <benchmark/benchmark.h>
#include <juce_opengl/juce_opengl.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace Ondrel::JuceOndrelLib;
using OrvexTest::FakeParameter;
using OrvexTest::FakeSampleMemory;

FakeSampleMemory::SampleData Noise(uint64_t frames, int channels, float rate)
{
    FakeSampleMemory::SampleData data = FakeSampleMemory::Ramp(frames, channels, rate);
    uint32_t seed = 12345;
    for (auto* channel : {&data.mChannel0, &data.mChannel1})
        for (float& value : *channel) {
            seed = seed * 1664525u + 1013904223u;
            value = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        }
    return data;
}

void BM_SampleViewer_Points1920Columns60sStereo48k(benchmark::State& state)
{
    const auto data = Noise(60 * 48000, 2, 48000.0f);
    ISampleViewer::ChannelPoints points;
    for (auto _ : state) {
        ISampleViewer::ComputePoints(&data, 1920.0f, 0.0, 1.0, points);
        benchmark::DoNotOptimize(points[1].data());
    }
}
BENCHMARK(BM_SampleViewer_Points1920Columns60sStereo48k)->Unit(benchmark::kMillisecond);

// The points and the band of one frame after a change (the work of a dirty render, without the fill).
void BM_SampleViewer_FrameGeometry10sStereoAt1000Px(benchmark::State& state)
{
    OrvexTest::StartJuceOnce(); // before any component, so that the display is set up first
    DeclarativeUI::SShared shared;
    OrvexTest::FakeParameterTable table;
    auto memory = FakeSampleMemory::Make(shared, table);
    memory->mData = Noise(10 * 44100, 2, 44100.0f);
    SampleViewer viewer("v", memory.get(), 0);
    viewer.setBounds(0, 0, 1000, 200);
    viewer.LayoutChildren();
    for (auto _ : state) {
        viewer.NewZoom(1.0, 0.0);
        viewer.UpdateGeometryIfDirty();
        benchmark::DoNotOptimize(viewer.GetFillVertices(1).data());
    }
}
BENCHMARK(BM_SampleViewer_FrameGeometry10sStereoAt1000Px)->Unit(benchmark::kMicrosecond);

class ExposedDiscreteViewer : public DiscreteSampleViewer {
public:
    using DiscreteSampleViewer::BuildGeometry;
    using DiscreteSampleViewer::DiscreteSampleViewer;
};

void BM_DiscreteSampleViewer_Geometry200Bars(benchmark::State& state)
{
    OrvexTest::StartJuceOnce(); // before any component, so that the display is set up first
    const auto data = Noise(10 * 44100, 2, 44100.0f);
    ExposedDiscreteViewer viewer("d", nullptr, 0);
    viewer.setBounds(0, 0, 2000, 200);
    viewer.SetCornerRadius(3.0f);
    viewer.LayoutChildren();
    ISampleViewer::ChannelPoints points;
    ISampleViewer::ComputePoints(&data, 2000.0f, 0.0, 1.0, points);
    for (auto _ : state) {
        viewer.BuildGeometry(points);
        benchmark::DoNotOptimize(viewer.GetBarVertices().data());
    }
    state.counters["bars"] = static_cast<double>(DiscreteSampleViewer::BarCount(points[0].size(), 6.0f, 4.0f));
}
BENCHMARK(BM_DiscreteSampleViewer_Geometry200Bars)->Unit(benchmark::kMicrosecond);

// A loaded waveform viewer over a written file; null when the file cannot be read.
struct LoadedWaveform {
    explicit LoadedWaveform(int64_t frames, int width)
    {
        FakeParameter path{"Path"};
        path.data.assign(256, '\0');
        path.dataSize = 256;
        table.mParameters.push_back(path);
        viewer = std::make_unique<SampleWaveformViewer>("w", &table, 0);
        viewer->setBounds(0, 0, width, 200);
        const std::string file = SoundFileFixtures::WriteSoundFile(folder.Path() + "/long.wav", 1, 48000, frames);
        std::vector<char> bytes(256, '\0');
        std::copy(file.begin(), file.end(), bytes.begin());
        dynamic_cast<OrvexTest::FakeController&>(viewer->GetParameterController(0)).SetDataFromHost(bytes);
        viewer->UpdateViewFromModel(0);
        viewer->timerCallback(SampleWaveformViewer::kLoadTimer);
        viewer->stopTimer(SampleWaveformViewer::kGrowTimer);
        if (viewer->GetSamples().size() != static_cast<std::size_t>(frames))
            viewer.reset();
    }
    TemporaryFolder folder;
    OrvexTest::FakeParameterTable table;
    std::unique_ptr<SampleWaveformViewer> viewer;
};

void BM_SampleWaveformViewer_Envelope2880000FramesAt1000Px(benchmark::State& state)
{
    OrvexTest::StartJuceOnce(); // before any component, so that the display is set up first
    LoadedWaveform loaded(2880000, 1000);
    if (!loaded.viewer) {
        state.SkipWithError("the sound file could not be read");
        return;
    }
    for (auto _ : state) {
        loaded.viewer->ComputeWaveform();
        benchmark::DoNotOptimize(loaded.viewer->GetUpperEnvelope().data());
    }
}
BENCHMARK(BM_SampleWaveformViewer_Envelope2880000FramesAt1000Px)->Unit(benchmark::kMillisecond);

// One view frame of a band viewer, a bar viewer, a waveform viewer and a marker, each 1000 x 200,
// after a change (the points and lists recomputed) as the view runs it under Mesa.
void BM_SampleWidgets_OpenGLFrameAt1000x200(benchmark::State& state)
{
    if (!OrvexTest::HasXDisplay()) {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    OrvexTest::StartJuceOnce();
    OrvexTest::OpenGLWindow window(1000, 200);
    DeclarativeUI::OndrelContext context;
    DeclarativeUI::SmartComponent root("Root");
    root.setBounds(0, 0, 1000, 200);
    window.addAndMakeVisible(root);
    context.SetOpenGLContext(&window.Context());
    context.SetOwnerView(&root);
    root.SetContext(&context);
    window.Context().setPixelFormat(juce::OpenGLPixelFormat(8, 8, 16, 8));

    DeclarativeUI::SShared shared;
    OrvexTest::FakeParameterTable table;
    auto memory = FakeSampleMemory::Make(shared, table);
    memory->mData = Noise(10 * 44100, 2, 44100.0f);
    LoadedWaveform loaded(10 * 48000, 1000);
    if (!loaded.viewer) {
        state.SkipWithError("the sound file could not be read");
        return;
    }
    auto band = std::make_unique<SampleViewer>("v", memory.get(), 0);
    auto bars = std::make_unique<DiscreteSampleViewer>("d", memory.get(), 0);
    std::vector<DeclarativeUI::ParamId> ids;
    std::vector<std::string> names;
    for (const char* role : {"Sample Start", "Sample End", "Loop Start", "Loop End", "Loop Active"}) {
        FakeParameter parameter{role};
        parameter.value = 0.5f;
        ids.push_back(static_cast<DeclarativeUI::ParamId>(table.mParameters.size()));
        names.emplace_back(role);
        table.mParameters.push_back(parameter);
    }
    auto marker = std::make_unique<SampleMarker>("m", &table, ids, names);
    std::vector<DeclarativeUI::SmartComponent*> widgets{band.get(), bars.get(), loaded.viewer.get(), marker.get()};
    for (auto* widget : widgets) {
        widget->setBounds(0, 0, 1000, 200);
        root.addAndMakeVisible(*widget);
        widget->InheritContextFromParent();
        widget->LayoutChildren();
    }
    if (!window.Open()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    window.Run([&] {
        using namespace juce::gl;
        const juce::MessageManagerLock lock;
        for (auto _ : state) {
            band->NewZoom(1.0, 0.0);
            bars->NewZoom(1.0, 0.0);
            loaded.viewer->NewZoom(1.0, 0.0);
            context.Transform() = juce::AffineTransform();
            context.PushClipRegion(root.getLocalBounds().toFloat());
            glEnable(GL_SCISSOR_TEST);
            context.ApplyClipAndViewport();
            root.RenderOpenGLRecursive(0, 0);
            context.PopClipRegion();
            glDisable(GL_SCISSOR_TEST);
            glFinish();
        }
    });
    for (auto* widget : widgets)
        root.removeChildComponent(widget);
    window.Close();
}
BENCHMARK(BM_SampleWidgets_OpenGLFrameAt1000x200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
