// Journeys of the panel's keyboard and sizes through real input (xdotool on an X server of the
// journey's own): Escape closes what is open, a modal popup keeps the keys while it shows, Space
// presses a switch, Tab passes over lamps, and the size menus offer the sizes that fit the screen,
// whose fitted size leaves the user's own in the preferences; at 60 % no text is drawn under 9 pixels
// and the tiles of the save popup and the information panel show in whole rows.
#include "Journey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* kSmallScreen = "1366x768x24";

// The name of the component that has the keyboard focus once it is the wanted one (bounded): the
// name last seen.
std::string WaitForFocus(Journey& journey, const std::string& wanted)
{
    return journey.WaitFor(":focused", [&](const ComponentView& view) { return view.found && view.name == wanted; })
        .name;
}

bool WaitHidden(Journey& journey, const std::string& name)
{
    return !journey.WaitFor(name, [](const ComponentView& view) { return !view.showing; }).showing;
}

bool WaitShown(Journey& journey, const std::string& name)
{
    return journey.WaitFor(name, [](const ComponentView& view) { return view.showing; }).showing;
}

std::vector<std::string> ChildTexts(const ComponentView& view)
{
    std::vector<std::string> texts;
    for (const ComponentView::Part& child : view.children)
        texts.push_back(child.text);
    return texts;
}

// The settings menu opened and the pointer rested on one of its entries: the sub-menu once it shows
// the item.
ComponentView OpenSettingsSubMenu(Journey& journey, const std::string& entry, const std::string& item)
{
    journey.Click("Toolbar_Settings_Button");
    const ComponentView menu = journey.WaitFor(
        "menu", [&](const ComponentView& view) { return view.showing && view.ChildWithText(entry) != nullptr; });
    const ComponentView::Part* at = menu.ChildWithText(entry);
    if (at == nullptr) {
        ADD_FAILURE() << "the settings menu has no \"" << entry << "\"";
        return menu;
    }
    journey.MoveTo(menu.window, at->area.CentreX(), at->area.CentreY());
    return journey.WaitFor("menu",
                           [&](const ComponentView& view) { return view.showing && view.ChildWithText(item) != nullptr; });
}

// Escape until no menu shows (a sub-menu and its menu close one a press): each press once the one
// before has taken its menu away (the menu shown is another one, or none).
void CloseMenus(Journey& journey)
{
    for (int press = 0; press < 3 && journey.Component("menu").showing; ++press) {
        const std::vector<std::string> before = ChildTexts(journey.Component("menu"));
        journey.Input("key Escape");
        journey.WaitFor("menu", [&](const ComponentView& view) { return !view.showing || ChildTexts(view) != before; });
    }
    EXPECT_FALSE(journey.Component("menu").showing);
}

// A message popup with two buttons has the keys: Alt+B (the browser button's shortcut) leaves the focus
// on its first button, and Tab and Shift+Tab go round its buttons.
void ExpectTheKeysKeptByTheButtons(Journey& journey, const std::string& popup)
{
    const std::string first = popup + " Buttons 1";
    const std::string second = popup + " Buttons 2";
    journey.Input("key alt+b");
    EXPECT_EQ(WaitForFocus(journey, first), first) << "the popup has not the keys, or a shortcut reached the panel behind";
    for (const auto& [keys, wanted] : {std::pair<std::string, std::string>{"Tab", second}, {"Tab", first},
                                       {"shift+Tab", second}}) {
        journey.Input("key " + keys);
        EXPECT_EQ(WaitForFocus(journey, wanted), wanted) << keys << " left the popup's buttons";
    }
}

// (2) The welcome prompt of the first opening keeps the keys while it shows: its first button has the
// focus, Tab and Shift+Tab go round its two buttons, a shortcut of the panel behind it (Alt+B, the
// browser button) reaches nothing, and Escape declines it ("No": no tour, no browser). The panel has
// the keys back afterwards.
TEST(PanelKeysJourney, TheWelcomePromptKeepsTheKeysAndEscapeDeclinesIt)
{
    Journey journey("welcome-keys");
    ASSERT_TRUE(journey.Launch());
    const ComponentView prompt =
        journey.WaitFor("First Start MessagePopup", [](const ComponentView& view) { return view.reached; });
    ASSERT_TRUE(prompt.reached) << "no welcome prompt";
    journey.MoveTo(prompt.window, 4, 4);
    ExpectTheKeysKeptByTheButtons(journey, "First Start MessagePopup");
    journey.Snapshot("prompt");
    journey.Input("key Escape");
    EXPECT_TRUE(WaitHidden(journey, "First Start MessagePopup")) << "Escape leaves the welcome prompt open";
    EXPECT_FALSE(journey.Component("Preset Browser Page").showing);
    EXPECT_FALSE(journey.Component("Tuto_List").showing) << "Escape took the tour";
    journey.Snapshot("declined");
    // The panel's shortcuts work again.
    journey.Input("key alt+b");
    EXPECT_EQ(WaitForFocus(journey, "Toolbar_Preset_Lib"), "Toolbar_Preset_Lib");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (2) The "Default Preset" confirmation opened from the settings menu takes the keys although the menu
// closed a moment before (a bare X server): Tab goes round its buttons from the first, Alt+B reaches
// nothing behind it, and Escape cancels it.
TEST(PanelKeysJourney, TheDefaultPresetConfirmationKeepsTabAndEscapeCancelsIt)
{
    Journey journey("opening-preset-keys");
    ASSERT_TRUE(journey.Start());
    journey.Click("Toolbar_Settings_Button");
    journey.ChooseFromMenu("Save as Opening Preset");
    ASSERT_EQ(journey.WaitFor("MessagePopup Title", [](const ComponentView& view) {
                      return view.showing && view.text == "Default Preset";
                  }).text,
              "Default Preset");
    ASSERT_TRUE(journey.WaitFor("MessagePopup", [](const ComponentView& view) { return view.reached; }).reached);
    EXPECT_EQ(journey.Component("MessagePopup Buttons 2").text, "Cancel");
    const ComponentView popup = journey.Component("MessagePopup");
    journey.MoveTo(popup.window, 4, 4);
    ExpectTheKeysKeptByTheButtons(journey, "MessagePopup");
    journey.Snapshot("confirmation");
    journey.Input("key Escape");
    EXPECT_TRUE(WaitHidden(journey, "MessagePopup")) << "Escape leaves the confirmation open";
    EXPECT_FALSE(journey.Component("Preset Browser Page").showing);
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (2) Escape closes the MIDI page and the tours panel, each opened by its toggle.
TEST(PanelKeysJourney, EscapeClosesTheMidiPageAndTheToursPanel)
{
    Journey journey("escape-pages");
    ASSERT_TRUE(journey.Start());
    for (const auto& [toggle, shown] :
         {std::pair<std::string, std::string>{"MIDI Page Toggle", "MIDI Learn"}, {"Tutorials Toggle", "Tuto_List"}}) {
        SCOPED_TRACE(toggle);
        journey.Click(toggle);
        ASSERT_TRUE(WaitShown(journey, shown)) << toggle << " opened nothing";
        journey.Snapshot(shown.substr(0, shown.find(' ')) + "-open");
        journey.Input("key Escape");
        EXPECT_TRUE(WaitHidden(journey, shown)) << "Escape leaves it open";
        EXPECT_EQ(journey.WaitFor(toggle, [](const ComponentView& view) { return view.toggle == 0; }).toggle, 0);
    }
    journey.Snapshot("closed");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (3) Menu > About shows the product's name and the build's version, and Escape closes it; there is no
// Help entry (the product has no address to open).
TEST(PanelKeysJourney, AboutShowsTheProductAndItsVersion)
{
    Journey journey("about");
    ASSERT_TRUE(journey.Start());
    journey.Click("Toolbar_Settings_Button");
    const ComponentView menu = journey.WaitFor(
        "menu", [](const ComponentView& view) { return view.showing && view.ChildWithText("About") != nullptr; });
    EXPECT_EQ(menu.ChildWithText("Help"), nullptr) << "a Help entry that opens nothing";
    journey.ChooseFromMenu("About");
    ASSERT_TRUE(WaitShown(journey, "AboutPanel")) << "About opened nothing";
    EXPECT_EQ(journey.Component("AboutPanel_Name").text, "Orvex V3");
    const std::string version = journey.Component("AboutPanel_Version").text;
    EXPECT_TRUE(std::regex_match(version, std::regex(R"(\d+\.\d+(\.\d+)*)"))) << "version \"" << version << "\"";
    journey.Snapshot("about");
    const ComponentView about = journey.Component("AboutPanel");
    journey.MoveTo(about.window, 4, 4);
    journey.Input("key Escape");
    EXPECT_TRUE(WaitHidden(journey, "AboutPanel"));
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (3) Menu > Resize Window steps the size: Zoom Out from the largest, Zoom In back.
TEST(PanelKeysJourney, ZoomOutAndInStepTheSize)
{
    Journey journey("zoom");
    ASSERT_TRUE(journey.Start());
    ASSERT_EQ(journey.Answer("size"), "1800x1250");
    for (const auto& [step, size] : {std::pair<std::string, std::string>{"Zoom Out", "1440x1000"}, {"Zoom In", "1800x1250"}}) {
        SCOPED_TRACE(step);
        OpenSettingsSubMenu(journey, "Resize Window", step);
        journey.ChooseFromMenu(step);
        CloseMenus(journey);
        EXPECT_EQ(journey.WaitForAnswer("size", [&](const std::string& shown) { return shown == size; }), size);
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (3) On a 1366 x 768 screen the editor opens at 60 %, and neither the size menu nor Menu > Resize
// Window offers a size that runs off the screen: a click on the size menu's 100 % leaves the panel
// at 60 %.
TEST(PanelKeysJourney, OnASmallScreenOnlyTheSizesThatFitAreOffered)
{
    Journey journey("small-screen", kSmallScreen);
    ASSERT_TRUE(journey.Start());
    EXPECT_EQ(journey.WaitForAnswer("size", [](const std::string& size) { return size == "1080x750"; }), "1080x750");
    const ComponentView sizes = OpenSettingsSubMenu(journey, "Resize Window", "Zoom In");
    const std::vector<std::string> offered = ChildTexts(sizes);
    EXPECT_NE(std::find(offered.begin(), offered.end(), "60%"), offered.end());
    for (const char* large : {"80%", "100%"})
        EXPECT_EQ(std::find(offered.begin(), offered.end(), large), offered.end()) << large << " is offered";
    journey.ScreenShot("small-screen-resize-window");
    CloseMenus(journey);

    journey.Click("GUI Size");
    const ComponentView menu = journey.WaitFor(
        "menu", [](const ComponentView& view) { return view.showing && view.ChildWithText("100%") != nullptr; });
    const ComponentView::Part* full = menu.ChildWithText("100%");
    ASSERT_NE(full, nullptr);
    journey.MoveTo(menu.window, full->area.CentreX(), full->area.CentreY());
    journey.ScreenShot("small-screen-size-menu");
    journey.Input("mousedown 1 sleep 0.15 mouseup 1");
    CloseMenus(journey);
    EXPECT_EQ(journey.Answer("size"), "1080x750") << "a size larger than the screen was taken";
    EXPECT_EQ(journey.Component("GUI Size").text, "60%");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (7) At 60 % (a small screen) no text of the panel, its header, the size box or the browser page's rows
// is drawn under 9 pixels high.
TEST(PanelKeysJourney, AtSixtyPercentNoTextIsDrawnUnderNinePixels)
{
    Journey journey("readable-text", kSmallScreen);
    ASSERT_TRUE(journey.Start());
    EXPECT_EQ(journey.WaitForAnswer("size", [](const std::string& size) { return size == "1080x750"; }), "1080x750");
    const ComponentView sizeBox = journey.Component("GUI Size");
    EXPECT_EQ(sizeBox.text, "60%");
    EXPECT_GE(sizeBox.fontHeight, 9.0);
    const auto smallest = [&](const std::string& step) {
        journey.Snapshot(step);
        const ComponentView view = journey.Component(":smallest-text");
        EXPECT_TRUE(view.found) << step;
        EXPECT_GE(view.fontHeight, 9.0) << step << ": " << view.name << " \"" << view.text << "\"";
    };
    smallest("readable-panel");
    journey.Click("Toolbar_Preset_Lib");
    ASSERT_GT(journey.WaitFor("PRL Body", [](const ComponentView& list) { return list.reached && list.rowCount > 2; }).rowCount, 2);
    EXPECT_GE(journey.Component("PRL Body").fontHeight, 9.0);
    smallest("readable-browser");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// The rows of tiles that a list of tiles shows whole, and how many tiles show only in part (lower than
// the tallest).
std::pair<int, int> WholeAndCutTiles(const ComponentView& list)
{
    int tallest = 0;
    for (const ComponentView::Part& tile : list.children)
        tallest = std::max(tallest, tile.area.h);
    std::set<int> rows;
    int cut = 0;
    for (const ComponentView::Part& tile : list.children) {
        if (tile.area.h < tallest)
            ++cut;
        else
            rows.insert(tile.area.y);
    }
    return {static_cast<int>(rows.size()), cut};
}

// Checks the lists of tiles once they show their names: at least three whole rows, no tile cut.
void ExpectWholeTileRows(Journey& journey, const std::vector<std::string>& lists)
{
    for (const std::string& name : lists) {
        const ComponentView list = journey.WaitFor(name, [](const ComponentView& view) { return view.children.size() >= 12; });
        const auto [rows, cut] = WholeAndCutTiles(list);
        EXPECT_GE(rows, 3) << name << ": " << list.children.size() << " tiles";
        EXPECT_EQ(cut, 0) << name << ": tiles cut by the view";
    }
}

// (7) The tiles of the styles and characteristics (more than two rows of names) show in whole rows in the
// save popup and in the browser's information panel.
TEST(PanelKeysJourney, TheTagTilesShowInWholeRows)
{
    Journey journey("tag-tiles");
    ASSERT_TRUE(journey.Start());
    journey.Click("Toolbar_Settings_Button");
    journey.ChooseFromMenu("Save Preset As...");
    ASSERT_TRUE(journey.WaitFor("PresetSavePopup", [](const ComponentView& shown) { return shown.reached; }).reached);
    ExpectWholeTileRows(journey, {"PresetSavePopup Save Viewer Characteristics Styles",
                                  "PresetSavePopup Save Viewer Characteristics Characteristics"});
    journey.ScreenShot("tag-tiles-save-popup");
    journey.Input("key Escape");
    ASSERT_FALSE(journey.WaitFor("PresetSavePopup", [](const ComponentView& shown) { return !shown.showing; }).showing);
    journey.Click("Toolbar_Preset_Lib");
    ExpectWholeTileRows(journey, {"Characteristics Set Styles", "Characteristics Set Characteristics"});
    journey.ScreenShot("tag-tiles-information-panel");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (194) A visit to a small screen leaves the user's size alone: the editor opens at 60 % there, and at
// the user's size again on a large screen; a size the user picks is kept.
TEST(PanelKeysJourney, TheSizeFittedToASmallScreenLeavesTheUsersSize)
{
    Journey journey("fitted-size", kSmallScreen);
    ASSERT_TRUE(journey.Start());
    EXPECT_EQ(journey.WaitForAnswer("size", [](const std::string& size) { return size == "1080x750"; }), "1080x750");
    ASSERT_TRUE(journey.Reopen("1920x1280x24"));
    EXPECT_EQ(journey.WaitForAnswer("size", [](const std::string& size) { return size == "1800x1250"; }), "1800x1250")
        << "the small screen's size was kept as the user's";
    journey.Click("GUI Size");
    journey.ChooseFromMenu("80%");
    EXPECT_EQ(journey.WaitForAnswer("size", [](const std::string& size) { return size == "1440x1000"; }), "1440x1000");
    ASSERT_TRUE(journey.Reopen(kSmallScreen));
    EXPECT_EQ(journey.WaitForAnswer("size", [](const std::string& size) { return size == "1080x750"; }), "1080x750");
    ASSERT_TRUE(journey.Reopen("1920x1280x24"));
    EXPECT_EQ(journey.WaitForAnswer("size", [](const std::string& size) { return size == "1440x1000"; }), "1440x1000")
        << "the size the user picked was lost";
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (5) Tab passes over the lamps (the sequencer's step lamps and its clock lamp only show the engine's
// state), and Space switches a focused switch as Return does.
TEST(PanelKeysJourney, TabPassesOverTheLampsAndSpaceSwitchesASwitch)
{
    Journey journey("space-lamps");
    ASSERT_TRUE(journey.Start());
    // Alt+J focuses the sequencer's first control, then Tab goes along its steps and bus switches.
    const ComponentView sequencer = journey.Component("SEQ_LED1");
    journey.MoveTo(sequencer.window, 4, 4);
    journey.Input("key alt+j");
    std::string focused = journey.WaitFor(":focused", [](const ComponentView& view) { return view.found; }).name;
    std::vector<std::string> visited{focused};
    for (int step = 0; step < 40; ++step) {
        journey.Input("key Tab");
        focused = journey.WaitFor(":focused", [&](const ComponentView& view) { return view.found && view.name != focused; })
                      .name;
        visited.push_back(focused);
    }
    EXPECT_EQ(visited.front(), "SET_PAS1_SEQUENCEUR");
    EXPECT_NE(std::find(visited.begin(), visited.end(), "SWITCH_PAS16_SEQUENCEUR"), visited.end());
    for (const std::string& name : visited)
        EXPECT_EQ(name.rfind("SEQ_LED", 0), std::string::npos) << name << " is a Tab stop";
    // Alt+1 focuses the first oscillator's first control; the switch is ten controls on (the arrows
    // journey's path).
    const ComponentView window = journey.Component("WIDTH_OSC1");
    journey.MoveTo(window.window, 4, 4);
    journey.Input("key alt+1");
    ASSERT_EQ(WaitForFocus(journey, "WIDTH_OSC1"), "WIDTH_OSC1");
    focused = "WIDTH_OSC1";
    for (int step = 0; step < 16 && focused != "SYNCHRO_OSC1"; ++step) {
        journey.Input("key Tab");
        focused = journey.WaitFor(":focused", [&](const ComponentView& view) { return view.found && view.name != focused; })
                      .name;
    }
    ASSERT_EQ(focused, "SYNCHRO_OSC1");
    const double sync = journey.Value("SYNCHRO_OSC1");
    journey.Input("key space");
    EXPECT_TRUE(journey.WaitForValue("SYNCHRO_OSC1", 1.0 - sync)) << journey.Value("SYNCHRO_OSC1");
    journey.Input("key space");
    EXPECT_TRUE(journey.WaitForValue("SYNCHRO_OSC1", sync)) << journey.Value("SYNCHRO_OSC1");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (5) With the MIDI page open over the sequencer's right end and the keyboard module, Tab passes over
// the controls it covers: every control Tab stops at can be clicked where it is.
TEST(PanelKeysJourney, TabPassesOverTheControlsUnderTheMidiPage)
{
    Journey journey("covered-keys");
    ASSERT_TRUE(journey.Start());
    journey.Click("MIDI Page Toggle");
    ASSERT_TRUE(WaitShown(journey, "MIDI Learn"));
    const ComponentView sequencer = journey.Component("SET_PAS1_SEQUENCEUR");
    journey.MoveTo(sequencer.window, 4, 4);
    journey.Input("key alt+j");
    std::string focused = journey.WaitFor(":focused", [](const ComponentView& view) { return view.found; }).name;
    std::vector<std::string> covered;
    // The sequencer's controls and jacks, then the keyboard module's under the page.
    for (int step = 0; step < 90; ++step) {
        if (!journey.Component(focused).reached)
            covered.push_back(focused);
        journey.Input("key Tab");
        focused = journey.WaitFor(":focused", [&](const ComponentView& view) { return view.found && view.name != focused; })
                      .name;
    }
    journey.Snapshot("midi-page");
    EXPECT_EQ(covered, std::vector<std::string>{}) << "Tab stopped at controls the MIDI page covers";
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (5) The save popup keeps what is typed as soon as it shows: its name box has the keys at once, and
// nothing selects the name again under the user's typing.
TEST(PanelKeysJourney, TheSavePopupKeepsTheKeysTypedAsItOpens)
{
    Journey journey("save-typed");
    ASSERT_TRUE(journey.Start());
    journey.Click("Toolbar_Settings_Button");
    journey.ChooseFromMenu("Save Preset As...");
    ASSERT_TRUE(WaitShown(journey, "PresetSavePopup"));
    journey.Input("type --delay 40 'Quick Pad'");
    EXPECT_EQ(journey.WaitFor("PresetSavePopup Save Preset Name Editor",
                              [](const ComponentView& box) { return box.text == "Quick Pad"; }).text,
              "Quick Pad");
    journey.Snapshot("typed");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

} // namespace
