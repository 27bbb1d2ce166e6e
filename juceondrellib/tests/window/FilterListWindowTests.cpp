// The filter list's arrow keys and Tab, pressed through the X server into a
// window on a virtual display.
#include "opengl/XvfbSupport.h"
#include "widgets/filters/FilterListTestSupport.h"
#include "window/KeysSeen.h"
#include "window/ShownWindow.h"
#include "window/XKeyboard.h"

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
    XKeyboard keys;
    ASSERT_TRUE(keys.IsOpen()) << "no X display";
    // The keys the list and its items leave to the window.
    KeysSeen unused(window);
    // Presses the key on what holds the keys; true when it arrived there, was used and seen() holds.
    const auto pressUsed = [&keys, &unused](const std::string& key, const std::function<bool()>& seen) {
        const size_t before = unused.Count();
        return PressOnFocused(keys, key, seen) && unused.Count() == before;
    };

    list.FocusContainer();
    ASSERT_TRUE(PumpMessagesUntil([&list] { return list.hasKeyboardFocus(false); }, 5000));
    EXPECT_TRUE(pressUsed("Down", [&list] { return ItemOf(list, 0).hasKeyboardFocus(false); }))
        << "Down from the list did not reach the first visible item";
    EXPECT_TRUE(pressUsed("Down", [&list] { return ItemOf(list, 2).hasKeyboardFocus(false); }))
        << "Down did not pass over the hidden item";
    EXPECT_TRUE(pressUsed("Down", [&list] { return ItemOf(list, 3).hasKeyboardFocus(false); }))
        << "Down did not reach the last item";
    EXPECT_TRUE(pressUsed("Down", [&list] { return list.mFocusIndex == 3u; })) << "Down on the last item";
    EXPECT_TRUE(ItemOf(list, 3).hasKeyboardFocus(false)) << "the last item keeps it";
    EXPECT_EQ(list.mFocusIndex, 3u);
    EXPECT_TRUE(pressUsed("Tab", [&list] { return list.hasKeyboardFocus(false); })) << "Tab gives it back to the list";
    EXPECT_EQ(list.mFocusIndex, 0u);
    EXPECT_TRUE(pressUsed("Up", [&list] { return ItemOf(list, 3).hasKeyboardFocus(false); }))
        << "Up from the list: the last visible item";
    window.removeChildComponent(&bench.Root());
}

} // namespace
