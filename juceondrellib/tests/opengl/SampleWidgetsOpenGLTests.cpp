// Runs under Xvfb: the sample viewer's band, the discrete viewer's bars, the
// waveform viewer's curve and glow and the sample marker's fills, lines and
// flags, drawn by Mesa and read back; each render pass runs with the message
// thread locked, also when the GUI's real view runs it.
#include "../../../basictools/tests/TemporaryFolder.h"
#include "ButtonTestSupport.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "RootWindowTest.h"
#include "GLFrame.h"
#include "LockProbe.h"
#include "MutableXml.h"
#include "RenderPass.h"
#include "SampleViewerTestSupport.h"
#include "Samples/SoundFileFixtures.h"
#include "UIBuilderTestSupport.h"
#include "XvfbSupport.h"
#include "widgets/samples/DiscreteSampleViewer.h"
#include "widgets/samples/SampleMarker.h"
#include "widgets/samples/SampleViewer.h"
#include "widgets/samples/SampleWaveformViewer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using namespace Ondrel::JuceOndrelLib;
using namespace juce::gl;
using DeclarativeUI::OndrelContext;
using DeclarativeUI::SmartComponent;
using OrvexTest::FakeParameter;
using OrvexTest::FakeSampleMemory;
using OrvexTest::LockProbe;
using OrvexTest::MutableXml;
using OrvexTest::OpenGLWindow;
namespace GLFrame = OrvexTest::GLFrame;

// Renders the sample widgets into a 100 x 100 window and compares single pixels of the frame read
// back. A test puts its data into the fake sample memory or the parameter table, hands a widget to
// the root through Add, gives it attributes, and then calls Frame, which runs a render pass and
// saves the picture. Widgets are wrapped in LockProbe, whose pass count and lock flag are checked
// beside the pixels. Pixel coordinates count from the top left, so a larger value on screen means
// a smaller row.
constexpr int kSampleWidgetsSize = 100;

// Compares red, green and blue and leaves alpha out. The tolerance is inclusive: with 12, an
// expected red of 0xCC (204) accepts 192 to 216. It absorbs rounding from blending and shading.
bool IsColour(juce::Colour pixel, juce::Colour expected, int tolerance = 8)
{
    return std::abs(pixel.getRed() - expected.getRed()) <= tolerance &&
           std::abs(pixel.getGreen() - expected.getGreen()) <= tolerance &&
           std::abs(pixel.getBlue() - expected.getBlue()) <= tolerance;
}

class SampleWidgetsOpenGL : public OrvexTest::RootWindowTest<kSampleWidgetsSize> {
protected:
    // Replaces the base's SetUp, which would skip the test: here a missing OpenGL context is a
    // failure. The assertion returns at once, so mMemory stays null in that case.
    void SetUp() override
    {
        ASSERT_TRUE(OpenRootWindow()) << "no OpenGL context could be made on this display";
        mMemory = FakeSampleMemory::Make(mShared, mTable);
    }
    // Hands the widget over to the root and returns a reference that stays valid, because moving
    // the unique_ptr does not move the widget itself. The reference and the addAndMakeVisible call
    // must come before the move, which leaves the pointer null. Bounds are set first so that
    // LayoutChildren works with the final size.
    template <class Widget>
    Widget& Add(std::unique_ptr<Widget> widget, juce::Rectangle<int> bounds = {0, 0, kSampleWidgetsSize, kSampleWidgetsSize})
    {
        widget->setBounds(bounds);
        Widget& result = *widget;
        mRoot.addAndMakeVisible(*widget);
        mRoot.AddSmartChild(std::move(widget));
        result.InheritContextFromParent();
        result.LayoutChildren();
        return result;
    }
    // Hides the base's Frame, hence the qualified call, which renders with the message thread's
    // lock. The picture is saved before the caller checks any pixel, so it is also there when a
    // check fails.
    juce::Image Frame(const std::string& name)
    {
        const juce::Image image = RootWindowTest::Frame();
        GLFrame::Save(image, "SampleWidgetsOpenGL." + name + ".png");
        return image;
    }

    DeclarativeUI::SShared mShared;
    OrvexTest::FakeParameterTable mTable;
    // Declared after the table and the shared state it is made from, so it is destroyed before
    // them.
    std::unique_ptr<FakeSampleMemory> mMemory;
};

// Frames alternating between -0.5 and 0.5 over the first half, silence after.
FakeSampleMemory::SampleData HalfLoud()
{
    FakeSampleMemory::SampleData data = FakeSampleMemory::Ramp(1000, 1);
    // A thousand frames over 100 columns make ten frames a column, so a column of the loud half
    // holds both -0.5 and 0.5 and its band reaches to both sides of the centre.
    for (std::size_t i = 0; i < 1000; ++i)
        data.mChannel0[i] = i < 500 ? (i % 2 == 0 ? -0.5f : 0.5f) : 0.0f;
    return data;
}

TEST_F(SampleWidgetsOpenGL, SampleViewerFillsItsBand)
{
    mMemory->mData = HalfLoud();
    auto& viewer = Add(std::make_unique<LockProbe<SampleViewer>>("v", mMemory.get(), 0));
    MutableXml node("<sampleviewer curve-color='ffff0000'/>");
    viewer.SetWidgetAttributes(node.Root(), nullptr, mShared);
    const juce::Image frame = Frame("SampleViewer");
    const juce::Colour red(0xFFFF0000), black(0xFF000000);
    // Loud half: from 0.5 x 45 below to above the centre; silence: the 4-pixel band just below it.
    EXPECT_TRUE(IsColour(frame.getPixelAt(25, 50), red));
    // 0.5 x 45 is 22.5, so the loud band spans rows 27.5 to 72.5: row 30 lies inside it and row 10
    // outside.
    EXPECT_TRUE(IsColour(frame.getPixelAt(25, 30), red));
    EXPECT_TRUE(IsColour(frame.getPixelAt(25, 10), black));
    EXPECT_TRUE(IsColour(frame.getPixelAt(75, 51), red)) << "the silent part is 4 pixels thick";
    // The silent band covers rows 50 to 54, so rows 45 and 56 lie just clear of it on either side.
    EXPECT_TRUE(IsColour(frame.getPixelAt(75, 56), black));
    EXPECT_TRUE(IsColour(frame.getPixelAt(75, 45), black));
    // The lock flag below means something only once a pass has run, which this count shows.
    EXPECT_GT(viewer.passes, 0);
    EXPECT_TRUE(viewer.lockedEveryTime);
}

TEST_F(SampleWidgetsOpenGL, DiscreteViewerColoursOnlyItsBars)
{
    mMemory->mData = HalfLoud();
    auto viewer = std::make_unique<LockProbe<DiscreteSampleViewer>>("d", mMemory.get(), 0);
    viewer->SetCornerRadius(10.0f);
    MutableXml node("<discretesampleviewer curve-color='ff00ff00'/>");
    viewer->SetWidgetAttributes(node.Root(), nullptr, mShared);
    auto& bars = Add(std::move(viewer));
    const juce::Image frame = Frame("DiscreteSampleViewer");
    const juce::Colour green(0xFF00FF00), black(0xFF000000);
    // Bar 2 covers x 20 to 26; the gap 26 to 30; bars of the loud half reach 23.5 above and below the centre.
    EXPECT_TRUE(IsColour(frame.getPixelAt(23, 50), green));
    // The bar reaches from row 26.5 to 73.5 (50 minus and plus 23.5), which puts row 30 inside it
    // and row 20 above it.
    EXPECT_TRUE(IsColour(frame.getPixelAt(23, 30), green));
    EXPECT_TRUE(IsColour(frame.getPixelAt(28, 50), black)) << "the gap between bars";
    EXPECT_TRUE(IsColour(frame.getPixelAt(23, 20), black)) << "above the bar";
    EXPECT_TRUE(IsColour(frame.getPixelAt(20, 24), black)) << "its rounded corner";
    // Bars repeat every 10 pixels, so bar 7 covers x 70 to 76 and column 73 runs through its
    // middle.
    EXPECT_TRUE(IsColour(frame.getPixelAt(73, 50), green)) << "a silent bar is a round dot";
    EXPECT_TRUE(IsColour(frame.getPixelAt(73, 43), black));
    EXPECT_TRUE(bars.lockedEveryTime);
}

TEST_F(SampleWidgetsOpenGL, WaveformViewerDrawsItsCurveAndAnnouncesTheZoomOnce)
{
    TemporaryFolder folder;
    const std::string path = SoundFileFixtures::WriteSoundFile(folder.Path() + "/ramp.wav", 1, 1000, 1000);
    FakeParameter parameter{"Path"};
    parameter.data.assign(256, '\0');
    parameter.dataSize = 256;
    mTable.mParameters.push_back(parameter);
    // A parameter's id is its index in the table, so the one just added has the last index.
    const int id = static_cast<int>(mTable.mParameters.size()) - 1;
    auto& viewer = Add(std::make_unique<LockProbe<SampleWaveformViewer>>("w", &mTable, id));
    MutableXml node("<samplewaveformviewer curve-color='ffffffff' glow-color='ffff0000'/>");
    viewer.ReadColourAttributes(node.Root(), mShared);
    // The path travels as a zero-filled block of the parameter's 256 bytes. It has to be shorter
    // than that, so that at least one zero follows it.
    std::vector<char> bytes(256, '\0');
    std::copy(path.begin(), path.end(), bytes.begin());
    dynamic_cast<OrvexTest::FakeController&>(viewer.GetParameterController(id)).SetDataFromHost(bytes);
    viewer.UpdateViewFromModel(id);
    // The load step is called directly instead of waiting for its timer, and the grow timer is
    // stopped so that it cannot change the picture between frames.
    viewer.timerCallback(SampleWaveformViewer::kLoadTimer);
    viewer.stopTimer(SampleWaveformViewer::kGrowTimer);
    OrvexTest::SignalJournal journal;
    // Watching starts after the load and before the first frame, so the journal holds just what
    // the render passes announce.
    journal.Watch<double, double>(viewer, "ZoomChanged");

    const juce::Image frame = Frame("SampleWaveformViewer");
    // Take also empties the journal, which is why the second frame can be checked for silence.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"ZoomChanged(1.000000,0.000000)"}));
    Frame("SampleWaveformViewer.Again");
    EXPECT_TRUE(journal.Take().empty()) << "announced once after a load";
    // The ramp n / 1000 rises from the centre line to 0.4 x 100 above it at the right.
    EXPECT_GT(frame.getPixelAt(50, 30).getBrightness(), 0.5f) << "the curve at half the ramp";
    // At column 90 the ramp is 0.9, so the curve lies 0.9 x 40 = 36 pixels above the centre, on
    // row 14; at column 50 it is 20 pixels above, on row 30.
    EXPECT_GT(frame.getPixelAt(90, 14).getBrightness(), 0.5f);
    EXPECT_GT(frame.getPixelAt(10, 50).getBrightness(), 0.2f) << "the centre line";
    EXPECT_LT(frame.getPixelAt(50, 80).getBrightness(), 0.1f) << "nothing below the centre";
    EXPECT_GT(frame.getPixelAt(50, 27).getRed(), 0) << "the glow above the curve";
    EXPECT_TRUE(viewer.lockedEveryTime);
    EXPECT_GE(viewer.passes, 2);
}

TEST_F(SampleWidgetsOpenGL, SampleMarkerDrawsFillsLinesAndFlags)
{
    const char* roles[] = {"Sample Start", "Sample End", "Loop Start", "Loop End", "Loop Active", "Tune Position",
                           "Feedback"};
    // Paired with the roles by index. Positions are fractions of the width: 0.2 puts the sample
    // start at x 20, and the loop runs from x 40 to 60.
    const float values[] = {0.2f, 0.8f, 0.4f, 0.6f, 1.0f, 0.7f, 0.3f};
    std::vector<DeclarativeUI::ParamId> ids;
    std::vector<std::string> names;
    for (int i = 0; i < 7; ++i) {
        FakeParameter parameter{roles[i]};
        parameter.value = values[i];
        ids.push_back(static_cast<DeclarativeUI::ParamId>(mTable.mParameters.size()));
        names.emplace_back(roles[i]);
        mTable.mParameters.push_back(parameter);
    }
    auto marker = std::make_unique<LockProbe<SampleMarker>>("m", &mTable, ids, names);
    MutableXml node("<samplemarker sample-marker-color='ffff0000' loop-marker-color='ffffff00' "
                    "loop-fill-color='ff00ff00' with-bottom-line='1'/>");
    marker->ReadAttributes(node.Root(), mShared);
    marker->Background().SetColour(juce::Colour(0xFF0000FF));
    auto& strip = Add(std::move(marker));
    // Pulls the table's values into the marker; this has to happen before the frame.
    for (const auto id : ids)
        strip.UpdateViewFromModel(id);
    const juce::Image frame = Frame("SampleMarker");
    const juce::Colour red(0xFFFF0000), yellow(0xFFFFFF00), blue(0xFF0000FF), green(0xFF00FF00);
    EXPECT_TRUE(IsColour(frame.getPixelAt(5, 50), blue)) << "outside the sample";
    EXPECT_TRUE(IsColour(frame.getPixelAt(95, 50), blue));
    EXPECT_TRUE(IsColour(frame.getPixelAt(50, 50), green)) << "the loop fill";
    // Red at 0.8 over the black inside of the sample gives 0.8 x 255 = 204, or 0xCC. The tune line
    // works the same way: white at 0.4 gives 102, or 0x66.
    EXPECT_TRUE(IsColour(frame.getPixelAt(30, 50), juce::Colour(0xFFCC0000), 12)) << "the feedback line at 0.8";
    EXPECT_TRUE(IsColour(frame.getPixelAt(70, 50), juce::Colour(0xFF666666), 12)) << "the tune line, white at 0.4";
    EXPECT_TRUE(IsColour(frame.getPixelAt(20, 50), red)) << "the sample start line";
    // Flags point inwards: right of the start line at x 20 and left of the end line at x 80. The
    // sample's flags are looked for near the top and the loop's near the bottom, so the two pairs
    // stay apart.
    EXPECT_TRUE(IsColour(frame.getPixelAt(24, 7), red)) << "the sample start flag";
    EXPECT_TRUE(IsColour(frame.getPixelAt(76, 7), red)) << "the sample end flag";
    EXPECT_TRUE(IsColour(frame.getPixelAt(43, 95), yellow)) << "the loop start flag";
    EXPECT_TRUE(IsColour(frame.getPixelAt(57, 95), yellow)) << "the loop end flag";
    // Row 99 is the last one, and column 35 keeps clear of the vertical lines at 30 and 40.
    EXPECT_TRUE(IsColour(frame.getPixelAt(35, 99), red)) << "the bottom line";
    EXPECT_TRUE(IsColour(frame.getPixelAt(33, 30), juce::Colour(0xFF000000), 12)) << "nothing else";
    EXPECT_TRUE(strip.lockedEveryTime);

    // Without a loop fill, and with the loop markers hidden while the loop is off.
    MutableXml hidden("<samplemarker hide-loop-markers-when-unactive='1' loop-fill-color='ff00ff00'/>");
    strip.ReadAttributes(hidden.Root(), mShared);
    // Index 4 is the "Loop Active" role. The host's value changes the controller, and the update
    // after it brings the change to the marker.
    dynamic_cast<OrvexTest::FakeController&>(*strip.FindParameterController(ids[4])).SetValueFromHost(0.0f);
    strip.UpdateViewFromModel(ids[4]);
    const juce::Image off = Frame("SampleMarker.LoopOff");
    // The same two pixels were green and yellow in the first frame.
    EXPECT_TRUE(IsColour(off.getPixelAt(50, 50), juce::Colour(0xFF000000), 12)) << "no loop fill";
    EXPECT_TRUE(IsColour(off.getPixelAt(43, 95), juce::Colour(0xFF000000), 12)) << "no loop flag";
}

} // namespace
