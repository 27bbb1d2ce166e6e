// The zone selection's OpenGL pass: the darkening around the zones and their red outlines.
#include "DisplayTest.h"
#include "GLFrame.h"
#include "Tutorials/TutoZoneSelection.h"

#include <gtest/gtest.h>

namespace {

using namespace Ondrel::JuceOndrelLib;
namespace GLFrame = OrvexTest::GLFrame;

// Runs the zone selection's OpenGL pass over a white frame and reads the pixels back. SetUp opens
// the window, the pass is called directly inside mWindow.Run, and the image read there is examined
// afterwards.
constexpr int kTutoZoneSelectionSize = 160;

class TutoZoneSelectionOpenGL : public OrvexTest::DisplayTest {
protected:
    // If opening fails, GoogleTest skips the test body but still calls TearDown.
    void SetUp() override { ASSERT_TRUE(mWindow.Open()); }
    void TearDown() override { mWindow.Close(); }

    OrvexTest::OpenGLWindow mWindow{kTutoZoneSelectionSize, kTutoZoneSelectionSize};
};

TEST_F(TutoZoneSelectionOpenGL, DarkensAroundTheZonesAndOutlinesThemInRed)
{
    Tutorials::TutoZoneSelection selection("tuto_zones_selection");
    selection.setBounds(0, 0, kTutoZoneSelectionSize, kTutoZoneSelectionSize);
    Tutorials::Zone zone;
    // Only the scaled bounds are set, and the pass takes the zone's place from them: 40 to 99 in
    // both directions.
    zone.scaledBounds = {40, 40, 60, 60};
    selection.SetZones({zone});
    juce::Image frame;
    ASSERT_TRUE(mWindow.Run([&] {
        using namespace juce::gl;
        GLFrame::Begin(kTutoZoneSelectionSize);
        // The pass blends over what is already there, so a white ground makes the darkening
        // measurable: 255 x (1 - 125/255) = 130.
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        selection.RenderOpenGLWithinParentContext();
        frame = GLFrame::Read(kTutoZoneSelectionSize);
    }));
    GLFrame::Save(frame, "TutoZoneSelectionOpenGL.png");
    const juce::Colour outside = frame.getPixelAt(10, 10);
    EXPECT_NEAR(outside.getRed(), 130, 2); // white under black at 125/255
    EXPECT_EQ(outside.getRed(), outside.getBlue());
    EXPECT_EQ(frame.getPixelAt(70, 70), juce::Colours::white);
    // Column 40 is the zone's left edge, where the outline runs.
    const juce::Colour edge = frame.getPixelAt(40, 70);
    EXPECT_GT(edge.getRed(), 200);
    EXPECT_LT(edge.getGreen(), 60);
    EXPECT_EQ(frame.getPixelAt(70, 120).getRed(), outside.getRed()); // below the zone: dark again
}

} // namespace
