// Journeys of the pages that share the panel's area (the driven editor of EditorJourneyTests.cpp, which
// holds the program's main): after size changes the browser page is drawn as a fresh editor draws it at
// that size, what is drawn on top takes the clicks, Escape closes the topmost thing only and leaves the
// keyboard focus on something that shows, and the small marks of the header and the quick browser
// tell what is in use.
#include "Journey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// A namespace of its own: this file may share a unity batch with the other journeys.
namespace PageJourneys {

using namespace std::chrono_literals;

// A screen on which 60 % is the largest size that fits: the editor opens at 60 %.
constexpr const char* kSixtyPercentScreen = "1280x800x24";

bool WaitShown(Journey& journey, const std::string& name)
{
    return journey.WaitFor(name, [](const ComponentView& view) { return view.showing; }).showing;
}

bool WaitHidden(Journey& journey, const std::string& name)
{
    return !journey.WaitFor(name, [](const ComponentView& view) { return !view.showing; }).showing;
}

void ChooseSize(Journey& journey, const std::string& size)
{
    journey.Click("GUI Size");
    journey.ChooseFromMenu(size);
    ASSERT_EQ(journey.WaitFor("GUI Size", [&](const ComponentView& box) { return box.text == size; }).text, size);
}

// The browser page's right half as it shows one preset: the information panel, then the Types panel
// over it (its tiles), each with its place in the window.
struct PageShots {
    juce::Image info;
    Area infoArea;
    juce::Image types;
    Area typesArea;
};

// Opens the page when it is closed, shows the preset in the information panel (a click on its row)
// and opens the Types panel for a second picture; the page is left as it was found, Types closed.
PageShots ShootPage(Journey& journey, const std::string& step)
{
    PageShots shots;
    if (!journey.Component("Preset Browser Page").showing)
        journey.Click("Toolbar_Preset_Lib");
    const ComponentView list =
        journey.WaitFor("PRL Body", [](const ComponentView& shown) { return shown.RowHolding("Rubber Pluck") != nullptr; });
    const ComponentView::Part* row = list.RowHolding("Rubber Pluck");
    if (row == nullptr) {
        ADD_FAILURE() << "the list shows no Rubber Pluck";
        return shots;
    }
    journey.Click(list.window, Area{row->area.x, row->area.y, row->area.w / 3, row->area.h});
    EXPECT_EQ(journey.WaitFor("Preset Name Editor", [](const ComponentView& box) { return box.text == "Rubber Pluck"; })
                  .text,
              "Rubber Pluck");
    // The pointer rests on the page's title, away from both pictures.
    const ComponentView title = journey.Component("Preset Browser Title");
    journey.MoveTo(title.window, title.bounds.CentreX(), title.bounds.CentreY());
    shots.infoArea = journey.Component("Preset Info Viewer").bounds;
    // Two pictures alike in a row: the page has settled.
    shots.info = journey.SettledSnapshot(step + "-info", shots.infoArea);
    journey.Click("Types Filter Button");
    EXPECT_TRUE(WaitShown(journey, "List Types Filter")) << step << ": the Types panel did not open";
    journey.MoveTo(title.window, title.bounds.CentreX(), title.bounds.CentreY());
    // Shown is not yet drawn: on a busy machine the window's frames come late, and two pictures of
    // the old frame agree. The button drawn on tells the frame after the click is on the screen.
    journey.WaitForFace("Types Filter Button", "SWITCH_ON", step + "-types-on");
    shots.typesArea = journey.Component("Types Filter Panel").bounds;
    shots.types = journey.SettledSnapshot(step + "-types", shots.typesArea);
    journey.Click("Types Filter Button");
    EXPECT_TRUE(WaitHidden(journey, "List Types Filter")) << step << ": the Types panel did not close";
    return shots;
}

// The two drawings of the same page region agree but for a few pixels of text placed one pixel apart.
void ExpectAlike(const PageShots& fresh, const PageShots& shown, const std::string& step)
{
    constexpr double kShare = 0.01;
    EXPECT_EQ(shown.infoArea.w, fresh.infoArea.w) << step;
    EXPECT_EQ(shown.infoArea.h, fresh.infoArea.h) << step;
    const int info = DifferingPixels(fresh.info, shown.info, fresh.infoArea);
    EXPECT_LE(info, static_cast<int>(kShare * fresh.infoArea.w * fresh.infoArea.h))
        << step << ": the information panel is drawn otherwise than in a fresh editor (" << info << " pixels)";
    EXPECT_EQ(shown.typesArea.w, fresh.typesArea.w) << step;
    const int types = DifferingPixels(fresh.types, shown.types, fresh.typesArea);
    EXPECT_LE(types, static_cast<int>(kShare * fresh.typesArea.w * fresh.typesArea.h))
        << step << ": the Types panel is drawn otherwise than in a fresh editor (" << types << " pixels)";
}

// (1) Size round trips, the page closed (never opened) and open, leave the page drawn as an editor that
// opened at that size draws it; repeated changes do not add up.
TEST(PageScaleJourney, TheBrowserPageAfterSizeRoundTripsIsDrawnAsAFreshEditorDrawsIt)
{
    PageShots fullFresh;
    {
        Journey fresh("scale-fresh-100");
        ASSERT_TRUE(fresh.Start());
        fullFresh = ShootPage(fresh, "fresh");
        EXPECT_TRUE(fresh.Quit()) << fresh.Log();
    }
    PageShots smallFresh;
    {
        Journey fresh("scale-fresh-60", kSixtyPercentScreen);
        ASSERT_TRUE(fresh.Start());
        ASSERT_EQ(fresh.Component("GUI Size").text, "60%");
        smallFresh = ShootPage(fresh, "fresh");
        EXPECT_TRUE(fresh.Quit()) << fresh.Log();
    }

    Journey journey("scale-trips");
    ASSERT_TRUE(journey.Start());
    // The page not yet opened.
    ASSERT_NO_FATAL_FAILURE(ChooseSize(journey, "60%"));
    ASSERT_NO_FATAL_FAILURE(ChooseSize(journey, "100%"));
    ExpectAlike(fullFresh, ShootPage(journey, "closed-trip"), "100 -> 60 -> 100 % before the page opened");
    // The page open while the size changes, twice.
    ASSERT_NO_FATAL_FAILURE(ChooseSize(journey, "60%"));
    ExpectAlike(smallFresh, ShootPage(journey, "open-60"), "60 % with the page open");
    ASSERT_NO_FATAL_FAILURE(ChooseSize(journey, "100%"));
    ExpectAlike(fullFresh, ShootPage(journey, "open-trip"), "100 -> 60 -> 100 % with the page open");
    ASSERT_NO_FATAL_FAILURE(ChooseSize(journey, "80%"));
    ASSERT_NO_FATAL_FAILURE(ChooseSize(journey, "100%"));
    ExpectAlike(fullFresh, ShootPage(journey, "second-trip"), "a second round trip");
    // Closed and opened again at 60 %.
    journey.Click("Preset Browser Close");
    ASSERT_TRUE(WaitHidden(journey, "Preset Browser Page"));
    ASSERT_NO_FATAL_FAILURE(ChooseSize(journey, "60%"));
    ExpectAlike(smallFresh, ShootPage(journey, "reopened-60"), "the page closed, 60 %, the page opened");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// The name of the lowest row whose right part lies inside the area, empty when none does.
std::string RowInside(const ComponentView& list, Area area)
{
    std::string name;
    for (const ComponentView::Part& row : list.rows) {
        const int x = row.area.x + row.area.w * 3 / 4;
        const int y = row.area.CentreY();
        if (x > area.x && x < area.x + area.w && y > area.y && y < area.y + area.h)
            name = row.text.substr(0, row.text.find(" | "));
    }
    return name;
}

// (2) The browser page and the MIDI page or the tours panel, which lie in the same area: opening one
// side closes the other, whichever comes first; a click where a control of the closed side was reaches
// the browser, and the keyboard strip under the page is drawn whole.
TEST(PageStackJourney, TheBrowserPageAndTheMidiPageOrTheToursPanelNeverShowTogether)
{
    Journey journey("stack");
    ASSERT_TRUE(journey.Start());
    const ComponentView keys = journey.Component("Keyboard");
    const juce::Image before = journey.Snapshot("before");

    // The MIDI page first, then the browser.
    journey.Click("MIDI Page Toggle");
    ASSERT_TRUE(WaitShown(journey, "MIDI Learn"));
    const ComponentView learn = journey.Component("MIDI Learn");
    const ComponentView panel = journey.Component("MIDI Page Panel");
    journey.Click("Toolbar_Preset_Lib");
    ASSERT_TRUE(WaitShown(journey, "Preset Browser Page"));
    EXPECT_TRUE(WaitHidden(journey, "MIDI Page Panel")) << "the MIDI page stays open under the browser";
    EXPECT_EQ(journey.Component("MIDI Page Toggle").toggle, 0) << "MIDI stays lit with its page closed";
    // The keyboard below the page shows whole, where the MIDI page's panel reached down (once its
    // repaint is drawn: the page's hiding comes before it on a busy machine).
    const Area strip{panel.bounds.x, keys.bounds.y, panel.bounds.w, panel.bounds.y + panel.bounds.h - keys.bounds.y};
    const int allowed = strip.w * strip.h / 100;
    const juce::Image covered = journey.SnapshotUntil("browser-over-midi", [&](const juce::Image& shot) {
        const int differing = DifferingPixels(before, shot, strip);
        return differing <= allowed ? std::string()
                                    : "the keyboard under the page drawn whole (" + std::to_string(differing) +
                                          " pixels differ)";
    });
    EXPECT_LE(DifferingPixels(before, covered, strip), allowed) << "the keyboard under the page is not drawn whole";
    // Where the hidden Learn button would be: no learning starts.
    journey.Click(learn.window, learn.bounds);
    EXPECT_EQ(journey.Component("MIDI Learn").toggle, 0) << "a click on the browser turned learning on";
    // A preset row where the MIDI page's panel would lie loads that preset.
    const std::string name = RowInside(journey.Component("PRL Body"), panel.bounds);
    ASSERT_FALSE(name.empty()) << "no row of the list lies where the MIDI page was";
    const ComponentView list = journey.Component("PRL Body");
    const ComponentView::Part* row = list.RowHolding(name);
    ASSERT_NE(row, nullptr);
    journey.MoveTo(list.window, row->area.x + row->area.w * 3 / 4, row->area.CentreY());
    journey.Input("click 1");
    EXPECT_EQ(journey.WaitFor("Toolbar_Preset_Preset", [&](const ComponentView& box) { return box.text == name; }).text,
              name)
        << "a click on a row where the MIDI page was did not load it";

    // The browser first, then the MIDI page: the page closes, the MIDI page shows and takes its clicks.
    journey.Click("MIDI Page Toggle");
    EXPECT_TRUE(WaitHidden(journey, "Preset Browser Page")) << "the browser stays open over the MIDI page";
    ASSERT_TRUE(journey.WaitFor("MIDI Learn", [](const ComponentView& shown) { return shown.reached; }).reached)
        << "the MIDI page cannot be clicked";
    journey.Snapshot("midi-after-browser");

    // The tours panel the same way, both orders.
    journey.Click("Tutorials Toggle");
    ASSERT_TRUE(WaitShown(journey, "Tuto_List"));
    journey.Click("Toolbar_Preset_Lib");
    ASSERT_TRUE(WaitShown(journey, "Preset Browser Page"));
    EXPECT_TRUE(WaitHidden(journey, "Tuto_List")) << "the tours panel stays open under the browser";
    EXPECT_TRUE(WaitHidden(journey, "MIDI Page Panel"));
    journey.Click("Tutorials Toggle");
    EXPECT_TRUE(WaitHidden(journey, "Preset Browser Page")) << "the browser stays open over the tours panel";
    EXPECT_TRUE(journey.WaitFor("Tuto_List", [](const ComponentView& shown) { return shown.reached; }).reached)
        << "the tours panel cannot be clicked";
    journey.Snapshot("tours-after-browser");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// The component with the keyboard focus shows (none at all is no fault).
void ExpectFocusShowing(Journey& journey, const std::string& step)
{
    const ComponentView focused = journey.Component(":focused");
    if (focused.found) {
        EXPECT_TRUE(focused.showing) << step << ": the keyboard focus is on the hidden " << focused.name;
    }
}

// (3) Escape closes the topmost thing only: a view of the page (a filter panel, the tags, the playlists)
// before its page, wherever the focus is on the page; after each Escape the view's toggle is off, the
// focus is on something that shows, and keys typed then reach nothing hidden.
TEST(PageEscapeJourney, EscapeClosesTheTopmostThingOnlyAndTheFocusStaysOnWhatShows)
{
    Journey journey("escape");
    ASSERT_TRUE(journey.Start());
    const std::vector<std::pair<std::string, std::string>> panels{
        {"Types Filter Button", "List Types Filter"},
        {"Characteristics Filter Button", "List Characteristics Styles Filter"},
        {"Packs Filter Button", "List Packs Filter"},
        {"Tags View Button", "Tags List"},
        {"Playlists View Button", "Playlists Menu"}};
    for (const auto& [button, list] : panels) {
        journey.Click("Toolbar_Preset_Lib");
        ASSERT_TRUE(WaitShown(journey, "Preset Browser Page"));
        if (!journey.Component(list).showing)
            journey.Click(button);
        ASSERT_TRUE(WaitShown(journey, list)) << button;
        journey.Input("key Escape");
        EXPECT_TRUE(WaitHidden(journey, list)) << "Escape left the panel of " << button << " open";
        EXPECT_TRUE(journey.Component("Preset Browser Page").showing)
            << "Escape on the panel of " << button << " closed the page too";
        EXPECT_EQ(journey.Component(button).toggle, 0) << "Escape left " << button << " on";
        ExpectFocusShowing(journey, "Escape on the panel of " + button);
        // Typing goes to nothing hidden: no panel opens by itself. The Escape typed after it closes the
        // topmost thing, the page, unless the typing opened a panel over it.
        journey.Input("type --delay 40 " + ShellWord("pad"));
        journey.Input("key Escape");
        EXPECT_TRUE(WaitHidden(journey, "Preset Browser Page"))
            << "the second Escape left the page open (typing opened the panel of " << button << "?)";
        EXPECT_FALSE(journey.Component(list).showing) << "typing opened the panel of " << button;
        ExpectFocusShowing(journey, "Escape on the page after " + button);
    }
    // The page closed with a panel open, then opened again.
    journey.Click("Toolbar_Preset_Lib");
    ASSERT_TRUE(WaitShown(journey, "Preset Browser Page"));
    journey.Click("Types Filter Button");
    ASSERT_TRUE(WaitShown(journey, "List Types Filter"));
    journey.Click("Preset Browser Close");
    ASSERT_TRUE(WaitHidden(journey, "Preset Browser Page"));
    journey.Click("Toolbar_Preset_Lib");
    ASSERT_TRUE(WaitShown(journey, "Preset Browser Page"));
    // Closing the page closed its panel: the page opens without it, and one Escape closes the page.
    EXPECT_FALSE(journey.Component("List Types Filter").showing) << "the reopened page shows the panel it closed with";
    journey.Input("key Escape");
    EXPECT_TRUE(WaitHidden(journey, "Preset Browser Page"));
    ExpectFocusShowing(journey, "Escape on the reopened page");
    // The MIDI page, the tours panel and the quick browser, each alone.
    for (const auto& [toggle, shown] : std::vector<std::pair<std::string, std::string>>{
             {"MIDI Page Toggle", "MIDI Page Panel"}, {"Tutorials Toggle", "Tuto_List"},
             {"Toolbar_Preset_Preset", "PresetToolbarPopup Container"}}) {
        journey.Click(toggle);
        ASSERT_TRUE(WaitShown(journey, shown)) << toggle;
        journey.Input("key Escape");
        EXPECT_TRUE(WaitHidden(journey, shown)) << "Escape left " << shown << " open";
        ExpectFocusShowing(journey, "Escape on " + shown);
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// Something that opens over the panel: the control that opens it (and the item of the menu it opens,
// if any), a part that shows while it is open, the part whose area it covers, and a part inside it
// that a click gives the keys to (none: it takes them itself).
struct Opened {
    std::string toggle;
    std::string shown;
    std::string covers;
    std::string keys;
    std::string menuItem;
};

// The component with the keyboard focus exists and shows.
void ExpectFocusOnWhatShows(Journey& journey, const std::string& step)
{
    const ComponentView focused = journey.Component(":focused");
    EXPECT_TRUE(focused.found) << step << ": nothing has the keyboard focus";
    EXPECT_TRUE(!focused.found || focused.showing) << step << ": the keyboard focus is on the hidden " << focused.name;
}

// (3) Of the pages and panels that can be open together (the MIDI page, the tours panel, the quick
// browser, the browser page and its filter panel), each Escape closes the one opened last alone, also
// when the keys went back to the header: the panel is drawn as it was before that one opened, and the
// focus is on something that shows.
TEST(PageEscapeJourney, EachEscapeClosesTheLastOpenedOfThePagesOpenTogether)
{
    const Opened midi{"MIDI Page Toggle", "MIDI Learn", "MIDI Page Panel", "Midi List", ""};
    const Opened tours{"Tutorials Toggle", "Tuto_List", "SidePanel Tabs Container", "Tuto_List", ""};
    const Opened quick{"Toolbar_Preset_Preset", "Toolbar Preset Folders", "PresetToolbarPopup Container", "", ""};
    const Opened browser{"Toolbar_Preset_Lib", "Preset Browser Page", "Preset Browser Page", "PRL Body", ""};
    const Opened types{"Types Filter Button", "List Types Filter", "Types Filter Panel", "List Types Filter", ""};
    const Opened saveConfig{"Toolbar_MidiConfig_MidiMenu", "Save MidiConfig Name Editor", "MidiSavePopup",
                            "Save MidiConfig Name Editor", "Save Current Config As... "};
    const std::vector<std::vector<Opened>> orders{{midi, tours},        {tours, midi},        {midi, quick},
                                                  {tours, quick},       {midi, tours, quick}, {tours, midi, quick},
                                                  {browser, quick},     {browser, types, quick}, {midi, saveConfig},
                                                  {tours, midi, saveConfig}};
    Journey journey("escape-order");
    ASSERT_TRUE(journey.Start());
    const ComponentView keyboard = journey.Component("Keyboard");
    // The pointer rests at the panel's top left corner, away from every part compared.
    const auto rest = [&] { journey.MoveTo(keyboard.window, 2, 2); };
    const auto settled = [&](const std::string& step) {
        const juce::Image probe = journey.Snapshot(step);
        return journey.SettledSnapshot(step, Area{0, 0, probe.getWidth(), probe.getHeight()});
    };
    for (std::size_t order = 0; order < orders.size(); ++order) {
        const std::vector<Opened>& things = orders[order];
        const std::string label = "order " + std::to_string(order);
        // Each opened in turn, the picture taken before each opening; then the keys given to the last one.
        std::vector<juce::Image> before;
        std::vector<Area> covered;
        for (const Opened& thing : things) {
            rest();
            before.push_back(settled(label + "-before-" + thing.shown));
            journey.Click(thing.toggle);
            if (!thing.menuItem.empty())
                journey.ChooseFromMenu(thing.menuItem);
            ASSERT_TRUE(journey.WaitFor(thing.shown, [](const ComponentView& shown) { return shown.reached; }).reached)
                << label << ": " << thing.toggle << " opened nothing that takes clicks";
            covered.push_back(journey.Component(thing.covers).bounds);
        }
        if (!things.back().keys.empty()) {
            const ComponentView part = journey.Component(things.back().keys);
            journey.MoveTo(part.window, part.bounds.x + part.bounds.w / 2, part.bounds.y + 6);
            journey.Input("click 1");
            // The part or a part of its own (a text box's editor) has the keys.
            const auto holds = [&](const ComponentView& focused) { return focused.name.rfind(things.back().keys, 0) == 0; };
            EXPECT_TRUE(holds(journey.WaitFor(":focused", holds))) << label << ": a click in it took no keys";
        }
        for (std::size_t i = 0; i < things.size(); ++i)
            ASSERT_TRUE(journey.Component(things[i].shown).showing)
                << label << ": opening the next one closed " << things[i].shown;
        // Escape by Escape, the last open one closes alone.
        for (std::size_t open = things.size(); open > 0; --open) {
            const Opened& last = things[open - 1];
            const std::string step =
                label + ", Escape on " + last.shown + " (the keys on " + journey.Component(":focused").name + ")";
            // The pointer away first: left over the patch as the page closes, it would push a cable aside.
            rest();
            journey.Input("key Escape");
            EXPECT_TRUE(WaitHidden(journey, last.shown)) << step << ": it stays open";
            for (std::size_t i = 0; i + 1 < open; ++i)
                EXPECT_TRUE(journey.Component(things[i].shown).showing) << step << ": it closed " << things[i].shown << " too";
            ExpectFocusOnWhatShows(journey, step);
            rest();
            const juce::Image after = settled(label + "-escape-" + last.shown);
            for (std::size_t i = 0; i < open; ++i) {
                const int differing = DifferingPixels(before[open - 1], after, covered[i]);
                EXPECT_LE(differing, covered[i].w * covered[i].h / 100)
                    << step << ": where " << things[i].shown << " lies the panel is drawn otherwise than before "
                    << last.shown << " opened (" << differing << " pixels)";
            }
        }
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (3) The MIDI page's save popup closes alone on Escape while it shows, also on an Escape given as soon
// as it shows, before the popup has put the keys in its name box. Chosen from the Configs menu with the
// mouse (the press takes the keys to the menu's window while it is held), the popup gives the keys back
// to Configs when Escape closes it.
TEST(PageEscapeJourney, EscapeClosesTheMidiSavePopupAloneAndGivesTheKeysBackToConfigs)
{
    Journey journey("escape-save-popup");
    ASSERT_TRUE(journey.Start());
    journey.Click("MIDI Page Toggle");
    ASSERT_TRUE(WaitShown(journey, "MIDI Page Panel"));
    journey.Click("Toolbar_MidiConfig_MidiMenu");
    const std::string item = "Save Current Config As... ";
    journey.ChooseFromMenu(item);
    ASSERT_TRUE(WaitShown(journey, "MidiSavePopup")) << "the popup did not open";
    journey.Input("key Escape");
    EXPECT_TRUE(WaitHidden(journey, "MidiSavePopup")) << "the popup stays open";
    EXPECT_TRUE(journey.Component("MIDI Page Panel").showing) << "the MIDI page closed too";
    ExpectFocusOnWhatShows(journey, "Escape on the save popup");
    journey.Snapshot("save-popup-closed");

    journey.Click("Toolbar_MidiConfig_MidiMenu");
    journey.ChooseFromMenu(item, "mousedown 1 sleep 0.6 mouseup 1");
    ASSERT_TRUE(WaitShown(journey, "MidiSavePopup")) << "the popup did not open from a held press";
    journey.WaitFor("Save MidiConfig Name Editor", [](const ComponentView& box) { return box.focused; });
    journey.Input("key Escape");
    EXPECT_TRUE(WaitHidden(journey, "MidiSavePopup")) << "the popup stays open";
    EXPECT_EQ(journey.WaitFor(":focused", [](const ComponentView& focused) {
                         return focused.name == "Toolbar_MidiConfig_MidiMenu";
                     }).name,
              "Toolbar_MidiConfig_MidiMenu")
        << "the keys are not back on Configs";
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (3) A browser page closed with a filter panel open opens again as it opens first: no panel, its button
// off, the page's right half drawn as at its first opening; whether it was closed by its close button,
// by Escape or by a page that takes its place.
TEST(PageEscapeJourney, TheReopenedBrowserPageShowsNoFilterPanelItClosedWith)
{
    Journey journey("reopen");
    ASSERT_TRUE(journey.Start());
    journey.Click("Toolbar_Preset_Lib");
    ASSERT_TRUE(WaitShown(journey, "Preset Browser Page"));
    const ComponentView title = journey.Component("Preset Browser Title");
    const auto rest = [&] { journey.MoveTo(title.window, title.bounds.CentreX(), title.bounds.CentreY()); };
    journey.Click("Types Filter Button");
    ASSERT_TRUE(WaitShown(journey, "List Types Filter"));
    const Area right = journey.Component("Types Filter Panel").bounds;
    journey.Click("Types Filter Button");
    ASSERT_TRUE(WaitHidden(journey, "List Types Filter"));
    rest();
    const juce::Image first = journey.SettledSnapshot("reopen-first", right);
    // How the page is closed with the panel open: a click, or a key pressed that many times.
    struct Closing {
        std::string click;
        int escapes;
    };
    for (const Closing& closing : std::vector<Closing>{{"Preset Browser Close", 0}, {"MIDI Page Toggle", 0}, {"", 2}}) {
        const std::string step = closing.click.empty() ? "two Escapes" : closing.click;
        if (!journey.Component("Preset Browser Page").showing)
            journey.Click("Toolbar_Preset_Lib");
        ASSERT_TRUE(WaitShown(journey, "Preset Browser Page")) << step;
        journey.Click("Types Filter Button");
        ASSERT_TRUE(WaitShown(journey, "List Types Filter")) << step;
        if (!closing.click.empty())
            journey.Click(closing.click);
        for (int escape = 0; escape < closing.escapes; ++escape)
            journey.Input("key Escape");
        ASSERT_TRUE(WaitHidden(journey, "Preset Browser Page")) << step << " left the page open";
        journey.Click("Toolbar_Preset_Lib");
        ASSERT_TRUE(WaitShown(journey, "Preset Browser Page")) << step;
        rest();
        // The page shown is drawn some frames later: its right half is awaited as at its first opening.
        const int allowed = right.w * right.h / 100;
        const juce::Image reopened = journey.SnapshotUntil(
            "reopen-after-" + std::to_string(closing.escapes) + (closing.click.empty() ? "" : "-click"),
            [&](const juce::Image& shot) {
                const int differing = DifferingPixels(first, shot, right);
                return differing <= allowed ? std::string()
                                            : "closed by " + step + ": the page's right half is drawn otherwise than at "
                                                                    "its first opening (" + std::to_string(differing) +
                                                  " pixels)";
            });
        EXPECT_FALSE(journey.Component("List Types Filter").showing) << "closed by " << step << ": the panel came back";
        EXPECT_EQ(journey.Component("Types Filter Button").toggle, 0) << "closed by " << step << ": its button is on";
        EXPECT_LE(DifferingPixels(first, reopened, right), allowed) << "closed by " << step;
        // One Escape closes the page now: no panel was left for it.
        journey.Input("key Escape");
        EXPECT_TRUE(WaitHidden(journey, "Preset Browser Page")) << "closed by " << step << ": Escape left the page open";
        ExpectFocusOnWhatShows(journey, "Escape on the page reopened after " + step);
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (4) The quick browser lights the folder the user chose alone, not also the one of the loaded preset.
TEST(PageMarksJourney, TheQuickBrowserLightsTheChosenFolderAlone)
{
    Journey journey("one-folder");
    ASSERT_TRUE(journey.Start());
    journey.Click("Toolbar_Preset_Preset");
    const ComponentView folders = journey.WaitFor(
        "Toolbar Preset Folders", [](const ComponentView& list) { return list.showing && list.RowHolding("Keys"); });
    const ComponentView::Part* keys = folders.RowHolding("Keys");
    ASSERT_NE(keys, nullptr) << "the quick browser lists no Keys folder";
    journey.Click(folders.window, keys->area);
    // The pointer off the column: its hover colour is no light.
    const ComponentView list = journey.WaitFor("Toolbar Preset List", [](const ComponentView& shown) { return shown.showing; });
    journey.MoveTo(list.window, list.bounds.x + list.bounds.w - 10, list.bounds.y + list.bounds.h - 4);
    const juce::uint32 lit = journey.Colour("MODULE_BORDER");
    std::vector<std::string> lights;
    const auto end = std::chrono::steady_clock::now() + kJourneyBound;
    do {
        const juce::Image shot = journey.Snapshot("folders");
        const ComponentView shown = journey.Component("Toolbar Preset Folders");
        lights.clear();
        for (const ComponentView::Part& folder : shown.rows)
            if (FaceColour(shot, folder.area) == lit)
                lights.push_back(folder.text);
    } while (lights != std::vector<std::string>{"Keys"} && std::chrono::steady_clock::now() < end);
    EXPECT_EQ(lights, std::vector<std::string>{"Keys"}) << "the folders lit are not the chosen one alone";
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// How far a pixel lies from the face towards the text colour (0 face, 1 text), by its most changed channel.
double InkOf(juce::Colour pixel, juce::Colour face, juce::Colour text)
{
    const auto channel = [](juce::uint8 p, juce::uint8 f, juce::uint8 t) {
        return t == f ? 0.0 : std::clamp((static_cast<double>(p) - f) / (static_cast<double>(t) - f), 0.0, 1.0);
    };
    return std::max({channel(pixel.getRed(), face.getRed(), text.getRed()),
                     channel(pixel.getGreen(), face.getGreen(), text.getGreen()),
                     channel(pixel.getBlue(), face.getBlue(), text.getBlue())});
}

// The first glyph the size box draws, left to right: the ink of its columns up to the first column
// without ink, from its top row with ink to its bottom one, as rows of ink values.
std::vector<std::vector<double>> FirstGlyph(const juce::Image& shot, Area box, juce::Colour text)
{
    constexpr double kInk = 0.5;
    const juce::Colour face(FaceColour(shot, box));
    const Area inside{box.x + 2, box.y + 2, box.w - 4, box.h - 4};
    const auto inked = [&](int x, int y) { return InkOf(shot.getPixelAt(x, y), face, text) >= kInk; };
    int left = -1;
    int right = -1;
    int top = inside.y + inside.h;
    int bottom = inside.y - 1;
    for (int x = inside.x; x < inside.x + inside.w; ++x) {
        bool column = false;
        for (int y = inside.y; y < inside.y + inside.h; ++y)
            if (inked(x, y)) {
                column = true;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        if (column && left < 0)
            left = x;
        if (!column && left >= 0) {
            right = x;
            break;
        }
    }
    std::vector<std::vector<double>> glyph;
    if (left < 0 || right < 0)
        return glyph;
    for (int y = top; y <= bottom; ++y) {
        glyph.emplace_back();
        for (int x = left; x < right; ++x)
            glyph.back().push_back(InkOf(shot.getPixelAt(x, y), face, text));
    }
    return glyph;
}

// (4) The size box's digits stay readable at every size: its first digit stands tall enough to be told
// apart, and the 6 of "60%" is drawn otherwise than the 8 of "80%".
TEST(PageMarksJourney, TheSizeBoxDigitsStayReadableAtEverySize)
{
    // A digit under this many pixels high loses the strokes that tell a 6 from an 8.
    constexpr int kReadableDigit = 7;
    Journey journey("size-box");
    ASSERT_TRUE(journey.Start());
    const juce::Colour text(journey.Colour("TEXT_VALUE"));
    std::map<std::string, std::vector<std::vector<double>>> digits;
    for (const std::string size : {"60%", "80%", "100%"}) {
        ASSERT_NO_FATAL_FAILURE(ChooseSize(journey, size));
        const ComponentView box = journey.Component("GUI Size");
        // The pointer off the box: its hover face is not the one measured.
        journey.MoveTo(box.window, box.bounds.x - box.bounds.w, box.bounds.y + box.bounds.h * 3);
        const juce::Image shot = journey.SettledSnapshot("size-" + size, box.bounds);
        digits[size] = FirstGlyph(shot, box.bounds, text);
        EXPECT_GE(static_cast<int>(digits[size].size()), kReadableDigit)
            << "at " << size << " the size box's first digit is " << digits[size].size() << " pixels high";
    }
    // Laid over each other from their top left, the 6 and the 8 differ in clearly inked pixels.
    const auto& six = digits["60%"];
    const auto& eight = digits["80%"];
    int differing = 0;
    for (std::size_t y = 0; y < std::max(six.size(), eight.size()); ++y)
        for (std::size_t x = 0; x < 64; ++x) {
            const double a = y < six.size() && x < six[y].size() ? six[y][x] : 0.0;
            const double b = y < eight.size() && x < eight[y].size() ? eight[y][x] : 0.0;
            if (std::abs(a - b) >= 0.6)
                ++differing;
        }
    EXPECT_GE(differing, 4) << "the 6 of 60% is drawn like the 8 of 80% (" << differing << " pixels apart)";
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (4) A learnt control's row in the MIDI list prints its range with a space before the unit, as the
// panel's own value texts do.
TEST(PageMarksJourney, TheMidiListSpacesTheUnitsOfALearntRange)
{
    Journey journey("midi-units");
    ASSERT_TRUE(journey.Start());
    journey.Click("MIDI Page Toggle");
    const ComponentView before = journey.WaitFor("Midi List", [](const ComponentView& list) { return list.reached; });
    ASSERT_TRUE(before.reached);
    journey.Click("MIDI Learn");
    ASSERT_EQ(journey.WaitFor("MIDI Learn", [](const ComponentView& button) { return button.toggle == 1; }).toggle, 1);
    journey.Click("COARSE_TUNE_OSC1");
    ASSERT_TRUE(journey.Ask("cc 1 21 100"));
    const std::string listed = "Osc 1 Coarse Tune";
    // The range's two ends: the sliders on the learnt row's line.
    const auto rangeOf = [&](const ComponentView& list) {
        std::vector<std::string> ends;
        const ComponentView::Part* row = list.RowHolding(listed);
        for (const ComponentView::Part& child : list.children)
            if (row != nullptr && std::abs(child.area.y - row->area.y) <= 2 && child.name.find("_Slider") != std::string::npos)
                ends.push_back(child.text);
        return ends;
    };
    const ComponentView learnt =
        journey.WaitFor("Midi List", [&](const ComponentView& list) { return rangeOf(list).size() == 2; });
    journey.Snapshot("learnt");
    ASSERT_NE(learnt.RowHolding(listed), nullptr) << "the coarse tune was not learnt";
    const std::vector<std::string> ends = rangeOf(learnt);
    EXPECT_EQ(ends, (std::vector<std::string>{"-24 Semitones", "24 Semitones"})) << "the range is printed otherwise";
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

} // namespace PageJourneys
