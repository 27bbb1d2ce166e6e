// Runs under Xvfb: the cached-texture base of panels and overlays (dirty areas,
// frame buffer size, hooks under and over the texture, premultiplied compositing,
// attach and detach) and the part-view adapter's attachment in its parent's pass.
#include "AllocationCounter.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "RootWindowTest.h"
#include "GLFrame.h"
#include "GuiTestSupport.h"
#include "PaintProbe.h"
#include "RenderPass.h"
#include "files/Resources.h"
#include "XvfbSupport.h"
#include "widgets/displays/OpenGLRenderedSmartComponent.h"
#include "widgets/windows/BaseViewOpenGLAdapter.h"

#include <gtest/gtest.h>

#include <array>
#include "BuildTreePath.h"

namespace {

using namespace Ondrel::JuceOndrelLib;
using namespace juce::gl;
using DeclarativeUI::OndrelContext;
using DeclarativeUI::SmartComponent;
using OrvexTest::OpenGLWindow;
namespace GLFrame = OrvexTest::GLFrame;

// Side of the root window in pixels. Panels of this size cover it entirely, smaller ones leave its
// black background showing.
constexpr int kRenderedSmartComponentSize = 64;

// A child that fills itself and counts its paints into a texture (those made on the render
// thread; the window's own software painting before the attachment does not count).
class CountingChild : public SmartComponent {
public:
    CountingChild(const std::string& name, juce::Colour fill) : SmartComponent(name), mFill(fill) {}
    void PaintContent(juce::Graphics& g) override
    {
        // A current context exists on this thread only while OpenGL is rendering, which tells a
        // paint into the texture from one by the software renderer.
        if (juce::OpenGLContext::getCurrentContext() != nullptr) {
            ++paints;
            lockedWhilePainting = juce::MessageManager::existsAndIsLockedByCurrentThread();
        }
        // Fills in both cases, so software snapshots of the child show its colour although they
        // are not counted.
        g.fillAll(mFill);
    }
    int paints = 0;
    bool lockedWhilePainting = false;

private:
    juce::Colour mFill;
};

using Matrix = std::array<GLfloat, 16>;

// Reads from the context current on the calling thread, so it belongs inside a render callback.
// OpenGL returns the 16 values column by column.
Matrix Projection()
{
    Matrix m{};
    glGetFloatv(GL_PROJECTION_MATRIX, m.data());
    return m;
}

bool IsIdentity(const Matrix& m)
{
    // In a flat 4 x 4 matrix the diagonal is at 0, 5, 10 and 15, the multiples of 5. The
    // comparison is exact, so a matrix that is off by rounding does not count as identity.
    for (int i = 0; i < 16; ++i)
        if (m[static_cast<std::size_t>(i)] != (i % 5 == 0 ? 1.0f : 0.0f))
            return false;
    return true;
}

// Red under the texture over the whole component, green over it on the right half.
class HookedPanel : public OpenGLRenderedSmartComponent {
public:
    using OpenGLRenderedSmartComponent::OpenGLRenderedSmartComponent;
    // The rectangle runs from -1 to 1, which fills the viewport only under identity matrices. The
    // flag records whether the projection was one when the hook ran.
    void RenderOpenGLBeforeTexture() override
    {
        beforeSawIdentity = IsIdentity(Projection());
        glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
        glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
    }
    void RenderOpenGLAfterTexture() override
    {
        afterSawIdentity = IsIdentity(Projection());
        glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
        // x from 0 to 1 is the right half in clip coordinates, so the texture stays visible on the
        // left.
        glRectf(0.0f, -1.0f, 1.0f, 1.0f);
    }
    bool beforeSawIdentity = false;
    bool afterSawIdentity = false;
};

// Its frame buffer cannot be made while failures are left.
class FailingPanel : public OpenGLRenderedSmartComponent {
public:
    using OpenGLRenderedSmartComponent::OpenGLRenderedSmartComponent;
    // Each failed attempt uses up one, so with 1 the first pass fails and the next one reaches the
    // real initialisation.
    int failuresLeft = 1;

protected:
    bool InitialiseFrameBuffer(juce::OpenGLFrameBuffer& frameBuffer, juce::OpenGLContext& context, int width,
                               int height) override
    {
        if (failuresLeft > 0) {
            --failuresLeft;
            return false;
        }
        return OpenGLRenderedSmartComponent::InitialiseFrameBuffer(frameBuffer, context, width, height);
    }
};

// Builds a small component tree under mRoot and compares rendered frames with expected pixels and
// paint counts. A test adds a panel and its children, calls Attach to create the cached textures
// on the OpenGL side, and then calls Frame for each pass it wants. Changes made between two frames
// show in the next one as repaints or as a texture left alone.
class OpenGLRenderedBase : public OrvexTest::RootWindowTest<kRenderedSmartComponentSize, false> {
public:
    static void SetUpTestSuite()
    {
        DisplayTest::SetUpTestSuite();
        // The product's "common/Texture" program, not the tests' program of that name.
        Ondrel::Resources::GetInstance()->AddNewResourcesPath(OrvexTest::BuildTreePath(ORVEX_LIBRARY_RESOURCES));
    }

protected:
    void SetUp() override
    {
        Ondrel::Resources::GetInstance()->SetResourcesFolder(OrvexTest::BuildTreePath(ORVEX_LIBRARY_RESOURCES));
        // Pixels that no panel covers must read as opaque black, which several tests use to show
        // that nothing was drawn.
        mRoot.SetBackgroundColour(juce::Colours::black);
        RootWindowTest::SetUp();
    }

    // The panel at bounds in the root, with the children given, attached to OpenGL.
    template <class Panel = OpenGLRenderedSmartComponent>
    Panel& AddPanel(juce::Rectangle<int> bounds)
    {
        auto panel = std::make_unique<Panel>("Panel");
        panel->setBounds(bounds);
        // The reference is taken before the pointer is moved into the root, which then owns the
        // panel. addAndMakeVisible needs the object too, so it also comes before the move.
        Panel& result = *panel;
        mRoot.addAndMakeVisible(*panel);
        mRoot.AddSmartChild(std::move(panel));
        // Comes after the panel has its parent, since the context is taken from there.
        result.InheritContextFromParent();
        return result;
    }
    CountingChild& AddChild(SmartComponent& parent, juce::Rectangle<int> bounds, juce::Colour fill)
    {
        // The number is the parent's child count before the addition, giving Child0, Child1 and so
        // on.
        auto child = std::make_unique<CountingChild>("Child" + std::to_string(parent.getNumChildComponents()), fill);
        child->setBounds(bounds);
        CountingChild& result = *child;
        parent.addAndMakeVisible(*child);
        parent.AddSmartChild(std::move(child));
        result.InheritContextFromParent();
        return result;
    }
    // Runs the attachment through the window, where the context is current. A fatal failure here
    // ends this helper only, not the test that called it.
    void Attach()
    {
        ASSERT_TRUE(mWindow.Run([this] { mRoot.OnOpenGLAttached(); }));
    }
    static juce::Colour Opaque(juce::uint32 argb) { return juce::Colour(argb); }
};

TEST_F(OpenGLRenderedBase, FirstPassPaintsEverythingOnceAndAnUnchangedPassOnlyDrawsTheTexture)
{
    auto& panel = AddPanel({8, 8, 48, 40});
    auto& left = AddChild(panel, {0, 0, 24, 40}, Opaque(0xFFFF0000));
    auto& right = AddChild(panel, {24, 0, 24, 40}, Opaque(0xFF0000FF));
    EXPECT_TRUE(panel.UsesOpenGL());
    EXPECT_FALSE(panel.AnyChildUsesOpenGL());
    mContext.SetNeedsOpenGL(false);
    // The flag is cleared first so that the update alone decides it: the panel uses OpenGL itself,
    // yet with plain children it leaves the context's need at false.
    panel.UpdateContextOpenGLUsage();
    EXPECT_FALSE(mContext.NeedsOpenGL());
    EXPECT_EQ(panel.GetCachedTexture(), nullptr);

    Attach();
    ASSERT_NE(panel.GetCachedTexture(), nullptr);
    // Attaching creates the cached image and registers it with JUCE. The frame buffer is made
    // later, in the first pass that paints.
    EXPECT_EQ(panel.GetCachedTexture()->GetFrameBuffer(), nullptr);
    EXPECT_EQ(panel.getCachedComponentImage(), panel.GetCachedTexture());

    const juce::Image first = Frame();
    GLFrame::Save(first, "cached-texture-first-pass.png");
    ASSERT_NE(panel.GetCachedTexture()->GetFrameBuffer(), nullptr);
    // At pixel scale 1 the buffer has the panel's own size, not the window's.
    EXPECT_EQ(panel.GetCachedTexture()->GetFrameBuffer()->getWidth(), 48);
    EXPECT_EQ(panel.GetCachedTexture()->GetFrameBuffer()->getHeight(), 40);
    EXPECT_EQ(left.paints, 1);
    EXPECT_EQ(right.paints, 1);
    EXPECT_TRUE(left.lockedWhilePainting);
    EXPECT_TRUE(panel.GetCachedTexture()->GetDirtyRegion().isEmpty());
    // The panel starts at (8, 8), so window pixel (10, 20) is (2, 12) in the left child and (50,
    // 20) is (42, 12), in the right one. (4, 4) is outside the panel.
    EXPECT_EQ(first.getPixelAt(10, 20), Opaque(0xFFFF0000));
    EXPECT_EQ(first.getPixelAt(50, 20), Opaque(0xFF0000FF));
    EXPECT_EQ(first.getPixelAt(50, 46), Opaque(0xFF0000FF)) << "the texture is upright";
    EXPECT_EQ(first.getPixelAt(4, 4), Opaque(0xFF000000));

    // Nothing invalidated: no painting, no allocation, the same picture.
    long allocations = -1;
    juce::Image second;
    ASSERT_TRUE(mWindow.Run([&] {
        // With the lock held this pass would be allowed to paint, so unchanged paint counts mean
        // that nothing was dirty, not that painting was refused.
        const juce::MessageManagerLock lock;
        // Only the pass itself is counted. The read-back stays outside because it produces a new
        // image.
        allocations = CountThreadAllocationsDuring([&] { OrvexTest::RenderView(mContext, mRoot, kRenderedSmartComponentSize, false); });
        second = GLFrame::Read(kRenderedSmartComponentSize);
    }));
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(left.paints, 1);
    EXPECT_EQ(right.paints, 1);
    EXPECT_EQ(second.getPixelAt(10, 20), Opaque(0xFFFF0000));
    EXPECT_EQ(second.getPixelAt(50, 20), Opaque(0xFF0000FF));
}

TEST_F(OpenGLRenderedBase, OnlyChildrenMeetingTheDirtyAreasArePainted)
{
    auto& panel = AddPanel({0, 0, 60, 60});
    auto& a = AddChild(panel, {0, 0, 20, 60}, Opaque(0xFFFF0000));
    auto& b = AddChild(panel, {20, 0, 20, 60}, Opaque(0xFF00FF00));
    auto& c = AddChild(panel, {40, 0, 20, 60}, Opaque(0xFF0000FF));
    Attach();
    Frame();
    ASSERT_EQ(a.paints + b.paints + c.paints, 3);

    // Two overlapping areas over a and b; c stays as it was even where the clear would reach it.
    {
        const juce::MessageManagerLock lock;
        panel.GetCachedTexture()->invalidate({2, 2, 10, 10});
        // This area spans x 8 to 24, so it reaches 4 pixels into b, which starts at 20, and
        // overlaps the first area in x and y from 8 to 12. c starts at 40.
        panel.GetCachedTexture()->invalidate({8, 8, 16, 10});
        EXPECT_TRUE(panel.GetCachedTexture()->GetDirtyRegion().containsRectangle({2, 2, 10, 10}));
        EXPECT_TRUE(panel.GetCachedTexture()->GetDirtyRegion().containsRectangle({8, 8, 16, 10}));
    }
    const juce::Image image = Frame();
    GLFrame::Save(image, "cached-texture-dirty-areas.png");
    // a meets both areas but is painted once for the pass, going from 1 to 2.
    EXPECT_EQ(a.paints, 2);
    EXPECT_EQ(b.paints, 2);
    EXPECT_EQ(c.paints, 1);
    // The first two points lie in the repainted areas. The other two, in b below them and in c,
    // must keep what the first pass drew.
    for (const auto& [x, y, colour] : {std::tuple{5, 5, 0xFFFF0000u}, std::tuple{22, 15, 0xFF00FF00u},
                                       std::tuple{30, 40, 0xFF00FF00u}, std::tuple{50, 30, 0xFF0000FFu}})
        EXPECT_EQ(image.getPixelAt(x, y), Opaque(colour)) << x << "," << y;

    // A pass without the message thread's lock shows the texture and keeps what is dirty.
    {
        const juce::MessageManagerLock lock;
        // Inside c alone, so c's count shows whether a pass handled it.
        panel.GetCachedTexture()->invalidate({45, 0, 5, 5});
    }
    const juce::Image unlocked = Frame(false);
    EXPECT_EQ(c.paints, 1);
    EXPECT_FALSE(panel.GetCachedTexture()->GetDirtyRegion().isEmpty());
    EXPECT_EQ(unlocked.getPixelAt(50, 30), Opaque(0xFF0000FF));
    Frame();
    // The area left over from the unlocked pass is painted now, once.
    EXPECT_EQ(c.paints, 2);
    EXPECT_TRUE(panel.GetCachedTexture()->GetDirtyRegion().isEmpty());
}

TEST_F(OpenGLRenderedBase, EmptyComponentHasNothingToInvalidateOrDraw)
{
    // A width of 0 makes the panel empty despite its height of 30 and despite a child with a real
    // size.
    auto& panel = AddPanel({0, 0, 0, 30});
    auto& child = AddChild(panel, {0, 0, 10, 10}, Opaque(0xFFFF0000));
    Attach();
    ASSERT_NE(panel.GetCachedTexture(), nullptr);
    // The call reports success even though there is no area to mark.
    EXPECT_TRUE(panel.GetCachedTexture()->invalidateAll());
    EXPECT_TRUE(panel.GetCachedTexture()->GetDirtyRegion().isEmpty());
    const juce::Image image = Frame();
    EXPECT_EQ(child.paints, 0);
    // A pass over an empty panel stops before making a frame buffer, so none of zero width is
    // requested.
    EXPECT_EQ(panel.GetCachedTexture()->GetFrameBuffer(), nullptr);
    EXPECT_EQ(image.getPixelAt(5, 5), Opaque(0xFF000000));
}

TEST_F(OpenGLRenderedBase, ScaleChangeAndLayoutRepaintEverything)
{
    auto& panel = AddPanel({0, 0, 40, 30});
    auto& child = AddChild(panel, {0, 0, 10, 10}, Opaque(0xFFFF0000));
    Attach();
    Frame();
    ASSERT_EQ(child.paints, 1);
    mContext.SetPixelScale(2.0f);
    Frame();
    // 40 x 30 at scale 2 needs 80 x 60 pixels. A resized buffer holds no usable picture, so the
    // child is painted again, and once more when the scale returns to 1.
    EXPECT_EQ(panel.GetCachedTexture()->GetFrameBuffer()->getWidth(), 80);
    EXPECT_EQ(panel.GetCachedTexture()->GetFrameBuffer()->getHeight(), 60);
    EXPECT_EQ(child.paints, 2);
    mContext.SetPixelScale(1.0f);
    Frame();
    EXPECT_EQ(child.paints, 3);
    {
        const juce::MessageManagerLock lock;
        // The size stays the same here. The layout alone marks the whole panel dirty, since
        // children may have moved within it.
        panel.LayoutChildren();
        EXPECT_TRUE(panel.GetCachedTexture()->GetDirtyRegion().containsRectangle(panel.getLocalBounds()));
    }
    Frame();
    EXPECT_EQ(child.paints, 4);
}

TEST_F(OpenGLRenderedBase, HooksDrawUnderAndOverTheTextureWithAnIdentityProjection)
{
    auto& panel = AddPanel<HookedPanel>({0, 0, kRenderedSmartComponentSize, kRenderedSmartComponentSize});
    AddChild(panel, {0, 0, kRenderedSmartComponentSize, kRenderedSmartComponentSize / 2}, juce::Colour(0x800000FF));
    Attach();
    const juce::Image image = Frame();
    GLFrame::Save(image, "cached-texture-hooks.png");
    EXPECT_TRUE(panel.beforeSawIdentity);
    EXPECT_TRUE(panel.afterSawIdentity);
    // Top left: the half-transparent blue over the red; bottom left: the red alone; right: the green.
    const juce::Colour topLeft = image.getPixelAt(10, 10);
    // Alpha 0x80 is 128 of 255: the red below keeps 255 x 127/255 = 127 and the blue adds 128. The
    // tolerance of 2 allows for rounding in the two blending steps.
    EXPECT_NEAR(topLeft.getRed(), 127, 2);
    EXPECT_NEAR(topLeft.getBlue(), 128, 2);
    EXPECT_EQ(image.getPixelAt(10, 50), Opaque(0xFFFF0000));
    EXPECT_EQ(image.getPixelAt(50, 10), Opaque(0xFF00FF00));
    EXPECT_EQ(image.getPixelAt(50, 50), Opaque(0xFF00FF00));

    // The projection in force before the pass is the one after it.
    Matrix before{}, after{};
    ASSERT_TRUE(mWindow.Run([&] {
        const juce::MessageManagerLock lock;
        GLFrame::Begin(kRenderedSmartComponentSize);
        glMatrixMode(GL_PROJECTION);
        // A lopsided projection, scaling x by 2/3 and y by 2/5, cannot be mistaken for the
        // identity the hooks see, so equality afterwards shows that the pass put this very matrix
        // back.
        glOrtho(0.0, 3.0, 0.0, 5.0, -1.0, 1.0);
        before = Projection();
        panel.RenderOpenGLWithinParentContext();
        after = Projection();
        glLoadIdentity();
    }));
    EXPECT_EQ(before, after);
    // The hooks ran again in this pass and set both flags anew, this time with a different
    // projection in force outside.
    EXPECT_TRUE(panel.beforeSawIdentity);
    EXPECT_TRUE(panel.afterSawIdentity);
}

TEST_F(OpenGLRenderedBase, TextureIsCompositedAsPremultipliedColours)
{
    auto& panel = AddPanel({0, 0, kRenderedSmartComponentSize, kRenderedSmartComponentSize});
    AddChild(panel, {0, 0, kRenderedSmartComponentSize, kRenderedSmartComponentSize}, juce::Colour(0x80FF0000));
    Attach();
    const juce::Image image = Frame();
    GLFrame::Save(image, "cached-texture-premultiplied.png");
    const juce::Colour pixel = image.getPixelAt(30, 30);
    // JUCE paints colours already multiplied by alpha, so the texture holds red 128. Over black it
    // must be added as it is. Multiplying by alpha a second time would give 128 x 128/255, about
    // 64.
    EXPECT_NEAR(pixel.getRed(), 128, 2) << "half-intensity red, not a quarter";
    EXPECT_EQ(pixel.getGreen(), 0);
    EXPECT_EQ(pixel.getBlue(), 0);
}

TEST_F(OpenGLRenderedBase, FailedFrameBufferDrawsNothingAndIsTriedAgain)
{
    auto& panel = AddPanel<FailingPanel>({0, 0, kRenderedSmartComponentSize, kRenderedSmartComponentSize});
    auto& child = AddChild(panel, {0, 0, kRenderedSmartComponentSize, kRenderedSmartComponentSize}, Opaque(0xFF00FF00));
    Attach();
    // The recorder starts after the attachment and covers the failing pass. Any line it catches is
    // reported as a test failure, so a buffer that cannot be made has to be passed over quietly.
    const GuiLogRecorder log;
    const juce::Image failed = Frame();
    for (const std::string& line : log.Lines())
        ADD_FAILURE() << "logged: " << line;
    EXPECT_EQ(child.paints, 0);
    EXPECT_EQ(failed.getPixelAt(30, 30), Opaque(0xFF000000));
    const juce::Image next = Frame();
    EXPECT_EQ(panel.failuresLeft, 0);
    // The failed pass kept the panel dirty, so the retry paints the child without a new
    // invalidation.
    EXPECT_EQ(child.paints, 1);
    EXPECT_EQ(next.getPixelAt(30, 30), Opaque(0xFF00FF00));
}

TEST_F(OpenGLRenderedBase, AttachedComponentIsNotPaintedBySoftwareAndDetachingGivesItBack)
{
    auto& panel = AddPanel({8, 8, 40, 40});
    AddChild(panel, {0, 0, 20, 40}, Opaque(0xFFFF0000));
    AddChild(panel, {20, 0, 20, 40}, Opaque(0xFF0000FF));
    // The same children under a plain SmartComponent, as JUCE paints it.
    SmartComponent plain("Plain");
    plain.setBounds(0, 0, 40, 40);
    AddChild(plain, {0, 0, 20, 40}, Opaque(0xFFFF0000));
    AddChild(plain, {20, 0, 20, 40}, Opaque(0xFF0000FF));
    // Taken by the software renderer from a component that is never attached, as the picture the
    // detached panel must match.
    const juce::Image reference = plain.createComponentSnapshot(plain.getLocalBounds(), true, 1.0f);

    Attach();
    Frame();
    juce::Image attached;
    {
        const juce::MessageManagerLock lock;
        attached = mRoot.createComponentSnapshot(mRoot.getLocalBounds(), true, 1.0f);
    }
    // Window pixel (20, 20) is (12, 12) in the panel, inside the red child. Black there means the
    // software pass got nothing from the panel and shows the root's background.
    EXPECT_EQ(attached.getPixelAt(20, 20), Opaque(0xFF000000)) << "the cached image paints nothing";

    // Detaching goes through the window as attaching does, so the texture is released while its
    // context is current.
    ASSERT_TRUE(mWindow.Run([this] { mRoot.OnOpenGLDetached(); }));
    EXPECT_EQ(panel.GetCachedTexture(), nullptr);
    EXPECT_EQ(panel.getCachedComponentImage(), nullptr);
    const juce::Image detached = panel.createComponentSnapshot(panel.getLocalBounds(), true, 1.0f);
    GLFrame::Save(detached, "cached-texture-detached-software.png");
    // Every third pixel in both directions, 14 x 14 samples. Columns 18 and 21 fall on either side
    // of the border between the children at 20. Both images start at the component's own corner,
    // so no offset is needed.
    for (int y = 0; y < 40; y += 3)
        for (int x = 0; x < 40; x += 3)
            ASSERT_EQ(detached.getPixelAt(x, y), reference.getPixelAt(x, y)) << x << "," << y;
}

TEST_F(OpenGLRenderedBase, NeverAttachedComponentMakesNoOpenGLObject)
{
    OpenGLRenderedSmartComponent panel("Alone");
    panel.setBounds(0, 0, 30, 30);
    panel.RenderOpenGLWithinParentContext(); // no context on this thread, no texture
    // A repaint must cope with there being no cached texture to invalidate.
    panel.repaint();
    EXPECT_EQ(panel.GetCachedTexture(), nullptr);
    EXPECT_EQ(panel.getCachedComponentImage(), nullptr);
}

TEST_F(OpenGLRenderedBase, BackgroundColourShowsThroughTheTexture)
{
    auto& panel = AddPanel({0, 0, kRenderedSmartComponentSize, kRenderedSmartComponentSize});
    // The panel has no children, so the red in the frame can only come from its own background,
    // painted into the texture.
    panel.SetBackgroundColour(Opaque(0xFFFF0000));
    Attach();
    const juce::Image image = Frame();
    EXPECT_EQ(image.getPixelAt(32, 32), Opaque(0xFFFF0000));
}

TEST_F(OpenGLRenderedBase, FrozenPanelShowsItsSnapshotThroughTheTexture)
{
    // A window being resized by its corner is frozen to a snapshot: it must not vanish.
    auto& panel = AddPanel({0, 0, 32, 32});
    CountingChild& child = AddChild(panel, {0, 0, 32, 32}, Opaque(0xFFFF0000));
    Attach();
    EXPECT_EQ(Frame().getPixelAt(16, 16), Opaque(0xFFFF0000));
    juce::Image snapshot(juce::Image::ARGB, 32, 32, true);
    snapshot.clear(snapshot.getBounds(), Opaque(0xFF00FF00));
    panel.SetSnapshotImage(snapshot);
    panel.mFrozenToSnapshot = true;
    {
        const juce::MessageManagerLock lock;
        // Setting the snapshot and the flag is not relied on to dirty the texture. The repaint
        // does that, as a pass with nothing dirty would go on showing the red picture.
        panel.repaint();
    }
    // Taken after the first frame, so that only paints made while frozen would change it.
    const int paintsBefore = child.paints;
    const juce::Image frozen = Frame();
    EXPECT_EQ(frozen.getPixelAt(16, 16), Opaque(0xFF00FF00));
    EXPECT_EQ(child.paints, paintsBefore) << "the children are in the snapshot";
    // Only saves the frozen frame as a picture to look at. The checks are the two expectations
    // above.
    OrvexTest::PaintProbe probe(kRenderedSmartComponentSize, kRenderedSmartComponentSize, juce::Colours::black, "frozen-panel");
    probe.Paint([&](juce::Graphics& g) { g.drawImageAt(frozen, 0, 0); });
    probe.Save();
    panel.mFrozenToSnapshot = false;
    ASSERT_TRUE(mWindow.Run([this] { mRoot.OnOpenGLDetached(); }));
}

// A smart child of a part's view: when it hears of OpenGL and when it is rendered.
class AttachProbe : public SmartComponent {
public:
    // The journal is held by reference, so all entries land in the test's own vector in the order
    // of the calls.
    AttachProbe(const std::string& name, std::vector<std::string>& journal) : SmartComponent(name), mJournal(journal)
    {
        // The probe draws nothing, so it declares its use of OpenGL by hand. As the view's only
        // child, it is what makes the adapter one that uses OpenGL.
        mUsesOpenGL = true;
    }
    void OnOpenGLAttached() override { mJournal.push_back("attached"); }
    void RenderOpenGLWithinParentContext() override { mJournal.push_back("rendered"); }

private:
    std::vector<std::string>& mJournal;
};

TEST_F(OpenGLRenderedBase, PartViewBuiltAfterTheContextAttachesInItsParentsFirstPass)
{
    Attach(); // the context runs before the part's view exists
    std::vector<std::string> journal;
    auto view = std::make_unique<BaseViewOpenGLAdapter>("Slot 1 View Comp");
    view->setBounds(0, 0, 32, 32);
    auto probe = std::make_unique<AttachProbe>("Probe", journal);
    probe->setBounds(0, 0, 16, 16);
    view->addAndMakeVisible(*probe);
    view->AddSmartChild(std::move(probe));
    // Taken before the move below, which hands the view to the root.
    BaseViewOpenGLAdapter& adapter = *view;
    mRoot.addAndMakeVisible(*view);
    mRoot.AddSmartChild(std::move(view));
    // The context is passed down from the top: the adapter takes it from the root first, and then
    // its children take it from the adapter. In the reverse order the children would find a parent
    // that has no context yet.
    adapter.InheritContextFromParent();
    for (juce::Component* child : adapter.getChildren())
        dynamic_cast<SmartComponent&>(*child).InheritContextFromParent();
    EXPECT_TRUE(adapter.UsesOpenGL());
    // Attach ran before this view was in the tree, so it has missed the notification and must
    // catch up during a pass.
    EXPECT_FALSE(adapter.IsOpenGLAttached());

    Frame();
    EXPECT_TRUE(adapter.IsOpenGLAttached());
    // The child hears of the attachment before it is rendered, within the same pass, so it can
    // prepare what its rendering needs.
    EXPECT_EQ(journal, (std::vector<std::string>{"attached", "rendered"}));
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"attached", "rendered", "rendered"}));
    // Detached (moved to another context), it attaches again at the next pass, once.
    ASSERT_TRUE(mWindow.Run([&] { adapter.OnOpenGLDetached(); }));
    EXPECT_FALSE(adapter.IsOpenGLAttached());
    journal.clear();
    Frame();
    Frame();
    // Two frames give one attachment and two renderings: the second frame finds the adapter
    // attached and does not notify the child again.
    EXPECT_EQ(journal, (std::vector<std::string>{"attached", "rendered", "rendered"}));
}

} // namespace
