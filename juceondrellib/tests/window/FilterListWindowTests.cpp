// The filter list's arrow keys with real keyboard focus, in a window on a
// virtual display.
#include "opengl/XvfbSupport.h"
#include "widgets/filters/FilterListTestSupport.h"
#include "window/ShownWindow.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;

TEST(FilterListWindow, ArrowsAndTabMoveTheKeyboardFocus)
{
    FilterListBench bench;
    auto& list = bench.List("item-h='20' elem-by-row='3'");
    list.SetItemNames({"A", "B", "C", "D"}, false, true);
    ItemOf(list, 1).setVisible(false);
    ShownWindow window(1000, 800);
    window.addAndMakeVisible(bench.Root());
    ASSERT_TRUE(PumpMessagesUntil([&list] { return list.isShowing(); }, 5000));

    list.FocusContainer();
    ASSERT_TRUE(list.hasKeyboardFocus(false));
    EXPECT_TRUE(list.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_TRUE(ItemOf(list, 0).hasKeyboardFocus(false)) << "the first visible item";
    EXPECT_TRUE(list.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_TRUE(ItemOf(list, 2).hasKeyboardFocus(false)) << "over the hidden one";
    EXPECT_TRUE(list.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_TRUE(list.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_TRUE(ItemOf(list, 3).hasKeyboardFocus(false)) << "the last item keeps it";
    EXPECT_EQ(list.mFocusIndex, 3u);
    EXPECT_TRUE(list.keyPressed(juce::KeyPress(juce::KeyPress::tabKey)));
    EXPECT_TRUE(list.hasKeyboardFocus(false)) << "Tab gives it back to the list";
    EXPECT_EQ(list.mFocusIndex, 0u);
    EXPECT_TRUE(list.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_TRUE(ItemOf(list, 3).hasKeyboardFocus(false)) << "Up from the list: the last visible item";
    window.removeChildComponent(&bench.Root());
}

} // namespace
