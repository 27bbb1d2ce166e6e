// The journeys of a preset and of a playlist exported (the driven editor of EditorJourneyTests.cpp,
// which holds the program's main): in a home without a documents folder the file chooser opens where
// it can write, the name typed there is the archive written, and the archive reads back as the preset,
// or comes back as the playlist through the import chooser.
#include "FileChooserSteps.h"
#include "Journey.h"
#include "PlaylistSteps.h"

#include "Preset/archive/PresetArchiveTransfer.h"
#include "Preset/data/PresetData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

// A namespace of its own: this file may share a unity batch with the other journeys.
namespace ExportJourneys {

using namespace std::chrono_literals;
using namespace FileChooserSteps;
namespace fs = std::filesystem;

// Opens the submenu of the open menu's entry by pointing at it, as a hand does.
void PointAtSubmenu(Journey& journey, const std::string& entry, const std::string& inside)
{
    const ComponentView menu = journey.WaitFor("menu", [&](const ComponentView& shown) { return shown.ChildWithText(entry); });
    const ComponentView::Part* item = menu.ChildWithText(entry);
    ASSERT_NE(item, nullptr) << "the menu shows no " << entry;
    journey.MoveTo(menu.window, item->area.CentreX(), item->area.CentreY());
    ASSERT_NE(journey.WaitFor("menu", [&](const ComponentView& shown) { return shown.ChildWithText(inside); })
                  .ChildWithText(inside),
              nullptr)
        << entry << " opened no submenu with " << inside;
}

// The chooser's file name box, once the chooser has the keys: the name it proposes.
std::string ChooserProposal(Journey& journey, const std::string& panel)
{
    const ComponentView focused = FocusOutside(journey, panel);
    EXPECT_TRUE(focused.found && focused.window != panel) << "no file chooser took the keyboard";
    if (!focused.found || focused.window == panel)
        return {};
    ClickFileNameBox(journey, focused);
    return journey.Component(":focused").text;
}

// The file once it exists and holds something (bounded).
bool WaitWritten(const fs::path& file)
{
    std::error_code error;
    const auto end = std::chrono::steady_clock::now() + kJourneyBound;
    while (!(fs::is_regular_file(file, error) && fs::file_size(file, error) > 0) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(50ms);
    return fs::is_regular_file(file, error);
}

// Export Preset... from the settings menu; in JUCE's own chooser, a window of its own, the file name box
// takes the name and Return saves. Returns the name the chooser proposed.
std::string SaveExportAs(Journey& journey, const std::string& panel, const std::string& name)
{
    journey.Click("Toolbar_Settings_Button");
    PointAtSubmenu(journey, "Export", "Export Preset...");
    journey.ChooseFromMenu("Export Preset...");
    const std::string proposed = ChooserProposal(journey, panel);
    journey.Snapshot("chooser");
    journey.Input("key ctrl+a");
    journey.Input("type --delay 40 " + ShellWord(name));
    journey.Input("key Return");
    return proposed;
}

std::string Contents(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

// The file's bytes once they are no longer what they were (bounded): the last bytes read.
std::string ContentsOnceChanged(const fs::path& file, const std::string& was)
{
    std::string now = Contents(file);
    for (const auto end = std::chrono::steady_clock::now() + kJourneyBound;
         now == was && std::chrono::steady_clock::now() < end; now = Contents(file))
        std::this_thread::sleep_for(50ms);
    return now;
}

// The presets an exported archive holds, read back by the importer into the journey's own folder.
std::vector<Ondrel::PresetData> ReadBack(Journey& journey, const fs::path& archive)
{
    std::vector<Ondrel::PresetData> records;
    std::vector<Ondrel::PresetDataId> failed;
    const fs::path files = journey.Copy().root / "imported-files";
    fs::create_directories(files);
    EXPECT_TRUE(Ondrel::PresetArchiveTransfer::Import(archive.string(), records, failed, {}, files.string()));
    EXPECT_TRUE(failed.empty()) << failed.size() << " presets of the archive failed";
    return records;
}

TEST(ExportJourney, ExportPresetWritesTheArchiveWhereTheChooserOpenedAndItReadsBack)
{
    Journey journey("export");
    ASSERT_TRUE(journey.Start());
    const fs::path home = journey.Copy().home;
    ASSERT_FALSE(fs::exists(home / "Documents")) << "the journey's home is not a fresh one";
    const std::string panel = journey.Component("Toolbar_Settings_Button").window;
    const std::string loaded = journey.WaitFor("Toolbar_Preset_Preset", [](const ComponentView& box) {
        return !box.text.empty();
    }).text;
    ASSERT_FALSE(loaded.empty());
    const double width = journey.Value("WIDTH_OSC1");

    std::string proposed;
    ASSERT_NO_FATAL_FAILURE(proposed = SaveExportAs(journey, panel, "Journey Export"));
    // The proposed name: the instrument, the kind, the preset, the time, the archives' extension.
    EXPECT_EQ(proposed.rfind("Orvex V3_Preset_" + loaded + "_", 0), 0u) << proposed;
    EXPECT_TRUE(proposed.size() > 12 && proposed.substr(proposed.size() - 12) == ".orvexpreset") << proposed;

    // The chooser adds no extension: the export does, as the import chooser filters on it.
    const fs::path archive = home / "Journey Export.orvexpreset";
    ASSERT_TRUE(WaitWritten(archive)) << "no archive in the home folder the chooser opened in";
    EXPECT_FALSE(fs::exists(home / "Journey Export")) << "the archive was written without its extension";
    // Done, the message names the file written.
    const std::string told = "The preset \"" + loaded + "\" was exported to " + archive.string() + ".";
    const ComponentView popup = journey.WaitFor("MessagePopup", [&](const ComponentView& shown) {
        return shown.reached && shown.ChildWithText(told) != nullptr;
    });
    EXPECT_NE(popup.ChildWithText(told), nullptr) << "no message names the written archive";
    journey.Snapshot("exported");

    const std::vector<Ondrel::PresetData> records = ReadBack(journey, archive);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().id.name, loaded) << "the archive holds another preset";
    const auto value = records.front().parameters.find("WIDTH_OSC1");
    ASSERT_NE(value, records.front().parameters.end());
    EXPECT_NEAR(value->second, width, 1e-4) << "the archive holds another sound";
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// The message popup once it says something starting with the text; its Ok clicked.
void DismissMessageStarting(Journey& journey, const std::string& start)
{
    const ComponentView popup = journey.WaitFor("MessagePopup", [&](const ComponentView& shown) {
        for (const ComponentView::Part& child : shown.children)
            if (child.text.rfind(start, 0) == 0)
                return shown.reached;
        return false;
    });
    EXPECT_TRUE(popup.reached) << "no message says \"" << start << "...\"";
    ClickPopupButton(journey, "MessagePopup", "Ok");
}

// A chooser's name box has the keys as the chooser opens: a name typed at first sight, as a quick hand
// types once the chooser's window holds the keys, replaces the name offered and Return takes it; five
// exports in a row, then the import chooser, which reads the archive typed at first sight.
TEST(ExportJourney, ANameTypedTheMomentTheChooserOpensIsTheFileItTakes)
{
    Journey journey("export-first-sight");
    ASSERT_TRUE(journey.Start());
    const fs::path home = journey.Copy().home;
    const std::string panel = journey.Component("Toolbar_Settings_Button").window;
    for (int take = 1; take <= 5; ++take) {
        SCOPED_TRACE("export " + std::to_string(take));
        const std::string name = "Quick Export " + std::to_string(take);
        journey.Click("Toolbar_Settings_Button");
        PointAtSubmenu(journey, "Export", "Export Preset...");
        journey.ChooseFromMenu("Export Preset...");
        const ComponentView chooser = FocusOutside(journey, panel);
        ASSERT_TRUE(chooser.found && chooser.window != panel) << "no file chooser took the keyboard";
        journey.Input("type --delay 20 " + ShellWord(name));
        journey.Input("key Return");
        EXPECT_TRUE(WaitWritten(home / (name + ".orvexpreset")))
            << "the name typed at first sight was not the one used; the keys were on " << chooser.name << " at "
            << chooser.bounds.x << "," << chooser.bounds.y << " " << chooser.bounds.w << "x" << chooser.bounds.h
            << " holding \"" << chooser.text << "\"";
        DismissMessageStarting(journey, "The preset \"");
    }
    journey.Click("Toolbar_Settings_Button");
    journey.ChooseFromMenu("Import...");
    const ComponentView chooser = FocusOutside(journey, panel);
    ASSERT_TRUE(chooser.found && chooser.window != panel) << "no import chooser took the keyboard";
    journey.Input("type --delay 20 " + ShellWord("Quick Export 1.orvexpreset"));
    journey.Input("key Return");
    DismissMessageStarting(journey, "Presets imported successfully.");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// A name typed without the extension names an archive the chooser did not ask about: when it exists,
// the export asks before overwriting it, over the panel; Cancel keeps it, Overwrite writes the preset
// and says so.
TEST(ExportJourney, ANameTypedWithoutTheExtensionAsksBeforeOverwritingTheArchiveOfThatName)
{
    Journey journey("export-overwrite");
    ASSERT_TRUE(journey.Start());
    const fs::path home = journey.Copy().home;
    const fs::path archive = home / "Mine.orvexpreset";
    const std::string earlier = "an earlier archive";
    std::ofstream(archive, std::ios::binary) << earlier;
    const std::string panel = journey.Component("Toolbar_Settings_Button").window;
    const std::string loaded = journey.WaitFor("Toolbar_Preset_Preset", [](const ComponentView& box) {
        return !box.text.empty();
    }).text;
    const std::string asked =
        "There is already a file called " + archive.string() + ". Are you sure you want to overwrite it?";
    const auto waitAsked = [&] {
        return journey.WaitFor("MessagePopup", [&](const ComponentView& shown) {
            return shown.reached && shown.ChildWithText(asked) != nullptr;
        });
    };
    const juce::Image before = journey.Snapshot("overwrite-before");

    ASSERT_NO_FATAL_FAILURE(SaveExportAs(journey, panel, "Mine"));
    const ComponentView question = waitAsked();
    ASSERT_NE(question.ChildWithText(asked), nullptr) << "the export did not ask before overwriting " << archive;
    // The export writes in the chooser's callback or not at all: by the question it would have written.
    EXPECT_EQ(Contents(archive), earlier) << "the archive was overwritten before the answer";
    // The question is drawn over the panel where it lies.
    const juce::Image shown = journey.Snapshot("overwrite-asked");
    int changed = 0;
    for (int y = question.bounds.y; y < question.bounds.y + question.bounds.h; ++y)
        for (int x = question.bounds.x; x < question.bounds.x + question.bounds.w; ++x)
            if (x < shown.getWidth() && y < shown.getHeight() && shown.getPixelAt(x, y) != before.getPixelAt(x, y))
                ++changed;
    EXPECT_GE(changed, question.bounds.w * question.bounds.h / 4) << "the question is not drawn on top";
    const ComponentView::Part* cancel = question.ChildWithText("Cancel");
    ASSERT_NE(cancel, nullptr);
    journey.Click(question.window, cancel->area);
    EXPECT_FALSE(journey.WaitFor("MessagePopup", [](const ComponentView& popup) { return !popup.showing; }).showing);
    EXPECT_EQ(Contents(archive), earlier) << "Cancel overwrote the archive";
    EXPECT_FALSE(fs::exists(home / "Mine"));

    ASSERT_NO_FATAL_FAILURE(SaveExportAs(journey, panel, "Mine"));
    const ComponentView again = waitAsked();
    const ComponentView::Part* overwrite = again.ChildWithText("Overwrite");
    ASSERT_NE(overwrite, nullptr) << "the export did not ask the second time";
    journey.Click(again.window, overwrite->area);
    EXPECT_NE(ContentsOnceChanged(archive, earlier), earlier) << "Overwrite left the archive as it was";
    const std::string told = "The preset \"" + loaded + "\" was exported to " + archive.string() + ".";
    EXPECT_NE(journey.WaitFor("MessagePopup", [&](const ComponentView& popup) {
                         return popup.reached && popup.ChildWithText(told) != nullptr;
                     }).ChildWithText(told),
              nullptr)
        << "no message names the written archive";
    journey.Snapshot("overwrite-done");
    const std::vector<Ondrel::PresetData> records = ReadBack(journey, archive);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().id.name, loaded);
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// No text of the shown message popup speaks of a bank.
void ExpectNoBank(const ComponentView& popup, const std::string& step)
{
    for (const ComponentView::Part& part : popup.children)
        EXPECT_FALSE(juce::String(part.text).containsIgnoreCase("bank")) << step << ": "" << part.text << """;
}

// A playlist made with "+ New" (what is typed replaces the offered name) and exported from its menu in
// a home without a documents folder: the chooser opens in the home and proposes the playlist's archive
// name, a name typed without the extension writes the archive with it, the message names the file and
// every text says playlist. The import chooser takes the file back: the playlist comes in under a free
// name, which the message tells. With no playlist open, the playlist menu says why its entries act on
// nothing.
TEST(ExportJourney, APlaylistExportedAnywhereComesBackThroughTheImportChooser)
{
    Journey journey("export-playlist");
    ASSERT_TRUE(journey.Start());
    const fs::path home = journey.Copy().home;
    ASSERT_FALSE(fs::exists(home / "Documents")) << "the journey's home is not a fresh one";
    const std::string panel = journey.Component("Toolbar_Settings_Button").window;
    journey.Click("Toolbar_Preset_Lib");
    ASSERT_TRUE(journey.WaitFor("Preset Browser Page", [](const ComponentView& page) { return page.showing; }).showing);
    PlaylistSteps::OpenPlaylistsPage(journey);

    journey.Click("Playlist Menu Button");
    const ComponentView idle = journey.WaitFor("menu", [](const ComponentView& shown) {
        return shown.showing && shown.ChildWithText("Export Playlist") != nullptr;
    });
    EXPECT_NE(idle.ChildWithText("Open a playlist first"), nullptr) << "with no playlist open the menu does not say why";
    journey.Input("key Escape");
    ASSERT_FALSE(journey.WaitFor("menu", [](const ComponentView& shown) { return !shown.showing; }).showing);

    journey.Click("New Playlist Button");
    ASSERT_TRUE(journey.WaitFor("TextInputPopup Text Entry", [](const ComponentView& box) { return box.focused; }).focused)
        << "the name popup takes no keys";
    journey.Input("type --delay 40 Live");
    journey.Input("key Return");
    const ComponentView menu = journey.WaitFor("Playlists Menu", [](const ComponentView& shown) {
        return !shown.children.empty() && shown.ChildWithText("Playlist 1") == nullptr;
    });
    EXPECT_NE(menu.ChildWithText("Live"), nullptr) << "the typed name did not replace the offered one";
    ASSERT_NO_FATAL_FAILURE(PlaylistSteps::OpenPlaylist(journey, "Live"));

    journey.Click("Playlist Menu Button");
    journey.ChooseFromMenu("Export Playlist");
    EXPECT_EQ(ChooserProposal(journey, panel), "Live.oplst");
    journey.Snapshot("playlist-chooser");
    journey.Input("key ctrl+a");
    journey.Input("type --delay 40 " + ShellWord("Journey Set"));
    journey.Input("key Return");
    const fs::path archive = home / "Journey Set.oplst";
    ASSERT_TRUE(WaitWritten(archive)) << "no archive in the home folder the chooser opened in";
    EXPECT_FALSE(fs::exists(home / "Journey Set")) << "the archive was written without its extension";
    const std::string told = "The playlist \"Live\" was exported to " + archive.string() + ".";
    const ComponentView done = journey.WaitFor("MessagePopup", [&](const ComponentView& shown) {
        return shown.reached && shown.ChildWithText(told) != nullptr;
    });
    EXPECT_NE(done.ChildWithText(told), nullptr) << "no message names the written archive";
    ExpectNoBank(done, "the export's message");
    journey.Snapshot("playlist-exported");
    ClickPopupButton(journey, "MessagePopup", "Ok");

    journey.Click("Toolbar_Settings_Button");
    journey.ChooseFromMenu("Import...");
    ChooserProposal(journey, panel);
    journey.Input("key ctrl+a");
    journey.Input("type --delay 40 " + ShellWord("Journey Set.oplst"));
    journey.Input("key Return");
    const std::string imported = "The playlist \"Live (1)\" was imported with its presets.";
    const ComponentView back = journey.WaitFor("MessagePopup", [&](const ComponentView& shown) {
        return shown.ChildWithText(imported) != nullptr;
    });
    EXPECT_NE(back.ChildWithText(imported), nullptr) << "the import does not name the playlist it brought";
    journey.Snapshot("playlist-imported");
    EXPECT_NE(journey.WaitFor("Playlists Menu", [](const ComponentView& shown) {
        return shown.ChildWithText("Live (1)") != nullptr;
    }).ChildWithText("Live (1)"),
              nullptr)
        << "the playlists page does not list the imported playlist";
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

} // namespace ExportJourneys
