// Patch cables and feedback rings: a rope step of 100 sub-steps, one block
// into a feedback ring, a thick-line strip of 1000 points and one cable repaint.
#include "AllocationCounter.h"
#include "graphics/effects/FeedbackStreamBuffer.h"
#include "graphics/drawables/OpenGLGraphicalUtility.h"
#include "widgets/patching/CableRope.h"
#include "widgets/patching/CableStyle.h"
#include "widgets/patching/Physics.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace Ondrel::JuceOndrelLib;

void StartJuce()
{
    static juce::ScopedJuceInitialiser_GUI juce;
}

// A full step after a long pause: the 100 sub-steps of 40 particles.
void BM_CableRopeStep100SubSteps(benchmark::State& state)
{
    StartJuce();
    Physics physics;
    CableRope rope("cable", &physics, 100.0, 100.0, 500.0, 160.0);
    double now = 0.0;
    for (auto _ : state) {
        now += 1000.0;
        rope.Step(now);
        benchmark::DoNotOptimize(rope.GetParticles().data());
    }
    state.counters["sub_steps"] = rope.GetLastSubStepCount();
    state.counters["allocations"] = static_cast<double>(CountThreadAllocationsDuring([&] {
        for (int n = 0; n < 100; ++n)
            rope.Step(now += 1000.0);
    }));
}
BENCHMARK(BM_CableRopeStep100SubSteps);

// The audio side's write of one 44-sample block (the reader drains now and then, outside the timing).
void BM_FeedbackRingWrite44Samples(benchmark::State& state)
{
    FeedbackStreamBuffer buffer;
    buffer.SetSampleRate(44100.0f);
    float block[44];
    for (int i = 0; i < 44; ++i)
        block[i] = std::sin(static_cast<float>(i));
    int written = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(buffer.Write(block, 44));
        if (++written == 150) {
            state.PauseTiming();
            buffer.GetQueue()->Discard();
            written = 0;
            state.ResumeTiming();
        }
    }
    buffer.GetQueue()->Discard();
    state.counters["allocations"] =
        static_cast<double>(CountThreadAllocationsDuring([&] { buffer.Write(block, 44); }));
}
BENCHMARK(BM_FeedbackRingWrite44Samples);

void BM_StrokePolyline1000Points(benchmark::State& state)
{
    OpenGLGraphicalUtility::PointList points;
    for (int i = 0; i < 1000; ++i)
        points.emplace_back(static_cast<float>(i), 50.0f * std::sin(static_cast<float>(i) * 0.05f));
    OpenGLGraphicalUtility::VertexList vertices;
    for (auto _ : state) {
        OpenGLGraphicalUtility::StrokePolyline(points, vertices, 3.0f);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(vertices.size() / 2);
}
BENCHMARK(BM_StrokePolyline1000Points);

// One hanging cable at rest, painted by JUCE's software renderer; the argument is the thickness.
void BM_CableRepaint(benchmark::State& state)
{
    StartJuce();
    Physics physics;
    CableRope rope("cable", &physics, 20.0, 20.0, 380.0, 60.0);
    rope.Step(1000.0);
    for (int second = 2; second < 8; ++second)
        rope.Step(second * 1000.0);
    CableStyle& style = rope.GetStyle();
    style.SetWidth(static_cast<int>(state.range(0)));
    style.SetColour(juce::Colour(0xffd04020));
    style.SetPoints(rope.GetParticles());
    juce::Image image(juce::Image::ARGB, 400, 200, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::translation(style.getPosition().toFloat()));
        style.PaintContent(g);
    }
}
BENCHMARK(BM_CableRepaint)->Arg(5)->Arg(12)->Unit(benchmark::kMicrosecond);

} // namespace
