// The image-strip slider views: a paint of a digit display (its digit text is
// rebuilt at every paint), a paint of an image-strip frame, and a value
// update that keeps the frame (no repaint).
#include "DeclarativeUI/builder/SShared.h"
#include "GuiFixtures.h"
#include "MutableXml.h"
#include "widgets/sliders/SliderTestSupport.h"
#include "opengl/XvfbSupport.h"
#include "widgets/sliders/core/Sliders.h"
#include "widgets/sliders/views/ImageSlider.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib;
using OrvexTest::SliderParamTable;

// A 128-frame 64 x 64 strip and a 13-frame 10 x 20 digit strip in a resource folder of their own.
struct ImageViewFixture {
    // Prepares both strips in the same way: a PNG of the first frame beside an .astr with all
    // frames, under one stem. The table and resolver are set here too, so Make needs only the
    // markup and a size.
    ImageViewFixture()
    {
        std::vector<std::string> frames;
        for (int n = 0; n < 128; ++n)
            frames.push_back(EncodePng(64, 64, juce::Colour::fromHSV(static_cast<float>(n) / 128.0f, 0.8f, 0.9f, 1.0f)));
        strip = resources.Write("knob_128.png", frames.front());
        resources.Write("knob_128.astr", EncodeStrip(64, 64, frames));
        std::vector<std::string> digits;
        for (int n = 0; n < 13; ++n)
            digits.push_back(EncodePng(10, 20, juce::Colour::greyLevel(static_cast<float>(n) / 13.0f)));
        digitStrip = resources.Write("digits.png", digits.front());
        resources.Write("digits.astr", EncodeStrip(10, 20, digits));
        // Applies to every view of the fixture: a normalized value v stands for -10 + 20v.
        table.params[0].mapping = OrvexTest::LinearMapping(-10.0f, 10.0f);
        shared.mGenerator = &table;
        // Every parameter name leads to id 0, so a benchmark drives its view through params[0].
        shared.mParamIdResolver = [](const std::string&, const std::string&, bool&) { return 0; };
    }
    // Builds a view in a fixed order: parse, create, size, then UpdateAfterChildrenLoading, which
    // therefore runs with the final bounds in place.
    std::unique_ptr<ISlider> Make(const std::string& xml, int width, int height)
    {
        // The fixture keeps the parsed node, so it stays alive as long as the fixture, not just
        // for this call. Holding it by unique_ptr keeps its address when the vector grows.
        nodes.push_back(std::make_unique<OrvexTest::MutableXml>(xml));
        auto slider = Sliders::CreateSliderFromXml(nodes.back()->Root(), "v", nullptr, shared);
        slider->setBounds(0, 0, width, height);
        slider->UpdateAfterChildrenLoading();
        return slider;
    }
    // A 64 x 64 image-strip view on the 128-frame strip at value.
    std::unique_ptr<ISlider> StripView(float value)
    {
        // Stored first, so that the view is created with the value already in the model.
        table.params[0].value = value;
        return Make("<slider view='imageslider' param='Level' image='" + strip + "'/>", 64, 64);
    }

    // Members are destroyed in reverse order, so shared goes before the table it points at. Views
    // are not held here; they have to be gone before the fixture.
    ResourceFolderFixture resources;
    std::string strip;
    std::string digitStrip;
    SliderParamTable table;
    DeclarativeUI::SShared shared;
    std::vector<std::unique_ptr<OrvexTest::MutableXml>> nodes;
};

// Takes the image size from the slider, so the slider needs its bounds before the call, which Make
// sees to. Only the Graphics object, the paint and one pixel read are timed.
void PaintLoop(benchmark::State& state, ISlider& slider)
{
    juce::Image image(juce::Image::ARGB, slider.getWidth(), slider.getHeight(), true);
    for (auto _ : state) {
        juce::Graphics g(image);
        slider.PaintContent(g);
        benchmark::DoNotOptimize(image.getPixelAt(1, 1));
    }
}

void BM_ImageTextSlider_Paint(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    ImageViewFixture fixture;
    fixture.table.params[0].value = 0.3125f; // -3.75
    auto slider = fixture.Make("<slider view='imagetextslider' param='Level' image='" + fixture.digitStrip +
                                   "' nb-digits='4'/>",
                               100, 40);
    PaintLoop(state, *slider);
}
BENCHMARK(BM_ImageTextSlider_Paint)->Unit(benchmark::kMicrosecond);

void BM_ImageSlider_PaintFrame(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    ImageViewFixture fixture;
    // The view is a temporary. It lives until the end of this full expression, so it lasts for the
    // whole of PaintLoop.
    PaintLoop(state, *fixture.StripView(0.4f));
}
BENCHMARK(BM_ImageSlider_PaintFrame)->Unit(benchmark::kMicrosecond);

void BM_ImageSlider_UpdateKeepingTheFrame(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    ImageViewFixture fixture;
    auto slider = fixture.StripView(0.5f);
    // A second name for the same object, needed for GetFrame. The reference cast throws if the
    // factory returned another kind of view, so the benchmark cannot go on with the wrong one.
    auto& view = dynamic_cast<ImageSlider&>(*slider);
    const int frame = view.GetFrame();
    float value = 0.5f;
    for (auto _ : state) {
        // The two values are 0.24 of a 1/128 frame step apart, yet never equal from one update to
        // the next.
        value = value == 0.5f ? 0.5019f : 0.5f;
        fixture.table.params[0].value = value;
        slider->UpdateViewFromModel(0);
    }
    // Guards the premise of the measurement: if the frame differs from the one at the start, the
    // run is reported as an error.
    if (view.GetFrame() != frame)
        state.SkipWithError("the frame changed");
}
BENCHMARK(BM_ImageSlider_UpdateKeepingTheFrame)->Unit(benchmark::kNanosecond);

} // namespace
