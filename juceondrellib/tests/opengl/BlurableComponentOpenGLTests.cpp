// Runs under Xvfb: the blurable container takes its snapshot, hides its
// children and draws the snapshot through the one-dimensional blur programs.
#include "DeclarativeUI/views/OndrelContext.h"
#include "DisplayTest.h"
#include "GLFrame.h"
#include "files/Resources.h"
#include "XvfbSupport.h"
#include "widgets/wrappers/BlurableComponent.h"

#include <gtest/gtest.h>
#include "BuildTreePath.h"

namespace {

using namespace Ondrel::JuceOndrelLib;
using namespace juce::gl;
using DeclarativeUI::OndrelContext;
using DeclarativeUI::SmartComponent;
using OrvexTest::OpenGLWindow;
namespace GLFrame = OrvexTest::GLFrame;

constexpr int kBlurableComponentSize = 120;

// Vertical bars of white and black, 10 pixels each: a horizontal blur greys them.
class Bars : public SmartComponent {
public:
    Bars() : SmartComponent("bars") {}
    void PaintContent(juce::Graphics& g) override
    {
        for (int x = 0; x < getWidth(); x += 20) {
            g.setColour(juce::Colours::white);
            g.fillRect(x, 0, 10, getHeight());
        }
    }
};

class BlurableComponentOpenGL : public OrvexTest::DisplayTest {
public:
    static void SetUpTestSuite()
    {
        DisplayTest::SetUpTestSuite();
        Ondrel::Resources::GetInstance()->AddNewResourcesPath(OrvexTest::BuildTreePath(ORVEX_LIBRARY_RESOURCES));
    }
};

TEST_F(BlurableComponentOpenGL, SnapshotBlurredAlongTheSlideAndReleasedWithTheContext)
{
    OndrelContext context;
    OpenGLWindow window(kBlurableComponentSize, kBlurableComponentSize);
    ASSERT_TRUE(window.Open());
    std::unique_ptr<BlurableComponent> blurable = BlurableComponent::Create("pages");
    // As the view does when its context closes.
    window.onClosing = [&] {
        blurable->OnOpenGLDetached();
        context.ReleaseShaderPrograms();
    };
    blurable->setBounds(0, 0, kBlurableComponentSize, kBlurableComponentSize);
    blurable->SetContext(&context);
    auto* bars = new Bars;
    blurable->AddSmartChild(std::unique_ptr<SmartComponent>(bars));
    blurable->addAndMakeVisible(bars);
    bars->setBounds(0, 0, kBlurableComponentSize, kBlurableComponentSize);
    window.addAndMakeVisible(*blurable);

    // The frame: the container renders itself over a black target; the blur program's uniforms read back.
    struct Frame {
        juce::Image image;
        float size = -1.0f, blurSize = -1.0f, bloom = -1.0f;
        GLint texture0 = -1, programAfter = -1;
    };
    const auto render = [&](const char* program, const char* sizeName) {
        Frame frame;
        EXPECT_TRUE(window.Run([&] {
            GLFrame::Begin(kBlurableComponentSize);
            blurable->RenderOpenGLWithinParentContext();
            frame.programAfter = GLFrame::CurrentProgram();
            frame.image = GLFrame::Read(kBlurableComponentSize);
            juce::OpenGLShaderProgram* used = context.GetShaderProgram(program);
            frame.size = GLFrame::UniformFloat(used, sizeName);
            frame.blurSize = GLFrame::UniformFloat(used, "blurSize");
            frame.bloom = GLFrame::UniformFloat(used, "bloom");
            frame.texture0 = GLFrame::UniformInt(used, "texture0");
        }));
        return frame;
    };
    const auto grey = [](const juce::Image& image, int x, int y) { return image.getPixelAt(x, y).getBrightness(); };

    // Started but not yet refreshed: no snapshot, nothing drawn, the children still shown.
    bool acceptedBefore = false, childrenBefore = false;
    blurable->getInterceptsMouseClicks(acceptedBefore, childrenBefore);
    blurable->StartBlur();
    blurable->StepBlur(true, 1.0f);
    EXPECT_TRUE(blurable->mChanged);
    bool accepts = true, children = true;
    blurable->getInterceptsMouseClicks(accepts, children);
    EXPECT_FALSE(accepts);
    EXPECT_FALSE(children);
    Frame before = render("common/BlurX", "width");
    EXPECT_EQ(grey(before.image, 5, 60), 0.0f);
    EXPECT_TRUE(bars->isVisible());

    // The refresh before the frame takes the snapshot and hides the children.
    blurable->UpdateSnapshots();
    EXPECT_FALSE(bars->isVisible());
    ASSERT_TRUE(blurable->mBlurSnapshot.isValid());
    const Frame along = render("common/BlurX", "width");
    GLFrame::Save(along.image, "BlurableComponent-x.png");
    EXPECT_EQ(along.size, static_cast<float>(kBlurableComponentSize));
    EXPECT_EQ(along.blurSize, kBlurableComponentSize * 0.04f * 1.0f + 1.0f);
    EXPECT_EQ(along.bloom, 1.0f);
    EXPECT_EQ(along.texture0, 0);
    EXPECT_EQ(along.programAfter, 0);
    EXPECT_TRUE(blurable->mTextureLoaded);
    // The bars are smeared sideways: the last white and the first black column of a bar turn grey.
    const float lastWhite = grey(along.image, 49, 60), firstBlack = grey(along.image, 50, 60);
    EXPECT_GT(lastWhite, 0.3f);
    EXPECT_LT(lastWhite, 0.85f);
    EXPECT_GT(firstBlack, 0.2f);
    EXPECT_LT(firstBlack, 0.75f);
    EXPECT_GT(lastWhite, firstBlack);

    // A vertical step with no progress: along y, and a blur size of 0 still passes 1.
    blurable->StepBlur(false, 0.0f);
    const Frame down = render("common/BlurY", "height");
    GLFrame::Save(down.image, "BlurableComponent-y.png");
    EXPECT_EQ(down.size, static_cast<float>(kBlurableComponentSize));
    EXPECT_EQ(down.blurSize, 1.0f);
    // Along y the bars stay sharp.
    EXPECT_GT(grey(down.image, 49, 60), 0.9f);
    EXPECT_LT(grey(down.image, 50, 60), 0.1f);

    // Detaching OpenGL releases the texture.
    EXPECT_NE(blurable->mSnapshotTexture.getTextureID(), 0u);
    window.Close();
    EXPECT_EQ(blurable->mSnapshotTexture.getTextureID(), 0u);

    // The end of the slide shows the children again and restores the mouse flags.
    blurable->EndBlur();
    EXPECT_TRUE(bars->isVisible());
    EXPECT_EQ(blurable->mBlurMode, BlurableComponent::None);
    blurable->getInterceptsMouseClicks(accepts, children);
    EXPECT_EQ(accepts, acceptedBefore);
    EXPECT_EQ(children, childrenBefore);
    window.removeChildComponent(blurable.get());
}

} // namespace
