// The rhythmic pattern editor built through the GUI builder over fake
// parameters: the length choices, loading a pattern, clicks inside and past
// the active length, nested step buttons, the creation errors and the
// bounds of the pattern copy.
#include "ButtonTestSupport.h"

#include "widgets/buttons/Button.h"
#include "widgets/sequencers/RhythmicPatternEditor.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::Button;
using Ondrel::JuceOndrelLib::RhythmicPatternEditor;

// These ids are positions in the bench's mParameters, pattern first and length second; reordering
// that list without changing them would swap the parameters.
constexpr int kPatternId = 0;
constexpr int kLengthId = 1;

// "pat" (a 17-byte block) and "len" (items 4, 8, 12, 16); the editor "R" holds its step buttons.
class PatternBench : public ButtonBench {
public:
    // The lengths become the item texts of the length parameter, so a test can pass texts that are
    // no numbers and look at the creation error.
    explicit PatternBench(std::vector<std::string> lengths = {"4", "8", "12", "16"})
    {
        FakeParameter pattern;
        pattern.name = "pat";
        pattern.data.assign(17, 0);
        FakeParameter length;
        length.name = "len";
        length.items = std::move(lengths);
        // With neither data nor items, this parameter fits neither role; the creation errors use
        // it as a length that is not discrete.
        FakeParameter plain;
        plain.name = "plain";
        mParameters = {pattern, length, plain};
    }
    // count buttons s0, s1, ... (with attributes) directly inside the editor, after the roles.
    static std::string Xml(const std::string& roles, int count, const std::string& extra = {},
                           const std::string& attributes = {})
    {
        // Buttons are 4 wide and lie side by side, so even 70 of them take 280 of the 400 pixels.
        // The extra XML follows the buttons.
        std::string xml = "<rhythmic-pattern-editor title='R' x='0' y='0' w='400' h='40'>" + roles;
        for (int i = 0; i < count; ++i)
            xml += "<button title='s" + std::to_string(i) + "' x='" + std::to_string(i * 4) + "' y='0' w='4' h='20' " +
                   attributes + "/>";
        return xml + extra + "</rhythmic-pattern-editor>";
    }
    static std::string Roles(const std::string& pattern = "pat", const std::string& length = "len")
    {
        std::string roles = "<multiple_params param='" + pattern + "' title='pattern'/>";
        // An empty length leaves the role out altogether, which is a different case from naming a
        // parameter that does not fit.
        if (!length.empty())
            roles += "<multiple_params param='" + length + "' title='length'/>";
        return roles;
    }
    RhythmicPatternEditor& Editor(int steps = 16)
    {
        // Throwing carries the builder's message into the test result, where going on would look
        // up an editor that was not built.
        if (!Build(Xml(Roles(), steps)))
            throw std::runtime_error(Error());
        return Get<RhythmicPatternEditor>("R");
    }
    FakeController& Controller(RhythmicPatternEditor& editor, int id)
    {
        // A cast to a reference throws std::bad_cast when the controller is of another type, so
        // there is no null to check for.
        return dynamic_cast<FakeController&>(editor.GetParameterController(id));
    }
    void ChooseLength(RhythmicPatternEditor& editor, int item)
    {
        // The controller has to hold the new item before the editor is told, because the update
        // reads it from there. A change made as the host is not among the recorded calls.
        // LoadPattern keeps the same order.
        Controller(editor, kLengthId).SetIndexFromHost(item);
        editor.UpdateViewFromModel(kLengthId);
    }
    void LoadPattern(RhythmicPatternEditor& editor, std::vector<char> bytes)
    {
        Controller(editor, kPatternId).SetDataFromHost(std::move(bytes));
        editor.UpdateViewFromModel(kPatternId);
    }
};

TEST(RhythmicPatternEditor, ChoosingALengthEnablesTheStepsInsideItAndWritesTheLengthByte)
{
    PatternBench bench;
    RhythmicPatternEditor& editor = bench.Editor();
    ASSERT_EQ(editor.GetStepButtons().size(), 16u);
    EXPECT_EQ(editor.GetLengthChoices(), (std::vector<uint8_t>{4, 8, 12, 16}));
    // Item 2 of 4, 8, 12, 16 is 12, so steps 0 to 11 are enabled and 12 to 15 disabled.
    bench.ChooseLength(editor, 2);
    EXPECT_EQ(editor.GetActiveLength(), 12);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(editor.GetStepButtons()[i]->isEnabled(), i < 12) << i;
    ASSERT_EQ(bench.Calls().data.size(), 1u);
    const auto& [id, written] = bench.Calls().data.front();
    EXPECT_EQ(id, kPatternId);
    ASSERT_EQ(written.size(), 17u) << "always the length byte and 16 steps";
    EXPECT_EQ(written[0], 12);
    EXPECT_TRUE(bench.Calls().values.empty()) << "the length is not written back";

    bench.ChooseLength(editor, 2);
    EXPECT_EQ(bench.Calls().data.size(), 1u) << "the same length writes nothing";
    // An item index the list does not have (a length parameter without that item) changes nothing.
    for (const int item : {4, 7, -1})
        bench.ChooseLength(editor, item);
    EXPECT_EQ(editor.GetActiveLength(), 12);
    EXPECT_EQ(bench.Calls().data.size(), 1u);
}

TEST(RhythmicPatternEditor, LoadingAPatternSetsTheLengthParameterAndTheToggles)
{
    PatternBench bench;
    RhythmicPatternEditor& editor = bench.Editor();
    std::vector<char> bytes(17, 0);
    // Byte 0 is the length and step i sits at byte 1 + i. Step 15 is past the length of 12 but
    // still gets its toggle, so a load does not cut the pattern at the length.
    bytes[0] = 12;
    bytes[1 + 0] = 1;
    bytes[1 + 3] = 1;
    bytes[1 + 5] = 2; // anything but 1 is off
    bytes[1 + 15] = 1;
    bench.LoadPattern(editor, bytes);
    ASSERT_EQ(bench.Calls().values.size(), 1u);
    EXPECT_EQ(bench.Calls().values[0].id, kLengthId);
    // The item index is normalised over the last index: 2 / (4 - 1).
    EXPECT_NEAR(bench.Calls().values[0].value, 2.0f / 3.0f, 1e-6f) << "item 2 of 4";
    EXPECT_FALSE(bench.Calls().values[0].notify);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(editor.GetStepButtons()[i]->GetToggleState(), i == 0 || i == 3 || i == 15) << i;
    EXPECT_TRUE(bench.Calls().data.empty()) << "a load writes no pattern";

    // A length that is no choice sets the length parameter to its last item; the editor keeps 5.
    bench.ChooseLength(editor, 1);
    bench.Calls().values.clear();
    // Taken while the length is 8, so steps 0 to 7 are enabled. Loading a length of 5 changes the
    // active length but leaves these states alone.
    const std::vector<bool> enabled = [&] {
        std::vector<bool> states;
        for (const Button* button : editor.GetStepButtons())
            states.push_back(button->isEnabled());
        return states;
    }();
    bytes[0] = 5;
    bench.LoadPattern(editor, bytes);
    ASSERT_EQ(bench.Calls().values.size(), 1u);
    EXPECT_EQ(bench.Calls().values[0].value, 1.0f);
    EXPECT_EQ(editor.GetActiveLength(), 5);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(editor.GetStepButtons()[i]->isEnabled(), enabled[i]) << i;
}

TEST(RhythmicPatternEditor, ClicksWriteOnlyInsideTheActiveLength)
{
    PatternBench bench;
    // The disabled steps past the length still take the mouse here, so that their clicks reach the editor.
    ASSERT_TRUE(bench.Build(PatternBench::Xml(PatternBench::Roles(), 16, {}, "react-to-mouse-when-disabled='true'")))
        << bench.Error();
    auto& editor = bench.Get<RhythmicPatternEditor>("R");
    bench.ChooseLength(editor, 2);
    // Choosing the length already wrote one block; without this the counts below would be one too
    // high.
    bench.Calls().data.clear();
    Button& inside = *editor.GetStepButtons()[3];
    Click(inside);
    EXPECT_TRUE(inside.GetToggleState());
    ASSERT_EQ(bench.Calls().data.size(), 1u);
    EXPECT_EQ(bench.Calls().data[0].second[1 + 3], 1);
    EXPECT_EQ(bench.Calls().data[0].second[0], 12);

    // Step 13 is outside the active length of 12. Its click changes the button and the editor's
    // copy, and the value waits there until a click inside the length sends the block.
    Button& past = *editor.GetStepButtons()[13];
    Click(past);
    EXPECT_TRUE(past.GetToggleState()) << "the button toggles";
    EXPECT_EQ(bench.Calls().data.size(), 1u) << "but nothing is written";
    EXPECT_EQ(editor.GetPatternBlock()[1 + 13], 1) << "only the editor's copy";

    Click(inside);
    ASSERT_EQ(bench.Calls().data.size(), 2u);
    EXPECT_EQ(bench.Calls().data[1].second[1 + 3], 0);
    EXPECT_EQ(bench.Calls().data[1].second[1 + 13], 1) << "the copy goes with the next write";
}

TEST(RhythmicPatternEditor, NestedButtonsAreStepsInDepthFirstOrder)
{
    PatternBench bench;
    const std::string nested = "<button title='a' x='0' y='0' w='4' h='20'/>"
                               "<smartcomponent title='box' x='10' y='0' w='40' h='20'>"
                               "<button title='b' x='0' y='0' w='4' h='20'/>"
                               "<smartcomponent title='inner' x='10' y='0' w='20' h='20'>"
                               "<button title='c' x='0' y='0' w='4' h='20'/></smartcomponent>"
                               "</smartcomponent>"
                               "<button title='d' x='60' y='0' w='4' h='20'/>";
    // There are no s buttons here, only the nested ones. A box is searched before its next
    // sibling, so b and c come before d. The order matters because a button's place in the list
    // decides its pattern byte.
    ASSERT_TRUE(bench.Build(PatternBench::Xml(PatternBench::Roles(), 0, nested))) << bench.Error();
    auto& editor = bench.Get<RhythmicPatternEditor>("R");
    std::vector<std::string> names;
    for (const Button* button : editor.GetStepButtons())
        names.push_back(button->getName().toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(RhythmicPatternEditor, CreationErrorsNameTheEditor)
{
    struct Case {
        std::vector<std::string> lengths;
        std::string roles;
        std::string message;
    };
    const std::string origin = "[RhythmicPatternEditor] R: ";
    // In turn: a pattern role on a parameter without data, no pattern role, a length parameter
    // without items, a text with no leading number, and a number too large for 32 bits. The second
    // message comes without the editor's origin text.
    for (const Case& c :
         {Case{{"4"}, PatternBench::Roles("len", ""), origin + "needs to have a data parameter"},
          Case{{"4"}, "<multiple_params param='len' title='length'/>", "R: Missing required parameter ."},
          Case{{"4"}, PatternBench::Roles("pat", "plain"),
               origin + "needs to have a discrete parameter for the pattern length"},
          Case{{"4", "steps 8"}, PatternBench::Roles(), origin + "the length parameter must have integer discrete values"},
          Case{{"4", "99999999999"}, PatternBench::Roles(),
               origin + "the length parameter must have integer discrete values"}}) {
        PatternBench bench(c.lengths);
        EXPECT_FALSE(bench.Build(PatternBench::Xml(c.roles, 4))) << c.message;
        EXPECT_NE(bench.Error().find(c.message), std::string::npos) << bench.Error();
    }

    // Space before the number and text after it are ignored, and the choices keep the item order
    // instead of being sorted.
    PatternBench words({"4", "16 steps", " 8"});
    RhythmicPatternEditor& editor = words.Editor(4);
    EXPECT_EQ(editor.GetLengthChoices(), (std::vector<uint8_t>{4, 16, 8})) << "the leading integer";
}

TEST(RhythmicPatternEditor, PatternCopyStopsAtSixtyFourSteps)
{
    PatternBench bench;
    ASSERT_TRUE(bench.Build(PatternBench::Xml(PatternBench::Roles(), 70))) << bench.Error();
    auto& editor = bench.Get<RhythmicPatternEditor>("R");
    ASSERT_EQ(editor.GetStepButtons().size(), 70u);
    // 100 bytes, all on: the copy takes 65, the buttons past the 64th stay as they are.
    bench.LoadPattern(editor, std::vector<char>(100, 1));
    // The length byte is 1 like all the others, so only step 0 is inside the active length.
    EXPECT_EQ(editor.GetActiveLength(), 1);
    EXPECT_TRUE(editor.GetStepButtons()[63]->GetToggleState());
    EXPECT_FALSE(editor.GetStepButtons()[64]->GetToggleState());
    // A click on a button past the 64th is ignored.
    bench.Calls().data.clear();
    Click(*editor.GetStepButtons()[66]);
    EXPECT_TRUE(bench.Calls().data.empty());
    // Step 0 is inside the length of 1, so this click writes. The block sent has 17 bytes,
    // although the editor's copy took 65.
    Click(*editor.GetStepButtons()[0]);
    ASSERT_EQ(bench.Calls().data.size(), 1u);
    EXPECT_EQ(bench.Calls().data[0].second.size(), 17u);
}

} // namespace
