// The OpenGL knob's frame as ring sectors: what a value, the bipolar flag,
// the disc colour and the MIDI-learn overlay make it draw, and what its node
// says. The pixels themselves are checked under Xvfb.
#include "widgets/sliders/SliderFactoryFixture.h"
#include "widgets/sliders/core/OpenGLSlider.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

namespace {

constexpr float kPi = 3.14159265f;
using Frame = OpenGLSlider::Frame;
using Sector = OpenGLSlider::RingSector;

// The sectors of a frame by what they are: track, gap, two range dots, the
// two value bands when drawn, the centre dot when bipolar, the pointer.
struct Parts {
    explicit Parts(Frame f) : frame(f) {}
    const Sector& Track() const { return At(0); }
    const Sector& Gap() const { return At(1); }
    const Sector& Dot(int i) const { return At(2 + i); }
    bool HasBand() const { return frame.count >= 7; }
    const Sector& InnerBand() const { return At(4); }
    const Sector& OuterBand() const { return At(5); }
    const Sector& Pointer() const { return At(frame.count - 1); }
    const Sector& At(int i) const { return frame.sectors[static_cast<std::size_t>(i)]; }
    Frame frame;
};

class OpenGLKnob : public SliderFactoryFixture {
protected:
    std::unique_ptr<OpenGLSlider> Make(const std::string& attributes, const std::string& param = "Cutoff")
    {
        mXml = std::make_unique<MutableXml>("<opengl_knob param=\"" + param + "\" " + attributes + "/>");
        auto built = OpenGLSlider::Create(mXml->Root(), "k", nullptr, mShared);
        std::unique_ptr<OpenGLSlider> knob(dynamic_cast<OpenGLSlider*>(built.release()));
        knob->setBounds(0, 0, 128, 128);
        return knob;
    }
};

TEST_F(OpenGLKnob, ValueBandsAndPointer)
{
    const juce::Colour red(0xFFFF0000u);
    const juce::Colour none(0x00FFFFFFu);
    struct Case {
        float v;
        bool bipolar;
        bool band;
        float from, to; // of the bands
    };
    const float a0 = 2.0f * kPi / 3.0f;
    const Case cases[] = {
        {0.0f, false, false, 0, 0},
        {1.0f, false, true, a0, a0 + 5.0f * kPi / 3.0f},
        {0.25f, false, true, a0, OpenGLSlider::AngleOf(0.25f)},
        {0.5f, true, false, 0, 0},
        {0.25f, true, true, OpenGLSlider::AngleOf(0.25f), 1.5f * kPi},
        {0.9f, true, true, 1.5f * kPi, OpenGLSlider::AngleOf(0.9f)},
    };
    for (const Case& c : cases) {
        const Frame frame = OpenGLSlider::PlanFrame(128.0f, c.v, c.bipolar, red, none);
        const Parts parts(frame);
        const std::string where = "v " + std::to_string(c.v) + (c.bipolar ? " bipolar" : "");
        ASSERT_EQ(parts.HasBand(), c.band) << where;
        ASSERT_EQ(frame.count, 5 + (c.band ? 2 : 0) + (c.bipolar ? 1 : 0)) << where;
        if (c.band) {
            EXPECT_NEAR(parts.InnerBand().start, c.from, 1e-5f) << where;
            EXPECT_NEAR(parts.InnerBand().end, c.to, 1e-5f) << where;
            EXPECT_EQ(parts.OuterBand().start, parts.InnerBand().start) << where;
            EXPECT_EQ(parts.OuterBand().radiusA, parts.InnerBand().radiusB) << where;
        }
        if (c.bipolar) {
            const Sector& dot = parts.At(frame.count - 2);
            EXPECT_EQ(dot.centre, juce::Point<float>(64.0f, 5.0f)) << where;
            EXPECT_EQ(dot.colourA, red) << where;
        }
    }
    // The pointer lies inside the travel: after the angle at 0, before it at 1.
    const float width = kPi / 25.0f;
    for (const auto& [v, from, to] : {std::tuple{0.0f, 0.0f, width}, std::tuple{1.0f, -width, 0.0f},
                                      std::tuple{0.5f, -width / 2.0f, width / 2.0f}}) {
        const Parts parts(OpenGLSlider::PlanFrame(128.0f, v, false, red, none));
        const float alpha = OpenGLSlider::AngleOf(v);
        EXPECT_NEAR(parts.Pointer().start, alpha + from, 1e-5f) << v;
        EXPECT_NEAR(parts.Pointer().end, alpha + to, 1e-5f) << v;
        EXPECT_EQ(parts.Pointer().segments, 2);
    }
    // Proportions follow the width: the centre sits a little below the middle.
    const Parts small(OpenGLSlider::PlanFrame(64.0f, 0.5f, false, red, none));
    EXPECT_EQ(small.Track().centre, juce::Point<float>(32.0f, 34.25f));
    EXPECT_FLOAT_EQ(small.Track().radiusB, 23.5f);
    EXPECT_EQ(small.Dot(1).centre, juce::Point<float>(48.25f, 58.75f));
}

TEST_F(OpenGLKnob, DiscColourAndLearnTint)
{
    // Without a disc colour the dots, the outer band and the pointer vanish; the track and the gap stay.
    const Parts plain(OpenGLSlider::PlanFrame(128.0f, 0.5f, false, juce::Colour(), juce::Colour(0x00FFFFFFu)));
    EXPECT_EQ(plain.Track().colourA, juce::Colour(OpenGLSlider::kTrackColour));
    EXPECT_EQ(plain.Gap().colourA, juce::Colour(OpenGLSlider::kGapColour));
    for (const Sector* s : {&plain.Dot(0), &plain.Dot(1), &plain.OuterBand(), &plain.Pointer()})
        EXPECT_EQ(s->colourA.getAlpha(), 0);
    // The inner band shades from the track to 70 % of the way from the disc to the track.
    EXPECT_EQ(plain.InnerBand().colourA, juce::Colour(OpenGLSlider::kTrackColour));
    EXPECT_GT(plain.InnerBand().colourB.getAlpha(), 0);

    // Any visible overlay tints halfway towards it made opaque, whatever its alpha.
    const juce::Colour disc(0xFF0000FFu);
    const juce::Colour expectedTrack = juce::Colour(OpenGLSlider::kTrackColour).interpolatedWith(juce::Colours::red, 0.5f);
    for (juce::uint32 overlay : {0x01FF0000u, 0x80FF0000u, 0xFFFF0000u}) {
        const Parts tinted(OpenGLSlider::PlanFrame(128.0f, 0.5f, false, disc, juce::Colour(overlay)));
        EXPECT_EQ(tinted.Track().colourA, expectedTrack) << std::hex << overlay;
        EXPECT_EQ(tinted.Dot(0).colourA, disc.interpolatedWith(juce::Colours::red, 0.5f)) << std::hex << overlay;
    }
    const Parts untinted(OpenGLSlider::PlanFrame(128.0f, 0.5f, false, disc, juce::Colour(0x00FF0000u)));
    EXPECT_EQ(untinted.Dot(0).colourA, disc);

    // The knob's own overlay: MIDI learn on its parameter tints it; the outline needs the target too.
    mTable.params[2].value = 0.5f;
    auto knob = Make(R"(disc_color="FF0000FF")");
    MidiAssignable& learn = knob->GetMidiAssignable(2);
    EXPECT_FALSE(knob->CurrentFrame().outline);
    EXPECT_EQ(Parts(knob->CurrentFrame()).Track().colourA, juce::Colour(OpenGLSlider::kTrackColour));
    learn.SetMidiLearnOn(true);
    EXPECT_NE(Parts(knob->CurrentFrame()).Track().colourA, juce::Colour(OpenGLSlider::kTrackColour));
    EXPECT_FALSE(knob->CurrentFrame().outline);
    learn.SetLearnTargetSelected(true);
    EXPECT_TRUE(knob->CurrentFrame().outline);
    knob->setEnabled(false);
    EXPECT_FALSE(knob->CurrentFrame().outline);
    knob->mReactToMouseWhenDisabled = true;
    EXPECT_TRUE(knob->CurrentFrame().outline);
}

TEST_F(OpenGLKnob, NodeReadingAndShownValue)
{
    mShared.mNumericConstants["OFF"] = 0.0;
    mShared.mNumericConstants["ON"] = 2.0;
    struct Case {
        const char* attributes;
        bool bipolar;
        juce::uint32 disc;
    };
    const Case cases[] = {
        {"", false, 0x00000000u},
        {R"(bipolar="OFF")", false, 0x00000000u},
        {R"(bipolar="ON - 1")", true, 0x00000000u},
        {R"(bipolar="0" disc_color="80FF0000")", false, 0x80FF0000u},
    };
    for (const Case& c : cases) {
        auto knob = Make(c.attributes);
        EXPECT_EQ(knob->mBipolar, c.bipolar) << c.attributes;
        EXPECT_EQ(knob->mDiscColour.getARGB(), c.disc) << c.attributes;
        EXPECT_TRUE(knob->UsesOpenGL());
    }
    EXPECT_FALSE(CExceptionMessage([&] { Make(R"(disc_color="not a colour")"); }).empty());

    // One item: always the start, the end with "style-reverse".
    mTable.params[2].items = {"only"};
    mTable.params[2].value = 0.7f;
    EXPECT_EQ(Make("")->ShownValue(), 0.0f);
    EXPECT_EQ(Make(R"(style-reverse="1")")->ShownValue(), 1.0f);
    mTable.params[2].items = {"a", "b", "c", "d"};
    EXPECT_FLOAT_EQ(*Make("")->ShownValue(), 2.0f / 3.0f);

    // No parameter controller: nothing to draw, nothing thrown.
    auto unbound = Make("", "Nothing");
    EXPECT_FALSE(unbound->ShownValue());
    EXPECT_EQ(unbound->CurrentFrame().count, 0);
}

} // namespace
