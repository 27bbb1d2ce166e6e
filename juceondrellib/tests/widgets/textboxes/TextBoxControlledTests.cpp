// The parameter-bound text box: a data parameter as text or as a 32-bit
// number, a discrete parameter as its index, the edit gesture around the
// writes, "TextUpdated", and the creation errors.
#include "TextBoxTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Bytes = std::vector<char>;

// Parameters by id: 0 four data bytes, 1 eight data bytes, 2 five values, 3 one value, 4 continuous.
void AddParameters(TextBoxBench& bench)
{
    FakeParameter word{"Word"};
    word.dataSize = 4;
    // Lowest byte first: these four bytes are the number 16, shown as "0x10" or "16" depending on
    // data-type.
    word.data = {0x10, 0, 0, 0};
    FakeParameter name{"Name"};
    name.dataSize = 8;
    // All eight bytes are filled with no zero at the end, so the shown text has to stop at the
    // size of the data.
    name.data = Bytes(8, 'x');
    // The position in this list is the id, which is why the gesture entries for "Five" read "begin
    // 2" and "set 2".
    bench.mParameters = {word, name, FakeParameter{"Five", {"a", "b", "c", "d", "e"}}, FakeParameter{"One", {"x"}},
                         FakeParameter{"Cont"}};
}

// The parameters must be in the bench before the box is built, because the param attribute is
// looked up and checked during creation.
TextBoxControlled& BuildBound(TextBoxBench& bench, const std::string& attributes)
{
    AddParameters(bench);
    return bench.BuildBox<TextBoxControlled>("editable='true' " + attributes);
}

// The host moves the parameter; its controller tells the box.
void HostSets(TextBoxControlled& box, float value)
{
    // Setting the value alone does not refresh the box here, so the helper also makes the update
    // call by hand. Tests that skip the second step would read the old text.
    ButtonBench::ControllerOf(box).SetValueFromHost(value);
    box.UpdateViewFromModel(-1);
}

TEST(TextBoxControlled, DataParameters)
{
    struct Case {
        std::string attributes;
        std::string shownFirst;
        std::string entered;
        Bytes written;
    };
    // Numbers are written lowest byte first: 258 is 0x0102 and becomes 2, 1, 0, 0. Texts are
    // fitted to the eight bytes: "abc" is filled up with zeros and twelve letters are cut after
    // "h".
    const std::vector<Case> cases{
        {"param='Word' data-type='hex'", "0x10", "0x20", {0x20, 0, 0, 0}},
        {"param='Word' data-type='dec'", "16", "258", {2, 1, 0, 0}},
        {"param='Name'", "xxxxxxxx", "abc", {'a', 'b', 'c', 0, 0, 0, 0, 0}},
        {"param='Name'", "xxxxxxxx", "abcdefghijkl", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}},
    };
    for (const Case& c : cases) {
        // A new bench for each case, so the recorded calls start empty and the counts below belong
        // to one SetText.
        TextBoxBench bench;
        TextBoxControlled& box = BuildBound(bench, c.attributes);
        EXPECT_EQ(box.GetText(), c.shownFirst) << c.attributes;
        box.SetText(c.entered);
        // One entry gives one write. The test stops here otherwise, because the next line reads
        // the first element.
        ASSERT_EQ(bench.Calls().data.size(), 1u) << c.attributes;
        EXPECT_EQ(bench.Calls().data[0].second, c.written) << c.attributes << " / " << c.entered;
        // The write opens a gesture for the box's own parameter. Data writes add no "set" entry to
        // this list, and the gesture is still open at this point.
        EXPECT_EQ(bench.Calls().gestures, (std::vector<std::string>{"begin " + std::to_string(box.GetParamIdFromIdx(0))}));
    }
}

TEST(TextBoxControlled, DataTextStopsAtTheFirstZeroByte)
{
    TextBoxBench bench;
    TextBoxControlled& box = BuildBound(bench, "param='Name'");
    ButtonBench::ControllerOf(box).SetDataFromHost({'a', 'b', 0, 0, 0, 0, 0, 0});
    box.UpdateViewFromModel(-1);
    EXPECT_EQ(box.GetText(), "ab");
    EXPECT_TRUE(bench.Calls().data.empty()); // a parameter change is never written back
}

TEST(TextBoxControlled, DiscreteParameterWithOffset)
{
    TextBoxBench bench;
    TextBoxControlled& box = BuildBound(bench, "param='Five' data-type='dec' discrete-offset='1'");
    // Five values span four steps, so index n is the value n / 4, and the offset is added for
    // display: index 2 is 0.5 and shows "3".
    for (int index = 0; index < 5; ++index) {
        HostSets(box, static_cast<float>(index) / 4.0f);
        EXPECT_EQ(box.GetText(), std::to_string(index + 1));
    }
    struct Step {
        std::string entered;
        float written;
        bool toldBack;
        std::string shownAfterwards;
    };
    // The offset is taken off and the index is kept within 0 to 4. "9" gives 8, limited to 4,
    // written as 1.0. "0" gives -1, limited to 0. "3" gives 2, written as 0.5. Only a limited
    // entry asks to be told back, since the box then shows a text that differs from the value
    // written and must be refreshed to "5" or "1".
    for (const Step& s : std::vector<Step>{{"9", 1.0f, true, "5"}, {"0", 0.0f, true, "1"}, {"3", 0.5f, false, "3"}}) {
        // Without this the count below would include the writes of earlier steps.
        bench.Calls().values.clear();
        box.SetText(s.entered);
        ASSERT_EQ(bench.Calls().values.size(), 1u) << s.entered;
        EXPECT_FLOAT_EQ(bench.Calls().values[0].value, s.written) << s.entered;
        EXPECT_EQ(bench.Calls().values[0].notify, s.toldBack) << s.entered;
        box.UpdateViewFromModel(-1); // what the controller does when told
        EXPECT_EQ(box.GetText(), s.shownAfterwards) << s.entered;
    }
}

TEST(TextBoxControlled, DiscreteTextsThatAreNoIndex)
{
    TextBoxBench bench;
    TextBoxControlled& box = BuildBound(bench, "param='Five' data-type='hex'");
    // 0.5 of four steps is index 2. No offset is given, so it shows as "0x2".
    HostSets(box, 0.5f);
    EXPECT_EQ(box.GetText(), "0x2");
    // Both entries are turned away before any write: the box goes back to the text of the current
    // index and the parameter keeps its value.
    for (const std::string& entered : {std::string(), std::string("1234567890")}) {
        box.SetText(entered);
        EXPECT_EQ(box.GetText(), "0x2") << entered;
    }
    EXPECT_TRUE(bench.Calls().values.empty());
    // A displayed text set past the pipeline that is no number: logged, never thrown.
    LogLines log({"gui"});
    // The qualified call runs the base class version and not the box's own SetText, so "xyz"
    // becomes the displayed text unchecked. EncodeText must then cope with it: one error line, no
    // write, and the old index shown again.
    box.DUI::SmartComponent::SetText("xyz");
    box.EncodeText();
    EXPECT_EQ(box.GetText(), "0x2");
    EXPECT_TRUE(bench.Calls().values.empty());
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[0], "gui", "error", "WriteDiscrete", "the text of textbox t is no value index : xyz"));
}

// With one value there are no steps between values, so dividing by count - 1 would divide by zero.
// Every entry must still give one write, and its value must be exactly 0.
TEST(TextBoxControlled, SingleValueParameterIsAlwaysZero)
{
    TextBoxBench bench;
    TextBoxControlled& box = BuildBound(bench, "param='One' data-type='dec'");
    for (const char* entered : {"7", "0", "1"}) {
        bench.Calls().values.clear();
        box.SetText(entered);
        ASSERT_EQ(bench.Calls().values.size(), 1u) << entered;
        // The exact comparison also fails for a NaN, which a division of zero by zero would give.
        EXPECT_EQ(bench.Calls().values[0].value, 0.0f) << entered;
    }
}

// Typing writes to the parameter at once, but all writes of one edit must lie between one "begin"
// and one "end", whichever way the edit is left.
TEST(TextBoxControlled, ImmediateUpdatesInsideOneGesture)
{
    enum class End { Return, Escape, ClickOutside };
    for (End end : {End::Return, End::Escape, End::ClickOutside}) {
        TextBoxBench bench;
        TextBoxControlled& box = BuildBound(bench, "param='Five' data-type='dec'");
        box.SetEditing(true);
        for (const char* typed : {"2", "3"}) {
            // The false suppresses the editor's own notice. The next line delivers it by hand, so
            // each typed text causes exactly one update.
            box.GetEditor().setText(typed, false);
            box.textEditorTextChanged(box.GetEditor()); // the editor's (asynchronous) notice
        }
        juce::Component elsewhere;
        switch (end) {
        case End::Return:
            box.textEditorReturnKeyPressed(box.GetEditor());
            break;
        case End::Escape:
            box.textEditorEscapeKeyPressed(box.GetEditor());
            break;
        case End::ClickOutside:
            // Leaving by a click takes two events: the release outside ends edit mode, then the
            // editor loses the focus. Here the last typed text was already written, so the focus
            // loss adds no further "set".
            box.GetGlobalMouseListener().mouseUp(MouseAt(elsewhere));
            box.textEditorFocusLost(box.GetEditor());
            break;
        }
        // Escape writes the displayed text once more before the gesture closes.
        std::vector<std::string> expected{"begin 2", "set 2 0.500000", "set 2 0.750000"};
        if (end == End::Escape)
            expected.push_back("set 2 0.750000");
        expected.push_back("end 2");
        EXPECT_EQ(bench.Calls().gestures, expected) << static_cast<int>(end);
        // The recorded "end" shows what the host was told; this checks that the box's own state
        // agrees, so the next edit can open a gesture again.
        EXPECT_FALSE(box.IsGestureStarted());
    }
}

TEST(TextBoxControlled, PlainBoxNeverOpensAGesture)
{
    TextBoxBench bench;
    // The parameters are there but no param attribute names one, so the missing gestures come from
    // the box being unbound.
    AddParameters(bench);
    TextBox& box = bench.BuildBox("editable='true'");
    EXPECT_EQ(dynamic_cast<TextBoxControlled*>(&box), nullptr);
    box.SetEditing(true);
    box.GetEditor().setText("typed", false);
    box.textEditorTextChanged(box.GetEditor());
    box.textEditorReturnKeyPressed(box.GetEditor());
    EXPECT_EQ(box.GetText(), "typed");
    EXPECT_TRUE(bench.Calls().gestures.empty());
}

TEST(TextBoxControlled, TextUpdatedAfterEveryUpdate)
{
    TextBoxBench bench;
    TextBoxControlled& box = BuildBound(bench, "param='Five' data-type='dec'");
    TextBoxJournal journal(box);
    journal.WatchText("TextUpdated");
    journal.WatchText("TextChanged");
    HostSets(box, 0.25f);
    // The same value a second time leaves the text as it was: TextChanged is not repeated, but
    // TextUpdated is, since it follows each update and not each change.
    HostSets(box, 0.25f);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"TextChanged(1)", "TextUpdated(1)", "TextUpdated(1)"}));
}

// A wrong combination of parameter and data-type must make the whole build fail, with a message
// that starts with the title of the box. "Five" fails both without a data-type and with one that
// is not a number format.
TEST(TextBoxControlled, CreationErrors)
{
    struct Case {
        std::string attributes;
        std::string error;
    };
    for (const Case& c : std::vector<Case>{
             {"param='Cont'", "t: TextBox parameter must be data or discrete."},
             {"param='Five'", "t: TextBox with discrete param must have data-type=\"dec\" or data-type=\"hex\"."},
             {"param='Five' data-type='filename'",
              "t: TextBox with discrete param must have data-type=\"dec\" or data-type=\"hex\"."},
         }) {
        TextBoxBench bench;
        AddParameters(bench);
        EXPECT_FALSE(bench.Build("<textbox title='t' x='0' y='0' w='50' h='20' " + c.attributes + "/>"));
        // Searches within the error text, so anything the builder puts around the message does not
        // matter.
        EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error();
    }
    // The second tag builds the same boxes.
    TextBoxBench bench;
    AddParameters(bench);
    ASSERT_TRUE(bench.Build("<data_message_textbox title='d' x='0' y='0' w='50' h='20' param='Word' "
                            "data-type='hex'/>"))
        << bench.Error();
    EXPECT_EQ(bench.Get<TextBoxControlled>("d").GetText(), "0x10");
}

} // namespace
