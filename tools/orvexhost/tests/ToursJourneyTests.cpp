// Journeys of the tours (the driven editor of EditorJourneyTests.cpp, which holds the program's main):
// however a user leaves a tour (Escape, its box's Close, Menu > Tutorials and Close), at its first,
// second or last step, the first-run tour included, the tour ends whole: no overlay, nothing of it
// keeps the keys, and the panel answers a click, the wheel and its shortcuts at once. What a step
// draws undimmed takes the clicks, what it draws dimmed takes none; a page left open beside the tours
// panel closes as a step shows. On a 1366 x 768 screen (60 %) the tour's text is 9 pixels high or more
// and stays inside its box.
#include "Journey.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <optional>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

// A namespace of its own: this file may share a unity batch with the other journeys.
namespace TourJourneys {

using namespace std::chrono_literals;

constexpr const char* kSmallScreen = "1366x768x24";
constexpr const char* kKnob = "WIDTH_OSC2";

// The box's step counter ("2/6") as numbers; {0, 0} when it shows none.
struct Step {
    int index = 0;
    int total = 0;
};

Step ReadStep(const ComponentView& counter)
{
    static const std::regex kCounter(R"((\d+)/(\d+))");
    std::smatch match;
    if (!counter.showing || !std::regex_match(counter.text, match, kCounter))
        return {};
    return {std::stoi(match[1]), std::stoi(match[2])};
}

Step ShownStep(Journey& journey)
{
    return ReadStep(journey.Component("tuto_TextBox_Steps"));
}

bool WaitShown(Journey& journey, const std::string& name)
{
    return journey.WaitFor(name, [](const ComponentView& view) { return view.showing; }).showing;
}

bool WaitHidden(Journey& journey, const std::string& name)
{
    return !journey.WaitFor(name, [](const ComponentView& view) { return !view.showing; }).showing;
}

// The tour started from the tours list (its toggle opens the list when it is closed): its first step.
Step StartTour(Journey& journey, const std::string& tour)
{
    if (!journey.Component("Tuto_List").reached)
        journey.Click("Tutorials Toggle");
    const ComponentView list = journey.WaitFor("Tuto_List", [&](const ComponentView& shown) {
        return shown.reached && shown.ChildWithText(tour) != nullptr;
    });
    const ComponentView::Part* row = list.ChildWithText(tour);
    EXPECT_NE(row, nullptr) << "the tours list offers no " << tour;
    if (row == nullptr)
        return {};
    journey.Click(list.window, row->area);
    // An edited preset (the knob turned after the last tour) is asked about first: Ok goes on.
    const auto started = [](const ComponentView& counter) { return ReadStep(counter).index == 1; };
    const auto asked = [](const ComponentView& popup) { return popup.reached && popup.ChildWithText("Ok") != nullptr; };
    for (const auto end = std::chrono::steady_clock::now() + kJourneyBound;
         !started(journey.Component("tuto_TextBox_Steps")) && std::chrono::steady_clock::now() < end;)
        if (asked(journey.Component("MessagePopup")))
            ClickPopupButton(journey, "MessagePopup", "Ok");
    const ComponentView counter = journey.Component("tuto_TextBox_Steps");
    EXPECT_TRUE(started(counter)) << tour << " shows no first step: \"" << counter.text << "\"";
    return ReadStep(counter);
}

// Next until the box shows the step.
void StepTo(Journey& journey, int step)
{
    for (int clicks = 0; clicks < 12 && ShownStep(journey).index < step; ++clicks) {
        const int before = ShownStep(journey).index;
        journey.Click("tuto_TextBox_Next");
        journey.WaitFor("tuto_TextBox_Steps", [&](const ComponentView& counter) { return ReadStep(counter).index != before; });
    }
    ASSERT_EQ(ShownStep(journey).index, step) << "the tour does not reach its step " << step;
}

// The box's Close: its own button, on the last step Next (which reads Close there).
void ClickBoxClose(Journey& journey)
{
    if (journey.Component("tuto_TextBox_Close").showing) {
        journey.Click("tuto_TextBox_Close");
        return;
    }
    ASSERT_EQ(journey.Component("tuto_TextBox_Next").text, "Close") << "the box offers no Close";
    journey.Click("tuto_TextBox_Next");
}

// The mean brightness of the area (0 to 255).
double Brightness(const juce::Image& image, Area area)
{
    double sum = 0.0;
    int count = 0;
    for (int y = std::max(area.y, 0); y < std::min(area.y + area.h, image.getHeight()); ++y)
        for (int x = std::max(area.x, 0); x < std::min(area.x + area.w, image.getWidth()); ++x) {
            const juce::Colour pixel = image.getPixelAt(x, y);
            sum += (pixel.getRed() + pixel.getGreen() + pixel.getBlue()) / 3.0;
            ++count;
        }
    return count == 0 ? 0.0 : sum / count;
}

// The area is drawn dimmed in the picture, against the same area in a picture without the tour.
bool Dimmed(const juce::Image& plain, const juce::Image& now, Area area)
{
    return Brightness(now, area) < 0.8 * Brightness(plain, area);
}

// The area is drawn as a click there fares: dimmed where it takes none, bright where it is reached.
// The dimming follows the step at the overlay's next frame: pictures are taken until one shows it
// (bounded).
// The component once what is drawn of it and whether a click reaches it agree (bounded): a step that
// is still being shown may have one without the other for a moment. Unset when they never agree.
std::optional<ComponentView> DrawnAsItTakesClicks(Journey& journey, const juce::Image& plain, const std::string& name,
                                                  Area area, const std::string& step)
{
    for (const auto end = std::chrono::steady_clock::now() + kJourneyBound;;) {
        const ComponentView shown = journey.Component(name);
        if (Dimmed(plain, journey.ScreenShot(step), area) != shown.reached)
            return shown;
        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;
    }
}

// The value once it differs from before (bounded): the last one read.
double ValueAfter(Journey& journey, const std::string& parameter, double before)
{
    const std::string answer = journey.WaitForAnswer("get " + parameter, [&](const std::string& value) {
        return !value.empty() && std::abs(std::stod(value) - before) > 1e-6;
    });
    return answer.empty() ? std::nan("") : std::stod(answer);
}

// Nothing of the tour is left and the panel answers at once: the overlay and the box are gone and
// hold no keys; Browse opens the browser page (its Close shuts it); the knob turns with the wheel,
// up and down; Alt+B puts the keys on Browse.
void ExpectEndedWhole(Journey& journey, const std::string& label)
{
    EXPECT_TRUE(WaitHidden(journey, "Tutorial_Focus")) << label << ": the tour's overlay stays";
    EXPECT_FALSE(journey.Component("Tutorial_Main").showing) << label << ": the tour's box stays";
    const ComponentView focused = journey.Component(":focused");
    EXPECT_TRUE(!focused.found || (focused.showing && focused.name != "Tutorial_Focus"))
        << label << ": the keys are on " << focused.name;
    const ComponentView browse = journey.Component("Toolbar_Preset_Lib");
    ASSERT_TRUE(browse.reached) << label << ": a click on Browse lands elsewhere";
    journey.Click(browse.window, browse.bounds);
    ASSERT_TRUE(WaitShown(journey, "Preset Browser Page")) << label << ": Browse opens no browser";
    journey.Click("Preset Browser Close");
    ASSERT_TRUE(WaitHidden(journey, "Preset Browser Page")) << label;
    const ComponentView knob = journey.Component(kKnob);
    ASSERT_TRUE(knob.reached) << label << ": the knob cannot be reached";
    for (const char* notch : {"4", "5"}) {
        const double value = journey.Value(kKnob);
        journey.MoveTo(knob.window, knob.bounds.CentreX(), knob.bounds.CentreY());
        journey.Input(std::string("click ") + notch);
        EXPECT_NE(ValueAfter(journey, kKnob, value), value) << label << ": the wheel does not turn the knob";
    }
    journey.Input("key alt+b");
    EXPECT_TRUE(journey.WaitFor("Toolbar_Preset_Lib", [](const ComponentView& shown) { return shown.focused; }).focused)
        << label << ": Alt+B does not reach Browse";
}

enum class Way { kEscape, kBoxClose, kMenu };

const char* WayName(Way way)
{
    switch (way) {
    case Way::kEscape: return "Escape";
    case Way::kBoxClose: return "the box's Close";
    case Way::kMenu: return "Menu > Tutorials > Close";
    }
    return "";
}

// Every tour stopped at its first, second and last step by each way, in one session: after each stop
// the panel answers. Where the step dims the settings menu's button it takes no click there, and that
// way is not offered (what is drawn dimmed takes no click).
void StopEveryWay(const std::string& tour)
{
    Journey journey("tour-stops-" + tour);
    ASSERT_TRUE(journey.Start());
    const ComponentView menu = journey.WaitFor("Toolbar_Settings_Button", [](const ComponentView& shown) { return shown.reached; });
    ASSERT_FALSE(menu.bounds.IsEmpty()) << "no settings menu button";
    const juce::Image plain = journey.SettledScreenShot(tour + "-plain", menu.bounds);
    int total = 0;
    for (int pass = 0; pass < 3 && !::testing::Test::HasFailure(); ++pass) {
        for (Way way : {Way::kEscape, Way::kBoxClose, Way::kMenu}) {
            const Step first = StartTour(journey, tour);
            ASSERT_GE(first.total, 2) << tour;
            total = first.total;
            const int step = pass == 0 ? 1 : pass == 1 ? 2 : total;
            ASSERT_NO_FATAL_FAILURE(StepTo(journey, step));
            const std::string label = tour + " step " + std::to_string(step) + "/" + std::to_string(total) + ", " + WayName(way);
            switch (way) {
            case Way::kEscape:
                journey.Input("key Escape");
                break;
            case Way::kBoxClose:
                ASSERT_NO_FATAL_FAILURE(ClickBoxClose(journey));
                break;
            case Way::kMenu: {
                const std::optional<ComponentView> agreed = DrawnAsItTakesClicks(
                    journey, plain, "Toolbar_Settings_Button", menu.bounds, tour + "-step" + std::to_string(step));
                const bool reached = journey.Component("Toolbar_Settings_Button").reached;
                EXPECT_TRUE(agreed.has_value())
                    << label << ": Menu is drawn " << (reached ? "dimmed but takes clicks" : "bright but takes no click");
                const ComponentView shown = agreed.value_or(journey.Component("Toolbar_Settings_Button"));
                if (!shown.reached) {
                    ASSERT_NO_FATAL_FAILURE(ClickBoxClose(journey));
                    break;
                }
                journey.Click(shown.window, shown.bounds);
                journey.ChooseFromMenu("Tutorials");
                EXPECT_EQ(ShownStep(journey).index, step) << label << ": Menu > Tutorials left the tour";
                ASSERT_NO_FATAL_FAILURE(ClickBoxClose(journey));
                break;
            }
            }
            ExpectEndedWhole(journey, label);
            if (::testing::Test::HasFailure())
                break;
        }
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

TEST(TourEndJourney, TheModulesTourEndsWholeAtAnyStepEveryWay)
{
    StopEveryWay("Modules");
}

TEST(TourEndJourney, TheCablesTourEndsWholeAtAnyStepEveryWay)
{
    StopEveryWay("Cables");
}

TEST(TourEndJourney, TheBrowserTourEndsWholeAtAnyStepEveryWay)
{
    StopEveryWay("Browser");
}

// The first opening as a new user meets it: the welcome prompt's Yes opens the tours list, Modules
// starts, Next, then Escape: the tour ends whole.
TEST(TourEndJourney, TheFirstRunTourEndsWholeOnEscape)
{
    Journey journey("tour-first-run");
    ASSERT_TRUE(journey.Launch());
    ClickPopupButton(journey, "First Start MessagePopup", "Yes");
    ASSERT_TRUE(journey.WaitFor("Tuto_List", [](const ComponentView& shown) {
        return shown.reached && shown.ChildWithText("Modules") != nullptr;
    }).reached) << "Yes opens no tours list";
    ASSERT_EQ(StartTour(journey, "Modules").index, 1);
    ASSERT_NO_FATAL_FAILURE(StepTo(journey, 2));
    journey.ScreenShot("first-run-step2");
    journey.Input("key Escape");
    ExpectEndedWhole(journey, "first run, Modules step 2, Escape");
    journey.ScreenShot("first-run-ended");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// A tour's step shows alone: the MIDI page left open beside the tours panel closes as the tour starts.
// Opened during the step (its toggle's shortcut and Return), it is drawn dimmed with the panel and
// takes no click; Escape closes it alone (it opened last), the next Escape ends the tour. At 100 % and
// at 60 %.
TEST(TourEndJourney, ThePanelDrawnDuringATourTakesClicksAsItIsDrawn)
{
    for (const char* screen : {"1920x1280x24", kSmallScreen}) {
        const std::string size = screen == std::string(kSmallScreen) ? "60" : "100";
        Journey journey("tour-midi-page-" + size, screen);
        ASSERT_TRUE(journey.Start());
        journey.Click("MIDI Page Toggle");
        const ComponentView page = journey.WaitFor("MIDI Page Panel", [](const ComponentView& shown) { return shown.reached; });
        ASSERT_FALSE(page.bounds.IsEmpty()) << size << " %: no MIDI page";
        const juce::Image plain = journey.SettledScreenShot("midi-" + size + "-plain", page.bounds);
        journey.Click("Tutorials Toggle");
        ASSERT_EQ(StartTour(journey, "Cables").index, 1);
        EXPECT_TRUE(WaitHidden(journey, "MIDI Page Panel")) << size << " %: the MIDI page stays open under the tour";
        journey.ScreenShot("midi-" + size + "-tour");

        journey.Input("key alt+m");
        ASSERT_TRUE(journey.WaitFor("MIDI Page Toggle", [](const ComponentView& shown) { return shown.focused; }).focused);
        journey.Input("key Return");
        ASSERT_TRUE(WaitShown(journey, "MIDI Page Panel"));
        EXPECT_TRUE(DrawnAsItTakesClicks(journey, plain, "MIDI Page Panel", page.bounds, "midi-" + size + "-opened-in-tour"))
            << size << " %: the MIDI page is drawn "
            << (journey.Component("MIDI Page Panel").reached ? "dimmed but takes clicks" : "bright but takes no click");
        journey.Input("key Escape");
        EXPECT_TRUE(WaitHidden(journey, "MIDI Page Panel")) << size << " %: Escape left the MIDI page open";
        EXPECT_EQ(ShownStep(journey).index, 1) << size << " %: the first Escape ended the tour too";
        journey.Input("key Escape");
        ExpectEndedWhole(journey, size + " %, Cables step 1, the second Escape");
        EXPECT_TRUE(journey.Quit()) << journey.Log();
    }
}

// On a 1366 x 768 screen the panel opens at 60 %: every text block of every step of the Modules tour is
// drawn 9 pixels high or more, lies inside the tour's text box, below the block before it.
TEST(TourTextJourney, AtSixtyPercentTheTourTextIsNinePixelsHighInsideItsBox)
{
    Journey journey("tour-text-60", kSmallScreen);
    ASSERT_TRUE(journey.Start());
    EXPECT_EQ(journey.WaitForAnswer("size", [](const std::string& size) { return size == "1080x750"; }), "1080x750");
    const Step first = StartTour(journey, "Modules");
    ASSERT_GE(first.total, 2);
    for (int step = 1; step <= first.total; ++step) {
        ASSERT_NO_FATAL_FAILURE(StepTo(journey, step));
        const std::string label = "step " + std::to_string(step);
        const ComponentView box = journey.WaitFor("Tuto Text Viewport", [](const ComponentView& shown) { return shown.showing; });
        const ComponentView text = journey.WaitFor("Tutorial_TextDisplay", [](const ComponentView& shown) {
            return shown.showing && !shown.children.empty();
        });
        ASSERT_FALSE(text.children.empty()) << label << ": the step shows no text";
        int bottom = 0;
        for (const ComponentView::Part& block : text.children) {
            const ComponentView shown = journey.Component(block.name);
            EXPECT_GE(shown.fontHeight, 9.0) << label << ": \"" << block.text << "\"";
            EXPECT_GE(block.area.x, box.bounds.x) << label << ": \"" << block.text << "\" leaves its box";
            EXPECT_LE(block.area.x + block.area.w, box.bounds.x + box.bounds.w) << label << ": \"" << block.text << "\" leaves its box";
            EXPECT_GE(block.area.y, bottom) << label << ": \"" << block.text << "\" overlaps the block above";
            EXPECT_GE(block.area.h, static_cast<int>(shown.fontHeight)) << label << ": \"" << block.text << "\" is cut";
            bottom = block.area.y + block.area.h;
        }
        const ComponentView smallest = journey.Component(":smallest-text");
        EXPECT_GE(smallest.fontHeight, 9.0) << label << ": " << smallest.name << " \"" << smallest.text << "\"";
        journey.ScreenShot("text-60-step" + std::to_string(step));
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

} // namespace TourJourneys
