// The information panel with real keyboard focus, in a window on a virtual
// display: Escape in one of its editors hands the focus to the result list and
// saves nothing.
#include "opengl/XvfbSupport.h"
#include "widgets/presetbrowser/PresetInfoViewerFixture.h"
#include "window/ShownWindow.h"

#include "widgets/presetbrowser/PresetsResultList.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;

class PresetInfoWindow : public PresetInfoViewerFixture {
protected:
    void Show()
    {
        ASSERT_TRUE(Build()) << mBench->Error();
        mWindow = std::make_unique<ShownWindow>(1000, 700);
        mWindow->addAndMakeVisible(mBench->Root());
        ASSERT_TRUE(PumpMessagesUntil([this] { return panel->isShowing(); }, 5000));
    }
    void TearDown() override
    {
        if (mWindow != nullptr && mBench != nullptr)
            mWindow->removeChildComponent(&mBench->Root());
    }

    std::unique_ptr<ShownWindow> mWindow;
};

TEST_F(PresetInfoWindow, EscapeInAnEditorFocusesTheResultListAndSavesNothing)
{
    const std::string alpha = Write("Alpha");
    Show();
    MakeCurrent(alpha);
    ASSERT_TRUE(comment->isEnabled());
    comment->StartEditing();
    juce::TextEditor& editor = comment->GetEditor();
    ASSERT_TRUE(PumpMessagesUntil([&editor] { return editor.hasKeyboardFocus(false); }, 5000));
    editor.insertTextAtCaret(" and more");

    // Through the window, as a typed key reaches the focused editor.
    ASSERT_NE(mWindow->getPeer(), nullptr);
    mWindow->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey));
    // The list takes no focus itself: its scrolling view does.
    const juce::Component* view = page->mResultList->GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(PumpMessagesUntil([view] { return view->hasKeyboardFocus(true); }, 5000));
    EXPECT_FALSE(panel->hasKeyboardFocus(true));
    EXPECT_EQ(FileIdentity(alpha).comment, "comment of Alpha");
    EXPECT_EQ(panel->GetCurrentInfo().comment, "comment of Alpha");
}

} // namespace
