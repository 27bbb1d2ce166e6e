// Slider compositions: creating one slider of each composition from XML, the
// first attribute map of a composition class, and soft bar repaints into a
// software image (100 x 20, without shadows and with a bar drop shadow).
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "GuiFixtures.h"
#include "MutableXml.h"
#include "widgets/sliders/SliderTestSupport.h"
#include "opengl/XvfbSupport.h"
#include "widgets/sliders/features/FeatureSets.h"
#include "widgets/sliders/core/SliderComposer.h"
#include "widgets/sliders/features/SliderFeatures.h"
#include "widgets/sliders/core/Sliders.h"
#include "widgets/sliders/views/CurveSlopeSlider.h"
#include "widgets/sliders/views/SoftBar.h"
#include "widgets/sliders/views/SoftKnob.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib;
using OrvexTest::SliderParamTable;

// These serve as the XML element names, in both the opening and the closing tag.
const char* const kViews[] = {"slider",      "softbar",     "softknob",        "softimageknob",   "slidingknob",
                              "textslider",  "imageslider", "imagetextslider", "curveslopeslider"};

// The empty name comes first and stands for a slider with no type given. The lambda is called at
// once with a TypedFeatureSets value merely to deduce Sets, and the fold appends each set's
// kTypeName in list order, so a set added to the list is picked up here by itself.
std::vector<std::string> TypeNames()
{
    std::vector<std::string> names{""};
    [&names]<class... Sets>(FeatureSetList<Sets...>) { (names.push_back(Sets::kTypeName), ...); }(TypedFeatureSets{});
    return names;
}

// One slider of each view and feature set per iteration (the switch sets get their "Switch"
// parameter, the modulation sets their "mod-amount" parameter, and so on for the roles others require).
void BM_Slider_CreateEachComposition(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    SliderParamTable table;
    DeclarativeUI::SShared shared;
    shared.mGenerator = &table;
    // Only the second string decides: "Sw" gives 1, "Region" gives 2 and anything else 0. The main
    // parameter and the roles bound to 'Level' therefore all share parameter 0.
    shared.mParamIdResolver = [](const std::string&, const std::string& name, bool&) {
        return name == "Sw" ? 1 : name == "Region" ? 2 : 0;
    };
    // The highlighted region's 8 bytes: -1, -1 (no region).
    table.params[2].isData = true;
    table.params[2].data = {0x00, 0x00, 0x80, 0xBF, 0x00, 0x00, 0x80, 0xBF};
    // The image views read their strip (13 frames: the digit display's too).
    ResourceFolderFixture resources;
    // One encoded image repeated 13 times, since creation is measured here and the frames need not
    // differ.
    const std::vector<std::string> frames(13, EncodePng(4, 4, juce::Colours::red));
    resources.Write("strip_13.astr", EncodeStrip(4, 4, frames));
    // Begins with a space so that it can be pasted straight after the element name.
    const std::string image = " image='" + resources.Write("strip_13.png", frames.front()) + "'";
    std::vector<std::unique_ptr<OrvexTest::MutableXml>> nodes;
    // Every node carries all the roles, whether or not its set uses them, so one template serves
    // each combination. Only names that begin with "image" get the image attribute: imageslider
    // and imagetextslider do, softimageknob does not. With 45 typed sets plus the empty name, the
    // nine views give 9 x 46 = 414 nodes.
    for (const char* view : kViews)
        for (const std::string& type : TypeNames())
            nodes.push_back(std::make_unique<OrvexTest::MutableXml>(
                "<" + std::string(view) + (std::string(view).rfind("image", 0) == 0 ? image : "") +
                " param='Level' fader-size='10' type='" + type +
                "'><multiple_params param='Sw' title='Switch'/><multiple_params param='Level' title='mod-amount'/>"
                "<multiple_params param='Level' title='constrain-upper'/><multiple_params param='Level' title='secondary'/>"
                "<multiple_params param='Level' title='mouse-down-param'/><magnet-values norm-values='0.5'/>"
                "<multiple_params param='Region' title='highlighted-region'/>"
                "<multiple_params param='Level' title='sum-base'/><multiple_params param='Level' title='sum-offset'/></" +
                view + ">"));
    for (auto _ : state) {
        for (const auto& node : nodes) {
            // Destroyed at the end of each pass, so the time includes taking the slider down as
            // well as creating it.
            auto slider = Sliders::CreateSliderFromXml(node->Root(), "s", nullptr, shared);
            benchmark::DoNotOptimize(slider.get());
        }
    }
    // The item count follows the node list, so the rate stays one of sliders when views or sets
    // are added.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(nodes.size()));
}
BENCHMARK(BM_Slider_CreateEachComposition)->Unit(benchmark::kMillisecond);

// The first GetAttributesMap of each of the 45 typed compositions of one view
// (a class's map is built once, so one iteration measures them all once).
void BM_Slider_FirstAttributesMap(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    SliderParamTable table;
    for (auto _ : state) {
        double seconds = 0.0;
        // Called at once with a TypedFeatureSets value, whose type supplies the pack of sets to go
        // through.
        [&]<class... Sets>(FeatureSetList<Sets...>) {
            // The two unnamed arguments carry types only: the set itself and its Mixins list, from
            // which With is deduced. Both are passed as default-constructed values.
            const auto first = [&]<class Set, class... With>(Set, MixinList<With...>) {
                // The slider is built before the clock is read, so its construction stays out of
                // the sum.
                SliderComposer<CurveSlopeSlider, Set, With...> slider("s", ISliderAttribute(), &table,
                                                                     std::vector<DeclarativeUI::ParamId>{0});
                const auto start = std::chrono::steady_clock::now();
                // Takes the address of the returned map, so the result counts as used without a
                // copy being timed.
                benchmark::DoNotOptimize(&slider.GetAttributesMap());
                seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            };
            (first(Sets{}, typename Sets::Mixins{}), ...);
        }(TypedFeatureSets{});
        // Reports the mean per composition: a total of 900 microseconds is shown as 20. The 45 is
        // written by hand and has to match the number of sets in TypedFeatureSets.
        state.SetIterationTime(seconds / 45.0);
    }
}
// Manual time makes the benchmark report the value from SetIterationTime and not the whole loop.
// The single iteration is essential, since a second would find the maps already built and measure
// mere look-ups.
BENCHMARK(BM_Slider_FirstAttributesMap)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

// Paints the view's content into an image of its size, once per iteration.
void PaintLoop(benchmark::State& state, ISlider& view)
{
    // The size comes from the view, so its bounds have to be set before the call. The image is not
    // cleared between paints.
    juce::Image image(juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    for (auto _ : state) {
        juce::Graphics g(image);
        view.PaintContent(g);
        benchmark::DoNotOptimize(image.getPixelAt(view.getWidth() / 2, view.getHeight() / 2));
    }
}

// Composes the bar directly in C++, without XML. Both variants run the same code except for the
// shadow block, so the difference between their times is the cost of the shadow.
void PaintSoftBar(benchmark::State& state, bool shadow)
{
    OrvexTest::StartJuceOnce();
    SliderParamTable table;
    table.params[0].value = 0.6f;
    SliderComposer<SoftBar, NoFeature, WithNoFeature> bar("bar", ISliderAttribute(), &table,
                                                          std::vector<DeclarativeUI::ParamId>{0});
    bar.mDragDirection = ISliderAttribute::kHorizontal;
    bar.setBounds(0, 0, 100, 20);
    bar.Background().SetColour(juce::Colour(0xff202020));
    bar.Foreground().SetColour(juce::Colour(0xffe08020));
    const AttributesMap& map = bar.GetAttributesMap();
    // The setter reached through the map is the route for attributes set by name. It takes the
    // slider and a value whose C++ type suits the attribute: a colour here, a bool and a float
    // below.
    map.GetEntry("center-color").setter(bar, AttributeValue(juce::Colour(0xffffffff)));
    if (shadow) {
        // Switches the shadow on, then gives its radius and colour. All of this happens before the
        // loop, so no setter call is timed.
        map.GetEntry("bar-drop-shadow").setter(bar, AttributeValue(true));
        map.GetEntry("bar-drop-shadow-radius").setter(bar, AttributeValue(4.0f));
        map.GetEntry("bar-drop-shadow-color").setter(bar, AttributeValue(juce::Colour(0xa0000000)));
    }
    PaintLoop(state, bar);
}

// The registered function can take only the state, so a thin wrapper like this supplies the
// variant.
void BM_SoftBar_Paint100x20(benchmark::State& state)
{
    PaintSoftBar(state, false);
}
BENCHMARK(BM_SoftBar_Paint100x20)->Unit(benchmark::kMicrosecond);

void BM_SoftBar_Paint100x20DropShadow4(benchmark::State& state)
{
    PaintSoftBar(state, true);
}
BENCHMARK(BM_SoftBar_Paint100x20DropShadow4)->Unit(benchmark::kMicrosecond);

// Selects what PaintSoftKnob adds to the common markup. Plain adds nothing and is the baseline for
// the other two.
enum class KnobLook { Plain, ShadowAndGlow, AngularGradient };

// Unlike the bar, the knob gets its look from markup, which is passed to a directly composed
// slider. The order is bounds, attributes, UpdateAfterChildrenLoading, then the colours.
void PaintSoftKnob(benchmark::State& state, KnobLook look)
{
    OrvexTest::StartJuceOnce();
    SliderParamTable table;
    table.params[0].value = 0.6f;
    DeclarativeUI::SShared shared;
    // Left without its end so that a look can append attributes; the "/>" is added when the node
    // is parsed.
    std::string xml = "<softknob center-color='ff303030' center-value-color='ffffffff'";
    if (look == KnobLook::ShadowAndGlow)
        xml += " ring-drop-shadow='1' ring-drop-shadow-radius='4' span-glow='6'";
    if (look == KnobLook::AngularGradient)
        xml += " ring-gradient-type='angular' ring-gradient-color='0,ff2080ff;1,ffff4020'";
    OrvexTest::MutableXml node(xml + "/>");
    SliderComposer<SoftKnob, NoFeature, WithNoFeature> knob("knob", ISliderAttribute(), &table,
                                                            std::vector<DeclarativeUI::ParamId>{0});
    knob.setBounds(0, 0, 64, 64);
    knob.SetSpecificAttributes(node.Root(), shared);
    knob.UpdateAfterChildrenLoading();
    // Set after the attributes are read and the build is finished, so neither step can replace
    // these colours.
    knob.Background().SetColour(juce::Colour(0xff202020));
    knob.Foreground().SetColour(juce::Colour(0xffe08020));
    // The markup gives the gradient's type and its colours at 0 and 1; the gradient itself is
    // switched on here, for this look only.
    if (look == KnobLook::AngularGradient)
        knob.Foreground().SetGradientOn(true);
    PaintLoop(state, knob);
}

void BM_SoftKnob_Paint64(benchmark::State& state)
{
    PaintSoftKnob(state, KnobLook::Plain);
}
BENCHMARK(BM_SoftKnob_Paint64)->Unit(benchmark::kMicrosecond);

void BM_SoftKnob_Paint64RingShadow4AndGlow(benchmark::State& state)
{
    PaintSoftKnob(state, KnobLook::ShadowAndGlow);
}
BENCHMARK(BM_SoftKnob_Paint64RingShadow4AndGlow)->Unit(benchmark::kMicrosecond);

// The angular gradient's image comes from the gradient cache after the first paint.
void BM_SoftKnob_Paint64AngularRingGradient(benchmark::State& state)
{
    // The first paint is inside the timed loop too, so its extra cost is averaged over all
    // iterations and weighs less the more of them run.
    PaintSoftKnob(state, KnobLook::AngularGradient);
}
BENCHMARK(BM_SoftKnob_Paint64AngularRingGradient)->Unit(benchmark::kMicrosecond);

} // namespace
