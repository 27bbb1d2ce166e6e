// The step piano roll's mouse and key editing on a 4 x 32 roll of 10 x 10
// pixel cells: the cell (row, step) has its centre at (step * 10 + 5, row * 10 + 5).
#include "LogLines.h"
#include "PianoRollTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Bench = StepRollBench;
using Cell = PianoRoll::Cell;

constexpr float X(int step) { return static_cast<float>(step) * 10.0f + 5.0f; }
// Row 0 is the top row here, so Y(1) is 15. Tests that aim at the strip along the top of row 1 use
// y = 11 instead.
constexpr float Y(int row) { return static_cast<float>(row) * 10.0f + 5.0f; }

const juce::ModifierKeys kLeft = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys kRight = juce::ModifierKeys::rightButtonModifier;

TEST(PianoRollEditingTest, ClicksAddSelectAndRemoveNotes)
{
    struct Case {
        std::string attributes;
        float param2;
    };
    // Adding a note sets param1 to its default in both cases. The old param2 value of the cell
    // gives way to the default 0.6 unless reset-param2 is false, when 0.9 stays.
    for (const Case& c : std::vector<Case>{{"", 0.6f}, {"reset-param2='false'", 0.9f}}) {
        Bench bench;
        PianoRoll& roll = bench.Make("param1-default-val='0.3' param2-default-val='0.6' " + c.attributes);
        bench.SetCells(Bench::kParam2, {{1, 3, 0.9f}});
        bench.Click(X(3), Y(1));
        EXPECT_EQ(bench.Cell(1, 3), 1.0f) << c.attributes;
        EXPECT_FLOAT_EQ(roll.GetParam1Grid().At(1, 3), 0.3f);
        EXPECT_FLOAT_EQ(roll.GetParam2Grid().At(1, 3), c.param2) << c.attributes;
        // The grid is written row by row, so step 3 of row 1 is at 3 + 32 = 35.
        EXPECT_EQ(bench.LastWrite(Bench::kState)[3 + 32], 1.0f);
    }

    Bench bench;
    PianoRoll& roll = bench.Make("edit='true'");
    bench.SetCells(Bench::kState, {{1, 2, 3.0f}});
    // Counted after SetCells, so that the difference below is the click's own write. The click
    // writes the state once even though no cell changes.
    const std::size_t writes = bench.Writes(Bench::kState);
    // A plain click on the note's middle changes nothing but makes it the edited and selected note.
    bench.Click(X(3), Y(1));
    EXPECT_EQ(bench.Cell(1, 2), 3.0f);
    EXPECT_EQ(bench.Cell(1, 3), 0.0f);
    EXPECT_EQ(roll.GetEditedNote(), (Cell{1, 2}));
    EXPECT_EQ(roll.GetSelectedNote(), (Cell{1, 2}));
    EXPECT_EQ(bench.Writes(Bench::kState), writes + 1);
    EXPECT_EQ(bench.LastWrite(Bench::kState)[2 + 32], 3.0f);
    // A right click on its last step removes it.
    bench.Click(X(4), Y(1), kRight);
    // The length-3 note covers steps 2, 3 and 4, so a click at step 4 finds it although its length
    // is stored at step 2.
    EXPECT_EQ(bench.Cell(1, 2), 0.0f);
    // A right drag removes what it crosses.
    bench.SetCells(Bench::kState, {{2, 5, 1.0f}, {2, 7, 2.0f}});
    // The press starts on an empty cell, and the drag jumps from step 5 to step 8. The second note
    // is stored at step 7 but covers 7 and 8, so it is hit by its tail.
    bench.Move(X(4), Y(2));
    bench.Press(X(4), Y(2), kRight);
    bench.DragTo(X(5), Y(2), kRight);
    bench.DragTo(X(8), Y(2), kRight);
    bench.Release(X(8), Y(2), kRight);
    EXPECT_EQ(bench.Cell(2, 5), 0.0f);
    EXPECT_EQ(bench.Cell(2, 7), 0.0f);
    // The right and bottom edges count as the last cell.
    bench.Click(320.0f, 40.0f);
    // Dividing by 10 gives row 4 and step 32, one past the grid each way; the roll takes them as
    // row 3 and step 31.
    EXPECT_EQ(bench.Cell(3, 31), 1.0f);
}

TEST(PianoRollEditingTest, ColumnLimit)
{
    Bench bench;
    PianoRoll& roll = bench.Make("max-steps-per-column='2'");
    // Column 5 is full with two notes, and the note at (3, 8) is there to be dragged into it.
    bench.SetCells(Bench::kState, {{0, 5, 1.0f}, {1, 5, 1.0f}, {3, 8, 1.0f}});
    bench.Click(X(5), Y(2));
    EXPECT_EQ(bench.Cell(2, 5), 0.0f);
    bench.Gesture(X(8), Y(3), X(5), Y(3));
    // A note coming from another column counts like a new one, so the drag is refused and the note
    // stays where it was.
    EXPECT_EQ(bench.Cell(3, 8), 1.0f);
    EXPECT_EQ(bench.Cell(3, 5), 0.0f);
    EXPECT_FALSE(roll.AddNote(2, 5));
    // Moving within its own column still works.
    EXPECT_TRUE(roll.MoveNote(0, 5, 2, 5, false, 0.0f));
    // The moved note gives up its old place, so the column holds two notes before and two after.
    EXPECT_EQ(bench.Cell(2, 5), 1.0f);
}

TEST(PianoRollEditingTest, FreeDraw)
{
    Bench bench;
    // Free drawing needs a limit of one note per column; the roll refuses to be built with it
    // otherwise.
    PianoRoll& roll = bench.Make("free-draw='true' max-steps-per-column='1'");
    // The second note covers steps 6 and 7, so the stroke along row 2 meets an empty cell, a
    // column used by another row, and a longer note in its own row.
    bench.SetCells(Bench::kState, {{0, 3, 1.0f}, {2, 6, 2.0f}});
    bench.SetCells(Bench::kParam2, {{0, 3, 0.7f}});
    bench.Move(X(0), Y(2));
    bench.Press(X(0), Y(2));
    std::vector<std::size_t> writes;
    // Step 2 gets no event. The press at step 0 adds nothing by itself, as the empty cell (2, 0)
    // shows below; cells are filled by the drag events.
    for (int step : {1, 3, 6, 7}) {
        bench.DragTo(X(step), Y(2));
        writes.push_back(bench.Writes(Bench::kState));
    }
    bench.Release(X(7), Y(2));
    EXPECT_EQ(roll.GetDragMode(), PianoRoll::DragFreeDraw);
    EXPECT_EQ(bench.Cell(2, 0), 0.0f);
    EXPECT_EQ(bench.Cell(2, 1), 1.0f);
    EXPECT_EQ(bench.Cell(2, 3), 1.0f);
    EXPECT_EQ(bench.Cell(0, 3), 0.0f); // the other row's note on that step goes
    // The new note takes over the param2 value of the note it replaces, 0.7 from row 0.
    EXPECT_FLOAT_EQ(roll.GetParam2Grid().At(2, 3), 0.7f);
    EXPECT_EQ(bench.Cell(2, 6), 2.0f); // covered cells stay as they are
    // Step 7 is the second step of the note at step 6, so no note of its own is stored there.
    EXPECT_EQ(bench.Cell(2, 7), 0.0f);
    EXPECT_FLOAT_EQ(roll.GetParam1Grid().At(2, 1), 2.0f / 127.0f);
    // Each drag event writes the state exactly once, even over steps 6 and 7, where no cell
    // changes. The comparison starts at the second event.
    for (std::size_t i = 1; i < writes.size(); ++i)
        EXPECT_EQ(writes[i], writes[i - 1] + 1) << i;
}

TEST(PianoRollEditingTest, ResizingFromEitherEdge)
{
    {
        // The start handle of a length-4 note dragged 5 steps right stops at length 1.
        Bench bench;
        PianoRoll& roll = bench.Make();
        bench.SetCells(Bench::kState, {{1, 2, 4.0f}});
        // The note spans x = 20 to 60, so 21 lies on its start handle. The mode is already chosen
        // while hovering, before the press.
        bench.Move(21.0f, Y(1));
        ASSERT_EQ(roll.GetDragMode(), PianoRoll::DragNoteStart);
        bench.Press(21.0f, Y(1));
        bench.DragTo(71.0f, Y(1));
        // Read before the release, so this is the length shown during the drag. The end stays at
        // step 6: a start moved by 5 would be 7, so it stops at 5 with length 1.
        EXPECT_EQ(roll.GetCurrentLength(), 1.0f);
        bench.Release(71.0f, Y(1));
        EXPECT_EQ(bench.Cell(1, 2), 0.0f);
        EXPECT_EQ(bench.Cell(1, 5), 1.0f);
    }
    {
        // With half steps a 1.5 note shrinks to 0.5.
        Bench bench;
        PianoRoll& roll = bench.Make("length-in-half-steps='true'");
        bench.SetCells(Bench::kState, {{1, 2, 1.5f}});
        bench.Move(21.0f, Y(1));
        ASSERT_EQ(roll.GetDragMode(), PianoRoll::DragNoteStart);
        bench.Press(21.0f, Y(1));
        // The note ends at 3.5, so a start at step 3 leaves 0.5. The second drag goes six steps
        // further and must not shrink it any more.
        bench.DragTo(X(3), Y(1));
        bench.DragTo(X(9), Y(1));
        bench.Release(X(9), Y(1));
        EXPECT_EQ(bench.Cell(1, 2), 0.0f);
        EXPECT_EQ(bench.Cell(1, 3), 0.5f);
    }
    {
        // The end handle stops at the last step, for the edited note and every selected one.
        Bench bench;
        PianoRoll& roll = bench.Make("multi-select='true' enable-select-all='true'");
        bench.SetCells(Bench::kState, {{0, 20, 2.0f}, {1, 28, 2.0f}});
        // The note ends at x = 300, so 298 is on its end handle. From step 28 there is room for 32
        // - 28 = 4 steps.
        bench.Gesture(298.0f, Y(1), 1000.0f, Y(1));
        EXPECT_EQ(bench.Cell(1, 28), 4.0f);
        bench.Key('A', juce::ModifierKeys::ctrlModifier);
        ASSERT_EQ(roll.GetSelection().size(), 2u);
        bench.Move(218.0f, Y(0));
        ASSERT_EQ(roll.GetDragMode(), PianoRoll::DragNoteEnd);
        bench.Press(218.0f, Y(0));
        // All selected notes grow by one shared amount, limited by the note with the least room.
        // The note at step 28 already reaches step 32, so that amount is 0.
        bench.DragTo(1000.0f, Y(0));
        bench.Release(1000.0f, Y(0));
        EXPECT_EQ(bench.Cell(0, 20), 2.0f); // the other one has no room left
        EXPECT_EQ(bench.Cell(1, 28), 4.0f);
        // Shrinking stops when the shortest note is one step long; the others shrink as much.
        bench.Move(218.0f, Y(0));
        bench.Press(218.0f, Y(0));
        bench.DragTo(0.0f, Y(0));
        bench.Release(0.0f, Y(0));
        // The shortest note can lose one step, 2 to 1, so the longer one goes from 4 to 3 although
        // it could shrink further.
        EXPECT_EQ(bench.Cell(0, 20), 1.0f);
        EXPECT_EQ(bench.Cell(1, 28), 3.0f);
    }
    {
        // Lengthening to the left over a note at step 0 cuts that note and resets the cells it takes over.
        Bench bench;
        PianoRoll& roll = bench.Make("param1-default-val='0.1' param2-default-val='0.2'");
        bench.SetCells(Bench::kState, {{1, 0, 3.0f}, {1, 4, 2.0f}});
        // The 0.5 at step 2 belongs to the note that gets cut; it is set so that its reset to the
        // default can be seen.
        bench.SetCells(Bench::kParam1, {{1, 4, 0.8f}, {1, 2, 0.5f}});
        bench.SetCells(Bench::kParam2, {{1, 4, 0.9f}});
        bench.Move(41.0f, Y(1));
        ASSERT_EQ(roll.GetDragMode(), PianoRoll::DragNoteStart);
        bench.Press(41.0f, Y(1));
        bench.DragTo(X(1), Y(1));
        bench.Release(X(1), Y(1));
        EXPECT_EQ(bench.Cell(1, 0), 1.0f);
        // The end stays at step 6, so a start at step 1 gives length 5. The note at step 0 covered
        // steps 0 to 2 and keeps only step 0.
        EXPECT_EQ(bench.Cell(1, 1), 5.0f);
        EXPECT_EQ(bench.Cell(1, 4), 0.0f);
        // The values follow the note's start from step 4 to step 1, while steps 2 to 4, the old
        // start among them, get the defaults.
        EXPECT_FLOAT_EQ(roll.GetParam1Grid().At(1, 1), 0.8f);
        EXPECT_FLOAT_EQ(roll.GetParam2Grid().At(1, 1), 0.9f);
        for (unsigned s = 2; s <= 4; ++s) {
            EXPECT_FLOAT_EQ(roll.GetParam1Grid().At(1, s), 0.1f) << s;
            EXPECT_FLOAT_EQ(roll.GetParam2Grid().At(1, s), 0.2f) << s;
        }
    }
}

TEST(PianoRollEditingTest, MovingAndCopying)
{
    Bench bench;
    PianoRoll& roll = bench.Make();
    bench.SetCells(Bench::kState, {{2, 10, 6.0f}, {2, 20, 2.0f}});
    bench.SetCells(Bench::kParam1, {{2, 20, 0.4f}});
    // The drag of 70 pixels takes the note from step 20 to step 13, inside the note covering steps
    // 10 to 15, which is cut to the three steps before it.
    bench.Gesture(205.0f, Y(2), 135.0f, Y(2));
    EXPECT_EQ(bench.Cell(2, 10), 3.0f);
    EXPECT_EQ(bench.Cell(2, 13), 2.0f);
    EXPECT_EQ(bench.Cell(2, 20), 0.0f);
    // Step 14 is the second step of the moved note. Only step 20 had the value 0.4, so the move
    // spreads the start's value over the note.
    EXPECT_FLOAT_EQ(roll.GetParam1Grid().At(2, 14), 0.4f);
    // A move that would run past the last step is refused.
    EXPECT_TRUE(roll.MoveNote(2, 13, 2, 31, false, 0.0f));
    // A length of 2 from step 31 would end at 33. The call still returns true, so its result does
    // not tell whether the note moved.
    EXPECT_EQ(bench.Cell(2, 13), 2.0f);
    EXPECT_EQ(bench.Cell(2, 31), 0.0f);
    // A drag past the end stops where the note still fits; a row move goes with it.
    bench.Gesture(135.0f, Y(2), 1000.0f, Y(3));
    // The last start that fits is 32 - 2 = 30.
    EXPECT_EQ(bench.Cell(3, 30), 2.0f);
    EXPECT_EQ(bench.Cell(2, 13), 0.0f);
    // Alt held at the release copies.
    bench.Move(305.0f, Y(3));
    bench.Press(305.0f, Y(3));
    bench.DragTo(X(25), Y(0));
    // The press and drag were made without Alt, so the choice between move and copy is taken from
    // the modifiers of the release.
    bench.Release(X(25), Y(0), kLeft.withFlags(juce::ModifierKeys::altModifier));
    EXPECT_EQ(bench.Cell(3, 30), 2.0f);
    EXPECT_EQ(bench.Cell(0, 25), 2.0f);
}

TEST(PianoRollEditingTest, ValueDrags)
{
    struct Case {
        std::string label;
        bool shift;
        // dy is in pixels and negative upwards, which raises the value.
        float start, dy, expected;
    };
    // The default step is 0.004 per pixel: 100 pixels up from 0.3 give 0.7, and results are held
    // between 0 and 1. The pixel distance is rounded first, halves to the even number: 2.5 becomes
    // 2 and gives 0.308, 3.5 becomes 4 and gives 0.316.
    const std::vector<Case> cases{
        {"param2 up 100", true, 0.3f, -100.0f, 0.7f},   {"param2 limited", true, 0.8f, -100.0f, 1.0f},
        {"param2 down", true, 0.3f, 50.0f, 0.1f},      {"halves to even, 2.5", true, 0.3f, -2.5f, 0.308f},
        {"halves to even, 3.5", true, 0.3f, -3.5f, 0.316f}, {"param1 up 100", false, 0.3f, -100.0f, 0.7f},
        {"param1 floor", false, 0.3f, 100.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Bench bench;
        PianoRoll& roll = bench.Make();
        bench.SetCells(Bench::kState, {{1, 4, 2.0f}});
        bench.SetCells(c.shift ? Bench::kParam2 : Bench::kParam1, {{1, 4, c.start}});
        // Shift has to be set before the hover, because the mouse move already picks between
        // param1 and param2.
        bench.shift = c.shift;
        // y = 11 is one pixel below the top edge of row 1, within the strip where a drag changes a
        // value instead of moving the note.
        bench.Move(X(4), 11.0f);
        ASSERT_EQ(roll.GetDragMode(), c.shift ? PianoRoll::DragParam2 : PianoRoll::DragParam1) << c.label;
        bench.Press(X(4), 11.0f);
        bench.DragTo(X(4), 11.0f + c.dy);
        bench.Release(X(4), 11.0f + c.dy);
        const Ondrel::JuceOndrelLib::StepGrid& grid = c.shift ? roll.GetParam2Grid() : roll.GetParam1Grid();
        EXPECT_NEAR(grid.At(1, 4), c.expected, 1e-5f) << c.label;
        // Only step 4 was given the start value, yet step 5 ends with the same result: the whole
        // note gets the new value.
        EXPECT_NEAR(grid.At(1, 5), c.expected, 1e-5f) << c.label;
        EXPECT_EQ(bench.Cell(1, 4), 2.0f) << c.label;
    }
    // Each grid has its own sensitivity.
    Bench bench;
    PianoRoll& roll = bench.Make("param1-sensitivity='0.01'");
    bench.SetCells(Bench::kState, {{1, 4, 1.0f}});
    bench.Gesture(X(4), 11.0f, X(4), 1.0f);
    // Ten pixels up from 0 give 10 * 0.01 = 0.1 here, and 10 * 0.004 = 0.04 for param2, which
    // keeps its default.
    EXPECT_NEAR(roll.GetParam1Grid().At(1, 4), 0.1f, 1e-5f);
    bench.shift = true;
    bench.Gesture(X(4), 11.0f, X(4), 1.0f);
    EXPECT_NEAR(roll.GetParam2Grid().At(1, 4), 0.04f, 1e-5f);
    // Only the param2 grid bound, no Shift: the top strip moves the note.
    Bench lone;
    PianoRoll& moving = lone.Make("", Bench::Roles({"IsRunning", "PositionPointerCurrentStep", "PositionPointerInStep",
                                                    "SequencerState", "SequencerParam2State"}));
    lone.SetCells(Bench::kState, {{1, 4, 1.0f}});
    lone.Move(X(4), 11.0f);
    EXPECT_EQ(moving.GetDragMode(), PianoRoll::DragMove);
}

TEST(PianoRollEditingTest, SelectionKeys)
{
    Bench bench;
    PianoRoll& roll = bench.Make("multi-select='true' enable-select-all='true' enable-del-key='true'");
    bench.SetCells(Bench::kState, {{0, 2, 3.0f}, {1, 6, 1.0f}, {3, 10, 1.0f}});
    // From the empty cell (2, 4) to (0, 6): every note covering a cell of the rectangle.
    bench.Gesture(X(4), Y(2), X(6), Y(0));
    // The rectangle covers rows 0 to 2 and steps 4 to 6. The note at (0, 2) reaches it only with
    // its last step, step 4, and is listed by its start; the note in row 3 is outside.
    EXPECT_EQ(roll.GetSelection(), (std::vector<Cell>{{0, 2}, {1, 6}}));
    EXPECT_EQ(roll.GetDragMode(), PianoRoll::DragNone);
    // A press outside the selection clears it.
    bench.Move(X(20), Y(3));
    bench.Press(X(20), Y(3));
    // Checked before the release, so it is the press that clears the selection.
    EXPECT_TRUE(roll.GetSelection().empty());
    bench.Release(X(20), Y(3));

    // Ctrl+A selects the notes but returns false, so JUCE goes on offering the key to other
    // components. Delete returns true when it removed something and false on an empty selection.
    EXPECT_FALSE(bench.Key('A', juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ(roll.GetSelection(), (std::vector<Cell>{{0, 2}, {1, 6}, {3, 10}}));
    EXPECT_FALSE(bench.Key('B', juce::ModifierKeys::ctrlModifier));
    EXPECT_TRUE(bench.Key(juce::KeyPress::deleteKey));
    for (const auto& [row, step] : std::vector<std::pair<unsigned, unsigned>>{{0, 2}, {1, 6}, {3, 10}})
        EXPECT_EQ(bench.Cell(row, step), 0.0f) << row << "," << step;
    EXPECT_EQ(bench.LastWrite(Bench::kState), std::vector<float>(128, 0.0f));
    EXPECT_TRUE(roll.GetSelection().empty());
    EXPECT_FALSE(bench.Key(juce::KeyPress::deleteKey));

    // Without the options the keys are not handled and change nothing.
    Bench plain;
    PianoRoll& other = plain.Make("multi-select='true'");
    plain.SetCells(Bench::kState, {{0, 2, 3.0f}});
    EXPECT_FALSE(plain.Key('A', juce::ModifierKeys::ctrlModifier));
    EXPECT_TRUE(other.GetSelection().empty());
    // The press is on the note itself, so the unhandled Delete that follows is not for want of a
    // note under the mouse.
    plain.Press(X(2), Y(0));
    EXPECT_FALSE(plain.Key(juce::KeyPress::deleteKey));
    EXPECT_EQ(plain.Cell(0, 2), 3.0f);
}

TEST(PianoRollEditingTest, TrackLengthDrag)
{
    for (const bool polyrhythm : {true, false}) {
        Bench bench(4, 32, true);
        PianoRoll& roll = bench.Make("", Bench::Roles(Bench::kGridRoles) +
                                             Bench::Roles({"TrackLength", "SequencerPolyrhythm"}));
        // The lengths, one float per row, are set while polyrhythm is on. Switching it off
        // afterwards puts every row on one common length, which is 16 already.
        bench.SetValue(Bench::kPolyrhythm, 1.0f);
        bench.SetFloats(Bench::kTrackLength, std::vector<float>(4, 16.0f));
        if (!polyrhythm)
            bench.SetValue(Bench::kPolyrhythm, 0.0f);
        // Created after the setup and before the drag, so that it collects the drag's own
        // messages.
        LogLines log({"gui"});
        bench.Move(160.0f, Y(1));
        ASSERT_EQ(roll.GetDragMode(), PianoRoll::DragTrackLength);
        bench.Press(160.0f, Y(1));
        // 160 is the end of a 16-step track at 10 pixels a step, and 100 is the end of a 10-step
        // one. Only row 1 follows with polyrhythm on, all four rows with it off.
        bench.DragTo(100.0f, Y(1));
        bench.Release(100.0f, Y(1));
        const std::vector<float> expected =
            polyrhythm ? std::vector<float>{16.0f, 10.0f, 16.0f, 16.0f} : std::vector<float>(4, 10.0f);
        EXPECT_EQ(roll.GetTrackLengths(), expected) << polyrhythm;
        EXPECT_EQ(bench.LastWrite(Bench::kTrackLength), expected);
        // One matching line is enough, and the text may be part of a longer message. The dragged
        // row is named even when all rows change.
        bool traced = false;
        for (const LogLines::Line& line : log.Lines())
            traced |= line.category == "gui" && line.level == "debug" &&
                      line.message.find("[PianoRoll Row 1]: Moving Track Length to 10") != std::string::npos;
        EXPECT_TRUE(traced) << log.Dump();
    }
}

TEST(PianoRollEditingTest, CursorsByMode)
{
    struct Case {
        std::string attributes;
        float x, y;
        bool shift;
        juce::MouseCursor::StandardCursorType cursor;
    };
    // The note covers x = 20 to 50, so 21 and 48 are its handles and 35 its middle. With resizing
    // off the handles give the normal cursor and do not turn into places to move from. The last
    // case is the end of a 32-step track at x = 320.
    const std::vector<Case> cases{
        {"", 21.0f, Y(1), false, juce::MouseCursor::LeftEdgeResizeCursor},
        {"", 48.0f, Y(1), false, juce::MouseCursor::RightEdgeResizeCursor},
        {"", X(3), Y(1), false, juce::MouseCursor::UpDownLeftRightResizeCursor},
        {"", X(3), 11.0f, false, juce::MouseCursor::UpDownResizeCursor},
        {"", X(3), 11.0f, true, juce::MouseCursor::UpDownResizeCursor},
        {"", X(10), Y(1), false, juce::MouseCursor::NormalCursor},
        {"enable-notes-resizing='false'", 21.0f, Y(1), false, juce::MouseCursor::NormalCursor},
        {"enable-notes-resizing='false'", 48.0f, Y(1), false, juce::MouseCursor::NormalCursor},
        {"", 319.0f, Y(2), false, juce::MouseCursor::LeftRightResizeCursor},
    };
    for (const Case& c : cases) {
        Bench bench;
        PianoRoll& roll = bench.Make(c.attributes, Bench::Roles(Bench::kGridRoles) + Bench::Roles({"TrackLength"}));
        bench.SetCells(Bench::kState, {{1, 2, 3.0f}});
        bench.shift = c.shift;
        bench.Move(c.x, c.y);
        EXPECT_TRUE(roll.getMouseCursor() == juce::MouseCursor(c.cursor))
            << c.attributes << " at " << c.x << "," << c.y << " mode " << roll.GetDragMode();
    }
    // With resizing off a handle drag changes nothing.
    Bench bench;
    bench.Make("enable-notes-resizing='false'");
    bench.SetCells(Bench::kState, {{1, 2, 3.0f}});
    bench.Gesture(21.0f, Y(1), X(8), Y(1));
    bench.Gesture(48.0f, Y(1), X(8), Y(1));
    // Neither gesture moves the note either: a drag that starts on a disabled handle is dropped,
    // not taken as a move.
    EXPECT_EQ(bench.Cell(1, 2), 3.0f);
}

} // namespace
