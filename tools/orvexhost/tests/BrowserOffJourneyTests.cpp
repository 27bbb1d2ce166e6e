// Journeys of the browser page without a usable preset database (the driven editor of
// EditorJourneyTests.cpp, which holds the program's main): with a FIFO where the database belongs
// the panel opens and plays, the page says which file and why, and its controls take no click; a
// damaged, read-only or held database is told on the panel.
#include "DatabaseLockHolder.h"
#include "Journey.h"
#include "MountedFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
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
    // The controls are greyed once the page has drawn the browser off (after its message, on a busy machine).
    const juce::Image probe = journey.Snapshot("browser-off");
    ASSERT_TRUE(probe.isValid());
    const juce::Image shot = journey.SettledSnapshot("browser-off", Area{0, 0, probe.getWidth(), probe.getHeight()});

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
// Where the journey's database belongs, 4 KiB of noise: a file SQLite finds damaged.
bool Tells(const ComponentView& view, const std::string& text);

// A user bank of copies of the factory's Default preset, each under a name of its own.
void WriteUserPresets(const Journey& journey, int count)
{
    const std::filesystem::path bank = journey.Copy().userData / "preset" / "Orvex V3" / "User" / "Many";
    const std::filesystem::path source = journey.Copy().bundle / "Contents" / "preset" / "Orvex V3" / "Factory" / "Factory" / "Default";
    if (count > 0)
        std::filesystem::create_directories(bank);
    for (int index = 0; index < count; ++index)
        std::filesystem::copy_file(source, bank / ("P" + std::to_string(index)));
}

void WriteDamagedDatabase(const Journey& journey)
{
    const std::filesystem::path database = journey.Copy().userData / "preset" / "db.db3";
    std::filesystem::create_directories(database.parent_path());
    std::string bytes(4096, '\0');
    unsigned state = 216;
    for (char& byte : bytes)
        byte = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    std::ofstream(database, std::ios::binary) << bytes;
}

TEST(BrowserOffJourney, ADamagedDatabaseIsToldOnThePanelOnce)
{
    Journey journey("damaged-notice");
    WriteDamagedDatabase(journey);
    ASSERT_TRUE(journey.Launch());
    // The whole notice, whether the rebuild ended before the panel opened or after (what it could not
    // carry over from the old file then joins the notice on the screen).
    const ComponentView message = journey.WaitFor("MessagePopup", [](const ComponentView& view) {
        return view.reached && Tells(view, "was damaged: it was kept as db.db3.damaged-") &&
               Tells(view, "could not all be read from it");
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

// The rows of an area whose pixels hold the label's ink (lighter than the face by a clear step).
int InkRows(const juce::Image& shot, Area box, const juce::Colour& face)
{
    constexpr int kClearStep = 40;
    int rows = 0;
    for (int y = std::max(box.y, 0); y < std::min(box.y + box.h, shot.getHeight()); ++y) {
        bool inked = false;
        for (int x = std::max(box.x, 0); x < std::min(box.x + box.w, shot.getWidth()) && !inked; ++x) {
            const juce::Colour pixel = shot.getPixelAt(x, y);
            inked = std::max({pixel.getRed() - face.getRed(), pixel.getGreen() - face.getGreen(),
                              pixel.getBlue() - face.getBlue()}) >= kClearStep;
        }
        rows += inked ? 1 : 0;
    }
    return rows;
}

// The notice of a damaged database whose old rows could not be carried over (four lines at full
// size, more on a small screen) shows whole in its box at every size the panel opens at: the message
// lies inside the popup, above its buttons, and no line of it reaches the message's lower edge.
// The last row's library of user presets keeps the rebuild reading well after the panel opened: what
// it could not carry over joins the notice on the screen then.
TEST(BrowserOffJourney, TheDamageNoticeShowsWholeAtEverySize)
{
    const struct {
        const char* screen;
        int userPresets;
    } rows[] = {{"1366x768x24", 0}, {"1600x900x24", 0}, {"1920x1280x24", 0}, {"2560x1600x24", 0}, {"1920x1280x24", 3000}};
    for (const auto& [screen, userPresets] : rows) {
        SCOPED_TRACE(std::string(screen) + ", " + std::to_string(userPresets) + " user presets");
        Journey journey("damaged-notice-" + std::to_string(userPresets) + "-" + screen, screen);
        WriteDamagedDatabase(journey);
        WriteUserPresets(journey, userPresets);
        ASSERT_TRUE(journey.Launch());
        const std::string lost = "could not all be read from it";
        const ComponentView popup = journey.WaitFor("MessagePopup", [&](const ComponentView& view) {
            return view.reached && Tells(view, "was damaged") && Tells(view, lost);
        });
        ASSERT_TRUE(Tells(popup, lost)) << journey.Log();
        const auto message = std::find_if(popup.children.begin(), popup.children.end(),
                                          [&](const ComponentView::Part& part) { return part.text.find(lost) != std::string::npos; });
        ASSERT_NE(message, popup.children.end());
        const Area box = message->area;
        const Area whole = popup.bounds;
        EXPECT_GE(box.y, whole.y);
        EXPECT_LE(box.y + box.h, whole.y + whole.h) << "the message reaches out of its popup";
        for (const ComponentView::Part& part : popup.children) {
            if (part.text == "Ok") {
                EXPECT_LE(box.y + box.h, part.area.y) << "the message runs into the button";
            }
        }
        // The popup shown is drawn some frames later: its message awaited, then its picture settled.
        journey.SnapshotUntil("notice", [&](const juce::Image& picture) {
            return InkRows(picture, box, juce::Colour(FaceColour(picture, whole))) > 0 ? std::string()
                                                                                       : "no ink in the message's box";
        });
        const juce::Image shot = journey.SettledSnapshot("notice", whole);
        ASSERT_TRUE(shot.isValid());
        const juce::Colour face(FaceColour(shot, whole));
        EXPECT_GT(InkRows(shot, box, face), 0) << "the message draws nothing";
        // Clear of the lower edge: the last lines are drawn whole.
        constexpr int kEdgeRows = 3;
        EXPECT_EQ(InkRows(shot, Area{box.x, box.y + box.h - kEdgeRows, box.w, kEdgeRows}, face), 0)
            << "a line of the message is cut by its lower edge";
        EXPECT_TRUE(journey.Quit()) << journey.Log();
    }
}

bool Tells(const ComponentView& view, const std::string& text)
{
    return std::any_of(view.children.begin(), view.children.end(),
                       [&](const ComponentView::Part& part) { return part.text.find(text) != std::string::npos; });
}

// A data folder that cannot be written, or a database another program holds: the panel opened at
// the next start says so in its message (and nothing else: the preferences are read as they are),
// and the page lists every preset (once the lock goes).
TEST(BrowserOffJourney, AReadOnlyOrHeldDatabaseIsToldOnThePanel)
{
    using Obstacle = std::function<std::shared_ptr<void>(const std::filesystem::path& database)>;
    const struct {
        const char* name;
        Obstacle place;
        const char* told;
    } cases[] = {
        {"held-database",
         [](const std::filesystem::path& database) {
             return DatabaseLocks::HeldLock(database, DatabaseLocks::LockKind::kExclusive);
         },
         "The preset database is locked by another program: the preset browser fills once it is free."},
        {"read-only-data",
         [](const std::filesystem::path& database) {
             return ConsoleTesting::ReadOnlyWhileHeld(database.parent_path().parent_path());
         },
         "The preset database cannot be written (Read-only file system)"},
    };
    for (const auto& [name, place, told] : cases) {
        SCOPED_TRACE(name);
        Journey journey(name);
        const std::filesystem::path database = journey.Copy().userData / "preset" / "db.db3";
        // A first session lists the presets.
        ASSERT_TRUE(journey.Start());
        journey.Click("Toolbar_Preset_Lib");
        const ComponentView filled =
            journey.WaitFor("PRL Body", [](const ComponentView& view) { return view.rowCount > 10; });
        ASSERT_GT(filled.rowCount, 10) << journey.Log();
        ASSERT_TRUE(journey.Quit()) << journey.Log();

        std::shared_ptr<void> obstacle = place(database);
        if (obstacle == nullptr)
            GTEST_SKIP() << name << " cannot be set up on this machine";
        ASSERT_TRUE(journey.Launch());
        const ComponentView message =
            journey.WaitFor("MessagePopup", [&](const ComponentView& view) { return view.reached && Tells(view, told); });
        EXPECT_TRUE(Tells(message, told)) << journey.Log();
        journey.Snapshot(std::string(name) + "-told");
        ASSERT_NO_FATAL_FAILURE(ClickPopupButton(journey, "MessagePopup", "Ok"));
        // The user's choices are read where they are: the tour declined before is not offered again.
        EXPECT_FALSE(journey.Component("First Start MessagePopup").showing);
        obstacle.reset();
        journey.Click("Toolbar_Preset_Lib");
        const ComponentView list =
            journey.WaitFor("PRL Body", [&](const ComponentView& view) { return view.rowCount == filled.rowCount; });
        EXPECT_EQ(list.rowCount, filled.rowCount) << journey.Log();
        EXPECT_TRUE(journey.Quit()) << journey.Log();
    }
}

} // namespace BrowserOffJourneys
