// Journeys of the browser page without a usable preset database (the driven editor of
// EditorJourneyTests.cpp, which holds the program's main): with a FIFO where the database belongs
// the panel opens and plays, the page says which file and why, and its controls take no click.
#include "Journey.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

// A namespace of its own: this file may share a unity batch with the other journeys.
namespace BrowserOffJourneys {

// What a control's label puts on its face: how many pixels are lighter than the face by a clear step,
// and by how much the lightest one is.
struct LabelInk {
    int pixels = 0;
    int peak = 0;
};

LabelInk InkOnFace(const juce::Image& shot, Area box)
{
    constexpr int kClearStep = 24;
    const juce::Colour face(FaceColour(shot, box));
    LabelInk ink;
    for (int y = box.y + 3; y < box.y + box.h - 3; ++y)
        for (int x = box.x + 3; x < box.x + box.w - 3; ++x) {
            if (x < 0 || y < 0 || x >= shot.getWidth() || y >= shot.getHeight())
                continue;
            const juce::Colour pixel = shot.getPixelAt(x, y);
            const int step = std::max({pixel.getRed() - face.getRed(), pixel.getGreen() - face.getGreen(),
                                       pixel.getBlue() - face.getBlue()});
            ink.peak = std::max(ink.peak, step);
            ink.pixels += step >= kClearStep ? 1 : 0;
        }
    return ink;
}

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
    const juce::Image shot = journey.Snapshot("browser-off");
    ASSERT_TRUE(shot.isValid());

    // The greyed controls keep their labels readable, dimmer than the page's CLOSE, which stays usable.
    const LabelInk usable = InkOnFace(shot, journey.Component("Preset Browser Close").bounds);
    ASSERT_GE(usable.pixels, 20);
    for (const char* name : {"Types Filter Button", "All Sounds Button", "Playlists View Button",
                             "PRL Header Sort Button 1", "PRL Header Sort Button 2"}) {
        const ComponentView control = journey.Component(name);
        EXPECT_FALSE(control.enabled) << name;
        const LabelInk ink = InkOnFace(shot, control.bounds);
        EXPECT_GE(ink.pixels, 20) << name << ": its label is not drawn";
        EXPECT_LT(ink.peak, usable.peak) << name << ": its label is not greyed";
    }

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

// A database overwritten by random bytes is set aside by whichever instance the host made first: the
// panel the user opens tells it once, in the start's message, before the tour question.
TEST(BrowserOffJourney, ADamagedDatabaseIsToldOnThePanelOnce)
{
    Journey journey("damaged-notice");
    const std::filesystem::path database = journey.Copy().userData / "preset" / "db.db3";
    std::filesystem::create_directories(database.parent_path());
    std::string bytes(4096, '\0');
    unsigned state = 216;
    for (char& byte : bytes)
        byte = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    std::ofstream(database, std::ios::binary) << bytes;
    ASSERT_TRUE(journey.Launch());
    const ComponentView message = journey.WaitFor("MessagePopup", [](const ComponentView& view) {
        return view.reached && std::any_of(view.children.begin(), view.children.end(), [](const ComponentView::Part& part) {
                   return part.text.find("was damaged: it was kept as db.db3.damaged-") != std::string::npos;
               });
    });
    EXPECT_TRUE(std::any_of(message.children.begin(), message.children.end(), [](const ComponentView::Part& part) {
        return part.text.find("a new one is being built from your preset files") != std::string::npos;
    })) << journey.Log();
    ASSERT_NO_FATAL_FAILURE(ClickPopupButton(journey, "MessagePopup", "Ok"));
    ASSERT_NO_FATAL_FAILURE(ClickPopupButton(journey, "First Start MessagePopup", "No"));
    // Once: the browser page opened afterwards lists the rebuilt database and tells nothing more.
    journey.Click("Toolbar_Preset_Lib");
    const ComponentView list = journey.WaitFor("PRL Body", [](const ComponentView& view) { return view.rowCount > 10; });
    EXPECT_GT(list.rowCount, 10) << journey.Log();
    EXPECT_FALSE(journey.Component("MessagePopup").showing);
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

} // namespace BrowserOffJourneys
