// The information panel with keys pressed through the X server into a window on
// a virtual display: Escape in one of its editors hands the focus to the result
// list and saves nothing; a box being typed into keeps its text and keys through
// the panel's refreshes of the same preset.
#include "opengl/XvfbSupport.h"
#include "widgets/presetbrowser/PresetInfoViewerFixture.h"
#include "window/ShownWindow.h"
#include "window/XKeyboard.h"
#include "opengl/XPointer.h"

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

// The panel shows the current preset again whenever the list reselects it (another instance's write
// re-lists it, a row selection changes): a box clicked and typed into keeps what was typed.
TEST_F(PresetInfoWindow, ABoxBeingTypedIntoKeepsItsTextThroughARefreshOfTheSamePreset)
{
    const std::string alpha = Write("Alpha");
    Show();
    MakeCurrent(alpha);
    XPointer pointer;
    XKeyboard keys;
    ASSERT_TRUE(pointer.IsOpen() && keys.IsOpen()) << "no X display";
    struct Box {
        const char* name;
        TextBox* box;
    };
    for (const Box& row : {Box{"bank", pack->GetTextBox()}, Box{"comment", comment}, Box{"name", name}}) {
        SCOPED_TRACE(row.name);
        juce::TextEditor& editor = row.box->GetEditor();
        ASSERT_TRUE(pointer.Click(*row.box));
        ASSERT_TRUE(PumpMessagesUntil([&editor] { return editor.hasKeyboardFocus(false); }, 10000));
        ASSERT_TRUE(keys.Press("End", [] { return true; }));
        const juce::String before = editor.getText();
        ASSERT_TRUE(keys.Type("Jo", [&editor, &before] { return editor.getText() == before + "Jo"; }));
        panel->UpdateInfo();
        EXPECT_EQ(editor.getText(), before + "Jo") << "the refresh put back the stored text";
        EXPECT_TRUE(keys.Type("urney", [&editor, &before] { return editor.getText() == before + "Journey"; }))
            << "the box holds \"" << editor.getText() << "\"";
        ASSERT_TRUE(keys.Press("Escape", [row] { return !row.box->IsEditing(); }));
    }
}

} // namespace
