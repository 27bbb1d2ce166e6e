// The result list: row geometry, clicks told apart by their release times,
// selection by mouse and keys, the view it scrolls, the rows it paints, text
// scrolling and the drag image; its style reader.
#include "ResultListTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Strings = std::vector<std::string>;

// Kept as plain flags so that a test can combine them with ctrl or shift before making one
// ModifierKeys of them.
constexpr auto kLeft = juce::ModifierKeys::leftButtonModifier;
constexpr auto kRight = juce::ModifierKeys::rightButtonModifier;

TEST(ResultListStyle, ReportsTheFirstMissingOrBrokenAttribute)
{
    struct Case {
        std::string attributes;
        std::string error;
    };
    // A complete style that each case damages in one place, so the expected error has a single
    // cause, except where two faults test which is reported first.
    const std::string full = kListStyle;
    // Cuts out one attribute with its leading space, up to and including the closing quote: for "
    // font='x'" that is 9 characters. The space and the "='" in the search keep "text-color" from
    // matching "text-color-grey". The name must be present, otherwise erase throws.
    const auto without = [&](const std::string& name) {
        std::string text = full;
        const std::size_t at = text.find(" " + name + "='");
        text.erase(at, text.find('\'', text.find('\'', at) + 1) + 1 - at);
        return text;
    };
    // The second case has two faults and shows that the missing title-color is reported before the
    // empty header-color. An attribute that is present but empty gives another error than a
    // missing one, as bar-color shows.
    const std::vector<Case> cases = {
        {without("title-color"), "L: Attribute (title-color) required not defined"},
        {without("title-color") + " header-color=''", "L: Attribute (title-color) required not defined"},
        {without("font"), "L: Attribute (font) required not defined"},
        {without("row-height"), "L: Attribute (row-height) required not defined"},
        {without("text-color-grey"), "L: Attribute (text-color-grey) required not defined"},
        {without("bar-color") + " bar-color=''", "Attribute color empty - should be tested before calling function"},
        {full + " predefined-style='nothing'", "Style nothing not existing"},
        {full + " display-title='yes'",
         "Invalid argument for attribute display-title in node " + std::string(kTestListTag) +
             ": required one of 0, false, 1, true instead of : yes"},
    };
    for (const Case& c : cases) {
        ButtonBench bench;
        // A new bench and tag for every case, so no error text carries over from the one before.
        TestListTag tag;
        EXPECT_FALSE(bench.Build("<" + std::string(kTestListTag) + " title='L' x='0' y='0' w='100' h='50'" +
                                 c.attributes + "/>"))
            << c.attributes;
        // Looks for the message anywhere in the error, so text around it does not matter.
        EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error() << " / " << c.error;
    }
}

TEST(ResultListRows, RowHeightFollowsTheDeclaredWidthAndEmptyListsKeepOneRow)
{
    ListBench bench(0);
    ASSERT_TRUE(bench.built) << bench.Error();
    TestList& list = *bench.list;
    EXPECT_EQ(list.GetRowHeight(), 20);
    EXPECT_EQ(list.getHeight(), 20); // no rows, one extra row
    // Changing the field alone does not resize the list; OnRowsChanged applies it.
    list.mExtraRows = 0;
    list.OnRowsChanged();
    EXPECT_EQ(list.getHeight(), 20); // still one row high
    list.setSize(450, list.getHeight());
    EXPECT_EQ(list.GetRowHeight(), 30); // trunc(450 × 20 ÷ 300)
    list.setSize(299, 10);
    // 299 × 20 ÷ 300 is 19.93, cut to 19. The height of 10 passed above plays no part in the row
    // height.
    EXPECT_EQ(list.GetRowHeight(), 19);
    list.Fill(7);
    EXPECT_EQ(list.getHeight(), 19 * 7); // no extra row any more
}

TEST(ResultListClicks, ReleaseTimesTellSingleFromDoubleClicks)
{
    ListBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    SignalJournal signals;
    // The double click is also sent as a signal, which the listener journal does not record, so it
    // gets a journal of its own.
    signals.Watch<>(*bench.list, "ListDoubleClicked");
    bench.Release(2, 10000);
    bench.Release(2, 10399);
    bench.Release(2, 10798); // within 399 ms of the second: another double click
    // A click entry is the row and then the kind: 1 for a single click, 0 for a double click, 2
    // for a right click. A new selection is told twice, first emptied and then set. The double
    // clicks do not select again.
    EXPECT_EQ(bench.journal.Take(), (Strings{"selection []", "selection [2]", "click 2 1", "click 2 0", "click 2 0"}));
    EXPECT_EQ(signals.Take(), (Strings{"ListDoubleClicked()", "ListDoubleClicked()"}));
    bench.Release(3, 20000);
    // 400 ms after the release before, one more than the 399 that still made a double click, so
    // this is a second single click. It empties and sets the selection again even though the row
    // is the same.
    bench.Release(3, 20400);
    EXPECT_EQ(bench.journal.Take(), (Strings{"selection []", "selection [3]", "click 3 1", "selection []",
                                             "selection [3]", "click 3 1"}));
}

TEST(ResultListClicks, ClickModeOneDelaysSingleClicksAndDoubleClicksCancelThem)
{
    ListBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    TestList& list = *bench.list;
    list.mClickMode = 1;
    bench.Release(1, 1000);
    // Only the click waits for the timer; the selection changes at once.
    EXPECT_EQ(bench.journal.Take(), (Strings{"selection []", "selection [1]"}));
    EXPECT_TRUE(list.isTimerRunning(ResultList::kDelayedClickTimer));
    EXPECT_EQ(list.getTimerInterval(ResultList::kDelayedClickTimer), 400);
    // The test calls the timer itself, so it does not have to wait 400 ms.
    list.timerCallback(ResultList::kDelayedClickTimer);
    EXPECT_EQ(bench.journal.Take(), (Strings{"click 1 1"}));
    bench.Release(4, 5000);
    // 200 ms later, so a double click: it stops the pending timer and is told at once.
    bench.Release(4, 5200);
    EXPECT_FALSE(list.isTimerRunning(ResultList::kDelayedClickTimer));
    // A timer call arriving after the cancellation must not bring the single click back; only
    // "click 4 0" is expected.
    list.timerCallback(ResultList::kDelayedClickTimer);
    EXPECT_EQ(bench.journal.Take(), (Strings{"selection []", "selection [4]", "click 4 0"}));
}

TEST(ResultListClicks, RightClicksSelectButReachListenersOnlyWithActivation)
{
    ListBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    TestList& list = *bench.list;
    // The right click selects like a left one, but no click entry follows while
    // mRightClickActivation is off.
    bench.Release(1, 1000, kRight);
    EXPECT_EQ(bench.journal.Take(), (Strings{"selection []", "selection [1]"}));
    // A left release soon after a right one is a single click.
    bench.Release(1, 1100);
    EXPECT_EQ(bench.journal.Take(), (Strings{"selection []", "selection [1]", "click 1 1"}));
    // A right release soon after a left one is the second click of a double click.
    bench.Release(1, 1200, kRight);
    EXPECT_EQ(bench.journal.Take(), (Strings{"click 1 0"}));
    list.mRightClickActivation = true;
    // 3800 ms after the last release, so it cannot count as the second half of a double click.
    bench.Release(3, 5000, kRight);
    EXPECT_EQ(bench.journal.Take(), (Strings{"selection []", "selection [3]", "click 3 2"}));
}

TEST(ResultListClicks, CtrlTogglesAndShiftSelectsARange)
{
    ListBench bench(8);
    ASSERT_TRUE(bench.built) << bench.Error();
    TestList& list = *bench.list;
    bench.Release(2, 1000);
    bench.journal.Take();
    // The releases in this test are 2000 ms apart, so none of them pairs up into a double click.
    bench.Release(5, 3000, juce::ModifierKeys(kLeft | juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ(list.GetSelection(), (std::vector<int>{2, 5}));
    EXPECT_EQ(bench.journal.Take(), (Strings{"selection [2,5]"})); // no click
    bench.Release(2, 5000, juce::ModifierKeys(kLeft | juce::ModifierKeys::ctrlModifier));
    // Removing a row by ctrl tells the new selection twice, while adding one told it once. This
    // agrees with RemoveFromSelection telling the listeners itself and AddToSelection staying
    // silent.
    EXPECT_EQ(bench.journal.Take(), (Strings{"selection [5]", "selection [5]"}));
    // Row 5 is the only one selected, so the range runs upwards from it to the clicked row 1, both
    // ends included.
    bench.Release(1, 7000, juce::ModifierKeys(kLeft | juce::ModifierKeys::shiftModifier));
    EXPECT_EQ(list.GetSelection(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(bench.journal.Take(), (Strings{"selection [1,2,3,4,5]"}));
    list.mMultipleSelectionAllowed = false;
    // Without multiple selection, ctrl no longer adds: the clicked row replaces the whole range.
    bench.Release(6, 9000, juce::ModifierKeys(kLeft | juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ(list.GetSelection(), (std::vector<int>{6}));
}

TEST(ResultListClicks, ReleasesOutsideTheRowsActOnRowZero)
{
    ListBench bench(3);
    ASSERT_TRUE(bench.built) << bench.Error();
    TestList& list = *bench.list;
    EXPECT_EQ(list.RowAt(-5), 0);
    // 65 ÷ 20 gives 3, which equals the number of rows and so names no record. Callers must expect
    // this value.
    EXPECT_EQ(list.RowAt(3 * 20 + 5), 3); // the extra row: no row
    // 85 ÷ 20 gives 4, past the extra row, and falls back to 0 just as a negative position does.
    EXPECT_EQ(list.RowAt(4 * 20 + 5), 0); // below the extra row
    list.mouseUp(MouseAtTime(list, 5, 4 * 20 + 5, 1000));
    EXPECT_EQ(list.GetSelection(), (std::vector<int>{0}));
    list.mouseUp(MouseAtTime(list, 5, 3 * 20 + 5, 3000));
    EXPECT_EQ(list.GetSelection(), (std::vector<int>{0})); // the extra row changes nothing
    // A row that is not clickable keeps the selection and sends no click.
    list.notClickable = {2};
    // Drops what the two releases above recorded, so that only the row that is not clickable can
    // add entries.
    bench.journal.Take();
    bench.Release(2, 5000);
    EXPECT_EQ(bench.journal.Take(), Strings{});
}

TEST(ResultListKeys, ArrowsWrapAndSelectTheFirstRowFromNothing)
{
    ListBench bench(4);
    ASSERT_TRUE(bench.built) << bench.Error();
    TestList& list = *bench.list;
    // Returns whether the list took the key.
    const auto press = [&](int key) { return list.keyPressed(juce::KeyPress(key)); };
    // With nothing selected, up goes to the first row and does not wrap to the last.
    EXPECT_TRUE(press(juce::KeyPress::upKey));
    EXPECT_EQ(list.GetSelection(), (std::vector<int>{0}));
    EXPECT_EQ(bench.journal.Take(), (Strings{"selection []", "selection [0]", "click 0 1"}));
    EXPECT_TRUE(press(juce::KeyPress::upKey));
    EXPECT_EQ(list.GetSelection(), (std::vector<int>{3}));
    EXPECT_TRUE(press(juce::KeyPress::downKey));
    EXPECT_EQ(list.GetSelection(), (std::vector<int>{0}));
    list.SetSelection({}, false);
    // Down from nothing also gives row 0, not row 1.
    EXPECT_TRUE(press(juce::KeyPress::downKey));
    EXPECT_EQ(list.GetSelection(), (std::vector<int>{0}));
    bench.journal.Take();
    // The delete key with an empty selection still asks.
    list.SetSelection({}, false);
    // SetSelection tells the listeners even with false as its second argument, so its entry has to
    // go before the delete key is tested.
    bench.journal.Take();
    EXPECT_TRUE(press(juce::KeyPress::deleteKey));
    EXPECT_EQ(bench.journal.Take(), (Strings{"delete []"}));
    list.mDeleteKeyEnabled = false;
    // With the key disabled the press is reported as not handled.
    EXPECT_FALSE(press(juce::KeyPress::deleteKey));
}

// Home and End go to the ends, the page keys a page on without wrapping; each takes the row as a
// click does. Return takes the selected row, not the row under the
// centre.
TEST(ResultListKeys, HomeEndPageKeysAndReturnTakeTheSelectedRow)
{
    ListBench bench(4);
    ASSERT_TRUE(bench.built) << bench.Error();
    TestList& list = *bench.list;
    const auto press = [&](int key) { return list.keyPressed(juce::KeyPress(key)); };
    struct Case {
        int key;
        int row;
    };
    // The bench's view shows the four rows: a page reaches either end.
    const Case cases[] = {{juce::KeyPress::endKey, 3},    {juce::KeyPress::pageDownKey, 3},
                          {juce::KeyPress::homeKey, 0},   {juce::KeyPress::pageUpKey, 0},
                          {juce::KeyPress::pageDownKey, 3}, {juce::KeyPress::downKey, 0},
                          {juce::KeyPress::downKey, 1}};
    // The order of the cases matters, as each starts from the row the last one left: End gives 3,
    // Page Down stays at 3, Home gives 0, Page Up stays at 0, Page Down gives 3, then down wraps
    // to 0 and moves on to 1.
    for (const Case& c : cases) {
        bench.journal.Take();
        EXPECT_TRUE(press(c.key)) << c.key;
        EXPECT_EQ(list.GetSelection(), (std::vector<int>{c.row})) << c.key;
        const Strings told = bench.journal.Take();
        ASSERT_FALSE(told.empty()) << c.key;
        // Only the last entry is compared. The click is told even when the row does not change, as
        // with Page Down on row 3.
        EXPECT_EQ(told.back(), "click " + std::to_string(c.row) + " 1") << c.key;
    }
    EXPECT_TRUE(press(juce::KeyPress::returnKey));
    // The last case left row 1 selected. Return sends its click without any selection notice.
    EXPECT_EQ(bench.journal.Take(), (Strings{"click 1 1"}));
    EXPECT_EQ(list.GetSelection(), (std::vector<int>{1}));
}

TEST(ResultListSelection, OperationsAndTheirNotifications)
{
    ListBench bench(6);
    ASSERT_TRUE(bench.built) << bench.Error();
    TestList& list = *bench.list;
    list.AddToSelection(1);
    list.AddToSelection(1);
    // The six rows end at 5, so 9 is ignored, just like the second adding of 1.
    list.AddToSelection(9);
    EXPECT_EQ(list.GetSelection(), (std::vector<int>{1}));
    EXPECT_EQ(bench.journal.Take(), Strings{}); // adding tells nobody
    list.RemoveFromSelection(4);
    // Row 4 was not selected, yet removing it still tells the unchanged selection.
    EXPECT_EQ(bench.journal.Take(), (Strings{"selection [1]"}));
    // The component's title describes the selected row, which assistive technology can read out.
    EXPECT_EQ(list.getTitle(), "Preset 1, Author 1, Bass");
    list.SetHighlightedRow(3);
    list.SetSelection({2}, false);
    // Setting a selection also clears the highlighted row.
    EXPECT_EQ(list.GetHighlightedRow(), -1);
    list.SelectFirstRow();
    EXPECT_EQ(list.GetSelection(), (std::vector<int>{0}));
    EXPECT_EQ(bench.journal.Take(), (Strings{"selection [2]", "selection [0]", "click 0 1"}));
}

} // namespace
