// The step piano roll's model: construction checks, settings, the
// parameters it follows and writes, its signals and slots.
#include "PianoRollTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Bench = StepRollBench;

// The list comes in by value, so kGridRoles stays as it is for the other tests.
std::string Roles(std::vector<std::string> names, const std::vector<std::string>& more = {})
{
    names.insert(names.end(), more.begin(), more.end());
    return Bench::Roles(names);
}

TEST(PianoRollModelTest, ConstructionChecks)
{
    struct Case {
        std::string label;
        std::string attributes;
        std::string roles;
        // Changes the bench's parameters before the roll is built; null when the case needs no
        // change.
        std::function<void(Bench&)> prepare;
        std::string message;
    };
    // Gives the standard roles except one, so that each mandatory role is missing in turn.
    const auto without = [](const std::string& missing) {
        std::vector<std::string> names;
        for (const std::string& name : Bench::kGridRoles)
            if (name != missing)
                names.push_back(name);
        return Bench::Roles(names);
    };
    const std::string grid = Bench::Roles(Bench::kGridRoles);
    // The message lists all four mandatory roles whichever one is missing, so one text serves four
    // cases.
    const std::string mandatory = "Piano Roll : unable to find mandatory parameter(s) : IsRunning, "
                                  "PositionPointerCurrentStep, PositionPointerInStep, SequencerState";
    // The size 512 is 4 rows * 32 steps * 4 bytes. It has to match exactly: 516, one cell more, is
    // refused just like 100. With polyrhythm, TrackLength needs a float per row, 4 * 4 = 16 bytes.
    // Free drawing needs max-steps-per-column='1' and excludes multi-select.
    const std::vector<Case> cases{
        {"builds", "", grid, nullptr, "(no exception)"},
        {"no running", "", without("IsRunning"), nullptr, mandatory},
        {"no step", "", without("PositionPointerCurrentStep"), nullptr, mandatory},
        {"no position", "", without("PositionPointerInStep"), nullptr, mandatory},
        {"no state", "", without("SequencerState"), nullptr, mandatory},
        {"state size", "", grid, [](Bench& b) { b.bench.mParameters[Bench::kState].data.resize(100); },
         "Piano Roll : Parameter SequencerState expected size is 512"},
        {"param2 size", "", grid, [](Bench& b) { b.bench.mParameters[Bench::kParam2].data.resize(516); },
         "Piano Roll : Parameter SequencerParam2State expected size is 512"},
        {"polyrhythm alone", "", Roles(Bench::kGridRoles, {"SequencerPolyrhythm"}), nullptr,
         "Piano Roll Polyrhythm : Parameter TrackLength mandatory"},
        {"polyrhythm float length", "", Roles(Bench::kGridRoles, {"SequencerPolyrhythm", "TrackLength"}), nullptr,
         "Piano Roll : Parameter TrackLength expected size is 16"},
        {"free draw and multi-select", "free-draw='true' multi-select='true' max-steps-per-column='1'", grid, nullptr,
         "roll : can't have both free-draw mode and multiselect"},
        {"free draw polyphonic", "free-draw='true'", grid, nullptr, "roll : can't be both polyphonic and free-draw mode"},
        {"free draw monophonic", "free-draw='true' max-steps-per-column='1'", grid, nullptr, "(no exception)"},
        {"unknown role", "", grid + "<multiple_params title='Tempo' param='OnOff'/>", nullptr,
         "roll : unsupported parameter Tempo"},
        {"bad boolean", "multi-select='yes'", grid, nullptr,
         "Invalid argument for attribute multi-select in node pianoroll: required one of 0, false, 1, true instead of : yes"},
        {"float roll", "param-type='float'", grid, nullptr, "roll : unsupported parameter SequencerState"},
    };
    for (const Case& c : cases) {
        // A new bench for each case, because prepare may have resized its parameters.
        Bench bench;
        if (c.prepare)
            c.prepare(bench);
        EXPECT_EQ(bench.Error(c.attributes, c.roles), c.message) << c.label;
    }
    // Counts from the element are bounded before anything is sized.
    Bench negative(4, 32);
    // Lets the test's own rows-count reach the roll. A count of -1 is refused with the message for
    // the upper limit, not one about negative numbers.
    negative.explicitCounts = false;
    EXPECT_EQ(negative.Error("rows-count='-1'"), "Piano Roll : rows-count and steps-count must be at most 4096");

    Bench defaults(4, 32);
    defaults.explicitCounts = false;
    PianoRoll& roll = defaults.Make();
    EXPECT_EQ(roll.GetRows(), 4u);
    EXPECT_EQ(roll.GetSteps(), 32u);
    // Without attributes the roll has 4 rows of 32 steps, each track has its full length, and the
    // current step is -1, which is no step of the grid, until a position arrives.
    EXPECT_EQ(roll.GetTrackLengths(), std::vector<float>(4, 32.0f));
    EXPECT_EQ(roll.GetCurrentSteps(), std::vector<float>(4, -1.0f));
}

TEST(PianoRollModelTest, SettingsDefaultsAndFocus)
{
    Bench bench;
    // A reference into the roll, which stays valid because the bench keeps the roll.
    const PianoRoll::Settings& s = bench.Make().GetSettings();
    const std::vector<std::pair<juce::Colour, uint32_t>> colours{
        {s.bgDark, 0xff4c4c4c},      {s.bgLight, 0xff545454},     {s.inactive, 0xff404040},
        {s.lines, 0xff404040},       {s.steps, 0xff202020},       {s.editedNote, 0xffffffff},
        {s.trackLength, 0xffffffff}, {s.playbackLine, 0xffff4040}};
    for (std::size_t i = 0; i < colours.size(); ++i)
        EXPECT_EQ(colours[i].first.getARGB(), colours[i].second) << i;
    EXPECT_FLOAT_EQ(s.param1Sensitivity, 0.004f);
    EXPECT_FLOAT_EQ(s.param2Sensitivity, 0.004f);
    EXPECT_EQ(s.maxStepsPerColumn, 4);
    EXPECT_TRUE(s.stepEdit && s.showSelectedStep && s.resetParam2 && s.dragTopStep && s.notesResizing);
    // None of the key options is on by default, so the roll does not ask for keyboard focus.
    EXPECT_FALSE(bench.roll->getWantsKeyboardFocus());

    // The delete key needs focus by itself, while multi-select alone works with the mouse and does
    // not.
    const std::vector<std::pair<std::string, bool>> focus{
        {"enable-del-key='true'", true},
        {"enable-select-all='true'", false}, // read only with multi-select
        {"enable-select-all='true' multi-select='true'", true},
        {"multi-select='true'", false},
    };
    for (const auto& [attributes, wanted] : focus) {
        Bench b;
        EXPECT_EQ(b.Make(attributes).getWantsKeyboardFocus(), wanted) << attributes;
    }
    Bench coloured;
    // The colour is given as hex digits with alpha first. Setting param1-sensitivity leaves the
    // param2 value at its default.
    const PianoRoll::Settings& c = coloured.Make("steps-color='ff102030' param1-sensitivity='0.01'").GetSettings();
    EXPECT_EQ(c.steps.getARGB(), 0xff102030u);
    EXPECT_FLOAT_EQ(c.param1Sensitivity, 0.01f);
    EXPECT_FLOAT_EQ(c.param2Sensitivity, 0.004f);
}

TEST(PianoRollModelTest, FollowsThePlaybackPositionAndTrackLength)
{
    // With 33 steps the normalised position 0.5 falls exactly on a step: 0.5 * 32 = 16.
    Bench bench(3, 33);
    PianoRoll& roll = bench.Make("", Roles(Bench::kGridRoles, {"TrackLength", "OnOff"}));
    SignalJournal journal;
    journal.Watch<int>(roll, "CurrentStepChanged");
    bench.SetValue(Bench::kCurrentStep, 0.5f);
    EXPECT_EQ(roll.GetCurrentSteps(), std::vector<float>(3, 16.0f));
    // All three rows move, but the signal is sent once. Setting the same position again sends
    // none, and neither does a change of the position within the step.
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"CurrentStepChanged(16)"});
    bench.SetValue(Bench::kCurrentStep, 0.5f);
    EXPECT_TRUE(journal.Take().empty());
    bench.SetValue(Bench::kInStep, 0.25f);
    EXPECT_EQ(roll.GetPositionsInStep(), std::vector<float>(3, 0.25f));
    EXPECT_TRUE(journal.Take().empty());

    // The switch point is shown from both sides: 0.5 counts as on here, and 0.4 counts as off for
    // OnOff below.
    bench.SetValue(Bench::kIsRunning, 0.5f);
    EXPECT_TRUE(roll.IsRunning());
    bench.SetValue(Bench::kOnOff, 0.4f);
    EXPECT_FALSE(roll.IsOn());

    bench.SetIndex(Bench::kTrackLength, 7);
    // The index counts from 0 and the length from 1, so index 7 is a length of 8.
    EXPECT_EQ(roll.GetTrackLengths(), std::vector<float>(3, 8.0f));
    roll.PushStateToParameters();
    const auto& values = bench.bench.Calls().values;
    ASSERT_FALSE(values.empty());
    // The track length is the last value pushed. It goes out normalised, index 7 of 0 to 32 as 7 /
    // 32, and without notification.
    EXPECT_EQ(values.back().id, Bench::kTrackLength);
    EXPECT_FLOAT_EQ(values.back().value, 7.0f / 32.0f);
    EXPECT_FALSE(values.back().notify);
    // An id the roll does not bind changes nothing.
    roll.UpdateViewFromModel(Bench::kPolyrhythm);
    EXPECT_EQ(roll.GetTrackLengths(), std::vector<float>(3, 8.0f));
}

TEST(PianoRollModelTest, PerRowDataAndPolyrhythm)
{
    Bench bench(4, 16, true);
    PianoRoll& roll = bench.Make("", Roles(Bench::kGridRoles, {"TrackLength", "SequencerPolyrhythm"}));
    SignalJournal journal;
    journal.Watch<int>(roll, "CurrentStepChanged");
    // With per-row data the parameter holds one float per row, and the values are step numbers,
    // not normalised positions.
    bench.SetFloats(Bench::kCurrentStep, {3.0f, 5.0f, 7.0f, 1.0f});
    EXPECT_EQ(roll.GetCurrentSteps(), (std::vector<float>{3.0f, 5.0f, 7.0f, 1.0f}));
    bench.SetFloats(Bench::kCurrentStep, {3.0f, 5.0f, 7.0f, 1.0f});
    // The journal covers both calls: the first gives one signal with the value of row 0, the
    // second changes nothing and gives none.
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"CurrentStepChanged(3)"});
    // A shorter or longer blob than the rows fills only what both hold.
    bench.SetFloats(Bench::kCurrentStep, {9.0f, 9.0f});
    // Two floats reach rows 0 and 1 only, while rows 2 and 3 keep 7 and 1. In the other direction,
    // 40 floats fill the four rows and the rest is ignored.
    EXPECT_EQ(roll.GetCurrentSteps(), (std::vector<float>{9.0f, 9.0f, 7.0f, 1.0f}));
    bench.SetFloats(Bench::kInStep, std::vector<float>(40, 0.5f));
    EXPECT_EQ(roll.GetPositionsInStep(), std::vector<float>(4, 0.5f));

    // Polyrhythm has to be on before the lengths arrive for each row to take its own.
    bench.SetValue(Bench::kPolyrhythm, 1.0f);
    bench.SetFloats(Bench::kTrackLength, {4.0f, 12.0f, 6.0f, 2.0f});
    EXPECT_EQ(roll.GetTrackLengths(), (std::vector<float>{4.0f, 12.0f, 6.0f, 2.0f}));
    const std::size_t before = bench.Writes(Bench::kState);
    bench.SetValue(Bench::kPolyrhythm, 0.0f);
    // Switching polyrhythm off gives every row the longest length, 12, and not the one of row 0.
    // The result is written back at once, together with one write of the state.
    EXPECT_EQ(roll.GetTrackLengths(), std::vector<float>(4, 12.0f));
    EXPECT_EQ(bench.Writes(Bench::kState), before + 1);
    EXPECT_EQ(bench.LastWrite(Bench::kTrackLength), std::vector<float>(4, 12.0f));
}

TEST(PianoRollModelTest, GridsFromTheHostAndTheWriteLayout)
{
    Bench bench(4, 32);
    PianoRoll& roll = bench.Make();
    bench.SetCells(Bench::kState, {{2, 5, 3.0f}, {0, 31, 1.0f}});
    bench.SetCells(Bench::kParam1, {{2, 5, 0.25f}});
    EXPECT_EQ(bench.Cell(2, 5), 3.0f);
    EXPECT_EQ(roll.GetParam1Grid().At(2, 5), 0.25f);

    // The note covering a cell, and cells outside the grid.
    const std::vector<std::tuple<int, int, int>> lookups{{2, 5, 5}, {2, 7, 5}, {2, 8, -1}, {2, 4, -1}, {0, 31, 31},
                                                         {2, -1, -1}, {-1, 5, -1}, {4, 5, -1}, {2, 32, -1}};
    // The last number is the start of the note covering the cell, or -1. The note at step 5 has
    // length 3, so step 7 belongs to it and step 8 does not. Rows and steps outside the grid,
    // negative ones too, also give -1.
    for (const auto& [row, step, start] : lookups)
        EXPECT_EQ(roll.FindNoteStart(row, step), start) << row << "," << step;

    // A click on (row 1, step 9) writes every grid whole, row-major.
    bench.Click(95.0f, 15.0f);
    const std::vector<float> state = bench.LastWrite(Bench::kState);
    ASSERT_EQ(state.size(), 128u);
    // A cell is at step + row * 32: the new note at 41 and the old one at 69. Notes that came from
    // the host are written again along with the new one.
    EXPECT_EQ(state[9 + 1 * 32], 1.0f);
    EXPECT_EQ(state[5 + 2 * 32], 3.0f);
    EXPECT_EQ(state[31], 1.0f);
    EXPECT_EQ(bench.LastWrite(Bench::kParam1).size(), 128u);
    EXPECT_EQ(bench.LastWrite(Bench::kParam2).size(), 128u);
    // The value set by the host comes back unchanged, so writing all grids does not wipe the
    // values of other notes.
    EXPECT_EQ(bench.LastWrite(Bench::kParam1)[5 + 2 * 32], 0.25f);

    // A new state from the host ends the edit.
    bench.Press(55.0f, 25.0f);
    // The press is not released, so the edit is still going on when the new state arrives.
    EXPECT_EQ(roll.GetEditedNote(), (PianoRoll::Cell{2, 5}));
    bench.SetCells(Bench::kState, {});
    // The edited cell falls back to its default value and the length to 0, so nothing refers to a
    // note that is gone.
    EXPECT_EQ(roll.GetEditedNote(), PianoRoll::Cell{});
    EXPECT_EQ(roll.GetCurrentLength(), 0.0f);
}

TEST(PianoRollModelTest, EditedNoteSignalsAndSlots)
{
    Bench bench(4, 32);
    PianoRoll& roll = bench.Make("edit='true'");
    SignalJournal journal;
    // The type given to Watch has to be the one the signal carries. The journal keeps the order of
    // arrival, which the checks below rely on.
    journal.Watch<int>(roll, "CurrentEditedNoteOn");
    journal.Watch<double>(roll, "CurrentEditedLength");
    journal.Watch<double>(roll, "CurrentEditedParam1");
    journal.Watch<double>(roll, "CurrentEditedParam2");
    journal.Watch<const std::string&>(roll, "CurrentEditedStepInfo");

    // An empty edit state reports the cell (0, 0).
    roll.NotifyEditedNote();
    // Without an edited note only the position and the "off" state are sent; length and both
    // values are left out.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"CurrentEditedStepInfo([0,0])", "CurrentEditedNoteOn(0)"}));

    bench.SetCells(Bench::kState, {{1, 4, 2.0f}});
    bench.SetCells(Bench::kParam1, {{1, 4, 0.5f}});
    bench.SetCells(Bench::kParam2, {{1, 4, 0.75f}});
    bench.Click(55.0f, 15.0f); // the note's second step
    EXPECT_EQ(roll.GetSelectedNote(), (PianoRoll::Cell{1, 4}));
    EXPECT_EQ(roll.GetEditedNote(), (PianoRoll::Cell{1, 4}));
    // Drops the click's own signals, so that the next Take shows only those of Open.
    journal.Take();
    // Hidden first, to show that Open makes the roll visible as well as repeating the signals of
    // the edited note.
    roll.setVisible(false);
    roll.Open();
    EXPECT_TRUE(roll.isVisible());
    EXPECT_EQ(journal.Take(),
              (std::vector<std::string>{"CurrentEditedStepInfo([1,4])", "CurrentEditedNoteOn(1)",
                                        "CurrentEditedLength(" + std::to_string(2.0 / 32.0) + ")",
                                        "CurrentEditedParam1(" + std::to_string(0.5) + ")",
                                        "CurrentEditedParam2(" + std::to_string(0.75) + ")"}));

    // The slots edit the selected note and write without notification.
    CallSlot<void(int, float)>(roll, "CurrentEditedLengthChanged", 0, 0.25f);
    // The slot takes the length as a share of all steps: 0.25 * 32 = 8. The signal above uses the
    // same scale, 2 / 32 for two steps.
    EXPECT_EQ(bench.Cell(1, 4), 8.0f);
    EXPECT_EQ(bench.LastWrite(Bench::kState)[4 + 32], 8.0f);
    EXPECT_EQ(roll.GetCurrentLength(), 8.0f);
    CallSlot<void(int, float)>(roll, "CurrentEditedParam2Changed", 3, 0.125f);
    // The first argument is 3 here and 0 above, yet both calls change the selected note at (1, 4),
    // so it does not pick the row.
    EXPECT_EQ(bench.LastWrite(Bench::kParam2)[4 + 32], 0.125f);

    // The value comes first and the row second. Every step of row 2 is set although it holds no
    // notes, and row 1 keeps its value.
    CallSlot<void(double, int)>(roll, "Param1TrackChanged", 0.375, 2);
    for (unsigned s = 0; s < 32; ++s)
        EXPECT_EQ(roll.GetParam1Grid().At(2, s), 0.375f) << s;
    EXPECT_EQ(roll.GetParam1Grid().At(1, 4), 0.5f);
    const std::size_t writes = bench.Writes(Bench::kParam1);
    // Row 4 is the first one past the grid. For such rows the slot returns without a write, which
    // the count confirms.
    for (int row : {-1, 4, 100})
        CallSlot<void(double, int)>(roll, "Param1TrackChanged", 0.9, row);
    EXPECT_EQ(bench.Writes(Bench::kParam1), writes);
}

TEST(PianoRollModelTest, SlotsWithoutTargetOrValueGrid)
{
    Bench bench(4, 32);
    // Only the mandatory roles are bound, so the roll has no parameter for either value grid.
    PianoRoll& roll = bench.Make("", Bench::Roles({"IsRunning", "PositionPointerCurrentStep", "PositionPointerInStep",
                                                   "SequencerState"}));
    // Counts the writes of all data parameters, so a write to the wrong one would show too.
    const std::size_t before = bench.bench.Calls().data.size();
    // No selected or hovered note: nothing is written.
    CallSlot<void(int, float)>(roll, "CurrentEditedLengthChanged", 0, 0.5f);
    // Row 1 exists, so here it is the unbound param1 grid that holds back the write.
    CallSlot<void(double, int)>(roll, "Param1TrackChanged", 0.5, 1);
    EXPECT_EQ(bench.bench.Calls().data.size(), before);
    // An unbound value grid gets nothing either, even with a target.
    bench.Move(15.0f, 15.0f);
    CallSlot<void(int, float)>(roll, "CurrentEditedParam1Changed", 0, 0.5f);
    EXPECT_EQ(bench.bench.Calls().data.size(), before);
    CallSlot<void(int, float)>(roll, "CurrentEditedLengthChanged", 0, 0.0625f);
    // The hover at (15, 15) makes the empty cell (1, 1) the target, with no click. The length
    // 0.0625 * 32 = 2 then puts a note there.
    EXPECT_EQ(bench.Cell(1, 1), 2.0f);
}

} // namespace

namespace {

using namespace OrvexTest;

TEST(PianoRollModelTest, BuiltByItsTag)
{
    // The bench sizes its parameters for 2 rows of 8 steps, so the counts in the element have to
    // agree with them.
    StepRollBench bench(2, 8);
    ASSERT_TRUE(bench.bench.Build("<pianoroll title='steps' x='0' y='0' w='80' h='20' rows-count='2' steps-count='8'>" +
                                  StepRollBench::Roles(StepRollBench::kGridRoles) + "</pianoroll>"))
        << bench.bench.Error();
    // Found by its title, which shows that the tag created a roll and registered it under that
    // name.
    auto& roll = bench.bench.Get<PianoRoll>("steps");
    EXPECT_EQ(roll.GetRows(), 2u);
    EXPECT_EQ(roll.GetSteps(), 8u);
    // Here the roll has no roles at all. Build returns false and keeps the roll's message in its
    // error text, which is searched for the part that matters.
    EXPECT_FALSE(bench.bench.Build("<pianoroll title='steps' rows-count='2' steps-count='8'/>"));
    EXPECT_NE(bench.bench.Error().find("Piano Roll : unable to find mandatory parameter(s)"), std::string::npos)
        << bench.bench.Error();
}

} // namespace
