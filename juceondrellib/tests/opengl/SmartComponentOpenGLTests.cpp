// Runs under Xvfb: named shader programs of the drawing context, rendering a
// component tree (with OpenGL children) into an image, and freezing to a snapshot.
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DisplayTest.h"
#include "PaintProbe.h"
#include "files/Resources.h"
#include "XvfbSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include "BuildTreePath.h"

namespace {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
using namespace juce::gl;
using OrvexTest::OpenGLWindow;
using OrvexTest::PaintProbe;

// Checks named shader programs, rendering a component tree to an image, and painting from a frozen
// snapshot. The shader test drives one OndrelContext through two openings of the same window and
// follows its program and compile counts. The image tests build small trees with Panel, call
// RenderToImage with or without a window, and compare pixels. TwoToneGL paints two different
// halves, so an image that came out upside down would fail. GL calls are made inside window.Run,
// where the window's context is current.
class SmartComponentOpenGL : public OrvexTest::DisplayTest {
public:
    static void SetUpTestSuite()
    {
        // This static function hides the base's, and GoogleTest calls just the one it finds by
        // name, so the display setup has to be run from here.
        DisplayTest::SetUpTestSuite();
        Ondrel::Resources::GetInstance()->AddNewResourcesPath(OrvexTest::BuildTreePath(ORVEX_TEST_RESOURCES));
    }

protected:
    // Asks GL itself rather than the drawing context's own bookkeeping, so a skipped glUseProgram
    // shows up. 0 means no program is bound. Needs a current GL context.
    static GLint CurrentProgram()
    {
        GLint program = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        return program;
    }
};

// Captures standard output for its lifetime.
class StdoutCapture {
public:
    StdoutCapture() : mOld(std::cout.rdbuf(mText.rdbuf())) {}
    // Must run before mText is destroyed, or std::cout would keep writing into a dead buffer.
    ~StdoutCapture() { std::cout.rdbuf(mOld); }
    std::string Text() const { return mText.str(); }

private:
    // Declared before mOld because members are initialised in this order and mOld's initialiser
    // already uses mText's buffer.
    std::ostringstream mText;
    std::streambuf* mOld;
};

TEST_F(SmartComponentOpenGL, ShaderProgramsByName)
{
    OndrelContext context; // outlives the window, whose closing releases its programs
    OpenGLWindow window(64, 64);
    ASSERT_TRUE(window.Open());
    window.onClosing = [&context] { context.ReleaseShaderPrograms(); };

    ASSERT_TRUE(window.Run([&] {
        context.UseShader("common/Texture");
        EXPECT_NE(CurrentProgram(), 0);
        // Unbinds behind the context's back: the context still takes common/Texture as current, so
        // a program of 0 after the next call proves that it made no GL call.
        glUseProgram(0);
        context.UseShader("common/Texture"); // the same name: no glUseProgram at all
        EXPECT_EQ(CurrentProgram(), 0);

        context.UseShader("common/Default");
        EXPECT_EQ(CurrentProgram(), 0);
        // common/Default leaves no program bound, gets no entry and costs no compile, so both
        // counts stay at 1 from common/Texture.
        EXPECT_FALSE(context.HasShaderProgram("common/Default"));
        EXPECT_EQ(context.GetShaderProgramCount(), 1u);
        EXPECT_EQ(context.GetShaderCompileCount(), 1);

        {
            StdoutCapture output;
            context.UseShader("common/Missing");
            EXPECT_FALSE(output.Text().empty()); // the compile log, once
        }
        {
            // Going to common/Default first makes common/Missing a change of name again. The
            // silence therefore shows that the failure is remembered, not just that the name was
            // unchanged.
            StdoutCapture output;
            context.UseShader("common/Default");
            context.UseShader("common/Missing");
            EXPECT_TRUE(output.Text().empty());
        }
        // One compile for common/Texture and one failed attempt for common/Missing; the repeated
        // request added none.
        EXPECT_EQ(context.GetShaderCompileCount(), 2);
        context.UseShader("common/Texture");
        context.UseShader("common/Default");
    }));

    // Closing the OpenGL context releases the programs; the next use compiles anew.
    window.Close();
    EXPECT_EQ(context.GetShaderProgramCount(), 0u);
    ASSERT_TRUE(window.Open());
    ASSERT_TRUE(window.Run([&] {
        context.UseShader("common/Texture");
        EXPECT_NE(CurrentProgram(), 0);
        context.UseShader("common/Default");
    }));
    // 2 before closing plus 1 after reopening. The return to common/Texture at the end of the
    // first run therefore reused its program.
    EXPECT_EQ(context.GetShaderCompileCount(), 3);
}

// An OpenGL widget: red over its upper half, green over its lower half.
class TwoToneGL : public SmartComponent {
public:
    explicit TwoToneGL(const std::string& name) : SmartComponent(name) { mUsesOpenGL = true; }
    void RenderOpenGLWithinParentContext() override
    {
        const juce::Rectangle<int> clip = GetContext()->GetClipStack().back();
        // With an odd height the upper half gets the extra row: 41 rows give 20 below and 21
        // above, so the two halves still cover the clip without a gap.
        const int half = clip.getHeight() / 2;
        // OpenGL rows count from the bottom: the upper half is the second.
        glScissor(clip.getX(), clip.getY() + half, clip.getWidth(), clip.getHeight() - half);
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // glClear is bounded by the scissor box, not by the viewport, so the box has to be set
        // again before each clear.
        glScissor(clip.getX(), clip.getY(), clip.getWidth(), half);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ++frames;
    }
    int frames = 0;
};

std::unique_ptr<SmartComponent> Panel(const std::string& name, juce::Rectangle<int> bounds, juce::Colour fill)
{
    auto component = std::make_unique<SmartComponent>(name);
    component->setBounds(bounds);
    component->SetBackgroundColour(fill);
    return component;
}

// A white visible root with one blue child.
std::unique_ptr<SmartComponent> WhiteRootWithBlueChild(juce::Rectangle<int> root, juce::Rectangle<int> child)
{
    auto view = Panel("Root", root, juce::Colours::white);
    view->setVisible(true);
    auto blue = Panel("Child", child, juce::Colours::blue);
    // Takes a reference to the child, so it has to come before the move below, which hands over
    // ownership and leaves blue empty.
    view->addAndMakeVisible(*blue);
    view->AddSmartChild(std::move(blue));
    view->UpdateDrawableBounds();
    return view;
}

TEST_F(SmartComponentOpenGL, RenderToImageWithoutOpenGLEqualsTheSoftwarePaint)
{
    const auto root = WhiteRootWithBlueChild({0, 0, 80, 60}, {10, 10, 30, 20});
    const juce::Image rendered = root->RenderToImage();
    ASSERT_TRUE(rendered.isValid());
    const juce::Image software = root->createComponentSnapshot(root->getLocalBounds(), true, 1.0f);
    // Equal bounds are required first, so that the loops below read both images within their
    // limits.
    ASSERT_EQ(rendered.getBounds(), software.getBounds());
    for (int y = 0; y < software.getHeight(); ++y)
        for (int x = 0; x < software.getWidth(); ++x)
            ASSERT_EQ(rendered.getPixelAt(x, y), software.getPixelAt(x, y)) << x << "," << y;
    PaintProbe probe(80, 60, juce::Colours::transparentBlack, "software");
    probe.Paint([&](juce::Graphics& g) { g.drawImageAt(rendered, 0, 0); });
    probe.Save();
}

TEST_F(SmartComponentOpenGL, RenderToImagePutsOpenGLContentUprightAtItsPlace)
{
    OndrelContext context;
    OpenGLWindow window(160, 120);
    auto root = Panel("Root", {0, 0, 160, 120}, juce::Colours::white);
    window.addAndMakeVisible(*root);
    auto gl = std::make_unique<TwoToneGL>("Scope");
    gl->setBounds(20, 30, 60, 40);
    // gl is empty once it is moved into the root, but the test still needs the widget to pass on
    // the context and to read its frame count.
    TwoToneGL* scope = gl.get();
    root->addAndMakeVisible(*gl);
    root->AddSmartChild(std::move(gl));

    context.SetOpenGLContext(&window.Context());
    context.SetOwnerView(root.get());
    // The root gets the context before the widget inherits it from there; the widget's render pass
    // reads its clip rectangle through that context.
    root->SetContext(&context);
    scope->InheritContextFromParent();
    EXPECT_TRUE(context.NeedsOpenGL());
    ASSERT_TRUE(window.Open());

    juce::Image rendered;
    ASSERT_TRUE(window.Run([&] {
        // RenderToImage walks and paints components, which JUCE permits outside the message thread
        // only while this lock is held.
        const juce::MessageManagerLock lock;
        rendered = root->RenderToImage();
    }));
    window.Close();
    ASSERT_TRUE(rendered.isValid());
    EXPECT_GT(scope->frames, 0);
    // The widget covers rows 30 to 69, red down to row 49 and green from row 50. Rows 35 and 65
    // lie well inside the halves, and a vertical flip would swap their colours.
    EXPECT_EQ(rendered.getPixelAt(50, 35), juce::Colour(0xffff0000)); // upper half of the widget
    EXPECT_EQ(rendered.getPixelAt(50, 65), juce::Colour(0xff00ff00)); // lower half
    EXPECT_EQ(rendered.getPixelAt(5, 5), juce::Colours::white);       // the software paint around it
    EXPECT_EQ(rendered.getPixelAt(100, 100), juce::Colours::white);
    PaintProbe probe(160, 120, juce::Colours::transparentBlack, "opengl-child");
    probe.Paint([&](juce::Graphics& g) { g.drawImageAt(rendered, 0, 0); });
    probe.Save();
    // The window does not own the root, which is a local of this test, so the two are separated
    // before either is destroyed.
    window.removeChildComponent(root.get());
}

TEST_F(SmartComponentOpenGL, FrozenViewPaintsItsSnapshotStretched)
{
    const auto root = WhiteRootWithBlueChild({0, 0, 40, 40}, {0, 0, 20, 40});
    root->mFrozenToSnapshot = true;
    root->mSnapshotRequested = true;
    // Taking the snapshot uses up the request but leaves the view frozen, as the next two checks
    // show.
    root->UpdateSnapshots();
    EXPECT_TRUE(root->mFrozenToSnapshot);
    EXPECT_FALSE(root->mSnapshotRequested);
    ASSERT_EQ(root->GetSnapshotImage().getBounds(), juce::Rectangle<int>(0, 0, 40, 40));

    root->setSize(80, 40); // the layout moves the child to (0, 0, 40, 40); the snapshot does not know
    PaintProbe probe(80, 40, juce::Colours::transparentBlack, "frozen-stretched");
    probe.PaintComponent(*root);
    // The width doubles from 40 to 80, so column 30 shows snapshot column 15, inside the blue
    // columns 0 to 19, and column 60 shows column 30, which is white.
    EXPECT_EQ(probe.At(30, 20), juce::Colours::blue);  // the snapshot's blue half, stretched
    EXPECT_EQ(probe.At(60, 20), juce::Colours::white);
    probe.Save();

    // Thawed: the next paint is live again and drops the snapshot.
    root->mFrozenToSnapshot = false;
    PaintProbe live(80, 40, juce::Colours::transparentBlack, "thawed");
    live.PaintComponent(*root);
    EXPECT_FALSE(root->GetSnapshotImage().isValid());
}

} // namespace
