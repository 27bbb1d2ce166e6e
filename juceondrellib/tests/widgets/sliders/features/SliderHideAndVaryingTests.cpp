// The hide-on-default and varying-colour mix-ins: the background colour by
// value (alpha and colour modes), hiding at the default value, the cover and
// its shape, and the reading errors.
#include "PaintProbe.h"
#include "widgets/sliders/SliderFeatureBench.h"

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

namespace {

class SliderHideAndVarying : public ::testing::Test, public SliderFeatureBench {
protected:
    std::unique_ptr<HookJournalView> Make(const std::string& attributes = "")
    {
        auto slider = Journal<HiddenAndVarying>(R"(<slider param="P0" )" + attributes + R"(/>)");
        slider->setBounds(0, 0, 40, 20);
        return slider;
    }
    // The background colour after the main parameter moved to v.
    juce::uint32 ColourAt(ISlider& slider, float v)
    {
        table.params[0].value = v;
        Notify(slider, 0);
        return slider.Background().GetColour().getARGB();
    }
    static juce::Image Paint(ISlider& slider, const std::string& label = {})
    {
        PaintProbe probe(slider.getWidth(), slider.getHeight(), juce::Colours::transparentBlack, label);
        probe.Paint([&](juce::Graphics& g) { slider.PaintContent(g); });
        return probe.Image().createCopy();
    }
};

TEST_F(SliderHideAndVarying, BackgroundColourByValue)
{
    struct Row {
        const char* attributes;
        float v;
        juce::uint32 argb;
    };
    const Row rows[] = {
        // Alpha mode on the fill's own colour 0x112233: min 0.5 at origin 0.5, 1 at the ends.
        {"", 0.5f, 0x80112233u},
        {"", 0.0f, 0xFF112233u},
        {"", 1.0f, 0xFF112233u},
        {"", 0.75f, 0xBF112233u},
        {R"(min-alpha="0.2" max-alpha="0.8" alpha-origin="0")", 0.4f, 0x80112233u},
        {R"(min-alpha="0.3" max-alpha="0.3" alpha-origin="0.3")", 0.3f, 0x4C112233u}, // 0 / 0 counts as 0
        {R"(min-alpha="0.3" max-alpha="0.3" alpha-origin="0.3")", 0.9f, 0x4C112233u},
        {R"(reverse="1")", 0.25f, 0xBF112233u},
        // Colour mode: only the positive colour is visible.
        {R"(positive-color="FFFF0000")", 1.0f, 0xFFFF0000u},
        {R"(positive-color="FFFF0000")", 0.75f, 0x7FFF7F7Fu},
        {R"(positive-color="FFFF0000")", 0.5f, 0x00FFFFFFu},
        {R"(positive-color="FFFF0000")", 0.25f, 0x00FFFFFFu},
        {R"(negative-color="FF0000FF" neutral-color="FF000000")", 0.0f, 0xFF0000FFu},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.attributes << " at " << r.v);
        auto slider = Make(r.attributes);
        slider->Background().SetColour(juce::Colour(0x00112233u));
        EXPECT_EQ(ColourAt(*slider, r.v), r.argb) << std::hex << ColourAt(*slider, r.v);
    }

    // Another parameter's change leaves the colour alone.
    auto slider = Make();
    const juce::uint32 before = ColourAt(*slider, 0.5f);
    table.params[0].value = 1.0f;
    Notify(*slider, 1);
    EXPECT_EQ(slider->Background().GetColour().getARGB(), before);
}

TEST_F(SliderHideAndVarying, ReadingErrors)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"(min-alpha="-0.1")", "(s) WithVaryingColor: Invalid min alpha"},
        {R"(min-alpha="1.5")", "(s) WithVaryingColor: Invalid min alpha"},
        {R"(min-alpha="0.6" max-alpha="0.5")", "(s) WithVaryingColor: Invalid max alpha"},
        {R"(max-alpha="1.2")", "(s) WithVaryingColor: Invalid max alpha"},
        {R"(alpha-origin="1.01")", "(s) WithVaryingColor: Invalid alpha origin"},
    };
    for (const auto& [attributes, message] : cases)
        EXPECT_EQ(CExceptionMessage([&] { Make(attributes); }).rfind(message, 0), 0u) << attributes;
}

TEST_F(SliderHideAndVarying, HideComponentModeAtTheDefault)
{
    table.params[0].defaultValue = 0.3f;
    for (const char* attributes : {R"(hide-component-mode="1")", R"(hide-component-mode="1" reverse="1")"}) {
        SCOPED_TRACE(attributes);
        auto slider = Make(attributes);
        const std::pair<float, float> steps[] = {{0.3f, 0.0f}, {0.31f, 1.0f}, {0.3f, 0.0f}, {0.0f, 1.0f}};
        for (const auto& [value, alpha] : steps) {
            table.params[0].value = value;
            Notify(*slider, 0);
            EXPECT_EQ(slider->getAlpha(), alpha) << value;
        }
        // A change of another parameter looks at the main one again.
        table.params[0].value = 0.3f;
        Notify(*slider, 2);
        EXPECT_EQ(slider->getAlpha(), 0.0f);
        EXPECT_TRUE(slider->PaintLines().empty()); // no cover in this mode
    }
}

TEST_F(SliderHideAndVarying, CoverAtTheDefaultValue)
{
    table.params[0].defaultValue = 0.3f;
    table.params[0].value = 0.3f;
    auto slider = Make(R"(hidding-color="FF204060")");
    const auto alphaAt = [&](int x, int y) { return Paint(*slider).getPixelAt(x, y).getAlpha(); };
    EXPECT_EQ(Paint(*slider).getPixelAt(20, 10).getARGB(), 0xFF204060u);
    EXPECT_EQ(alphaAt(0, 0), 255);

    // Not while the mouse is held on the slider; again after the release.
    slider->mouseDown(TimedMouseAt(*slider, {20, 10}, {20, 10}));
    EXPECT_EQ(alphaAt(20, 10), 0);
    slider->mouseUp(TimedMouseAt(*slider, {20, 10}, {20, 10}));
    EXPECT_EQ(alphaAt(20, 10), 255);

    // A 2-pixel border with rounded corners of 4: inset by 2, corners rounded.
    slider->SetBorderShown(true);
    slider->Border().SetThickness(2.0f);
    slider->SetCornerRadius(4.0f);
    const juce::Image bordered = Paint(*slider, "bordered");
    EXPECT_EQ(bordered.getPixelAt(1, 10).getAlpha(), 0);
    EXPECT_EQ(bordered.getPixelAt(2, 10).getAlpha(), 255);
    EXPECT_LT(bordered.getPixelAt(2, 2).getAlpha(), 128); // outside the rounded corner
    EXPECT_EQ(bordered.getPixelAt(6, 6).getAlpha(), 255);

    // A border thinner than 0.1 covers as one of 0.1.
    slider->SetCornerRadius(0.0f);
    slider->Border().SetThickness(0.05f);
    EXPECT_NEAR(alphaAt(0, 10), 0.9 * 255, 2.0);

    // Away from the default: no cover.
    table.params[0].value = 0.5f;
    EXPECT_EQ(alphaAt(20, 10), 0);
}

} // namespace
