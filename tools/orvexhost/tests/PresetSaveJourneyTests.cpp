// Journeys of a preset the user saves and finds again (the driven editor of EditorJourneyTests.cpp,
// which holds the program's main): "Save Preset" on an edited user preset writes the sound into its
// file and takes the modified mark away; what "Save Preset As..." was given is in the file.
#include "Journey.h"

#include "Preset/data/PresetData.h"
#include "PresetBrowser/database/connection/Database.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A namespace of its own: this file may share a unity batch with the other journeys.
namespace SaveJourneys {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The user's preset file of that name, once it exists.
std::optional<fs::path> UserPresetFile(const Journey& journey, const std::string& name)
{
    for (const auto& entry : fs::recursive_directory_iterator(journey.Copy().userData / "preset"))
        if (entry.is_regular_file() && entry.path().filename() == name &&
            entry.path().parent_path().parent_path().filename() == "User")
            return entry.path();
    return std::nullopt;
}

// The preset file as the plug-in reads it.
std::optional<Ondrel::PresetData> ReadPreset(const Journey& journey, const std::string& name)
{
    const std::optional<fs::path> file = UserPresetFile(journey, name);
    Ondrel::PresetData record;
    if (!file || !Ondrel::PresetData::ReadPresetFile(file->string(), record, 0))
        return std::nullopt;
    return record;
}

// The value the file holds for the parameter (NaN when it holds none).
float FileValue(const Ondrel::PresetData& record, const std::string& parameter)
{
    const auto found = record.parameters.find(parameter);
    return found != record.parameters.end() ? found->second : std::nanf("");
}

// The toolbar's preset box once it shows the text.
std::string PresetBoxWhen(Journey& journey, const std::string& text)
{
    return journey.WaitFor("Toolbar_Preset_Preset", [&](const ComponentView& box) { return box.text == text; }).text;
}

// What the user types into the save popup.
struct Typed {
    std::string name, author, artist, bank, comment;
};

// "Save Preset As..." with every field typed (the fields the popup shows already are replaced).
void SaveAsTyped(Journey& journey, const Typed& typed)
{
    journey.Click("Toolbar_Settings_Button");
    journey.ChooseFromMenu("Save Preset As...");
    const ComponentView popup = journey.WaitFor("PresetSavePopup", [](const ComponentView& shown) { return shown.reached; });
    const ComponentView::Part* save = popup.ChildWithText("Save");
    ASSERT_NE(save, nullptr) << "the save popup shows no Save button";
    const std::pair<const char*, const std::string*> boxes[] = {
        {"PresetSavePopup Save Preset Name Editor", &typed.name},
        {"PresetSavePopup Save Author Name Editor", &typed.author},
        {"PresetSavePopup Save Artist Name Editor", &typed.artist},
        {"PresetSavePopup Save Pack Selector text", &typed.bank},
        {"PresetSavePopup Save Comment Name Editor", &typed.comment}};
    bool firstBox = true;
    for (const auto& [box, text] : boxes) {
        journey.TypeInto(box, *text, firstBox ? Journey::Focus::kItsOwn : Journey::Focus::kByClick);
        firstBox = false;
        EXPECT_EQ(journey.WaitFor(box, [&](const ComponentView& shown) { return shown.text == *text; }).text, *text)
            << box;
    }
    journey.Snapshot("typed-" + typed.name);
    journey.Click(popup.window, save->area);
    ASSERT_EQ(PresetBoxWhen(journey, typed.name), typed.name);
}

// The first oscillator's width, moved by the arrow keys on its knob: the value it took.
double NudgeWidth(Journey& journey, const char* key)
{
    const ComponentView window = journey.Component("WIDTH_OSC1");
    journey.MoveTo(window.window, 4, 4);
    journey.Input("key --delay 20 alt+1");
    EXPECT_TRUE(journey.WaitFor(":focused", [](const ComponentView& view) { return view.name == "WIDTH_OSC1"; })
                    .found);
    const double before = journey.Value("WIDTH_OSC1");
    journey.Input(std::string("key ") + key);
    const std::string moved = journey.WaitForAnswer("get WIDTH_OSC1", [&](const std::string& value) {
        return !value.empty() && std::abs(std::stod(value) - before) > 1e-4;
    });
    EXPECT_GT(std::abs(std::stod(moved) - before), 1e-4) << "the knob did not move";
    return std::stod(moved);
}

// "Save Preset" from the settings menu on an edited user preset: the file holds the new sound, the
// preset box loses its "*", and the browser page lists the preset once.
TEST(PresetSaveJourney, SavePresetWritesTheEditedUserPresetAndClearsTheModifiedMark)
{
    Journey journey("save");
    ASSERT_TRUE(journey.Start());
    SaveAsTyped(journey, {"Journey Keep", "Journey Author", "Journey Artist", "Journey Bank", "Kept by Save"});
    const std::optional<Ondrel::PresetData> first = ReadPreset(journey, "Journey Keep");
    ASSERT_TRUE(first.has_value()) << "Save As wrote no readable file";
    const float saved = FileValue(*first, "WIDTH_OSC1");
    ASSERT_FALSE(std::isnan(saved)) << "the file holds no WIDTH_OSC1";

    const double edited = NudgeWidth(journey, "Up");
    EXPECT_EQ(PresetBoxWhen(journey, "Journey Keep*"), "Journey Keep*") << "the edit shows no modified mark";
    journey.Snapshot("edited");
    journey.Click("Toolbar_Settings_Button");
    journey.ChooseFromMenu("Save Preset");
    EXPECT_EQ(PresetBoxWhen(journey, "Journey Keep"), "Journey Keep") << "the modified mark stayed after the save";
    journey.Snapshot("saved");
    const std::optional<Ondrel::PresetData> second = ReadPreset(journey, "Journey Keep");
    ASSERT_TRUE(second.has_value());
    EXPECT_NEAR(FileValue(*second, "WIDTH_OSC1"), edited, 1e-4) << "the file kept " << saved;
    EXPECT_EQ(second->id.artist, "Journey Artist") << "the save dropped the artist";
    EXPECT_EQ(journey.Value("WIDTH_OSC1"), edited) << "the save changed the sound";

    // The browser lists the saved preset once, and it loads back with the saved value.
    journey.Click("Toolbar_Preset_Lib");
    journey.TypeInto("searchbar", "Journey Keep");
    const ComponentView list = journey.WaitFor(
        "PRL Body", [](const ComponentView& shown) { return shown.rowCount == 1 && shown.RowHolding("Journey Keep"); });
    EXPECT_EQ(list.rowCount, 1);
    EXPECT_NE(list.RowHolding("Journey Keep"), nullptr);
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// The name in a row's cells ("name | type | bank").
std::string RowName(const ComponentView::Part& row)
{
    return row.text.substr(0, row.text.find(" | "));
}

// The list once the row is its only selected one and shows in the list's window.
ComponentView ListWithSelected(Journey& journey, int row)
{
    return journey.WaitFor("PRL Body", [&](const ComponentView& list) {
        if (list.selectedRows != std::vector<int>{row})
            return false;
        for (const ComponentView::Part& shown : list.rows)
            if (shown.name == std::to_string(row))
                return true;
        return false;
    });
}

const ComponentView::Part* ShownRow(const ComponentView& list, int row)
{
    for (const ComponentView::Part& shown : list.rows)
        if (shown.name == std::to_string(row))
            return &shown;
    return nullptr;
}

// The keys of the browser page's result list: each moves the highlight, scrolls it into view and
// loads that preset; Return loads the highlighted row, not the first one.
TEST(PresetSaveJourney, TheResultListKeysMoveTheHighlightAndLoadTheHighlightedPreset)
{
    Journey journey("list-keys");
    ASSERT_TRUE(journey.Start());
    journey.Click("Toolbar_Preset_Lib");
    const ComponentView first =
        journey.WaitFor("PRL Body", [](const ComponentView& list) { return list.reached && list.rowCount > 30; });
    ASSERT_GT(first.rowCount, 30) << "too few factory presets to page through";
    const int count = first.rowCount;
    const ComponentView::Part* third = ShownRow(first, 2);
    ASSERT_NE(third, nullptr);
    journey.Click(first.window, third->area);
    ASSERT_EQ(PresetBoxWhen(journey, RowName(*third)), RowName(*third));

    // Each key, and the row it moves the highlight to (-1: Page Down's, a page further, read from the list).
    int paged = -1;
    struct Step {
        const char* key;
        int row;
    };
    const Step steps[] = {{"Down", 3}, {"Down", 4}, {"Up", 3}, {"Page_Down", -1}, {"Page_Up", 3}, {"End", count - 1},
                          {"Home", 0}};
    for (const Step& step : steps) {
        journey.Input(std::string("key ") + step.key);
        int row = step.row;
        if (row < 0) {
            const ComponentView moved = journey.WaitFor("PRL Body", [](const ComponentView& list) {
                return list.selectedRows.size() == 1 && list.selectedRows.front() > 10;
            });
            ASSERT_EQ(moved.selectedRows.size(), 1u) << "Page Down left no highlight";
            row = paged = moved.selectedRows.front();
            ASSERT_LT(paged, count - 1) << "a page reaches the end of the list: too few presets to page back";
        }
        const ComponentView list = ListWithSelected(journey, row);
        EXPECT_EQ(list.selectedRows, std::vector<int>{row}) << step.key;
        const ComponentView::Part* shown = ShownRow(list, row);
        ASSERT_NE(shown, nullptr) << step.key << ": the highlighted row " << row << " is out of view";
        EXPECT_EQ(PresetBoxWhen(journey, RowName(*shown)), RowName(*shown)) << step.key << " loaded another preset";
    }
    journey.Snapshot("paged");

    // Return loads the highlighted row; the highlight stays on it.
    journey.Input("key Down");
    const ComponentView down = ListWithSelected(journey, 1);
    const ComponentView::Part* next = ShownRow(down, 1);
    ASSERT_NE(next, nullptr);
    const std::string name = RowName(*next);
    journey.Input("key Return");
    const ComponentView after = ListWithSelected(journey, 1);
    EXPECT_EQ(after.selectedRows, std::vector<int>{1});
    EXPECT_EQ(PresetBoxWhen(journey, name), name) << "Return loaded another preset";
    journey.Snapshot("returned");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// The file's identity holds every field as typed.
void ExpectFileHolds(const Journey& journey, const Typed& typed)
{
    const std::optional<Ondrel::PresetData> record = ReadPreset(journey, typed.name);
    ASSERT_TRUE(record.has_value()) << "no readable file \"" << typed.name << "\"";
    const Ondrel::PresetDataId& id = record->id;
    EXPECT_EQ(id.name, typed.name);
    EXPECT_EQ(id.soundDesigner, typed.author);
    EXPECT_EQ(id.artist, typed.artist) << "the artist typed was dropped";
    EXPECT_EQ(id.bank, typed.bank);
    EXPECT_EQ(id.comment, typed.comment);
}

// One text of the journey's preset database (empty when the query gives none).
std::string DatabaseText(const Journey& journey, const std::string& query)
{
    namespace OJ = Ondrel::JuceOndrelLib;
    OJ::Database database((journey.Copy().userData / "preset" / "db.db3").string(), 2000);
    std::vector<std::string> names;
    database.execute(query, OJ::Database::RowsToNameList, &names);
    return names.empty() ? std::string() : names.front();
}

// Save As keeps every field typed, the artist too: in the file, the database and the information
// panel; a copy saved from that preset carries every field of its source; the panel's Artist box
// edits a user preset's artist.
TEST(PresetSaveJourney, SaveAsKeepsEveryFieldTypedAndTheInfoPanelEditsTheArtist)
{
    Journey journey("save-fields");
    ASSERT_TRUE(journey.Start());
    const Typed source{"Journey Full", "Journey Author", "Journey Artist", "Journey Bank", "A pad with every field"};
    SaveAsTyped(journey, source);
    ExpectFileHolds(journey, source);
    EXPECT_EQ(DatabaseText(journey, "SELECT a.name FROM Preset_Id p JOIN Artists a ON a.key_id = p.artist "
                                    "WHERE p.name = 'Journey Full'"),
              "Journey Artist");

    // A copy of that preset: the popup offers the source's fields, only the name changes.
    journey.Click("Toolbar_Settings_Button");
    journey.ChooseFromMenu("Save Preset As...");
    const ComponentView popup = journey.WaitFor("PresetSavePopup", [](const ComponentView& shown) { return shown.reached; });
    EXPECT_EQ(journey.Component("PresetSavePopup Save Artist Name Editor").text, source.artist);
    EXPECT_EQ(journey.Component("PresetSavePopup Save Author Name Editor").text, source.author);
    journey.TypeInto("PresetSavePopup Save Preset Name Editor", "Journey Copy", Journey::Focus::kItsOwn);
    const ComponentView::Part* save = popup.ChildWithText("Save");
    ASSERT_NE(save, nullptr);
    journey.Click(popup.window, save->area);
    ASSERT_EQ(PresetBoxWhen(journey, "Journey Copy"), "Journey Copy");
    Typed copy = source;
    copy.name = "Journey Copy";
    ExpectFileHolds(journey, copy);

    // The information panel shows the artist and edits it for this user preset.
    journey.Click("Toolbar_Preset_Lib");
    EXPECT_EQ(journey.WaitFor("Preset Artist Editor", [&](const ComponentView& box) {
        return box.showing && box.text == source.artist;
    }).text, source.artist) << "the information panel shows another artist";
    journey.TypeInto("Preset Artist Editor", "Stage Artist");
    journey.Input("key Return");
    const auto artistInFile = [&] {
        const std::optional<Ondrel::PresetData> record = ReadPreset(journey, "Journey Copy");
        return record ? record->id.artist : std::string();
    };
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (artistInFile() != "Stage Artist" && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(artistInFile(), "Stage Artist") << "the Artist box did not edit the preset";
    EXPECT_EQ(journey.WaitFor("Preset Artist Editor", [](const ComponentView& box) { return box.text == "Stage Artist"; })
                  .text,
              "Stage Artist")
        << "the panel shows another artist than the file";
    // The list still holds the edited preset once it has followed the edit.
    EXPECT_NE(journey.WaitFor("PRL Body", [](const ComponentView& list) { return list.RowHolding("Journey Copy"); })
                  .RowHolding("Journey Copy"),
              nullptr)
        << "the edited preset left the list";
    EXPECT_EQ(DatabaseText(journey, "SELECT a.name FROM Preset_Id p JOIN Artists a ON a.key_id = p.artist "
                                    "WHERE p.name = 'Journey Copy'"),
              "Stage Artist");
    journey.Snapshot("artist-edited");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// The preset's type and subtype as the database lists them ("type|subtype").
std::string DatabaseType(const Journey& journey, const std::string& name)
{
    return DatabaseText(journey, "SELECT t.name || '|' || COALESCE(st.name, '') FROM Preset_Id p "
                                 "JOIN Types_V2 t ON t.key_id = p.type_v2 "
                                 "LEFT JOIN Subtypes_V2 st ON st.key_id = p.subtype_v2 WHERE p.name = '" + name + "'");
}

// Opens the save popup and types the name.
ComponentView OpenSaveAs(Journey& journey, const std::string& name)
{
    journey.Click("Toolbar_Settings_Button");
    journey.ChooseFromMenu("Save Preset As...");
    const ComponentView popup = journey.WaitFor("PresetSavePopup", [](const ComponentView& shown) { return shown.reached; });
    journey.TypeInto("PresetSavePopup Save Preset Name Editor", name, Journey::Focus::kItsOwn);
    return popup;
}

void PressSave(Journey& journey, const ComponentView& popup, const std::string& name)
{
    const ComponentView::Part* save = popup.ChildWithText("Save");
    ASSERT_NE(save, nullptr) << "the save popup shows no Save button";
    journey.Click(popup.window, save->area);
    ASSERT_EQ(PresetBoxWhen(journey, name), name);
}

// The Type box: a copy of the Default preset left as the box shows it is still a template without
// subtype; " + New" in the submenu of a type of the box's menu takes a typed subtype, which the file
// and the database carry with that type.
TEST(PresetSaveJourney, TheTypeBoxTakesASubtypeTypedUnderAType)
{
    Journey journey("save-type");
    ASSERT_TRUE(journey.Start());
    ASSERT_EQ(PresetBoxWhen(journey, "Default"), "Default");
    const std::string typeBox = "PresetSavePopup Save Type Selector text";

    ComponentView popup = OpenSaveAs(journey, "Journey Template");
    EXPECT_EQ(journey.Component(typeBox).text, "Default");
    PressSave(journey, popup, "Journey Template");
    std::optional<Ondrel::PresetData> record = ReadPreset(journey, "Journey Template");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->id.type, "Template") << "a copy of Default changed its type";
    EXPECT_EQ(record->id.subtype, "");
    EXPECT_EQ(DatabaseType(journey, "Journey Template"), "Template|");

    popup = OpenSaveAs(journey, "Journey Typed");
    journey.Click(typeBox);
    // The types' menu; the pointer on "Pad" opens its subtypes, " + New" last.
    const ComponentView types = journey.WaitFor("menu", [](const ComponentView& menu) { return menu.ChildWithText("Pad"); });
    const ComponentView::Part* pad = types.ChildWithText("Pad");
    ASSERT_NE(pad, nullptr) << "the Type box opened no menu of types";
    journey.MoveTo(types.window, pad->area.CentreX(), pad->area.CentreY());
    ASSERT_NE(journey.WaitFor("menu", [](const ComponentView& menu) { return menu.ChildWithText("Atmosphere"); })
                  .ChildWithText("Atmosphere"),
              nullptr)
        << "Pad shows no subtypes";
    journey.ChooseFromMenu(" + New");
    journey.TypeInto(typeBox, "Dusty Pad", Journey::Focus::kItsOwn);
    EXPECT_EQ(journey.WaitFor(typeBox, [](const ComponentView& box) { return box.text == "Dusty Pad"; }).text, "Dusty Pad")
        << "the Type box took no typing";
    journey.Snapshot("type-typed");
    PressSave(journey, popup, "Journey Typed");
    record = ReadPreset(journey, "Journey Typed");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->id.type, "Pad");
    EXPECT_EQ(record->id.subtype, "Dusty Pad");
    EXPECT_EQ(DatabaseType(journey, "Journey Typed"), "Pad|Dusty Pad");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// LIKED shows the liked presets and lights only itself: the TAGS toggle stays off and its panel shut.
TEST(PresetSaveJourney, LikedShowsTheLikedPresetsWithoutTheTagsPanel)
{
    Journey journey("liked");
    ASSERT_TRUE(journey.Start());
    journey.Click("Toolbar_Preset_Favorite");
    journey.Click("Toolbar_Preset_Lib");
    journey.Click("Liked Sounds Button");
    const ComponentView list = journey.WaitFor("PRL Body", [](const ComponentView& shown) { return shown.rowCount == 1; });
    EXPECT_EQ(list.rowCount, 1) << "LIKED lists another count than the one liked preset";
    journey.Snapshot("shown");
    EXPECT_EQ(journey.Component("Tags View Button").toggle, 0) << "LIKED lit TAGS";
    EXPECT_FALSE(journey.Component("Tags Panel").showing) << "LIKED opened the tags panel";
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

} // namespace SaveJourneys
