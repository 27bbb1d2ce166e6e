// Runs under Xvfb: the grain and trance-gate shape screens' OpenGL pass (the
// stencil-filled area under the shape with its fading gradient, the stroked
// outline) drawn by Mesa and read back.
#include "DeclarativeUI/views/OndrelContext.h"
#include "DisplayTest.h"
#include "GLFrame.h"
#include "UIBuilderTestSupport.h"
#include "XvfbSupport.h"
#include "widgets/shapes/GrainShapeScreen.h"
#include "widgets/shapes/TranceGateShapeScreen.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using namespace Ondrel::JuceOndrelLib;
using namespace juce::gl;
using DeclarativeUI::OndrelContext;
using OrvexTest::OpenGLWindow;
namespace GLFrame = OrvexTest::GLFrame;

constexpr int kEnvelopeShapeScreenSize = 160;

class EnvelopeShapeScreenOpenGL : public OrvexTest::DisplayTest {
protected:
    void SetUp() override
    {
        // The fill goes through the stencil buffer, as the views ask for one.
        mWindow.Context().setPixelFormat(juce::OpenGLPixelFormat(8, 8, 16, 8));
        if (!mWindow.Open())
            GTEST_SKIP() << "no OpenGL context could be made on this display";
        mContext.SetOpenGLContext(&mWindow.Context());
    }
    void TearDown() override { mWindow.Close(); }

    // A screen over the whole window showing one shape at shape value p, in white.
    template <class Screen>
    std::unique_ptr<Screen> Make(int shape, float p, int orderSize)
    {
        DeclarativeUI::ParamAttributesWithExpectedNames params;
        params.expectedNames = {"env-type", "env-param", "env-param-cont"};
        for (const char* name : {"env-type", "env-param", "env-param-cont"}) {
            OrvexTest::FakeParameter parameter{name};
            parameter.value = p;
            parameter.index = shape;
            params.paramIds.push_back(static_cast<DeclarativeUI::ParamId>(mTable.mParameters.size()));
            params.paramNames.emplace_back(name);
            mTable.mParameters.push_back(parameter);
        }
        params.generator = &mTable;
        std::vector<int32_t> order(static_cast<std::size_t>(orderSize));
        std::iota(order.begin(), order.end(), 0);
        auto screen = std::make_unique<Screen>("S", params, order);
        screen->Background().SetColour(juce::Colour(0xFFFFFFFF));
        screen->SetContext(&mContext);
        screen->setBounds(0, 0, kEnvelopeShapeScreenSize, kEnvelopeShapeScreenSize);
        screen->UpdateViewFromModel(0);
        screen->UpdateViewFromModel(1);
        screen->UpdateAfterChildrenLoading();
        return screen;
    }
    juce::Image Render(EnvelopeShapeScreen& screen, const std::string& file)
    {
        juce::Image frame;
        GLenum error = GL_NO_ERROR;
        EXPECT_TRUE(mWindow.Run([&] {
            GLFrame::BeginBlended(kEnvelopeShapeScreenSize);
            screen.RenderOpenGLWithinParentContext();
            error = glGetError();
            frame = GLFrame::Read(kEnvelopeShapeScreenSize);
        }));
        GLFrame::Save(frame, file);
        EXPECT_EQ(error, static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_FALSE(screen.IsDirty()) << "the vertices were rebuilt";
        return frame;
    }

    OpenGLWindow mWindow{kEnvelopeShapeScreenSize, kEnvelopeShapeScreenSize};
    OndrelContext mContext;
    OrvexTest::FakeParameterTable mTable;
};

} // namespace

TEST_F(EnvelopeShapeScreenOpenGL, GrainRectangleFilledUnderAWhiteOutline)
{
    auto grain = Make<GrainShapeScreen>(1, 0.0f, 9);
    const juce::Image frame = Render(*grain, "EnvelopeShapeScreenOpenGL.GrainRectangle.png");
    // Shape 1 at P = 0: the top line at y = 0.1 h + 0.8 h from the bottom, 16 rows from the top.
    EXPECT_GT(frame.getPixelAt(80, 16).getBrightness(), 0.8f) << "the outline";
    const float nearTop = frame.getPixelAt(80, 24).getBrightness();
    const float nearBottom = frame.getPixelAt(80, kEnvelopeShapeScreenSize - 24).getBrightness();
    EXPECT_GT(nearTop, 0.15f) << "the gradient is brightest at the top";
    EXPECT_LT(nearTop, 0.35f);
    EXPECT_LT(nearBottom, nearTop);
    EXPECT_LT(frame.getPixelAt(80, 6).getBrightness(), 0.05f) << "above the shape";
}

TEST_F(EnvelopeShapeScreenOpenGL, TranceGatePulseLeavesTheRightSideEmpty)
{
    auto gate = Make<TranceGateShapeScreen>(4, 0.0f, 5);
    const juce::Image frame = Render(*gate, "EnvelopeShapeScreenOpenGL.TranceGatePulse.png");
    // On while the column is below 0.1 of the drawable width (15 pixels): filled there, empty further right.
    EXPECT_GT(frame.getPixelAt(8, 40).getBrightness(), 0.1f);
    EXPECT_LT(frame.getPixelAt(100, 40).getBrightness(), 0.05f);
    EXPECT_GT(frame.getPixelAt(100, kEnvelopeShapeScreenSize - 16).getBrightness(), 0.8f) << "the outline along the zero line";
}
