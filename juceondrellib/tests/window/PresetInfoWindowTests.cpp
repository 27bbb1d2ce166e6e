// The information panel with keys pressed through the X server into a window on
// a virtual display: Escape in one of its editors hands the focus to the result
// list and saves nothing.
#include "opengl/XvfbSupport.h"
#include "widgets/presetbrowser/PresetInfoViewerFixture.h"
#include "window/ShownWindow.h"
#include "window/XKeyboard.h"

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
    XKeyboard keys;
    ASSERT_TRUE(keys.IsOpen()) << "no X display";
    ASSERT_TRUE(keys.Type(" and more", [&editor] { return editor.getText().endsWith(" and more"); }))
        << "the typing did not arrive";

    // The list takes no focus itself: its scrolling view does.
    const juce::Component* view = page->mResultList->GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(keys.Press("Escape", [view] { return view->hasKeyboardFocus(true); })) << "Escape left the focus";
    EXPECT_FALSE(panel->hasKeyboardFocus(true));
    EXPECT_EQ(FileIdentity(alpha).comment, "comment of Alpha");
    EXPECT_EQ(panel->GetCurrentInfo().comment, "comment of Alpha");
}

} // namespace
