// Layout widgets: a flex row laying out 100 children (wrapping), a dynamic
// list grown from 0 to 100 entries of a three-part template, a rich text of
// 20 runs laid out again, and a custom shape's layout and paint at 300 × 200.
#include "BuiltGui.h"
#include "GeneratedGui.h"
#include "opengl/XvfbSupport.h"
#include "widgets/wrappers/CustomShapedComponent.h"
#include "widgets/lists/DynaList.h"
#include "widgets/lists/Flex.h"
#include "widgets/lists/TextLayout.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace Ondrel::JuceOndrelLib;
// The layout widgets need no parameters.
class LayoutBuilder : public OrvexBench::BenchBuilder {
public:
    // The preset manager is accepted but dropped; the base class gets just the root.
    LayoutBuilder(Ondrel::IPresetManager*, DeclarativeUI::SmartComponent* root) : BenchBuilder(root) {}
};
using LayoutGui = OrvexBench::BuiltGui<LayoutBuilder>;

void BM_Flex_PerformLayout100Children(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    std::string body = "<flex-horizontal title='F' x='0' y='0' w='1000' h='400' wrap='wrap'>";
    // Widths cycle through 40, 45, up to 70 and start again at the eighth child. Together they
    // make 5475 pixels, and the left margins of 2 add 200, so a container 1000 wide needs at least
    // six rows and the wrapping code really runs.
    for (int i = 0; i < 100; ++i)
        body += "<label title='c" + std::to_string(i) + "' x='0' y='0' w='" + std::to_string(40 + i % 7 * 5) +
                "' h='20' flex-margin-left='2'/>";
    body += "</flex-horizontal>";
    LayoutGui gui(body);
    gui.Build();
    auto* flex = gui.Get<DeclarativeUI::Flex>("F");
    // The result of Build is not looked at. A failed build or a missing "F" shows up here as null,
    // and the benchmark ends with the builder's error instead of dereferencing it.
    if (flex == nullptr) {
        state.SkipWithError(gui.Error().c_str());
        return;
    }
    for (auto _ : state) {
        // Nothing changes between iterations, so this times a repeated layout of children that
        // already exist, without their creation.
        flex->PerformLayout();
        benchmark::DoNotOptimize(flex->getHeight());
    }
}
BENCHMARK(BM_Flex_PerformLayout100Children)->Unit(benchmark::kMicrosecond);

void BM_DynaList_Resize0To100ThreePartTemplate(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    // The template-comp attribute names the label titled Row, and that label's three children are
    // the parts copied for an entry. Renaming one title without the other breaks the link.
    LayoutGui gui("<dynalist title='L' x='0' y='0' w='1000' h='100' template-comp='Row' display='grid' padding='4'>"
                 "<label title='Row' x='0' y='0' w='100' h='30' bg-color='ff336699' check-bounds='false'>"
                 "<label title='Name' x='5' y='5' w='60' h='20' text='Entry'/>"
                 "<button title='Btn' x='70' y='5' w='10' h='10'/>"
                 "<label title='Value' x='85' y='5' w='10' h='20'/></label></dynalist>");
    gui.Build();
    auto* list = gui.Get<DynaList>("L");
    if (list == nullptr) {
        state.SkipWithError(gui.Error().c_str());
        return;
    }
    for (auto _ : state) {
        list->Resize(100);
        benchmark::DoNotOptimize(list->GetEntries().size());
        // Shrinking back to 0 is kept out of the measured time, yet it must happen: without it the
        // second iteration would resize from 100 to 100 and create nothing.
        state.PauseTiming();
        list->Resize(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DynaList_Resize0To100ThreePartTemplate)->Unit(benchmark::kMillisecond);

void BM_TextLayout_RebuildLayout20Runs(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    TextLayout::Runs runs;
    for (int i = 0; i < 20; ++i) {
        TextLayout::AttributedString run;
        // Runs 4, 9, 14 and 19 are line breaks and the other 16 are text, so the layout meets both
        // forced breaks and long lines.
        run.content = i % 5 == 4 ? std::string("\n") : "run " + std::to_string(i) + " of some rich text ";
        // Even runs get their own colour. Run 2 gives 0xFF141618, and the largest factor, 18,
        // gives 0xB4C6D8, which still fits in 24 bits and leaves the opaque alpha byte untouched.
        if (i % 2 == 0)
            run.colour = juce::Colour(0xFF000000u | static_cast<juce::uint32>(i * 0x0A0B0C));
        // Runs divisible by three get a size from 10 to 13, for example 13 for run 3 and 12 for
        // run 6. Runs such as 1, 5 and 7 set neither colour nor size, so styled and unstyled runs
        // are mixed.
        if (i % 3 == 0)
            run.size = 10.0f + static_cast<float>(i % 4);
        runs.push_back(std::move(run));
    }
    TextLayout layout("T", nullptr, {}, std::move(runs));
    layout.setBounds(0, 0, 400, 200);
    layout.UpdateAfterChildrenLoading();
    for (auto _ : state) {
        layout.RebuildLayout();
        benchmark::DoNotOptimize(layout.GetLayout().getNumLines());
    }
}
BENCHMARK(BM_TextLayout_RebuildLayout20Runs)->Unit(benchmark::kMicrosecond);

void BM_CustomShape_LayoutAndPaint300x200(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    // A five-cornered outline with its tip at the bottom, kept 10 pixels inside the 300 x 200
    // bounds so that the 2-pixel border is not cut off at the edge.
    CustomShapedComponent shape("S", {{10, 10}, {290, 10}, {290, 120}, {150, 190}, {10, 120}}, true);
    shape.setBounds(0, 0, 300, 200);
    shape.SetBackgroundColour(juce::Colour(0xFF336699u));
    shape.SetBorderShown(true);
    shape.Border().SetThickness(2.0f);
    shape.Border().SetColour(juce::Colours::white);
    shape.SetCornerRadius(8.0f);
    shape.UpdateAfterChildrenLoading();
    juce::Image image(juce::Image::ARGB, 300, 200, true);
    for (auto _ : state) {
        // The layout is repeated before each paint, so the reported time is the sum of both steps.
        shape.LayoutChildren();
        juce::Graphics g(image);
        shape.PaintContent(g);
        benchmark::DoNotOptimize(image.getPixelAt(150, 100));
    }
}
BENCHMARK(BM_CustomShape_LayoutAndPaint300x200)->Unit(benchmark::kMicrosecond);

} // namespace
