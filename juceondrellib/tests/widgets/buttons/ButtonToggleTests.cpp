// The toggle button's behaviour: clicks, signals and their order, slots, label and glyph swaps.
#include "ButtonTestSupport.h"

#include "DeclarativeUI/attributes/AttributesMap.h"

namespace {

using namespace OrvexTest;
using juce::ModifierKeys;

// Counts the click callbacks separately from the toggle state, because a press can end in a click
// without changing the state and the table below checks both.
struct ClickJournal : DUI::ISmartComponentListener {
    int clicks = 0;
    void onSmartComponentClicked(DUI::SmartComponent*, const juce::MouseEvent&) override { ++clicks; }
};

TEST(ButtonToggle, PressAndReleaseTable)
{
    // One row: the attributes are pasted into the button element, afterDown is the state between
    // press and release, afterUp the state at the end, and clicks the number of callbacks over the
    // whole gesture.
    struct Case {
        const char* what;
        const char* attributes;
        bool releaseInside;
        bool touch;
        bool afterDown, afterUp;
        int clicks;
    };
    // Every row starts from a button that is off. A release outside still counts as a click if the
    // input is touch or the button triggers on mouse down, and monostable turns that trigger on by
    // default. So the plain monostable button reports one click when released outside, while the
    // one with the trigger switched off reports none.
    const std::vector<Case> cases{
        {"bistable, release inside flips", "", true, false, false, true, 1},
        {"bistable, release outside: no toggle, no click", "", false, false, false, false, 0},
        {"bistable, touch released outside flips", "", false, true, false, true, 1},
        {"bistable on mouse down flips at the press", "istrigonmousedown='true'", true, false, true, true, 1},
        {"bistable on mouse down, release outside", "istrigonmousedown='true'", false, false, true, true, 1},
        {"monostable: on while pressed", "monostable='true'", true, false, true, false, 1},
        {"monostable released outside still goes off", "monostable='true'", false, false, true, false, 1},
        {"monostable without trigger never turns on", "monostable='true' istrigonmousedown='false'", true, false,
         false, false, 1},
        {"monostable without trigger, release outside", "monostable='true' istrigonmousedown='false'", false, false,
         false, false, 0},
    };
    for (const Case& c : cases) {
        // A new bench per row keeps the state left by one case out of the next.
        ButtonBench bench;
        ASSERT_TRUE(bench.Build(std::string("<button title='b' x='0' y='0' w='60' h='20' ") + c.attributes + "/>"))
            << bench.Error();
        Button& button = bench.Get("b");
        ClickJournal journal;
        button.AddListener(&journal);
        // The probe is a static setting shared by all buttons, and the lambda refers to the
        // current row, so it must be cleared before the row ends.
        Button::SetTouchInputProbe([&c](const juce::MouseEvent&) { return c.touch; });
        button.mForcedHover = true;
        button.mouseDown(MouseAt(button));
        EXPECT_EQ(button.GetToggleState(), c.afterDown) << c.what;
        // Press and release use the same helper event, so the forced hover flag decides whether
        // the release counts as inside.
        button.mForcedHover = c.releaseInside;
        button.mouseUp(MouseAt(button));
        EXPECT_EQ(button.GetToggleState(), c.afterUp) << c.what;
        EXPECT_EQ(journal.clicks, c.clicks) << c.what;
        Button::SetTouchInputProbe(nullptr);
        // The journal is declared after the bench and is destroyed first, so it has to leave the
        // button's listener list while it still exists.
        button.RemoveListener(&journal);
    }
}

TEST(ButtonToggle, ClickFilters)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<button title='r' x='0' y='0' w='60' h='20' right-click-only='true'/>"
                            "<button title='l' x='0' y='20' w='60' h='20' left-click-only='true'/>"))
        << bench.Error();
    // The left button held with Ctrl. The right-click-only button has to accept it and the
    // left-click-only button has to refuse it, although the left button is down in both cases.
    const ModifierKeys ctrlClick(ModifierKeys::leftButtonModifier | ModifierKeys::ctrlModifier);
    Button& right = bench.Get("r");
    Click(right);
    EXPECT_FALSE(right.GetToggleState()) << "a plain click does not toggle a right-click-only button";
    Click(right, true, ctrlClick);
    EXPECT_TRUE(right.GetToggleState()) << "a Ctrl+click is a popup click";
    // The accepted click flips the state back to off, which shows that a right click toggles and
    // does not merely switch on.
    Click(right, true, ModifierKeys::rightButtonModifier);
    EXPECT_FALSE(right.GetToggleState());
    Button& left = bench.Get("l");
    // The refused click comes first, while the button is off, so a wrongly accepted one would show
    // as on.
    Click(left, true, ctrlClick);
    EXPECT_FALSE(left.GetToggleState());
    Click(left);
    EXPECT_TRUE(left.GetToggleState());
}

TEST(ButtonToggle, DeveloperToolClicksDoNotToggle)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<button title='b' x='0' y='0' w='60' h='20'/>")) << bench.Error();
    Button& button = bench.Get("b");
    // The two tool flags are tried one at a time, each with its own modifier key.
    button.mWatchedByBuilder = true;
    Click(button, true, ModifierKeys(ModifierKeys::leftButtonModifier | ModifierKeys::altModifier));
    EXPECT_FALSE(button.GetToggleState()) << "an Alt-click belongs to the inspection tool";
    button.mWatchedByBuilder = false;
    button.mHighlighted = true;
    Click(button, true, ModifierKeys(ModifierKeys::leftButtonModifier | ModifierKeys::shiftModifier));
    EXPECT_FALSE(button.GetToggleState()) << "a Shift-click belongs to the selected component's tool";
    // The highlight flag is still set here, so the plain click shows that the flag without Shift
    // does not block toggling.
    Click(button);
    EXPECT_TRUE(button.GetToggleState());
}

TEST(ButtonToggle, SignalsInOrderAndTheStatusAlone)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<button title='b' x='0' y='0' w='60' h='20' text-color='ff101010' "
                            "text-color-active='ff00ff00'/>"))
        << bench.Error();
    Button& button = bench.Get("b");
    SignalJournal journal;
    // The signals and the listener write into one journal, which is what makes their relative
    // order visible.
    journal.WatchToggleSignals(button);
    ToggleListener listener(journal);
    button.AddListener(&listener);

    button.SetToggleState(true);
    // A real change sends the two change signals first, then the on or off signal, then the
    // listener call, and the two status signals last. Take also empties the journal, so each
    // expectation sees the entries of its own step.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"ToggleStateChanged(1)", "ToggleStateChangedInverted(0)",
                                                        "ToggleOn()", "listener(b)", "ToggleStatus(1)",
                                                        "ToggleStatusInverted(0)"}));
    EXPECT_EQ(button.GetTextColour(), juce::Colour(0xff00ff00));

    // The same state again: only the status, but the state colours are applied again.
    button.SetTextColour(juce::Colours::red);
    // The red set just before is overwritten even though the state stays on, because the request
    // applies the active colour again.
    button.SetToggleState(true);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"ToggleStatus(1)", "ToggleStatusInverted(0)"}));
    EXPECT_EQ(button.GetTextColour(), juce::Colour(0xff00ff00));

    button.SetToggleState(false);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"ToggleStateChanged(0)", "ToggleStateChangedInverted(1)",
                                                        "ToggleOff()", "listener(b)", "ToggleStatus(0)",
                                                        "ToggleStatusInverted(1)"}));
    // The off colour is the one from the XML, so neither the active colour nor the red set in
    // between has replaced it.
    EXPECT_EQ(button.GetTextColour(), juce::Colour(0xff101010));

    // After loading, the current state is announced through the status signals alone. Receivers
    // can pick up the starting value from them, while nothing reports a change that did not
    // happen.
    button.InitAfterAllGUILoaded(bench.Shared());
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"ToggleStatus(0)", "ToggleStatusInverted(1)"}));
    button.RemoveListener(&listener);
}

TEST(ButtonToggle, ASecondRequestKeepsTheSignalAndItsConnections)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<button title='b' x='0' y='0' w='60' h='20'/>")) << bench.Error();
    Button& button = bench.Get("b");
    SignalJournal journal;
    // The connection is made before the two requests below, so a request that built a new signal
    // would lose it.
    journal.Watch<>(button, "ToggleOn");
    DUI::SignalInfo first;
    DUI::SignalInfo second;
    ASSERT_TRUE(button.GetSignal("ToggleOn", first));
    ASSERT_TRUE(button.GetSignal("ToggleOn", second));
    EXPECT_EQ(first.value.Get<boost::signals2::signal<void()>*>() != nullptr, true);
    // Get returns a pointer to the stored signal pointer, so equal values after dereferencing mean
    // that both requests were handed the same signal object.
    EXPECT_EQ(*first.value.Get<boost::signals2::signal<void()>*>(), *second.value.Get<boost::signals2::signal<void()>*>());
    button.SetToggleState(true);
    // Exactly one entry: the early connection survived and was not doubled.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"ToggleOn()"}));
}

TEST(ButtonToggle, Slots)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<button title='b' x='0' y='0' w='60' h='20' hover-color='ff303030'/>"))
        << bench.Error();
    Button& button = bench.Get("b");
    // The comparison with the middle is strict: 0.5000001 switches on, while 0.5 switches off
    // again.
    CallSlot<void(double)>(button, "ChangeToggleStateBasedOnMiddle", 0.5000001);
    EXPECT_TRUE(button.GetToggleState());
    CallSlot<void(double)>(button, "ChangeToggleStateBasedOnMiddle", 0.5);
    EXPECT_FALSE(button.GetToggleState()) << "the middle itself is off";
    // The reversed slot turns zero into on, which gives InverseToggleState an on state to flip.
    CallSlot<void(int)>(button, "ChangeToggleStateReversed", 0);
    EXPECT_TRUE(button.GetToggleState());
    CallSlot<void()>(button, "InverseToggleState");
    EXPECT_FALSE(button.GetToggleState());

    EXPECT_TRUE(button.RepaintsOnMouseActivity());
    // Transparent white stands for no colour. Passing it drops the hover fill, and with nothing
    // left to redraw on hover the button also stops repainting on mouse activity.
    CallSlot<void(const std::string&)>(button, "SetBackgroundColorHover", std::string("00ffffff"));
    EXPECT_FALSE(button.GetHoverDrawable().Background().GetOwnColour().has_value()) << "the hover fill is removed";
    EXPECT_FALSE(button.RepaintsOnMouseActivity());

    const Ondrel::JuceOndrelLib::AttributesMap& map = button.GetAttributesMap();
    CallSlot<void(const std::string&)>(button, "SetTextColorHover", std::string("ff00ff00"));
    // The result is read back through the attribute map's getter, so the slot and the attribute
    // have to work on the same stored colour.
    EXPECT_EQ(map.GetEntry("text-color-hover").getter(button).ToColour(), juce::Colour(0xff00ff00));
    CallSlot<void(const std::string&)>(button, "SetTextColorHover", std::string("not a colour"));
    EXPECT_EQ(map.GetEntry("text-color-hover").getter(button).ToColour(), juce::Colour(0x00ffffff))
        << "text that is not hexadecimal is transparent white, no error";

    // The button is off at this point, so the active text is merely stored and shows once SwitchOn
    // changes the state.
    CallSlot<void(const std::string&)>(button, "SetTextActive", std::string("On!"));
    CallSlot<void()>(button, "SwitchOn");
    EXPECT_EQ(button.GetText(), "On!");
}

TEST(ButtonToggle, AnIconButtonSwapsItsGlyphNotItsLabel)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<icon-button title='i' x='0' y='0' w='80' h='20' text='Label' icon-text='A' "
                            "text-active='B'/>"
                            "<icon-button title='j' x='0' y='20' w='80' h='20' text='Off' icon-text='A' "
                            "text-active='On' icon-text-active='C'/>"))
        << bench.Error();
    // This button has an active text but no active glyph text, so the active text replaces the
    // glyph and the label stays as it is.
    Button& glyphOnly = bench.Get("i");
    glyphOnly.SetToggleState(true);
    EXPECT_EQ(glyphOnly.GetIconText(), "B");
    EXPECT_EQ(glyphOnly.GetText(), "Label");
    glyphOnly.SetToggleState(false);
    EXPECT_EQ(glyphOnly.GetIconText(), "A");
    EXPECT_EQ(glyphOnly.GetText(), "Label");

    // With both active texts given, each goes to its own place: the label takes one and the glyph
    // the other. Switching off brings back both originals.
    Button& both = bench.Get("j");
    both.SetToggleState(true);
    EXPECT_EQ(both.GetIconText(), "C");
    EXPECT_EQ(both.GetText(), "On");
    both.SetToggleState(false);
    EXPECT_EQ(both.GetIconText(), "A");
    EXPECT_EQ(both.GetText(), "Off");
}

} // namespace
