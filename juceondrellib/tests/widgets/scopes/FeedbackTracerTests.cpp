// The feedback tracer: its run-length history (scrolling, ramps in segments of
// 8, flat input asking no frames), byte and float blocks, the vertex list the
// shader gets and its heights against the painted zero lines, the uniforms,
// the slots, the grid's alpha steps, and its build errors.
#include "ButtonTestSupport.h"
#include "GuiTestSupport.h"
#include "PaintProbe.h"

#include "widgets/scopes/FeedbackTracer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::FeedbackTracer;

// Copies the floats byte for byte in the machine's own order, four bytes each, so 100 values make
// a 400-byte block.
std::vector<char> Floats(const std::vector<float>& values)
{
    std::vector<char> blob(values.size() * sizeof(float));
    std::memcpy(blob.data(), values.data(), blob.size());
    return blob;
}

// A tracer "t" of 400 x 100 over the data parameter "Fb" (400 bytes unless told).
class TracerBench : public ButtonBench {
public:
    // A build can fail, as the error test wants, so Built() has to be checked before Tracer() is
    // used. The attributes are pasted into the element as they are and need their own quotes.
    explicit TracerBench(const std::string& attributes = "feedback-history-size='400'", std::size_t bytes = 400)
    {
        FakeParameter fb{"Fb"};
        fb.data.assign(bytes, 0);
        fb.dataSize = bytes;
        // The order fixes the ids: "Fb" is 0, and "Other" is 1, there as a target for rebinding.
        mParameters = {fb, FakeParameter{"Other"}};
        mBuilt = Build("<feedbacktracer title='t' x='0' y='0' w='400' h='100' param='Fb' " + attributes + "/>");
    }
    bool Built() const { return mBuilt; }
    FeedbackTracer& Tracer() { return Get<FeedbackTracer>("t"); }
    void Send(const std::vector<char>& blob)
    {
        // The controller is found through the tracer's current binding and not a fixed id. The
        // data is stored first, then the tracer is told to read it. The block may differ in size
        // from the parameter: 400 floats send 1600 bytes.
        dynamic_cast<FakeController&>(Tracer().GetParameterController(Tracer().GetParamIdFromIdx(0)))
            .SetDataFromHost(blob);
        Tracer().UpdateViewFromModel(Tracer().GetParamIdFromIdx(0));
    }
    void Send(const std::vector<float>& values) { Send(Floats(values)); }
    // The x of the first vertex, the vertex count.
    std::pair<float, std::size_t> Curve()
    {
        std::vector<float> vertices;
        const std::size_t count = Tracer().BuildVertices(400.0f, 100.0f, vertices);
        return {vertices.empty() ? -1.0f : vertices[0], count};
    }

private:
    bool mBuilt = false;
};

TEST(FeedbackTracer, TheHistoryGrowsFromTheRightEdgeThenScrolls)
{
    TracerBench bench;
    ASSERT_TRUE(bench.Built()) << bench.Error();
    EXPECT_TRUE(bench.Tracer().UsesOpenGL());
    // A history of 400 samples over 400 pixels gives one pixel per sample. The first block of 100
    // starts at 400 - 100 = 300; the fourth reaches 0, and the fifth pushes the oldest samples
    // out, so the start remains 0.
    const float starts[] = {300.0f, 200.0f, 100.0f, 0.0f, 0.0f};
    for (int block = 0; block < 5; ++block) {
        std::vector<float> values(100);
        for (int i = 0; i < 100; ++i)
            values[static_cast<std::size_t>(i)] = 0.5f + 0.4f * std::sin(static_cast<float>(block * 100 + i) * 0.05f);
        // The sine runs on from block to block, since its phase counts block * 100 + i, and stays
        // between 0.1 and 0.9.
        bench.Send(values);
        EXPECT_FLOAT_EQ(bench.Curve().first, starts[block]) << "after block " << block + 1;
    }
    EXPECT_EQ(bench.Tracer().GetHistory().GetSampleCount(), 400u);
    float covered = 0.0f;
    // After 500 samples the segment lengths must still add up to 400, so the oldest segments are
    // shortened or dropped to match what came in.
    for (const auto& segment : bench.Tracer().GetHistory().GetSegments())
        covered += segment.length;
    EXPECT_NEAR(covered, 400.0f, 1e-3f) << "scrolling keeps exactly the history's samples";

    // Without "feedback-history-size" the data parameter's byte size is the history size.
    TracerBench sized("", 256);
    ASSERT_TRUE(sized.Built()) << sized.Error();
    // The parameter has 256 bytes, and that number is taken as samples without dividing by the
    // size of a float.
    EXPECT_EQ(sized.Tracer().GetOptions().historySize, 256u);
}

TEST(FeedbackTracer, RampsAreSegmentsOfEightAndFlatInputStopsAskingForFrames)
{
    TracerBench bench;
    ASSERT_TRUE(bench.Built()) << bench.Error();
    std::vector<float> ramp(400);
    for (int i = 0; i < 400; ++i)
        ramp[static_cast<std::size_t>(i)] = static_cast<float>(i) / 400.0f;
    // The slope is constant, yet a segment may not exceed 8 samples: 400 / 8 = 50 segments. The
    // limits of 48 full ones and 53 in all leave room for odd pieces at the ends.
    bench.Send(ramp);
    const auto& segments = bench.Tracer().GetHistory().GetSegments();
    int eights = 0;
    for (const auto& segment : segments) {
        EXPECT_LE(segment.length, 8.0f);
        eights += segment.length == 8.0f ? 1 : 0;
    }
    EXPECT_GE(eights, 48) << segments.size() << " segments";
    EXPECT_LE(segments.size(), 400u / 8u + 3u);

    // The 400 equal values push the whole ramp out, and the next 100 let the history settle into
    // its compact form. Only then is the request count taken, as the blocks before it may still
    // ask for frames.
    bench.Send(std::vector<float>(400, 0.3f));
    bench.Send(std::vector<float>(100, 0.3f));
    const int frames = bench.Tracer().GetFrameRequests();
    bench.Send(std::vector<float>(100, 0.3f));
    bench.Send(std::vector<float>(100, 0.3f));
    EXPECT_EQ(bench.Tracer().GetFrameRequests(), frames) << "full, compact and flat: no new frame";
    // A changed value has to wake the drawing again, or the tracer would stay on the old picture.
    bench.Send(std::vector<float>(100, 0.6f));
    EXPECT_GT(bench.Tracer().GetFrameRequests(), frames);
}

TEST(FeedbackTracer, VerticesAreCappedAndFollowedByZeros)
{
    TracerBench bench("feedback-history-size='20000'");
    ASSERT_TRUE(bench.Built()) << bench.Error();
    // Neighbouring values differ, so no run can be merged and the 20000 samples need more vertices
    // than the limit allows.
    std::vector<float> noise(20000);
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = (i % 2 == 0) ? 0.1f : 0.9f;
    bench.Send(noise);
    std::vector<float> vertices;
    EXPECT_EQ(bench.Tracer().BuildVertices(400.0f, 100.0f, vertices), FeedbackTracer::kMaxVertices);
    // A vertex takes two floats, x and y. The zeros come after the full capacity, so the buffer
    // has a fixed size here and its tail begins at 2 * kMaxVertices.
    ASSERT_EQ(vertices.size(), 2 * FeedbackTracer::kMaxVertices + FeedbackTracer::kTrailingZeros);
    for (std::size_t i = 2 * FeedbackTracer::kMaxVertices; i < vertices.size(); ++i)
        ASSERT_EQ(vertices[i], 0.0f);
}

TEST(FeedbackTracer, BytesAndTheHeightsOfZeroInBothPolarities)
{
    TracerBench bytes("feedback-history-size='4' feedback-data-type='byte'");
    ASSERT_TRUE(bytes.Built()) << bytes.Error();
    // Where char is signed, 255 is stored as -1. The expected 1.0 shows that the tracer reads the
    // byte as unsigned and scales 0 to 255 onto 0 to 1.
    bytes.Send(std::vector<char>{0, static_cast<char>(255)});
    const auto& segments = bytes.Tracer().GetHistory().GetSegments();
    ASSERT_GE(segments.size(), 2u);
    EXPECT_FLOAT_EQ(segments.front().value, 0.0f);
    EXPECT_FLOAT_EQ(segments.back().value, 1.0f);

    for (const bool bipolar : {true, false}) {
        TracerBench bench(std::string("feedback-history-size='4' line-thickness='4' "
                                      "line-thickness-relative-to-width='false' graduation-color='ff00ff00' "
                                      "center-color='ffff0000' bipolar='") +
                          (bipolar ? "1" : "0") + "'");
        ASSERT_TRUE(bench.Built()) << bench.Error();
        // Four zeros fill the history of 4, so the curve is a flat line at zero and its first
        // vertex already gives the height.
        bench.Send(std::vector<float>(4, 0.0f));
        std::vector<float> vertices;
        bench.Tracer().BuildVertices(400.0f, 100.0f, vertices);
        const float t = bench.Tracer().Thickness();
        ASSERT_FLOAT_EQ(t, 4.0f);
        // The shader's row of a vertex: (y + H - t) / 2, y up.
        const float row = (vertices[1] + 100.0f - t) / 2.0f;
        PaintProbe probe(400, 100, juce::Colours::black, bipolar ? "tracer-zero-bipolar" : "tracer-zero-unipolar");
        probe.PaintComponent(bench.Tracer());
        // The shader counts rows from the bottom, the image from the top: row 50 stays 50 and row
        // 4 becomes 96. Two rows either way are allowed for the painted line's thickness and
        // rounding.
        const int down = static_cast<int>(100.0f - row);
        bool red = false;
        // Red is the centre colour alone, while graduations are green, so a graduation nearby
        // cannot pass for the zero line.
        for (int y = down - 2; y <= down + 2; ++y)
            red = red || probe.At(200, y) == juce::Colour(0xffff0000);
        EXPECT_TRUE(red) << (bipolar ? "bipolar" : "unipolar") << ": the zero line near row " << down;
        EXPECT_FLOAT_EQ(row, bipolar ? 50.0f : t);
    }
}

TEST(FeedbackTracer, Uniforms)
{
    TracerBench bench("feedback-history-size='4' line-thickness='4' glow-size='5' pretty='0' "
                      "pretty-double-gradient='1' with-alpha='1' with-alpha-double-gradient='1' pulse='1' bipolar='1'");
    ASSERT_TRUE(bench.Built()) << bench.Error();
    // The argument is the time and is passed through unchanged. The thickness handed over is 0.8 x
    // 4 = 3.2, and the glow is 5 x 0.6 = 3 times the tracer's scale.
    const FeedbackTracer::Uniforms u = bench.Tracer().MakeUniforms(2.5f);
    const float t = bench.Tracer().Thickness();
    EXPECT_FLOAT_EQ(t, 4.0f) << "4 pixels at the loading width, then a share of it";
    EXPECT_FLOAT_EQ(u.thickness, std::max(0.8f * t, 1.0f));
    EXPECT_FLOAT_EQ(u.glowSize, 5.0f * bench.Tracer().GetScale() * 0.6f);
    EXPECT_FLOAT_EQ(u.time, 2.5f);
    // This is the one switch turned off in the attributes while the others are on, so it would
    // show if it were fed from a neighbouring attribute.
    EXPECT_EQ(u.whiteRight, 0);
    EXPECT_EQ(u.curveGradientOpacity, 1);
    EXPECT_EQ(u.fillWithAlpha, 1);
    EXPECT_EQ(u.fillGradientOpacity, 1);
    EXPECT_EQ(u.pulse, 1);
    EXPECT_EQ(u.bipolar, 1);
    // No feedback colour is given in the attributes, so this is the default, opaque red.
    EXPECT_EQ(u.colour.getARGB(), 0xFFFF0000u);
    TracerBench thin("feedback-history-size='4' line-thickness='0.5' line-thickness-relative-to-width='0'");
    ASSERT_TRUE(thin.Built());
    // 0.8 x 0.5 would be 0.4, which the lower limit raises to 1.
    EXPECT_FLOAT_EQ(thin.Tracer().MakeUniforms(0.0f).thickness, 1.0f) << "at least one pixel";
}

TEST(FeedbackTracer, SlotsColourShowAndRebinding)
{
    TracerBench bench("feedback-history-size='4' graduation-color='ff00ff00' center-color='ffff0000' "
                      "grid-color='00ffffff'");
    ASSERT_TRUE(bench.Built()) << bench.Error();
    FeedbackTracer& tracer = bench.Tracer();
    CallSlot<void(const std::string&)>(tracer, "SetFeedbackColor", std::string("FF0000FF"));
    EXPECT_EQ(tracer.GetOptions().feedbackColour, 0xFF0000FFu);
    CallSlot<void(const std::string&)>(tracer, "SetFeedbackColor", std::string("nothex"));
    // Text that is not hexadecimal does not keep the previous blue; the colour falls back to fully
    // transparent white.
    EXPECT_EQ(tracer.GetOptions().feedbackColour, 0x00FFFFFFu);
    CallSlot<void(int)>(tracer, "SetBipolar", 1);
    EXPECT_TRUE(tracer.GetOptions().bipolar);
    // Both slots work on the same flag in opposite directions: a 1 to SetUnipolar clears what
    // SetBipolar set.
    CallSlot<void(int)>(tracer, "SetUnipolar", 1);
    EXPECT_FALSE(tracer.GetOptions().bipolar);

    bench.Send(std::vector<float>(4, 0.5f));
    // Hiding empties the history at once and does not merely stop the drawing.
    CallSlot<void(int)>(tracer, "ShowFeedback", 0);
    EXPECT_TRUE(tracer.GetHistory().IsEmpty());
    bench.Send(std::vector<float>(4, 0.5f));
    EXPECT_TRUE(tracer.GetHistory().IsEmpty()) << "updates are ignored while hidden";
    // The background is transparent, as is the grid colour, so the alpha read from the picture is
    // that of the graduation or zero line itself.
    PaintProbe dim(400, 100, juce::Colours::transparentBlack, "tracer-hidden");
    dim.PaintComponent(tracer);
    // Unipolar: a graduation at 0.75 of the height, the zero line at the bottom.
    const float t = tracer.Thickness();
    // The share of the height is taken from the space left after a thickness at top and bottom,
    // then moved down by 0.75 t. For t = 4 that gives 0.75 x 92 + 3 = 72, and 92 + 3 = 95 for the
    // zero line.
    const int graduation = static_cast<int>(std::round(0.75f * (100.0f - 2.0f * t) + 0.75f * t));
    const int zero = static_cast<int>(std::round(1.0f * (100.0f - 2.0f * t) + 0.75f * t));
    // A tenth of 255 is 25.5 and half is 127.5; the tolerance of 2 absorbs rounding in the
    // painting.
    EXPECT_NEAR(dim.At(200, graduation).getAlpha(), 26, 2) << "graduations at a tenth";
    EXPECT_NEAR(dim.At(200, zero).getAlpha(), 128, 2) << "the zero line at half";

    CallSlot<void(int)>(tracer, "ShowFeedback", 1);
    bench.Send(std::vector<float>(4, 0.5f));
    EXPECT_FALSE(tracer.GetHistory().IsEmpty());
    // Binds the tracer to "Other". The check just above makes sure there was a history to lose.
    tracer.SetParamIdForIndex(0, 1, true);
    EXPECT_TRUE(tracer.GetHistory().IsEmpty()) << "a rebinding starts the history over";
}

TEST(FeedbackTracer, GridLinesFadeBetweenTheMajorOnes)
{
    EXPECT_FLOAT_EQ(FeedbackTracer::GridAlphaFactor(8, 3), 1.0f);
    const struct {
        std::size_t n, i;
        float factor;
    } cases[] = {{32, 0, 1.0f}, {32, 8, 1.0f}, {32, 4, 0.675f}, {32, 12, 0.675f}, {32, 1, 0.35f}, {32, 7, 0.35f},
                 {16, 4, 1.0f}, {16, 2, 0.35f},  {12, 3, 1.0f},   {12, 1, 0.35f},   {20, 8, 1.0f},  {20, 4, 0.35f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(FeedbackTracer::GridAlphaFactor(c.n, c.i), c.factor) << c.n << " " << c.i;

    TracerBench bench("feedback-history-size='4' horizontal-grid='32' grid-color='c8ffffff'");
    ASSERT_TRUE(bench.Built()) << bench.Error();
    PaintProbe probe(400, 100, juce::Colours::transparentBlack, "tracer-grid-32");
    probe.PaintComponent(bench.Tracer());
    int lines = 0;
    for (int x = 0; x < 400; ++x)
        lines += probe.At(x, 50).getAlpha() > 0 && (x == 0 || probe.At(x - 1, 50).getAlpha() == 0) ? 1 : 0;
    EXPECT_EQ(lines, 33);
    const auto alphaAt = [&](std::size_t i) { return probe.At(static_cast<int>(i * 398 / 32) + 1, 50).getAlpha(); };
    EXPECT_EQ(alphaAt(8), 200);
    EXPECT_EQ(alphaAt(4), 135);
    EXPECT_EQ(alphaAt(1), 70);
    // A grid far wider than a byte counts still ends.
    TracerBench wide("feedback-history-size='4' horizontal-grid='300' vertical-grid='300' grid-color='ffffffff'");
    ASSERT_TRUE(wide.Built()) << wide.Error();
    PaintProbe many(400, 100);
    many.PaintComponent(wide.Tracer());
    // Reaching this line is the main point, since a line counter that wrapped around before 300
    // would never finish painting.
    EXPECT_GT(many.CountPainted(), 0);
}

TEST(FeedbackTracer, BuildErrors)
{
    TracerBench bench("feedback-data-type='int'");
    EXPECT_FALSE(bench.Built());
    // The message names the element's title, the attribute and the rejected value. It is searched
    // for, so the builder may put text of its own around it.
    EXPECT_NE(bench.Error().find("t: feedback-data-type unknown: int"), std::string::npos) << bench.Error();
}

} // namespace
