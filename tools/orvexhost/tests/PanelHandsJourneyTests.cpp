// Journeys of the hand on the panel's knobs (the driven editor of EditorJourneyTests.cpp, which
// holds the program's main): drags plain and fine, the wheel, a double click back to the default
// and a right click; what the host reads back, and that every change reached it inside a gesture.
#include "Journey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

// A namespace of its own: this file may share a unity batch with the other journeys.
namespace HandJourneys {

using namespace std::chrono_literals;

// What the host heard of a parameter's gestures ("gestures begun B ended E in-gesture G outside O").
struct Gestures {
    int begun = -1;
    int ended = -1;
    int inGesture = -1;
    int outside = -1;
};

Gestures HeardGestures(Journey& journey, const std::string& parameter)
{
    std::istringstream words(journey.Answer("gestures " + parameter));
    Gestures heard;
    std::string word;
    words >> word >> heard.begun >> word >> heard.ended >> word >> heard.inGesture >> word >> heard.outside;
    return heard;
}

// The pointer on the knob's centre.
ComponentView PointAt(Journey& journey, const std::string& knob)
{
    const ComponentView view = journey.WaitFor(knob, [](const ComponentView& shown) { return shown.reached; });
    EXPECT_TRUE(view.reached) << knob << " cannot be reached";
    journey.MoveTo(view.window, view.bounds.CentreX(), view.bounds.CentreY());
    return view;
}

// The value once it differs from before (bounded): the last one read.
double ValueAfter(Journey& journey, const std::string& parameter, double before)
{
    const std::string answer = journey.WaitForAnswer("get " + parameter, [&](const std::string& value) {
        return !value.empty() && std::abs(std::stod(value) - before) > 1e-6;
    });
    return answer.empty() ? std::nan("") : std::stod(answer);
}

// A drag up by the pixels, in steps a hand makes, with the button and the key held throughout.
void DragUp(Journey& journey, const std::string& knob, int pixels, int button, const std::string& key)
{
    const ComponentView view = PointAt(journey, knob);
    if (!key.empty())
        journey.Input("keydown " + key);
    journey.Input("mousedown " + std::to_string(button));
    for (int moved = 4; moved <= pixels; moved += 4)
        journey.MoveTo(view.window, view.bounds.CentreX(), view.bounds.CentreY() - moved);
    journey.Input("mouseup " + std::to_string(button));
    if (!key.empty())
        journey.Input("keyup " + key);
}

// Each change a hand makes on a knob is one host gesture: begun and ended alike, the values inside it.
void ExpectOneGestureEach(const Gestures& before, const Gestures& after, int changes, const std::string& step)
{
    EXPECT_GE(after.begun - before.begun, changes) << step;
    EXPECT_EQ(after.begun, after.ended) << step << ": a gesture stays open at the host";
    EXPECT_GE(after.inGesture - before.inGesture, changes) << step;
    EXPECT_EQ(after.outside, before.outside) << step << ": a value reached the host outside a gesture";
}

// A knob moved by a plain drag, a fine drag (Ctrl or the right button: a sixteenth of the travel),
// the wheel (up raises, down lowers), comes back to its default with a double click, and keeps its
// value at a Ctrl double click; a right click opens no menu and changes nothing.
TEST(HandJourney, AKnobDragsFineTurnsWithTheWheelAndADoubleClickResetsIt)
{
    Journey journey("knob-hands");
    ASSERT_TRUE(journey.Start());
    const std::string knob = "WIDTH_OSC2";
    const double defaultValue = 0.5;

    Gestures heard = HeardGestures(journey, knob);
    ASSERT_GE(heard.begun, 0) << "the host reports no gestures";
    double value = journey.Value(knob);

    DragUp(journey, knob, 40, 1, "");
    const double dragged = ValueAfter(journey, knob, value);
    const double coarse = dragged - value;
    EXPECT_NEAR(coarse, 40 * 0.004, 0.03) << "a plain drag of 40 pixels";
    Gestures now = HeardGestures(journey, knob);
    ExpectOneGestureEach(heard, now, 1, "drag");
    heard = now;
    journey.Snapshot("dragged");

    for (const auto& [button, key] : {std::pair<int, std::string>{1, "ctrl"}, std::pair<int, std::string>{3, ""}}) {
        const std::string how = key.empty() ? "right-button drag" : "Ctrl drag";
        value = journey.Value(knob);
        DragUp(journey, knob, 40, button, key);
        const double fine = ValueAfter(journey, knob, value) - value;
        EXPECT_GT(fine, 0.0) << how;
        EXPECT_NEAR(fine, coarse / 16, coarse / 16) << how << " is no fine drag";
        now = HeardGestures(journey, knob);
        ExpectOneGestureEach(heard, now, 1, how);
        heard = now;
    }
    EXPECT_FALSE(journey.Component("menu").showing) << "a right-button drag opened a menu";

    // The wheel: each notch a step, up raises and down lowers.
    value = journey.Value(knob);
    PointAt(journey, knob);
    journey.Input("click --repeat 3 --delay 80 4");
    const double raised = ValueAfter(journey, knob, value);
    EXPECT_GT(raised, value) << "the wheel turned up";
    // Each notch is a step and a gesture of its own, the first one too.
    now = HeardGestures(journey, knob);
    for (const auto end = std::chrono::steady_clock::now() + kJourneyBound; now.inGesture - heard.inGesture < 3 &&
                                                              std::chrono::steady_clock::now() < end;)
        now = HeardGestures(journey, knob);
    ExpectOneGestureEach(heard, now, 3, "wheel up");
    heard = now;
    value = journey.Value(knob);
    journey.Input("click --repeat 3 --delay 80 5");
    EXPECT_LT(ValueAfter(journey, knob, value), value) << "the wheel turned down";
    journey.Snapshot("wheeled");
    heard = HeardGestures(journey, knob);

    // A Ctrl double click keeps the value (rounded to the knob's precision), a double click resets it.
    value = journey.Value(knob);
    ASSERT_GT(std::abs(value - defaultValue), 0.05);
    PointAt(journey, knob);
    journey.Input("keydown ctrl click --repeat 2 --delay 70 1 keyup ctrl");
    EXPECT_NEAR(journey.Value(knob), value, 0.01) << "a Ctrl double click reset the knob";
    journey.Input("click --repeat 2 --delay 70 1");
    EXPECT_TRUE(journey.WaitForValue(knob, defaultValue)) << journey.Value(knob);
    now = HeardGestures(journey, knob);
    ExpectOneGestureEach(heard, now, 1, "double click");
    journey.Snapshot("reset");

    // A right click alone: no menu, no change. The Tab pressed after it is handled after it: once the
    // focus has moved on, a menu the click opened would show (and would have taken the Tab).
    const std::string focused = journey.Component(":focused").name;
    journey.Input("click 3 key Tab");
    journey.WaitFor(":focused", [&](const ComponentView& view) { return view.found && view.name != focused; });
    EXPECT_FALSE(journey.Component("menu").showing) << "a right click on a knob opened a menu";
    EXPECT_NEAR(journey.Value(knob), defaultValue, 1e-4);
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// Every knob of a module comes back to its own default with a double click: the parameters' resets.
// The editor's window closed while the hand still drags a knob (the button held): the host hears
// the gesture's end as the editor goes, not at its next call (a DAW in Touch would hold the
// parameter touched meanwhile). The reply to "close" comes once the editor went, and reading the
// host's log calls nothing of the plug-in's. Hosts that lend their run loop to the editor's frame
// (JUCE's hosting, the test host), and one whose handler takes calls from any thread (Qtractor's,
// known by its name).
TEST(HandJourney, AnEditorClosedInTheMiddleOfADragEndsItsGestureAtOnce)
{
    struct Case {
        const char* host; // the name the host gives the plug-in; empty: the test host's own
        const char* what;
    };
    const Case cases[] = {
        {"", "a host whose frame lends its run loop"},
        {"qtractorVst3PluginHost", "a host whose handler takes calls from any thread"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Journey journey(std::string("close-mid-drag-") + (*c.host != 0 ? c.host : "own"));
        if (*c.host != 0)
            journey.RunHostAs(c.host);
        ASSERT_TRUE(journey.Start());
        const std::string knob = "WIDTH_OSC2";
        const double before = journey.Value(knob);
        const ComponentView view = PointAt(journey, knob);
        journey.Input("mousedown 1");
        for (int moved = 4; moved <= 40; moved += 4)
            journey.MoveTo(view.window, view.bounds.CentreX(), view.bounds.CentreY() - moved);
        ValueAfter(journey, knob, before);
        const Gestures dragging = HeardGestures(journey, knob);
        ASSERT_EQ(dragging.begun, dragging.ended + 1) << "no gesture open at the host while the knob is dragged";

        ASSERT_TRUE(journey.Ask("close"));
        const Gestures closed = HeardGestures(journey, knob);
        EXPECT_EQ(closed.begun, dragging.begun);
        EXPECT_EQ(closed.ended, closed.begun) << "the drag's gesture stays open at the host after its editor closed";
        journey.Input("mouseup 1");
        EXPECT_TRUE(journey.Quit()) << journey.Log();
    }
}

TEST(HandJourney, ADoubleClickBringsEachKnobOfAModuleToItsDefault)
{
    Journey journey("knob-defaults");
    ASSERT_TRUE(journey.Start());
    // name, default (the parameter table's): widths 0.5, FM 2 amount 0, cutoff 0.5, a selector's first item.
    for (const auto& [knob, defaultValue] : {std::pair<std::string, double>{"WIDTH_OSC1", 0.5},
                                             {"AMOUNT_FM2_OSC1", 0.0},
                                             {"COARSE_TUNE_FILTER", 0.5}}) {
        DragUp(journey, knob, 24, 1, "");
        journey.Input("mousemove_relative 0 0");
        if (std::abs(journey.Value(knob) - defaultValue) < 1e-4)
            DragUp(journey, knob, 24, 1, "");
        ASSERT_GT(std::abs(journey.Value(knob) - defaultValue), 1e-4) << knob << " did not move";
        PointAt(journey, knob);
        journey.Input("click --repeat 2 --delay 70 1");
        EXPECT_TRUE(journey.WaitForValue(knob, defaultValue)) << knob << " stays at " << journey.Value(knob);
    }
    journey.Snapshot("defaults");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// Without the optional MIDI output library the panel opens, after the tour prompt, on a warning that
// names the file and the folder it goes into; Ok closes it and the panel takes clicks again.
TEST(HandJourney, TheMissingLibraryNoticeNamesTheFileAndWhereItGoes)
{
    Journey journey("missing-library");
    const std::filesystem::path shared = journey.Copy().home / ".local" / "share" / "Ondrel" / "Shared";
    std::filesystem::remove(shared / "libportmux.so");
    ASSERT_TRUE(journey.Start());
    const ComponentView notice = journey.WaitFor("MessagePopup", [](const ComponentView& view) { return view.reached; });
    ASSERT_TRUE(notice.reached) << "no notice about the missing library";
    const ComponentView::Part* title = notice.ChildNamed("MessagePopup Title");
    const ComponentView::Part* message = notice.ChildNamed("MessagePopup Message");
    ASSERT_TRUE(title != nullptr && message != nullptr);
    EXPECT_EQ(title->text, "Warning") << "the plug-in works on without the library";
    EXPECT_NE(message->text.find("Some files are missing"), std::string::npos) << message->text;
    EXPECT_NE(message->text.find("\"libportmux.so\""), std::string::npos) << "the file is not named: " << message->text;
    EXPECT_NE(message->text.find("copy it into " + shared.string()), std::string::npos)
        << "no place to put it: " << message->text;
    journey.Snapshot("notice");
    const ComponentView::Part* ok = notice.ChildWithText("Ok");
    ASSERT_NE(ok, nullptr);
    journey.Click(notice.window, ok->area);
    EXPECT_FALSE(journey.WaitFor("MessagePopup", [](const ComponentView& view) { return !view.showing; }).showing);
    EXPECT_TRUE(journey.WaitFor("WIDTH_OSC1", [](const ComponentView& knob) { return knob.reached; }).reached);
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// A tour walked to its last step: the box offers one "Close" there (Next reads it), and that click ends
// the tour; the steps before show Close, Prev and Next.
TEST(HandJourney, AToursLastStepOffersOneClose)
{
    Journey journey("tour-end");
    ASSERT_TRUE(journey.Start());
    journey.Click("Tutorials Toggle");
    const ComponentView list =
        journey.WaitFor("Tuto_List", [](const ComponentView& shown) { return shown.ChildWithText("Cables") != nullptr; });
    ASSERT_NE(list.ChildWithText("Cables"), nullptr);
    journey.Click(list.window, list.ChildWithText("Cables")->area);
    const std::regex counter(R"((\d+)/(\d+))");
    std::smatch step;
    for (int clicks = 0; clicks < 40; ++clicks) {
        const ComponentView steps = journey.WaitFor(
            "tuto_TextBox_Steps", [&](const ComponentView& shown) { return shown.showing && std::regex_match(shown.text, counter); });
        std::string text = steps.text;
        ASSERT_TRUE(std::regex_match(text, step, counter)) << "step counter: \"" << text << "\"";
        if (step[1] == step[2])
            break;
        EXPECT_TRUE(journey.Component("tuto_TextBox_Close").showing) << "step " << text;
        EXPECT_NE(journey.Component("tuto_TextBox_Next").text, "Close") << "step " << text;
        journey.Click("tuto_TextBox_Next");
        journey.WaitFor("tuto_TextBox_Steps", [&](const ComponentView& shown) { return shown.text != text; });
    }
    ASSERT_EQ(step[1], step[2]) << "the tour never reached its last step";
    EXPECT_EQ(journey.WaitFor("tuto_TextBox_Next", [](const ComponentView& next) { return next.text == "Close"; }).text,
              "Close");
    EXPECT_FALSE(journey.WaitFor("tuto_TextBox_Close", [](const ComponentView& close) { return !close.showing; }).showing)
        << "the last step offers Close twice";
    journey.Snapshot("last-step");
    journey.Click("tuto_TextBox_Next");
    EXPECT_FALSE(journey.WaitFor("tuto_TextBox_Steps", [](const ComponentView& steps) { return !steps.showing; }).showing)
        << "the last step's Close left the tour open";
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// A press on the line between two white keys plays one of them: no seam of the keyboard is dead.
TEST(HandJourney, APressBetweenTwoWhiteKeysPlaysOne)
{
    Journey journey("key-seam");
    ASSERT_TRUE(journey.Start());
    // The keyboard's first notes: C (key 0), C sharp (1), D (2), D sharp (3), E (4), F (5).
    for (const auto& [left, right] : {std::pair<int, int>{0, 2}, std::pair<int, int>{4, 5}}) {
        const std::string leftKey = "Keyboard_Key" + std::to_string(left);
        const std::string rightKey = "Keyboard_Key" + std::to_string(right);
        const ComponentView a = journey.WaitFor(leftKey, [](const ComponentView& key) { return key.showing; });
        const ComponentView b = journey.Component(rightKey);
        ASSERT_TRUE(a.showing && b.showing) << leftKey << ", " << rightKey;
        // Low on the keys, under the black ones: each pixel column from the left key's right edge to
        // the right key's left edge.
        const int y = a.bounds.y + a.bounds.h - 6;
        for (int x = a.bounds.x + a.bounds.w - 1; x <= b.bounds.x; ++x) {
            journey.MoveTo(a.window, x, y);
            journey.Input("mousedown 1");
            // Either key, whichever the press plays: the right one is read beside the left one.
            const auto held = [&](const ComponentView& key) { return key.toggle == 1 || journey.Component(rightKey).toggle == 1; };
            const bool played = held(journey.WaitFor(leftKey, held));
            if (x == b.bounds.x)
                journey.Snapshot("seam-" + std::to_string(left));
            journey.Input("mouseup 1");
            EXPECT_TRUE(played) << "a press at x " << x << " between " << leftKey << " (ends at "
                                << a.bounds.x + a.bounds.w << ") and " << rightKey << " (starts at " << b.bounds.x
                                << ") plays nothing";
            journey.WaitFor(leftKey, [&](const ComponentView& key) {
                return key.toggle != 1 && journey.Component(rightKey).toggle != 1;
            });
        }
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// WCAG's relative luminance of an opaque colour, and the contrast of two colours.
double Luminance(juce::uint32 argb)
{
    const auto channel = [](juce::uint32 value) {
        const double c = static_cast<double>(value & 0xFFu) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(argb >> 16) + 0.7152 * channel(argb >> 8) + 0.0722 * channel(argb);
}

double Contrast(juce::uint32 a, juce::uint32 b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool Overlap(const Area& a, const Area& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The MIDI page and the tours panel open together side by side, neither over the other's controls; a
// knob learnt there is listed over its whole range in its own units; the page's Assign button shows a hover face that stands out from its face (at least 3:1) and its
// pressed colour while held.
TEST(HandJourney, TheMidiPageAndTheToursPanelShowSideBySideAndAssignShowsHoverAndPress)
{
    Journey journey("midi-and-tours");
    ASSERT_TRUE(journey.Start());
    journey.Click("MIDI Page Toggle");
    journey.Click("Tutorials Toggle");
    const ComponentView page = journey.WaitFor("MIDI Page Panel", [](const ComponentView& shown) { return shown.showing; });
    const ComponentView tours =
        journey.WaitFor("SidePanel Tabs Container", [](const ComponentView& shown) { return shown.showing; });
    ASSERT_TRUE(page.showing && tours.showing);
    EXPECT_FALSE(Overlap(page.bounds, tours.bounds))
        << "the MIDI page at " << page.bounds.x << "," << page.bounds.y << " " << page.bounds.w << "x" << page.bounds.h
        << " and the tours panel at " << tours.bounds.x << "," << tours.bounds.y << " " << tours.bounds.w << "x"
        << tours.bounds.h << " cover each other";
    for (const char* control : {"Midi Assign From List", "MIDI Learn", "Midi List"})
        EXPECT_TRUE(journey.WaitFor(control, [](const ComponentView& shown) { return shown.reached; }).reached)
            << control << " cannot be clicked with both open";
    journey.Snapshot("both");

    // A new assignment takes the whole travel, shown in the parameter's own units: the pulse width's
    // curve falls from 0.95 to 0.02.
    journey.Click("MIDI Learn");
    journey.Click("WIDTH_OSC1");
    ASSERT_TRUE(journey.Ask("cc 1 20 100"));
    // The text of the row's range cell ("_Min_Slider" or "_Max_Slider"), the child level with the row.
    const auto rangeCell = [](const ComponentView& list, const std::string& control, const std::string& limit) {
        const ComponentView::Part* row = list.RowHolding(control);
        if (row == nullptr)
            return std::string("(no row)");
        for (const ComponentView::Part& child : list.children)
            if (child.name.size() > limit.size() &&
                child.name.compare(child.name.size() - limit.size(), limit.size(), limit) == 0 &&
                child.area.CentreY() >= row->area.y && child.area.CentreY() < row->area.y + row->area.h)
                return child.text;
        return std::string("(no cell)");
    };
    // The row may show a moment before its cells are laid out beside it.
    const ComponentView learnt = journey.WaitFor("Midi List", [&](const ComponentView& list) {
        return rangeCell(list, "Osc 1 Pulse Width", "_Min_Slider")[0] != '(' &&
               rangeCell(list, "Osc 1 Pulse Width", "_Max_Slider")[0] != '(';
    });
    EXPECT_EQ(rangeCell(learnt, "Osc 1 Pulse Width", "_Min_Slider"), "0.950");
    EXPECT_EQ(rangeCell(learnt, "Osc 1 Pulse Width", "_Max_Slider"), "0.020");
    journey.Click("MIDI Learn");

    const std::string assign = "Midi Assign From List";
    const ComponentView button = journey.Component(assign);
    const juce::uint32 face = journey.Colour("KNOB_BODY");
    journey.MoveTo(button.window, button.bounds.CentreX(), button.bounds.CentreY());
    const juce::uint32 hover = journey.WaitForFace(assign, "BUTTON_HOVER", "assign-hover");
    EXPECT_GE(Contrast(hover, face), 3.0) << std::hex << hover << " over " << face;
    // Held, its face turns to the pressed colour (the menu it opens at the press may cover part of it).
    journey.Input("mousedown 1");
    const auto pressedShare = [&] {
        const juce::Image shot = journey.Snapshot("assign-pressed");
        const juce::uint32 pressed = journey.Colour("SWITCH_ON");
        int lit = 0;
        for (int y = button.bounds.y + 3; y < button.bounds.y + button.bounds.h - 3; ++y)
            for (int x = button.bounds.x + 3; x < button.bounds.x + button.bounds.w - 3; ++x)
                lit += (shot.getPixelAt(x, y).getARGB() | 0xFF000000u) == pressed ? 1 : 0;
        return static_cast<double>(lit) / ((button.bounds.w - 6) * (button.bounds.h - 6));
    };
    double share = pressedShare();
    for (const auto end = std::chrono::steady_clock::now() + kJourneyBound;
         share < 0.25 && std::chrono::steady_clock::now() < end;)
        share = pressedShare();
    EXPECT_GE(share, 0.25) << "Assign shows no pressed colour";
    journey.Input("mouseup 1");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

} // namespace HandJourneys
