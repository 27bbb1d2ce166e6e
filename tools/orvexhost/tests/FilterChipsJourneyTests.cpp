// Journeys of the browser page's active-filter chips (the driven editor of EditorJourneyTests.cpp,
// which holds the program's main): two types picked in the Types panel show two chips; the cross of
// one removes that type alone, and the chips and the result list agree with what is left.
#include "Journey.h"

#include <gtest/gtest.h>

#include <string>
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

// The Types panel, opened again when a pick closed it.
ComponentView TypesPanel(Journey& journey)
{
    const auto shown = [](const ComponentView& list) { return list.showing; };
    ComponentView list = journey.WaitFor("List Types Filter", shown, std::chrono::seconds(2));
    if (!list.showing) {
        journey.Click("Types Filter Button");
        list = journey.WaitFor("List Types Filter", shown);
    }
    return list;
}

// A click on the type in the Types panel; with add, Ctrl held to keep the types picked before.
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
}

// The result list's row count once it differs from before.
int RowsAfter(Journey& journey, int before)
{
    return journey.WaitFor("PRL Body", [&](const ComponentView& list) { return list.rowCount >= 0 && list.rowCount != before; })
        .rowCount;
}

TEST(FilterChipsJourney, TheCrossOfOneOfTwoTypesRemovesThatTypeAloneAndItsChipOnce)
{
    Journey journey("chips");
    ASSERT_TRUE(journey.Start());
    journey.Click("Toolbar_Preset_Lib");
    const int all = journey.WaitFor("PRL Body", [](const ComponentView& list) { return list.rowCount > 10; }).rowCount;
    ASSERT_GT(all, 10);
    journey.Click("Types Filter Button");
    const ComponentView types = TypesPanel(journey);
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

    // The page closed and opened again shows the same.
    journey.Click("Toolbar_Preset_Lib");
    journey.WaitFor("Active Filters", [](const ComponentView& shown) { return !shown.showing; });
    journey.Click("Toolbar_Preset_Lib");
    EXPECT_EQ(ChipsWhen(journey, {other}), std::vector<std::string>{other}) << "the reopened page shows other chips";
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

} // namespace ChipJourneys
