// Journeys of a gesture on a row of the browser's list while the list is read again (the driven editor
// of EditorJourneyTests.cpp, which holds the program's main): the button goes down on a preset's row,
// another instance on the same data folder changes what the list holds (a row saved above it, a row
// deleted above it, or the pressed preset itself deleted), this instance's list shows the change, and
// only then the button comes up. The gesture acts on the preset it was pressed on wherever the read
// moved its row; a preset gone from the list is told, and nothing else happens.
#include "Journey.h"

#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/queries/PresetTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// A namespace of its own: this file may share a unity batch with the other journeys.
namespace RowGestureJourneys {

namespace fs = std::filesystem;
using Ondrel::JuceOndrelLib::PresetBrowserController;

// The preset that plays as each row begins, and the one pressed when it stays listed.
const std::string kPlaying = "Bell Ring";
const std::string kPressed = "Chorus Haze";

std::string RowName(const ComponentView::Part& row)
{
    return row.text.substr(0, row.text.find(" | "));
}

// The index of the preset's row in the list as drawn, -1 without one.
int RowOf(const ComponentView& list, const std::string& preset)
{
    const ComponentView::Part* row = list.RowHolding(preset + " |");
    return row != nullptr ? std::stoi(row->name) : -1;
}

// The names of the selected rows, in row order.
std::vector<std::string> SelectedNames(const ComponentView& list)
{
    std::vector<int> selected = list.selectedRows;
    std::sort(selected.begin(), selected.end());
    std::vector<std::string> names;
    for (const int index : selected)
        for (const ComponentView::Part& row : list.rows)
            if (row.name == std::to_string(index))
                names.push_back(RowName(row));
    return names;
}

// The list once it shows (or no longer shows) the preset's row.
ComponentView ListShowing(Journey& journey, const std::string& preset, bool shown = true)
{
    return journey.WaitFor("PRL Body", [&](const ComponentView& list) {
        return list.reached && (list.RowHolding(preset + " |") != nullptr) == shown;
    });
}

// Another instance on the same data folder acts, while this one's page shows.
void OtherInstance(Journey& journey, const std::function<void(PresetBrowserController&)>& act)
{
    PresetBrowserController other((journey.Copy().userData / "preset" / "db.db3").string(), {"Orvex V3"});
    other.SetFactoryFolder((journey.Copy().bundle / "Contents" / "preset").string());
    other.Initialize(false, false, false);
    act(other);
}

fs::path UserFile(const Journey& journey, const std::string& name)
{
    return journey.Copy().userData / "preset" / "Orvex V3" / "User" / "User" / name;
}

// Another instance saves a preset of the user's, a copy of a factory sound, as its save does.
void SaveElsewhere(Journey& journey, const std::string& name)
{
    OtherInstance(journey, [&](PresetBrowserController& other) {
        const fs::path source = journey.Copy().bundle / "Contents" / "preset" / "Orvex V3" / "Factory" / "Factory" / kPlaying;
        Ondrel::PresetData record;
        ASSERT_TRUE(Ondrel::PresetData::ReadPresetFile(source.string(), record, 0)) << source;
        record.id.name = name;
        record.id.bank = "User";
        record.id.isFactory = false;
        record.id.favorite = false;
        record.id.tags.clear();
        const fs::path file = UserFile(journey, name);
        std::error_code error;
        fs::create_directories(file.parent_path(), error);
        ASSERT_TRUE(Ondrel::PresetData::SaveToFileFromFullPath(record, file.string()));
        ASSERT_TRUE(other.UpdatePresetInDatabase(record.id, file.string(), 0, true)) << other.GetDatabaseFailure();
    });
}

// Another instance deletes a preset of the user's, its file and its row.
void DeleteElsewhere(Journey& journey, const std::string& name)
{
    OtherInstance(journey, [&](PresetBrowserController& other) {
        const fs::path file = UserFile(journey, name);
        const std::string key = other.GetModel().GetPresetKeyFromPath(file.string());
        ASSERT_FALSE(key.empty()) << "no row names " << file;
        ASSERT_TRUE(other.DeletePreset(key, file.string())) << other.GetLastDeleteFailure();
    });
}

// Whether the preset carries the tag, as the database holds it.
bool Tagged(const Journey& journey, const std::string& preset, const std::string& tag)
{
    PresetBrowserController fresh((journey.Copy().userData / "preset" / "db.db3").string(), {"Orvex V3"});
    fresh.Initialize(false, false, false);
    std::string count;
    fresh.GetModel().GetDatabase().execute(
        "SELECT COUNT(*) FROM Preset_Tags_V2 pt JOIN Tags_V2 t ON t.key_id = pt.tag_key "
        "JOIN Preset_Id pi ON pi.key_id = pt.preset_key WHERE t.name = ? AND pi.name = ?",
        {tag, preset}, Ondrel::JuceOndrelLib::Database::RowToText, &count);
    return count == "1";
}

// The preset that plays is kPlaying, loaded by a click on its row, and its row alone is selected.
void PlayFirst(Journey& journey)
{
    const ComponentView list = ListShowing(journey, kPlaying);
    const ComponentView::Part* row = list.RowHolding(kPlaying + " |");
    ASSERT_NE(row, nullptr) << "the list shows no " << kPlaying;
    journey.Click(list.window, row->area);
    EXPECT_EQ(journey.WaitFor("Toolbar_Preset_Preset", [](const ComponentView& box) { return box.text == kPlaying; }).text,
              kPlaying);
    const ComponentView selected = journey.WaitFor("PRL Body", [](const ComponentView& shown) {
        return SelectedNames(shown) == std::vector<std::string>{kPlaying};
    });
    ASSERT_EQ(SelectedNames(selected), std::vector<std::string>{kPlaying});
}

// A gesture on a row: the keys held with it, the button, and what it did to the preset it was made on.
struct Gesture {
    const char* name;
    const char* keys; // held around the press and the release ("" for none)
    int button;
    // The outcome on that preset; tag: a tag of its own the right click's menu toggles.
    std::function<void(Journey&, const std::string& preset, const std::string& tag)> expect;
};

// What changes the list between the press and the release.
struct Reread {
    const char* name;
    bool pressedGoes; // the pressed preset itself is deleted
    bool rowAboveGoes; // a row above it, saved before the press, is deleted (else one is saved above)
};

TEST(RowGestureJourney, AGestureActsOnThePresetPressedWhateverTheListReadBeforeItsReleaseDidToItsRow)
{
    const std::vector<Gesture> gestures{
        {"click", "", 1,
         [](Journey& journey, const std::string& preset, const std::string&) {
             EXPECT_EQ(journey.WaitFor("Toolbar_Preset_Preset",
                                       [&](const ComponentView& box) { return box.text == preset; }).text,
                       preset)
                 << "another preset plays than the one clicked";
             EXPECT_EQ(SelectedNames(journey.WaitFor("PRL Body", [&](const ComponentView& list) {
                           return SelectedNames(list) == std::vector<std::string>{preset};
                       })),
                       std::vector<std::string>{preset});
         }},
        {"right click", "", 3,
         [](Journey& journey, const std::string& preset, const std::string& tag) {
             journey.ChooseFromMenu(tag);
             EXPECT_TRUE(Tagged(journey, preset, tag)) << "the menu's tag went elsewhere than to the clicked preset";
         }},
        {"ctrl click", "ctrl", 1,
         [](Journey& journey, const std::string& preset, const std::string&) {
             std::vector<std::string> wanted{kPlaying, preset};
             std::sort(wanted.begin(), wanted.end());
             const ComponentView list = journey.WaitFor("PRL Body", [&](const ComponentView& shown) {
                 std::vector<std::string> names = SelectedNames(shown);
                 std::sort(names.begin(), names.end());
                 return names == wanted;
             });
             std::vector<std::string> names = SelectedNames(list);
             std::sort(names.begin(), names.end());
             EXPECT_EQ(names, wanted) << "Ctrl added another row to the selection";
         }},
        {"shift click", "shift", 1,
         [](Journey& journey, const std::string& preset, const std::string&) {
             const ComponentView list = journey.WaitFor("PRL Body", [](const ComponentView& shown) {
                 return shown.selectedRows.size() >= 2;
             });
             const int from = RowOf(list, kPlaying);
             const int to = RowOf(list, preset);
             std::vector<std::string> wanted;
             for (const ComponentView::Part& row : list.rows)
                 if (const int index = std::stoi(row.name); index >= std::min(from, to) && index <= std::max(from, to))
                     wanted.push_back(RowName(row));
             EXPECT_EQ(SelectedNames(list), wanted) << "Shift selected another range than up to the clicked row";
         }},
    };
    const std::vector<Reread> rereads{
        {"a row saved above", false, false},
        {"a row above deleted", false, true},
        {"the pressed preset deleted", true, false},
    };
    Journey journey("row-gesture");
    ASSERT_TRUE(journey.Start());
    journey.Click("Toolbar_Preset_Lib");
    journey.WaitFor("PRL Body", [](const ComponentView& list) { return list.reached && list.rowCount > 2; });
    const std::vector<std::string> tags{"Red", "Orange", "Yellow", "Green"};
    int made = 0;
    int rightClicks = 0;
    for (const Reread& reread : rereads)
        for (const Gesture& gesture : gestures) {
            SCOPED_TRACE(std::string(gesture.name) + ", " + reread.name);
            ++made;
            const std::string above = "A Journey Above " + std::to_string(made);
            const std::string pressed = reread.pressedGoes ? "Cello Journey " + std::to_string(made) : kPressed;
            const std::string tag = gesture.button == 3 && !reread.pressedGoes ? tags[static_cast<size_t>(rightClicks++)] : "";
            if (reread.pressedGoes) {
                SaveElsewhere(journey, pressed);
                ListShowing(journey, pressed);
            }
            if (reread.rowAboveGoes) {
                SaveElsewhere(journey, above);
                ListShowing(journey, above);
            }
            ASSERT_NO_FATAL_FAILURE(PlayFirst(journey));
            const ComponentView list = ListShowing(journey, pressed);
            const ComponentView::Part* row = list.RowHolding(pressed + " |");
            ASSERT_NE(row, nullptr) << "the list shows no " << pressed;
            const std::string keys = gesture.keys;
            journey.MoveTo(list.window, row->area.CentreX(), row->area.CentreY());
            if (!keys.empty())
                journey.Input("keydown " + keys);
            journey.Input("mousedown " + std::to_string(gesture.button));
            // The list read again while the button is down, as this instance's list shows it.
            juce::Image held; // the list drawn without the pressed preset, before the release tells it
            if (reread.pressedGoes) {
                DeleteElsewhere(journey, pressed);
                const ComponentView without = ListShowing(journey, pressed, false);
                EXPECT_EQ(without.RowHolding(pressed + " |"), nullptr);
                if (!without.rows.empty()) {
                    const Area first = without.rows.front().area;
                    const Area last = without.rows.back().area;
                    held = journey.SettledSnapshot("row-gesture-held-" + std::to_string(made),
                                                   Area{first.x, first.y, first.w, last.y + last.h - first.y});
                }
            } else if (reread.rowAboveGoes) {
                DeleteElsewhere(journey, above);
                EXPECT_EQ(ListShowing(journey, above, false).RowHolding(above + " |"), nullptr);
            } else {
                SaveElsewhere(journey, above);
                EXPECT_NE(ListShowing(journey, above).RowHolding(above + " |"), nullptr);
            }
            journey.Input("mouseup " + std::to_string(gesture.button));
            if (!keys.empty())
                journey.Input("keyup " + keys);
            journey.ScreenShot("row-gesture-" + std::to_string(made));
            if (reread.pressedGoes) {
                // Told, and nothing else: the same preset plays, the selection stays, no menu opens.
                const std::string told = "\"" + pressed + "\" is no longer listed";
                const ComponentView popup = journey.WaitFor("MessagePopup", [&](const ComponentView& shown) {
                    for (const ComponentView::Part& child : shown.children)
                        if (child.text.rfind(told, 0) == 0)
                            return shown.reached;
                    return false;
                });
                EXPECT_TRUE(popup.reached) << "a gesture on a preset gone from the list was not told";
                // The picture once the popup is drawn over the list (it is painted after it shows).
                const ComponentView::Part* message = popup.ChildNamed("MessagePopup Message");
                EXPECT_NE(message, nullptr) << "the popup shows no message";
                if (message != nullptr) {
                    journey.SnapshotUntil("row-gesture-told-" + std::to_string(made), [&](const juce::Image& shot) {
                        return DifferingPixels(shot, held, message->area) > 0 ? std::string()
                                                                             : std::string("the popup is not drawn");
                    });
                }
                EXPECT_FALSE(journey.Component("menu").showing) << "a menu opened for a preset gone from the list";
                EXPECT_EQ(journey.Component("Toolbar_Preset_Preset").text, kPlaying)
                    << "another preset plays after a gesture on a preset gone from the list";
                if (popup.reached)
                    ClickPopupButton(journey, "MessagePopup", "Ok");
                EXPECT_FALSE(journey.WaitFor("MessagePopup", [](const ComponentView& shown) { return !shown.showing; }).showing);
                EXPECT_EQ(SelectedNames(journey.Component("PRL Body")), std::vector<std::string>{kPlaying})
                    << "the selection changed after a gesture on a preset gone from the list";
            } else {
                gesture.expect(journey, pressed, tag);
            }
            if (journey.Component("menu").showing)
                journey.Input("key Escape");
            // The rows this one saved go, so that the next begins on the same list.
            if (!reread.rowAboveGoes && !reread.pressedGoes) {
                DeleteElsewhere(journey, above);
                ListShowing(journey, above, false);
            }
        }
}

// The row of the preset as the list draws it once it shows it: the list's window and the row's area.
std::pair<std::string, Area> RowOf(Journey& journey, const std::string& preset)
{
    const ComponentView list = ListShowing(journey, preset);
    const ComponentView::Part* row = list.RowHolding(preset + " |");
    EXPECT_NE(row, nullptr) << "the list shows no " << preset;
    return {list.window, row != nullptr ? row->area : Area{}};
}

// The page open on presets another instance saved (`played`, `picked`, `others`), `played` loaded by a
// click on its row, and `picked` picked with Ctrl, the one that plays left out.
void PickAwayFromThePlayingOne(Journey& journey, const std::string& played, const std::vector<std::string>& picked,
                               const std::vector<std::string>& others = {})
{
    journey.Click("Toolbar_Preset_Lib");
    journey.WaitFor("PRL Body", [](const ComponentView& list) { return list.reached && list.rowCount > 2; });
    SaveElsewhere(journey, played);
    for (const std::vector<std::string>* names : {&picked, &others})
        for (const std::string& name : *names)
            SaveElsewhere(journey, name);
    const auto [window, playedRow] = RowOf(journey, played);
    journey.Click(window, playedRow);
    ASSERT_EQ(journey.WaitFor("Toolbar_Preset_Preset", [&](const ComponentView& box) { return box.text == played; }).text,
              played);
    std::vector<std::string> clicks = picked;
    clicks.insert(clicks.begin() + 1, played);
    for (const std::string& preset : clicks) {
        const Area area = RowOf(journey, preset).second;
        journey.MoveTo(window, area.CentreX(), area.CentreY());
        journey.Input("keydown ctrl click 1 keyup ctrl");
    }
    ASSERT_EQ(SelectedNames(journey.WaitFor("PRL Body", [&](const ComponentView& list) { return SelectedNames(list) == picked; })),
              picked);
}

// The row menu's delete, confirmed after the list was read again, deletes the presets the menu was
// opened on: two presets picked with Ctrl away from the one that plays, whose row a read of the list
// selects again.
TEST(RowGestureJourney, TheRowMenusDeleteConfirmedAfterTheListWasReadAgainDeletesThePresetsItWasOpenedOn)
{
    const std::string played = "Journey Played";
    const std::vector<std::string> doomed{"Journey Doomed 1", "Journey Doomed 2"};
    Journey journey("row-menu-delete");
    ASSERT_TRUE(journey.Start());
    ASSERT_NO_FATAL_FAILURE(PickAwayFromThePlayingOne(journey, played, doomed));
    const auto [window, first] = RowOf(journey, doomed[0]);
    journey.MoveTo(window, first.CentreX(), first.CentreY());
    journey.Input("click 3");
    journey.ChooseFromMenu("Delete Preset");
    ASSERT_TRUE(journey.WaitFor("MessagePopup", [](const ComponentView& popup) {
                           return popup.reached && popup.ChildWithText("Ok") != nullptr;
                       }).reached);
    // Another instance's save, seen by this one's list behind the question (which takes the clicks).
    SaveElsewhere(journey, "Journey Elsewhere");
    EXPECT_NE(journey.WaitFor("PRL Body", [](const ComponentView& list) {
                         return list.RowHolding("Journey Elsewhere |") != nullptr;
                     }).RowHolding("Journey Elsewhere |"),
              nullptr);
    ClickPopupButton(journey, "MessagePopup", "Ok");
    EXPECT_FALSE(journey.WaitFor("MessagePopup", [](const ComponentView& popup) { return !popup.showing; }).showing);
    for (const std::string& preset : doomed)
        EXPECT_FALSE(fs::exists(UserFile(journey, preset))) << preset << " was not deleted";
    EXPECT_TRUE(fs::exists(UserFile(journey, played))) << "the preset that plays was deleted in place of those picked";
    EXPECT_EQ(ListShowing(journey, played).RowHolding(played + " |") != nullptr, true);
    for (const std::string& preset : doomed)
        EXPECT_EQ(ListShowing(journey, preset, false).RowHolding(preset + " |"), nullptr) << preset << " is still listed";
}

// Presets picked with Ctrl away from the one that plays stay picked through every read of the list
// that loads nothing (another instance's save or delete seen, a search that still lists them); a load
// then selects the preset it loaded.
TEST(RowGestureJourney, PresetsPickedAwayFromTheOneThatPlaysStayPickedThroughReadsOfTheList)
{
    const std::string played = "Journey Played";
    const std::vector<std::string> picked{"Journey Picked 1", "Journey Picked 2"};
    Journey journey("row-picks-stay");
    ASSERT_TRUE(journey.Start());
    ASSERT_NO_FATAL_FAILURE(PickAwayFromThePlayingOne(journey, played, picked, {"Journey Gone"}));
    const std::pair<const char*, std::function<void()>> reads[] = {
        {"another instance's save seen",
         [&] {
             SaveElsewhere(journey, "Journey Elsewhere");
             ListShowing(journey, "Journey Elsewhere");
         }},
        {"another instance's delete seen",
         [&] {
             OtherInstance(journey, [&](PresetBrowserController& other) {
                 const std::string file = UserFile(journey, "Journey Gone").string();
                 const std::string key = other.GetModel().GetPresetKeyFromPath(Ondrel::NormalizePresetPath(file, true));
                 ASSERT_FALSE(key.empty());
                 ASSERT_TRUE(other.DeletePreset(key, file)) << other.GetLastDeleteFailure();
             });
             ListShowing(journey, "Journey Gone", false);
         }},
        {"a search that lists them",
         [&] {
             journey.TypeInto("searchbar", "Journey P");
             journey.WaitFor("PRL Body", [](const ComponentView& list) { return list.RowHolding("Journey Elsewhere |") == nullptr; });
         }},
    };
    for (const auto& [label, read] : reads) {
        SCOPED_TRACE(label);
        read();
        EXPECT_EQ(SelectedNames(journey.Component("PRL Body")), picked);
        EXPECT_EQ(journey.Component("Toolbar_Preset_Preset").text, played);
    }
    // A load selects what it loaded.
    const auto [window, first] = RowOf(journey, picked[0]);
    journey.Click(window, first);
    EXPECT_EQ(journey.WaitFor("Toolbar_Preset_Preset", [&](const ComponentView& box) { return box.text == picked[0]; }).text,
              picked[0]);
    EXPECT_EQ(SelectedNames(journey.WaitFor("PRL Body", [&](const ComponentView& list) {
                  return SelectedNames(list) == std::vector<std::string>{picked[0]};
              })),
              std::vector<std::string>{picked[0]});
}

} // namespace RowGestureJourneys
