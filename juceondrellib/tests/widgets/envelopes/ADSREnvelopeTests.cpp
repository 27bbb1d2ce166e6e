// The ADSR editor built through the GUI builder over fake parameters: roles and their errors, point
// placement, drags (plain, shifted, rates), slots, and its two drawings (software pixels, the OpenGL
// pass's snapshot and uniforms).
#include "ButtonTestSupport.h"

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "widgets/envelopes/ADSRCurve.h"
#include "widgets/envelopes/ADSREnvelope.h"

#include <cmath>
#include <map>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ADSREnvelope;
using Ondrel::JuceOndrelLib::DraggablePoint;
namespace ADSRCurve = Ondrel::JuceOndrelLib::ADSRCurve;

// The expected positions below are worked out from these two. A test may change the bench's width,
// but the height in the XML stays kH.
constexpr int kW = 400;
constexpr int kH = 200;

// An envelope over parameters named after its roles ("p_attack" titled "attack"), 400 x 200.
class AdsrBench : public ButtonBench {
public:
    // A role's parameter: continuous, or discrete with that many items.
    AdsrBench& Param(const std::string& role, float value, int items = 0, int index = 0)
    {
        // The prefix keeps the parameter's name apart from its role, so a test passes only if the
        // envelope finds roles by the title in the XML, not by the parameter name.
        FakeParameter parameter{"p_" + role};
        for (int i = 0; i < items; ++i)
            parameter.items.push_back(std::to_string(i));
        parameter.value = value;
        parameter.index = index;
        mParameters.push_back(parameter);
        // Kept in step with mParameters: each role listed here becomes a node in Xml that refers
        // to the parameter pushed just above.
        mRoles.push_back(role);
        return *this;
    }
    // Adds the four stages that the valid envelopes here share; further roles are chained onto the
    // returned bench.
    AdsrBench& Basic(float attack = 0.5f, float decay = 0.5f, float sustain = 0.5f, float release = 0.5f)
    {
        return Param("attack", attack).Param("decay", decay).Param("sustain", sustain).Param("release", release);
    }
    std::string Xml(const std::string& attributes) const
    {
        // Width and roles are read at the moment of the call, so both have to be set before
        // Envelope or Xml runs; a later change does not reach a built envelope.
        std::string xml = "<adsrenvelope title='A' x='0' y='0' w='" + std::to_string(width) + "' h='" +
                          std::to_string(kH) + "' fg-color='FFFFFFFF' bg-color='FF000000' " + attributes + ">";
        for (const std::string& role : mRoles)
            xml += "<multiple_params param='p_" + role + "' title='" + role + "'/>";
        return xml + "</adsrenvelope>";
    }
    ADSREnvelope& Envelope(const std::string& attributes = "")
    {
        if (!Build(Xml(attributes)))
            throw std::runtime_error(Error());
        return Get<ADSREnvelope>("A");
    }
    // Goes from a role to its parameter id and on to the controller. The reference cast throws if
    // the controller is not a fake one. Callers pass roles that their bench has declared.
    static FakeController& Of(ADSREnvelope& e, int role)
    {
        return dynamic_cast<FakeController&>(e.GetParameterController(e.mParamIds[static_cast<std::size_t>(role)]));
    }
    static void HostSets(ADSREnvelope& e, int role, float value, int index = -1)
    {
        // The controller changes first and the envelope is told afterwards, so the update reads
        // the new value. A negative index leaves the discrete index as it is.
        Of(e, role).SetValueFromHost(value);
        if (index >= 0)
            Of(e, role).SetIndexFromHost(index);
        e.UpdateViewFromModel(e.mParamIds[static_cast<std::size_t>(role)]);
    }
    // The last value written to a role's parameter (NaN when none) and whether it was notified.
    ControllerCalls::Write LastWrite(ADSREnvelope& e, int role)
    {
        const int id = static_cast<int>(e.mParamIds[static_cast<std::size_t>(role)]);
        // One log holds the writes to all parameters, so the search runs backwards and matches the
        // id; a shifted drag, for instance, leaves both attack and decay writes in it.
        for (auto it = Calls().values.rbegin(); it != Calls().values.rend(); ++it)
            if (it->id == id)
                return *it;
        // NaN compares unequal to everything, so a test that expects a number fails when nothing
        // was written.
        return {id, std::nanf(""), false};
    }
    // Works because LastWrite returns NaN for a role without a write; the tests use it to show
    // that a parameter was left alone.
    bool Written(ADSREnvelope& e, int role) { return !std::isnan(LastWrite(e, role).value); }

    int width = kW;

private:
    std::vector<std::string> mRoles;
};

juce::MouseEvent Event(juce::Component& c, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    return MouseAt(c, mods);
}

void Drag(ADSREnvelope& e, int point, juce::Point<int> to, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    DraggablePoint& p = e.GetPoint(point);
    // The press is at the point's own centre, so the drag target is where that centre is asked to
    // go, with no grab offset. No release follows: what the tests check has to happen during the
    // press and the drag.
    e.OnPointPressed(&p, point, e.Centre(point), Event(e, mods));
    e.OnPointDragged(&p, point, to, Event(e, mods));
}

} // namespace

TEST(ADSREnvelope, BuildErrorsNameTheirCause)
{
    struct Case {
        std::function<void(AdsrBench&)> parameters;
        std::string attributes;
        std::string error;
    };
    // Each case changes one thing from a valid envelope: a missing attack, two feedback sources at
    // once, a continuous phase parameter where a discrete one is needed, an unknown feedback type
    // and a misspelled role.
    const std::vector<Case> cases = {
        {[](AdsrBench& b) { b.Param("decay", 0).Param("sustain", 0).Param("release", 0); }, "",
         "A: Missing required parameter ."},
        {[](AdsrBench& b) { b.Basic().Param("feedback_phase_position", 0).Param("feedback_value", 0); }, "",
         "(A) can't use both feedback_value and feedback_phase_position"},
        {[](AdsrBench& b) { b.Basic().Param("feedback_current_phase", 0); }, "",
         "[ADSR] Feedback Current Phase must be discrete"},
        {[](AdsrBench& b) { b.Basic(); }, "feedback-type='foo'", "[ADSR] Unknown feedback type foo"},
        {[](AdsrBench& b) { b.Basic().Param("attak", 0); }, "", "A : unsupported parameter attak"},
    };
    for (const Case& c : cases) {
        AdsrBench bench;
        // The parameters must be added before Xml is called, because it writes one node for each
        // role known by then.
        c.parameters(bench);
        EXPECT_FALSE(bench.Build(bench.Xml(c.attributes)));
        // Only a part of the message is searched for, so any text around it may change without
        // breaking the test.
        EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error();
    }
}

TEST(ADSREnvelope, WithoutDelayThreeStagesShareTheWidthAndTheAttackStartsAtTheLeft)
{
    AdsrBench bench;
    // Attack, decay and release are at full length. The phase parameter has six items and stands
    // at index 1.
    bench.Basic(1.0f, 1.0f, 0.5f, 1.0f).Param("initialPeak", 1.0f).Param("feedback_current_phase", 0, 6, 1);
    ADSREnvelope& e = bench.Envelope();
    // The points run from left to right: 0 is the start, 1 the end of the delay, 2 the end of the
    // attack, 3 the end of the decay and 4 the end of the release. Without a delay, 1 falls on 0.
    EXPECT_EQ(e.Centre(1).x, 0);
    EXPECT_FALSE(e.GetPoint(1).isVisible());
    EXPECT_FALSE(e.GetPoint(0).isVisible());
    // Three full stages: the release ends on the right edge.
    EXPECT_EQ(e.Centre(2).x, kW / 3);
    // A stage is a whole number of pixels, 400 / 3 = 133, so three of them end at 399, one pixel
    // short of the width.
    EXPECT_EQ(e.Centre(4).x, 3 * (kW / 3));
    EXPECT_EQ(e.GetValue(ADSREnvelope::kFeedbackPhase), 2.0f); // the attack, counted as with a delay

    // A press or drag of the hidden start point does nothing.
    Drag(e, 0, {10, 10});
    // The log is still empty after the build and the drag, so neither of them wrote to a
    // parameter.
    EXPECT_TRUE(bench.Calls().values.empty());
}

TEST(ADSREnvelope, DelayAndAmplitudeStartShowTheStartPointWhichWritesOnlyItsLevel)
{
    AdsrBench bench;
    bench.Basic().Param("delay", 0.5f).Param("amplitudeStart", 0.0f);
    ADSREnvelope& e = bench.Envelope();
    EXPECT_TRUE(e.GetPoint(0).isVisible());
    EXPECT_TRUE(e.GetPoint(1).isVisible());
    EXPECT_EQ(e.Centre(0).x, 0);
    EXPECT_EQ(e.Centre(1).x, kW / 8); // half of a quarter
    Drag(e, 0, {50, kH / 2});
    // The drag also asks for x = 50, yet there is a single write and the point stays at x = 0: its
    // horizontal position belongs to no parameter.
    ASSERT_EQ(bench.Calls().values.size(), 1u);
    EXPECT_TRUE(bench.Written(e, ADSREnvelope::kAmplitudeStart));
    // A level of 1 lies 32 pixels below the top, so the range is 168 pixels high. At y = 100 the
    // level is (200 - 100) / 168, about 0.595.
    EXPECT_NEAR(bench.LastWrite(e, ADSREnvelope::kAmplitudeStart).value, (kH / 2.0f) / (kH - 32.0f), 1e-4f);
    EXPECT_EQ(e.Centre(0).x, 0);
}

TEST(ADSREnvelope, ReleaseLevelMovesTheEndAndTheUnboundStart)
{
    AdsrBench bench;
    bench.Basic(1.0f, 1.0f, 0.5f, 1.0f).Param("delay", 1.0f).Param("releaseLevel", 0.0f);
    ADSREnvelope& e = bench.Envelope();
    // Every stage at full length spans the whole width.
    EXPECT_EQ(e.Centre(4).x, kW);
    AdsrBench::HostSets(e, ADSREnvelope::kReleaseLevel, 1.0f);
    EXPECT_EQ(e.Centre(4).y, 32); // half a 64-pixel point below the top
    // No amplitudeStart is bound here, so the start point takes its height from the release level
    // and has to move along with the end.
    EXPECT_EQ(e.Centre(0).y, 32);

    // Dragged to the right edge with full stages: the release is written at full length.
    Drag(e, 4, {kW + 30, 100});
    // The target is 30 pixels past the right edge; the value must stop at 1 instead of growing
    // with the distance.
    EXPECT_FLOAT_EQ(bench.LastWrite(e, ADSREnvelope::kRelease).value, 1.0f);
    EXPECT_TRUE(bench.LastWrite(e, ADSREnvelope::kRelease).notify);
}

TEST(ADSREnvelope, ShiftDragMovesTimeBetweenTheDraggedAndTheNextStage)
{
    AdsrBench bench;
    // With a delay bound, each of four stages has at most 100 pixels. The delay is 0, so the
    // attack ends at x = 40 and the decay at 100.
    bench.Basic(0.4f, 0.6f, 0.5f, 0.5f).Param("delay", 0.0f).Param("peak", 1.0f);
    ADSREnvelope& e = bench.Envelope("shift-drag-enable='true'");
    // Read before the drag, because the drag itself moves the points.
    const int x2 = e.Centre(2).x, x3 = e.Centre(3).x;
    const int d = 20;
    Drag(e, 2, {x2 + d, e.Centre(2).y}, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    const float quarter = kW / 4.0f;
    const auto attack = bench.LastWrite(e, ADSREnvelope::kAttack);
    const auto decay = bench.LastWrite(e, ADSREnvelope::kDecay);
    // Twenty pixels are 0.2 of a stage: the attack goes from 0.4 to 0.6 and the decay from 0.6 to
    // 0.4. The sum stays the same, which is why point 3 does not move.
    EXPECT_NEAR(attack.value, 0.4f + d / quarter, 1e-4f);
    EXPECT_NEAR(decay.value, 0.6f - d / quarter, 1e-4f);
    EXPECT_TRUE(attack.notify);
    // The decay changes only as a side effect, so its write goes out without a notification,
    // unlike that of the attack under the mouse.
    EXPECT_FALSE(decay.notify);
    EXPECT_EQ(e.Centre(2).x, x2 + d);
    EXPECT_EQ(e.Centre(3).x, x3);

    // Without the attribute, shift is a plain drag: the decay is left alone.
    AdsrBench plain;
    plain.Basic(0.4f, 0.6f, 0.5f, 0.5f).Param("delay", 0.0f);
    ADSREnvelope& p = plain.Envelope();
    Drag(p, 2, {p.Centre(2).x + d, p.Centre(2).y}, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    EXPECT_FALSE(plain.Written(p, ADSREnvelope::kDecay));
}

TEST(ADSREnvelope, RatesWriteTheInverseOfTheStageShare)
{
    AdsrBench bench;
    bench.Basic(0.5f, 0.5f, 0.5f, 0.5f).Param("delay", 0.0f);
    ADSREnvelope& e = bench.Envelope("using-rates='true' linear-time='false'");
    // With rates a value of 0.5 is still half a stage.
    const int x1 = e.Centre(1).x;
    EXPECT_EQ(e.Centre(2).x - x1, kW / 8);
    // A quarter of the width is the longest possible stage, which as a rate is 0. The second drag
    // ends left of the stage's start, so the length is held at 0 and the rate becomes 1 rather
    // than something larger.
    Drag(e, 2, {x1 + kW / 4, 100});
    EXPECT_FLOAT_EQ(bench.LastWrite(e, ADSREnvelope::kAttack).value, 0.0f);
    Drag(e, 2, {x1 - 5, 100});
    EXPECT_FLOAT_EQ(bench.LastWrite(e, ADSREnvelope::kAttack).value, 1.0f);
}

TEST(ADSREnvelope, NearZeroCurvesAreStraightAndGridCountsAreBounded)
{
    AdsrBench bench;
    bench.Basic().Param("att_curve", 0.000005f).Param("dec_curve", 0.00002f);
    ADSREnvelope& e = bench.Envelope("horizontal-grid='0' vertical-grid='300'");
    // The smaller bend is stored as exactly 0 while 0.00002 is kept, so the cutoff lies between
    // the two. This lets later code treat such a curve as a straight line.
    EXPECT_EQ(e.GetValue(ADSREnvelope::kAttackCurve), 0.0f);
    EXPECT_NE(e.GetValue(ADSREnvelope::kDecayCurve), 0.0f);
    // Grid counts are held within limits instead of being refused: 0 becomes 1 and 300 becomes the
    // maximum.
    EXPECT_EQ(e.GetHorizontalGrid(), 1);
    EXPECT_EQ(e.GetVerticalGrid(), ADSREnvelope::kMaxGridDivisions);
    // A straight attack is one line: its piece holds two vertices.
    const ADSRCurve::Trace trace = e.TraceCurve();
    // Both indices belong to the piece, so a difference of 1 means two vertices.
    EXPECT_EQ(trace.last[ADSRCurve::kAttackPiece] - trace.first[ADSRCurve::kAttackPiece], 1);
}

TEST(ADSREnvelope, StatusSlotLastPointAndColourSlots)
{
    AdsrBench bench;
    bench.Basic();
    // The index attribute counts from 1 while the slot's first argument counts from 0, so envelope
    // 2 answers to 1 and ignores 0.
    ADSREnvelope& grouped = bench.Envelope("index='2'");
    SignalJournal journal;
    // Watching starts before the slots are called, since the journal is what shows both an answer
    // and its absence.
    journal.Watch<double>(grouped, "SendLastPtPosition");
    CallSlot<void(int, int)>(grouped, "adsrenvelope_status", 0, 0); // addressed to envelope 1
    EXPECT_EQ(grouped.GetStatus(), 3);
    CallSlot<void(int, int)>(grouped, "adsrenvelope_status", 1, 0);
    EXPECT_EQ(grouped.GetStatus(), 0);
    EXPECT_FALSE(grouped.GetPoint(2).isVisible());
    // In the background state the envelope takes no mouse input, not even right on the centre of a
    // point.
    EXPECT_FALSE(grouped.hitTest(grouped.Centre(2).x, grouped.Centre(2).y));
    CallSlot<void()>(grouped, "LastPtPositionAsked"); // background: no answer
    EXPECT_TRUE(journal.Take().empty());
    CallSlot<void(int, int)>(grouped, "adsrenvelope_status", 1, 3);
    const auto answer = journal.Take();
    ASSERT_EQ(answer.size(), 1u);
    const DraggablePoint& last = grouped.GetPoint(4);
    // The answer is the right edge of the last point as a share of the width of 400, not the
    // position of its centre.
    EXPECT_EQ(answer[0], "SendLastPtPosition(" + std::to_string(double(last.getX() + last.getWidth()) / 400.0) + ")");

    AdsrBench single;
    single.Basic(0.0f, 0.0f, 0.5f, 0.0f);
    ADSREnvelope& lone = single.Envelope();
    SignalJournal loneJournal;
    loneJournal.Watch<double>(lone, "SendLastPtPosition");
    CallSlot<void(int, int)>(lone, "adsrenvelope_status", -1, 2); // no index: only n = -2 reaches it
    EXPECT_EQ(lone.GetStatus(), 3);
    CallSlot<void(int, int)>(lone, "adsrenvelope_status", -2, 2);
    EXPECT_EQ(lone.GetStatus(), 2);
    // Pushed left of the envelope, the 64-pixel point has its right edge at 24, which would give
    // 24 / 400 = 0.06; the answer is held at 0.3 or above.
    lone.GetPoint(4).setTopLeftPosition(-40, 0);
    CallSlot<void()>(lone, "LastPtPositionAsked");
    EXPECT_EQ(loneJournal.Take(), std::vector<std::string>{"SendLastPtPosition(" + std::to_string(0.3) + ")"});
    lone.setVisible(false);
    CallSlot<void()>(lone, "LastPtPositionAsked"); // hidden: no answer
    EXPECT_TRUE(loneJournal.Take().empty());
    lone.setVisible(true);

    CallSlot<void(const std::string&)>(lone, "SetPointInnerDotColor", std::string("FF00FF00"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lone.GetPoint(i).GetLook().dotColour, juce::Colour(0xFF00FF00));
    // Text that is no colour is not ignored: the dot changes from green to fully transparent
    // white.
    CallSlot<void(const std::string&)>(lone, "SetPointInnerDotColor", std::string("zz"));
    EXPECT_EQ(lone.GetPoint(3).GetLook().dotColour, juce::Colour(0x00FFFFFF));
    // The slot is not there after the build and can be found only once it has been called, so a
    // missing slot at this point is no error.
    EXPECT_FALSE(lone.HasSlot("SetSegmentPointColor"));
    CallSlot<void(const std::string&)>(lone, "SetSegmentPointColor", std::string("FF112233"));
    EXPECT_TRUE(lone.HasSlot("SetSegmentPointColor"));
}

TEST(ADSREnvelope, SegmentsBendTheirCurveParameter)
{
    AdsrBench bench;
    bench.Basic().Param("delay", 0.0f).Param("dec_curve", 0.5f);
    ADSREnvelope& e = bench.Envelope("allow-curve-edition='1'");
    // Only dec_curve is bound, so only the decay has a handle. GetSegment returns null for the
    // attack, and callers must check for that even when curve editing is allowed.
    EXPECT_EQ(e.GetSegment(0), nullptr);
    ASSERT_NE(e.GetSegment(1), nullptr);
    EXPECT_EQ(e.GetSegment(1)->getName(), "A Segments 1");
    // The handle sits on the decay curve halfway along x.
    const int j = e.Centre(2).x + (e.Centre(3).x - e.Centre(2).x) / 2;
    EXPECT_EQ(e.GetSegment(1)->getBounds().getCentreX(), j);
    // The bend is set on the handle first and then applied by segment number; ApplyBend is
    // expected to write it to the decay curve unchanged.
    e.GetSegment(1)->SetBend(0.25f);
    e.ApplyBend(1);
    EXPECT_FLOAT_EQ(bench.LastWrite(e, ADSREnvelope::kDecayCurve).value, 0.25f);
}

// --- drawing -------------------------------------------------------------------------------------------------

TEST(ADSREnvelopeDrawing, OneOfTheTwoPathsDraws)
{
    AdsrBench gl;
    gl.Basic();
    ADSREnvelope& withFeedback = gl.Envelope("feedback-type='hard-scanner'");
    EXPECT_TRUE(withFeedback.UsesOpenGL());
    PaintProbe probe(kW, kH);
    probe.Paint([&](juce::Graphics& g) { withFeedback.PaintContent(g); });
    // With a feedback type the OpenGL pass does the drawing, so the software path has to leave
    // every pixel alone or the curve would be drawn twice.
    EXPECT_EQ(probe.CountPainted(), 0);

    AdsrBench soft;
    soft.Basic();
    ADSREnvelope& software = soft.Envelope();
    EXPECT_FALSE(software.UsesOpenGL());
    software.RenderOpenGLWithinParentContext(); // without a feedback type: returns before any OpenGL call
    EXPECT_EQ(software.GetSnapshotBuilds(), 0);
}

TEST(ADSREnvelopeDrawing, FeedbackPointFollowsPhaseLevelOrPosition)
{
    // With a delay bound, the phases count 1 delay, 2 attack, 3 decay, 4 sustain and 5 release, so
    // index 4 puts the point at the end of the decay.
    AdsrBench byValue;
    byValue.Basic(0.5f, 0.5f, 0.5f, 0.5f).Param("delay", 0.5f).Param("feedback_current_phase", 0, 6, 4)
        .Param("feedback_value", 0.3f);
    ADSREnvelope& e = byValue.Envelope();
    auto feedback = e.TraceCurve().feedback;
    ASSERT_TRUE(feedback);
    EXPECT_FLOAT_EQ(feedback->x, static_cast<float>(e.Centre(3).x));
    // GetValue returns the level in pixels above the bottom rather than the 0.3 of the parameter.
    // Since y grows downwards, it is taken from the height.
    EXPECT_FLOAT_EQ(feedback->y, kH - e.GetValue(ADSREnvelope::kFeedbackValue));

    AdsrBench byPosition;
    // Phase 1 is the delay. The start level of 0 and the initial peak of 1 make that line slope,
    // so its midpoint at position 0.5 tests y as well as x.
    byPosition.Basic().Param("delay", 0.5f).Param("amplitudeStart", 0.0f).Param("initialPeak", 1.0f)
        .Param("feedback_current_phase", 0, 6, 1).Param("feedback_phase_position", 0.5f);
    ADSREnvelope& p = byPosition.Envelope();
    feedback = p.TraceCurve().feedback;
    ASSERT_TRUE(feedback);
    EXPECT_FLOAT_EQ(feedback->x, (p.Centre(0).x + p.Centre(1).x) / 2.0f);
    EXPECT_FLOAT_EQ(feedback->y, (p.Centre(0).y + p.Centre(1).y) / 2.0f);

    AdsrBench none;
    // Index 0 gives no feedback point, even though a position is bound; callers have to test the
    // optional before they read it.
    none.Basic().Param("feedback_current_phase", 0, 6, 0).Param("feedback_phase_position", 0.5f);
    EXPECT_FALSE(none.Envelope().TraceCurve().feedback);
}

TEST(ADSREnvelopeDrawing, CurvedPiecesSampleWholePixelsAndTheFeedbackLevelFindsItsCrossing)
{
    ADSRCurve::Shape shape;
    // The decay runs from x = 10.5 to 10.8 and contains no whole pixel, while all three bends are
    // far enough from 0 to be sampled as curves.
    shape.centres = {{{0.0f, 100.0f}, {0.0f, 100.0f}, {10.5f, 0.0f}, {10.8f, 50.0f}, {60.0f, 100.0f}}};
    shape.bends = {2.0f, 3.0f, -4.0f};
    shape.height = 100.0f;
    const ADSRCurve::Trace trace = ADSRCurve::Build(shape);
    // The attack ends at its last whole pixel; the decay, shorter than a pixel, adds nothing.
    EXPECT_EQ(trace.points[static_cast<std::size_t>(trace.last[ADSRCurve::kAttackPiece])].x, 10.0f);
    // An empty piece is marked by equal first and last indices. The release then starts on the
    // attack's last vertex, so the trace stays connected.
    EXPECT_EQ(trace.last[ADSRCurve::kDecayPiece], trace.first[ADSRCurve::kDecayPiece]);
    EXPECT_EQ(trace.first[ADSRCurve::kReleasePiece], trace.last[ADSRCurve::kAttackPiece]);
    EXPECT_EQ(trace.points.back().x, 60.0f); // from x = 10, one sample per pixel

    // A level of 70 above the bottom (y = 30) during the release: the sample where the curve crosses it.
    ADSRCurve::Feedback feedback;
    feedback.phase = 5;
    feedback.level = 70.0f;
    const auto point = ADSRCurve::FeedbackPoint(shape, trace, feedback);
    ASSERT_TRUE(point);
    // The height is exactly the level asked for, 100 - 70, while x is taken from a sample. That is
    // why the search below can compare x for equality.
    EXPECT_EQ(point->y, 30.0f);
    const auto at = std::find_if(trace.points.begin(), trace.points.end(), [&](auto p) { return p.x == point->x; });
    ASSERT_NE(at, trace.points.end());
    EXPECT_GE(at->y, 30.0f);
    EXPECT_LE(std::prev(at)->y, 30.0f);
}

TEST(ADSREnvelopeDrawing, GridOfTwelveStressesEveryThirdLine)
{
    AdsrBench bench;
    bench.Basic();
    // Must be set before Envelope is called. The 360 pixels between the first line at 1 and the
    // last at 361 divide into 12 steps of 30. Glow and fill are switched off so that they cannot
    // tint the lines.
    bench.width = 362; // lines fall on whole pixels: 1 + 30 i
    ADSREnvelope& e = bench.Envelope("horizontal-grid='12' grid-color='FF00FF00' draw-glow='0' fill-below='0'");
    PaintProbe probe(362, kH);
    probe.PaintComponent(e);
    probe.Save("grid");
    std::vector<int> lines;
    // Counts a line where green begins, so one that is wider than a pixel is not counted twice.
    // Row 3 lies above y = 32, where the highest level is drawn.
    for (int x = 0; x < 362; ++x)
        if (probe.At(x, 3).getGreen() > 40 && (x == 0 || probe.At(x - 1, 3).getGreen() <= 40))
            lines.push_back(x);
    // An ASSERT, because the loop below reads 13 entries by index.
    ASSERT_EQ(lines.size(), 13u);
    for (int i = 0; i <= 12; ++i) {
        EXPECT_EQ(lines[static_cast<std::size_t>(i)], 1 + 30 * i);
        const int green = probe.At(1 + 30 * i, 3).getGreen();
        // Every third line has full strength and the others about 35 %, which is 0.35 * 255 = 89.
        EXPECT_NEAR(green, i % 3 == 0 ? 255 : 89, 3) << "line " << i;
    }
}

TEST(ADSREnvelopeDrawing, BackgroundStatusDrawsThePlainDefaultColourAndAFaintDot)
{
    // The return type is spelled out because a lambda would otherwise deduce a plain value and try
    // to copy the envelope.
    const auto build = [](AdsrBench& bench, int status) -> ADSREnvelope& {
        // Index 3 without a delay stage is phase 4, the sustain.
        bench.Basic(0.5f, 0.5f, 0.5f, 0.5f).Param("feedback_current_phase", 0, 6, 3).Param("feedback_value", 0.1f);
        ADSREnvelope& e = bench.Envelope("sustain-style='line' sustain-size='0.5' default-color='FFFF0000'");
        CallSlot<void(int, int)>(e, "adsrenvelope_status", -2, status);
        return e;
    };
    AdsrBench background;
    ADSREnvelope& e = build(background, 0);
    PaintProbe probe(kW, kH);
    probe.PaintComponent(e);
    probe.Save("status0");
    // Half the sustain width to the right of point 3 is the middle of the plateau, where the line
    // is clear of the points at both ends.
    const int plateauX = e.Centre(3).x + static_cast<int>(e.GetSustainWidth() / 2.0f);
    const int y = e.Centre(3).y;
    EXPECT_TRUE(NearColour(probe.At(plateauX, y), juce::Colour(0xFFFF0000), 2)) << probe.At(plateauX, y).toString();
    EXPECT_EQ(probe.At(plateauX, y + 20), juce::Colour(0xFF000000)); // no fill
    EXPECT_EQ(probe.At(plateauX, y - 6), juce::Colour(0xFF000000));  // no glow
    const auto dot = e.TraceCurve().feedback;
    ASSERT_TRUE(dot);
    EXPECT_EQ(juce::roundToInt(dot->x), e.Centre(3).x);
    // White at 40 % over the black background gives 0.4 * 255 = 102. The feedback level of 0.1
    // keeps the dot well below the sustain line at 0.5, so the two do not mix.
    EXPECT_NEAR(probe.At(juce::roundToInt(dot->x), juce::roundToInt(dot->y)).getRed(), 102, 2); // white at 40 %

    AdsrBench edited;
    // Built with the same parameters and attributes, so plateauX and y from the first envelope are
    // valid here too; only the status differs.
    ADSREnvelope& live = build(edited, 3);
    PaintProbe liveProbe(kW, kH);
    liveProbe.PaintComponent(live);
    liveProbe.Save("status3");
    EXPECT_NE(liveProbe.At(plateauX, y + 20), juce::Colour(0xFF000000)); // filled below
    EXPECT_NE(liveProbe.At(plateauX, y - 6), juce::Colour(0xFF000000));  // glowing
}

TEST(ADSREnvelopeDrawing, OpenGLSnapshotAndUniforms)
{
    struct Case {
        std::string attributes;
        float feedbackType, feedbackWidth, glowSize;
    };
    // Without a feedback-width the scanner is a quarter of the envelope wide, 100 pixels.
    // Switching the glow off shows up as a glow size of 0.
    const std::vector<Case> cases = {
        {"feedback-type='smooth-scanner'", 0.0f, kW * 0.25f, 6.0f},
        {"feedback-type='hard-scanner' draw-glow='0'", 1.0f, kW * 0.25f, 0.0f},
        {"feedback-type='vertical-bar' feedback-width='30'", 2.0f, 30.0f, 6.0f},
    };
    for (const Case& c : cases) {
        AdsrBench bench;
        bench.Basic().Param("feedback_current_phase", 0, 6, 3).Param("feedback_phase_position", 0.5f);
        ADSREnvelope& e = bench.Envelope(c.attributes);
        std::map<std::string, std::vector<float>> uniforms;
        const ADSREnvelope::RenderSnapshot snapshot = e.GetRenderSnapshot();
        // The uniforms go to a callback, which stores them in a map here, so the values can be
        // checked without an OpenGL context.
        e.SetCurveUniforms(snapshot, 0.5f, [&](const char* name, const std::vector<float>& v) { uniforms[name] = v; });
        EXPECT_EQ(uniforms.size(), 17u);
        EXPECT_EQ(uniforms["feedback_type"][0], c.feedbackType) << c.attributes;
        EXPECT_EQ(uniforms["feedback_width"][0], c.feedbackWidth) << c.attributes;
        EXPECT_EQ(uniforms["glow_size"][0], c.glowSize) << c.attributes;
        EXPECT_EQ(uniforms["thickness"][0], 4.0f);
        EXPECT_EQ(uniforms["color"], (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
        EXPECT_EQ(uniforms["feedback_x0"], uniforms["feedback_x1"]);
        // The feedback x is the point's, moved like every vertex by half the line width.
        EXPECT_FLOAT_EQ(uniforms["feedback_x0"][0], e.TraceCurve().feedback->x + 2.0f);
    }

    AdsrBench bench;
    bench.Basic();
    ADSREnvelope& e = bench.Envelope("feedback-type='smooth-scanner'");
    // Counted before the first snapshot is fetched, so the comparison below also proves that
    // fetching one does not build it.
    const int builds = e.GetSnapshotBuilds();
    const auto first = e.GetRenderSnapshot();
    const auto second = e.GetRenderSnapshot();
    EXPECT_EQ(e.GetSnapshotBuilds(), builds); // frames reuse the list
    EXPECT_EQ(first.vertices, second.vertices);
    ASSERT_GT(first.vertexCount, 2);
    // y upwards, x moved by half the thickness, 64 empty records after the list.
    EXPECT_EQ(first.vertices[0], 2.0f);
    EXPECT_EQ(first.vertices[1], kH - static_cast<float>(e.Centre(0).y));
    // Each vertex and each empty record takes two floats, x and y, hence the factor of 2;
    // vertexCount leaves the empty records out.
    EXPECT_EQ(first.vertices.size(), static_cast<std::size_t>(2 * (first.vertexCount + 64)));
    AdsrBench::HostSets(e, ADSREnvelope::kSustain, 0.9f);
    // Checked before the next snapshot is fetched: the parameter update itself does the rebuild,
    // and exactly once.
    EXPECT_EQ(e.GetSnapshotBuilds(), builds + 1);
    EXPECT_NE(e.GetRenderSnapshot().vertices, first.vertices);
}
