// Runs under Xvfb: the GUI's view on a desktop window, its frames drawn through
// OpenGL, read back from the X server as the user sees them. JUCE's painting of
// the view lies under the OpenGL widgets; cached-texture panels and overlays lie
// over what comes before them in the tree.
#include "DeclarativeUI/views/BaseView.h"
#include "DeclarativeUI/component/ComponentTexture.h"
#include "DeclarativeUI/views/ViewComp.h"
#include "DisplayTest.h"
#include "PaintProbe.h"
#include "files/Resources.h"
#include "XvfbSupport.h"
#include "widgets/displays/OpenGLRenderedSmartComponent.h"
#include "widgets/windows/ATopLevelComponent.h"
#include "window/XWindowGrab.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include "BuildTreePath.h"

namespace {

using namespace Ondrel::JuceOndrelLib;
using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
using namespace juce::gl;
using OrvexTest::NearColour;
using OrvexTest::PumpMessagesUntil;

constexpr juce::uint32 kPanel = 0xFF2050C0;
constexpr juce::uint32 kOverlay = 0xFFC02020;
constexpr juce::uint32 kLabel = 0xFFFFFF00;
constexpr juce::uint32 kWidget = 0xFF00FF00;

// An OpenGL widget that fills its area green in the parent's pass, in its own units as the
// displays draw: glOrtho on the matrix the pass made current.
class GreenOpenGLWidget : public SmartComponent {
public:
    explicit GreenOpenGLWidget(const std::string& name) : SmartComponent(name) { mUsesOpenGL = true; }
    void RenderOpenGLWithinParentContext() override
    {
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        if (mode != GL_PROJECTION)
            ++renderedWithoutProjection;
        glOrtho(0.0, getWidth(), 0.0, getHeight(), -1.0, 1.0);
        glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
        glRectf(0.0f, 0.0f, static_cast<float>(getWidth()), static_cast<float>(getHeight()));
        ++renders;
    }
    std::atomic<int> renders{0};
    std::atomic<int> renderedWithoutProjection{0};
};

template <class Child>
Child& Add(SmartComponent& parent, std::unique_ptr<Child> child, juce::Rectangle<int> bounds)
{
    Child& result = *child;
    child->setBounds(bounds);
    parent.addAndMakeVisible(*child);
    parent.AddSmartChild(std::move(child));
    result.InheritContextFromParent();
    return result;
}

SmartComponent& AddFilled(SmartComponent& parent, const std::string& name, juce::Rectangle<int> bounds,
                          juce::uint32 colour)
{
    SmartComponent& child = Add(parent, std::make_unique<SmartComponent>(name), bounds);
    child.SetBackgroundColour(juce::Colour(colour));
    return child;
}

// The view in its base view on a desktop window: a JUCE-painted panel holding an OpenGL
// widget, and after it a cached-texture overlay with a painted label, over part of both.
class ViewLayering : public OrvexTest::DisplayTest {
public:
    static void SetUpTestSuite()
    {
        DisplayTest::SetUpTestSuite();
        Ondrel::Resources::GetInstance()->AddNewResourcesPath(OrvexTest::BuildTreePath(ORVEX_LIBRARY_RESOURCES));
    }

protected:
    ViewLayering()
        : view(std::make_unique<ViewComp>("View Component")), base(std::make_unique<BaseView>(nullptr, view.get(), true))
    {
        Ondrel::Resources::GetInstance()->SetResourcesFolder(OrvexTest::BuildTreePath(ORVEX_LIBRARY_RESOURCES));
        view->setSize(320, 200);
        panel = &AddFilled(*view, "panel", {20, 20, 200, 120}, kPanel);
        widget = &Add(*panel, std::make_unique<GreenOpenGLWidget>("widget"), {20, 20, 100, 60});
        overlay = &Add(*view, std::make_unique<OpenGLRenderedSmartComponent>("overlay"), {120, 60, 80, 60});
        overlay->SetBackgroundColour(juce::Colour(kOverlay));
        AddFilled(*overlay, "label", {10, 10, 20, 20}, kLabel);
        host.setOpaque(true);
        host.setSize(320, 200);
        host.addAndMakeVisible(*base);
        view->SetBaseView(base.get());
        view->SetSize(320, 200);
        host.addToDesktop(0);
        host.setVisible(true);
        PumpMessagesUntil([this] { return host.isShowing(); }, 5000);
    }
    ~ViewLayering() override
    {
        view->DestroyOpenGLContext();
        view.reset();
        base.reset();
    }

    // Asks for frames until one more than now was drawn, then lets JUCE swap it to the window.
    bool DrawFrame()
    {
        const int target = view->GetFramesDrawn() + 1;
        const bool drawn = PumpMessagesUntil(
            [&] {
                view->repaint({0, 0, 1, 1});
                return view->GetFramesDrawn() >= target + 1;
            },
            10000);
        PumpMessagesUntil([] { return false; }, 150);
        return drawn;
    }
    juce::Image Screen(const std::string& label)
    {
        const juce::Image image = OrvexTest::GrabWindow(host);
        OrvexTest::PaintProbe probe(image.getWidth(), image.getHeight(), juce::Colours::black, label);
        probe.Paint([&](juce::Graphics& g) { g.drawImageAt(image, 0, 0); });
        probe.Save(label);
        return image;
    }

    juce::Component host;
    std::unique_ptr<ViewComp> view;
    std::unique_ptr<BaseView> base;
    SmartComponent* panel = nullptr;
    GreenOpenGLWidget* widget = nullptr;
    OpenGLRenderedSmartComponent* overlay = nullptr;
};

TEST_F(ViewLayering, OpenGLWidgetsShowBetweenThePaintedPanelAndTheOverlays)
{
    view->InheritContextFromParent();
    if (view->GetOpenGLContext() == nullptr)
        GTEST_SKIP() << "no OpenGL context on this display";
    // Several frames: what a widget's glOrtho does to the matrix must not pile up from one to the next.
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_TRUE(DrawFrame());
    EXPECT_GT(widget->renders.load(), 2);
    EXPECT_EQ(widget->renderedWithoutProjection.load(), 0) << "the projection is current in the widget's pass";
    ASSERT_NE(overlay->GetCachedTexture(), nullptr) << "the overlay is drawn through its texture";

    const juce::Image screen = Screen("layers");
    ASSERT_TRUE(screen.isValid());
    struct Probe {
        int x, y;
        juce::uint32 colour;
        const char* what;
    };
    for (const Probe& p : {Probe{30, 30, kPanel, "the panel, painted by JUCE"},
                           Probe{60, 60, kWidget, "the OpenGL widget over its panel"},
                           Probe{125, 65, kOverlay, "the overlay over the OpenGL widget"},
                           Probe{140, 80, kLabel, "the overlay's painted label"},
                           Probe{190, 110, kOverlay, "the overlay over the panel"},
                           Probe{60, 130, kPanel, "the panel under the widget's row"}})
        EXPECT_TRUE(NearColour(screen.getPixelAt(p.x, p.y), juce::Colour(p.colour), 2))
            << p.what << " at " << p.x << "," << p.y << ": " << screen.getPixelAt(p.x, p.y).toDisplayString(true);
    // The view's own fill, EE2A2A2A, as JUCE composited it over the black frame.
    EXPECT_TRUE(NearColour(screen.getPixelAt(300, 180), juce::Colour(0xFF2A2A2A), 4))
        << screen.getPixelAt(300, 180).toDisplayString(true);

    // A snapshot of the base view (message thread, no OpenGL) still shows the painted view; the
    // overlay attached to OpenGL draws nothing in software.
    const juce::Image snapshot = base->createComponentSnapshot(base->getLocalBounds(), true, 1.0f);
    EXPECT_EQ(snapshot.getPixelAt(30, 30), juce::Colour(kPanel));
    EXPECT_EQ(snapshot.getPixelAt(190, 110), juce::Colour(kPanel));
}

// A picture of the window made without the render pass (a blur background, a drag image, a
// test's PNG) shows the textured overlay as JUCE paints it, over the panel and under nothing.
TEST_F(ViewLayering, ASoftwareSnapshotPaintsTheTexturedOverlayItself)
{
    view->InheritContextFromParent();
    if (view->GetOpenGLContext() == nullptr)
        GTEST_SKIP() << "no OpenGL context on this display";
    ASSERT_TRUE(DrawFrame());
    ASSERT_NE(overlay->GetCachedTexture(), nullptr);
    juce::Image snapshot;
    {
        const ComponentTexture::SoftwareSnapshotScope software;
        snapshot = base->createComponentSnapshot(base->getLocalBounds(), true, 1.0f);
    }
    EXPECT_EQ(snapshot.getPixelAt(30, 30), juce::Colour(kPanel));
    EXPECT_EQ(snapshot.getPixelAt(190, 110), juce::Colour(kOverlay));
    EXPECT_EQ(snapshot.getPixelAt(140, 80), juce::Colour(kLabel));
    EXPECT_FALSE(ComponentTexture::SoftwareSnapshotScope::IsActive()) << "the scope ends with its block";
    // Outside the scope the overlay is left to the render pass again.
    EXPECT_EQ(base->createComponentSnapshot(base->getLocalBounds(), true, 1.0f).getPixelAt(190, 110),
              juce::Colour(kPanel));
}

TEST_F(ViewLayering, RepaintsReachTheViewsTextureAndItsDirtyAreasOnly)
{
    view->InheritContextFromParent();
    if (view->GetOpenGLContext() == nullptr)
        GTEST_SKIP() << "no OpenGL context on this display";
    ASSERT_TRUE(DrawFrame());
    ComponentTexture* texture = view->GetTexture();
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->GetFrameBuffer(), nullptr);
    EXPECT_EQ(texture->GetFrameBuffer()->getWidth(), 320);
    EXPECT_EQ(texture->GetFrameBuffer()->getHeight(), 200);

    // A repaint of the panel marks its area of the view's texture, and the next frame shows it.
    panel->SetBackgroundColour(juce::Colour(0xFF808000));
    panel->repaint();
    EXPECT_TRUE(texture->GetDirtyRegion().containsRectangle({20, 20, 200, 120}));
    EXPECT_FALSE(texture->GetDirtyRegion().containsRectangle({0, 0, 320, 200}));
    ASSERT_TRUE(DrawFrame());
    const juce::Image screen = Screen("repainted");
    EXPECT_TRUE(NearColour(screen.getPixelAt(30, 30), juce::Colour(0xFF808000), 2))
        << screen.getPixelAt(30, 30).toDisplayString(true);
    EXPECT_TRUE(NearColour(screen.getPixelAt(60, 60), juce::Colour(kWidget), 2));
    EXPECT_TRUE(NearColour(screen.getPixelAt(190, 110), juce::Colour(kOverlay), 2));
    // The frames asked for only by the test's one-pixel repaints leave nothing dirty behind.
    EXPECT_TRUE(PumpMessagesUntil([&] { return texture->GetDirtyRegion().isEmpty(); }, 2000));

    // Drawing switched off: the painting of the view still shows, the OpenGL widget is not drawn.
    view->mRenderingEnabled = false;
    PumpMessagesUntil([] { return false; }, 100); // a frame already past the switch may still finish
    const int renders = widget->renders.load();
    PumpMessagesUntil(
        [&] {
            view->repaint();
            return false;
        },
        300);
    EXPECT_EQ(widget->renders.load(), renders);
    view->mRenderingEnabled = true;
}

TEST_F(ViewLayering, AnOpenPopupDarkensThePaintedViewAndTheOpenGLWidgetsOnce)
{
    auto& popup = Add(*view,
                      std::make_unique<ATopLevelComponent>(
                          "popup", ATopLevelComponent::kDarkeningParent | ATopLevelComponent::kCenterOnOpening),
                      {0, 0, 40, 30});
    popup.SetBackgroundColour(juce::Colours::white);
    popup.UpdateAfterChildrenLoading();
    view->InheritContextFromParent();
    if (view->GetOpenGLContext() == nullptr)
        GTEST_SKIP() << "no OpenGL context on this display";
    popup.Open();
    ASSERT_TRUE(DrawFrame());
    const juce::Image screen = Screen("darkened");
    // Black at alpha 0x80 over each, once: every channel about halved.
    struct Probe {
        int x, y;
        juce::uint32 colour;
        const char* what;
    };
    for (const Probe& p : {Probe{30, 30, 0xFF102860, "the painted panel"},
                           Probe{60, 60, 0xFF007F00, "the OpenGL widget"},
                           Probe{190, 110, 0xFF601010, "the cached-texture overlay"},
                           Probe{300, 180, 0xFF151515, "the view's fill"},
                           Probe{160, 100, 0xFFFFFFFF, "the popup over its darkening"}})
        EXPECT_TRUE(NearColour(screen.getPixelAt(p.x, p.y), juce::Colour(p.colour), 3))
            << p.what << " at " << p.x << "," << p.y << ": " << screen.getPixelAt(p.x, p.y).toDisplayString(true);
    popup.Close();
}

TEST_F(ViewLayering, WithoutOpenGLTheViewIsPaintedByJuceAgain)
{
    view->InheritContextFromParent();
    if (view->GetOpenGLContext() == nullptr)
        GTEST_SKIP() << "no OpenGL context on this display";
    ASSERT_TRUE(DrawFrame());
    view->DestroyOpenGLContext();
    EXPECT_EQ(view->GetTexture(), nullptr);
    EXPECT_EQ(overlay->GetCachedTexture(), nullptr);
    // Software painting: the panel, the overlay and its label, no OpenGL widget.
    const juce::Image painted = base->createComponentSnapshot(base->getLocalBounds(), true, 1.0f);
    EXPECT_EQ(painted.getPixelAt(30, 30), juce::Colour(kPanel));
    EXPECT_EQ(painted.getPixelAt(190, 110), juce::Colour(kOverlay));
    EXPECT_EQ(painted.getPixelAt(140, 80), juce::Colour(kLabel));
}

} // namespace
