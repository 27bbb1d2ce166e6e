// Journeys of the lists' keyboard through real input (xdotool on an X server of the journey's own):
// Tab reaches the quick preset browser's columns and the browser page's tags and playlists lists and the
// playlist editor, the arrows move in the focused one and Return takes the item as a click does.
#include "Journey.h"
#include "PlaylistSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace PlaylistSteps;

// The name of the component that has the keyboard focus once it is the wanted one (bounded): the
// name last seen.
std::string WaitForFocus(Journey& journey, const std::string& wanted)
{
    return journey.WaitFor(":focused", [&](const ComponentView& view) { return view.found && view.name == wanted; })
        .name;
}

// The row of a list that holds the text; -1 when none does.
int RowOf(const ComponentView& list, const std::string& text)
{
    const ComponentView::Part* row = list.RowHolding(text);
    return row == nullptr ? -1 : std::stoi(row->name);
}

void Press(Journey& journey, const std::string& key, int times)
{
    for (int press = 0; press < times; ++press)
        journey.Input("key " + key);
}

// From the header's browser button (Alt+B) Tab goes into the open browser page and along it until the
// wanted component has the focus (bounded): the name last focused.
std::string TabFromTheBrowserButtonTo(Journey& journey, const std::string& wanted)
{
    journey.Input("key alt+b");
    std::string focused = WaitForFocus(journey, "Toolbar_Preset_Lib");
    for (int press = 0; press < 80 && focused != wanted; ++press) {
        journey.Input("key Tab");
        focused = journey.WaitFor(":focused", [&](const ComponentView& view) { return view.found && view.name != focused; })
                      .name;
    }
    return focused;
}

// The focused component's text once it holds the wanted one (bounded): the text last seen.
std::string WaitForFocusedText(Journey& journey, const std::string& wanted)
{
    return journey.WaitFor(":focused", [&](const ComponentView& view) {
        return view.found && view.text.find(wanted) != std::string::npos;
    }).text;
}

// The quick browser opened by a click on the preset box has its current column focused; Tab and
// Shift+Tab go round its two columns without leaving the popup; Down in the folders opens the next
// folder, Return goes into its presets, and Down and Return there load a preset as a click does
// (the host reads its values) and close the popup.
TEST(ListKeysJourney, TabReachesTheQuickBrowsersColumnsAndTheArrowsAndReturnPickAPreset)
{
    Journey journey("quick-browser-keys");
    ASSERT_TRUE(journey.Start());
    EXPECT_DOUBLE_EQ(journey.Value("SUSTAIN_ENVELOPPE1"), 1.0);
    journey.Click("Toolbar_Preset_Preset");
    const ComponentView folders = journey.WaitFor("Toolbar Preset Folders", [](const ComponentView& view) {
        return view.reached && !view.rows.empty() && view.rows.front().text == "All";
    });
    ASSERT_TRUE(folders.reached) << "no quick browser";
    EXPECT_EQ(WaitForFocus(journey, "Toolbar Preset List"), "Toolbar Preset List")
        << "the presets' column has not the focus as the popup opens";
    for (const auto& [keys, wanted] : {std::pair<std::string, std::string>{"Tab", "Toolbar Preset Folders"},
                                       {"Tab", "Toolbar Preset List"}, {"shift+Tab", "Toolbar Preset Folders"}}) {
        journey.Input("key " + keys);
        EXPECT_EQ(WaitForFocus(journey, wanted), wanted) << keys;
    }
    journey.Snapshot("folders-focused");

    // Down to the Keys folder: the presets' column lists its presets.
    const int keysFolder = RowOf(folders, "Keys");
    ASSERT_GT(keysFolder, 0);
    Press(journey, "Down", keysFolder);
    const ComponentView keys = journey.WaitFor("Toolbar Preset List", [](const ComponentView& list) {
        return list.RowHolding("Bell Ring") != nullptr && list.RowHolding("Default") == nullptr;
    });
    ASSERT_NE(keys.RowHolding("Bell Ring"), nullptr) << "Down in the folders did not open the Keys folder";
    EXPECT_EQ(journey.Component("Toolbar Preset Folders").showing, true);
    // Return goes into the folder's presets, on its first.
    journey.Input("key Return");
    EXPECT_EQ(WaitForFocus(journey, "Toolbar Preset List"), "Toolbar Preset List") << "Return on a folder";
    EXPECT_TRUE(journey.Component("PresetToolbarPopup Container").showing) << "Return on a folder closed the popup";
    Press(journey, "Down", RowOf(keys, "Bell Ring"));
    journey.Snapshot("preset-chosen");
    journey.Input("key Return");
    EXPECT_FALSE(journey.WaitFor("PresetToolbarPopup Container", [](const ComponentView& view) { return !view.showing; }).showing)
        << "Return on a preset leaves the quick browser open";
    EXPECT_EQ(journey.WaitFor("Toolbar_Preset_Preset", [](const ComponentView& view) { return view.text == "Bell Ring"; }).text,
              "Bell Ring");
    EXPECT_TRUE(journey.WaitForValue("SUSTAIN_ENVELOPPE1", 0.0)) << journey.Value("SUSTAIN_ENVELOPPE1");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// With the tags shown, Tab reaches the tags list; Down goes to its first entry, Liked, and Return
// browses it as a click does: the page lists the one liked preset.
TEST(ListKeysJourney, TabReachesTheTagsListAndReturnBrowsesTheFocusedEntry)
{
    Journey journey("tags-keys");
    ASSERT_TRUE(journey.Start());
    journey.Click("Toolbar_Preset_Favorite");
    journey.Click("Toolbar_Preset_Lib");
    const int allRows =
        journey.WaitFor("PRL Body", [](const ComponentView& list) { return list.reached && list.rowCount > 2; }).rowCount;
    ASSERT_GT(allRows, 2);
    journey.Click("Tags View Button");
    ASSERT_TRUE(journey.WaitFor("Tags List", [](const ComponentView& view) { return view.showing; }).showing);
    ASSERT_EQ(TabFromTheBrowserButtonTo(journey, "Tags List"), "Tags List") << "Tab does not reach the tags list";
    journey.Snapshot("tags-focused");
    journey.Input("key Down");
    EXPECT_EQ(WaitForFocus(journey, "Liked Sounds Button"), "Liked Sounds Button") << "Down in the tags list";
    journey.Input("key Return");
    EXPECT_EQ(journey.WaitFor("PRL Body", [](const ComponentView& list) { return list.rowCount == 1; }).rowCount, 1)
        << "Return on Liked does not list the liked preset";
    journey.Snapshot("liked-browsed");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// With two playlists, Tab reaches the playlists list; Down and Up go through them, staying at the
// ends, and Return opens the focused one as a click does.
TEST(ListKeysJourney, TabReachesThePlaylistsListAndReturnOpensTheFocusedPlaylist)
{
    Journey journey("playlists-keys");
    ASSERT_TRUE(journey.Start());
    journey.Click("Toolbar_Preset_Lib");
    journey.Click("Playlists View Button");
    ASSERT_TRUE(journey.WaitFor("Playlists Menu", [](const ComponentView& view) { return view.showing; }).showing);
    for (int playlist = 0; playlist < 2; ++playlist) {
        journey.Click("New Playlist Button");
        AcceptOfferedName(journey);
    }
    ASSERT_NE(journey.WaitFor("Playlists Menu", [](const ComponentView& view) {
                      return view.ChildWithText("Playlist 2") != nullptr;
                  }).ChildWithText("Playlist 1"),
              nullptr);
    EXPECT_NE(journey.Component("Playlist Editor Current Playlist Name").text, "Playlist 1");
    ASSERT_EQ(TabFromTheBrowserButtonTo(journey, "Playlists Menu"), "Playlists Menu")
        << "Tab does not reach the playlists list";
    journey.Input("key Down");
    EXPECT_NE(WaitForFocusedText(journey, "Playlist 1").find("Playlist 1"), std::string::npos) << "Down";
    Press(journey, "Down", 2);
    EXPECT_NE(WaitForFocusedText(journey, "Playlist 2").find("Playlist 2"), std::string::npos) << "Down at the end";
    journey.Input("key Up");
    EXPECT_NE(WaitForFocusedText(journey, "Playlist 1").find("Playlist 1"), std::string::npos) << "Up";
    journey.Snapshot("playlist-focused");
    journey.Input("key Return");
    EXPECT_EQ(journey.WaitFor("Playlist Editor Current Playlist Name",
                              [](const ComponentView& name) { return name.text == "Playlist 1"; }).text,
              "Playlist 1")
        << "Return on a playlist does not open it";
    journey.Snapshot("playlist-opened");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// The pixels of the area that wear the keyboard layers' focus ring colour.
int RingPixels(const juce::Image& shot, Area area)
{
    int count = 0;
    for (int y = std::max(area.y - 2, 0); y < std::min(area.y + area.h + 2, shot.getHeight()); ++y)
        for (int x = std::max(area.x - 2, 0); x < std::min(area.x + area.w + 2, shot.getWidth()); ++x)
            if (shot.getPixelAt(x, y).getARGB() == 0xff39d0ffu)
                ++count;
    return count;
}

// Whether the component or one of its children shows the text.
bool Holds(const ComponentView& view, const std::string& text)
{
    return view.text.find(text) != std::string::npos ||
           std::any_of(view.children.begin(), view.children.end(),
                       [&](const ComponentView::Part& child) { return child.text.find(text) != std::string::npos; });
}

// A new playlist with the presets added through their rows' menus, opened in the playlist editor.
void MakePlaylistOf(Journey& journey, const std::vector<std::string>& presets)
{
    journey.Click("Toolbar_Preset_Lib");
    const int allRows =
        journey.WaitFor("PRL Body", [](const ComponentView& list) { return list.reached && list.rowCount > 2; }).rowCount;
    ASSERT_GT(allRows, 2);
    OpenPlaylistsPage(journey);
    journey.Click("New Playlist Button");
    AcceptOfferedName(journey);
    for (const std::string& preset : presets)
        AddToPlaylist(journey, preset, "Playlist 1", allRows);
    OpenPlaylist(journey, "Playlist 1");
    // The song's row and one row a preset (a preset's row paints its name itself).
    const size_t rows = presets.size() + 1;
    ASSERT_EQ(journey.WaitFor("Playlist Editor", [&](const ComponentView& view) { return view.children.size() == rows; })
                  .children.size(),
              rows)
        << "the playlist does not hold the presets";
    // Away from the rows, so that no hover look covers the focus.
    journey.MoveTo(journey.Component("Playlist Editor").window, 2, 2);
}

// Down pressed until an item of the list that has the focus is one the test wants (bounded): whether one is.
template <typename Wanted>
bool DownTo(Journey& journey, const std::string& list, Wanted wanted)
{
    ComponentView focused = journey.Component(":focused");
    const auto reached = [&] { return focused.name != list && wanted(focused); };
    for (int press = 0; press < 6 && !reached(); ++press) {
        journey.Input("key Down");
        const std::string before = focused.name;
        focused = journey.WaitFor(":focused", [&](const ComponentView& view) { return view.found && view.name != before; }, 5s);
    }
    return reached();
}

// Tab pressed until the wanted component has the focus (bounded): the name last focused.
std::string TabTo(Journey& journey, const std::string& wanted)
{
    std::string focused = journey.Component(":focused").name;
    for (int press = 0; press < 80 && focused != wanted; ++press) {
        journey.Input("key Tab");
        focused = journey.WaitFor(":focused", [&](const ComponentView& view) { return view.found && view.name != focused; }, 5s)
                      .name;
    }
    return focused;
}

// The focused row wears the focus ring in a picture of the step. The editor paints the moved focus after
// it reports it: pictures are taken until the ring shows (bounded).
void ExpectFocusRing(Journey& journey, const std::string& step)
{
    const ComponentView row = journey.Component(":focused");
    const auto end = std::chrono::steady_clock::now() + kJourneyBound;
    int ring = RingPixels(journey.Snapshot(step), row.bounds);
    while (ring <= row.bounds.w && std::chrono::steady_clock::now() < end)
        ring = RingPixels(journey.Snapshot(step), row.bounds);
    EXPECT_GT(ring, row.bounds.w) << step << ": the focused row wears no focus ring";
}

// Tab reaches the playlist editor; Down goes through its rows, the focused row wears the focus ring, and
// Return loads its preset as a click does.
TEST(ListKeysJourney, TabReachesThePlaylistEditorAndReturnLoadsTheFocusedPreset)
{
    Journey journey("playlist-editor-keys");
    ASSERT_TRUE(journey.Start());
    EXPECT_DOUBLE_EQ(journey.Value("SUSTAIN_ENVELOPPE1"), 1.0);
    MakePlaylistOf(journey, {"Bell Ring"});
    ASSERT_EQ(TabFromTheBrowserButtonTo(journey, "Playlist Editor"), "Playlist Editor")
        << "Tab does not reach the playlist editor";
    ASSERT_TRUE(DownTo(journey, "Playlist Editor", [](const ComponentView& row) { return row.name == "Playlist Editor_Item_1"; }))
        << "Down does not reach the preset's row";
    ExpectFocusRing(journey, "playlist-row-focused");
    journey.Input("key Return");
    EXPECT_EQ(journey.WaitFor("Toolbar_Preset_Preset", [](const ComponentView& view) { return view.text == "Bell Ring"; }).text,
              "Bell Ring")
        << "Return on the row does not load its preset";
    EXPECT_TRUE(journey.WaitForValue("SUSTAIN_ENVELOPPE1", 0.0)) << journey.Value("SUSTAIN_ENVELOPPE1");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// On the stage page Tab reaches the song's presets; Down goes through them, the focused one wears the
// focus ring, and Return loads it as a click does.
TEST(ListKeysJourney, TabReachesTheStagePresetsAndReturnLoadsTheFocusedOne)
{
    Journey journey("stage-keys");
    ASSERT_TRUE(journey.Start());
    MakePlaylistOf(journey, {"Bell Ring", "Acid Step"});
    journey.Click("Stage View Button");
    ASSERT_TRUE(journey.WaitFor("Live Playlist Component", [](const ComponentView& view) {
        return view.showing && view.ChildWithText("Acid Step") != nullptr;
    }).showing) << "the stage page shows no presets";
    ASSERT_EQ(TabTo(journey, "Live Playlist Component"), "Live Playlist Component")
        << "Tab does not reach the stage's presets";
    // The preset of the playlist that is not loaded yet.
    const std::string wanted = journey.Component("Toolbar_Preset_Preset").text == "Acid Step" ? "Bell Ring" : "Acid Step";
    ASSERT_TRUE(DownTo(journey, "Live Playlist Component", [&](const ComponentView& row) { return Holds(row, wanted); }))
        << "Down does not reach " << wanted;
    ExpectFocusRing(journey, "stage-row-focused");
    journey.Input("key Return");
    EXPECT_EQ(journey.WaitFor("Toolbar_Preset_Preset", [&](const ComponentView& view) { return view.text == wanted; }).text,
              wanted)
        << "Return on the row does not load its preset";
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// With the tours panel open, Tab reaches the tours list; Down goes through the tours, the focused one
// wears the focus ring, and Return starts it as a click does.
TEST(ListKeysJourney, TabReachesTheToursListAndReturnStartsTheFocusedTour)
{
    Journey journey("tours-keys");
    ASSERT_TRUE(journey.Start());
    journey.Click("Tutorials Toggle");
    ASSERT_NE(journey.WaitFor("Tuto_List", [](const ComponentView& shown) { return shown.ChildWithText("Cables") != nullptr; })
                  .ChildWithText("Cables"),
              nullptr)
        << "the toggle does not open the tours";
    // Away from the list, so that no hover look covers the focus.
    journey.MoveTo(journey.Component("Tuto_List").window, 2, 2);
    ASSERT_EQ(TabTo(journey, "Tuto_List"), "Tuto_List") << "Tab does not reach the tours list";
    ASSERT_TRUE(DownTo(journey, "Tuto_List", [](const ComponentView& row) { return Holds(row, "Cables"); }))
        << "Down does not reach the Cables tour";
    ExpectFocusRing(journey, "tour-focused");
    journey.Input("key Return");
    EXPECT_TRUE(journey.WaitFor("tuto_TextBox_Steps", [](const ComponentView& steps) { return steps.showing; }).showing)
        << "Return on the tour does not start it";
    journey.Snapshot("tour-started");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

} // namespace
