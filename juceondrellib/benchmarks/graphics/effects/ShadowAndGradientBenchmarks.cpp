/*
 * Measures soft shadows behind a rounded path and a plain square, and an angular gradient fill
 * with and without its image cache. The shadow benchmarks share one shadow and one square, so they
 * differ in the shape and the function drawing it. The gradient benchmarks use the same fill and
 * area and differ only in whether the cache is emptied before each pass.
 */
#include "graphics/drawables/AngularGradientImage.h"
#include "graphics/drawables/Gradient.h"
#include "graphics/effects/ShadowRendering.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

using namespace Ondrel::JuceOndrelLib;

namespace {

const juce::DropShadow kShadow(juce::Colours::black.withAlpha(0.6f), 10, {3, 4});
// Spans 30 to 130 in a 160 x 160 image. With a radius of 10 and an offset of (3, 4) the shadow
// reaches about 143 across and 144 down, so it is not cut off at the edge.
const juce::Rectangle<float> kSquare(30.0f, 30.0f, 100.0f, 100.0f);

void BM_drawShadowForPath_RoundedRect100(benchmark::State& state)
{
    juce::Image image(juce::Image::ARGB, 160, 160, true);
    juce::Graphics g(image);
    juce::Path path;
    path.addRoundedRectangle(kSquare, 10.0f);
    for (auto _ : state)
        drawShadowForPath(kShadow, g, path, false);
}
BENCHMARK(BM_drawShadowForPath_RoundedRect100);

void BM_drawShadowForRectangle_100(benchmark::State& state)
{
    juce::Image image(juce::Image::ARGB, 160, 160, true);
    juce::Graphics g(image);
    for (auto _ : state)
        drawShadowForRectangle(kShadow, g, kSquare, false);
}
BENCHMARK(BM_drawShadowForRectangle_100);

ColourGradientFill AngularFill(const juce::Rectangle<float>& area)
{
    Gradient gradient;
    gradient.type = GradientType::Angular;
    gradient.direction = {0.5f, 0.5f, 1.0f, 0.0f};
    // Red at both ends lets the colours meet without a seam where the turn closes.
    gradient.colourStops = {{0.0f, juce::Colours::red}, {0.5f, juce::Colours::blue}, {1.0f, juce::Colours::red}};
    return gradient.ToColourGradient(area, juce::Colours::black);
}

void BM_AngularFill64_Cold(benchmark::State& state)
{
    const juce::Rectangle<float> area(0.0f, 0.0f, 64.0f, 64.0f);
    const ColourGradientFill fill = AngularFill(area);
    juce::Image image(juce::Image::ARGB, 64, 64, true);
    juce::Graphics g(image);
    for (auto _ : state) {
        // Clearing is inside the timed loop, so its own cost is part of the cold figure.
        AngularGradientImage::ClearCache();
        SetGradientFill(g, fill, area);
        g.fillRect(area);
    }
}
BENCHMARK(BM_AngularFill64_Cold);

void BM_AngularFill64_Cached(benchmark::State& state)
{
    const juce::Rectangle<float> area(0.0f, 0.0f, 64.0f, 64.0f);
    const ColourGradientFill fill = AngularFill(area);
    juce::Image image(juce::Image::ARGB, 64, 64, true);
    juce::Graphics g(image);
    for (auto _ : state) {
        // Nothing empties the cache here, so at most the first pass has to build the gradient
        // image.
        SetGradientFill(g, fill, area);
        g.fillRect(area);
    }
}
BENCHMARK(BM_AngularFill64_Cached);

} // namespace
