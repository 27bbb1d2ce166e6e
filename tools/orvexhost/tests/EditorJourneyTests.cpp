// Journeys through the shipped panel as a user makes them: the test host opens the built bundle's
// editor on an X server of the journey's own and stays open while the journey drives it; xdotool
// gives the real pointer and key events (JUCE takes them through its own hit test); the host plays
// the MIDI the journey hands it into its audio blocks, reads parameters and the saved state back,
// and asks the plug-in where a named component lies and what it shows. Every place comes from the
// editor itself, never from fixed pixels. Each journey has a home folder of its own; pictures of
// its steps go to "journey-shots/JOURNEY/" in the working folder.
//
// Without xdotool or Xvfb the program exits 77 (skipped) and says why; an X server that does not start
// fails it.
#include "Journey.h"
#include "NavigationOrder.h"
#include "PlaylistSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include "BuildTreePath.h"

namespace {

using namespace std::chrono_literals;
using namespace PlaylistSteps;
namespace fs = std::filesystem;

std::string Hex(juce::uint32 colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", colour);
    return text;
}

// Hover and pressed colours of a button that declares them, seen in the pictures: the face shows
// the hover colour under the pointer and the active colour once it is on.
void ExpectHoverThenActive(Journey& journey, const std::string& button, const std::string& step)
{
    const ComponentView view = journey.WaitFor(button, [](const ComponentView& shown) { return shown.reached; });
    ASSERT_TRUE(view.reached) << button;
    journey.MoveTo(view.window, view.bounds.CentreX(), view.bounds.CentreY());
    EXPECT_EQ(Hex(journey.WaitForFace(button, "BUTTON_HOVER", step + "-hover")), Hex(journey.Colour("BUTTON_HOVER")))
        << button << " shows no hover colour";
    journey.Input("click 1");
    EXPECT_EQ(journey.WaitFor(button, [](const ComponentView& shown) { return shown.toggle == 1; }).toggle, 1) << button;
    EXPECT_EQ(Hex(journey.WaitForFace(button, "SWITCH_ON", step + "-on")), Hex(journey.Colour("SWITCH_ON")))
        << button << " shows no active colour";
}

// (a) The browser, a search typed into it and a click on a result: the preset box names the preset
// and the host reads the preset's values.
TEST(EditorJourney, ABrowserSearchAndAClickOnAResultLoadThePreset)
{
    Journey journey("browser");
    ASSERT_TRUE(journey.Start());
    // The opening preset sustains fully; the bell rings out without sustain.
    EXPECT_DOUBLE_EQ(journey.Value("SUSTAIN_ENVELOPPE1"), 1.0);
    journey.Click("Toolbar_Preset_Lib");
    const ComponentView all = journey.WaitFor("PRL Body", [](const ComponentView& list) { return list.reached && list.rowCount > 2; });
    ASSERT_GT(all.rowCount, 2);
    journey.TypeInto("searchbar", "Bell");
    const ComponentView found = journey.WaitFor("PRL Body", [&](const ComponentView& list) {
        return list.rowCount > 0 && list.rowCount < all.rowCount && list.RowHolding("Bell Ring") != nullptr;
    });
    ASSERT_NE(found.RowHolding("Bell Ring"), nullptr) << found.rowCount << " rows";
    EXPECT_LT(found.rowCount, all.rowCount) << "the search left every preset in the list";
    journey.Snapshot("search");
    journey.Click(found.window, found.RowHolding("Bell Ring")->area);
    EXPECT_EQ(journey.WaitFor("Toolbar_Preset_Preset", [](const ComponentView& box) { return box.text == "Bell Ring"; }).text,
              "Bell Ring");
    EXPECT_TRUE(journey.WaitForValue("SUSTAIN_ENVELOPPE1", 0.0)) << journey.Value("SUSTAIN_ENVELOPPE1");
    journey.Snapshot("loaded");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// The factory bank's preset types, each once, ordered as the quick browser lists its folders (by
// lower-case name), and the names of the presets of each, read from the bank's patch files.
std::map<std::string, std::vector<std::string>> FactoryTypes()
{
    std::map<std::string, std::vector<std::string>> types;
    for (const auto& entry : fs::directory_iterator(OrvexTest::BuildTreePath(ORVEX_FACTORY_PATCHES))) {
        std::ifstream patch(entry.path());
        std::string name;
        std::string type;
        for (std::string line; std::getline(patch, line) && !line.empty();) {
            if (line.rfind("name = ", 0) == 0)
                name = line.substr(7);
            else if (line.rfind("type = ", 0) == 0)
                type = line.substr(7);
        }
        if (!type.empty())
            types[type].push_back(name);
    }
    return types;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::vector<std::string> RowTexts(const ComponentView& view)
{
    std::vector<std::string> texts;
    for (const ComponentView::Part& row : view.rows)
        texts.push_back(row.text);
    return texts;
}

// The quick preset browser shows once its columns do.
// The share of an area's pixels in a picture that are the colour given.
double ShareOfColour(const juce::Image& picture, Area area, juce::Colour colour)
{
    int matching = 0;
    int counted = 0;
    for (int y = std::max(area.y, 0); y < std::min(area.y + area.h, picture.getHeight()); ++y)
        for (int x = std::max(area.x, 0); x < std::min(area.x + area.w, picture.getWidth()); ++x) {
            ++counted;
            matching += picture.getPixelAt(x, y).getARGB() == colour.getARGB() ? 1 : 0;
        }
    return counted > 0 ? static_cast<double>(matching) / counted : 0.0;
}

ComponentView OpenQuickBrowser(Journey& journey)
{
    journey.Click("Toolbar_Preset_Preset");
    return journey.WaitFor("Toolbar Preset Folders", [](const ComponentView& folders) {
        return folders.reached && !folders.rows.empty() && folders.rows.front().text == "All";
    });
}

// (a') The preset box opens the quick browser under it: All and the factory types as folders; the
// Keys folder lists the Keys presets, a click on one loads it (the host reads its values), the
// popup closes and the browser page lists that type. Once a search narrows the page's list, the
// quick browser adds that list as "Filter" and opens on the pick there; Escape and a click beside it
// close it.
TEST(EditorJourney, TheQuickBrowserOfThePresetBoxListsTheTypesAndAPickLoadsThePreset)
{
    const std::map<std::string, std::vector<std::string>> types = FactoryTypes();
    ASSERT_TRUE(types.count("Keys") == 1 && types.size() > 2)
        << "no factory types read from " << OrvexTest::BuildTreePath(ORVEX_FACTORY_PATCHES);
    std::vector<std::string> folders{"All"};
    for (const auto& [type, presets] : types)
        folders.push_back(type);
    std::sort(folders.begin() + 1, folders.end(), [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    const std::vector<std::string>& keys = types.at("Keys");
    ASSERT_NE(std::find(keys.begin(), keys.end(), "Bell Ring"), keys.end());

    Journey journey("quick-browser");
    ASSERT_TRUE(journey.Start());
    EXPECT_DOUBLE_EQ(journey.Value("SUSTAIN_ENVELOPPE1"), 1.0);
    const ComponentView box = journey.Component("Toolbar_Preset_Preset");
    const ComponentView shown = OpenQuickBrowser(journey);
    EXPECT_EQ(RowTexts(shown), folders);
    // Under the box, its left edge on the box's.
    const ComponentView popup = journey.Component("PresetToolbarPopup Container");
    EXPECT_NEAR(popup.bounds.x, box.bounds.x, 2);
    EXPECT_NEAR(popup.bounds.y, box.bounds.y + box.bounds.h, 2);
    // It opens on the current preset, among all presets.
    const ComponentView all = journey.WaitFor("Toolbar Preset List", [](const ComponentView& list) { return list.rowCount > 0; });
    EXPECT_EQ(all.rowCount,
              static_cast<int>(std::distance(fs::directory_iterator(OrvexTest::BuildTreePath(ORVEX_FACTORY_PATCHES)),
                                             fs::directory_iterator())));
    ASSERT_NE(all.RowHolding("Default"), nullptr);
    EXPECT_EQ(all.selectedRows, std::vector<int>{std::stoi(all.RowHolding("Default")->name)});
    journey.Snapshot("open");

    const ComponentView::Part* keysFolder = shown.RowHolding("Keys");
    ASSERT_NE(keysFolder, nullptr);
    journey.Click(shown.window, keysFolder->area);
    const ComponentView inKeys = journey.WaitFor("Toolbar Preset List", [&](const ComponentView& list) {
        return list.rowCount == static_cast<int>(keys.size()) && list.RowHolding("Bell Ring") != nullptr;
    });
    std::vector<std::string> listed = RowTexts(inKeys);
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> wanted = keys;
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(listed, wanted);
    journey.Snapshot("keys");
    ASSERT_NE(inKeys.RowHolding("Bell Ring"), nullptr);
    journey.Click(inKeys.window, inKeys.RowHolding("Bell Ring")->area);
    EXPECT_FALSE(journey.WaitFor("PresetToolbarPopup Container", [](const ComponentView& view) { return !view.showing; }).showing)
        << "a pick leaves the quick browser open";
    EXPECT_EQ(journey.WaitFor("Toolbar_Preset_Preset", [](const ComponentView& view) { return view.text == "Bell Ring"; }).text,
              "Bell Ring");
    EXPECT_TRUE(journey.WaitForValue("SUSTAIN_ENVELOPPE1", 0.0)) << journey.Value("SUSTAIN_ENVELOPPE1");
    EXPECT_FALSE(journey.Component("MessagePopup").showing) << journey.Component("MessagePopup").children.size();

    // The browser page lists the type the preset was picked from.
    journey.Click("Toolbar_Preset_Lib");
    const ComponentView page = journey.WaitFor("PRL Body", [&](const ComponentView& list) {
        return list.reached && list.rowCount == static_cast<int>(keys.size());
    });
    EXPECT_EQ(page.rowCount, static_cast<int>(keys.size()));
    EXPECT_NE(page.RowHolding("Bell Ring"), nullptr);
    journey.Snapshot("page");
    // A search narrows the page's list further: its result is what the quick browser's Filter shows.
    journey.TypeInto("searchbar", "Bell");
    EXPECT_EQ(journey.WaitFor("PRL Body", [](const ComponentView& list) { return list.rowCount == 1; }).rowCount, 1);
    journey.Click("Preset Browser Close");
    journey.WaitFor("PRL Body", [](const ComponentView& list) { return !list.showing; });

    // Reopened with "Filter" after All, on the pick there; Escape closes it.
    std::vector<std::string> filtering = folders;
    filtering.insert(filtering.begin() + 1, "Filter");
    EXPECT_EQ(RowTexts(OpenQuickBrowser(journey)), filtering);
    const ComponentView reopened =
        journey.WaitFor("Toolbar Preset List", [&](const ComponentView& list) { return list.rowCount == 1; });
    ASSERT_EQ(RowTexts(reopened), std::vector<std::string>{"Bell Ring"});
    EXPECT_EQ(reopened.selectedRows, std::vector<int>{0});
    EXPECT_EQ(journey.Component("Toolbar Preset Folders").selectedRows, std::vector<int>{1}) << "Filter";
    journey.Snapshot("filter");
    journey.Input("key Escape");
    EXPECT_FALSE(journey.WaitFor("PresetToolbarPopup Container", [](const ComponentView& view) { return !view.showing; }).showing)
        << "Escape leaves the quick browser open";
    // A click beside it closes it and only that: the switch clicked keeps its state.
    const ComponentView sync = journey.WaitFor("SYNCHRO_OSC1", [](const ComponentView& view) { return view.reached; });
    const double synced = journey.Value("SYNCHRO_OSC1");
    OpenQuickBrowser(journey);
    journey.Click(sync.window, sync.bounds);
    EXPECT_FALSE(journey.WaitFor("PresetToolbarPopup Container", [](const ComponentView& view) { return !view.showing; }).showing)
        << "a click beside it leaves the quick browser open";
    EXPECT_DOUBLE_EQ(journey.Value("SYNCHRO_OSC1"), synced) << "the click went through to the panel";
    EXPECT_TRUE(journey.WaitFor("Toolbar_Preset_Preset", [](const ComponentView& view) { return view.reached; }).reached);
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (a*) The search's suggestions open under the search field, over everything: a click beside them
// closes them (a click on the preset box opens the quick browser without them over it, and a click
// beside the quick browser where they were closes it and applies no suggestion), and a search delay
// that runs out after the page closed opens none over the panel, which then takes its clicks (a
// user who types and closes the page at once, or a busy machine that runs the delay late).
TEST(EditorJourney, TheSearchsSuggestionsCloseOnAClickBesideThemAndNeverOutliveTheirPage)
{
    Journey journey("search-suggestions");
    ASSERT_TRUE(journey.Start());
    journey.Click("Toolbar_Preset_Lib");
    const int all = journey.WaitFor("PRL Body", [](const ComponentView& list) { return list.reached && list.rowCount > 2; })
                        .rowCount;
    journey.TypeInto("searchbar", "Bell");
    const ComponentView shown =
        journey.WaitFor("SearchResultDialog", [](const ComponentView& dialog) { return dialog.reached; });
    ASSERT_TRUE(shown.reached) << "typing opens no suggestions";
    // What the typed text proposes, the Bells subtype, is on the screen where it lies, over the page's list:
    // the suggestion's face fills its place.
    const ComponentView proposed = journey.WaitFor(
        "Subtype Filter Result", [](const ComponentView& result) { return result.ChildWithText("Bells") != nullptr; });
    ASSERT_NE(proposed.ChildWithText("Bells"), nullptr) << "typing \"Bell\" proposes no Bells filter";
    const ComponentView pill = journey.Component(proposed.ChildWithText("Bells")->name);
    constexpr juce::uint32 kSuggestionFace = 0xff3b4048u; // the suggestions' item colour
    // Drawn some frames after it is shown.
    const juce::Image screen = journey.ScreenShotUntil("suggestions", [&](const juce::Image& shot) {
        return ShareOfColour(shot, pill.bounds, juce::Colour(kSuggestionFace)) > 0.5 ? std::string()
                                                                                  : "the Bells suggestion's face";
    });
    EXPECT_GT(ShareOfColour(screen, pill.bounds, juce::Colour(kSuggestionFace)), 0.5)
        << "the Bells suggestion is not drawn where it lies (" << pill.bounds.x << "," << pill.bounds.y << " "
        << pill.bounds.w << "x" << pill.bounds.h << ")";

    OpenQuickBrowser(journey);
    EXPECT_FALSE(journey.WaitFor("SearchResultDialog", [](const ComponentView& dialog) { return !dialog.showing; }).showing)
        << "the suggestions stay over the quick browser opened beside them";
    journey.Click(shown.window, shown.bounds);
    EXPECT_FALSE(journey.WaitFor("PresetToolbarPopup Container", [](const ComponentView& view) { return !view.showing; }).showing)
        << "a click beside the quick browser, where the suggestions were, leaves it open";
    EXPECT_TRUE(journey.Component("Active Filters").children.empty()) << "the click applied a suggestion";

    // Typed, and the page closed at once, before the search's delay runs out: the delay ends with the
    // page's (hidden) list narrowed to the typed text's presets.
    const ComponentView close = journey.WaitFor("Preset Browser Close", [](const ComponentView& view) { return view.reached; });
    journey.Click("searchbar");
    ASSERT_TRUE(journey.WaitFor("searchbar", [](const ComponentView& view) { return view.focused; }).focused);
    journey.Input("key ctrl+a BackSpace");
    EXPECT_EQ(journey.WaitFor("PRL Body", [&](const ComponentView& list) { return list.rowCount == all; }).rowCount, all)
        << "the emptied search still filters";
    // The pointer waits on Close while the keys go to the field (xdotool's type takes the rest of its line).
    journey.MoveTo(close.window, close.bounds.CentreX(), close.bounds.CentreY());
    journey.Input("type --delay 40 Bell");
    journey.Input("click 1");
    EXPECT_FALSE(journey.WaitFor("Preset Browser Page", [](const ComponentView& page) { return !page.showing; }).showing);
    EXPECT_LT(journey.WaitFor("PRL Body", [&](const ComponentView& list) { return list.rowCount > 0 && list.rowCount < all; })
                  .rowCount,
              all)
        << "the search did not run";
    EXPECT_FALSE(journey.Component("SearchResultDialog").showing) << "the suggestions opened over the panel";
    const ComponentView sync = journey.WaitFor("SYNCHRO_OSC1", [](const ComponentView& view) { return view.reached; });
    const double synced = journey.Value("SYNCHRO_OSC1");
    journey.Click(sync.window, sync.bounds);
    EXPECT_TRUE(journey.WaitForValue("SYNCHRO_OSC1", 1.0 - synced)) << "the panel's switch took no click";
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (a'') The quick browser at each size of the size menu: under the preset box, its folders laid
// out at the panel's scale, inside the window; a click beside it closes it and opens nothing else.
TEST(EditorJourney, TheQuickBrowserOpensUnderThePresetBoxAtEachSize)
{
    Journey journey("quick-browser-sizes");
    ASSERT_TRUE(journey.Start());
    int fullRowHeight = 0;
    for (const auto& [size, scale] : {std::pair<std::string, double>{"100%", 1.0}, {"80%", 0.8}, {"60%", 0.6}}) {
        SCOPED_TRACE(size);
        if (size != "100%") {
            journey.Click("GUI Size");
            journey.ChooseFromMenu(size);
            const std::string wanted = std::to_string(static_cast<int>(1800 * scale)) + "x" +
                                       std::to_string(static_cast<int>(1250 * scale));
            EXPECT_EQ(journey.WaitForAnswer("size", [&](const std::string& shown) { return shown == wanted; }), wanted);
            journey.WaitFor("GUI Size", [&](const ComponentView& box) { return box.text == size; });
        }
        const ComponentView box = journey.Component("Toolbar_Preset_Preset");
        const ComponentView folders = OpenQuickBrowser(journey);
        ASSERT_GE(folders.rows.size(), 2u);
        const ComponentView popup = journey.Component("PresetToolbarPopup Container");
        EXPECT_NEAR(popup.bounds.x, box.bounds.x, 2);
        EXPECT_NEAR(popup.bounds.y, box.bounds.y + box.bounds.h, 2);
        EXPECT_NEAR(popup.bounds.w, 520 * scale, 2);
        EXPECT_LE(popup.bounds.y + popup.bounds.h, static_cast<int>(1250 * scale));
        const int rowHeight = folders.rows[1].area.y - folders.rows[0].area.y;
        if (size == "100%")
            fullRowHeight = rowHeight;
        EXPECT_NEAR(rowHeight, fullRowHeight * scale, 1.5);
        journey.Snapshot(size.substr(0, size.size() - 1));
        // Closed by a click beside it, on the size box: the overlay takes the click, no menu opens.
        const ComponentView sizeBox = journey.Component("GUI Size");
        journey.Click(sizeBox.window, sizeBox.bounds);
        EXPECT_FALSE(journey.WaitFor("PresetToolbarPopup Container", [](const ComponentView& view) { return !view.showing; }).showing);
        EXPECT_FALSE(journey.Component("menu").showing) << "the click beside the quick browser opened the size menu";
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (b) "Save Preset As...", a name typed, Save: the preset file has that name, the preset box shows
// it and the browser lists it.
TEST(EditorJourney, SavePresetAsWritesTheFileUnderItsNameAndTheBrowserListsIt)
{
    Journey journey("save-as");
    ASSERT_TRUE(journey.Start());
    journey.Click("Toolbar_Settings_Button");
    journey.ChooseFromMenu("Save Preset As...");
    const ComponentView popup = journey.WaitFor("PresetSavePopup", [](const ComponentView& shown) { return shown.reached; });
    const ComponentView::Part* save = popup.ChildWithText("Save");
    ASSERT_NE(save, nullptr) << "the save popup shows no Save button";
    journey.TypeInto("PresetSavePopup Save Preset Name Editor", "Journey Pad", Journey::Focus::kItsOwn);
    EXPECT_EQ(journey.WaitFor("PresetSavePopup Save Preset Name Editor",
                              [](const ComponentView& box) { return box.text == "Journey Pad"; }).text,
              "Journey Pad");
    journey.Snapshot("named");
    journey.Click(popup.window, save->area);
    EXPECT_EQ(journey.WaitFor("Toolbar_Preset_Preset", [](const ComponentView& box) { return box.text == "Journey Pad"; }).text,
              "Journey Pad");
    EXPECT_FALSE(journey.Component("PresetSavePopup").showing);
    // The user's preset file, named as typed.
    const auto saved = [&] {
        for (const auto& entry : fs::recursive_directory_iterator(journey.Copy().userData))
            if (entry.path().filename() == "Journey Pad" && entry.is_regular_file() && entry.file_size() > 0)
                return true;
        return false;
    };
    EXPECT_TRUE(saved()) << "no preset file \"Journey Pad\" under the user's data folder";
    journey.Click("Toolbar_Preset_Lib");
    journey.TypeInto("searchbar", "Journey");
    const ComponentView list =
        journey.WaitFor("PRL Body", [](const ComponentView& shown) { return shown.RowHolding("Journey Pad") != nullptr; });
    EXPECT_NE(list.RowHolding("Journey Pad"), nullptr) << list.rowCount << " rows";
    journey.Snapshot("listed");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (c) The MIDI page, "Learn", a click on a knob and a controller from the host: the list shows the
// new assignment, and once learning is off, moving the controller moves the parameter. The page's
// buttons show their hover and active colours on the way. Both ways hosts deliver controllers: as
// JUCE's host does (the edit controller and the processor hear of them) and to the processor only
// (as Qtractor does). A learnt assignment is part of the state the host saves: the host hears that
// the state changed, on its own thread.
class MidiLearnJourney : public ::testing::TestWithParam<std::string> {};

TEST_P(MidiLearnJourney, MidiLearnOfAKnobFromTheMidiPageFollowsTheHostsController)
{
    // The list names a parameter as the panel and the host do (the parameter table's display name).
    const std::string listed = "Osc 1 Pulse Width";
    Journey journey("midi-learn-" + GetParam());
    ASSERT_TRUE(journey.Start({"--controllers", GetParam()}));
    ExpectHoverThenActive(journey, "MIDI Page Toggle", "page");
    const ComponentView before = journey.WaitFor("Midi List", [](const ComponentView& list) { return list.reached; });
    ASSERT_TRUE(before.reached) << "the MIDI page's list takes no click";
    ASSERT_EQ(before.RowHolding(listed), nullptr);
    ExpectHoverThenActive(journey, "MIDI Learn", "learn");
    const double width = journey.Value("WIDTH_OSC1");
    // "dirty D off O": the marks so far ("D off O"); none may come off the host's thread.
    const auto marks = [](const std::string& answer) { return answer.empty() ? -1 : std::stoi(answer); };
    const std::string unmarked = journey.Answer("dirty");
    journey.Click("WIDTH_OSC1");
    ASSERT_TRUE(journey.Ask("cc 1 20 100"));
    const ComponentView learnt =
        journey.WaitFor("Midi List", [&](const ComponentView& list) { return list.RowHolding(listed) != nullptr; });
    EXPECT_NE(learnt.RowHolding(listed), nullptr) << learnt.rowCount << " rows";
    EXPECT_EQ(learnt.rowCount, before.rowCount + 1);
    EXPECT_DOUBLE_EQ(journey.Value("WIDTH_OSC1"), width) << "learning moved the knob";
    const std::string marked =
        journey.WaitForAnswer("dirty", [&](const std::string& answer) { return marks(answer) > marks(unmarked); });
    EXPECT_GT(marks(marked), marks(unmarked)) << "the host did not hear that the state changed: " << marked;
    EXPECT_NE(marked.find(" off 0"), std::string::npos) << marked;
    journey.Snapshot("learnt");
    journey.Click("MIDI Learn");
    EXPECT_EQ(journey.WaitFor("MIDI Learn", [](const ComponentView& button) { return button.toggle == 0; }).toggle, 0);
    // A fader pushed all the way up takes the knob to its top and pulled all the way down to its
    // bottom, however it picks the knob up on the way (the pick-up mode of the preferences scales
    // the travel). At a hand's pace: each step once the knob has answered the one before (bounded).
    const auto sweep = [&](int from, int to) {
        for (int step = 0; step <= 10; ++step) {
            const std::string before = journey.Answer("get WIDTH_OSC1");
            ASSERT_TRUE(journey.Ask("cc 1 20 " + std::to_string(from + (to - from) * step / 10)));
            // A step the pick-up holds moves nothing: the pace alone waits for an answer, never the outcome.
            std::string answer;
            journey.PollAnswer("get WIDTH_OSC1", [&](const std::string& value) { return value != before; }, 1s, answer);
        }
    };
    sweep(10, 127);
    EXPECT_TRUE(journey.WaitForValue("WIDTH_OSC1", 1.0)) << journey.Value("WIDTH_OSC1");
    sweep(127, 0);
    EXPECT_TRUE(journey.WaitForValue("WIDTH_OSC1", 0.0)) << journey.Value("WIDTH_OSC1");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

INSTANTIATE_TEST_SUITE_P(Delivery, MidiLearnJourney, ::testing::Values("host", "processor"));

// (c1) A keyboard's wheels and pedal from the host: the panel's pitch wheel, mod wheel and hold pedal
// follow them to their tops and back (their parameters and what the panel draws), both ways hosts
// deliver controllers (the processor alone, as Qtractor does: the plug-in's message thread follows).
class PlayedControllersJourney : public ::testing::TestWithParam<std::string> {};

TEST_P(PlayedControllersJourney, ThePanelsWheelsAndPedalFollowTheHostsControllers)
{
    Journey journey("played-controllers-" + GetParam());
    ASSERT_TRUE(journey.Start({"--controllers", GetParam()}));
    struct Case {
        const char* control;
        int controller; // 129 pitch bend
        double rest;
    };
    for (const Case& c : {Case{"VST3_PitchBend", 129, 0.5}, Case{"VST3_CtrlModWheel", 1, 0.0},
                          Case{"VST3_CtrlSustainOnOff", 64, 0.0}}) {
        SCOPED_TRACE(c.control);
        const ComponentView view = journey.Component(c.control);
        ASSERT_TRUE(view.showing);
        EXPECT_DOUBLE_EQ(journey.Value(c.control), c.rest);
        const juce::Image rest = journey.Snapshot(std::string(c.control) + "-rest");
        ASSERT_TRUE(journey.Ask("cc 1 " + std::to_string(c.controller) + " 127"));
        EXPECT_TRUE(journey.WaitForValue(c.control, 1.0)) << journey.Value(c.control);
        // The panel draws the move from its own timer: pictures until it shows (bounded).
        const int moved = view.bounds.w * view.bounds.h / 10;
        juce::Image top = journey.Snapshot(std::string(c.control) + "-top");
        for (int look = 0; look < 100 && DifferingPixels(rest, top, view.bounds) <= moved; ++look)
            top = journey.Snapshot(std::string(c.control) + "-top");
        EXPECT_GT(DifferingPixels(rest, top, view.bounds), moved) << "the panel draws it where it was";
        ASSERT_TRUE(journey.Ask("cc 1 " + std::to_string(c.controller) + " 0"));
        EXPECT_TRUE(journey.WaitForValue(c.control, 0.0)) << journey.Value(c.control);
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

INSTANTIATE_TEST_SUITE_P(Delivery, PlayedControllersJourney, ::testing::Values("host", "processor"));

// (c2) A configuration chosen from the MIDI page's menu replaces every assignment: the host hears
// that the state it saves changed, on its own thread (the configuration chosen for the hardware at
// start-up is none of its business).
TEST(EditorJourney, AConfigurationChosenFromTheMidiPageMarksTheHostsStateChanged)
{
    Journey journey("midi-config-choice");
    ASSERT_TRUE(journey.Start());
    ExpectHoverThenActive(journey, "MIDI Page Toggle", "page");
    const auto marks = [](const std::string& answer) { return answer.empty() ? -1 : std::stoi(answer); };
    const std::string unmarked = journey.Answer("dirty");
    ASSERT_NE(journey.Component("Toolbar_MidiConfig_ConfigName").text, "Empty");
    journey.Click("Toolbar_MidiConfig_MidiMenu");
    journey.ChooseFromMenu("Empty");
    EXPECT_EQ(journey.WaitFor("Toolbar_MidiConfig_ConfigName", [](const ComponentView& name) { return name.text == "Empty"; }).text,
              "Empty");
    const std::string marked =
        journey.WaitForAnswer("dirty", [&](const std::string& answer) { return marks(answer) > marks(unmarked); });
    EXPECT_GT(marks(marked), marks(unmarked)) << "the host did not hear that the state changed: " << marked;
    EXPECT_NE(marked.find(" off 0"), std::string::npos) << marked;
    journey.Snapshot("chosen");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (d) The size menu to 60 % and back to 100 %: the host's window follows and the panel is laid
// out again at each size.
TEST(EditorJourney, TheSizeMenuShrinksThePanelTo60PercentAndBack)
{
    Journey journey("size");
    ASSERT_TRUE(journey.Start());
    const ComponentView full = journey.Component("GUI Size");
    const auto choose = [&](const std::string& size) {
        journey.Click("GUI Size");
        journey.ChooseFromMenu(size);
    };
    choose("60%");
    EXPECT_EQ(journey.WaitForAnswer("size", [](const std::string& size) { return size == "1080x750"; }), "1080x750");
    const ComponentView small =
        journey.WaitFor("GUI Size", [&](const ComponentView& box) { return box.text == "60%" && box.bounds.w < full.bounds.w; });
    EXPECT_EQ(small.text, "60%");
    EXPECT_NEAR(small.bounds.x, full.bounds.x * 0.6, 2.0);
    EXPECT_EQ(journey.Snapshot("60").getWidth(), 1080);
    choose("100%");
    EXPECT_EQ(journey.WaitForAnswer("size", [](const std::string& size) { return size == "1800x1250"; }), "1800x1250");
    EXPECT_EQ(journey.WaitFor("GUI Size", [](const ComponentView& box) { return box.text == "100%"; }).bounds.x, full.bounds.x);
    EXPECT_EQ(journey.Snapshot("100").getWidth(), 1800);
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (e) A cable dragged from an output jack to an input jack: the patch the host would save routes
// that output into that input, and the preset box marks the preset as changed. The patch is in the
// state the host saves and no parameter the host lists shows it: the host hears that its project
// changed (JUCE's hosting: setDirty), on its own thread, when the cable goes in and when it comes out.
TEST(EditorJourney, ACableDraggedFromAnOutputToAnInputPatchesTheEngine)
{
    Journey journey("cable");
    ASSERT_TRUE(journey.Start());
    // "dirty D off O": the marks so far ("D off O"); none may come off the host's thread.
    const auto marks = [](const std::string& answer) { return answer.empty() ? -1 : std::stoi(answer); };
    const std::string unpatched = journey.Answer("state IN_AUDIO3_FILTER");
    ASSERT_FALSE(unpatched.empty());
    const std::string unmarked = journey.Answer("dirty");
    EXPECT_EQ(unmarked, "0 off 0") << "the host heard of a change before any";
    const ComponentView from = journey.WaitFor("Patch Out 3", [](const ComponentView& jack) { return jack.reached; });
    const ComponentView to = journey.WaitFor("Patch In 18", [](const ComponentView& jack) { return jack.reached; });
    ASSERT_TRUE(from.reached && to.reached);
    // Pressed on one jack, pulled across the panel, released over the other, at a hand's pace: a few
    // moves a tenth of a second apart, a short rest over the jack, the release.
    const auto drag = [&](const ComponentView& start, const ComponentView& end) {
        std::string input = "mousemove --window " + start.window + " " + std::to_string(start.bounds.CentreX()) + " " +
                            std::to_string(start.bounds.CentreY()) + " mousedown 1";
        for (int step = 1; step <= 4; ++step)
            input += " sleep 0.1 mousemove --window " + start.window + " " +
                     std::to_string(start.bounds.CentreX() + (end.bounds.CentreX() - start.bounds.CentreX()) * step / 4) +
                     " " +
                     std::to_string(start.bounds.CentreY() + (end.bounds.CentreY() - start.bounds.CentreY()) * step / 4);
        journey.Input(input + " sleep 0.2 mouseup 1");
    };
    // From the oscillator's sine output to the filter's third audio input.
    drag(from, to);
    const std::string patched =
        journey.WaitForAnswer("state IN_AUDIO3_FILTER", [&](const std::string& value) { return value != unpatched; });
    EXPECT_NE(patched, unpatched) << "the engine's patch did not change";
    EXPECT_EQ(patched, "0.03125") << "the input is not fed by the oscillator's sine";
    EXPECT_EQ(journey.WaitFor("Toolbar_Preset_Preset", [](const ComponentView& box) { return box.text == "Default*"; }).text,
              "Default*");
    const std::string marked =
        journey.WaitForAnswer("dirty", [&](const std::string& answer) { return marks(answer) > marks(unmarked); });
    EXPECT_GT(marks(marked), marks(unmarked)) << "the host did not hear that the patch changed: " << marked;
    EXPECT_NE(marked.find(" off 0"), std::string::npos) << marked;
    journey.Snapshot("patched");

    // Pulled out of the input and dropped back on the output: the cable is gone. The host saved the
    // state since the last mark (each "state" above asks it for it): the removal is news again.
    ASSERT_EQ(journey.Answer("state IN_AUDIO3_FILTER"), patched);
    const std::string saved = journey.Answer("dirty");
    drag(to, from);
    EXPECT_EQ(journey.WaitForAnswer("state IN_AUDIO3_FILTER", [&](const std::string& value) { return value == unpatched; }),
              unpatched)
        << "the cable stayed in";
    const std::string unplugged =
        journey.WaitForAnswer("dirty", [&](const std::string& answer) { return marks(answer) > marks(saved); });
    EXPECT_GT(marks(unplugged), marks(saved)) << "the host did not hear that the cable came out: " << unplugged;
    EXPECT_NE(unplugged.find(" off 0"), std::string::npos) << unplugged;
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (f) A tour started from the tours list, then "Next": its step counter reads its second step.
TEST(EditorJourney, ATourStartedFromTheToursListStepsToItsSecondStep)
{
    Journey journey("tour");
    ASSERT_TRUE(journey.Start());
    ExpectHoverThenActive(journey, "Tutorials Toggle", "tours");
    const ComponentView list =
        journey.WaitFor("Tuto_List", [](const ComponentView& shown) { return shown.ChildWithText("Cables") != nullptr; });
    ASSERT_NE(list.ChildWithText("Cables"), nullptr) << "the tours list offers no \"Cables\" tour";
    journey.Click(list.window, list.ChildWithText("Cables")->area);
    const std::regex counter(R"(1/(\d+))");
    const ComponentView first = journey.WaitFor(
        "tuto_TextBox_Steps", [&](const ComponentView& steps) { return steps.showing && std::regex_match(steps.text, counter); });
    std::smatch total;
    ASSERT_TRUE(std::regex_match(first.text, total, counter)) << "step counter: \"" << first.text << "\"";
    ASSERT_GE(std::stoi(total[1]), 2);
    EXPECT_EQ(journey.Component("Tutorial_Title").text, "Cables");
    journey.Snapshot("step1");
    journey.Click("tuto_TextBox_Next");
    const std::string second = "2/" + total[1].str();
    EXPECT_EQ(journey.WaitFor("tuto_TextBox_Steps", [&](const ComponentView& steps) { return steps.text == second; }).text,
              second);
    journey.Snapshot("step2");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (l) Two playlists made through the browser (new playlists, a new song, presets added from the
// list's menu), the first on stage from the playlists page: the down and up arrows step through the
// presets across the songs from the opening on, a click on a preset loads it (and its comment shows),
// the menu switches to the other playlist (whose first preset loads), and CLOSE goes back to the
// panel. Pictures at 100, 80 and 60 %.
TEST(EditorJourney, ThePlaylistsStageViewLoadsByClickArrowsAndItsPlaylistMenu)
{
    Journey journey("stage");
    ASSERT_TRUE(journey.Start());
    journey.Click("Toolbar_Preset_Lib");
    const int allRows =
        journey.WaitFor("PRL Body", [](const ComponentView& list) { return list.reached && list.rowCount > 2; }).rowCount;
    ASSERT_GT(allRows, 2);
    OpenPlaylistsPage(journey);
    // "Playlist 1" with its first song, "Song 1": Bell Ring.
    journey.Click("New Playlist Button");
    AcceptOfferedName(journey);
    AddToPlaylist(journey, "Bell Ring", "Playlist 1", allRows);
    // "Song 2": Slow Strings, then Round Sub.
    OpenPlaylist(journey, "Playlist 1");
    journey.Click("New Song Button");
    AcceptOfferedName(journey);
    journey.Click("All Sounds Button");
    AddToPlaylist(journey, "Slow Strings", "Playlist 1", allRows);
    AddToPlaylist(journey, "Round Sub", "Playlist 1", allRows);
    // "Playlist 2": Deep Kick.
    OpenPlaylistsPage(journey);
    journey.Click("New Playlist Button");
    AcceptOfferedName(journey);
    AddToPlaylist(journey, "Deep Kick", "Playlist 2", allRows);
    OpenPlaylist(journey, "Playlist 1");
    journey.Snapshot("playlist");

    journey.Click("Stage View Button");
    EXPECT_TRUE(journey.WaitFor("Playlist Stage Page", [](const ComponentView& page) { return page.showing; }).showing);
    EXPECT_FALSE(journey.WaitFor("Preset Browser Page", [](const ComponentView& page) { return !page.showing; }).showing)
        << "the browser stays open under the stage view";
    const ComponentView songs = journey.WaitFor("Live Playlist Panel", [](const ComponentView& column) {
        return column.ChildWithText("Song 1") != nullptr && column.ChildWithText("Song 2") != nullptr;
    });
    EXPECT_NE(songs.ChildWithText("Song 1"), nullptr) << "the song column lacks \"Song 1\"";
    EXPECT_NE(songs.ChildWithText("Song 2"), nullptr) << "the song column lacks \"Song 2\"";
    const ComponentView presets = journey.WaitFor("Live Playlist Component", [](const ComponentView& column) {
        return column.ChildWithText("Bell Ring") != nullptr;
    });
    ASSERT_NE(presets.ChildWithText("Bell Ring"), nullptr) << "the preset column does not show the first song";

    const auto loaded = [&](const std::string& name) {
        return journey.WaitFor("Stage Preset Name", [&](const ComponentView& box) { return box.text == name; }).text;
    };
    // The arrows work as soon as the stage view opens: Down loads the first preset.
    journey.Input("key Down");
    EXPECT_EQ(loaded("Bell Ring"), "Bell Ring");
    EXPECT_TRUE(journey.WaitForValue("SUSTAIN_ENVELOPPE1", 0.0)) << journey.Value("SUSTAIN_ENVELOPPE1");
    EXPECT_EQ(journey.WaitFor("Bell Ring", [](const ComponentView& row) { return row.toggle == 1; }).toggle, 1)
        << "the loaded preset's row is not lit";
    // Down again passes over the second song's header to its first preset; the preset column follows.
    journey.Input("key Down");
    EXPECT_EQ(loaded("Slow Strings"), "Slow Strings");
    EXPECT_TRUE(journey.WaitForValue("SUSTAIN_ENVELOPPE1", 1.0)) << journey.Value("SUSTAIN_ENVELOPPE1");
    const double strings = journey.Value("RELEASE_ENVELOPPE1");
    const ComponentView second = journey.WaitFor("Live Playlist Component", [](const ComponentView& column) {
        return column.ChildWithText("Round Sub") != nullptr;
    });
    ASSERT_NE(second.ChildWithText("Round Sub"), nullptr) << "the preset column does not follow into the second song";

    // A click on a preset row loads that preset; the host reads its values.
    journey.Click(second.window, second.ChildWithText("Round Sub")->area);
    EXPECT_EQ(loaded("Round Sub"), "Round Sub");
    const std::string sub = journey.WaitForAnswer("get RELEASE_ENVELOPPE1", [&](const std::string& value) {
        return !value.empty() && std::stod(value) < strings;
    });
    EXPECT_LT(std::stod(sub), strings) << "Round Sub's short release did not arrive";
    // The comment is the loaded preset's, not the one before (the load finishes after the click).
    const std::string comment = "an octave down under a closed low-pass";
    const ComponentView comments = journey.WaitFor("Stage Preset Comments", [&](const ComponentView& box) {
        return box.text.find(comment) != std::string::npos;
    });
    EXPECT_NE(comments.text.find(comment), std::string::npos) << "the stage view shows \"" << comments.text << "\"";
    journey.Snapshot("clicked");
    // The arrows still step after the click: Up goes back.
    journey.Input("key Up");
    EXPECT_EQ(loaded("Slow Strings"), "Slow Strings");
    EXPECT_TRUE(journey.WaitForValue("RELEASE_ENVELOPPE1", strings)) << journey.Value("RELEASE_ENVELOPPE1");
    journey.Snapshot("stepped");

    // The menu switches playlists and loads the first preset of the chosen one.
    journey.Click("Stage Choose Playlist Menu Button");
    journey.ChooseFromMenu("Playlist 2");
    EXPECT_EQ(loaded("Deep Kick"), "Deep Kick");
    EXPECT_TRUE(journey.WaitForValue("SUSTAIN_ENVELOPPE1", 0.0)) << journey.Value("SUSTAIN_ENVELOPPE1");
    const ComponentView other = journey.WaitFor("Live Playlist Panel", [](const ComponentView& column) {
        return column.ChildWithText("Song 1") != nullptr && column.ChildWithText("Song 2") == nullptr;
    });
    EXPECT_EQ(other.ChildWithText("Song 2"), nullptr) << "the song column still shows the first playlist";

    // The stage view at each size of the size menu.
    journey.Snapshot("switched");
    for (const std::string size : {"80%", "60%", "100%"}) {
        journey.Click("GUI Size");
        journey.ChooseFromMenu(size);
        EXPECT_EQ(journey.WaitFor("GUI Size", [&](const ComponentView& box) { return box.text == size; }).text, size);
        EXPECT_TRUE(journey.WaitFor("Playlist Stage Page", [](const ComponentView& page) { return page.showing; }).showing)
            << "the stage view closed at " << size;
        // The preset rows span their column at every size.
        const ComponentView column = journey.WaitFor("Live Playlist Component", [](const ComponentView& shown) {
            const ComponentView::Part* row = shown.ChildWithText("Deep Kick");
            return row != nullptr && row->area.w >= shown.bounds.w - 1;
        });
        ASSERT_NE(column.ChildWithText("Deep Kick"), nullptr) << size;
        EXPECT_GE(column.ChildWithText("Deep Kick")->area.w, column.bounds.w - 1) << "a narrower preset row at " << size;
        journey.Snapshot(size.substr(0, size.size() - 1));
    }

    // CLOSE gives the panel back.
    journey.Click("Playlist Stage Close");
    EXPECT_FALSE(journey.WaitFor("Playlist Stage Page", [](const ComponentView& page) { return !page.showing; }).showing);
    EXPECT_TRUE(journey.WaitFor("WIDTH_OSC1", [](const ComponentView& knob) { return knob.reached; }).reached)
        << "the panel takes no click after the stage view closed";
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// The component that has the keyboard focus once a key was given: its name, once it is not before.
std::string FocusAfter(Journey& journey, const std::string& keys, const std::string& before)
{
    journey.Input("key --delay 20 " + keys);
    const ComponentView focused = journey.WaitFor(
        ":focused", [&](const ComponentView& view) { return view.found && view.name != before; });
    return focused.found ? focused.name : std::string();
}

// Pixels of the focus outline's colour in the component's area of the picture and a few pixels around.
int OutlinePixels(const juce::Image& image, Area area)
{
    constexpr juce::uint32 kOutline = 0xff39d0ff;
    int count = 0;
    for (int y = area.y - 2; y < area.y + area.h + 2; ++y)
        for (int x = area.x - 2; x < area.x + area.w + 2; ++x)
            if (x >= 0 && y >= 0 && x < image.getWidth() && y < image.getHeight()) {
                const juce::Colour pixel = image.getPixelAt(x, y);
                const juce::Colour wanted(kOutline);
                if (std::abs(pixel.getRed() - wanted.getRed()) < 40 && std::abs(pixel.getGreen() - wanted.getGreen()) < 40 &&
                    std::abs(pixel.getBlue() - wanted.getBlue()) < 40)
                    ++count;
            }
    return count;
}

// (g) The keyboard alone: from the first control, Tab visits every control that shows in the order
// the GUI declares (the header, then each module's controls, the sequencer, the keyboard) and wraps
// to the first; Shift+Tab goes back. Each control says what it is to a screen reader.
TEST(EditorJourney, TabVisitsEveryControlOfThePanelInTheDeclaredOrderAndWraps)
{
    Journey journey("tab");
    ASSERT_TRUE(journey.Start());
    const NavigationOrder order(journey.Copy().resources);
    std::vector<std::string> expected;
    for (const std::string& title : order.Titles())
        if (const ComponentView view = journey.Component(title); view.showing && view.enabled)
            expected.push_back(title);
    // Every module of the panel: the table's 19 modules and the header give more than 300 controls.
    ASSERT_GT(expected.size(), 300u) << order.Titles().size() << " declared";
    const ComponentView window = journey.Component("Toolbar_Preset_Preset");
    journey.MoveTo(window.window, 4, 4);
    std::vector<std::string> visited{FocusAfter(journey, "Tab", {})};
    ASSERT_EQ(visited.front(), expected.front()) << "the first Tab focuses no first control";
    for (std::size_t step = 1; step < expected.size(); ++step) {
        visited.push_back(FocusAfter(journey, "Tab", visited.back()));
        ASSERT_EQ(visited.back(), expected[step]) << "Tab number " << step + 1 << " after " << expected[step - 1];
    }
    EXPECT_EQ(FocusAfter(journey, "Tab", visited.back()), expected.front()) << "Tab does not wrap";
    EXPECT_EQ(FocusAfter(journey, "shift+Tab", expected.front()), expected.back()) << "Shift+Tab does not wrap";
    EXPECT_EQ(FocusAfter(journey, "shift+Tab", expected.back()), expected[expected.size() - 2]);
    // What a screen reader reads of a knob: its module and name, what it is, its keys.
    const ComponentView knob = journey.Component("WIDTH_OSC1");
    EXPECT_EQ(knob.accessible, "Oscillator 1 Width\tOsc 1 Pulse Width, knob\tShortcut: Alt+1 . Up or Right raises it,"
                               " Down or Left lowers it.");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (h) A module's shortcut focuses its first knob; the arrow keys move the focused knob's parameter and
// step a selector through its items, Return flips a switch, Up and Down patch an input jack (read back
// through the host). The focus outline shows at each GUI size.
TEST(EditorJourney, ArrowKeysMoveTheFocusedKnobAndTheFocusOutlineShowsAtEverySize)
{
    Journey journey("arrows");
    ASSERT_TRUE(journey.Start());
    const ComponentView window = journey.Component("WIDTH_OSC1");
    journey.MoveTo(window.window, 4, 4);
    ASSERT_EQ(FocusAfter(journey, "alt+1", {}), "WIDTH_OSC1");
    const double width = journey.Value("WIDTH_OSC1");
    journey.Input("key Up");
    EXPECT_TRUE(journey.WaitForValue("WIDTH_OSC1", width + 0.01)) << journey.Value("WIDTH_OSC1");
    journey.Input("key Left Left");
    EXPECT_TRUE(journey.WaitForValue("WIDTH_OSC1", width - 0.01)) << journey.Value("WIDTH_OSC1");
    // The range selector, eight controls on: one item a press.
    std::string focused = "WIDTH_OSC1";
    for (int step = 0; step < 8; ++step)
        focused = FocusAfter(journey, "Tab", focused);
    ASSERT_EQ(focused, "RANGE_OSC1");
    const double range = journey.Value("RANGE_OSC1");
    const std::string down = range < 0.5 ? "Right" : "Left";
    journey.Input("key " + down);
    const std::string moved = journey.WaitForAnswer("get RANGE_OSC1", [&](const std::string& value) {
        return !value.empty() && std::abs(std::stod(value) - range) > 0.2;
    });
    EXPECT_GT(std::abs(std::stod(moved) - range), 0.2) << "the selector kept its item";
    // Return flips the switch after it.
    ASSERT_EQ(FocusAfter(journey, "Tab", "RANGE_OSC1"), "SYNCHRO_OSC1");
    const double sync = journey.Value("SYNCHRO_OSC1");
    journey.Input("key Return");
    EXPECT_TRUE(journey.WaitForValue("SYNCHRO_OSC1", 1.0 - sync)) << journey.Value("SYNCHRO_OSC1");
    // Up on the oscillator's first input jack patches the next output into it; Down takes it back.
    focused = FocusAfter(journey, "Tab", FocusAfter(journey, "Tab", "SYNCHRO_OSC1"));
    ASSERT_EQ(focused, "Patch In 1");
    const std::string unpatched = journey.Answer("state IN_FM1_OSC1");
    journey.Input("key Up");
    const std::string patched =
        journey.WaitForAnswer("state IN_FM1_OSC1", [&](const std::string& value) { return value != unpatched; });
    EXPECT_NE(patched, unpatched) << "Up patched nothing";
    journey.Snapshot("patched");
    journey.Input("key Down");
    EXPECT_EQ(journey.WaitForAnswer("state IN_FM1_OSC1", [&](const std::string& value) { return value == unpatched; }),
              unpatched);
    // The outline round the focused knob, at 100, 80 and 60 %.
    for (const std::string size : {"100%", "80%", "60%"}) {
        if (size != "100%") {
            journey.Click("GUI Size");
            journey.ChooseFromMenu(size);
            const ComponentView box = journey.WaitFor("GUI Size", [&](const ComponentView& shown) { return shown.text == size; });
            // A click gives the keyboard focus without the outline, which guides a keyboard user only.
            EXPECT_LT(OutlinePixels(journey.Snapshot("clicked-" + size.substr(0, size.size() - 1)), box.bounds),
                      box.bounds.w)
                << "the size box clicked with the mouse shows the focus outline at " << size;
            // A click on the panel (a label, which takes no keys) leaves them where the closed menu gave them back.
            journey.Click("WIDTH_OSC1 Label");
        }
        journey.Input("key alt+1");
        EXPECT_EQ(journey.WaitFor(":focused", [](const ComponentView& view) { return view.name == "WIDTH_OSC1"; }).name,
                  "WIDTH_OSC1");
        const ComponentView knob = journey.WaitFor("WIDTH_OSC1", [](const ComponentView& view) { return view.focused; });
        const std::string step = size.substr(0, size.size() - 1);
        int pixels = 0;
        const auto end = std::chrono::steady_clock::now() + kJourneyBound;
        do {
            pixels = OutlinePixels(journey.Snapshot("outline-" + step), knob.bounds);
        } while (pixels < knob.bounds.w && std::chrono::steady_clock::now() < end);
        EXPECT_GE(pixels, knob.bounds.w) << "no focus outline round the knob at " << size;
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (i) The browser page opened from the keyboard: Tab goes on from the toolbar into the page, walks its
// controls and keeps to them while it is open (the patch bay lies under it); Escape closes it and Tab
// is back on the panel.
TEST(EditorJourney, TheBrowserPageOpenedFromTheKeyboardKeepsTabAmongItsControlsUntilItCloses)
{
    Journey journey("browser-keys");
    ASSERT_TRUE(journey.Start());
    const NavigationOrder order(journey.Copy().resources);
    const ComponentView window = journey.Component("Toolbar_Preset_Lib");
    journey.MoveTo(window.window, 4, 4);
    ASSERT_EQ(FocusAfter(journey, "alt+b", {}), "Toolbar_Preset_Lib");
    journey.Input("key Return");
    ASSERT_TRUE(journey.WaitFor("Preset Browser Page", [](const ComponentView& page) { return page.showing; }).showing)
        << "Return on Browse opened no browser";
    std::vector<std::string> page;
    // The ones that take the focus: showing and enabled (the information of a factory preset is not
    // editable).
    for (const std::string& title : order.Titles("Preset Browser Page Layer"))
        if (const ComponentView view = journey.Component(title); view.showing && view.enabled)
            page.push_back(title);
    ASSERT_GT(page.size(), 10u);
    // The page takes the focus from the toolbar as it opens: Tab goes along the header, then into the page.
    std::string focused = journey.Component(":focused").name;
    std::string path;
    for (int step = 0; step < 16 && focused != page.front(); ++step) {
        focused = FocusAfter(journey, "Tab", focused);
        path += " > " + focused;
    }
    ASSERT_EQ(focused, page.front()) << path;
    for (std::size_t step = 1; step < page.size(); ++step) {
        focused = FocusAfter(journey, "Tab", focused);
        ASSERT_EQ(focused, page[step]) << "Tab after " << page[step - 1];
    }
    journey.Snapshot("last");
    EXPECT_EQ(FocusAfter(journey, "Tab", focused), page.front()) << "Tab left the open page";
    EXPECT_EQ(FocusAfter(journey, "shift+Tab", page.front()), page.back()) << "Shift+Tab left the open page";
    journey.Input("key Escape");
    EXPECT_FALSE(journey.WaitFor("Preset Browser Page", [](const ComponentView& shown) { return !shown.showing; }).showing);
    focused = FocusAfter(journey, "Tab", page.back());
    EXPECT_TRUE(std::find(page.begin(), page.end(), focused) == page.end()) << focused;
    EXPECT_TRUE(journey.Component(focused).showing) << focused;
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (j) The MIDI page opened from its toggle with Return: Tab goes on from the toggle through the rest of
// the header into the page's controls, then on to the modules (learning takes the panel's controls).
TEST(EditorJourney, TheMidiPageOpenedFromTheKeyboardJoinsTabAfterTheHeader)
{
    Journey journey("midi-keys");
    ASSERT_TRUE(journey.Start());
    const NavigationOrder order(journey.Copy().resources);
    const ComponentView window = journey.Component("MIDI Page Toggle");
    journey.MoveTo(window.window, 4, 4);
    ASSERT_EQ(FocusAfter(journey, "alt+m", {}), "MIDI Page Toggle");
    journey.Input("key Return");
    ASSERT_TRUE(journey.WaitFor("MIDI Learn", [](const ComponentView& button) { return button.showing; }).showing)
        << "Return on the MIDI toggle opened no page";
    std::vector<std::string> expected;
    for (const std::string& title : order.Titles())
        if (const ComponentView view = journey.Component(title); view.showing && view.enabled)
            expected.push_back(title);
    const auto toggle = std::find(expected.begin(), expected.end(), "MIDI Page Toggle");
    ASSERT_NE(toggle, expected.end());
    const auto learn = std::find(toggle, expected.end(), "MIDI Learn");
    ASSERT_NE(learn, expected.end()) << "the open page's controls are not in the navigation";
    const auto firstKnob = std::find(learn, expected.end(), "WIDTH_OSC1");
    ASSERT_NE(firstKnob, expected.end());
    std::string focused = "MIDI Page Toggle";
    for (auto next = toggle + 1; next <= firstKnob; ++next) {
        focused = FocusAfter(journey, "Tab", focused);
        ASSERT_EQ(focused, *next);
    }
    journey.Snapshot("page");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (k) The save popup keeps Tab among its own controls while it shows, from its name box (where it puts
// the focus) round to it again, and Shift+Tab goes back the same way.
TEST(EditorJourney, TheSavePopupKeepsTabAmongItsControlsWhileItShows)
{
    Journey journey("save-keys");
    ASSERT_TRUE(journey.Start());
    const NavigationOrder order(journey.Copy().resources);
    journey.Click("Toolbar_Settings_Button");
    journey.ChooseFromMenu("Save Preset As...");
    ASSERT_TRUE(journey.WaitFor("PresetSavePopup", [](const ComponentView& shown) { return shown.reached; }).reached);
    std::vector<std::string> popup;
    for (const std::string& title : order.Titles("Preset Save Popup Layer"))
        if (const ComponentView view = journey.Component(title); view.showing && view.enabled)
            popup.push_back(title);
    ASSERT_GT(popup.size(), 8u);
    // The popup hands its name box the focus (typing goes to its editor inside).
    ASSERT_TRUE(journey.WaitFor(popup.front(), [](const ComponentView& box) { return box.focused; }).focused);
    // A text box hands the focus on to the editor inside it: a control has the focus when it or a
    // child has.
    const auto tabTo = [&](const std::string& keys, const std::string& control) {
        journey.Input("key " + keys);
        return journey.WaitFor(control, [](const ComponentView& view) { return view.focused; }).focused;
    };
    for (std::size_t step = 1; step <= popup.size(); ++step)
        ASSERT_TRUE(tabTo("Tab", popup[step % popup.size()]))
            << "Tab number " << step << " is on " << journey.Component(":focused").name << ", not on "
            << popup[step % popup.size()];
    EXPECT_TRUE(tabTo("shift+Tab", popup.back())) << "Shift+Tab left the popup for " << journey.Component(":focused").name;
    journey.Snapshot("wrapped");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// Whether the program is on the PATH.
bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((fs::path(folder) / program).c_str(), X_OK) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    constexpr int kSkipped = 77;
    for (const char* tool : {"xdotool", "Xvfb"})
        if (!OnPath(tool)) {
            std::printf("SKIP: %s is not installed (scripts/install-deps.sh installs it)\n", tool);
            return kSkipped;
        }
    // Installed but not starting (a busy machine's start past its bound, every number taken) is a failure:
    // the journeys would not run, and a skip would hide it.
    {
        const VirtualDisplay display;
        if (!display.Started()) {
            std::printf("FAIL: Xvfb is installed but no X server started: %s\n", display.Error().c_str());
            return 1;
        }
    }
    return RUN_ALL_TESTS();
}
