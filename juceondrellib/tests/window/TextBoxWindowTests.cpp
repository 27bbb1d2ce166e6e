// Text boxes in a real window on a virtual display: keyboard focus, the keys
// and the focus loss as the editor delivers them (asynchronously), a click
// outside with the real pointer, and the code box's silent fill.
#include "TextBoxTestSupport.h"
#include "opengl/XPointer.h"
#include "opengl/XvfbSupport.h"
#include "window/XKeyboard.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Strings = std::vector<std::string>;

// The bench's root on the desktop, with a second focusable component beside the boxes.
class BoxWindow {
public:
    explicit BoxWindow(TextBoxBench& bench)
    {
        mWindow.setSize(400, 300);
        mWindow.addAndMakeVisible(bench.Root());
        mOther.setBounds(10, 200, 100, 40);
        mOther.setWantsKeyboardFocus(true);
        mWindow.addAndMakeVisible(mOther);
        mWindow.addToDesktop(0);
        mWindow.setVisible(true);
        PumpMessagesUntil([this] { return mWindow.isShowing(); }, 5000);
    }
    ~BoxWindow() { mWindow.removeFromDesktop(); }
    juce::Component& Other() { return mOther; }
    juce::ComponentPeer* Peer() const { return mWindow.getPeer(); }

private:
    juce::Component mWindow;
    juce::Component mOther;
};

// Runs the message loop for a while (notices the editor posted arrive).
void Settle(int ms = 80)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(ms);
    PumpMessagesUntil([end] { return juce::Time::getMillisecondCounter() > end; }, ms + 1000);
}

class TextBoxWindow : public ::testing::Test {
protected:
    TextBox& Build(const std::string& attributes, const std::string& tag = "textbox")
    {
        TextBox& box = mBench.BuildBox("editable='true' " + attributes, tag);
        mShown = std::make_unique<BoxWindow>(mBench);
        mJournal = std::make_unique<TextBoxJournal>(box);
        mJournal->WatchInt("CurrentlyEditing");
        mJournal->WatchText("TextValidatedSuccessfully");
        mJournal->WatchVoid("TextEditorFocusLost");
        return box;
    }
    static bool Focus(TextBox& box)
    {
        box.SetEditing(true);
        return PumpMessagesUntil([&box] { return box.GetEditor().hasKeyboardFocus(true); }, 5000);
    }
    // Types into the focused editor through the X server until the editor holds the text.
    bool Type(TextBox& box, const std::string& text)
    {
        return mKeys.IsOpen() && mKeys.Type(text, [&box, &text] { return box.GetEditor().getText().contains(text); });
    }

    XKeyboard mKeys;
    TextBoxBench mBench;
    std::unique_ptr<BoxWindow> mShown;
    std::unique_ptr<TextBoxJournal> mJournal;
};

TEST_F(TextBoxWindow, FocusedEditorKeepsWhatWasTyped)
{
    TextBox& box = Build("data-type='dec'");
    ASSERT_TRUE(Focus(box));
    ASSERT_TRUE(Type(box, "007")) << "the editor holds " << box.GetEditor().getText();
    ASSERT_TRUE(PumpMessagesUntil([&box] { return box.GetText() == "7"; }, 5000)) << box.GetText();
    EXPECT_EQ(box.GetEditor().getText(), "007");
    // Once the focus is gone the editor shows the canonical text.
    mShown->Other().grabKeyboardFocus();
    ASSERT_TRUE(PumpMessagesUntil([&box] { return box.GetEditor().getText() == "7"; }, 5000));
    EXPECT_FALSE(box.IsEditing());
}

TEST_F(TextBoxWindow, ReturnAndEscapeKeys)
{
    TextBox& box = Build("immediate-text-update='false'");
    box.SetText("before");
    ASSERT_TRUE(Focus(box));
    ASSERT_TRUE(Type(box, "typed")) << "the editor holds " << box.GetEditor().getText();
    mJournal->Take();
    ASSERT_TRUE(mKeys.Press("Escape", [&box] { return !box.IsEditing(); })) << "Escape ended no edit";
    EXPECT_EQ(box.GetEditor().getText(), "before");
    EXPECT_EQ(box.GetText(), "before");
    Strings calls = mJournal->Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "editFinished(0)"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "TextValidatedSuccessfully(before)"), calls.end());

    ASSERT_TRUE(Focus(box));
    ASSERT_TRUE(Type(box, "after")) << "the editor holds " << box.GetEditor().getText();
    mJournal->Take();
    ASSERT_TRUE(mKeys.Press("Return", [&box] { return box.GetText() == "after"; })) << "Return stored no text";
    calls = mJournal->Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "editFinished(1)"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "TextValidatedSuccessfully(after)"), calls.end());
}

TEST_F(TextBoxWindow, ClickOutsideWithThePointerValidatesAtTheFocusLoss)
{
    TextBox& box = Build("immediate-text-update='false'");
    XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen());
    ASSERT_TRUE(Focus(box));
    ASSERT_TRUE(Type(box, "clicked away")) << "the editor holds " << box.GetEditor().getText();
    mJournal->Take();
    // A click on a component that takes no focus: the editor keeps it until later.
    mShown->Other().setWantsKeyboardFocus(false);
    ASSERT_TRUE(pointer.MoveTo(mShown->Other(), {20, 20}));
    ASSERT_TRUE(pointer.Button(true));
    ASSERT_TRUE(pointer.Button(false));
    EXPECT_FALSE(box.IsEditing());
    EXPECT_TRUE(box.GetEditor().hasKeyboardFocus(true));
    // The focused editor still needs the desktop's releases; once the focus goes, it does not.
    EXPECT_TRUE(box.IsListeningGlobally());
    mShown->Other().setWantsKeyboardFocus(true);
    mShown->Other().grabKeyboardFocus();
    ASSERT_TRUE(PumpMessagesUntil([&box] { return box.GetText() == "clicked away"; }, 5000));
    EXPECT_FALSE(box.IsListeningGlobally());
    Settle();
    EXPECT_FALSE(box.IsEditing());
    const Strings calls = mJournal->Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "editFinished(1)"), calls.end()) << ::testing::PrintToString(calls);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "TextValidatedSuccessfully(clicked away)"), calls.end());
    EXPECT_EQ(calls.back(), "TextEditorFocusLost()");
}

TEST_F(TextBoxWindow, PointerReleaseOutsideEndsAnEditWithoutFocus)
{
    TextBox& box = Build("");
    XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen());
    // Edit mode without the keyboard focus: the desktop's release alone ends it, and the
    // listener takes itself off the desktop from inside that release.
    box.mFocusEditorWhenEditing = false;
    box.SetEditing(true);
    ASSERT_FALSE(box.GetEditor().hasKeyboardFocus(true));
    ASSERT_TRUE(box.IsListeningGlobally());
    mShown->Other().setWantsKeyboardFocus(false);
    ASSERT_TRUE(pointer.MoveTo(mShown->Other(), {20, 20}));
    ASSERT_TRUE(pointer.Button(true));
    ASSERT_TRUE(pointer.Button(false));
    EXPECT_FALSE(box.IsEditing());
    EXPECT_FALSE(box.IsListeningGlobally());
    // A second click finds no listener left and changes nothing.
    mJournal->Take();
    ASSERT_TRUE(pointer.Button(true));
    ASSERT_TRUE(pointer.Button(false));
    EXPECT_TRUE(mJournal->Take().empty());
}

TEST_F(TextBoxWindow, ClickOnAnEllipsizedBoxShowsTheFullText)
{
    TextBox& box = Build("text-ellipsize='true'");
    const std::string longText = "a rather long text that cannot fit in two hundred pixels at all";
    box.SetText(longText);
    ASSERT_TRUE(box.IsEllipsized());
    XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen());
    ASSERT_TRUE(pointer.MoveTo(box, {20, 10}) && pointer.Button(true)) << "the press on the box was not seen";
    EXPECT_TRUE(PumpMessagesUntil([&box] { return box.GetEditor().hasKeyboardFocus(true); }, 5000))
        << "the press gave the editor no keys";
    EXPECT_EQ(box.GetEditor().getText().toStdString(), longText);
    EXPECT_TRUE(box.IsEditing());
    ASSERT_TRUE(pointer.Button(false));
}

TEST_F(TextBoxWindow, BoxGainingFocusStartsEditing)
{
    TextBox& box = Build("");
    mJournal->Take();
    box.setWantsKeyboardFocus(true);
    box.grabKeyboardFocus();
    ASSERT_TRUE(PumpMessagesUntil([&box] { return box.GetEditor().hasKeyboardFocus(true); }, 5000));
    const Strings calls = mJournal->Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "focusGained"), 2) << ::testing::PrintToString(calls);
}

TEST_F(TextBoxWindow, CodeBoxFillPostsNoChangeNotice)
{
    auto& box = dynamic_cast<CodeBox&>(Build("multiline='true'", "codebox"));
    Settle();
    mJournal->Take();
    box.SetHighlightedText("<a b=\"c\"/>");
    Settle();
    EXPECT_TRUE(mJournal->Take().empty());
    EXPECT_EQ(box.GetEditor().getText(), "<a b=\"c\"/>");
}

// How the plug-in gives a box the keys: a popup starting the edit, a click on the box, Tab moving onto it.
struct KeysGiving {
    const char* name;
    std::function<bool(TextBox&)> give;
};
void PrintTo(const KeysGiving& giving, std::ostream* out) { *out << giving.name; }

class TextBoxLateWindowFocus : public TextBoxWindow, public ::testing::WithParamInterface<KeysGiving> {};

// A menu's window takes the window's focus from another component; the box then takes the keys; the
// window system's focus event for the window is read only after that (late on a busy machine) and JUCE
// hands the keys back to what held them as the window lost them. The box keeps them: typed keys reach it.
TEST_P(TextBoxLateWindowFocus, TheBoxKeepsTheKeysItTookBeforeTheWindowsFocusEvent)
{
    TextBox& box = Build("immediate-text-update='false'");
    juce::Component& other = mShown->Other();
    other.grabKeyboardFocus();
    ASSERT_TRUE(PumpMessagesUntil([&other] { return other.hasKeyboardFocus(false); }, 5000)) << "the other takes no keys";
    juce::ComponentPeer* peer = mShown->Peer();
    ASSERT_NE(peer, nullptr);
    peer->handleFocusLoss();
    ASSERT_FALSE(other.hasKeyboardFocus(false));
    ASSERT_TRUE(GetParam().give(box)) << "the box never took the keys";
    ASSERT_TRUE(box.GetEditor().hasKeyboardFocus(true));
    const bool editing = box.IsEditing();
    peer->handleFocusGain();
    EXPECT_TRUE(box.GetEditor().hasKeyboardFocus(true)) << "the late focus event moved the keys";
    EXPECT_FALSE(other.hasKeyboardFocus(false));
    EXPECT_EQ(box.IsEditing(), editing);
    box.GetEditor().selectAll();
    EXPECT_TRUE(mKeys.IsOpen() && mKeys.Type("ok", [&box] { return box.GetEditor().getText() == "ok"; }))
        << "the typed keys did not reach the box: it holds " << box.GetEditor().getText();
    // A request of the other's own still takes the keys from the box.
    other.grabKeyboardFocus();
    EXPECT_TRUE(other.hasKeyboardFocus(false));
    EXPECT_FALSE(box.GetEditor().hasKeyboardFocus(true));
}

INSTANTIATE_TEST_SUITE_P(
    Givings, TextBoxLateWindowFocus,
    ::testing::Values(KeysGiving{"StartOfEdit",
                                 [](TextBox& box) {
                                     box.SetEditing(true);
                                     return box.GetEditor().hasKeyboardFocus(true);
                                 }},
                      KeysGiving{"Click",
                                 [](TextBox& box) {
                                     XPointer pointer;
                                     return pointer.IsOpen() && pointer.Click(box, {20, 10}) && box.GetEditor().hasKeyboardFocus(true);
                                 }},
                      KeysGiving{"TabOnto",
                                 [](TextBox& box) {
                                     // The Tab handler asks the box it chose for the keys.
                                     box.setWantsKeyboardFocus(true);
                                     box.grabKeyboardFocus();
                                     return box.GetEditor().hasKeyboardFocus(true);
                                 }}),
    [](const ::testing::TestParamInfo<KeysGiving>& info) { return std::string(info.param.name); });

} // namespace
