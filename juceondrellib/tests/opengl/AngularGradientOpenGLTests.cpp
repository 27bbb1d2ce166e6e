// Runs under Xvfb: the angular gradient drawn by JUCE's OpenGL renderer
// matches the software renderer's picture.
#include "XvfbSupport.h"
#include "graphics/drawables/Gradient.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

using namespace Ondrel::JuceOndrelLib;

namespace {

constexpr int kAngularGradientSize = 100;

// The direction is given in fractions of the area: the centre at (50, 50) and the second point at
// (100, 50), the middle of the right edge.
ColourGradientFill AngularFill()
{
    Gradient gradient;
    gradient.type = GradientType::Angular;
    gradient.direction = {0.5f, 0.5f, 1.0f, 0.5f};
    gradient.colourStops = {{0.0f, juce::Colours::red}, {0.5f, juce::Colours::blue}, {1.0f, juce::Colours::yellow}};
    return gradient.ToColourGradient({0.0f, 0.0f, kAngularGradientSize, kAngularGradientSize}, juce::Colours::black);
}

// Both renderers are fed by this one function, so a difference between the pictures comes from the
// rendering and not from the drawing calls.
void PaintAngular(juce::Image& image)
{
    juce::Graphics g(image);
    const juce::Rectangle<float> area(0.0f, 0.0f, kAngularGradientSize, kAngularGradientSize);
    SetGradientFill(g, AngularFill(), area);
    g.fillEllipse(area);
}

// Paints into an OpenGL frame-buffer image on the render thread and keeps a
// software copy of the result.
class GlPainter : public juce::OpenGLRenderer {
public:
    void newOpenGLContextCreated() override {}
    void openGLContextClosing() override {}
    void renderOpenGL() override
    {
        // The renderer may be called for further frames before the window is detached; only the
        // first one paints, so the result does not change once it is published.
        if (done)
            return;
        // An OpenGL image needs an active context, which is why it is created inside this
        // callback.
        juce::Image image(juce::OpenGLImageType().create(juce::Image::ARGB, kAngularGradientSize, kAngularGradientSize, true));
        imageValid = image.isValid();
        shadersAvailable = juce::OpenGLContext::getCurrentContext()->areShadersAvailable();
        if (imageValid)
            PaintAngular(image);
        glError = static_cast<int>(juce::gl::glGetError());
        // The pixels are copied out while the context is still active, so the test can read them
        // after it has been detached.
        result = juce::SoftwareImageType().convert(image);
        // Set last: the atomic store publishes the plain members written above to the test's
        // thread, which loads it before reading them.
        done = true;
        // The dispatch loop belongs to the message thread, so the request to stop it is posted
        // there.
        juce::MessageManager::callAsync([] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    }

    std::atomic<bool> done{false};
    juce::Image result;
    // What the frame found, told when its picture is wrong.
    bool imageValid = false;
    bool shadersAvailable = false;
    int glError = 0;
};

// Ends the wait when no frame arrives; done is then still false and the test fails instead of
// hanging.
class Timeout : public juce::Timer {
public:
    void timerCallback() override
    {
        stopTimer();
        juce::MessageManager::getInstance()->stopDispatchLoop();
    }
};

} // namespace

TEST(AngularGradientOpenGL, OpenGLRendererPaintsTheSamePictureAsTheSoftwareRenderer)
{
    ASSERT_TRUE(OrvexTest::InternWindowManagerAtoms()) << "no X display: run under xvfb-run";
    juce::ScopedJuceInitialiser_GUI juce;

    juce::Image software(juce::Image::ARGB, kAngularGradientSize, kAngularGradientSize, true);
    PaintAngular(software);

    // Declared outside the block so that it outlives the context that holds a pointer to it.
    GlPainter painter;
    {
        juce::Component window;
        window.setSize(kAngularGradientSize, kAngularGradientSize);
        window.addToDesktop(0);
        window.setVisible(true);
        juce::OpenGLContext context;
        context.setRenderer(&painter);
        context.setComponentPaintingEnabled(false);
        context.attachTo(window);
        Timeout timeout;
        timeout.startTimer(20000);
        // Blocks until the painter or the 20 second timer stops the loop.
        juce::MessageManager::getInstance()->runDispatchLoop();
        // Ends rendering before the context and the window are destroyed and before the results
        // are read.
        context.detach();
    }
    ASSERT_TRUE(painter.done.load()) << "no OpenGL frame was rendered";

    SCOPED_TRACE(std::string("the frame's OpenGL image ") + (painter.imageValid ? "was" : "was not") +
                 " created, shaders " + (painter.shadersAvailable ? "available" : "missing") +
                 ", OpenGL error after painting " + std::to_string(painter.glError));
    const juce::Image& gl = painter.result;
    int compared = 0;
    // Samples a 10 × 10 grid at 5, 15, ... 95. Points in the corners lie outside the ellipse and
    // are skipped, so the count checked afterwards makes sure that enough were really compared.
    for (int y = 5; y < kAngularGradientSize; y += 10) {
        for (int x = 5; x < kAngularGradientSize; x += 10) {
            const juce::Colour a = software.getPixelAt(x, y), b = gl.getPixelAt(x, y);
            if (a.getAlpha() < 255) // the ellipse's anti-aliased edge may differ slightly
                continue;
            ++compared;
            EXPECT_NEAR(a.getRed(), b.getRed(), 6) << x << "," << y;
            EXPECT_NEAR(a.getGreen(), b.getGreen(), 6) << x << "," << y;
            EXPECT_NEAR(a.getBlue(), b.getBlue(), 6) << x << "," << y;
            EXPECT_EQ(b.getAlpha(), 255) << x << "," << y;
        }
    }
    EXPECT_GT(compared, 50);
    // Towards point 2 (right of the centre) the first stop's colour.
    EXPECT_GT(gl.getPixelAt(90, 50).getRed(), 230);
    EXPECT_LT(gl.getPixelAt(90, 50).getBlue(), 30);
    // The picture is written to the working directory after a failure, or on request through the
    // environment variable.
    if (::testing::Test::HasFailure() || std::getenv("ORVEX_PAINT_SAVE_ALL") != nullptr) {
        juce::FileOutputStream out(juce::File::getCurrentWorkingDirectory().getChildFile("angular-opengl.png"));
        juce::PNGImageFormat().writeImageToStream(gl, out);
    }
}
