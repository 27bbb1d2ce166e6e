// The journey of a preset exported from the settings menu (the driven editor of EditorJourneyTests.cpp,
// which holds the program's main): in a home without a documents folder the file chooser opens where
// it can write, the name typed there is the archive written, and the archive reads back as the preset.
#include "FileChooserSteps.h"
#include "Journey.h"

#include "Preset/archive/PresetArchiveTransfer.h"
#include "Preset/data/PresetData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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

    journey.Click("Toolbar_Settings_Button");
    PointAtSubmenu(journey, "Export", "Export Preset...");
    journey.ChooseFromMenu("Export Preset...");
    // JUCE's own chooser, a window of its own: its file name box takes the name, Return saves.
    const ComponentView focused = FocusOutside(journey, panel);
    ASSERT_TRUE(focused.found && focused.window != panel) << "no file chooser took the keyboard";
    journey.Snapshot("chooser");
    ASSERT_NO_FATAL_FAILURE(ClickFileNameBox(journey, focused));
    // The proposed name: the instrument, the kind, the preset, the time, the archives' extension.
    const std::string proposed = journey.Component(":focused").text;
    EXPECT_EQ(proposed.rfind("Orvex V3_Preset_" + loaded + "_", 0), 0u) << proposed;
    EXPECT_TRUE(proposed.size() > 12 && proposed.substr(proposed.size() - 12) == ".orvexpreset") << proposed;
    journey.Input("key ctrl+a");
    journey.Input("type --delay 40 " + Quote("Journey Export"));
    journey.Input("key Return");

    // The chooser adds no extension: the export does, as the import chooser filters on it.
    const fs::path archive = home / "Journey Export.orvexpreset";
    const auto end = std::chrono::steady_clock::now() + kJourneyBound;
    std::error_code error;
    while (!(fs::is_regular_file(archive, error) && fs::file_size(archive, error) > 0) &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(fs::is_regular_file(archive)) << "no archive in the home folder the chooser opened in";
    EXPECT_FALSE(fs::exists(home / "Journey Export")) << "the archive was written without its extension";
    // Done, the message names the file written.
    const std::string told = "The preset \"" + loaded + "\" was exported to " + archive.string() + ".";
    const ComponentView popup = journey.WaitFor("MessagePopup", [&](const ComponentView& shown) {
        return shown.reached && shown.ChildWithText(told) != nullptr;
    });
    EXPECT_NE(popup.ChildWithText(told), nullptr) << "no message names the written archive";
    journey.Snapshot("exported");

    std::vector<Ondrel::PresetData> records;
    std::vector<Ondrel::PresetDataId> failed;
    const fs::path files = journey.Copy().root / "imported-files";
    fs::create_directories(files);
    ASSERT_TRUE(Ondrel::PresetArchiveTransfer::Import(archive.string(), records, failed, {}, files.string()));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(records.front().id.name, loaded) << "the archive holds another preset";
    const auto value = records.front().parameters.find("WIDTH_OSC1");
    ASSERT_NE(value, records.front().parameters.end());
    EXPECT_NEAR(value->second, width, 1e-4) << "the archive holds another sound";
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

} // namespace ExportJourneys
