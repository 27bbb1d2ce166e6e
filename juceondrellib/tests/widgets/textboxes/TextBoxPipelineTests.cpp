// The text box's XML vocabulary, input filters and text pipeline: what a
// given text becomes, what is logged, which signals follow, and the errors
// of the attribute reader.
#include "TextBoxTestSupport.h"

#include "DeclarativeUI/attributes/AttributesMap.h"
#include "widgets/textboxes/RemoveCharactersFilter.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;

// Checks the text box from several sides: text given through SetText, text inserted into its
// editor, and attributes read from XML or written through the attribute map. Boxes are built by
// TextBoxBench::BuildBox, and GetText is compared with what the editor shows; the filter and the
// attribute record are also tested directly, without a box. Texts, log lines and error messages
// are compared literally, so rewording one in the library breaks a row here. Each table row gets
// its own bench, so no text or error carries over from the row before.
TEST(TextBoxPipeline, SetTextCanonicalisesByDataType)
{
    struct Case {
        std::string attributes;
        std::string input;
        std::string shown;
        std::string level; // empty: nothing logged
        std::string line;
    };
    // Twenty nines are more than an unsigned 64-bit integer holds, and this is the one input that
    // expects the warning. 4294967296 and -5 also end at 4294967295, but silently.
    const std::string nines(20, '9');
    // In a hex box plain digits are read as decimal, so 255 becomes 0xff, while a letter or the 0x
    // prefix makes the text hexadecimal. A decimal box keeps the leading digits: 12ab gives 12.
    // Forbidden characters go before the length is cut: a/b:c with a limit of 2 gives ab, where
    // cutting first would leave a.
    const std::vector<Case> cases{
        {"data-type='dec'", "007", "7", "", ""},
        {"data-type='dec'", "12ab", "12", "", ""},
        {"data-type='dec'", "abc", "", "error", "the text entered in textbox is non decimal : abc"},
        {"data-type='hex'", "255", "0xff", "", ""},
        {"data-type='hex'", "0x1F", "0x1f", "", ""},
        {"data-type='hex'", "0", "0x0", "", ""},
        {"data-type='hex'", "ff", "0xff", "", ""},
        {"data-type='hex'", "1F", "0x1f", "", ""},
        {"data-type='hex'", "x", "", "error", "the text entered in textbox is non hexadecimal : x"},
        {"data-type='dec'", nines, "4294967295", "warning", "the integer entered in textbox is too big : " + nines + "."},
        {"data-type='dec'", "4294967296", "4294967295", "", ""},
        {"data-type='dec'", "-5", "4294967295", "", ""},
        {"data-type='filename'", "a/b:c", "abc", "", ""},
        {"data-type='filename' max-length='2'", "a/b:c", "ab", "", ""},
        {"max-length='5'", "abcdefgh", "abcde", "", ""},
        {"data-type='limited-string'", "a/b:c d", "abc d", "", ""},
        {"", "any text: \xc3\xa9", "any text: \xc3\xa9", "", ""},
    };
    for (const Case& c : cases) {
        TextBoxBench bench;
        TextBox& box = bench.BuildBox(c.attributes);
        // Created after the build and just before SetText, so that the lines counted belong to
        // this one call.
        LogLines log({"gui"});
        box.SetText(c.input);
        EXPECT_EQ(box.GetText(), c.shown) << c.attributes << " / " << c.input;
        EXPECT_EQ(box.GetEditor().getText().toStdString(), c.shown) << c.input;
        // The tooltip follows the canonical text, not the input.
        EXPECT_EQ(box.mTooltip, c.shown);
        if (c.level.empty()) {
            EXPECT_TRUE(log.Lines().empty()) << log.Dump();
        } else {
            // An ASSERT, because the next lines read element 0, which does not exist in an empty
            // log.
            ASSERT_EQ(log.Lines().size(), 1u) << c.input << "\n" << log.Dump();
            EXPECT_TRUE(LineIs(log.Lines()[0], "gui", c.level, "FilterInputText", c.line));
            // rfind with position 0 is a starts-with test: the message has to open with that
            // source file name.
            EXPECT_EQ(log.Lines()[0].message.rfind("TextBoxNumber.cpp:", 0), 0u) << log.Lines()[0].message;
        }
    }
}

// Checks which signals a SetText sends and in what order. Take also empties the journal, so the
// second check sees nothing of the first change.
TEST(TextBoxPipeline, SignalsOnlyForAChangedText)
{
    TextBoxBench bench;
    TextBox& box = bench.BuildBox("data-type='dec'");
    TextBoxJournal journal(box);
    journal.WatchText("TextChanged");
    box.SetText("12");
    // TextChanged arrives twice, once on each side of textChanged. Comparing whole vectors fixes
    // both the order and the number.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"TextChanged(12)", "textChanged", "TextChanged(12)"}));
    // The same text, or one that canonicalises to it: no signal, no EncodeText.
    box.SetText("12");
    box.SetText("012");
    EXPECT_TRUE(journal.Take().empty());
    EXPECT_EQ(box.GetText(), "12");
}

// With text-ellipsize the editor holds a shortened copy while the box keeps the whole text, so the
// two have to be read separately here.
TEST(TextBoxPipeline, EllipsizedEditorKeepsTheFullText)
{
    TextBoxBench bench;
    TextBox& box = bench.BuildBox("editable='true' text-ellipsize='true'");
    const std::string longText = "a rather long text that cannot fit in two hundred pixels at all";
    box.SetText(longText);
    const std::string shown = box.GetEditor().getText().toStdString();
    EXPECT_TRUE(box.IsEllipsized());
    // The size is unsigned, so with fewer than three characters the subtraction below would wrap
    // and substr would throw. Exactly three would mean that nothing but the dots was left.
    ASSERT_GT(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    // What stands before the dots must be an unchanged beginning of the long text.
    EXPECT_EQ(longText.rfind(shown.substr(0, shown.size() - 3), 0), 0u) << shown;
    // The width is measured on the kept part alone, without the dots.
    EXPECT_LE(box.GetEditor().getFont().getStringWidthFloat(shown.substr(0, shown.size() - 3)),
              static_cast<float>(box.GetEditor().getWidth()));
    // Both getters must give the long text, so a caller that saves the box's text does not store
    // the dots.
    EXPECT_EQ(box.GetText(), longText);
    EXPECT_EQ(box.GetFullText(), longText);
    // A short text is not shortened.
    box.SetText("short");
    EXPECT_EQ(box.GetEditor().getText(), "short");
    EXPECT_FALSE(box.IsEllipsized());
}

// Inserting at the caret sends the text through the editor's input filter, a different path from
// SetText. The filter drops unwanted characters one by one: in a decimal box 1a2-3 keeps 123,
// whereas SetText stops at the first letter. It does not canonicalise either.
TEST(TextBoxPipeline, InputFiltersOfTheDataTypes)
{
    struct Case {
        std::string attributes;
        std::string typed;
        std::string kept;
    };
    for (const Case& c : std::vector<Case>{
             {"", "any/thing", "any/thing"},
             {"max-length='3'", "abcdef", "abc"},
             {"data-type='filename'", "a\\b/c:d*e?f\"g<h>i|j", "abcdefghij"},
             {"data-type='limited-string'", "Az09._- (){}[]&'/:%", "Az09._- (){}[]&'"},
             {"data-type='dec'", "1a2-3", "123"},
             {"data-type='hex'", "0x1fG-", "0x1f"},
         }) {
        TextBoxBench bench;
        TextBox& box = bench.BuildBox("editable='true' " + c.attributes);
        // The text is handed over as UTF-8, the encoding in which toStdString gives it back for
        // the comparison.
        box.GetEditor().insertTextAtCaret(juce::String::fromUTF8(c.typed.c_str()));
        EXPECT_EQ(box.GetEditor().getText().toStdString(), c.kept) << c.attributes;
    }
}

TEST(TextBoxPipeline, BoxesAliveTogetherEachFilterToTheirOwnLimit)
{
    // The boxes share the empty editor their filters run against: no text
    // set on one may count against another's room.
    TextBoxBench shortBench;
    TextBox& shortBox = shortBench.BuildBox("max-length='3'");
    TextBoxBench longBench;
    TextBox& longBox = longBench.BuildBox("data-type='filename' max-length='5'");
    // The second round starts after both boxes were emptied, so room still counted from the first
    // round would shorten its results.
    for (int round = 0; round < 2; ++round) {
        shortBox.SetText("abcdef");
        // The slash does not use up room: a/bcdefgh becomes abcdefgh and then abcde. Cutting first
        // would leave abcd.
        longBox.SetText("a/bcdefgh");
        EXPECT_EQ(shortBox.GetText(), "abc") << round;
        EXPECT_EQ(longBox.GetText(), "abcde") << round;
        shortBox.SetText("");
        longBox.SetText("");
    }
}

// Calls the filter directly with an editor whose content and selection are set by hand. The room
// is the limit minus the length of the editor's text plus the length of the selection.
TEST(TextBoxPipeline, RemoveCharactersFilterCutsToTheRoomLeft)
{
    Ondrel::JuceOndrelLib::RemoveCharactersFilter filter("/:", 5);
    juce::TextEditor editor;
    // The editor is empty, so all five places are free: the input loses two characters, and
    // abcdefg is cut to abcde.
    EXPECT_EQ(filter.filterNewText(editor, "a/b:cdefg"), "abcde");
    editor.setText("abcd", false);
    // One place is left of five. The slash is removed first, so x fits and y does not.
    EXPECT_EQ(filter.filterNewText(editor, "x/y"), "x");
    editor.setText("abcde", false);
    EXPECT_EQ(filter.filterNewText(editor, "x"), "");
    // A selection is replaced: its characters count as room.
    editor.setHighlightedRegion({1, 4});
    EXPECT_EQ(filter.filterNewText(editor, "wxyz"), "wxy");
    // A limit of 0 means no limit: six characters pass although the editor still holds five.
    Ondrel::JuceOndrelLib::RemoveCharactersFilter unlimited("/", 0);
    EXPECT_EQ(unlimited.filterNewText(editor, "a/b/c/d/e/f"), "abcdef");
}

// Every row must make the build fail with its message. The data type names are case-sensitive, so
// Dec is as unknown as float.
TEST(TextBoxPipeline, AttributeErrors)
{
    struct Case {
        std::string attributes;
        std::string error;
    };
    // The second password-char is a single four-byte UTF-8 sequence and is refused like two
    // letters. Transparent white is refused for the colours because it is the value that marks
    // them as unset, in either letter case. 3000000000 is above the largest signed 32-bit integer,
    // 2147483647. max-length is read as an expression, so 1+ lacks an operand.
    for (const Case& c : std::vector<Case>{
             {"data-type='Dec'", "textbox: unknown data type 'Dec'"},
             {"data-type='float'", "textbox: unknown data type 'float'"},
             {"password-char='ab'", "textbox: password-char: must be only one unicode character."},
             {"password-char='\xf0\x9f\x98\x80'", "textbox: password-char: must be only one unicode character."},
             {"highlight-color='0x00FFFFFF'",
              "Cannot use transparentwhite colour for attribute highlight-color on component textbox as it is the "
              "default value"},
             {"focused-border-color='0x00ffffff'",
              "Cannot use transparentwhite colour for attribute focused-border-color on component textbox as it is "
              "the default value"},
             {"editable='yes'", "Invalid argument for attribute editable in node textbox: required one of 0, false, "
                                "1, true instead of : yes"},
             {"discrete-offset='3000000000'", "attribute discrete-offset too big"},
             {"max-length='1+'", "Unexpected end in expression"},
         }) {
        TextBoxBench bench;
        EXPECT_FALSE(bench.Build("<textbox title='t' x='0' y='0' w='50' h='20' " + c.attributes + "/>"))
            << c.attributes;
        // Searches for the message anywhere in the error, so text around it does not matter.
        EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error() << "\nwanted: " << c.error;
    }
    TextBoxBench bench;
    // Three bytes in UTF-8 but one character, so the rule counts characters and not bytes.
    TextBox& box = bench.BuildBox("password-char='\xe2\x80\xa2' editable='true'");
    EXPECT_EQ(box.GetEditor().getPasswordCharacter(), 0x2022);
}

// Reads the attribute record straight from XML, without building a box; the bare tag shows that
// the reader itself asks for no title or position.
TEST(TextBoxPipeline, RecordDefaultsAndReturnKeyNeedsMultiline)
{
    TextBoxBench bench;
    MutableXml plain("<textbox/>");
    const TextBox::STextBoxAttribute defaults = Ondrel::JuceOndrelLib::GetTextBoxAttribute(plain.Root(), bench.Shared());
    EXPECT_EQ(defaults.dataType, TextBox::String);
    EXPECT_FALSE(defaults.editable);
    EXPECT_TRUE(defaults.immediateTextUpdate);
    EXPECT_EQ(defaults.scrollbarWidth, -1);
    EXPECT_EQ(defaults.maxLength, 0);
    // An absent colour is kept as the marker value, which is why the same colour cannot be given
    // in XML.
    EXPECT_EQ(defaults.highlightColour, juce::Colour(TextBox::kUnsetColour));

    MutableXml noMultiline("<textbox return-starts-new-line='true' use-ibeam-cursor='true'/>");
    const auto a = Ondrel::JuceOndrelLib::GetTextBoxAttribute(noMultiline.Root(), bench.Shared());
    EXPECT_FALSE(a.returnStartsNewLine);
    EXPECT_FALSE(a.useIBeamCursor); // only read for an editable box
    // The presence of multiline is what lets return-starts-new-line be read, not its value: it is
    // false here and the flag still becomes true.
    MutableXml multiline("<textbox multiline='false' return-starts-new-line='true' max-length='2*3' "
                         "scrollbar-width='7.9' empty-text='none' discrete-offset='1'/>");
    const auto b = Ondrel::JuceOndrelLib::GetTextBoxAttribute(multiline.Root(), bench.Shared());
    EXPECT_TRUE(b.returnStartsNewLine);
    EXPECT_FALSE(b.multiline);
    // The expression 2*3 is evaluated to 6, and the width 7.9 is cut to 7 rather than rounded to
    // 8.
    EXPECT_EQ(b.maxLength, 6);
    EXPECT_EQ(b.scrollbarWidth, 7);
    EXPECT_EQ(b.emptyText, "none");
    EXPECT_EQ(b.discreteOffset, 1);
}

// Checks the entries that give access to attributes after the build, their defaults and the effect
// of their setters.
TEST(TextBoxPipeline, AttributeMapTextbox)
{
    TextBoxBench bench;
    TextBox& box = bench.BuildBox("editable='true'");
    const Ondrel::JuceOndrelLib::AttributesMap& map = box.GetAttributesMap();
    // A temporary second box returns the same address, so the map is shared between boxes. That is
    // why a setter takes the box it is to change as an argument.
    EXPECT_EQ(&map, &TextBox("other", {}).GetAttributesMap());
    const std::vector<std::string> names{"editable",
                                         "show-scrollbar",
                                         "highlight-color",
                                         "highlighted-text-color",
                                         "focused-border-color",
                                         "multiline",
                                         "return-starts-new-line",
                                         "immediate-text-update",
                                         "empty-text",
                                         "discrete-offset"};
    for (const std::string& name : names)
        EXPECT_NE(map.Find(name), nullptr) << name;
    // These defaults have to agree with those of the record read from a bare tag.
    EXPECT_TRUE(static_cast<bool>(map.GetEntry("immediate-text-update").defaultValue.ToBool()));
    EXPECT_FALSE(map.GetEntry("multiline").defaultValue.ToBool());
    // Writes reach the box and its editor.
    map.GetEntry("editable").setter(box, Ondrel::JuceOndrelLib::AttributeValue(false));
    EXPECT_FALSE(box.IsEditable());
    map.GetEntry("multiline").setter(box, Ondrel::JuceOndrelLib::AttributeValue(true));
    EXPECT_TRUE(box.GetEditor().isMultiLine());
    map.GetEntry("empty-text").setter(box, Ondrel::JuceOndrelLib::AttributeValue(std::string("type here")));
    EXPECT_EQ(box.GetEmptyText(), "type here");
    EXPECT_EQ(box.GetEditor().getTextToShowWhenEmpty(), "type here");
}

} // namespace
