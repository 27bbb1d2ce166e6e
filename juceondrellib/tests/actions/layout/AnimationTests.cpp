// The show, hide and toggle animation: when it runs, its opacities and strip
// frames step by step, the trigger, cancel, reverse, loop, speed and
// real-time controls, and the errors of its GUI XML. Timers are driven by hand.
#include "actions/ActionBench.h"
#include "GuiFixtures.h"
#include "LogLines.h"
#include "images/OndrelImageManager.h"
#include "actions/layout/Animation.h"
#include "widgets/buttons/Button.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::Animation;
using OrvexTest::ActionBench;
namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

// Records the images it is told to paint instead of its drawables: the top-left pixel, 0 for none.
class FramedTarget : public DUI::SmartComponent {
public:
    using SmartComponent::SmartComponent;
    // Overriding this hook lets the tests check which strip frame was handed over without
    // rendering anything. The call is still forwarded, so the component keeps its normal
    // behaviour.
    void SetImage(const juce::Image& image) override
    {
        // One pixel is enough because the strip frames made here are a single flat colour. An
        // invalid image means the override was taken away, and it is recorded as 0.
        frames.push_back(image.isValid() ? image.getPixelAt(0, 0).getARGB() : 0u);
        SmartComponent::SetImage(image);
    }
    std::vector<juce::uint32> frames;
};

juce::uint32 FrameColour(int frame)
{
    // Frame 3 becomes opaque red 30. The alpha is always 255, so a frame can't be confused with
    // the 0 recorded for no image. The cast to eight bits keeps colours distinct up to frame 25
    // (red 250); frame 26 would wrap to 4.
    return juce::Colour::fromRGB(static_cast<juce::uint8>(10 * frame), 0, 0).getARGB();
}

// Drives one animation on one recording target. Nothing here waits for real time: a test calls
// timerCallback itself for each tick, and the action reads its time from the member now.
class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() : target(std::make_unique<FramedTarget>("t"))
    {
        target->setSize(20, 20);
        // The map gets a plain pointer while the fixture keeps ownership. The name must match the
        // component attribute of the XML, so it has to be registered before Build.
        bench.Shared().mComponents.emplace("t", target.get());
    }
    // A strip of count 4 x 4 frames, frame n of colour FrameColour(n); its path without extension.
    std::string Strip(const std::string& name, int count)
    {
        std::vector<std::string> frames;
        for (int n = 1; n <= count; ++n)
            frames.push_back(EncodePng(4, 4, juce::Colour(FrameColour(n))));
        // The png holds the first frame alone, while the astr written beside it holds them all.
        // Both share the base name that img-path refers to.
        resources.Write(name + ".png", EncodePng(4, 4, juce::Colour(FrameColour(1))));
        resources.Write(name + ".astr", EncodeStrip(4, 4, frames));
        return resources.Path() + name;
    }
    // The title is fixed to a, which is how the action is looked up afterwards. Signals are
    // recorded from the end of the build on, in the order they are emitted, and bench.Take()
    // returns and empties that record.
    Animation& Build(const std::string& attributes, const std::string& component = "t")
    {
        bench.Build("<actions><animation title='a' component='" + component + "' " + attributes + "/></actions>");
        Animation& animation = bench.Action<Animation>("a");
        for (const char* signal : {"AnimationStarted", "AnimationLastStep", "AnimationEnded"})
            bench.Listen<>(animation, signal);
        // The lambda reads the member at each call, so the action's time stands still until
        // Advance moves it.
        animation.GetClock().Replace([this] { return now; });
        return animation;
    }
    std::string BuildError(const std::string& attributes, const std::string& component = "t")
    {
        return bench.BuildError("<actions><animation title='a' component='" + component + "' " + attributes +
                                "/></actions>");
    }
    // Moves the clock without firing a timer. A test that wants a late tick advances first and
    // then calls timerCallback.
    void Advance(int ms) { now += std::chrono::milliseconds(ms); }

    ResourceFolderFixture resources;
    ActionBench bench;
    std::unique_ptr<FramedTarget> target;
    std::chrono::steady_clock::time_point now{std::chrono::seconds(5)};
};

TEST_F(AnimationTest, TheFirstShowPassesTheSecondIsAnimatedAndLogged)
{
    Animation& animation = Build("time-ms='400' nb-step='5' type='show'");
    // Uses up the first request, which is not animated unless trig-even-on-first-time is set.
    // Without this line the show further down would be the one that passes.
    target->setVisible(true);
    EXPECT_TRUE(target->isVisible());
    EXPECT_FALSE(animation.isTimerRunning()) << "the first request passes unanimated";
    target->setVisible(false);
    EXPECT_TRUE(bench.Take().empty());
    ASSERT_FALSE(target->isVisible()) << "type show: hiding is plain";

    LogLines log({"gui"});
    target->setVisible(true);
    EXPECT_TRUE(target->isVisible());
    EXPECT_EQ(bench.Take(), std::vector<std::string>{"AnimationStarted()"});
    bool logged = false;
    for (const LogLines::Line& line : log.Lines())
        logged = logged || LineIs(line, "gui", "notice", "Start", "I'm visible 1 :t for animation a");
    EXPECT_TRUE(logged) << log.Dump();
    EXPECT_TRUE(animation.isTimerRunning());
    // Five steps have four gaps between them, so the interval is 400 / (5 - 1) = 100 ms.
    EXPECT_EQ(animation.getTimerInterval(), 100);
    // The counter names the step to run next: step 0 has already run inside setVisible, so it
    // reads 1.
    EXPECT_EQ(animation.GetCurrentStep(), 1) << "the first step runs at once";
    for (int tick = 0; tick < 3; ++tick)
        animation.timerCallback();
    EXPECT_TRUE(bench.Take().empty());
    // Three ticks ran steps 1 to 3 silently. This fourth one runs step 4, the last, and a fifth is
    // needed to end the animation and stop the timer.
    animation.timerCallback();
    EXPECT_EQ(bench.Take(), std::vector<std::string>{"AnimationLastStep()"}) << "before the last step";
    animation.timerCallback();
    EXPECT_EQ(bench.Take(), std::vector<std::string>{"AnimationEnded()"});
    EXPECT_FALSE(animation.isTimerRunning());
    EXPECT_TRUE(target->isVisible());
}

TEST_F(AnimationTest, FadingFollowsTheEasingCurve)
{
    // OutCubic is 1 - (1 - t)^3 with t = step / (nb-step - 1). Step 1 of 5 gives t = 0.25 and an
    // opacity of 1 - 0.421875 = 0.578125.
    const float outCubic = 1.0f - 0.75f * 0.75f * 0.75f;
    // An unknown easing name is expected to fall back to the linear values, not to fail the build.
    struct Case {
        const char* easing;
        std::vector<float> alphas;
    } cases[] = {
        {"Linear", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        {"NoSuchCurve", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        {"OutCubic", {0.0f, outCubic, 0.875f, 1.0f - 0.25f * 0.25f * 0.25f, 1.0f}},
    };
    for (const Case& c : cases) {
        // A new bench and component for each curve give each case a first request of its own and
        // no opacity left over from the case before.
        ActionBench local;
        FramedTarget shown("t");
        shown.setVisible(false);
        local.Shared().mComponents.emplace("t", &shown);
        local.Build(std::string("<actions><animation title='a' component='t' time-ms='400' nb-step='5' type='show' "
                                "alpha-fading='true' trig-even-on-first-time='1' easing='") +
                    c.easing + "'/></actions>");
        Animation& animation = local.Action<Animation>("a");
        shown.setVisible(true);
        // Step 0 runs inside setVisible, so its opacity is read before any tick. The four ticks
        // then add the other four values.
        std::vector<float> alphas{shown.getAlpha()};
        for (int tick = 0; tick < 4; ++tick) {
            // Easing changes the opacity of a step, never the time between steps, so the interval
            // stays at 100 ms for each curve.
            EXPECT_EQ(animation.getTimerInterval(), 100) << c.easing;
            animation.timerCallback();
            alphas.push_back(shown.getAlpha());
        }
        ASSERT_EQ(alphas.size(), c.alphas.size());
        // JUCE stores a component's opacity in eight bits, so 0.25 reads back as 64 / 255, about
        // 0.251. The tolerance of one such level allows for that rounding.
        for (std::size_t i = 0; i < alphas.size(); ++i)
            EXPECT_NEAR(alphas[i], c.alphas[i], 1.0f / 255.0f) << c.easing << " step " << i;
    }
}

TEST_F(AnimationTest, HideFadesOutBeforeTheTargetIsHidden)
{
    Animation& animation = Build("time-ms='200' nb-step='3' type='hide' alpha-fading='1'");
    // Showing counts as the first request even for type hide, so the hide that follows is
    // animated.
    target->setVisible(true);
    target->setVisible(false);
    EXPECT_TRUE(target->isVisible()) << "shown until the last step has passed";
    EXPECT_FLOAT_EQ(target->getAlpha(), 1.0f);
    animation.timerCallback();
    EXPECT_NEAR(target->getAlpha(), 0.5f, 1.0f / 255.0f);
    animation.timerCallback();
    // The last step leaves the target fully transparent but still visible. Only the tick after it
    // really hides the component, so code that tests isVisible sees true for one more interval.
    EXPECT_FLOAT_EQ(target->getAlpha(), 0.0f);
    EXPECT_TRUE(target->isVisible());
    animation.timerCallback();
    EXPECT_FALSE(target->isVisible());
    EXPECT_EQ(bench.Take(), (std::vector<std::string>{"AnimationStarted()", "AnimationLastStep()", "AnimationEnded()"}));
    target->setVisible(true);
    EXPECT_TRUE(target->isVisible()) << "type hide: showing is plain";
}

TEST_F(AnimationTest, StripFramesRunForwardOrReversedAndArePreloaded)
{
    for (const bool reversed : {false, true}) {
        ActionBench local;
        FramedTarget shown("t");
        shown.setVisible(false);
        local.Shared().mComponents.emplace("t", &shown);
        // The image manager is reached through GetInstance and so outlives the local bench.
        // Separate names keep the second pass from finding the strip cached by the first.
        const std::string strip = Strip(reversed ? "rev" : "fwd", 4);
        local.Build("<actions><animation title='a' component='t' time-ms='300' nb-step='4' type='show' "
                    "trig-even-on-first-time='1' img-path='" + strip + "' img-ext='png' reverse='" +
                    (reversed ? "1" : "0") + "'/></actions>");
        Animation& animation = local.Action<Animation>("a");
        shown.setVisible(true);
        // Every frame is cut before the ticks need it.
        std::size_t cached = 0;
        // Read before the first tick, so a full count of 4 proves that the frames were cut when
        // the animation started, not one by one as steps ran.
        for (const auto& [key, entry] : Ondrel::JuceOndrelLib::OndrelImageManager::GetInstance()->Strips())
            if (key.find(reversed ? "rev.png" : "fwd.png") != std::string::npos)
                cached = entry.frames.size();
        EXPECT_EQ(cached, 4u);
        // Step 0 came with setVisible, three ticks run steps 1 to 3, and the fourth ends the run
        // and passes an invalid image. That is why the expected lists have four colours and a
        // closing 0.
        for (int tick = 0; tick < 4; ++tick)
            animation.timerCallback();
        const std::vector<juce::uint32> forward{FrameColour(1), FrameColour(2), FrameColour(3), FrameColour(4), 0u};
        const std::vector<juce::uint32> backward{FrameColour(4), FrameColour(3), FrameColour(2), FrameColour(1), 0u};
        EXPECT_EQ(shown.frames, reversed ? backward : forward) << "the override image is cleared at the end";
    }
}

// The number of steps comes from the XML and may far exceed the frames in the strip. Preloading
// has to give up at the first frame it can't get, or showing the target would block for the whole
// count.
TEST_F(AnimationTest, PreloadingStopsAtTheEndOfAShortStrip)
{
    const std::string strip = Strip("short", 3);
    target->setVisible(false);
    Build("time-ms='1000' nb-step='2000000000' type='show' trig-even-on-first-time='1' img-path='" + strip + "'");
    // Opened after Build, so only messages from the show itself are counted.
    LogLines log({"gui"});
    target->setVisible(true);
    std::size_t failedFetches = 0;
    for (const LogLines::Line& line : log.Lines())
        failedFetches += line.message.find("image was not found") != std::string::npos ? 1 : 0;
    EXPECT_EQ(failedFetches, 1u) << "one failed fetch, not two thousand million: " << log.Dump();
}

// With draw-as-image the strip is ignored although img-path names a valid one.
TEST_F(AnimationTest, DrawAsImageShowsNoFramesAndPaintsFromASnapshot)
{
    const std::string strip = Strip("snap", 3);
    target->setVisible(false);
    Animation& animation =
        Build("time-ms='200' nb-step='3' type='show' trig-even-on-first-time='1' draw-as-image='1' img-path='" +
              strip + "'");
    target->setVisible(true);
    EXPECT_TRUE(target->mFrozenToSnapshot);
    EXPECT_TRUE(target->mSnapshotRequested);
    animation.timerCallback();
    animation.timerCallback();
    EXPECT_TRUE(target->mFrozenToSnapshot);
    animation.timerCallback();
    EXPECT_FALSE(target->mFrozenToSnapshot) << "normal drawing again at the end";
    EXPECT_EQ(target->frames, std::vector<juce::uint32>{0u}) << "only the reset at the end";
}

TEST_F(AnimationTest, TriggeredShowWaitsForTheSignalAndCancelSwallowsOneRequest)
{
    Animation& animation = Build("time-ms='100' nb-step='2' type='show' trig-on-signal='true'");
    target->setVisible(false);
    ASSERT_FALSE(target->isVisible()) << "the first request";
    target->setVisible(true);
    EXPECT_FALSE(target->isVisible()) << "waits for TrigAnimation";
    EXPECT_TRUE(bench.Take().empty());
    bench.Call<void()>(animation, "TrigAnimation");
    EXPECT_TRUE(target->isVisible());
    EXPECT_EQ(bench.Take(), std::vector<std::string>{"AnimationStarted()"});
    animation.timerCallback();
    // With two steps, the first tick runs the last step and this one ends the run. The signals are
    // then dropped so that the next check concerns hiding alone.
    animation.timerCallback();
    bench.Take();
    target->setVisible(false);
    EXPECT_FALSE(target->isVisible()) << "hiding is immediate";
    EXPECT_TRUE(bench.Take().empty());

    // A second bench without trig-on-signal, so that a request which has no effect can only be
    // explained by the cancel.
    ActionBench local;
    FramedTarget other("o");
    local.Shared().mComponents.emplace("o", &other);
    local.Build("<actions><animation title='c' component='o' time-ms='100' nb-step='2' type='show'/></actions>");
    Animation& cancelled = local.Action<Animation>("c");
    local.Listen<>(cancelled, "AnimationStarted");
    other.setVisible(false);
    local.Call<void()>(cancelled, "CancelAnimation");
    // A swallowed request is not carried out plainly either: the component stays hidden. The
    // cancel is then used up, and the next request animates as usual.
    other.setVisible(true);
    EXPECT_FALSE(other.isVisible());
    EXPECT_TRUE(local.Take().empty()) << "swallowed";
    other.setVisible(true);
    EXPECT_TRUE(other.isVisible());
    EXPECT_EQ(local.Take(), std::vector<std::string>{"AnimationStarted()"});
}

TEST_F(AnimationTest, ReversingMidwayContinuesFromTheMirroredStep)
{
    const std::string strip = Strip("ten", 10);
    target->setVisible(false);
    Animation& animation =
        Build("time-ms='900' nb-step='10' type='show' trig-even-on-first-time='1' img-path='" + strip + "'");
    target->setVisible(true);
    animation.timerCallback();
    animation.timerCallback();
    ASSERT_EQ(animation.GetCurrentStep(), 3);
    bench.Call<void(int)>(animation, "SetReversed", 1);
    // Step 3 of 10 mirrors to 10 - 1 - 3 = 6. Forward step 3 and reversed step 6 both show frame
    // 4, so the picture runs 1, 2, 3, 4, 3 without a jump.
    EXPECT_EQ(animation.GetCurrentStep(), 6);
    // Drops the frames shown before the reversal.
    target->frames.clear();
    animation.timerCallback();
    animation.timerCallback();
    EXPECT_EQ(target->frames, (std::vector<juce::uint32>{FrameColour(4), FrameColour(3)}));
}

TEST_F(AnimationTest, LoopStartsAgainAndSpeedZeroPauses)
{
    target->setVisible(false);
    Animation& animation =
        Build("time-ms='200' nb-step='3' type='show' trig-even-on-first-time='1' loop='1' alpha-fading='1'");
    target->setVisible(true);
    animation.timerCallback();
    animation.timerCallback();
    bench.Take();
    // The tick that ends one run starts the next within the same call, so the target isn't hidden
    // in between and step 0 has already run on return.
    animation.timerCallback();
    EXPECT_EQ(bench.Take(), (std::vector<std::string>{"AnimationEnded()", "AnimationStarted()"}));
    EXPECT_TRUE(target->isVisible());
    EXPECT_FLOAT_EQ(target->getAlpha(), 0.0f) << "step 0 again";
    EXPECT_EQ(animation.GetCurrentStep(), 1);

    // A speed of zero stops the timer but keeps the step, which lets a later speed carry on from
    // there.
    bench.Call<void(double)>(animation, "SetRelativeSpeed", 0.0);
    EXPECT_FALSE(animation.isTimerRunning());
    EXPECT_EQ(animation.GetCurrentStep(), 1);
    bench.Call<void(double)>(animation, "SetRelativeSpeed", 1.0);
    EXPECT_EQ(animation.GetCurrentStep(), 2) << "the next step at once";
    EXPECT_TRUE(animation.isTimerRunning());
    EXPECT_NEAR(target->getAlpha(), 0.5f, 1.0f / 255.0f);
}

TEST_F(AnimationTest, RealTimeSkipsStepsWhenTicksAreLate)
{
    target->setVisible(false);
    Animation& animation = Build("time-ms='400' nb-step='5' type='show' trig-even-on-first-time='1' real-time='1'");
    target->setVisible(true);
    bench.Take();
    // Steps are 100 ms apart, so after 200 ms step 2 is due, and the counter moves on to 3.
    Advance(200);
    animation.timerCallback();
    EXPECT_EQ(animation.GetCurrentStep(), 3) << "step 2 shown, 1 skipped";
    // Now 400 ms have passed, the whole of time-ms. The tick ends the run directly, so
    // AnimationLastStep is not emitted; listeners can't count on it in real-time mode.
    Advance(200);
    animation.timerCallback();
    EXPECT_EQ(bench.Take(), std::vector<std::string>{"AnimationEnded()"}) << "ends after about time-ms";
}

TEST_F(AnimationTest, OnTypeRunsWhenTheButtonIsSwitchedOn)
{
    Ondrel::JuceOndrelLib::Button button("b");
    bench.Shared().mComponents.emplace("b", &button);
    Animation& animation = Build("time-ms='100' nb-step='2' type='on'", "b");
    // Types on and off follow the toggle state, not visibility. This very first switch is already
    // animated, without trig-even-on-first-time.
    button.SetToggleState(true);
    EXPECT_TRUE(animation.isTimerRunning());
    EXPECT_EQ(animation.GetCurrentStep(), 1);
    animation.timerCallback();
    EXPECT_EQ(bench.Take(), (std::vector<std::string>{"AnimationLastStep()"}));
    animation.timerCallback();
    EXPECT_EQ(bench.Take(), (std::vector<std::string>{"AnimationEnded()"}));
    // For type on, switching off starts nothing.
    button.SetToggleState(false);
    EXPECT_FALSE(animation.isTimerRunning());
}

TEST_F(AnimationTest, BuildErrorsNameTheAction)
{
    const std::string strip = Strip("ok", 2);
    // The component is the plain target t, which is why type on is refused. One step is refused as
    // well: the interval is shared among nb-step - 1 gaps, and there would be none.
    struct Case {
        std::string attributes;
        std::string error;
    } cases[] = {
        {"time-ms='10' nb-step='2' type='on'", "a should be a button to have access to type on or off"},
        {"time-ms='10' nb-step='2' type='fade'", "Type not known for animation a. Enabled are show or hide"},
        {"time-ms='10' nb-step='2' type='show' img-path='x'", "Can't find image strip x for slider t"},
        {"time-ms='10' nb-step='1' type='show'", "Animation a: attribute nb-step must be at least 2"},
        {"nb-step='2' type='show'", "animation: Attribute (time-ms) required not defined"},
        {"time-ms='10' nb-step='2' type='show' loop='yes'",
         "Invalid argument for attribute loop in node animation: required one of 0, false, 1, true instead of : yes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildError(c.attributes), c.error) << c.attributes;

    Animation& animation = Build("time-ms='100' nb-step='2' type='show' img-path='" + strip + "'");
    LogLines log({"gui"});
    // After a successful build the same missing strip is reported as a logged error, not as a
    // build error.
    bench.Call<void(const std::string&)>(animation, "SetImgPath", std::string("x"));
    bool logged = false;
    for (const LogLines::Line& line : log.Lines())
        logged = logged || LineIs(line, "gui", "error", "SetImgPath", "Can't find image strip x for slider t");
    EXPECT_TRUE(logged) << log.Dump();
}

} // namespace
