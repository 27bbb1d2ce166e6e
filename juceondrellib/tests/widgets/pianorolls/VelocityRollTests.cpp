// The velocity roll over float parameters: its sliders found by name, shown,
// sized and coloured from the note slots, its selection kept with a piano
// roll's through "SetEditedNote" and "CurentNoteChanged", and the group gesture.
#include "PianoRollTestSupport.h"

#include "widgets/pianorolls/VelocityRollWithFloatParams.h"
#include "widgets/sliders/core/ISlider.h"
#include "widgets/sliders/features/WithFader.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ISlider;
using Ondrel::JuceOndrelLib::VelocityRollWithFloatParams;
using Ondrel::JuceOndrelLib::WithFader;
using Velocity = VelocityRollWithFloatParams;

// A velocity roll "vel" of S steps and N notes, 10 pixels a step, with one
// vertical fader per slot (except the one named in `without`).
class VelocityBench : public FloatRollBench {
public:
    // The row count is fixed at 128. The steps and notes are kept here as well, since Gui needs
    // them to lay out the sliders.
    VelocityBench(unsigned steps, unsigned notes) : FloatRollBench(128, steps, notes), mSteps(steps), mNotes(notes) {}

    // Builds the XML of the roll with its roles and sliders. Each of the last two arguments leaves
    // something out, a slider by title or a role by name, to test the creation errors.
    std::string Gui(const std::string& attributes = {}, const std::string& without = {},
                    const std::string& exceptRole = {}) const
    {
        // The width is at least one step, so a roll without steps still has an area.
        std::string xml = "<velocityroll title='vel' x='0' y='0' w='" + std::to_string(std::max(1u, mSteps) * 10) +
                          "' h='100' steps-count='" + std::to_string(mSteps) + "' max-steps-per-column='" +
                          std::to_string(mNotes) + "' " + attributes + ">" + AllRoles(exceptRole);
        for (unsigned s = 0; s < mSteps; ++s)
            for (unsigned i = 0; i < mNotes; ++i) {
                // The title is how the roll finds the slider of a slot: step 2, slot 1 is
                // "vel_Slider_S2_I1". The sliders of one step are created at the same place, one
                // over the other.
                const std::string name = "vel_Slider_S" + std::to_string(s) + "_I" + std::to_string(i);
                if (name != without)
                    xml += "<slider title='" + name + "' type='fader' fader-size='4' param='" + Slot("Velocity", s, i) +
                           "' x='" + std::to_string(s * 10) + "' y='0' w='10' h='100'/>";
            }
        return xml + "</velocityroll>";
    }
    Velocity& BuildRoll(const std::string& attributes = {})
    {
        // A failed build throws with the builder's own message, so a test stops there and does not
        // go on to use a roll that does not exist.
        if (!bench.Build(Gui(attributes)))
            throw std::runtime_error(bench.Error());
        other = &bench.Get<Velocity>("vel");
        return bench.Get<Velocity>("vel");
    }
    ISlider& Slider(unsigned step, unsigned slot)
    {
        return bench.Get<ISlider>("vel_Slider_S" + std::to_string(step) + "_I" + std::to_string(slot));
    }
    // A host change told to the velocity roll.
    void Tell(Velocity& roll, const std::string& name)
    {
        // Changing a fake controller does not reach the roll, so a test has to call this after its
        // changes. One call is enough for several changes to the same slot.
        roll.UpdateViewFromModel(static_cast<uint32_t>(Id(name)));
    }

private:
    unsigned mSteps, mNotes;
};

TEST(VelocityRollTest, CreationNeedsEverySlider)
{
    VelocityBench missing(4, 2);
    // The slider left out is that of the very last slot, so the search has to cover all of them.
    EXPECT_FALSE(missing.bench.Build(missing.Gui("", "vel_Slider_S3_I1")));
    EXPECT_NE(missing.bench.Error().find("Missing sliders"), std::string::npos) << missing.bench.Error();
    VelocityBench unbound(4, 2);
    EXPECT_FALSE(unbound.bench.Build(unbound.Gui("", "", "Length_S2_I0")));
    EXPECT_NE(unbound.bench.Error().find("Velocity Roll : unable to find mandatory parameter : IsRunning, "
                                         "PositionPointerCurrentStep, PositionPointerInStep, Pitch_Sx, Length_Sx, and "
                                         "Velocity_Sx"),
              std::string::npos)
        << unbound.bench.Error();
    // The rows-count attribute has no effect here: the roll keeps 128 rows, one for each pitch.
    VelocityBench bench(4, 2);
    Velocity& roll = bench.BuildRoll("rows-count='12'");
    EXPECT_EQ(roll.GetRows(), 128u);
    EXPECT_EQ(roll.GetSteps(), 4u);

    // No steps means no slots, so no slider is missing and the build succeeds.
    VelocityBench empty(0, 6);
    EXPECT_TRUE(empty.bench.Build(empty.Gui())) << empty.bench.Error();
}

TEST(VelocityRollTest, SlidersFollowTheSlots)
{
    VelocityBench bench(8, 2);
    Velocity& roll = bench.BuildRoll("steps-color='ff804020'");
    ISlider& slider = bench.Slider(2, 1);
    // Pitch, length and velocity change together, but only the pitch is told to the roll, which
    // then rereads the others too.
    bench.Controller(FloatRollBench::Slot("Pitch", 2, 1)).SetIndexFromHost(60);
    bench.Controller(FloatRollBench::Slot("Length", 2, 1)).SetIndexFromHost(3);
    bench.Controller(FloatRollBench::Slot("Velocity", 2, 1)).SetValueFromHost(0.25f);
    bench.Tell(roll, FloatRollBench::Slot("Pitch", 2, 1));
    EXPECT_FALSE(slider.isVisible()); // the step is off
    bench.Controller("StepState_S2").SetValueFromHost(1.0f);
    bench.Tell(roll, "StepState_S2");
    EXPECT_TRUE(slider.isVisible());
    EXPECT_FALSE(bench.Slider(2, 0).isVisible()); // no pitch
    EXPECT_EQ(slider.getWidth(), 20); // four half steps of 5 pixels
    // The fader takes its colour from the slot's velocity through the roll's own colour function,
    // and a velocity change alone must refresh it.
    EXPECT_EQ(dynamic_cast<WithFader&>(slider).mFaderColour, roll.GetParam2Colour(0.25f));
    bench.Controller(FloatRollBench::Slot("Velocity", 2, 1)).SetValueFromHost(1.0f);
    bench.Tell(roll, FloatRollBench::Slot("Velocity", 2, 1));
    EXPECT_EQ(dynamic_cast<WithFader&>(slider).mFaderColour, roll.GetParam2Colour(1.0f));
    // Index 128 is the empty pitch. It hides the slider although the step is still on and the
    // length and velocity are unchanged.
    bench.Controller(FloatRollBench::Slot("Pitch", 2, 1)).SetIndexFromHost(128);
    bench.Tell(roll, FloatRollBench::Slot("Pitch", 2, 1));
    EXPECT_FALSE(slider.isVisible());

    // Only the track length is written, 0 for a single step.
    roll.PushStateToParameters();
    // The track has its full eight steps, so the value is (8 - 1) / (8 - 1) = 1.
    EXPECT_FLOAT_EQ(bench.Value("TrackLength"), 1.0f);
}

TEST(VelocityRollTest, SelectionAndSignals)
{
    VelocityBench bench(4, 2);
    Velocity& roll = bench.BuildRoll("edited-note-color='ff00ff00'");
    SignalJournal journal;
    journal.Watch<int, int>(roll, "CurentNoteChanged");
    ISlider& first = bench.Slider(1, 0);
    // The border is what shows the selection on a slider: 2 when selected, 0 when not.
    const auto border = [](ISlider& s) { return dynamic_cast<WithFader&>(s).mBorderThickness; };

    roll.onSmartComponentClicked(&first, MouseAt(first));
    // The clearing pair goes out before the new note, so a listener that adds each note it
    // receives ends up with this one alone.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"CurentNoteChanged(-1,-1)", "CurentNoteChanged(1,0)"}));
    EXPECT_EQ(roll.GetSelectedSlots(), (std::vector<Velocity::Slot>{{1, 0}}));
    EXPECT_EQ(border(first), 2.0f);
    EXPECT_EQ(dynamic_cast<WithFader&>(first).mBorderColour, juce::Colour(0xff00ff00));
    // Clicking the note that is already the only one selected changes nothing, so no signal is
    // sent.
    roll.onSmartComponentClicked(&first, MouseAt(first));
    EXPECT_TRUE(journal.Take().empty());

    // SetEditedNote adds to the selection and does not look for duplicates, so the same slot
    // appears twice. A step beyond the four is ignored.
    roll.SetEditedNote(2, 1);
    roll.SetEditedNote(2, 1);
    roll.SetEditedNote(7, 0); // no such slot
    EXPECT_EQ(roll.GetSelectedSlots(), (std::vector<Velocity::Slot>{{1, 0}, {2, 1}, {2, 1}}));
    ISlider& other = bench.Slider(3, 1);
    // A click, unlike SetEditedNote, replaces the whole selection and takes the border off the
    // sliders that leave it.
    roll.onSmartComponentClicked(&other, MouseAt(other));
    EXPECT_EQ(roll.GetSelectedSlots(), (std::vector<Velocity::Slot>{{3, 1}}));
    EXPECT_EQ(border(first), 0.0f);
    CallSlot<void(int, int)>(roll, "SetEditedNote", -1, -1);
    EXPECT_TRUE(roll.GetSelectedSlots().empty());
    EXPECT_EQ(border(other), 0.0f);
}

// Three sliders are selected and one of them is dragged; the other two have to follow by the same
// amount.
TEST(VelocityRollTest, GroupGesture)
{
    VelocityBench bench(4, 2);
    Velocity& roll = bench.BuildRoll();
    for (const auto& [step, slot, value] : std::vector<std::tuple<unsigned, unsigned, float>>{{0, 0, 0.2f}, {1, 0, 0.5f}, {2, 1, 0.7f}}) {
        // Each slider has a controller of its own over its Velocity parameter.
        ButtonBench::ControllerOf(bench.Slider(step, slot)).SetValueFromHost(value);
        // The update makes the slider show the value just set in its controller. The anchors are
        // later compared with positions worked out from that shown value.
        bench.Slider(step, slot).UpdateViewFromModel(Ondrel::JuceOndrelLib::DeclarativeUI::kNoParamId);
        roll.SetEditedNote(static_cast<int>(step), static_cast<int>(slot));
    }
    ISlider& source = bench.Slider(0, 0);
    const juce::Point<float> down(5.0f, 80.0f);
    roll.onSmartComponentMouseDown(&source, RollEvent(source, down.x, down.y, juce::ModifierKeys::leftButtonModifier, down));
    // Three are selected, but the one under the mouse gets no anchor, which leaves two.
    ASSERT_EQ(roll.GetDragAnchors().size(), 2u);
    for (std::size_t j = 0; j < 2; ++j) {
        ISlider& target = j == 0 ? bench.Slider(1, 0) : bench.Slider(2, 1);
        // An anchor is the centre of the rectangle that marks the target's current value, listed
        // in the order the sliders were selected.
        const float value = target.GetDisplayValue(target.GetMainParamId());
        EXPECT_EQ(roll.GetDragAnchors()[j], target.GetValueRect(value, 2.0f).getCentre()) << j;
    }
    const auto value = [&](unsigned step, unsigned slot) {
        return ButtonBench::ControllerOf(bench.Slider(step, slot)).GetValue();
    };
    const float before1 = value(1, 0);
    const float before2 = value(2, 1);
    roll.onSmartComponentMouseDrag(&source,
                                   RollEvent(source, down.x, down.y - 10.0f, juce::ModifierKeys::leftButtonModifier, down));
    roll.onSmartComponentMouseUp(&source,
                                 RollEvent(source, down.x, down.y - 10.0f, juce::ModifierKeys::leftButtonModifier, down));
    const float moved1 = value(1, 0) - before1;
    const float moved2 = value(2, 1) - before2;
    // Ten pixels up raise both values. They start at 0.5 and 0.7, so an equal change shows that
    // they move by a distance and are not set to the source's value.
    EXPECT_GT(moved1, 0.0f);
    EXPECT_NEAR(moved1, moved2, 1e-4f);
    // The source is left to its own gesture.
    EXPECT_FLOAT_EQ(value(0, 0), 0.2f);
}

} // namespace

namespace {

using namespace OrvexTest;

// Connects a (step, note) signal of one widget to the "SetEditedNote" of another.
boost::signals2::scoped_connection Forward(DUI::Signals& from, std::function<void(int, int)> to)
{
    DUI::SignalInfo info;
    EXPECT_TRUE(from.GetSignal("CurentNoteChanged", info));
    // The signal comes as a generic value and has to be cast to the exact signature it was
    // registered with, here two ints.
    auto* signal = DUI::SignalValueCast<boost::signals2::signal<void(int, int)>*>(info.value);
    return signal->connect(std::move(to));
}

TEST(VelocityRollTest, PianoRollAndVelocityRollShareTheSelection)
{
    VelocityBench bench(4, 2);
    auto& parameters = bench.bench.mParameters;
    // Writes straight into the fake parameters before the widgets are built, using the id as the
    // index. Length index 1 is a note of one step, and the step has to be on for its notes to
    // show.
    const auto note = [&](unsigned step, unsigned slot, int pitch) {
        parameters[static_cast<std::size_t>(bench.Id(FloatRollBench::Slot("Pitch", step, slot)))].index = pitch;
        parameters[static_cast<std::size_t>(bench.Id(FloatRollBench::Slot("Length", step, slot)))].index = 1;
        parameters[static_cast<std::size_t>(bench.Id("StepState_S" + std::to_string(step)))].value = 1.0f;
    };
    note(1, 0, 60);
    note(1, 1, 64);
    note(3, 0, 50);
    note(2, 0, 70);
    // The 40 by 256 pixel area gives 10 pixels a step and 2 a row. Both widgets are built over the
    // same parameters, so a slot means the same note in each.
    const std::string roll = "<pianoroll title='roll' param-type='float' x='0' y='0' w='40' h='256' rows-count='128' "
                             "steps-count='4' max-steps-per-column='2' multi-select='1'>" +
                             bench.AllRoles() + "</pianoroll>";
    ASSERT_TRUE(bench.bench.Build(roll + bench.Gui())) << bench.bench.Error();
    auto& piano = bench.bench.Get<PianoRollWithFloatParams>("roll");
    auto& velocity = bench.bench.Get<Velocity>("vel");
    // Fixes the answer about the Shift key to "not pressed", whatever the keyboard does while the
    // test runs.
    piano.SetShiftProbe([] { return false; });
    // The notes were set without any notification, so the piano roll is made to read its steps
    // here.
    for (unsigned s = 0; s < 4; ++s)
        piano.ReadStepFromParameters(s);
    // The rolls are connected in both directions, which works only as long as SetEditedNote does
    // not send the signal again. Both connections are declared after the bench, so they end before
    // the widgets they refer to.
    const auto toVelocity = Forward(piano, [&](int s, int i) { velocity.SetEditedNote(s, i); });
    const auto toPiano = Forward(velocity, [&](int s, int i) { piano.SetEditedNote(s, i); });

    // A rubber band over steps 0 to 1 and pitches 60 to 67 in the piano roll (2 pixels a row).
    const juce::Point<float> from(5.0f, 121.0f), to(15.0f, 135.0f);
    piano.mouseMove(RollEvent(piano, from.x, from.y, {}, from));
    piano.mouseDown(RollEvent(piano, from.x, from.y, juce::ModifierKeys::leftButtonModifier, from));
    piano.mouseDrag(RollEvent(piano, to.x, to.y, juce::ModifierKeys::leftButtonModifier, from));
    piano.mouseUp(RollEvent(piano, to.x, to.y, juce::ModifierKeys::leftButtonModifier, from));
    ASSERT_EQ(piano.GetSelection().size(), 2u);
    // The notes arrive with the higher one first: pitch 64 in slot 1, then pitch 60 in slot 0.
    EXPECT_EQ(velocity.GetSelectedSlots(), (std::vector<Velocity::Slot>{{1, 1}, {1, 0}}));

    // A click on another slider in the velocity roll: both end on that note alone.
    ISlider& slider = bench.Slider(2, 0);
    // The click sends (-1,-1), which empties the piano roll's selection, then (2,0). The piano
    // roll takes that as its edited and selected note without adding it to the selection, which
    // therefore stays empty. Pitch 70 is on row 127 - 70 = 57.
    velocity.onSmartComponentClicked(&slider, MouseAt(slider));
    EXPECT_EQ(velocity.GetSelectedSlots(), (std::vector<Velocity::Slot>{{2, 0}}));
    EXPECT_TRUE(piano.GetSelection().empty());
    EXPECT_EQ(piano.GetSelectedNote(), (PianoRoll::Cell{57, 2}));
    EXPECT_EQ(piano.GetEditedNote(), (PianoRoll::Cell{57, 2}));
}

} // namespace
