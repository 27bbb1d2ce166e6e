// Journeys of the browser page's active-filter chips (the driven editor of EditorJourneyTests.cpp,
// which holds the program's main): two types picked in the Types panel show two chips; the cross of
// one removes that type alone, and the chips and the result list agree with what is left; Ctrl keeps
// the panel open for several picks; ALL clears every filter.
#include "Journey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// A namespace of its own: this file may share a unity batch with the other journeys.
namespace ChipJourneys {

// The chips the page shows, in their order.
std::vector<std::string> ShownChips(const ComponentView& chips)
{
    std::vector<std::string> texts;
    for (const ComponentView::Part& chip : chips.children)
        texts.push_back(chip.text);
    return texts;
}

std::vector<std::string> ChipsWhen(Journey& journey, const std::vector<std::string>& wanted)
{
    return ShownChips(
        journey.WaitFor("Active Filters", [&](const ComponentView& chips) { return ShownChips(chips) == wanted; }));
}

bool Showing(const ComponentView& view)
{
    return view.showing;
}

// The Types panel, opened again when a pick closed it (a pick waits for that itself, so the panel's
// state here is the last step's).
ComponentView TypesPanel(Journey& journey)
{
    if (!journey.Component("List Types Filter").showing)
        journey.Click("Types Filter Button");
    return journey.WaitFor("List Types Filter", Showing);
}


// The browser page's full list, then its Types panel opened: the full row count and the panel.
struct OpenedTypes {
    int all = 0;
    ComponentView types;
};
OpenedTypes OpenTheTypesPanel(Journey& journey)
{
    journey.Click("Toolbar_Preset_Lib");
    OpenedTypes opened;
    opened.all = journey.WaitFor("PRL Body", [](const ComponentView& list) { return list.rowCount > 10; }).rowCount;
    journey.Click("Types Filter Button");
    opened.types = journey.WaitFor("List Types Filter", Showing);
    return opened;
}
// A click on the type in the Types panel; with add, Ctrl held to keep the types picked before and the
// panel open. A plain pick closes the panel: it is waited for.
void PickType(Journey& journey, const std::string& type, bool add)
{
    const ComponentView list = TypesPanel(journey);
    const ComponentView::Part* item = list.ChildWithText(type);
    ASSERT_NE(item, nullptr) << "the Types panel shows no " << type;
    if (add)
        journey.Input("keydown ctrl");
    // The title band at the item's top (its subtypes fill the rest).
    journey.Click(list.window, Area{item->area.x, item->area.y, item->area.w, 28});
    if (add)
        journey.Input("keyup ctrl");
    else
        EXPECT_FALSE(journey.WaitFor("List Types Filter", [](const ComponentView& view) { return !view.showing; }).showing)
            << "a pick of " << type << " left the Types panel open";
}

// The result list's row count once it differs from before.
int RowsAfter(Journey& journey, int before)
{
    return journey.WaitFor("PRL Body", [&](const ComponentView& list) { return list.rowCount >= 0 && list.rowCount != before; })
        .rowCount;
}

// The result list's row count once it is the one wanted (the last count seen when it never is).
int RowsWhen(Journey& journey, int wanted)
{
    return journey.WaitFor("PRL Body", [&](const ComponentView& list) { return list.rowCount == wanted; }).rowCount;
}

TEST(FilterChipsJourney, TheCrossOfOneOfTwoTypesRemovesThatTypeAloneAndItsChipOnce)
{
    Journey journey("chips");
    ASSERT_TRUE(journey.Start());
    const auto [all, types] = OpenTheTypesPanel(journey);
    ASSERT_GT(all, 10);
    ASSERT_TRUE(types.showing) << "the Types panel did not open";
    std::string other;
    for (const ComponentView::Part& item : types.children)
        if (!item.text.empty() && item.text != "Pad" && other.empty())
            other = item.text;
    ASSERT_FALSE(other.empty()) << "the Types panel shows no type beside Pad";

    PickType(journey, "Pad", false);
    ASSERT_EQ(ChipsWhen(journey, {"Pad"}), std::vector<std::string>{"Pad"});
    const int pads = RowsAfter(journey, all);
    PickType(journey, other, true);
    ASSERT_EQ(ChipsWhen(journey, {"Pad", other}), (std::vector<std::string>{"Pad", other}));
    const int both = RowsAfter(journey, pads);
    EXPECT_GT(both, pads);
    journey.Snapshot("two-types");

    // The cross sits at the chip's right end.
    const ComponentView chips = journey.Component("Active Filters");
    const ComponentView::Part* pad = chips.ChildWithText("Pad");
    ASSERT_NE(pad, nullptr);
    journey.Click(chips.window, Area{pad->area.x + pad->area.w - pad->area.h, pad->area.y, pad->area.h, pad->area.h});
    EXPECT_EQ(ChipsWhen(journey, {other}), std::vector<std::string>{other}) << "the chips do not show the one type left";
    EXPECT_EQ(RowsAfter(journey, both), both - pads) << "the list does not show the presets of " << other << " alone";
    journey.Snapshot("one-removed");

    // The page closed with its own Close and opened again from the toolbar shows the same.
    journey.Click("Preset Browser Close");
    ASSERT_FALSE(journey.WaitFor("Active Filters", [](const ComponentView& shown) { return !shown.showing; }).showing)
        << "Close left the page open";
    journey.Click("Toolbar_Preset_Lib");
    EXPECT_EQ(ChipsWhen(journey, {other}), std::vector<std::string>{other}) << "the reopened page shows other chips";
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// The first type the panel shows beside the one named.
std::string OtherType(const ComponentView& types, const std::string& besides)
{
    for (const ComponentView::Part& item : types.children)
        if (!item.text.empty() && item.text != besides)
            return item.text;
    return {};
}

// With Ctrl held, a pick keeps the Types panel open and the types picked before: two types are picked
// in one opening, and both filter the list.
TEST(FilterChipsJourney, CtrlPicksSeveralTypesInOneOpeningOfTheTypesPanel)
{
    Journey journey("types-open");
    ASSERT_TRUE(journey.Start());
    const auto [all, types] = OpenTheTypesPanel(journey);
    ASSERT_GT(all, 10);
    ASSERT_TRUE(types.showing) << "the Types panel did not open";
    const std::string other = OtherType(types, "Pad");
    ASSERT_FALSE(other.empty()) << "the Types panel shows no type beside Pad";

    const auto pick = [&](const std::string& type) {
        const ComponentView list = journey.Component("List Types Filter");
        ASSERT_TRUE(list.showing) << "the Types panel closed before " << type << " was picked";
        const ComponentView::Part* item = list.ChildWithText(type);
        ASSERT_NE(item, nullptr) << "the Types panel shows no " << type;
        journey.Input("keydown ctrl");
        journey.Click(list.window, Area{item->area.x, item->area.y, item->area.w, 28});
        journey.Input("keyup ctrl");
    };
    pick("Pad");
    ASSERT_EQ(ChipsWhen(journey, {"Pad"}), std::vector<std::string>{"Pad"});
    const int pads = RowsAfter(journey, all);
    EXPECT_LT(pads, all);
    pick(other);
    EXPECT_EQ(ChipsWhen(journey, {"Pad", other}), (std::vector<std::string>{"Pad", other}));
    const int both = RowsAfter(journey, pads);
    EXPECT_GT(both, pads) << "the second type did not widen the list";
    EXPECT_LT(both, all);
    journey.Snapshot("two-in-one-opening");
    EXPECT_TRUE(journey.Component("List Types Filter").showing) << "the Types panel closed after a Ctrl pick";
    EXPECT_EQ(journey.Component("Types Filter Button").toggle, 1) << "TYPES went off while its panel shows";
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// ALL shows every preset: the types and the search text picked before are cleared, no chip stays.
TEST(FilterChipsJourney, AllClearsEveryFilterTheSearchAndTheChips)
{
    Journey journey("all-clears");
    ASSERT_TRUE(journey.Start());
    const auto [all, types] = OpenTheTypesPanel(journey);
    ASSERT_GT(all, 10);
    ASSERT_TRUE(types.showing) << "the Types panel did not open";
    const std::string other = OtherType(types, "Pad");
    ASSERT_FALSE(other.empty());
    PickType(journey, "Pad", false);
    const int pads = RowsAfter(journey, all);
    PickType(journey, other, true);
    ASSERT_EQ(ChipsWhen(journey, {"Pad", other}), (std::vector<std::string>{"Pad", other}));
    const int both = RowsAfter(journey, pads);
    // The name of a preset listed: the search keeps it and drops the others.
    const ComponentView listed = journey.Component("PRL Body");
    ASSERT_FALSE(listed.rows.empty());
    const std::string name = listed.rows.front().text.substr(0, listed.rows.front().text.find(" | "));
    journey.TypeInto("searchbar", name);
    const int searched = RowsAfter(journey, both);
    EXPECT_LT(searched, both) << "the search did not narrow the list";
    journey.Snapshot("filtered");

    journey.Click("All Sounds Button");
    EXPECT_EQ(RowsWhen(journey, all), all) << "ALL left a filter on";
    EXPECT_EQ(ChipsWhen(journey, {}), std::vector<std::string>{}) << "ALL left chips";
    EXPECT_EQ(journey.Component("searchbar").text, "") << "ALL left the search text";
    journey.Snapshot("all");
    // The types panel opened again shows no type picked: another pick filters that type alone.
    PickType(journey, other, false);
    EXPECT_EQ(ChipsWhen(journey, {other}), std::vector<std::string>{other});
    EXPECT_EQ(RowsWhen(journey, both - pads), both - pads) << "a type picked before ALL still filters";
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// A right click on a tile of a filter list (a type, a style) picks nothing: neither the tile nor the
// filter changes, whether the list filtered by nothing, by that tile or by another. The panel closed by
// its button right after shows what the click did once it was handled.
TEST(FilterChipsJourney, ARightClickOnAFilterTileChangesNoFilter)
{
    struct Panel {
        const char* button;
        const char* list;
        int band; // the height of an item's part that picks it (a type's subtypes fill the rest), 0: all
    };
    const Panel panels[] = {{"Types Filter Button", "List Types Filter", 28},
                            {"Characteristics Filter Button", "List Characteristics Styles Filter", 0}};
    enum class Before { kNothing, kThatTile, kAnotherTile };
    const std::pair<Before, const char*> befores[] = {
        {Before::kNothing, "no filter"}, {Before::kThatTile, "filtered by that tile"}, {Before::kAnotherTile, "filtered by another tile"}};
    Journey journey("tile-right-click");
    ASSERT_TRUE(journey.Start());
    journey.Click("Toolbar_Preset_Lib");
    const int all = journey.WaitFor("PRL Body", [](const ComponentView& list) { return list.rowCount > 10; }).rowCount;
    const auto sorted = [](std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    };
    for (const Panel& panel : panels)
        for (const auto& [before, beforeName] : befores) {
            SCOPED_TRACE(std::string(panel.list) + ", " + beforeName);
            journey.Click("All Sounds Button");
            ASSERT_EQ(RowsWhen(journey, all), all) << "ALL left a filter on";
            ASSERT_EQ(ChipsWhen(journey, {}), std::vector<std::string>{});
            const auto open = [&] {
                if (!journey.Component(panel.list).showing)
                    journey.Click(panel.button);
                return journey.WaitFor(panel.list, Showing);
            };
            const ComponentView shown = open();
            std::vector<std::string> names;
            for (const ComponentView::Part& item : shown.children)
                if (!item.text.empty() && item.name.find(" filters button ") != std::string::npos && names.size() < 2)
                    names.push_back(item.text);
            ASSERT_EQ(names.size(), 2u) << panel.list << " shows fewer than two tiles";
            const auto press = [&](const std::string& name, const std::string& input) {
                const ComponentView list = open();
                const ComponentView::Part* item = list.ChildWithText(name);
                ASSERT_NE(item, nullptr) << panel.list << " shows no " << name;
                const int h = panel.band > 0 ? std::min(item->area.h, panel.band) : item->area.h;
                journey.MoveTo(list.window, item->area.CentreX(), item->area.y + h / 2);
                journey.Input(input);
            };
            // The tile right-clicked is names[0]; names[1] the other filter. Ctrl keeps the panel open.
            std::vector<std::string> filter;
            if (before != Before::kNothing) {
                filter = {names[before == Before::kThatTile ? 0 : 1]};
                press(filter.front(), "keydown ctrl click 1 keyup ctrl");
                ASSERT_EQ(ChipsWhen(journey, filter), filter);
            }
            const int rows = journey.Component("PRL Body").rowCount;
            press(names[0], "click 3");
            journey.Click(panel.button);
            EXPECT_FALSE(journey.WaitFor(panel.list, [](const ComponentView& view) { return !view.showing; }).showing)
                << "the panel's button left it open after the right click";
            EXPECT_EQ(sorted(ShownChips(journey.Component("Active Filters"))), filter)
                << "the right click on " << names[0] << " changed the filter";
            EXPECT_EQ(journey.Component("PRL Body").rowCount, rows) << "the right click changed the list";
            open();
            EXPECT_EQ(sorted(LitItems(journey, panel.list)), filter) << "the lit tiles are not the filter";
            journey.Snapshot(std::string("tile-right-click-") + panel.list + "-" + beforeName);
        }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

} // namespace ChipJourneys
