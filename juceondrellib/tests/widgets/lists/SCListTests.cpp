// The selectable list: its items found by name, clicks with Shift and Ctrl,
// the keys, the active colour, clean buttons, stacking on resize, and the
// items forgotten once a listened component goes.
#include "ButtonTestSupport.h"

#include "DeclarativeUI/signals/SignalInfo.h"
#include "widgets/lists/SCList.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::SCList;
using Strings = std::vector<std::string>;

constexpr auto kLeft = juce::ModifierKeys::leftButtonModifier;

// A list named L of 200 wide with items of 20 high, each in its own colour.
struct ListBench : ButtonBench {
    // Builds the XML and leaves list null when the build fails, so a test must assert built before
    // it touches list or an item. The extra argument goes after the items, still inside the list
    // element.
    explicit ListBench(int items, const std::string& attributes = {}, const std::string& extra = {})
    {
        std::string children;
        // Titles count from 1 while the list reports indexes from 0. Item n starts at (n − 1) ×
        // 20, so item 3 is at 40 and has index 2.
        for (int n = 1; n <= items; ++n)
            children += "<label title='L_Item_" + std::to_string(n) + "' x='0' y='" + std::to_string((n - 1) * 20) +
                        "' w='200' h='20' bg-color='ff202020'/>";
        // With zero items the height is still one row, 20, and not 0.
        built = Build("<sclist title='L' x='0' y='0' w='200' h='" + std::to_string(std::max(items, 1) * 20) + "'" +
                      attributes + ">" + children + extra + "</sclist>");
        if (built) {
            list = &Get<SCList>("L");
            DUI::SignalInfo info;
            // The signal is looked up by name and its value is cast to the exact signal type, so
            // the type written here has to match the one the list publishes. An entry in calls
            // reads as the list's name and an index, such as "L 0".
            if (list->GetSignal("SCList_LastActive", info)) {
                auto* signal =
                    DUI::SignalValueCast<boost::signals2::signal<void(const std::string&, int)>*>(info.value);
                connections.push_back(signal->connect(
                    [this](const std::string& name, int i) { calls.push_back(name + " " + std::to_string(i)); }));
            }
            // Same signature as the signal above. The word "clean" in front is what tells the two
            // apart in the shared record.
            if (list->GetSignal("SCList_CleanItem", info)) {
                auto* signal =
                    DUI::SignalValueCast<boost::signals2::signal<void(const std::string&, int)>*>(info.value);
                connections.push_back(signal->connect(
                    [this](const std::string& name, int i) { calls.push_back("clean " + name + " " + std::to_string(i)); }));
            }
        }
    }
    DUI::SmartComponent& Item(int n) { return Get<DUI::SmartComponent>("L_Item_" + std::to_string(n)); }
    // Calls the list's click handler directly with an event made for the item, so no real mouse
    // input or hit testing takes part. Here n counts from 1.
    void ClickItem(int n, juce::ModifierKeys mods = kLeft)
    {
        list->onSmartComponentClicked(&Item(n), MouseAt(Item(n), mods));
    }
    // Hands over the record and empties it, so the next expectation sees only what was signalled
    // since. A test also calls it and drops the result to discard the calls of its setup clicks.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    bool built = false;
    SCList* list = nullptr;
    std::vector<std::string> calls;
    // The handlers capture this and write to calls. Being declared last, the connections are
    // destroyed first, which disconnects the handlers while calls still exists.
    std::vector<boost::signals2::scoped_connection> connections;
};

TEST(SCList, ItemsAreTheNumberedChildrenUntilAGap)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<sclist title='L' x='0' y='0' w='100' h='60'>"
                            "<label title='L_Item_1' x='0' y='0' w='10' h='10'/>"
                            "<label title='L_Item_2' x='0' y='10' w='10' h='10'/>"
                            "<label title='L_Item_4' x='0' y='20' w='10' h='10'/></sclist>"))
        << bench.Error();
    // Number 3 is absent, so the search ends after two items although L_Item_4 exists.
    EXPECT_EQ(bench.Get<SCList>("L").GetItems().size(), 2u);
    ButtonBench bad;
    EXPECT_FALSE(bad.Build("<sclist title='L' x='0' y='0' w='100' h='60' fit-on-child-resize='yes'/>"));
    EXPECT_NE(bad.Error().find("Invalid argument for attribute fit-on-child-resize in node L: required one of 0, "
                               "false, 1, true instead of : yes"),
              std::string::npos)
        << bad.Error();
}

TEST(SCList, ActiveColourAndPlainClicks)
{
    ListBench bench(3, " active-color='ff00ff00'");
    ASSERT_TRUE(bench.built) << bench.Error();
    bench.ClickItem(1);
    bench.ClickItem(2);
    EXPECT_EQ(bench.Take(), (Strings{"L 0", "L 1"}));
    // The active colour replaces the item's own colour in its background, and must give it back
    // when another item becomes active.
    EXPECT_EQ(bench.Item(2).Background().GetColour(), juce::Colour(0xff00ff00u));
    EXPECT_EQ(bench.Item(1).Background().GetColour(), juce::Colour(0xff202020u)); // restored
    // The probe is as large as the three rows together. Row 2 covers y from 20 to 40 and row 1
    // from 0 to 20, so the points at y = 30 and y = 10 lie in the middle of each.
    PaintProbe probe(200, 60, juce::Colours::black, "sclist");
    probe.PaintComponent(*bench.list);
    probe.Save("sclist");
    EXPECT_TRUE(NearColour(probe.At(100, 30), juce::Colour(0xff00ff00u)));
    EXPECT_TRUE(NearColour(probe.At(100, 10), juce::Colour(0xff202020u)));
    // An index from outside beyond the end reports the item count and paints nothing.
    CallSlot<void(int)>(*bench.list, "SCList_UpdateLastActive", 7);
    EXPECT_EQ(bench.Take(), (Strings{"L 3"}));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(bench.Item(n).Background().GetColour(), juce::Colour(0xff202020u)) << n;
}

TEST(SCList, ShiftAndCtrlClicks)
{
    const auto ctrl = juce::ModifierKeys(kLeft | juce::ModifierKeys::ctrlModifier);
    const auto shift = juce::ModifierKeys(kLeft | juce::ModifierKeys::shiftModifier);
    {
        ListBench bench(5);
        ASSERT_TRUE(bench.built) << bench.Error();
        bench.ClickItem(1);
        bench.Take();
        bench.ClickItem(4, shift); // index 3 while 0 is active
        EXPECT_EQ(bench.list->GetLastActive(), 0);
        // The signal is sent again although the active index has not changed: a Shift click
        // extends the selection from the active item and leaves that item active.
        EXPECT_EQ(bench.Take(), (Strings{"L 0"}));
        std::vector<int> selection = bench.list->GetSelection();
        // Sorted first, so the test depends on which indexes are selected and not on the order in
        // which they were added.
        std::sort(selection.begin(), selection.end());
        EXPECT_EQ(selection, (std::vector<int>{0, 1, 2, 3}));
    }
    {
        ListBench bench(3, " allow-empty-selection='false'");
        ASSERT_TRUE(bench.built) << bench.Error();
        bench.ClickItem(2);
        bench.Take();
        bench.ClickItem(2, ctrl); // the only selected item stays
        EXPECT_EQ(bench.list->GetSelection(), (std::vector<int>{1}));
        // A refused deselection sends no signal either.
        EXPECT_EQ(bench.Take(), Strings{});
    }
    {
        ListBench bench(3);
        ASSERT_TRUE(bench.built) << bench.Error();
        bench.ClickItem(2);
        bench.Take();
        // Without allow-empty-selection='false' the same Ctrl click does empty the selection. The
        // last active index becomes -1, and this is not signalled.
        bench.ClickItem(2, ctrl);
        EXPECT_TRUE(bench.list->GetSelection().empty());
        EXPECT_EQ(bench.list->GetLastActive(), -1);
        EXPECT_EQ(bench.Take(), Strings{});
    }
    {
        ListBench bench(3, " multi-select-order='true'");
        ASSERT_TRUE(bench.built) << bench.Error();
        bench.ClickItem(1);
        bench.ClickItem(3, ctrl); // adds 2, keeps 0 as the last active
        EXPECT_EQ(bench.list->GetLastActive(), 0);
        // One entry for each click: the plain click reports 0, and the Ctrl click on index 2
        // reports the unchanged 0 once more.
        EXPECT_EQ(bench.Take(), (Strings{"L 0", "L 0"}));
    }
    {
        ListBench bench(3, " allow-multiple-selection='false'");
        ASSERT_TRUE(bench.built) << bench.Error();
        bench.ClickItem(1);
        bench.ClickItem(3, ctrl);
        bench.ClickItem(2, shift);
        // With multiple selection off, the modifiers add nothing: after three clicks only the item
        // clicked last, index 1, is left.
        EXPECT_EQ(bench.list->GetSelection(), (std::vector<int>{1}));
    }
}

TEST(SCList, KeysMoveTheActiveItem)
{
    // The list asks the probe whether a key is down, so the test chooses the key by writing to
    // this variable. The probe holds a reference to it, which is why the former probe is put back
    // at the end.
    int down = 0;
    const auto previous = SCList::SetKeyProbe([&down](int key) { return key == down; });
    GuiLogRecorder log;
    {
        ListBench bench(3);
        ASSERT_TRUE(bench.built) << bench.Error();
        const auto press = [&](int key) {
            down = key;
            return bench.list->keyStateChanged(true);
        };
        // Nothing is active yet, and the up key then lands on the first item.
        EXPECT_TRUE(press(juce::KeyPress::upKey));
        EXPECT_EQ(bench.list->GetLastActive(), 0);
        bench.list->ClearSelection();
        // Index 2 is the last of the three, so the down key has nowhere to go. It is still
        // reported as handled, and the index stays at 2.
        bench.list->Select(2, false);
        EXPECT_TRUE(press(juce::KeyPress::downKey));
        EXPECT_EQ(bench.list->GetLastActive(), 2);
        EXPECT_EQ(log.CountGui("notice", "Downkey pressed on SCList L, current idx = 2"), 1u);
        // A key the list does not use must return false.
        EXPECT_FALSE(press(juce::KeyPress::leftKey));
    }
    {
        ListBench bench(25, " check-bounds='false'");
        ASSERT_TRUE(bench.built) << bench.Error();
        down = juce::KeyPress::pageDownKey;
        bench.list->keyStateChanged(true);
        EXPECT_EQ(bench.list->GetLastActive(), 2); // from -1 by 3
        // The step is the same from a real position: 2 + 3 = 5.
        bench.list->keyStateChanged(true);
        EXPECT_EQ(bench.list->GetLastActive(), 5);
    }
    SCList::SetKeyProbe(previous);
}

TEST(SCList, CleanButtonsAndForgottenItems)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<sclist title='L' x='0' y='0' w='100' h='40'>"
                            "<label title='L_Item_1' x='0' y='0' w='100' h='20'>"
                            "<button title='L_Item_1_Clean' x='80' y='0' w='20' h='20'/></label>"
                            "<label title='L_Item_2' x='0' y='20' w='100' h='20'/></sclist>"))
        << bench.Error();
    auto& list = bench.Get<SCList>("L");
    // The recorder starts after the build, so messages written while building are not counted.
    GuiLogRecorder log;
    list.ClearSelection();
    // Index 1 is selected so that a click on the clean button inside the first item would show if
    // it were taken as a click on that item.
    list.Select(1, false);
    auto& clean = bench.Get("L_Item_1_Clean");
    list.onSmartComponentClicked(&clean, MouseAt(clean));
    EXPECT_EQ(list.GetSelection(), (std::vector<int>{1}));
    EXPECT_EQ(log.CountGui("info", "Child L_Item_2_Clean not found"), 1u); // looked up at each click
    // A listened component destroyed: the items are forgotten.
    auto* item = &bench.Get<DUI::SmartComponent>("L_Item_2");
    list.RemoveSmartChild(item);
    // The whole item list is dropped, not just the removed item: L_Item_1 is no longer listed
    // either.
    EXPECT_TRUE(list.GetItems().empty());
    int down = juce::KeyPress::upKey;
    const auto previous = SCList::SetKeyProbe([&down](int key) { return key == down; });
    // With no items left the keys must still work without an item to read: up ends at 0, and down
    // ends at -1, which is the count less one.
    list.keyStateChanged(true);
    EXPECT_EQ(list.GetLastActive(), 0);
    down = juce::KeyPress::downKey;
    list.keyStateChanged(true);
    EXPECT_EQ(list.GetLastActive(), -1);
    SCList::SetKeyProbe(previous);
}

TEST(SCList, FitOnChildResizeStacksTheVisibleItems)
{
    ListBench bench(4, " fit-on-child-resize='true'");
    ASSERT_TRUE(bench.built) << bench.Error();
    // The items start at 0, 20, 40 and 60. The hidden one leaves the visible count at once, but
    // its gap stays until a resize is reported.
    bench.Item(2).setVisible(false);
    EXPECT_EQ(bench.Item(3).getY(), 40); // hiding alone moves nothing
    EXPECT_EQ(bench.list->GetVisibleItemCount(), 3u);
    bench.list->onSmartComponentResized(&bench.Item(1)); // item 1 resized: restacked from it
    EXPECT_EQ(bench.Item(3).getY(), 20);
    EXPECT_EQ(bench.Item(4).getY(), 40);
    // Three visible rows of 20 give 60, so the list's own height shrinks from 80 along with the
    // stack.
    EXPECT_EQ(bench.list->getHeight(), 60);
    GuiLogRecorder log;
    // The valid range is measured against all four items, hidden ones included. A bad index is
    // logged and must leave the layout alone.
    bench.list->ReorganizeToFit(7);
    EXPECT_EQ(log.CountGui("error", "SCList: ReorganizeToFit called with invalid index 7 (size = 4)"), 1u);
    EXPECT_EQ(bench.list->getHeight(), 60);
}

} // namespace
