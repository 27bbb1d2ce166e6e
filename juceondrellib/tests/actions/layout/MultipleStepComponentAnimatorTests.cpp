// The multiple-step component animator: sequences of steps forward and
// backward, turned round or frozen by requests, one-way and disabled modes,
// the position parameter after loading, held overshoots, resizes of the root
// and the errors of its GUI XML. Ticks of 40 ms are driven by hand.
#include "actions/ActionBench.h"
#include "actions/layout/MultipleStepComponentAnimator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::MultipleStepComponentAnimator;
using OrvexTest::ActionBench;
using OrvexTest::FakeController;
using OrvexTest::FakeParameter;
namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

// Two steps of "a" on a root of 400 x 200: (0, 0) to (200, 0) over 400 ms, then (200, 100) to (300, 100) over 200 ms.
const std::string kTwoSteps =
    "<smartcomponent title='a'>"
    "<step time-ms='400' initial-pos-x='0' initial-pos-y='0' initial-width='0.1' initial-height='0.1'"
    " final-pos-x='0.5' final-pos-y='0' final-width='0.1' final-height='0.1'/>"
    "<step time-ms='200' initial-pos-x='0.5' initial-pos-y='0.5' initial-width='0.1' initial-height='0.1'"
    " final-pos-x='0.75' final-pos-y='0.5' final-width='0.1' final-height='0.1' STEP1/>"
    "</smartcomponent>";

// Puts extra attributes into the second step in place of the STEP1 mark, whose length is the 5 in
// the call. The mark has to go even when there is nothing to add, or it would stay in the XML as
// an attribute without a value. The work is done on a copy, so kTwoSteps can serve every test.
std::string TwoSteps(const std::string& secondStep = "")
{
    std::string text = kTwoSteps;
    return text.replace(text.find("STEP1"), 5, secondStep);
}

// Holds a root of 400 x 200 with one child "a", the animator's clock and a list of its signals.
// Time stands still unless a test calls Tick, so each position can be worked out from the
// milliseconds passed.
class MsAnimatorTest : public ::testing::Test {
protected:
    // "a" starts at 40 x 20, which is 0.1 of the root both ways and the size the two steps name,
    // so those steps move it without scaling it. The parameters must be known to the builder
    // before the build; their places in this list, 0 and 1, are the ids the tests use.
    MsAnimatorTest() : root(std::make_unique<DUI::SmartComponent>("r")), a(std::make_unique<DUI::SmartComponent>("a"))
    {
        root->setSize(400, 200);
        root->addAndMakeVisible(*a);
        a->setBounds(0, 0, 40, 20);
        bench.Shared().mComponents.emplace("r", root.get());
        bench.Shared().mComponents.emplace("a", a.get());
        bench.Builder().mParameters = {FakeParameter{"Anim Disable"}, FakeParameter{"Anim Position"}};
    }
    // Builds the animator "m" on root "r", then puts it on the fixture's clock and listens to its
    // three signals. The listeners come after the build, so the list starts with what happens from
    // here on. The lambda reads the member `now` at each call, which is how Tick moves the
    // animator's time.
    MultipleStepComponentAnimator& Build(const std::string& attributes, const std::string& children)
    {
        bench.Build("<actions><ms-component-animator title='m' component='r' " + attributes + ">" + children +
                    "</ms-component-animator></actions>");
        auto& animator = bench.Action<MultipleStepComponentAnimator>("m");
        animator.GetClock().Replace([this] { return now; });
        bench.Listen<int>(animator, "mscompanim_isrunning", "running");
        bench.Listen<>(animator, "mscompanim_ended", "ended");
        bench.Listen<int>(animator, "mscompanim_direction", "direction");
        return animator;
    }
    // Unlike Build, leaves the component attribute to the caller, so that a wrong root can be
    // tried too.
    std::string BuildError(const std::string& attributes, const std::string& children)
    {
        return bench.BuildError("<actions><ms-component-animator title='m' " + attributes + ">" + children +
                                "</ms-component-animator></actions>");
    }
    // Advances the clock, ticks, and tells where "a" is shown.
    juce::Point<int> Tick(MultipleStepComponentAnimator& animator, int ms)
    {
        // The clock goes first, because the callback reads it to find how far a step has come.
        now += std::chrono::milliseconds(ms);
        animator.timerCallback();
        return Shown();
    }
    // The animator moves the component by a transform, which getBoundsInParent takes into account;
    // the component's plain position would not show the movement.
    juce::Point<int> Shown() const { return a->getBoundsInParent().getPosition(); }
    // Acts as the host: it stores the value in the fake controller and then delivers the change by
    // hand. The cast is to a reference, so a controller of another type throws instead of passing
    // unnoticed.
    void SetParameter(MultipleStepComponentAnimator& animator, DUI::ParamId id, float value)
    {
        dynamic_cast<FakeController&>(animator.GetParameterController(id)).SetValueFromHost(value);
        animator.UpdateViewFromModel(id);
    }
    static const std::string kParams;

    ActionBench bench;
    std::unique_ptr<DUI::SmartComponent> root;
    std::unique_ptr<DUI::SmartComponent> a;
    std::chrono::steady_clock::time_point now{std::chrono::seconds(10)};
};

// Children to put before the steps in tests that need the disabling or the position parameter;
// without them the animator binds none.
const std::string MsAnimatorTest::kParams =
    "<multiple_params param='Anim Disable'/><multiple_params param='Anim Position'/>";

// Runs the whole sequence both ways. A step is passed once its time is exceeded, not when it is
// reached: at 400 of 400 ms step 0 is still running, at 440 it is passed, and the next tick begins
// step 1.
TEST_F(MsAnimatorTest, StepsRunForwardThenBackward)
{
    MultipleStepComponentAnimator& animator = Build("", TwoSteps());
    bench.Call<void()>(animator, "animateVoid");
    EXPECT_EQ(Shown(), juce::Point<int>(0, 0));
    EXPECT_EQ(animator.getTimerInterval(), 40);
    // 200 of 400 ms is half the way from x 0 to x 200.
    EXPECT_EQ(Tick(animator, 200), juce::Point<int>(100, 0));
    EXPECT_EQ(Tick(animator, 200), juce::Point<int>(200, 0));
    EXPECT_EQ(Tick(animator, 40), juce::Point<int>(200, 0)) << "step 0 passes its time";
    EXPECT_EQ(Tick(animator, 40), juce::Point<int>(200, 100)) << "step 1 from its own initial rectangle";
    // Step 1's time runs from the tick that first showed it, so exactly 200 ms later it is at its
    // end but not yet passed.
    EXPECT_EQ(Tick(animator, 200), juce::Point<int>(300, 100));
    // One running(1) comes from the start and one from each of the five ticks.
    EXPECT_EQ(bench.Take(), (std::vector<std::string>{"direction(1)", "running(1)", "running(1)", "running(1)",
                                                      "running(1)", "running(1)", "running(1)"}));
    Tick(animator, 40);
    EXPECT_EQ(bench.Take(), (std::vector<std::string>{"running(1)", "running(0)", "ended()"}))
        << "ended in the tick in which step 1 passes its time";
    EXPECT_FALSE(animator.isTimerRunning());

    // The argument 0 asks for the backward direction, where the steps run from last to first and
    // each from its final to its initial rectangle.
    bench.Call<void(int)>(animator, "animate", 0);
    EXPECT_EQ(Shown(), juce::Point<int>(300, 100)) << "backward: the last step from its final rectangle";
    // Half of the 200 ms, so half way back from x 300 to x 200.
    EXPECT_EQ(Tick(animator, 100), juce::Point<int>(250, 100));
    // 100 + 140 = 240 ms exceeds the step's 200, which lets the next tick begin step 0.
    Tick(animator, 140);
    // The 200 ms that went by before this tick do not count for step 0: it is shown at its start,
    // and the next 200 ms bring it half way.
    EXPECT_EQ(Tick(animator, 200), juce::Point<int>(200, 0)) << "then step 0, from its final rectangle";
    EXPECT_EQ(Tick(animator, 200), juce::Point<int>(100, 0));
}

TEST_F(MsAnimatorTest, NoStartLeavesFromWhereTheComponentIs)
{
    MultipleStepComponentAnimator& animator = Build("", TwoSteps("no-start='1'"));
    bench.Call<void()>(animator, "animateVoid");
    Tick(animator, 400);
    Tick(animator, 40);
    EXPECT_EQ(Tick(animator, 40), juce::Point<int>(200, 0));
    // Step 1 would normally jump to (200, 100). With no-start it leaves from (200, 0), where step
    // 0 ended, so half of its time gives the middle between there and (300, 100), which is (250,
    // 50).
    EXPECT_EQ(Tick(animator, 100), juce::Point<int>(250, 50));
}

// A request during a run reverses it, while an interrupt stops it where it is. The two also differ
// in their signals: a turned run that gets back to its start sends "ended", an interrupted one
// sends running(0) alone.
TEST_F(MsAnimatorTest, ARequestTurnsAStepRoundAndInterruptFreezes)
{
    MultipleStepComponentAnimator& animator = Build("", TwoSteps());
    bench.Call<void()>(animator, "animateVoid");
    ASSERT_EQ(Tick(animator, 200), juce::Point<int>(100, 0));
    bench.Call<void()>(animator, "animateVoid");
    EXPECT_EQ(Shown(), juce::Point<int>(100, 0)) << "turned round from where it is";
    // It came 100 pixels in 200 ms and goes back at the same pace, so 100 ms take it from x 100 to
    // x 50.
    EXPECT_EQ(Tick(animator, 100), juce::Point<int>(50, 0));
    bench.Take();
    // 240 ms since the turn exceed the 200 ms it had run forward. Step 0 is the first step, so the
    // sequence ends here.
    Tick(animator, 140);
    EXPECT_EQ(Shown(), juce::Point<int>(0, 0));
    EXPECT_EQ(bench.Take(), (std::vector<std::string>{"running(1)", "running(0)", "ended()"}));

    bench.Call<void()>(animator, "animateVoid");
    Tick(animator, 100);
    bench.Take();
    bench.Call<void()>(animator, "interuptVoid");
    EXPECT_EQ(bench.Take(), std::vector<std::string>{"running(0)"});
    EXPECT_FALSE(animator.isTimerRunning());
    EXPECT_EQ(Shown(), juce::Point<int>(50, 0)) << "frozen";
    bench.Call<void()>(animator, "animateVoid");
    // The frozen place at x 50 is not kept as a starting point; the component goes to the first
    // step's initial rectangle.
    EXPECT_EQ(Shown(), juce::Point<int>(0, 0)) << "every sequence starts anew";
}

// Tries backward requests both at rest and during a forward run, first from the slot and then from
// the position parameter. The direction is signalled in either case, though no backward movement
// follows.
TEST_F(MsAnimatorTest, OneWayIgnoresBackwardRequestsButSignalsThem)
{
    MultipleStepComponentAnimator& animator = Build("is-one-way='1'" , kParams + TwoSteps());
    // Loading shows the position parameter's value and may signal it, so the list is emptied
    // before the requests under test.
    animator.onAllGUILoaded();
    bench.Take();
    bench.Call<void(int)>(animator, "animate", 0);
    EXPECT_EQ(bench.Take(), std::vector<std::string>{"direction(0)"});
    EXPECT_TRUE(animator.GetRunning().empty());
    // A value of 1 starts a forward run, and the lower value below then counts as a backward
    // request during that run.
    SetParameter(animator, animator.GetPositionParamId(), 1.0f);
    bench.Take();
    SetParameter(animator, animator.GetPositionParamId(), 0.2f);
    EXPECT_EQ(bench.Take(), (std::vector<std::string>{"direction(0)", "running(1)"}))
        << "the forward run goes on; nothing moves back";
    EXPECT_EQ(animator.GetRunning().at(a.get()).direction, 1);
}

// Covers two ways to a final place without a tick: requests while the disabling parameter is on,
// and the position parameter's value at loading. Both send the direction, running(0) and "ended"
// in one go.
TEST_F(MsAnimatorTest, DisabledRequestsJumpAndThePositionIsShownAfterLoading)
{
    MultipleStepComponentAnimator& animator = Build("", kParams + TwoSteps());
    ASSERT_EQ(animator.GetDisableParamId(), 0u);
    ASSERT_EQ(animator.GetPositionParamId(), 1u);
    SetParameter(animator, 0, 1.0f);
    bench.Call<void()>(animator, "animateVoid");
    EXPECT_EQ(Shown(), juce::Point<int>(300, 100)) << "the last step's final rectangle";
    EXPECT_EQ(bench.Take(), (std::vector<std::string>{"direction(1)", "running(0)", "ended()"}));
    bench.Call<void(int)>(animator, "animate", 0);
    EXPECT_EQ(Shown(), juce::Point<int>(0, 0)) << "the first step's initial rectangle";
    SetParameter(animator, 0, 0.0f);

    // A second bench builds another animator on the same components. The position value is set
    // before the build, so it is already there when the GUI counts as loaded. The fixture's clock
    // is not needed, since nothing is ticked.
    ActionBench loaded;
    loaded.Shared().mComponents.emplace("r", root.get());
    loaded.Shared().mComponents.emplace("a", a.get());
    loaded.Builder().mParameters = {FakeParameter{"Anim Disable"}, FakeParameter{"Anim Position"}};
    loaded.Builder().mParameters[1].value = 0.5f;
    loaded.Build("<actions><ms-component-animator title='m' component='r'>" + kParams + TwoSteps() +
                 "</ms-component-animator></actions>");
    auto& placed = loaded.Action<MultipleStepComponentAnimator>("m");
    loaded.Listen<int>(placed, "mscompanim_isrunning", "running");
    loaded.Listen<>(placed, "mscompanim_ended", "ended");
    loaded.Listen<int>(placed, "mscompanim_direction", "direction");
    // The listeners above are connected by now, because the signals are sent during this call. A
    // position of 0.5 counts as forward, so the component goes to the end of the last step.
    placed.onAllGUILoaded();
    EXPECT_EQ(Shown(), juce::Point<int>(300, 100)) << "placed without animation";
    EXPECT_EQ(loaded.Take(), (std::vector<std::string>{"direction(1)", "running(0)", "ended()"}));
    // Not disabled, so the jump comes from the loading itself and not from the disabling
    // parameter.
    EXPECT_FALSE(placed.IsDisabled());
}

// Suspension is set by a call instead of a parameter and has a similar effect on requests: they
// jump to the end of the sequence in their direction and leave no step running.
TEST_F(MsAnimatorTest, SuspendedRequestsJumpToTheEndAndTheTimerIsIdle)
{
    MultipleStepComponentAnimator& animator = Build("", TwoSteps());
    animator.SetSuspended(true);
    bench.Call<void()>(animator, "animateVoid");
    EXPECT_EQ(Shown(), juce::Point<int>(300, 100)) << "the last step's final rectangle, at once";
    EXPECT_FALSE(animator.isTimerRunning());
    EXPECT_TRUE(animator.GetRunning().empty());
    bench.Call<void(int)>(animator, "animate", 0);
    EXPECT_EQ(Shown(), juce::Point<int>(0, 0)) << "backward: the first step's initial rectangle";
    bench.Take();
    Tick(animator, 40);
    EXPECT_TRUE(bench.Take().empty()) << "the timer does nothing while suspended";

    animator.SetSuspended(false);
    bench.Call<void()>(animator, "animateVoid");
    EXPECT_EQ(Tick(animator, 200), juce::Point<int>(100, 0)) << "animated again once the suspension is lifted";
}

// Three steps, each with its own edge case: an easing that swings past its destination, a step
// that changes the size but not the place, and a step of 0 ms. Positions that are left out count
// as 0, so step 0 goes from x 0 to 0.5 * 400 = 200.
TEST_F(MsAnimatorTest, OvershootsAreHeldAndStillStepsAreNotShownDifferently)
{
    MultipleStepComponentAnimator& animator =
        Build("", "<smartcomponent title='a'>"
                  "<step time-ms='400' easing='BackEaseOut' final-pos-x='0.5' initial-width='0.1' initial-height='0.1'"
                  " final-width='0.1' final-height='0.1'/>"
                  "<step time-ms='200' initial-pos-x='0.5' final-pos-x='0.5' initial-width='0.1' initial-height='0.1'"
                  " final-width='0.2' final-height='0.2'/>"
                  "<step time-ms='0' initial-pos-x='0.5' final-pos-x='0.25' final-pos-y='0.25' initial-width='0.1'"
                  " initial-height='0.1' final-width='0.1' final-height='0.1'/>"
                  "</smartcomponent>");
    bench.Call<void()>(animator, "animateVoid");
    int highest = 0;
    // Ten ticks of 40 ms cover the step's 400 ms finely enough to meet the swing past the
    // destination; one long tick would land on the end and miss it.
    for (int tick = 0; tick < 10; ++tick)
        highest = std::max(highest, Tick(animator, 40).x);
    EXPECT_EQ(highest, 200) << "held at the destination";
    Tick(animator, 40);
    ASSERT_EQ(animator.GetRunning().at(a.get()).stepIndex, 1);
    const juce::AffineTransform during = a->getTransform();
    Tick(animator, 100);
    EXPECT_TRUE(a->getTransform() == during) << "same place: neither moved nor scaled";
    // 240 ms exceed step 1's 200 on their own, so this tick passes it wherever its time began.
    Tick(animator, 240);
    ASSERT_EQ(animator.GetRunning().at(a.get()).stepIndex, 2);
    Tick(animator, 40);
    // A component whose last step is passed leaves the running map, so it is counted here; at()
    // would throw.
    EXPECT_EQ(animator.GetRunning().count(a.get()), 0u) << "a step of 0 ms is passed in its first tick";
    EXPECT_EQ(Shown(), juce::Point<int>(100, 50)) << "and shown at its destination";

    // No step is running any more, yet the component keeps its share of the root: 0.25 of 800 and
    // 0.25 of 400 give (200, 100).
    root->setSize(800, 400);
    EXPECT_EQ(Shown(), juce::Point<int>(200, 100)) << "placed again at its step for the new size";
}

TEST_F(MsAnimatorTest, WithoutParamNothingIsBoundAndEmptyComponentsAreNotScaled)
{
    MultipleStepComponentAnimator& animator = Build("", TwoSteps());
    EXPECT_FALSE(animator.HasController()) << "the binding holds no parameter";
    EXPECT_EQ(animator.GetDisableParamId(), DUI::kNoParamId);
    // No finite scale can turn a width of 0 into the 40 pixels the step asks for, so the transform
    // has to stay the identity.
    a->setSize(0, 20);
    bench.Call<void()>(animator, "animateVoid");
    Tick(animator, 200);
    EXPECT_TRUE(a->getTransform().isIdentity()) << "keeps its plain transform";
}

TEST_F(MsAnimatorTest, TheInitStepIsAppliedOnceLoaded)
{
    std::string children = TwoSteps();
    // Replaces the first title, whose length is the 9 in the call, by the same title with
    // init-step added.
    children.replace(children.find("title='a'"), 9, "title='a' init-step='1'");
    MultipleStepComponentAnimator& animator = Build("", children);
    ASSERT_EQ(Shown(), juce::Point<int>(0, 0));
    animator.onAllGUILoaded();
    // Half of 400 and half of 200. The step is applied on loading and not by the build, as the
    // check before the call shows, and without a signal.
    EXPECT_EQ(Shown(), juce::Point<int>(200, 100)) << "step 1's initial rectangle";
    EXPECT_TRUE(bench.Take().empty());
}

// Compares the whole message. The errors cover an unknown root, an unknown component title, a flag
// outside its accepted values and a missing title; the flag's message names the animator "m",
// although the attribute stands on a step inside it.
TEST_F(MsAnimatorTest, BuildErrors)
{
    EXPECT_EQ(BuildError("component='x'", TwoSteps()), "The Animator root component x has not been found.");
    EXPECT_EQ(BuildError("component='r'", "<smartcomponent title='x'><step time-ms='1'/></smartcomponent>"),
              "[MultipleStepComponentAnimator] Unknown component x");
    EXPECT_EQ(BuildError("component='r'", "<smartcomponent title='a'><step time-ms='1' to-front='yes'/>"
                                          "</smartcomponent>"),
              "Invalid argument for attribute to-front in node m: required one of 0, false, 1, true instead of : yes");
    EXPECT_EQ(BuildError("component='r'", "<smartcomponent/>"), "Attribute (title) required not defined");
}

} // namespace
