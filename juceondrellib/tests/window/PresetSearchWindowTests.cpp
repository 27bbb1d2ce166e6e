// The preset search's keys with real keyboard focus, in a window on a virtual
// display: from the editor to the chips and back, Tab out of the editor, and
// Down with nothing to propose; a real press beside the bar while the search waits.
#include "opengl/XPointer.h"
#include "opengl/XvfbSupport.h"
#include "widgets/presetbrowser/PresetSearchTestSupport.h"
#include "window/ShownWindow.h"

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
    // Editing the bar with the caret at that place.
    void EditAt(int caret)
    {
        bar->StartEditing();
        ASSERT_TRUE(EditorFocused());
        bar->GetEditor().setCaretPosition(caret);
    }
    bool ChipFocused(size_t index) const
    {
        const Ondrel::JuceOndrelLib::EditableButton* chip = chips->GetItem(index);
        return chip != nullptr && PumpMessagesUntil([chip] { return chip->hasKeyboardFocus(false); }, 5000);
    }

    Ondrel::JuceOndrelLib::EditableButton& chip(size_t index) const { return *chips->GetItem(index); }

    std::unique_ptr<ShownWindow> mWindow;
};

TEST_F(PresetSearchWindow, TheEditorsEndsGoToTheChipsAndTheChipsEndsBackToTheEditor)
{
    Show();
    Select(mBrowser->GetTypesController(), "Bass");
    Select(mBrowser->GetTypesController(), "Brass");
    Select(mBrowser->GetPacksController(), "Keys");
    ASSERT_EQ(chips->GetVisibleCount(), 3u);
    bar->SetText("key");

    // Left at the start: the last chip; the key is not used up.
    EditAt(0);
    bar->keyPressed(Key(juce::KeyPress::leftKey));
    EXPECT_TRUE(ChipFocused(2));
    EXPECT_TRUE(chip(2).mForcedHover);
    // Right on the last chip: back into the editor.
    EXPECT_TRUE(chips->keyPressed(Key(juce::KeyPress::rightKey)));
    EXPECT_TRUE(EditorFocused());
    EXPECT_FALSE(chip(2).mForcedHover);

    // Right before the last character already counts as the end: the first chip.
    EditAt(2);
    bar->keyPressed(Key(juce::KeyPress::rightKey));
    EXPECT_TRUE(ChipFocused(0));
    // Left on the first chip: the editor; Tab on a chip: the bar itself.
    EXPECT_TRUE(chips->keyPressed(Key(juce::KeyPress::leftKey)));
    EXPECT_TRUE(EditorFocused());
    EditAt(0);
    bar->keyPressed(Key(juce::KeyPress::leftKey));
    ASSERT_TRUE(ChipFocused(2));
    EXPECT_TRUE(chips->keyPressed(Key(juce::KeyPress::tabKey)));
    EXPECT_TRUE(PumpMessagesUntil([this] { return bar->hasKeyboardFocus(false); }, 5000));
    EXPECT_FALSE(bar->GetEditor().hasKeyboardFocus(false));
    EXPECT_EQ(bar->GetText(), "key");
}

TEST_F(PresetSearchWindow, TabLeavesTheEditorForTheBarAndDownWithoutProposalsAnnouncesIt)
{
    Show();
    // No chips: the ends of the editor only announce it.
    EditAt(0);
    bar->keyPressed(Key(juce::KeyPress::leftKey));
    EXPECT_EQ(mAnnounced, std::vector<std::string>{"No active filter"});
    EXPECT_TRUE(bar->GetEditor().hasKeyboardFocus(false));

    EXPECT_TRUE(bar->keyPressed(Key(juce::KeyPress::downKey)));
    EXPECT_EQ(mAnnounced.back(), "No filter found");

    // With proposals Down selects the first and focuses it.
    bar->SetText("as");
    bar->timerCallback(SmartSearchBarPresetBrowser::kSearchTimer);
    ASSERT_TRUE(dialog->IsShown());
    EditAt(2);
    EXPECT_TRUE(bar->keyPressed(Key(juce::KeyPress::downKey)));
    EXPECT_TRUE(dialog->HasSelection());
    EXPECT_TRUE(PumpMessagesUntil([this] { return dialog->GetResults()[0]->hasKeyboardFocus(false); }, 5000));

    EditAt(0);
    EXPECT_TRUE(bar->keyPressed(Key(juce::KeyPress::tabKey)));
    EXPECT_TRUE(PumpMessagesUntil([this] { return bar->hasKeyboardFocus(false); }, 5000));
    EXPECT_FALSE(bar->GetEditor().hasKeyboardFocus(false));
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
    XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen());
    const std::vector<Press> presses = {
        {"beside the bar", [this]() -> juce::Component& { return *mWindow; }, {900, 60}, "as", false},
        {"on the bar", [this]() -> juce::Component& { return *bar; }, {200, 15}, "a", true},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.where);
        dialog->HideResults();
        EditAt(0);
        // The delay runs out only when the test lets it.
        bar->SetRefreshDelay(600000);
        bar->GetEditor().setText("", false);
        bar->GetEditor().insertTextAtCaret(press.typed);
        ASSERT_TRUE(PumpMessagesUntil([this] { return bar->isTimerRunning(SmartSearchBarPresetBrowser::kSearchTimer); }, 5000))
            << "typing started no search delay";
        ASSERT_FALSE(dialog->IsShown());
        ASSERT_TRUE(pointer.MoveTo(press.on(), press.at) && pointer.Button(true) && pointer.Button(false));
        // Now the delay (and any the press started again) runs out at once.
        bar->SetRefreshDelay(1);
        bar->startTimer(SmartSearchBarPresetBrowser::kSearchTimer, 1);
        ASSERT_TRUE(PumpMessagesUntil([this] { return !bar->isTimerRunning(SmartSearchBarPresetBrowser::kSearchTimer); }, 5000))
            << "the delay never ran out";
        EXPECT_EQ(dialog->IsShown(), press.shown);
    }
}

} // namespace
