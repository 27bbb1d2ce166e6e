// The step piano roll over float parameters: its role list, the reading and
// writing of the note slots, and the note-identity signal and slot.
#include "PianoRollTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Cell = PianoRoll::Cell;
using Float = PianoRollWithFloatParams;

// Coordinates of a cell's centre on a grid of 10 pixel cells: step 2 gives x 25, row 67 gives y
// 675.
constexpr float X(int step) { return static_cast<float>(step) * 10.0f + 5.0f; }
constexpr float Y(int row) { return static_cast<float>(row) * 10.0f + 5.0f; }

// The offsets follow from the block sizes. Three playback roles come first, then 64 * 6 = 384
// entries each for pitch, length and velocity, then 64 step states and two single roles: 3 + 3 *
// 384 + 64 + 2 = 1221.
TEST(PianoRollWithFloatParamsTest, RoleListAndCreation)
{
    const std::vector<std::string> names = Float::RoleNames(64, 6);
    ASSERT_EQ(names.size(), 1221u);
    EXPECT_EQ(names.front(), "IsRunning");
    EXPECT_EQ(names[3], "Pitch_S0_I0");
    // The slot number runs fastest, so the second name is slot 1 of step 0 and not slot 0 of step
    // 1.
    EXPECT_EQ(names[4], "Pitch_S0_I1");
    EXPECT_EQ(names[387], "Length_S0_I0");
    EXPECT_EQ(names[771], "Velocity_S0_I0");
    EXPECT_EQ(names[1155], "StepState_S0");
    EXPECT_EQ(names[1219], "TrackLength");
    EXPECT_EQ(names.back(), "OnOff");
    // The index table has to agree with the order of the name list, as both describe the same
    // positions.
    const Float::ParamsIdx idx = Float::ParamsIdx::For(64, 6);
    EXPECT_EQ(idx.firstLength, 387u);
    EXPECT_EQ(idx.firstStepState, 1155u);
    EXPECT_EQ(idx.trackLength, 1219u);
    EXPECT_EQ(idx.onOff, 1220u);
    EXPECT_EQ(idx.count, 1221u);
    // With no steps, the three playback roles, TrackLength and OnOff remain. With steps but no
    // notes, the step states remain as well.
    EXPECT_EQ(Float::RoleNames(0, 6).size(), 5u);
    EXPECT_EQ(Float::RoleNames(2, 0), (std::vector<std::string>{"IsRunning", "PositionPointerCurrentStep",
                                                                "PositionPointerInStep", "StepState_S0", "StepState_S1",
                                                                "TrackLength", "OnOff"}));

    // Without counts: 128 rows, 64 steps, 6 notes a step.
    FloatRollBench defaults(128, 64, 6);
    Float& roll = defaults.Make("", false);
    EXPECT_EQ(roll.GetRows(), 128u);
    EXPECT_EQ(roll.GetSteps(), 64u);
    EXPECT_EQ(roll.GetNotesPerStep(), 6u);
    EXPECT_EQ(roll.GetSettings().maxStepsPerColumn, 6);
    EXPECT_EQ(roll.GetParam1Range(), 128);
    // An empty cell holds 1.0 as pitch, the same value as index 128 of 128, which is how a slot
    // says that it has no note.
    EXPECT_EQ(roll.GetParam1Grid().At(5, 5), 1.0f);
    EXPECT_FLOAT_EQ(roll.GetParam2Grid().At(5, 5), 0.8f);

    // The message names the role families, so it is the same whichever single role is left out.
    const std::string missing = "Piano Roll : unable to find mandatory parameter : IsRunning, PositionPointerCurrentStep, "
                                "PositionPointerInStep, Pitch_S_x_Ix, Length_S_x_Ix, and Velocity_S_x_Ix";
    for (const char* role : {"IsRunning", "PositionPointerInStep", "Pitch_S1_I1", "Length_S0_I0", "Velocity_S1_I2"}) {
        FloatRollBench bench(8, 2, 3);
        EXPECT_EQ(bench.Error("", bench.AllRoles(role)), missing) << role;
    }
    // The roles that creation does not check.
    for (const char* role : {"StepState_S0", "TrackLength", "OnOff"}) {
        FloatRollBench bench(8, 2, 3);
        EXPECT_EQ(bench.Error("", bench.AllRoles(role)), "(no exception)") << role;
    }
    // Six notes a step make the roll polyphonic, which excludes free drawing whatever the roles
    // are.
    FloatRollBench drawing(8, 2, 6);
    EXPECT_EQ(drawing.Error("free-draw='true'", drawing.AllRoles()), "roll : can't be both polyphonic and free-draw mode");
    FloatRollBench bad(8, 2, 1);
    EXPECT_EQ(bad.Error("PitchReset='no'", bad.AllRoles()),
              "Invalid argument for attribute PitchReset in node pianoroll: required one of 0, false, 1, true instead "
              "of : no");
    // No roles are passed here, and still the size limits are what gets reported, so they are
    // checked ahead of the mandatory roles.
    FloatRollBench huge(8, 2, 1);
    EXPECT_NE(huge.Error("rows-count='-1'", "", false).find("rows-count and steps-count must be between 0 and 4096"),
              std::string::npos);
    EXPECT_NE(huge.Error("max-steps-per-column='1000'", "", false).find("at most 16384"), std::string::npos);
}

TEST(PianoRollWithFloatParamsTest, ReadingSteps)
{
    FloatRollBench bench(128, 4, 6);
    Float& roll = bench.Make();
    // SetSlot takes step, slot, pitch index, length index and velocity. Pitch p is shown on row
    // 127 - p, so 60 lands on row 67. Length index n means (n + 1) / 2 steps, so 2 gives 1.5.
    bench.SetSlot(1, 0, 60, 2, 0.5f);
    bench.SetSlot(1, 1, 128, 0, 0.9f); // an index above 127: an empty slot
    // This slot follows an empty one and must still be read: a gap does not end the step. Pitch 72
    // is on row 55, and length index 0 is half a step.
    bench.SetSlot(1, 2, 72, 0, 0.25f);
    EXPECT_EQ(bench.Cell(67, 1), 1.5f);
    EXPECT_FLOAT_EQ(roll.GetParam1Grid().At(67, 1), 60.0f / 128.0f);
    EXPECT_FLOAT_EQ(roll.GetParam2Grid().At(67, 1), 0.5f);
    EXPECT_EQ(bench.Cell(55, 1), 0.5f);
    EXPECT_FLOAT_EQ(roll.GetParam2Grid().At(55, 1), 0.25f);
    // Counting the whole column shows that the slot with index 128 left no note on some other row.
    int notes = 0;
    for (unsigned r = 0; r < 128; ++r)
        notes += bench.Cell(r, 1) > 0.0f ? 1 : 0;
    EXPECT_EQ(notes, 2);
    // The step switched off shows nothing, whatever its slots hold; any slot role rereads the step.
    bench.SetValue("StepState_S1", 0.0f);
    EXPECT_EQ(bench.Cell(67, 1), 0.0f);
    EXPECT_EQ(bench.Cell(55, 1), 0.0f);
    // This changes the parameter without telling the roll. The length change on the next line does
    // tell it, and rereading the step picks up both: the state is on, and index 5 gives (5 + 1) /
    // 2 = 3 steps.
    bench.Controller("StepState_S1").SetValueFromHost(1.0f);
    bench.SetIndex(FloatRollBench::Slot("Length", 1, 0), 5);
    EXPECT_EQ(bench.Cell(67, 1), 3.0f);

    // The edited note goes when a change empties its cell.
    bench.Click(X(1), Y(67));
    EXPECT_EQ(roll.GetEditedNote(), (Cell{67, 1}));
    bench.SetIndex(FloatRollBench::Slot("Pitch", 1, 0), 128);
    EXPECT_EQ(roll.GetEditedNote(), Cell{});

    bench.SetValue("OnOff", 0.2f);
    EXPECT_FALSE(roll.IsOn());
    // Index 2 counts from zero and so means three steps. The single parameter sets the length of
    // all 128 rows.
    bench.SetIndex("TrackLength", 2);
    EXPECT_EQ(roll.GetTrackLengths(), std::vector<float>(128, 3.0f));
}

TEST(PianoRollWithFloatParamsTest, WritingSlots)
{
    for (const bool pitchReset : {true, false}) {
        FloatRollBench bench(128, 4, 6);
        Float& roll = bench.Make(pitchReset ? "" : "PitchReset='false'");
        EXPECT_EQ(roll.GetPitchReset(), pitchReset);
        // All six slots get a value that drawing would not produce, so a slot left alone can be
        // told from one written by the roll.
        for (unsigned i = 0; i < 6; ++i)
            bench.Controller(FloatRollBench::Slot("Pitch", 2, i)).SetValueFromHost(0.3f);
        // Drawn 67, 60, 64: written lowest pitch first.
        for (int pitch : {67, 60, 64})
            bench.Click(X(2), Y(127 - pitch));
        // The clicks have already written the parameters, so no push is needed before reading
        // them.
        EXPECT_FLOAT_EQ(bench.Value(FloatRollBench::Slot("Pitch", 2, 0)), 60.0f / 128.0f);
        EXPECT_FLOAT_EQ(bench.Value(FloatRollBench::Slot("Pitch", 2, 1)), 64.0f / 128.0f);
        EXPECT_FLOAT_EQ(bench.Value(FloatRollBench::Slot("Pitch", 2, 2)), 67.0f / 128.0f);
        // Three notes use slots 0 to 2. With PitchReset on, the rest are set to 1.0, the empty
        // pitch; with it off they keep their 0.3.
        for (unsigned i = 3; i < 6; ++i)
            EXPECT_FLOAT_EQ(bench.Value(FloatRollBench::Slot("Pitch", 2, i)), pitchReset ? 1.0f : 0.3f) << i;
        // A drawn note is one step long, which is length index 1, written over 127.
        EXPECT_FLOAT_EQ(bench.Value(FloatRollBench::Slot("Length", 2, 0)), 1.0f / 127.0f);
        EXPECT_EQ(bench.Value("StepState_S2"), 1.0f);
        EXPECT_EQ(bench.Value("StepState_S1"), 0.0f);
        // Nothing changed, nothing sent.
        const std::size_t writes = bench.bench.Calls().values.size();
        roll.PushStateToParameters();
        EXPECT_EQ(bench.bench.Calls().values.size(), writes);
    }

    // 1.5 steps: Length index 2, written as 2/127 and read back as 1.5.
    FloatRollBench bench(128, 4, 6);
    Float& roll = bench.Make("length-in-half-steps='true'");
    bench.SetSlot(0, 0, 60, 0, 0.7f);
    // The float is a fraction of the step count: 1.5 / 4 asks for 1.5 steps out of 4. It applies
    // to the edited note, so it has no effect until SetEditedNote has chosen one.
    CallSlot<void(int, float)>(roll, "CurrentEditedLengthChanged", 0, 0.0f); // no target yet: nothing
    roll.SetEditedNote(0, 0);
    CallSlot<void(int, float)>(roll, "CurrentEditedLengthChanged", 0, 1.5f / 4.0f);
    roll.PushStateToParameters();
    EXPECT_FLOAT_EQ(bench.Value(FloatRollBench::Slot("Length", 0, 0)), 2.0f / 127.0f);
    // Changing the length rewrites the slot, and the velocity it was read with must survive that.
    EXPECT_FLOAT_EQ(bench.Value(FloatRollBench::Slot("Velocity", 0, 0)), 0.7f);
    bench.SetIndex(FloatRollBench::Slot("Length", 0, 0), 2);
    EXPECT_EQ(bench.Cell(67, 0), 1.5f);
    // A float track length: (L - 1) / (S - 1); data: every row's length.
    bench.SetIndex("TrackLength", 2);
    roll.PushStateToParameters();
    EXPECT_FLOAT_EQ(bench.Value("TrackLength"), 2.0f / 3.0f);

    // With one step, S - 1 is zero and the formula cannot be used; 0 is written instead, replacing
    // the host's 0.5.
    FloatRollBench single(8, 1, 2);
    single.Make();
    single.Controller("TrackLength").SetValueFromHost(0.5f);
    single.roll->PushStateToParameters();
    EXPECT_EQ(single.Value("TrackLength"), 0.0f);

    FloatRollBench data(8, 2, 2, true);
    data.Make();
    data.roll->PushStateToParameters();
    ASSERT_FALSE(data.bench.Calls().data.empty());
    EXPECT_EQ(data.bench.Calls().data.back().first, data.Id("TrackLength"));
    // Eight rows at four bytes a float make 32.
    EXPECT_EQ(data.bench.Calls().data.back().second.size(), 32u);
}

TEST(PianoRollWithFloatParamsTest, EditedNoteSignalAndSlot)
{
    FloatRollBench bench(128, 4, 6);
    Float& roll = bench.Make("multi-select='true' enable-select-all='true'");
    SignalJournal journal;
    journal.Watch<int, int>(roll, "CurentNoteChanged");
    roll.NotifyEditedNote();
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"CurentNoteChanged(-1,-1)"});

    bench.SetSlot(1, 0, 60, 1, 0.5f);
    bench.SetSlot(1, 1, 64, 1, 0.5f);
    bench.SetSlot(3, 0, 50, 1, 0.5f);
    // Pitch 64 sits in slot 1 of step 1, and the signal reports step and slot, not row and step.
    bench.Click(X(1), Y(127 - 64));
    EXPECT_EQ(journal.Take().back(), "CurentNoteChanged(1,1)");

    // The key press selects all notes but returns false, so it is not reported as consumed.
    EXPECT_FALSE(bench.roll->keyPressed(juce::KeyPress('A', juce::ModifierKeys::ctrlModifier, 0)));
    roll.NotifyEditedNote();
    // A (-1,-1) comes before the notes, so a listener can drop its old selection. Within step 1
    // the higher note leads: pitch 64 on row 63 is reported before pitch 60 on row 67.
    EXPECT_EQ(journal.Take(),
              (std::vector<std::string>{"CurentNoteChanged(-1,-1)", "CurentNoteChanged(-1,-1)", "CurentNoteChanged(1,1)",
                                        "CurentNoteChanged(1,0)", "CurentNoteChanged(3,0)"}));

    // (s, i) edits and selects the note without touching the selection; (-1, -1) clears all.
    roll.SetEditedNote(3, 0);
    EXPECT_EQ(roll.GetEditedNote(), (Cell{77, 3}));
    EXPECT_EQ(roll.GetSelectedNote(), (Cell{77, 3}));
    EXPECT_EQ(roll.GetSelection().size(), 3u);
    EXPECT_EQ(roll.GetLastSetNote(), std::make_pair(3, 0));
    EXPECT_EQ(roll.GetCurrentLength(), 1.0f);
    // In turn: a step beyond the four, a slot beyond the six, a lone -1 that is not the clearing
    // pair, and a valid slot without a note.
    for (const auto& [step, note] : std::vector<std::pair<int, int>>{{9, 0}, {1, 6}, {-1, 0}, {1, 3}})
        roll.SetEditedNote(step, note); // no such slot, or an empty one: nothing
    EXPECT_EQ(roll.GetLastSetNote(), std::make_pair(3, 0));
    CallSlot<void(int, int)>(roll, "SetEditedNote", -1, -1);
    EXPECT_TRUE(roll.GetSelection().empty());
    EXPECT_EQ(roll.GetEditedNote(), Cell{});
    EXPECT_EQ(roll.GetLastSetNote(), std::make_pair(-1, -1));
}

TEST(PianoRollWithFloatParamsTest, VelocityDragAndColour)
{
    FloatRollBench bench(128, 4, 6);
    Float& roll = bench.Make("steps-color='ff804020'");
    bench.SetSlot(0, 0, 60, 1, 0.5f);
    // The top strip's value drag moves the velocity, not the pitch.
    bench.roll->mouseMove(RollEvent(roll, X(0), 671.0f, {}, {X(0), 671.0f}));
    ASSERT_EQ(roll.GetDragMode(), PianoRoll::DragParam1);
    const juce::Point<float> down(X(0), 671.0f);
    roll.mouseDown(RollEvent(roll, down.x, down.y, juce::ModifierKeys::leftButtonModifier, down));
    // Fifty pixels up add 0.2 to the starting 0.5. Despite the mode's name, the pitch held in the
    // first grid stays as it was.
    roll.mouseDrag(RollEvent(roll, down.x, down.y - 50.0f, juce::ModifierKeys::leftButtonModifier, down));
    roll.mouseUp(RollEvent(roll, down.x, down.y - 50.0f, juce::ModifierKeys::leftButtonModifier, down));
    EXPECT_FLOAT_EQ(roll.GetParam2Grid().At(67, 0), 0.7f);
    EXPECT_FLOAT_EQ(roll.GetParam1Grid().At(67, 0), 60.0f / 128.0f);
    EXPECT_FLOAT_EQ(bench.Value(FloatRollBench::Slot("Velocity", 0, 0)), 0.7f);

    const juce::Colour steps(0xff804020);
    // Only the saturation depends on the velocity, from 0.4 of the base colour's at 0 to all of it
    // at 1. The tolerance absorbs the rounding of 8 bit colour channels.
    EXPECT_NEAR(roll.GetParam2Colour(0.0f).getSaturation(), 0.4f * steps.getSaturation(), 0.01f);
    EXPECT_NEAR(roll.GetParam2Colour(1.0f).getSaturation(), steps.getSaturation(), 0.01f);
    EXPECT_NEAR(roll.GetParam2Colour(0.0f).getHue(), steps.getHue(), 0.01f);
    EXPECT_NEAR(roll.GetParam2Colour(0.0f).getBrightness(), steps.getBrightness(), 0.01f);
}

} // namespace
