// Journeys of the browser's list as a user changes what the folder holds (the driven editor of
// EditorJourneyTests.cpp, which holds the program's main): under each view of the page (ALL, USER, a
// bank, a type, a search), each operation (save as into a new bank and into the User bank, save
// over, like, rename, delete) is made by real input, and the list drawn then must be the list a
// fresh instance on the same data folder reads under the same view: its count, its rows in order,
// the current preset selected and shown, and the toolbar's previous and next stepping through it.
#include "Journey.h"

#include "PresetBrowser/controller/PresetBrowserController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// A namespace of its own: this file may share a unity batch with the other journeys.
namespace ListJourneys {

namespace fs = std::filesystem;
using Ondrel::JuceOndrelLib::PresetBrowserController;

// A view of the page: how the user sets it up, and how a fresh instance is set to it.
struct View {
    const char* name;
    std::function<void(Journey&)> show;
    std::function<void(PresetBrowserController&)> apply;
};

// The names a fresh instance on the journey's data folder lists under the view, in its order.
std::vector<std::string> FreshListing(const Journey& journey, const View& view)
{
    const fs::path database = journey.Copy().userData / "preset" / "db.db3";
    PresetBrowserController fresh(database.string(), {"Orvex V3"});
    fresh.Initialize(false, false, false);
    view.apply(fresh);
    fresh.filterPresetList(true, false);
    std::vector<std::string> names;
    for (const auto& row : fresh.GetModel().ResultRows())
        names.push_back(row.identity.name);
    return names;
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
std::string Difference(const ComponentView& list, const std::vector<std::string>& fresh, const std::string& current)
{
    if (list.rowCount != static_cast<int>(fresh.size()))
        return std::to_string(list.rowCount) + " rows drawn, " + std::to_string(fresh.size()) + " listed fresh";
    for (const ComponentView::Part& row : list.rows) {
        const size_t index = static_cast<size_t>(std::stoi(row.name));
        if (index >= fresh.size() || RowName(row) != fresh[index])
            return "row " + row.name + " drawn as \"" + RowName(row) + "\"";
    }
    const auto found = std::find(fresh.begin(), fresh.end(), current);
    if (found == fresh.end())
        return list.selectedRows.empty() ? std::string() : "a row is selected, the current preset is not listed";
    const int index = static_cast<int>(found - fresh.begin());
    if (list.selectedRows != std::vector<int>{index})
        return "the current preset's row " + std::to_string(index) + " is not the one selected";
    for (const ComponentView::Part& row : list.rows)
        if (row.name == std::to_string(index))
            return {};
    return "the current preset's row " + std::to_string(index) + " is out of view";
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
    std::vector<std::string> fresh = FreshListing(journey, view);
    std::string difference;
    ComponentView list;
    // A difference that lasts until the bound passes fails; the fresh listing is read again meanwhile.
    const auto end = std::chrono::steady_clock::now() + kJourneyBound;
    do {
        list = journey.Component("PRL Body");
        difference = Difference(list, fresh, current);
        if (!difference.empty())
            fresh = FreshListing(journey, view);
    } while (!difference.empty() && std::chrono::steady_clock::now() < end && journey.HostRunning());
    journey.Snapshot(std::string(view.name) + "-" + step);
    EXPECT_EQ(difference, "") << view.name << ", after " << step << ": fresh " << Listing(fresh);
    const auto found = std::find(fresh.begin(), fresh.end(), current);
    if (!difference.empty() || found == fresh.end() || fresh.size() < 2)
        return;
    const size_t index = static_cast<size_t>(found - fresh.begin());
    const std::string next = fresh[(index + 1) % fresh.size()];
    journey.Click("Toolbar_Preset_Next");
    EXPECT_EQ(PresetBoxWhen(journey, next), next) << view.name << ", after " << step << ": Next from \"" << current << "\"";
    journey.Click("Toolbar_Preset_Previous");
    EXPECT_EQ(PresetBoxWhen(journey, current), current)
        << view.name << ", after " << step << ": Previous from \"" << next << "\"";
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

// The loaded preset deleted from its row's menu: the popup then says which preset plays now, and
// that one plays.
void Delete(Journey& journey)
{
    const std::string deleted = PresetBox(journey);
    const ComponentView list = journey.Component("PRL Body");
    const ComponentView::Part* selected = nullptr;
    for (const ComponentView::Part& row : list.rows)
        if (list.selectedRows.size() == 1 && row.name == std::to_string(list.selectedRows.front()))
            selected = &row;
    ASSERT_NE(selected, nullptr) << "the loaded preset's row is not shown selected";
    journey.MoveTo(list.window, selected->area.CentreX(), selected->area.CentreY());
    journey.Input("click 3");
    journey.ChooseFromMenu("Delete Preset");
    ClickPopupButton(journey, "MessagePopup", "Ok");
    const std::string start = "\"" + deleted + "\" was deleted: \"";
    const ComponentView told = journey.WaitFor("MessagePopup", [&](const ComponentView& popup) {
        for (const ComponentView::Part& child : popup.children)
            if (child.text.rfind(start, 0) == 0)
                return popup.reached;
        return false;
    });
    std::string plays;
    for (const ComponentView::Part& child : told.children)
        if (child.text.rfind(start, 0) == 0)
            plays = child.text.substr(start.size(), child.text.size() - start.size() - std::string("\" plays now.").size());
    ASSERT_FALSE(plays.empty()) << "the delete did not say which preset plays now";
    ClickPopupButton(journey, "MessagePopup", "Ok");
    EXPECT_EQ(PresetBoxWhen(journey, plays), plays) << "another preset plays than the delete said";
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
         [](PresetBrowserController& fresh) { fresh.GetPacksController().SetSelectedNames({"User"}); }},
        {"type", [](Journey& journey) { PickFrom(journey, "Types Filter Button", "List Types Filter", "Bass"); },
         [](PresetBrowserController& fresh) { fresh.GetTypesController().SetSelectedNames({"Bass"}); }},
        {"search", [](Journey& journey) { journey.TypeInto("searchbar", "Journey"); },
         [](PresetBrowserController& fresh) { fresh.GetModel().Settings().searchText = "journey"; }},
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
    journey.Click("Toolbar_Preset_Lib");
    PickFrom(journey, "Types Filter Button", "List Types Filter", "Bass");
    const ComponentView basses = journey.WaitFor("PRL Body", [](const ComponentView& list) { return !list.rows.empty(); });
    ASSERT_FALSE(basses.rows.empty());
    journey.Click(basses.window, basses.rows.front().area);
    ASSERT_EQ(PresetBoxWhen(journey, RowName(basses.rows.front())), RowName(basses.rows.front()));
    SaveAs(journey, "Journey Seed", "User");
    journey.Click("All Sounds Button");

    view.show(journey);
    const ComponentView shown = journey.WaitFor("PRL Body", [](const ComponentView& list) { return !list.rows.empty(); });
    ASSERT_FALSE(shown.rows.empty()) << view.name << " lists nothing";
    journey.Click(shown.window, shown.rows.front().area);
    ASSERT_EQ(PresetBoxWhen(journey, RowName(shown.rows.front())), RowName(shown.rows.front()));
    ExpectListAsFresh(journey, view, "shown");

    struct Operation {
        const char* name;
        std::function<void()> make;
    };
    const Operation operations[] = {
        {"save-as-new-bank", [&] { SaveAs(journey, "Journey Brand New", "Journey Bank"); }},
        {"save-as-user-bank", [&] { SaveAs(journey, "Journey Second", "User"); }},
        {"save-over",
         [&] {
             journey.Click("Toolbar_Settings_Button");
             journey.ChooseFromMenu("Save Preset");
         }},
        {"like",
         [&] {
             journey.Click("Toolbar_Preset_Favorite");
             journey.WaitFor("Toolbar_Preset_Favorite", [](const ComponentView& heart) { return heart.toggle == 1; });
         }},
        {"rename", [&] { Rename(journey, "Journey Renamed"); }},
        {"delete", [&] { Delete(journey); }},
    };
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.name);
        operation.make();
        if (HasFatalFailure())
            return;
        ExpectListAsFresh(journey, view, operation.name);
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

INSTANTIATE_TEST_SUITE_P(Views, BrowserListJourney, ::testing::Range<size_t>(0, 5),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(Views()[info.param].name);
                         });

} // namespace ListJourneys
