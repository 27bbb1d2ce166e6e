// The parameter combo box: value to slot mapping, display order, the slots,
// renamed texts, writes inside edit gestures, clicks, logs and MIDI learn.
#include "ComboboxTestSupport.h"

#include "DeclarativeUI/attributes/IParameterController.h"

namespace {

using namespace OrvexTest;

// Calls a combo box slot (created on request).
template <typename Sig, typename... Args>
void Slot(Combobox& box, const std::string& name, Args&&... arguments)
{
    // Args is deduced from the call while Sig is spelled out by the caller, so Sig alone fixes the
    // parameter types the slot is looked up with. A slot taking a string therefore needs Sig to
    // name const std::string&, and the callers pass a std::string, not a literal.
    CallSlot<Sig>(box, name, std::forward<Args>(arguments)...);
}

// Keeps the lines of one category in logged order. A test can so capture two categories and still
// count the lines of one of them.
std::vector<std::string> MessagesOf(const LogLines& log, const std::string& category)
{
    std::vector<std::string> messages;
    for (const LogLines::Line& line : log.Lines())
        if (line.category == category)
            messages.push_back(line.message);
    return messages;
}

// Each row sets a value from the host side, runs the view update by hand and checks the shown
// item. In-range values must log nothing. A value outside 0..1 must still show the nearest end
// item and log exactly one error in the gui category.
TEST(Combobox, ValueToIndexTable)
{
    // The logged member also chooses the branch taken below: an empty string ends the row after
    // the silence check, any other text leads to the checks of the message and of the displayed
    // index.
    struct Case {
        int parameter;
        float value;
        std::string shown;
        std::string logged; // the first line of the message, none when empty
    };
    // 0.999 must already give the last item, z, and 0.25 the item x. The last two rows lie outside
    // the range: -0.5 ends at the first item, Off, and 1.5 at the last, Square.
    for (const Case& c : std::vector<Case>{{1, 1.0f, "E", ""},
                                           {4, 0.999f, "z", ""},
                                           {4, 0.25f, "x", ""},
                                           {0, -0.5f, "Off", "Combobox updated to a negative value"},
                                           {0, 1.5f, "Square", "Combobox updated to a > 1 value"}}) {
        // A new bench for each row, so a forced index or a value left by one row cannot reach the
        // next.
        ComboBench bench;
        const std::string name = bench.mParameters[static_cast<std::size_t>(c.parameter)].name;
        Combobox& box = bench.One("param='" + name + "'");
        // Captured from here on, after the box is built, so that lines logged by the building
        // don't count.
        LogLines log({"gui", "parameters"});
        ComboBench::ControllerOf(box).SetValueFromHost(c.value);
        // The empty optional is written out to give both branches the type std::optional<int>.
        // Only the negative row pins the controller's index, to 0; the other rows clear it, so the
        // index has to come from the value.
        ComboBench::ControllerOf(box).mForcedIndex = c.value < 0 ? 0 : std::optional<int>();
        box.UpdateViewFromModel(-1);
        EXPECT_EQ(box.GetText(), c.shown) << c.value;
        const std::vector<std::string> lines = MessagesOf(log, "gui");
        if (c.logged.empty()) {
            EXPECT_TRUE(lines.empty()) << log.Dump();
            continue;
        }
        // ASSERT and not EXPECT: it leaves the test when the count is wrong, which keeps the
        // front() calls below from reading an empty list.
        ASSERT_EQ(lines.size(), 1u) << log.Dump();
        // The stream prints 1.5 as "1.5" and -0.5 as "-0.5", the form found in the message.
        // std::to_string would give "1.500000" and never match.
        std::ostringstream value;
        value << c.value;
        EXPECT_TRUE(LineIs(log.Lines().front(), "gui", "error", "UpdateViewFromModel",
                           c.logged + "\n[LOG] ## getName() = c\n[LOG] ## param_value = " + value.str()));
        // rfind with start position 0 can match at the very beginning only, so a result of 0 means
        // that the message starts with this text.
        EXPECT_EQ(log.Lines().front().message.rfind("Combobox.cpp:", 0), 0u);
        // Reached by the two out-of-range rows only, since the others continue above: index 0 for
        // -0.5, and 2, the last of Off, Saw and Square, for 1.5.
        EXPECT_EQ(box.GetParamIdxDisplayed(), c.value < 0 ? 0 : 2);
    }
}

// Stepping moves through display slots, not through parameter indices. The order {2, 0} puts
// Square in slot 0 and Off in slot 1 and leaves Saw, index 1, without a slot, so the box starts
// from the "no slot" value -1.
TEST(Combobox, DisplayOrderAndStepping)
{
    ComboBench bench;
    bench.mParameters[0].value = 0.5f; // Saw
    Combobox& box = bench.One("param='Wave'");
    box.SetDisplayOrder({2, 0});
    EXPECT_EQ(box.GetDisplayValue(), -1) << "Saw has no slot";
    EXPECT_EQ(box.GetParamIdxDisplayed(), -1);
    // Drops what was recorded so far, so that the comparison below sees the gestures of one step.
    bench.Calls().gestures.clear();
    // From -1 the next slot is 0, which holds index 2. Of three items that is the value 2 / 2 =
    // 1.0, written between one begin and one end.
    Slot<void()>(box, "SetNextItem");
    EXPECT_EQ(bench.Calls().gestures, (std::vector<std::string>{"begin 0", "set 0 1.000000", "end 0"}));
    EXPECT_EQ(box.GetDisplayValue(), 0);
    EXPECT_EQ(box.GetText(), "Square");
    Slot<void()>(box, "SetNextItem");
    EXPECT_EQ(box.GetParamIdxDisplayed(), 0) << "slot 1 shows Off";
    // Slot 1 is the last one in use, so the step goes back to slot 0 and not on to a third slot,
    // although the parameter has three items.
    Slot<void()>(box, "SetNextItem");
    EXPECT_EQ(box.GetDisplayValue(), 0) << "wraps after the last used slot";
    Slot<void()>(box, "SetPreviousItem");
    EXPECT_EQ(box.GetDisplayValue(), 1) << "from slot 0 to the last used slot";

    // With an empty order no slot is in use, and stepping must not even open a gesture: the list
    // stays empty, without a begin and end pair.
    box.SetDisplayOrder({});
    bench.Calls().gestures.clear();
    Slot<void()>(box, "SetNextItem");
    Slot<void()>(box, "SetPreviousItem");
    EXPECT_TRUE(bench.Calls().gestures.empty()) << "no slot in use: nothing to step through";

    // The two messages tell apart which side is out of range. Here the entry 5 is no index of a
    // three-item parameter, so the parameter index is named.
    EXPECT_EQ(CExceptionMessage([&] { box.SetDisplayOrder({0, 5}); }),
              "display-order attribute on component c out of order for indexParam 5");
    // Each entry is a valid index, but there are four for three items, so the position of the
    // fourth, 3, is named. The repeated 0 is not what gets reported.
    EXPECT_EQ(CExceptionMessage([&] { box.SetDisplayOrder({0, 1, 2, 0}); }),
              "display-order attribute on component c out of order for indexDisplay 3");
}

// The value 0.5 selects Saw, which the order {2, 0} leaves out, so the displayed index is -1 and
// there is no value to write. The gesture is opened and closed all the same, and begin and end
// stay paired.
TEST(Combobox, ApplyingASlotOutsideTheTableWritesNothing)
{
    ComboBench bench;
    Combobox& box = bench.One("param='Wave'");
    box.SetDisplayOrder({2, 0});
    HostSets(box, 0.5f); // no slot: -1
    bench.Calls().gestures.clear();
    box.ApplyDisplayedIndex();
    EXPECT_EQ(bench.Calls().gestures, (std::vector<std::string>{"begin 0", "end 0"}));
}

// Switching takes an item index and writes its normalised value: index 3 of five items gives 3 / 4
// = 0.75, which shows D. The gesture list and the journal both carry the parameter id, 1.
TEST(Combobox, SwitchAndDisableSlots)
{
    ComboBench bench;
    Combobox& box = bench.One("param='Five'");
    ComboJournal journal(box);
    bench.Calls().gestures.clear();
    Slot<void(int)>(box, "SwitchToIdx", 3);
    EXPECT_EQ(bench.Calls().gestures, (std::vector<std::string>{"begin 1", "set 1 0.750000", "end 1"}));
    EXPECT_EQ(journal.TakeOf("ParameterValueChangedWithParamId"),
              std::vector<std::string>{"ParameterValueChangedWithParamId(1,0.750000)"});
    EXPECT_EQ(box.GetText(), "D");

    // One flag for each of the five items, the state in which nothing is disabled.
    const std::vector<bool> none(5, false);
    // -1 and 5 are the first indices outside 0..4. Both calls must leave the flags as they are and
    // not grow the list.
    Slot<void(int, int)>(box, "SetItemDisabled", -1, 1);
    Slot<void(int, int)>(box, "SetItemDisabled", 5, 1);
    EXPECT_EQ(box.GetDisabledItems(), none);
    Slot<void(int, int)>(box, "SetItemDisabled", 2, 1);
    EXPECT_EQ(box.GetDisabledItems(), (std::vector<bool>{false, false, true, false, false}));
    Slot<void(int)>(box, "SetAllItemDisabled", 1);
    EXPECT_EQ(box.GetDisabledItems(), std::vector<bool>(5, true));
    Slot<void(int)>(box, "SetAllItemDisabled", 0);
    EXPECT_EQ(box.GetDisabledItems(), none);
}

// Three sources compete for the shown text: a replacement from the renamed elements, a text set
// for one item, and the parameter's own item name. The replacement comes first, then the item
// text.
TEST(Combobox, RenamedTextsAndColourSlots)
{
    ComboBench bench;
    bench.mParameters[1].items = {"A", "B", "C"};
    Combobox& box = bench.One("param='Five'");
    LogLines log({"gui"});
    // The string holds pairs split by ';', each an item name and its replacement split by ','.
    // "A,B" makes item A read B, so the B expected below is the renamed first item and not the
    // second one. "C" has no comma and is reported without undoing the valid pair.
    Slot<void(const std::string&)>(box, "AddRenamedElements", std::string("A,B;C"));
    EXPECT_EQ(box.GetText(), "B");
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[0], "gui", "error", "operator()",
                       "Combobox c received a badly formatted replacement text: C"));
    log.Clear();
    // This pair is well formed, but Q is none of the items A, B and C, so the message names the
    // unknown item and not the replacement R.
    Slot<void(const std::string&)>(box, "AddRenamedElements", std::string("Q,R"));
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[0], "gui", "error", "AddMainViewReplacementText",
                       "Combobox c received a non valid replacement text: Q"));
    Slot<void(const std::string&, int)>(box, "SetItemText", std::string("item"), 0);
    EXPECT_EQ(box.GetText(), "B") << "a replacement wins over an item text";
    // Item 1 has no replacement, so its set text shows once the host selects it: 0.5 is the middle
    // one of three items.
    Slot<void(const std::string&, int)>(box, "SetItemText", std::string("second"), 1);
    HostSets(box, 0.5f);
    EXPECT_EQ(box.GetText(), "second");

    // The text is hexadecimal with alpha first: ff00ff00 is opaque green.
    Slot<void(const std::string&)>(box, "SetDropDownColor", std::string("ff00ff00"));
    EXPECT_EQ(box.mDropDownColour, juce::Colour(0xff00ff00));
    // Text that is no number doesn't keep the earlier colour; it ends as white with zero alpha,
    // 0x00FFFFFF.
    Slot<void(const std::string&)>(box, "SetDropDownColorHover", std::string("zz"));
    EXPECT_EQ(box.mDropDownHoverColour, juce::Colour(0x00FFFFFFu));
    // A leading blank, a 0x prefix and text after the digits are all accepted, and only the number
    // in between counts.
    Slot<void(const std::string&)>(box, "SetTextColorHover", std::string(" 0x80102030 trailing"));
    EXPECT_EQ(box.GetHoverDrawable().Text().GetColour(), juce::Colour(0x80102030));
}

// Choosing an entry opens one gesture whether or not a value is written. Choosing the current
// value writes only with force-notify-param, while the click signals are sent in both cases.
TEST(Combobox, ChoosingWritesInsideOneGesture)
{
    for (const bool force : {false, true}) {
        ComboBench bench;
        bench.mParameters[0].value = 0.5f;
        Combobox& box = bench.One(std::string("param='Wave' force-notify-param='") + (force ? "true" : "false") + "'");
        ComboJournal journal(box);
        MenuRecorder menus;
        // Answers are queued ahead, one for each menu shown. Menu ids are one above the item
        // index: id 2 is Saw, index 1, and id 3 is Square, index 2.
        menus.Answer(2); // Saw, the current value
        menus.Answer(3);
        bench.Calls().gestures.clear();
        box.ShowMenu();
        const std::vector<std::string> sameValue =
            force ? std::vector<std::string>{"begin 0", "set 0 0.500000", "end 0"} : std::vector<std::string>{"begin 0", "end 0"};
        EXPECT_EQ(bench.Calls().gestures, sameValue) << force;
        // The signal carries the item index 1, not the menu id 2. The completion callback further
        // down gets the id, 3 for Square, so the two must not be mixed up.
        EXPECT_EQ(journal.TakeOf("ClickOnItem"), std::vector<std::string>{"ClickOnItem(1)"});
        EXPECT_EQ(journal.TakeOf("ClickOnItemString"), std::vector<std::string>{"ClickOnItemString(Saw)"});
        bench.Calls().gestures.clear();
        // -1 is no menu id, so a callback that never ran would show up as a failure.
        int reported = -1;
        box.ShowMenu([&reported](int id) { reported = id; });
        EXPECT_EQ(bench.Calls().gestures, (std::vector<std::string>{"begin 0", "set 0 1.000000", "end 0"}));
        EXPECT_EQ(reported, 3) << "the completion callback receives the id";
        // Only Square is listed because the earlier TakeOf already removed the Saw entry from the
        // journal.
        EXPECT_EQ(journal.TakeOf("ClickOnItemString"), std::vector<std::string>{"ClickOnItemString(Square)"});
    }
}

// The order of decisions in a mouse press: the MIDI learn hook may take the click, then show-popup
// decides whether a menu opens. A box whose parameter id leads to no controller logs an error.
TEST(Combobox, ClicksHookPopupAndInvalidController)
{
    ComboBench bench;
    bench.mParameters.push_back(FakeParameter{"Empty", {}});
    ASSERT_TRUE(bench.Build("<combobox title='c' x='0' y='0' w='100' h='20' param='Wave'/>"
                            "<combobox title='quiet' x='0' y='0' w='100' h='20' param='Wave' show-popup='false'/>"))
        << bench.Error();
    Combobox& box = bench.Get("c");
    MenuRecorder menus;
    bench.Calls().takeMidiLearnPress = true;
    box.mouseDown(MouseAt(box));
    EXPECT_TRUE(menus.Menus().empty()) << "a click the hook handled opens nothing";
    bench.Calls().takeMidiLearnPress = false;
    box.mouseDown(MouseAt(box, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ(menus.Menus().size(), 1u);
    EXPECT_EQ(bench.Calls().midiSelections.back(), std::make_pair(0, true)) << "a right click is a popup-menu click";
    Combobox& quiet = bench.Get("quiet");
    quiet.mouseDown(MouseAt(quiet));
    // Still 1, the menu the right click on the first box opened, since both boxes share one
    // recorder.
    EXPECT_EQ(menus.Menus().size(), 1u) << "show-popup false never opens a menu";

    // A binding that lost its controller.
    ComboBench unbound;
    Combobox& lost = unbound.One("param='Wave'");
    // Rebinds slot 0 to the parameter id -1. The press that follows must get through without a
    // controller and name that id in its error.
    lost.SetParamIdForIndex(0, -1, false);
    LogLines log({"parameters"});
    lost.mouseDown(MouseAt(lost));
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[0], "parameters", "error", "mouseDown", "invalid controller for param -1"));
}

// The index comes from the controller and can lie past the list of texts. 7 with the three texts
// of Wave must log one error and keep the shown text, whereas -1 means "no item" and stays silent.
TEST(Combobox, UpdateTextValueWithAnIndexPastTheTexts)
{
    ComboBench bench;
    Combobox& box = bench.One("param='Wave'");
    const std::string before = box.GetText();
    // Forces the index without changing the parameter's value, so the failure depends on the index
    // alone.
    ComboBench::ControllerOf(box).mForcedIndex = 7;
    LogLines log({"parameters"});
    box.UpdateTextValue();
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[0], "parameters", "error", "UpdateTextValue",
                       "Combobox::UpdateTextValue failed\n[LOG] ## item_index = 7\n[LOG] ## getName() = c\n"
                       "[LOG] ## GetParameterController().GetTextArray().size() = 3"));
    EXPECT_EQ(box.GetText(), before);
    ComboBench::ControllerOf(box).mForcedIndex = -1;
    log.Clear();
    box.UpdateTextValue();
    EXPECT_TRUE(log.Lines().empty()) << "index -1 shows and logs nothing";
}

// A parameter that is not discrete makes the build fail with its name in the error. The rest
// paints the MIDI learn overlay, first masked by a background image and then over the whole
// component.
TEST(Combobox, MainParameterMustBeDiscreteAndMidiOverlay)
{
    ComboBench bench;
    EXPECT_FALSE(bench.Build("<combobox title='c' x='0' y='0' w='100' h='20' param='Level'/>"));
    EXPECT_NE(bench.Error().find("Level"), std::string::npos) << bench.Error();

    ComboBench learn;
    // The image starts fully transparent and only its left 10 of 20 columns turn white. The probes
    // at x 20 and x 90 read the opaque and the transparent half of the painted box.
    juce::Image half(juce::Image::ARGB, 20, 20, true);
    half.clear({0, 0, 10, 20}, juce::Colours::white);
    // Written before the build, as the bg-image attribute refers to the file by name.
    learn.Resources().Write("half.png", EncodePng(half));
    ASSERT_TRUE(learn.Build("<combobox title='masked' x='0' y='30' w='100' h='20' param='Wave' bg-image='half.png'/>"))
        << learn.Error();
    Combobox& masked = learn.Get("masked");
    masked.GetMidiAssignable(-1).SetMidiLearnOn(true);
    PaintProbe mask(100, 20, juce::Colours::transparentBlack, "mask");
    mask.PaintComponent(masked);
    EXPECT_EQ(mask.At(90, 10).getAlpha(), 0) << "only the image's opaque pixels take the overlay";
    EXPECT_NE(mask.At(20, 10), juce::Colours::white) << "the opaque half is overlaid";

    Combobox& box = learn.One("param='Wave'");
    box.GetMidiAssignable(-1).SetMidiLearnOn(true);
    PaintProbe probe(100, 20, juce::Colours::transparentBlack, "learn");
    probe.PaintComponent(box);
    const juce::Colour overlay = box.GetMidiAssignable(-1).GetOverlayColour();
    const juce::Colour filled = probe.At(50, 10);
    // Blending on a transparent background keeps the overlay's own colour, apart from rounding
    // when colour channels are stored multiplied by alpha. Hence a tolerance of 2 and no exact
    // match.
    EXPECT_NEAR(filled.getAlpha(), overlay.getAlpha(), 2) << "the overlay fills the component";
    EXPECT_NEAR(filled.getRed(), overlay.getRed(), 2);
    EXPECT_NEAR(filled.getBlue(), overlay.getBlue(), 2);
    box.GetMidiAssignable(-1).SetMidiLearnOn(false);
    PaintProbe plain(100, 20);
    plain.PaintComponent(box);
    EXPECT_NE(plain.At(50, 10).getARGB(), overlay.getARGB());
}

} // namespace
