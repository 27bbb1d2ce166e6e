// The oscilloscope: its window from the sounding frequencies, the trigger,
// the binding poll and the refresh tick over a real feedback stream record
// (filled from a thread standing in for the audio thread), silence, the
// bounded history, the 64-bit elapsed time, its JUCE picture, the glow
// geometry of the OpenGL variant, and its build errors.
#include "ButtonTestSupport.h"
#include "GuiTestSupport.h"
#include "PaintProbe.h"

#include "graphics/effects/FeedbackStreamBuffer.h"
#include "widgets/scopes/OpenGLOscilloscope.h"
#include "widgets/scopes/Oscilloscope.h"
#include "widgets/scopes/OscilloscopeTrace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::FeedbackStreamBuffer;
using Ondrel::JuceOndrelLib::OpenGLOscilloscope;
using Ondrel::JuceOndrelLib::Oscilloscope;
namespace Trace = Ondrel::JuceOndrelLib::OscilloscopeTrace;

// Builds an oscilloscope from a markup text, then drives it by hand, with a clock the tests move
// and timer callbacks they call themselves. Samples go from a test through the record's Write into
// the widget's tick, which appends them to a history, looks for a trigger and fills the display
// points that the tests read back. A test sets the frequencies and binds the record first, since
// no tick can read a stream that is not bound. The trigger search and the glow geometry are also
// called directly, without a widget.
constexpr int64_t kTickNs = 20'000'000;

std::vector<char> PointerBlob(const FeedbackStreamBuffer* record)
{
    // The blob carries the address itself, so sizeof(record) is the size of a pointer and not of
    // the stream record. A null pointer gives eight zero bytes.
    std::vector<char> blob(8, 0);
    std::memcpy(blob.data(), &record, sizeof(record));
    return blob;
}

std::vector<char> FloatBlob(const std::vector<float>& values)
{
    // Raw bytes of the floats in order: the four frequencies make 16 bytes, the dataSize that the
    // bench declares for "Freqs".
    std::vector<char> blob(values.size() * sizeof(float));
    std::memcpy(blob.data(), values.data(), blob.size());
    return blob;
}

// An oscilloscope "o" of 200 x 100 over "Stream" and "Freqs" (four floats), on
// a test clock and a showing switch, with a stream record at 44100 Hz.
class ScopeBench : public ButtonBench {
public:
    // The stream comes first and the frequencies second, both in the parameter list and in the
    // markup; Bind and SetFrequencies rely on these indices 0 and 1. "Plain" is offered but not
    // referenced by the markup.
    explicit ScopeBench(const std::string& tag = "oscilloscope", const std::string& attributes = {})
    {
        mRecord.SetSampleRate(44100.0f);
        FakeParameter stream{"Stream"};
        stream.data = PointerBlob(nullptr);
        stream.dataSize = 8;
        FakeParameter frequencies{"Freqs"};
        frequencies.data = FloatBlob({0.0f, 0.0f, 0.0f, 0.0f});
        frequencies.dataSize = 16;
        mParameters = {stream, frequencies, FakeParameter{"Plain"}};
        mBuilt = Build("<" + tag + " title='o' x='0' y='0' w='200' h='100' " + attributes +
                       "><multiple_params param='Stream'/><multiple_params param='Freqs'/></" + tag + ">");
        // After a failed build there is no widget to fetch, so the clock and the showing switch
        // are not installed. Tests must assert Built() before they call Scope().
        if (!mBuilt)
            return;
        // Both lambdas read the bench's fields at each call, so a test moves time or hides the
        // widget just by changing mNow or mShowing. They capture this, so the bench must stay
        // where it is.
        Scope().SetClock([this] { return mNow; });
        Scope().SetShowingProbe([this] { return mShowing; });
    }
    bool Built() const { return mBuilt; }
    Oscilloscope& Scope() { return Get<Oscilloscope>("o"); }
    FakeController& Controller(int index)
    {
        // Goes from index to parameter id to controller. The cast to a reference throws
        // std::bad_cast if the controller is not the fake one.
        return dynamic_cast<FakeController&>(Scope().GetParameterController(Scope().GetParamIdFromIdx(index)));
    }
    // The stream parameter now points to the record (or to null), and the poll runs once.
    void Bind(const FeedbackStreamBuffer* record)
    {
        // The blob must be replaced before the poll runs, because the poll is what looks at it.
        Controller(0).SetDataFromHost(PointerBlob(record));
        Scope().PollBinding();
    }
    void SetFrequencies(const std::vector<float>& values)
    {
        // The view is told by hand that parameter 1 changed. Callers pass four values, padding
        // with 0, to keep the blob at its declared 16 bytes.
        Controller(1).SetDataFromHost(FloatBlob(values));
        Scope().UpdateViewFromModel(Scope().GetParamIdFromIdx(1));
    }
    // Writes samples as the audio thread would, then one tick 20 ms later.
    void Feed(const std::vector<float>& samples)
    {
        // Joining before the tick means that all the samples are in the record when the callback
        // runs, which keeps each tick repeatable. It also keeps the by-reference captures valid
        // for the life of the thread.
        std::thread audio([&] { mRecord.Write(samples.data(), samples.size()); });
        audio.join();
        Tick();
    }
    void Tick(int64_t elapsed = kTickNs)
    {
        // The clock moves before the callback, since the elapsed time decides how much a tick may
        // read: 20 ms at 44100 Hz is 882 samples.
        mNow += elapsed;
        Scope().timerCallback();
    }

    // The widget keeps the address and not a copy, as GetStream shows, so a bound record has to
    // stay alive while ticks run.
    FeedbackStreamBuffer mRecord;
    int64_t mNow = 1'000'000'000;
    bool mShowing = true;

private:
    bool mBuilt = false;
};

// 20 ms of a sine of that frequency and amplitude around an offset, from phase 0 at sample `from`.
std::vector<float> Sine(float frequency, int from, float amplitude = 0.8f, float offset = 0.0f, int count = 882)
{
    // The phase comes from the absolute index from + i, so blocks join without a jump when `from`
    // grows by the block length. At 441 Hz a period is 100 samples: a block from 0 ends after 8.82
    // periods and the one from 882 goes on from there.
    std::vector<float> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        samples[static_cast<std::size_t>(i)] =
            offset + amplitude * std::sin(2.0f * juce::MathConstants<float>::pi * frequency *
                                          static_cast<float>(from + i) / 44100.0f);
    return samples;
}

TEST(Oscilloscope, WindowFromTheSoundingFrequencies)
{
    // The sample counts are the seconds times 44100, for example 0.07 * 44100 = 3087. 1/110 s
    // gives 400.9, which is why the count is compared with a tolerance of one. Zero and negative
    // frequencies do not count as sounding and leave the default of 0.02 s.
    const struct {
        std::vector<float> frequencies;
        float seconds;
        int samples;
    } cases[] = {
        {{110.0f, 220.0f}, 1.0f / 110.0f, 400},
        {{100.0f, 150.0f}, 0.07f, 3087},
        {{100.0f, 101.0f}, 0.01f, 441},
        {{55.0f, 82.5f, 110.0f}, 0.08f, 3528},
        {{}, 0.02f, 882},
        {{0.0f, -5.0f, 0.0f, 0.0f}, 0.02f, 882},
    };
    for (const auto& c : cases) {
        ScopeBench bench;
        ASSERT_TRUE(bench.Built()) << bench.Error();
        Oscilloscope& scope = bench.Scope();
        EXPECT_FLOAT_EQ(scope.GetWindowSeconds(), 0.02f) << "after loading";
        EXPECT_EQ(scope.GetWindowSamples(), 882);
        std::vector<float> list = c.frequencies;
        // The empty case reaches the widget as four zeros. A list that is really empty is tried on
        // CommonPeriod further down.
        list.resize(4, 0.0f);
        bench.SetFrequencies(list);
        // No tick follows: the window must be right from the frequencies and the bound record
        // alone.
        bench.Bind(&bench.mRecord);
        EXPECT_NEAR(scope.GetWindowSeconds(), c.seconds, 1e-5f) << c.frequencies.size();
        EXPECT_NEAR(scope.GetWindowSamples(), c.samples, 1) << c.frequencies.size();
    }
    // Without frequencies there is no period at all, so a caller has to test the optional before
    // reading it.
    EXPECT_FALSE(Trace::CommonPeriod({}).has_value());
    EXPECT_NEAR(*Trace::CommonPeriod({55.0f, 82.5f, 110.0f}), 0.08f, 1e-6f) << "about 127 ms, capped";
}

TEST(Oscilloscope, TriggerLevelsAndCrossings)
{
    const std::vector<float> constant(100, 0.4f);
    // A constant signal never crosses its level. The search then answers 0, so a picture starts at
    // the beginning instead of being skipped.
    EXPECT_FLOAT_EQ(Trace::FindTrigger(constant, 0, Trace::TriggerLevel(constant)), 0.0f);
    // Swings between 0.2 and 0.8 over four whole periods, so the level has to land on the offset
    // and not on zero.
    const std::vector<float> positive = Sine(441.0f, 0, 0.3f, 0.5f, 400);
    EXPECT_NEAR(Trace::TriggerLevel(positive), 0.5f, 1e-3f);
    const float rising = Trace::FindTrigger(positive, 10, 0.5f);
    // The trigger is a fractional index. The cast truncates it to the sample just before the
    // crossing, and the next check wants the level between that sample and its neighbour.
    const auto at = static_cast<std::size_t>(rising);
    EXPECT_TRUE(positive[at] < 0.5f && positive[at + 1] >= 0.5f) << rising;
    EXPECT_NEAR(rising, 100.0f, 0.01f) << "the next rising crossing after index 10 (period 100)";
    // The mirrored case: with a level below zero the crossing looked for is a falling one. The
    // sine falls through its offset after 50 of its 100 samples.
    const std::vector<float> negative = Sine(441.0f, 0, 0.3f, -0.5f, 400);
    EXPECT_NEAR(Trace::TriggerLevel(negative), -0.5f, 1e-3f);
    const float falling = Trace::FindTrigger(negative, 10, -0.5f);
    EXPECT_NEAR(falling, 50.0f, 0.01f) << "falling through -0.5 half a period in";
}

TEST(Oscilloscope, BindingPollAndRefreshTimer)
{
    ScopeBench bench;
    ASSERT_TRUE(bench.Built()) << bench.Error();
    Oscilloscope& scope = bench.Scope();
    EXPECT_TRUE(scope.IsPolling()) << "started by the build";
    EXPECT_FALSE(scope.isTimerRunning());
    // A null record, then a blob shorter than 8 bytes: the refresh stays stopped, the poll goes on.
    bench.Bind(nullptr);
    EXPECT_FALSE(scope.isTimerRunning());
    // Four bytes cannot hold an address, so the widget has to check the size before it takes a
    // pointer out of the blob.
    bench.Controller(0).SetDataFromHost(std::vector<char>(4, 1));
    scope.PollBinding();
    EXPECT_FALSE(scope.isTimerRunning());
    EXPECT_TRUE(scope.IsPolling());
    bench.Bind(&bench.mRecord);
    EXPECT_EQ(scope.GetStream(), &bench.mRecord);
    EXPECT_TRUE(scope.isTimerRunning());
    EXPECT_FALSE(scope.IsPolling()) << "bound: the poll stops";
    // A record whose rate is 0 keeps the rate and the window.
    bench.SetFrequencies({100.0f, 0.0f, 0.0f, 0.0f});
    bench.Tick();
    // Its rate is never set. The window must stay at 1/100 s from the frequency, and the rate at
    // the 44100 taken from the earlier record.
    FeedbackStreamBuffer silent;
    bench.Bind(&silent);
    EXPECT_FLOAT_EQ(scope.GetSampleRate(), 44100.0f);
    EXPECT_NEAR(scope.GetWindowSeconds(), 0.01f, 1e-6f);
    // `silent` is declared after the bench and so destroyed before it; the refresh has to stop
    // while that record still exists.
    scope.stopTimer();
}

TEST(Oscilloscope, TicksReadTriggerAndDrawASteadyPicture)
{
    ScopeBench bench;
    ASSERT_TRUE(bench.Built()) << bench.Error();
    Oscilloscope& scope = bench.Scope();
    bench.SetFrequencies({441.0f, 0.0f, 0.0f, 0.0f}); // period 100 samples
    bench.Bind(&bench.mRecord);
    ASSERT_EQ(scope.GetWindowSamples(), 100);
    // One window's worth of samples is not enough to draw, because the trigger may lie anywhere in
    // it and a full window must still fit behind it.
    bench.Feed(Sine(441.0f, 0, 0.8f, 0.0f, 100));
    EXPECT_EQ(scope.GetPictureCount(), 0) << "not more than the 204 samples needed yet";
    // Each block starts at a multiple of 100 samples, a whole number of periods, so its first
    // sample is a zero on the way up. As 882 samples are 8.82 periods, the phase jumps back to 0
    // at each seam.
    for (int t = 1; t <= 3; ++t)
        bench.Feed(Sine(441.0f, t * 100, 0.8f, 0.0f, 882));
    ASSERT_GT(scope.GetPictureCount(), 0);
    // The window starts on a rising zero crossing: the trace starts at 0 and rises.
    const std::vector<float>& points = scope.GetDisplayPoints();
    // One point per pixel column: 100 samples over 200 columns. Point 10 is therefore sample 5, a
    // twentieth of a period, and points 50 and 150 are samples 25 and 75, the crest and the
    // trough.
    ASSERT_EQ(points.size(), 200u);
    EXPECT_NEAR(points[0], 0.0f, 0.02f);
    EXPECT_NEAR(points[10], 0.8f * std::sin(0.1f * juce::MathConstants<float>::pi), 0.01f) << "two columns a sample";
    EXPECT_NEAR(points[50], 0.8f, 0.02f) << "a quarter period in";
    EXPECT_NEAR(points[150], -0.8f, 0.02f);
    scope.stopTimer();
}

TEST(Oscilloscope, SilenceIsNotRedrawnAndTheHistoryStaysBounded)
{
    ScopeBench bench;
    ASSERT_TRUE(bench.Built()) << bench.Error();
    Oscilloscope& scope = bench.Scope();
    bench.Bind(&bench.mRecord);
    const std::vector<float> zeros(882, 0.0f);
    // Stops at the first picture, so the exact counts below start from a known state. Without
    // frequencies the window is 882 samples, and more than one feed may be needed to fill it.
    for (int t = 0; t < 5 && scope.GetPictureCount() == 0; ++t)
        bench.Feed(zeros);
    const int pictures = scope.GetPictureCount();
    ASSERT_EQ(pictures, 1) << "the first silent picture is drawn";
    bench.Feed(zeros);
    bench.Feed(zeros);
    EXPECT_EQ(scope.GetPictureCount(), pictures) << "silent at two ticks in a row: not redrawn";
    // Being shown again overrides the rule for silence once, as what was on screen may be gone.
    scope.NotifyShowingChanged(true);
    bench.Feed(zeros);
    EXPECT_EQ(scope.GetPictureCount(), pictures + 1) << "shown again: drawn once";
    // A sound is drawn once a window fits after its first rising crossing.
    bench.Feed(Sine(441.0f, 0));
    bench.Feed(Sine(441.0f, 882));
    EXPECT_EQ(scope.GetPictureCount(), pictures + 2) << "a sound is drawn";
    std::size_t largest = 0;
    for (int t = 0; t < 1000; ++t) {
        // A period is 147 samples at 300 Hz, so a block holds six whole periods and the blocks
        // join smoothly. The 1000 ticks bring 882000 samples, while the history may not reach
        // 4410.
        bench.Feed(Sine(300.0f, t * 882));
        largest = std::max(largest, scope.GetHistory().size());
    }
    EXPECT_LT(largest, 5u * 882u) << "each picture drops what it showed";
    scope.stopTimer();
}

TEST(Oscilloscope, ALongPauseDoesNotFreezeThePictureAndALockedRecordIsWaitedFor)
{
    ScopeBench bench;
    ASSERT_TRUE(bench.Built()) << bench.Error();
    Oscilloscope& scope = bench.Scope();
    bench.Bind(&bench.mRecord);
    bench.Feed(Sine(441.0f, 0));
    const std::size_t before = scope.GetHistory().size();
    // 3 s hidden: a 32-bit count of nanoseconds would be negative here.
    const std::vector<float> more = Sine(441.0f, 882, 0.8f, 0.0f, 500);
    bench.mRecord.Write(more.data(), more.size());
    bench.Tick(3'000'000'000);
    // The sizes are unsigned, so 882 is added on the left and not subtracted on the right, where
    // it could wrap. It allows for a picture drawn in that tick dropping up to a window of
    // samples.
    EXPECT_GE(scope.GetHistory().size() + 882, before + 500) << "the tick after the pause reads";

    // The test holds the record's lock: the tick waits and reads once it is released.
    bench.mRecord.Write(more.data(), more.size());
    bench.mRecord.Lock();
    std::atomic<bool> released{false};
    std::thread holder([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        released = true;
        bench.mRecord.Unlock();
    });
    // The clock is moved without Tick, so that the queue can be counted between the time step and
    // the callback.
    bench.mNow += kTickNs;
    const std::size_t queued = bench.mRecord.GetQueue()->GetReadable();
    scope.timerCallback();
    holder.join();
    EXPECT_TRUE(released.load());
    // One 20 ms tick takes at most 882 samples: 500 queued would leave 0, and 1000 would leave
    // 118. The minimum keeps the unsigned difference from wrapping.
    EXPECT_EQ(bench.mRecord.GetQueue()->GetReadable(), queued - std::min<uint64_t>(queued, 882));
    scope.stopTimer();
}

TEST(Oscilloscope, JucePictureTextsAndTrace)
{
    ScopeBench bench;
    ASSERT_TRUE(bench.Built()) << bench.Error();
    Oscilloscope& scope = bench.Scope();
    PaintProbe probe(200, 100, juce::Colours::black, "oscilloscope-flat");
    probe.PaintComponent(scope);
    // A flat trace: the middle row in the trace colour, the texts in grey at the top left.
    EXPECT_TRUE(NearColour(probe.At(100, 49), juce::Colour(Oscilloscope::kTraceColour))) << probe.At(100, 49).toString();
    EXPECT_EQ(probe.At(100, 80).getARGB(), juce::Colours::black.getARGB());
    int grey = 0;
    for (int y = 10; y < 60; ++y)
        for (int x = 10; x < 200; ++x)
            grey += NearColour(probe.At(x, y), juce::Colour(Oscilloscope::kTextColour), 40) ? 1 : 0;
    EXPECT_GT(grey, 20) << "the sample rate and period texts";
    EXPECT_EQ(std::to_string(bench.Scope().GetSampleRate()), "44100.000000");
    EXPECT_EQ(std::to_string(bench.Scope().GetWindowSeconds()), "0.020000");

    // A steady sine: its crest a quarter window in, 0.8 of the half height above the middle.
    bench.SetFrequencies({441.0f, 0.0f, 0.0f, 0.0f});
    bench.Bind(&bench.mRecord);
    for (int t = 0; t < 4; ++t)
        bench.Feed(Sine(441.0f, t * 882));
    ASSERT_GT(bench.Scope().GetPictureCount(), 0);
    PaintProbe sine(200, 100, juce::Colours::black, "oscilloscope-sine");
    sine.PaintComponent(bench.Scope());
    // Takes a row or the one below it, with a wide colour tolerance, because a smoothed line can
    // spread over two rows.
    const auto traced = [&sine](int x, int y) {
        return NearColour(sine.At(x, y), juce::Colour(Oscilloscope::kTraceColour), 60) ||
               NearColour(sine.At(x, y + 1), juce::Colour(Oscilloscope::kTraceColour), 60);
    };
    EXPECT_TRUE(traced(50, 9)) << "crest";
    // The trough mirrors the crest: 0.8 of the half height 50 is 40 rows, so row 49 + 40 = 89,
    // three quarters along the 200 columns.
    EXPECT_TRUE(traced(150, 89)) << "trough";
    EXPECT_FALSE(traced(50, 80));
    bench.Scope().stopTimer();

    ScopeBench narrow;
    ASSERT_TRUE(narrow.Built());
    // With a single column there is no second point to draw a line to, so the trace needs a case
    // of its own.
    narrow.Scope().setSize(1, 100);
    PaintProbe dot(1, 100, juce::Colours::black);
    dot.PaintComponent(narrow.Scope());
    EXPECT_TRUE(NearColour(dot.At(0, 49), juce::Colour(Oscilloscope::kTraceColour))) << "one column: a single point";
    EXPECT_EQ(dot.CountPainted(), 2);
}

TEST(Oscilloscope, OpenGLGlowGeometry)
{
    OpenGLOscilloscope::Glow glow;
    // A flat trace 300 wide and 100 high: every polyline starts at x 0 and the envelope closes at W - 1.
    OpenGLOscilloscope::BuildGlow(std::vector<float>(300, 0.0f), 1.0f, 300, 100, OpenGLOscilloscope::HalfWidth(1.0f),
                                  glow);
    EXPECT_FLOAT_EQ(OpenGLOscilloscope::HalfWidth(1.0f), 3.4f);
    // The half width is not proportional to the scale: 3.4 * 0.1 would be 0.34, but it stays at
    // 1.5.
    EXPECT_FLOAT_EQ(OpenGLOscilloscope::HalfWidth(0.1f), 1.5f);
    EXPECT_EQ(glow.trace.size(), 299u);
    EXPECT_EQ(glow.edgeAbove.size(), glow.trace.size());
    EXPECT_EQ(glow.upper.size(), glow.middle.size());
    // The 298 inner columns hold 14 blocks of 20; the 18 columns left over get no point of their
    // own.
    EXPECT_EQ(glow.upper.size(), 1u + 14u + 1u) << "a point per full block of 20 columns among 1 .. 298, then the closing point";
    EXPECT_FLOAT_EQ(glow.upper.back().x, 299.0f);
    EXPECT_FLOAT_EQ(glow.upper[1].x, 19.0f - 10.0f);
    EXPECT_FLOAT_EQ(glow.upper[1].y, 50.0f + 15.0f);
    EXPECT_FLOAT_EQ(glow.nearAbove[5].y, 55.0f);
    EXPECT_FLOAT_EQ(glow.edgeBelow[5].y, 50.0f - 3.4f);
    // A slope of one pixel per column puts the edge along the normal.
    std::vector<float> ramp(300);
    for (int i = 0; i < 300; ++i)
        ramp[static_cast<std::size_t>(i)] = static_cast<float>(i) / 50.0f - 1.0f;
    OpenGLOscilloscope::BuildGlow(ramp, 1.0f, 300, 100, 2.0f, glow);
    EXPECT_NEAR(glow.edgeAbove[10].x - glow.trace[10].x, -std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(glow.edgeAbove[10].y - glow.trace[10].y, std::sqrt(2.0f), 1e-4f);
    // Narrow widgets: no division by a block of 0 columns.
    OpenGLOscilloscope::BuildGlow(std::vector<float>(10, 0.5f), 1.0f, 10, 100, 2.0f, glow);
    // At this width a block is one column, so each of the columns 1 to 8 gets a point. The same
    // glow object is passed in again, so each call must replace the earlier points and not append
    // to them.
    EXPECT_EQ(glow.upper.size(), 1u + 8u + 1u);
    OpenGLOscilloscope::BuildGlow({}, 1.0f, 1, 100, 2.0f, glow);
    EXPECT_EQ(glow.trace.size(), 1u);

    // Only the tag changes; the parameters, clock and markup are those of the plain widget.
    ScopeBench gl("opengl_oscilloscope", "zoom='2.5'");
    ASSERT_TRUE(gl.Built()) << gl.Error();
    EXPECT_TRUE(gl.Scope().UsesOpenGL());
    EXPECT_FLOAT_EQ(gl.Scope().GetZoom(), 2.5f);
}

TEST(Oscilloscope, BuildErrors)
{
    ButtonBench bench;
    FakeParameter stream{"Stream"};
    stream.data = PointerBlob(nullptr);
    bench.mParameters = {stream, FakeParameter{"Plain"}};
    EXPECT_FALSE(bench.Build("<oscilloscope title='o' x='0' y='0' w='20' h='20'><multiple_params param='Stream'/>"
                             "<multiple_params param='Plain'/></oscilloscope>"));
    // The message is matched character for character, spelling included, so a change to the text
    // in the widget must be made here too.
    EXPECT_NE(bench.Error().find("[Oscilloscope] Paremeter used for frequencies data is not a data."),
              std::string::npos)
        << bench.Error();
    ButtonBench single;
    single.mParameters = {stream};
    EXPECT_FALSE(single.Build("<oscilloscope title='o' x='0' y='0' w='20' h='20' param='Stream'/>"));
    EXPECT_NE(single.Error().find("o: an oscilloscope needs a stream and a frequency parameter"), std::string::npos)
        << single.Error();
    // A zoom that cannot be parsed is no build error: the widget is built and the value becomes 0.
    ScopeBench zoomed("oscilloscope", "zoom='abc'");
    ASSERT_TRUE(zoomed.Built());
    EXPECT_FLOAT_EQ(zoomed.Scope().GetZoom(), 0.0f) << "strtof of a text that is no number";
}

} // namespace
