// The parameter-bound button: state and parameter follow each other, edit gestures, the
// announcing signal, creation errors, the automatic reset fade and MIDI learn.
#include "ButtonTestSupport.h"

#include "widgets/sliders/core/ResetTickSchedule.h"

namespace {

using namespace OrvexTest;

// Parameters by id: 0 continuous, 1 with four values, 2 with one value.
void AddParameters(ButtonBench& bench)
{
    // The position in this list is the id that the recorded gestures show: "begin 0" is Cont,
    // "begin 1" is Disc4. Four values lie a third apart on the host's 0 to 1 scale, so index 2 of
    // Disc4 is 2 / 3, written as 0.666667 in the mapping table.
    bench.mParameters = {FakeParameter{"Cont"}, FakeParameter{"Disc4", {"a", "b", "c", "d"}},
                         FakeParameter{"One", {"x"}}};
}

// Builds a single button titled b with the given attributes spliced into its XML. A failed build
// becomes an exception; the bench stays with the caller, who can still read Error() after the
// throw.
ButtonControlled& BuildOne(ButtonBench& bench, const std::string& attributes)
{
    // The parameters must be in place before Build, which checks the attributes against them, for
    // example a discrete index against the number of values.
    AddParameters(bench);
    const bool built = bench.Build("<buttoncontrolled title='b' x='0' y='0' w='60' h='20' " + attributes + "/>");
    if (!built)
        throw std::runtime_error(bench.Error());
    return bench.Get<ButtonControlled>("b");
}

// The host moves the parameter; the binding tells the button.
void HostSets(ButtonControlled& button, float value)
{
    // The parameter changes first and the button is told second, since it takes its state from the
    // value it finds then.
    ButtonBench::ControllerOf(button).SetValueFromHost(value);
    button.UpdateViewFromModel(-1);
}

// Each case gets a bench of its own, but its steps run in order on one button, so a step starts
// from the state the previous one left. After each step the toggle state, the edit gestures and
// the announcements are compared.
TEST(ButtonControlled, ValueMappingTable)
{
    struct Step {
        enum Kind { Click, HostValue, SetOn } kind;
        // Read only by HostValue steps; the Click and SetOn rows carry a 0 that is not used.
        float value; // host value
        bool stateAfter;
        std::vector<std::string> gestures;
        std::vector<std::string> announced;
    };
    struct Case {
        const char* what;
        std::string attributes;
        // Given to all the parameters before the build, so initialState is what the button must
        // derive from it by itself. With invert, 1.0 has to come out as off.
        float initial;
        bool initialState;
        std::vector<Step> steps;
    };
    const std::vector<std::string> none;
    // The written and the announced value can differ: switching on with invert writes 0.000000 but
    // announces 1.000000. Without a discrete value, 0.3 already counts as on; with
    // state-on-discrete-value 2 only 2 / 3 does, and both 1 / 3 and 1.0 are off. Host steps expect
    // neither a gesture nor this signal.
    const std::vector<Case> cases{
        {"default mapping", "param='Cont'", 0.0f, false,
         {{Step::Click, 0, true, {"begin 0", "set 0 1.000000", "end 0"}, {"Announced(0,1.000000)"}},
          {Step::Click, 0, false, {"begin 0", "set 0 0.000000", "end 0"}, {"Announced(0,0.000000)"}},
          {Step::HostValue, 0.3f, true, none, none},
          {Step::HostValue, 0.0f, false, none, none}}},
        {"invert", "param='Cont' invert='true'", 1.0f, false,
         {{Step::Click, 0, true, {"begin 0", "set 0 0.000000", "end 0"}, {"Announced(0,1.000000)"}},
          {Step::HostValue, 1.0f, false, none, none},
          {Step::HostValue, 0.0f, true, none, none}}},
        {"discrete on value", "param='Disc4' state-on-discrete-value='2'", 0.0f, false,
         {{Step::Click, 0, true, {"begin 1", "set 1 0.666667", "end 1"}, {"Announced(1,0.666667)"}},
          {Step::HostValue, 0.0f, false, none, none},
          {Step::HostValue, 1.0f / 3.0f, false, none, none},
          {Step::HostValue, 2.0f / 3.0f, true, none, none},
          {Step::HostValue, 1.0f, false, none, none}}},
        {"midi-only announces, never writes", "param='Cont' midi-only='true'", 0.0f, false,
         {{Step::Click, 0, true, none, {"Announced(0,1.000000)"}},
          {Step::Click, 0, false, none, none}}},
        {"the same value twice", "param='Cont'", 0.0f, false,
         {{Step::SetOn, 0, true, {"begin 0", "set 0 1.000000", "end 0"}, {"Announced(0,1.000000)"}},
          {Step::SetOn, 0, true, none, none}}},
    };
    for (const Case& c : cases) {
        ButtonBench bench;
        AddParameters(bench);
        for (FakeParameter& p : bench.mParameters)
            p.value = c.initial;
        ASSERT_TRUE(bench.Build("<buttoncontrolled title='b' x='0' y='0' w='60' h='20' " + c.attributes + "/>"))
            << c.what << ": " << bench.Error();
        auto& button = bench.Get<ButtonControlled>("b");
        // With this flag set a press goes to MIDI learn and does not toggle, which would fail the
        // Click steps.
        bench.Calls().takeMidiLearnPress = false;
        EXPECT_EQ(button.GetToggleState(), c.initialState) << c.what;
        SignalJournal journal;
        DUI::SignalInfo info;
        // Makes sure that the signal exists under this name, so that the rows expecting no
        // announcement do not pass merely because nothing is watched.
        ASSERT_TRUE(button.GetSignal("ParameterValueChangedWithParamId", info));
        journal.Watch<int, float>(button, "ParameterValueChangedWithParamId");
        int index = 0;
        for (const Step& step : c.steps) {
            // Gestures are dropped before each step, so the comparison sees only those of the step
            // itself, not those of the build or of earlier steps.
            bench.Calls().gestures.clear();
            if (step.kind == Step::Click)
                Click(button);
            else if (step.kind == Step::SetOn)
                button.SetToggleState(true);
            else
                HostSets(button, step.value);
            const std::string where = std::string(c.what) + ", step " + std::to_string(index++);
            EXPECT_EQ(button.GetToggleState(), step.stateAfter) << where;
            EXPECT_EQ(bench.Calls().gestures, step.gestures) << where;
            std::vector<std::string> announced;
            // Keeps the arguments and replaces the signal's long name:
            // "ParameterValueChangedWithParamId(0,1.000000)" becomes "Announced(0,1.000000)".
            for (std::string call : journal.Take())
                announced.push_back("Announced" + call.substr(call.find('(')));
            EXPECT_EQ(announced, step.announced) << where;
        }
    }
}

TEST(ButtonControlled, ParameterChangesAreAnnouncedAndNotWrittenBack)
{
    ButtonBench bench;
    auto& button = BuildOne(bench, "param='Cont'");
    SignalJournal journal;
    journal.Watch<double>(button, "ParameterValueChanged");
    bench.Calls().gestures.clear();
    HostSets(button, 0.5f);
    HostSets(button, 0.75f); // still on: no announcement
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"ParameterValueChanged(0.500000)"}));
    EXPECT_TRUE(bench.Calls().gestures.empty());
}

TEST(ButtonControlled, CreationErrors)
{
    // Pairs of attributes and the full message, compared character for character, so any change of
    // wording has to be made here too. The indices 4 and -1 lie just outside the valid 0 to 3 of
    // Disc4, one on each side.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"param='Cont' state-on-value='1' state-on-discrete-value='0'",
         "buttoncontrolled : state-on-value and state-on-discrete-value are exclusive."},
        {"param='Disc4' state-off-value='0' state-off-discrete-value='1'",
         "buttoncontrolled : state-off-value and state-off-discrete-value are exclusive."},
        {"param='Cont' state-on-discrete-value='1'",
         "buttoncontrolled : can't use state-on-discrete-value with non-discrete parameter.Cont"},
        {"param='Cont' state-off-discrete-value='1'",
         "buttoncontrolled : can't use state-off-discrete-value with non-discrete parameter Cont"},
        {"param='Disc4' state-on-discrete-value='4'",
         "buttoncontrolled : using state-on-discrete-value=\"4\" but param has 4 discrete values."},
        {"param='Disc4' state-off-discrete-value='-1'",
         "buttoncontrolled : using state-off-discrete-value=\"-1\" but param has 4 discrete values."},
        {"param='Cont' automatic-reset-ms='ten'",
         "buttoncontrolled : automatic-reset-ms is not a decimal integer: \"ten\"."},
        {"param='Cont' invert='yes'",
         "Invalid argument for attribute invert in node buttoncontrolled: required one of 0, false, 1, true instead "
         "of : yes"},
    };
    for (const auto& [attributes, error] : cases) {
        ButtonBench bench;
        EXPECT_THROW(BuildOne(bench, attributes), std::runtime_error) << attributes;
        EXPECT_EQ(bench.Error(), error) << attributes;
    }
    // Scaling an index as index / (count - 1) would be 0 / 0 for a single value, so this parameter
    // needs an answer of its own.
    ButtonBench bench;
    EXPECT_EQ(BuildOne(bench, "param='One' state-on-discrete-value='0'").mStateOnValue, 0.0f)
        << "index 0 of a one-value parameter is the value 0";
}

// Start returns the first interval; each Advance returns the next one together with the fraction
// of the fade that is left. An interval of 0 means that no further tick follows.
TEST(ButtonControlled, TickScheduleOfTheHelper)
{
    Ondrel::JuceOndrelLib::ResetTickSchedule schedule;
    schedule.SetDuration(100);
    EXPECT_EQ(schedule.Start(), 10);
    std::vector<int> intervals;
    std::vector<float> remaining;
    // 100 ms make ten steps of a tenth each, so the fraction runs from 0.9 down to 0. The second
    // interval is 1 because 100 - 10 * 10 leaves 0, which is raised to 1 ms.
    for (int tick = 0; tick < 10; ++tick) {
        const auto step = schedule.Advance();
        intervals.push_back(step.nextIntervalMs);
        remaining.push_back(step.fraction);
    }
    EXPECT_EQ(intervals, (std::vector<int>{1, 10, 10, 10, 10, 10, 10, 10, 10, 0}));
    EXPECT_NEAR(remaining.front(), 0.9f, 1e-6f);
    EXPECT_EQ(remaining.back(), 0.0f);
    schedule.SetDuration(25); // 3 steps: 10 ms, then 25 - 30 runs as 1 ms, then 5 ms
    EXPECT_EQ(schedule.Start(), 10);
    EXPECT_EQ(schedule.Advance().nextIntervalMs, 1);
    EXPECT_EQ(schedule.Advance().nextIntervalMs, 5);
    EXPECT_EQ(schedule.Advance().nextIntervalMs, 0);
    // A zero duration asks for no first tick at all, in line with a button that has no reset time
    // and goes off at once.
    schedule.SetDuration(0);
    EXPECT_EQ(schedule.Start(), 0);
}

// A host value that would switch the button off starts the timer instead. The ticks lower the
// alpha while the state stays on, and the state follows only later. The parameter is already 0
// throughout, so button and parameter disagree on purpose during the fade.
TEST(ButtonControlled, AutomaticResetFadesThenSwitchesOff)
{
    ButtonBench bench;
    AddParameters(bench);
    bench.mParameters[0].value = 1.0f;
    ASSERT_TRUE(bench.Build("<buttoncontrolled title='b' x='0' y='0' w='60' h='20' param='Cont' "
                            "automatic-reset-ms='100'/>"))
        << bench.Error();
    auto& button = bench.Get<ButtonControlled>("b");
    ASSERT_TRUE(button.GetToggleState());
    HostSets(button, 0.0f);
    Ondrel::JuceOndrelLib::ButtonTimerReset& timer = button.GetResetTimer();
    ASSERT_TRUE(timer.isTimerRunning());
    // Adds up the intervals the timer is set to instead of measuring real time, so the result does
    // not depend on the speed of the machine.
    int elapsed = timer.getTimerInterval();
    std::vector<int> times{elapsed};
    std::vector<float> alphas;
    std::vector<bool> states;
    while (timer.isTimerRunning()) {
        timer.timerCallback(); // the tick, driven by hand
        alphas.push_back(button.getAlpha());
        states.push_back(button.GetToggleState());
        // The last tick stops the timer and adds no time. The first interval was stored before the
        // loop, so ten ticks still give ten times: 10, then 10 + 1 = 11, then steps of 10 up to
        // 91.
        if (timer.isTimerRunning())
            times.push_back(elapsed += timer.getTimerInterval());
    }
    EXPECT_EQ(times, (std::vector<int>{10, 11, 21, 31, 41, 51, 61, 71, 81, 91}));
    ASSERT_EQ(alphas.size(), 10u);
    const std::vector<float> expected{0.9f, 0.8f, 0.7f, 0.6f, 0.5f};
    // A JUCE component keeps its alpha in eight bits, so a value such as 0.7 comes back rounded to
    // a 255th; the tolerance is one such step.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(alphas[i], expected[i], 1.0f / 255.0f) << "tick " << i + 1;
    EXPECT_EQ(states, (std::vector<bool>{true, true, true, true, true, false, false, false, false, false}))
        << "off at the sixth tick (alpha 0.4, about 51 ms)";
    EXPECT_EQ(alphas[5], 1.0f) << "fully opaque again once off";
    EXPECT_TRUE(bench.Calls().gestures.empty()) << "the fade follows the parameter, it never writes";

    // An on-update in the middle of a fade stops it.
    HostSets(button, 1.0f);
    // The button was switched on again just before, so this 0 starts a second fade. Two ticks of
    // ten leave it under way, with the state still on, when the next host value arrives.
    HostSets(button, 0.0f);
    timer.timerCallback();
    timer.timerCallback();
    HostSets(button, 1.0f);
    EXPECT_FALSE(timer.isTimerRunning());
    EXPECT_TRUE(button.GetToggleState());
}

TEST(ButtonControlled, WithoutResetTimeTheStateGoesOffAtOnce)
{
    // Leaving the attribute out and setting it to 0 must behave alike: no timer, and the state
    // follows the host within the same call.
    for (const char* attribute : {"", "automatic-reset-ms='0'"}) {
        ButtonBench bench;
        AddParameters(bench);
        bench.mParameters[0].value = 1.0f;
        ASSERT_TRUE(bench.Build(std::string("<buttoncontrolled title='b' x='0' y='0' w='60' h='20' param='Cont' ") +
                                attribute + "/>"))
            << bench.Error();
        auto& button = bench.Get<ButtonControlled>("b");
        ASSERT_TRUE(button.GetToggleState());
        HostSets(button, 0.0f);
        EXPECT_FALSE(button.GetToggleState()) << attribute;
        EXPECT_FALSE(button.GetResetTimer().isTimerRunning());
    }
}

// The same button is clicked twice and only the flag differs, so the second click shows that it
// was MIDI learn that held back the first one.
TEST(ButtonControlled, AMidiLearnPressNeitherTogglesNorWrites)
{
    ButtonBench bench;
    auto& button = BuildOne(bench, "param='Cont'");
    bench.Calls().takeMidiLearnPress = true;
    bench.Calls().gestures.clear();
    Click(button);
    EXPECT_FALSE(button.GetToggleState());
    EXPECT_TRUE(bench.Calls().gestures.empty());
    // Must end the test on failure, as back() on an empty vector is undefined.
    ASSERT_FALSE(bench.Calls().midiSelections.empty());
    EXPECT_FALSE(bench.Calls().midiSelections.back().second) << "a plain click does not unselect";

    bench.Calls().takeMidiLearnPress = false;
    Click(button);
    EXPECT_TRUE(button.GetToggleState());
}

// Two things are needed here: the button is marked as watched by the builder, and Alt is held with
// the left button. The click listener tells this case from a release that was swallowed
// altogether, since the click still arrives although the state stays off.
TEST(ButtonControlled, AltReleaseOfTheInspectionToolRunsTheReleaseButWritesNothing)
{
    ButtonBench bench;
    auto& button = BuildOne(bench, "param='Cont'");
    // Rules out MIDI learn as the reason why the button does not toggle.
    bench.Calls().takeMidiLearnPress = false;
    bench.Calls().gestures.clear();
    struct Clicks : DUI::ISmartComponentListener {
        int count = 0;
        void onSmartComponentClicked(DUI::SmartComponent*, const juce::MouseEvent&) override { ++count; }
    } clicks;
    button.AddListener(&clicks);
    button.mWatchedByBuilder = true;
    Click(button, true, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier));
    EXPECT_EQ(clicks.count, 1) << "Button's release ran";
    EXPECT_FALSE(button.GetToggleState());
    EXPECT_TRUE(bench.Calls().gestures.empty());
    // The listener is a local declared after the bench and so is destroyed before it; without this
    // call the button would be left with a pointer to an object that is gone.
    button.RemoveListener(&clicks);
}

TEST(ButtonControlled, MidiLearnOverlayOnlyWhileLearning)
{
    ButtonBench bench;
    auto& button = BuildOne(bench, "param='Cont' bg-color='ff000000'");
    const auto paint = [&button](const std::string& label) {
        // Each call paints into a new, transparent probe, so no overlay from an earlier call shows
        // through. The pixel read, 30, 10, is the middle of the 60 by 20 button.
        PaintProbe probe(button.getWidth(), button.getHeight(), juce::Colours::transparentBlack, label);
        probe.PaintComponent(button);
        return probe.At(30, 10);
    };
    EXPECT_EQ(paint("no-learn"), juce::Colour(0xff000000));
    auto& learn = button.GetMidiAssignable(-1);
    learn.SetMidiLearnOn(true);
    // JUCE's blending may round one step away from overlaidWith.
    const auto near = [](juce::Colour a, juce::Colour b) {
        // Each colour channel may differ by one, but alpha must match exactly: a half transparent
        // colour over opaque black stays opaque.
        return std::abs(a.getRed() - b.getRed()) <= 1 && std::abs(a.getGreen() - b.getGreen()) <= 1 &&
               std::abs(a.getBlue() - b.getBlue()) <= 1 && a.getAlpha() == b.getAlpha();
    };
    const juce::Colour black(0xff000000);
    EXPECT_TRUE(near(paint("learn-available"), black.overlaidWith(juce::Colour(0x808A2BE2))));
    // Learning stays on, so the overlay must now change from the available colour to the assigned
    // one. 0x80FF0000 over black gives a red of about 128, with green and blue at 0.
    learn.SetAssignedController(7, 1);
    EXPECT_TRUE(near(paint("learn-assigned"), black.overlaidWith(juce::Colour(0x80FF0000))));
    // Learning is still on and the controller still assigned, so disabling the button is the only
    // thing that can take the overlay away.
    button.setEnabled(false);
    EXPECT_FALSE(near(paint("learn-disabled"), black.overlaidWith(juce::Colour(0x80FF0000))))
        << "a disabled button shows no overlay";
}

} // namespace
