// The sliding tabbed group: the parameter's item slides its page in along an
// easing curve with a motion blur, the direction from the page order (the
// shorter way round in circular order), cut-short slides, the first
// selection at once, and its wiring by the builder. Timers are driven by hand.
#include "actions/ActionBench.h"
#include "actions/tabbed/SlidingTabbedGroupControlled.h"
#include "widgets/buttons/Button.h"
#include "widgets/wrappers/BlurableComponent.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::BlurableComponent;
using Ondrel::JuceOndrelLib::Button;
using Ondrel::JuceOndrelLib::DeclarativeUI::SlidingTabbedGroupControlled;
using OrvexTest::ActionBench;
using OrvexTest::FakeController;
using OrvexTest::FakeParameter;
namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

// Four pages p0..p3 (blurable, 100 x 50) with buttons b0..b3, over the parameter "Mode" of four items.
class SlidingGroupTest : public ::testing::Test {
protected:
    SlidingGroupTest()
    {
        // Four items lie at 0, 1/3, 2/3 and 1, which is why the tests pass values such as 1.0f /
        // 3.0f for item 1.
        bench.Builder().mParameters = {FakeParameter{"Mode", {"a", "b", "c", "d"}}};
        for (int i = 0; i < 4; ++i) {
            const std::string index = std::to_string(i);
            BlurableComponent& page = *pages.emplace_back(BlurableComponent::Create("p" + index));
            page.setBounds(0, 0, 100, 50);
            // Pages start visible, so a page found hidden after the build was hidden by the group.
            page.setVisible(true);
            Button& button = buttons.emplace_back("b" + index);
            // The bench gets plain pointers; the fixture keeps ownership of pages and buttons.
            bench.Shared().mComponents.emplace("p" + index, &page);
            bench.Shared().mComponents.emplace("b" + index, &button);
        }
    }
    // The group of the attributes with count tabs, built by the builder with its default.
    SlidingTabbedGroupControlled& Build(const std::string& attributes, int count = 4, float value = 0.0f,
                                        const std::string& title = "g")
    {
        // Set before the build, because the default node makes the first selection from the
        // current value.
        bench.Builder().mParameters.front().value = value;
        std::string xml = "<actions><sliding_tabbed_group title='" + title + "' " + attributes + ">";
        // Tab i ties button b<i> to page p<i>; count cannot exceed the four pages of the fixture.
        for (int i = 0; i < count; ++i)
            xml += "<controller control='b" + std::to_string(i) + "' component='p" + std::to_string(i) + "'/>";
        bench.Build(xml + "<default param='Mode'/></sliding_tabbed_group></actions>");
        auto& group = bench.Action<SlidingTabbedGroupControlled>(title);
        // Listening starts once the group exists, after the builder has made the first selection.
        for (const char* signal : {"SwitchVisible", "ChangeFinishedForComponent"})
            bench.Listen<int>(group, signal);
        bench.Listen<>(group, "ChangeFinished");
        return group;
    }
    void HostSets(SlidingTabbedGroupControlled& group, int item)
    {
        // The controller takes the value first and the group is told afterwards; the update is
        // what starts a slide. Item 2 becomes 2/3.
        dynamic_cast<FakeController&>(group.GetParameterController(DUI::kNoParamId))
            .SetValueFromHost(static_cast<float>(item) / 3.0f);
        group.UpdateViewFromModel(DUI::kNoParamId);
    }
    std::vector<bool> Shown() const
    {
        std::vector<bool> shown;
        for (const auto& page : pages)
            shown.push_back(page->isVisible());
        return shown;
    }
    std::vector<bool> ButtonsOn() const
    {
        std::vector<bool> on;
        for (const Button& button : buttons)
            on.push_back(button.GetToggleState());
        return on;
    }

    ActionBench bench;
    std::vector<std::unique_ptr<BlurableComponent>> pages;
    // A list, because the bench keeps the address of each button and a growing vector would move
    // them.
    std::list<Button> buttons;
};

TEST_F(SlidingGroupTest, ASlideTakesItsStepsThenClosesAndFinishes)
{
    SlidingTabbedGroupControlled& group = Build("time-ms='300'", 4, 1.0f / 3.0f);
    // 300 ms at one tick per 50 ms makes 6 steps.
    EXPECT_EQ(group.GetNbSteps(), 6);
    EXPECT_FALSE(group.IsCircular());
    EXPECT_TRUE(group.IsHorizontal());
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false})) << "the first selection at once";
    EXPECT_EQ(ButtonsOn(), (std::vector<bool>{false, true, false, false}));
    EXPECT_FALSE(group.isTimerRunning());
    // Drops what has been recorded so far, so the later checks see only the slide's signals.
    bench.Take();

    HostSets(group, 2);
    ASSERT_TRUE(group.isTimerRunning());
    EXPECT_EQ(group.getTimerInterval(), 50);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false})) << "the entering page waits for the first tick";
    // Progress is 1/6 of the 100 pixel width: the leaving page is at -16.67, read as -16, and the
    // entering one at 100 - 16.67, read as 83.
    group.timerCallback();
    EXPECT_EQ(pages[1]->getX(), -16) << "forward: the content moves left";
    EXPECT_EQ(pages[2]->getX(), 83);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, true, false}));
    group.timerCallback();
    EXPECT_EQ(pages[1]->mBlurMode, BlurableComponent::AlongX);
    // The blur follows the speed, not the position: 0.04 times the progress made in one tick (1/6)
    // times the width, about 0.67. Both pages move equally fast and get the same blur.
    EXPECT_NEAR(pages[1]->mBlurSize, 0.04f * (1.0f / 6.0f) * 100.0f, 1e-4f);
    EXPECT_NEAR(pages[2]->mBlurSize, 0.04f * (1.0f / 6.0f) * 100.0f, 1e-4f);
    for (int tick = 3; tick <= 5; ++tick)
        group.timerCallback();
    EXPECT_TRUE(bench.Take().empty()) << "five moving ticks";
    // The sixth tick closes the slide: the old page is hidden and the blur removed, but the timer
    // runs on.
    group.timerCallback();
    EXPECT_EQ(bench.Take(), (std::vector<std::string>{"SwitchVisible(2)", "ChangeFinishedForComponent(2)"}));
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(pages[2]->mBlurMode, BlurableComponent::None) << "the blur is cleared";
    EXPECT_EQ(pages[1]->mBlurMode, BlurableComponent::None);
    // The overall signal gets a tick of its own, after which the timer stops.
    group.timerCallback();
    EXPECT_EQ(bench.Take(), std::vector<std::string>{"ChangeFinished()"}) << "7 ticks of 50 ms: 350 ms";
    EXPECT_FALSE(group.isTimerRunning());
    EXPECT_EQ(pages[2]->getPosition(), juce::Point<int>(0, 0));
    EXPECT_EQ(group.GetCurrentIdx(), 2);
    EXPECT_EQ(ButtonsOn(), (std::vector<bool>{false, true, false, false})) << "a slide leaves the buttons";
}

TEST_F(SlidingGroupTest, CircularOrderTakesTheShorterWayRound)
{
    struct Case {
        const char* attributes;
        // The expected direction, which also picks a distinct title for each group on the shared
        // bench.
        bool backwards;
    } cases[] = {{"circular-order='1' time-ms='200'", false}, {"time-ms='200'", true}};
    for (const Case& c : cases) {
        SlidingTabbedGroupControlled& group = Build(c.attributes, 4, 1.0f, c.backwards ? "plain" : "circular");
        ASSERT_EQ(group.GetCurrentIdx(), 3);
        // From page 3 to page 0 is one step forward round the circle but three back; without the
        // circle, 0 simply lies before 3.
        HostSets(group, 0);
        EXPECT_EQ(group.IsBackwards(), c.backwards) << c.attributes;
        // Moving forward, the leaving page goes to negative x and the entering one comes from the
        // right; backwards, the signs swap.
        group.timerCallback();
        EXPECT_EQ(pages[3]->getX() < 0, !c.backwards) << c.attributes;
        EXPECT_EQ(pages[0]->getX() < 0, c.backwards) << c.attributes;
        // The slide is left unfinished, so the timer and both positions are put back by hand
        // before the next group uses the same pages.
        group.stopTimer();
        pages[3]->setTopLeftPosition(0, 0);
        pages[0]->setTopLeftPosition(0, 0);
    }
}

TEST_F(SlidingGroupTest, EasingShapesTheProgressAndVerticalSlidesMoveAlongY)
{
    SlidingTabbedGroupControlled& group =
        Build("time-ms='500' easing='OutCubic' horizontal-sliding='0'", 4, 1.0f / 3.0f);
    EXPECT_EQ(group.GetNbSteps(), 10);
    HostSets(group, 2);
    group.timerCallback();
    // One step of ten is 0.1 before easing; OutCubic makes it 1 - 0.9^3 = 0.271.
    EXPECT_NEAR(group.GetProgress(), 0.271f, 1e-4f);
    // With horizontal sliding off, x stays at 0 and both the movement and the blur use y.
    EXPECT_EQ(pages[1]->getX(), 0);
    EXPECT_LT(pages[1]->getY(), 0);
    EXPECT_EQ(pages[1]->mBlurMode, BlurableComponent::AlongY);
}

TEST_F(SlidingGroupTest, AChangeDuringASlideIsIgnoredOrCutsIt)
{
    SlidingTabbedGroupControlled& group = Build("time-ms='300'", 4, 1.0f / 3.0f);
    ASSERT_EQ(group.GetCurrentIdx(), 1);
    HostSets(group, 2);
    // Two ticks bring the slide under way with its blur set, so that the cut below has something
    // to clear.
    group.timerCallback();
    group.timerCallback();
    HostSets(group, 2);
    EXPECT_EQ(group.GetCurrentIdx(), 1) << "the same target: nothing changes";
    EXPECT_EQ(pages[1]->mBlurMode, BlurableComponent::AlongX);
    // Cutting finishes the old slide in one go: page 1 is hidden, page 2 becomes current, and page
    // 3 stays hidden until the new slide's first tick.
    HostSets(group, 3);
    EXPECT_EQ(pages[1]->mBlurMode, BlurableComponent::None) << "the cut slide's blur is cleared";
    EXPECT_EQ(group.GetCurrentIdx(), 2) << "the new slide leaves from the old target";
    EXPECT_EQ(group.GetTargetIdx(), 3);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false}));
    EXPECT_TRUE(group.isTimerRunning());
    // Six steps plus the finishing tick, the same seven as for an uncut slide.
    for (int tick = 0; tick < 7; ++tick)
        group.timerCallback();
    EXPECT_EQ(group.GetCurrentIdx(), 3);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(SlidingGroupTest, ShortSlidesStillCloseAndBadPagesFailAfterLoading)
{
    SlidingTabbedGroupControlled& group = Build("time-ms='20'");
    // 20 ms is less than one 50 ms tick, yet the count does not drop to 0, so progress per step
    // stays defined.
    EXPECT_EQ(group.GetNbSteps(), 1);
    HostSets(group, 1);
    EXPECT_TRUE(group.isTimerRunning()) << "the builder's default made the first selection";
    // Cuts the slide to page 1 before its first tick. The signals of that cut are dropped, leaving
    // those of the single closing tick.
    HostSets(group, 2);
    bench.Take();
    group.timerCallback();
    EXPECT_EQ(bench.Take(), (std::vector<std::string>{"SwitchVisible(2)", "ChangeFinishedForComponent(2)"}));
    EXPECT_FALSE(pages[1]->isVisible());

    // Forgotten tabs (a listened component went away): a tick changes nothing.
    HostSets(group, 3);
    group.timerCallback();
    // The group itself is not const, so casting the const away from its list is valid. The next
    // tick finds no pages and has to stop the timer without indexing the empty list.
    const_cast<std::vector<DUI::TabbedGroup::Connection>&>(group.GetConnections()).clear();
    group.timerCallback();
    EXPECT_FALSE(group.isTimerRunning());

    // The build accepts two components for one controller; the limit is checked in onAllGUILoaded,
    // which the test calls by hand. The message ends with the group's title.
    bench.Build("<actions><sliding_tabbed_group title='two'><controller control='b0' component='p0,p1'/>"
                "<controller control='b1' component='p2'/><default param='Mode'/></sliding_tabbed_group></actions>");
    auto& twoComponents = bench.Action<SlidingTabbedGroupControlled>("two");
    ASSERT_EQ(twoComponents.GetConnections().front().components.size(), 2u);
    EXPECT_EQ(CExceptionMessage([&] { twoComponents.onAllGUILoaded(); }),
              "SlidingTabbedGroupControlled can only deal with 1 component per controller. Name:two");
}

} // namespace
