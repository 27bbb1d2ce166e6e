// The text-input popup: set-up of title, glyph and text, the typing limits,
// OK (trimmed) and Return (as typed), a refusing callback, Escape and the
// Cancel callback, editing from the opening on with the offered text selected, and the helper
// finding it.
#include "MessagePopupTestSupport.h"
#include "TextBoxTestSupport.h"

#include "dialogs/PopupsHelper.h"
#include "dialogs/TextInputPopup.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::PopupsHelper;
using Ondrel::JuceOndrelLib::TextInputPopup;

const std::string& kChildren = kTextInputPopupChildren;
const std::string& kPopup = kTextInputPopupXml;

class TextInputPopupTest : public ::testing::Test {
protected:
    TextInputPopupTest()
    {
        if (!mBench.Build(kPopup))
            throw std::runtime_error(mBench.Error());
        mPopup = &mBench.Get<TextInputPopup>("TextInputPopup");
        mBox = mPopup->GetTextBox();
    }
    // Opens the popup set up with a recording OK callback answering `accept`.
    void OpenWith(bool accept, const std::string& text = "abc")
    {
        mPopup->Setup(
            [this, accept](const std::string& entered) {
                mReceived.push_back(entered);
                return accept;
            },
            text, "Save As", "\xee\xa8\x92", 24);
        mPopup->Open();
    }
    void ClickButton(int index)
    {
        mPopup->onSmartComponentClicked(mPopup->GetButtons()[static_cast<std::size_t>(index)].button,
                                        MouseAt(*mPopup));
    }

    TextBoxBench mBench;
    TextInputPopup* mPopup = nullptr;
    TextBox* mBox = nullptr;
    std::vector<std::string> mReceived;
};

TEST_F(TextInputPopupTest, SetupFillsTitleGlyphAndTextAndLimitsTyping)
{
    ASSERT_NE(mBox, nullptr);
    OpenWith(true);
    EXPECT_EQ(mPopup->GetTitleComponent()->GetText(), "Save As");
    EXPECT_EQ(mPopup->GetTitleIconComponent()->GetText(), "\xee\xa8\x92"); // U+EA12
    EXPECT_EQ(mBox->GetText(), "abc");
    EXPECT_TRUE(mPopup->isVisible());
    juce::TextEditor& editor = mBox->GetEditor();
    editor.setText("", false);
    editor.insertTextAtCaret("my/bank:name (v2) & [x]-{y}_z.'q' and more text here");
    EXPECT_EQ(editor.getText(), "mybankname (v2) & [x]-{y");
    EXPECT_EQ(editor.getTotalNumChars(), 24);
}

TEST_F(TextInputPopupTest, OkTrimsReturnDoesNot)
{
    OpenWith(true, " a b ");
    ClickButton(0);
    EXPECT_EQ(mReceived, (std::vector<std::string>{"a b"}));
    EXPECT_FALSE(mPopup->isVisible());

    OpenWith(true, " a b ");
    mPopup->onSmartComponentReturnKey(mBox);
    EXPECT_EQ(mReceived, (std::vector<std::string>{"a b", " a b "}));
    EXPECT_FALSE(mPopup->isVisible());
    // Return reported by another component is not the text box's.
    OpenWith(true);
    mPopup->onSmartComponentReturnKey(mPopup);
    EXPECT_TRUE(mPopup->isVisible());
}

TEST_F(TextInputPopupTest, RefusingCallbackKeepsThePopupOpen)
{
    OpenWith(false, "taken");
    ClickButton(0);
    EXPECT_TRUE(mPopup->isVisible());
    mPopup->onSmartComponentReturnKey(mBox);
    EXPECT_TRUE(mPopup->isVisible());
    EXPECT_EQ(mBox->GetText(), "taken");
    EXPECT_EQ(mReceived.size(), 2u);
}

TEST_F(TextInputPopupTest, EscapeCancelAndTheCancelCallback)
{
    int cancelled = 0;
    OpenWith(true);
    mPopup->SetCancelCallback([&cancelled] { ++cancelled; });
    EXPECT_TRUE(mPopup->onSmartComponentEscapeKey(mBox));
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_EQ(cancelled, 0) << "Escape does not call the cancel callback";

    mPopup->Open();
    ClickButton(1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(mPopup->isVisible());

    // Setup drops the cancel callback: Cancel only closes.
    OpenWith(true);
    ClickButton(1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_TRUE(mReceived.empty());
}

TEST_F(TextInputPopupTest, ClosingEndsEditingAndTheWatchOfTheKeys)
{
    OpenWith(true);
    EXPECT_TRUE(mPopup->IsFollowingKeys());
    mPopup->Close();
    EXPECT_FALSE(mPopup->IsFollowingKeys());
    EXPECT_FALSE(mBox->IsEditing());
}

// Editing starts as the popup opens, with the offered text selected whole: what is typed replaces it.
TEST_F(TextInputPopupTest, TypingReplacesTheOfferedText)
{
    OpenWith(true, "Playlist 1");
    ASSERT_TRUE(mBox->IsEditing());
    juce::TextEditor& editor = mBox->GetEditor();
    EXPECT_EQ(editor.getHighlightedRegion(), juce::Range<int>(0, 10));
    editor.insertTextAtCaret("Live");
    EXPECT_EQ(editor.getText(), "Live");
}

TEST(TextInputPopup, MissingTextBoxAndTheHelper)
{
    TextBoxBench missing;
    EXPECT_FALSE(missing.Build("<text-input-popup title='TextInputPopup' x='0' y='0' w='300' h='150' hide='1'>" +
                               kChildren + "<label title='TextInputPopup Text Entry' x='0' y='60' w='10' h='10'/>"
                               "</text-input-popup>"));
    EXPECT_EQ(missing.Error(), "Missing mandatory TextBox in TextInputPopup");

    TextBoxBench bench;
    ASSERT_TRUE(bench.Build(kPopup)) << bench.Error();
    PopupsHelper helper;
    helper.InitPopups(bench.Shared());
    EXPECT_EQ(helper.mTextInputPopup, &bench.Get<TextInputPopup>("TextInputPopup"));
    EXPECT_EQ(helper.mTextInputPopup->GetOptions(), TextInputPopup::kDarkeningParent);
}

} // namespace
