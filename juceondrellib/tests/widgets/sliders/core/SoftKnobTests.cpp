// The soft knob view: its attributes (size completion, angles, errors), its
// zones, hit test and slots, and its drawing, sampled at value angles in
// images painted from knobs built by a builder.
#include "LogLines.h"
#include "MutableXml.h"
#include "GuiFixtures.h"
#include "PaintProbe.h"
#include "widgets/sliders/SliderBench.h"
#include "widgets/sliders/SliderTestSupport.h"
#include "widgets/sliders/core/SliderComposer.h"
#include "widgets/sliders/views/SoftKnob.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::SliderComposer;
using Ondrel::JuceOndrelLib::SliderFeature;
using Ondrel::JuceOndrelLib::SoftKnob;

namespace {

// Builds each knob from an attribute string, paints it into an image and compares pixels at points
// given as a slider value and a distance from the centre, so the expectations stay in the knob's
// own terms. The bench carries the slider's value and hands out the knob as a reference, so it is
// kept in scope while the knob is used. Some tests call a single drawing hook on an empty probe
// and look only at what that hook painted. The zone tests at the end compose the knob with a
// counting feature to see which mouse events reach it. Pure, opaque colours keep track, value arc
// and added layers apart.
const juce::Colour kRed(0xffff0000);
const juce::Colour kBlue(0xff0000ff);
const juce::Colour kGreen(0xff00ff00);
constexpr float kPi = juce::MathConstants<float>::pi;

// A knob painted once, sampled at a value's angle and a distance from the centre.
class KnobPicture {
public:
    // The image takes its size from the knob and is painted here, once, so the bounds, value and
    // hover state must be final by now. A later change to the knob doesn't show in the image,
    // while At() still asks the live knob for its angles, so the knob has to outlive the picture.
    explicit KnobPicture(SoftKnob& knob, const std::string& label = {})
        : mKnob(knob), mProbe(knob.getWidth(), knob.getHeight(), juce::Colours::transparentBlack, label)
    {
        mProbe.Paint([&knob](juce::Graphics& g) { knob.PaintContent(g); });
    }
    juce::Colour At(float value, float distance) const
    {
        // Angles run clockwise from 12 o'clock, hence the sine for x and the minus before the
        // cosine, as y grows downwards. On a 100 x 100 knob value 0.5 has angle 0, so a distance
        // of 40 samples pixel 50,10.
        const float angle = mKnob.ValueAngle(value);
        const float x = static_cast<float>(mKnob.getWidth()) * 0.5f + distance * std::sin(angle);
        const float y = static_cast<float>(mKnob.getHeight()) * 0.5f - distance * std::cos(angle);
        return mProbe.At(static_cast<int>(x), static_cast<int>(y));
    }
    bool Is(float value, float distance, juce::Colour colour) const { return NearColour(At(value, distance), colour, 8); }
    // Looks at the whole image, so a count of 0 proves that the colour is absent everywhere and
    // not just at a few sampled angles.
    int Count(juce::Colour colour) const
    {
        return mProbe.Count([colour](juce::Colour c) { return NearColour(c, colour, 8); });
    }
    const PaintProbe& Probe() const { return mProbe; }

private:
    SoftKnob& mKnob;
    PaintProbe mProbe;
};

// 100 x 100, ring 30..50 pixels from the centre, red value arc over a blue track.
const std::string kKnob = "w='100' h='100' fg-color='ffff0000' bg-color='ff0000ff' ";

TEST(SoftKnob, SizeCompletionAndSymmetricAngles)
{
    struct Case {
        const char* attributes;
        float ring;
        float centre;
    };
    // Sizes are fractions of the radius. Where one follows from the other, a gap of 0.06 stays
    // between them: 1 - 0.4 - 0.06 = 0.54, 1 - 0.2 - 0.06 = 0.74 and, in the last row, 1 - 0.5 -
    // 0.06 = 0.44. The third row shows that a centre size alone leaves the ring at its default
    // 0.4; it takes an explicit thickness of 0 to have the ring worked out from the centre.
    const Case cases[] = {
        {"", 0.4f, 0.54f},
        {"ring-thickness='0.2'", 0.2f, 0.74f},
        {"center-size='0.5'", 0.4f, 0.5f},
        {"ring-thickness='0' center-size='0.5'", 0.44f, 0.5f},
    };
    for (const Case& c : cases) {
        SliderBench bench;
        SoftKnob& knob = bench.Widget<SoftKnob>("softknob", std::string("w='100' h='100' ") + c.attributes);
        EXPECT_NEAR(knob.GetRingThickness(), c.ring, 1e-6) << c.attributes;
        EXPECT_NEAR(knob.GetCenterSize(), c.centre, 1e-6) << c.attributes;
    }
    SliderBench bench;
    SoftKnob& knob = bench.Widget<SoftKnob>("softknob", "w='100' h='100' angle='2.0'");
    // The attribute is half of the sweep: 2.0 means from -2 to 2 radians, with value 0.5 at the
    // top.
    EXPECT_FLOAT_EQ(knob.ValueAngle(0.0f), -2.0f);
    EXPECT_FLOAT_EQ(knob.ValueAngle(0.5f), 0.0f);
    // The thumb is centred on the middle of the ring: with a thickness of 0.4 that is 1 - 0.4 / 2
    // = 0.8 of the radius, 40 pixels above the centre.
    const juce::Rectangle<float> thumb = knob.GetValueRect(0.5f, 4.0f);
    EXPECT_FLOAT_EQ(thumb.getCentreX(), 50.0f);
    EXPECT_FLOAT_EQ(thumb.getCentreY(), 50.0f - 0.8f * 50.0f);
    EXPECT_FLOAT_EQ(thumb.getWidth(), 4.0f);
}

TEST(SoftKnob, DeclarationErrors)
{
    // The span's minimum may be 0 but not 1, its maximum 1 but not 0, and equal bounds are refused
    // as well. Position texts are compared with their case, so "Over-Outlines" is unknown.
    const std::pair<const char*, const char*> cases[] = {
        {"bipolar='1' reverse-ring-drawing='1'", "softknob: bipolar and reverse-ring-drawing can't be used at the same time."},
        {"background-value-span-min='1.0'", "softknob: value of background-value-span-min should be in [0;1["},
        {"background-value-span-max='0'", "softknob: value of background-value-span-max should be in ]0;1]"},
        {"background-value-span-min='0.2' background-value-span-max='0.2'",
         "softknob: value of background-value-span-min should be strictly less than value of "
         "background-value-span-max"},
        {"center-position='Over-Outlines'", "softknob: unknown center-shadow-position : 'Over-Outlines'"},
        {"ring-drop-shadow-position='top'", "softknob: unknown ring shadow position : 'top'"},
        {"center-noise='1'", "Attribute (center-noise-texture) required not defined"},
    };
    for (const auto& [attributes, message] : cases) {
        SliderBench bench;
        EXPECT_FALSE(bench.Build(std::string("<softknob title='k' param='Level' ") + attributes + "/>"));
        EXPECT_EQ(bench.Error(), message) << attributes;
    }
    SliderBench full;
    EXPECT_TRUE(full.Build("<softknob title='k' x='0' y='0' w='50' h='50' ring-outline-3D='1' ring-outline-thickness='0.05'/>")) << full.Error();
    SliderBench partial;
    EXPECT_FALSE(partial.Build("<softknob title='k' x='0' y='0' w='50' h='50' ring-outline-3D='1' background-value-span-max='0.9'/>"));
    // rfind() with position 0 is a starts-with test, so only the front of the message is fixed
    // here, not its wording.
    EXPECT_EQ(partial.Error().rfind("softknob: ", 0), 0u) << partial.Error();
}

// The limit is min(100, 60) / 2 = 30 pixels around 50,30, and the limit itself still hits: 30 is
// in, 31 is out. The extra width of the component doesn't count, so both corners miss.
TEST(SoftKnob, HitTestRadiusIsAFractionOfTheSmallerHalf)
{
    SliderBench bench;
    SoftKnob& knob = bench.Widget<SoftKnob>("softknob", "w='100' h='60' hittest-radius='1.0'");
    EXPECT_TRUE(knob.hitTest(80, 30));  // 30 pixels right of the centre
    EXPECT_TRUE(knob.hitTest(50, 0));   // 30 pixels above
    EXPECT_TRUE(knob.hitTest(71, 51));  // 29.7, floored to 29
    EXPECT_FALSE(knob.hitTest(81, 30)); // 31
    EXPECT_FALSE(knob.hitTest(0, 0));
    EXPECT_FALSE(knob.hitTest(99, 59));
}

TEST(SoftKnob, ValueArcFromTheStartTheCentreOrTheEnd)
{
    struct Case {
        const char* attributes;
        float value;
        std::vector<float> red;   // values whose ring point shows the value arc
        std::vector<float> plain; // values whose ring point shows the track
    };
    // The arc runs from 0 to the value, with bipolar between 0.5 and the value, and with reverse
    // drawing from the value to 1. Bipolar at 0.25 therefore covers 0.25..0.5: 0.3 and 0.45 are
    // red, while 0.2 and 0.55 keep the track. Reversed at 0.3 it covers 0.3..1, so 0.25 is still
    // track.
    const Case cases[] = {
        {"", 0.0f, {}, {0.02f, 0.5f, 0.98f}},
        {"", 1.0f, {0.02f, 0.5f, 0.98f}, {}},
        {"", 0.6f, {0.1f, 0.55f}, {0.65f, 0.9f}},
        {"bipolar='1'", 0.5f, {}, {0.3f, 0.5f, 0.7f}},
        {"bipolar='1'", 0.25f, {0.3f, 0.45f}, {0.2f, 0.55f, 0.7f}},
        {"reverse-ring-drawing='1'", 0.3f, {0.35f, 0.6f, 0.98f}, {0.02f, 0.25f}},
    };
    for (const Case& c : cases) {
        SliderBench bench(c.value);
        SoftKnob& knob = bench.Widget<SoftKnob>("softknob", kKnob + c.attributes);
        const KnobPicture picture(knob);
        // 40 pixels is the middle of the 30..50 ring, as far as possible from its softened edges.
        for (const float value : c.red)
            EXPECT_TRUE(picture.Is(value, 40.0f, kRed)) << c.attributes << " at " << c.value << ": " << value;
        for (const float value : c.plain)
            EXPECT_TRUE(picture.Is(value, 40.0f, kBlue)) << c.attributes << " at " << c.value << ": " << value;
        // These rows describe an arc of no length, so not even a thin red line may appear at its
        // origin.
        if (c.red.empty()) {
            EXPECT_EQ(picture.Count(kRed), 0) << c.attributes;
        }
    }
    SliderBench bench;
    SoftKnob& knob = bench.Widget<SoftKnob>("softknob", kKnob);
    // Without an angle attribute the sweep reaches 0.85 * 180 = 153 degrees to either side of 12
    // o'clock.
    EXPECT_FLOAT_EQ(knob.ValueAngle(0.0f), -0.85f * kPi);
    EXPECT_FLOAT_EQ(knob.ValueAngle(1.0f), 0.85f * kPi);
}

TEST(SoftKnob, EndMarksOutlinesAndDiscreteDots)
{
    {
        // Half-size knob (R 25): marks between 1.15 R and 1.75 R.
        SliderBench bench(0.5f);
        SoftKnob& knob = bench.Widget<SoftKnob>("softknob", kKnob + "radius='0.5' max-angle-color='ff00ff00'");
        const KnobPicture picture(knob, "end-marks");
        // 25 * 1.45 = 36.25 pixels, half way between the marks' ends at 28.75 and 43.75. The marks
        // are narrow: 0.008 lies on one, 0.03 is already past it.
        const float middle = 25.0f * (1.15f + 0.75f * 0.4f);
        EXPECT_TRUE(picture.Is(0.008f, middle, kGreen));
        EXPECT_TRUE(picture.Is(0.992f, middle, kGreen));
        EXPECT_FALSE(picture.Is(0.5f, middle, kGreen));
        EXPECT_FALSE(picture.Is(0.03f, middle, kGreen));
    }
    {
        // R 40, ring 24..40: outline bands 22..24 and 40..42.
        SliderBench bench;
        SoftKnob& knob =
            bench.Widget<SoftKnob>("softknob", kKnob + "radius='0.8' ring-outline-thickness='0.05' ring-outline-color='ff00ff00'");
        const KnobPicture picture(knob, "outline");
        // A thickness of 0.05 * 40 = 2 pixels leaves one pixel to either side of 23 and 41. At 32,
        // the middle of the ring, the track must still show, so the outline doesn't run across it.
        for (const float value : {0.1f, 0.5f, 0.9f}) {
            EXPECT_TRUE(picture.Is(value, 23.0f, kGreen)) << value;
            EXPECT_TRUE(picture.Is(value, 41.0f, kGreen)) << value;
            EXPECT_TRUE(picture.Is(value, 32.0f, kBlue)) << value;
        }
    }
    {
        // Five values put the dots at 0, 0.25, 0.5, 0.75 and 1, and a dot is red once the value
        // has reached it. At 0.6 that holds for the first three, at 1 for the last one too. The
        // text form shows in a failure which dot differs.
        const auto dots = [](float value) {
            SliderBench bench(value);
            SoftKnob& knob =
                bench.Widget<SoftKnob>("softknob", kKnob + "ring-discrete='1' ring-discrete-nb-values='5'");
            const KnobPicture picture(knob, "dots");
            std::string shown;
            for (const float at : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
                shown += picture.Is(at, 47.0f, kRed) ? '#' : '.';
            return shown;
        };
        EXPECT_EQ(dots(0.6f), "###..");
        EXPECT_EQ(dots(1.0f), "#####");
    }
}

TEST(SoftKnob, SpansWrapAndMirror)
{
    // Spans lie on the inner ring, 36.7..43.3 pixels from the centre.
    const float inner = 40.0f;
    {
        SliderBench bench;
        SoftKnob& knob = bench.Widget<SoftKnob>("softknob", kKnob + "value-wrap='1' angle='2.3561945'");
        PaintProbe probe(100, 100, juce::Colours::transparentBlack, "wrap");
        // A start of 0.9 and a length of 0.2 end at 1.1. With value-wrap the span continues as
        // 0..0.1, which is why 0.05 is green and 0.15 is not.
        probe.Paint([&](juce::Graphics& g) { knob.DrawValueSpan(g, kGreen, juce::Colours::transparentBlack, false, 0.9f, 0.2f); });
        const auto green = [&](float value) {
            const float angle = knob.ValueAngle(value);
            return NearColour(probe.At(static_cast<int>(50.0f + inner * std::sin(angle)),
                                       static_cast<int>(50.0f - inner * std::cos(angle))),
                              kGreen, 8);
        };
        EXPECT_TRUE(green(0.95f));
        EXPECT_TRUE(green(0.05f)); // the part beyond 1, again from 0
        EXPECT_FALSE(green(0.5f));
        EXPECT_FALSE(green(0.15f));
    }
    {
        SliderBench bench;
        SoftKnob& knob = bench.Widget<SoftKnob>("softknob", kKnob);
        PaintProbe probe(100, 100, juce::Colours::transparentBlack, "mirror");
        // Mirrored, the length of 0.2 applies to both sides of the start: up to 0.7 on one and
        // down to 0.3 on the other. So 0.6 and 0.4 are painted, 0.75 and 0.25 are not.
        probe.Paint([&](juce::Graphics& g) { knob.DrawValueSpan(g, kGreen, juce::Colours::transparentBlack, true, 0.5f, 0.2f); });
        // Opacity is enough to go by, as the span is all that is drawn on this image. The high
        // threshold leaves out soft edge pixels.
        const auto green = [&](float value) {
            const float angle = knob.ValueAngle(value);
            return probe.At(static_cast<int>(50.0f + inner * std::sin(angle)),
                            static_cast<int>(50.0f - inner * std::cos(angle))).getAlpha() > 200;
        };
        EXPECT_TRUE(green(0.6f));
        EXPECT_TRUE(green(0.4f)); // the mirrored side
        EXPECT_FALSE(green(0.5f)); // the gap around the start
        EXPECT_FALSE(green(0.75f));
        EXPECT_FALSE(green(0.25f));
    }
}

TEST(SoftKnob, NeedleColoursFollowTheValueAndItsSlot)
{
    // Needle from 28.35 to 11.3 pixels, sampled at 20.
    const std::string needle = "w='100' h='100' bg-color='ff0000ff' fg-color='ffffffff' center-value-color='ffff0000' "
                                       "center-value-min-color='ff0000ff' center-value-max-color='ff00ff00' ";
    // At 0.5 the needle has the centre colour, and towards either end it blends into the colour of
    // that end. 0.75 is half way from 0.5 to 1, hence an equal mix of red and green.
    const std::pair<float, juce::Colour> cases[] = {
        {0.5f, kRed}, {0.0f, kBlue}, {1.0f, kGreen}, {0.75f, kRed.interpolatedWith(kGreen, 0.5f)}};
    for (const auto& [value, colour] : cases) {
        SliderBench bench(value);
        SoftKnob& knob = bench.Widget<SoftKnob>("softknob", needle);
        EXPECT_TRUE(KnobPicture(knob, "needle").Is(value, 20.0f, colour)) << value;
        EXPECT_TRUE(knob.HasCenter());
    }
    for (const float value : {0.0f, 0.5f, 1.0f}) {
        SliderBench bench(value);
        SoftKnob& knob = bench.Widget<SoftKnob>("softknob", needle);
        // The slot replaces the min and max colours too, otherwise the needle would still be blue
        // at 0. Text that can't be read as a colour leaves a transparent needle, not the previous
        // one.
        CallSlot<void(const std::string&)>(knob, "SetCenterValueColor", std::string("ff00ff00"));
        EXPECT_TRUE(KnobPicture(knob).Is(value, 20.0f, kGreen)) << value;
        CallSlot<void(const std::string&)>(knob, "SetCenterValueColor", std::string("no colour"));
        EXPECT_EQ(KnobPicture(knob).At(value, 20.0f).getAlpha(), 0) << value;
    }
}

TEST(SoftKnob, HookEdgeCases)
{
    SliderBench bench(0.5f);
    SoftKnob& knob = bench.Widget<SoftKnob>("softknob", kKnob);
    // Runs one hook alone on an empty image and counts the pixels it painted, so hooks can be
    // compared by area.
    const auto painted = [&](const std::function<void(juce::Graphics&)>& draw) {
        PaintProbe probe(100, 100);
        probe.Paint(draw);
        return probe.CountPainted();
    };
    // The region's end, 0.4, lies before its start, 0.6, and nothing is painted.
    EXPECT_EQ(painted([&](juce::Graphics& g) { knob.DrawHighlightedRegion(g, kRed, juce::Colours::transparentBlack, {}, 0.6f, 0.4f); }), 0);
    const int marker = painted([&](juce::Graphics& g) { knob.DrawValueMarker(g, kRed, juce::Colours::transparentBlack, 0, 0.3f); });
    EXPECT_GT(marker, 0);
    // The third field is the marker's value, 0.3 as in the marker drawn just above. A trail whose
    // end lies before its start adds nothing, so the count equals that of the marker alone; the
    // forward trail below has to exceed it.
    const Ondrel::JuceOndrelLib::ISlider::ValueTrail backwards{0.6f, 0.4f, 0.3f, 1.0f, 1.0f};
    EXPECT_EQ(painted([&](juce::Graphics& g) { knob.DrawValueTrail(g, backwards, kRed, juce::Colours::transparentBlack, 0); }),
              marker);
    const Ondrel::JuceOndrelLib::ISlider::ValueTrail forwards{0.2f, 0.6f, 0.3f, 0.5f, 1.0f};
    EXPECT_GT(painted([&](juce::Graphics& g) { knob.DrawValueTrail(g, forwards, kRed, juce::Colours::transparentBlack, 0); }),
              marker);
    EXPECT_FALSE(knob.GetMarkerRepaintArea(0.3f).isEmpty());
    EXPECT_FALSE(knob.GetTrailBounds(0.0f, 1.0f).isEmpty());
}

// --- layers, centre text and noise, ring shadows, trail areas ------------------------------

TEST(SoftKnob, CentreUnderEverythingIsCoveredByTheRing)
{
    // Disc of radius 45 (centre 0.9) under or over the ring 30..50.
    const std::string centre = kKnob + "center-size='0.9' center-color='ff00ff00' ";
    SliderBench over;
    EXPECT_TRUE(KnobPicture(over.Widget<SoftKnob>("softknob", centre)).Is(0.5f, 40.0f, kGreen)) << "the default: disc last";
    SliderBench under;
    const KnobPicture picture(under.Widget<SoftKnob>("softknob", centre + "center-position='under-everything'"), "under");
    // 40 lies where disc and ring overlap (30..45), so the colour there names the layer drawn
    // last. At 20 there is only the disc.
    EXPECT_TRUE(picture.Is(0.5f, 40.0f, kBlue)) << "the track covers the disc's edge";
    EXPECT_TRUE(picture.Is(0.5f, 20.0f, kGreen)) << "the disc inside the ring";
}

TEST(SoftKnob, CentreTextSizeMinusOneIsTheWidgetWidth)
{
    // The widget is 60 wide and 100 high, so a size of -1 that took the height instead of the
    // width would show as a difference from the text of size 60.
    const auto text = [](const std::string& size) {
        SliderBench bench;
        SoftKnob& knob = bench.Widget<SoftKnob>(
            "softknob", "w='60' h='100' center-text-display='1' center-text='H' center-text-color='ffffffff' "
                        "center-text-size='" + size + "'");
        PaintProbe probe(60, 100);
        probe.Paint([&knob](juce::Graphics& g) { knob.PaintCenterText(g); });
        // A juce::Image is a handle to shared pixels; the copy gives the caller pixels of its own
        // once the probe is gone.
        return probe.Image().createCopy();
    };
    // Counts the rows from the first to the last pixel that is more than half opaque, which leaves
    // out the faint edges of the letter.
    const auto inkHeight = [](const juce::Image& image) {
        int top = image.getHeight(), bottom = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y).getAlpha() > 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return bottom - top + 1;
    };
    const juce::Image widthHigh = text("-1");
    const juce::Image sixty = text("60");
    // ASSERT ends the test at the first differing pixel, where EXPECT could report up to 6000 of
    // them. Two empty images would also be equal, so the ink height is checked afterwards.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(widthHigh.getPixelAt(x, y), sixty.getPixelAt(x, y)) << x << "," << y;
    // A capital of a 60-pixel font against one of the default 20 pixels.
    EXPECT_GT(inkHeight(widthHigh), 35);
    EXPECT_LT(inkHeight(text("20")), 20);
}

TEST(SoftKnob, NoiseTextureIsCroppedNotScaled)
{
    // 500 x 500: its top-left 100 x 100 green, the rest red.
    juce::Image texture(juce::Image::ARGB, 500, 500, true);
    {
        juce::Graphics g(texture);
        // Scaled to the knob, 500 pixels would shrink to 100 and the green square to 20 x 20, with
        // red at all four points sampled below. Cropped, the knob sees nothing but green.
        g.fillAll(kRed);
        g.setColour(kGreen);
        g.fillRect(0, 0, 100, 100);
    }
    SliderBench bench;
    bench.Resources().Write("noise.png", EncodePng(texture));
    // The ring's colours are transparent and the disc takes the full radius, so what is painted
    // comes from the disc and its texture.
    SoftKnob& knob = bench.Widget<SoftKnob>(
        "softknob", "w='100' h='100' bg-color='00000000' fg-color='00000000' center-size='1' center-color='ff000000' "
                    "center-noise='1' center-noise-texture='noise.png'");
    PaintProbe probe(100, 100, juce::Colours::transparentBlack, "noise");
    probe.Paint([&knob](juce::Graphics& g) { knob.PaintContent(g); });
    EXPECT_EQ(probe.Count([](juce::Colour c) { return c.getRed() > 64; }), 0) << "nothing of the red part";
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{50, 50}, {90, 50}, {50, 90}, {20, 20}})
        EXPECT_TRUE(NearColour(probe.At(x, y), kGreen, 8)) << x << "," << y;
}

TEST(SoftKnob, RingDropShadowByPosition)
{
    struct Case {
        const char* position;
        bool hovered;
        bool underValueArc; // value 0.15, inside the red value arc up to 0.3
        bool underTrack;    // value 0.7, the blue track
    };
    const Case cases[] = {
        {"all", false, true, true},
        {"foreground", false, true, false},
        // The track spans the whole ring, so its shadow lies under the value arc too.
        {"background", false, true, true},
        // Hovered, the value arc is in "ring-hover-color", not the foreground colour.
        {"foreground", true, false, false},
        {"all", true, true, true},
    };
    for (const Case& c : cases) {
        SliderBench bench(0.3f);
        SoftKnob& knob = bench.Widget<SoftKnob>(
            "softknob", kKnob + "ring-hover-color='ffffff00' ring-drop-shadow='1' ring-drop-shadow-radius='4' "
                                "ring-drop-shadow-color='ff00ff00' ring-drop-shadow-position='" + c.position + "'");
        // Stands in for a real mouse over the knob. It has to be set before the picture, which
        // paints in its constructor.
        knob.mForcedHover = c.hovered;
        const KnobPicture picture(knob, "ring-shadow");
        // Just outside the ring's outer edge (50 pixels).
        const auto shadow = [&picture](float value) {
            // 52 is 2 pixels beyond the ring, within the shadow's radius of 4. A blurred shadow
            // has no exact colour, so it is recognised by green being the strongest channel. At
            // value 0.15 the point falls on column 0 (50 - 52 * 0.956 = 0.3), still inside the
            // image; a value nearer 9 o'clock would not.
            const juce::Colour at = picture.At(value, 52.0f);
            return at.getAlpha() > 16 && at.getGreen() > at.getRed() && at.getGreen() > at.getBlue();
        };
        const std::string label = std::string(c.position) + (c.hovered ? " hovered" : "");
        EXPECT_EQ(shadow(0.15f), c.underValueArc) << label;
        EXPECT_EQ(shadow(0.7f), c.underTrack) << label;
    }
}

TEST(SoftKnob, TrailAreaHoldsWhatTheTrailPaints)
{
    struct Case {
        float start;
        float end;
        bool leftHalfOnly; // the area stays left of the centre
    };
    // R 50, t 0.4: the trail's circle has radius 40, the area 13 pixels more.
    const Case cases[] = {
        {0.1f, 0.3f, true},
        {0.2f, 0.8f, false}, // over 12 o'clock
        {0.0f, 1.0f, false}, // over 9, 12 and 3 o'clock, its ends level with each other
        {-0.5f, 0.25f, true}, // clamped to the range
        {0.55f, 0.95f, false},
    };
    for (const Case& c : cases) {
        SliderBench bench;
        SoftKnob& knob = bench.Widget<SoftKnob>("softknob", kKnob);
        // The marker sits at the trail's start, raised to 0 where the start lies below the range.
        // GetTrailBounds() below gets the raw -0.5 and has to clamp it itself.
        const Ondrel::JuceOndrelLib::ISlider::ValueTrail trail{c.start, c.end, std::max(c.start, 0.0f), 1.0f, 1.0f};
        PaintProbe probe(100, 100, juce::Colours::transparentBlack, "trail");
        probe.Paint([&](juce::Graphics& g) { knob.DrawValueTrail(g, trail, kRed, juce::Colours::transparentBlack, 0); });
        const juce::Rectangle<int> area = knob.GetTrailBounds(c.start, c.end);
        const juce::Rectangle<int> marker = knob.GetMarkerRepaintArea(trail.marker);
        // The marker has an area of its own, so a pixel counts as outside only if neither
        // rectangle holds it. Such a pixel would be missed by a repaint limited to these two
        // areas.
        int outside = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (probe.At(x, y).getAlpha() != 0 && !area.contains(x, y) && !marker.contains(x, y))
                    ++outside;
        EXPECT_EQ(outside, 0) << c.start << ".." << c.end;
        // An empty image would pass the check above without proving anything.
        EXPECT_GT(probe.CountPainted(), 0) << c.start << ".." << c.end;
        if (c.leftHalfOnly) {
            EXPECT_LT(area.getRight(), 50) << c.start << ".." << c.end;
        }
    }
    SliderBench bench;
    SoftKnob& knob = bench.Widget<SoftKnob>("softknob", kKnob);
    // Values 0.2 and 0.8 lie at -0.51 pi and 0.51 pi, just below the centre's height, so a box
    // around the two ends would miss the arc between them. The expected top is -3, above the
    // component's edge.
    const juce::Rectangle<int> top = knob.GetTrailBounds(0.2f, 0.8f);
    EXPECT_LE(top.getY(), 50 - 40 - 13) << "the top of the circle, which neither end reaches";
}

// --- zones ---------------------------------------------------------------------------------

// A feature that claims moves for parameter 1 and counts what it is asked.
class Redirect : public SliderFeature {
public:
    // Static, so the tests can read it without access to the feature inside the composed knob. All
    // instances share it, so it is set back to 0 before each count.
    static inline int asked = 0;
    // A move is redirected by writing 1 through id; a press is counted but leaves id alone. The
    // result is false either way, so the redirection is visible only in the id.
    bool InterceptMouseEvent(int kind, const juce::MouseEvent&, int* id)
    {
        ++asked;
        if (kind == Ondrel::JuceOndrelLib::ISlider::kMove)
            *id = 1;
        return false;
    }
};
struct RedirectSet {
    static inline const std::string kTypeName{"redirect"};
};
using RedirectingKnob = SliderComposer<SoftKnob, RedirectSet, Redirect>;

// Builds the composed type directly, with 0 as the knob's first parameter and 1 as the one
// Redirect asks for. The table is handed over as a pointer, so it must live longer than the knob.
std::unique_ptr<RedirectingKnob> MakeKnob(SliderParamTable& table, Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared,
                                          const std::string& xml)
{
    auto knob = std::make_unique<RedirectingKnob>("k", Ondrel::JuceOndrelLib::ISliderAttribute(), &table,
                                                  std::vector<ParamId>{0, 1});
    knob->setBounds(0, 0, 100, 100);
    MutableXml node(xml);
    knob->SetSpecificAttributes(node.Root(), shared);
    return knob;
}

TEST(SoftKnobZones, ACentredKnobSplitsWhenAFeatureRedirects)
{
    SliderParamTable table;
    Ondrel::JuceOndrelLib::DeclarativeUI::SShared shared;
    auto knob = MakeKnob(table, shared, R"(<softknob center-value-color="ffff0000"/>)");
    ASSERT_TRUE(knob->HasCenter());
    const auto move = [&](float x, float y) {
        knob->mouseMove(TimedMouseAt(*knob, juce::Point<float>{x, y}, {x, y}));
        return knob->GetHoverZone();
    };
    // Disc 27 pixels, ring from 30: the midpoint is 28.5.
    EXPECT_EQ(move(50.0f, 22.0f), SoftKnob::HoverZone::Center);
    // 50 - 21 = 29 pixels is just past the midpoint, 28 in the line above was just short of it. On
    // the ring the feature is heard, so parameter 1 becomes current, and the knob reports a drag
    // although this was a plain move.
    EXPECT_EQ(move(50.0f, 21.0f), SoftKnob::HoverZone::Ring);
    EXPECT_EQ(knob->GetCurrentParamId(), 1u);
    EXPECT_TRUE(knob->IsBeingDragged());
    // 45 pixels from the centre is ring distance, but straight down is angle pi, beyond the 0.85
    // pi where the values end. The point therefore counts as centre, and parameter 0 is current
    // again.
    EXPECT_EQ(move(50.0f, 95.0f), SoftKnob::HoverZone::Center); // below: outside the angular range
    EXPECT_EQ(knob->GetCurrentParamId(), 0u);

    // Over the centre no feature hears the press...
    move(50.0f, 50.0f);
    // Cleared after the move, which may have asked the feature itself, so that only the press is
    // counted.
    Redirect::asked = 0;
    // Starts at 1, so the 0 expected afterwards must have been written by the knob.
    ParamId id = 1;
    knob->InterceptMouseEvent(Ondrel::JuceOndrelLib::ISlider::kPress, TimedMouseAt(*knob, juce::Point<float>{50.0f, 50.0f}), id);
    EXPECT_EQ(Redirect::asked, 0);
    EXPECT_EQ(id, 0u);
    // ...unless the features may intercept it.
    auto open = MakeKnob(table, shared, R"(<softknob center-value-color="ffff0000" features-intercept-center="1"/>)");
    open->mouseMove(TimedMouseAt(*open, juce::Point<float>{50.0f, 50.0f}, {50.0f, 50.0f}));
    Redirect::asked = 0;
    open->InterceptMouseEvent(Ondrel::JuceOndrelLib::ISlider::kPress, TimedMouseAt(*open, juce::Point<float>{50.0f, 50.0f}), id);
    EXPECT_EQ(Redirect::asked, 1);

    // Without a centre the knob never splits.
    auto plain = MakeKnob(table, shared, "<softknob/>");
    // The same point was on the ring for the knob with a centre.
    plain->mouseMove(TimedMouseAt(*plain, juce::Point<float>{50.0f, 21.0f}, {50.0f, 21.0f}));
    EXPECT_EQ(plain->GetHoverZone(), SoftKnob::HoverZone::None);
}

} // namespace
