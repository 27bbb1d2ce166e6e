// The random fader: the band over the reachable range and the line at the
// generated value under the fader, the triangular deviation, the parameters
// that give amount, deviation and lock, and the default line colour.
#include "PaintProbe.h"
#include "widgets/sliders/SliderFeatureBench.h"

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

namespace {

const std::string kRoles = R"(<multiple_params param="P1" title="rand-amount"/>)"
                           R"(<multiple_params param="P2" title="deviation"/>)"
                           R"(<multiple_params param="P3" title="rand-lock"/>)";
const std::string kFader = R"(fader-size="20" fader-color="FF30C060" )";

class SliderRandomFader : public ::testing::Test, public SliderFeatureBench {
protected:
    SliderRandomFader()
    {
        table.params[0].value = 0.5f;
        table.params[2].value = 0.5f; // no deviation
    }
    template <class Set = RandomFader>
    std::unique_ptr<ISlider> Make(const std::string& attributes = "")
    {
        auto slider = Compose<ISlider, Set>(R"(<slider param="P0" )" + kFader + attributes + ">" + kRoles + "</slider>");
        slider->setBounds(0, 0, 40, 200);
        for (const int id : {1, 2, 3})
            Notify(*slider, id);
        return slider;
    }
    static juce::Image Paint(ISlider& slider, const std::string& label)
    {
        PaintProbe probe(slider.getWidth(), slider.getHeight(), juce::Colours::black, label);
        probe.Paint([&](juce::Graphics& g) { slider.PaintContent(g); });
        return probe.Image().createCopy();
    }
    static bool SameImages(const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                    return false;
        return true;
    }
    static WithFaderRandom& Of(ISlider& slider) { return dynamic_cast<WithFaderRandom&>(slider); }
};

TEST_F(SliderRandomFader, PaintsLikeAPlainFaderWithoutARandomDrawing)
{
    const juce::Image plain = Paint(*Make<Fader>(), "plain");
    struct Case {
        const char* what;
        const char* attributes;
        float amount, lock;
        bool same;
    };
    const Case cases[] = {
        {"no rand-color", "", 0.3f, 0.0f, true},
        {"no amount", R"(rand-color="FF2040FF")", 0.0f, 0.0f, true},
        {"locked", R"(rand-color="FF2040FF")", 0.3f, 0.6f, true},
        {"a lock at exactly 0.5 is no lock", R"(rand-color="FF2040FF")", 0.3f, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table.params[1].value = c.amount;
        table.params[3].value = c.lock;
        EXPECT_EQ(SameImages(Paint(*Make(c.attributes), c.what), plain), c.same);
    }
}

TEST_F(SliderRandomFader, BandAndGeneratedLine)
{
    // Value 0.9, amount 0.3: the band runs from the thumb at 0.6 (y 72..92) to the one at 1.0 (y 0..20).
    table.params[0].value = 0.9f;
    table.params[1].value = 0.3f;
    auto slider = Make(R"(rand-color="FF2040FF" rand-fader-color="FFFF0000")");
    const juce::Image band = Paint(*slider, "band");
    EXPECT_EQ(band.getPixelAt(20, 60).getARGB(), 0xFF2040FFu);
    EXPECT_EQ(band.getPixelAt(20, 91).getARGB(), 0xFF2040FFu);
    EXPECT_EQ(band.getPixelAt(20, 93).getARGB(), 0xFF000000u);

    // Value 0.5 with a deviation of +0.5: offset 0.15, a 2-pixel line centred on the thumb at 0.65 (y 72..74).
    table.params[0].value = 0.5f;
    table.params[2].value = 0.75f;
    Notify(*slider, 2);
    const juce::Image line = Paint(*slider, "line");
    EXPECT_EQ(line.getPixelAt(20, 72).getARGB(), 0xFFFF0000u);
    EXPECT_EQ(line.getPixelAt(20, 73).getARGB(), 0xFFFF0000u);
    EXPECT_EQ(line.getPixelAt(20, 70).getARGB(), 0xFF2040FFu);
    // "ShowRandomBackground" 0 leaves only the line.
    CallSlot<void(int)>(*slider, "ShowRandomBackground", 0);
    const juce::Image bare = Paint(*slider, "no-band");
    EXPECT_EQ(bare.getPixelAt(20, 70).getARGB(), 0xFF000000u);
    EXPECT_EQ(bare.getPixelAt(20, 73).getARGB(), 0xFFFF0000u);

    // The line's colour defaults to the fader's with alpha 0x4C.
    EXPECT_EQ(Of(*Make()).mRandFaderColour.getARGB(), 0x4C30C060u);
}

TEST_F(SliderRandomFader, TriangularDeviation)
{
    EXPECT_EQ(WithFaderRandom::TriangleOffset(0.5f, 0.4f, 0.0f), 0.0f);
    for (int i = 0; i <= 20; ++i) {
        const float d = -1.0f + 0.1f * static_cast<float>(i);
        const float offset = WithFaderRandom::TriangleOffset(0.0f, 0.4f, d);
        EXPECT_GE(offset, 0.0f) << d;
        EXPECT_LE(offset, 0.4f) << d;
        // And from the top end the offsets only go down.
        const float down = WithFaderRandom::TriangleOffset(1.0f, 0.4f, d);
        EXPECT_GE(down, -0.4f) << d;
        EXPECT_LE(down, 0.0f) << d;
    }
    EXPECT_EQ(WithFaderRandom::TriangleOffset(0.3f, 0.0f, 0.5f), 0.0f); // no amount

    // Through the slider: "triangle-random" with deviation 0 keeps the value.
    table.params[1].value = 0.3f;
    auto slider = Make(R"(triangle-random="1")");
    EXPECT_FLOAT_EQ(Of(*slider).GeneratedValue(0.5f, true), 0.5f);
}

TEST_F(SliderRandomFader, TooltipVariantOctavesTemplatesAndOff)
{
    using Tooltip = WithFaderRandomAndTooltip;
    const auto of = [](ISlider& slider) -> Tooltip& { return dynamic_cast<Tooltip&>(slider); };
    // "is-octave": generated values 0.26 .. 0.74 are all drawn at 0.5; 0.2 at 0.25.
    table.params[1].value = 1.0f;
    auto octave = Make<RandomFaderAndTooltip>(R"(is-octave="1")");
    for (const float deviation : {-0.24f, -0.1f, 0.0f, 0.1f, 0.24f}) {
        table.params[2].value = (deviation + 1.0f) * 0.5f;
        Notify(*octave, 2);
        EXPECT_FLOAT_EQ(of(*octave).Generated(0.5f, true), 0.5f) << deviation;
    }
    table.params[2].value = (-0.3f + 1.0f) * 0.5f;
    Notify(*octave, 2);
    EXPECT_FLOAT_EQ(of(*octave).Generated(0.5f, true), 0.25f);

    // The template: a discrete parameter of five items compares item indexes.
    struct Row {
        const char* attributes;
        int items;
        float value, deviation;
        const char* expected;
    };
    const Row rows[] = {
        {R"(is-octave="1")", 5, 0.9f, 0.3f, "Generated: 0 / Initial: @"}, // generated 0.5: index 2, not 4
        {R"(is-octave="1")", 5, 0.5f, 0.5f, ""},                        // the same index
        {"", 5, 0.1f, 0.9f, "Generated: 5 / Initial: @"},                  // generated 0.9: item 5 of 1..5
        {"", 0, 0.5f, 0.504f, ""},                                       // within 0.01 of the value
        {"", 0, 0.5f, 0.6f, "Generated: 70 / Initial: @"},              // 0.7 on 0..100
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.attributes << " " << r.value << " " << r.deviation);
        table.params[0].items.assign(static_cast<std::size_t>(r.items), "i");
        table.params[0].mapping = LinearMapping(0.0f, 100.0f);
        table.params[0].value = r.value;
        table.params[1].value = 1.0f;
        table.params[2].value = r.deviation;
        auto slider = Make<RandomFaderAndTooltip>(r.attributes);
        EXPECT_EQ(of(*slider).MakeTooltipTemplate(), r.expected);
    }
    table.params[0].items.clear();
    table.params[0].mapping = PotardMappingVariant();

    // A press centres the deviation and rewrites the template.
    table.params[0].value = 0.5f;
    table.params[2].value = 0.9f;
    auto pressed = Make<RandomFaderAndTooltip>();
    pressed->mouseDown(TimedMouseAt(*pressed, {20, 100}, {20, 100}));
    EXPECT_EQ(table.params[2].value, 0.5f);
    EXPECT_EQ(pressed->mTooltipTemplate, "");

    // "SetOff" exists only with an "off-color"; then the thumb is painted in it.
    table.params[1].value = 0.0f;
    auto plain = Make<RandomFaderAndTooltip>();
    DeclarativeUI::SignalInfo info;
    EXPECT_FALSE(static_cast<DeclarativeUI::SmartComponent&>(*plain).GetSlot("SetOff", info));
    auto off = Make<RandomFaderAndTooltip>(R"(off-color="FF808080")");
    const juce::Image on = Paint(*off, "on");
    CallSlot<void(int)>(*off, "SetOff", 1);
    const juce::Image offImage = Paint(*off, "off");
    EXPECT_TRUE(NearColour(on.getPixelAt(20, 100), juce::Colour(0xFF30C060u)));
    EXPECT_TRUE(NearColour(offImage.getPixelAt(20, 100), juce::Colour(0xFF808080u)));
}

} // namespace
