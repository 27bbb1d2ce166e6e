// Journeys of the browser page without a usable preset database (the driven editor of
// EditorJourneyTests.cpp, which holds the program's main): with a FIFO where the database belongs
// the panel opens and plays, the page says which file and why, and its controls take no click.
#include "Journey.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

// A namespace of its own: this file may share a unity batch with the other journeys.
namespace BrowserOffJourneys {

TEST(BrowserOffJourney, WithoutADatabaseTheBrowserIsOffAndSaysWhichFileAndWhy)
{
    Journey journey("browser-off");
    const std::filesystem::path database = journey.Copy().userData / "preset" / "db.db3";
    std::filesystem::create_directories(database.parent_path());
    ASSERT_EQ(::mkfifo(database.c_str(), 0600), 0);
    ASSERT_TRUE(journey.Launch());
    const std::string reason = database.string() + " is not a regular file";
    // The start's one message, then the tour declined.
    ASSERT_NO_FATAL_FAILURE(ClickPopupButton(journey, "MessagePopup", "Ok"));
    ASSERT_NO_FATAL_FAILURE(ClickPopupButton(journey, "First Start MessagePopup", "No"));

    journey.Click("Toolbar_Preset_Lib");
    const ComponentView message = journey.WaitFor("Preset Browser Off Message", [&](const ComponentView& view) {
        return view.showing && view.text.find(reason) != std::string::npos;
    });
    EXPECT_NE(message.text.find(reason), std::string::npos) << message.text;
    journey.Snapshot("browser-off");

    // Typing into the search field, a click on the list and on a filter do nothing.
    const ComponentView search = journey.Component("searchbar");
    EXPECT_FALSE(search.enabled);
    journey.Click(search.window, search.bounds);
    journey.Input("type --delay 40 abc");
    const ComponentView list = journey.Component("PRL Body");
    EXPECT_FALSE(list.enabled);
    journey.Click(list.window, {list.bounds.x + 40, list.bounds.y + 10, 200, 20});
    const ComponentView types = journey.Component("Types Filter Button");
    EXPECT_FALSE(types.enabled);
    journey.Click(types.window, types.bounds);
    EXPECT_EQ(journey.Component("searchbar").text, "");
    EXPECT_FALSE(journey.Component("searchbar").focused);
    EXPECT_FALSE(journey.Component("List Types Filter").showing);
    EXPECT_EQ(journey.Component("PRL Body").rowCount, 0);
    journey.Snapshot("browser-off-clicked");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

} // namespace BrowserOffJourneys
