// The animated layout and the component animator: re-stacked items slide to
// their places over the move time, the main component shrinks when a slide
// ends, tabbed groups delay a hide, and items toggle between two declared
// points. Timers and the clock are driven by hand.
#include "actions/ActionBench.h"
#include "actions/layout/AnimatedLayout.h"
#include "actions/layout/ComponentAnimator.h"
#include "actions/tabbed/TabbedGroup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::DeclarativeUI::AnimatedLayout;
using Ondrel::JuceOndrelLib::DeclarativeUI::ComponentAnimator;
using OrvexTest::ActionBench;
namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

// A main component "m" with owned, shown children.
class AnimatedLayoutTest : public ::testing::Test {
protected:
    AnimatedLayoutTest() : main(std::make_unique<DUI::SmartComponent>("m"))
    {
        // The map gets a plain pointer for the lookup by title; the fixture keeps the ownership.
        bench.Shared().mComponents.emplace("m", main.get());
    }
    // The main component takes ownership, so the returned reference is good for as long as it
    // lives. Adding the child to the owner's records and showing it in the JUCE tree are separate
    // steps, and both are needed.
    DUI::SmartComponent& Child(const std::string& name, int w, int h)
    {
        DUI::SmartComponent* child = main->AddSmartChild(std::make_unique<DUI::SmartComponent>(name));
        main->addAndMakeVisible(*child);
        child->setSize(w, h);
        child->mXmlBounds = {0, 0, w, h};
        return *child;
    }
    template <class T>
    T& Build(const char* tag, const std::string& attributes, const std::string& items)
    {
        bench.Build(std::string("<actions><") + tag + " title='L' component='m' " + attributes + ">" + items + "</" +
                    tag + "></actions>");
        T& layout = bench.Action<T>("L");
        // From here on the layout reads the fixture's time, which moves only in Tick, so positions
        // can be checked exactly.
        layout.GetClock().Replace([this] { return now; });
        return layout;
    }
    // Moves the clock first and then runs the callback by hand, without a message loop. With 0 the
    // callback runs but no time passes.
    void Tick(AnimatedLayout& layout, int ms)
    {
        now += std::chrono::milliseconds(ms);
        layout.timerCallback();
    }
    static std::string Items(const std::vector<std::string>& names)
    {
        std::string text;
        for (const std::string& name : names)
            text += "<smartcomponent title='" + name + "'/>";
        return text;
    }

    // Members are destroyed in reverse order, so the main component and its children go before the
    // bench that refers to them.
    ActionBench bench;
    std::unique_ptr<DUI::SmartComponent> main;
    std::chrono::steady_clock::time_point now{std::chrono::seconds(3)};
};

TEST_F(AnimatedLayoutTest, HidingAnItemSlidesTheNextAndShrinksAtTheEnd)
{
    main->setSize(300, 50);
    Child("a", 100, 50);
    auto& b = Child("b", 100, 50);
    auto& c = Child("c", 100, 50);
    auto& layout = Build<AnimatedLayout>("animated-layout", "horizontal='true'", Items({"a", "b", "c"}));
    layout.onAllGUILoaded();
    ASSERT_EQ(c.getX(), 200) << "loading places without animation";
    ASSERT_TRUE(layout.GetMoves().empty());
    EXPECT_EQ(layout.GetTimeMs(), 500);

    // Leaves a and c shown, so c has to go from 200 to 100 within the default 500 ms.
    b.setVisible(false);
    EXPECT_FALSE(b.isVisible());
    EXPECT_TRUE(layout.isTimerRunning());
    EXPECT_EQ(layout.getTimerInterval(), 1);
    Tick(layout, 0);
    EXPECT_EQ(c.getX(), 200);
    // Half of the 500 ms has passed, so c has covered half of its 100 pixels.
    Tick(layout, 250);
    EXPECT_EQ(c.getX(), 150);
    EXPECT_EQ(main->getWidth(), 300) << "shrinks only when the slide ends";
    // The total is now 510 ms: c stops exactly at 100 rather than overshooting, and the main
    // component shrinks to the two shown items.
    Tick(layout, 260);
    EXPECT_EQ(c.getX(), 100);
    EXPECT_EQ(main->getWidth(), 200);
    // The owner's records agree with the stacking: every shown item moves the next one on.
    const auto& records = main->GetSmartChildren();
    // Record 2 is c, the third child added; its bounds must follow the slide as well as the
    // component itself.
    EXPECT_DOUBLE_EQ(records[2].unscaledBounds.getX(), 100.0);
    EXPECT_FALSE(layout.isTimerRunning());
    EXPECT_TRUE(layout.GetMoves().empty());
}

TEST_F(AnimatedLayoutTest, GrowingIsAtOnceAndTheFirstItemJumps)
{
    main->setSize(200, 50);
    auto& a = Child("a", 100, 50);
    auto& b = Child("b", 100, 50);
    auto& layout = Build<AnimatedLayout>("animated-layout", "horizontal='true'",
                                         "<smartcomponent title='a' time-ms='200' nb-step='4'/>" + Items({"b"}));
    layout.onAllGUILoaded();
    // The time and step count given on the item are what the layout reports, in place of its
    // defaults.
    EXPECT_EQ(layout.GetTimeMs(), 200);
    EXPECT_EQ(layout.GetNbStep(), 4);
    // The main component needs 150 + 100 = 250 and gets it immediately, so b has room while it
    // slides from 100 to 150. Halfway through the 200 ms, b is at 125.
    a.setSize(150, 50);
    EXPECT_EQ(main->getWidth(), 250) << "grown at once";
    EXPECT_EQ(b.getX(), 100) << "b slides";
    Tick(layout, 0);
    Tick(layout, 100);
    EXPECT_EQ(b.getX(), 125);
    layout.SetItemBounds(&a, 20, 0, 150, 50);
    EXPECT_EQ(a.getX(), 20) << "the first item jumps";
}

TEST_F(AnimatedLayoutTest, WithATabbedGroupAHideWaitsForTheMoves)
{
    main->setSize(300, 50);
    Child("a", 100, 50);
    auto& b = Child("b", 100, 50);
    auto& c = Child("c", 100, 50);
    bench.Build("<actions><tabbed_group title='tg'/></actions>");
    auto& layout =
        Build<AnimatedLayout>("animated-layout", "horizontal='true' tabbed-group='tg'", Items({"a", "b", "c"}));
    layout.onAllGUILoaded();
    // With a tabbed group the hide is only noted: b stays visible for now and is hidden when the
    // slide is over.
    b.setVisible(false);
    EXPECT_TRUE(b.isVisible()) << "refused until the moves end";
    bench.Call<void(int)>(layout, "resize-end", 1);
    ASSERT_TRUE(layout.isTimerRunning());
    Tick(layout, 0);
    // One millisecond past the 500 ms, so this tick finishes the slide and carries out the delayed
    // hide.
    Tick(layout, 501);
    EXPECT_EQ(c.getX(), 100);
    EXPECT_FALSE(b.isVisible()) << "hidden at the end of the moves";
}

TEST_F(AnimatedLayoutTest, TheComponentAnimatorTogglesBetweenItsPoints)
{
    main->setSize(400, 100);
    auto& a = Child("a", 50, 20);
    // The points are fractions of the main component's size, so 0.5 of 400 puts the final x at
    // 200.
    auto& animator = Build<ComponentAnimator>(
        "component-animator", "",
        "<smartcomponent title='a' time-ms='500' nb-step='10' initial-pos-x='0' final-pos-x='0.5'/>");
    animator.onAllGUILoaded();
    ASSERT_EQ(a.getPosition(), juce::Point<int>(0, 0));
    EXPECT_EQ(a.mLayoutMode, DUI::SmartComponent::RelativeToParent);
    bench.Call<void()>(animator, "animate");
    Tick(animator, 0);
    Tick(animator, 250);
    EXPECT_EQ(a.getX(), 100);
    bench.Call<void()>(animator, "animate");
    Tick(animator, 0);
    EXPECT_EQ(a.getX(), 100) << "turned round from where it is";
    // The way back takes only the 250 ms already spent going out, which keeps the speed: after 100
    // ms, 40 of the 100 pixels are done and x is 60. The next 200 ms pass the end, and x stops at
    // 0.
    Tick(animator, 100);
    EXPECT_EQ(a.getX(), 60);
    Tick(animator, 200);
    EXPECT_EQ(a.getX(), 0);
    EXPECT_FALSE(animator.isTimerRunning());

    bench.Call<void()>(animator, "animate");
    Tick(animator, 0);
    Tick(animator, 501);
    EXPECT_EQ(a.getX(), 200);
    bench.Call<void()>(animator, "animate");
    Tick(animator, 0);
    Tick(animator, 501);
    EXPECT_EQ(a.getX(), 0) << "a second animate slides it back";

    // Neither declared point, but close to the initial one at (0, 0), so the animator takes the
    // item as resting there and slides it to the final point.
    a.setTopLeftPosition(8, 6);
    bench.Call<void()>(animator, "animate");
    Tick(animator, 0);
    EXPECT_EQ(a.getX(), 0) << "within 10 pixels counts as the initial point";
    Tick(animator, 501);
    EXPECT_EQ(a.getX(), 200);
}

// The first pass leaves the main component its size, whatever its items measure: the points
// along its axis are fractions of that size.
TEST_F(AnimatedLayoutTest, TheComponentAnimatorKeepsItsMainComponentsLength)
{
    main->setSize(400, 100);
    auto& a = Child("a", 50, 20);
    auto& animator = Build<ComponentAnimator>(
        "component-animator", "",
        "<smartcomponent title='a' time-ms='500' nb-step='10' initial-pos-y='0' final-pos-y='0.5'/>");
    // The item is only 20 high; fitting the main component to it would turn the final y from 0.5 *
    // 100 = 50 into 10.
    animator.onAllGUILoaded();
    EXPECT_EQ(main->getBounds().getHeight(), 100);
    EXPECT_EQ(main->getBounds().getWidth(), 400);
    bench.Call<void()>(animator, "animate");
    Tick(animator, 0);
    Tick(animator, 501);
    EXPECT_EQ(a.getY(), 50);
}

TEST_F(AnimatedLayoutTest, ChildrenMustBeSmartComponents)
{
    main->setSize(100, 50);
    Child("a", 50, 50);
    EXPECT_EQ(bench.BuildError("<actions><animated-layout title='L' component='m'><foo/></animated-layout></actions>"),
              "[LAYOUT] Unknown node foo");
    // The animator reports the same unknown child under its own name, not with the prefix of the
    // animated layout.
    EXPECT_EQ(bench.BuildError(
                  "<actions><component-animator title='L' component='m'><foo/></component-animator></actions>"),
              "[ComponentAnimator] Unknown node foo");
}

} // namespace
