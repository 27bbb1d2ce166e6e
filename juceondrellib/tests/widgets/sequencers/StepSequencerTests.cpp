// The step sequencer built through the GUI builder over softbar steps: its
// parameter list and step count errors, the draw, line and erase tools, the
// edit gestures its changes open and close, its slots, the grid and step
// colours it paints, and the roles it may lack.
#include "ButtonTestSupport.h"
#include "GuiFixtures.h"
#include "PaintProbe.h"

#include "widgets/sequencers/StepSequencer.h"
#include "widgets/sliders/core/ISlider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ISlider;
using Ondrel::JuceOndrelLib::StepSequencer;

// A step starts every 20 pixels and is 16 wide, so 4 pixels stay free before the next one. The
// height of 100 lets a y be read as a value: y 80 stands for (100 - 80) / 100 = 0.2.
constexpr int kPitch = 20;
constexpr int kStepWidth = 16;
constexpr int kHeight = 100;

// Parameters "s0" ... "s<steps-1>" for the steps, then "r0", "r1", ... for the sequencer's list.
class SequencerBench : public ButtonBench {
public:
    // The index in mParameters is also the parameter id that the tests pass on and read in the
    // call log. The steps must therefore come first, followed by the roles.
    explicit SequencerBench(int steps = 16, int roles = 0) : mSteps(steps)
    {
        for (int i = 0; i < steps; ++i) {
            FakeParameter step{"s" + std::to_string(i)};
            // Value and default are both 0.5, halfway up. A step that still reads 0.5 after a
            // gesture was left alone, while a drawn top or bottom shows up as 1 or 0.
            step.value = 0.5f;
            step.defaultValue = 0.5f;
            mParameters.push_back(step);
        }
        for (int i = 0; i < roles; ++i)
            mParameters.push_back(FakeParameter{"r" + std::to_string(i)});
    }
    // Tests that set a role through this reference do so before Sequencer() builds the widget.
    // Later changes go through the controller's SetValueFromHost, followed by UpdateViewFromModel.
    FakeParameter& Role(int i) { return mParameters[static_cast<std::size_t>(mSteps + i)]; }
    // With 16 steps, r0 has id 16 and r5 has id 21. This is the id for UpdateViewFromModel, not
    // the position in the sequencer's own list.
    int RoleId(int i) const { return mSteps + i; }

    // The sequencer node with listed roles and children step sliders.
    std::string Xml(const std::string& attributes, int listed, int children, const std::string& stepAttributes = "")
    {
        // The node is as wide as all pitches together, 320 pixels for 16 steps, whatever number of
        // children is asked for.
        std::string xml = "<step-sequencer title='Seq' x='0' y='0' w='" + std::to_string(kPitch * mSteps) + "' h='" +
                          std::to_string(kHeight) + "' " + attributes + ">";
        // The names run from r0, so the bench needs at least as many roles as are listed for each
        // name to have a parameter.
        for (int i = 0; i < listed; ++i)
            xml += "<multiple_params param='r" + std::to_string(i) + "' title='l" + std::to_string(i) + "'/>";
        // The title is the key by which Step() finds the slider again, and param ties it to the
        // step parameter with the same number.
        for (int i = 0; i < children; ++i)
            xml += "<softbar title='step" + std::to_string(i) + "' param='s" + std::to_string(i) + "' x='" +
                   std::to_string(i * kPitch) + "' y='0' w='" + std::to_string(kStepWidth) + "' h='" +
                   std::to_string(kHeight) + "' " + stepAttributes + "/>";
        return xml + "</step-sequencer>";
    }
    StepSequencer& Sequencer(const std::string& attributes, int listed = 0, const std::string& stepAttributes = "")
    {
        // A failed build ends the test here with the builder's own message instead of going on to
        // look up a widget that was not built.
        if (!Build(Xml(attributes, listed, mSteps, stepAttributes)))
            throw std::runtime_error(Error());
        return Get<StepSequencer>("Seq");
    }
    ISlider& Step(int i) { return Get<ISlider>("step" + std::to_string(i)); }
    // Reads the parameter behind the slider, not what the slider shows. The two differ for a
    // reversed step.
    float Value(int i) { return ControllerOf(Step(i)).GetValue(); }

    int mSteps;
};

// Equal step limits with links and accents off need no role list at all, so a sequencer with these
// attributes builds from its 16 sliders alone.
const std::string kPlain = "max-step='16' min-step='16' link='false' accent='false'";

// A mouse event over component at pos, pressed at down.
juce::MouseEvent Event(juce::Component& component, juce::Point<float> down, juce::Point<float> pos,
                       juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    // One time stamp serves for both the press and the event, and the click count is 1. The event
    // counts as dragged as soon as pos differs from down.
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), pos, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &component, &component, now, down, now, 1, down != pos);
}

// A press on step from at height y, drags through the (sequencer x, y) points, release at the last.
void Gesture(SequencerBench& bench, int from, float y, const std::vector<juce::Point<float>>& path,
             juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    // Every event goes to the slider that was pressed, even when the pointer is over another one,
    // because JUCE keeps sending drags and the release to the component that took the press.
    ISlider& pressed = bench.Step(from);
    const juce::Point<float> down(kStepWidth / 2.0f, y);
    pressed.mouseDown(Event(pressed, down, down, mods));
    // With an empty path this stays the press point, so the gesture is a plain click.
    juce::Point<float> last = down;
    for (const auto& p : path) {
        // Moves x from the sequencer's coordinates into those of the pressed slider. With step 2
        // pressed at x 40, the middle of step 4 at 88 becomes 48. The y needs no change since the
        // steps sit at y 0.
        last = {p.x - static_cast<float>(pressed.getX()), p.y};
        pressed.mouseDrag(Event(pressed, down, last, mods));
    }
    pressed.mouseUp(Event(pressed, down, last, mods));
}

// The middle of step i at height y, in the sequencer's coordinates.
juce::Point<float> On(int i, float y)
{
    // Step 3 gives 3 * 20 + 8 = 68.
    return {static_cast<float>(i * kPitch + kStepWidth / 2), y};
}

TEST(StepSequencerBuild, ParameterListsAndStepCounts)
{
    struct Case {
        std::string attributes;
        int listed;
        int children;
        const char* error; // none: builds
    };
    // These attributes call for 2 leading roles, 16 links and 16 accents, 34 in all. A list of 33
    // is one accent short, and one of 17 is already short of links.
    const std::string both = "max-step='16' min-step='2' link='true' accent='true'";
    // Two further roles after the 34 are accepted. A missing max-step or min-step ends in the same
    // error as a step count that is too small, and 15 sliders do not fit a max-step of 16.
    const std::vector<Case> cases{
        {both, 33, 16, "[StepSequencer] Not enough accent parameters given"},
        {both, 17, 16, "[StepSequencer] Not enough link parameters given"},
        {both, 34, 16, nullptr},
        {both, 36, 16, nullptr},
        {"max-step='1' min-step='1' link='false' accent='false'", 0, 16, "Invalid number of steps, must be at least 2"},
        {"max-step='0' min-step='0' link='false' accent='false'", 0, 16, "Invalid number of steps, must be at least 2"},
        {"min-step='2' link='false' accent='false'", 0, 16, "Invalid number of steps, must be at least 2"},
        {"max-step='16' link='false' accent='false'", 0, 16, "Invalid number of steps, must be at least 2"},
        {kPlain, 0, 16, nullptr},
        {kPlain, 0, 15, "Incompatible number of steps and sliders in sequencer"},
    };
    for (const Case& c : cases) {
        // The bench has all 36 roles in each case, so only the length of the list in the XML
        // varies and no listed name lacks its parameter.
        SequencerBench bench(16, 36);
        const bool built = bench.Build(bench.Xml(c.attributes, c.listed, c.children));
        if (c.error == nullptr) {
            EXPECT_TRUE(built) << c.attributes << " " << c.listed << ": " << bench.Error();
        } else {
            EXPECT_FALSE(built) << c.attributes << " " << c.listed;
            // Searches for the text inside the error, so anything the builder puts around it does
            // not matter.
            EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error();
        }
    }
}

TEST(StepSequencerBuild, GridSelectorsFollowTheListsAndTheirItemTexts)
{
    SequencerBench bench(16, 36);
    // The selectors follow 2 leading roles and two lists of 16: number 34 is the horizontal grid
    // and 35 the vertical one. A value of 0.5 over three items picks the middle one, \"8\".
    bench.Role(34).items = {"4", "8", "16"};
    bench.Role(34).value = 0.5f;
    auto& sequencer = bench.Sequencer("max-step='16' min-step='2'", 36);
    sequencer.UpdateViewFromModel(static_cast<unsigned>(bench.RoleId(34)));
    EXPECT_EQ(sequencer.GetHorizontalGrid(), 8u);
    // Without item texts the default choices 1 ... 24 hold.
    dynamic_cast<FakeController&>(sequencer.GetParameterControllerAt(35)).SetValueFromHost(0.99f);
    // 0.99 lands on the last of the 24 choices whether 0.99 * 24 = 23.76 is cut to index 23 or
    // 0.99 * 23 = 22.77 is rounded to it.
    sequencer.UpdateViewFromModel(static_cast<unsigned>(bench.RoleId(35)));
    EXPECT_EQ(sequencer.GetVerticalGrid(), 24u);
}

TEST(StepSequencerTools, DrawClampsLineInterpolatesEraseResets)
{
    {
        SequencerBench bench;
        bench.Sequencer(kPlain);
        // The top edge gives the full value and the bottom edge zero, exactly, so a click alone
        // can reach both ends of the range.
        Gesture(bench, 3, 0.0f, {});
        EXPECT_FLOAT_EQ(bench.Value(3), 1.0f);
        Gesture(bench, 4, static_cast<float>(kHeight), {});
        EXPECT_FLOAT_EQ(bench.Value(4), 0.0f);
        // The heights -40 and 300 lie outside the sequencer and are held to 1 and 0. Steps 6 and 7
        // change although step 5 receives all the events.
        Gesture(bench, 5, 50.0f, {On(6, -40.0f), On(7, 300.0f)});
        EXPECT_FLOAT_EQ(bench.Value(6), 1.0f);
        EXPECT_FLOAT_EQ(bench.Value(7), 0.0f);
    }
    {
        SequencerBench bench;
        auto& sequencer = bench.Sequencer(kPlain);
        sequencer.SelectCurrentTool(StepSequencer::kLine);
        // The line is worked out anew from the press to the latest point. From 0.2 at step 2 to
        // 1.0 at step 6 it climbs 0.2 a step, so step 4 ends at 0.6 and not at the 0.7 it had when
        // the pointer passed at y 30.
        Gesture(bench, 2, 80.0f, {On(4, 30.0f), On(6, 0.0f)});
        const std::vector<float> expected{0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR(bench.Value(2 + k), expected[static_cast<std::size_t>(k)], 1e-3f) << "step " << 2 + k;
        // Step 7 lies past the end of the line and keeps its starting value.
        EXPECT_FLOAT_EQ(bench.Value(7), 0.5f);
    }
    {
        SequencerBench bench;
        // A reset value other than the 0.5 the steps start with makes the erasing visible. The
        // pointer at y 10 would draw 0.9, so reading 0.25 also shows that the eraser ignores the
        // height.
        auto& sequencer = bench.Sequencer(kPlain + " reset-value='0.25'");
        sequencer.SelectCurrentTool(StepSequencer::kErase);
        Gesture(bench, 1, 10.0f, {On(2, 10.0f)});
        EXPECT_NEAR(bench.Value(1), 0.25f, 1e-3f);
        EXPECT_NEAR(bench.Value(2), 0.25f, 1e-3f);
        // A number that is no tool is ignored and the tool chosen before stays.
        for (const int bad : {3, -1}) {
            sequencer.SelectCurrentTool(bad);
            EXPECT_EQ(sequencer.GetTool(), StepSequencer::kErase) << bad;
        }
    }
}

TEST(StepSequencerTools, RightButtonDragWithDrawMovesOnlyThePressedSlider)
{
    const juce::ModifierKeys right = juce::ModifierKeys::rightButtonModifier;
    {
        SequencerBench bench;
        auto& sequencer = bench.Sequencer(kPlain);
        // The same drag with the left button would draw on step 5. With the right button step 2
        // handles it alone, and the steps after it keep 0.5.
        Gesture(bench, 2, 50.0f, {On(5, 10.0f)}, right);
        for (int i = 3; i < 16; ++i)
            EXPECT_FLOAT_EQ(bench.Value(i), 0.5f) << i;
        EXPECT_EQ(sequencer.GetTool(), StepSequencer::kDraw);
        EXPECT_FALSE(bench.Step(2).mUnboundedDrag); // back in step mode
        EXPECT_TRUE(bench.Step(2).mDragTakenOver);
        // Only the slider's own gesture.
        const auto& log = bench.Calls().gestures;
        // A left press that draws leaves two begins on the pressed step, the slider's and the
        // sequencer's. One begin here means the sequencer opened no gesture of its own.
        EXPECT_EQ(std::count(log.begin(), log.end(), "begin 2"), 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "end 2"), 1);
    }
    for (const int tool : {StepSequencer::kLine, StepSequencer::kErase}) {
        SequencerBench bench;
        auto& sequencer = bench.Sequencer(kPlain + " reset-value='0'");
        sequencer.SelectCurrentTool(tool);
        // The pointer jumps from step 2 to step 4 with no event over step 3. The line still fills
        // step 3 with 1, while the eraser resets only the steps it was seen on, so step 3 keeps
        // 0.5.
        Gesture(bench, 2, 0.0f, {On(4, 0.0f)}, right);
        EXPECT_FLOAT_EQ(bench.Value(3), tool == StepSequencer::kLine ? 1.0f : 0.5f) << tool;
        EXPECT_FLOAT_EQ(bench.Value(4), tool == StepSequencer::kLine ? 1.0f : 0.0f) << tool;
    }
}

// Per parameter: every write lies inside an open gesture, and the counts balance at the end.
void ExpectBalanced(const std::vector<std::string>& log, const std::vector<int>& ids, int beginsOfEach)
{
    // The first map holds how many gestures are open at this point of the log, the second how many
    // were ever begun. A parameter that never appears reads 0 in both and so fails the count of
    // begins below.
    std::map<int, int> open;
    std::map<int, int> begins;
    for (const std::string& line : log) {
        // A log line is a word, a space and the parameter id, such as \"begin 2\". Any word other
        // than begin or end is taken as a write.
        const std::size_t space = line.find(' ');
        const std::string what = line.substr(0, space);
        const int id = std::stoi(line.substr(space + 1));
        if (what == "begin") {
            ++open[id];
            ++begins[id];
        } else if (what == "end") {
            // Checked before counting down, so an end without its begin is reported where it
            // happens and is not hidden by a later begin.
            EXPECT_GT(open[id], 0) << line;
            --open[id];
        } else {
            EXPECT_GT(open[id], 0) << "write outside a gesture: " << line;
        }
    }
    // Only the ids passed in are checked for a balance of zero and the number of begins. The
    // checks inside the loop cover every id in the log.
    for (const int id : ids) {
        EXPECT_EQ(open[id], 0) << id;
        EXPECT_EQ(begins[id], beginsOfEach) << id;
    }
}

TEST(StepSequencerGestures, EveryChangedStepIsOneClosedGesture)
{
    {
        SequencerBench bench;
        auto& sequencer = bench.Sequencer(kPlain);
        // The last two points are both on step 5, so its value changes twice. Its gesture must
        // stay open from the first change to the release, or a second begin would be counted.
        Gesture(bench, 2, 50.0f, {On(3, 40.0f), On(4, 30.0f), On(5, 20.0f), On(5, 10.0f)});
        const auto& log = bench.Calls().gestures;
        // The pressed step: its press's gesture and the sequencer's; the others one each.
        ExpectBalanced(log, {3, 4, 5}, 1);
        ExpectBalanced(log, {2}, 2);
        // After the release no step is left marked as edited, so the next drag starts with an
        // empty list.
        EXPECT_EQ(sequencer.GetEditedCount(), 0u);
        // Begun in the order first changed.
        std::vector<std::string> firstBegins;
        // The pressed step begins twice, so only the first of equal lines is kept. The rfind call
        // with position 0 tests whether the line starts with the word.
        for (const std::string& line : log)
            if (line.rfind("begin", 0) == 0 && std::find(firstBegins.begin(), firstBegins.end(), line) == firstBegins.end())
                firstBegins.push_back(line);
        EXPECT_EQ(firstBegins, (std::vector<std::string>{"begin 2", "begin 3", "begin 4", "begin 5"}));
    }
    {
        SequencerBench bench;
        auto& sequencer = bench.Sequencer(kPlain);
        sequencer.SelectCurrentTool(StepSequencer::kLine);
        // Each drag event rewrites the steps of the line so far, and the last one only lowers its
        // end. However often steps 3 to 6 are written, each has a single begin.
        Gesture(bench, 2, 80.0f, {On(4, 30.0f), On(6, 0.0f), On(6, 10.0f)});
        ExpectBalanced(bench.Calls().gestures, {3, 4, 5, 6}, 1);
        ExpectBalanced(bench.Calls().gestures, {2}, 2);
    }
}

TEST(StepSequencerSlots, RandomizeAndEraseAllBracketEachStep)
{
    SequencerBench bench;
    auto& sequencer = bench.Sequencer(kPlain);
    std::vector<int> all;
    for (int i = 0; i < 16; ++i)
        all.push_back(i);
    // Each of the 16 steps gets one begin, one write and one end. The random values may reach 0
    // but stay below 1.
    sequencer.Randomize();
    ExpectBalanced(bench.Calls().gestures, all, 1);
    EXPECT_EQ(bench.Calls().values.size(), 16u);
    for (const auto& write : bench.Calls().values) {
        EXPECT_GE(write.value, 0.0f);
        EXPECT_LT(write.value, 1.0f);
    }
    // The log grows over the whole life of the bench. Left uncleared, each step would show two
    // begins after EraseAll.
    bench.Calls().gestures.clear();
    bench.Calls().values.clear();
    sequencer.EraseAll();
    ExpectBalanced(bench.Calls().gestures, all, 1);
    // No reset-value is given here, and the steps go back to 0.5, which the bench sets as their
    // default.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(bench.Value(i), 0.5f, 1e-3f) << i;
}

TEST(StepSequencerSlots, ShiftRotatesTheActiveSteps)
{
    // Length role r0 over 2 ... 16: 6/14 gives 8 steps.
    SequencerBench bench(16, 2);
    bench.Role(0).value = 6.0f / 14.0f;
    // Step i holds i / 20, from 0 to 0.75. All values differ, so a step that took its value from
    // the wrong neighbour is noticed.
    for (int i = 0; i < 16; ++i)
        bench.mParameters[static_cast<std::size_t>(i)].value = static_cast<float>(i) / 20.0f;
    auto& sequencer =
        bench.Sequencer("max-step='16' min-step='2' link='false' accent='false'", 2, "reverse='false'");
    sequencer.UpdateViewFromModel(static_cast<unsigned>(bench.RoleId(0)));
    // The rotation below relies on this length, so the test stops here if it is wrong.
    ASSERT_EQ(sequencer.GetLength(), 8u);
    // Shifting with true moves each value one step up and brings the last active one round to the
    // front: step 0 takes 0.35 from step 7, and step 1 takes the 0 of step 0.
    sequencer.ShiftSteps(true);
    EXPECT_NEAR(bench.Value(0), 7.0f / 20.0f, 1e-3f);
    for (int i = 1; i < 8; ++i)
        EXPECT_NEAR(bench.Value(i), static_cast<float>(i - 1) / 20.0f, 1e-3f) << i;
    // Steps beyond the length take no part and keep their values.
    for (int i = 8; i < 16; ++i)
        EXPECT_NEAR(bench.Value(i), static_cast<float>(i) / 20.0f, 1e-3f) << i;
    // The opposite shift restores the first pattern, so the value that went round the end is not
    // lost.
    sequencer.ShiftSteps(false);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(bench.Value(i), static_cast<float>(i) / 20.0f, 1e-3f) << i;

    SequencerBench single(16, 2);
    // A min-step of 1 is accepted as long as max-step is larger. The length role, left at its
    // initial value, then gives a length of 1.
    auto& one = single.Sequencer("max-step='16' min-step='1' link='false' accent='false'", 2);
    one.UpdateViewFromModel(static_cast<unsigned>(single.RoleId(0)));
    ASSERT_EQ(one.GetLength(), 1u);
    // Empties the log so that the check below sees only what the shift writes. A single step has
    // nowhere to move, and no write is expected.
    single.Calls().values.clear();
    one.ShiftSteps(true);
    EXPECT_TRUE(single.Calls().values.empty());
}

TEST(StepSequencerSlots, AReversedStepRotatesItsShownValue)
{
    SequencerBench bench;
    // A reversed slider shows 1 minus its parameter, so step 0 shows 0.9 and step 15 shows 0.3.
    bench.mParameters[0].value = 0.1f;
    bench.mParameters[15].value = 0.7f;
    auto& sequencer = bench.Sequencer(kPlain, 0, "reverse='true'");
    sequencer.ShiftSteps(true);
    // Step 15 showed 0.3; step 0 now shows it, so its parameter holds 0.7 again.
    EXPECT_NEAR(bench.Value(0), 0.7f, 1e-3f);
    // Step 1 now shows the 0.9 of step 0, which its own reversal stores as 0.1.
    EXPECT_NEAR(bench.Value(1), 0.1f, 1e-3f);
}

TEST(StepSequencerRoles, WithoutItsOwnListEveryStepIsActiveAndNoneCurrent)
{
    SequencerBench bench;
    auto& sequencer = bench.Sequencer(kPlain + " current-color='ffff0000'", 0, "fg-color='ff00ff00'");
    // A click takes the edit path through the sequencer with no length or position role behind it.
    Gesture(bench, 0, 50.0f, {});
    // With no length role to read, the length is max-step. The red current colour must then show
    // on no step.
    EXPECT_EQ(sequencer.GetLength(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bench.Step(i).Foreground().GetColour().getARGB(), 0xff00ff00u) << i;
}

TEST(StepSequencerDrawing, GridStrengthsInactiveStepsAndStepColours)
{
    SequencerBench bench(16, 2);
    // The length runs from 2 to 16, so 8/14 gives 2 + 8 = 10.
    bench.Role(0).value = 8.0f / 14.0f; // 10 of 16
    // The half puts the value in the middle of the fourth of 16 parts, away from the edges where
    // rounding could pick a neighbour.
    bench.Role(1).value = 3.5f / 16.0f; // playing step 3
    // No gradient and a fully transparent axis keep other paint off the probed pixels, which
    // leaves the white grid and the opaque cover to be read.
    auto& sequencer = bench.Sequencer("max-step='16' min-step='2' link='false' accent='false' "
                                      "horizontal-grid='16' grid-color='ffffffff' draw-gradient='false' "
                                      "current-color='ffff0000' axis-color='00000000'",
                                      2, "disable-color='ff0000ff' fg-color='ff00ff00'");
    // Only the length id is announced, yet the playing step and the colours are expected to be up
    // to date afterwards as well.
    sequencer.UpdateViewFromModel(static_cast<unsigned>(bench.RoleId(0)));
    EXPECT_EQ(sequencer.GetLength(), 10u);
    EXPECT_EQ(sequencer.GetCurrentStep(), 3u);
    EXPECT_EQ(bench.Step(3).Foreground().GetColour().getARGB(), 0xffff0000u);
    EXPECT_EQ(bench.Step(4).Foreground().GetColour().getARGB(), 0xff00ff00u);

    PaintProbe probe(sequencer.getWidth(), sequencer.getHeight());
    // Both passes go onto the same image, with the overlay last because it lies over the content.
    probe.Paint([&](juce::Graphics& g) {
        sequencer.PaintContent(g);
        sequencer.PaintOverlay(g);
    });
    const float W = static_cast<float>(sequencer.getWidth() - 2);
    for (int i = 0; i <= 16; ++i) {
        // The pixel that both 1-pixel edges of the 2-pixel bar cover whole.
        const int x = static_cast<int>(std::ceil(static_cast<float>(i) * W / 16.0f + 1.0f));
        if (i * kPitch >= 10 * kPitch && i < 16)
            continue; // under the inactive cover
        const int alpha = probe.At(x, 50).getAlpha();
        // Every fourth line is drawn at full strength and the others at about 35 percent, 89 of
        // 255. The tolerance of 3 allows for rounding in the blending.
        if (i % 4 == 0)
            EXPECT_NEAR(alpha, 255, 3) << i;
        else
            EXPECT_NEAR(alpha, 89, 3) << i;
    }
    // Steps 10 ... 15 covered with the first slider's "disable-color".
    EXPECT_EQ(probe.At(12 * kPitch + 8, 50).getARGB(), 0xff0000ffu);
    // Step 9 is the last active one, so the cover must not reach its middle at x 188.
    EXPECT_NE(probe.At(9 * kPitch + 8, 50).getARGB(), 0xff0000ffu);
}

TEST(StepSequencerDrawing, AnAccentedStepTakesTheAccentColourUnlessItIsPlaying)
{
    // Roles: length, position, then the 16 accents.
    SequencerBench bench(16, 18);
    bench.Role(1).value = 5.5f / 16.0f; // playing step 5
    bench.Role(2 + 7).value = 1.0f;     // accent of step 7
    bench.Role(2 + 5).value = 1.0f;     // accent of the playing step
    // With links off their list takes no place, so the accents start right after the two leading
    // roles. Three clearly different colours tell which rule won on each step.
    auto& sequencer = bench.Sequencer("max-step='16' min-step='2' link='false' accent='true' "
                                      "accent-color='ff0000ff' current-color='ffff0000'",
                                      18, "fg-color='ff00ff00'");
    sequencer.UpdateViewFromModel(static_cast<unsigned>(bench.RoleId(1)));
    EXPECT_EQ(bench.Step(7).Foreground().GetColour().getARGB(), 0xff0000ffu);
    EXPECT_EQ(bench.Step(5).Foreground().GetColour().getARGB(), 0xffff0000u);
    EXPECT_EQ(bench.Step(6).Foreground().GetColour().getARGB(), 0xff00ff00u);
}

TEST(StepSequencerDrawing, ALinkedStepReachesItsNeighbour)
{
    SequencerBench bench(16, 18);
    // Here the accents are off, and the links take the places from index 2 on.
    bench.Role(2 + 3).value = 1.0f; // link of step 3
    auto& sequencer = bench.Sequencer("max-step='16' min-step='16' link='true' accent='false'", 18);
    // The link was set before the build and no change is announced, so the refresh is called
    // directly to apply it.
    sequencer.RefreshSteps();
    // The linked step grows from 16 to 20 pixels and ends at x 80, exactly where step 4 begins.
    // Step 4 has no link and keeps its width.
    EXPECT_EQ(bench.Step(3).getWidth(), kPitch);
    EXPECT_EQ(bench.Step(4).getWidth(), kStepWidth);
    // Unlinking: the link parameter reads 0 again.
    dynamic_cast<FakeController&>(sequencer.GetParameterControllerAt(2 + 3)).SetValueFromHost(0.0f);
    // The controller above is looked up by its list index, 5, whereas this call takes the
    // parameter id, 16 + 5 = 21.
    sequencer.UpdateViewFromModel(static_cast<unsigned>(bench.RoleId(5)));
    EXPECT_EQ(bench.Step(3).getWidth(), kStepWidth);
}

} // namespace
