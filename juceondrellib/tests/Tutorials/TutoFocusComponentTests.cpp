// The tutorial focus overlay without OpenGL: its defaults, the holes and
// dark area it derives from zones, highlighted components, open panels and
// the side panel, the outline groups, click pass-through, hover tooltips,
// badges on a software snapshot, the keyboard tint, scrolling of the main
// view and the errors of its XML.
#include "DeclarativeUI/builder/SShared.h"
#include "GuiFixtures.h"
#include "Tutorials/TutoFocusComponent.h"
#include "Tutorials/TutorialPanelBench.h"
#include "widgets/lists/OndrelViewport.h"
#include "widgets/lists/ZoomableComponent.h"
#include "widgets/windows/ATopLevelComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib;
using Tutorials::TutoFocusComponent;
using Tutorials::Zone;

// Kept beside the other paint output of the test run, to be looked at.
void SaveSnapshot(const juce::Image& image, const std::string& name)
{
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile("paint-output");
    folder.createDirectory();
    const std::string png = EncodePng(image);
    folder.getChildFile(name).replaceWithData(png.data(), png.size());
}

// Sets the design coordinates and the scaled bounds to the same rectangle, as at scale 1. The id
// is the key under which GetTooltips() holds the zone's tooltips.
Zone MakeZone(int x, int y, int w, int h, const std::string& id = {})
{
    Zone zone;
    zone.id = id;
    zone.x = x;
    zone.y = y;
    zone.w = w;
    zone.h = h;
    zone.scaledBounds = {x, y, w, h};
    return zone;
}

// Puts the overlay over a 400 x 300 root with a side panel in the right 50 pixels and a red
// keyboard along the bottom. The overlay is not handed either of them directly; they are
// registered in shared under their titles before it is created.
class TutoFocusTest : public ::testing::Test {
protected:
    TutoFocusTest()
    {
        root.setBounds(0, 0, 400, 300);
        side.setBounds(350, 0, 50, 300);
        root.addAndMakeVisible(side);
        shared.mComponents["SidePanel Tabs Container"] = &side;
        keyboard.setBounds(0, 250, 300, 50);
        keyboard.SetBackgroundColour(juce::Colours::red);
        root.addAndMakeVisible(keyboard);
        shared.mComponents["Keyboard"] = &keyboard;
        focus = std::make_unique<TutoFocusComponent>("Tutorial_Focus", shared);
        focus->setBounds(root.getLocalBounds());
        root.addChildComponent(*focus);
        focus->UpdateAfterChildrenLoading();
        // Shown last, after UpdateAfterChildrenLoading, so each test starts with a visible overlay
        // and a keyboard that is already tinted.
        focus->setVisible(true);
    }
    ~TutoFocusTest() override { focus.reset(); }
    // GetZones() hands out the list itself. The holes, the outline and the dark area are derived
    // from it by UpdateFocusRegions, so the two steps belong together.
    void SetZones(std::vector<Zone> zones)
    {
        focus->GetZones() = std::move(zones);
        focus->UpdateFocusRegions();
    }

    // Declared first so that it outlives the components; root likewise outlives its children side
    // and keyboard.
    DeclarativeUI::SShared shared;
    DeclarativeUI::SmartComponent root{"Root"};
    DeclarativeUI::SmartComponent side{"SidePanel Tabs Container"};
    DeclarativeUI::SmartComponent keyboard{"Keyboard"};
    std::unique_ptr<TutoFocusComponent> focus;
};

TEST_F(TutoFocusTest, DefaultsAndAnEmptyStepDarkenAllButTheSidePanel)
{
    EXPECT_EQ(focus->GetFocusColour(), juce::Colour(0xffffff00));
    EXPECT_EQ(focus->GetTextColour(), juce::Colours::black);
    SetZones({});
    EXPECT_FLOAT_EQ(focus->GetBadgeSize(), 40.0f);
    EXPECT_FLOAT_EQ(focus->GetTooltipTextHeight(), 34.0f);
    EXPECT_TRUE(focus->GetOutline().empty());
    // The 400 pixels less the side panel's 50 leave a dark width of 350.
    EXPECT_EQ(focus->GetDarkArea().getBounds(), juce::Rectangle<int>(0, 0, 350, 300));
    EXPECT_TRUE(focus->hitTest(10, 10));
    EXPECT_FALSE(focus->hitTest(360, 10)) << "the side panel takes its clicks";
}

TEST_F(TutoFocusTest, ZonesMakeInsetHolesAndOutlinesPerTouchingGroup)
{
    // The zones span x 40 to 80 and 80 to 120, so they share the edge at 80. Moving the second to
    // 81 is enough to split the outline.
    SetZones({MakeZone(40, 40, 40, 40), MakeZone(80, 40, 40, 40)});
    EXPECT_EQ(focus->GetOutline().size(), 1u) << "a shared edge: one outline";
    // A closed polyline repeats its first point at the end.
    for (const auto& polyline : focus->GetOutline())
        EXPECT_EQ(polyline.front(), polyline.back());
    EXPECT_FALSE(focus->hitTest(60, 60));
    EXPECT_FALSE(focus->GetDarkArea().containsPoint(100, 60));

    SetZones({MakeZone(40, 40, 40, 40), MakeZone(81, 40, 40, 40)});
    EXPECT_EQ(focus->GetOutline().size(), 2u) << "1 pixel apart: two";

    SetZones({MakeZone(0, 100, 40, 40)});
    EXPECT_EQ(focus->GetHoles().getRectangle(0).getX(), 4);
    SetZones({MakeZone(300, 100, 50, 40)});
    // The side panel joins the holes after the outline; the zone itself stops 4 short of x 350 only at the border.
    SetZones({MakeZone(250, 260, 40, 40)});
    EXPECT_EQ(focus->GetHoles().getRectangle(0).getBottom(), 296) << "reaching the bottom border: 4 short";
}

TEST_F(TutoFocusTest, HighlightedComponentsAndOpenPanelsAreLetThrough)
{
    DeclarativeUI::SmartComponent knob("Knob");
    knob.setBounds(100, 100, 30, 30);
    root.addAndMakeVisible(knob);
    ATopLevelComponent panel("Panel", 0);
    panel.setBounds(200, 50, 100, 100);
    root.addChildComponent(panel);
    panel.mRequestedVisible = false;
    // Watched before it is highlighted, so SetHighlighted leaves the panel out and only its open
    // state can make a hole.
    focus->AddWatchedPanel(&panel);
    focus->SetHighlighted({&knob, &panel});
    EXPECT_EQ(focus->GetHighlighted().count(&knob), 1u);
    EXPECT_EQ(focus->GetHighlighted().count(&panel), 0u) << "a watched panel is not highlighted";
    EXPECT_FALSE(focus->hitTest(115, 115));
    EXPECT_TRUE(focus->hitTest(250, 100));
    EXPECT_FALSE(focus->IsPanelOpen());

    panel.mRequestedVisible = true;
    // The flag is written directly here, so the regions have to be refreshed by hand.
    focus->UpdateFocusRegions();
    EXPECT_TRUE(focus->IsPanelOpen());
    EXPECT_FALSE(focus->hitTest(250, 100));
    root.removeChildComponent(&panel);
    root.removeChildComponent(&knob);
    // The overlay is a fixture member and outlives these locals, so it must forget both pointers
    // before the test body ends.
    focus->onSmartComponentDeleted(&knob);
    focus->onSmartComponentDeleted(&panel);
    EXPECT_TRUE(focus->GetHighlighted().empty());
    EXPECT_TRUE(focus->GetWatchedPanels().empty());
}

TEST_F(TutoFocusTest, HoverShowsTheZonesTooltipsAndUndarkensThem)
{
    Tutorials::Tooltip tip;
    tip.text = "Turn me";
    tip.noCoords = true;
    focus->GetTooltips()["1"] = {tip};
    SetZones({MakeZone(40, 120, 100, 60, "1")});
    // hitTest also tracks the hover: a point inside the zone shows its tooltips, and one in the
    // dark area hides them again. The checks therefore depend on the order of the calls.
    EXPECT_TRUE(focus->hitTest(10, 10));
    EXPECT_FALSE(focus->IsShowingTooltips());
    EXPECT_FALSE(focus->hitTest(60, 140));
    EXPECT_TRUE(focus->IsShowingTooltips());
    EXPECT_EQ(focus->GetCurrentZoneId(), "1");
    // A copy, since the position is needed again after the tooltips are hidden. With noCoords set
    // the box takes x and width from the zone and ends 20 pixels above it: a height of 30 would
    // give y 70.
    const Tutorials::IntRect box = focus->GetTooltips()["1"][0].zone.scaledBounds;
    EXPECT_EQ(box.x, 40);
    EXPECT_EQ(box.w, 100);
    EXPECT_GT(box.h, 0);
    EXPECT_EQ(box.y, 120 - (box.h + 20)) << "above the zone by half a badge";
    EXPECT_FALSE(focus->GetDarkArea().containsPoint(box.x + 5, box.y + 5));
    focus->hitTest(10, 10);
    EXPECT_FALSE(focus->IsShowingTooltips());
    EXPECT_TRUE(focus->GetDarkArea().containsPoint(box.x + 5, box.y + 5));
}

TEST_F(TutoFocusTest, BadgesNumberZonesHigherThanTheBadge)
{
    // The badge is 40 high. The first zone, 60 high, has room for it; the second is exactly 40, so
    // the limit itself does not count.
    SetZones({MakeZone(40, 40, 100, 60, "1"), MakeZone(200, 40, 100, 40, "2")});
    const juce::Image snapshot = focus->createComponentSnapshot(focus->getLocalBounds(), false);
    SaveSnapshot(snapshot, "TutoFocusBadges.png");
    EXPECT_EQ(snapshot.getPixelAt(40, 40).getAlpha(), 255);
    EXPECT_EQ(snapshot.getPixelAt(40, 40).withAlpha(static_cast<juce::uint8>(255)), juce::Colour(0xffffff00));
    EXPECT_EQ(snapshot.getPixelAt(200, 40).getAlpha(), 0) << "a zone as high as the badge gets none";
}

TEST_F(TutoFocusTest, TheKeyboardTakesTheDarkFillWhileTheOverlayShows)
{
    // The fixture set red before showing the overlay, so hiding it has that colour to restore.
    EXPECT_EQ(keyboard.Background().GetColour(), juce::Colour(TutoFocusComponent::kDarkColour));
    focus->setVisible(false);
    EXPECT_EQ(keyboard.Background().GetColour(), juce::Colours::red);
}

TEST(TutoFocusScrolling, ZonesFollowTheMainView)
{
    TutorialTesting::TutorialPanelBench bench;
    bench.presets.preferences["StartTutoOnLaunch"] = 0.0f;
    TutorialTesting::TutorialLayer layer;
    // The overlay comes from extraComponents instead, where it carries a viewport attribute naming
    // the scrolling view.
    layer.focus = false;
    layer.extraComponents =
        "<zoomablecomponent title='Main View' x='0' y='0' w='400' h='200' attached_comp='Content' zooming='false'>"
        "<smartcomponent title='Content' x='0' y='0' w='400' h='600' check-bounds='false'/></zoomablecomponent>"
        "<tuto_focus_component title='Tutorial_Focus' x='0' y='0' w='400' h='300' hide='1' viewport='Main View'/>";
    ASSERT_TRUE(bench.BuildPanel(layer)) << bench.Error();
    TutoFocusComponent& focus = bench.Focus();
    auto& view = bench.Find<ZoomableComponent>("Main View");
    ASSERT_EQ(focus.GetMainView(), &view);
    focus.setVisible(true);
    Zone loose = MakeZone(10, 50, 40, 40);
    Zone inside = MakeZone(100, 150, 40, 100);
    inside.parent = "Main View";
    // The zones are made by hand, so the parent's name and pointer are both filled in here.
    inside.parentComponent = &view;
    focus.GetZones() = {loose, inside};
    focus.UpdateFocusRegions();
    EXPECT_EQ(focus.GetZones()[0].scaledBounds.y, 50);
    EXPECT_EQ(focus.GetZones()[1].overlayBounds.y, 150);
    // 150 + 100 reaches 250 but the view ends at 200, which leaves 50.
    EXPECT_EQ(focus.GetZones()[1].overlayBounds.h, 50) << "clipped at the view's bottom";

    view.GetViewport().setViewPosition(0, 30);
    focus.UpdateFocusRegions(); // as "ViewportScrolled" does
    EXPECT_EQ(focus.GetZones()[0].scaledBounds.y, 20) << "moved by the scroll delta";
    EXPECT_EQ(focus.GetZones()[1].overlayBounds.y, 120) << "with the content";

    // The main view's vertical scroll bar takes its own clicks.
    const juce::ScrollBar& bar = view.GetViewport().getVerticalScrollBar();
    ASSERT_TRUE(bar.isVisible());
    // The bar's bounds are in its own coordinates and hitTest needs the overlay's. Sixty pixels to
    // the left lies beyond the bar and right of both zones, so the click is blocked there.
    const juce::Point<int> onBar = focus.getLocalArea(&bar, bar.getLocalBounds()).getCentre();
    EXPECT_FALSE(focus.hitTest(onBar.x, onBar.y));
    EXPECT_TRUE(focus.hitTest(onBar.x - 60, onBar.y));

    // The bench is built again with a viewport title that no component has; the build fails, and
    // the error names both the overlay and that title.
    TutorialTesting::TutorialLayer broken;
    broken.focus = false;
    broken.extraComponents = "<tuto_focus_component title='Tutorial_Focus' viewport='Nowhere'/>";
    EXPECT_FALSE(bench.BuildPanel(broken));
    EXPECT_NE(bench.Error().find("Tutorial_Focus: viewport comp Nowhere not found."), std::string::npos)
        << bench.Error();
}

} // namespace
