#pragma once

// Steps of the journeys that make playlists in the browser page, as a hand does.
#include "Journey.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace PlaylistSteps {

// Answers the text popup that the browser opens for a new name with "Ok", keeping the name it offers.
inline void AcceptOfferedName(Journey& journey)
{
    const ComponentView popup = journey.WaitFor("TextInputPopup", [](const ComponentView& shown) {
        return shown.reached && shown.ChildWithText("Ok") != nullptr;
    });
    const ComponentView::Part* ok = popup.ChildWithText("Ok");
    ASSERT_NE(ok, nullptr) << "the name popup shows no Ok button";
    journey.Click(popup.window, ok->area);
    EXPECT_FALSE(journey.WaitFor("TextInputPopup", [](const ComponentView& shown) { return !shown.showing; }).showing);
}

// The browser's playlists page, opened by its toggle when it is closed.
inline void OpenPlaylistsPage(Journey& journey)
{
    if (journey.WaitFor("Playlists View Button", [](const ComponentView& shown) { return shown.reached; }).toggle != 1)
        journey.Click("Playlists View Button");
    EXPECT_TRUE(journey.WaitFor("Playlists Menu", [](const ComponentView& shown) { return shown.showing; }).showing);
}

// A click on the playlist in the playlists page's list opens it.
inline void OpenPlaylist(Journey& journey, const std::string& playlist)
{
    OpenPlaylistsPage(journey);
    const ComponentView menu =
        journey.WaitFor("Playlists Menu", [&](const ComponentView& shown) { return shown.ChildWithText(playlist) != nullptr; });
    ASSERT_NE(menu.ChildWithText(playlist), nullptr) << "the playlists page lists no \"" << playlist << "\"";
    journey.Click(menu.window, menu.ChildWithText(playlist)->area);
    EXPECT_EQ(journey.WaitFor("Playlist Editor Current Playlist Name",
                              [&](const ComponentView& name) { return name.text == playlist; }).text,
              playlist);
}

// The preset found by its name in the browser's list, added to the playlist's last song through
// the row's menu: "Add To Playlist", then the playlist.
inline void AddToPlaylist(Journey& journey, const std::string& preset, const std::string& playlist, int allRows)
{
    journey.TypeInto("searchbar", preset);
    const ComponentView list = journey.WaitFor("PRL Body", [&](const ComponentView& shown) {
        return shown.rowCount > 0 && shown.rowCount < allRows && shown.RowHolding(preset) != nullptr;
    });
    const ComponentView::Part* row = list.RowHolding(preset);
    ASSERT_NE(row, nullptr) << "the search for \"" << preset << "\" lists " << list.rowCount << " rows";
    journey.MoveTo(list.window, row->area.CentreX(), row->area.CentreY());
    journey.Input("click 3");
    const ComponentView menu = journey.WaitFor("menu", [](const ComponentView& shown) {
        return shown.showing && shown.ChildWithText("Add To Playlist") != nullptr;
    });
    const ComponentView::Part* add = menu.ChildWithText("Add To Playlist");
    ASSERT_NE(add, nullptr) << "the row's menu offers no \"Add To Playlist\"";
    // The pointer resting on the item opens its sub-menu.
    journey.MoveTo(menu.window, add->area.CentreX(), add->area.CentreY());
    journey.MoveTo(menu.window, add->area.CentreX() + 4, add->area.CentreY());
    journey.ChooseFromMenu(playlist);
    // The menu's dismissal ends with the keys back on the list, where the right click put them.
    journey.WaitFor(":focused", [](const ComponentView& focused) { return focused.found && focused.name == "PRL Body"; });
}

} // namespace PlaylistSteps
