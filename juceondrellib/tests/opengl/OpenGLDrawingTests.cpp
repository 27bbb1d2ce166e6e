// Runs under Xvfb: the OpenGL drawing utilities and the Gaussian blur drawn by
// Mesa's software renderer, read back with glReadPixels.
#include "DeclarativeUI/views/OndrelContext.h"
#include "DisplayTest.h"
#include "GLFrame.h"
#include "LogLines.h"
#include "files/Resources.h"
#include "XvfbSupport.h"
#include "graphics/effects/GaussianBlur.h"
#include "graphics/drawables/OpenGLGraphicalUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include "BuildTreePath.h"

namespace {

using namespace Ondrel::JuceOndrelLib;
namespace GL = Ondrel::JuceOndrelLib::OpenGLGraphicalUtility;
using namespace juce::gl;
using DeclarativeUI::OndrelContext;
using OrvexTest::OpenGLWindow;
using OrvexTest::GLFrame::CurrentProgram;
using OrvexTest::GLFrame::Save;
using OrvexTest::GLFrame::UniformFloat;
using OrvexTest::GLFrame::UniformInt;
namespace GLFrame = OrvexTest::GLFrame;

// One projection unit is one pixel because this is both the window's side and the range given to
// glOrtho. The pixel positions in the tests are literals laid out for 160, so they must move with
// it.
constexpr int kDrawingSize = 160;

class OpenGLDrawing : public OrvexTest::DisplayTest {
public:
    static void SetUpTestSuite()
    {
        DisplayTest::SetUpTestSuite();
        Ondrel::Resources::GetInstance()->AddNewResourcesPath(OrvexTest::BuildTreePath(ORVEX_LIBRARY_RESOURCES));
        Ondrel::Resources::GetInstance()->AddNewResourcesPath(OrvexTest::BuildTreePath(ORVEX_TEST_RESOURCES));
    }

protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body but still call TearDown, so
    // Close also runs after an Open that failed.
    void SetUp() override
    {
        // The stencil fills need a stencil buffer, as the views ask for one.
        mWindow.Context().setPixelFormat(juce::OpenGLPixelFormat(8, 8, 16, 8));
        ASSERT_TRUE(mWindow.Open());
        mWindow.onClosing = [this] { mContext.ReleaseShaderPrograms(); };
        mContext.SetOpenGLContext(&mWindow.Context());
    }
    // Closing here, not in a destructor, keeps mContext alive for the onClosing callback. mContext
    // is declared after mWindow and is therefore destroyed before it.
    void TearDown() override { mWindow.Close(); }

    // Pixel coordinates with y downwards over the whole window, cleared to opaque black.
    static void BeginFrame()
    {
        GLFrame::Begin(kDrawingSize);
        // Bottom is 160 and top is 0, which turns OpenGL's upward y round: y = 0 lands at clip +1,
        // the top row, so drawing positions match those of juce::Image. glOrtho multiplies the
        // current matrix, so it builds on the one GLFrame::Begin leaves.
        glOrtho(0.0, kDrawingSize, kDrawingSize, 0.0, -1.0, 1.0);
    }
    static juce::Image ReadFrame() { return GLFrame::Read(kDrawingSize); }

    // Counts pixels whose strongest channel is above 0.05, which is 12.75 of 255: a level of 13 is
    // lit, 12 is not.
    static int CountLit(const juce::Image& image)
    {
        int lit = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                lit += image.getPixelAt(x, y).getBrightness() > 0.05f ? 1 : 0;
        return lit;
    }

    OpenGLWindow mWindow{kDrawingSize, kDrawingSize};
    OndrelContext mContext;
};

TEST_F(OpenGLDrawing, ShapesAndEmptyShapes)
{
    juce::Image frame;
    int afterEmpty = -1;
    ASSERT_TRUE(mWindow.Run([&] {
        BeginFrame();
        // Start and end angle are both 1.0, so the sector has no sweep.
        GL::DrawRingSegment(16, juce::Colours::red, juce::Colours::blue, {80.0f, 80.0f}, 20.0f, 60.0f, 1.0f, 1.0f);
        GL::DrawPolylineBand({{10.0f, 10.0f}, {150.0f, 150.0f}}, juce::Colours::red, juce::Colours::red, 20.0f);
        // Read before anything else is drawn, so the count covers the two calls above and nothing
        // more.
        afterEmpty = CountLit(ReadFrame());
        GL::DrawEllipse(juce::Colours::white, {40.0f, 40.0f}, 30.0f, 20.0f);
        GL::DrawEllipseOutline(juce::Colours::yellow, {120.0f, 40.0f}, 25.0f, 25.0f, 6.0f);
        GL::DrawRingSegment(16, juce::Colours::red, juce::Colours::blue, {80.0f, 120.0f}, 10.0f, 35.0f, 0.0f,
                            juce::MathConstants<float>::pi);
        GL::FillRect({130.0f, 100.0f, 20.0f, 50.0f}, juce::Colour(0xff20c040));
        // Drawn last, over the finished shapes. The pixels probed below stay at least 12 pixels
        // off the border, and their expected colours assume the shade does not reach them.
        GL::DrawEdgeShade(kDrawingSize, kDrawingSize, 10.0f, 10.0f, 1.0f);
        frame = ReadFrame();
    }));
    Save(frame, "OpenGLDrawing-shapes.png");
    EXPECT_EQ(afterEmpty, 0) << "an empty ring sector and a two-point band draw nothing";
    EXPECT_EQ(frame.getPixelAt(40, 40), juce::Colours::white);   // ellipse centre
    EXPECT_EQ(frame.getPixelAt(40, 57), juce::Colours::white);   // inside, near the bottom
    EXPECT_EQ(frame.getPixelAt(40, 64).getBrightness(), 0.0f);   // below the ellipse
    EXPECT_EQ(frame.getPixelAt(120, 40).getBrightness(), 0.0f);  // the ring's hole
    EXPECT_GT(frame.getPixelAt(145, 40).getRed(), 200);          // on the ring
    // The half ring is centred on (80, 120) with radii 10 and 35, and with y downwards the angles
    // 0 to pi are its lower half. Row 131 is 11 from the centre, row 147 is 27, or 17/25 = 0.68 of
    // the way to the blue rim, and row 110 lies above the centre.
    EXPECT_GT(frame.getPixelAt(80, 131).getRed(), 150);          // inner radius: red
    EXPECT_GT(frame.getPixelAt(80, 147).getBlue(), 150);         // towards the outer radius: blue
    EXPECT_EQ(frame.getPixelAt(80, 110).getBrightness(), 0.0f);  // the other half of the ring
    EXPECT_EQ(frame.getPixelAt(140, 120), juce::Colour(0xff20c040));
}

TEST_F(OpenGLDrawing, FillPathFillsAStarByTheEvenOddRuleAndTurnsTheStencilOff)
{
    // A pentagram in one stroke: its points are covered once, its centre twice.
    GL::VertexList star;
    for (int i = 0; i < 5; ++i) {
        // Each step is two fifths of a turn, 144 degrees, so the stroke visits every second
        // corner. It starts at -90 degrees, which is (80, 10) at the top, and goes on to 54
        // degrees, about (121, 137).
        const float angle = -juce::MathConstants<float>::halfPi + i * 2.0f * juce::MathConstants<float>::twoPi / 5.0f;
        GL::AddVertex(star, {80.0f + 70.0f * std::cos(angle), 80.0f + 70.0f * std::sin(angle)});
    }
    juce::Image frame;
    bool stencilOn = true;
    ASSERT_TRUE(mWindow.Run([&] {
        BeginFrame();
        GL::FillPath(star, {0.0f, 0.0f, kDrawingSize, kDrawingSize}, juce::Colour(0xffe0a020), GL::kTriangleFan);
        // Asked inside the callback, where the context is current, and before the next fill can
        // change the state.
        stencilOn = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
        // The cover pass is one quad of the bounds: a square path over its bounds fills them exactly.
        GL::FillPath({0, 0, 20, 0, 20, 20, 0, 20}, {0.0f, 0.0f, 20.0f, 20.0f}, juce::Colours::white, GL::kTriangleFan);
        // An empty path with bounds over the whole window: if its cover pass painted, the pixels
        // expected to be black below would turn white.
        GL::FillPath({}, {0.0f, 0.0f, kDrawingSize, kDrawingSize}, juce::Colours::white, GL::kTriangleFan);
        frame = ReadFrame();
    }));
    Save(frame, "OpenGLDrawing-star.png");
    EXPECT_FALSE(stencilOn);
    const juce::Colour fill(0xffe0a020);
    EXPECT_EQ(frame.getPixelAt(80, 20), fill);                   // the top point
    EXPECT_EQ(frame.getPixelAt(80, 80).getBrightness(), 0.0f);  // the centre, covered twice
    EXPECT_EQ(frame.getPixelAt(150, 150).getBrightness(), 0.0f);
    EXPECT_EQ(frame.getPixelAt(10, 10), juce::Colours::white);
    EXPECT_EQ(frame.getPixelAt(25, 10).getBrightness(), 0.0f);
}

TEST_F(OpenGLDrawing, SegmentBatchesReachTheShaderThroughTheUniformCallback)
{
    // The first 100 records are (i, 1) pairs, so a record's x tells its index. The 64 zero pairs
    // after them keep a read of a full batch inside the vector wherever it starts: 64 records from
    // index 59 end at 122, and the last index is 163.
    std::vector<float> records;
    for (int i = 0; i < 100 + 64; ++i) {
        records.push_back(i < 100 ? static_cast<float>(i) : 0.0f);
        records.push_back(i < 100 ? 1.0f : 0.0f);
    }
    struct Recorded {
        GLint count, iteration;
        float firstX, left, width, totalWidth, height;
    };
    std::vector<Recorded> recorded;
    int calls = 0;
    ASSERT_TRUE(mWindow.Run([&] {
        BeginFrame();
        mContext.UseShader("test/Segments");
        juce::OpenGLShaderProgram* program = mContext.GetCurrentShaderProgram();
        // A fatal assertion leaves only the lambda. calls then stays 0, and the ASSERT_EQ on it
        // after the run stops the test before recorded is indexed.
        ASSERT_NE(program, nullptr);
        GL::DrawSegments(records.data(), 100, 2, {0.0f, 0.0f, 160.0f, 40.0f},
                         [&](juce::OpenGLShaderProgram& used) {
                             // The uniforms are read back during each batch, since the next batch
                             // writes over them in the same program.
                             ++calls;
                             recorded.push_back({UniformInt(&used, "nb_segments"), UniformInt(&used, "iter"),
                                                 UniformFloat(&used, "segments[0]"), UniformFloat(&used, "offset_x"),
                                                 UniformFloat(&used, "width"), UniformFloat(&used, "total_width"),
                                                 UniformFloat(&used, "height")});
                         },
                         *program);
        mContext.UseShader("common/Default");
        // The empty callback is a std::function without a target, and calling it throws. The
        // exception leaves DrawSegments partway, which is why the default program is selected
        // again afterwards.
        EXPECT_THROW(GL::DrawSegments(records.data(), 100, 2, {0.0f, 0.0f, 160.0f, 40.0f}, {}, *program),
                     std::bad_function_call);
        mContext.UseShader("common/Default");
    }));
    ASSERT_EQ(calls, 2);
    EXPECT_EQ(recorded[0].count, 64);
    EXPECT_EQ(recorded[0].iteration, 0);
    EXPECT_EQ(recorded[0].firstX, 0.0f);
    EXPECT_EQ(recorded[0].left, 0.0f);
    EXPECT_EQ(recorded[0].width, 61.0f);
    EXPECT_EQ(recorded[0].totalWidth, 160.0f);
    EXPECT_EQ(recorded[0].height, 40.0f);
    // The second batch holds records 59 to 99, 100 - 59 = 41 of them, so records 59 to 63 are sent
    // in both batches. The strips they are drawn into only touch: the first spans 0 to 61, the
    // second 61 to 61 + 40 = 101.
    EXPECT_EQ(recorded[1].count, 41);
    EXPECT_EQ(recorded[1].iteration, 1);
    EXPECT_EQ(recorded[1].firstX, 59.0f);
    EXPECT_EQ(recorded[1].left, 61.0f);
    EXPECT_EQ(recorded[1].width, 40.0f);
}

TEST_F(OpenGLDrawing, CheckGLErrorLogsThePendingErrorAndDrainsIt)
{
    LogLines log({"gui"});
    GLenum left = GL_NO_ERROR;
    ASSERT_TRUE(mWindow.Run([&] {
        glEnable(0x7FFF); // not a capability: GL_INVALID_ENUM
        GL::CheckGLError("Probe.cpp", 7);
        // glGetError clears the flag it returns, so GL_NO_ERROR here shows that CheckGLError has
        // already taken the error.
        left = glGetError();
    }));
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    // 1280 is GL_INVALID_ENUM, 0x0500, in decimal.
    EXPECT_EQ(log.Lines()[0].message, "[OpenGL Error] 1280: GL_INVALID_ENUM at Probe.cpp: 7");
    EXPECT_EQ(log.Lines()[0].level, "warning");
    EXPECT_EQ(left, static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OpenGLDrawing, GaussianBlurSoftensTheDrawingAndKeepsItsBuffersPerSize)
{
    GL::GaussianBlur blur;
    blur.mSigma = 3.0f;
    blur.mGlowMultiplier = 1.0f;
    // The blur's sigma is multiplied by this scale before it reaches the shaders: 3 becomes 6 and
    // 1 becomes 2.
    mContext.SetScale(2.0f);
    // The callback draws in the blur area's own coordinates.
    const auto square = [] {
        glOrtho(0.0, 80.0, 80.0, 0.0, -1.0, 1.0);
        GL::FillRect({20.0f, 20.0f, 40.0f, 40.0f}, juce::Colours::white);
    };
    juce::Image frame;
    GLint programAfter = -1;
    float sigmaY = 0.0f, sigmaX = 0.0f, heightY = 0.0f, widthX = 0.0f, glow = 0.0f;
    GLint sourceY = -1;
    juce::OpenGLFrameBuffer* first = nullptr;
    ASSERT_TRUE(mWindow.Run([&] {
        BeginFrame();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        blur.Apply(&mContext, {0.0f, 0.0f, 80.0f, 80.0f}, square);
        // Kept to compare with the pointer after the second blur: an equal size must reuse the
        // buffer, not replace it.
        first = blur.GetFirstPass();
        blur.mSigma = 1.0f;
        blur.Apply(&mContext, {80.0f, 0.0f, 80.0f, 80.0f}, square); // same size elsewhere: the same buffers
        programAfter = CurrentProgram();
        frame = ReadFrame();
        juce::OpenGLShaderProgram* vertical = mContext.GetShaderProgram("common/ConvoBlurY");
        juce::OpenGLShaderProgram* horizontal = mContext.GetShaderProgram("common/ConvoBlurX");
        // Uniforms keep their last values, so these belong to the second blur: sigma 1 x 2 = 2.
        sigmaY = UniformFloat(vertical, "sigma");
        heightY = UniformFloat(vertical, "height");
        sourceY = UniformInt(vertical, "sourceTexture");
        glow = UniformFloat(vertical, "glowMultiplier");
        sigmaX = UniformFloat(horizontal, "sigma");
        widthX = UniformFloat(horizontal, "width");
    }));
    Save(frame, "OpenGLDrawing-blur.png");
    // One buffer for each of the two passes, made by the first blur alone.
    EXPECT_EQ(blur.GetFrameBufferCreations(), 2);
    EXPECT_EQ(blur.GetFirstPass(), first);
    EXPECT_EQ(programAfter, 0) << "the default program is current again";
    EXPECT_EQ(sigmaY, 2.0f);
    EXPECT_EQ(sigmaX, 2.0f);
    EXPECT_EQ(heightY, 80.0f);
    EXPECT_EQ(widthX, 80.0f);
    EXPECT_EQ(sourceY, 0);
    EXPECT_EQ(glow, 1.0f);
    // The first blur (sigma 6 pixels) spreads further than the second (2 pixels).
    const auto level = [&frame](int x, int y) { return frame.getPixelAt(x, y).getBrightness(); };
    EXPECT_GT(level(40, 40), 0.95f);                      // inside the first square
    EXPECT_GT(level(40 + 80, 40), 0.95f);                 // inside the second
    // Column 23 is 3 pixels inside the edge at 20, half of the sigma of 6, where an ideal Gaussian
    // edge is at about 0.7. Column 16 is 4 pixels outside it.
    EXPECT_GT(level(23, 40), 0.4f);                       // soft edge, inside
    EXPECT_LT(level(23, 40), 0.9f);
    EXPECT_GT(level(16, 40), 0.02f);                      // blur reaches outside the first square
    EXPECT_LT(level(16 + 80, 40), level(16, 40));         // less far for the smaller sigma
    EXPECT_EQ(level(5, 40), 0.0f);

    ASSERT_TRUE(mWindow.Run([&] {
        blur.mSigma = 3.0f;
        blur.Apply(&mContext, {0.0f, 0.0f, 80.0f, 60.0f}, square); // a new height: both buffers anew
        sigmaY = UniformFloat(mContext.GetShaderProgram("common/ConvoBlurY"), "sigma");
        // The creation count and the last bounds checked below would show a trace of this 10 x 10
        // call if it did any work.
        blur.Apply(nullptr, {0.0f, 0.0f, 10.0f, 10.0f}, square);   // no context: nothing at all
        // The size is unchanged, so this failing call adds no buffers. The exception interrupts
        // Apply, hence the explicit return to program 0 after it.
        EXPECT_THROW(blur.Apply(&mContext, {0.0f, 0.0f, 80.0f, 60.0f}, {}), std::bad_function_call);
        glUseProgram(0);
    }));
    // Two buffers for 80 x 80 and two more for 80 x 60.
    EXPECT_EQ(blur.GetFrameBufferCreations(), 4);
    EXPECT_EQ(sigmaY, 6.0f);
    EXPECT_EQ(blur.GetLastBounds(), juce::Rectangle<float>(0.0f, 0.0f, 80.0f, 60.0f));
    ASSERT_NE(blur.GetFirstPass(), nullptr);
    EXPECT_EQ(blur.GetFirstPass()->getHeight(), 60);
}

} // namespace
