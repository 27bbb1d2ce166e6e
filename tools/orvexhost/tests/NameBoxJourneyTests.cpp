// Every name box the panel opens as a popup, typed into the moment it shows, as a quick hand does
// (the driven editor of EditorJourneyTests.cpp, which holds the program's main): each box is opened by
// real input (a click, a menu's choice, a key), the test types as soon as the host reports it shown,
// and every key typed must be kept and Return must accept at once, whatever the box's opening had to
// wait for (a menu's window giving the keys back, a loaded machine); nothing of the click or key that
// opened it lands in the box.
#include "Journey.h"
#include "PlaylistSteps.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A namespace of its own: this file may share a unity batch with the other journeys.
namespace NameBoxJourneys {

using namespace PlaylistSteps;

constexpr const char* kBankList = "List Packs Filter";

// One name box: how a hand opens it, the popup and box that show, and where the accepted name is seen.
struct NameBox {
    std::string label;
    std::function<void(Journey&)> open;
    std::string popup;
    std::string box;
    // The component whose text, or one of whose children's texts, is the accepted name (none: the
    // offered name is there already).
    std::string shows;
    // The name typed; empty: Return alone accepts the name the box offers.
    std::string typed;
    // What a hand does to see the result, when it does not show as the popup closes.
    std::function<void(Journey&)> reveal = {};
    // Escape instead of Return: the popup closes and the offered name is not made.
    bool escape = false;
};

bool Shows(const ComponentView& view, const std::string& name)
{
    return view.text == name || view.ChildWithText(name) != nullptr || view.RowHolding(name) != nullptr;
}

// A right click on the child of the component that shows the text, once it shows it.
void RightClickOn(Journey& journey, const std::string& component, const std::string& text)
{
    const ComponentView shown = journey.WaitFor(component, [&](const ComponentView& view) {
        return view.reached && view.ChildWithText(text) != nullptr;
    });
    const ComponentView::Part* item = shown.ChildWithText(text);
    ASSERT_NE(item, nullptr) << component << " shows no \"" << text << "\"";
    journey.MoveTo(shown.window, item->area.CentreX(), item->area.CentreY());
    journey.Input("click 3");
}

// A right click on the first row of the browser's list, then the item of the row menu's sub-menu.
void FromRowMenu(Journey& journey, const std::string& subMenu, const std::string& item)
{
    if (!journey.Component("Preset Browser Page").showing)
        journey.Click("Toolbar_Preset_Lib");
    const ComponentView list =
        journey.WaitFor("PRL Body", [](const ComponentView& shown) { return shown.reached && !shown.rows.empty(); });
    ASSERT_FALSE(list.rows.empty()) << "the browser lists no preset";
    const Area row = list.rows.front().area;
    journey.MoveTo(list.window, row.CentreX(), row.CentreY());
    journey.Input("click 3");
    const ComponentView menu = journey.WaitFor("menu", [&](const ComponentView& shown) {
        return shown.showing && shown.ChildWithText(subMenu) != nullptr;
    });
    const ComponentView::Part* entry = menu.ChildWithText(subMenu);
    ASSERT_NE(entry, nullptr) << "the row's menu offers no \"" << subMenu << "\"";
    // The pointer resting on the item opens its sub-menu.
    journey.MoveTo(menu.window, entry->area.CentreX(), entry->area.CentreY());
    journey.MoveTo(menu.window, entry->area.CentreX() + 4, entry->area.CentreY());
    journey.ChooseFromMenu(item);
}

// Tab from the header's browser button (Alt+B) until the wanted component has the keys, then Return on
// it: a box opened by a key.
void ReturnOn(Journey& journey, const std::string& wanted)
{
    journey.Input("key alt+b");
    std::string focused = journey.WaitFor(":focused", [](const ComponentView& view) {
        return view.found && view.name == "Toolbar_Preset_Lib";
    }).name;
    for (int press = 0; press < 80 && focused != wanted; ++press) {
        journey.Input("key Tab");
        focused = journey.WaitFor(":focused", [&](const ComponentView& view) { return view.found && view.name != focused; })
                      .name;
    }
    ASSERT_EQ(focused, wanted) << "Tab does not reach it";
    journey.Input("key Return");
}

void OpenBankList(Journey& journey)
{
    if (!journey.Component("Preset Browser Page").showing)
        journey.Click("Toolbar_Preset_Lib");
    if (journey.WaitFor("Packs Filter Button", [](const ComponentView& button) { return button.reached; }).toggle != 1)
        journey.Click("Packs Filter Button");
    ASSERT_TRUE(journey.WaitFor(kBankList, [](const ComponentView& list) { return list.reached; }).reached);
}

void OpenTagsPage(Journey& journey)
{
    if (!journey.Component("Preset Browser Page").showing)
        journey.Click("Toolbar_Preset_Lib");
    if (journey.WaitFor("Tags View Button", [](const ComponentView& button) { return button.reached; }).toggle != 1)
        journey.Click("Tags View Button");
    ASSERT_TRUE(journey.WaitFor("Tags List", [](const ComponentView& list) {
        return list.reached && !list.children.empty();
    }).reached);
}

void OpenMidiPage(Journey& journey)
{
    if (!journey.Component("MIDI Page Panel").showing)
        journey.Click("MIDI Page Toggle");
    ASSERT_TRUE(journey.WaitFor("MIDI Page Panel", [](const ComponentView& page) { return page.reached; }).reached);
}

// The boxes in an order in which each finds what an earlier one made (a playlist, a song, a bank).
std::vector<NameBox> Boxes()
{
    const auto newPlaylist = [](Journey& journey) {
        if (!journey.Component("Preset Browser Page").showing)
            journey.Click("Toolbar_Preset_Lib");
        OpenPlaylistsPage(journey);
        journey.Click("New Playlist Button");
    };
    const auto newBank = [](Journey& journey) { FromRowMenu(journey, "Copy To Bank", "+ New Bank"); };
    const auto newSong = [](Journey& journey) {
        OpenPlaylist(journey, "Typed List");
        journey.Click("New Song Button");
    };
    return {
        {"new playlist (its button)", newPlaylist, "TextInputPopup", "TextInputPopup Text Entry", "Playlists Menu",
         "Typed List"},
        {"new playlist (its button), Return alone", newPlaylist, "TextInputPopup", "TextInputPopup Text Entry",
         "Playlists Menu", ""},
        {"new playlist (its button), Escape", newPlaylist, "TextInputPopup", "TextInputPopup Text Entry",
         "Playlists Menu", "", {}, true},
        {"new playlist (its button, by Return)",
         [](Journey& journey) {
             OpenPlaylistsPage(journey);
             ReturnOn(journey, "New Playlist Button");
         },
         "TextInputPopup", "TextInputPopup Text Entry", "Playlists Menu", "Keyed List"},
        {"new playlist (a row's menu)",
         [](Journey& journey) { FromRowMenu(journey, "Add To Playlist", "+ New Playlist"); }, "TextInputPopup",
         "TextInputPopup Text Entry", "Playlists Menu", "Row List"},
        {"rename playlist (the playlists list)",
         [](Journey& journey) {
             OpenPlaylistsPage(journey);
             RightClickOn(journey, "Playlists Menu", "Row List");
             journey.ChooseFromMenu("Rename");
         },
         "TextInputPopup", "TextInputPopup Text Entry", "Playlists Menu", "Renamed List"},
        {"rename playlist (the playlist's menu)",
         [](Journey& journey) {
             OpenPlaylist(journey, "Renamed List");
             journey.Click("Playlist Menu Button");
             journey.ChooseFromMenu("Rename Playlist");
         },
         "TextInputPopup", "TextInputPopup Text Entry", "Playlist Editor Current Playlist Name", "Menu List"},
        {"new song", newSong, "TextInputPopup", "TextInputPopup Text Entry", "Playlist Editor", "Typed Song"},
        {"new song, Return alone", newSong, "TextInputPopup", "TextInputPopup Text Entry", "Playlist Editor", ""},
        {"new song, Escape", newSong, "TextInputPopup", "TextInputPopup Text Entry", "Playlist Editor", "", {}, true},
        {"rename song",
         [](Journey& journey) {
             OpenPlaylist(journey, "Typed List");
             RightClickOn(journey, "Playlist Editor", "Typed Song");
             journey.ChooseFromMenu("Rename");
         },
         "TextInputPopup", "TextInputPopup Text Entry", "Playlist Editor", "Renamed Song"},
        {"new bank", newBank, "TextInputPopup", "TextInputPopup Text Entry", kBankList, "Typed Bank", OpenBankList},
        {"new bank, Return alone", newBank, "TextInputPopup", "TextInputPopup Text Entry", kBankList, "", OpenBankList},
        {"rename bank",
         [](Journey& journey) {
             OpenBankList(journey);
             RightClickOn(journey, kBankList, "Typed Bank");
             journey.ChooseFromMenu("Rename bank Typed Bank");
         },
         "TextInputPopup", "TextInputPopup Text Entry", kBankList, "Renamed Bank"},
        {"rename tag",
         [](Journey& journey) {
             OpenTagsPage(journey);
             const ComponentView tags = journey.Component("Tags List");
             ASSERT_FALSE(tags.children.empty());
             RightClickOn(journey, "Tags List", tags.children.front().text);
             journey.ChooseFromMenu("Rename");
         },
         "TextInputPopup", "TextInputPopup Text Entry", "Tags List", "Typed Tag"},
        {"MIDI configuration name",
         [](Journey& journey) {
             OpenMidiPage(journey);
             journey.Click("Toolbar_MidiConfig_MidiMenu");
             journey.ChooseFromMenu("Save Current Config As... ");
         },
         "MidiSavePopup", "Save MidiConfig Name Editor", "Toolbar_MidiConfig_ConfigName", "Typed Config"},
        {"MIDI configuration name, Escape",
         [](Journey& journey) {
             journey.Click("Toolbar_MidiConfig_MidiMenu");
             journey.ChooseFromMenu("Save Current Config As... ");
         },
         "MidiSavePopup", "Save MidiConfig Name Editor", "", "", {}, true},
    };
}

// Each box, opened by a hand, takes the keys typed the moment it shows: the name typed (or, with
// Return alone, the name it offers) is what the panel shows after Return, and Return closed the popup;
// Escape at first sight closes it and makes nothing.
TEST(NameBoxJourney, EveryNameBoxKeepsTheKeysTypedTheMomentItShowsAndReturnAccepts)
{
    Journey journey("name-boxes");
    ASSERT_TRUE(journey.Start());
    for (const NameBox& box : Boxes()) {
        SCOPED_TRACE(box.label);
        box.open(journey);
        if (::testing::Test::HasFatalFailure())
            return;
        // The keys go the moment the host reports the box shown, as a hand types at first sight.
        const ComponentView shown = journey.WaitFor(box.box, [](const ComponentView& view) { return view.reached; });
        if (!box.typed.empty())
            journey.Input("type --delay 20 " + ShellWord(box.typed));
        journey.Input(box.escape ? "key Escape" : "key Return");
        ASSERT_TRUE(shown.reached) << box.box << " never showed";
        const std::string offered = shown.text;
        if (journey.WaitFor(box.popup, [](const ComponentView& popup) { return !popup.showing; }).showing) {
            ADD_FAILURE() << (box.escape ? "Escape did not close" : "Return did not accept") << ": the box holds \""
                          << journey.Component(box.box).text << "\"";
            // Closed, so that the next box opens over the panel.
            journey.Input("key Escape");
            journey.WaitFor(box.popup, [](const ComponentView& popup) { return !popup.showing; });
            continue;
        }
        if (box.escape) {
            if (!box.shows.empty()) {
                EXPECT_FALSE(Shows(journey.Component(box.shows), offered)) << "Escape made \"" << offered << "\"";
            }
            continue;
        }
        const std::string wanted = box.typed.empty() ? offered : box.typed;
        if (box.reveal)
            box.reveal(journey);
        EXPECT_TRUE(Shows(journey.WaitFor(box.shows, [&](const ComponentView& view) { return Shows(view, wanted); }), wanted))
            << box.shows << " does not show \"" << wanted << "\"";
        journey.Snapshot(box.label);
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

} // namespace NameBoxJourneys
