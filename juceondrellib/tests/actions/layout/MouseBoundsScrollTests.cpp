// The mouse-bounds scroll and the multi-envelope auto zoom: the scroll speed
// by the mouse past the view's edges, the ruler's limits, the held point kept
// under the mouse, the tick and its timer; the largest last-point share of
// several editors; and both actions' build errors.
#include "actions/ActionBench.h"
#include "actions/layout/MouseBoundsScroll.h"
#include "actions/layout/MultiEnvAutoZoom.h"
#include "widgets/curves/DraggablePoint.h"
#include "widgets/curves/IMouseBoundsScrollComp.h"
#include "widgets/rulers/TimeRuler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::DraggablePoint;
using Ondrel::JuceOndrelLib::IMouseBoundsScrollComp;
using Ondrel::JuceOndrelLib::MouseBoundsScroll;
using Ondrel::JuceOndrelLib::MultiEnvAutoZoom;
using Ondrel::JuceOndrelLib::TimeRuler;
using Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent;
using OrvexTest::ActionBench;

// An envelope editor with one point of size 10 that records where its point is dragged.
class Editor : public SmartComponent, public IMouseBoundsScrollComp, public DraggablePoint::Owner {
public:
    // The editor is 1000 wide, the width the fixture's ruler gets from its zoom, and its point of
    // size 10 is centred at (500, 50). The editor owns the point through a unique_ptr and hands
    // itself over as the point's owner, which is how drags come back to OnPointDragged.
    explicit Editor(float ratio = 0.0f) : SmartComponent("editor"), mRatio(ratio)
    {
        setSize(1000, 100);
        mPoint = std::make_unique<DraggablePoint>("point", this, 0, juce::Point<int>(500, 50), 10);
        addAndMakeVisible(*mPoint);
    }
    // Index 0 is the one held point there is; other indexes give null. The fixture sets
    // mLastDragIndex to 0 so that the scroll finds this point here.
    DraggablePoint* GetDraggedPoint(int index) override { return index == 0 ? mPoint.get() : nullptr; }
    // Keeps the x of each centre it is told and leaves the point where it is, so a test can count
    // the repeated drags and compare successive positions.
    void OnPointDragged(DraggablePoint*, int, juce::Point<int> centre, const juce::MouseEvent&) override
    {
        dragged.push_back(centre.x);
    }
    float GetAutoZoomRatio() override { return mRatio; }

    std::unique_ptr<DraggablePoint> mPoint;
    std::vector<int> dragged;
    float mRatio;
};

// Builds a left-button event of a single click at (x, 5), in the coordinates of the component. The
// press position and press time equal the current ones, so the event carries no drag distance of
// its own.
juce::MouseEvent EventOn(juce::Component& component, float x)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, 5.0f},
                            juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                            &component, now, {x, 5.0f}, now, 1, false);
}

// A ruler 1000 wide in a view 400 wide, and an editor whose point is held.
class MouseBoundsScrollTest : public ::testing::Test {
protected:
    // The zoom works on the view's width, so the view is sized before it: 400 / 0.4 gives a ruler
    // 1000 wide, and 0.3 of that width puts it at x -300. Both components are registered before
    // the build because the action's attributes are looked up by name, and an unknown name fails
    // the build.
    MouseBoundsScrollTest()
    {
        view.setSize(400, 100);
        view.addAndMakeVisible(ruler);
        ruler.setBounds(0, 0, 400, 100);
        ruler.UpdateAfterChildrenLoading();
        ruler.NewZoom(0.4, 0.3); // 1000 wide, at x -300
        bench.Shared().mComponents.emplace("editor", &editor);
        bench.Shared().mComponents.emplace("tr", &ruler);
        bench.Build("<actions><mouseboundsscroll title='m' dragged-comp='editor' time-ruler='tr'/></actions>");
        editor.mLastDragIndex = 0;
    }
    MouseBoundsScroll& Scroll() { return bench.Action<MouseBoundsScroll>("m"); }
    // Converts a place in the view to the content's own x, the form in which the editor stores its
    // last drag: view x -10 with the ruler at -300 becomes 290. The ruler's position is read at
    // the call, so the ruler must be placed first.
    void MouseAt(int xInView) { editor.mLastDragX = xInView - ruler.getX(); }

    ActionBench bench;
    juce::Component view;
    TimeRuler ruler{"tr", 10.0f, 20, 1.0f};
    Editor editor;
};

TEST_F(MouseBoundsScrollTest, SpeedByTheMousePastTheEdgesTable)
{
    // The margin is half the point's size, 5. On the left the speed is 5 - mouse, so -10 gives 15,
    // but no more than -x, which would bring the ruler to 0. On the right it is 400 - 5 - mouse,
    // so 420 gives -25. At x -600 the ruler's end is at 1000 - 600 = 400, the view's edge, and
    // nothing is left to show.
    const struct {
        int rulerX, mouse, speed;
    } cases[] = {
        {-300, 200, 0},  // inside, away from both edges
        {-300, 5, 0},    // half a point from the left edge
        {-300, -10, 15}, // 10 pixels left of the view: past the margin by 15
        {-8, -10, 8},    // limited to -x
        {0, -10, 0},     // a ruler at 0 never moves right
        {-300, 420, -25},
        {-600, 500, 0}, // its right end at the view's right edge: never left
    };
    for (const auto& c : cases) {
        // The ruler moves before MouseAt, since the stored x depends on where the ruler is.
        ruler.setTopLeftPosition(c.rulerX, 0);
        MouseAt(c.mouse);
        Scroll().ComputeSpeed();
        EXPECT_EQ(Scroll().GetSpeed(), c.speed) << c.rulerX << " " << c.mouse;
    }
}

// Follows one drag from press to release. The sequence matters: the point gets its mouseDown and
// the editor its last drag event before the scroll hears of the drag, because a later tick drags
// the held point again.
TEST_F(MouseBoundsScrollTest, DragsTickAtOnceAndTheTimerRunsUntilTheRelease)
{
    MouseAt(-10);
    const juce::MouseEvent drag = EventOn(*editor.mPoint, 0.0f);
    editor.mPoint->mouseDown(drag);
    editor.mLastDragEvent = std::make_unique<juce::MouseEvent>(drag);
    Scroll().onSmartComponentMouseDrag(&editor, drag);
    // From -300 by a speed of 15, with the mouse 10 pixels left of the view and the margin of 5
    // added.
    EXPECT_EQ(ruler.getX(), -285) << "the first tick scrolls at once";
    EXPECT_TRUE(Scroll().IsTicking());
    EXPECT_TRUE(editor.dragged.empty()) << "no speed yet when that tick began";
    // The editor moved with the ruler; its next drag event tells the mouse again.
    MouseAt(-10);
    // The x of 290 stored at the start would now mean view x 290 - 285 = 5, which is a speed of 0.
    // Telling the mouse again at -10 stores 275 and gives 15 once more.
    Scroll().ComputeSpeed();
    Scroll().Tick();
    EXPECT_EQ(ruler.getX(), -270);
    ASSERT_EQ(editor.dragged.size(), 1u) << "the held point is dragged again";
    Scroll().Tick();
    ASSERT_EQ(editor.dragged.size(), 2u);
    // Content that goes 15 to the right under a still mouse leaves the mouse 15 further left in
    // the editor's own coordinates, hence the negative difference.
    EXPECT_EQ(editor.dragged[1] - editor.dragged[0], -15) << "it moves back with the content";
    // A drag that arrives while the timer runs must not stop it; the release below is what ends
    // the ticking.
    Scroll().onSmartComponentMouseDrag(&editor, drag);
    EXPECT_TRUE(Scroll().IsTicking()) << "the running timer is kept";
    Scroll().onSmartComponentMouseUp(&editor, drag);
    EXPECT_FALSE(Scroll().IsTicking());
}

// Asks two actions for their value and reads the answers from the signals they send. The listeners
// are connected before the calls, since the answer is sent in response to the question.
TEST(MultiEnvAutoZoom, SendsTheLargestLastPointShare)
{
    ActionBench bench;
    Editor none(0.0f);
    // The largest share stands between the two smaller ones, so an action that just took the first
    // or the last editor would fail.
    Editor most(0.75f);
    Editor less(0.5f);
    bench.Shared().mComponents.emplace("none", &none);
    bench.Shared().mComponents.emplace("most", &most);
    bench.Shared().mComponents.emplace("less", &less);
    // The first action lists no editor at all and must still answer, with 0.
    bench.Build("<actions><multienvautozoom title='empty'/><multienvautozoom title='z'><comp name='none'/>"
                "<comp name='most'/><comp name='less'/></multienvautozoom></actions>");
    bench.Listen<double>(bench.Action<MultiEnvAutoZoom>("empty"), "SendLastPtPosition", "empty");
    bench.Listen<double>(bench.Action<MultiEnvAutoZoom>("z"), "SendLastPtPosition", "z");
    bench.Call<void()>(bench.Action<MultiEnvAutoZoom>("empty"), "LastPtPositionAsked");
    bench.Call<void()>(bench.Action<MultiEnvAutoZoom>("z"), "LastPtPositionAsked");
    const auto calls = bench.Take();
    ASSERT_EQ(calls.size(), 2u);
    // rfind with position 0 matches at the very start of the text only, so this checks the label
    // and the leading digits and leaves open how many decimals the double is printed with.
    EXPECT_EQ(calls[0].rfind("empty(0", 0), 0u) << calls[0];
    EXPECT_EQ(calls[1].rfind("z(0.75", 0), 0u) << calls[1];
}

// Each row breaks one attribute or child and expects its message. A name that is not registered
// and a component of the wrong type are separate errors, so both are tried for each reference.
TEST(MouseBoundsScroll, BuildErrorsTable)
{
    ActionBench bench;
    Editor editor;
    TimeRuler ruler("tr", 10.0f, 20, 1.0f);
    // Registered, and so found by name, but neither an IMouseBoundsScrollComp, a TimeRuler nor a
    // DraggablePoint::Owner. It reaches the type checks behind the lookups.
    SmartComponent plain("plain");
    bench.Shared().mComponents.emplace("editor", &editor);
    bench.Shared().mComponents.emplace("tr", &ruler);
    bench.Shared().mComponents.emplace("plain", &plain);
    const struct {
        std::string node, error;
    } cases[] = {
        {"<mouseboundsscroll title='m' time-ruler='tr'/>", "Attribute (dragged-comp) required not defined"},
        {"<mouseboundsscroll title='m' dragged-comp='x' time-ruler='tr'/>",
         "Dragged Comp x not found for MouseBoundsScroll m"},
        {"<mouseboundsscroll title='m' dragged-comp='plain' time-ruler='tr'/>",
         "Dragged Comp plain is not a IMouseDragAutoComp "},
        {"<mouseboundsscroll title='m' dragged-comp='editor' time-ruler='x'/>",
         "TimeRuler x not found for MouseBoundsScroll m"},
        {"<mouseboundsscroll title='m' dragged-comp='editor' time-ruler='plain'/>",
         "TimerRuler plain is not a TimeRuler "},
        {"<multienvautozoom title='z'><foo name='editor'/></multienvautozoom>",
         "[MultiEnvAutoZoom] Unknown node foo, or missing name attribute"},
        {"<multienvautozoom title='z'><comp/></multienvautozoom>",
         "[MultiEnvAutoZoom] Unknown node comp, or missing name attribute"},
        {"<multienvautozoom title='z'><comp name='x'/></multienvautozoom>", "The component x has not been found."},
        {"<multienvautozoom title='z'><comp name='plain'/></multienvautozoom>",
         "[MultiEnvAutoZoom] Node comp is not a DraggablePoint::Owner"},
    };
    for (const auto& c : cases) {
        const std::string error = bench.BuildError("<actions>" + c.node + "</actions>");
        // The message may be part of a longer text, so it is searched for instead of compared
        // whole.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

} // namespace
