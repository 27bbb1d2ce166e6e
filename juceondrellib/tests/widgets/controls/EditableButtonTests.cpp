// The editable button: editing in place and its three endings, the
// shortened label, and the input rules of a button declared in XML.
#include "ButtonTestSupport.h"

#include "widgets/controls/EditableButton.h"
#include "widgets/textboxes/TextBox.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
namespace OJ = Ondrel::JuceOndrelLib;

// Fixture whose tests create buttons from XML through one bench and then drive them by direct
// calls. Build returns a button whose text is "Old", and OpenAndType goes on from there to an open
// editor with new content, so a test only has to end the edit and look at the result.
class EditableButtonTest : public ::testing::Test {
protected:
    OJ::EditableButton& Build(const std::string& attributes, const std::string& name = "eb")
    {
        // The attributes are pasted into the tag as they are, so they must be complete
        // name='value' pairs. An empty string gives a button with only a title and bounds.
        EXPECT_TRUE(mBench.Build("<editablebutton title='" + name + "' x='0' y='0' w='120' h='24' " + attributes +
                                 "/>"))
            << mBench.Error();
        OJ::EditableButton& button = mBench.Get<OJ::EditableButton>(name);
        // "Old" is the stored text that an abandoned edit has to leave in place.
        button.SetText("Old");
        return button;
    }
    // A click that opens the editor, then some typing.
    OJ::TextBox& OpenAndType(OJ::EditableButton& button, const std::string& typed)
    {
        Click(button);
        OJ::TextBox* editor = button.GetEditor();
        EXPECT_NE(editor, nullptr);
        // The text is put in as a whole rather than by key presses, and false keeps the editor
        // from sending a change message for it.
        editor->GetEditor().setText(juce::String::fromUTF8(typed.c_str()), false);
        return *editor;
    }
    ButtonBench mBench;
};

TEST_F(EditableButtonTest, ANonEditableButtonOnlyToggles)
{
    OJ::EditableButton& button = Build("");
    Click(button);
    EXPECT_TRUE(button.GetToggleState());
    EXPECT_EQ(button.GetEditor(), nullptr);
    EXPECT_TRUE(button.IsTextShown());
}

TEST_F(EditableButtonTest, EachEndingOfAnEditStoresOrKeepsTheText)
{
    // One row per edit: which handler ends it, what was typed, and what the button must hold
    // afterwards. Return and focus loss store even an empty text, while escape leaves "Old".
    struct Case {
        const char* ending;
        std::string typed;
        std::string expected;
    };
    const Case cases[] = {
        {"escape", "New", "Old"}, {"return", "New", "New"}, {"return", "", ""},
        {"focus", "Lost", "Lost"}, {"focus", "", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The bench lives through the whole loop and finds a button by its title, so each row
        // needs a name of its own. The editor's name is derived from it: "eb0" gives
        // "eb0_textEditor".
        const std::string name = "eb" + std::to_string(n++);
        OJ::EditableButton& button = Build("editable='1'", name);
        OJ::TextBox& editor = OpenAndType(button, c.typed);
        EXPECT_EQ(editor.getName().toStdString(), name + "_textEditor");
        EXPECT_TRUE(editor.isVisible() && editor.isEnabled());
        EXPECT_FALSE(button.IsTextShown()) << "the label is hidden under the editor";
        EXPECT_TRUE(button.GetToggleState()) << "the opening click toggled it on";
        // The editor starts at the label's x, cut to a whole pixel, and ends at the button's right
        // edge. With a label at x = 4 it would be 116 wide.
        EXPECT_EQ(editor.getBounds(), juce::Rectangle<int>(static_cast<int>(button.GetTextX()), 0, 120, 24)
                                          .withWidth(120 - static_cast<int>(button.GetTextX())));
        // Held as a std::string so that == compares characters and not pointers.
        const std::string ending = c.ending;
        if (ending == "escape")
            button.textEditorEscapeKeyPressed(editor.GetEditor());
        else if (ending == "return")
            button.textEditorReturnKeyPressed(editor.GetEditor());
        else
            button.textEditorFocusLost(editor.GetEditor());
        EXPECT_EQ(button.GetText(), c.expected) << c.ending << " '" << c.typed << "'";
        EXPECT_FALSE(button.GetToggleState()) << c.ending;
        EXPECT_FALSE(editor.isVisible());
        EXPECT_TRUE(button.IsTextShown());
        // A focus loss after the edit ended changes nothing.
        button.textEditorFocusLost(editor.GetEditor());
        // The row that matters most is escape: if the late focus loss still stored the typed text,
        // "Old" would become "New" here.
        EXPECT_EQ(button.GetText(), c.expected);
    }
}

TEST_F(EditableButtonTest, RespectTextDisplayKeepsTheLabelShown)
{
    OJ::EditableButton& button = Build("editable='1' respect-text-display='true'");
    OJ::TextBox& editor = OpenAndType(button, "Typed");
    // The reverse of the default, where opening the editor hides the label.
    EXPECT_TRUE(button.IsTextShown());
    button.textEditorReturnKeyPressed(editor.GetEditor());
    EXPECT_EQ(button.GetText(), "Typed");
}

TEST_F(EditableButtonTest, AnXmlButtonAcceptsThirtyTwoFileNameCharacters)
{
    OJ::EditableButton& button = Build("editable='1'");
    // Nothing is typed: the editor is opened only to reach its filter, and being empty it leaves
    // the full length free.
    OJ::TextBox& editor = OpenAndType(button, "");
    juce::TextEditor& inner = editor.GetEditor();
    auto* filter = inner.getInputFilter();
    ASSERT_NE(filter, nullptr);
    const std::string valid = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
    // The first 33 characters are A to Z and a to g. All are allowed, so only the length limit
    // cuts, dropping the final g.
    EXPECT_EQ(filter->filterNewText(inner, valid.substr(0, 33)).toStdString(), valid.substr(0, 32));
    // Each refused character is offered alone, so an empty result shows that it was removed by
    // itself. The last one is a two-byte UTF-8 letter.
    for (const char* refused : {"/", "*", "?", ":", "|", "\"", "<", "\\", "#", "\xC3\xA9"})
        EXPECT_EQ(filter->filterNewText(inner, refused).toStdString(), "") << refused;
}

TEST(EditableButtonLabel, ALongTextIsShortenedOnlyOnScreen)
{
    ButtonBench bench;
    struct Case {
        int limit;
        std::string text;
        std::string shown;
    };
    // A text longer than the limit keeps its first limit - 4 characters and its last 4, with three
    // dots between. Limit 12 gives 8 + 4, limit 8 gives 4 + 4. A text of exactly the limit stays
    // whole, and 0 means no limit.
    const Case cases[] = {
        {12, "0123456789abcdef", "01234567...cdef"},
        {12, "0123456789ab", "0123456789ab"},
        {12, "short", "short"},
        {0, "0123456789abcdef", "0123456789abcdef"},
        // Limits below 5 leave no head: nothing is shortened.
        {4, "0123456789", "0123456789"},
        {1, "ab", "ab"},
        // Characters, not bytes: "é" is two bytes.
        {8, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9...\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
    };
    for (const Case& c : cases) {
        OJ::EditableButton button("b", false);
        button.mMaxDisplayLength = c.limit;
        button.SetText(c.text);
        EXPECT_EQ(button.GetDisplayedText(), c.shown) << c.limit << " " << c.text;
        EXPECT_EQ(button.GetText(), c.text);
    }
    OJ::EditableButton button("b", false);
    button.mMaxDisplayLength = 12;
    button.SetText("0123456789abcdef");
    // 8 + 3 + 4 = 15: the limit counts the characters kept, so the dots come on top of it.
    EXPECT_EQ(juce::String::fromUTF8(button.GetDisplayedText().c_str()).length(), 15);
}

} // namespace
