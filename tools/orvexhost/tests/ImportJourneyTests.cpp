// The journey of a playlist archive import cancelled from its wait message (the driven editor of
// EditorJourneyTests.cpp, which holds the program's main): "Import..." in the settings menu, the
// archive chosen in the file chooser, "Cancel" clicked in "Importing, please wait . . .". The import
// leaves no playlist and no temporary folder, the browser still answers, and a later import of
// another archive succeeds.
#include "FileChooserSteps.h"
#include "Journey.h"
#include "PlaylistSteps.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A namespace of its own: this file may share a unity batch with the other journeys.
namespace ImportJourneys {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kWaitMessage = "Importing, please wait . . .";

std::string PlaylistJson(const std::string& name)
{
    return R"({"version":2,"name":")" + name +
           R"(","instrument":"Orvex V3","idx":0,"songs":[{"name":"Song","idx":0,"presets":[]}]})";
}

// A deflated archive of the entries (name -> bytes, which outlive the call), as a user's playlist archive is.
void WriteArchive(const fs::path& path, const std::vector<std::pair<std::string, const juce::MemoryBlock*>>& entries)
{
    juce::ZipFile::Builder builder;
    for (const auto& [name, bytes] : entries)
        builder.addEntry(new juce::MemoryInputStream(bytes->getData(), bytes->getSize(), false), 1, juce::String(name),
                         juce::Time::getCurrentTime());
    juce::FileOutputStream out{juce::File(path.string())};
    ASSERT_TRUE(out.openedOk()) << path;
    ASSERT_TRUE(builder.writeToStream(out, nullptr)) << path;
}

juce::MemoryBlock Text(const std::string& text)
{
    return {text.data(), text.size()};
}

// A playlist archive the import takes a long while over: as many entries as it accepts, each of them
// written and synced on its own, and the whole close to what it may inflate to.
void WriteHeldArchive(const fs::path& path, const std::string& name)
{
    constexpr int kEntries = 19000;
    const juce::MemoryBlock padding(48 * 1024, true);
    const juce::MemoryBlock json = Text(PlaylistJson(name));
    std::vector<std::pair<std::string, const juce::MemoryBlock*>> entries{{name + "/" + name + ".json", &json}};
    entries.reserve(kEntries + 1);
    for (int entry = 0; entry < kEntries; ++entry)
        entries.emplace_back(name + "/Song/" + std::to_string(entry) + "/padding", &padding);
    WriteArchive(path, entries);
}

// The folder the browser keeps its database, playlists and import folders in.
fs::path DataRoot(const fs::path& home)
{
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(home, error); it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->path().filename() == "db.db3")
            return it->path().parent_path();
    return {};
}

// A file or folder of that name anywhere below the folder.
bool Holds(const fs::path& folder, const std::string& name)
{
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->path().filename() == name)
            return true;
    return false;
}

// The import's wait message as it shows (an import that takes a while: a quick one may end first).
ComponentView WaitMessage(Journey& journey)
{
    return journey.WaitFor("MessagePopup", [](const ComponentView& popup) {
        return popup.reached && popup.ChildWithText(kWaitMessage) != nullptr;
    });
}

TEST(ImportJourney, CancelInTheWaitMessageStopsThePlaylistImportAndALaterImportSucceeds)
{
    Journey journey("import-cancel");
    ASSERT_TRUE(journey.Start());
    const fs::path home = journey.Copy().home;
    ASSERT_NO_FATAL_FAILURE(WriteHeldArchive(home / "Held.oplst", "Held"));
    const juce::MemoryBlock later = Text(PlaylistJson("Later"));
    ASSERT_NO_FATAL_FAILURE(WriteArchive(home / "Later.oplst", {{"Later/Later.json", &later}}));
    const fs::path data = DataRoot(home);
    ASSERT_FALSE(data.empty()) << "the browser made no database in the home";
    const std::string panel = journey.Component("Toolbar_Settings_Button").window;

    // While the archive imports, the wait message offers "Cancel".
    FileChooserSteps::ImportFromMenu(journey, panel, "Held.oplst");
    ComponentView popup = WaitMessage(journey);
    ASSERT_TRUE(popup.reached) << "no wait message";
    popup = journey.WaitFor("MessagePopup", [](const ComponentView& shown) { return shown.ChildWithText("Cancel") != nullptr; });
    const ComponentView::Part* cancel = popup.ChildWithText("Cancel");
    ASSERT_NE(cancel, nullptr) << "the wait message offers no Cancel";
    journey.Snapshot("wait-message");
    // The wait message names what it waits for, without a warning's mark.
    EXPECT_NE(popup.ChildWithText("Import"), nullptr) << "the wait message is not titled Import";
    EXPECT_EQ(popup.ChildWithText("Info"), nullptr) << "the wait message is titled Info";
    EXPECT_EQ(journey.Component("MessagePopup Title Icon").text, "") << "the wait message shows a warning's mark";
    journey.Click(popup.window, cancel->area);

    // The message goes once the import has stopped; no error follows it.
    EXPECT_FALSE(journey.WaitFor("MessagePopup", [](const ComponentView& shown) { return !shown.showing; }).showing)
        << "the wait message stayed after Cancel";
    journey.Snapshot("cancelled");
    EXPECT_FALSE(Holds(data, "Held.json")) << "the cancelled archive became a playlist";
    std::error_code error;
    EXPECT_FALSE(fs::exists(data / "tmp", error) && !fs::is_empty(data / "tmp", error))
        << "the cancelled import left its temporary folder";

    // The browser still answers: its playlists page opens and lists no "Held".
    journey.Click("Toolbar_Preset_Lib");
    ASSERT_TRUE(journey.WaitFor("Preset Browser Page", [](const ComponentView& page) { return page.showing; }).showing);
    PlaylistSteps::OpenPlaylistsPage(journey);
    EXPECT_EQ(journey.Component("Playlists Menu").ChildWithText("Held"), nullptr);

    // A later import goes through to its end.
    FileChooserSteps::ImportFromMenu(journey, panel, "Later.oplst");
    // The success names the playlist that came in.
    const std::string imported = "The playlist \"Later\" was imported with its presets.";
    const ComponentView done = journey.WaitFor("MessagePopup", [&](const ComponentView& shown) {
        return shown.ChildWithText(imported) != nullptr;
    });
    EXPECT_NE(done.ChildWithText(imported), nullptr) << "the later import did not say what it brought";
    journey.Snapshot("imported");
    EXPECT_TRUE(Holds(data, "Later.json"));
    EXPECT_NE(journey.WaitFor("Playlists Menu", [](const ComponentView& shown) {
        return shown.ChildWithText("Later") != nullptr;
    }).ChildWithText("Later"),
              nullptr)
        << "the playlists page does not list the imported playlist";
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// A playlist import that fails tells why in its popup, as the console does: the file is no archive,
// holds a playlist of another instrument, or an older kind of playlist whose list cannot be read.
TEST(ImportJourney, AFailedPlaylistImportSaysWhy)
{
    Journey journey("import-failed");
    ASSERT_TRUE(journey.Start());
    const fs::path home = journey.Copy().home;
    {
        std::ofstream(home / "None.oplst") << "not a playlist archive";
    }
    const juce::MemoryBlock foreign =
        Text(R"({"version":2,"name":"Foreign","instrument":"Another One","idx":0,"songs":[]})");
    ASSERT_NO_FATAL_FAILURE(WriteArchive(home / "Foreign.oplst", {{"Foreign/Foreign.json", &foreign}}));
    const juce::MemoryBlock list = Text("no list of playlists");
    ASSERT_NO_FATAL_FAILURE(WriteArchive(home / "Older.oplst", {{"Older.oplst/Playlist/plugin.concert.xml", &list}}));
    const std::string panel = journey.Component("Toolbar_Settings_Button").window;
    const struct {
        const char* file;
        std::string why;
    } cases[] = {
        {"None.oplst", "incorrect file format"},
        {"Foreign.oplst", "its playlist file Foreign/Foreign.json is a playlist of another instrument"},
        {"Older.oplst", "its playlist file plugin.concert.xml lists no playlist that can be read"},
    };
    for (const auto& [file, why] : cases) {
        SCOPED_TRACE(file);
        FileChooserSteps::ImportFromMenu(journey, panel, file);
        const std::string start = "An error occurred while importing " + (home / file).string() + ": ";
        const ComponentView popup = journey.WaitFor("MessagePopup", [&](const ComponentView& view) {
            const ComponentView::Part* message = view.ChildNamed("MessagePopup Message");
            return view.reached && message != nullptr && message->text.rfind("An error occurred", 0) == 0;
        });
        const ComponentView::Part* message = popup.ChildNamed("MessagePopup Message");
        const std::string text = message != nullptr ? message->text : std::string();
        EXPECT_EQ(text.rfind(start, 0), 0u) << "the popup says: " << text;
        EXPECT_NE(text.find(why), std::string::npos) << "the popup says: " << text;
        journey.Snapshot(std::string("failed-") + fs::path(file).stem().string());
        ClickPopupButton(journey, "MessagePopup", "Ok");
        EXPECT_FALSE(journey.WaitFor("MessagePopup", [](const ComponentView& view) { return !view.showing; }).showing);
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

} // namespace ImportJourneys
