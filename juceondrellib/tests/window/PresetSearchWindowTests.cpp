// The preset search's keys as a user presses them, through the X server into a window on a virtual
// display: from the editor to the chips and back, Tab out of the editor, and Down with nothing to
// propose; a real press beside the bar while the search waits.
#include "opengl/XPointer.h"
#include "opengl/XvfbSupport.h"
#include "widgets/presetbrowser/PresetSearchTestSupport.h"
#include "window/ShownWindow.h"
#include "window/XKeyboard.h"

#include "widgets/controls/EditableButton.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;

class PresetSearchWindow : public PresetSearchFixture {
protected:
    void Show()
    {
        Build();
        mWindow = std::make_unique<ShownWindow>(1000, 700);
        mWindow->addAndMakeVisible(mBench->Root());
        ASSERT_TRUE(PumpMessagesUntil([this] { return bar->isShowing(); }, 5000));
        ASSERT_TRUE(mPointer.IsOpen() && mKeys.IsOpen()) << "no X display";
    }
    void TearDown() override
    {
        if (mWindow != nullptr)
            mWindow->removeChildComponent(&mBench->Root());
    }
    bool EditorFocused() const
    {
        return PumpMessagesUntil([this] { return bar->GetEditor().hasKeyboardFocus(false); }, 5000);
    }
    // A click on the bar: editing starts there.
    bool ClickBar()
    {
        return mPointer.Click(*bar, {200, 15}) && EditorFocused();
    }
    bool Press(const std::string& key, const std::function<bool()>& seen) { return mKeys.Press(key, seen); }
    // The editor's caret at that place, moved there with Home and Right.
    bool CaretAt(int caret)
    {
        if (!Press("Home", [this] { return bar->GetEditor().getCaretPosition() == 0; }))
            return false;
        for (int at = 1; at <= caret; ++at)
            if (!Press("Right", [this, at] { return bar->GetEditor().getCaretPosition() == at; }))
                return false;
        return true;
    }
    // Deletes what the editor holds, a key a character from its end.
    bool Empty()
    {
        while (!bar->GetEditor().getText().isEmpty()) {
            const int length = bar->GetEditor().getText().length();
            if (!Press("End", [this, length] { return bar->GetEditor().getCaretPosition() == length; })
                || !Press("BackSpace", [this, length] { return bar->GetEditor().getText().length() < length; }))
                return false;
        }
        return true;
    }
    bool ChipFocused(size_t index) const
    {
        const Ondrel::JuceOndrelLib::EditableButton* chip = chips->GetItem(index);
        return chip != nullptr && chip->hasKeyboardFocus(false);
    }
    bool BarHoldsTheKeys() const
    {
        return bar->hasKeyboardFocus(false) && !bar->GetEditor().hasKeyboardFocus(false);
    }
    bool EditorHoldsTheKeys() const { return bar->GetEditor().hasKeyboardFocus(false); }

    Ondrel::JuceOndrelLib::EditableButton& chip(size_t index) const { return *chips->GetItem(index); }

    std::unique_ptr<ShownWindow> mWindow;
    XPointer mPointer;
    XKeyboard mKeys;
};

TEST_F(PresetSearchWindow, TheEditorsEndsGoToTheChipsAndTheChipsEndsBackToTheEditor)
{
    Show();
    Select(mBrowser->GetTypesController(), "Bass");
    Select(mBrowser->GetTypesController(), "Brass");
    Select(mBrowser->GetPacksController(), "Keys");
    ASSERT_EQ(chips->GetVisibleCount(), 3u);
    ASSERT_TRUE(ClickBar()) << "a click on the bar started no editing";
    ASSERT_TRUE(mKeys.Type("key", [this] { return bar->GetEditor().getText() == "key"; })) << "the typing did not arrive";

    // Left at the start: the last chip.
    ASSERT_TRUE(CaretAt(0));
    EXPECT_TRUE(Press("Left", [this] { return ChipFocused(2); })) << "Left at the start did not reach the last chip";
    EXPECT_TRUE(chip(2).mForcedHover);
    // Right on the last chip: back into the editor.
    EXPECT_TRUE(Press("Right", [this] { return EditorHoldsTheKeys(); })) << "Right on the last chip did not reach the editor";
    EXPECT_FALSE(chip(2).mForcedHover);

    // Right before the last character already counts as the end: the first chip.
    ASSERT_TRUE(CaretAt(2));
    EXPECT_TRUE(Press("Right", [this] { return ChipFocused(0); })) << "Right at the end did not reach the first chip";
    // Left on the first chip: the editor; Tab on a chip: the bar itself.
    EXPECT_TRUE(Press("Left", [this] { return EditorHoldsTheKeys(); })) << "Left on the first chip did not reach the editor";
    ASSERT_TRUE(CaretAt(0));
    ASSERT_TRUE(Press("Left", [this] { return ChipFocused(2); }));
    EXPECT_TRUE(Press("Tab", [this] { return BarHoldsTheKeys(); })) << "Tab on a chip did not reach the bar";
    EXPECT_EQ(bar->GetText(), "key");
}

TEST_F(PresetSearchWindow, TabLeavesTheEditorForTheBarAndDownWithoutProposalsAnnouncesIt)
{
    Show();
    // No chips: the ends of the editor only announce it.
    ASSERT_TRUE(ClickBar()) << "a click on the bar started no editing";
    EXPECT_TRUE(Press("Left", [this] { return !mAnnounced.empty(); })) << "Left at the editor's start announced nothing";
    EXPECT_EQ(mAnnounced, std::vector<std::string>{"No active filter"});
    EXPECT_TRUE(EditorHoldsTheKeys());
    EXPECT_TRUE(Press("Down", [this] { return mAnnounced.size() > 1; })) << "Down announced nothing";
    EXPECT_EQ(mAnnounced.back(), "No filter found");

    // With proposals (the search's delay runs out by itself) Down selects the first and focuses it.
    ASSERT_TRUE(mKeys.Type("as", [this] { return dialog->IsShown(); })) << "typing opened no proposals";
    EXPECT_TRUE(Press("Down", [this] { return dialog->HasSelection() && dialog->GetResults()[0]->hasKeyboardFocus(false); }))
        << "Down did not select and focus the first proposal";

    ASSERT_TRUE(ClickBar()) << "a click on the bar started no editing";
    ASSERT_TRUE(CaretAt(0));
    EXPECT_TRUE(Press("Tab", [this] { return BarHoldsTheKeys(); })) << "Tab left the keys in the editor";
}

// Typed text waits for the search's delay. A real press beside the bar before the delay runs out means
// the user went on (to the preset box, say): the delay then opens no proposals over what they went to.
// A press on the bar opens them.
TEST_F(PresetSearchWindow, APressWhileTheSearchWaitsDecidesWhetherItsDelayOpensTheProposals)
{
    struct Press {
        const char* where;
        std::function<juce::Component&()> on;
        juce::Point<int> at;
        const char* typed;
        bool shown;
    };
    Show();
    const std::vector<Press> presses = {
        {"beside the bar", [this]() -> juce::Component& { return *mWindow; }, {900, 60}, "as", false},
        {"on the bar", [this]() -> juce::Component& { return *bar; }, {200, 15}, "a", true},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.where);
        dialog->HideResults();
        ASSERT_TRUE(ClickBar()) << "a click on the bar started no editing";
        // The delay runs out only when the test lets it.
        bar->SetRefreshDelay(600000);
        ASSERT_TRUE(Empty()) << "the editor's text could not be deleted";
        ASSERT_TRUE(mKeys.Type(press.typed, [this, &press] {
            return bar->GetEditor().getText() == press.typed && bar->isTimerRunning(SmartSearchBarPresetBrowser::kSearchTimer);
        })) << "typing started no search delay";
        ASSERT_FALSE(dialog->IsShown());
        ASSERT_TRUE(mPointer.Click(press.on(), press.at));
        // Now the delay (and any the press started again) runs out at once.
        bar->SetRefreshDelay(1);
        bar->startTimer(SmartSearchBarPresetBrowser::kSearchTimer, 1);
        ASSERT_TRUE(PumpMessagesUntil([this] { return !bar->isTimerRunning(SmartSearchBarPresetBrowser::kSearchTimer); }, 5000))
            << "the delay never ran out";
        EXPECT_EQ(dialog->IsShown(), press.shown);
    }
}

} // namespace
