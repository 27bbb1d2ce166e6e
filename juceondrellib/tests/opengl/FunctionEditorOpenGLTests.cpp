// Runs under Xvfb: the function editor's OpenGL pass (the curve through the
// "common/FunctionTracer" program with its fill, the "point" play position,
// the rubber band) drawn by Mesa and read back; a frame with nothing changed
// allocates nothing.
#include "AllocationCounter.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DisplayTest.h"
#include "GLFrame.h"
#include "MutableXml.h"
#include "files/Resources.h"
#include "UIBuilderTestSupport.h"
#include "XvfbSupport.h"
#include "widgets/sequencers/ParamDataFunctionEditor.h"

#include <gtest/gtest.h>

#include <cstring>
#include "BuildTreePath.h"

namespace {

using namespace Ondrel::JuceOndrelLib;
using namespace juce::gl;
using DeclarativeUI::OndrelContext;
using OrvexTest::OpenGLWindow;
namespace GLFrame = OrvexTest::GLFrame;

constexpr int kFunctionEditorSize = 200;

std::vector<char> BlockOf(const std::vector<FunctionImage::Record>& records)
{
    std::vector<char> block(FunctionImage::kBytes, 0);
    const auto count = static_cast<std::uint32_t>(records.size());
    std::memcpy(block.data(), &count, 4);
    for (std::size_t i = 0; i < records.size(); ++i)
        std::memcpy(block.data() + 4 + 12 * i, &records[i], 12);
    return block;
}

class FunctionEditorOpenGL : public OrvexTest::DisplayTest {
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
        mShared.mGenerator = &mTable;
        mShared.mParamIdResolver = [this](const std::string&, const std::string& name, bool&) {
            return mTable.Find(name);
        };
    }
    void TearDown() override { mWindow.Close(); }

    // A 200 x 200 editor (margin 10) on a block of the records, red curve, playing at the phase
    // of segment number `segment` (0: not playing).
    std::unique_ptr<ParamDataFunctionEditor> Make(const std::vector<FunctionImage::Record>& records,
                                                  const std::string& attributes = "", int segment = 0,
                                                  float phase = 0.0f)
    {
        OrvexTest::FakeParameter data{"data"};
        data.dataSize = FunctionImage::kBytes;
        data.data = BlockOf(records);
        OrvexTest::FakeParameter phaseParameter{"phase"};
        phaseParameter.value = phase;
        OrvexTest::FakeParameter segmentParameter{"segment"};
        segmentParameter.value = static_cast<float>(segment);
        mTable.mParameters = {data, phaseParameter, segmentParameter};
        mXml = std::make_unique<OrvexTest::MutableXml>(
            "<paramdata-functioneditor point-size='20' curve-color='FFFF0000' " + attributes +
            "><multiple_params param='data' title='function-data'/>"
            "<multiple_params param='phase' title='feedback-phase'/>"
            "<multiple_params param='segment' title='feedback-next-segment-index'/></paramdata-functioneditor>");
        auto editor = ParamDataFunctionEditor::Create(mXml->Root(), "F", mShared);
        editor->SetContext(&mContext);
        editor->setBounds(0, 0, kFunctionEditorSize, kFunctionEditorSize);
        editor->UpdateAfterChildrenLoading();
        editor->LayoutChildren();
        editor->UpdateViewFromModel(editor->mParamIds[ParamDataFunctionEditor::kFunctionData]);
        editor->UpdateViewFromModel(editor->mParamIds[FunctionEditor::kFeedbackPhase]);
        return editor;
    }
    juce::Image Render(ParamDataFunctionEditor& editor, const std::string& name)
    {
        juce::Image frame;
        GLenum error = GL_NO_ERROR;
        EXPECT_TRUE(mWindow.Run([&] {
            GLFrame::BeginBlended(kFunctionEditorSize);
            editor.RenderOpenGLWithinParentContext();
            error = glGetError();
            frame = GLFrame::Read(kFunctionEditorSize);
        }));
        EXPECT_EQ(error, static_cast<GLenum>(GL_NO_ERROR));
        GLFrame::Save(frame, "FunctionEditorOpenGL." + name + ".png");
        return frame;
    }
    static int LitPixels(const juce::Image& image)
    {
        int lit = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                lit += image.getPixelAt(x, y).getBrightness() > 0.02f ? 1 : 0;
        return lit;
    }

    OpenGLWindow mWindow{kFunctionEditorSize, kFunctionEditorSize};
    OndrelContext mContext;
    OrvexTest::FakeParameterTable mTable;
    DeclarativeUI::SShared mShared;
    std::unique_ptr<OrvexTest::MutableXml> mXml;
};

} // namespace

TEST_F(FunctionEditorOpenGL, TracesTheCurveWithItsFillInTheCurveColour)
{
    // A non-cyclic straight rise to the top at the middle, then a fall bent to hold the top longer.
    auto editor = Make({{0.0f, 0.0f, 0.5f}, {0.5f, 1.0f, 0.502f}, {1.0f, 0.0f, 0.5f}}, "edge-continuity='0'");
    const juce::Image frame = Render(*editor, "Curve");
    EXPECT_TRUE(mContext.HasShaderProgram("common/FunctionTracer"));
    EXPECT_GT(editor->vertexCount, 90) << "the bent half is sampled per pixel";
    // On the straight rise (x 10 .. 100, y 190 .. 10) the line is red; far from it it is dark.
    const juce::Colour line = frame.getPixelAt(55, 100);
    EXPECT_GT(line.getRed(), 150) << line.toString();
    EXPECT_LT(line.getGreen(), 60) << line.toString();
    EXPECT_LT(frame.getPixelAt(20, 20).getBrightness(), 0.1f);
    // The bent fall stays above the straight line between its ends (x 145: 100 on that line).
    const juce::Colour bent = frame.getPixelAt(145, 100);
    EXPECT_LT(bent.getRed(), line.getRed()) << "inside the bent segment's fill " << bent.toString();
    // Under the curve the fill shows, fainter than the line.
    const juce::Colour fill = frame.getPixelAt(80, 150);
    EXPECT_GT(fill.getRed(), 8) << fill.toString();
    EXPECT_LT(fill.getRed(), line.getRed());
}

TEST_F(FunctionEditorOpenGL, OnePointOfACyclicFunctionDrawsNothing)
{
    auto editor = Make({{0.5f, 0.5f, 0.5f}});
    const juce::Image frame = Render(*editor, "OnePoint");
    EXPECT_EQ(editor->vertexCount, 0);
    EXPECT_EQ(LitPixels(frame), 0);
}

TEST_F(FunctionEditorOpenGL, PointFeedbackAndTheRubberBand)
{
    auto editor = Make({{0.0f, 0.5f, 0.5f}, {1.0f, 0.5f, 0.5f}},
                       "edge-continuity='0' feedback-type='point' feedback-point-size='20'", 1, 0.5f);
    // A rubber band over the top left corner, drawn in half-transparent white.
    const juce::Point<float> down(20.0f, 20.0f);
    const juce::ModifierKeys ctrl(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    const juce::Time now = juce::Time::getCurrentTime();
    editor->mouseDrag(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {60.0f, 60.0f}, ctrl, 0.0f,
                                       0.0f, 0.0f, 0.0f, 0.0f, editor.get(), editor.get(), now, down, now, 1, false));
    ASSERT_EQ(editor->selectionRectangle, juce::Rectangle<int>(20, 20, 40, 40));
    const juce::Image frame = Render(*editor, "PointAndBand");
    // The marker: a circle of radius 10 in the curve colour on the flat line's middle (100, 100).
    const juce::Colour marker = frame.getPixelAt(100, 94);
    EXPECT_GT(marker.getRed(), 200) << marker.toString();
    EXPECT_LT(marker.getGreen(), 40) << marker.toString();
    EXPECT_LT(frame.getPixelAt(100, 80).getBrightness(), 0.1f) << "outside the circle";
    const juce::Colour band = frame.getPixelAt(40, 40);
    EXPECT_NEAR(band.getRed(), 128, 4) << band.toString();
    EXPECT_NEAR(band.getGreen(), 128, 4) << band.toString();
    EXPECT_LT(frame.getPixelAt(70, 40).getBrightness(), 0.1f) << "right of the band";
}

TEST_F(FunctionEditorOpenGL, AFrameWithNothingChangedAllocatesNothing)
{
    auto editor = Make({{0.0f, 0.2f, 0.5f}, {0.3f, 0.9f, 0.8f}, {0.7f, 0.4f, 0.2f}}, "", 2, 0.3f);
    long allocations = -1;
    int builds = 0;
    ASSERT_TRUE(mWindow.Run([&] {
        GLFrame::Begin(kFunctionEditorSize);
        // The first frames take the state, build the vertices and compile the program.
        editor->RenderOpenGLWithinParentContext();
        editor->RenderOpenGLWithinParentContext();
        const int before = editor->vertexCount;
        allocations = CountThreadAllocationsDuring([&] { editor->RenderOpenGLWithinParentContext(); });
        builds = editor->vertexCount == before ? 1 : 0;
    }));
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(editor->renderDirty);
}
