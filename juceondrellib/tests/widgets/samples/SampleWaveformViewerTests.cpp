// The waveform viewer: the deferred load of the path its parameter holds,
// its failures, the envelope, polyline and flat forms of a zoom window, the
// grow animation and the click on an empty viewer.
#include "../../../../basictools/tests/TemporaryFolder.h"
#include "ButtonTestSupport.h"
#include "FileWidgetTestSupport.h"
#include "LogLines.h"
#include "Samples/SoundFileFixtures.h"
#include "MutableXml.h"
#include "UIBuilderTestSupport.h"

#include "DeclarativeUI/builder/SShared.h"

#include "widgets/samples/SampleWaveformViewer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::SampleWaveformViewer;
using Ondrel::JuceOndrelLib::SndFileApi;
using Ondrel::JuceOndrelLib::SndFileBinding;
using Ondrel::JuceOndrelLib::SoundFile;
using SoundFileFixtures::WriteSoundFile;

// Counts the files it opens; a read can be made to stop early.
class CountingViewer : public SampleWaveformViewer {
public:
    using SampleWaveformViewer::SampleWaveformViewer;
    // The path is recorded before the base class tries to open it, so a failed open counts as
    // well. The tests on retries depend on that.
    bool OpenSoundFile(const std::string& path, SoundFile& file) override
    {
        opened.push_back(path);
        return SampleWaveformViewer::OpenSoundFile(path, file);
    }
    // The real read still runs and may fill the samples; only the returned frame count is replaced
    // by 0. A test can thus tell whether the viewer goes by the count.
    double ReadSamples(const std::string& path, SoundFile& file, std::vector<float>& samples) override
    {
        const double read = SampleWaveformViewer::ReadSamples(path, file, samples);
        return stopEarly ? 0.0 : read;
    }
    std::vector<std::string> opened;
    bool stopEarly = false;
};

class WaveformViewerTest : public ::testing::Test {
protected:
    // The parameter goes into the table before the viewer is built on index 0. The width of 100
    // pixels underlies the column and vertex numbers in the tests, so changing it means
    // recomputing them.
    WaveformViewerTest()
    {
        mTable.mParameters.push_back(DataParameter("Path", 256));
        mViewer = std::make_unique<CountingViewer>("w", &mTable, 0);
        mViewer->setBounds(0, 0, 100, 50);
        // The journal keeps the watched signals in the order they arrive, written as text with
        // their arguments, and Take() hands them over and starts afresh.
        for (const char* name : {"ZoomChanged", "SampleLengthAndSR"})
            mJournal.Watch<double, double>(*mViewer, name);
        mJournal.Watch<double>(*mViewer, "LengthChanged");
        mJournal.Watch<int>(*mViewer, "SampleLength");
        mJournal.Watch<int>(*mViewer, "EmptySample");
        mJournal.Watch<>(*mViewer, "ClickOnEmptyWaveform");
    }
    // The host writes the path into the parameter and the viewer hears of it.
    void SetPath(const std::string& path)
    {
        // The buffer has the parameter's full 256 bytes and starts zeroed, so a shorter path ends
        // in a zero. The copy does not check the length: the temporary folder and the file name
        // together must stay below 256 characters.
        std::vector<char> bytes(256, '\0');
        std::copy(path.begin(), path.end(), bytes.begin());
        // The cast is to a reference, so a controller of another type throws instead of giving
        // null. The bytes must be in place before the update on the next line, which makes the
        // viewer look at them.
        dynamic_cast<FakeController&>(mViewer->GetParameterController(0)).SetDataFromHost(bytes);
        mViewer->UpdateViewFromModel(0);
    }
    // SetPath alone only schedules the load. Calling the timer callback by hand carries it out at
    // once, without a message loop, and does so even when the timer is not running.
    void Load(const std::string& path)
    {
        SetPath(path);
        mViewer->timerCallback(SampleWaveformViewer::kLoadTimer);
    }
    // With the default rate of 1000, frames read directly as milliseconds: 500 frames last 0.5
    // seconds. An existing name is written again, which a test uses to swap the file behind a
    // path.
    std::string File(const std::string& name, int channels, int64_t frames, int rate = 1000)
    {
        return WriteSoundFile(mFolder.Path() + "/" + name, channels, rate, frames);
    }

    TemporaryFolder mFolder;
    FakeParameterTable mTable;
    SignalJournal mJournal;
    // Declared last and therefore destroyed first, while the table it points to and the journal
    // watching it still exist.
    std::unique_ptr<CountingViewer> mViewer;
};

TEST_F(WaveformViewerTest, OneLoadPerNewPath)
{
    const std::string a = File("a.wav", 1, 1000), b = File("b.wav", 1, 500);
    SetPath(a);
    // The second path arrives before the timer has fired, so it replaces the first and a.wav is
    // never opened.
    SetPath(b);
    EXPECT_TRUE(mViewer->isTimerRunning(SampleWaveformViewer::kLoadTimer));
    mViewer->timerCallback(SampleWaveformViewer::kLoadTimer);
    EXPECT_FALSE(mViewer->isTimerRunning(SampleWaveformViewer::kLoadTimer));
    EXPECT_EQ(mViewer->opened, (std::vector<std::string>{b})) << "one load, of the last path";
    // The two EmptySample(0) come from the two SetPath calls, the rest from the single load: the
    // zoom goes back to full width at start 0, then 500 frames at 1000 Hz give 0.5 seconds.
    EXPECT_EQ(mJournal.Take(),
              (std::vector<std::string>{"EmptySample(0)", "EmptySample(0)", "ZoomChanged(1.000000,0.000000)",
                                        "LengthChanged(0.500000)", "SampleLength(500)",
                                        "SampleLengthAndSR(500.000000,1000.000000)"}));
    EXPECT_EQ(mViewer->GetFramesRead(), 500.0);
    EXPECT_TRUE(mViewer->isTimerRunning(SampleWaveformViewer::kGrowTimer));

    // The same path again, even with another file behind it, is not read again.
    File("b.wav", 1, 800);
    // b.wav now holds 800 frames, yet the 500 samples of the first load stay, because the path is
    // compared and not the file's content.
    Load(b);
    EXPECT_EQ(mViewer->opened.size(), 1u);
    EXPECT_EQ(mViewer->GetSamples().size(), 500u);

    // An empty path empties the viewer and announces it.
    Load("");
    // The journal was last emptied before the repeated load of b, so EmptySample(0) belongs to
    // that one and EmptySample(1) to the empty path. The repeated path sends no length or zoom
    // signals.
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"EmptySample(0)", "EmptySample(1)"}));
    EXPECT_TRUE(mViewer->GetSamples().empty());
    EXPECT_EQ(mViewer->opened.size(), 1u);
    mViewer->stopTimer(SampleWaveformViewer::kGrowTimer);
}

TEST_F(WaveformViewerTest, StereoShowsTheRightChannelAndWindowsPickTheirForm)
{
    Load(File("s.wav", 2, 1000));
    ASSERT_EQ(mViewer->GetSamples().size(), 1000u);
    // Channels count from 0, so channel 1 is the right one. The viewer keeps one value per frame,
    // 1000 and not 2000 for this stereo file.
    EXPECT_FLOAT_EQ(mViewer->GetSamples()[500], SoundFileFixtures::SampleValue(1, 500, 1000));

    // 1000 frames at 100 pixels: the envelope, 99 columns of the negated extremes.
    mViewer->ComputeWaveform();
    EXPECT_FALSE(mViewer->IsLineMode());
    ASSERT_EQ(mViewer->GetUpperEnvelope().size(), 99u);
    ASSERT_EQ(mViewer->GetLowerEnvelope().size(), 99u);
    // Column 10 reads frames 99 to 109: its largest is frame 109, its smallest frame 99 (values 2n/1000 < 1).
    EXPECT_FLOAT_EQ(mViewer->GetUpperEnvelope()[10], -SoundFileFixtures::SampleValue(1, 109, 1000));
    // Screen y grows downwards, hence the negation: by the formula above, column 10 runs from
    // -0.218 at the top to -0.198 at the bottom.
    EXPECT_FLOAT_EQ(mViewer->GetLowerEnvelope()[10], -SoundFileFixtures::SampleValue(1, 99, 1000));
    // Near frame 980 the formula gives about 1.96, so both the clamp and the sign show in this
    // column.
    EXPECT_FLOAT_EQ(mViewer->GetUpperEnvelope()[98], -1.0f) << "clamped to -1 .. 1";

    // 50 frames: the polyline, 51 vertices at x = 0, 2, ..., 100.
    mViewer->NewZoom(0.05, 0.1);
    EXPECT_TRUE(mViewer->NeedsRebuild());
    mViewer->ComputeWaveform();
    ASSERT_TRUE(mViewer->IsLineMode());
    // This refers to the viewer's own vertices, so it has to be read before the next
    // ComputeWaveform changes them.
    const auto& line = mViewer->GetLineVertices();
    ASSERT_EQ(line.size(), 51u);
    for (std::size_t j = 0; j < line.size(); ++j)
        EXPECT_NEAR(line[j].x, 2.0f * static_cast<float>(j), 1e-4f) << j;
    EXPECT_FLOAT_EQ(line[0].y, -SoundFileFixtures::SampleValue(1, 100, 1000));

    // 62.5 frames from 968.75: frames 968 to 999 at x = (j - 0.5) x 1.6; the file
    // ends before x reaches 100, so the last vertex moves to 101.
    mViewer->NewZoom(0.0625, 0.96875);
    mViewer->ComputeWaveform();
    ASSERT_EQ(mViewer->GetLineVertices().size(), 32u);
    // Vertex 30 lies at 29.5 x 1.6 = 47.2. The last one, 31, would lie at 48.8 but is pulled out
    // past the right edge, so the line spans the view.
    EXPECT_FLOAT_EQ(mViewer->GetLineVertices()[30].x, 47.2f);
    EXPECT_FLOAT_EQ(mViewer->GetLineVertices().back().x, 101.0f);

    // At most one frame: the flat line.
    for (double width : {0.0005, 0.0}) {
        // A width of 0.0005 covers half a frame and 0.0 covers none; both must end in the same
        // two-point line across the view.
        mViewer->NewZoom(width, 0.5);
        mViewer->ComputeWaveform();
        EXPECT_TRUE(mViewer->IsLineMode());
        EXPECT_EQ(mViewer->GetLineVertices(),
                  (std::vector<juce::Point<float>>{{0.0f, 0.0f}, {100.0f, 0.0f}})) << width;
    }
    // A layout recomputes at once.
    mViewer->NewZoom(1.0, 0.0);
    // The zoom is still pending when the width changes to 60. LayoutChildren is called directly
    // and must deal with both, leaving 60 - 1 = 59 columns.
    mViewer->setBounds(0, 0, 60, 50);
    mViewer->LayoutChildren();
    EXPECT_FALSE(mViewer->NeedsRebuild());
    EXPECT_EQ(mViewer->GetUpperEnvelope().size(), 59u);
    mViewer->stopTimer(SampleWaveformViewer::kGrowTimer);
}

TEST_F(WaveformViewerTest, TheWaveformGrowsInAfterALoad)
{
    Load(File("g.wav", 1, 1000));
    std::vector<float> scales;
    // The limit of 20 ticks ends the loop even if the timer is never stopped; the count check
    // below then fails instead of the test hanging.
    for (int tick = 0; tick < 20 && mViewer->isTimerRunning(SampleWaveformViewer::kGrowTimer); ++tick) {
        mViewer->timerCallback(SampleWaveformViewer::kGrowTimer);
        scales.push_back(mViewer->GetGrowScale());
    }
    ASSERT_EQ(scales.size(), 11u) << "eleven ticks of 33 ms";
    EXPECT_NEAR(scales.front(), 0.0f, 1e-6f) << "the first tick draws the waveform flat";
    // The growth overshoots its final size by between 0.5 and 2 percent before it settles.
    const float peak = *std::max_element(scales.begin(), scales.end());
    EXPECT_GT(peak, 1.005f);
    EXPECT_LT(peak, 1.02f);
    const auto top = static_cast<std::size_t>(std::max_element(scales.begin(), scales.end()) - scales.begin());
    EXPECT_GE(top, 5u);
    // The comparisons are strict on both sides of the peak, so two equal neighbouring scales fail
    // as well.
    for (std::size_t i = 1; i <= top; ++i)
        EXPECT_GT(scales[i], scales[i - 1]) << "rising to the overshoot, tick " << i;
    for (std::size_t i = top + 1; i < scales.size(); ++i)
        EXPECT_LT(scales[i], scales[i - 1]) << "settling, tick " << i;
    // Compared exactly, not within a tolerance: the animation has to finish on 1 itself and not
    // merely close to it.
    EXPECT_EQ(scales.back(), 1.0f);
    EXPECT_FALSE(mViewer->isTimerRunning(SampleWaveformViewer::kGrowTimer));
}

TEST_F(WaveformViewerTest, AClickOnAnEmptyViewerAsksForAFile)
{
    mJournal.Take();
    mViewer->mouseDown(MouseAt(*mViewer));
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"ClickOnEmptyWaveform()"}));
    // Only the path is set here and nothing is loaded, so the viewer still has no samples. The
    // click stays silent all the same: a pending path already counts as not empty.
    SetPath(File("c.wav", 1, 100));
    // Drops the EmptySample signal of SetPath, so that what follows can only come from the click.
    mJournal.Take();
    mViewer->mouseDown(MouseAt(*mViewer));
    EXPECT_TRUE(mJournal.Take().empty());
    mViewer->stopTimer(SampleWaveformViewer::kLoadTimer);
}

TEST_F(WaveformViewerTest, FailedLoadsAreLoggedAndNotRetried)
{
    LogLines log({"internal"});
    const std::string missing = mFolder.Path() + "/missing.wav";
    Load(missing);
    ASSERT_FALSE(log.Lines().empty());
    // Only the last line is looked at, since a missing file may log more than one.
    const auto& line = log.Lines().back();
    EXPECT_EQ(line.category, "internal");
    // A search from the back that may start only at position 0 tests for a prefix. The wording
    // after it is left open, and the size check below just asks that there is some.
    EXPECT_EQ(line.message.rfind("Failed to read file " + missing + " with error: ", 0), 0u) << line.message;
    EXPECT_GT(line.message.size(), ("Failed to read file " + missing + " with error: ").size());
    EXPECT_TRUE(mViewer->GetSamples().empty());
    // The kept path is what makes the second Load a repetition, which is why the open count stays
    // at 1.
    EXPECT_EQ(mViewer->GetFilePath(), missing) << "the path stays";
    Load(missing);
    EXPECT_EQ(mViewer->opened.size(), 1u) << "not tried again";

    // Three channels are refused the same way.
    log.Clear();
    const std::string three = File("three.wav", 3, 100);
    Load(three);
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_EQ(log.Lines()[0].message.rfind("Failed to read file " + three + " with error: ", 0), 0u);
    EXPECT_TRUE(mViewer->GetSamples().empty());

    // A read that stops early loads nothing to show: a length of 0 and the flat line.
    mViewer->stopEarly = true;
    mJournal.Take();
    Load(File("short.wav", 1, 100));
    EXPECT_EQ(mViewer->GetFramesRead(), 0.0);
    const auto calls = mJournal.Take();
    // The load sends other signals too, so the list is searched for this one rather than compared
    // whole.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SampleLength(0)"), calls.end());
    mViewer->ComputeWaveform();
    EXPECT_EQ(mViewer->GetLineVertices(), (std::vector<juce::Point<float>>{{0.0f, 0.0f}, {100.0f, 0.0f}}));
    mViewer->stopTimer(SampleWaveformViewer::kGrowTimer);
}

TEST_F(WaveformViewerTest, ABindingThatFailsIsAFailedLoad)
{
    LogLines log({"internal"});
    // The factory throws instead of supplying an API. The sound file of the viewer must be given
    // this binding before the load that uses it.
    SndFileBinding broken([]() -> std::unique_ptr<SndFileApi> { throw std::runtime_error("no libsndfile here"); });
    mViewer->GetSoundFile().UseBinding(broken);
    // The file itself is sound and mono, so the failure can only stem from the binding.
    const std::string path = File("b.wav", 1, 100);
    EXPECT_NO_THROW(Load(path));
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    // The exception's own text becomes the error part of the message, and the exception does not
    // leave the timer callback.
    EXPECT_EQ(log.Lines()[0].message, "Failed to read file " + path + " with error: no libsndfile here");
    EXPECT_TRUE(mViewer->GetSamples().empty());
}

TEST_F(WaveformViewerTest, CreateReadsItsParameterAndColours)
{
    DUI::SShared shared;
    shared.mGenerator = &mTable;
    // The resolver answers -1 for any name, so the id 0 expected below must come from the number
    // in the attribute.
    shared.mParamIdResolver = [](const std::string&, const std::string&, bool&) { return -1; };
    MutableXml node("<samplewaveformviewer title='w' param='0' curve-color='ff102030' glow-color='80405060'/>");
    auto viewer = SampleWaveformViewer::Create(node.Root(), "w", shared);
    EXPECT_EQ(viewer->GetCurveColour(), juce::Colour(0xFF102030));
    EXPECT_EQ(viewer->GetGlowColour(), juce::Colour(0x80405060));
    EXPECT_EQ(viewer->GetParamIdFromIdx(0), 0u);
    EXPECT_TRUE(viewer->UsesOpenGL());
    MutableXml plain("<samplewaveformviewer title='w' param='0'/>");
    // Without the attribute the colour is JUCE's default, transparent black.
    EXPECT_EQ(SampleWaveformViewer::Create(plain.Root(), "w", shared)->GetCurveColour(), juce::Colour());
}

} // namespace
