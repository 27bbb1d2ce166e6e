// The browser's information panel as a user edits it (the driven editor of EditorJourneyTests.cpp,
// which holds the program's main): each field that takes text (name, sound designer, artist, type,
// bank, comment) is clicked, typed into and left by each way a hand ends an edit (Return, Tab, a click
// elsewhere in the panel, Escape). The field must then show what was typed (after Escape: what it held
// before), the database and the preset's file must hold the same, and the list's row of the preset must
// be the row a fresh instance on the same data folder lists. A name typed over the type that is neither
// a type nor a subtype is refused with a word, and the type shown again. Each field left each way (or
// still typed into) then edited by another instance on the same data folder, the page open or closed:
// the box shows the stored value, unless the user is still typing there; and whichever read of the list
// comes first after such a change, the panel shows it.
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

// A preset of the user's own, saved from a Bass of the factory bank under that name: it plays, and
// the panel edits it.
void SaveUserSeed(Journey& journey, const std::string& name)
{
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
}

TEST(InfoFieldJourney, EveryFieldKeepsWhatIsTypedHoweverTheEditEnds)
{
    Journey journey("info-fields");
    ASSERT_TRUE(journey.Start());
    std::string name = "Info Seed";
    ASSERT_NO_FATAL_FAILURE(SaveUserSeed(journey, name));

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


// How a user leaves a box before another instance's change reaches the panel: what they type first,
// and the key or click that ends the edit (none: the box keeps the keys).
struct Leaving {
    std::string label;
    bool types = true;
    std::function<void(Journey&)> end = {};
    // What was typed is saved.
    bool commits = false;
};

std::vector<Leaving> Leavings()
{
    return {
        {"Return", true, [](Journey& j) { j.Input("key Return"); }, true},
        {"Tab", true, [](Journey& j) { j.Input("key Tab"); }, true},
        {"a click elsewhere in the panel", true, [](Journey& j) { j.Click("Preset Info Heading"); }, true},
        {"Escape", true, [](Journey& j) { j.Input("key Escape"); }},
        {"the keys kept, nothing typed", false},
        {"the keys kept over what is typed", true},
    };
}

// The stored field of the preset as another instance's panel writes it.
void SetField(PresetBrowserController& other, SelectedPresetsInfo& edit, const std::string& label, const std::string& value)
{
    if (label == "name")
        edit.name = value;
    else if (label == "sound designer")
        edit.soundDesigner = value;
    else if (label == "artist")
        edit.artist = value;
    else if (label == "type") {
        // A type alone is stored under its subtype row of no name.
        edit.typeName = value;
        edit.typeKey = std::to_string(other.GetModel().GetOrAddTypeV2(value));
        edit.subtypeName.clear();
        edit.subtypeKey = std::to_string(other.GetModel().GetOrAddSubtypeV2("", value));
    } else if (label == "bank") {
        edit.packName = value;
        edit.packKey.clear();
    } else if (label == "comment")
        edit.comment = value;
}

// Another instance on the same data folder edits the preset's stored fields.
void EditElsewhere(const Journey& journey, const std::string& path,
                   const std::vector<std::pair<std::string, std::string>>& values)
{
    PresetBrowserController other((journey.Copy().userData / "preset" / "db.db3").string(), {"Orvex V3"});
    other.Initialize(false, false, false);
    const std::string key = other.GetModel().GetPresetKeyFromPath(path);
    ASSERT_FALSE(key.empty()) << "no row names " << path;
    SelectedPresetsInfo edit(std::stoi(key), other);
    for (const auto& [label, value] : values)
        SetField(other, edit, label, value);
    ASSERT_TRUE(other.UpdatePresetFileFromInfo(edit, key, false));
    other.RemoveOrphanEntries(false);
}

// Each box of the panel, left each way a user leaves it, then the preset that plays edited in another
// instance: the box shows the stored value at once, unless the user is still typing there, whose typing
// stays with its keys until Escape brings the stored value (nothing typed is written). The change also
// names the preset or its bank anew in the panel's other box, which shows that it reached the panel.
TEST(InfoFollowJourney, ABoxTheUserLeftShowsAnotherInstancesChangeAndTypingNotEndedStays)
{
    Journey journey("info-follow");
    ASSERT_TRUE(journey.Start());
    std::string name = "Follow Seed";
    ASSERT_NO_FATAL_FAILURE(SaveUserSeed(journey, name));

    static const char* const kTypeNames[] = {"Pad", "Keys", "Organ", "Lead"};
    const std::vector<Field> fields = Fields();
    const Field& nameField = fields[0];
    const Field& bankField = fields[4];
    // The change lands while the page shows, or, for a box the user left, while the page is closed
    // (opened again after it).
    struct Case {
        const Field& field;
        Leaving leaving;
        bool closed;
    };
    std::vector<Case> cases;
    for (const bool closed : {false, true})
        for (const Field& field : fields)
            for (const Leaving& leaving : Leavings())
                if (!closed || leaving.end)
                    cases.push_back({field, leaving, closed});
    int row = 0;
    for (const auto& [field, leaving, closed] : cases) {
        SCOPED_TRACE(field.label + ", left by " + leaving.label + (closed ? ", the page closed" : ""));
        ++row;
        const Stored before = FromDatabase(journey, name);
        ASSERT_TRUE(before.found) << "no user preset \"" << name << "\"";
        // Each value differs from the one the box shows before it (types are few: the next one that does).
        const auto unlike = [&](const std::string& value, const std::vector<std::string>& shown) {
            if (field.label != "type")
                return value;
            for (const char* type : kTypeNames)
                if (std::find(shown.begin(), shown.end(), type) == shown.end())
                    return std::string(type);
            return value;
        };
        const std::string typed = unlike(field.typed(row), {field.read(before)});
        const ComponentView box = journey.WaitFor(field.box, [](const ComponentView& shown) { return shown.reached; });
        journey.MoveTo(box.window, box.bounds.CentreX(), box.bounds.CentreY());
        journey.Input("click 1");
        ComponentView focused;
        ASSERT_TRUE(journey.Poll(field.box, [](const ComponentView& shown) { return shown.focused; }, kJourneyBound, focused))
            << "a click on the box gives it no keys";
        if (leaving.types) {
            journey.Input("key ctrl+a");
            journey.Input("type --delay 20 " + ShellWord(typed));
            journey.WaitFor(field.box, [&](const ComponentView& shown) { return shown.text == typed; });
        }
        if (leaving.end)
            leaving.end(journey);
        if (leaving.commits) {
            const std::string current = field.label == nameField.label ? typed : name;
            std::string difference;
            const auto end = std::chrono::steady_clock::now() + kJourneyBound;
            do
                difference = Difference(journey, field, current, typed);
            while (!difference.empty() && std::chrono::steady_clock::now() < end && journey.HostRunning());
            ASSERT_EQ(difference, "") << "the edit was not saved";
            name = current;
        }
        const Stored stored = FromDatabase(journey, name);
        ASSERT_TRUE(stored.found) << "no user preset \"" << name << "\"";

        // Another instance gives the field a value of its own, and names the preset anew (the name box
        // edited: moves it to another bank).
        const std::string far = unlike("Far " + field.label + " " + std::to_string(row), {field.read(stored), typed});
        const Field& witness = field.label == nameField.label ? bankField : nameField;
        const std::string witnessValue = "Far witness " + std::to_string(row);
        if (closed) {
            journey.Click("Preset Browser Close");
            ASSERT_FALSE(journey.WaitFor("Preset Browser Page", [](const ComponentView& page) { return !page.showing; }).showing);
        }
        ASSERT_NO_FATAL_FAILURE(EditElsewhere(journey, stored.filePath, {{field.label, far}, {witness.label, witnessValue}}));
        if (closed) {
            journey.Click("Toolbar_Preset_Lib");
            ASSERT_TRUE(journey.WaitFor("Preset Browser Page", [](const ComponentView& page) { return page.showing; }).showing);
        }
        if (witness.label == nameField.label)
            name = witnessValue;
        else
            name = far;

        EXPECT_EQ(journey.WaitFor(witness.box, [&](const ComponentView& shown) { return shown.text == witnessValue; }).text,
                  witnessValue)
            << "the change did not reach the panel's " << witness.label << " box";
        const bool typing = leaving.types && !leaving.end;
        const std::string wanted = typing ? typed : far;
        EXPECT_EQ(journey.WaitFor(field.box, [&](const ComponentView& shown) { return shown.text == wanted; }).text, wanted)
            << "after the change elsewhere to \"" << far << "\"";
        if (!typing)
            continue;
        EXPECT_TRUE(journey.Component(field.box).focused) << "the typing lost its keys";
        journey.Snapshot("typing-kept-" + field.label);
        // Escape gives back the stored value, the other instance's; nothing typed is written.
        journey.Input("key Escape");
        EXPECT_EQ(journey.WaitFor(field.box, [&](const ComponentView& shown) { return shown.text == far; }).text, far)
            << "Escape did not bring the value stored since";
        const Stored after = FromDatabase(journey, name);
        EXPECT_EQ(after.found ? field.read(after) : std::string("(no preset)"), far) << "the typing was written";
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// Another instance renames the preset that plays and gives one of its fields a value of its own; the
// user at once does something that reads the list again, before this instance's own look at the file.
// Whichever read comes first, the panel and the toolbar name the preset as the file holds it now.
TEST(InfoFollowListReadJourney, AnotherInstancesEditReachesThePanelWhicheverListReadComesFirst)
{
    Journey journey("info-list-read");
    ASSERT_TRUE(journey.Start());
    std::string name = "Read Seed";
    ASSERT_NO_FATAL_FAILURE(SaveUserSeed(journey, name));

    struct Read {
        std::string label;
        std::function<void(Journey&)> act;
    };
    const std::vector<Read> reads{
        {"a search typed", [](Journey& j) { j.TypeInto("searchbar", "Read"); }},
        {"Liked clicked", [](Journey& j) { j.Click("Liked Sounds Button"); }},
        {"All Sounds clicked", [](Journey& j) { j.Click("All Sounds Button"); }},
        {"the page closed and opened",
         [](Journey& j) {
             j.Click("Preset Browser Close");
             j.WaitFor("Preset Browser Page", [](const ComponentView& page) { return !page.showing; });
             j.Click("Toolbar_Preset_Lib");
             j.WaitFor("Preset Browser Page", [](const ComponentView& page) { return page.showing; });
         }},
    };
    const std::vector<Field> fields = Fields();
    int row = 0;
    for (const Field* field : {&fields[5], &fields[3]})
        for (const Read& read : reads) {
            SCOPED_TRACE(field->label + " and the name changed elsewhere, then " + read.label);
            ++row;
            const Stored stored = FromDatabase(journey, name);
            ASSERT_TRUE(stored.found) << "no user preset \"" << name << "\"";
            std::string value = "Read comment " + std::to_string(row);
            if (field->label == "type")
                for (const char* type : {"Pad", "Keys", "Organ", "Lead"})
                    if (field->read(stored) != type) {
                        value = type;
                        break;
                    }
            const std::string renamed = "Read Far " + std::to_string(row);
            ASSERT_NO_FATAL_FAILURE(EditElsewhere(journey, stored.filePath, {{field->label, value}, {"name", renamed}}));
            read.act(journey);
            name = renamed;
            EXPECT_EQ(journey.WaitFor("Preset Name Editor", [&](const ComponentView& box) { return box.text == renamed; }).text,
                      renamed)
                << "the panel's name";
            EXPECT_EQ(journey.WaitFor(field->box, [&](const ComponentView& box) { return box.text == value; }).text, value)
                << "the panel's " << field->label;
            EXPECT_EQ(journey.WaitFor("Toolbar_Preset_Preset", [&](const ComponentView& box) { return box.text == renamed; }).text,
                      renamed)
                << "the toolbar's name";
        }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

} // namespace InfoFieldJourneys
