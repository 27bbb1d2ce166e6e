// Runs under Xvfb: the animated image's texture cache and stretched quad, and
// the circular bands view's shaded curve, drawn by Mesa and read back.
#include "DeclarativeUI/OndrelContext.h"
#include "DisplayTest.h"
#include "GLFrame.h"
#include "RenderPass.h"
#include "UIBuilderTestSupport.h"
#include "XvfbSupport.h"
#include "widgets/displays/CircularBandsViewer.h"
#include "widgets/displays/GLAnimatedImage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Ondrel::JuceOndrelLib;
using namespace juce::gl;
using DeclarativeUI::OndrelContext;
using DeclarativeUI::SmartComponent;
using OrvexTest::OpenGLWindow;
namespace GLFrame = OrvexTest::GLFrame;

constexpr int kSize = 100;

juce::Image Filled(juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, 4, 4, true);
    image.clear(image.getBounds(), colour);
    return image;
}

// Counts the notices of OpenGL's end that reach it.
class DetachCounter : public SmartComponent {
public:
    using SmartComponent::SmartComponent;
    void OnOpenGLDetached() override { ++detached; }
    int detached = 0;
};

class SignalDisplaysOpenGL : public OrvexTest::DisplayTest {
protected:
    void SetUp() override
    {
        mRoot.setBounds(0, 0, kSize, kSize);
        mWindow.addAndMakeVisible(mRoot);
        mContext.SetOpenGLContext(&mWindow.Context());
        mContext.SetOwnerView(&mRoot);
        mRoot.SetContext(&mContext);
        // A stencil buffer, as the GUI's view asks for one (the curve fills through it).
        mWindow.Context().setPixelFormat(juce::OpenGLPixelFormat(8, 8, 16, 8));
        if (!mWindow.Open())
            GTEST_SKIP() << "no OpenGL context could be made on this display";
        mWindow.onClosing = [this] { mContext.ReleaseShaderPrograms(); };
    }
    void TearDown() override
    {
        mWindow.Close();
        mWindow.removeChildComponent(&mRoot);
    }
    template <class Widget>
    Widget& Add(std::unique_ptr<Widget> widget, juce::Rectangle<int> bounds)
    {
        widget->setBounds(bounds);
        Widget& result = *widget;
        mRoot.addAndMakeVisible(*widget);
        mRoot.AddSmartChild(std::move(widget));
        result.InheritContextFromParent();
        return result;
    }
    juce::Image Frame()
    {
        juce::Image image;
        EXPECT_TRUE(mWindow.Run([&] {
            OrvexTest::RenderView(mContext, mRoot, kSize);
            image = GLFrame::Read(kSize);
        }));
        return image;
    }

    OndrelContext mContext;
    SmartComponent mRoot{"Root"};
    OpenGLWindow mWindow{kSize, kSize};
};

TEST_F(SignalDisplaysOpenGL, AnimatedImageCachesItsFramesUntilAFlush)
{
    auto& image = Add(std::make_unique<GLAnimatedImage>("Anim"), {0, 0, kSize, kSize});
    const juce::Image red = Filled(juce::Colours::red);
    const juce::Image blue = Filled(juce::Colours::blue);
    // Without an image nothing is drawn.
    EXPECT_EQ(Frame().getPixelAt(50, 50), juce::Colour(0xFF000000));
    EXPECT_EQ(image.GetTextureUploads(), 0);

    {
        const juce::MessageManagerLock lock;
        image.LayoutChildren(); // sized by the build: the first pass starts afresh
    }
    for (const juce::Image* frame : {&red, &blue, &red, &blue}) {
        image.SetImage(*frame, 0);
        const juce::Image shown = Frame();
        EXPECT_EQ(shown.getPixelAt(50, 50), frame->getPixelAt(0, 0));
    }
    EXPECT_EQ(image.GetTextureUploads(), 2) << "two frames uploaded, then reused";
    EXPECT_EQ(image.GetTextureCount(), 2u);

    image.SetImage(red, 1);
    Frame();
    EXPECT_EQ(image.GetTextureCount(), 1u) << "a flush keeps only the current frame";
    EXPECT_EQ(image.GetTextureUploads(), 3);

    // A resize uploads the current frame again.
    {
        const juce::MessageManagerLock lock;
        image.setBounds(0, 0, kSize, kSize / 2);
    }
    Frame();
    EXPECT_EQ(image.GetTextureUploads(), 4);
    EXPECT_EQ(image.GetTextureCount(), 1u);

    // The animation action's one-argument form flushes.
    image.SetImage(blue);
    Frame();
    EXPECT_EQ(image.GetTextureCount(), 1u);
}

TEST_F(SignalDisplaysOpenGL, AnimatedImageDetachDeletesTexturesAndStopsThere)
{
    auto& image = Add(std::make_unique<GLAnimatedImage>("Anim"), {0, 0, kSize, kSize});
    auto child = std::make_unique<DetachCounter>("Inner");
    DetachCounter& counter = *child;
    image.addAndMakeVisible(*child);
    image.AddSmartChild(std::move(child));
    image.SetImage(Filled(juce::Colours::red), 0);
    Frame();
    ASSERT_EQ(image.GetTextureCount(), 1u);
    ASSERT_TRUE(mWindow.Run([&] { mRoot.OnOpenGLDetached(); }));
    EXPECT_EQ(image.GetTextureCount(), 0u);
    EXPECT_EQ(counter.detached, 0);
    // Without a current context (this thread has none) nothing is drawn or uploaded.
    image.RenderOpenGLWithinParentContext();
    EXPECT_EQ(image.GetTextureUploads(), 1);
}

TEST_F(SignalDisplaysOpenGL, AnimatedImageIsStretchedUprightOverTheComponent)
{
    auto& image = Add(std::make_unique<GLAnimatedImage>("Anim"), {0, 0, kSize, kSize});
    juce::Image quad(juce::Image::ARGB, 2, 2, true);
    quad.setPixelAt(0, 0, juce::Colours::red);
    quad.setPixelAt(1, 0, juce::Colour(0xFF00FF00));
    quad.setPixelAt(0, 1, juce::Colours::blue);
    quad.setPixelAt(1, 1, juce::Colours::white);
    image.SetImage(quad, 1);
    const juce::Image shown = Frame();
    GLFrame::Save(shown, "animated-image-stretched.png");
    EXPECT_EQ(shown.getPixelAt(2, 2), juce::Colours::red);
    EXPECT_EQ(shown.getPixelAt(97, 2), juce::Colour(0xFF00FF00));
    EXPECT_EQ(shown.getPixelAt(2, 97), juce::Colours::blue);
    EXPECT_EQ(shown.getPixelAt(97, 97), juce::Colours::white);
}

class CircularBands : public SignalDisplaysOpenGL {
protected:
    CircularBandsViewer& MakeView(std::size_t bands, float value)
    {
        DeclarativeUI::ParamAttributesWithExpectedNames params;
        params.generator = &mTable;
        for (std::size_t j = 0; j < bands; ++j) {
            OrvexTest::FakeParameter parameter{"p" + std::to_string(j)};
            parameter.value = value;
            params.paramIds.push_back(static_cast<DeclarativeUI::ParamId>(mTable.mParameters.size()));
            params.paramNames.push_back("Band" + std::to_string(j));
            mTable.mParameters.push_back(parameter);
        }
        auto view = std::make_unique<CircularBandsViewer>("Bands", params, juce::Colour(0xFFFF0000), bands);
        CircularBandsViewer& result = Add(std::move(view), {0, 0, kSize, kSize});
        const juce::MessageManagerLock lock;
        result.LayoutChildren();
        return result;
    }
    static void HostSets(CircularBandsViewer& view, std::size_t band, float value)
    {
        dynamic_cast<OrvexTest::FakeController&>(view.GetParameterController(view.mParamIds[band]))
            .SetValueFromHost(value);
        view.UpdateViewFromModel(view.mParamIds[band]);
    }

    OrvexTest::FakeParameterTable mTable;
};

TEST_F(CircularBands, FullBandsDrawAnOpaqueOutlineAroundAShadedFill)
{
    auto& view = MakeView(8, 1.0f);
    const juce::Image image = Frame();
    GLFrame::Save(image, "circular-bands-full.png");
    EXPECT_FALSE(view.IsCurveDirty());
    EXPECT_FLOAT_EQ(view.GetLevel(), 1.0f);
    // The outline at 0.46 R (46 pixels) from the centre, fully opaque.
    EXPECT_EQ(image.getPixelAt(50, 50 + 46), juce::Colour(0xFFFF0000));
    EXPECT_EQ(image.getPixelAt(50 - 46, 50), juce::Colour(0xFFFF0000));
    // The fill: about 0.1 at the centre, stronger towards the rim, nothing outside.
    const int centre = image.getPixelAt(50, 50).getRed();
    const int nearRim = image.getPixelAt(50, 50 + 40).getRed();
    EXPECT_NEAR(centre, 26, 4);
    EXPECT_GT(nearRim, centre + 100);
    EXPECT_EQ(image.getPixelAt(50, 50 + 49), juce::Colour(0xFF000000)) << "the fill stays inside the curve";
    EXPECT_EQ(image.getPixelAt(2, 2), juce::Colour(0xFF000000));
}

TEST_F(CircularBands, SilentBandsDrawNothing)
{
    auto& view = MakeView(4, 0.0f);
    const juce::Image image = Frame();
    EXPECT_FLOAT_EQ(view.GetLevel(), 0.0f);
    int lit = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            lit += image.getPixelAt(x, y) != juce::Colour(0xFF000000) ? 1 : 0;
    EXPECT_EQ(lit, 0);
}

TEST_F(CircularBands, BandChangeWhileHiddenIsRebuiltAtTheNextPass)
{
    auto& view = MakeView(4, 0.5f);
    Frame();
    const std::vector<float> before = view.GetCurveVertices();
    {
        const juce::MessageManagerLock lock;
        view.setVisible(false);
        HostSets(view, 0, 1.0f);
        EXPECT_TRUE(view.IsCurveDirty());
        view.setVisible(true);
    }
    const juce::Image image = Frame();
    GLFrame::Save(image, "circular-bands-one-band.png");
    EXPECT_FALSE(view.IsCurveDirty());
    EXPECT_NE(view.GetCurveVertices(), before);
    EXPECT_GT(view.GetLevel(), 0.875f);
}

} // namespace
