// The zoomable view: its build errors and wiring, layout (stretching,
// adapting, keeping the scroll fraction), zooming by drag and buttons, the
// "IsScrolling" signal, edge auto-scrolling, the wheel rule of its viewport,
// its slots, and the headers pinned to one of its edges.
#include "ResultListTestSupport.h"

#include "DeclarativeUI/attributes/AttributeValue.h"
#include "widgets/lists/PointerControl.h"
#include "widgets/lists/ZoomableHeader.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::OndrelViewport;
using Ondrel::JuceOndrelLib::PointerControl;
using Ondrel::JuceOndrelLib::ZoomableHeader;
using Strings = std::vector<std::string>;

constexpr auto kLeft = juce::ModifierKeys::leftButtonModifier;

// A view named View of 300 × 200 over a 600 × 400 panel named Panel.
struct ViewBench : ButtonBench {
    // Before comes first, so Panel has child index 1, which a test relies on later. The panel is
    // larger than the view, hence check-bounds='false' on it. If the build fails, view and panel
    // stay null, so assert built first.
    explicit ViewBench(const std::string& viewAttributes = {}, const std::string& children = {},
                       const std::string& panelSize = "w='600' h='400'")
    {
        built = Build("<zoomablecomponent title='View' x='0' y='0' w='300' h='200' attached_comp='Panel'" +
                      viewAttributes + "><label title='Before' x='0' y='0' w='10' h='10'/>"
                      "<label title='Panel' x='0' y='0' check-bounds='false' " + panelSize + "/>" + children + "</zoomablecomponent>");
        if (built) {
            view = &Get<ZoomableComponent>("View");
            panel = &Get<DUI::SmartComponent>("Panel");
        }
    }
    OndrelViewport& Viewport() { return view->GetViewport(); }
    // The top left corner of the visible area in the panel's coordinates: it grows as the view
    // scrolls right or down, while the panel's own position becomes negative.
    juce::Point<int> At() { return Viewport().getViewPosition(); }
    // A press, drags to each point (view coordinates) and a release, with the modifiers.
    void Drag(juce::ModifierKeys mods, std::vector<juce::Point<int>> points)
    {
        // There must be at least one point: the first is the press and the last is also the
        // release.
        const juce::Point<int> start = points.front();
        // Each event carries the press point as well as its own position, since a drag is measured
        // from where it began.
        const auto event = [&](juce::Point<int> p) {
            return MouseAtTime(*view, p.x, p.y, 1000, mods, start.toFloat());
        };
        view->mouseDown(event(start));
        // Starts at 1 because point 0 was the press.
        for (std::size_t i = 1; i < points.size(); ++i)
            view->mouseDrag(event(points[i]));
        view->mouseUp(event(points.back()));
    }

    bool built = false;
    ZoomableComponent* view = nullptr;
    DUI::SmartComponent* panel = nullptr;
};

TEST(ZoomableComponent, BuildErrors)
{
    struct Case {
        std::string xml;
        std::string error;
    };
    // Each entry pairs a layout that must be refused with a part of the expected message. Note
    // that fixed-edge='Top' fails: the edge names are compared with their case.
    const std::vector<Case> cases = {
        {"<zoomablecomponent title='Z' x='0' y='0' w='10' h='10'/>", "Attribute (attached_comp) required not defined"},
        {"<zoomablecomponent title='Z' x='0' y='0' w='10' h='10' attached_comp='P' controller_comp='C'/>",
         "Zoomable Z uses deprecated attribute controller_comp"},
        {"<zoomablecomponent title='Z' x='0' y='0' w='10' h='10' attached_comp='P' adapt-to-children-height='1'"
         " adapt-to-children-width='true'/>",
         "Z : A zoomable comp can't adapt to children both width and height."},
        {"<zoomablecomponent title='Z' x='0' y='0' w='10' h='10' attached_comp='P'><label title='Q' x='0' y='0'"
         " w='1' h='1'/></zoomablecomponent>",
         "ZoomableComponent Z : undefined attached_comp P"},
        {"<zoomablecomponent title='Z' x='0' y='0' w='10' h='10' attached_comp='P'><label title='P' x='0' y='0'"
         " w='1' h='1'/><zoomableheader title='H' x='0' y='0' w='1' h='1'/></zoomablecomponent>",
         "H : A zoomable header must have fixed-edge attribute."},
        {"<zoomablecomponent title='Z' x='0' y='0' w='10' h='10' attached_comp='P'><label title='P' x='0' y='0'"
         " w='1' h='1'/><zoomableheader title='H' x='0' y='0' w='1' h='1' fixed-edge='Top'/></zoomablecomponent>",
         "H : zoomable header fixed-edge attribute should be one of \"top\", \"bottom\", \"left\", \"right\"."},
        {"<label title='L' x='0' y='0' w='10' h='10'><zoomableheader title='H' x='0' y='0' w='1' h='1'"
         " fixed-edge='top'/></label>",
         "Parent of ZoomableHeader should be a ZoomableComponent"},
    };
    // Every case gets a new bench, so no error or component of an earlier case can affect the
    // next.
    for (const Case& c : cases) {
        ButtonBench bench;
        EXPECT_FALSE(bench.Build(c.xml)) << c.xml;
        EXPECT_NE(bench.GetLastError().find(c.error), std::string::npos) << bench.GetLastError();
    }
    // The fixed edge given only by a style is refused too.
    ButtonBench styled;
    // Predefined styles stand beside the components in a whole GUI file, so this case is written
    // out and loaded through BuildUI instead of Build.
    const std::string path = styled.Resources().Write(
        "styled.xml",
        GuiFile("<predefined-styles><predefined-style title='edge' fixed-edge='top'/></predefined-styles>"
                "<components x='0' y='0'><zoomablecomponent title='Z' x='0' y='0' w='10' h='10' attached_comp='P'>"
                "<label title='P' x='0' y='0' w='1' h='1'/><zoomableheader title='H' x='0' y='0' w='1' h='1'"
                " predefined-style='edge'/></zoomablecomponent></components>"));
    EXPECT_FALSE(styled.BuildUI(path, "", "", false, nullptr));
    EXPECT_NE(styled.GetLastError().find("H : A zoomable header must have fixed-edge attribute."), std::string::npos)
        << styled.GetLastError();
}

TEST(ZoomableComponent, MovesTheAttachedComponentIntoItsViewport)
{
    // Both offsets are within the range of the scroll, which is 600 − 300 = 300 across and 400 −
    // 200 = 200 down, so they are expected unchanged.
    ViewBench bench(" default-scroll-x='30' default-scroll-y='40'",
                    "<button title='h_zoom_in' x='0' y='0' w='20' h='20'/>"
                    "<button title='h_zoom_out' x='20' y='0' w='20' h='20'/>");
    ASSERT_TRUE(bench.built) << bench.Error();
    ZoomableComponent& view = *bench.view;
    // The name is the view's title with "Viewport" added.
    EXPECT_EQ(bench.Viewport().getName(), "ViewViewport");
    EXPECT_EQ(bench.Viewport().getViewedComponent(), bench.panel);
    EXPECT_EQ(view.getIndexOfChildComponent(&bench.Viewport()), 1); // where Panel was
    EXPECT_EQ(view.GetAttachedComponent(), bench.panel);             // still an owned child
    // The view finds its zoom buttons among its children by their titles.
    EXPECT_EQ(view.GetZoomInButton(), &bench.Get("h_zoom_in"));
    // JUCE paints later children over earlier ones, so the last place keeps the button above the
    // viewport.
    EXPECT_EQ(view.getChildren().getLast(), view.GetZoomOutButton());
    EXPECT_EQ(bench.At(), juce::Point<int>(30, 40));
}

TEST(ZoomableComponent, KeepsTheScrollFractionAcrossLayouts)
{
    ViewBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    ZoomableComponent& view = *bench.view;
    bench.Viewport().setViewPosition(150, 100);
    // The fraction is the scroll position divided by the view's size less the panel's: 150 ÷ (300
    // − 600) = -0.5 and 100 ÷ (200 − 400) = -0.5. It is negative while the panel is the larger
    // one.
    EXPECT_FLOAT_EQ(view.GetScrollFraction().x, -0.5f);
    EXPECT_FLOAT_EQ(view.GetScrollFraction().y, -0.5f);
    // The panel keeps its proportion to the view: 600 × 400 ÷ 300 = 800 and 400 × 300 ÷ 200 = 600.
    // Half of the new ranges, 400 and 300, gives the position 200, 150.
    view.setSize(400, 300); // the panel follows at 800 × 600
    EXPECT_EQ(bench.panel->getWidth(), 800);
    EXPECT_EQ(bench.At(), juce::Point<int>(200, 150));
    // Exactly as large as the view on an axis: fraction 0 there.
    bench.panel->setSize(400, 600);
    // Here the divisor would be 400 − 400 = 0, so the axis needs a value of its own.
    EXPECT_FLOAT_EQ(view.GetScrollFraction().x, 0.0f);
    view.LayoutChildren();
    EXPECT_EQ(bench.At().x, 0);
    // Forced to the end at every layout.
    ViewBench end(" force-scroll-to-end='true'");
    ASSERT_TRUE(end.built) << end.Error();
    end.view->LayoutChildren();
    // The end is the panel's size less the view's: 600 − 300 and 400 − 200.
    EXPECT_EQ(end.At(), juce::Point<int>(300, 200));
}

TEST(ZoomableComponent, StretchesTheAttachedWidth)
{
    struct Case {
        std::string attributes;
        std::string panel;
        juce::Rectangle<int> expected;
    };
    // The bar allowance counts only when both bars may show; a height within 2 pixels snaps.
    const std::vector<Case> cases = {
        {" stretch-width='true' show-scrollbar='vertical'", "w='300' h='198'", {0, 0, 300, 200}},
        {" stretch-width='true' show-scrollbar='vertical'", "w='300' h='197'", {0, 0, 300, 197}},
        {" stretch-width='true' scrollbar-width='10'", "w='290' h='100'", {0, 0, 290, 100}},
    };
    // A height of 198 is 2 short of the view's 200 and snaps to it, while 197 is 3 short and
    // stays. In the last case both bars may show, so the width is 300 − 10 = 290.
    for (const Case& c : cases) {
        ViewBench bench(c.attributes, {}, c.panel);
        ASSERT_TRUE(bench.built) << bench.Error();
        bench.view->LayoutChildren();
        EXPECT_EQ(bench.panel->getBounds(), c.expected) << c.attributes << " " << c.panel;
    }
}

TEST(ZoomableComponent, AdaptsItsOwnSizeToTheAttachedComponent)
{
    ViewBench noMax(" adapt-to-children-height='true'");
    ASSERT_TRUE(noMax.built) << noMax.Error();
    noMax.panel->mLayoutMode = DUI::SmartComponent::Fixed; // sized by its content, not by the view
    noMax.view->LayoutChildren();
    EXPECT_EQ(noMax.view->getHeight(), 0); // no "max-height"
    // The maximum is well above the content, so the view takes the panel's height of 250 as it is.
    ViewBench high(" adapt-to-children-height='true' max-height='1000'", {}, "w='600' h='250'");
    ASSERT_TRUE(high.built) << high.Error();
    high.panel->mLayoutMode = DUI::SmartComponent::Fixed;
    high.view->LayoutChildren();
    EXPECT_EQ(high.view->getHeight(), 250);
    // Width only: a layout leaves it, a visibility change or a scale refresh fits it.
    ViewBench wide(" adapt-to-children-width='true' max-width='1000'", {}, "w='600' h='100'");
    ASSERT_TRUE(wide.built) << wide.Error();
    wide.view->setSize(300, 200);
    wide.view->LayoutChildren();
    EXPECT_EQ(wide.view->getWidth(), 300); // the panel is 600 wide now
    wide.panel->setSize(500, 100);
    // The panel gets a different width before each of the three triggers (500, 450, 420), so a
    // trigger that did nothing would leave the previous width and fail.
    wide.view->setVisible(true);
    EXPECT_EQ(wide.view->getWidth(), 500);
    wide.panel->setSize(450, 100);
    wide.view->RefreshScaledContent();
    EXPECT_EQ(wide.view->getWidth(), 450);
    wide.panel->setSize(420, 100);
    wide.view->NotifyShowingChanged(true);
    EXPECT_EQ(wide.view->getWidth(), 420);
}

TEST(ZoomableComponent, ZoomsAndScrollsByDragging)
{
    std::vector<std::string> calls;
    // Both pointer functions are replaced by recorders, so the test never moves the real pointer.
    // Replace returns the former pair, which is put back at the end because the recorders refer to
    // a local list.
    const auto previous = PointerControl::Replace(
        {[&](juce::MouseInputSource, bool on) { calls.push_back(on ? "unbounded on" : "unbounded off"); },
         [&](juce::MouseInputSource, juce::Point<float> p) {
             calls.push_back("back to " + std::to_string(static_cast<int>(p.x)) + "," +
                             std::to_string(static_cast<int>(p.y)));
         }});
    const auto ctrl = juce::ModifierKeys(kLeft | juce::ModifierKeys::ctrlModifier);
    const auto shift = juce::ModifierKeys(kLeft | juce::ModifierKeys::shiftModifier);
    {
        ViewBench bench;
        ASSERT_TRUE(bench.built) << bench.Error();
        bench.Viewport().setViewPosition(100, 50);
        bench.Drag(kLeft, {{100, 100}, {80, 130}}); // combos on, no Ctrl: a scroll only
        // Dragging 20 to the left scrolls 20 to the right, from 100 to 120. The 30 downwards are
        // ignored, so y stays at 50.
        EXPECT_EQ(bench.At(), juce::Point<int>(120, 50));
        EXPECT_EQ(bench.panel->getWidth(), 600);
        bench.Drag(shift, {{100, 100}, {80, 130}}); // Shift without Ctrl: nothing
        EXPECT_EQ(bench.At(), juce::Point<int>(120, 50));
        // Neither a scroll nor an ignored drag touches the pointer. Only a zoom does.
        EXPECT_TRUE(calls.empty());
        // Ctrl: a horizontal zoom around the press (down enlarges), no scroll.
        ASSERT_EQ(bench.panel->getBounds(), juce::Rectangle<int>(-120, -50, 600, 400));
        bench.Drag(ctrl, {{100, 100}, {100, 120}});
        EXPECT_EQ(bench.panel->getWidth(), 660); // (1 + 20 ÷ 200) × 600
        // The order matters: the pointer is released from unbounded movement first and then
        // returned to the point of the press.
        EXPECT_EQ(calls, (Strings{"unbounded on", "unbounded off", "back to 100,100"}));
        // Zooming out stops at the view's size.
        bench.Drag(ctrl, {{100, 190}, {100, 40}}); // × 0.25
        // The drag goes up by 150, so the factor is 1 − 150 ÷ 200 = 0.25. That would make 660 into
        // 165, and the view's width of 300 is the lower limit.
        EXPECT_EQ(bench.panel->getWidth(), 300);
        // Ctrl + double click restores the view's bounds.
        bench.view->mouseDoubleClick(MouseAtTime(*bench.view, 5, 5, 1, ctrl));
        EXPECT_EQ(bench.panel->getBounds(), juce::Rectangle<int>(0, 0, 300, 200));
    }
    {
        // With the combos off, a drag without modifiers does both jobs: its vertical part zooms
        // and its horizontal part scrolls.
        ViewBench bench(" button-combos='false'");
        ASSERT_TRUE(bench.built) << bench.Error();
        bench.Viewport().setViewPosition(100, 0);
        bench.Drag(kLeft, {{100, 100}, {90, 110}}); // diagonal: zoom and scroll at once
        // 10 down on a height of 200 gives 1.05 × 600 = 630.
        EXPECT_EQ(bench.panel->getWidth(), 630);
        // The viewport's position and the panel's must still mirror each other after a zoom that
        // moved the panel.
        EXPECT_EQ(bench.At().x, bench.panel->getX() * -1);
        EXPECT_NE(bench.At().x, 100);
    }
    PointerControl::Replace(previous);
}

TEST(ZoomableComponent, ZoomButtonsWidenAroundTheClick)
{
    ViewBench bench({}, "<button title='h_zoom_in' x='0' y='0' w='20' h='20'/>"
                        "<button title='h_zoom_out' x='20' y='0' w='20' h='20'/>");
    ASSERT_TRUE(bench.built) << bench.Error();
    ZoomableComponent& view = *bench.view;
    // The click handler is called directly, with the event at 10, 10 inside the button.
    view.onSmartComponentClicked(view.GetZoomInButton(), MouseAtTime(*view.GetZoomInButton(), 10, 10, 1));
    // One click widens by a tenth: 600 × 1.1 = 660.
    EXPECT_EQ(bench.panel->getWidth(), 660);
    EXPECT_EQ(bench.panel->getX(), -1); // 0 − trunc(10 × 0.1)
    view.onSmartComponentClicked(view.GetZoomOutButton(), MouseAtTime(*view.GetZoomOutButton(), 10, 10, 1));
    // Zooming out takes a tenth of the current width, 660 × 0.9 = 594, so one click in and one
    // click out do not return to 600.
    EXPECT_EQ(bench.panel->getWidth(), 594);
    // A click that comes from another child must not zoom.
    view.onSmartComponentClicked(bench.panel, MouseAtTime(*bench.panel, 10, 10, 1));
    EXPECT_EQ(bench.panel->getWidth(), 594);
}

TEST(ZoomableComponent, IsScrollingStartsAtEachChangeAndStopsOnce)
{
    ViewBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    SignalJournal signals;
    signals.Watch<int>(*bench.view, "IsScrolling");
    // Three real changes of position, each of which has to send a 1, even while scrolling is
    // already under way.
    for (int y : {10, 20, 30})
        bench.Viewport().setViewPosition(0, y);
    EXPECT_TRUE(bench.view->isTimerRunning(ZoomableComponent::kEndOfScrollingTimer));
    // The timer callback is called by hand so the test need not wait. The second call finds
    // scrolling already ended and must send nothing.
    bench.view->timerCallback(ZoomableComponent::kEndOfScrollingTimer);
    bench.view->timerCallback(ZoomableComponent::kEndOfScrollingTimer);
    EXPECT_EQ(signals.Take(), (Strings{"IsScrolling(1)", "IsScrolling(1)", "IsScrolling(1)", "IsScrolling(0)"}));
    bench.view->OnVisibleAreaChanged({5, 5, 300, 200}); // the view's own size: nothing
    EXPECT_EQ(signals.Take(), Strings{});
}

TEST(ZoomableComponent, ChildDraggedNearAnEdgeAutoScrolls)
{
    ViewBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    ZoomableComponent& view = *bench.view;
    // Starting at 25 with steps of 10 makes the last step a partial one, which shows the limit at
    // 0.
    bench.Viewport().setViewPosition(0, 25);
    CallSlot<void(int)>(view, "ChildDraggedY", 5); // the very first report in a zone starts it
    // The first step waits 500 ms. After it the timer runs every 20 ms, as the loop checks.
    EXPECT_EQ(view.getTimerInterval(ZoomableComponent::kAutoScrollTimer), 500);
    std::vector<int> ys;
    // The bound of 6 ends the loop even if the timer were never stopped.
    for (int i = 0; i < 6 && view.isTimerRunning(ZoomableComponent::kAutoScrollTimer); ++i) {
        view.timerCallback(ZoomableComponent::kAutoScrollTimer);
        ys.push_back(bench.At().y);
        if (view.isTimerRunning(ZoomableComponent::kAutoScrollTimer)) {
            EXPECT_EQ(view.getTimerInterval(ZoomableComponent::kAutoScrollTimer), 20);
        }
    }
    // From 25 the steps give 15 and 5, and the third is cut off at 0. The fourth tick finds no
    // movement left and stops the timer, which is why 0 appears twice.
    EXPECT_EQ(ys, (std::vector<int>{15, 5, 0, 0}));
    CallSlot<void(int)>(view, "ChildDraggedY", 195); // a second report stops it
    EXPECT_EQ(view.GetAutoScrollStep(), 0);
    CallSlot<void(int)>(view, "ChildDraggedY", 195); // and a third starts it downwards
    // A positive step scrolls down. The position 195 is close to the bottom of the 200 high view.
    EXPECT_EQ(view.GetAutoScrollStep(), 10);
    // The middle of the view is in neither zone, so the report ends the scrolling.
    CallSlot<void(int)>(view, "ChildDraggedY", 100);
    EXPECT_FALSE(view.isTimerRunning(ZoomableComponent::kAutoScrollTimer));
}

// Records the wheel movements that reach it.
struct WheelParent : juce::Component {
    // Does not call the base class, which would hand the movement on to the next parent, so a
    // movement ends here and is counted once.
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) override
    {
        moves.emplace_back(wheel.deltaX, wheel.deltaY);
    }
    std::vector<std::pair<float, float>> moves;
};

TEST(ZoomableComponent, WheelScrollsWhatItCanAndPassesTheRestOn)
{
    // The panel is large enough that no step before the last part of the test reaches an end of
    // the range.
    ViewBench bench(" v-scrollbar-autohide='false' h-scrollbar-autohide='false'", {}, "w='3000' h='3000'");
    ASSERT_TRUE(bench.built) << bench.Error();
    WheelParent parent;
    // JUCE passes an unused wheel movement to the parent component, so the view is moved under the
    // recorder. Removing a child this way only detaches it and does not delete it.
    bench.Root().removeChildComponent(bench.view);
    parent.addChildComponent(bench.view);
    // The event is sent to the viewport itself, the component that decides between scrolling and
    // passing on.
    const auto wheel = [&](float dx, float dy, juce::ModifierKeys mods = {}) {
        juce::MouseWheelDetails details{dx, dy, false, false, false};
        bench.Viewport().mouseWheelMove(MouseAtTime(bench.Viewport(), 10, 10, 1, mods), details);
    };
    bench.Viewport().setViewPosition(1000, 1000);
    // A negative delta scrolls down: 1000 + 14 × 16 = 1224.
    wheel(0.0f, -1.0f);
    EXPECT_EQ(bench.At(), juce::Point<int>(1000, 1224)); // 14 × 16 per unit
    // 0.001 × 224 is less than a pixel and would round to nothing without the minimum step.
    wheel(0.0f, 0.001f);
    EXPECT_EQ(bench.At().y, 1223); // at least one pixel
    // With Ctrl or Alt the viewport does not scroll, and both movements go to the parent.
    wheel(0.0f, -1.0f, juce::ModifierKeys::ctrlModifier);
    wheel(0.0f, -1.0f, juce::ModifierKeys::altModifier);
    EXPECT_EQ(bench.At().y, 1223);
    wheel(0.0f, 0.5f, juce::ModifierKeys::shiftModifier); // Shift: sideways
    // 0.5 × 224 = 112, taken from x: 1000 − 112 = 888, with y untouched.
    EXPECT_EQ(bench.At(), juce::Point<int>(888, 1223));
    // Only the Ctrl and Alt movements arrived, so the ones that scrolled were not passed on as
    // well.
    ASSERT_EQ(parent.moves.size(), 2u);
    EXPECT_EQ(parent.moves[0], std::make_pair(0.0f, -1.0f));
    // At the bottom end a downward movement is used up all the same.
    bench.Viewport().setViewPosition(0, 5000);
    wheel(0.0f, -1.0f);
    EXPECT_EQ(parent.moves.size(), 2u);
    // The recorder is a local that is destroyed before the bench, so the view goes back to the
    // root it was taken from.
    parent.removeChildComponent(bench.view);
    bench.Root().addChildComponent(bench.view);
}

TEST(ZoomableComponent, ScrollSlotsAndTheAttributeMap)
{
    ViewBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    ZoomableComponent& view = *bench.view;
    // A proportion applies to the scroll range: 0.5 × 300 = 150. The 2.0 is limited to the end,
    // 200.
    CallSlot<void(double, double)>(view, "ScrollToProportion", 0.5, 2.0);
    EXPECT_EQ(bench.At(), juce::Point<int>(150, 200));
    bench.panel->setSize(601, 400);
    CallSlot<void(double, double)>(view, "ScrollToProportion", 0.5, 0.0);
    EXPECT_EQ(bench.At().x, 150); // 150.5 rounds to even
    CallSlot<void()>(view, "ScrollToTopLeft");
    EXPECT_EQ(bench.At(), juce::Point<int>(0, 0));
    CallSlot<void()>(view, "ScrollToBottomRight");
    // The panel is still 601 wide, so the right end is 601 − 300 = 301.
    EXPECT_EQ(bench.At(), juce::Point<int>(301, 200));
    const auto& map = view.GetAttributesMap();
    EXPECT_EQ(map.GetName(), "zoomablecomponent");
    for (const char* name : {"scrollbar-width", "scrollbar-color", "scrollbar-bg-color", "zooming", "stretch-width",
                             "adapt-to-children-height", "adapt-to-children-width", "scroll-x-on-drag"})
        EXPECT_NE(map.Find(name), nullptr) << name;
    // Compared as text, which needs the default colour to be written the same way as a value made
    // from a colour.
    EXPECT_EQ(map.GetEntry("scrollbar-color").defaultValue.ToString(),
              Ondrel::JuceOndrelLib::AttributeValue(juce::Colour(0xff6b6b6fu)).ToString());
}

TEST(ZoomableHeader, FollowsTheContentAlongItsEdge)
{
    // Both headers are as wide as the panel and wider than the view, so they can slide with the
    // content, and they need check-bounds='false' for it.
    const std::string headers = "<zoomableheader title='Top' x='0' y='0' w='600' h='20' fixed-edge='top' check-bounds='false'/>"
                                "<zoomableheader title='Bottom' x='0' y='180' w='600' h='20' fixed-edge='bottom' check-bounds='false'/>";
    ViewBench bench(" scrollbar-width='8'", headers);
    ASSERT_TRUE(bench.built) << bench.Error();
    auto& top = bench.Get<ZoomableHeader>("Top");
    auto& bottom = bench.Get<ZoomableHeader>("Bottom");
    // The build moves a header from the view into the viewport.
    EXPECT_EQ(top.getParentComponent(), &bench.Viewport());
    bench.Viewport().setViewPosition(50, 70);
    // A header at the top follows the horizontal scroll of 50 and ignores the vertical one of 70,
    // so it keeps its edge.
    EXPECT_EQ(top.getPosition(), juce::Point<int>(-50, 0));
    // 180 less the bar width of 8 gives 172. Without this the horizontal bar would cover the
    // header.
    EXPECT_EQ(bottom.getPosition(), juce::Point<int>(-50, 172)); // moved up by the bar
    // The vertical bar starts below the top header.
    bench.view->LayoutChildren();
    // The bar begins at the height of the top header, 20.
    EXPECT_EQ(bench.Viewport().getVerticalScrollBar().getY(), 20);
    // With the vertical bar alone there is no horizontal bar to make room for, so the bottom
    // header stays at 180.
    ViewBench vertical(" scrollbar-width='8' show-scrollbar='vertical'", headers);
    ASSERT_TRUE(vertical.built) << vertical.Error();
    vertical.Viewport().setViewPosition(0, 70);
    EXPECT_EQ(vertical.Get<ZoomableHeader>("Top").getY(), 0);
    EXPECT_EQ(vertical.Get<ZoomableHeader>("Bottom").getY(), 180);
}

} // namespace
