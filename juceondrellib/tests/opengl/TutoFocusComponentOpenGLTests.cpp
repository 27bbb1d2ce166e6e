// The tutorial focus overlay's OpenGL pass, read back: the darkening around
// the holes, the yellow outline around a group of zones, the side panel left
// bright, and the geometry handed to a pass that runs without the message
// manager's lock.
#include "DeclarativeUI/builder/SShared.h"
#include "files/Resources.h"
#include "RootWindowTest.h"
#include "Tutorials/TutoFocusComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include "BuildTreePath.h"

namespace {

using namespace Ondrel::JuceOndrelLib;
namespace GLFrame = OrvexTest::GLFrame;
using Tutorials::TutoFocusComponent;

constexpr int kTutoFocusComponentSize = 200;

Tutorials::Zone ZoneAt(int x, int y, int w, int h)
{
    Tutorials::Zone zone;
    zone.x = x;
    zone.y = y;
    zone.w = w;
    zone.h = h;
    zone.scaledBounds = {x, y, w, h};
    return zone;
}

class TutoFocusOpenGL : public OrvexTest::RootWindowTest<kTutoFocusComponentSize, false> {
public:
    static void SetUpTestSuite()
    {
        DisplayTest::SetUpTestSuite();
        Ondrel::Resources::GetInstance()->AddNewResourcesPath(OrvexTest::BuildTreePath(ORVEX_LIBRARY_RESOURCES));
    }

protected:
    void SetUp() override
    {
        Ondrel::Resources::GetInstance()->SetResourcesFolder(OrvexTest::BuildTreePath(ORVEX_LIBRARY_RESOURCES));
        // A white panel under the overlay, so that the darkening shows.
        auto backdrop = std::make_unique<OpenGLRenderedSmartComponent>("Backdrop");
        backdrop->SetBackgroundColour(juce::Colours::white);
        backdrop->setBounds(0, 0, kTutoFocusComponentSize, kTutoFocusComponentSize);
        mRoot.addAndMakeVisible(*backdrop);
        mRoot.AddSmartChild(std::move(backdrop));
        auto side = std::make_unique<DeclarativeUI::SmartComponent>("SidePanel Tabs Container");
        side->setBounds(170, 0, 30, kTutoFocusComponentSize);
        mShared.mComponents["SidePanel Tabs Container"] = side.get();
        mRoot.addAndMakeVisible(*side);
        mRoot.AddSmartChild(std::move(side));
        auto focus = std::make_unique<TutoFocusComponent>("Tutorial_Focus", mShared);
        focus->setBounds(0, 0, kTutoFocusComponentSize, kTutoFocusComponentSize);
        mFocus = focus.get();
        mRoot.addChildComponent(*focus);
        mRoot.AddSmartChild(std::move(focus));
        mFocus->UpdateAfterChildrenLoading();
        mFocus->setVisible(true);
        RootWindowTest::SetUp();
        if (IsSkipped())
            return;
        for (auto& entry : mRoot.GetSmartChildren())
            entry.child->InheritContextFromParent();
        ASSERT_TRUE(mWindow.Run([this] { mRoot.OnOpenGLAttached(); }));
    }

    DeclarativeUI::SShared mShared;
    TutoFocusComponent* mFocus = nullptr;
};

TEST_F(TutoFocusOpenGL, DarkensAroundTheHolesAndOutlinesEachGroupInYellow)
{
    {
        const juce::MessageManagerLock lock;
        Tutorials::Zone numbered = ZoneAt(40, 110, 60, 60);
        numbered.id = "2";
        mFocus->GetZones() = {ZoneAt(40, 40, 40, 40), ZoneAt(80, 40, 40, 40), numbered};
        mFocus->UpdateFocusRegions();
    }
    const juce::Image frame = Frame();
    GLFrame::Save(frame, "TutoFocusOpenGL.png");
    const juce::Colour dark = frame.getPixelAt(10, 100);
    EXPECT_NEAR(dark.getRed(), 155, 2) << "white under black at 100/255";
    EXPECT_EQ(dark.getRed(), dark.getBlue());
    EXPECT_EQ(frame.getPixelAt(60, 60), juce::Colours::white) << "inside a hole";
    EXPECT_EQ(frame.getPixelAt(100, 60), juce::Colours::white) << "the neighbour shares the hole";
    EXPECT_EQ(frame.getPixelAt(185, 100), juce::Colours::white) << "the side panel stays bright";
    const juce::Colour top = frame.getPixelAt(80, 38); // the band above the joined pair
    EXPECT_GT(top.getRed(), 200);
    EXPECT_GT(top.getGreen(), 200);
    EXPECT_LT(top.getBlue(), 60);
    EXPECT_EQ(frame.getPixelAt(120, 100), dark) << "between the groups: no outline";
    EXPECT_EQ(mFocus->GetOutline().size(), 2u);
    const juce::Colour badge = frame.getPixelAt(45, 112); // the painted badge, composited over the pass
    EXPECT_GT(badge.getRed(), 200);
    EXPECT_GT(badge.getGreen(), 200);
    EXPECT_LT(badge.getBlue(), 60);
}

TEST_F(TutoFocusOpenGL, AnUnlockedPassDrawsTheLastGeometryAndLeavesTheRebuildToTheMessageThread)
{
    {
        const juce::MessageManagerLock lock;
        mFocus->GetZones() = {ZoneAt(40, 40, 40, 40)};
        mFocus->UpdateFocusRegions();
    }
    const juce::Image first = Frame(); // paints the backdrop's texture once
    EXPECT_EQ(first.getPixelAt(60, 60), juce::Colours::white);
    {
        const juce::MessageManagerLock lock;
        mFocus->GetZones() = {ZoneAt(120, 120, 40, 40)};
        mFocus->LayoutChildren(); // dirty: the next frame must see a finished geometry
        ASSERT_TRUE(mFocus->IsDirty());
    }
    const juce::Image unlocked = Frame(false);
    EXPECT_EQ(unlocked.getPixelAt(60, 60), juce::Colours::white) << "the published geometry, not a half-built one";
    EXPECT_NE(unlocked.getPixelAt(140, 140), juce::Colours::white);
    // The pass asked the message thread, which rebuilt it (the window pumps messages while it waits).
    const juce::Image later = Frame(true);
    EXPECT_FALSE(mFocus->IsDirty());
    EXPECT_EQ(later.getPixelAt(140, 140), juce::Colours::white);
    EXPECT_NE(later.getPixelAt(60, 60), juce::Colours::white);
}

} // namespace
