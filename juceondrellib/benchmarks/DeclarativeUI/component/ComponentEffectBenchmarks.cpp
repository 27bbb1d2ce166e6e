// Widget effects, the shadow wrapper and popup-menu items as they paint.
// Text uses the DejaVu fonts that the benchmark program pins (DrawableBenchmarks.cpp).
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "graphics/lookandfeel/BaseLookAndFeel.h"
#include "graphics/effects/ComponentFXStack.h"
#include "widgets/wrappers/Shadower.h"
#include "xml/xml_tools.h"

#include <benchmark/benchmark.h>

using namespace Ondrel::JuceOndrelLib;
using DeclarativeUI::SmartComponent;

namespace {

// A 100 x 40 widget with rounded corners and a drop shadow (radius 8, offset 2,3).
struct ShadowedWidget {
    explicit ShadowedWidget(bool useCache)
    {
        widget.setBounds(20, 20, 100, 40);
        widget.SetBackgroundColour(juce::Colour(0xff404040));
        widget.SetCornerFlags(15);
        widget.SetCornerRadius(8.0f);
        auto document = xml_tools::ParseString(
            std::string("<w fx1='drop-shadow' fx1-drop-shadow-color='aa000000' fx1-drop-shadow-radius='8' "
                        "fx1-drop-shadow-offset='2,3' fx1-use-cache='") +
                (useCache ? "true" : "false") + "'/>",
            false);
        widget.SetFXStack(ComponentFXStack::ReadFromXml(widget, document->Root(), nullptr, shared));
    }
    void Paint(juce::Graphics& g)
    {
        widget.GetFXStack()->PaintLayer(g, IComponentFX::BeforeContent, widget.GetPaintBounds() - widget.getPosition());
    }

    BasicShared shared;
    SmartComponent widget{"Widget"};
};

void DropShadowEffect(benchmark::State& state, bool useCache)
{
    ShadowedWidget shadowed(useCache);
    juce::Image image(juce::Image::ARGB, 140, 80, true);
    juce::Graphics g(image);
    g.setOrigin(shadowed.widget.getPosition());
    shadowed.Paint(g); // the cached image, when there is one, is made here
    for (auto _ : state)
        shadowed.Paint(g);
}

void BM_DropShadowEffect_Rounded100x40_Cached(benchmark::State& state)
{
    DropShadowEffect(state, true);
}
BENCHMARK(BM_DropShadowEffect_Rounded100x40_Cached);

void BM_DropShadowEffect_Rounded100x40_Uncached(benchmark::State& state)
{
    DropShadowEffect(state, false);
}
BENCHMARK(BM_DropShadowEffect_Rounded100x40_Uncached);

void BM_ShadowerPaint_80(benchmark::State& state)
{
    DeclarativeUI::SShared shared;
    auto document = xml_tools::ParseString("<shadower radius='4' off-x='2' off-y='2'/>", false);
    std::unique_ptr<Shadower> shadower = Shadower::Create(document->Root(), "Shadower", shared);
    shadower->setBounds(0, 0, 120, 40);
    auto child = std::make_unique<SmartComponent>("Child");
    child->setBounds(10, 8, 90, 24);
    shadower->addAndMakeVisible(*child);
    shadower->AddSmartChild(std::move(child));
    shadower->UpdateAfterChildrenLoading();
    shadower->setSize(240, 80);
    juce::Image image(juce::Image::ARGB, 240, 80, true);
    juce::Graphics g(image);
    for (auto _ : state)
        shadower->PaintContent(g);
}
BENCHMARK(BM_ShadowerPaint_80);

void BM_drawPopupMenuItem(benchmark::State& state)
{
    BaseLookAndFeel lookAndFeel("menu");
    juce::Image image(juce::Image::ARGB, 220, 32, true);
    juce::Graphics g(image);
    for (auto _ : state)
        lookAndFeel.drawPopupMenuItem(g, {0, 0, 220, 32}, false, true, true, true, false, "Save preset", "Ctrl+S",
                                      nullptr, nullptr);
}
BENCHMARK(BM_drawPopupMenuItem);

} // namespace
