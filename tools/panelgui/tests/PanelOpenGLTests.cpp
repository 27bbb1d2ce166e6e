// The shipped panel drawn through its OpenGL context, read back from the X
// server: an OpenGL widget placed in a module shows over the module's JUCE
// painting, and a cached-texture overlay after it in the tree shows over both.
#include "PanelEditorFixture.h"

#include "DeclarativeUI/views/ViewComp.h"
#include "widgets/displays/CircularBandsViewer.h"
#include "widgets/displays/OpenGLRenderedSmartComponent.h"
#include "window/XWindowGrab.h"

using namespace PanelTest;
using Ondrel::JuceOndrelLib::CircularBandsViewer;
using Ondrel::JuceOndrelLib::OpenGLRenderedSmartComponent;
using Ondrel::JuceOndrelLib::DeclarativeUI::ViewComp;

namespace {

// Over the LFO module, after everything else of the panel: the four LFO knobs as bands
// (defaults 0.5), and an opaque overlay over the bands view's right half.
constexpr const char* kAdditions =
    "<circular-bands-view title=\"Probe Bands\" x=\"1640\" y=\"130\" w=\"120\" h=\"120\" nb-bands=\"4\">"
    "<multiple_params title=\"Band0\" param=\"SPEED_LFO\"/><multiple_params title=\"Band1\" param=\"DEPTH_VIBRATO\"/>"
    "<multiple_params title=\"Band2\" param=\"DELAI_VIBRATO\"/><multiple_params title=\"Band3\" param=\"AMOUNT_AM_LFO\"/>"
    "</circular-bands-view>"
    "<opengl-smartcomponent title=\"Probe Overlay\" x=\"1720\" y=\"160\" w=\"70\" h=\"60\" bg-color=\"FFE0A000\"/>"
    "</components>";

bool Reddish(juce::Colour c)
{
    return c.getRed() > 150 && c.getGreen() < 90 && c.getBlue() < 90;
}

} // namespace

class PanelOpenGL : public PanelEditor {
protected:
    void TearDown() override
    {
        if (mView != nullptr)
            Close(mView);
        PanelEditor::TearDown();
    }
    JucedBaseView* mView = nullptr;
};

TEST_F(PanelOpenGL, AnOpenGLWidgetShowsOverThePanelAndUnderALaterOverlay)
{
    ReplacePanelFile(mContents.Folder(), "</components>", kAdditions);
    mView = Open();
    ASSERT_NE(mView, nullptr);
    ASSERT_EQ(mController->GetUIBuilder(0)->GetLastError(), "");
    auto& view = dynamic_cast<ViewComp&>(Root());
    if (view.GetOpenGLContext() == nullptr)
        GTEST_SKIP() << "no OpenGL context on this display";
    auto& bands = Widget<CircularBandsViewer>("Probe Bands");
    auto& overlay = Widget<OpenGLRenderedSmartComponent>("Probe Overlay");
    ASSERT_TRUE(PumpUntil([&] {
        view.repaint();
        return view.GetFramesDrawn() > 2 && !bands.IsCurveDirty() && overlay.GetCachedTexture() != nullptr;
    }));
    PumpUntil([] { return false; }, 200); // the last frame reaches the window
    const juce::Image screen = OrvexTest::GrabWindow(*mView);
    ASSERT_TRUE(screen.isValid());
    OrvexTest::WritePng(screen, juce::File::getCurrentWorkingDirectory().getChildFile("panel-opengl.png")
                                    .getFullPathName().toStdString());
    // The same place as JUCE alone paints it: the panel without the OpenGL widget.
    const juce::Image painted = Root().createComponentSnapshot(Root().getLocalBounds(), true, 1.0f);

    const juce::Rectangle<int> area = Root().getLocalArea(&bands, bands.getLocalBounds());
    const juce::Point<int> centre = area.getCentre();
    const int r = static_cast<int>((0.5f * 0.425f + 0.035f) * static_cast<float>(std::min(area.getWidth(), area.getHeight())));
    // The outline crosses straight below the centre (angle 0) and to its left.
    int outline = 0;
    for (const juce::Point<int> p : {centre.translated(0, r), centre.translated(-r, 0)})
        for (int d = -2; d <= 2; ++d) {
            const juce::Point<int> at = p.x == centre.x ? p.translated(0, d) : p.translated(d, 0);
            outline += Reddish(screen.getPixelAt(at.x, at.y)) ? 1 : 0;
            EXPECT_FALSE(Reddish(painted.getPixelAt(at.x, at.y))) << "JUCE alone paints no outline there";
        }
    EXPECT_GE(outline, 2) << "the OpenGL outline shows over the module";
    // The overlay covers the outline's right side.
    const juce::Rectangle<int> cover = Root().getLocalArea(&overlay, overlay.getLocalBounds());
    const juce::Point<int> right = centre.translated(r, 0);
    ASSERT_TRUE(cover.reduced(2).contains(right));
    EXPECT_EQ(screen.getPixelAt(right.x, right.y), juce::Colour(0xFFE0A000));
}
