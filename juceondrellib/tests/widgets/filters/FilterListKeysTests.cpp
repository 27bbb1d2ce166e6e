// The filter list's keys that need no keyboard focus (Home, End, Tab's
// answer, the edges) and its accessibility with keyboard navigation off.
#include "FilterListTestSupport.h"

#include "DeclarativeUI/accessibility/AccessibilityLayer.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;

// Four names in rows of three put index 3 alone in the second row. keyPressed returns true when
// the list has used the key, even if the index could not move, so Down on the last item and Up on
// the first are still consumed.
TEST(FilterListKeys, HomeEndAndTabMoveTheFocusIndex)
{
    FilterListBench bench;
    auto& list = bench.List("item-h='20' elem-by-row='3'");
    list.SetItemNames({"A", "B", "C", "D"}, false, true);
    EXPECT_TRUE(list.keyPressed(juce::KeyPress(juce::KeyPress::endKey)));
    EXPECT_EQ(list.mFocusIndex, 3u);
    EXPECT_TRUE(list.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(list.mFocusIndex, 3u) << "the last item keeps the focus";
    EXPECT_TRUE(list.keyPressed(juce::KeyPress(juce::KeyPress::homeKey)));
    EXPECT_EQ(list.mFocusIndex, 0u);
    EXPECT_TRUE(list.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(list.mFocusIndex, 0u) << "the first one too";
    // Moved off 0 by hand, so that Tab's return to index 0 shows as a change.
    list.mFocusIndex = 2;
    EXPECT_TRUE(list.keyPressed(juce::KeyPress(juce::KeyPress::tabKey)));
    EXPECT_EQ(list.mFocusIndex, 0u);
    // With the flag off the list answers false for Tab, and JUCE then offers the key to the parent
    // components.
    list.mConsumeTabKey = false;
    EXPECT_FALSE(list.keyPressed(juce::KeyPress(juce::KeyPress::tabKey))) << "the list's answer";
    // The focus callback is called directly, so no window or real keyboard focus is needed; the
    // index follows the item it is given.
    list.onSmartComponentFocusGained(&ItemOf(list, 2));
    EXPECT_EQ(list.mFocusIndex, 2u);

    // An empty list has no last index to go to. End and Down must still be answered as used.
    list.SetItemNames({}, false, true);
    EXPECT_TRUE(list.keyPressed(juce::KeyPress(juce::KeyPress::endKey)));
    EXPECT_TRUE(list.keyPressed(juce::KeyPress(juce::KeyPress::downKey))) << "no item: nothing moves";
}

TEST(FilterListKeys, WithoutKeyboardNavigationItemsJoinTheLayerOneByOne)
{
    FilterListBench bench;
    auto& list = bench.List("item-h='20' elem-by-row='3'");
    list.mArrowKeyNavigation = false;
    EXPECT_EQ(list.createAccessibilityHandler()->getRole(), juce::AccessibilityRole::ignored);
    DUI::AccessibilityLayer layer(nullptr, "filters");
    // The list joins the layer while it has no items. The three items found after it below were
    // therefore added by SetItemNames, in index order.
    ASSERT_TRUE(layer.AddComponent(&list, 0));
    list.SetItemNames({"A", "B", "C"}, false, true);
    const std::vector<DUI::SmartComponent*> order = layer.GetNavigationOrder();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], &list);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(order[i + 1], &ItemOf(list, i));
    // Setting the same names again must not add the items a second time: 1 list + 3 items stays 4,
    // not 7.
    list.SetItemNames({"A", "B", "C"}, false, true);
    EXPECT_EQ(layer.GetNavigationOrder().size(), 4u) << "each item once";
    EXPECT_FALSE(list.keyPressed(juce::KeyPress(juce::KeyPress::homeKey))) << "the base handles the keys";
}

} // namespace
