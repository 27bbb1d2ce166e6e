// The form dialogs without a window: the fixed buttons and their layout,
// field and description placement, name validation on "Ok", the stored
// values, and the XML creators with their errors.
#include "ButtonTestSupport.h"
#include "LogLines.h"

#include "dialogs/OkCancelDialog.h"
#include "dialogs/OndrelDialog.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::OkCancelDialog;
using Ondrel::JuceOndrelLib::OndrelDialog;
using Rect = juce::Rectangle<int>;

// Fills the callback slots of buttons whose outcome a test does not look at.
const auto kAccept = [](OndrelDialog*) { return true; };

// An "Ok" callback that counts its calls.
struct OkCounter {
    // The returned lambda captures this, so the counter has to outlive the dialog holding the
    // callback. The tests declare the counter before the dialog, which destroys the dialog first.
    OndrelDialog::ButtonCallback Callback()
    {
        return [this](OndrelDialog*) {
            ++calls;
            return true;
        };
    }
    int calls = 0;
};

TEST(OkCancelDialog, FixedButtonsAndTheirTexts)
{
    struct Case {
        bool dontShow;
        std::string ok, cancel, dontShowText;
        std::vector<std::string> texts;
    };
    // Empty text arguments select the built-in captions, as the first case shows, while the second
    // replaces all three. The expected texts follow the button indexes: 0 is the don't-show
    // button, 1 is Cancel and 2 is Ok.
    for (const Case& c : std::vector<Case>{
             {false, "", "", "", {"Don't show this again", "Cancel", "Ok"}},
             {true, "Save", "Back", "Never", {"Never", "Back", "Save"}},
         }) {
        OkCancelDialog dialog("d", "", kAccept, c.ok, c.cancel, c.dontShow, kAccept, c.dontShowText);
        // A hidden don't-show button still counts, so indexes 1 and 2 mean the same with and
        // without it. The assertion ends the test early because the loop below indexes three
        // buttons.
        ASSERT_EQ(dialog.GetButtonCount(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(dialog.GetButton(i)->getButtonText().toStdString(), c.texts[i]);
        EXPECT_EQ(dialog.GetButton(0)->isVisible(), c.dontShow) << "\"Don't show this again\" only when asked for";
        EXPECT_TRUE(dialog.CancelButton().isVisible());
        EXPECT_TRUE(dialog.OkButton().isVisible());
        EXPECT_EQ(dialog.getBounds().getWidth(), 600);
        EXPECT_EQ(dialog.getBounds().getHeight(), 130);
        EXPECT_EQ(dialog.GetWindowTitle(), "d") << "the title defaults to the name";
    }
}

TEST(OkCancelDialog, DescriptionFieldAndButtonPlaces)
{
    OkCancelDialog dialog("d", "Name the curve", kAccept);
    dialog.AddField("curve", "Name", "my curve");
    // Ten pixels stay free on either side of the description: 600 - 2 x 10 = 580. The field starts
    // 5 pixels below it, at 5 + 50 + 5 = 60, and its inset of 20 leaves 600 - 2 x 20 = 560.
    EXPECT_EQ(dialog.GetDescription().getBounds(), Rect(10, 5, 580, 50));
    juce::TextEditor& field = *dialog.GetTextField(0);
    EXPECT_EQ(field.getBounds(), Rect(20, 60, 560, 25));
    EXPECT_EQ(field.getName(), "curve");
    EXPECT_EQ(field.getText(), "my curve");
    juce::Label& label = *dialog.GetFieldLabel(0);
    EXPECT_EQ(label.getText(), "Name");
    EXPECT_EQ(label.getRight(), field.getX()) << "the label sits on the field's left";
    EXPECT_EQ(label.getY(), field.getY());
    // Each button takes a slot of 80 + 20 pixels, so three slots start at 600 - 300 = 300. The
    // first place belongs to the hidden don't-show button: hiding it does not move the other two.
    const std::vector<Rect> buttons{{300, 103, 80, 22}, {400, 103, 80, 22}, {500, 103, 80, 22}};
    for (std::size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(dialog.GetButton(i)->getBounds(), buttons[i]) << "button " << i;

    // With no description text the label has no height, so the first field moves up to 5 + 0 + 5 =
    // 10 and the second lands at 40.
    OkCancelDialog bare("e", "", kAccept);
    bare.AddField("f", "Name", "");
    EXPECT_EQ(bare.GetDescription().getBounds(), Rect(10, 5, 0, 0)) << "an empty description collapses";
    EXPECT_EQ(bare.GetTextField(0)->getY(), 10);
    bare.AddField("g", "Other", "");
    EXPECT_EQ(bare.GetTextField(1)->getY(), 10 + 25 + 5) << "fields stack 5 pixels apart";
}

TEST(OndrelDialog, ButtonWidthShrinksToFitTheRow)
{
    struct Case {
        int width, buttons, expectedWidth, firstX;
    };
    // A button is normally 80 wide plus a gap of 20. When the row does not fit, each slot becomes
    // the integer quotient of width and count. For 100 pixels and 3 buttons the slot is 33, the
    // button 33 - 20 = 13, and the row starts at 100 - 99 = 1, the remainder staying on the left.
    for (const Case& c : std::vector<Case>{
             {300, 4, 55, 300 - 4 * 75}, // (20 + 80) x 4 > 300: 300 / 4 - 20
             {400, 4, 80, 0},            // exactly fits
             {600, 2, 80, 400},
             {100, 3, 13, 100 - 3 * 33},
         }) {
        OndrelDialog dialog("d", c.width, 100, nullptr, true);
        for (int i = 0; i < c.buttons; ++i)
            dialog.AddButton("b" + juce::String(i), kAccept);
        for (int i = 0; i < c.buttons; ++i)
            EXPECT_EQ(dialog.GetButton(static_cast<std::size_t>(i))->getWidth(), c.expectedWidth) << c.width;
        EXPECT_EQ(dialog.GetButton(0)->getX(), c.firstX) << c.width;
        // Holds for shrunken rows too: with 3 buttons in 100 pixels the last one starts at 1 + 2 x
        // 33 = 67 and ends at 67 + 13 = 80.
        EXPECT_EQ(dialog.GetButton(static_cast<std::size_t>(c.buttons - 1))->getRight(), c.width - 20)
            << "the last button ends 20 pixels from the right edge";
        EXPECT_EQ(dialog.GetButton(0)->getY(), 100 - 32 + 5);
        EXPECT_EQ(dialog.GetButton(0)->getHeight(), 22);
    }
}

TEST(OkCancelDialog, OkValidatesTheFieldsFirst)
{
    struct Case {
        std::string text;
        std::string error; // empty: accepted
    };
    // The cases are an empty name, a name with a character outside the allowed set, and one mixing
    // letters, digits, spaces and permitted punctuation. Each of the two failures has its own
    // message.
    for (const Case& c : std::vector<Case>{
             {"", "Please enter a name for this config"},
             {"a/b", "Please use alphanumeric characters or any of ' _-.&(){}[]'"},
             {"Bright (v2) & [x]", ""},
         }) {
        OkCounter ok;
        OkCancelDialog dialog("d", "Describe", ok.Callback());
        dialog.AddField("name", "Name", c.text);
        // Calling the listener method directly runs the Ok handling without a window or a mouse
        // event.
        dialog.buttonClicked(&dialog.OkButton());
        // Checked for the rejected names as well: "a/b" can be read back although the callback
        // never ran.
        EXPECT_EQ(dialog.GetAttributeValue("name"), c.text) << "the values are stored before the checks";
        if (c.error.empty()) {
            EXPECT_EQ(ok.calls, 1);
            EXPECT_EQ(dialog.GetDescription().getText(), "Describe");
            continue;
        }
        EXPECT_EQ(ok.calls, 0) << c.text;
        juce::Label& description = dialog.GetDescription();
        EXPECT_EQ(description.getText().toStdString(), c.error);
        EXPECT_TRUE(description.getFont().isBold());
        EXPECT_EQ(description.findColour(juce::Label::textColourId), juce::Colours::red);
        EXPECT_EQ(description.getHeight(), 50) << "the error takes the description's place";
        EXPECT_FALSE(dialog.OkButton().isEnabled());
        // An edit to a non-empty text enables "Ok" again; an empty one does not.
        juce::TextEditor& field = *dialog.GetTextField(0);
        // The text is still the rejected one here. "a/b" enables Ok again although it would fail
        // once more, because an edit only looks for a non-empty text and the full check waits for
        // the next Ok.
        dialog.textEditorTextChanged(field);
        EXPECT_EQ(dialog.OkButton().isEnabled(), !c.text.empty()) << c.text;
        // Passing false makes setText send no change message, so the listener has to be called by
        // hand on the next line.
        field.setText("fixed", false);
        dialog.textEditorTextChanged(field);
        EXPECT_TRUE(dialog.OkButton().isEnabled());
    }
}

TEST(OkCancelDialog, FieldsTakeAtMost32CharactersAndOtherButtonsSkipTheChecks)
{
    OkCounter ok;
    OkCancelDialog dialog("d", "", ok.Callback());
    dialog.AddField("name", "Name", "");
    juce::TextEditor& field = *dialog.GetTextField(0);
    // Text inserted at the caret passes the editor's length limit. An insertion that is too long
    // is cut, not refused: 32 of the 40 characters arrive.
    field.insertTextAtCaret(std::string(40, 'x'));
    EXPECT_EQ(field.getTotalNumChars(), 32) << "a 33rd character cannot be typed";
    field.insertTextAtCaret("y");
    EXPECT_EQ(field.getText(), juce::String(std::string(32, 'x')));
    EXPECT_EQ(dialog.GetEditLength(), 32);

    // An empty field is what Ok would reject, so an enabled Ok button and an empty description
    // afterwards show that Cancel went past the checks.
    field.setText("", false);
    dialog.buttonClicked(&dialog.CancelButton());
    EXPECT_TRUE(dialog.OkButton().isEnabled()) << "Cancel does not validate";
    EXPECT_EQ(dialog.GetDescription().getText(), "");
}

TEST(OndrelDialog, StoredValuesAndUnknownNames)
{
    OndrelDialog dialog("Tutorial", 400, 200, nullptr, true);
    int edits = 0;
    dialog.AddTextField(
        "tuto_id", "Id", "intro", 25, 64,
        [&edits](OndrelDialog*) {
            ++edits;
            return true;
        },
        true);
    juce::TextEditor& field = *dialog.GetTextField(0);
    dialog.textEditorReturnKeyPressed(field);
    dialog.textEditorEscapeKeyPressed(field);
    EXPECT_EQ(edits, 2) << "Return and Escape in a field run its callback";
    EXPECT_EQ(dialog.GetFieldInset(), 100);
    // The inset applies to both sides: 400 - 2 x 100 = 200.
    EXPECT_EQ(field.getBounds(), Rect(100, 5, 200, 25)) << "below the empty description";

    LogLines log({"gui"});
    EXPECT_EQ(dialog.GetAttributeValue("tuto_id"), "") << "nothing is stored before the dialog closes";
    // The editor's new text becomes the attribute's value only through StoreFieldValues; typing
    // alone does not update it.
    field.setText("lesson 2", false);
    dialog.StoreFieldValues();
    EXPECT_EQ(dialog.GetAttributeValue("tuto_id"), "lesson 2");
    EXPECT_EQ(dialog.GetAttributeValue("x"), "");
    // The early lookup of tuto_id, made before anything was stored, accounts for the first line,
    // and the unknown x for the second. The successful lookup in between logs nothing.
    ASSERT_EQ(log.Lines().size(), 2u) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[1], "gui", "error", "GetAttributeValue", "Attribute x not found for dialog Tutorial"));
}

TEST(OndrelDialog, XmlCreatorsAndTheirErrors)
{
    ButtonBench bench;
    // "d" sets the optional attributes, while "plain" leaves them out to show the defaults. The
    // label attribute of the okcanceldialog becomes its description.
    ASSERT_TRUE(bench.Build("<smartcomponent title='holder' x='0' y='0' w='400' h='300'>"
                            "<dialog title='d' x='0' y='0' w='300' h='120' window-title='Tutorial id' padding-w='30' "
                            "edit-length='12' darkening-parent='true' modal='false'/>"
                            "<dialog title='plain' x='0' y='0' w='300' h='120' window-title='Plain'/>"
                            "<okcanceldialog title='ok' x='0' y='0' w='400' h='130' window-title='Curve' "
                            "label='Name it'/></smartcomponent>"))
        << bench.Error();
    auto& dialog = bench.Get<OndrelDialog>("d");
    EXPECT_EQ(dialog.GetWindowTitle(), "Tutorial id");
    EXPECT_EQ(dialog.GetFieldInset(), 30);
    EXPECT_EQ(dialog.GetEditLength(), 12);
    EXPECT_FALSE(dialog.IsModal());
    auto& holder = bench.Get<DUI::SmartComponent>("holder");
    // The panel is a sibling of the dialog, not its child, so it can cover the parent's other
    // content while the dialog stays above it.
    EXPECT_EQ(dialog.GetTransparentPanel().getParentComponent(), &holder) << "the panel waits in the parent";
    EXPECT_FALSE(dialog.GetTransparentPanel().isVisible());
    EXPECT_EQ(dialog.GetTransparentPanel().Background().GetColour(), juce::Colour(0x80000000u));
    EXPECT_EQ(dialog.GetTransparentPanel().getName(), "d_TransparentPanel");
    // Modal is the default when the attribute is missing.
    EXPECT_TRUE(bench.Get<OndrelDialog>("plain").IsModal());

    auto& okCancel = bench.Get<OkCancelDialog>("ok");
    EXPECT_EQ(okCancel.GetWindowTitle(), "Curve");
    EXPECT_EQ(okCancel.GetDescription().getText(), "Name it");
    EXPECT_FALSE(okCancel.GetButton(0)->isVisible());

    // Both tags need window-title. Its absence makes the build return false, with an error that
    // begins with the element's title.
    for (const std::string tag : {"dialog", "okcanceldialog"}) {
        ButtonBench broken;
        EXPECT_FALSE(broken.Build("<" + tag + " title='nameless' x='0' y='0' w='10' h='10'/>"));
        EXPECT_EQ(broken.Error(), "nameless: Attribute (window-title) required not defined") << tag;
    }

    // The parent is declared first so that it outlives the dialog added to it. Adding the dialog
    // is accepted; the parent's type is checked in UpdateAfterChildrenLoading.
    juce::Component plainParent;
    OndrelDialog orphan("orphan", 100, 100, nullptr, true);
    plainParent.addChildComponent(orphan);
    try {
        orphan.UpdateAfterChildrenLoading();
        // FAIL records the failure and returns from the test, so a missing exception does not end
        // up in the handler below.
        FAIL() << "a parent that is no smart component is refused";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("The parent component of toplevel orphan should be a smartcomponent"),
                  std::string::npos)
            << error.what();
    }
}

} // namespace
