// The trance-gate ring built through the GUI builder over fake parameters:
// its length reading, how a commit writes the pattern, duplicate and rotate,
// clicks and drags around the ring, the tied arcs, colours and missing roles.
#include "ButtonTestSupport.h"

#include "widgets/sequencers/TranceGateSequencerEditor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::TranceGateSequencerEditor;

constexpr int kSize = 300;
// The ids are the positions of the parameters in the bench's vector, so they have to follow the
// order in which the constructor lists them.
constexpr int kStepsId = 0;
constexpr int kTiesId = 1;
constexpr int kLengthId = 2;
constexpr int kCurrentId = 3;

// "steps", "ties" (32-byte blocks), "nb" (31 items) and "cur" (32 items).
class GateBench : public ButtonBench {
public:
    GateBench()
    {
        FakeParameter steps;
        steps.name = "steps";
        // One byte per step, 32 whatever the length, so steps beyond the length have stored state
        // too.
        steps.data.assign(32, 0);
        FakeParameter ties;
        ties.name = "ties";
        ties.data.assign(32, 0);
        FakeParameter length;
        length.name = "nb";
        // The 31 items name the lengths 2 to 32, so a value v stands for 2 + 30 * v steps. The
        // starting value of 1 gives the full 32.
        for (int i = 2; i <= 32; ++i)
            length.items.push_back(std::to_string(i));
        length.value = 1.0f;
        FakeParameter current;
        current.name = "cur";
        for (int i = 0; i < 32; ++i)
            current.items.push_back(std::to_string(i));
        // This order sets the ids: steps 0, ties 1, length 2 and current step 3.
        mParameters = {steps, ties, length, current};
    }
    // Static and free in its roles, so that a test can build a gate with some of them left out.
    // Each pair is the parameter name and then the role it plays, which goes into the title.
    static std::string Xml(const std::vector<std::pair<std::string, std::string>>& roles,
                           const std::string& attributes = "")
    {
        std::string xml = "<trance-gate-sequencer-editor title='Gate' x='0' y='0' w='" + std::to_string(kSize) +
                          "' h='" + std::to_string(kSize) + "' " + attributes + ">";
        for (const auto& [param, role] : roles)
            xml += "<multiple_params param='" + param + "' title='" + role + "'/>";
        return xml + "</trance-gate-sequencer-editor>";
    }
    TranceGateSequencerEditor& Gate(const std::string& attributes = "")
    {
        const std::string xml =
            Xml({{"steps", "steps"}, {"ties", "ties"}, {"nb", "nb-steps"}, {"cur", "current-step"}}, attributes);
        if (!Build(xml))
            throw std::runtime_error(Error());
        auto& gate = Get<TranceGateSequencerEditor>("Gate");
        // The size is fixed before the segments are rebuilt, so the arcs fit the square that Mid()
        // takes its points from.
        gate.setBounds(0, 0, kSize, kSize);
        gate.RebuildSegments(false);
        return gate;
    }
    FakeController& Controller(TranceGateSequencerEditor& gate, int id)
    {
        // The cast to a reference throws if the controller is not a fake one, so a wrong id does
        // not end in a null pointer.
        return dynamic_cast<FakeController&>(gate.GetParameterController(id));
    }
    // The host sets the length and the pattern (on steps, tied steps).
    void Load(TranceGateSequencerEditor& gate, uint32_t length, const std::vector<int>& on,
              const std::vector<int>& tied)
    {
        // Length 8 becomes 6/30 = 0.2. The length must be at least 2, since the subtraction is
        // unsigned and would wrap round to a huge number below that.
        Controller(gate, kLengthId).SetValueFromHost(static_cast<float>(length - 2) / 30.0f);
        // The length is announced before the pattern, so the gate already has its final number of
        // segments when the steps arrive.
        gate.UpdateViewFromModel(kLengthId);
        // The blocks are filled by step number without regard to the length, so a test can also
        // set steps beyond the active ones.
        std::vector<char> steps(32, 0);
        std::vector<char> ties(32, 0);
        for (const int i : on)
            steps[static_cast<std::size_t>(i)] = 1;
        for (const int i : tied)
            ties[static_cast<std::size_t>(i)] = 1;
        Controller(gate, kStepsId).SetDataFromHost(steps);
        Controller(gate, kTiesId).SetDataFromHost(ties);
        gate.UpdateViewFromModel(kStepsId);
        gate.UpdateViewFromModel(kTiesId);
        // Drops what the loading itself logged, so the tests count only the writes of the action
        // they try.
        Calls().data.clear();
        Calls().values.clear();
    }
};

// The middle of step i of n on the ring (or at radius r).
juce::Point<float> Mid(int i, int n, float r = 133.0f)
{
    // The angle runs clockwise from the top, which is why x uses the sine and y subtracts the
    // cosine. Step 0 of 8 has its middle at 22.5 degrees, near (201, 27).
    const float angle = (static_cast<float>(i) + 0.5f) * juce::MathConstants<float>::twoPi / static_cast<float>(n);
    return {kSize / 2.0f + r * std::sin(angle), kSize / 2.0f - r * std::cos(angle)};
}

juce::MouseEvent Event(juce::Component& component, juce::Point<float> pos, bool right = false)
{
    const auto mods = right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
    const juce::Time now = juce::Time::getCurrentTime();
    // The position is also given as the press point and the dragged flag is false, even for drags.
    // What the gate knows of a drag must come from the calls made before.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), pos, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &component, &component, now, pos, now, 1, false);
}

std::vector<int> OnSteps(const TranceGateSequencerEditor& gate)
{
    // Looks at all 32 steps and not just the active ones, so a change beyond the length would show
    // as well.
    std::vector<int> on;
    for (std::size_t i = 0; i < 32; ++i)
        if (gate.IsOn(i))
            on.push_back(static_cast<int>(i));
    return on;
}

std::vector<int> TiedSteps(const TranceGateSequencerEditor& gate)
{
    std::vector<int> tied;
    for (std::size_t i = 0; i < 32; ++i)
        if (gate.IsTied(i))
            tied.push_back(static_cast<int>(i));
    return tied;
}

TEST(TranceGateBuild, EachRequiredRoleIsNeededAndNotNamed)
{
    // Each case leaves out one of the three roles steps, ties and nb-steps.
    const std::vector<std::vector<std::pair<std::string, std::string>>> cases{
        {{"ties", "ties"}, {"nb", "nb-steps"}},
        {{"steps", "steps"}, {"nb", "nb-steps"}},
        {{"steps", "steps"}, {"ties", "ties"}},
    };
    for (const auto& roles : cases) {
        GateBench bench;
        EXPECT_FALSE(bench.Build(GateBench::Xml(roles)));
        // The text has nothing between \"parameter\" and the full stop: the message does not say
        // which role is absent.
        EXPECT_NE(bench.Error().find("Gate: Missing required parameter ."), std::string::npos) << bench.Error();
    }
    GateBench bench;
    // The current-step role is missing here and the gate still builds, so that one is optional.
    EXPECT_TRUE(bench.Build(GateBench::Xml({{"steps", "steps"}, {"ties", "ties"}, {"nb", "nb-steps"}})))
        << bench.Error();
}

TEST(TranceGateModel, LengthFromTheStepCountParameter)
{
    GateBench bench;
    auto& gate = bench.Gate();
    // By 2 + 30 * v the values 0, 1 and 0.5 give 2, 32 and 17. The ring has one segment for each
    // active step.
    for (const auto& [value, length] : std::vector<std::pair<float, uint32_t>>{{0.0f, 2}, {1.0f, 32}, {0.5f, 17}}) {
        bench.Controller(gate, kLengthId).SetValueFromHost(value);
        gate.UpdateViewFromModel(kLengthId);
        EXPECT_EQ(gate.GetSequenceLength(), length) << value;
        EXPECT_EQ(gate.GetSegmentCount(), length) << value;
    }
}

TEST(TranceGateModel, ACommitWritesStepsTiesThenTheLengthWhichReadsBack)
{
    // Both ends of the range and some lengths between them, among them 31, whose value 29/30 has
    // no exact float form and must still read back as 31.
    for (const uint32_t length : {2u, 5u, 17u, 31u, 32u}) {
        GateBench bench;
        auto& gate = bench.Gate();
        bench.Load(gate, length, {}, {});
        gate.CommitPattern();
        ASSERT_EQ(bench.Calls().data.size(), 2u);
        // The blocks are written whole, 32 bytes each even for a length of 2, with the steps
        // before the ties.
        EXPECT_EQ(bench.Calls().data[0].first, kStepsId);
        EXPECT_EQ(bench.Calls().data[0].second.size(), 32u);
        EXPECT_EQ(bench.Calls().data[1].first, kTiesId);
        EXPECT_EQ(bench.Calls().data[1].second.size(), 32u);
        ASSERT_EQ(bench.Calls().values.size(), 1u);
        EXPECT_EQ(bench.Calls().values[0].id, kLengthId);
        EXPECT_TRUE(bench.Calls().values[0].notify);
        // Reads the length back from the value the commit has just written. If writing and reading
        // used different scales, another length would come out here.
        gate.UpdateViewFromModel(kLengthId);
        EXPECT_EQ(gate.GetSequenceLength(), length);
    }
}

TEST(TranceGateModel, DuplicateCopiesAShortPatternWithoutJoiningTheHalves)
{
    GateBench bench;
    auto& gate = bench.Gate();
    // Step 15 is the last of 16 and is tied, with the tie pointing past the end of the pattern.
    bench.Load(gate, 16, {0, 1, 2, 15}, {0, 1, 15});
    CallSlot<void()>(gate, "DuplicateSequence");
    EXPECT_EQ(gate.GetSequenceLength(), 32u);
    // Each active step is copied 16 places on: 0, 1, 2 and 15 also become 16, 17, 18 and 31.
    EXPECT_EQ(OnSteps(gate), (std::vector<int>{0, 1, 2, 15, 16, 17, 18, 31}));
    // Step 15 is now followed by step 16. Had it kept its tie, the first half would run into the
    // second.
    EXPECT_FALSE(gate.IsTied(15));
    EXPECT_TRUE(gate.IsTied(16) && gate.IsTied(17));
    EXPECT_FALSE(bench.Calls().data.empty());

    GateBench longer;
    auto& other = longer.Gate();
    // Twice 17 is 34, more than the 32 steps there are. The call then changes nothing and writes
    // nothing.
    longer.Load(other, 17, {0}, {});
    CallSlot<void()>(other, "DuplicateSequence");
    EXPECT_EQ(other.GetSequenceLength(), 17u);
    EXPECT_TRUE(longer.Calls().data.empty());
}

TEST(TranceGateModel, RotateLeftMovesOnlyTheActiveSteps)
{
    GateBench bench;
    auto& gate = bench.Gate();
    // With a length of 8, step 10 and the tie on step 9 lie outside the active part and must stay
    // where they are.
    bench.Load(gate, 8, {0, 1, 10}, {0, 9});
    CallSlot<void()>(gate, "RotateLeft");
    // Step 1 moves to 0, and step 0 goes round to 7, the last active place. Its tie travels with
    // it.
    EXPECT_EQ(OnSteps(gate), (std::vector<int>{0, 7, 10}));
    EXPECT_EQ(TiedSteps(gate), (std::vector<int>{7, 9}));
    CallSlot<void()>(gate, "RotateRight");
    EXPECT_EQ(OnSteps(gate), (std::vector<int>{0, 1, 10}));
    // Each of the two rotations commits once, and a commit writes two blocks.
    EXPECT_EQ(bench.Calls().data.size(), 4u);
}

TEST(TranceGateMouse, ClicksSwitchSteps)
{
    GateBench bench;
    auto& gate = bench.Gate();
    bench.Load(gate, 8, {2, 3, 4}, {2, 3});
    // Left on an off step: on at the press.
    gate.mouseDown(Event(gate, Mid(0, 8)));
    EXPECT_TRUE(gate.IsOn(0));
    // The step was switched on by this same press, so the release must not switch it off again.
    gate.mouseUp(Event(gate, Mid(0, 8)));
    EXPECT_TRUE(gate.IsOn(0));
    // Left on an on step: off at the release on the same step only.
    gate.mouseDown(Event(gate, Mid(0, 8)));
    EXPECT_TRUE(gate.IsOn(0));
    // Letting go over another step calls the switch off, and step 0 stays on.
    gate.mouseUp(Event(gate, Mid(1, 8)));
    EXPECT_TRUE(gate.IsOn(0));
    gate.mouseDown(Event(gate, Mid(0, 8)));
    gate.mouseUp(Event(gate, Mid(0, 8)));
    EXPECT_FALSE(gate.IsOn(0));
    // Right on an on step: off with both ties cleared; on an off step: nothing.
    gate.mouseDown(Event(gate, Mid(3, 8), true));
    gate.mouseUp(Event(gate, Mid(3, 8), true));
    // Step 2 was tied into step 3, and step 3 into step 4. With step 3 gone neither tie joins two
    // lit steps, so both are cleared while steps 2 and 4 stay on.
    EXPECT_EQ(OnSteps(gate), (std::vector<int>{2, 4}));
    EXPECT_TRUE(TiedSteps(gate).empty());
    bench.Calls().data.clear();
    gate.mouseDown(Event(gate, Mid(5, 8), true));
    gate.mouseUp(Event(gate, Mid(5, 8), true));
    EXPECT_EQ(OnSteps(gate), (std::vector<int>{2, 4}));
    EXPECT_TRUE(bench.Calls().data.empty());
    // Only the ring takes presses.
    EXPECT_TRUE(gate.hitTest(static_cast<int>(Mid(1, 8).x), static_cast<int>(Mid(1, 8).y)));
    // The centre is the hole of the ring, and (1, 1) lies about 211 pixels from it, outside the
    // circle. Mid() stays at a radius of 133, inside the band.
    EXPECT_FALSE(gate.hitTest(kSize / 2, kSize / 2));
    EXPECT_FALSE(gate.hitTest(1, 1));
}

TEST(TranceGateMouse, DragsPaintTiedStepsAndRetraceFromTheSnapshot)
{
    GateBench bench;
    auto& gate = bench.Gate();
    bench.Load(gate, 8, {2}, {});
    // The pointer is moved over the step before the press, as it would be with a real mouse.
    gate.mouseMove(Event(gate, Mid(2, 8)));
    gate.mouseDown(Event(gate, Mid(2, 8)));
    // Dragging from a lit step to the next lights that one and ties the step just left, so steps 2
    // to 4 become one held note with ties on 2 and 3.
    gate.mouseDrag(Event(gate, Mid(3, 8)));
    gate.mouseDrag(Event(gate, Mid(4, 8)));
    EXPECT_EQ(OnSteps(gate), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(TiedSteps(gate), (std::vector<int>{2, 3}));
    // Going back undoes the last part: step 4 returns to its state before the drag, and step 3
    // loses the tie that led to it.
    gate.mouseDrag(Event(gate, Mid(3, 8)));
    EXPECT_EQ(OnSteps(gate), (std::vector<int>{2, 3}));
    EXPECT_EQ(TiedSteps(gate), (std::vector<int>{2}));
    gate.mouseDrag(Event(gate, Mid(2, 8)));
    EXPECT_EQ(OnSteps(gate), (std::vector<int>{2}));
    EXPECT_TRUE(TiedSteps(gate).empty());
    // A jump over a step changes nothing; a drag never switches the pressed step at release.
    gate.mouseDrag(Event(gate, Mid(5, 8)));
    EXPECT_EQ(OnSteps(gate), (std::vector<int>{2}));
    gate.mouseUp(Event(gate, Mid(2, 8)));
    EXPECT_EQ(OnSteps(gate), (std::vector<int>{2}));
}

TEST(TranceGateMouse, ARightDragErases)
{
    GateBench bench;
    auto& gate = bench.Gate();
    bench.Load(gate, 8, {1, 2, 3}, {1, 2});
    gate.mouseMove(Event(gate, Mid(1, 8)));
    gate.mouseDown(Event(gate, Mid(1, 8), true));
    gate.mouseDrag(Event(gate, Mid(2, 8), true));
    // The right drag clears both steps it touched. Step 3 was never reached and stays on, but the
    // tie from step 2 that led to it is gone.
    gate.mouseUp(Event(gate, Mid(2, 8), true));
    EXPECT_EQ(OnSteps(gate), (std::vector<int>{3}));
    EXPECT_TRUE(TiedSteps(gate).empty());
}

TEST(TranceGateDrawing, TiedRunsAreOneArcAndTheLastStepNeverMerges)
{
    GateBench bench;
    auto& gate = bench.Gate();
    bench.Load(gate, 8, {3, 4, 5, 7, 0}, {3, 4, 7});
    // The whole run is kept as one path at its first step, and the steps it swallows have empty
    // paths. The arc must therefore cover the middle of step 5 but not that of step 6.
    EXPECT_FALSE(gate.GetArcPath(3).isEmpty());
    EXPECT_TRUE(gate.GetArcPath(4).isEmpty());
    EXPECT_TRUE(gate.GetArcPath(5).isEmpty());
    EXPECT_TRUE(gate.GetArcPath(3).contains(Mid(5, 8)));
    EXPECT_FALSE(gate.GetArcPath(3).contains(Mid(6, 8)));
    // Step 7 is tied and step 0 is lit, yet a run does not go round the end of the ring. Each
    // keeps an arc of its own.
    EXPECT_FALSE(gate.GetArcPath(7).isEmpty());
    EXPECT_FALSE(gate.GetArcPath(7).contains(Mid(0, 8)));
    EXPECT_FALSE(gate.GetArcPath(0).isEmpty());
}

TEST(TranceGateDrawing, ColoursOfOnOffAndPlayingSteps)
{
    GateBench bench;
    auto& gate = bench.Gate("step-on-color='ff00ff00' step-off-color='ff000000'");
    bench.Load(gate, 8, {2}, {});
    // Step 5 is off, so its colour below shows that the playing position wins over the off colour.
    bench.Controller(gate, kCurrentId).SetIndexFromHost(5);
    gate.UpdateViewFromModel(kCurrentId);
    // The image starts fully transparent, so a pixel the gate leaves unpainted reads alpha 0, as
    // the hole in the middle must.
    juce::Image image(juce::Image::ARGB, kSize, kSize, true);
    {
        // The graphics object ends with this block, before any pixel is read from the image.
        juce::Graphics g(image);
        gate.PaintContent(g);
    }
    const auto at = [&](int i) {
        const auto p = Mid(i, 8);
        return image.getPixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    EXPECT_EQ(at(2), juce::Colour(0xff00ff00));
    EXPECT_EQ(at(1), juce::Colour(0xff000000));
    // No attribute sets the colour of the playing step, so this is the gate's default.
    EXPECT_EQ(at(5), juce::Colour(0xffffc0cb));
    EXPECT_EQ(image.getPixelAt(kSize / 2, kSize / 2).getAlpha(), 0);

    CallSlot<void(const std::string&)>(gate, "SetStepOnColor", std::string("ff00ff00"));
    EXPECT_EQ(gate.GetStepOnColour(), juce::Colour(0xff00ff00));
    CallSlot<void(const std::string&)>(gate, "SetStepOnColor", std::string("xyz"));
    // A text that is no colour gives fully transparent white and does not keep the green set
    // before.
    EXPECT_EQ(gate.GetStepOnColour().getARGB(), 0x00FFFFFFu);
}

} // namespace
