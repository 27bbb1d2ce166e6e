/*
 * Measures single drawables: a filled shape, a dashed outline, a one-line label, and the layout of
 * text that has to shrink to fit. Each benchmark sets up its drawable before the loop and repeats
 * one call on it. The painting ones share one graphics context across all passes, so creating it
 * is not part of the figure. The fill and the outline use the same rounded rectangle, which makes
 * their costs comparable.
 */
#include "graphics/drawables/FilledDrawable.h"
#include "graphics/drawables/StrokeDrawable.h"
#include "graphics/drawables/TextDrawable.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

using namespace Ondrel::JuceOndrelLib;

namespace {

// The same glyphs on every machine, as in the tests.
const bool kFontPathPinned = [] {
    ::setenv("JUCE_FONT_PATH", "/usr/share/fonts/truetype/dejavu", 1);
    // The value carries no information; the label benchmark mentions the flag only to mark it as
    // used.
    return true;
}();

ContentShape RoundedRectangle()
{
    // The shape covers 10 to 110 across and 10 to 50 down, which leaves a 10-pixel margin in the
    // 120 x 60 images for the outline.
    juce::Path path;
    path.addRoundedRectangle(10.0f, 10.0f, 100.0f, 40.0f, 6.0f);
    return ContentShape::FromPath(path);
}

void BM_FilledDrawable_PaintShape_RoundedRect(benchmark::State& state)
{
    juce::Image image(juce::Image::ARGB, 120, 60, true);
    juce::Graphics g(image);
    FilledDrawable fill;
    fill.SetColour(juce::Colours::steelblue);
    const ContentShape shape = RoundedRectangle();
    for (auto _ : state)
        fill.PaintShape(g, shape);
}
BENCHMARK(BM_FilledDrawable_PaintShape_RoundedRect);

void BM_StrokeDrawable_PaintShape_DashedRoundedRect(benchmark::State& state)
{
    juce::Image image(juce::Image::ARGB, 120, 60, true);
    juce::Graphics g(image);
    StrokeDrawable border;
    border.SetColour(juce::Colours::black);
    border.SetThickness(1.0f);
    // Dashes of 4 break the outline into many short pieces, which is more work than one continuous
    // stroke.
    border.SetDashLength(4.0f);
    const ContentShape shape = RoundedRectangle();
    for (auto _ : state)
        border.PaintShape(g, shape);
}
BENCHMARK(BM_StrokeDrawable_PaintShape_DashedRoundedRect);

void BM_TextDrawable_Paint_OneLineLabel(benchmark::State& state)
{
    (void)kFontPathPinned;
    juce::Image image(juce::Image::ARGB, 120, 30, true);
    juce::Graphics g(image);
    TextDrawable label;
    label.SetText("Cutoff 440 Hz");
    label.SetColour(juce::Colours::white);
    label.SetBounds({0, 0, 120, 30});
    for (auto _ : state)
        label.Paint(g);
}
BENCHMARK(BM_TextDrawable_Paint_OneLineLabel);

// Three forced lines into one allowed: about sixty layouts from 14 down to 8.
void BM_TextDrawable_LayOut_FittedWorstCase(benchmark::State& state)
{
    TextDrawable label;
    label.SetLayout(TextDrawable::Fitted);
    // The text passed below has two line breaks and so can never be a single line. No size
    // satisfies the limit, and the search has to run to its end.
    label.SetFittedMaxLines(1);
    label.SetBounds({0, 0, 300, 100});
    for (auto _ : state) {
        // A new arrangement for every pass, because JUCE's arrangement appends glyphs to those it
        // already holds.
        juce::GlyphArrangement glyphs;
        label.LayOutGlyphs(glyphs, "one\ntwo\nthree", true);
        benchmark::DoNotOptimize(glyphs.getNumGlyphs());
    }
}
BENCHMARK(BM_TextDrawable_LayOut_FittedWorstCase);

} // namespace
