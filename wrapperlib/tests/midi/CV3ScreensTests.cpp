/*
 * Tests the Clavero 3 screen components by feeding them hardware events or direct calls and
 * comparing the bytes that leave through their parent browser. A test first builds the tree from
 * XML, possibly with the browser alone, and may then adopt probe components that expose protected
 * state or record calls. Output gathers in one list that is emptied when read, so a bare read
 * discards what the set-up sent. Delayed behaviour is tested by pumping the message loop until a
 * timer has done its work. The last groups cover a screen that throws and the popups that react to
 * one kind of event.
 */
#include "SysexTestSupport.h"

#include "Midi/Controllers/Clavero3/CV3Browser.h"
#include "Midi/Controllers/Clavero3/CV3Format.h"
#include "Midi/Controllers/Clavero3/Screens/CV3BackButton.h"
#include "Midi/Controllers/Clavero3/Screens/CV3ListView.h"
#include "Midi/Controllers/Clavero3/Screens/CV3Popup.h"
#include "Midi/Controllers/Clavero3/Screens/CV3Screen2L.h"
#include "Midi/Controllers/HardwareEvent.h"

#include <functional>

using Ondrel::WrapperLib::CV3BackButton;
using Ondrel::WrapperLib::CV3Screen2L;
using Ondrel::WrapperLib::HardwareEvent;
namespace CV3Format = Ondrel::WrapperLib::CV3Format;
namespace UI = Ondrel::JuceOndrelLib::DeclarativeUI;
using Bytes = std::vector<uint8_t>;

namespace {

// A two-line screen that records when its content is recomputed, and whether the shortcut was held then.
class ProbeScreen : public CV3Screen2L {
public:
    using CV3Screen2L::CV3Screen2L;
    // The base class calls this when the text has to be worked out again. Storing the shortcut
    // flag at that moment lets a test tell a held update from a released one, and the number of
    // entries shows whether an update has happened yet.
    void UpdateScreenContent(bool display) override
    {
        updates.push_back(mSplitShortcut);
        if (display)
            Display(false);
    }
    // This and the next setter reach protected members of the base class, so a test can choose the
    // page kind and the selected icon without going through the keyboard.
    void SetParamPage(bool on) { mParamPage = on; }
    void SetSelectedIcon(uint16_t code) { mSelectedIcon = code; }
    std::vector<bool> updates;
};

// A menu whose lines carry their action, as the keyboard's menus do.
class ProbeMenu : public Ondrel::WrapperLib::CV3ListView<std::function<bool()>> {
public:
    using CV3ListView::CV3ListView;
    // The result of the stored action becomes the result of the click. at() throws for an index
    // without a payload instead of reading past the end.
    bool OnItemClicked(std::size_t index) override { return mPayloads.at(index)(); }
};

// BuildScreens has to come first in a test, even with an empty string: Browser and Adopt look up
// the component "B" that it creates, and nothing is recorded before it connects the output.
class CV3ScreensTest : public SysexFixture {
protected:
    // Builds the components under the browser "B" and records what it sends.
    void BuildScreens(const std::string& components)
    {
        ASSERT_TRUE(Build(Screens(components)));
        // The output is connected after the build, so messages sent while the tree is being
        // created are not recorded.
        Browser().ConnectOutgoingBytes([this](const Bytes& bytes) { mSent.push_back(bytes); });
    }
    // Casting to a reference throws std::bad_cast if "B" is of another type, so a wrong tree stops
    // the test here.
    Ondrel::WrapperLib::CV3Browser& Browser() { return dynamic_cast<Ondrel::WrapperLib::CV3Browser&>(*Find("B")); }
    // Puts a component made in the test under the browser, which then owns it. The reference is
    // taken before the move and stays usable as long as the browser keeps the child. The component
    // is marked as loaded only once it has its parent.
    template <typename T>
    T& Adopt(std::unique_ptr<T> component)
    {
        T& adopted = *component;
        Browser().AddChild(std::move(component));
        adopted.SetLoaded();
        return adopted;
    }
    // Hands over the messages gathered so far and leaves the list empty, so checks do not see each
    // other's messages.
    std::vector<Bytes> Sent()
    {
        std::vector<Bytes> sent;
        sent.swap(mSent);
        return sent;
    }
    // A line without a colour of its own, which the message builders encode differently from an
    // explicit black.
    static CV3Format::LineText Line(const std::string& text) { return {text, std::nullopt}; }

    std::vector<Bytes> mSent;
};

TEST_F(CV3ScreensTest, LineTextTakesTheLowByteOfTheLineAndLogsOthers)
{
    // The &#10; in the attribute is a line break, and the text of the line ends there, so "cut" is
    // lost.
    BuildScreens("<cv3_screen2l title=\"S\" text-l1=\"one&#10;cut\" text-l2=\"two\"/>");
    auto& screen = dynamic_cast<CV3Screen2L&>(*Find("S"));
    EXPECT_EQ(screen.GetLine1().text, "one");
    // 256 is 0x100 and its low byte is 0, so this changes the first line.
    screen.SetLineText("first", 256);
    EXPECT_EQ(screen.GetLine1().text, "first");
    EXPECT_EQ(Sent(), (std::vector<Bytes>{CV3Format::TwoLineMsg(12, Line("first"), Line("two"))}));

    // Waiting for timer 0 to stop keeps a display that is still pending from turning up in a later
    // test step.
    ASSERT_TRUE(PumpUntil([&] { return !screen.isTimerRunning(0); }));
    // The low byte of 2 names neither of the two lines. The text is dropped with a log entry, and
    // the message checked below still carries the old lines.
    screen.SetLineText("nowhere", 2);
    EXPECT_TRUE(mLog.Contains("Cannot change line text at index=2 on CV3Screen2L S"));
    EXPECT_EQ(screen.GetLine2().text, "two");
    EXPECT_EQ(Sent(), (std::vector<Bytes>{CV3Format::TwoLineMsg(12, Line("first"), Line("two"))}));
}

TEST_F(CV3ScreensTest, TheIconsChooseTheMessage)
{
    BuildScreens("");
    struct Case {
        const char* attributes;
        bool paramPage;
        Bytes expected;
    };
    const CV3Format::LineText red{"a", 0xFFFF0000u};
    // Two known icons give the message with both codes and the selection. A left icon alone gives
    // message 16, whatever the page kind. A right icon alone is not drawn, and the page kind then
    // chooses between 12 and 14. An unknown name counts as no icon.
    const Case cases[] = {
        {"icon-left=\"settings\" icon-right=\"edit\"", false, CV3Format::TwoLineIconsMsg(red, Line("b"), 66, 77, 2)},
        {"icon-left=\"delete\"", false, CV3Format::TwoLineIconMsg(16, red, Line("b"), 70)},
        {"icon-left=\"delete\"", true, CV3Format::TwoLineIconMsg(16, red, Line("b"), 70)},
        {"icon-right=\"edit\"", false, CV3Format::TwoLineMsg(12, red, Line("b"))},
        {"icon-right=\"edit\"", true, CV3Format::TwoLineMsg(14, red, Line("b"))},
        {"icon-left=\"unknown\"", false, CV3Format::TwoLineMsg(12, red, Line("b"))},
    };
    for (const Case& test : cases) {
        // Each case gets a fresh screen, so no icon or page setting carries over from the case
        // before.
        auto& screen = Adopt(std::make_unique<ProbeScreen>("P", mManager));
        xml_tools::XmlDocument document(std::string("<cv3_screen2l text-l1=\"a\" color-l1=\"0xFFFF0000\" text-l2=\"b\" ") +
                                            test.attributes + "/>",
                                        false, "<string>");
        screen.SetAttributes(*document.Root(), *mManager.GetSysexShared());
        screen.SetParamPage(test.paramPage);
        screen.SetSelectedIcon(2);
        // Adopting the screen and setting its attributes may already have sent something. This
        // drops it, so exactly one message is expected from the call below.
        Sent();
        // Calling DisplayImpl directly gives the message at once, with no need to run the message
        // loop.
        screen.DisplayImpl();
        EXPECT_EQ(Sent(), std::vector<Bytes>{test.expected}) << test.attributes << " " << test.paramPage;
    }
}

TEST_F(CV3ScreensTest, TheNormalTextReturnsAQuarterSecondAfterTheSplitShortcut)
{
    BuildScreens("");
    auto& screen = Adopt(std::make_unique<ProbeScreen>("P", mManager));
    // The press also arrives through a connected slot further down, where the 1 comes from the
    // slot text, so both ways into DisplaySplitShortcut are covered.
    SignalSource press;
    ASSERT_TRUE(press.ConnectTo(screen, "DisplaySplitShortcut(1)"));
    // A press recomputes the content immediately, with the shortcut flag already set.
    screen.DisplaySplitShortcut(1);
    EXPECT_EQ(screen.updates, (std::vector<bool>{true}));

    // Released, then pressed again within the delay: the pending update is dropped.
    screen.DisplaySplitShortcut(0);
    // The release only starts the timer. The number of updates stays at 1 until the timer fires or
    // another press cancels it.
    EXPECT_TRUE(screen.isTimerRunning(CV3Screen2L::kSplitShortcutTimer));
    EXPECT_EQ(screen.updates.size(), 1u);
    press.Go();
    EXPECT_FALSE(screen.isTimerRunning(CV3Screen2L::kSplitShortcutTimer));
    EXPECT_EQ(screen.updates, (std::vector<bool>{true, true}));

    screen.DisplaySplitShortcut(0);
    EXPECT_EQ(screen.updates.size(), 2u) << "updated at once";
    // A timer's: JUCE's timer thread may fire a timer early by as long as it ran late before the timer
    // was added, so no delay is measured.
    EXPECT_TRUE(screen.isTimerRunning(CV3Screen2L::kSplitShortcutTimer));
    // This time no press intervenes, so the timer brings the third update, and by then the
    // shortcut flag is false.
    ASSERT_TRUE(PumpUntil([&] { return screen.updates.size() == 3; }));
    EXPECT_EQ(screen.updates.back(), false);
    // Releasing what is not held updates at once.
    screen.DisplaySplitShortcut(0);
    EXPECT_EQ(screen.updates.size(), 4u);
}

TEST_F(CV3ScreensTest, AListMovesItsCursorWithoutWrappingAndRunsItsEntryOnTheRelease)
{
    BuildScreens("");
    auto& menu = Adopt(std::make_unique<ProbeMenu>("M", "Menu", mManager));
    // The callback gets the old and the new cursor. It serves to show that turns without effect
    // are not reported as moves.
    std::vector<std::pair<std::size_t, std::size_t>> moves;
    menu.ConnectCursorMoved([&](std::size_t from, std::size_t to) { moves.emplace_back(from, to); });
    std::vector<int> ran;
    for (int i = 0; i < 5; ++i)
        menu.AddItem({"item " + std::to_string(i), std::nullopt}, [&ran, i] {
            ran.push_back(i);
            return true;
        });
    Sent();

    // HandleHardwareEvent takes a non-const reference, so the event needs a name and cannot be
    // passed as a temporary.
    const auto turn = [&](int steps) {
        HardwareEvent event = HardwareEvent::Turn(steps, 0.0f);
        return menu.HandleHardwareEvent(event);
    };
    // With five entries the last index is 4, which this turn reaches exactly.
    EXPECT_TRUE(turn(4));
    Sent();
    // At the end of the list a further turn is still taken, so it does not pass to another
    // component, but nothing is sent. A turn of 0 behaves the same way.
    EXPECT_TRUE(turn(3));
    EXPECT_TRUE(turn(0));
    EXPECT_TRUE(Sent().empty());
    // From 4, ten steps back would give -6 and are held at 0. All five entries fit in the window,
    // so a single message with the new cursor is enough.
    EXPECT_TRUE(turn(-10));
    EXPECT_EQ(menu.GetList().cursor, 0);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_TRUE(turn(-1));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(moves, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 4}, {4, 0}}));

    // The cursor is now on entry 2. The press is taken without running anything, and the release
    // runs that entry once.
    turn(2);
    HardwareEvent press = HardwareEvent::Click(true);
    EXPECT_TRUE(menu.HandleHardwareEvent(press));
    EXPECT_TRUE(ran.empty());
    HardwareEvent release = HardwareEvent::Click(false);
    EXPECT_TRUE(menu.HandleHardwareEvent(release));
    EXPECT_EQ(ran, (std::vector<int>{2}));
    // The list declines screen buttons, which leaves them to other components.
    HardwareEvent button = HardwareEvent::Button(1, true);
    EXPECT_FALSE(menu.HandleHardwareEvent(button));
}

TEST_F(CV3ScreensTest, AnEntryAddedInsideTheWindowResendsItAndOutsideSendsNothing)
{
    BuildScreens("");
    auto& menu = Adopt(std::make_unique<ProbeMenu>("M", "Menu", mManager));
    // Seven entries fill the visible window 0 to 7 while the cursor is at 0.
    for (int i = 0; i < 7; ++i)
        menu.AddItem({"item " + std::to_string(i), std::nullopt}, [] { return false; });
    Sent();
    // The new entry has index 7, just past the exclusive end of the window, so the display needs
    // no message.
    menu.AddItem({"outside", std::nullopt}, [] { return false; });
    EXPECT_TRUE(Sent().empty());

    // With eight entries and the cursor at 5 the window is 1 to 8. The next entry makes nine and
    // moves it to 2 to 9, so the new index 8 is visible.
    HardwareEvent event = HardwareEvent::Turn(5, 0.0f);
    menu.HandleHardwareEvent(event);
    Sent();
    menu.AddItem({"inside", 3}, [] { return false; });
    const std::vector<Bytes> sent = Sent();
    // The title then the seven visible lines; an icon makes the title message id 40.
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_EQ(sent.front(), CV3Format::TitleMsg(menu.GetList()));
    EXPECT_TRUE(menu.GetList().sideIcons);
    // The last line sent is the new entry at index 8, together with the cursor, which is still at
    // 5.
    EXPECT_EQ(sent.back(), CV3Format::AppendMsg(menu.GetList(), 8, 5));

    // An empty list swallows turns.
    auto& empty = Adopt(std::make_unique<ProbeMenu>("E", "Empty", mManager));
    EXPECT_TRUE(empty.HandleHardwareEvent(event));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CV3ScreensTest, TheBackButtonIsMonostableAndFollowsTheBackFlag)
{
    // The attribute asks for a button that stays down, but the back button ignores it: it follows
    // the press and the release of the flag.
    BuildScreens("<cv3_back_button title=\"Back\" monostable=\"false\"/>");
    auto& back = dynamic_cast<CV3BackButton&>(*Find("Back"));
    EXPECT_TRUE(back.IsMonostable());
    SignalRecorder recorder;
    recorder.Listen(back, "Back", "ToggleStatus", UI::e_void_int);

    HardwareEvent down = HardwareEvent::Flag(true);
    EXPECT_TRUE(back.HandleHardwareEvent(down));
    EXPECT_TRUE(back.GetToggleState());
    HardwareEvent up = HardwareEvent::Flag(false);
    EXPECT_TRUE(back.HandleHardwareEvent(up));
    EXPECT_FALSE(back.GetToggleState());
    // Even button number 0 is declined, because this component reacts to the back flag and not to
    // numbered buttons. The recorder below therefore holds just the two flag changes.
    HardwareEvent button = HardwareEvent::Button(0, true);
    EXPECT_FALSE(back.HandleHardwareEvent(button));
    EXPECT_EQ(recorder.mEvents, (std::vector<std::string>{"Back ToggleStatus 1", "Back ToggleStatus 0"}));
}

} // namespace

namespace {

// A screen whose look-ups need the preset browser controller, which does not exist yet.
class ThrowingScreen : public Ondrel::WrapperLib::SysexComponent {
public:
    using SysexComponent::SysexComponent;
    bool HandleHardwareEvent(HardwareEvent& /*event*/) override
    {
        // Counted before the throw, so the test can see that an event got as far as this screen.
        ++offered;
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    }
    int offered = 0;
};

// The exception has to stop inside the manager, since these calls come from the keyboard side and
// their caller does not expect it. Three calls are made, but the count of 2 shows that one of them
// ends before it reaches this screen.
TEST_F(CV3ScreensTest, AScreenThatThrowsOnAHardwareEventIsLoggedAndTheManagerCarriesOn)
{
    BuildScreens("<cv3_screen2l title=\"S\" text-l1=\"kept\"/>");
    auto& throwing = Adopt(std::make_unique<ThrowingScreen>("T"));
    EXPECT_NO_THROW(mManager.OnScreenButton(0, true));
    EXPECT_NO_THROW(mManager.OnValidatePreset(false));
    EXPECT_NO_THROW(mManager.OnSoftConnect());
    EXPECT_EQ(throwing.offered, 2);
    EXPECT_TRUE(mLog.Contains("The preset Browser Controller hasn't been created yet"));
    // The tree is still there and works.
    EXPECT_EQ(dynamic_cast<CV3Screen2L&>(*Find("S")).GetLine1().text, "kept");
}

} // namespace

namespace {

using Ondrel::WrapperLib::CV3Popup;

// Fills in a part event by hand. first tells a transposition (1) from an octave change (0), second
// holds the amount, and text is what the popup shows for it.
HardwareEvent Transpose(int32_t part, std::string_view text, bool transpose, int32_t value)
{
    HardwareEvent event;
    event.kind = HardwareEvent::kPartTranspose;
    event.part = part;
    event.text = text;
    event.first = transpose ? 1 : 0;
    event.second = value;
    return event;
}

// For a split event the note number travels in index and the on or off state in value.
HardwareEvent Split(uint8_t note, uint8_t state)
{
    HardwareEvent event;
    event.kind = HardwareEvent::kSplit;
    event.index = note;
    event.value = state;
    return event;
}

TEST_F(CV3ScreensTest, PopupsShowTheirOwnKindOfEvent)
{
    // The event-type attribute decides which event a popup answers, so the three popups can share
    // one browser without reacting to each other's events.
    BuildScreens("<cv3_popup title=\"T\" event-type=\"transpose-event\" color-l1=\"0xFF010203\"/>"
                 "<cv3_popup title=\"S\" event-type=\"split-point\" text-l1=\"Split\"/>"
                 "<cv3_popup title=\"P\" event-type=\"param-value\"/>");
    auto& transpose = dynamic_cast<CV3Popup&>(*Find("T"));
    // The value line takes the slot colour of the part in the event, here part 2, while the title
    // keeps the colour from the XML.
    const uint32_t green = Browser().GetSlotColour(2);
    const CV3Format::LineText transp{"Part 2 - Transp", 0xFF010203u}, oct{"Part 2 - Oct", 0xFF010203u};
    struct Case {
        bool flag;
        int32_t value;
        CV3Format::LineText title;
        uint8_t sign;
    };
    // The flag selects the title, and the sign of the value selects the icon: 83 above zero, 82
    // for zero, 81 below. The text "+1" is the same in all three cases, which shows that the icon
    // does not come from the text.
    for (const Case& test : {Case{true, 1, transp, 83}, Case{true, 0, transp, 82}, Case{false, -1, oct, 81}}) {
        Sent();
        HardwareEvent event = Transpose(2, "+1", test.flag, test.value);
        EXPECT_TRUE(transpose.HandleHardwareEvent(event));
        EXPECT_EQ(Sent(), std::vector<Bytes>{CV3Format::TwoLineIconMsg(27, test.title, {"+1", green}, test.sign)})
            << test.value;
    }

    auto& split = dynamic_cast<CV3Popup&>(*Find("S"));
    // Note 60 is written as C3, so octave numbers here are the note divided by 12, less 2. The
    // word before it comes from the text-l1 attribute.
    HardwareEvent on = Split(60, 1);
    EXPECT_TRUE(split.HandleHardwareEvent(on));
    EXPECT_EQ(Sent(), std::vector<Bytes>{CV3Format::TwoLineMsg(24, Line("Split C3"), Line("ON"))});
    HardwareEvent off = Split(60, 0);
    EXPECT_TRUE(split.HandleHardwareEvent(off));
    EXPECT_EQ(Sent(), std::vector<Bytes>{CV3Format::TwoLineMsg(24, Line("Split C3"), Line("OFF"))});

    auto& param = dynamic_cast<CV3Popup&>(*Find("P"));
    // The split and the transpose event are both declined, and a declined event must not draw
    // anything either.
    EXPECT_FALSE(param.HandleHardwareEvent(on));
    HardwareEvent transposed = Transpose(1, "x", true, 1);
    EXPECT_FALSE(param.HandleHardwareEvent(transposed));
    EXPECT_TRUE(Sent().empty());
    // A parameter event brings its name, its formatted value and a raw value; all three go into
    // the message, along with the popup's own value colour.
    HardwareEvent touched;
    touched.kind = HardwareEvent::kStateRecord;
    touched.pressed = 1;
    touched.text = "Cutoff";
    touched.valueText = "1.2 kHz";
    touched.value = 64;
    EXPECT_TRUE(param.HandleHardwareEvent(touched));
    EXPECT_EQ(Sent(), std::vector<Bytes>{CV3Format::PopupTextMsg(29, "Cutoff", "1.2 kHz", 64, param.GetParamValueColour())});
}

TEST_F(CV3ScreensTest, APopupsColourIsHexadecimalText)
{
    BuildScreens("<cv3_popup title=\"P\" event-type=\"param-value\"/>");
    auto& popup = dynamic_cast<CV3Popup&>(*Find("P"));
    // Until a colour is set, the popup uses the browser's colour for slot 0.
    EXPECT_EQ(popup.GetParamValueColour(), Browser().GetSlotColour(0));
    // The 0x prefix is optional and reading stops at the first character that is not a hexadecimal
    // digit, so "12zz" gives 0x12. Text without any leading digit, including the empty one, gives
    // white with a zero alpha byte.
    for (const auto& [text, colour] : std::vector<std::pair<std::string, uint32_t>>{
             {"FF00FF00", 0xFF00FF00u}, {"0x80112233", 0x80112233u}, {"12zz", 0x12u}, {"zz", 0x00FFFFFFu}, {"", 0x00FFFFFFu}}) {
        popup.SetParamValueColor(text);
        EXPECT_EQ(popup.GetParamValueColour(), colour) << text;
    }
    // Without a matching event a popup draws only when asked.
    Sent();
    HardwareEvent turn = HardwareEvent::Turn(1, 0.0f);
    EXPECT_FALSE(popup.HandleHardwareEvent(turn));
    popup.Display(true);
    EXPECT_TRUE(Sent().empty());
}

} // namespace
