// Edit mode of the text box without a window: Return, Escape, the click
// outside through the global mouse listener, clicks on enabled and disabled
// boxes, and the look (editor visibility, borders, caret, placeholder, indents).
#include "TextBoxTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Strings = std::vector<std::string>;

// A mouse release somewhere else on the desktop (dragged: the end of a drag that began in the box).
juce::MouseEvent ReleaseElsewhere(juce::Component& elsewhere, bool dragged)
{
    const juce::Time now = juce::Time::getCurrentTime();
    // The last argument is what tells the listener whether the mouse was dragged since it was
    // pressed. The press and release positions are the same for both kinds of release, so they do
    // not tell them apart.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f},
                            juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &elsewhere,
                            &elsewhere, now, {1.0f, 1.0f}, now, 1, dragged);
}

// Builds an editable box and journals what it reports. Entries such as "ReturnKeyPressed()" are
// the signals watched by name in Build; "textChanged", "focusGained", "editFinished" and
// "returnKey" are not watched there and appear without being asked for, so expected lists must
// include them.
class TextBoxEdit : public ::testing::Test {
protected:
    TextBox& Build(const std::string& attributes)
    {
        TextBox& box = mBench.BuildBox("editable='true' " + attributes);
        // Made after the box, so what the build itself sends is not recorded.
        mJournal = std::make_unique<TextBoxJournal>(box);
        for (const char* signal : {"ReturnKeyPressed", "EscapeKeyPressed", "TextEditorFocusLost"})
            mJournal->WatchVoid(signal);
        mJournal->WatchInt("CurrentlyEditing");
        mJournal->WatchText("TextValidatedSuccessfully");
        return box;
    }
    // The user's typing, as the editor holds it before any commit.
    static void Type(TextBox& box, const std::string& text) { box.GetEditor().setText(text, false); }

    // Must stay above the journal: members are destroyed in reverse order, so the journal goes
    // before the bench that built its box.
    TextBoxBench mBench;
    std::unique_ptr<TextBoxJournal> mJournal;
};

TEST_F(TextBoxEdit, ReturnCommitsAndValidates)
{
    TextBox& box = Build("");
    box.SetText("old");
    box.SetEditing(true);
    // Drops the entries of the setup, so the list below is that of Return alone.
    mJournal->Take();
    Type(box, "new");
    box.textEditorReturnKeyPressed(box.GetEditor());
    EXPECT_EQ(box.GetText(), "new");
    EXPECT_FALSE(box.IsEditing());
    // The order is part of the check: the text is committed before edit mode ends, so whoever
    // reacts to CurrentlyEditing(0) already reads "new". The 1 in editFinished goes with the
    // validation that follows it.
    EXPECT_EQ(mJournal->Take(), (Strings{"textChanged", "CurrentlyEditing(0)", "ReturnKeyPressed()", "editFinished(1)",
                                         "TextValidatedSuccessfully(new)", "returnKey"}));
}

TEST_F(TextBoxEdit, EscapePutsTheDisplayedTextBack)
{
    // With immediate updates on, "typed" could reach the displayed text before Escape. Switching
    // them off leaves the old text there to be restored.
    TextBox& box = Build("immediate-text-update='false'");
    box.SetText("kept");
    box.SetEditing(true);
    mJournal->Take();
    Type(box, "typed");
    box.textEditorEscapeKeyPressed(box.GetEditor());
    EXPECT_EQ(box.GetEditor().getText(), "kept");
    EXPECT_EQ(box.GetText(), "kept");
    EXPECT_FALSE(box.IsEditing());
    // textChanged is reported even though the text ends as it began. editFinished(0) marks the
    // edit as not accepted, and no TextValidatedSuccessfully follows.
    EXPECT_EQ(mJournal->Take(), (Strings{"textChanged", "CurrentlyEditing(0)", "EscapeKeyPressed()", "editFinished(0)"}));
}

TEST_F(TextBoxEdit, ReturnStartingANewLineDoesNotEndTheEdit)
{
    TextBox& box = Build("multiline='true' return-starts-new-line='true'");
    box.SetEditing(true);
    mJournal->Take();
    Type(box, "line one");
    box.textEditorReturnKeyPressed(box.GetEditor());
    EXPECT_TRUE(box.IsEditing());
    // The typed line exists only in the editor. Since Return did not end the edit, nothing has
    // been committed and the text of the box is still empty.
    EXPECT_EQ(box.GetText(), "");
    EXPECT_TRUE(mJournal->Take().empty());
    // The same attribute without "multiline" is ignored: Return ends the edit.
    TextBoxBench bench;
    // A second bench, so the box and journal of the fixture are left as they are.
    TextBox& single = bench.BuildBox("editable='true' return-starts-new-line='true'");
    EXPECT_FALSE(single.GetEditor().getReturnKeyStartsNewLine());
    single.SetEditing(true);
    single.textEditorReturnKeyPressed(single.GetEditor());
    EXPECT_FALSE(single.IsEditing());
}

TEST_F(TextBoxEdit, EverySetEditingEmitsCurrentlyEditing)
{
    TextBox& box = Build("");
    box.SetEditing(false);
    box.SetEditing(false);
    box.SetEditing(true);
    box.SetEditing(true);
    // Repeated calls are not filtered out: each call sends its signal, even when the state stays
    // the same. Only the calls with true also report focusGained, ahead of the signal.
    EXPECT_EQ(mJournal->Take(), (Strings{"CurrentlyEditing(0)", "CurrentlyEditing(0)", "focusGained",
                                         "CurrentlyEditing(1)", "focusGained", "CurrentlyEditing(1)"}));
}

// A click outside is handled in two steps. The release ends edit mode and leaves a flag; the focus
// loss that follows commits the text and, because of the flag, validates it.
TEST_F(TextBoxEdit, ClickOutsideEndsTheEditAndTheNextFocusLossValidates)
{
    TextBox& box = Build("immediate-text-update='false'");
    juce::Component elsewhere;
    box.SetEditing(true);
    Type(box, "typed");
    mJournal->Take();
    box.GetGlobalMouseListener().mouseUp(ReleaseElsewhere(elsewhere, false));
    EXPECT_FALSE(box.IsEditing());
    // No textChanged yet: the release alone does not commit "typed".
    EXPECT_EQ(mJournal->Take(), (Strings{"CurrentlyEditing(0)"}));
    box.textEditorFocusLost(box.GetEditor());
    EXPECT_EQ(box.GetText(), "typed");
    // Edit mode is already off, but the focus loss switches it off again and so repeats
    // CurrentlyEditing(0). Here that signal comes before textChanged, the reverse of the order on
    // Return.
    EXPECT_EQ(mJournal->Take(), (Strings{"CurrentlyEditing(0)", "textChanged", "editFinished(1)",
                                         "TextValidatedSuccessfully(typed)", "TextEditorFocusLost()"}));
    // The flag is spent: a later focus loss commits without a validation.
    box.textEditorFocusLost(box.GetEditor());
    // The editor's text equals the committed one, so there is no textChanged either.
    EXPECT_EQ(mJournal->Take(), (Strings{"CurrentlyEditing(0)", "TextEditorFocusLost()"}));
}

// The global listener must be on exactly while the box edits. Left on, it would go on receiving
// releases from the whole desktop for a box that has no edit to end.
TEST_F(TextBoxEdit, OnlyAnEditingBoxListensToTheWholeDesktop)
{
    TextBox& box = Build("");
    juce::Component elsewhere;
    EXPECT_FALSE(box.IsListeningGlobally());
    box.SetEditing(true);
    EXPECT_TRUE(box.IsListeningGlobally());
    // A second start must not upset the registration: after one release the listener has to be
    // gone, as checked below.
    box.SetEditing(true);
    EXPECT_TRUE(box.IsListeningGlobally());
    // The release outside ends the edit and the listener leaves from inside its own callback.
    box.GetGlobalMouseListener().mouseUp(ReleaseElsewhere(elsewhere, false));
    EXPECT_FALSE(box.IsEditing());
    EXPECT_FALSE(box.IsListeningGlobally());
    // Every way out of edit mode takes it off again.
    box.SetEditing(true);
    box.textEditorReturnKeyPressed(box.GetEditor());
    EXPECT_FALSE(box.IsListeningGlobally());
    box.SetEditing(true);
    box.textEditorEscapeKeyPressed(box.GetEditor());
    EXPECT_FALSE(box.IsListeningGlobally());
    box.SetEditing(true);
    // Taking away the right to edit during an edit must also take the listener off, although no
    // key or click ended the edit.
    box.SetEditable(false);
    EXPECT_FALSE(box.IsListeningGlobally());
}

// Dragging to select text can end with the button let go outside the box. That release belongs to
// the selection, so it must not count as a click outside.
TEST_F(TextBoxEdit, ReleaseAfterDraggingASelectionOutLeavesEditModeAlone)
{
    TextBox& box = Build("");
    juce::Component elsewhere;
    box.SetText("selected text");
    box.SetEditing(true); // selects the whole text
    // Without a selection the next check would be testing another case, so the test stops here if
    // nothing is selected.
    ASSERT_FALSE(box.GetEditor().getHighlightedRegion().isEmpty());
    box.GetGlobalMouseListener().mouseUp(ReleaseElsewhere(elsewhere, true));
    EXPECT_TRUE(box.IsEditing());
    // Without a selection the same release ends the edit.
    box.GetEditor().setCaretPosition(0);
    // Moving the caret dropped the selection. The event is the same dragged release as before, so
    // the selection alone decides.
    box.GetGlobalMouseListener().mouseUp(ReleaseElsewhere(elsewhere, true));
    EXPECT_FALSE(box.IsEditing());
    // Not editing: a release elsewhere changes nothing.
    mJournal->Take();
    box.GetGlobalMouseListener().mouseUp(ReleaseElsewhere(elsewhere, false));
    EXPECT_TRUE(mJournal->Take().empty());
}

TEST_F(TextBoxEdit, ClicksOnEnabledAndDisabledBoxes)
{
    struct Case {
        std::string attributes;
        bool enabled;
        bool editsOnClick;
    };
    // For a disabled box only react-to-mouse-when-disabled lets a click edit. For an enabled one
    // dont-edit-on-simple-click takes the single click away but leaves the double click.
    for (const Case& c : std::vector<Case>{{"", true, true},
                                           {"dont-edit-on-simple-click='true'", true, false},
                                           {"", false, false},
                                           {"react-to-mouse-when-disabled='true'", false, true}}) {
        TextBoxBench bench;
        TextBox& box = bench.BuildBox("editable='true' " + c.attributes);
        box.setEnabled(c.enabled);
        box.mouseDown(MouseAt(box));
        EXPECT_EQ(box.IsEditing(), c.editsOnClick) << c.attributes << " enabled " << c.enabled;
        // Ends any edit the single click began, so the next check sees the effect of the double
        // click alone.
        box.SetEditing(false);
        box.mouseDoubleClick(MouseAt(box));
        // An enabled box edits on a double click in each case, and a disabled one only if a single
        // click would do. The second case gives true || false = true, the third false || false =
        // false.
        EXPECT_EQ(box.IsEditing(), c.enabled || c.editsOnClick) << c.attributes;
    }
    // A box that is not editable never edits.
    TextBoxBench bench;
    TextBox& fixed = bench.BuildBox("");
    fixed.mouseDown(MouseAt(fixed));
    fixed.mouseDoubleClick(MouseAt(fixed));
    EXPECT_FALSE(fixed.IsEditing());
}

// Gaining the focus starts the edit, which reports focusGained itself, and then the focus event is
// reported too. A listener must therefore expect two calls for one gain.
TEST_F(TextBoxEdit, FocusGainedWithEditOnFocusTellsListenersTwice)
{
    TextBox& box = Build("hide-editor-if-not-focused='true'");
    box.SetText("abc");
    mJournal->Take();
    box.focusGained(juce::Component::focusChangedDirectly);
    EXPECT_EQ(mJournal->Take(), (Strings{"CurrentlyEditing(1)", "focusGained", "focusGained"}));
    EXPECT_TRUE(box.IsEditing());
    EXPECT_TRUE(box.GetEditor().isVisible());
    // With the flag off the focus no longer starts an edit, so only the report of the event itself
    // is left.
    box.mEditOnFocus = false;
    box.focusGained(juce::Component::focusChangedDirectly);
    EXPECT_EQ(mJournal->Take(), (Strings{"focusGained"}));
}

// The text is drawn either by the editor or by the box's own text drawable. After each step
// IsTextShown must be the opposite of the editor's visibility, or the text would appear twice or
// not at all.
TEST(TextBoxLook, HiddenEditorOutsideEditModeUnlessEmpty)
{
    TextBoxBench bench;
    TextBox& box = bench.BuildBox("editable='true' hide-editor-if-not-focused='true' empty-text='hint'");
    // The empty box keeps its editor visible although it is not editing, so that the hint can be
    // seen.
    EXPECT_TRUE(box.GetEditor().isVisible());
    EXPECT_FALSE(box.IsTextShown());
    box.SetText("abc");
    EXPECT_FALSE(box.GetEditor().isVisible());
    EXPECT_TRUE(box.IsTextShown());
    box.SetEditing(true);
    EXPECT_TRUE(box.GetEditor().isVisible());
    EXPECT_FALSE(box.IsTextShown());
    box.SetEditing(false);
    EXPECT_FALSE(box.GetEditor().isVisible());
    // Emptying the text is enough to bring the editor back, without entering edit mode.
    box.SetText("");
    EXPECT_TRUE(box.GetEditor().isVisible());
    // Without the attribute the editor always shows the text.
    TextBoxBench other;
    TextBox& plain = other.BuildBox("editable='true'");
    plain.SetText("abc");
    EXPECT_TRUE(plain.GetEditor().isVisible());
    EXPECT_FALSE(plain.IsTextShown());
}

TEST(TextBoxLook, BorderAndCaretWhileEditing)
{
    TextBoxBench bench;
    TextBox& box = bench.BuildBox("editable='true' border='true' border-color='0xFF00FF00' text-color='0xFF123456'");
    EXPECT_EQ(box.Border().GetColour(), juce::Colour(0xFF00FF00u));
    box.SetEditing(true);
    // No focused-border-color is given, so the normal border gives way to the unset colour during
    // the edit and returns afterwards. The caret then takes the text colour.
    EXPECT_EQ(box.Border().GetColour(), juce::Colour(TextBox::kUnsetColour));
    EXPECT_EQ(box.GetEditor().findColour(juce::CaretComponent::caretColourId), juce::Colour(0xFF123456u));
    box.SetEditing(false);
    EXPECT_EQ(box.Border().GetColour(), juce::Colour(0xFF00FF00u));

    TextBoxBench focused;
    TextBox& red = focused.BuildBox("editable='true' focused-border-color='0xFFFF0000'");
    EXPECT_EQ(red.Border().GetColour(), juce::Colour(TextBox::kUnsetColour)); // no border outside edit mode
    red.SetEditing(true);
    EXPECT_EQ(red.Border().GetColour(), juce::Colour(0xFFFF0000u));
    // When a focused border colour is given, the caret follows it and not the text colour.
    EXPECT_EQ(red.GetEditor().findColour(juce::CaretComponent::caretColourId), juce::Colour(0xFFFF0000u));
}

TEST(TextBoxLook, EditorNameIndentsRoleAndPlaceholderColour)
{
    TextBoxBench bench;
    TextBox& box = bench.BuildBox("editable='true' empty-text='hint hint' text-color='0xFFFF0000'");
    EXPECT_EQ(box.GetEditor().getName(), "t TextEditor");
    EXPECT_EQ(box.GetEditor().getBounds(), juce::Rectangle<int>(0, 0, 200, 24));
    EXPECT_EQ(box.GetEditor().getLeftIndent(), 4);
    // Centres one line of text in the height of 24, with the font height cut to a whole number
    // first. A font 14 high would give (24 - 14) / 2 = 5.
    EXPECT_EQ(box.GetEditor().getTopIndent(),
              (24 - static_cast<int>(box.Text().GetFont().getHeight())) / 2);
    const auto handler = box.createAccessibilityHandler();
    EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::editableText);

    // The placeholder: the text colour at alpha 0xB2 (the strongest glyph pixel).
    const juce::Image image = box.GetEditor().createComponentSnapshot(box.GetEditor().getLocalBounds(), true);
    // Glyph edges are smoothed and have a lower alpha than the colour they are drawn with. Only a
    // fully covered pixel shows the real one, so the highest alpha is looked for.
    int strongest = 0;
    juce::Colour strongestColour;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const juce::Colour c = image.getPixelAt(x, y); c.getAlpha() > strongest) {
                strongest = c.getAlpha();
                strongestColour = c;
            }
    EXPECT_NEAR(strongest, 0xB2, 1);
    // The small margins on the colour channels allow for rounding in half-transparent pixels.
    EXPECT_GE(strongestColour.getRed(), 250);
    EXPECT_LE(strongestColour.getGreen(), 5);
    EXPECT_LE(strongestColour.getBlue(), 5);
}

} // namespace
