// Editing the free piano roll with synthetic mouse and key events: the edge
// zones, the magnetic grid of start-edge and body drags, the limits, the
// overlap rule, alt-drag copies, double clicks, arrow-key nudges, delete,
// copy and paste, duplicate. Rows 60..75, 32 steps, 10 pixels each.
#include "FreePianoRollTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;

// Plays mouse and key gestures on a roll and compares the notes that result with expected texts or
// values. Positions are given in steps and rows, with row 0 at pitch 60, so row 2.5 is the middle
// of pitch 62. Notes load unselected, so a test first clicks or presses a note, or selects them
// together, before it changes them. Shown notes give the state during a drag or after nudges;
// committed notes and the written blob give the result. Tables of cases that change notes build a
// fresh bench for each case, so no selection or cursor carries over.
const juce::ModifierKeys kLeft = juce::ModifierKeys::leftButtonModifier;
// Frees a body drag from the magnetic grid. In JUCE the command modifier is the Ctrl key on
// Windows and Linux and a key of its own on macOS.
const juce::ModifierKeys kCommand(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier);
const juce::ModifierKeys kShift(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
const juce::ModifierKeys kAlt(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);

class FreePianoRollEditingTest : public ::testing::Test {
protected:
    // The length parameter is an index from 0, hence the minus one. It has to be set apart from
    // the roll's 32 steps, since a note may lie beyond the track length.
    Roll& Make(const std::vector<TestNote>& notes, int trackLength = 16)
    {
        Roll& roll = mBench.MakeRoll();
        mBench.SetIndex(RollBench::kLength, trackLength - 1);
        mBench.LoadNotes(notes);
        return roll;
    }
    // A click on the body of the note starting at `start` (1-step notes: its middle).
    void Click(float time, float row, juce::ModifierKeys mods = kLeft)
    {
        mBench.Press(time, row, mods);
        mBench.Release(time, row, mods);
    }
    // These stay as they were while a drag is running, so a check in mid-gesture has to read the
    // roll's shown notes.
    const FreePianoRollNotes& Notes() { return mBench.roll->GetCommittedNotes(); }

    RollBench mBench;
};

TEST_F(FreePianoRollEditingTest, EdgeZonesAndPressOnEmptySpace)
{
    Roll& roll = Make({{2.0f, 1.0f, 62}, {5.0f, 20.0f, 63}});
    struct Case {
        float x;
        float row;
        int mode;
    };
    // The x values are pixels. The first note covers 20 to 30 and has edge zones of 3 pixels; the
    // second covers 50 to 250 and has zones of 15, so the zones do not keep growing in proportion
    // to the length. The end zone includes its first pixel, 27 or 235.
    const std::vector<Case> cases{
        {22.9f, 2.5f, Roll::kStartEdge}, {23.1f, 2.5f, Roll::kBody}, {26.9f, 2.5f, Roll::kBody},
        {27.0f, 2.5f, Roll::kEndEdge},   {64.9f, 3.5f, Roll::kStartEdge}, {65.1f, 3.5f, Roll::kBody},
        {234.9f, 3.5f, Roll::kBody},     {235.0f, 3.5f, Roll::kEndEdge},  {40.0f, 2.5f, Roll::kNone},
    };
    for (const Case& c : cases) {
        // A plain move without a button is enough to set the mode. The x is passed in raw pixels
        // to hit the borders closely; just the y comes from the row.
        roll.mouseMove(RollEvent(roll, c.x, RollBench::At(roll, 0.0f, c.row).y, {}));
        EXPECT_EQ(roll.GetPointerMode(), c.mode) << c.x;
    }
    Click(2.5f, 2.5f);
    EXPECT_TRUE(Notes()[0].IsSelected());
    // A press on empty space clears the selection and puts the cursor on the nearest whole step,
    // here from 9.6 to 10.
    Click(9.6f, 8.5f);
    EXPECT_FALSE(Notes()[0].IsSelected());
    EXPECT_EQ(roll.GetRange(), std::make_pair(10.0f, 10.0f));
}

TEST_F(FreePianoRollEditingTest, StartEdgeFollowsFreelyThenSnapsOnceLatched)
{
    // The start is off the grid by 0.25 on purpose, to tell the two kinds of grid position apart:
    // whole steps, and steps that keep the note's own offset.
    Make({{2.25f, 4.0f, 62}});
    Click(4.0f, 2.5f);
    mBench.Press(2.35f, 2.5f);
    mBench.DragTo(2.95f, 2.5f);
    EXPECT_NEAR(mBench.roll->GetShownNotes()[0].start, 2.85f, 1e-4);
    // The pointer is now 1.3 steps from the press, and snapping has set in: the raw start of 3.55
    // goes to 3.25, which is nearer than 4. Going back to a raw 2.85 then gives 3.0, where the
    // same pointer position gave 2.85 before.
    mBench.DragTo(3.65f, 2.5f);
    EXPECT_NEAR(mBench.roll->GetShownNotes()[0].start, 3.25f, 1e-4);
    mBench.DragTo(2.95f, 2.5f); // back: still snapping
    EXPECT_NEAR(mBench.roll->GetShownNotes()[0].start, 3.0f, 1e-4);
    mBench.Release(2.95f, 2.5f);
    EXPECT_NEAR(Notes()[0].start, 3.0f, 1e-4);
    EXPECT_NEAR(Notes()[0].End(), 6.25f, 1e-4);
}

TEST_F(FreePianoRollEditingTest, BodyMovesOnTheMagneticGrid)
{
    struct Case {
        float noteStart;
        float move;
        bool latchFirst;
        juce::ModifierKeys mods;
        float expected;
    };
    // The start goes to the nearest whole step or whole step plus the original offset. From 2.25,
    // a raw 3.55 becomes 3.25, 3.75 becomes 4.0 and 4.15 becomes 4.25. With the command key the
    // raw value stands.
    const std::vector<Case> cases{
        {2.25f, 1.3f, true, kLeft, 3.25f},    {2.25f, 1.5f, true, kLeft, 4.0f},
        {2.25f, 1.9f, true, kLeft, 4.25f},    {2.25f, 1.3f, true, kCommand, 3.55f},
        {2.25f, 1.5f, true, kCommand, 3.75f}, {2.25f, 1.9f, true, kCommand, 4.15f},
        {2.0f, 0.1f, false, kLeft, 2.0f},
    };
    for (const Case& c : cases) {
        RollBench bench;
        bench.MakeRoll();
        bench.LoadNotes({{c.noteStart, 1.0f, 62}});
        const float press = c.noteStart + 0.5f;
        bench.Press(press, 2.5f);
        // Going 2.5 steps away first switches the snapping on; the next drag then tests the grid
        // itself and not the start of the gesture.
        if (c.latchFirst)
            bench.DragTo(press + 2.5f, 2.5f);
        bench.DragTo(press + c.move, 2.5f, c.mods);
        bench.Release(press + c.move, 2.5f, c.mods);
        EXPECT_NEAR(bench.roll->GetCommittedNotes()[0].start, c.expected, 1e-4) << c.move;
    }
}

TEST_F(FreePianoRollEditingTest, LimitsOfMovesAndResizes)
{
    Make({{0.0f, 1.0f, 60}, {31.0f, 1.0f, 63}, {10.0f, 0.3f, 65}, {20.0f, 1.0f, 67}});
    Click(0.5f, 0.5f);
    Click(31.5f, 3.5f, kShift);
    // The group moves as one: the note ending at 32 blocks the way right and the one on the lowest
    // row the way down, so neither note moves, even where it would have room alone.
    mBench.Gesture(0.5f, 0.5f, 3.5f, -1.5f); // right and down: both limits hold
    EXPECT_EQ(Describe(Notes()), "0.00/1.00@60* 10.00/0.30@65 20.00/1.00@67 31.00/1.00@63*");

    Click(10.1f, 5.5f); // the 0.3-step note (its body)
    mBench.Gesture(10.05f, 5.5f, 11.05f, 5.5f); // start zone: shortened to 0.1, the end in place
    EXPECT_EQ(Describe(Notes()), "0.00/1.00@60 10.20/0.10@65* 20.00/1.00@67 31.00/1.00@63");

    Click(20.5f, 7.5f);
    // The limit is the 32 steps of the roll, not the track length of 16, which this note lies
    // beyond from the start.
    mBench.Gesture(20.95f, 7.5f, 35.0f, 7.5f); // the end stops at the track maximum
    EXPECT_NEAR(Notes()[2].End(), 32.0f, 1e-4);
}

TEST_F(FreePianoRollEditingTest, OverlapRuleOnMovedNotes)
{
    struct Case {
        float otherStart;
        std::string expected;
    };
    // The other note is 2 steps long, so from 3.5 it would end at 5.5, behind the moved note's end
    // at 5. That tail is dropped, not kept as a note of its own.
    const std::vector<Case> cases{
        {3.5f, "3.50/0.50@62 4.00/1.00@62*"}, // cut short where the moved note starts
        {4.05f, "4.00/1.00@62*"},             // the moved note starts less than 0.1 after it: removed
    };
    for (const Case& c : cases) {
        RollBench bench;
        bench.MakeRoll();
        bench.LoadNotes({{0.0f, 1.0f, 62}, {c.otherStart, 2.0f, 62}});
        bench.Press(0.5f, 2.5f);
        bench.Release(0.5f, 2.5f);
        bench.Gesture(0.5f, 2.5f, 4.5f, 2.5f);
        EXPECT_EQ(Describe(bench.roll->GetCommittedNotes()), c.expected) << c.otherStart;
    }
}

TEST_F(FreePianoRollEditingTest, AltDragMovesSelectedCopies)
{
    Make({{0.0f, 1.0f, 60}, {2.0f, 1.0f, 61}, {4.0f, 1.0f, 62}});
    mBench.Key('a', juce::ModifierKeys::ctrlModifier);
    mBench.Gesture(0.5f, 0.5f, 8.5f, 0.5f, kAlt);
    EXPECT_EQ(Describe(Notes()), "0.00/1.00@60 2.00/1.00@61 4.00/1.00@62 8.00/1.00@60* 10.00/1.00@61* 12.00/1.00@62*");

    // 3 + 1020 notes leave room for one more, while three copies are wanted. The filler sits on
    // the top row, out of the way of the drag.
    std::vector<TestNote> many{{0.0f, 1.0f, 60}, {2.0f, 1.0f, 61}, {4.0f, 1.0f, 62}};
    for (int i = 0; i < 1020; ++i)
        many.push_back({20.0f + 0.01f * static_cast<float>(i), 0.5f, 75});
    mBench.LoadNotes(many);
    Click(0.5f, 0.5f);
    Click(2.5f, 1.5f, kShift);
    Click(4.5f, 2.5f, kShift);
    // The moved notes take precedence when space runs out: all three arrive, and of the originals
    // just the one at 0 remains, those at 2 and 4 being lost.
    mBench.Gesture(0.5f, 0.5f, 8.5f, 0.5f, kAlt);
    EXPECT_EQ(Notes().count, 1024u);
    const std::string first = "0.00/1.00@60 8.00/1.00@60* 10.00/1.00@61* 12.00/1.00@62* ";
    EXPECT_EQ(Describe(Notes()).substr(0, first.size()), first);
}

TEST_F(FreePianoRollEditingTest, ReleaseAtThePressDropsAResize)
{
    Make({{2.0f, 2.0f, 62}});
    Click(3.0f, 2.5f);
    // Taken after the selecting click, so that the count covers the resize alone.
    const std::size_t writes = mBench.Writes();
    mBench.Press(3.95f, 2.5f);
    mBench.DragTo(6.0f, 2.5f);
    EXPECT_NEAR(mBench.roll->GetShownNotes()[0].End(), 6.0f, 1e-4);
    // The position of the release decides: back where the press was, the resize seen during the
    // drag is discarded and no blob is written.
    mBench.Release(3.95f, 2.5f);
    EXPECT_EQ(Describe(Notes()), "2.00/2.00@62*");
    EXPECT_EQ(mBench.Writes(), writes);
}

TEST_F(FreePianoRollEditingTest, DoubleClicks)
{
    Make({{3.5f, 0.5f, 67, 40}});
    // 67 belongs to this scale, so setting it leaves the loaded note where it is.
    mBench.SetIndex(RollBench::kScale, 13); // 60, 67, 72
    mBench.DoubleClick(3.4f, 1.5f);         // 61 is off the scale
    EXPECT_EQ(Describe(Notes()), "3.50/0.50@67");
    // Time 3.4 lies before the note at 3.5, so this counts as empty space in step 3. The new note
    // fills the whole step, has velocity 100 and not the old 40, and becomes the selection and the
    // range.
    mBench.DoubleClick(3.4f, 7.5f); // replaces the note starting in step 3
    EXPECT_EQ(Describe(Notes()), "3.00/1.00@67*");
    EXPECT_EQ(Notes()[0].velocity, 100);
    EXPECT_EQ(mBench.roll->GetRange(), std::make_pair(3.0f, 4.0f));
    EXPECT_EQ(BlobCount(mBench.LastWrite()), 1u);
    mBench.DoubleClick(3.5f, 7.5f); // on a note: removed
    EXPECT_EQ(Notes().count, 0u);
    EXPECT_EQ(BlobCount(mBench.LastWrite()), 0u);
}

TEST_F(FreePianoRollEditingTest, ArrowNudges)
{
    struct Case {
        int key;
        std::vector<float> starts;
    };
    // Nudges stop at the same two kinds of position as a drag, whole steps and steps plus the
    // original offset of 0.25. Leftwards that is 2.0, 1.25, 1.0; rightwards 3.0, then 3.25.
    const std::vector<Case> cases{{juce::KeyPress::leftKey, {2.0f, 1.25f, 1.0f}},
                                  {juce::KeyPress::rightKey, {3.0f, 3.25f}}};
    for (const Case& c : cases) {
        RollBench bench;
        bench.MakeRoll();
        bench.LoadNotes({{2.25f, 1.0f, 62}});
        // With nothing selected the key is reported as not handled.
        EXPECT_FALSE(bench.Key(c.key)) << "nothing selected at the last reset";
        bench.Press(2.75f, 2.5f);
        bench.Release(2.75f, 2.5f);
        for (float start : c.starts) {
            EXPECT_TRUE(bench.Key(c.key));
            EXPECT_NEAR(bench.roll->GetShownNotes()[0].start, start, 1e-4);
        }
        EXPECT_NEAR(BlobNote(bench.LastWrite(), 0).start, c.starts.back(), 1e-4);
    }

    Make({{2.0f, 1.0f, 62}});
    Click(2.5f, 2.5f);
    // Shift makes the step an octave, from 62 to 74. The second press would reach 86 and is cut to
    // the top row, 75, instead of being ignored.
    mBench.Key(juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(mBench.roll->GetShownNotes()[0].pitch, 74);
    mBench.Key(juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier); // stops at the top row
    EXPECT_EQ(mBench.roll->GetShownNotes()[0].pitch, 75);
}

TEST_F(FreePianoRollEditingTest, DeleteAfterNudgesRestoresTheOthers)
{
    Make({{0.5f, 2.0f, 62}, {3.0f, 1.0f, 62}, {6.0f, 1.0f, 64}});
    Click(3.5f, 2.5f);
    mBench.Key(juce::KeyPress::leftKey);
    // The note goes from 3 over 2 to 1 and cuts the first one shorter on its way, in the end to
    // 0.5 steps.
    mBench.Key(juce::KeyPress::leftKey);
    EXPECT_EQ(Describe(mBench.roll->GetShownNotes()), "0.50/0.50@62 1.00/1.00@62* 6.00/1.00@64");
    // The cut was just shown, worked out from the notes before the nudges. Deleting the nudged
    // note therefore gives the first one its full 2 steps back, in the roll and in the blob.
    EXPECT_TRUE(mBench.Key(juce::KeyPress::deleteKey));
    EXPECT_EQ(Describe(Notes()), "0.50/2.00@62 6.00/1.00@64");
    EXPECT_EQ(BlobNote(mBench.LastWrite(), 0).length, 2.0f);
}

TEST_F(FreePianoRollEditingTest, CopyPasteAndDuplicate)
{
    Make({{0.0f, 1.0f, 60}, {2.0f, 1.0f, 61}, {4.0f, 1.0f, 62}});
    mBench.Key('a', juce::ModifierKeys::ctrlModifier);
    EXPECT_TRUE(mBench.Key('c', juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ(mBench.roll->GetClipboard().count, 3u);
    // The click also clears the selection, so the pasted notes end up as the only selected ones.
    // They keep their distances from the cursor: 29, 31 and 33, the last of which lies past step
    // 32 and is left out.
    Click(29.4f, 8.5f); // the cursor at 29
    mBench.Key('v', juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ(Describe(Notes()), "0.00/1.00@60 2.00/1.00@61 4.00/1.00@62 29.00/1.00@60* 31.00/1.00@61*");
    // Clears the selection of the pasted notes, so that the next copy finds nothing.
    Click(20.4f, 8.5f);
    mBench.Key('c', juce::ModifierKeys::commandModifier); // nothing selected: an empty clipboard
    EXPECT_EQ(mBench.roll->GetClipboard().count, 0u);

    struct Case {
        int trackLength;
        std::string expected;
    };
    // Without a selection the whole track is copied behind itself and its length doubled: 1 and 5
    // plus 16 give 17 and 21. At 32 there is no room left, so the notes stay as they are.
    const std::vector<Case> cases{{16, "1.00/1.00@60 5.00/1.00@62 17.00/1.00@60 21.00/1.00@62"},
                                  {32, "1.00/1.00@60 5.00/1.00@62"}};
    for (const Case& c : cases) {
        RollBench bench;
        bench.MakeRoll();
        bench.SetIndex(RollBench::kLength, c.trackLength - 1);
        bench.LoadNotes({{1.0f, 1.0f, 60}, {5.0f, 1.0f, 62}});
        EXPECT_TRUE(bench.Key('d', juce::ModifierKeys::ctrlModifier));
        EXPECT_EQ(Describe(bench.roll->GetCommittedNotes()), c.expected);
        EXPECT_EQ(bench.roll->GetTrackLength(), 32);
        // An assertion and not an expectation, because back() on an empty list would be undefined.
        ASSERT_FALSE(bench.bench.Calls().values.empty());
        EXPECT_EQ(bench.bench.Calls().values.back().id, RollBench::kLength);
        // The length is sent to the host as a fraction: 32 steps, the last index, is 1.0. It is
        // expected in the case at full length too.
        EXPECT_EQ(bench.bench.Calls().values.back().value, 1.0f);
    }
}

} // namespace
