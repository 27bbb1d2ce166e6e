// The delayed search field: its two timers driven by hand (no waiting), the
// signals of a committed change, of clearing and of Return, and the editor's
// character and length limit.
#include "TextBoxTestSupport.h"

#include "widgets/textboxes/SmartSearchBar.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::SmartSearchBar;
using Strings = std::vector<std::string>;

// Builds a bar through the bench and journals its signals, so a test can compare the exact list
// and order of what was sent. The timers are not waited for: tests read their state and call
// timerCallback themselves.
class SmartSearchBarTest : public ::testing::Test {
protected:
    SmartSearchBar& Build(const std::string& attributes = {})
    {
        SmartSearchBar& bar = mBench.BuildBox<SmartSearchBar>(attributes, "smartsearchbar");
        // The journal is attached once the bar exists, so signals sent during the build are not in
        // it.
        mJournal = std::make_unique<TextBoxJournal>(bar);
        mJournal->WatchVoid("SearchChanged");
        mJournal->WatchText("SearchChangedString");
        mJournal->WatchInt("IsEmpty");
        return bar;
    }
    static bool SearchPending(SmartSearchBar& bar)
    {
        // The running timer is the only sign of a waiting search. It must be asked before
        // timerCallback is called, because that call stops it.
        return bar.isTimerRunning(SmartSearchBar::kSearchTimer);
    }

    // Declared before the journal, so the journal is destroyed first.
    TextBoxBench mBench;
    std::unique_ptr<TextBoxJournal> mJournal;
};

TEST_F(SmartSearchBarTest, ChangesInARowGiveOneSearchAfterTheDelayOfTheLast)
{
    SmartSearchBar& bar = Build();
    EXPECT_TRUE(bar.IsEditable());
    EXPECT_EQ(bar.GetRefreshDelay(), 400);
    for (const char* text : {"b", "ba", "bas"}) {
        bar.SetText(text);
        // Each change starts the delay again, and tells at once that there is text.
        EXPECT_TRUE(SearchPending(bar));
        EXPECT_EQ(bar.getTimerInterval(SmartSearchBar::kSearchTimer), 400);
    }
    // Three changes give three IsEmpty signals and no search yet. Take also empties the journal,
    // so the next check starts from nothing.
    EXPECT_EQ(mJournal->Take(), (Strings{"IsEmpty(0)", "IsEmpty(0)", "IsEmpty(0)"}));
    // Stands for the delay running out. The callback stops its own timer, which makes this one
    // search and not a repeating one.
    bar.timerCallback(SmartSearchBar::kSearchTimer);
    EXPECT_FALSE(SearchPending(bar));
    EXPECT_EQ(mJournal->Take(), (Strings{"SearchChanged()", "SearchChangedString(bas)"}));
    // Another timer id does nothing.
    bar.timerCallback(7);
    EXPECT_TRUE(mJournal->Take().empty());
}

TEST_F(SmartSearchBarTest, ClearingTellsEmptyAtOnceAndSearchesTheEmptyTextAfterTheDelay)
{
    SmartSearchBar& bar = Build("refresh-delay='250'");
    bar.SetText("keys");
    bar.timerCallback(SmartSearchBar::kSearchTimer);
    // Throws away the signals of the first text, so the lists below hold only what clearing sends.
    mJournal->Take();
    DUI::SignalInfo info;
    // The slot is found by its name and holds a function that is called through a pointer, so the
    // test must stop here if it is not found.
    ASSERT_TRUE(bar.GetSlot("ClearSearchBar", info));
    (*info.value.Get<std::function<void()>>())();
    EXPECT_EQ(bar.GetText(), "");
    EXPECT_EQ(mJournal->Take(), (Strings{"IsEmpty(1)"}));
    ASSERT_TRUE(SearchPending(bar));
    EXPECT_EQ(bar.getTimerInterval(SmartSearchBar::kSearchTimer), 250);
    bar.timerCallback(SmartSearchBar::kSearchTimer);
    // An empty text is searched like any other: SearchChangedString is sent with an empty
    // argument.
    EXPECT_EQ(mJournal->Take(), (Strings{"SearchChanged()", "SearchChangedString()"}));
}

TEST_F(SmartSearchBarTest, ReturnEndsItsDelayFiveMillisecondsAfterTheSearchOfTheTextItCommitted)
{
    SmartSearchBar& bar = Build();
    // The false keeps the editor from sending a change notice, so only the Return below can commit
    // "pad".
    bar.GetEditor().setText("pad", false);
    bar.textEditorReturnKeyPressed(bar.GetEditor());
    EXPECT_EQ(bar.GetText(), "pad");
    ASSERT_TRUE(bar.isTimerRunning(SmartSearchBar::kReturnTimer));
    // 400 + 5: the Return delay is the refresh delay plus five milliseconds, so it runs out after
    // the search started by the same key press.
    EXPECT_EQ(bar.getTimerInterval(SmartSearchBar::kReturnTimer), 405);
    ASSERT_TRUE(SearchPending(bar));
    EXPECT_EQ(bar.getTimerInterval(SmartSearchBar::kSearchTimer), 400);
    bar.timerCallback(SmartSearchBar::kReturnTimer);
    EXPECT_FALSE(bar.isTimerRunning(SmartSearchBar::kReturnTimer));

    // Return on an unchanged text only starts the Return delay.
    bar.timerCallback(SmartSearchBar::kSearchTimer);
    // The editor still holds "pad", which is already the committed text. Nothing changes, so no
    // search starts. The search timer had to be ended first, or it would still be running from the
    // first Return.
    bar.textEditorReturnKeyPressed(bar.GetEditor());
    EXPECT_TRUE(bar.isTimerRunning(SmartSearchBar::kReturnTimer));
    EXPECT_FALSE(SearchPending(bar));
}

TEST_F(SmartSearchBarTest, TheEditorRefusesCharactersOutsideFileNamesAndA33rdCharacter)
{
    SmartSearchBar& bar = Build();
    juce::TextEditor& editor = bar.GetEditor();
    // insertTextAtCaret passes through the editor's input filter, which setText does not. The
    // three refused characters are dropped one by one and the rest of the insertion is kept.
    editor.insertTextAtCaret("a/b:c*d");
    EXPECT_EQ(editor.getText(), "abcd");
    editor.setText({}, false);
    // The insertion is cut to the limit, not refused as a whole: 33 characters go in and 32 stay.
    editor.insertTextAtCaret(std::string(33, 'x'));
    EXPECT_EQ(editor.getText().length(), 32);
    editor.setText({}, false);
    // 20 characters, well under the limit, so this checks only that blanks, quotes, brackets, dots
    // and digits are let through.
    editor.insertTextAtCaret("Rock 'n' Roll (1).v2");
    EXPECT_EQ(editor.getText(), "Rock 'n' Roll (1).v2");
}

} // namespace
