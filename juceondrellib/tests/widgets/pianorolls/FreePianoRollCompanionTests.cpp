// The piano roll's companions, linked to it by name: the velocity lane
// (selection by click and rubber band, velocity drags mirrored into the roll
// and committed at the release or when the pointer leaves, its selection
// signal) and the range display (cursor, range bar, marks of the selected
// notes); one picture of a roll with both.
#include "FreePianoRollTestSupport.h"
#include "PaintProbe.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;

// Checks that the lane and the range display stay in step with a roll, and how they behave without
// one. The fixture builds the roll first, then a lane that links to it by name; from there notes,
// selections and ranges pass between the two, and the tests read both sides and the written blob.
// Shown notes follow a running drag, while committed notes and the blob are checked once the
// gesture has ended. The pixel table of the display is fed by hand through its callbacks, and the
// last test stacks the three components in one panel.
constexpr int kLaneHeight = 100;

class FreePianoRollCompanionTest : public ::testing::Test {
protected:
    // A roll (rows 60..75, 32 steps, track length 16) with the notes, and a lane following the named roll.
    Lane& MakeLane(const std::vector<TestNote>& notes, const std::string& rollName = "roll",
                   const std::string& attributes = "")
    {
        // The roll must exist before the lane is initialised below, because the lane links to it
        // by name.
        mBench.MakeRoll();
        // The parameter is an index counted from 0, so 15 stands for a track length of 16 steps.
        mBench.SetIndex(RollBench::kLength, 15);
        // The extra attributes are pasted directly behind a closing quote, so a caller has to
        // start them with a space.
        mLaneXml = std::make_unique<MutableXml>(
            "<freevelocityroll free-piano-roll='" + rollName +
            "' track-max-length='32'" + attributes + "><multiple_params title='IsRunning' param='Running'/>"
            "<multiple_params title='TrackLength' param='Length'/></freevelocityroll>");
        mLane = Lane::Create(mLaneXml->Root(), "lane", mBench.bench.Shared());
        mLane->setBounds(0, 0, 320, kLaneHeight);
        mLane->InitAfterAllGUILoaded(mBench.bench.Shared());
        // The lane has its own controller for the track length, so the value set on the roll is
        // set here a second time. The cast to a reference throws if that controller is not the
        // fake one.
        dynamic_cast<FakeController&>(mLane->GetParameterControllerAt(Lane::kTrackLength)).SetIndexFromHost(15);
        mLane->UpdateViewFromModel(RollBench::kLength);
        mJournal.Watch<int, int>(*mLane, "SelectedVelocityRangeChanged");
        mBench.LoadNotes(notes);
        // A linked lane gets its notes through the roll. Without a link nothing would arrive, so
        // the same notes are handed over directly.
        if (mLane->mPianoRoll == nullptr)
            mLane->OnNotesChanged(mBench.roll->GetCommittedNotes());
        // Drops the signals raised while setting up, so that a test reads just those of its own
        // gestures.
        mJournal.Take();
        return *mLane;
    }
    // The y of a velocity inside its band.
    static float VelocityY(int velocity)
    {
        // The velocities 127 to 1 run from y = 2.7 down to y = 97, which makes one pixel about
        // 1.34 velocity units. Velocity 50, for example, gives 95 * 78 / 127 + 2 = 60.3.
        return 0.95f * kLaneHeight * (1.0f - static_cast<float>(velocity - 1) / 127.0f) + 2.0f;
    }
    // These three take pixels of the lane, unlike the presses of mBench, which take steps and
    // rows. At 10 pixels a step, x = 20 is step 2.
    void Press(float x, float y) { mLane->mouseDown(RollEvent(*mLane, x, y, juce::ModifierKeys::leftButtonModifier)); }
    void Drag(float x, float y) { mLane->mouseDrag(RollEvent(*mLane, x, y, juce::ModifierKeys::leftButtonModifier)); }
    void Release(float x, float y) { mLane->mouseUp(RollEvent(*mLane, x, y, juce::ModifierKeys::leftButtonModifier)); }

    // Members are destroyed in reverse order: the journal that watches the lane goes first, then
    // the lane, its XML, and last the bench with the roll and the shared state.
    RollBench mBench;
    std::unique_ptr<MutableXml> mLaneXml;
    std::unique_ptr<Lane> mLane;
    SignalJournal mJournal;
};

TEST_F(FreePianoRollCompanionTest, EmptyLanePressStartsARubberBand)
{
    Lane& lane = MakeLane({});
    Press(100.0f, 50.0f);
    EXPECT_TRUE(lane.IsRubberBandActive());
    // With nothing selected the signal carries an inverted range, a minimum of 128 and a maximum
    // of -1, which no real selection can produce.
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"SelectedVelocityRangeChanged(128,-1)"}));
    EXPECT_EQ(mBench.roll->GetRange(), std::make_pair(10.0f, 10.0f));
    Release(100.0f, 50.0f);
    EXPECT_FALSE(lane.IsRubberBandActive());
}

TEST_F(FreePianoRollCompanionTest, VelocityDragClampsAndComesBackWithinOneGesture)
{
    MakeLane({{0.0f, 4.0f, 60, 10}, {8.0f, 4.0f, 62, 120}});
    mBench.Key('a', juce::ModifierKeys::ctrlModifier); // the roll selects; the lane follows
    mJournal.Take();
    const float y = VelocityY(10);
    Press(20.0f, y);
    // 100 pixels up are worth 100 * 127 / 95 = 133 units, so both velocities run into the limit of
    // 127.
    Drag(20.0f, y - kLaneHeight);
    EXPECT_EQ(Describe(mBench.roll->GetShownNotes()), "0.00/4.00@60* 8.00/4.00@62*");
    EXPECT_EQ(mBench.roll->GetShownNotes()[0].velocity, 127);
    EXPECT_EQ(mBench.roll->GetShownNotes()[1].velocity, 127);
    // Back at the height of the press both notes regain their own velocities. The drag therefore
    // has to count from the values at the press; adding to the clamped ones would lose the
    // distance between 10 and 120.
    Drag(20.0f, y);
    EXPECT_EQ(mLane->GetShownNotes()[0].velocity, 10);
    EXPECT_EQ(mLane->GetShownNotes()[1].velocity, 120);
    Drag(20.0f, y - 30.0f);
    Release(20.0f, y - 30.0f);
    // 30 pixels are worth 40 whole units, so the pressed note goes from 10 to 50. The other would
    // reach 160 and stops at 127, hence a final signal of (50,127).
    const int raised = 10 + static_cast<int>(30.0f * 127.0f / (0.95f * kLaneHeight));
    EXPECT_EQ(mBench.roll->GetCommittedNotes()[0].velocity, raised);
    EXPECT_EQ(BlobNote(mBench.LastWrite(), 0).velocity, raised);
    EXPECT_EQ(mJournal.Take().back(), "SelectedVelocityRangeChanged(" + std::to_string(raised) + "," +
                                          std::to_string(std::min(127, 120 + raised - 10)) + ")");
}

TEST_F(FreePianoRollCompanionTest, ClickSelection)
{
    Lane& lane = MakeLane({{0.0f, 4.0f, 60, 50}, {1.5f, 2.2f, 62, 90}, {10.0f, 1.0f, 64, 50}});
    // Step 2 lies under both the note at 0 and the one at 1.5, so the height decides: y = 30.4
    // belongs to velocity 90, y = 60.3 to 50. The range widens 1.5 to 3.7 outwards to 1 to 4.
    Press(20.0f, VelocityY(90)); // the unselected note at 1.5: only it, the range over its whole steps
    Release(20.0f, VelocityY(90));
    EXPECT_EQ(Describe(mBench.roll->GetCommittedNotes()), "0.00/4.00@60 1.50/2.20@62* 10.00/1.00@64");
    EXPECT_EQ(lane.GetSelectedRange(), std::make_pair(1.0f, 4.0f));
    EXPECT_EQ(mBench.roll->GetRange(), std::make_pair(1.0f, 4.0f));

    mBench.roll->keyPressed(juce::KeyPress('a', juce::ModifierKeys::ctrlModifier, 0));
    Press(20.0f, VelocityY(90)); // already selected: the selection stays
    Release(20.0f, VelocityY(90));
    EXPECT_EQ(Describe(mBench.roll->GetCommittedNotes()), "0.00/4.00@60* 1.50/2.20@62* 10.00/1.00@64*");

    // Overlapping candidates: a selected one wins over a nearer unselected one.
    mBench.LoadNotes({{0.0f, 4.0f, 60, 50}, {1.0f, 4.0f, 62, 50}});
    Press(5.0f, VelocityY(50)); // selects the note at 0 (the only one under x = 5)
    Release(5.0f, VelocityY(50));
    // Step 1.5 is covered by both notes at the same velocity, so height cannot separate them and
    // the selection has to.
    EXPECT_EQ(lane.FindNoteAt({15.0f, VelocityY(50)}), 0);
}

TEST_F(FreePianoRollCompanionTest, RubberBandCountsOnlyTheNoteStalk)
{
    MakeLane({{0.0f, 8.0f, 60, 64}, {5.0f, 1.0f, 62, 64}});
    // The band covers steps 2 to 6 over nearly the full height. The long note sounds throughout
    // it, but its stalk stands at step 0, outside; the one at step 5 is inside. The range comes
    // from the band's own edges, not from the selected note.
    Press(20.0f, 1.0f);
    Drag(60.0f, kLaneHeight - 1.0f);
    EXPECT_EQ(Describe(mBench.roll->GetShownNotes()), "0.00/8.00@60 5.00/1.00@62*");
    EXPECT_EQ(mJournal.Take().back(), "SelectedVelocityRangeChanged(64,64)");
    EXPECT_EQ(mBench.roll->GetRange(), std::make_pair(2.0f, 6.0f));
    // No mouseUp is sent here: the exit alone has to end the gesture, commit the selection and
    // write the blob.
    mLane->mouseExit(RollEvent(*mLane, 400.0f, 50.0f, {})); // leaving commits like a release
    EXPECT_EQ(Describe(mBench.roll->GetCommittedNotes()), "0.00/8.00@60 5.00/1.00@62*");
    EXPECT_TRUE(mBench.roll->GetCommittedNotes()[1].IsSelected());
    EXPECT_EQ(BlobNote(mBench.LastWrite(), 1).flags & 1, 1);
    EXPECT_FALSE(mLane->IsEditing());
}

TEST_F(FreePianoRollCompanionTest, LaneWithoutItsRollWorksAlone)
{
    // The recorder has to be in place before the lane is built, or an error logged during the
    // failed lookup of the roll would be missed.
    GuiLogRecorder log;
    Lane& lane = MakeLane({{0.0f, 4.0f, 60, 50}}, "nobody");
    EXPECT_EQ(lane.mPianoRoll, nullptr);
    // Counted after the setup, so that a write caused by the gesture would show up as a
    // difference.
    const std::size_t writes = mBench.Writes();
    Press(20.0f, VelocityY(50));
    Drag(20.0f, VelocityY(50) - 20.0f);
    Release(20.0f, VelocityY(50) - 20.0f);
    EXPECT_GT(lane.GetNotes()[0].velocity, 50);
    EXPECT_EQ(mBench.roll->GetCommittedNotes()[0].velocity, 50);
    EXPECT_EQ(mBench.Writes(), writes);
    EXPECT_EQ(log.CountGui("error", ""), 0u);
}

// The range display over 32 steps of 10 pixels: range colour green, marks red, cursor blue.
struct DisplayBench {
    // With the default empty name the tests supply notes and ranges themselves through Show, in
    // place of a roll.
    explicit DisplayBench(const std::string& rollName = "")
        : xml("<freepianoroll-rangedisplay free-piano-roll='" + rollName +
              "' range-color='ff00ff00' selected-notes-color='ffff0000' cursor-color='ff0000ff'/>")
    {
        display = RangeDisplay::Create(xml.Root(), "range", bench.Shared());
        display->SetWidgetAttributes(xml.Root(), nullptr, bench.Shared());
        display->setBounds(0, 0, 320, 30);
    }
    void Show(const std::vector<TestNote>& notes, float start, float end)
    {
        FreePianoRollNotes list;
        // Just the start, length and flags are copied, which is what the marks are checked for.
        // The list is filled without a bounds check, so a caller may pass at most 1024 notes.
        for (const TestNote& n : notes) {
            FreePianoRollNote& note = list[list.count++];
            note.start = n.start;
            note.length = n.length;
            note.flags = static_cast<uint8_t>(n.flags);
        }
        display->OnNotesChanged(list);
        const float range[2] = {start, end};
        display->OnRangeChanged(range);
    }
    // The display is declared last and so destroyed first, while the shared state and the XML it
    // was created from still exist.
    ButtonBench bench;
    MutableXml xml;
    std::unique_ptr<RangeDisplay> display;
};

TEST(FreePianoRollRangeDisplayTest, CursorBarAndMarks)
{
    // The opaque ff00ff00 of the XML is lime in JUCE; its Colours::green is a darker shade and
    // would not match.
    const juce::Colour green = juce::Colours::lime, red = juce::Colours::red, blue = juce::Colours::blue;
    struct Case {
        std::string label;
        std::vector<TestNote> notes;
        float start, end;
        std::vector<std::pair<juce::Point<int>, juce::Colour>> pixels;
    };
    // Equal ends draw a cursor at x = 50 and no bar, while 2 to 8 fills between x = 20 and x = 80.
    // A mark reaches y = 2 but not y = 8. The reversed range is not swapped into the same bar: x =
    // 25 stays empty while x = 45 is filled.
    const std::vector<Case> cases{
        {"empty-range", {{3.0f, 2.0f, 60}}, 5.0f, 5.0f,
         {{{50, 25}, blue}, {{50, 12}, blue}, {{35, 2}, juce::Colours::transparentBlack}}},
        {"cursor-and-marks", {{3.0f, 2.0f, 60, 100, 1}}, 5.0f, 5.0f,
         {{{50, 25}, blue}, {{35, 2}, red}, {{35, 8}, juce::Colours::transparentBlack}}},
        {"bar", {{3.0f, 2.0f, 60, 100, 1}}, 2.0f, 8.0f,
         {{{25, 10}, green}, {{75, 10}, green}, {{35, 2}, red}, {{85, 10}, juce::Colours::transparentBlack}}},
        {"reversed-range", {{3.0f, 2.0f, 60, 100, 1}}, 8.0f, 2.0f,
         {{{25, 10}, juce::Colours::transparentBlack}, {{45, 10}, green}, {{35, 2}, red}}},
    };
    for (const Case& c : cases) {
        DisplayBench bench;
        bench.Show(c.notes, c.start, c.end);
        // On a transparent background an unpainted pixel stays transparent, which lets the table
        // also check where nothing is drawn.
        PaintProbe probe(320, 30, juce::Colours::transparentBlack, c.label);
        probe.PaintComponent(*bench.display);
        for (const auto& [point, colour] : c.pixels)
            EXPECT_EQ(probe.At(point.x, point.y), colour) << c.label << " at " << point.x << "," << point.y;
    }

    // The mark of the last of 1024 notes.
    DisplayBench full;
    // The first 1023 notes are unselected and lie at step 0, so red at x = 305 can come from
    // nothing but the last one, which spans x = 300 to 310.
    std::vector<TestNote> notes(1024, TestNote{0.0f, 0.5f, 60});
    notes.back() = {30.0f, 1.0f, 60, 100, 1};
    full.Show(notes, 0.0f, 0.0f);
    PaintProbe probe(320, 30);
    probe.PaintComponent(*full.display);
    EXPECT_EQ(probe.At(305, 2), red);

    // Without a roll: the background and a cursor at x = 0.
    DisplayBench alone("nobody");
    alone.display->InitAfterAllGUILoaded(alone.bench.Shared());
    alone.display->Background().SetColour(juce::Colours::darkgrey);
    PaintProbe lonely(320, 30);
    lonely.PaintComponent(*alone.display);
    EXPECT_EQ(lonely.At(0, 25), blue);
    EXPECT_EQ(lonely.At(100, 25), juce::Colours::darkgrey);
}

TEST_F(FreePianoRollCompanionTest, TheLanesBandsOfFourStepsAreDarkAndLightInTurn)
{
    Lane& lane = MakeLane({}, "roll", " bg-dark='FF102030' bg-light='FF405060'");
    PaintProbe probe(320, kLaneHeight, juce::Colours::black, "lane-bands");
    probe.PaintComponent(lane);
    // A band is 4 * 10 = 40 pixels wide. The three points lie well inside their bands, away from
    // the edges at 40 and 80.
    EXPECT_EQ(probe.At(15, 2), juce::Colour(0xFF102030));  // steps 0 to 3
    EXPECT_EQ(probe.At(55, 2), juce::Colour(0xFF405060));  // steps 4 to 7
    EXPECT_EQ(probe.At(95, 2), juce::Colour(0xFF102030));  // steps 8 to 11
    EXPECT_EQ(lane.GetSettings().bgLight, juce::Colour(0xFF405060));
}

TEST_F(FreePianoRollCompanionTest, PictureOfARollWithLaneAndRange)
{
    Lane& lane = MakeLane({{0.0f, 2.0f, 60, 30},
                           {2.0f, 1.5f, 64, 70},
                           {4.0f, 1.0f, 67, 110},
                           {6.25f, 2.75f, 72, 90},
                           {10.0f, 4.0f, 69, 50}});
    MutableXml xml("<freepianoroll-rangedisplay free-piano-roll='roll' track-max-length='32' range-height='14'/>");
    auto range = RangeDisplay::Create(xml.Root(), "range", mBench.bench.Shared());
    range->SetWidgetAttributes(xml.Root(), nullptr, mBench.bench.Shared());
    range->Background().SetColour(juce::Colour(0xFF2A2A2A));
    // The display is linked before the clicks below, so their selection has to reach it through
    // the roll.
    range->InitAfterAllGUILoaded(mBench.bench.Shared());
    mBench.SetIndex(RollBench::kScale, 1);
    mBench.Controller(RollBench::kRunning).SetValueFromHost(1.0f);
    mBench.roll->UpdateViewFromModel(RollBench::kRunning);
    // The position is a fraction of the 32 steps, not of the track length of 16: 0.375 * 32 = 12,
    // which puts the line at x = 120.
    mBench.Controller(RollBench::kPosition).SetValueFromHost(0.375f);
    mBench.roll->UpdateViewFromModel(RollBench::kPosition);
    mBench.Press(2.5f, 4.5f);
    mBench.Release(2.5f, 4.5f);
    mBench.Press(4.5f, 7.5f, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    mBench.Release(4.5f, 7.5f);

    juce::Component panel;
    // Top to bottom: 30 pixels of range display, 16 rows of 10 pixels for the roll, then the lane
    // from y = 190.
    panel.setSize(320, 30 + 160 + kLaneHeight);
    panel.addAndMakeVisible(*range);
    panel.addAndMakeVisible(*mBench.roll);
    panel.addAndMakeVisible(lane);
    range->setBounds(0, 0, 320, 30);
    mBench.roll->setTopLeftPosition(0, 30);
    lane.setTopLeftPosition(0, 190);
    PaintProbe probe(320, panel.getHeight(), juce::Colours::black, "roll-lane-range");
    probe.PaintComponent(panel);
    const juce::File file = probe.Save();
    EXPECT_TRUE(file.existsAsFile());
    EXPECT_EQ(probe.At(25, 2), juce::Colours::white);          // the mark of the selected note at 2
    EXPECT_EQ(probe.At(120, 100), juce::Colour(0xFFFF4040));   // the playback line at 12
    // The display is a local that dies with this test, while the shared state belongs to the
    // fixture and lives longer, so its entry is taken out first.
    mBench.bench.Shared().mComponents.erase("range");
    // This detaches the children without deleting them; they stay owned by the fixture and the
    // local pointer.
    panel.removeAllChildren();
}

} // namespace
