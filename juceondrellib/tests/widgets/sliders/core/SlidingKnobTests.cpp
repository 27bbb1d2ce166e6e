// The sliding knob view: where its thumb lies for a value and a thumb
// position, how the travel's ends cut it, the track and thumb colours, its
// two attributes and its build errors.
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "PaintProbe.h"
#include "widgets/sliders/SliderBench.h"
#include "widgets/sliders/views/SlidingKnob.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::SlidingKnob;

namespace {

using Position = SlidingKnob::ThumbPosition;
const juce::Colour kRed(0xffff0000);
const juce::Colour kBlue(0xff0000ff);

// The pixels of a 100 x 100 sliding knob painted once.
struct KnobPixels {
    KnobPixels(SlidingKnob& knob, const std::string& label)
        : knob(knob), probe(100, 100, juce::Colours::transparentBlack, label)
    {
        probe.Paint([&knob](juce::Graphics& g) { knob.PaintContent(g); });
        probe.Save(label);
    }
    // The colour on the ring (40 px from the centre) at a value's angle.
    juce::Colour At(float value) const
    {
        const float angle = knob.ValueAngle(value);
        return probe.At(static_cast<int>(50.0f + 40.0f * std::sin(angle)), static_cast<int>(50.0f - 40.0f * std::cos(angle)));
    }
    int Count(juce::Colour colour) const
    {
        return probe.Count([colour](juce::Colour c) { return NearColour(c, colour, 8); });
    }
    SlidingKnob& knob;
    PaintProbe probe;
};

TEST(SlidingKnob, ThumbSpans)
{
    const float l = 0.1f;
    struct Case {
        Position position;
        float v, start;
    };
    const Case cases[] = {
        {Position::Standard, 0.0f, 0.0f},  {Position::Standard, 1.0f, 0.9f}, {Position::Standard, 0.5f, 0.45f},
        {Position::Centered, 0.0f, -0.05f}, {Position::Centered, 0.5f, 0.45f}, {Position::Left, 0.0f, -0.1f},
        {Position::Left, 0.5f, 0.4f},       {Position::Right, 1.0f, 1.0f},     {Position::Right, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        const SlidingKnob::Span span = SlidingKnob::ThumbSpan(static_cast<int>(c.position), c.v, l);
        EXPECT_NEAR(span.start, c.start, 1e-6f) << static_cast<int>(c.position) << " at " << c.v;
        EXPECT_FLOAT_EQ(span.length, l);
    }
    EXPECT_EQ(SlidingKnob::ThumbSpan(7, 0.5f, l).start, 0.0f); // an unknown number starts at 0
}

TEST(SlidingKnob, ThumbOnTheRing)
{
    // Default angles and thumb angle: 1/34 of the travel, at the very start for 0.
    SliderBench standard(0.0f);
    SlidingKnob& knob = standard.Widget<SlidingKnob>("slidingknob", "w='100' h='100' fg-color='ffff0000'");
    EXPECT_NEAR(knob.GetThumbLength(), 1.0f / 34.0f, 1e-6f);
    const KnobPixels atStart(knob, "sliding-standard-0");
    EXPECT_TRUE(NearColour(atStart.At(0.01f), kRed, 8));
    EXPECT_FALSE(NearColour(atStart.At(0.05f), kRed, 8));
    EXPECT_EQ(atStart.At(0.5f).getAlpha(), 0); // no "bg-" colour: no track
    const int whole = atStart.Count(kRed);
    ASSERT_GT(whole, 20);

    struct Case {
        const char* attributes;
        float value;
        float share; // of a whole thumb's pixels
    };
    const Case cases[] = {
        {"thumb-position='centered'", 0.0f, 0.5f},
        {"thumb-position='left'", 0.0f, 0.0f},
        {"thumb-position='right'", 1.0f, 0.0f},
        {"thumb-position='right'", 0.5f, 1.0f},
        {"thumb-position='standard'", 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SliderBench bench(c.value);
        SlidingKnob& k = bench.Widget<SlidingKnob>("slidingknob", std::string("w='100' h='100' fg-color='ffff0000' ") + c.attributes);
        const KnobPixels pixels(k, std::string("sliding-") + c.attributes);
        EXPECT_NEAR(static_cast<float>(pixels.Count(kRed)) / static_cast<float>(whole), c.share, 0.15f)
            << c.attributes << " at " << c.value;
    }

    // "reverse": 0.25 shows as 0.75; the track shows in the "bg-" colour.
    SliderBench reversed(0.25f);
    SlidingKnob& r = reversed.Widget<SlidingKnob>("slidingknob", "w='100' h='100' fg-color='ffff0000' bg-color='ff0000ff' reverse='1'");
    const KnobPixels mirrored(r, "sliding-reverse");
    const float centre = 0.75f * (1.0f - r.GetThumbLength()) + r.GetThumbLength() / 2.0f;
    EXPECT_TRUE(NearColour(mirrored.At(centre), kRed, 8));
    EXPECT_TRUE(NearColour(mirrored.At(0.25f), kBlue, 8));

    // A thumb as wide as the travel covers the track at any value.
    SliderBench wide(0.3f);
    SlidingKnob& w = wide.Widget<SlidingKnob>("slidingknob", "w='100' h='100' fg-color='ffff0000' bg-color='ff0000ff' thumb-angle='5.3407078'");
    const KnobPixels covered(w, "sliding-wide");
    for (float v : {0.02f, 0.5f, 0.98f})
        EXPECT_TRUE(NearColour(covered.At(v), kRed, 8)) << v;
}

TEST(SlidingKnob, AttributesAndErrors)
{
    SliderBench bench;
    SlidingKnob& knob = bench.Widget<SlidingKnob>("slidingknob", "w='100' h='100' thumb-position='left' thumb-angle='0.3'");
    EXPECT_EQ(knob.mThumbPosition, static_cast<int>(Position::Left));
    EXPECT_FLOAT_EQ(knob.mThumbAngle, 0.3f);
    const auto& map = knob.GetAttributesMap();
    EXPECT_EQ(map.GetName(), "slidingknob");
    EXPECT_FLOAT_EQ(static_cast<float>(map.GetEntry("thumb-angle").defaultValue), 0.15707964f);
    EXPECT_EQ(static_cast<int>(map.GetEntry("thumb-position").defaultValue), 0);
    const auto& position = map.GetEntry("thumb-position");
    position.setter(knob, position.parser("right", "w"));
    EXPECT_EQ(static_cast<int>(position.getter(knob)), static_cast<int>(Position::Right));
    EXPECT_NE(map.Find("ring-thickness"), nullptr); // the soft knob's entries too

    const std::pair<const char*, const char*> cases[] = {
        {"thumb-position='Centered'", "w: thumb-position unknown: 'Centered'."},
        {"bipolar='1' thumb-position='nowhere'", "w: SlidingKnob can't be bipolar."},
    };
    for (const auto& [attributes, message] : cases) {
        SliderBench failing;
        EXPECT_FALSE(failing.Build(std::string("<slidingknob title='w' param='Level' ") + attributes + "/>"));
        EXPECT_EQ(failing.Error(), message) << attributes;
    }
}

} // namespace
