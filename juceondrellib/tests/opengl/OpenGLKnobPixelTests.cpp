// Runs under Xvfb: the OpenGL knob drawn by Mesa into a 128 x 128 window and
// read back: track and gap, the disc-coloured parts, the bipolar centre dot,
// the MIDI-learn tint and outline.
#include "DeclarativeUI/builder/SShared.h"
#include "DisplayTest.h"
#include "GLFrame.h"
#include "MutableXml.h"
#include "widgets/sliders/SliderTestSupport.h"
#include "XvfbSupport.h"
#include "widgets/sliders/core/OpenGLSlider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Ondrel::JuceOndrelLib;
using namespace juce::gl;
using OrvexTest::OpenGLWindow;
namespace GLFrame = OrvexTest::GLFrame;

constexpr int kKnobPixelSize = 128;
const juce::Point<float> kCentre(64.0f, 68.5f);

// The pixel at radius r (pixels) and angle a (radians, y down) from the knob's centre.
juce::Point<int> Polar(float r, float a)
{
    return {juce::roundToInt(kCentre.x + r * std::cos(a)), juce::roundToInt(kCentre.y + r * std::sin(a))};
}

class OpenGLKnobPixels : public OrvexTest::DisplayTest {
protected:
    void SetUp() override
    {
        if (!mWindow.Open())
            GTEST_SKIP() << "no OpenGL context could be made on this display";
        mShared.mGenerator = &mTable;
        mShared.mParamIdResolver = [](const std::string&, const std::string&, bool&) { return 0; };
    }
    void TearDown() override { mWindow.Close(); }

    std::unique_ptr<OpenGLSlider> Make(const std::string& attributes)
    {
        mXml = std::make_unique<OrvexTest::MutableXml>("<opengl_knob param=\"P\" " + attributes + "/>");
        auto built = OpenGLSlider::Create(mXml->Root(), "k", nullptr, mShared);
        std::unique_ptr<OpenGLSlider> knob(dynamic_cast<OpenGLSlider*>(built.release()));
        knob->setBounds(0, 0, kKnobPixelSize, kKnobPixelSize);
        return knob;
    }
    // One frame over a cleared background, blended as the views' pass blends.
    juce::Image Render(OpenGLSlider& knob, const std::string& name, juce::Colour background = juce::Colours::black)
    {
        juce::Image frame;
        EXPECT_TRUE(mWindow.Run([&] {
            GLFrame::Begin(kKnobPixelSize);
            glClearColor(background.getFloatRed(), background.getFloatGreen(), background.getFloatBlue(), 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            knob.RenderOpenGLWithinParentContext();
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            frame = GLFrame::Read(kKnobPixelSize);
        }));
        GLFrame::Save(frame, "OpenGLKnob." + name + ".png");
        return frame;
    }
    static juce::Colour At(const juce::Image& image, juce::Point<int> p) { return image.getPixelAt(p.x, p.y); }

    OpenGLWindow mWindow{kKnobPixelSize, kKnobPixelSize};
    OrvexTest::SliderParamTable mTable;
    DeclarativeUI::SShared mShared;
    std::unique_ptr<OrvexTest::MutableXml> mXml;
};

} // namespace

TEST_F(OpenGLKnobPixels, TrackGapAndDiscColouredParts)
{
    const float pi = juce::MathConstants<float>::pi;
    const juce::Colour track(OpenGLSlider::kTrackColour);
    const juce::Colour gap(OpenGLSlider::kGapColour);
    const float ring = 36.0f;  // between the track's radii (25 and 47)
    const float outer = 44.0f; // in the outer band (41 to 47)
    mTable.params[0].value = 0.5f;

    // No disc colour: the value band's outer part, the dots and the pointer leave the track showing.
    auto plain = Make("");
    const juce::Image a = Render(*plain, "NoDiscColour");
    EXPECT_EQ(At(a, Polar(ring, 0.0f)), track);
    EXPECT_EQ(At(a, Polar(ring, pi / 2.0f)), gap); // the gap at the bottom
    EXPECT_EQ(At(a, Polar(outer, 7.0f * pi / 6.0f)), track);
    EXPECT_EQ(At(a, {31, 117}), juce::Colours::black); // a range dot
    EXPECT_EQ(At(a, Polar(outer, 1.5f * pi)), track);    // the pointer

    // A red disc: the band from the start up to the value, the dots and the pointer are red.
    auto red = Make(R"(disc_color="FFFF0000")");
    const juce::Image b = Render(*red, "RedDiscAtHalf");
    EXPECT_EQ(At(b, Polar(outer, 7.0f * pi / 6.0f)), juce::Colours::red);
    EXPECT_EQ(At(b, Polar(outer, 11.0f * pi / 6.0f)), track); // past the value
    EXPECT_EQ(At(b, {31, 117}), juce::Colours::red);
    EXPECT_EQ(At(b, {96, 117}), juce::Colours::red);
    EXPECT_EQ(At(b, Polar(38.0f, 1.5f * pi)), juce::Colours::red);
    EXPECT_EQ(At(b, {64, 5}), juce::Colours::black); // no centre dot

    // Bipolar at the centre: no band, but the centre dot and the pointer.
    auto bipolar = Make(R"(disc_color="FFFF0000" bipolar="1")");
    const juce::Image c = Render(*bipolar, "BipolarAtHalf");
    EXPECT_EQ(At(c, Polar(outer, 7.0f * pi / 6.0f)), track);
    EXPECT_EQ(At(c, Polar(outer, 11.0f * pi / 6.0f)), track);
    EXPECT_EQ(At(c, {64, 5}), juce::Colours::red);
    EXPECT_EQ(At(c, Polar(38.0f, 1.5f * pi)), juce::Colours::red);

    // At the end of the travel the band covers all of it, up to the last pointer pixel.
    mTable.params[0].value = 1.0f;
    const juce::Image d = Render(*red, "RedDiscAtEnd");
    for (float angle : {2.0f * pi / 3.0f + 0.1f, pi, 1.5f * pi, 2.0f * pi, 7.0f * pi / 3.0f - 0.1f})
        EXPECT_EQ(At(d, Polar(outer, angle)), juce::Colours::red) << angle;
}

TEST_F(OpenGLKnobPixels, LearnTintAndOutline)
{
    mTable.params[0].value = 0.5f;
    auto knob = Make(R"(disc_color="FFFF0000")");
    MidiAssignable& learn = knob->GetMidiAssignable(0);
    learn.SetMidiLearnOn(true);
    learn.SetLearnTargetSelected(true);
    const juce::Image image = Render(*knob, "LearnTarget", juce::Colours::white);
    // The track halfway to the opaque overlay colour (0x8A2BE2).
    const juce::Colour tinted = At(image, Polar(36.0f, 0.0f));
    EXPECT_NEAR(tinted.getRed(), (0x25 + 0x8A) / 2, 1);
    EXPECT_NEAR(tinted.getGreen(), (0x25 + 0x2B) / 2, 1);
    EXPECT_NEAR(tinted.getBlue(), (0x25 + 0xE2) / 2, 1);
    // A black outline 4 pixels wide along the border (half of it outside the window).
    for (const juce::Point<int> p : {juce::Point<int>(0, 64), {1, 64}, {127, 64}, {64, 0}, {64, 126}})
        EXPECT_EQ(At(image, p), juce::Colours::black) << p.toString();
    EXPECT_EQ(At(image, {4, 64}), juce::Colours::white);
}
