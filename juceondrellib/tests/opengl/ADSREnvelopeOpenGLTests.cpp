// Runs under Xvfb: the ADSR editor's OpenGL pass (background, grid, the curve through the
// "common/FunctionTracer" program with the voice's feedback) drawn by Mesa and read back.
#include "DeclarativeUI/views/OndrelContext.h"
#include "DisplayTest.h"
#include "GLFrame.h"
#include "files/Resources.h"
#include "UIBuilderTestSupport.h"
#include "XvfbSupport.h"
#include "widgets/envelopes/ADSREnvelope.h"

#include <gtest/gtest.h>
#include "BuildTreePath.h"

namespace {

using namespace Ondrel::JuceOndrelLib;
using namespace juce::gl;
using DeclarativeUI::OndrelContext;
using OrvexTest::OpenGLWindow;
namespace GLFrame = OrvexTest::GLFrame;

constexpr int kADSREnvelopeSize = 160;

class ADSREnvelopeOpenGL : public OrvexTest::DisplayTest {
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

    // An envelope across the window: three stages of 48 pixels (0.9 of a third), sustain 0.3, the
    // voice halfway through its decay (phase 3).
    std::unique_ptr<ADSREnvelope> MakeEnvelope(int feedbackType)
    {
        const std::vector<std::pair<std::string, float>> roles = {{"attack", 0.9f}, {"decay", 0.9f}, {"sustain", 0.3f},
                                                                  {"release", 0.9f}, {"feedback_current_phase", 0.0f},
                                                                  {"feedback_phase_position", 0.5f}};
        DeclarativeUI::ParamAttributesWithExpectedNames params;
        params.expectedNames = ADSREnvelope::RoleNames();
        for (const auto& [name, value] : roles) {
            OrvexTest::FakeParameter parameter{name};
            parameter.value = value;
            if (name == "feedback_current_phase") {
                parameter.items = {"0", "1", "2", "3", "4", "5"};
                parameter.index = 2; // without a delay stage: the decay, phase 3
            }
            params.paramIds.push_back(static_cast<DeclarativeUI::ParamId>(mTable.mParameters.size()));
            params.paramNames.push_back(name);
            mTable.mParameters.push_back(parameter);
        }
        auto envelope = std::make_unique<ADSREnvelope>("A", &mTable, std::move(params), false);
        envelope->Foreground().SetColour(juce::Colour(0xFFFFFFFF));
        envelope->Background().SetColour(juce::Colour(0xFF000000));
        envelope->mFeedbackColour = juce::Colour(0xFFFF0000);
        envelope->SetContext(&mContext);
        envelope->setBounds(0, 0, kADSREnvelopeSize, kADSREnvelopeSize);
        envelope->SetFeedbackType(feedbackType);
        envelope->UpdateAfterChildrenLoading();
        return envelope;
    }

    OpenGLWindow mWindow{kADSREnvelopeSize, kADSREnvelopeSize};
    OndrelContext mContext;
    OrvexTest::FakeParameterTable mTable;
};

} // namespace

TEST_F(ADSREnvelopeOpenGL, TracesTheCurveWithFillAndAVerticalFeedbackBar)
{
    auto envelope = MakeEnvelope(2);
    const auto trace = envelope->TraceCurve();
    ASSERT_TRUE(trace.feedback);
    juce::Image frame;
    GLenum error = GL_NO_ERROR;
    ASSERT_TRUE(mWindow.Run([&] {
        GLFrame::BeginBlended(kADSREnvelopeSize);
        envelope->RenderOpenGLWithinParentContext();
        envelope->RenderOpenGLWithinParentContext(); // a second frame with the same vertex list
        error = juce::gl::glGetError();
        frame = GLFrame::Read(kADSREnvelopeSize);
    }));
    GLFrame::Save(frame, "ADSREnvelopeOpenGL.VerticalBar.png");
    EXPECT_EQ(error, static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(mContext.HasShaderProgram("common/FunctionTracer"));
    // The line lies on the sustain point; far above the curve it is dark, under it the fill shows.
    const juce::Point<int> sustain = envelope->Centre(3);
    ASSERT_EQ(sustain.x, 96);
    EXPECT_GT(frame.getPixelAt(sustain.x + 2, sustain.y).getBrightness(), 0.6f); // vertices sit half a line width right
    EXPECT_LT(frame.getPixelAt(120, 10).getBrightness(), 0.1f);
    const float fill = frame.getPixelAt(120, kADSREnvelopeSize - 20).getBrightness();
    EXPECT_GT(fill, 0.02f);
    EXPECT_LT(fill, 0.5f);
    // The bar stands at the feedback x in the feedback colour, over the whole height.
    const int barX = juce::roundToInt(trace.feedback->x + 2.0f);
    const juce::Colour bar = frame.getPixelAt(barX, 8);
    EXPECT_GT(bar.getRed(), 120) << bar.toString();
    EXPECT_LT(bar.getGreen(), bar.getRed() / 2) << bar.toString();
}

TEST_F(ADSREnvelopeOpenGL, ScannerTrailsBehindTheVoice)
{
    auto envelope = MakeEnvelope(1);
    const auto trace = envelope->TraceCurve();
    ASSERT_TRUE(trace.feedback);
    juce::Image frame;
    ASSERT_TRUE(mWindow.Run([&] {
        GLFrame::BeginBlended(kADSREnvelopeSize);
        envelope->RenderOpenGLWithinParentContext();
        frame = GLFrame::Read(kADSREnvelopeSize);
    }));
    GLFrame::Save(frame, "ADSREnvelopeOpenGL.HardScanner.png");
    // Under the curve, just behind the voice the fill takes the feedback colour; ahead of it it does not.
    const int x = juce::roundToInt(trace.feedback->x);
    const juce::Colour behind = frame.getPixelAt(x - 6, kADSREnvelopeSize - 6);
    const juce::Colour ahead = frame.getPixelAt(x + 6, kADSREnvelopeSize - 6);
    EXPECT_GT(behind.getRed(), behind.getGreen()) << behind.toString();
    EXPECT_EQ(ahead.getRed(), ahead.getGreen()) << ahead.toString();
}
