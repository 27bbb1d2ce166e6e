// Runs under Xvfb: the LFO shape screen's OpenGL pass (zero line, the curve
// through the "common/FunctionTracer" program, the feedback point) drawn by
// Mesa and read back.
#include "DeclarativeUI/views/OndrelContext.h"
#include "DisplayTest.h"
#include "GLFrame.h"
#include "files/Resources.h"
#include "UIBuilderTestSupport.h"
#include "XvfbSupport.h"
#include "widgets/shapes/LfoShapeScreen.h"

#include <gtest/gtest.h>
#include "BuildTreePath.h"

namespace {

using namespace Ondrel::JuceOndrelLib;
using namespace juce::gl;
using DeclarativeUI::OndrelContext;
using OrvexTest::OpenGLWindow;
namespace GLFrame = OrvexTest::GLFrame;

constexpr int kLfoShapeScreenSize = 160;

class LfoShapeScreenOpenGL : public OrvexTest::DisplayTest {
public:
    static void SetUpTestSuite()
    {
        DisplayTest::SetUpTestSuite();
        Ondrel::Resources::GetInstance()->AddNewResourcesPath(OrvexTest::BuildTreePath(ORVEX_LIBRARY_RESOURCES));
    }

protected:
    void SetUp() override
    {
        if (!mWindow.Open())
            GTEST_SKIP() << "no OpenGL context could be made on this display";
        mWindow.onClosing = [this] { mContext.ReleaseShaderPrograms(); };
        mContext.SetOpenGLContext(&mWindow.Context());
    }
    void TearDown() override { mWindow.Close(); }

    // A square wave (Shape 2 of 3 in the default list) in white, the voice at a quarter of the cycle.
    std::unique_ptr<LfoShapeScreen> Make()
    {
        std::vector<DeclarativeUI::ParamId> ids;
        std::vector<std::string> names;
        for (const char* name : {"Shape", "Symmetry", "PhaseFeedback"}) {
            OrvexTest::FakeParameter parameter{name};
            parameter.value = std::string(name) == "Shape" ? 2.0f / 3.0f : std::string(name) == "Symmetry" ? 0.5f : 0.25f;
            ids.push_back(static_cast<DeclarativeUI::ParamId>(mTable.mParameters.size()));
            names.emplace_back(name);
            mTable.mParameters.push_back(parameter);
        }
        auto screen = std::make_unique<LfoShapeScreen>("L", &mTable, ids, names);
        screen->Foreground().SetColour(juce::Colour(0xFFFFFFFF));
        screen->Border().SetColour(juce::Colour(0xFF808080));
        screen->SetContext(&mContext);
        screen->setBounds(0, 0, kLfoShapeScreenSize, kLfoShapeScreenSize);
        screen->LayoutChildren();
        for (uint32_t id = 0; id < 3; ++id)
            screen->UpdateViewFromModel(id);
        return screen;
    }

    OpenGLWindow mWindow{kLfoShapeScreenSize, kLfoShapeScreenSize};
    OndrelContext mContext;
    OrvexTest::FakeParameterTable mTable;
};

} // namespace

TEST_F(LfoShapeScreenOpenGL, SquareWaveZeroLineAndFeedbackPoint)
{
    auto screen = Make();
    juce::Image frame;
    GLenum error = GL_NO_ERROR;
    ASSERT_TRUE(mWindow.Run([&] {
        GLFrame::BeginBlended(kLfoShapeScreenSize);
        screen->RenderOpenGLWithinParentContext();
        error = glGetError();
        frame = GLFrame::Read(kLfoShapeScreenSize);
    }));
    GLFrame::Save(frame, "LfoShapeScreenOpenGL.Square.png");
    EXPECT_EQ(error, static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(screen->IsCurveDirty());
    EXPECT_TRUE(mContext.HasShaderProgram("common/FunctionTracer"));
    // The square's top (+1) is 0.9 h up, 16 rows from the top, on the first half; the zero line at h / 2.
    EXPECT_GT(frame.getPixelAt(40, 16).getBrightness(), 0.5f) << "the top of the square";
    EXPECT_GT(frame.getPixelAt(120, kLfoShapeScreenSize - 17).getBrightness(), 0.5f) << "the bottom of the square";
    EXPECT_GT(frame.getPixelAt(5, kLfoShapeScreenSize / 2).getBrightness(), 0.2f) << "the zero line";

    // The point rides the square's top at a quarter of the width.
    EXPECT_GT(frame.getPixelAt(40, 14).getBrightness(), 0.8f) << "the feedback point";

    // The fade overlay: the quad (0, 0), (fade w, h), (w, h), (w, 0) in the fade colour; fade 0 covers all.
    screen->DisplayFadeCurve(true);
    juce::Image faded;
    ASSERT_TRUE(mWindow.Run([&] {
        GLFrame::BeginBlended(kLfoShapeScreenSize);
        screen->RenderOpenGLWithinParentContext();
        faded = GLFrame::Read(kLfoShapeScreenSize);
    }));
    GLFrame::Save(faded, "LfoShapeScreenOpenGL.Fade.png");
    EXPECT_GT(faded.getPixelAt(120, 120).getBrightness(), 0.9f) << "white over the cycle";
}
