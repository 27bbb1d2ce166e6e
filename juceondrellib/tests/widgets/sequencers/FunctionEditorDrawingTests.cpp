// What the function editor hands its OpenGL pass: the curve vertices (one per
// pixel column, straight segments only at their ends, the wrapping segment at
// both margins), the play-position markers, the shader uniforms, and the
// pencil cursor.
#include "FunctionEditorBench.h"

#include "widgets/sequencers/FunctionTrace.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::FunctionTrace;

// 420 x 220 with a margin of 10 (usable 400 x 200).
FunctionTrace Trace(std::vector<FunctionTrace::Node> nodes, bool cyclic)
{
    FunctionTrace trace;
    trace.nodes = std::move(nodes);
    trace.width = 420.0f;
    trace.height = 220.0f;
    trace.margin = 10.0f;
    trace.edgeContinuity = cyclic;
    return trace;
}

std::vector<float> Xs(const std::vector<float>& vertices, int count)
{
    std::vector<float> xs;
    for (int i = 0; i < count; ++i)
        xs.push_back(vertices[static_cast<std::size_t>(2 * i)]);
    return xs;
}

TEST(FunctionEditorDrawing, VerticesSampleCurvedSegmentsPerPixelAndStraightOnesAtTheirEnds)
{
    std::vector<float> vertices(3, 1.0f); // storage is reused, never appended to
    // A straight rise, a curved fall (x 110 .. 210), a vertical step, then straight again.
    const FunctionTrace open = Trace({{10.0f, 210.0f, 0.0f}, {110.0f, 10.0f, 4.0f}, {210.0f, 110.0f, 0.0f},
                                      {210.0f, 60.0f, 0.00005f}, {410.0f, 60.0f, 0.0f}},
                                     false);
    const int count = open.BuildVertices(vertices);
    ASSERT_EQ(count, 1 + 1 + 99 + 1 + 1 + 1);
    ASSERT_EQ(vertices.size(), static_cast<std::size_t>(2 * count + FunctionTrace::kPaddingFloats));
    for (std::size_t i = static_cast<std::size_t>(2 * count); i < vertices.size(); ++i)
        ASSERT_EQ(vertices[i], 0.0f);
    const std::vector<float> xs = Xs(vertices, count);
    EXPECT_EQ(xs[0], 10.0f);
    EXPECT_EQ(xs[1], 110.0f);
    EXPECT_EQ(xs[2], 111.0f);
    EXPECT_EQ(xs[100], 209.0f);
    EXPECT_EQ(xs[101], 210.0f);
    EXPECT_EQ(xs[102], 210.0f) << "the vertical step gives only its end";
    EXPECT_EQ(xs[103], 410.0f) << "an almost straight segment too";
    // y is flipped (OpenGL rows count upwards) and follows the curve between its ends.
    EXPECT_EQ(vertices[1], 10.0f);
    EXPECT_EQ(vertices[3], 210.0f);
    for (int i = 2; i <= 100; ++i) {
        const float y = vertices[static_cast<std::size_t>(2 * i + 1)];
        EXPECT_LE(y, 210.0f);
        EXPECT_GE(y, 110.0f);
    }

    // In S-curve mode every segment but the vertical one is sampled.
    FunctionTrace sCurve = open;
    sCurve.sCurve = true;
    EXPECT_EQ(sCurve.BuildVertices(vertices), 1 + 99 + 1 + 99 + 1 + 1 + 199 + 1);

    // Values beyond the drawing area are kept within the margins.
    const FunctionTrace high = Trace({{10.0f, -50.0f, 0.0f}, {410.0f, 300.0f, 0.0f}}, false);
    ASSERT_EQ(high.BuildVertices(vertices), 2);
    EXPECT_EQ(vertices[1], 210.0f);
    EXPECT_EQ(vertices[3], 10.0f);
}

TEST(FunctionEditorDrawing, ACyclicCurveEntersAtTheLeftMarginAndLeavesAtTheRightOne)
{
    std::vector<float> vertices;
    // Points at x 110 and 310; the wrapping segment runs from 310 - 400 to 110 and from 310 to 510.
    const FunctionTrace cyclic = Trace({{110.0f, 10.0f, 3.0f}, {310.0f, 210.0f, 3.0f}}, true);
    const int count = cyclic.BuildVertices(vertices);
    const std::vector<float> xs = Xs(vertices, count);
    ASSERT_EQ(count, 1 + 99 + 1 + 199 + 1 + 99 + 1);
    EXPECT_EQ(xs.front(), 10.0f);
    EXPECT_EQ(xs[1], 11.0f);
    EXPECT_EQ(xs[100], 110.0f);
    EXPECT_EQ(xs.back(), 410.0f);
    EXPECT_EQ(xs[count - 2], 409.0f);
    // Both ends of the drawing lie on the same wrapping segment: they meet at the same level.
    EXPECT_NEAR(vertices[1], vertices[static_cast<std::size_t>(2 * count - 1)], 0.01f);

    // One point: no curve at all.
    const FunctionTrace single = Trace({{210.0f, 110.0f, 0.0f}}, true);
    EXPECT_EQ(single.BuildVertices(vertices), 0);
    EXPECT_EQ(vertices.size(), static_cast<std::size_t>(FunctionTrace::kPaddingFloats));
}

TEST(FunctionEditorDrawing, MarkersSitOnTheirSegmentAndTheWrappingOneWrapsBack)
{
    const FunctionTrace trace = Trace({{110.0f, 10.0f, 0.0f}, {310.0f, 210.0f, 0.0f}}, true);
    struct Case {
        int segment;
        float phase;
        bool valid;
        float x, y;
    };
    for (const Case& c : {Case{1, 0.5f, true, 210.0f, 110.0f}, Case{1, 0.0f, true, 110.0f, 10.0f},
                          Case{1, 1.0f, true, 310.0f, 210.0f},
                          // The wrapping segment from 310 to 510: at phase 0.75 x 460, back to 60.
                          Case{2, 0.75f, true, 60.0f, 60.0f}, Case{2, 0.25f, true, 360.0f, 160.0f},
                          Case{0, 0.5f, false, 0.0f, 0.0f}, Case{3, 0.5f, false, 0.0f, 0.0f}}) {
        const FunctionTrace::Marker marker = trace.ComputeMarker(c.segment, c.phase, 10.0f);
        EXPECT_EQ(marker.valid, c.valid) << c.segment << " " << c.phase;
        if (!c.valid)
            continue;
        EXPECT_FLOAT_EQ(marker.x + marker.width / 2.0f, c.x) << c.segment << " " << c.phase;
        EXPECT_FLOAT_EQ(marker.y + marker.height / 2.0f, c.y) << c.segment << " " << c.phase;
        EXPECT_EQ(marker.width, 10.0f);
        EXPECT_EQ(marker.height, 10.0f);
    }
    EXPECT_FALSE(Trace({}, true).ComputeMarker(1, 0.5f, 10.0f).valid) << "no points";
}

// The uniforms of one window, by name.
std::map<std::string, std::vector<float>> Uniforms(const FunctionEditor& e)
{
    std::map<std::string, std::vector<float>> uniforms;
    const FunctionEditor::RenderState state = e.CaptureRenderState();
    e.SetCurveUniforms(state, e.ComputeFeedbackMarker(true), e.ComputeFeedbackMarker(false), 0.25f,
                       [&](const char* name, const float* values, int count) {
                           uniforms[name].assign(values, values + count);
                       });
    return uniforms;
}

TEST(FunctionEditorDrawing, UniformsFollowTheAttributesAndThePlayPositions)
{
    struct Case {
        std::string attributes;
        float looped, feedbackWidth, feedbackType;
    };
    for (const Case& c : {Case{"", 1.0f, 40.0f, 0.0f}, Case{"edge-continuity='0' feedback-width='0.5'", 0.0f, 1.0f, 0.0f},
                          Case{"feedback-width='12' feedback-type='hard-scanner'", 1.0f, 12.0f, 1.0f},
                          Case{"feedback-type='vertical-bar'", 1.0f, 40.0f, 2.0f},
                          Case{"feedback-type='point'", 1.0f, 40.0f, 0.0f}}) {
        EditorBench bench;
        bench.Size(400, 220);
        auto& e = bench.Editor("curve-color='FF336699' " + c.attributes);
        auto uniforms = Uniforms(e);
        EXPECT_EQ(uniforms.size(), 17u) << c.attributes;
        EXPECT_EQ(uniforms["time"][0], 0.25f);
        EXPECT_EQ(uniforms["looped"][0], c.looped) << c.attributes;
        EXPECT_EQ(uniforms["feedback_width"][0], c.feedbackWidth) << c.attributes;
        EXPECT_EQ(uniforms["feedback_type"][0], c.feedbackType) << c.attributes;
        EXPECT_EQ(uniforms["fill_under_curve"][0], 1.0f);
        EXPECT_EQ(uniforms["alpha_fill"][0], 1.0f);
        EXPECT_EQ(uniforms["thickness"][0], 2.4f);
        EXPECT_EQ(uniforms["glow_size"][0], 6.0f);
        EXPECT_FLOAT_EQ(uniforms["margin_bottom"][0], 20.0f * 0.43f);
        EXPECT_EQ(uniforms["stereo"][0], 0.0f);
        EXPECT_EQ(uniforms["bipolar"][0], 0.0f);
        ASSERT_EQ(uniforms["color"].size(), 4u);
        EXPECT_FLOAT_EQ(uniforms["color"][2], 0x99 / 255.0f);
        EXPECT_EQ(uniforms["curve_feedback"][0], 0.0f) << "no play position yet";
        EXPECT_EQ(uniforms["feedback_x0"][0], 0.0f);
    }

    // A play position halfway along the first segment; the second one with "stereo-feedback".
    EditorBench bench;
    bench.Size(400, 220);
    bench.Role("feedback-phase", 0.5f).Role("feedback-next-segment-index", 1.0f);
    bench.Role("feedback-phase-additional", 0.25f).Role("feedback-next-segment-index-additional", 2.0f);
    bench.Role("bipolar", 1.0f);
    auto& e = bench.Editor("stereo-feedback='1' edge-continuity='0'",
                           BlockOf({{0.0f, 0.0f, 0.5f}, {0.5f, 1.0f, 0.5f}, {1.0f, 0.0f, 0.5f}}));
    for (const int entry : {FunctionEditor::kFeedbackPhase, FunctionEditor::kFeedbackPhaseAdditional,
                            FunctionEditor::kBipolar})
        e.UpdateViewFromModel(EditorBench::IdOf(e, entry));
    auto uniforms = Uniforms(e);
    EXPECT_EQ(uniforms["curve_feedback"][0], 1.0f);
    EXPECT_EQ(uniforms["fill_feedback"][0], 1.0f);
    // The points at x 10, 200 and 390: halfway along the first segment, a quarter of the second.
    EXPECT_EQ(uniforms["feedback_x0"][0], 105.0f);
    EXPECT_EQ(uniforms["feedback_x1"][0], 247.0f);
    EXPECT_EQ(uniforms["stereo"][0], 1.0f);
    EXPECT_EQ(uniforms["bipolar"][0], 1.0f);
    const FunctionTrace::Marker marker = e.ComputeFeedbackMarker(true);
    EXPECT_TRUE(marker.valid);
    EXPECT_FLOAT_EQ(marker.y + marker.height / 2.0f, 110.0f);
    EXPECT_FLOAT_EQ(marker.width, 10.0f) << "half a point";
}

TEST(FunctionEditorDrawing, CurveStateFollowsEveryChangeAndThePencilCursorIsBuilt)
{
    EditorBench bench;
    auto& e = bench.Editor("edge-continuity='0'");
    FunctionEditor::RenderState state = e.CaptureRenderState();
    ASSERT_EQ(state.trace.nodes.size(), 2u);
    EXPECT_EQ(state.trace.nodes[0].x, 10.0f);
    EXPECT_EQ(state.trace.nodes[1].x, 410.0f);
    EXPECT_TRUE(e.renderDirty);
    e.renderDirty = false;
    e.AddPointAtPixel(210.0f, 60.0f);
    EXPECT_TRUE(e.renderDirty);
    state = e.CaptureRenderState();
    ASSERT_EQ(state.trace.nodes.size(), 3u);

    // Its group shown again (a page opened over it closes): drawn anew; hidden: nothing to draw.
    juce::Component* top = e.getTopLevelComponent();
    auto* group = dynamic_cast<Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent*>(top);
    ASSERT_NE(group, nullptr);
    for (const bool showing : {false, true}) {
        e.renderDirty = false;
        group->NotifyShowingChanged(showing);
        EXPECT_EQ(e.renderDirty.load(), showing) << showing;
    }
    EXPECT_EQ(state.trace.nodes[1].y, 60.0f);

    EXPECT_EQ(e.pencilImage.getWidth(), FunctionEditor::kPencilCursorSize);
    EXPECT_EQ(e.pencilImage.getHeight(), FunctionEditor::kPencilCursorSize);
    EXPECT_TRUE(e.pencilImage.hasAlphaChannel());
    EXPECT_EQ(FunctionEditor::kPencilHotSpot, juce::Point<int>(0, 29));
    EXPECT_TRUE(e.UsesOpenGL());
}

} // namespace
