// The stream feedback tracer: its build errors, the streams advancing
// together by whole columns, inversion, sample-rate resets, the slots, the
// column reduction and scrolling, the geometry of silent and gradient
// streams, and the grid lines; the envelope-follower view's threshold line.
#include "ButtonTestSupport.h"
#include "GuiTestSupport.h"
#include "PaintProbe.h"

#include "mapping/PotardMappingFactory.h"
#include "graphics/effects/FeedbackStreamBuffer.h"
#include "widgets/scopes/EnvFollowerVisualizer.h"
#include "widgets/scopes/StreamFeedbackTracer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::FeedbackStreamBuffer;
using Ondrel::JuceOndrelLib::StreamFeedbackTracer;

// Exercises a view that scrolls several sample streams side by side, and the envelope-follower
// view with its threshold line. Both are built from markup around records that the tests fill
// themselves. Samples written to a record wait in its queue until ConsumeStreams moves whole pixel
// columns of them into the display buffers; ComputeColumns then turns the new columns into points
// and vertices. Tests that count new columns call ComputeColumns once beforehand, because a
// freshly filled buffer counts as new throughout. With both roles present, stream 0 is the audio
// stream and stream 1 the value stream.
std::vector<char> PointerBlob(const FeedbackStreamBuffer* record)
{
    std::vector<char> blob(8, 0);
    // Copies the address and not the record, so a record must outlive the widget's use of it.
    std::memcpy(blob.data(), &record, sizeof(record));
    return blob;
}

// A tracer "s" of 400 x 100 with one audio and one value stream, each on a record at `rate`.
class StreamBench : public ButtonBench {
public:
    // The title of each entry in the markup ties a parameter to a stream. Passing attributes
    // replaces the default text as a whole, so a test that needs a certain time span has to repeat
    // it.
    explicit StreamBench(const std::string& attributes = "nb-seconds-shown='3'", float rate = 48000.0f,
                         const std::string& roles = "<multiple_params param='A' title='AudioStream0'/>"
                                                    "<multiple_params param='V' title='ValStream0'/>",
                         const std::string& counts = "nb-audio-streams='1' nb-val-streams='1'")
    {
        // The rates are set before the build, because the widget binds its records at the end of
        // loading and sizes its buffers from the rate.
        mAudio.SetSampleRate(rate);
        mValue.SetSampleRate(rate);
        FakeParameter a{"A"};
        a.data = PointerBlob(&mAudio);
        FakeParameter v{"V"};
        v.data = PointerBlob(&mValue);
        mParameters = {a, v, FakeParameter{"Plain"}};
        mBuilt = Build("<streamfeedbacktracer title='s' x='0' y='0' w='400' h='100' " + counts + " " + attributes +
                       ">" + roles + "</streamfeedbacktracer>");
        // The widget counts as showing for the whole test, whether or not a window exists. A
        // failed build leaves nothing to set this on.
        if (mBuilt)
            Tracer().SetShowingProbe([] { return true; });
    }
    bool Built() const { return mBuilt; }
    StreamFeedbackTracer& Tracer() { return Get<StreamFeedbackTracer>("s"); }
    static void Write(FeedbackStreamBuffer& record, std::size_t count, float value)
    {
        // One value for the whole run, so a column reduces to that value whichever way it is
        // computed. Tests that need different values in a column write to the record directly.
        const std::vector<float> samples(count, value);
        record.Write(samples.data(), samples.size());
    }

    FeedbackStreamBuffer mAudio;
    FeedbackStreamBuffer mValue;

private:
    bool mBuilt = false;
};

TEST(StreamFeedbackTracer, BuildErrors)
{
    // Each case breaks one thing and names the message expected. Leaving out nb-audio-streams
    // means no audio stream, as the accepted build at the end confirms, so most cases need only a
    // value stream.
    const struct {
        std::string attributes, counts, roles, error;
    } cases[] = {
        {"", "nb-audio-streams='0' nb-val-streams='0'", "", "s: You must specify at least one stream"},
        {"", "nb-val-streams='1'", "<multiple_params param='Plain' title='ValStream0'/>",
         "StreamFeedbackTracer : Plain param must be a stream data."},
        {"y-relative-padding='0.5'", "nb-val-streams='1'", "<multiple_params param='V' title='ValStream0'/>",
         "StreamFeedbackTracer: y-relative-padding attribute's value must be 0 <= x < 0.5, but is 0.500000"},
        {"ValStream0-value-computing-type='avg'", "nb-val-streams='1'",
         "<multiple_params param='V' title='ValStream0'/>",
         "StreamFeedbackTracer: Attribute ValStream0-value-computing-type - value 'avg' not expected."},
        {"x-grid-lines='1,abc'", "nb-val-streams='1'", "<multiple_params param='V' title='ValStream0'/>",
         "Cannot convert abc to float in attribute x-grid-lines"},
        {"", "nb-val-streams='2'", "<multiple_params param='V' title='ValStream0'/>",
         "s: no parameter for the stream ValStream1"},
    };
    for (const auto& c : cases) {
        // The bench takes the roles before the counts, the reverse of the order of the fields in a
        // case.
        StreamBench bench(c.attributes, 48000.0f, c.roles, c.counts);
        EXPECT_FALSE(bench.Built()) << c.error;
        EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error();
    }
    // The padding is taken from both edges, so 0.5 would leave no height to draw in. The limit is
    // exclusive, and 0.49 must still build.
    StreamBench accepted("y-relative-padding='0.49'", 48000.0f, "<multiple_params param='V' title='ValStream0'/>",
                         "nb-val-streams='1'");
    EXPECT_TRUE(accepted.Built()) << accepted.Error();
}

TEST(StreamFeedbackTracer, StreamsAdvanceTogetherByWholeColumns)
{
    // 20 s at 6000 Hz over 400 pixels: 300 samples a column.
    StreamBench bench("nb-seconds-shown='20' ValStream0-invert='1' ValStream0-default='0.25'", 6000.0f);
    ASSERT_TRUE(bench.Built()) << bench.Error();
    StreamFeedbackTracer& tracer = bench.Tracer();
    ASSERT_EQ(tracer.GetStream(0), &bench.mAudio) << "bound at the end of loading";
    ASSERT_NE(tracer.GetDisplayBuffer(1), nullptr);
    EXPECT_EQ(tracer.GetDisplayBuffer(1)->size(), 120000u);
    EXPECT_FLOAT_EQ(tracer.GetDisplayBuffer(1)->front(), 0.25f) << "the default is not inverted";
    // Marks the initial columns as done, so that the count below holds just the columns that
    // arrive from here on.
    tracer.ComputeColumns();
    // The stream with the least data sets the pace: 1000 samples hold three columns of 300, so
    // both streams give up 900, although they keep different remainders.
    StreamBench::Write(bench.mAudio, 1000, 0.5f);
    StreamBench::Write(bench.mValue, 1100, 0.2f);
    tracer.ConsumeStreams();
    EXPECT_EQ(tracer.GetNewColumns(), 3u);
    EXPECT_EQ(bench.mAudio.GetQueue()->GetReadable(), 100u);
    EXPECT_EQ(bench.mValue.GetQueue()->GetReadable(), 200u) << "the surplus stays for later";
    EXPECT_FLOAT_EQ(tracer.GetDisplayBuffer(0)->back(), 0.5f);
    EXPECT_FLOAT_EQ(tracer.GetDisplayBuffer(1)->back(), 0.8f) << "inverted";
    // The 900 new samples fill indices 119100 to 119999, so index 119099 is the newest one that
    // must still hold the default.
    EXPECT_FLOAT_EQ(tracer.GetDisplayBuffer(1)->at(120000 - 901), 0.25f);

    // A new rate, from either record, re-creates every buffer full of its default.
    FeedbackStreamBuffer faster;
    faster.SetSampleRate(12000.0f);
    // Only the value stream is pointed at a record of another rate, yet the audio buffer must grow
    // too: all the streams share one time axis. 20 s at 12000 Hz makes 240000 samples.
    dynamic_cast<FakeController&>(tracer.GetParameterController(tracer.GetParamIdFromIdx(1)))
        .SetDataFromHost(PointerBlob(&faster));
    tracer.UpdateViewFromModel(tracer.GetParamIdFromIdx(1));
    EXPECT_EQ(tracer.GetDisplayBuffer(0)->size(), 240000u);
    // The 0.5 samples consumed earlier are gone. This stream was given no default attribute, so it
    // is refilled with 0.
    EXPECT_FLOAT_EQ(tracer.GetDisplayBuffer(0)->back(), 0.0f);
    EXPECT_FLOAT_EQ(tracer.GetDisplayBuffer(1)->back(), 0.25f);
}

TEST(StreamFeedbackTracer, Slots)
{
    StreamBench bench("ValStream0-default='0.5'");
    ASSERT_TRUE(bench.Built()) << bench.Error();
    StreamFeedbackTracer& tracer = bench.Tracer();
    // The flag arrives as an int but only its low byte counts: 256 is 0x100, so it hides the
    // stream although it is not zero.
    CallSlot<void(int, int)>(tracer, "ShowStream", 1, 256);
    EXPECT_FALSE(tracer.IsShown(1)) << "the low byte is 0";
    CallSlot<void(int, int)>(tracer, "ShowStream", 1, 1);
    EXPECT_TRUE(tracer.IsShown(1));
    // An index past the last stream or below zero must be rejected before it is used to reach a
    // stream.
    CallSlot<void(int, int)>(tracer, "ShowStream", 7, 0);
    CallSlot<void(int, int)>(tracer, "ShowStream", -1, 0);
    EXPECT_TRUE(tracer.IsShown(0) && tracer.IsShown(1)) << "outside the streams nothing changes";

    // Two columns of 360 samples, with a value that differs from both defaults, so the clear has
    // something to remove.
    StreamBench::Write(bench.mValue, 720, 0.9f);
    StreamBench::Write(bench.mAudio, 720, 0.9f);
    tracer.ConsumeStreams();
    // Brings the count of new columns down to 0, so the 400 expected below can come only from the
    // clear. Every column has to be recomputed then, or the old curve would stay on screen.
    tracer.ComputeColumns();
    CallSlot<void()>(tracer, "ClearDisplayBuffers");
    EXPECT_FLOAT_EQ(tracer.GetDisplayBuffer(1)->back(), 0.5f);
    EXPECT_FLOAT_EQ(tracer.GetDisplayBuffer(0)->back(), 0.0f);
    EXPECT_EQ(tracer.GetNewColumns(), 400u);
}

TEST(StreamFeedbackTracer, ColumnsScrollAndReduce)
{
    // 3 s at 48000 Hz over 400 pixels: 360 samples a column.
    StreamBench bench;
    ASSERT_TRUE(bench.Built()) << bench.Error();
    StreamFeedbackTracer& tracer = bench.Tracer();
    tracer.ComputeColumns();
    EXPECT_EQ(tracer.GetNewColumns(), 0u);
    // A marked column: the value stream's newest column holds 0.2, 0.9 and 0.5 thirds.
    std::vector<float> column;
    // Three runs of 120 samples fill exactly one column of 360, so none of them spills into a
    // neighbour.
    for (const float v : {0.2f, 0.9f, 0.5f})
        column.insert(column.end(), 120, v);
    bench.mValue.Write(column.data(), column.size());
    // The audio stream needs a full column as well; without it neither stream would move.
    StreamBench::Write(bench.mAudio, 360, 0.5f);
    tracer.ConsumeStreams();
    ASSERT_EQ(tracer.GetNewColumns(), 1u);
    tracer.ComputeColumns();
    const float d = 100.0f - 2.0f * 0.05f * 100.0f; // the drawable height, unipolar from the bottom
    // The middle lies halfway between the smallest and the largest sample, (0.2 + 0.9) / 2 = 0.55,
    // and is not the mean, which would be 0.533. On a height of 90 that is 49.5.
    EXPECT_NEAR(tracer.GetPoints(1)[399].y, 0.55f * d, 1e-3f) << "middle";
    EXPECT_NEAR(tracer.GetPoints(0)[399].y, 0.5f * d, 1e-3f) << "audio top";

    // 1080 samples: three columns recomputed, the others shifted three pixels left.
    StreamBench::Write(bench.mValue, 1080, 0.1f);
    StreamBench::Write(bench.mAudio, 1080, 0.0f);
    tracer.ConsumeStreams();
    ASSERT_EQ(tracer.GetNewColumns(), 3u);
    tracer.ComputeColumns();
    // Only the last three columns are computed from samples; the older ones are moved, so the
    // marked value goes from column 399 to 396 unchanged.
    EXPECT_NEAR(tracer.GetPoints(1)[396].y, 0.55f * d, 1e-3f) << "the marked column moved 3 pixels";
    // Shifting applies to y alone: x must still equal the column index, or the curve would drift
    // to the left.
    EXPECT_FLOAT_EQ(tracer.GetPoints(1)[396].x, 396.0f);
    EXPECT_NEAR(tracer.GetPoints(1)[399].y, 0.1f * d, 1e-3f);

    // The same column as above, reduced in the two other ways: 0.2 * 90 = 18 for the minimum and
    // 0.9 * 90 = 81 for the maximum.
    for (const auto& [type, expected] : {std::pair<const char*, float>{"min", 0.2f}, {"max", 0.9f}}) {
        StreamBench typed(std::string("nb-seconds-shown='3' ValStream0-value-computing-type='") + type + "'");
        ASSERT_TRUE(typed.Built()) << typed.Error();
        typed.Tracer().ComputeColumns();
        typed.mValue.Write(column.data(), column.size());
        StreamBench::Write(typed.mAudio, 360, 0.0f);
        typed.Tracer().ConsumeStreams();
        typed.Tracer().ComputeColumns();
        EXPECT_NEAR(typed.Tracer().GetPoints(1)[399].y, expected * d, 1e-3f) << type;
    }
}

TEST(StreamFeedbackTracer, SilenceAGradientAndFewerSamplesThanColumns)
{
    StreamBench bench("bipolar='1' ValStream0-gradient='1' AudioStream0-line-thickness='3'");
    ASSERT_TRUE(bench.Built()) << bench.Error();
    StreamFeedbackTracer& tracer = bench.Tracer();
    tracer.ComputeColumns();
    // A silent audio stream: a band t high just below the middle line.
    const auto& points = tracer.GetPoints(0);
    const float g = tracer.GetScale();
    // In bipolar mode the value 0 lies on the middle line, half of the 100 pixels up.
    EXPECT_FLOAT_EQ(points[100].y, 50.0f);
    // The outline runs along the top from left to right and returns along the bottom, 400 points
    // each way. Column 100 is thus point 100 on the way out and point 699 on the way back.
    EXPECT_FLOAT_EQ(points[800 - 1 - 100].y, 50.0f - 3.0f * g);
    // Vertices are flat x, y pairs: 800 points make 1600 floats, and repeating one point to close
    // the outline adds 2.
    EXPECT_EQ(tracer.GetVertices(0).size(), 2u * 800u + 2u) << "the closed outline";
    EXPECT_TRUE(tracer.GetLineVertices(0).empty()) << "a transparent line colour: no outline";
    // The value stream's gradient polygon closes along the middle.
    const auto& gradient = tracer.GetGradientVertices(1);
    // Two floats for each of the 400 columns plus two closing points. The last float and the third
    // from the end are the y values of those points.
    ASSERT_EQ(gradient.size(), 2u * 400u + 4u);
    EXPECT_FLOAT_EQ(gradient[gradient.size() - 1], 50.0f);
    EXPECT_FLOAT_EQ(gradient[gradient.size() - 3], 50.0f);

    // 0.1 s at 2000 Hz: 200 samples over 400 columns, interpolated; beyond the ends, 0.
    StreamBench few("nb-seconds-shown='0.1' ValStream0-default='0.5'", 2000.0f);
    ASSERT_TRUE(few.Built()) << few.Error();
    // The samples written equal the value stream's default, so its whole buffer stays at 0.5 and
    // the result does not depend on how far it scrolled.
    StreamBench::Write(few.mValue, 10, 0.5f);
    StreamBench::Write(few.mAudio, 10, 0.5f);
    few.Tracer().ConsumeStreams();
    // A column covers only half a sample here, so new samples cannot be counted in whole columns
    // and the entire width is computed again.
    EXPECT_EQ(few.Tracer().GetNewColumns(), 400u) << "every column is new";
    few.Tracer().ComputeColumns();
    const float d = 90.0f;
    EXPECT_NEAR(few.Tracer().GetPoints(1)[200].y, 0.5f * d, 1e-3f);
    EXPECT_LT(few.Tracer().GetPoints(1)[399].y, 0.5f * d) << "the last sample meets 0 beyond the end";
}

TEST(StreamFeedbackTracer, GridLines)
{
    // The empty item between the two commas is skipped and not read as 0, which leaves three
    // horizontal lines.
    StreamBench bench("y-grid-lines='0,0.5,,1' x-grid-lines='1.5' grid-lines-color='ffffffff'");
    ASSERT_TRUE(bench.Built()) << bench.Error();
    EXPECT_EQ(bench.Tracer().GetYGridLines().size(), 3u);
    PaintProbe probe(400, 100, juce::Colours::transparentBlack, "stream-grid");
    probe.PaintComponent(bench.Tracer());
    int rows = 0;
    // Column 10 is far from the vertical line at 200. On a transparent background any alpha counts
    // as painted, so exactly three rows also shows that each line is one pixel high.
    for (int y = 0; y < 100; ++y)
        rows += probe.At(10, y).getAlpha() > 0 ? 1 : 0;
    EXPECT_EQ(rows, 3) << "three horizontal lines";
    // Row 20 lies between the horizontal lines, so what is painted there belongs to the vertical
    // one: 1.5 / 3 * 400 = 200.
    EXPECT_GT(probe.At(200, 20).getAlpha(), 0) << "1.5 s of 3: the middle column";
}

} // namespace

namespace {

using Ondrel::JuceOndrelLib::EnvFollowerVisualizer;

// A visualizer "e" of 400 x 100: audio-in and env-follower-out on records at 48000 Hz, a threshold in dB over -120 .. 0.
class FollowerBench : public ButtonBench {
public:
    // The threshold is given as a position from 0 to 1, which the linear mapping turns into
    // decibels: 0.95 becomes -120 + 0.95 * 120 = -6 dB.
    explicit FollowerBench(float thresholdPosition, const std::string& attributes = {})
    {
        mAudio.SetSampleRate(48000.0f);
        mValue.SetSampleRate(48000.0f);
        FakeParameter a{"In"};
        a.data = PointerBlob(&mAudio);
        FakeParameter v{"Out"};
        v.data = PointerBlob(&mValue);
        FakeParameter threshold{"Thr"};
        threshold.value = thresholdPosition;
        threshold.mapping = std::make_shared<const Ondrel::MappingTools::PotardMappingVariant>(
            Ondrel::MappingTools::CreatePotardMapping("linear", -1, -120.0f, 0.0f));
        mParameters = {a, v, threshold};
        mBuilt = Build("<env-follower-visualizer title='e' x='0' y='0' w='400' h='100' " + attributes +
                       "><multiple_params param='In' title='audio-in'/><multiple_params param='Out' "
                       "title='env-follower-out'/><multiple_params param='Thr' title='threshold'/>"
                       "</env-follower-visualizer>");
    }
    bool Built() const { return mBuilt; }
    EnvFollowerVisualizer& View() { return Get<EnvFollowerVisualizer>("e"); }
    void SetThreshold(float position)
    {
        // Index 2 follows from the order of the entries in the markup. The new value is stored
        // first, because the view reads it from the controller when it is told to update.
        dynamic_cast<FakeController&>(View().GetParameterController(View().GetParamIdFromIdx(2)))
            .SetValueFromHost(position);
        View().UpdateViewFromModel(View().GetParamIdFromIdx(2));
    }

    FeedbackStreamBuffer mAudio;
    FeedbackStreamBuffer mValue;

private:
    bool mBuilt = false;
};

TEST(EnvFollowerVisualizer, TheThresholdLineFollowsTheThresholdInDecibels)
{
    // The gain is 10 to the power of dB / 20: position 1 is 0 dB and gives 1, 114/120 is -6 dB and
    // gives 0.501187, and position 0 is -120 dB and gives 0.000001.
    const struct {
        float position, gain;
    } cases[] = {{1.0f, 1.0f}, {114.0f / 120.0f, 0.501187f}, {0.0f, 1e-6f}};
    for (const auto& c : cases) {
        FollowerBench bench(c.position);
        ASSERT_TRUE(bench.Built()) << bench.Error();
        EXPECT_NEAR(bench.View().GetThresholdGain(), c.gain, 1e-5f) << c.position;
    }
    FollowerBench bench(1.0f);
    ASSERT_TRUE(bench.Built());
    EnvFollowerVisualizer& view = bench.View();
    // ThresholdY is the lower edge of a line t thick. The gain is scaled over 100 - t and not over
    // 100, so that at 0 dB the whole line still fits inside the view.
    const float t = 2.0f * view.GetScale();
    EXPECT_FLOAT_EQ(view.ThresholdY(100.0f) + t, 100.0f) << "0 dB: at the top edge";
    // The threshold is a parameter of the view but not a stream, so three entries in the markup
    // give two streams.
    EXPECT_EQ(view.GetStreamCount(), 2u);
    EXPECT_EQ(view.GetAudioStreamCount(), 1u);
    ASSERT_NE(view.GetDisplayBuffer(0), nullptr);
    EXPECT_EQ(view.GetDisplayBuffer(0)->size(), 4u * 48000u) << "4 seconds shown";

    // Hidden (0 or negative), a change stores the gain without asking for a frame; shown again, it draws there.
    CallSlot<void(int)>(view, "DisplayEnvFollowerThreshold", 0);
    EXPECT_FALSE(view.IsThresholdShown());
    // Here the sign of the whole int matters: a negative value hides the line, as 0 does, unlike
    // the low-byte rule of ShowStream.
    CallSlot<void(int)>(view, "DisplayEnvFollowerThreshold", -1);
    EXPECT_FALSE(view.IsThresholdShown());
    // Taken after the line was hidden, so requests made by the calls above do not count.
    const int frames = view.GetThresholdFrameRequests();
    bench.SetThreshold(114.0f / 120.0f);
    EXPECT_EQ(view.GetThresholdFrameRequests(), frames);
    EXPECT_NEAR(view.GetThresholdGain(), 0.501187f, 1e-5f);
    CallSlot<void(int)>(view, "DisplayEnvFollowerThreshold", 1);
    EXPECT_TRUE(view.IsThresholdShown());
    // At -6 dB the line sits at about half the height. The value is the one set while hidden, so
    // showing the line again needs no further update from the host.
    EXPECT_NEAR(view.ThresholdY(100.0f), (100.0f - t) * 0.501187f, 1e-3f);
    bench.SetThreshold(1.0f);
    // The change made while hidden added nothing; the two requests come from showing the line
    // again and from the change that followed.
    EXPECT_EQ(view.GetThresholdFrameRequests(), frames + 2) << "shown: a change asks for a frame";
}

TEST(EnvFollowerVisualizer, AttributesAndErrors)
{
    // The attribute has the same name as the slot and sets the initial state, so the line is
    // hidden from the build on. The per-stream attributes keep the tracer's names, although the
    // markup gives these streams other titles.
    FollowerBench bench(1.0f, "threshold-color='ff00ff00' DisplayEnvFollowerThreshold='0' AudioStream0-mirror='1' "
                              "ValStream0-value-computing-type='max'");
    ASSERT_TRUE(bench.Built()) << bench.Error();
    EXPECT_FALSE(bench.View().IsThresholdShown());
    EXPECT_EQ(bench.View().GetValueComputingType(1), StreamFeedbackTracer::kMax);
    // Both the follower output and the threshold are left out, and the message names the stream.
    // The null pointer in "In" is not what fails: a data parameter is enough there, even with no
    // record behind it yet.
    ButtonBench missing;
    FakeParameter a{"In"};
    a.data = PointerBlob(nullptr);
    missing.mParameters = {a};
    EXPECT_FALSE(missing.Build("<env-follower-visualizer title='e' x='0' y='0' w='40' h='10'>"
                               "<multiple_params param='In' title='audio-in'/></env-follower-visualizer>"));
    EXPECT_NE(missing.Error().find("e: no parameter for the stream env-follower-out"), std::string::npos)
        << missing.Error();
}

} // namespace
