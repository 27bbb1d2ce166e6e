// The browser's information panel as a user edits it (the driven editor of EditorJourneyTests.cpp,
// which holds the program's main): each field that takes text (name, sound designer, artist, type,
// bank, comment) is clicked, typed into and left by each way a hand ends an edit (Return, Tab, a click
// elsewhere in the panel, Escape). The field must then show what was typed (after Escape: what it held
// before), the database and the preset's file must hold the same, and the list's row of the preset must
// be the row a fresh instance on the same data folder lists. A name typed over the type that is neither
// a type nor a subtype is refused with a word, and the type shown again.
#include "Journey.h"

#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/controller/SelectedPresetsInfo.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// A namespace of its own: this file may share a unity batch with the other journeys.
namespace InfoFieldJourneys {

namespace fs = std::filesystem;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::PresetBrowserModel;
using Ondrel::JuceOndrelLib::SelectedPresetsInfo;

// What the panel's fields show of a preset, as a fresh instance reads it from the database or as its file holds it.
struct Stored {
    bool found = false;
    std::string name, soundDesigner, artist, type, bank, comment;
    std::string filePath;
    // The list's row of the preset as a fresh instance builds it ("name | type label").
    std::string row;
};

// The type box shows the subtype when there is one, else the type.
std::string TypeShown(const std::string& type, const std::string& subtype)
{
    return subtype.empty() ? type : subtype;
}

Stored FromDatabase(const Journey& journey, const std::string& name)
{
    const fs::path database = journey.Copy().userData / "preset" / "db.db3";
    PresetBrowserController fresh(database.string(), {"Orvex V3"});
    fresh.Initialize(false, false, false);
    fresh.filterPresetList(true, false);
    Stored stored;
    for (const auto& record : fresh.GetModel().ResultRows()) {
        if (record.identity.name != name || record.identity.isFactory)
            continue;
        const SelectedPresetsInfo info(record.key, fresh);
        stored.found = true;
        stored.name = info.name;
        stored.soundDesigner = info.soundDesigner;
        stored.artist = info.artist;
        stored.type = TypeShown(info.typeName, info.subtypeName);
        stored.bank = info.packName;
        stored.comment = info.comment;
        stored.filePath = info.filePath;
        stored.row = record.identity.name + " | " + PresetBrowserModel::GetTypeLabel(record);
        break;
    }
    return stored;
}

Stored FromFile(const std::string& path)
{
    Stored stored;
    Ondrel::PresetData record;
    if (path.empty() || !Ondrel::PresetData::ReadPresetFile(path, record, 0))
        return stored;
    const Ondrel::PresetDataId& id = record.id;
    stored.found = true;
    stored.name = id.name;
    stored.soundDesigner = id.soundDesigner;
    stored.artist = id.artist;
    stored.type = TypeShown(id.type, id.subtype);
    stored.bank = id.bank;
    stored.comment = id.comment;
    return stored;
}

// A field of the panel: its box, and what of a preset it shows.
struct Field {
    std::string label;
    std::string box;
    std::function<std::string(const Stored&)> read;
    // What a row types into it.
    std::function<std::string(int row)> typed;
};

std::vector<Field> Fields()
{
    static const char* const kTypes[] = {"Lead", "Pad", "Keys", "Organ"};
    return {
        {"name", "Preset Name Editor", [](const Stored& s) { return s.name; },
         [](int row) { return "Info Named " + std::to_string(row); }},
        {"sound designer", "Preset Sound Designer Editor", [](const Stored& s) { return s.soundDesigner; },
         [](int row) { return "Designer " + std::to_string(row); }},
        {"artist", "Preset Artist Editor", [](const Stored& s) { return s.artist; },
         [](int row) { return "Artist " + std::to_string(row); }},
        {"type", "Preset Type Selector text", [](const Stored& s) { return s.type; },
         [](int row) { return std::string(kTypes[row % 4]); }},
        {"bank", "Preset Pack Selector text", [](const Stored& s) { return s.bank; },
         [](int row) { return "Info Bank " + std::to_string(row); }},
        {"comment", "Preset Comments Editor", [](const Stored& s) { return s.comment; },
         [](int row) { return "A comment " + std::to_string(row); }},
    };
}

// A way to end an edit, and whether it keeps what was typed.
struct Ending {
    std::string label;
    std::function<void(Journey&)> end;
    bool keeps = true;
};

std::vector<Ending> Endings()
{
    return {
        {"Return", [](Journey& j) { j.Input("key Return"); }},
        {"Tab", [](Journey& j) { j.Input("key Tab"); }},
        {"a click elsewhere in the panel", [](Journey& j) { j.Click("Preset Info Heading"); }},
        {"Escape", [](Journey& j) { j.Input("key Escape"); }, false},
    };
}

// What the box, the database, the file and the list differ in from the wanted value (empty when nothing).
std::string Difference(Journey& journey, const Field& field, const std::string& name, const std::string& wanted)
{
    const std::string shown = journey.Component(field.box).text;
    if (shown != wanted)
        return "the box shows \"" + shown + "\"";
    const Stored stored = FromDatabase(journey, name);
    if (!stored.found)
        return "a fresh instance lists no user preset \"" + name + "\"";
    if (field.read(stored) != wanted)
        return "the database holds \"" + field.read(stored) + "\"";
    const Stored file = FromFile(stored.filePath);
    if (!file.found)
        return "the preset's file " + stored.filePath + " cannot be read";
    if (field.read(file) != wanted)
        return "the file holds \"" + field.read(file) + "\"";
    const ComponentView list = journey.Component("PRL Body");
    const ComponentView::Part* row = list.RowHolding(name + " | ");
    if (row == nullptr)
        return "the list draws no row of \"" + name + "\"";
    if (row->text.rfind(stored.row, 0) != 0 ||
        (row->text.size() > stored.row.size() && row->text.compare(stored.row.size(), 3, " | ") != 0))
        return "the list's row reads \"" + row->text + "\", fresh \"" + stored.row + "\"";
    return {};
}

TEST(InfoFieldJourney, EveryFieldKeepsWhatIsTypedHoweverTheEditEnds)
{
    Journey journey("info-fields");
    ASSERT_TRUE(journey.Start());
    // A preset of the user's own, from a Bass of the factory bank: the panel edits it.
    journey.Click("Toolbar_Preset_Lib");
    journey.Click("Types Filter Button");
    const ComponentView types = journey.WaitFor("List Types Filter", [](const ComponentView& shown) {
        return shown.showing && shown.ChildWithText("Bass") != nullptr;
    });
    const ComponentView::Part* bass = types.ChildWithText("Bass");
    ASSERT_NE(bass, nullptr);
    journey.Click(types.window, Area{bass->area.x, bass->area.y, bass->area.w, std::min(bass->area.h, 28)});
    const ComponentView basses = journey.WaitFor("PRL Body", [](const ComponentView& list) { return !list.rows.empty(); });
    ASSERT_FALSE(basses.rows.empty());
    journey.Click(basses.window, basses.rows.front().area);
    std::string name = "Info Seed";
    journey.Click("Toolbar_Settings_Button");
    journey.ChooseFromMenu("Save Preset As...");
    const ComponentView popup = journey.WaitFor("PresetSavePopup", [](const ComponentView& shown) { return shown.reached; });
    journey.TypeInto("PresetSavePopup Save Preset Name Editor", name, Journey::Focus::kItsOwn);
    const ComponentView::Part* save = popup.ChildWithText("Save");
    ASSERT_NE(save, nullptr) << "the save popup shows no Save button";
    journey.Click(popup.window, save->area);
    ASSERT_EQ(journey.WaitFor("Toolbar_Preset_Preset", [&](const ComponentView& box) { return box.text == name; }).text,
              name);
    journey.Click("All Sounds Button");
    ASSERT_TRUE(journey.WaitFor("Preset Name Editor", [&](const ComponentView& box) {
        return box.text == name && box.enabled;
    }).enabled) << "the panel does not edit the user's preset";

    int row = 0;
    for (const Field& field : Fields())
        for (const Ending& ending : Endings()) {
            SCOPED_TRACE(field.label + ", ended by " + ending.label);
            ++row;
            const Stored before = FromDatabase(journey, name);
            ASSERT_TRUE(before.found) << "no user preset \"" << name << "\"";
            const std::string typed = field.typed(row);
            const std::string wanted = ending.keeps ? typed : field.read(before);
            const ComponentView box = journey.WaitFor(field.box, [](const ComponentView& shown) { return shown.reached; });
            journey.MoveTo(box.window, box.bounds.CentreX(), box.bounds.CentreY());
            journey.Input("click 1");
            ComponentView focused;
            if (!journey.Poll(field.box, [](const ComponentView& shown) { return shown.focused; }, kJourneyBound, focused)) {
                ADD_FAILURE() << "a click on the box gives it no keys; they are on \""
                              << journey.Component(":focused").name << "\", a menu "
                              << (journey.Component("menu").showing ? "shows" : "does not show");
                if (journey.Component("menu").showing)
                    journey.Input("key Escape");
                continue;
            }
            journey.Input("key ctrl+a");
            journey.Input("type --delay 20 " + ShellWord(typed));
            journey.WaitFor(field.box, [&](const ComponentView& shown) { return shown.text == typed; });
            ending.end(journey);
            // A rename that is kept names the preset anew.
            const std::string current = field.box == "Preset Name Editor" && ending.keeps ? typed : name;
            std::string difference;
            const auto end = std::chrono::steady_clock::now() + kJourneyBound;
            do
                difference = Difference(journey, field, current, wanted);
            while (!difference.empty() && std::chrono::steady_clock::now() < end && journey.HostRunning());
            EXPECT_EQ(difference, "") << "typed \"" << typed << "\", wanted \"" << wanted << "\"";
            // Tab took the keys to the panel's next control: the save leaves them there.
            if (ending.label == "Tab") {
                EXPECT_NE(journey.Component(":focused").name, "PRL Body") << "the save took the keys to the list";
            }
            if (FromDatabase(journey, current).found)
                name = current;
        }

    // A name over the type box that is neither a type nor a subtype is refused with a word, and the box
    // shows the type again.
    const Field type = Fields()[3];
    const std::string stored = type.read(FromDatabase(journey, name));
    journey.TypeInto(type.box, "Wobble");
    journey.Input("key Return");
    const ComponentView told = journey.WaitFor("MessagePopup", [](const ComponentView& popup) {
        for (const ComponentView::Part& child : popup.children)
            if (child.text.find("\"Wobble\" is neither a type nor a subtype") != std::string::npos)
                return popup.reached;
        return false;
    });
    EXPECT_TRUE(told.reached) << "the refusal was not said";
    ClickPopupButton(journey, "MessagePopup", "Ok");
    journey.WaitFor("MessagePopup", [](const ComponentView& popup) { return !popup.showing; });
    std::string difference;
    const auto end = std::chrono::steady_clock::now() + kJourneyBound;
    do
        difference = Difference(journey, type, name, stored);
    while (!difference.empty() && std::chrono::steady_clock::now() < end && journey.HostRunning());
    EXPECT_EQ(difference, "") << "after the refused \"Wobble\"";
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}


} // namespace InfoFieldJourneys
