// The text box's inner editor is made on first need: what makes it and what
// does not, and that the box's own painting of the text matches the editor's
// pixels once it is made.
#include "TextBoxTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using namespace OrvexTest;

juce::Image Snapshot(TextBox& box)
{
    // The picture includes the child components, so it shows the editor's drawing once there is an
    // editor and the box's own before that.
    return box.createComponentSnapshot(box.getLocalBounds(), true);
}

// Pixels whose channels differ by more than a rounding step.
int DifferingPixels(const juce::Image& a, const juce::Image& b)
{
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x) {
            const juce::Colour p = a.getPixelAt(x, y);
            const juce::Colour q = b.getPixelAt(x, y);
            // The largest of the four channel differences decides, so a pixel counts once at most:
            // a difference of 2 passes, 3 counts. The loops run over the size of the first image,
            // so both must be equally large.
            const int delta = std::max({std::abs(p.getRed() - q.getRed()), std::abs(p.getGreen() - q.getGreen()),
                                        std::abs(p.getBlue() - q.getBlue()), std::abs(p.getAlpha() - q.getAlpha())});
            differing += delta > 2 ? 1 : 0;
        }
    return differing;
}

// Pixels brighter than half (text over the default black background).
int BrightPixels(const juce::Image& image)
{
    // Used to prove that something was drawn, since two blank pictures would also match.
    int bright = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            bright += image.getPixelAt(x, y).getBrightness() > 0.5f ? 1 : 0;
    return bright;
}

// Applies every kind of setting to a box without an editor, checks that none made one, then
// performs one action that must. The new editor has to start with all the settings the box kept,
// as if it had been there from the beginning.
TEST(TextBoxLazyEditor, ShowingSettingAndStylingMakeNoEditorEditingDoes)
{
    // Each action runs on a fresh box, because an editor stays once it is made and would hide
    // whether the next action makes one.
    const std::vector<std::pair<const char*, std::function<void(TextBox&)>>> making = {
        {"SetEditing", [](TextBox& box) { box.SetEditing(true); }},
        {"StartEditing", [](TextBox& box) { box.StartEditing(); }},
        {"SelectAllText", [](TextBox& box) { box.SelectAllText(); }},
        {"double click", [](TextBox& box) { box.mouseDoubleClick(juce::MouseEvent(
                                                 juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f},
                                                 juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f,
                                                 0.0f, &box, &box, juce::Time::getCurrentTime(), {5.0f, 5.0f},
                                                 juce::Time::getCurrentTime(), 2, false)); }},
        {"GetEditor", [](TextBox& box) { box.GetEditor(); }},
    };
    for (const auto& [what, act] : making) {
        TextBoxBench bench;
        TextBox& box = bench.BuildBox("editable='true' text='start' empty-text='hint'");
        box.SetText("shown");
        box.SetTextColour(juce::Colours::red);
        box.SetFont(juce::Font(18.0f), true);
        box.SetEditorJustification(juce::Justification::centred);
        box.SetEditorColour(juce::TextEditor::backgroundColourId, juce::Colours::blue);
        // Switched off and on again: the box has to remember the last state, and the editor made
        // later must be enabled.
        box.SetEditorEnabled(false);
        box.SetEditorEnabled(true);
        box.SetInputRestriction(3, "0123456789");
        box.SetAccessibilityInfo("title", "description", "help", true);
        box.setBounds(20, 20, 150, 30);
        box.CommitText();
        EXPECT_FALSE(box.HasEditor()) << what;
        // Text and colours can be asked for without an editor. GetEditor cannot be used for this,
        // as it makes one.
        EXPECT_EQ(box.GetEditorText(), "shown") << what;
        EXPECT_EQ(box.FindEditorColour(juce::TextEditor::backgroundColourId), juce::Colours::blue) << what;

        act(box);
        // Has to be asked before GetEditor is called below, which would make the editor and let
        // this check pass for any action.
        ASSERT_TRUE(box.HasEditor()) << what;
        // The editor starts from every setting the box kept.
        juce::TextEditor& editor = box.GetEditor();
        EXPECT_EQ(editor.getName(), "t TextEditor") << what;
        EXPECT_EQ(editor.getParentComponent(), &box) << what;
        // Index 0 is the back of the child order, so the late editor must go behind the other
        // children and not on top of them.
        EXPECT_EQ(box.getIndexOfChildComponent(&editor), 0) << what;
        EXPECT_EQ(editor.getJustificationType(), juce::Justification(juce::Justification::centred)) << what;
        EXPECT_EQ(editor.findColour(juce::TextEditor::backgroundColourId), juce::Colours::blue) << what;
        EXPECT_EQ(editor.findColour(juce::TextEditor::textColourId), juce::Colours::red) << what;
        EXPECT_EQ(editor.getFont().getHeight(), box.Text().GetFont().getHeight()) << what;
        EXPECT_TRUE(editor.isEnabled()) << what;
        EXPECT_EQ(editor.getDescription(), "description") << what;
        EXPECT_EQ(editor.getHelpText(), "help") << what;
        EXPECT_EQ(editor.getTextToShowWhenEmpty(), "hint") << what;
        // The position is relative to the box, so the offset of 20, 20 does not appear here.
        EXPECT_EQ(editor.getBounds(), juce::Rectangle<int>(0, 0, 150, 30)) << what;
        // The editor may want the keyboard focus only while the box edits. Actions that make an
        // editor without starting an edit must leave it unwilling.
        EXPECT_FALSE(editor.getWantsKeyboardFocus() && !box.IsEditing()) << what;
        // The restriction reaches the made editor: letters are refused.
        editor.setText({}, false);
        // At most three characters, digits only: "a" is dropped, "123" fills the limit and "45" no
        // longer fits.
        editor.insertTextAtCaret("a12345");
        EXPECT_EQ(editor.getText(), "123") << what;
    }
}

TEST(TextBoxLazyEditor, ClicksOnABoxThatCannotBeEditedMakeNoEditor)
{
    TextBoxBench bench;
    TextBox& box = bench.BuildBox("editable='false' text='fixed'");
    const juce::Time now = juce::Time::getCurrentTime();
    const juce::MouseEvent click(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f},
                                 juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &box, &box, now,
                                 {5.0f, 5.0f}, now, 1, false);
    // The handlers are called one after another on the same box, so a single check afterwards
    // covers press, drag and double click.
    box.mouseDown(click);
    box.mouseDrag(click);
    box.mouseDoubleClick(click);
    EXPECT_FALSE(box.HasEditor());
    EXPECT_EQ(box.GetText(), "fixed");
}

// Some boxes cannot wait for the first edit, because they need the editor to show their content.
// They must have one as soon as they are built.
TEST(TextBoxLazyEditor, MultiLinePasswordAndScrollingBoxesMakeTheirsAtOnce)
{
    for (const char* attributes : {"multiline='true'", "password-char='*'", "show-scrollbar='true'"}) {
        TextBoxBench bench;
        EXPECT_TRUE(bench.BuildBox(attributes).HasEditor()) << attributes;
    }
    TextBoxBench bench;
    EXPECT_TRUE(bench.BuildBox<CodeBox>("", "codebox").HasEditor());
    // A second line in a one-line box: only the editor lays it out.
    TextBoxBench other;
    TextBox& box = other.BuildBox("editable='true'");
    box.SetText("one");
    EXPECT_FALSE(box.HasEditor());
    // The line break makes the difference: the box paints a single line itself, but a second line
    // makes it create the editor, which receives the whole text.
    box.SetText("one\ntwo");
    ASSERT_TRUE(box.HasEditor());
    EXPECT_EQ(box.GetEditor().getText(), "one\ntwo");
}

// The box paints what the editor would: the same pixels before and after the editor is made.
TEST(TextBoxLazyEditor, OwnPaintingMatchesTheEditorsPixels)
{
    // Covers justification, leading and double blanks, a text cut at the edge, the hint, and boxes
    // whose editor is hidden outside edit mode. A change to how the box paints its text has to
    // keep all of them equal to the editor.
    const char* const cases[] = {
        "text='Level 12 dB'",
        "text='Level 12 dB' justify-text-editor='true' text-justify='c'",
        "text='Level 12 dB' justify-text-editor='true' text-justify='r'",
        "text='Level 12 dB' justify-text-editor='true' text-justify='lt'",
        "text='Level 12 dB' justify-text-editor='true' text-justify='rb'",
        "text='  two  blanks  '",
        "text='a text far too long to fit the box of two hundred pixels, cut at the right'",
        "text='' empty-text='type a name'",
        "text='' empty-text='centred hint' justify-text-editor='true' text-justify='c'",
        "text='' hide-editor-if-not-focused='true' empty-text='hidden until empty'",
        "text='shown by the drawable' hide-editor-if-not-focused='true'",
    };
    for (const char* attributes : cases) {
        TextBoxBench bench;
        TextBox& box = bench.BuildBox(std::string("editable='true' text-color='0xFFFF0000' ") + attributes);
        // The first picture is only the box's own painting if no editor exists yet; otherwise the
        // editor would be compared with itself.
        ASSERT_FALSE(box.HasEditor()) << attributes;
        const juce::Image ownPainting = Snapshot(box);
        // Called only to make the editor; edit mode is not entered, so no caret or selection
        // disturbs the comparison.
        box.GetEditor();
        const juce::Image editorPainting = Snapshot(box);
        EXPECT_GT(BrightPixels(editorPainting), 20) << attributes; // something was drawn at all
        EXPECT_LE(DifferingPixels(ownPainting, editorPainting), 0) << attributes;
    }
}

TEST(TextBoxLazyEditor, CellBackgroundShowsWhereTheEditorWouldFillIt)
{
    TextBoxBench bench;
    TextBox& box = bench.BuildBox("editable='true' text=''");
    // With the box's own background transparent, the colour found below can only come from the
    // editor background the box has kept.
    box.SetBackgroundColour(juce::Colours::transparentBlack);
    box.SetEditorColour(juce::TextEditor::backgroundColourId, juce::Colour(0xFF336699u));
    const juce::Image ownPainting = Snapshot(box);
    // The middle of the 200 by 24 box. The text is empty, so no glyph can cover this pixel.
    EXPECT_EQ(ownPainting.getPixelAt(100, 12), juce::Colour(0xFF336699u));
    box.GetEditor();
    EXPECT_LE(DifferingPixels(ownPainting, Snapshot(box)), 0);
}

} // namespace
