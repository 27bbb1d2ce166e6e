// The sample viewers: the points of a zoom window (extremes per column,
// interpolation below one frame per column), the band and the bar geometry,
// the length signals, the slots and the colour looks.
#include "ButtonTestSupport.h"
#include "FileWidgetTestSupport.h"
#include "MutableXml.h"
#include "SampleViewerTestSupport.h"
#include "UIBuilderTestSupport.h"

#include "DeclarativeUI/views/MultiSampleMemory.h"
#include "DeclarativeUI/builder/SShared.h"
#include "widgets/samples/DiscreteSampleViewer.h"
#include "widgets/samples/SampleViewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DiscreteSampleViewer;
using Ondrel::JuceOndrelLib::ISampleViewer;
using Ondrel::JuceOndrelLib::SampleViewer;
using Ondrel::JuceOndrelLib::DeclarativeUI::MultiSampleMemory;
using Ondrel::JuceOndrelLib::DeclarativeUI::SampleData;
using Ondrel::JuceOndrelLib::DeclarativeUI::SShared;

using FakeMemory = FakeSampleMemory;
// Viewers are fed generated ramps through a fake sample memory, and the points, vertices and
// signals they derive are compared with values worked out by hand. A test puts a record into
// mMemory->mData and calls Tell() to announce it, which resets the zoom and marks the viewer
// dirty. UpdateGeometryIfDirty() then turns the visible window into points per pixel column, and
// those into fill or bar vertices. Some tests skip the viewer and call the static calculations
// directly. On a ramp the expected values are easy to find: channel 0 rises by 1/frames per frame,
// while channel 1 falls.
SampleData Ramp(uint64_t frames, int channels, float rate = 100.0f)
{
    return FakeSampleMemory::Ramp(frames, channels, rate);
}

// Holds the fake memory and the journal that the tests share. Viewers are locals of each test, so
// they normally go before the memory does; one test reverses that order on purpose.
class SampleViewerTest : public ::testing::Test {
protected:
    SampleViewerTest() : mMemory(FakeMemory::Make(mShared, mTable)) {}

    // Builds either viewer type on slot 0 without a window or a renderer. The layout call follows
    // setBounds because margins and bar shapes depend on the size; at 100 pixels wide a viewer has
    // 100 columns.
    template <class Viewer>
    std::unique_ptr<Viewer> Make(int width = 100, int height = 40)
    {
        auto viewer = std::make_unique<Viewer>("v", mMemory.get(), 0);
        viewer->setBounds(0, 0, width, height);
        viewer->LayoutChildren();
        return viewer;
    }

    SShared mShared;
    FakeParameterTable mTable;
    // Must stay declared after mShared and mTable: members are constructed in declaration order,
    // and the constructor passes both to FakeMemory::Make.
    std::unique_ptr<FakeMemory> mMemory;
    SignalJournal mJournal;
};

TEST_F(SampleViewerTest, ColumnsHoldTheExtremesOfTheirFrames)
{
    // 1000 frames over 100 columns: F = 10, column j covers frames 10j to 10j + 9.
    SampleData data = Ramp(1000, 1);
    // Both outliers lie inside column 0, away from its first and last frame, so looking at just
    // the borders of a column would miss them.
    data.mChannel0[3] = -0.5f;
    data.mChannel0[7] = 0.9f;
    ISampleViewer::ChannelPoints points;
    // The window is given here as start and end, unlike NewZoom, which takes length and start.
    ISampleViewer::ComputePoints(&data, 100.0f, 0.0, 1.0, points);
    ASSERT_EQ(points[0].size(), 100u);
    EXPECT_TRUE(points[1].empty()) << "a mono sample fills channel 0 only";
    EXPECT_EQ(points[0][0].low, -0.5f);
    EXPECT_EQ(points[0][0].high, 0.9f);
    // On a rising ramp a column's first frame is its low and its last frame its high: column 50
    // runs from frame 500 to 509.
    for (int j : {1, 50, 99}) {
        EXPECT_EQ(points[0][j].x, static_cast<float>(j));
        EXPECT_EQ(points[0][j].low, data.mChannel0[10 * j]) << j;
        EXPECT_EQ(points[0][j].high, data.mChannel0[10 * j + 9]) << j;
    }
    // The second half, from 0.5: column 0 starts at frame 500.
    ISampleViewer::ComputePoints(&data, 100.0f, 0.5, 1.0, points);
    ASSERT_EQ(points[0].size(), 100u);
    EXPECT_EQ(points[0][0].low, data.mChannel0[500]);
    EXPECT_EQ(points[0][0].high, data.mChannel0[504]);

    // Stereo: both channels, each from its own vector.
    const SampleData stereo = Ramp(1000, 2);
    ISampleViewer::ComputePoints(&stereo, 100.0f, 0.0, 1.0, points);
    ASSERT_EQ(points[1].size(), 100u);
    // Channel 1 falls, so the lowest of frames 0 to 9 is the last one. Reading channel 0 by
    // mistake would give frame 0 instead.
    EXPECT_EQ(points[1][0].low, stereo.mChannel1[9]);

    // No record, no channels, an empty or reversed window, no width: no points.
    const SampleData empty;
    struct Empty {
        const SampleData* record;
        double start, end;
        float width;
    };
    const SampleData* mono = &data;
    // The first case starts with the stereo points still in the container, so it also shows that
    // old points are cleared and not merely left alone.
    for (const Empty& c : {Empty{nullptr, 0.0, 1.0, 100.0f}, Empty{&empty, 0.0, 1.0, 100.0f},
                           Empty{mono, 0.5, 0.5, 100.0f}, Empty{mono, 0.6, 0.5, 100.0f}, Empty{mono, 0.0, 1.0, 0.5f}}) {
        const auto& [record, start, end, width] = c;
        ISampleViewer::ComputePoints(record, width, start, end, points);
        EXPECT_TRUE(points[0].empty() && points[1].empty());
    }
}

TEST_F(SampleViewerTest, FewerFramesThanColumnsInterpolate)
{
    // The polynomial passes through the samples (t = 0) and reproduces straight lines.
    EXPECT_EQ(ISampleViewer::Interpolate(0.3f, -0.7f, 0.2f, 0.9f, 0.0f), -0.7f);
    // The result lies between the second and third values, with t as the fraction of the way: 1,
    // 2, 3, 4 at t = 0.25 gives 2.25.
    for (float t : {0.25f, 0.5f, 0.75f})
        EXPECT_NEAR(ISampleViewer::Interpolate(1.0f, 2.0f, 3.0f, 4.0f, t), 2.0f + t, 1e-6f) << t;

    // 50 frames of a ramp over 100 columns: F = 0.5, each point on the line, low equal to high.
    const SampleData data = Ramp(1000, 1);
    ISampleViewer::ChannelPoints points;
    ISampleViewer::ComputePoints(&data, 100.0f, 0.1, 0.15, points);
    ASSERT_EQ(points[0].size(), 100u);
    // Column j reads at frame 100 + j / 2. Column 40 hits frame 120 and gives 0.12, while column 3
    // falls between two frames at 101.5 and gives 0.1015.
    for (int j : {2, 3, 40, 97}) {
        EXPECT_EQ(points[0][j].low, points[0][j].high);
        EXPECT_NEAR(points[0][j].low, (100.0f + 0.5f * static_cast<float>(j)) / 1000.0f, 1e-5f) << j;
    }
    EXPECT_EQ(points[0][0].low, data.mChannel0[100]) << "t = 0 gives the sample itself";

    // Before the sample everything reads as 0.
    ISampleViewer::ComputePoints(&data, 100.0f, -0.05, 0.0, points);
    ASSERT_EQ(points[0].size(), 100u);
    EXPECT_EQ(points[0][0].low, 0.0f);
}

TEST_F(SampleViewerTest, TheBandIsAtLeastFourScaledPixelsThick)
{
    mMemory->mData = Ramp(1000, 2);
    auto viewer = Make<SampleViewer>(100, 40);
    EXPECT_EQ(viewer->GetMarginX(), 0.0f);
    EXPECT_FLOAT_EQ(viewer->GetMarginY(), 2.0f) << "0.05 x height";
    EXPECT_FLOAT_EQ(viewer->GetDrawHeight(), 36.0f);
    // Length 0.05 from 0.1 shows frames 100 to 149, half a frame per column, so the band's
    // thickness comes from the 4 pixel minimum alone.
    viewer->NewZoom(0.05, 0.1); // 50 frames: low equals high
    viewer->UpdateGeometryIfDirty();
    for (int c : {0, 1}) {
        const auto& vertices = viewer->GetFillVertices(c);
        ASSERT_EQ(vertices.size(), 400u) << "2n vertices of two floats";
        const std::size_t n = 100;
        for (std::size_t i : {std::size_t(0), std::size_t(37)}) {
            const float top = vertices[2 * i + 1];
            // The outline runs along the top from left to right and back along the bottom. The
            // partner of top vertex i is therefore 2n - 1 - i: 0 pairs with 199 and 37 with 162,
            // and each pair shares its x.
            const float bottom = vertices[2 * (2 * n - 1 - i) + 1];
            EXPECT_EQ(vertices[2 * i], vertices[2 * (2 * n - 1 - i)]);
            // Y grows upwards in these vertices, so the top has the larger value.
            EXPECT_FLOAT_EQ(top - bottom, 4.0f) << c << " " << i;
            // high x 18 + 20.
            EXPECT_NEAR(top, viewer->GetChannelPoints()[c][i].high * 18.0f + 20.0f, 1e-4f);
        }
    }
    // Full view: the band spans the column's extremes.
    viewer->NewZoom(1.0, 0.0);
    viewer->UpdateGeometryIfDirty();
    const auto& band = viewer->GetFillVertices(0);
    // Vertex 99 is the top of the last column and vertex 100 the bottom of the same column, where
    // the outline turns back.
    EXPECT_NEAR(band[2 * 99 + 1], viewer->GetChannelPoints()[0][99].high * 18.0f + 20.0f, 1e-4f);
    // Its frames span less than 4 pixels: the bottom is held 4 pixels below the top.
    EXPECT_NEAR(band[2 * 100 + 1],
                std::min(band[2 * 99 + 1] - 4.0f, viewer->GetChannelPoints()[0][99].low * 18.0f + 20.0f), 1e-4f);
    // Column 99 holds 0.990 to 0.999, which is 0.009 x 18 = 0.16 pixels, so the minimum applies:
    // the top is at 37.98 and the bottom at 33.98.
    EXPECT_NEAR(band[2 * 100 + 1], band[2 * 99 + 1] - 4.0f, 1e-4f);

    // A mono sample leaves channel 1 without vertices.
    mMemory->mData = Ramp(1000, 1);
    // The record was replaced without a zoom change, so this call is what tells the viewer to
    // build its geometry again.
    mMemory->Tell();
    viewer->UpdateGeometryIfDirty();
    EXPECT_FALSE(viewer->GetFillVertices(0).empty());
    EXPECT_TRUE(viewer->GetFillVertices(1).empty());
}

TEST_F(SampleViewerTest, LoadsAndEmptySlotsAnnounceTheirLength)
{
    auto viewer = Make<SampleViewer>();
    mJournal.Watch<double, double>(*viewer, "ZoomChanged");
    mJournal.Watch<double>(*viewer, "LengthChanged");
    mJournal.Watch<int>(*viewer, "SampleLength");
    mJournal.Watch<double, double>(*viewer, "SampleLengthAndSR");

    mMemory->mData = Ramp(44100, 2, 22050.0f);
    // A partial zoom and a finished update come first, so that the reset to the whole sample and
    // the dirty flag checked below are visible effects of Tell().
    viewer->NewZoom(0.5, 0.25);
    viewer->UpdateGeometryIfDirty();
    mMemory->Tell();
    // The order is part of the check. The length is in seconds: 44100 frames at 22050 per second
    // are 2.
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"ZoomChanged(1.000000,0.000000)", "LengthChanged(2.000000)",
                                                         "SampleLength(44100)",
                                                         "SampleLengthAndSR(44100.000000,22050.000000)"}));
    EXPECT_EQ(viewer->GetZoomStart(), 0.0);
    EXPECT_EQ(viewer->GetZoomEnd(), 1.0);
    EXPECT_TRUE(viewer->IsDirty());

    // Without a record there is no "LengthChanged", and the rate is sent as 1, not 0.
    const std::vector<std::string> none{"ZoomChanged(1.000000,0.000000)", "SampleLength(0)",
                                        "SampleLengthAndSR(0.000000,1.000000)"};
    mMemory->mData = SampleData{};
    mMemory->Tell();
    EXPECT_EQ(mJournal.Take(), none) << "an empty slot";

    // Every slot: no record, nothing drawn.
    mMemory->mData = Ramp(1000, 1);
    // The memory holds 1000 frames again, so the empty result below comes from the choice of slot
    // and not from missing data.
    CallSlot<void(int)>(*viewer, "ListenSlot", -1);
    EXPECT_EQ(viewer->mListenSlot, MultiSampleMemory::kAllSlots);
    EXPECT_EQ(mJournal.Take(), none) << "no record for every slot";
    viewer->UpdateGeometryIfDirty();
    EXPECT_TRUE(viewer->GetChannelPoints()[0].empty());
    EXPECT_TRUE(viewer->GetFillVertices(0).empty());
    // Registered for every slot: the slot's own news reaches it.
    mMemory->Tell();
    EXPECT_EQ(mJournal.Take(), none);
    CallSlot<void(int)>(*viewer, "ListenSlot", 0);
    // Back on a single slot the record is found, so "LengthChanged" joins the other three signals.
    EXPECT_EQ(mJournal.Take().size(), 4u);

    // Without a memory.
    SampleViewer orphan("o", nullptr, 0);
    mJournal.Watch<int>(orphan, "SampleLength");
    mJournal.Watch<double, double>(orphan, "SampleLengthAndSR");
    CallSlot<void(int)>(orphan, "ListenSlot", 0);
    EXPECT_TRUE(mJournal.Take().empty()) << "ListenSlot does nothing without a memory";
    // Called directly, the handler announces an empty sample even without a memory. "ZoomChanged"
    // is not in the list because the journal does not watch it on this viewer.
    orphan.OnSampleChanged(0);
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"SampleLength(0)", "SampleLengthAndSR(0.000000,1.000000)"}));

    // The memory going first leaves the viewer without one.
    mMemory.reset();
    EXPECT_EQ(viewer->mMemory, nullptr);
    viewer->OnSampleChanged(0);
    viewer->UpdateGeometryIfDirty();
    EXPECT_TRUE(viewer->GetChannelPoints()[0].empty());
}

TEST_F(SampleViewerTest, NewZoomShowsAtTheNextRender)
{
    mMemory->mData = Ramp(1000, 1);
    auto viewer = Make<SampleViewer>();
    // Builds the points of the full view first, so that the check before the next update has old
    // points to find: column 0 then starts at frame 0.
    viewer->UpdateGeometryIfDirty();
    CallSlot<void(double, double)>(*viewer, "NewZoom", 0.5, 0.25);
    EXPECT_EQ(viewer->GetZoomStart(), 0.25);
    EXPECT_EQ(viewer->GetZoomEnd(), 0.75);
    EXPECT_TRUE(viewer->IsDirty());
    EXPECT_EQ(viewer->GetChannelPoints()[0][0].low, 0.0f) << "the old points until the render";
    viewer->UpdateGeometryIfDirty();
    EXPECT_FALSE(viewer->IsDirty());
    EXPECT_EQ(viewer->GetChannelPoints()[0][0].low, mMemory->mData.mChannel0[250]);
    // The window covers frames 250 to 749, five per column, so column 99 ends at frame 749.
    EXPECT_EQ(viewer->GetChannelPoints()[0][99].high, mMemory->mData.mChannel0[749]);
}

TEST_F(SampleViewerTest, CurveColourSlotAndLooks)
{
    auto viewer = Make<SampleViewer>();
    EXPECT_EQ(viewer->GetCurveColours().normal, juce::Colour(0xFFFFFFFF));
    // Leading blanks and a 0x prefix are skipped, and reading stops at the first character that is
    // not a hex digit. "zz" has no digits and gives transparent white, and nine digits end at
    // 0xFFFFFFFF.
    const std::pair<const char*, juce::uint32> cases[] = {
        {"ff102030", 0xFF102030}, {"  0x80abcdef", 0x80ABCDEF}, {"7f00ff00zz", 0x7F00FF00},
        {"zz", 0x00FFFFFF},       {"", 0x00FFFFFF},             {"1ffffffff", 0xFFFFFFFF},
    };
    for (const auto& [text, colour] : cases) {
        CallSlot<void(const std::string&)>(*viewer, "SetCurveColor", std::string(text));
        EXPECT_EQ(viewer->GetCurveColours().normal, juce::Colour(colour)) << text;
    }

    // Without an owner (attributes never read) the drawing colour is transparent.
    EXPECT_EQ(viewer->GetCurrentCurveColour(), juce::Colour());
    MutableXml node("<sampleviewer curve-color='ff0000ff' hover-curve-color='ff00ff00' disable-curve-color='ff444444'/>");
    viewer->SetWidgetAttributes(node.Root(), nullptr, mShared);
    EXPECT_EQ(viewer->GetCurrentCurveColour(), juce::Colour(0xFF0000FF));
    viewer->SetForcedHover(true);
    EXPECT_EQ(viewer->GetCurrentCurveColour(), juce::Colour(0xFF00FF00)) << "hovered";
    // The forced hover is still on, so this shows that the disabled colour takes precedence over
    // the hover colour.
    viewer->setEnabled(false);
    EXPECT_EQ(viewer->GetCurrentCurveColour(), juce::Colour(0xFF444444)) << "disabled wins";
}

TEST_F(SampleViewerTest, BarsFollowTheColumnsTheyCover)
{
    mMemory->mData = Ramp(1000, 2);
    auto viewer = Make<DiscreteSampleViewer>(100, 40);
    EXPECT_EQ(viewer->GetBarShape().size(), 4u) << "square ends without rounded corners";
    viewer->UpdateGeometryIfDirty();
    // (100 + 4) / 10 = 10.4: ten bars of four triangles of three vertices.
    EXPECT_EQ(viewer->GetBarVertices().size(), 10u * 4 * 3 * 2);

    // A radius above half the width: fully round ends, just below 3.
    viewer->SetCornerRadius(10.0f);
    viewer->LayoutChildren();
    const auto& shape = viewer->GetBarShape();
    // Half the bar width limits the radius to 3, so this is 2 + 1 = 3 steps and the outline has 16
    // points.
    const unsigned steps = static_cast<unsigned>(std::ceil(0.5f * (3.0f - FLT_EPSILON))) + 1;
    ASSERT_EQ(shape.size(), 4 * steps + 4);
    EXPECT_NEAR(shape.front().x, 3.0f, 1e-5f);
    EXPECT_NEAR(shape.front().y, 3.0f, 1e-5f) << "the top of the first arc";
    // The shape is one bar's outline before it is placed: x runs from 0 to the bar width of 6, and
    // y is centred on 0.
    for (const auto& point : shape) {
        EXPECT_GE(point.x, -1e-5f);
        EXPECT_LE(point.x, 6.0f + 1e-5f);
        EXPECT_LE(std::abs(point.y), 3.0f + 1e-5f);
    }

    // Each bar is W + (hi - lo) x amplitude high, amplitude (draw height - W) / 2 = 17.
    viewer->UpdateGeometryIfDirty();
    const auto& vertices = viewer->GetBarVertices();
    // Each outline point accounts for one triangle of three x, y pairs, so a bar takes 16 x 6 = 96
    // floats.
    const std::size_t perBar = shape.size() * 3 * 2;
    ASSERT_EQ(vertices.size(), 10 * perBar);
    const auto& points = viewer->GetChannelPoints();
    for (std::size_t bar : {std::size_t(0), std::size_t(4), std::size_t(9)}) {
        float top = -FLT_MAX, bottom = FLT_MAX, left = FLT_MAX, right = -FLT_MAX;
        for (std::size_t v = bar * perBar; v < (bar + 1) * perBar; v += 2) {
            left = std::min(left, vertices[v]);
            right = std::max(right, vertices[v]);
            bottom = std::min(bottom, vertices[v + 1]);
            top = std::max(top, vertices[v + 1]);
        }
        float lo = FLT_MAX, hi = -FLT_MAX;
        // Both channels share one bar. It covers ten columns, the 6 of its width and the 4 of the
        // gap after it, so a peak above the gap still counts.
        for (int c : {0, 1})
            for (std::size_t i = 10 * bar; i < std::min<std::size_t>(10 * bar + 10, 100); ++i) {
                lo = std::min(lo, points[c][i].low);
                hi = std::max(hi, points[c][i].high);
            }
        // A draw height of 40 gives (40 - 6) / 2 = 17. Silence leaves a bar 6 high, and extremes
        // of -1 and 1 give 6 + 34 = 40, so the round ends still fit the height.
        EXPECT_NEAR(top - bottom, 6.0f + (hi - lo) * 17.0f, 1e-3f) << bar;
        EXPECT_NEAR(left, 10.0f * static_cast<float>(bar), 1e-4f);
        EXPECT_NEAR(right, 10.0f * static_cast<float>(bar) + 6.0f, 1e-4f);
        // Silence is centred at 20. A bar with lo = 0 and hi = 1 is centred at 28.5 and reaches
        // from 17 to 40.
        EXPECT_NEAR((top + bottom) / 2.0f, (40.0f + (lo + hi) * 17.0f) / 2.0f, 1e-3f) << "centred on the extremes";
    }
}

TEST_F(SampleViewerTest, BarCountsAndAttributes)
{
    struct Case {
        std::size_t columns;
        float width, padding;
        unsigned bars;
    };
    // The count is (columns + padding) / (width + padding) rounded down: 108 / 20 = 5.4 gives 5. A
    // zero or negative bar pitch gives none. The tiny width would give about 1e32, too large for
    // an unsigned, and is held at columns + 1. Two FLT_MAX values, whose float sum overflows, give
    // 0.
    const Case cases[] = {
        {100, 6.0f, 4.0f, 10}, {100, 12.0f, 8.0f, 5}, {0, 6.0f, 4.0f, 0},   {100, 0.0f, 0.0f, 0},
        {100, -6.0f, 4.0f, 0}, {100, 1e-30f, 0.0f, 101}, {100, FLT_MAX, FLT_MAX, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DiscreteSampleViewer::BarCount(c.columns, c.width, c.padding), c.bars)
            << c.columns << " " << c.width << " " << c.padding;

    DiscreteSampleViewer viewer("d", nullptr, 0);
    // The padding is written as an expression and evaluated to 2.
    MutableXml node("<discretesampleviewer bar-width='3' bar-padding='1+1' curve-color='ff112233'/>");
    viewer.SetWidgetAttributes(node.Root(), nullptr, mShared);
    EXPECT_EQ(viewer.GetBarWidth(), 3.0f);
    EXPECT_EQ(viewer.GetBarPadding(), 2.0f);
    EXPECT_EQ(viewer.GetCurrentCurveColour(), juce::Colour(0xFF112233));
    // A second read without attributes shows that absent ones keep the earlier values and do not
    // go back to defaults.
    MutableXml none("<discretesampleviewer/>");
    viewer.SetWidgetAttributes(none.Root(), nullptr, mShared);
    EXPECT_EQ(viewer.GetBarWidth(), 3.0f) << "absent: kept";
    EXPECT_EQ(viewer.GetCurrentCurveColour(), juce::Colour(0xFF112233));
}

TEST_F(SampleViewerTest, CreateReadsTheListenSlot)
{
    // The word "all" becomes kAllSlots, the same value that the "ListenSlot" slot stores for -1.
    MutableXml node("<sampleviewer title='v' memory-index='1' listen-slot='all'/>");
    auto viewer = SampleViewer::Create(node.Root(), "v", mMemory.get(), mShared);
    EXPECT_EQ(viewer->mListenSlot, MultiSampleMemory::kAllSlots);
    EXPECT_TRUE(viewer->UsesOpenGL());
    // The listen slot is left out here, and Create throws instead of picking a slot by itself.
    MutableXml missing("<discretesampleviewer title='d' memory-index='1'/>");
    EXPECT_THROW(DiscreteSampleViewer::Create(missing.Root(), "d", mMemory.get(), mShared), std::exception);
}

} // namespace
