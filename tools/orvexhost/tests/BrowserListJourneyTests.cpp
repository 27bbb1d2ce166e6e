// Journeys of the browser's list as a user changes what the folder holds (the driven editor of
// EditorJourneyTests.cpp, which holds the program's main): under each view of the page (ALL, USER, a
// bank, a type, a search, TAGS, LIKED, CHARACTERISTICS, a bank of the user's own), each operation (save
// as into a new bank and into the User bank, save over, like, tag, untag, rename, move to another bank,
// delete, a bank renamed and deleted) is made by real input, and some by another instance on the same
// data folder (tag, untag, the preset that plays renamed and moved, a bank renamed), and the list
// drawn then must be the list a fresh instance on the same data folder reads under the same view: its
// count, its rows in order, the current preset selected and shown, the chips and title that name the
// view, and the toolbar's previous and next stepping through it.
// The header's count is read in every row. The playlist view (a playlist open on the playlists page)
// has its own table: each edit the page offers, and a playlist made, renamed and deleted by another
// instance, after which the playlists, the open one's rows and the entry that plays must be what a fresh
// instance reads, and previous and next step through the playlist. The toolbar's Like has a journey of
// its own: it reads the flag of the preset that plays however it came to play. A bank whose last preset
// is deleted, here or by another instance, leaves the bank list here, a second instance's and the next
// start's alike.
#include "FileChooserSteps.h"
#include "Journey.h"
#include "PlaylistSteps.h"

#include "Preset/archive/PresetArchiveTransfer.h"
#include "Preset/data/PresetData.h"

#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/controller/SelectedPresetsInfo.h"
#include "PresetBrowser/filters/TagsController.h"
#include "PresetBrowser/playlists/PlaylistController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// A namespace of its own: this file may share a unity batch with the other journeys.
namespace ListJourneys {

namespace fs = std::filesystem;
using Ondrel::JuceOndrelLib::PlaylistController;
using Ondrel::JuceOndrelLib::PlaylistPresetEntry;
using Ondrel::JuceOndrelLib::PlaylistSong;
using Ondrel::JuceOndrelLib::PresetBrowserController;

// A view of the page: how the user sets it up, and how a fresh instance is set to it; what the user
// does first so that it lists some presets, and the chips and title it shows (when it names them).
struct View {
    const char* name;
    std::function<void(Journey&)> show;
    std::function<void(PresetBrowserController&)> apply;
    std::function<void(Journey&)> prepare = {};
    std::function<std::vector<std::string>(const Journey&)> chips = {};
    const char* title = nullptr;
    // The bank list offers the journey's bank its menu: it dims banks that hold nothing of the view.
    bool bankMenu = true;
};

// The bank a view filters by, as the journey renames and deletes it (empty once it is gone), and
// the characteristic picked: names the user meets during the journey.
std::string& FiledBank()
{
    static std::string bank;
    return bank;
}
// Whether the view "bank" still filters by the User bank: it stops once the bank went with its last preset.
bool& UserFiltered()
{
    static bool filtered = true;
    return filtered;
}
std::string& PickedCharacteristic()
{
    static std::string name;
    return name;
}

// What a fresh instance on the journey's data folder lists under the view, in its order: the
// presets' names, and the names its rows show (a name that several banks hold shows its bank).
struct Fresh {
    std::vector<std::string> names;
    std::vector<std::string> shown;
};
Fresh FreshListing(const Journey& journey, const View& view)
{
    const fs::path database = journey.Copy().userData / "preset" / "db.db3";
    PresetBrowserController fresh(database.string(), {"Orvex V3"});
    fresh.Initialize(false, false, false);
    view.apply(fresh);
    fresh.filterPresetList(true, false);
    Fresh listing;
    std::map<std::string, int> namesakes;
    for (const auto& row : fresh.GetModel().ResultRows())
        ++namesakes[juce::String(row.identity.name).toLowerCase().toStdString()];
    for (const auto& row : fresh.GetModel().ResultRows()) {
        listing.names.push_back(row.identity.name);
        const bool namesake = namesakes[juce::String(row.identity.name).toLowerCase().toStdString()] > 1;
        listing.shown.push_back(row.identity.name + (namesake ? " (" + row.identity.bank + ")" : std::string()));
    }
    return listing;
}

// The name in a row's cells ("name | type | bank").
std::string RowName(const ComponentView::Part& row)
{
    return row.text.substr(0, row.text.find(" | "));
}

std::string Listing(const std::vector<std::string>& names)
{
    std::ostringstream text;
    for (const std::string& name : names)
        text << "\"" << name << "\" ";
    return text.str();
}

// What the drawn list differs in from the fresh one (empty when nothing): the count, a shown row's
// name at its place, the selection of the current preset and whether it shows.
std::string Difference(const ComponentView& list, const Fresh& listing, const std::string& current, bool withCurrent = true)
{
    const std::vector<std::string>& fresh = listing.shown;
    if (list.rowCount != static_cast<int>(fresh.size()))
        return std::to_string(list.rowCount) + " rows drawn, " + std::to_string(fresh.size()) + " listed fresh";
    for (const ComponentView::Part& row : list.rows) {
        const size_t index = static_cast<size_t>(std::stoi(row.name));
        if (index >= fresh.size() || RowName(row) != fresh[index])
            return "row " + row.name + " drawn as \"" + RowName(row) + "\"";
    }
    if (!withCurrent)
        return {};
    // The current preset: the selected row when its name is among the fresh ones.
    const std::vector<std::string>& names = listing.names;
    if (std::find(names.begin(), names.end(), current) == names.end())
        return list.selectedRows.empty() ? std::string() : "a row is selected, the current preset is not listed";
    if (list.selectedRows.size() != 1)
        return "the current preset's row is not the one selected";
    const int index = list.selectedRows.front();
    if (index < 0 || index >= static_cast<int>(names.size()) || names[static_cast<size_t>(index)] != current)
        return "row " + std::to_string(index) + " is selected, not the current preset's";
    for (const ComponentView::Part& row : list.rows)
        if (row.name == std::to_string(index))
            return {};
    return "the current preset's row " + std::to_string(index) + " is out of view";
}

// The count the header draws for a list of that many rows, in proper number.
std::string CountText(size_t rows)
{
    return std::to_string(rows) + (rows == 1 ? " preset" : " presets");
}

// What the header's count label differs in from the fresh count (empty when nothing).
std::string CountDifference(Journey& journey, const Fresh& listing)
{
    const std::string drawn = journey.Component("PRL Header").text;
    const std::string fresh = CountText(listing.shown.size());
    return drawn == fresh ? std::string() : "the header says \"" + drawn + "\", fresh \"" + fresh + "\"";
}

// What the view's chips and title differ in from what it names (empty when nothing).
std::string NamingDifference(Journey& journey, const View& view)
{
    // A view that names no chips shows none.
    {
        std::vector<std::string> drawn;
        for (const ComponentView::Part& chip : journey.Component("Active Filters").children)
            drawn.push_back(chip.text);
        const std::vector<std::string> named = view.chips ? view.chips(journey) : std::vector<std::string>();
        if (drawn != named) {
            std::string text = "the chips read";
            for (const std::string& chip : drawn)
                text += " \"" + chip + "\"";
            return text + ", the view names " + (named.empty() ? std::string("none") : "\"" + named.front() + "\"");
        }
    }
    if (view.title != nullptr) {
        const std::string title = journey.Component("Browse Panel Title Current Category").text;
        if (title != view.title)
            return "the title reads \"" + title + "\", not \"" + view.title + "\"";
    }
    return {};
}

std::string PresetBox(Journey& journey)
{
    return journey.Component("Toolbar_Preset_Preset").text;
}

std::string PresetBoxWhen(Journey& journey, const std::string& text)
{
    return journey.WaitFor("Toolbar_Preset_Preset", [&](const ComponentView& box) { return box.text == text; }).text;
}

// The drawn list equals the fresh listing, and the toolbar's next and previous step from the current
// preset to its neighbours in it and back.
void ExpectListAsFresh(Journey& journey, const View& view, const std::string& step)
{
    const std::string current = PresetBox(journey);
    Fresh fresh = FreshListing(journey, view);
    std::string difference;
    ComponentView list;
    // A difference that lasts until the bound passes fails; the fresh listing is read again meanwhile.
    const auto end = std::chrono::steady_clock::now() + kJourneyBound;
    do {
        list = journey.Component("PRL Body");
        difference = Difference(list, fresh, current);
        if (difference.empty())
            difference = CountDifference(journey, fresh);
        if (difference.empty())
            difference = NamingDifference(journey, view);
        if (!difference.empty())
            fresh = FreshListing(journey, view);
    } while (!difference.empty() && std::chrono::steady_clock::now() < end && journey.HostRunning());
    journey.Snapshot(std::string(view.name) + "-" + step);
    EXPECT_EQ(difference, "") << view.name << ", after " << step << ": fresh " << Listing(fresh.shown);
    if (!difference.empty() || list.selectedRows.size() != 1 || fresh.names.size() < 2)
        return;
    const size_t index = static_cast<size_t>(list.selectedRows.front());
    const std::string next = fresh.names[(index + 1) % fresh.names.size()];
    journey.Click("Toolbar_Preset_Next");
    EXPECT_EQ(PresetBoxWhen(journey, next), next) << view.name << ", after " << step << ": Next from \"" << current << "\"";
    journey.Click("Toolbar_Preset_Previous");
    EXPECT_EQ(PresetBoxWhen(journey, current), current)
        << view.name << ", after " << step << ": Previous from \"" << next << "\"";
    // The toolbar names the preset stepped to at once, the information panel once it has loaded: until
    // then the panel still shows the neighbour (a factory preset's boxes are disabled), and a user's next
    // step there waits for it as a user's eyes do.
    EXPECT_EQ(journey.WaitFor("Preset Name Editor", [&](const ComponentView& box) { return box.text == current; }).text,
              current)
        << view.name << ", after " << step << ": the information panel does not follow Previous";
}

// "Save Preset As..." with the name and the bank typed.
void SaveAs(Journey& journey, const std::string& name, const std::string& bank)
{
    journey.Click("Toolbar_Settings_Button");
    journey.ChooseFromMenu("Save Preset As...");
    const ComponentView popup = journey.WaitFor("PresetSavePopup", [](const ComponentView& shown) { return shown.reached; });
    journey.TypeInto("PresetSavePopup Save Preset Name Editor", name, Journey::Focus::kItsOwn);
    journey.TypeInto("PresetSavePopup Save Pack Selector text", bank);
    EXPECT_EQ(journey.WaitFor("PresetSavePopup Save Pack Selector text", [&](const ComponentView& box) {
        return box.text == bank;
    }).text, bank);
    const ComponentView::Part* save = popup.ChildWithText("Save");
    ASSERT_NE(save, nullptr) << "the save popup shows no Save button";
    journey.Click(popup.window, save->area);
    ASSERT_EQ(PresetBoxWhen(journey, name), name);
}

void Rename(Journey& journey, const std::string& name)
{
    journey.TypeInto("Preset Name Editor", name);
    journey.Input("key Return");
    ASSERT_EQ(PresetBoxWhen(journey, name), name) << "the information panel's rename did not reach the preset";
}

// The message popup's text that starts so, once the popup shows it and can be clicked.
std::string PopupTextFrom(Journey& journey, const std::string& start)
{
    const ComponentView told = journey.WaitFor("MessagePopup", [&](const ComponentView& popup) {
        for (const ComponentView::Part& child : popup.children)
            if (child.text.rfind(start, 0) == 0)
                return popup.reached;
        return false;
    });
    for (const ComponentView::Part& child : told.children)
        if (child.text.rfind(start, 0) == 0)
            return child.text;
    return {};
}

// The loaded preset deleted from its row's menu: the popup then says which preset plays now, and
// that one plays.
void Delete(Journey& journey)
{
    ComponentView list = journey.Component("PRL Body");
    if (list.selectedRows.empty() && !list.rows.empty()) {
        // The loaded preset is not listed here: the user picks one of the list first.
        journey.Click(list.window, list.rows.front().area);
        ASSERT_EQ(PresetBoxWhen(journey, RowName(list.rows.front())), RowName(list.rows.front()));
        list = journey.WaitFor("PRL Body", [](const ComponentView& shown) { return shown.selectedRows.size() == 1; });
    }
    const std::string deleted = PresetBox(journey);
    const ComponentView::Part* selected = nullptr;
    for (const ComponentView::Part& row : list.rows)
        if (list.selectedRows.size() == 1 && row.name == std::to_string(list.selectedRows.front()))
            selected = &row;
    ASSERT_NE(selected, nullptr) << "the loaded preset's row is not shown selected";
    journey.MoveTo(list.window, selected->area.CentreX(), selected->area.CentreY());
    journey.Input("click 3");
    journey.ChooseFromMenu("Delete Preset");
    const bool lastRow = list.rowCount == 1;
    ClickPopupButton(journey, "MessagePopup", "Ok");
    // The preset that plays now, or, when the list held no other, the deleted one's sound, said.
    const std::string start = "\"" + deleted + "\" was deleted: ";
    const std::string kept = start + "its sound plays on until you pick another preset.";
    const std::string said = PopupTextFrom(journey, start);
    ClickPopupButton(journey, "MessagePopup", "Ok");
    if (lastRow) {
        EXPECT_EQ(said, kept);
        EXPECT_EQ(PresetBox(journey), deleted) << "the deleted preset's sound did not stay";
        return;
    }
    const std::string head = start + "\"";
    const std::string tail = "\" plays now.";
    const bool named = said.size() > head.size() + tail.size() && said.rfind(head, 0) == 0 &&
                       said.compare(said.size() - tail.size(), tail.size(), tail) == 0;
    const std::string plays = named ? said.substr(head.size(), said.size() - head.size() - tail.size()) : std::string();
    ASSERT_FALSE(plays.empty()) << "the delete did not say which preset plays now: \"" << said << "\"";
    EXPECT_EQ(PresetBoxWhen(journey, plays), plays) << "another preset plays than the delete said";
}

// The current preset saved over itself from the toolbar's settings menu.
void SaveOver(Journey& journey)
{
    journey.Click("Toolbar_Settings_Button");
    journey.ChooseFromMenu("Save Preset");
}

// The current preset's heart in the toolbar clicked: liked, or unliked where it was (a preset saved
// from a liked one is liked).
void Like(Journey& journey)
{
    const int was = journey.WaitFor("Toolbar_Preset_Favorite", [](const ComponentView& heart) { return heart.reached; }).toggle;
    journey.Click("Toolbar_Preset_Favorite");
    journey.WaitFor("Toolbar_Preset_Favorite", [&](const ComponentView& heart) { return heart.toggle == (was == 1 ? 0 : 1); });
}

// The current preset moved to another bank through the information panel's bank box.
void Move(Journey& journey, const std::string& bank)
{
    journey.TypeInto("Preset Pack Selector text", bank);
    journey.Input("key Return");
    EXPECT_EQ(journey.WaitFor("Preset Pack Selector text", [&](const ComponentView& box) { return box.text == bank; }).text,
              bank);
}

// The preset's name typed into the search, and the list once the search filtered it (fewer than all
// rows, the preset's among them): a row of the list read before the search's delay passed would be
// clicked where the filtered list shows another row or none. The suggestions that may open over the
// list's first rows are left out by a press beside the bar, on the page's title, right after the
// typing: one before their delay passed keeps them shut, one after it closes them.
void SearchFor(Journey& journey, const std::string& preset, int all)
{
    journey.TypeInto("searchbar", preset);
    const ComponentView title = journey.Component("Preset Browser Title");
    journey.Click(title.window, title.bounds);
    journey.WaitFor("PRL Body", [&](const ComponentView& list) {
        return list.rowCount < all && list.RowHolding(preset + " |") != nullptr;
    });
    EXPECT_FALSE(journey.WaitFor("SearchResultDialog", [](const ComponentView& dialog) { return !dialog.showing; }).showing)
        << "a press beside the search's suggestions left them open";
}

// The row of the preset, right-clicked, and the tag's entry of its menu chosen: it toggles the tag.
void ToggleTag(Journey& journey, const std::string& preset, const std::string& tag)
{
    const ComponentView list = journey.WaitFor("PRL Body", [&](const ComponentView& shown) {
        return shown.RowHolding(preset + " |") != nullptr;
    });
    const ComponentView::Part* row = list.RowHolding(preset + " |");
    ASSERT_NE(row, nullptr) << "the list shows no row of \"" << preset << "\"";
    journey.MoveTo(list.window, row->area.CentreX(), row->area.CentreY());
    journey.Input("click 3");
    journey.ChooseFromMenu(tag);
}

// The text a query reads from the journey's preset database, through a fresh instance.
std::string DatabaseText(const Journey& journey, const std::string& sql, const Ondrel::JuceOndrelLib::SqlValues& values)
{
    const fs::path database = journey.Copy().userData / "preset" / "db.db3";
    PresetBrowserController fresh(database.string(), {"Orvex V3"});
    fresh.Initialize(false, false, false);
    std::string text;
    fresh.GetModel().GetDatabase().execute(sql, values, Ondrel::JuceOndrelLib::Database::RowToText, &text);
    return text;
}

// Whether the preset carries the tag, as the database holds it.
bool Tagged(const Journey& journey, const std::string& preset, const std::string& tag)
{
    return DatabaseText(journey,
                        "SELECT COUNT(*) FROM Preset_Tags_V2 pt JOIN Tags_V2 t ON t.key_id = pt.tag_key "
                        "JOIN Preset_Id pi ON pi.key_id = pt.preset_key WHERE t.name = ? AND pi.name = ?",
                        {tag, preset}) == "1";
}

void PickFrom(Journey& journey, const std::string& button, const std::string& list, const std::string& item)
{
    journey.Click(button);
    const ComponentView shown = journey.WaitFor(list, [&](const ComponentView& view) {
        return view.showing && view.ChildWithText(item) != nullptr;
    });
    const ComponentView::Part* entry = shown.ChildWithText(item);
    ASSERT_NE(entry, nullptr) << list << " shows no " << item;
    // The title band at the item's top (a type's subtypes fill the rest).
    journey.Click(shown.window, Area{entry->area.x, entry->area.y, entry->area.w, std::min(entry->area.h, 28)});
    if (journey.WaitFor(list, [](const ComponentView& view) { return !view.showing; }, std::chrono::seconds(3)).showing)
        journey.Click(button);
}

// The user's preset file of that name in the bank, once it exists.
fs::path UserPresetFile(const Journey& journey, const std::string& bank, const std::string& name)
{
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(journey.Copy().userData / "preset", error);
         it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file(error) && it->path().filename() == name && it->path().parent_path().filename() == bank)
            return it->path();
    return {};
}

// The preset the tag operations act on: the seed where the view lists it, else the preset that plays
// (the right click loads the row it is made on), else the first row drawn.
std::string TagTarget(Journey& journey)
{
    const ComponentView list = journey.Component("PRL Body");
    const std::string plays = PresetBox(journey);
    if (list.RowHolding("Journey Seed |") != nullptr || list.rows.empty())
        return "Journey Seed";
    if (list.RowHolding(plays + " |") != nullptr)
        return plays;
    return RowName(list.rows.front());
}

// The bank list open on the packs panel, showing the bank.
ComponentView BankListShowing(Journey& journey, const std::string& bank, bool shown = true)
{
    if (journey.WaitFor("Packs Filter Button", [](const ComponentView& button) { return button.reached; }).toggle != 1)
        journey.Click("Packs Filter Button");
    return journey.WaitFor("List Packs Filter", [&](const ComponentView& list) {
        return list.reached && (list.ChildWithText(bank) != nullptr) == shown;
    });
}

// The bank's menu in the bank list, from a right click on its item, and its entry chosen.
void FromBankMenu(Journey& journey, const std::string& bank, const std::string& entry)
{
    const ComponentView list = BankListShowing(journey, bank);
    const ComponentView::Part* item = list.ChildWithText(bank);
    ASSERT_NE(item, nullptr) << "the bank list shows no \"" << bank << "\"";
    journey.MoveTo(list.window, item->area.CentreX(), item->area.CentreY());
    journey.Input("click 3");
    journey.ChooseFromMenu(entry + bank);
}

// The packs panel closed by its button, as the user leaves it.
void CloseBankList(Journey& journey)
{
    journey.Click("Packs Filter Button");
    EXPECT_FALSE(journey.WaitFor("List Packs Filter", [](const ComponentView& list) { return !list.showing; }).showing)
        << "the bank list stayed";
}

void RenameBankFromItsMenu(Journey& journey, const std::string& from, const std::string& to)
{
    FromBankMenu(journey, from, "Rename bank ");
    journey.TypeInto("TextInputPopup Text Entry", to, Journey::Focus::kItsOwn);
    ClickPopupButton(journey, "TextInputPopup", "Ok");
    EXPECT_NE(BankListShowing(journey, to).ChildWithText(to), nullptr) << "the renamed bank is not listed";
    CloseBankList(journey);
}

void DeleteBankFromItsMenu(Journey& journey, const std::string& bank)
{
    FromBankMenu(journey, bank, "Delete bank ");
    ClickPopupButton(journey, "MessagePopup", "Ok");
    EXPECT_EQ(BankListShowing(journey, bank, false).ChildWithText(bank), nullptr) << "the deleted bank is still listed";
    CloseBankList(journey);
}

// Another instance on the same data folder acts, while this one's page shows.
void OtherInstance(Journey& journey, const std::function<void(PresetBrowserController&)>& act)
{
    PresetBrowserController other((journey.Copy().userData / "preset" / "db.db3").string(), {"Orvex V3"});
    // The plug-in's factory folder, as the instance's own bundle places it: the factory presets' stored
    // paths (a tag's, a playlist's) resolve there.
    other.SetFactoryFolder((journey.Copy().bundle / "Contents" / "preset").string());
    other.Initialize(false, false, false);
    act(other);
}

// The same while the page is closed; the page then shows again.
void Elsewhere(Journey& journey, const std::function<void(PresetBrowserController&)>& act)
{
    journey.Click("Preset Browser Close");
    ASSERT_FALSE(journey.WaitFor("Preset Browser Page", [](const ComponentView& page) { return !page.showing; }).showing);
    OtherInstance(journey, act);
    journey.Click("Toolbar_Preset_Lib");
    ASSERT_TRUE(journey.WaitFor("Preset Browser Page", [](const ComponentView& page) { return page.showing; }).showing);
}

// Another instance edits the preset that plays as its information panel does (the stored fields,
// a name or a bank changed), while the page is closed.
void EditElsewhere(Journey& journey, const std::string& name, const std::string& bank, const std::string& newName,
                   const std::string& newBank)
{
    const fs::path file = UserPresetFile(journey, bank, name);
    EXPECT_FALSE(file.empty()) << "no file of \"" << name << "\" in \"" << bank << "\"";
    Elsewhere(journey, [&](PresetBrowserController& other) {
        const std::string key = other.GetModel().GetPresetKeyFromPath(file.string());
        ASSERT_FALSE(key.empty()) << "no row names " << file;
        Ondrel::JuceOndrelLib::SelectedPresetsInfo edit(std::stoi(key), other);
        edit.name = newName;
        edit.packName = newBank;
        edit.packKey.clear();
        ASSERT_TRUE(other.UpdatePresetFileFromInfo(edit, key, false));
        other.RemoveOrphanEntries(false);
    });
}

// The toolbar and the information panel name the preset that plays, in its bank.
void ExpectPlaying(Journey& journey, const std::string& name, const std::string& bank)
{
    EXPECT_EQ(PresetBoxWhen(journey, name), name) << "the toolbar names another preset";
    EXPECT_EQ(journey.WaitFor("Preset Name Editor", [&](const ComponentView& box) { return box.text == name; }).text, name)
        << "the information panel names another preset";
    EXPECT_EQ(journey.WaitFor("Preset Pack Selector text", [&](const ComponentView& box) { return box.text == bank; }).text,
              bank)
        << "the information panel names another bank";
}

// The files of the user's presets of that name, wherever they lie.
std::vector<fs::path> UserPresetFiles(const Journey& journey, const std::string& name)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(journey.Copy().userData / "preset", error);
         it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file(error) && it->path().filename() == name)
            files.push_back(it->path());
    return files;
}

// The tag's item in the tags panel, clicked.
void OpenTag(Journey& journey, const std::string& tag)
{
    if (journey.WaitFor("Tags View Button", [](const ComponentView& button) { return button.reached; }).toggle != 1)
        journey.Click("Tags View Button");
    const ComponentView list = journey.WaitFor("Tags List", [&](const ComponentView& shown) {
        return shown.showing && shown.ChildWithText(tag) != nullptr;
    });
    const ComponentView::Part* item = list.ChildWithText(tag);
    ASSERT_NE(item, nullptr) << "the tags panel shows no " << tag;
    journey.Click(list.window, item->area);
    // The panel closed by its button, as the user leaves it: it lies over the information panel.
    journey.Click("Tags View Button");
    journey.WaitFor("Tags List", [](const ComponentView& shown) { return !shown.showing; });
}

// Whether the preset database holds a bank of that name.
bool BankHeld(const Journey& journey, const std::string& bank)
{
    return !DatabaseText(journey, "SELECT key_id FROM Packs WHERE name = ? LIMIT 1", {bank}).empty();
}

// The style most presets carry, as the preset database holds it.
std::string CommonStyle(const Journey& journey)
{
    return DatabaseText(journey,
                        "SELECT c.name FROM Characteristics c JOIN Characteristics_Types ct ON ct.key_id = c.type_key "
                        "JOIN Preset_Characteristics pc ON pc.characteristic_key = c.key_id WHERE ct.name = ? "
                        "GROUP BY c.key_id ORDER BY COUNT(*) DESC, c.name LIMIT 1",
                        {std::string("Styles")});
}

// The page opened and the first Bass preset of the list clicked: it plays.
void PlayFirstBass(Journey& journey)
{
    journey.Click("Toolbar_Preset_Lib");
    PickFrom(journey, "Types Filter Button", "List Types Filter", "Bass");
    const ComponentView basses = journey.WaitFor("PRL Body", [](const ComponentView& list) { return !list.rows.empty(); });
    ASSERT_FALSE(basses.rows.empty());
    journey.Click(basses.window, basses.rows.front().area);
    ASSERT_EQ(PresetBoxWhen(journey, RowName(basses.rows.front())), RowName(basses.rows.front()));
}

// Whether the preset carries the style, as the database holds it.
bool Styled(const Journey& journey, const std::string& preset, const std::string& style)
{
    return DatabaseText(journey,
                        "SELECT COUNT(*) FROM Preset_Characteristics pc JOIN Characteristics c ON c.key_id = "
                        "pc.characteristic_key JOIN Preset_Id pi ON pi.key_id = pc.preset_key WHERE c.name = ? AND "
                        "pi.name = ?",
                        {style, preset}) != "0";
}

// The style's toggle in the information panel's styles clicked, for the preset that plays (a user's
// preset: a factory one's are disabled); the database then holds the change.
void ToggleStyle(Journey& journey, const std::string& style)
{
    const std::string preset = PresetBox(journey);
    const bool was = Styled(journey, preset, style);
    const ComponentView styles = journey.WaitFor("Characteristics Set Styles", [&](const ComponentView& shown) {
        return shown.reached && shown.ChildWithText(style) != nullptr;
    });
    const ComponentView::Part* item = styles.ChildWithText(style);
    ASSERT_NE(item, nullptr) << "the information panel shows no style " << style;
    journey.Click(styles.window, item->area);
    const auto end = std::chrono::steady_clock::now() + kJourneyBound;
    while (Styled(journey, preset, style) == was && std::chrono::steady_clock::now() < end && journey.HostRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NE(Styled(journey, preset, style), was) << "the click did not change the style " << style << " of " << preset;
}

// The subtype of the preset, as the database holds it.
std::string SubtypeOf(const Journey& journey, const std::string& preset)
{
    return DatabaseText(journey,
                        "SELECT s.name FROM Preset_Id p JOIN Subtypes_V2 s ON s.key_id = p.subtype_v2 WHERE p.name = ? "
                        "LIMIT 1",
                        {preset});
}

// The preset that plays given the subtype in the information panel's type box, once the database holds it.
void Retype(Journey& journey, const std::string& subtype)
{
    const std::string preset = PresetBox(journey);
    journey.TypeInto("Preset Type Selector text", subtype);
    journey.Input("key Return");
    const auto end = std::chrono::steady_clock::now() + kJourneyBound;
    while (SubtypeOf(journey, preset) != subtype && std::chrono::steady_clock::now() < end && journey.HostRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(SubtypeOf(journey, preset), subtype) << "the type box did not retype " << preset;
}

// A preset file of the user's (in a bank's folder of the User folder), empty when there is none.
fs::path AnyUserPresetFile(const Journey& journey)
{
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(journey.Copy().userData / "preset", error);
         it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file(error) && it->path().parent_path().parent_path().filename() == "User")
            return it->path();
    return {};
}

// The key of the preset's row, in another instance.
std::string KeyOf(PresetBrowserController& other, const fs::path& file)
{
    return other.GetModel().GetPresetKeyFromPath(file.string());
}

// Another instance saves a new preset into the bank as its save does: its file (the sound of a preset
// of the user's, carrying the style the characteristic view picks), then its row.
void SaveElsewhere(PresetBrowserController& other, const Journey& journey, const std::string& name,
                   const std::string& bank)
{
    const fs::path source = AnyUserPresetFile(journey);
    ASSERT_FALSE(source.empty()) << "no preset of the user's to save a copy of";
    const fs::path folder = source.parent_path().parent_path() / bank;
    std::error_code error;
    fs::create_directories(folder, error);
    Ondrel::PresetData record;
    ASSERT_TRUE(Ondrel::PresetData::ReadPresetFile(source.string(), record, 0));
    record.id.name = name;
    record.id.bank = bank;
    record.id.favorite = false;
    record.id.tags.clear();
    if (!PickedCharacteristic().empty()) {
        std::vector<std::string>& styles = record.id.characteristics["Styles"];
        if (std::find(styles.begin(), styles.end(), PickedCharacteristic()) == styles.end())
            styles.push_back(PickedCharacteristic());
    }
    const fs::path file = folder / name;
    ASSERT_TRUE(Ondrel::PresetData::SaveToFileFromFullPath(record, file.string()));
    ASSERT_TRUE(other.UpdatePresetInDatabase(record.id, file.string(), 0, true)) << other.GetDatabaseFailure();
}

const std::vector<View>& Views()
{
    static const std::vector<View> views{
        {"all", [](Journey& journey) { journey.Click("All Sounds Button"); }, [](PresetBrowserController&) {}},
        {"user",
         [](Journey& journey) {
             journey.Click("User Filter Button");
             journey.WaitFor("User Filter Button", [](const ComponentView& button) { return button.toggle == 1; });
         },
         [](PresetBrowserController& fresh) { fresh.GetModel().Settings().scope = 3; }},
        {"bank", [](Journey& journey) { PickFrom(journey, "Packs Filter Button", "List Packs Filter", "User"); },
         [](PresetBrowserController& fresh) {
             if (UserFiltered())
                 fresh.GetPacksController().SetSelectedNames({"User"});
         },
         {},
         // Its chip while the bank is there: it goes with its last preset, and the filter with it (a
         // bank of that name made again later is another).
         [](const Journey& journey) {
             return UserFiltered() && BankHeld(journey, "User") ? std::vector<std::string>{"User"}
                                                                 : std::vector<std::string>();
         }},
        {"type", [](Journey& journey) { PickFrom(journey, "Types Filter Button", "List Types Filter", "Bass"); },
         [](PresetBrowserController& fresh) { fresh.GetTypesController().SetSelectedNames({"Bass"}); }, {},
         [](const Journey&) { return std::vector<std::string>{"Bass"}; }},
        {"search", [](Journey& journey) { journey.TypeInto("searchbar", "Journey"); },
         [](PresetBrowserController& fresh) { fresh.GetModel().Settings().searchText = "journey"; }},
        // TAGS › Orange: the seed and a factory preset tagged first (another instance takes the seed out and back).
        {"tag", [](Journey& journey) { OpenTag(journey, "Orange"); },
         [](PresetBrowserController& fresh) {
             fresh.GetModel().Settings().scope = 2;
             fresh.GetTagsController().SetCurrentTagName("Orange");
         },
         [](Journey& journey) {
             journey.Click("All Sounds Button");
             for (const char* preset : {"Journey Seed", "Bell Ring"}) {
                 journey.TypeInto("searchbar", preset);
                 ToggleTag(journey, preset, "Orange");
             }
         },
         {}, "Orange", false},
        {"liked", [](Journey& journey) { journey.Click("Liked Sounds Button"); },
         [](PresetBrowserController& fresh) { fresh.GetModel().Settings().scope = 1; }, [](Journey& journey) { Like(journey); }},
        {"characteristic",
         [](Journey& journey) {
             PickedCharacteristic() = CommonStyle(journey);
             ASSERT_FALSE(PickedCharacteristic().empty()) << "no preset carries a style";
             // Several can be picked: the panel stays open until its button closes it.
             journey.Click("Characteristics Filter Button");
             const char* list = "List Characteristics Styles Filter";
             const ComponentView shown = journey.WaitFor(list, [&](const ComponentView& view) {
                 return view.showing && view.ChildWithText(PickedCharacteristic()) != nullptr;
             });
             const ComponentView::Part* item = shown.ChildWithText(PickedCharacteristic());
             ASSERT_NE(item, nullptr) << "the styles show no " << PickedCharacteristic();
             journey.Click(shown.window, item->area);
             journey.WaitFor("Active Filters", [](const ComponentView& chips) { return !chips.children.empty(); });
             journey.Click("Characteristics Filter Button");
             journey.WaitFor(list, [](const ComponentView& view) { return !view.showing; });
         },
         [](PresetBrowserController& fresh) { fresh.GetCharacteristicsController().SetSelectedNames({PickedCharacteristic()}); },
         {}, [](const Journey&) { return std::vector<std::string>{PickedCharacteristic()}; }},
        // A user bank of its own, which the journey renames (here and in another instance) and deletes.
        {"ownbank", [](Journey& journey) { PickFrom(journey, "Packs Filter Button", "List Packs Filter", "Journey Bank"); },
         [](PresetBrowserController& fresh) {
             if (!FiledBank().empty())
                 fresh.GetPacksController().SetSelectedNames({FiledBank()});
         },
         [](Journey& journey) { SaveAs(journey, "Journey Kept", "Journey Bank"); },
         [](const Journey&) {
             return FiledBank().empty() ? std::vector<std::string>() : std::vector<std::string>{FiledBank()};
         }},
    };
    return views;
}

class BrowserListJourney : public ::testing::TestWithParam<size_t> {};

TEST_P(BrowserListJourney, AfterEveryChangeTheListDrawnIsAFreshListingAndPreviousNextStepThroughIt)
{
    const View& view = Views()[GetParam()];
    Journey journey(std::string("list-") + view.name);
    ASSERT_TRUE(journey.Start());
    // A Bass preset of the factory bank plays, and the User bank holds one preset: every view lists some.
    ASSERT_NO_FATAL_FAILURE(PlayFirstBass(journey));
    SaveAs(journey, "Journey Seed", "User");
    FiledBank() = "Journey Bank";
    UserFiltered() = true;
    if (view.prepare)
        view.prepare(journey);
    if (HasFatalFailure())
        return;
    journey.Click("All Sounds Button");

    view.show(journey);
    if (HasFatalFailure())
        return;
    // The view applied: its rows drawn.
    const Fresh listing = FreshListing(journey, view);
    const ComponentView shown = journey.WaitFor("PRL Body", [&](const ComponentView& list) {
        return !list.rows.empty() && Difference(list, listing, "", false).empty();
    });
    ASSERT_FALSE(shown.rows.empty()) << view.name << " lists nothing";
    journey.Click(shown.window, shown.rows.front().area);
    ASSERT_EQ(PresetBoxWhen(journey, RowName(shown.rows.front())), RowName(shown.rows.front()));
    ExpectListAsFresh(journey, view, "shown");

    struct Operation {
        const char* name;
        std::function<void()> make;
        // Made through the bank's menu in the bank list, or on the bank that made.
        bool ofTheBank = false;
    };
    std::string tagged;
    // The name of the preset that played as another instance renamed it.
    std::string movedFrom;
    // The subtype of the preset that plays before the type box retyped it.
    std::string retypedFrom;
    // Another instance likes (while the page shows) and unlikes (while it is closed) the preset it saved
    // into the User bank; it tags, and untags, it and the one it saved into the view's own bank at once.
    const auto likeElsewhere = [&](bool like) {
        (like ? OtherInstance : Elsewhere)(journey, [&](PresetBrowserController& other) {
            const std::string key = KeyOf(other, UserPresetFile(journey, "User", "Journey Far Saved"));
            ASSERT_TRUE(other.SetFavorite(key, like, false, -1, true));
        });
    };
    const auto tagTwoElsewhere = [&](bool tag) {
        (tag ? OtherInstance : Elsewhere)(journey, [&](PresetBrowserController& other) {
            const std::vector<std::string> paths{UserPresetFile(journey, "User", "Journey Far Saved").string(),
                                                 UserPresetFile(journey, "Journey Bank", "Journey Far Filed").string()};
            auto& tags = other.GetTagsController();
            ASSERT_TRUE(tag ? tags.AddPresetsToTag(paths, "Orange") : tags.RemovePresetsFromTag(paths, "Orange"));
        });
    };
    const auto renameBankElsewhere = [&](bool shown, const std::string& to) {
        (shown ? OtherInstance : Elsewhere)(journey, [&](PresetBrowserController& other) {
            ASSERT_TRUE(other.RenameBank(FiledBank(), to)) << other.GetLastBankFailure();
        });
        FiledBank() = to;
    };
    const Operation operations[] = {
        {"save-as-new-bank", [&] { SaveAs(journey, "Journey Brand New", "Journey Bank"); }},
        {"save-as-user-bank", [&] { SaveAs(journey, "Journey Second", "User"); }},
        {"save-over", [&] { SaveOver(journey); }},
        {"like", [&] { Like(journey); }},
        // The style the characteristic view picks (else the most common one) taken off the preset that
        // plays in the information panel, and put back.
        {"style", [&] { ToggleStyle(journey, PickedCharacteristic().empty() ? CommonStyle(journey) : PickedCharacteristic()); }},
        {"style-again", [&] { ToggleStyle(journey, PickedCharacteristic().empty() ? CommonStyle(journey) : PickedCharacteristic()); }},
        // Given another type in the information panel (a Bass preset's goes out of the type view), and
        // its own back.
        {"retype",
         [&] {
             retypedFrom = SubtypeOf(journey, PresetBox(journey));
             ASSERT_FALSE(retypedFrom.empty()) << "the preset that plays has no type";
             Retype(journey, retypedFrom == "Bells" ? "Bass Line" : "Bells");
         }},
        {"retype-back", [&] { Retype(journey, retypedFrom); }},
        {"rename", [&] { Rename(journey, "Journey Renamed"); }},
        {"tag",
         [&] {
             tagged = TagTarget(journey);
             ToggleTag(journey, tagged, "Red");
             EXPECT_TRUE(Tagged(journey, tagged, "Red")) << "the menu did not tag the preset";
         }},
        {"untag",
         [&] {
             ToggleTag(journey, tagged, "Red");
             EXPECT_FALSE(Tagged(journey, tagged, "Red")) << "the menu did not untag the preset";
         }},
        {"move", [&] { Move(journey, "Journey Bank"); }},
        // Another instance renames the preset that plays, moves it to the User bank and back, while the
        // page is closed: this one plays it under its new name and bank, lit in the list, and its next
        // save goes to that file.
        {"elsewhere-rename",
         [&] {
             movedFrom = PresetBox(journey);
             ASSERT_EQ(journey.Component("Preset Pack Selector text").text, "Journey Bank");
             EditElsewhere(journey, movedFrom, "Journey Bank", "Journey Far Name", "Journey Bank");
             ExpectPlaying(journey, "Journey Far Name", "Journey Bank");
         }},
        {"elsewhere-move",
         [&] {
             EditElsewhere(journey, "Journey Far Name", "Journey Bank", "Journey Far Name", "User");
             ExpectPlaying(journey, "Journey Far Name", "User");
         }},
        {"save-over-after-elsewhere",
         [&] {
             const fs::path file = UserPresetFile(journey, "User", "Journey Far Name");
             ASSERT_FALSE(file.empty()) << "the move elsewhere left no file in User";
             std::error_code error;
             const auto before = fs::last_write_time(file, error);
             SaveOver(journey);
             // Saved once its file is written again, or once a file comes back where it was before.
             const auto end = std::chrono::steady_clock::now() + kJourneyBound;
             while (std::chrono::steady_clock::now() < end && journey.HostRunning() &&
                    fs::last_write_time(file, error) == before && UserPresetFiles(journey, movedFrom).empty() &&
                    UserPresetFiles(journey, "Journey Far Name").size() == 1)
                 std::this_thread::sleep_for(std::chrono::milliseconds(50));
             EXPECT_NE(fs::last_write_time(file, error), before) << "the save did not write " << file;
             EXPECT_EQ(UserPresetFiles(journey, "Journey Far Name"), std::vector<fs::path>{file})
                 << "the save wrote elsewhere than the preset's file";
             EXPECT_TRUE(UserPresetFiles(journey, movedFrom).empty()) << "the save brought \"" << movedFrom << "\" back";
             EXPECT_EQ(DatabaseText(journey, "SELECT COUNT(*) FROM Preset_Id WHERE name = ? OR name = ?",
                                    {movedFrom, std::string("Journey Far Name")}),
                       "1")
                 << "the database lists the preset other than once";
             Ondrel::PresetData record;
             ASSERT_TRUE(Ondrel::PresetData::ReadPresetFile(file.string(), record, 0));
             EXPECT_EQ(record.id.name, "Journey Far Name");
             EXPECT_EQ(record.id.bank, "User");
             ExpectPlaying(journey, "Journey Far Name", "User");
         }},
        {"elsewhere-move-back",
         [&] {
             EditElsewhere(journey, "Journey Far Name", "User", "Journey Far Name", "Journey Bank");
             ExpectPlaying(journey, "Journey Far Name", "Journey Bank");
         }},
        {"delete", [&] { Delete(journey); }},
        {"elsewhere-untag",
         [&] {
             Elsewhere(journey, [&](PresetBrowserController& other) {
                 other.GetTagsController().RemovePresetsFromTag({UserPresetFile(journey, "User", "Journey Seed").string()},
                                                                "Orange");
             });
         }},
        // Another instance takes the seed out of Orange and puts it back.
        {"elsewhere-tag",
         [&] {
             Elsewhere(journey, [&](PresetBrowserController& other) {
                 other.GetTagsController().AddPresetsToTag({UserPresetFile(journey, "User", "Journey Seed").string()}, "Orange");
             });
         }},
        // Another instance saves into the User bank and the bank of the view's own while the page shows,
        // likes and unlikes, tags two presets at once and untags them, and deletes what it saved.
        {"elsewhere-save-shown",
         [&] {
             OtherInstance(journey, [&](PresetBrowserController& other) {
                 SaveElsewhere(other, journey, "Journey Far Saved", "User");
                 SaveElsewhere(other, journey, "Journey Far Filed", "Journey Bank");
             });
         }},
        {"elsewhere-like-shown", [&] { likeElsewhere(true); }},
        {"elsewhere-unlike", [&] { likeElsewhere(false); }},
        {"elsewhere-tag-two-shown", [&] { tagTwoElsewhere(true); }},
        {"elsewhere-untag-two", [&] { tagTwoElsewhere(false); }},
        {"elsewhere-delete-shown",
         [&] {
             OtherInstance(journey, [&](PresetBrowserController& other) {
                 const fs::path file = UserPresetFile(journey, "User", "Journey Far Saved");
                 ASSERT_TRUE(other.DeletePreset(KeyOf(other, file), file.string())) << other.GetLastDeleteFailure();
             });
         }},
        {"rename-bank",
         [&] {
             RenameBankFromItsMenu(journey, "Journey Bank", "Journey Vault");
             FiledBank() = "Journey Vault";
         },
         true},
        // Renamed in another instance, while the page is closed, then while it shows: a list filtered
        // by it follows it, under its new name and chip (at its next look), and the preset of it that
        // plays is lit in its moved file.
        {"elsewhere-rename-bank", [&] { renameBankElsewhere(false, "Journey Far"); }, true},
        {"elsewhere-rename-bank-shown", [&] { renameBankElsewhere(true, "Journey Farther"); }, true},
        {"delete-bank",
         [&] {
             DeleteBankFromItsMenu(journey, "Journey Farther");
             FiledBank().clear();
         },
         true},
    };
    for (const Operation& operation : operations) {
        if (operation.ofTheBank && !view.bankMenu)
            continue;
        SCOPED_TRACE(operation.name);
        operation.make();
        if (HasFatalFailure())
            return;
        if (!BankHeld(journey, "User"))
            UserFiltered() = false;
        ExpectListAsFresh(journey, view, operation.name);
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

INSTANTIATE_TEST_SUITE_P(Views, BrowserListJourney, ::testing::Range<size_t>(0, 9),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(Views()[info.param].name);
                         });

// The user banks a fresh instance on the journey's data folder lists, as the save popup offers them.
std::vector<std::string> FreshUserBanks(const Journey& journey)
{
    PresetBrowserController fresh((journey.Copy().userData / "preset" / "db.db3").string(), {"Orvex V3"});
    fresh.Initialize(false, false, false);
    return fresh.GetBankNames(1);
}

bool Lists(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A bank whose last preset is deleted, from its row here or by another instance on the same data
// folder: the bank list here, the banks a second instance lists and the ones after the next start's
// filling all leave it; a bank that keeps a preset stays in all of them.
TEST(BankListJourney, ABankWhoseLastPresetGoesLeavesEveryBankListAtOnce)
{
    Journey journey("bank-list");
    ASSERT_TRUE(journey.Start());
    ASSERT_NO_FATAL_FAILURE(PlayFirstBass(journey));
    journey.Click("All Sounds Button");
    SaveAs(journey, "Kept Preset", "Kept Bank");
    struct Row {
        const char* label;
        const char* bank;
        std::function<void(const std::string& preset)> remove;
    };
    const Row rows[] = {
        {"deleted here from its row", "Lone Bank", [&](const std::string&) { Delete(journey); }},
        {"deleted by another instance", "Far Lone Bank",
         [&](const std::string& preset) {
             OtherInstance(journey, [&](PresetBrowserController& other) {
                 other.filterPresetList(true, false);
                 const auto& listed = other.GetModel().ResultRows();
                 const auto found = std::find_if(listed.begin(), listed.end(), [&](const auto& row) {
                     return row.identity.name == preset && !row.identity.isFactory;
                 });
                 ASSERT_NE(found, listed.end()) << "the other instance lists no \"" << preset << "\"";
                 other.GetModel().SelectedRows() = {static_cast<int>(found - listed.begin())};
                 ASSERT_TRUE(other.DeleteSelectedPresets()) << other.GetLastDeleteFailure();
             });
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const std::string preset = std::string("Lone of ") + row.bank;
        SaveAs(journey, preset, row.bank);
        EXPECT_NE(BankListShowing(journey, row.bank).ChildWithText(row.bank), nullptr) << "the new bank is not listed";
        CloseBankList(journey);
        ASSERT_TRUE(Lists(FreshUserBanks(journey), row.bank)) << "a second instance lists no " << row.bank;
        row.remove(preset);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(BankListShowing(journey, row.bank, false).ChildWithText(row.bank), nullptr)
            << "the bank list here keeps the bank whose last preset went";
        CloseBankList(journey);
        EXPECT_FALSE(Lists(FreshUserBanks(journey), row.bank)) << "a second instance lists the bank whose last preset went";
        EXPECT_NE(BankListShowing(journey, "Kept Bank").ChildWithText("Kept Bank"), nullptr) << "the bank with a preset went";
        CloseBankList(journey);
    }
    // The next start fills the list from the files: it lists the same banks.
    ASSERT_TRUE(journey.Reopen("1920x1280x24"));
    journey.Click("Toolbar_Preset_Lib");
    for (const Row& row : rows)
        EXPECT_EQ(BankListShowing(journey, row.bank, false).ChildWithText(row.bank), nullptr)
            << row.bank << " is back after the next filling";
    EXPECT_NE(BankListShowing(journey, "Kept Bank").ChildWithText("Kept Bank"), nullptr) << "the next filling lost Kept Bank";
    const std::vector<std::string> filled = FreshUserBanks(journey);
    EXPECT_TRUE(Lists(filled, "Kept Bank"));
    for (const Row& row : rows)
        EXPECT_FALSE(Lists(filled, row.bank)) << row.bank << " is listed after the next filling";
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// The bank of the preset that plays renamed here from its menu in the bank list, after the user left
// the information panel's bank box each way: the box names the bank by its new name.
TEST(BankRenameJourney, ThePanelsBankBoxFollowsItsBankRenamedHereHoweverTheBoxWasLeft)
{
    Journey journey("bank-rename");
    ASSERT_TRUE(journey.Start());
    ASSERT_NO_FATAL_FAILURE(PlayFirstBass(journey));
    journey.Click("All Sounds Button");
    SaveAs(journey, "Renamed Seed", "Here Bank");
    std::string bank = "Here Bank";
    const std::pair<const char*, const char*> endings[] = {
        {"Return", "key Return"}, {"Tab", "key Tab"}, {"a click elsewhere in the panel", ""}, {"Escape", "key Escape"}};
    int row = 0;
    for (const auto& [label, keys] : endings) {
        SCOPED_TRACE(label);
        ++row;
        const std::string typed = "Typed Bank " + std::to_string(row);
        journey.TypeInto("Preset Pack Selector text", typed);
        journey.WaitFor("Preset Pack Selector text", [&](const ComponentView& box) { return box.text == typed; });
        if (std::string(keys).empty())
            journey.Click("Preset Info Heading");
        else
            journey.Input(keys);
        const bool kept = std::string(label) != "Escape";
        if (kept)
            bank = typed;
        EXPECT_EQ(journey.WaitFor("Preset Pack Selector text", [&](const ComponentView& box) { return box.text == bank; }).text,
                  bank);
        // The edit saved: the preset's file in the bank.
        const auto end = std::chrono::steady_clock::now() + kJourneyBound;
        while (UserPresetFile(journey, bank, "Renamed Seed").empty() && std::chrono::steady_clock::now() < end &&
               journey.HostRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_FALSE(UserPresetFile(journey, bank, "Renamed Seed").empty()) << "the preset is not in " << bank;
        const std::string renamed = "Renamed Bank " + std::to_string(row);
        RenameBankFromItsMenu(journey, bank, renamed);
        bank = renamed;
        EXPECT_EQ(journey.WaitFor("Preset Pack Selector text", [&](const ComponentView& box) { return box.text == bank; }).text,
                  bank)
            << "the panel names the bank by its old name";
        ExpectPlaying(journey, "Renamed Seed", bank);
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// --- The list filtered by a bank that is renamed, deleted or emptied ------------------------------

// The chips the page shows.
std::vector<std::string> Chips(Journey& journey)
{
    std::vector<std::string> chips;
    for (const ComponentView::Part& chip : journey.Component("Active Filters").children)
        chips.push_back(chip.text);
    return chips;
}

// The page filtered by the bank (nothing once it is gone), searched for the text when one is given,
// lists what a fresh instance lists under it, with its count and chip, and the bank list lights its
// tile alone. Until then, a chip or a lit tile never shows over the unfiltered list (the fault of a
// filter naming a bank whose row is gone): the list, the chips and the tiles (while the bank list is
// open) are read again and again until they agree with the fresh instance.
void ExpectFilteredBy(Journey& journey, const std::string& bank, const std::string& step, const std::string& search = {})
{
    const bool held = !bank.empty() && BankHeld(journey, bank);
    const std::vector<std::string> named = held ? std::vector<std::string>{bank} : std::vector<std::string>();
    const std::string searched = juce::String(search).toLowerCase().toStdString();
    const View view{"bankfilter", [](Journey&) {},
                    [&](PresetBrowserController& fresh) {
                        if (held)
                            fresh.GetPacksController().SetSelectedNames({bank});
                        fresh.GetModel().Settings().searchText = searched;
                    },
                    {}, [&](const Journey&) { return named; }};
    const View unfiltered{"unfiltered", [](Journey&) {},
                          [&](PresetBrowserController& fresh) { fresh.GetModel().Settings().searchText = searched; }};
    const bool open = journey.Component("List Packs Filter").showing;
    {
        std::string difference;
        std::string overAll;
        const auto end = std::chrono::steady_clock::now() + kJourneyBound;
        do {
            const ComponentView list = journey.Component("PRL Body");
            const std::vector<std::string> chips = Chips(journey);
            const std::vector<std::string> lit = open ? LitItems(journey, "List Packs Filter") : named;
            const Fresh every = FreshListing(journey, unfiltered);
            if ((!chips.empty() || !lit.empty()) && Difference(list, every, "", false).empty() && overAll.empty())
                overAll = "chips " + Listing(chips) + "lit " + Listing(lit) + "over the unfiltered list";
            const Fresh fresh = FreshListing(journey, view);
            difference = Difference(list, fresh, "", false);
            if (difference.empty() && (chips != named || lit != named))
                difference = "chips " + Listing(chips) + "lit " + Listing(lit);
        } while (!difference.empty() && std::chrono::steady_clock::now() < end && journey.HostRunning());
        EXPECT_EQ(overAll, "") << "after " << step;
    }
    ExpectListAsFresh(journey, view, step);
    BankListShowing(journey, "Factory");
    EXPECT_EQ(Listing(LitItems(journey, "List Packs Filter")), Listing(named)) << "after " << step << ": the lit tiles";
    if (!open)
        CloseBankList(journey);
}

// Another instance moves the preset to another bank as its information panel does, while this one's
// page shows or is closed.
void MoveElsewhere(Journey& journey, bool shown, const std::string& name, const std::string& bank, const std::string& to)
{
    const fs::path file = UserPresetFile(journey, bank, name);
    ASSERT_FALSE(file.empty()) << "no file of \"" << name << "\" in \"" << bank << "\"";
    (shown ? OtherInstance : Elsewhere)(journey, [&](PresetBrowserController& other) {
        const std::string key = other.GetModel().GetPresetKeyFromPath(file.string());
        ASSERT_FALSE(key.empty()) << "no row names " << file;
        Ondrel::JuceOndrelLib::SelectedPresetsInfo edit(std::stoi(key), other);
        edit.packName = to;
        edit.packKey.clear();
        ASSERT_TRUE(other.UpdatePresetFileFromInfo(edit, key, false));
        other.RemoveOrphanEntries(false);
    });
}

// A bank's tile right-clicked in the open bank list, and its menu (a user bank's) closed by Escape.
void RightClickTile(Journey& journey, const std::string& bank)
{
    const ComponentView list = BankListShowing(journey, bank);
    const ComponentView::Part* tile = list.ChildWithText(bank);
    ASSERT_NE(tile, nullptr) << "the bank list shows no \"" << bank << "\"";
    journey.MoveTo(list.window, tile->area.CentreX(), tile->area.CentreY());
    journey.Input("click 3");
    if (bank == "Factory")
        return;
    journey.WaitFor("menu", [](const ComponentView& menu) { return menu.showing && !menu.children.empty(); });
    journey.Input("key Escape");
    EXPECT_FALSE(journey.WaitFor("menu", [](const ComponentView& menu) { return !menu.showing; }).showing);
}

// The page filtered by a bank of the user's own (ALL, then the bank picked in the bank list), which is
// then deleted, renamed or emptied: here, by another instance on the same data folder while the page
// shows (the bank list open or not) or while it is closed. The list, its count, the chip and the lit
// tile are a fresh instance's under the bank's new name, or, once the bank is gone, unfiltered. A right
// click on a tile opens the bank's menu (none for the factory bank) and leaves the filter and the lit
// tiles as they were.
TEST(BankFilterJourney, TheListFilteredByABankFollowsItRenamedDeletedOrEmptiedHereOrElsewhere)
{
    Journey journey("bank-filter");
    ASSERT_TRUE(journey.Start());
    ASSERT_NO_FATAL_FAILURE(PlayFirstBass(journey));
    struct Row {
        const char* name;
        // The bank list stays open on the packs panel through the change.
        bool listOpen;
        // Makes the change to the bank (the preset named plays, its only preset); the bank's name after it.
        std::function<std::string(const std::string& bank, const std::string& preset)> change;
    };
    // The text searched for after the change (ALL clears it before the next row).
    static constexpr const char* kSearched = "Filter Seed";
    std::string searched;
    const auto deleteElsewhere = [&](bool shown) {
        return [&journey, shown](const std::string& bank, const std::string&) {
            (shown ? OtherInstance : Elsewhere)(journey, [&](PresetBrowserController& other) {
                EXPECT_TRUE(other.DeleteBank(bank)) << other.GetLastBankFailure();
            });
            return std::string();
        };
    };
    const auto renameElsewhere = [&](bool shown) {
        return [&journey, shown](const std::string& bank, const std::string&) {
            const std::string to = bank + " Far";
            (shown ? OtherInstance : Elsewhere)(journey, [&](PresetBrowserController& other) {
                EXPECT_TRUE(other.RenameBank(bank, to)) << other.GetLastBankFailure();
            });
            return to;
        };
    };
    const auto emptyElsewhere = [&](bool shown) {
        return [&journey, shown](const std::string& bank, const std::string& preset) {
            MoveElsewhere(journey, shown, preset, bank, "Moved Bank");
            return std::string();
        };
    };
    const auto rightClick = [&](const std::string& tile) {
        return [&journey, tile](const std::string& bank, const std::string&) {
            RightClickTile(journey, tile.empty() ? bank : tile);
            return bank;
        };
    };
    const Row rows[] = {
        {"deleted-here", false,
         [&](const std::string& bank, const std::string&) {
             DeleteBankFromItsMenu(journey, bank);
             return std::string();
         }},
        {"deleted-elsewhere-shown", false, deleteElsewhere(true)},
        {"deleted-elsewhere-shown-list-open", true, deleteElsewhere(true)},
        {"deleted-elsewhere-closed", false, deleteElsewhere(false)},
        {"renamed-here", false,
         [&](const std::string& bank, const std::string&) {
             RenameBankFromItsMenu(journey, bank, bank + " New");
             return bank + " New";
         }},
        {"renamed-elsewhere-shown", false, renameElsewhere(true)},
        {"renamed-elsewhere-shown-list-open", true, renameElsewhere(true)},
        {"renamed-elsewhere-closed", false, renameElsewhere(false)},
        {"emptied-here", false,
         [&](const std::string&, const std::string&) {
             Move(journey, "Moved Bank");
             return std::string();
         }},
        {"emptied-elsewhere-shown", false, emptyElsewhere(true)},
        {"emptied-elsewhere-shown-list-open", true, emptyElsewhere(true)},
        {"emptied-elsewhere-closed", false, emptyElsewhere(false)},
        // Searched at once, before this instance looked at the database again.
        {"deleted-elsewhere-then-searched", true,
         [&](const std::string& bank, const std::string& preset) {
             deleteElsewhere(true)(bank, preset);
             journey.TypeInto("searchbar", kSearched);
             searched = kSearched;
             return std::string();
         }},
        {"renamed-elsewhere-then-searched", true,
         [&](const std::string& bank, const std::string& preset) {
             const std::string to = renameElsewhere(true)(bank, preset);
             journey.TypeInto("searchbar", kSearched);
             searched = kSearched;
             return to;
         }},
        {"right-click-its-tile", true, rightClick("")},
        {"right-click-another-tile", true, rightClick("Moved Bank")},
        {"right-click-factory-tile", true, rightClick("Factory")},
    };
    int number = 0;
    for (const Row& row : rows) {
        searched.clear();
        SCOPED_TRACE(row.name);
        ++number;
        const std::string bank = "Filter Bank " + std::to_string(number);
        const std::string preset = "Filter Seed " + std::to_string(number);
        journey.Click("All Sounds Button");
        journey.WaitFor("Active Filters", [](const ComponentView& chips) { return chips.children.empty(); });
        SaveAs(journey, preset, bank);
        if (HasFatalFailure())
            return;
        PickFrom(journey, "Packs Filter Button", "List Packs Filter", bank);
        ExpectFilteredBy(journey, bank, std::string(row.name) + "-before");
        if (row.listOpen)
            BankListShowing(journey, bank);
        const std::string after = row.change(bank, preset);
        if (HasFatalFailure())
            return;
        // The bank gone goes from the database too (the clean-up after a move follows it).
        const auto end = std::chrono::steady_clock::now() + kJourneyBound;
        while (after.empty() && BankHeld(journey, bank) && std::chrono::steady_clock::now() < end && journey.HostRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (after.empty()) {
            EXPECT_FALSE(BankHeld(journey, bank)) << "the bank is still held";
        }
        ExpectFilteredBy(journey, after, row.name, searched);
        if (row.listOpen)
            CloseBankList(journey);
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// The toolbar's Like as the user loads and deletes presets from the list's rows: it always reads the
// flag of the preset that plays, as the database holds it. A liked preset, then another loaded by a
// right click on its row (its menu left closed), by a plain click, and the one that plays after a
// liked one is deleted.
TEST(ToolbarLikeJourney, TheLikeFollowsThePresetThatPlaysThroughRightClickLoadsAndDeletes)
{
    Journey journey("list-like");
    ASSERT_TRUE(journey.Start());
    ASSERT_NO_FATAL_FAILURE(PlayFirstBass(journey));
    ASSERT_NO_FATAL_FAILURE(SaveAs(journey, "Journey Plain", "User"));
    ASSERT_NO_FATAL_FAILURE(SaveAs(journey, "Journey Liked", "User"));
    journey.Click("User Filter Button");
    journey.WaitFor("User Filter Button", [](const ComponentView& button) { return button.toggle == 1; });
    // The flag the database holds for the preset that plays, and the heart, once it shows it.
    const auto expectLike = [&](const std::string& step) {
        const std::string plays = PresetBox(journey);
        const std::string held =
            DatabaseText(journey, "SELECT favorite FROM Preset_Id WHERE name = ? LIMIT 1", {plays});
        ASSERT_FALSE(held.empty()) << step << ": no row of \"" << plays << "\"";
        const int liked = held == "1" ? 1 : 0;
        EXPECT_EQ(journey.WaitFor("Toolbar_Preset_Favorite", [&](const ComponentView& heart) {
            return heart.reached && heart.toggle == liked;
        }).toggle, liked) << step << ": the heart does not show \"" << plays << "\" " << (liked ? "liked" : "not liked");
    };
    const auto row = [&](const std::string& name) {
        const ComponentView list = journey.WaitFor("PRL Body", [&](const ComponentView& shown) {
            return shown.RowHolding(name + " |") != nullptr;
        });
        const ComponentView::Part* found = list.RowHolding(name + " |");
        return std::make_pair(list, found != nullptr ? *found : ComponentView::Part());
    };
    // A right click on the row, its menu left closed: it loads the row's preset.
    const auto rightClickLoad = [&](const std::string& name) {
        const auto [list, found] = row(name);
        ASSERT_FALSE(found.name.empty()) << "no row of " << name;
        journey.MoveTo(list.window, found.area.CentreX(), found.area.CentreY());
        journey.Input("click 3");
        journey.WaitFor("menu", [](const ComponentView& menu) { return menu.showing; });
        journey.Input("key Escape");
        journey.WaitFor("menu", [](const ComponentView& menu) { return !menu.showing; });
        ASSERT_EQ(PresetBoxWhen(journey, name), name) << "the right click loaded nothing";
    };
    const auto clickLoad = [&](const std::string& name) {
        const auto [list, found] = row(name);
        ASSERT_FALSE(found.name.empty()) << "no row of " << name;
        journey.Click(list.window, found.area);
        ASSERT_EQ(PresetBoxWhen(journey, name), name) << "the click loaded nothing";
    };
    // Liked from the toolbar.
    Like(journey);
    expectLike("liked");
    struct Step {
        const char* name;
        std::function<void()> make;
    };
    const Step steps[] = {
        {"right-click-load", [&] { rightClickLoad("Journey Plain"); }},
        {"right-click-load-liked", [&] { rightClickLoad("Journey Liked"); }},
        {"click-load", [&] { clickLoad("Journey Plain"); }},
        {"click-load-liked", [&] { clickLoad("Journey Liked"); }},
        {"delete-liked", [&] { Delete(journey); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.make();
        if (HasFatalFailure())
            return;
        expectLike(step.name);
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// The tags panel as a user goes through it: two factory presets tagged Red from their rows' menus, then
// tag after tag clicked (a tag with presets, one without, the first again, a double click, LIKED between):
// each lists exactly its presets, with their count, and the title names it.
TEST(TagViewJourney, EachTagClickedListsItsPresetsWithTheirCount)
{
    Journey journey("list-tags");
    ASSERT_TRUE(journey.Start());
    journey.Click("Toolbar_Preset_Lib");
    for (const char* preset : {"Bell Ring", "Round Sub"}) {
        journey.TypeInto("searchbar", preset);
        ASSERT_NO_FATAL_FAILURE(ToggleTag(journey, preset, "Red"));
        ASSERT_TRUE(Tagged(journey, preset, "Red")) << preset;
    }
    journey.Click("All Sounds Button");
    const auto tagView = [](const char* tag) {
        return View{tag, [](Journey&) {},
                    [tag](PresetBrowserController& fresh) {
                        fresh.GetModel().Settings().scope = 2;
                        fresh.GetTagsController().SetCurrentTagName(tag);
                    },
                    {}, {}, tag};
    };
    const auto doubleClick = [](Journey& journey, const std::string& tag) {
        journey.Click("Tags View Button");
        const ComponentView list = journey.WaitFor("Tags List", [&](const ComponentView& shown) {
            return shown.showing && shown.ChildWithText(tag) != nullptr;
        });
        const ComponentView::Part* item = list.ChildWithText(tag);
        ASSERT_NE(item, nullptr);
        journey.MoveTo(list.window, item->area.CentreX(), item->area.CentreY());
        journey.Input("click --repeat 2 --delay 90 1");
        journey.Click("Tags View Button");
        journey.WaitFor("Tags List", [](const ComponentView& shown) { return !shown.showing; });
    };
    // Another instance tags (untags) two presets at once, as its menu does for a selection of rows.
    const auto tagElsewhere = [&](bool tag) {
        const auto act = [&](PresetBrowserController& other) {
            std::vector<std::string> paths;
            for (const char* preset : {"Slow Strings", "Deep Kick"}) {
                const std::string key = DatabaseText(journey, "SELECT key_id FROM Preset_Id WHERE name = ? LIMIT 1", {std::string(preset)});
                paths.push_back(other.GetPresetFilePathByKey(key));
                ASSERT_FALSE(paths.back().empty()) << "no file of " << preset;
            }
            ASSERT_TRUE(tag ? other.GetTagsController().AddPresetsToTag(paths, "Red")
                            : other.GetTagsController().RemovePresetsFromTag(paths, "Red"));
        };
        if (tag)
            OtherInstance(journey, act);
        else
            Elsewhere(journey, act);
    };
    struct Step {
        const char* name;
        std::function<void()> make;
        View view;
        // Clicked here: the list is read the moment the title names the tag.
        bool readAsTitled = true;
    };
    const Step steps[] = {
        {"red", [&] { OpenTag(journey, "Red"); }, tagView("Red")},
        {"orange", [&] { OpenTag(journey, "Orange"); }, tagView("Orange")},
        {"red-again", [&] { OpenTag(journey, "Red"); }, tagView("Red")},
        {"red-double-click", [&] { doubleClick(journey, "Red"); }, tagView("Red")},
        {"liked", [&] { journey.Click("Liked Sounds Button"); },
         View{"liked", [](Journey&) {}, [](PresetBrowserController& fresh) { fresh.GetModel().Settings().scope = 1; }}},
        {"red-after-liked", [&] { OpenTag(journey, "Red"); }, tagView("Red")},
        // While the page shows, and while it is closed.
        {"red-tagged-elsewhere", [&] { tagElsewhere(true); }, tagView("Red"), false},
        {"red-untagged-elsewhere", [&] { tagElsewhere(false); }, tagView("Red"), false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.make();
        if (HasFatalFailure())
            return;
        // Read once, the moment the title names the tag: a user reads the list then, not after a later
        // refresh.
        if (step.view.title != nullptr && step.readAsTitled) {
            const std::string title = step.view.title;
            journey.WaitFor("Browse Panel Title Current Category", [&](const ComponentView& shown) { return shown.text == title; });
            const Fresh fresh = FreshListing(journey, step.view);
            std::string difference = Difference(journey.Component("PRL Body"), fresh, PresetBox(journey), false);
            if (difference.empty())
                difference = CountDifference(journey, fresh);
            EXPECT_EQ(difference, "") << "as the title names " << title << ": fresh " << Listing(fresh.shown);
        }
        ExpectListAsFresh(journey, step.view, step.name);
    }
    EXPECT_EQ(journey.Component("PRL Header").text, "2 presets");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// --- The playlist view: the playlists page with a playlist open ------------------------------------

// What a fresh instance on the journey's data folder holds of the playlists: their names in their
// order, and the open one's rows as its editor draws them (a song's name, a preset's "number | name |
// type"), with the preset's name of each row (empty for a song).
struct FreshPlaylist {
    std::vector<std::string> playlists;
    std::vector<std::string> rows;
    std::vector<std::string> names;
};
FreshPlaylist FreshPlaylistListing(const Journey& journey, const std::string& playlist)
{
    const fs::path database = journey.Copy().userData / "preset" / "db.db3";
    PresetBrowserController fresh(database.string(), {"Orvex V3"});
    fresh.Initialize(false, false, false);
    FreshPlaylist listing;
    auto* playlists = dynamic_cast<PlaylistController*>(fresh.GetPlaylistController());
    if (playlists == nullptr)
        return listing;
    listing.playlists = playlists->GetPlaylistNames();
    std::vector<PlaylistSong> songs;
    playlists->GetSongs(playlist, songs);
    for (const PlaylistSong& song : songs) {
        listing.rows.push_back(song.name);
        listing.names.emplace_back();
        for (const PlaylistPresetEntry& entry : song.presets) {
            listing.rows.push_back(std::to_string(entry.idx + 1) + " | " + entry.name + " | " + entry.type);
            listing.names.push_back(entry.name);
        }
    }
    return listing;
}

// What the drawn playlists page differs in from the fresh one (empty when nothing): the playlists
// listed and the open one lit, the open one's title, its rows in order, the row of the current
// preset selected and shown.
std::string PlaylistDifference(Journey& journey, const FreshPlaylist& fresh, const std::string& playlist,
                               const std::string& current)
{
    const ComponentView menu = journey.Component("Playlists Menu");
    if (menu.rowCount != static_cast<int>(fresh.playlists.size()))
        return std::to_string(menu.rowCount) + " playlists drawn, " + std::to_string(fresh.playlists.size()) +
               " listed fresh";
    for (const ComponentView::Part& row : menu.rows) {
        const size_t index = static_cast<size_t>(std::stoi(row.name));
        if (index >= fresh.playlists.size() || row.text != fresh.playlists[index])
            return "playlist " + row.name + " drawn as \"" + row.text + "\"";
    }
    const auto open = std::find(fresh.playlists.begin(), fresh.playlists.end(), playlist);
    const std::vector<int> lit =
        open == fresh.playlists.end() ? std::vector<int>() : std::vector<int>{static_cast<int>(open - fresh.playlists.begin())};
    if (menu.selectedRows != lit)
        return "the playlists page lights " + std::to_string(menu.selectedRows.size()) + " playlists, not the open one";
    const std::string title = journey.Component("Playlist Editor Current Playlist Name").text;
    if (title != playlist)
        return "the editor's title says \"" + title + "\"";
    const auto songs = std::count(fresh.names.begin(), fresh.names.end(), std::string());
    const std::string counted = std::to_string(songs) + (songs == 1 ? " Song - " : " Songs - ");
    const std::string info = journey.Component("Playlist Editor Current Playlist Info").text;
    if (info.rfind(counted, 0) != 0)
        return "the editor's information says \"" + info + "\", fresh " + std::to_string(songs) + " songs";
    const ComponentView editor = journey.Component("Playlist Editor");
    if (editor.rowCount != static_cast<int>(fresh.rows.size()))
        return std::to_string(editor.rowCount) + " playlist rows drawn, " + std::to_string(fresh.rows.size()) +
               " listed fresh";
    for (const ComponentView::Part& row : editor.rows) {
        const size_t index = static_cast<size_t>(std::stoi(row.name));
        if (index >= fresh.rows.size() || row.text != fresh.rows[index])
            return "playlist row " + row.name + " drawn as \"" + row.text + "\"";
    }
    // No entry of the playlist plays (a preset of the list was loaded, or the entry was removed): none is lit.
    if (current.empty() || std::find(fresh.names.begin(), fresh.names.end(), current) == fresh.names.end())
        return editor.selectedRows.empty() ? std::string() : "a playlist row is selected, no entry of it plays";
    if (editor.selectedRows.size() != 1)
        return std::to_string(editor.selectedRows.size()) + " playlist rows are selected, not the current preset's";
    const int index = editor.selectedRows.front();
    if (index < 0 || index >= static_cast<int>(fresh.names.size()) || fresh.names[static_cast<size_t>(index)] != current)
        return "playlist row " + std::to_string(index) + " is selected, not the current preset's";
    for (const ComponentView::Part& row : editor.rows)
        if (row.name == std::to_string(index))
            return {};
    return "the current preset's playlist row " + std::to_string(index) + " is out of view";
}

// The result list beside the playlists page: what the search box holds is its view.
View SearchedView(Journey& journey)
{
    const std::string text = juce::String(journey.Component("searchbar").text).toLowerCase().toStdString();
    return {"searched", [](Journey&) {}, [text](PresetBrowserController& fresh) { fresh.GetModel().Settings().searchText = text; }};
}

// The result list and its count equal a fresh listing under what the search box holds.
void ExpectBesideAsFresh(Journey& journey, const std::string& step)
{
    const View searched = SearchedView(journey);
    Fresh fresh = FreshListing(journey, searched);
    std::string difference;
    const auto end = std::chrono::steady_clock::now() + kJourneyBound;
    do {
        difference = Difference(journey.Component("PRL Body"), fresh, PresetBox(journey), false);
        if (difference.empty())
            difference = CountDifference(journey, fresh);
        if (!difference.empty())
            fresh = FreshListing(journey, searched);
    } while (!difference.empty() && std::chrono::steady_clock::now() < end && journey.HostRunning());
    journey.Snapshot("playlist-" + step);
    EXPECT_EQ(difference, "") << "the list, after " << step << ": fresh " << Listing(fresh.shown);
}

// The playlists page and the result list beside it equal fresh listings, and the toolbar's next and
// previous step from the entry that plays (its name; empty when a preset of the list plays) to its
// neighbour in the playlist and back.
void ExpectPlaylistAsFresh(Journey& journey, const std::string& playlist, const std::string& current,
                           const std::string& step)
{
    if (!current.empty()) {
        EXPECT_EQ(PresetBoxWhen(journey, current), current) << "playlist, after " << step << ": another preset plays";
    }
    const View searched = SearchedView(journey);
    FreshPlaylist fresh = FreshPlaylistListing(journey, playlist);
    Fresh beside = FreshListing(journey, searched);
    std::string difference;
    const auto end = std::chrono::steady_clock::now() + kJourneyBound;
    do {
        difference = PlaylistDifference(journey, fresh, playlist, current);
        if (difference.empty())
            difference = Difference(journey.Component("PRL Body"), beside, PresetBox(journey), false);
        if (difference.empty())
            difference = CountDifference(journey, beside);
        if (!difference.empty()) {
            fresh = FreshPlaylistListing(journey, playlist);
            beside = FreshListing(journey, searched);
        }
    } while (!difference.empty() && std::chrono::steady_clock::now() < end && journey.HostRunning());
    journey.Snapshot("playlist-" + step);
    EXPECT_EQ(difference, "") << "playlist, after " << step << ": fresh " << Listing(fresh.rows);
    const std::vector<int> selected = journey.Component("Playlist Editor").selectedRows;
    if (!difference.empty() || selected.size() != 1 || current.empty())
        return;
    // The neighbour: the next preset row, or at the end the previous one.
    const auto presetAt = [&](int index) {
        return index >= 0 && index < static_cast<int>(fresh.names.size()) && !fresh.names[static_cast<size_t>(index)].empty();
    };
    int next = selected.front() + 1;
    while (next < static_cast<int>(fresh.names.size()) && !presetAt(next))
        ++next;
    int previous = selected.front() - 1;
    while (previous >= 0 && !presetAt(previous))
        --previous;
    const bool forward = presetAt(next);
    if (!forward && !presetAt(previous))
        return;
    const std::string neighbour = fresh.names[static_cast<size_t>(forward ? next : previous)];
    journey.Click(forward ? "Toolbar_Preset_Next" : "Toolbar_Preset_Previous");
    EXPECT_EQ(PresetBoxWhen(journey, neighbour), neighbour)
        << "playlist, after " << step << ": " << (forward ? "Next" : "Previous") << " from \"" << current << "\"";
    journey.Click(forward ? "Toolbar_Preset_Previous" : "Toolbar_Preset_Next");
    EXPECT_EQ(PresetBoxWhen(journey, current), current)
        << "playlist, after " << step << ": " << (forward ? "Previous" : "Next") << " from \"" << neighbour << "\"";
}

// The open playlist gone: the page goes back to the list, which with its count is a fresh listing,
// and the playlists page lists the others, none lit.
void ExpectPlaylistGone(Journey& journey, const std::string& playlist, const std::string& step)
{
    EXPECT_FALSE(journey.WaitFor("Playlist Editor", [](const ComponentView& editor) { return !editor.showing; }).showing)
        << "the gone playlist's editor stays";
    ExpectBesideAsFresh(journey, step);
    PlaylistSteps::OpenPlaylistsPage(journey);
    FreshPlaylist fresh = FreshPlaylistListing(journey, playlist);
    EXPECT_EQ(std::find(fresh.playlists.begin(), fresh.playlists.end(), playlist), fresh.playlists.end())
        << "the deleted playlist is still listed fresh";
    const ComponentView menu = journey.WaitFor("Playlists Menu", [&](const ComponentView& shown) {
        return shown.rowCount == static_cast<int>(fresh.playlists.size()) && shown.selectedRows.empty();
    });
    // Nothing of the deleted playlist shows where an open one shows.
    const ComponentView editor = journey.WaitFor("Playlist Editor", [](const ComponentView& shown) { return shown.rowCount == 0; });
    journey.Snapshot("playlist-" + step + "-page");
    EXPECT_EQ(editor.rowCount, 0) << "the playlists page shows the deleted playlist's rows";
    EXPECT_EQ(journey.Component("Playlist Editor Current Playlist Name").text, "")
        << "the playlists page names a playlist, none is open";
    EXPECT_EQ(menu.rowCount, static_cast<int>(fresh.playlists.size())) << "the playlists page after the delete";
    EXPECT_EQ(menu.RowHolding(playlist), nullptr) << "the playlists page still lists the deleted playlist";
    EXPECT_TRUE(menu.selectedRows.empty()) << "the playlists page lights a playlist after the delete";
}

// Another instance's playlists, for an act of OtherInstance or Elsewhere.
std::function<void(PresetBrowserController&)> OnPlaylists(const std::function<void(PlaylistController&)>& act)
{
    return [act](PresetBrowserController& other) {
        auto* playlists = dynamic_cast<PlaylistController*>(other.GetPlaylistController());
        ASSERT_NE(playlists, nullptr);
        act(*playlists);
    };
}

// The editor's row holding the text (its first), once it is drawn.
ComponentView::Part EditorRow(Journey& journey, const std::string& text)
{
    const ComponentView editor =
        journey.WaitFor("Playlist Editor", [&](const ComponentView& shown) { return shown.RowHolding(text) != nullptr; });
    const ComponentView::Part* row = editor.RowHolding(text);
    EXPECT_NE(row, nullptr) << "the playlist editor shows no row of \"" << text << "\"";
    return row != nullptr ? *row : ComponentView::Part{};
}

// The editor's row holding the text, right-clicked, and the entry of its menu chosen.
void FromEditorRowMenu(Journey& journey, const std::string& text, const std::string& entry)
{
    const ComponentView::Part row = EditorRow(journey, text);
    ASSERT_FALSE(row.area.IsEmpty());
    journey.MoveTo(journey.Component("Playlist Editor").window, row.area.CentreX(), row.area.CentreY());
    journey.Input("click 3");
    journey.ChooseFromMenu(entry);
}

// A name popup (it takes the keys as it shows) given the name and Return.
void NameInPopup(Journey& journey, const std::string& name)
{
    journey.TypeInto("TextInputPopup Text Entry", name, Journey::Focus::kItsOwn);
    journey.Input("key Return");
    EXPECT_FALSE(journey.WaitFor("TextInputPopup", [](const ComponentView& shown) { return !shown.showing; }).showing)
        << "the name popup stayed after Return";
}

// A row of the editor dragged by the hand onto the upper half of another: it moves before it.
void DragEditorRow(Journey& journey, const std::string& text, const std::string& onto)
{
    const ComponentView::Part from = EditorRow(journey, text);
    const ComponentView::Part to = EditorRow(journey, onto);
    ASSERT_FALSE(from.area.IsEmpty());
    ASSERT_FALSE(to.area.IsEmpty());
    const std::string window = journey.Component("Playlist Editor").window;
    const int x = from.area.CentreX();
    journey.MoveTo(window, x, from.area.CentreY());
    journey.Input("mousedown 1");
    // In steps, as a hand goes: the drag starts past its threshold and follows each move.
    const int targetY = to.area.y + to.area.h / 4;
    for (int step = 1; step <= 8; ++step)
        journey.MoveTo(window, x + step, from.area.CentreY() + (targetY - from.area.CentreY()) * step / 8);
    journey.MoveTo(window, x, targetY);
    journey.Input("mouseup 1");
}

// Every edit of a tag whose file the panel could not write is told in the error popup where the user
// made it, and changes nothing: tagging a preset from its row's menu, renaming the tag from the tags
// list's menu, hiding it in the list's edit mode.
TEST(TagWriteJourney, ATagThatCannotBeWrittenIsToldAndLeavesThePresetAsItWas)
{
    const auto tagRow = [](Journey& journey, const std::string& tag, const char* column) {
        return DatabaseText(journey, std::string("SELECT ") + column + " FROM Tags_V2 WHERE name = ?", {tag});
    };
    // The tags list once it shows the tag, the tags view opened first when it is not.
    const auto openTags = [](Journey& journey, const std::string& tag) {
        if (journey.WaitFor("Tags View Button", [](const ComponentView& button) { return button.reached; }).toggle != 1)
            journey.Click("Tags View Button");
        return journey.WaitFor("Tags List", [&](const ComponentView& list) {
            return list.reached && list.ChildWithText(tag) != nullptr;
        });
    };
    int allRows = 0;
    // Each edit on a tag of its own: a row that changed its tag leaves the next row's as it was.
    const struct {
        const char* name;
        std::string tag;
        std::function<void(Journey&, const std::string&)> edit;
        const char* told;
        std::function<bool(Journey&, const std::string&)> unchanged;
        std::function<void(Journey&)> after;
    } cases[] = {
        {"tag a preset (its row's menu)", "Red",
         [&](Journey& journey, const std::string& tag) {
             SearchFor(journey, "Bell Ring", allRows);
             ToggleTag(journey, "Bell Ring", tag);
         },
         "was not changed", [](Journey& journey, const std::string& tag) { return !Tagged(journey, "Bell Ring", tag); },
         nullptr},
        {"rename the tag (the tags list's menu)", "Orange",
         [&](Journey& journey, const std::string& tag) {
             const ComponentView tags = openTags(journey, tag);
             const ComponentView::Part* item = tags.ChildWithText(tag);
             ASSERT_NE(item, nullptr) << "the tags list shows no " << tag;
             journey.MoveTo(tags.window, item->area.CentreX(), item->area.CentreY());
             journey.Input("click 3");
             journey.ChooseFromMenu("Rename");
             journey.TypeInto("TextInputPopup Text Entry", "Scarlet", Journey::Focus::kItsOwn);
             journey.Input("key Return");
         },
         "was not renamed",
         [&](Journey& journey, const std::string& tag) { return tagRow(journey, tag, "display_name") == tag; }, nullptr},
        {"hide the tag (the tags list's edit mode)", "Yellow",
         [&](Journey& journey, const std::string& tag) {
             openTags(journey, tag);
             journey.Click("Tags Edit Button");
             const ComponentView tags = openTags(journey, "Gray");
             const ComponentView::Part* item = tags.ChildWithText(tag);
             ASSERT_NE(item, nullptr) << "the tags list shows no " << tag;
             journey.Click(tags.window, item->area);
         },
         "was not changed",
         [&](Journey& journey, const std::string& tag) { return tagRow(journey, tag, "show_in_menu") == "1"; },
         [](Journey& journey) { journey.Click("Tags Edit Button"); }},
    };
    Journey journey("tag-write");
    ASSERT_TRUE(journey.Start());
    journey.Click("Toolbar_Preset_Lib");
    allRows =
        journey.WaitFor("PRL Body", [](const ComponentView& list) { return list.reached && list.rowCount > 2; }).rowCount;
    // The tags' files cannot be replaced: a folder stands at each one's place.
    const fs::path tags = journey.Copy().userData / "preset" / "Shared" / "Tags";
    for (const auto& row : cases) {
        std::error_code ignored;
        fs::remove(tags / (row.tag + ".json"), ignored);
        ASSERT_TRUE(fs::create_directories(tags / (row.tag + ".json")));
    }
    int shot = 0;
    for (const auto& [name, tag, edit, told, unchanged, after] : cases) {
        SCOPED_TRACE(name);
        const std::string start = "The tag \"" + tag + "\" " + told + ": its file could not be written (";
        ASSERT_NO_FATAL_FAILURE(edit(journey, tag));
        const ComponentView shown = journey.WaitFor("MessagePopup", [&](const ComponentView& popup) {
            for (const ComponentView::Part& child : popup.children)
                if (child.text.rfind(start, 0) == 0)
                    return popup.reached;
            return false;
        });
        std::string said;
        for (const ComponentView::Part& child : shown.children)
            if (child.text.rfind(start, 0) == 0)
                said = child.text;
        EXPECT_NE(said.find((tags / (tag + ".json")).string()), std::string::npos)
            << "the popup does not say which file: " << said;
        journey.ScreenShot("tag-write-told-" + std::to_string(shot++));
        if (shown.reached)
            ClickPopupButton(journey, "MessagePopup", "Ok");
        EXPECT_FALSE(journey.WaitFor("MessagePopup", [](const ComponentView& popup) { return !popup.showing; }).showing);
        EXPECT_TRUE(unchanged(journey, tag)) << "the tag changed, yet its file was not written";
        if (after)
            after(journey);
    }
}

// The page opened, its list read (`allRows`, all of its rows), and a new playlist of that name made
// from the playlists page.
void OpenNewPlaylist(Journey& journey, const std::string& name, int& allRows)
{
    journey.Click("Toolbar_Preset_Lib");
    allRows =
        journey.WaitFor("PRL Body", [](const ComponentView& list) { return list.reached && list.rowCount > 2; }).rowCount;
    ASSERT_GT(allRows, 2);
    PlaylistSteps::OpenPlaylistsPage(journey);
    journey.Click("New Playlist Button");
    ASSERT_NO_FATAL_FAILURE(NameInPopup(journey, name));
}

// The browser's playlists page with a playlist open (two songs' worth of presets added from the
// list's menu), and each edit the page offers made by real input; after each the page (the
// playlists, the open one's rows, the current entry selected and shown), the result list beside it
// and its count must be fresh listings, and previous and next must step through the playlist.
TEST(PlaylistListJourney, AfterEveryPlaylistEditThePageDrawnIsAFreshListingAndPreviousNextStepThroughIt)
{
    Journey journey("list-playlist");
    ASSERT_TRUE(journey.Start());
    int allRows = 0;
    ASSERT_NO_FATAL_FAILURE(OpenNewPlaylist(journey, "Journey List", allRows));
    std::string playlist = "Journey List";
    ASSERT_NO_FATAL_FAILURE(PlaylistSteps::AddToPlaylist(journey, "Bell Ring", playlist, allRows));
    ASSERT_NO_FATAL_FAILURE(PlaylistSteps::AddToPlaylist(journey, "Round Sub", playlist, allRows));
    ASSERT_NO_FATAL_FAILURE(PlaylistSteps::OpenPlaylist(journey, playlist));
    // The first entry loaded by a click on its row.
    std::string plays;
    const auto loadEntry = [&](const std::string& name) {
        const ComponentView::Part row = EditorRow(journey, "| " + name + " |");
        ASSERT_FALSE(row.area.IsEmpty());
        journey.Click(journey.Component("Playlist Editor").window, row.area);
        ASSERT_EQ(PresetBoxWhen(journey, name), name);
        plays = name;
    };
    ASSERT_NO_FATAL_FAILURE(loadEntry("Bell Ring"));
    ExpectPlaylistAsFresh(journey, playlist, plays, "shown");

    // A preset added through the list's row menu: the click on the row loads the list's preset.
    const auto add = [&](const std::string& preset) {
        PlaylistSteps::AddToPlaylist(journey, preset, playlist, allRows);
        plays.clear();
    };
    // The open playlist renamed by another instance, while the page shows (its next look) or is closed.
    const auto renameElsewhere = [&](bool shown, const std::string& to) {
        (shown ? OtherInstance : Elsewhere)(journey, OnPlaylists([&](PlaylistController& other) {
            std::string error;
            ASSERT_TRUE(other.RenamePlaylist(playlist, to, error)) << error;
        }));
        playlist = to;
    };
    struct Operation {
        const char* name;
        std::function<void()> make;
    };
    const Operation operations[] = {
        {"add", [&] { add("Slow Strings"); }},
        {"new-song",
         [&] {
             journey.Click("New Song Button");
             PlaylistSteps::AcceptOfferedName(journey);
         }},
        {"add-to-new-song", [&] { add("Deep Kick"); }},
        {"load-entry", [&] { loadEntry("Round Sub"); }},
        {"rename-song",
         [&] {
             FromEditorRowMenu(journey, "Song 2", "Rename");
             NameInPopup(journey, "Journey Song");
         }},
        {"rename-entry",
         [&] {
             FromEditorRowMenu(journey, "| Bell Ring |", "Rename");
             NameInPopup(journey, "Journey Entry");
         }},
        {"rename-loaded-entry",
         [&] {
             FromEditorRowMenu(journey, "| Round Sub |", "Rename");
             NameInPopup(journey, "Journey Played");
             plays = "Journey Played";
         }},
        {"duplicate-entry", [&] { FromEditorRowMenu(journey, "| Journey Entry |", "Duplicate"); }},
        {"reorder", [&] { DragEditorRow(journey, "| Slow Strings |", "| Journey Entry |"); }},
        {"save-over", [&] { SaveOver(journey); }},
        {"like", [&] { Like(journey); }},
        // Another instance on the same data folder edits the playlist while the page is closed.
        {"other-instance",
         [&] {
             Elsewhere(journey, OnPlaylists([&](PlaylistController& other) {
                 std::string error;
                 ASSERT_TRUE(other.RenameSong(playlist, "Journey Song", "Elsewhere Song", error)) << error;
                 ASSERT_TRUE(other.AddSong(playlist, "Elsewhere New", error, false)) << error;
             }));
         }},
        // Another instance makes a playlist, renames the open one and deletes the one it made; the
        // rename while the page shows (its next look), the others while it is closed.
        {"elsewhere-new-playlist",
         [&] {
             Elsewhere(journey, OnPlaylists([&](PlaylistController& other) {
                 std::string name = "Elsewhere List";
                 std::string error;
                 ASSERT_TRUE(other.CreatePlaylist(name, error, false, {})) << error;
             }));
         }},
        {"elsewhere-rename-playlist", [&] { renameElsewhere(true, "Journey Far Set"); }},
        {"elsewhere-delete-playlist",
         [&] {
             Elsewhere(journey, OnPlaylists([&](PlaylistController& other) {
                 ASSERT_TRUE(other.DeletePlaylist("Elsewhere List")) << other.GetLastDeleteFailure();
             }));
         }},
        // Renamed again in another instance, this time while the page is closed: it shows again open
        // under its new name.
        {"elsewhere-rename-playlist-closed", [&] { renameElsewhere(false, "Journey Farther Set"); }},
        {"remove",
         [&] {
             FromEditorRowMenu(journey, "| Deep Kick |", "Delete");
             ClickPopupButton(journey, "MessagePopup", "Ok");
         }},
        // The loaded entry removed from its row's menu: its sound plays on, no row is lit.
        {"remove-loaded-entry",
         [&] {
             FromEditorRowMenu(journey, "| Journey Played |", "Delete");
             ClickPopupButton(journey, "MessagePopup", "Ok");
             plays.clear();
         }},
        {"load-after-remove", [&] { loadEntry("Slow Strings"); }},
        {"rename-playlist",
         [&] {
             journey.Click("Playlist Menu Button");
             journey.ChooseFromMenu("Rename Playlist");
             NameInPopup(journey, "Journey Set");
             playlist = "Journey Set";
         }},
        {"save-playlist-as",
         [&] {
             journey.Click("Playlist Menu Button");
             journey.ChooseFromMenu("Save Playlist As");
             NameInPopup(journey, "Journey Copy");
             // The copy opens; the entry that plays is the original's.
             playlist = "Journey Copy";
             plays.clear();
         }},
    };
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.name);
        operation.make();
        if (HasFatalFailure())
            return;
        ExpectPlaylistAsFresh(journey, playlist, plays, operation.name);
    }
    // The open playlist deleted from its menu, then the one it was saved from, open, deleted by another
    // instance while the page shows.
    {
        SCOPED_TRACE("delete-playlist");
        journey.Click("Playlist Menu Button");
        journey.ChooseFromMenu("Delete Playlist");
        ClickPopupButton(journey, "MessagePopup", "Ok");
        ExpectPlaylistGone(journey, playlist, "delete-playlist");
    }
    {
        SCOPED_TRACE("elsewhere-delete-open-playlist");
        ASSERT_NO_FATAL_FAILURE(PlaylistSteps::OpenPlaylist(journey, "Journey Set"));
        // The entry that plays is the original's.
        ExpectPlaylistAsFresh(journey, "Journey Set", "Slow Strings", "opened-again");
        OtherInstance(journey, OnPlaylists([&](PlaylistController& other) {
            ASSERT_TRUE(other.DeletePlaylist("Journey Set")) << other.GetLastDeleteFailure();
        }));
        ExpectPlaylistGone(journey, "Journey Set", "elsewhere-delete-open-playlist");
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// A bank imported a second time: the import says the name its presets went under, the bank filter
// it applies shows as a chip that clears it, the two presets of one name show their banks, and the
// list is a fresh listing under each of these views.
TEST(BrowserImportJourney, ABankImportedAgainSaysItsNewNameAndItsFilterShowsAsAChip)
{
    Journey journey("list-import");
    ASSERT_TRUE(journey.Start());
    const std::string panel = journey.Component("Toolbar_Settings_Button").window;
    journey.Click("Toolbar_Preset_Lib");
    SaveAs(journey, "Journey Import", "Journey Bank");
    // The bank's archive, as its export writes it.
    const fs::path file = UserPresetFile(journey, "Journey Bank", "Journey Import");
    ASSERT_FALSE(file.empty()) << "the save wrote no file";
    Ondrel::PresetData record;
    ASSERT_TRUE(Ondrel::PresetData::ReadPresetFile(file.string(), record, 0));
    const fs::path archive = journey.Copy().home / "Journey Bank.orvexpreset";
    ASSERT_TRUE(Ondrel::PresetArchiveTransfer::Export(archive.string(), {record}, {}).success);

    FileChooserSteps::ImportFromMenu(journey, panel, archive.filename().string());
    const std::string told = "Presets imported successfully. A bank \"Journey Bank\" exists already: the presets went "
                             "into the bank \"Journey Bank_1\".";
    const ComponentView done = journey.WaitFor("MessagePopup", [&](const ComponentView& popup) {
        return popup.reached && popup.ChildWithText(told) != nullptr;
    });
    EXPECT_NE(done.ChildWithText(told), nullptr) << "the import did not say the bank's new name";
    journey.Snapshot("imported");
    ClickPopupButton(journey, "MessagePopup", "Ok");

    const View imported{"imported", [](Journey&) {},
                        [](PresetBrowserController& fresh) { fresh.GetPacksController().SetSelectedNames({"Journey Bank_1"}); },
                        {}, [](const Journey&) { return std::vector<std::string>{"Journey Bank_1"}; }};
    const ComponentView chips = journey.WaitFor("Active Filters", [](const ComponentView& shown) {
        return shown.ChildWithText("Journey Bank_1") != nullptr;
    });
    const ComponentView::Part* chip = chips.ChildWithText("Journey Bank_1");
    ASSERT_NE(chip, nullptr) << "the bank filter of the import shows no chip";
    ExpectListAsFresh(journey, imported, "import");

    // The cross at the chip's right end clears it: every preset shows, the namesakes with their banks.
    journey.Click(chips.window, Area{chip->area.x + chip->area.w - chip->area.h, chip->area.y, chip->area.h, chip->area.h});
    EXPECT_TRUE(journey.WaitFor("Active Filters", [](const ComponentView& shown) { return shown.children.empty(); })
                    .children.empty())
        << "the chip's cross left a filter";
    const View all{"all", [](Journey&) {}, [](PresetBrowserController&) {}};
    ExpectListAsFresh(journey, all, "chip-cleared");
    journey.TypeInto("searchbar", "Journey Import");
    const ComponentView namesakes = journey.WaitFor("PRL Body", [](const ComponentView& list) { return list.rowCount == 2; });
    EXPECT_NE(namesakes.RowHolding("Journey Import (Journey Bank) |"), nullptr) << "the first namesake shows no bank";
    EXPECT_NE(namesakes.RowHolding("Journey Import (Journey Bank_1) |"), nullptr) << "the second namesake shows no bank";

    // Another instance on the same data folder saves a preset while the page is closed: the page
    // lists it as it shows again, and previous and next step through the list with it.
    const View search{"search", [](Journey&) {},
                      [](PresetBrowserController& fresh) { fresh.GetModel().Settings().searchText = "Journey"; }};
    journey.TypeInto("searchbar", "Journey");
    ExpectListAsFresh(journey, search, "searched");
    journey.Click("Preset Browser Close");
    ASSERT_FALSE(journey.WaitFor("Preset Browser Page", [](const ComponentView& page) { return !page.showing; }).showing);
    {
        PresetBrowserController other((journey.Copy().userData / "preset" / "db.db3").string(), {"Orvex V3"});
        other.Initialize(false, false, false);
        record.id.name = "Journey Elsewhere";
        const fs::path saved = file.parent_path() / record.id.name;
        ASSERT_TRUE(Ondrel::PresetData::SaveToFileFromFullPath(record, saved.string()));
        ASSERT_TRUE(other.UpdatePresetInDatabase(record.id, saved.string(), 0, true));
    }
    journey.Click("Toolbar_Preset_Lib");
    ASSERT_TRUE(journey.WaitFor("Preset Browser Page", [](const ComponentView& page) { return page.showing; }).showing);
    // Read once: the list is brought up to date as the page shows, before anything else is drawn.
    EXPECT_EQ(Difference(journey.Component("PRL Body"), FreshListing(journey, search), PresetBox(journey)), "")
        << "the page showed the list as it was before the other instance's save";
    ExpectListAsFresh(journey, search, "other-instance");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// ---- A bank emptied by the removal of a playlist's entry -----------------------------------------

// The user banks that hold a file of a user's preset (a playlist's copies are in no bank's folder).
std::set<std::string> UserBanksOnDisk(const Journey& journey)
{
    std::set<std::string> banks;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(journey.Copy().userData / "preset", error);
         it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file(error) && it->path().parent_path().parent_path().filename() == "User")
            banks.insert(it->path().parent_path().filename().string());
    return banks;
}

// The banks that "Copy To Bank" in a list row's menu offers (the list's first row right-clicked; the
// screen kept as a picture of the step), the menu then left with Escape.
std::set<std::string> CopyToBankOffers(Journey& journey, const std::string& step)
{
    const ComponentView list = journey.WaitFor("PRL Body", [](const ComponentView& shown) { return !shown.rows.empty(); });
    if (list.rows.empty()) {
        ADD_FAILURE() << "the list shows no row to open a menu on";
        return {};
    }
    journey.MoveTo(list.window, list.rows.front().area.CentreX(), list.rows.front().area.CentreY());
    journey.Input("click 3");
    const ComponentView menu = journey.WaitFor("menu", [](const ComponentView& shown) {
        return shown.showing && shown.ChildWithText("Copy To Bank") != nullptr;
    });
    const ComponentView::Part* copy = menu.ChildWithText("Copy To Bank");
    if (copy == nullptr) {
        ADD_FAILURE() << "the row's menu offers no \"Copy To Bank\"";
        return {};
    }
    // The pointer resting on the item opens its sub-menu.
    journey.MoveTo(menu.window, copy->area.CentreX(), copy->area.CentreY());
    journey.MoveTo(menu.window, copy->area.CentreX() + 4, copy->area.CentreY());
    const ComponentView banks = journey.WaitFor("menu", [](const ComponentView& shown) {
        return shown.showing && shown.ChildWithText("+ New Bank") != nullptr;
    });
    journey.ScreenShot(step);
    std::set<std::string> offered;
    for (const ComponentView::Part& item : banks.children)
        if (!item.text.empty() && item.text != "+ New Bank")
            offered.insert(item.text);
    // Escape closes the whole menu.
    journey.Input("key Escape");
    EXPECT_FALSE(journey.WaitFor("menu", [](const ComponentView& shown) { return !shown.showing; }).showing)
        << "the row's menu stayed after Escape";
    return offered;
}

// The last preset of the User bank taken by a playlist's entry removed here from the playlist's editor
// or by another instance on the same data folder (the entry is a copy filed under User), or an entry
// removed while the bank keeps a preset of the user's: every bank list here names the banks that hold
// a preset (the bank filter's list, "Copy To Bank"), as a fresh instance does; a list filtered by the
// bank it keeps counts what it holds.
TEST(EmptiedBankJourney, APlaylistEntryTakingItsBanksLastPresetLeavesEveryBankListHereAndElsewhere)
{
    Journey journey("bank-emptied");
    ASSERT_TRUE(journey.Start());
    int allRows = 0;
    ASSERT_NO_FATAL_FAILURE(OpenNewPlaylist(journey, "Emptied List", allRows));
    const std::string playlist = "Emptied List";
    const auto closePlaylists = [&] {
        if (journey.WaitFor("Playlists View Button", [](const ComponentView& shown) { return shown.reached; }).toggle == 1)
            journey.Click("Playlists View Button");
        EXPECT_TRUE(journey.WaitFor("All Sounds Button", [](const ComponentView& shown) { return shown.reached; }).reached)
            << "the browse view does not show again";
    };
    struct Row {
        const char* label;
        bool elsewhere;
        bool keeps;
    };
    const Row rows[] = {{"removed here, the bank's last preset", false, false},
                        {"removed by another instance, the bank's last preset", true, false},
                        {"removed here, the bank keeps a preset", false, true},
                        {"removed by another instance, the bank keeps a preset", true, true}};
    bool kept = false;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        closePlaylists();
        if (row.keeps && !kept) {
            // A preset of the user's saved into the bank the playlist's copies are filed under.
            PickFrom(journey, "Types Filter Button", "List Types Filter", "Bass");
            const ComponentView basses = journey.WaitFor("PRL Body", [](const ComponentView& list) { return !list.rows.empty(); });
            ASSERT_FALSE(basses.rows.empty());
            journey.Click(basses.window, basses.rows.front().area);
            ASSERT_EQ(PresetBoxWhen(journey, RowName(basses.rows.front())), RowName(basses.rows.front()));
            ASSERT_NO_FATAL_FAILURE(SaveAs(journey, "User Keeper", "User"));
            journey.Click("All Sounds Button");
            kept = true;
        }
        PlaylistSteps::OpenPlaylistsPage(journey);
        ASSERT_NO_FATAL_FAILURE(PlaylistSteps::AddToPlaylist(journey, "Bell Ring", playlist, allRows));
        journey.TypeInto("searchbar", "");
        journey.Input("key BackSpace");
        journey.WaitFor("PRL Body", [&](const ComponentView& list) { return list.rowCount >= allRows; });
        if (row.keeps) {
            // The list filtered by the bank that keeps a preset.
            closePlaylists();
            PickFrom(journey, "Packs Filter Button", "List Packs Filter", "User");
            EXPECT_EQ(journey.WaitFor("PRL Header", [](const ComponentView& header) { return header.text == "1 preset"; }).text,
                      "1 preset") << "filtered by User before the removal";
        }
        ASSERT_NO_FATAL_FAILURE(PlaylistSteps::OpenPlaylist(journey, playlist));
        ASSERT_FALSE(EditorRow(journey, "| Bell Ring |").area.IsEmpty());
        if (row.elsewhere) {
            OtherInstance(journey, OnPlaylists([&](PlaylistController& other) {
                std::vector<PlaylistSong> songs;
                ASSERT_TRUE(other.GetSongs(playlist, songs));
                std::vector<PlaylistPresetEntry> entries;
                for (const PlaylistSong& song : songs)
                    for (const PlaylistPresetEntry& entry : song.presets)
                        if (entry.name == "Bell Ring")
                            entries.push_back(entry);
                ASSERT_EQ(entries.size(), 1u) << "the other instance's playlist holds no single Bell Ring";
                other.RemovePresetEntries(playlist, entries);
            }));
        } else {
            FromEditorRowMenu(journey, "| Bell Ring |", "Delete");
            ClickPopupButton(journey, "MessagePopup", "Ok");
        }
        if (HasFatalFailure())
            return;
        EXPECT_EQ(journey.WaitFor("Playlist Editor", [](const ComponentView& shown) {
            return shown.reached && shown.RowHolding("| Bell Ring |") == nullptr;
        }).RowHolding("| Bell Ring |"), nullptr) << "the editor still shows the entry";
        closePlaylists();
        const std::set<std::string> banks = UserBanksOnDisk(journey);
        EXPECT_EQ(banks.count("User"), row.keeps ? 1u : 0u);
        const std::vector<std::string> fresh = FreshUserBanks(journey);
        EXPECT_EQ(std::set<std::string>(fresh.begin(), fresh.end()), banks) << "the user banks of a fresh instance";
        if (row.keeps) {
            // Still filtered by the bank: it counts the preset it holds, under its chip.
            EXPECT_EQ(journey.WaitFor("PRL Header", [](const ComponentView& header) { return header.text == "1 preset"; }).text,
                      "1 preset") << "filtered by User after the removal";
            EXPECT_NE(journey.Component("Active Filters").ChildWithText("User"), nullptr) << "the chip of User went";
            journey.Click("All Sounds Button");
        }
        EXPECT_EQ(BankListShowing(journey, "User", row.keeps).ChildWithText("User") != nullptr, row.keeps)
            << "the bank filter's list";
        CloseBankList(journey);
        EXPECT_EQ(CopyToBankOffers(journey, std::string("copy-to-bank ") + (row.elsewhere ? "elsewhere" : "here") +
                                                (row.keeps ? " kept" : " emptied")),
                  banks)
            << "\"Copy To Bank\" in a row's menu";
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

} // namespace ListJourneys
