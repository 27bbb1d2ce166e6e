/*
 * Measures composite drawables in two ways: painting 500 of them into one image, and reading and
 * writing a colour through the attribute map of a drawable that has a parent. The first builds its
 * grid of looks before timing, then shifts the origin for each paint. The second works on a hover
 * and normal pair without drawing anything. The font folder is fixed while the program starts,
 * before either of them runs.
 */
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "graphics/drawables/ADrawable.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>
#include <vector>

using namespace Ondrel::JuceOndrelLib;

namespace {

// The initialiser runs for its side effect, and the flag only gives it something to initialise.
const bool kFontPathPinned = [] {
    ::setenv("JUCE_FONT_PATH", "/usr/share/fonts/truetype/dejavu", 1);
    return true;
}();

// A widget look: rounded background, a border and a one-line label.
void MakeLook(ADrawable& look, const juce::Rectangle<float>& rect)
{
    look.SetBounds(rect);
    look.SetBackgroundColour(juce::Colours::darkslategrey);
    look.SetCornerRadius(4.0f);
    look.SetCornerFlags(ADrawable::kAllSides);
    look.Border().SetThickness(1.0f);
    look.Border().SetColour(juce::Colours::lightgrey);
    look.SetBorderShown(true);
    look.SetText("Label");
    look.SetTextColour(juce::Colours::white);
}

void BM_ADrawable_Paint500Composites(benchmark::State& state)
{
    (void)kFontPathPinned;
    juce::Image image(juce::Image::ARGB, 1000, 700, true);
    std::vector<ADrawable> looks(500);
    // The grid has 20 columns 50 apart and 25 rows 28 apart. Look 47 falls in column 7, row 2, at
    // (350, 56). The last one ends at (996, 696), just inside the 1000 x 700 image.
    for (int i = 0; i < 500; ++i)
        MakeLook(looks[static_cast<std::size_t>(i)],
                 {static_cast<float>((i % 20) * 50), static_cast<float>((i / 20) * 28), 46.0f, 24.0f});
    for (auto _ : state) {
        juce::Graphics g(image);
        for (ADrawable& look : looks) {
            // Restores the transform after each look; without it the translations would add up and
            // push later looks out of the image.
            const juce::Graphics::ScopedSaveState saved(g);
            const juce::Rectangle<float> at = look.GetResolvedRect();
            g.addTransform(juce::AffineTransform::translation(at.getX(), at.getY()));
            look.Paint(g);
        }
    }
}
BENCHMARK(BM_ADrawable_Paint500Composites)->Unit(benchmark::kMillisecond);

void BM_ADrawable_MapReadWrite_TwoLevelChain(benchmark::State& state)
{
    // hover keeps a pointer to normal, so normal is declared first and destroyed last.
    ADrawable normal, hover;
    hover.SetParent(&normal);
    normal.SetBackgroundColour(juce::Colours::red);
    const AttributesMap& map = hover.GetAttributesMap();
    const AttributesMap::Attribute& colour = map.GetEntry("bg-color");
    bool flip = false;
    for (auto _ : state) {
        // The lookup by name is repeated here on purpose of measurement, while the setter below
        // uses the entry found before the loop. One pass therefore costs a lookup, a read and a
        // write.
        const AttributeValue value = map.GetEntry("bg-color").getter(hover);
        benchmark::DoNotOptimize(value);
        // Alternating green and blue makes each write a change of value. The writes go to hover,
        // so only the first read happens while normal alone has been given a colour.
        colour.setter(hover, flip ? juce::Colours::blue : juce::Colours::green);
        flip = !flip;
    }
}
BENCHMARK(BM_ADrawable_MapReadWrite_TwoLevelChain);

} // namespace
