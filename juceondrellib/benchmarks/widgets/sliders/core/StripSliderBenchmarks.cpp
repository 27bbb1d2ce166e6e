// Image-strip knobs and fader thumbs: a 64 x 64 strip knob's paint, a value
// update that keeps its frame, building 180 "knob" nodes that share one
// 128-frame strip, the paint of a circular fader thumb with its glow, and one
// OpenGL knob frame drawn by Mesa on the virtual display.
#include "DeclarativeUI/builder/SShared.h"
#include "GuiFixtures.h"
#include "MutableXml.h"
#include "widgets/sliders/SliderTestSupport.h"
#include "opengl/XvfbSupport.h"
#include "widgets/sliders/core/OpenGLSlider.h"
#include "widgets/sliders/core/Slider.h"
#include "widgets/sliders/core/Sliders.h"

#include <benchmark/benchmark.h>
#include <juce_opengl/juce_opengl.h>

#include <cstdlib>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib;
using OrvexTest::SliderParamTable;

// A strip of 128 frames of 64 x 64 in a resource folder of its own.
struct StripFixture {
    // Writes the same frames in two forms under one stem: the PNG holds only frame 0, the .astr
    // all 128. Only the PNG's path is kept, and it is what the benchmarks put in the markup's
    // image attribute.
    StripFixture()
    {
        std::vector<std::string> frames;
        // The hue of frame n is n / 128, so frame 32 has hue 0.25 and the last one 0.992. It stops
        // short of 1.0, which would be the red of frame 0 again.
        for (int n = 0; n < 128; ++n)
            frames.push_back(EncodePng(64, 64, juce::Colour::fromHSV(static_cast<float>(n) / 128.0f, 0.8f, 0.9f, 1.0f)));
        path = resources.Write("knob_128.png", frames.front());
        resources.Write("knob_128.astr", EncodeStrip(64, 64, frames));
        // shared points at this object's own table, so a knob built from it has to go before the
        // fixture does. The benchmarks ensure this by declaring the fixture first.
        shared.mGenerator = &table;
        // Any name resolves to id 0, which is why the benchmarks set values in params[0].
        shared.mParamIdResolver = [](const std::string&, const std::string&, bool&) { return 0; };
    }
    // Takes the created component over from its base-class pointer. The static_cast is not checked
    // at run time, so it relies on Slider::Create returning a Slider. The bounds equal the strip's
    // frame size, 64 x 64.
    std::unique_ptr<Slider> Knob(OrvexTest::MutableXml& xml)
    {
        auto built = Slider::Create(xml.Root(), "k", nullptr, shared);
        std::unique_ptr<Slider> knob(static_cast<Slider*>(built.release()));
        knob->setBounds(0, 0, 64, 64);
        return knob;
    }

    ResourceFolderFixture resources;
    std::string path;
    SliderParamTable table;
    DeclarativeUI::SShared shared;
};

void BM_StripKnob_Paint64(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    StripFixture fixture;
    // The value is in the table before the knob is built, since no UpdateViewFromModel call
    // follows that could bring it in later.
    fixture.table.params[0].value = 0.4f;
    OrvexTest::MutableXml xml("<knob param='Level' image='" + fixture.path + "'/>");
    auto knob = fixture.Knob(xml);
    // Image and knob are made once, outside the loop. The image is not cleared between iterations,
    // so each paint goes over the one before.
    juce::Image image(juce::Image::ARGB, 64, 64, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        knob->PaintContent(g);
        benchmark::DoNotOptimize(image.getPixelAt(32, 32));
    }
}
BENCHMARK(BM_StripKnob_Paint64)->Unit(benchmark::kMicrosecond);

// The value moves inside one frame's range: no frame change, no repaint.
void BM_StripKnob_UpdateKeepingTheFrame(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    StripFixture fixture;
    fixture.table.params[0].value = 0.5f;
    OrvexTest::MutableXml xml("<knob param='Level' image='" + fixture.path + "'/>");
    auto knob = fixture.Knob(xml);
    // The frame at 0.5 is the reference for the check after the loop.
    const int frame = knob->GetFrameIndex();
    float value = 0.5f;
    for (auto _ : state) {
        // Alternates between two values so that each update brings one that differs from the last.
        // The step of 0.0019 is about 0.24 of a frame's width (0.0019 x 128). Comparing floats
        // with == works here because value only ever holds one of these two literals.
        value = value == 0.5f ? 0.5019f : 0.5f;
        fixture.table.params[0].value = value;
        knob->UpdateViewFromModel(0);
    }
    // Checked once, after the loop, so that the check adds nothing to the measured time.
    if (knob->GetFrameIndex() != frame)
        state.SkipWithError("the frame changed");
}
BENCHMARK(BM_StripKnob_UpdateKeepingTheFrame)->Unit(benchmark::kNanosecond);

void BM_StripKnob_Build180(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    StripFixture fixture;
    // The XML is parsed before the loop, so the timing covers creating, sizing and destroying
    // knobs but no parsing.
    std::vector<std::unique_ptr<OrvexTest::MutableXml>> nodes;
    for (int i = 0; i < 180; ++i)
        nodes.push_back(std::make_unique<OrvexTest::MutableXml>("<knob param='Level' image='" + fixture.path + "'/>"));
    for (auto _ : state) {
        for (const auto& node : nodes) {
            // The knob dies at the end of each pass, so one knob at a time is alive rather than
            // 180.
            auto knob = fixture.Knob(*node);
            benchmark::DoNotOptimize(knob.get());
        }
    }
    // Makes the reported rate one of knobs, not of whole rounds: 10 iterations count as 1800
    // items.
    state.SetItemsProcessed(state.iterations() * 180);
}
BENCHMARK(BM_StripKnob_Build180)->Unit(benchmark::kMillisecond);

void BM_Fader_PaintCircleWithGlow(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    SliderParamTable table;
    table.params[0].value = 0.5f;
    DeclarativeUI::SShared shared;
    shared.mGenerator = &table;
    shared.mParamIdResolver = [](const std::string&, const std::string&, bool&) { return 0; };
    OrvexTest::MutableXml xml("<slider param='Level' type='fader' fader-size='20' fader-shape='circle' "
                              "fader-color='ffff0000' fader-glow-size='6'/>");
    // Goes through the general factory, which picks the slider from the markup, where the strip
    // benchmarks call Slider::Create directly. The table and shared are declared earlier and so
    // outlive the fader.
    auto fader = Sliders::CreateSliderFromXml(xml.Root(), "f", nullptr, shared);
    fader->setBounds(0, 0, 40, 200);
    juce::Image image(juce::Image::ARGB, 40, 200, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        fader->PaintContent(g);
        benchmark::DoNotOptimize(image.getPixelAt(20, 100));
    }
}
BENCHMARK(BM_Fader_PaintCircleWithGlow)->Unit(benchmark::kMicrosecond);

// One 64 x 64 knob frame with a band, the pointer and the outline, finished on the GPU side.
void BM_OpenGLKnob_Frame(benchmark::State& state)
{
    // Tested before JUCE is started, so a run without a display ends here with an error message
    // and no time.
    if (!OrvexTest::HasXDisplay()) {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    OrvexTest::StartJuceOnce();
    SliderParamTable table;
    table.params[0].value = 0.7f;
    DeclarativeUI::SShared shared;
    shared.mGenerator = &table;
    shared.mParamIdResolver = [](const std::string&, const std::string&, bool&) { return 0; };
    OrvexTest::MutableXml xml("<opengl_knob param='Level' disc_color='FFE88723'/>");
    auto built = OpenGLSlider::Create(xml.Root(), "k", nullptr, shared);
    // Only a reference: built keeps the ownership and has to stay in scope until the window is
    // closed.
    auto& knob = static_cast<OpenGLSlider&>(*built);
    knob.setBounds(0, 0, 64, 64);
    knob.GetMidiAssignable(0).SetMidiLearnOn(true);
    knob.GetMidiAssignable(0).SetLearnTargetSelected(true);
    OrvexTest::OpenGLWindow window(64, 64);
    if (!window.Open()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    // The whole loop runs inside one Run call, so whatever Run does around the callback is left
    // out of the timing. The viewport and the identity matrices are likewise set once, ahead of
    // the loop.
    window.Run([&] {
        using namespace juce::gl;
        glViewport(0, 0, 64, 64);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        for (auto _ : state) {
            knob.RenderOpenGLWithinParentContext();
            // Waits until the GL commands are done. Without it an iteration could end with the
            // drawing merely queued.
            glFinish();
        }
    });
    window.Close();
}
// Wall-clock time is used because the wait in glFinish, and drawing done on other threads, would
// not show in this thread's CPU time.
BENCHMARK(BM_OpenGLKnob_Frame)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
