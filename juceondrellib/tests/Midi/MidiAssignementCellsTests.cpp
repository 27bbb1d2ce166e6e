// The editable cells of a MIDI assignment row: the channel menu, the
// controller-number box and the two range-limit cells, over the real store.
#include "ButtonTestSupport.h"
#include "ComboboxTestSupport.h"
#include "Midi/MidiAssignementCC.h"
#include "Midi/MidiAssignementChannel.h"
#include "Midi/MidiListTestSupport.h"
#include "Midi/MidiMinMaxSlider.h"
#include "stlutils/float_to_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using MidiTest::LearnStore;
using Ondrel::JuceOndrelLib::MidiAssignementCC;
using Ondrel::JuceOndrelLib::MidiAssignementChannel;
using Ondrel::JuceOndrelLib::MidiMinMaxSlider;
using OrvexTest::FakeController;
using OrvexTest::MenuRecorder;

constexpr int kCC = 10;
constexpr int kCutoff = 5;
constexpr int kResonance = 6;

class MidiCellsTest : public ::testing::Test {
protected:
    MidiCellsTest()
    {
        store.Assign({{kCC, 0, kCutoff}});
        // The ends are stored as steps of 127: 0.2 * 127 = 25.4 becomes 25 and 0.8 * 127 = 101.6
        // becomes 102, the two numbers the tests below expect.
        store.SetControllerRange(kCC, 0, false, 0.2f, 0.8f);
        // Forgets whatever the set-up recorded, so that a test sees the calls its own cell causes.
        store.calls.clear();
    }
    // Hands out the recorded calls and leaves the list empty, so a bare Calls() also serves as a
    // reset.
    std::vector<std::string> Calls() { return std::exchange(store.calls, {}); }

    LearnStore store;
    MenuRecorder menus;
};

TEST_F(MidiCellsTest, ChannelMenuMovesTheAssignmentAndDropsTheParameterThere)
{
    // Puts another parameter on the target place, (10, channel 1), so that the move has something
    // to displace.
    store.Assign({{kCC, 1, kResonance}});
    MidiAssignementChannel cell("Channel_Selector_5", &store, kCC, 0, false);
    // Menu items count channels from 1 and the store from 0: answer 2 means channel index 1.
    menus.Answer(2);
    cell.mouseUp(OrvexTest::MouseAt(cell));

    std::vector<std::string> expected;
    for (int channel = 1; channel <= 16; ++channel)
        expected.push_back(std::to_string(channel) + ":" + std::to_string(channel));
    EXPECT_EQ(menus.Last(), expected);
    // Parameter 6 is taken off the target first, then 5 leaves its old place, and last 5 is
    // assigned anew. Just the final step carries "host".
    EXPECT_EQ(Calls(), (std::vector<std::string>{"assign 6 -1 -1", "assign 5 -1 -1", "assign 5 10 1 host"}));
    EXPECT_EQ(store.ParamAt(kCC, 0), -1);
    ASSERT_EQ(store.ParamAt(kCC, 1), kCutoff);
    // The range set for channel 0 travels with the parameter: still steps 25 and 102.
    EXPECT_EQ(store.Entry(kCC, 1)->min, 25);
    EXPECT_EQ(store.Entry(kCC, 1)->max, 102);
    EXPECT_EQ(cell.GetChannel(), 1);
    EXPECT_FALSE(cell.IsBusy());
}

TEST_F(MidiCellsTest, ChannelMenuWithoutChangeAndDisabledCellDoNothing)
{
    MidiAssignementChannel cell("Channel_Selector_5", &store, kCC, 0, false);
    // 0 dismisses the menu and 1 picks the channel the cell already has (index 0). Both open a
    // menu, but neither may reach the store.
    for (const int answer : {0, 1}) {
        menus.Answer(answer);
        cell.mouseUp(OrvexTest::MouseAt(cell));
    }
    EXPECT_EQ(menus.Menus().size(), 2u);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(store.ParamAt(kCC, 0), kCutoff);

    MidiAssignementChannel editCell("Channel_Selector_5", &store, kCC, 0, true);
    editCell.setEnabled(false);
    editCell.mouseUp(OrvexTest::MouseAt(editCell));
    EXPECT_EQ(menus.Menus().size(), 2u) << "a disabled cell opens no menu";
}

// A controller cell of the row (10, channel 0) with the list's input restriction.
struct CCCell {
    explicit CCCell(LearnStore& store) : cell("CC_Selector_5", &store, kCC, 0, false)
    {
        cell.SetInputRestriction(3, "0123456789");
        // Gives the box its starting text "10", which Escape goes back to as long as nothing else
        // was committed.
        cell.SetCommittedText(std::to_string(kCC));
    }
    void Type(const std::string& text)
    {
        // JUCE applies the input filter to text inserted at the caret but not to setText, so the
        // typed text has to go in by insertion for the restriction to act.
        cell.GetEditor().setText({}, false);
        cell.GetEditor().insertTextAtCaret(juce::String(text));
    }
    std::string Text() const { return cell.GetEditorText().toStdString(); }
    void Return() { cell.textEditorReturnKeyPressed(cell.GetEditor()); }
    void Escape() { cell.textEditorEscapeKeyPressed(cell.GetEditor()); }
    MidiAssignementCC cell;
};

TEST_F(MidiCellsTest, ControllerNumbersAreReadAndClamped)
{
    // Too large a number is held at 127, an empty text reads as 0, and reading stops at the first
    // character that is no digit ("7x" gives 7).
    const std::vector<std::pair<std::string, int>> cases{{"200", 127}, {"", 0}, {"7x", 7}, {"127", 127}, {"0", 0}};
    for (const auto& [text, number] : cases)
        EXPECT_EQ(MidiAssignementCC::ParseControllerNumber(text), number) << text;

    CCCell cc(store);
    cc.Type("200");
    cc.Return();
    EXPECT_EQ(store.ParamAt(127, 0), kCutoff);
    EXPECT_EQ(store.ParamAt(kCC, 0), -1);
    EXPECT_EQ(store.Entry(127, 0)->min, 25) << "the range moves along";
    EXPECT_EQ(cc.cell.GetCCNumber(), 127);

    // Emptying the box and pressing Return is not a cancel: it commits controller 0, so the
    // parameter moves on from 127 to 0.
    cc.Type("");
    cc.Return();
    EXPECT_EQ(store.ParamAt(0, 0), kCutoff);
}

TEST_F(MidiCellsTest, ControllerCellAcceptsThreeDigitsOnly)
{
    CCCell cc(store);
    // Letters are dropped before the length is cut: "1234" remains and is shortened to "123".
    // Cutting first would leave just "1".
    cc.Type("a1b2c3d4");
    EXPECT_EQ(cc.Text(), "123");
}

TEST_F(MidiCellsTest, LeavingTheControllerCellCommitsLikeReturn)
{
    // Controller 30 is already taken by parameter 6, so the commit has to displace it.
    store.Assign({{30, 0, kResonance}});
    CCCell cc(store);
    cc.Type("30");
    Calls();
    cc.cell.textEditorFocusLost(cc.cell.GetEditor());
    // Same order as for a channel move, but here the two removals carry "host" as well.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"assign 6 -1 -1 host", "assign 5 -1 -1 host", "assign 5 30 0 host"}));
    EXPECT_EQ(store.ParamAt(30, 0), kCutoff);
    EXPECT_FALSE(cc.cell.IsBusy());
}

TEST_F(MidiCellsTest, SameNumberChangesNothingAndEscapeRestoresTheLastCommittedText)
{
    MidiAssignementCC cell("CC_Selector_5", &store, 7, 0, false);
    cell.SetCommittedText("7");
    store.Assign({{7, 0, kCutoff}});
    Calls();
    // "007" reads as 7, the number the cell already has, so the store is left alone. The text
    // still counts as committed, which is why the Escape below brings back "007" and not "7".
    cell.GetEditor().setText("007", false);
    cell.textEditorReturnKeyPressed(cell.GetEditor());
    EXPECT_TRUE(Calls().empty());
    cell.GetEditor().setText("12", false);
    cell.textEditorEscapeKeyPressed(cell.GetEditor());
    EXPECT_EQ(cell.GetEditor().getText().toStdString(), "007");
    EXPECT_TRUE(Calls().empty());

    CCCell cc(store);
    cc.Type("55");
    cc.Escape();
    EXPECT_EQ(cc.Text(), "10") << "nothing committed yet: the number it was given";
}

// A range cell of (10, channel 0) in a 60 x 20 box, its parameter shown in Hz.
struct RangeCell {
    RangeCell(LearnStore& store, int limit, bool flipped = false)
        : controller(MidiTest::HertzParameter("Cutoff", flipped), kCutoff),
          cell(limit == 0 ? "Param_5_Min_Slider" : "Param_5_Max_Slider", &store, &controller, kCC, 0, limit, false)
    {
        cell.setBounds(0, 100, 60, 20);
    }
    void DragUp(int pixels)
    {
        // The press is at y 10 and the drag ends `pixels` higher; moving up raises the value.
        cell.mouseDown(OrvexTest::MouseAt(cell, juce::ModifierKeys::leftButtonModifier, 5.0f, 10.0f));
        cell.mouseDrag(OrvexTest::MouseAt(cell, juce::ModifierKeys::leftButtonModifier, 5.0f,
                                          10.0f - static_cast<float>(pixels)));
        cell.mouseUp(OrvexTest::MouseAt(cell));
    }
    // The text expected for a position of 0..1 on a scale from 20 to 100 Hz: 0 gives 20 Hz, 0.5
    // gives 60 Hz.
    static std::string Hertz(float position) { return stlutils::float_to_string(20.0f + 80.0f * position, 1) + " Hz"; }
    // Declared before the cell, which receives its address, so that it is built first and
    // destroyed last.
    FakeController controller;
    MidiMinMaxSlider cell;
};

TEST_F(MidiCellsTest, DraggingTheMinimumStoresItInSteps)
{
    store.SetControllerRange(kCC, 0, false, 0.0f, 0.8f);
    RangeCell min(store, 0);
    EXPECT_EQ(min.cell.GetText(), RangeCell::Hertz(0.0f));
    min.DragUp(50);
    // From 0, 50 pixels give step 64 of 127, and the maximum stays at 102. The cell then reports
    // 64 / 127, the stored step.
    EXPECT_EQ(store.Entry(kCC, 0)->min, 64);
    EXPECT_EQ(store.Entry(kCC, 0)->max, 102);
    EXPECT_FLOAT_EQ(min.cell.GetValue(), 64.0f / 127.0f);
    EXPECT_EQ(min.cell.GetText(), RangeCell::Hertz(64.0f / 127.0f));
}

TEST_F(MidiCellsTest, MaximumBelowMinimumIsStoredInverted)
{
    RangeCell max(store, 1);
    EXPECT_FLOAT_EQ(max.cell.GetValue(), 102.0f / 127.0f);
    max.cell.SetValue(0.1f);
    // 0.1 * 127 = 12.7 becomes 13, below the minimum of 25. The ends are neither swapped nor
    // pushed apart.
    EXPECT_EQ(store.Entry(kCC, 0)->min, 25);
    EXPECT_EQ(store.Entry(kCC, 0)->max, 13);
}

TEST_F(MidiCellsTest, InvertedMappingShowsTheOppositeValue)
{
    RangeCell min(store, 0, true);
    // With a flipped parameter, step 25 stands for the position 1 - 25 / 127 = 0.803, about 84.3
    // Hz.
    EXPECT_EQ(min.cell.GetText(), RangeCell::Hertz(1.0f - 25.0f / 127.0f));
    MidiMinMaxSlider noController("Param_5_Min_Slider", &store, nullptr, kCC, 0, 0, false);
    EXPECT_EQ(noController.GetText(), "");
}

} // namespace
