// The button of "modbutton": a plain bound button outside modulation mode;
// in modulation mode a click switches the on/off amount, "HasModulation"
// follows it and the button fills with "mod-color"; the four feedback states
// (enablement, assigned images, tooltip texts); the creation errors.
#include "ButtonTestSupport.h"
#include "GuiFixtures.h"

#include "widgets/buttons/ModulableButton.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ModulableButton;

using Journal = std::vector<std::string>;

// Names the values "v0" to "v" plus count - 1; a count of 0 leaves the list empty.
FakeParameter Discrete(const std::string& name, int count)
{
    FakeParameter parameter{name};
    for (int i = 0; i < count; ++i)
        parameter.items.push_back("v" + std::to_string(i));
    return parameter;
}

// Parameters by id: 0 "Power" (continuous), 1 "Amount" (on/off), 2 "Feedback"
// (four states), 3 "Three" (three values), 4 "Two" (two values).
void AddParameters(ButtonBench& bench)
{
    // The last two serve CreationErrors, which needs value counts that the button refuses.
    bench.mParameters = {FakeParameter{"Power"}, Discrete("Amount", 2), Discrete("Feedback", 4), Discrete("Three", 3),
                         Discrete("Two", 2)};
}

// The order of the names gives the parameters their roles: the first is the main value, the second
// the modulation amount and the third the feedback.
std::string ParamList(const std::vector<const char*>& names)
{
    std::string list;
    for (const char* name : names)
        list += "<multiple_params param='" + std::string(name) + "'/>";
    return list;
}

// "m": a mod button with grey state images, red assigned-off and blue assigned-on ones.
struct Bench {
    // Throws when the build fails, so a Bench that exists has its button. The journal is connected
    // at the end and therefore holds nothing that was emitted while building.
    explicit Bench(const std::string& attributes = "",
                   std::vector<const char*> params = {"Power", "Amount", "Feedback"})
    {
        AddParameters(bench);
        bench.Resources().Write("red.png", EncodePng(40, 20, juce::Colours::red));
        bench.Resources().Write("blue.png", EncodePng(40, 20, juce::Colours::blue));
        bench.Resources().Write("grey.png", EncodePng(40, 20, juce::Colour(0xff202020u)));
        if (!bench.Build("<modbutton title='m' x='0' y='0' w='40' h='20' img-off='grey.png' img-on='grey.png' "
                         "img-assigned-off='red.png' img-assigned-on='blue.png' " +
                         attributes + ">" + ParamList(params) + "</modbutton>"))
            throw std::runtime_error(bench.Error());
        bench.Calls().takeMidiLearnPress = false;
        // Gestures from building must not count towards the tests, which compare the whole
        // journal.
        bench.Calls().gestures.clear();
        journal.Watch<int>(Button(), "HasModulation");
    }
    ModulableButton& Button() { return bench.Get<ModulableButton>("m"); }
    // The index is the place in the button's parameter list, not the id; with the lists used
    // through Bench the two agree. The cast to a reference throws if the controller is not the
    // fake one.
    FakeController& Controller(int index)
    {
        return dynamic_cast<FakeController&>(Button().GetParameterControllerAt(index));
    }
    // The binding tells the button that the parameter at index changed (its value written first).
    void Notify(int index) { Button().UpdateViewFromModel(index); }
    // Puts the feedback parameter into one of its four states and tells the button. The states sit
    // a third apart, so state 2 gets index 2 and the value 0.667; both fields are set so that they
    // agree. Rebinding alone would not reach the button, hence the Notify.
    void SetFeedback(int state)
    {
        FakeParameter feedback = Discrete("Feedback", 4);
        feedback.index = state;
        feedback.value = static_cast<float>(state) / 3.0f;
        Controller(2).Rebind(feedback, 2);
        Notify(2);
    }
    // Joins the entries as "name: text" with " | " between them. An entry with an empty text keeps
    // its colon and blank, which is why "Power: " is expected below.
    std::string TooltipText()
    {
        std::vector<DUI::ParamDisplayInfo> infos;
        Button().GetParamDisplayInfos(infos);
        std::string text;
        for (const auto& info : infos)
            text += (text.empty() ? "" : " | ") + info.name + ": " + info.text;
        return text;
    }
    // The images have a single colour, so the middle pixel is enough to tell which image or fill
    // was drawn.
    juce::Colour Centre()
    {
        PaintProbe probe(40, 20);
        probe.PaintComponent(Button());
        return probe.At(20, 10);
    }

    // Declared before the journal so that it is destroyed after it: the journal watches a signal
    // of a button that lives in this bench.
    ButtonBench bench;
    SignalJournal journal;
};

// Clicks a mod button and a plain bound button side by side and takes the plain one as the
// reference, so the expected gestures need no spelling out. Both benches give "Power" the id 0,
// which lets the two journals be compared entry by entry.
TEST(ModulableButton, NormalModeIsABoundButtonOnTheFirstParameter)
{
    for (const char* attributes : {"", "monostable='1'", "istrigonmousedown='true'"}) {
        Bench mod(attributes, {"Power", "Amount"});
        ButtonBench plainBench;
        AddParameters(plainBench);
        ASSERT_TRUE(plainBench.Build("<buttoncontrolled title='b' x='0' y='0' w='40' h='20' param='Power' " +
                                     std::string(attributes) + "/>"))
            << plainBench.Error();
        auto& plain = plainBench.Get<ButtonControlled>("b");
        plainBench.Calls().takeMidiLearnPress = false;
        plainBench.Calls().gestures.clear();
        for (int i = 0; i < 3; ++i) {
            Click(mod.Button());
            Click(plain);
            EXPECT_EQ(mod.Button().GetToggleState(), plain.GetToggleState()) << attributes << " click " << i;
        }
        EXPECT_EQ(mod.bench.Calls().gestures, plainBench.Calls().gestures) << attributes;
        // Two empty journals would be equal as well; this rules out that neither button wrote
        // anything.
        EXPECT_FALSE(mod.bench.Calls().gestures.empty()) << attributes;
        // The host moves the main parameter: the state follows without writing back.
        mod.bench.Calls().gestures.clear();
        // Picks the value opposite to the state shown, 0 when on and 1 when off, so that following
        // the host means a visible change.
        mod.Controller(0).SetValueFromHost(mod.Button().GetToggleState() ? 0.0f : 1.0f);
        const bool before = mod.Button().GetToggleState();
        mod.Notify(0);
        // The monostable button's state after a host move is left open; that it writes and signals
        // nothing is still checked below.
        if (std::string(attributes) != "monostable='1'") {
            EXPECT_NE(mod.Button().GetToggleState(), before) << attributes;
        }
        EXPECT_TRUE(mod.bench.Calls().gestures.empty()) << attributes;
        EXPECT_TRUE(mod.journal.Take().empty()) << attributes << ": no HasModulation outside modulation mode";
    }
}

// In modulation mode a click goes to the amount, parameter 1, and leaves the main one alone. After
// a click, Notify(1) plays the binding's part and reports the new amount, and then the signal and
// the fill are checked. The two -1 results belong to roles that this button has no parameter for.
TEST(ModulableButton, ModulationModeSwitchesTheAmount)
{
    Bench b("", {"Power", "Amount"});
    EXPECT_EQ(b.Button().GetModAmountParamIndex(), 1);
    EXPECT_EQ(b.Button().GetModActivatedParamIndex(), -1);
    EXPECT_EQ(b.Button().GetDestAssignedParamIndex(), -1);
    EXPECT_EQ(b.Button().GetNeutralAmount(), 0.0f);
    // Kept as the reference for "not filled", so the later comparisons need not name the colour.
    const juce::Colour normal = b.Centre();

    b.Button().SetModulationActive(true);
    EXPECT_EQ(b.journal.Take(), (Journal{"HasModulation(0)"})) << "the amount is read on entering";
    Click(b.Button());
    EXPECT_EQ(b.bench.Calls().gestures, (Journal{"set 1 1.000000"})) << "the amount, without edit gesture";
    b.Notify(1);
    EXPECT_EQ(b.journal.Take(), (Journal{"HasModulation(1)"}));
    // The toggle state belongs to parameter 0, which this click has not written.
    EXPECT_FALSE(b.Button().GetToggleState()) << "the button's own state stays";
    EXPECT_EQ(b.Centre(), juce::Colour(0xFFE88723u)) << "filled with the default mod colour";
    // The amount reads "On" although its values are named "v0" and "v1", so the tooltip does not
    // use the value names here.
    EXPECT_EQ(b.TooltipText(), "Power:  | Amount: On") << "the main value text is empty";

    b.bench.Calls().gestures.clear();
    Click(b.Button());
    EXPECT_EQ(b.bench.Calls().gestures, (Journal{"set 1 0.000000"}));
    b.Notify(1);
    EXPECT_EQ(b.journal.Take(), (Journal{"HasModulation(0)"}));
    EXPECT_EQ(b.Centre(), normal);

    // Leaving emits 0 once, whatever the amount; the amount's updates are then ignored.
    b.Controller(1).SetValueFromHost(1.0f);
    // The amount was moved to 1 without a notification, so a button that still looked at it would
    // report 1 here. The second call finds the mode off already and adds no signal.
    b.Button().SetModulationActive(false);
    b.Button().SetModulationActive(false);
    b.Notify(1);
    EXPECT_EQ(b.journal.Take(), (Journal{"HasModulation(0)"}));
    EXPECT_EQ(b.Centre(), normal) << "no fill outside modulation mode";
}

// With istrigonmousedown the amount is switched at the press and the release does nothing, as for
// the main value outside modulation mode.
TEST(ModulableButton, ModulationModeClickAtThePressAndMidiLearn)
{
    Bench b("istrigonmousedown='true' mod-color='ff00ff00'", {"Power", "Amount"});
    b.Button().SetModulationActive(true);
    b.Button().mouseDown(MouseAt(b.Button()));
    EXPECT_EQ(b.bench.Calls().gestures, (Journal{"set 1 1.000000"})) << "at the press";
    b.Button().mouseUp(MouseAt(b.Button()));
    EXPECT_EQ(b.bench.Calls().gestures.size(), 1u) << "and not again at the release";
    b.Notify(1);
    EXPECT_EQ(b.Centre(), juce::Colour(0xff00ff00u)) << "mod-color";

    b.bench.Calls().gestures.clear();
    // This button writes at the press, so a press that MIDI learn did not take would show up in
    // the journal at once.
    b.bench.Calls().takeMidiLearnPress = true;
    Click(b.Button());
    EXPECT_TRUE(b.bench.Calls().gestures.empty()) << "MIDI learn takes the press and the release";
}

// Feedback states 1 and 2 disable the button outside modulation mode and show the assigned images;
// state 3 brings back the enabled button and its normal look. Modulation mode enables the button
// in spite of state 1, and leaving it disables the button again.
TEST(ModulableButton, FeedbackStates)
{
    Bench b;
    EXPECT_EQ(b.TooltipText(), "Power: ");

    b.SetFeedback(1);
    EXPECT_FALSE(b.Button().isEnabled());
    const juce::Colour assignedOff = b.Centre(); // the state image under the disabled tint
    // The disabled tint changes the pixel, so the channels are compared with a margin of 20
    // instead of testing for pure red. Once the button is enabled the exact colour is expected.
    EXPECT_GT(assignedOff.getRed(), assignedOff.getGreen() + 20) << "img-assigned-off";
    EXPECT_EQ(b.TooltipText(), "Power: Off (Controlled by an ASSIGN source)");
    b.bench.Calls().gestures.clear();
    Click(b.Button());
    EXPECT_TRUE(b.bench.Calls().gestures.empty()) << "disabled";

    b.Button().SetModulationActive(true);
    EXPECT_TRUE(b.Button().isEnabled());
    EXPECT_EQ(b.Centre(), juce::Colours::red) << "img-assigned-off, enabled in modulation mode";
    EXPECT_EQ(b.TooltipText(), "Power: Off | Amount: Off");
    b.Button().SetModulationActive(false);
    EXPECT_FALSE(b.Button().isEnabled());

    b.SetFeedback(2);
    const juce::Colour assignedOn = b.Centre();
    EXPECT_GT(assignedOn.getBlue(), assignedOn.getRed() + 20) << "img-assigned-on";
    EXPECT_EQ(b.TooltipText(), "Power: On (Controlled by an ASSIGN source)");

    b.SetFeedback(3);
    EXPECT_TRUE(b.Button().isEnabled());
    // img-off and img-on are the same grey, so this holds whatever the toggle state is.
    EXPECT_EQ(b.Centre(), juce::Colour(0xff202020u)) << "the normal look";

    // The same index again updates nothing (here: the enablement set meanwhile stays).
    b.SetFeedback(1);
    // Enabled by hand after state 1 has disabled it: if the repeated state were applied again, the
    // button would end up disabled.
    b.Button().setEnabled(true);
    b.SetFeedback(1);
    EXPECT_TRUE(b.Button().isEnabled());
}

// The amount must have two values and the feedback four. "Power" is refused as the amount because
// it is continuous, "Three" because it has one value too many, and "Two" is too short for the
// feedback.
TEST(ModulableButton, CreationErrors)
{
    struct Case {
        std::vector<const char*> params;
        std::string error;
    };
    for (const Case& c : std::vector<Case>{
             {{"Power"}, "ModulableButton need a param for the on/off value and a param for the modulation."},
             {{"Power", "Three"}, "ModulableButton: Mod Amount must be a On/Off parameter."},
             {{"Power", "Power"}, "ModulableButton: Mod Amount must be a On/Off parameter."},
             {{"Power", "Amount", "Two"},
              "ModulableButton: Feedback param must have 4 discrete values: Off, Not Assigned Off, Note Assigned On, "
              "and On."}}) {
        ButtonBench bench;
        AddParameters(bench);
        EXPECT_FALSE(bench.Build("<modbutton title='m' x='0' y='0' w='40' h='20'>" + ParamList(c.params) +
                                 "</modbutton>"));
        EXPECT_EQ(bench.Error(), c.error);
    }
    ButtonBench bench;
    AddParameters(bench);
    // A param attribute beside the list does not keep the button from being built.
    ASSERT_TRUE(bench.Build("<modbutton title='m' x='0' y='0' w='40' h='20' param='Power'>" +
                            ParamList({"Power", "Amount"}) + "</modbutton>"))
        << bench.Error();
    DUI::SignalInfo info;
    // The signal can be looked up although modulation mode was not entered.
    EXPECT_TRUE(bench.Get<ModulableButton>("m").GetSignal("HasModulation", info)) << "always registered";
}

} // namespace
