// The first-generation velocity curve editor as the slot views of the older
// instrument build it: its points (top-left corners, 40 pixels without an
// image) added, dragged, removed and laid out as the old curve editor does,
// the curve with its gaps, the points read from and written to their
// parameter pairs, the count rebuilding them, and the fading velocity bars.
#include "GuiFixtures.h"
#include "IvorineSlotTestSupport.h"
#include "PaintProbe.h"

#include "widgets/curves/VelocityCurveEditor.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DeprecatedBasicCurveEditor;
using P = VelocityCurveParameters;
using Corner = juce::Point<int>;

// 440 x 240: the handles' corners span 400 x 200 pixels.
const std::vector<std::pair<float, float>> kFourPairs = {{0.0f, 0.0f}, {0.25f, 0.5f}, {0.5f, 0.75f}, {1.0f, 1.0f}};

DeprecatedVelocityCurveEditor& Build(IvorineSlotBench& bench, int count, const std::vector<std::pair<float, float>>& pairs,
                                     const std::string& attributes = {}, int extraIds = 0)
{
    const std::string children = P::Declare(bench, count, pairs, extraIds);
    if (!bench.Build("<velocitycurveeditor title='v' x='0' y='0' w='440' h='240' bg-color='0xff3da3e8' " + attributes +
                     ">" + children + "</velocitycurveeditor>"))
        throw std::runtime_error(bench.Error());
    return bench.Get<DeprecatedVelocityCurveEditor>("v");
}

std::vector<Corner> Corners(const DeprecatedVelocityCurveEditor& editor)
{
    std::vector<Corner> corners;
    for (int i = 0; i < editor.GetPointCount(); ++i)
        corners.push_back(editor.GetPoint(i).getPosition());
    return corners;
}

void FromHost(DeprecatedVelocityCurveEditor& editor, int id, float value)
{
    FakeOf(editor, id).SetValueFromHost(value);
    editor.UpdateViewFromModel(static_cast<Ondrel::JuceOndrelLib::DeclarativeUI::ParamId>(id));
}

void CountFromHost(DeprecatedVelocityCurveEditor& editor, int count)
{
    FakeOf(editor, P::kCountId).SetIndexFromHost(count);
    editor.UpdateViewFromModel(P::kCountId);
}

const juce::ModifierKeys kLeft = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys kRight = juce::ModifierKeys::rightButtonModifier;

// Press on the point, drag it by (dx, dy), release.
void DragPoint(DeprecatedBasicCurveEditor::DeprecatedBasicPoint& point, int dx, int dy)
{
    point.mouseDown(MouseAt(point, kLeft, 5.0f, 5.0f));
    point.mouseDrag(MouseAtFrom(point, 5.0f + static_cast<float>(dx), 5.0f + static_cast<float>(dy), kLeft, {5.0f, 5.0f}));
    point.mouseUp(MouseAtFrom(point, 5.0f + static_cast<float>(dx), 5.0f + static_cast<float>(dy), kLeft, {5.0f, 5.0f}));
}

// The sub-paths of a path as (start, end) pairs.
std::vector<std::pair<juce::Point<float>, juce::Point<float>>> Segments(const juce::Path& path)
{
    std::vector<std::pair<juce::Point<float>, juce::Point<float>>> segments;
    for (juce::Path::Iterator it(path); it.next();) {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            segments.push_back({{it.x1, it.y1}, {it.x1, it.y1}});
        else if (it.elementType == juce::Path::Iterator::lineTo && !segments.empty())
            segments.back().second = {it.x1, it.y1};
    }
    return segments;
}

} // namespace

TEST(DeprecatedVelocityCurveEditor, ParameterListAndPointsReadFromTheirPairs)
{
    for (const int extra : {1, 3}) {
        IvorineSlotBench bench;
        EXPECT_THROW(Build(bench, 2, kFourPairs, {}, extra), std::runtime_error) << extra;
        EXPECT_EQ(bench.Error(), "Velocity curve editor - Wrong number of curve parameters");
    }
    IvorineSlotBench shortList;
    shortList.mParameters = {FakeParameter{}};
    shortList.mParameters[0].name = "F0";
    EXPECT_FALSE(shortList.Build("<velocitycurveeditor title='v' x='0' y='0' w='440' h='240'>"
                                 "<multiple_params param='F0'/></velocitycurveeditor>"));
    EXPECT_EQ(shortList.Error(), "Velocity curve editor - Wrong number of curve parameters");

    IvorineSlotBench bench;
    DeprecatedVelocityCurveEditor& editor = Build(bench, 4, kFourPairs);
    EXPECT_EQ(editor.mMaxPoints, 4) << "half the point parameters";
    EXPECT_EQ(editor.GetPointSize(), 40) << "no bg-image";
    // Corners (trunc(400 x), trunc(200 (1 - y))).
    EXPECT_EQ(Corners(editor), (std::vector<Corner>{{0, 200}, {100, 100}, {200, 50}, {400, 0}}));
    // Names: the editor's followed by the count at creation (two reset points, then two at the corner).
    EXPECT_EQ(editor.GetPoint(2).getName(), "v2");
}

TEST(DeprecatedVelocityCurveEditor, TheCountRebuildsOnlyForANewCountOfTwoOrMore)
{
    IvorineSlotBench bench;
    DeprecatedVelocityCurveEditor& editor = Build(bench, 3, kFourPairs);
    const std::vector<Corner> three = Corners(editor);
    ASSERT_EQ(three, (std::vector<Corner>{{0, 200}, {100, 100}, {200, 50}}));
    for (const int unchanged : {0, 1, 3}) {
        CountFromHost(editor, unchanged);
        EXPECT_EQ(Corners(editor), three) << unchanged;
    }
    // Two reset points, the others at the bottom-right corner until their pairs report.
    CountFromHost(editor, 4);
    EXPECT_EQ(Corners(editor), (std::vector<Corner>{{0, 200}, {400, 0}, {400, 200}, {400, 200}}));
    editor.UpdateViewFromModel(P::XId(1));
    EXPECT_EQ(editor.GetPoint(1).getPosition(), Corner(100, 100));
    // A count past the pairs is held to them.
    CountFromHost(editor, 9);
    EXPECT_EQ(editor.GetPointCount(), 4);
}

TEST(DeprecatedVelocityCurveEditor, PopupClicksAndAddingPoints)
{
    IvorineSlotBench bench;
    DeprecatedVelocityCurveEditor& editor = Build(bench, 4, kFourPairs);
    // The first and the last point stay, but every point is written.
    for (const int end : {0, 3}) {
        bench.Calls().values.clear();
        editor.GetPoint(end).mouseDown(MouseAt(editor.GetPoint(end), kRight));
        EXPECT_EQ(editor.GetPointCount(), 4) << end;
        EXPECT_FLOAT_EQ(LastWrite(bench, P::kCountId).value, 1.0f) << end;
        EXPECT_FALSE(LastWrite(bench, P::kCountId).notify);
        EXPECT_FLOAT_EQ(LastWrite(bench, P::XId(1)).value, 0.25f);
        EXPECT_FLOAT_EQ(LastWrite(bench, P::YId(1)).value, 0.5f);
    }
    // Full: a left click on empty space adds nothing (and still writes the points).
    bench.Calls().values.clear();
    editor.mouseDown(MouseAt(editor, kLeft, 300.0f, 200.0f));
    EXPECT_EQ(editor.GetPointCount(), 4);
    EXPECT_FALSE(bench.Calls().values.empty());

    // An interior point goes and the later ones are renumbered.
    const std::string third = editor.GetPoint(2).getName().toStdString();
    bench.Calls().values.clear();
    editor.GetPoint(1).mouseDown(MouseAt(editor.GetPoint(1), kRight));
    ASSERT_EQ(editor.GetPointCount(), 3);
    EXPECT_EQ(editor.GetPoint(1).getName().toStdString(), third);
    EXPECT_EQ(editor.GetPoint(1).mIndex, 1);
    EXPECT_EQ(editor.GetPoint(2).mIndex, 2);
    EXPECT_FLOAT_EQ(LastWrite(bench, P::kCountId).value, 0.75f) << "count / most points";
    EXPECT_FLOAT_EQ(LastWrite(bench, P::XId(1)).value, 0.5f) << "x / (W - S)";
    EXPECT_FLOAT_EQ(LastWrite(bench, P::YId(1)).value, 0.75f) << "1 - y / (H - S)";
    EXPECT_TRUE(editor.mIsModified);

    // A left click adds a point centred on the mouse, marks the curve modified and writes it.
    editor.mIsModified = false;
    bench.Calls().values.clear();
    editor.mouseDown(MouseAt(editor, kLeft, 170.0f, 120.0f));
    ASSERT_EQ(editor.GetPointCount(), 4);
    EXPECT_EQ(editor.GetPoint(1).getPosition(), Corner(150, 100));
    EXPECT_EQ(editor.GetPoint(1).getName(), "v3") << "named after the count before it";
    EXPECT_TRUE(editor.mIsModified);
    EXPECT_FLOAT_EQ(LastWrite(bench, P::XId(1)).value, 150.0f / 400.0f);
    EXPECT_FLOAT_EQ(LastWrite(bench, P::kCountId).value, 1.0f);
}

TEST(DeprecatedVelocityCurveEditor, ANewPointOfAnExistingXGoesAfterIt)
{
    IvorineSlotBench bench;
    DeprecatedVelocityCurveEditor& editor = Build(bench, 2, kFourPairs);
    // The second point sits at the first pair's neighbour (100, 100); two more at its x go after it, in turn.
    ASSERT_EQ(editor.GetPoint(1).getPosition(), Corner(100, 100));
    editor.AddPoint(0.25f, 0.5f);
    editor.AddPoint(0.25f, 0.1f);
    ASSERT_EQ(editor.GetPointCount(), 4);
    EXPECT_EQ(editor.GetPoint(1).getName(), "v1");
    EXPECT_EQ(editor.GetPoint(2).getName(), "v2");
    EXPECT_EQ(editor.GetPoint(3).getName(), "v3");
    EXPECT_EQ(editor.GetPoint(3).getPosition(), Corner(100, 20));
}

TEST(DeprecatedVelocityCurveEditor, DragsStayBetweenNeighboursAndFixedEnds)
{
    IvorineSlotBench bench;
    DeprecatedVelocityCurveEditor& fixed = Build(bench, 4, kFourPairs, "firstxaxisfixed='1' lastxaxisfixed='1'");
    bench.Calls().values.clear();
    DragPoint(fixed.GetPoint(0), 60, -30);
    EXPECT_EQ(fixed.GetPoint(0).getPosition(), Corner(0, 170)) << "x held at 0, y follows";
    EXPECT_FLOAT_EQ(LastWrite(bench, P::YId(0)).value, 1.0f - 170.0f / 200.0f);
    DragPoint(fixed.GetPoint(3), -60, 30);
    EXPECT_EQ(fixed.GetPoint(3).getPosition(), Corner(400, 30)) << "x held at W - S";
    // An interior point stops at its neighbour's x (and inside the area).
    DragPoint(fixed.GetPoint(1), 300, 300);
    EXPECT_EQ(fixed.GetPoint(1).getPosition(), Corner(200, 200));
    DragPoint(fixed.GetPoint(2), -300, -300);
    EXPECT_EQ(fixed.GetPoint(2).getPosition(), Corner(200, 0)) << "may share its neighbour's x, never cross";

    IvorineSlotBench free;
    DeprecatedVelocityCurveEditor& loose = Build(free, 4, kFourPairs, "firstxaxisfixed='true' lastxaxisfixed='2'");
    DragPoint(loose.GetPoint(0), 60, 0);
    EXPECT_EQ(loose.GetPoint(0).getPosition(), Corner(60, 200)) << "flags are on only for 1";
    DragPoint(loose.GetPoint(3), -500, 0);
    EXPECT_EQ(loose.GetPoint(3).getPosition(), Corner(200, 0));
}

TEST(DeprecatedVelocityCurveEditor, GapsReverseShortSegmentsAndSkipSharedCentres)
{
    IvorineSlotBench bench;
    DeprecatedVelocityCurveEditor& editor = Build(bench, 2, kFourPairs, "gap-size='300'");
    // Centres (20, 220) and (120, 120), 141 pixels apart: each end moves 300 pixels, past the other.
    auto segments = Segments(editor.GetCurvePath());
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].first, juce::Point<float>(232.0f, 7.0f));
    EXPECT_EQ(segments[0].second, juce::Point<float>(-92.0f, 332.0f));

    IvorineSlotBench shared;
    DeprecatedVelocityCurveEditor& twins = Build(shared, 2, kFourPairs, "gap-size='10'");
    twins.LoadPoints({{0.5f, 0.5f}, {0.5f, 0.5f}, {1.0f, 1.0f}});
    segments = Segments(twins.GetCurvePath());
    ASSERT_EQ(segments.size(), 1u) << "the pair at one centre gives no segment";
    EXPECT_EQ(segments[0].first.x, 228.0f);
}

TEST(DeprecatedVelocityCurveEditor, ALayoutScalesThePointsAndKeepsTheirSizeEven)
{
    IvorineSlotBench bench;
    DeprecatedVelocityCurveEditor& editor = Build(bench, 4, kFourPairs);
    editor.setSize(880, 480);
    EXPECT_EQ(editor.GetPoint(0).getWidth(), 80);
    EXPECT_EQ(Corners(editor), (std::vector<Corner>{{0, 400}, {200, 200}, {400, 100}, {800, 0}}));
    editor.setSize(880, 500);
    // 40 x 500 / 240 = 83.3: 83, made even.
    EXPECT_EQ(editor.GetPoint(1).getWidth(), 84);
    EXPECT_EQ(editor.GetPoint(1).getHeight(), 84);
    EXPECT_EQ(editor.GetPoint(1).getPosition(), Corner(200, 208));
}

TEST(DeprecatedVelocityCurveEditor, PlayedVelocitiesShowAsFadingBarsUnderTheCurve)
{
    IvorineSlotBench bench;
    DeprecatedVelocityCurveEditor& editor = Build(bench, 4, kFourPairs);
    editor.stopTimer();
    FromHost(editor, 6, 0.0f);
    EXPECT_EQ(editor.GetFadeCounter(6), 0);
    EXPECT_FALSE(editor.isTimerRunning()) << "a velocity of 0 shows nothing";
    FromHost(editor, 5, 1.0f);
    EXPECT_EQ(editor.GetFadeCounter(5), 20) << "a velocity of exactly 1 shows";
    EXPECT_EQ(editor.getTimerInterval(), 60);
    for (int tick = 0; tick < 10; ++tick)
        editor.timerCallback();
    FromHost(editor, 9, 0.1f); // restarts the timer; each bar fades on its own
    FromHost(editor, 10, 0.9f);
    EXPECT_EQ(editor.GetFadeCounter(5), 10);
    EXPECT_EQ(editor.GetFadeCounter(9), 20);

    // Bars: x = trunc(400 v + 20); left of the second centre on the first segment, right of the last-but-one on
    // the last, extended past the last point.
    EXPECT_EQ(editor.BarTop(9), juce::Point<float>(60.0f, 180.0f));
    EXPECT_EQ(editor.BarTop(10), juce::Point<float>(380.0f, 30.0f));
    EXPECT_EQ(editor.BarTop(5), juce::Point<float>(420.0f, 20.0f));
    EXPECT_EQ(Ondrel::JuceOndrelLib::VelocityCurveEditor::BarColour(20), juce::Colour(211, 211, 211));
    EXPECT_EQ(Ondrel::JuceOndrelLib::VelocityCurveEditor::BarColour(10).getAlpha(), 128) << "10 x 12.75, rounded";

    PaintProbe probe(440, 240, juce::Colours::black, "old-velocity-curve");
    probe.PaintComponent(editor);
    EXPECT_TRUE(NearColour(probe.At(60, 230), juce::Colour(211, 211, 211), 40)) << "a fresh bar";
    EXPECT_EQ(probe.At(61, 230), probe.At(62, 230)) << "one pixel wide";
    EXPECT_FALSE(NearColour(probe.At(60, 150), juce::Colour(211, 211, 211), 40)) << "the bar starts at the curve";
    probe.Save();

    for (int tick = 0; tick < 19; ++tick)
        editor.timerCallback();
    EXPECT_TRUE(editor.isTimerRunning());
    editor.timerCallback();
    EXPECT_EQ(editor.GetFadeCounter(10), 0) << "20 ticks: 1.2 s";
    EXPECT_FALSE(editor.isTimerRunning());

    // Two neighbours at one x: the bar starts at that point's centre height.
    editor.LoadPoints({{0.0f, 0.0f}, {0.5f, 0.5f}, {0.5f, 1.0f}, {1.0f, 1.0f}});
    FromHost(editor, 11, 0.5f);
    EXPECT_EQ(editor.BarTop(11), juce::Point<float>(220.0f, 20.0f));
}

TEST(DeprecatedVelocityCurveEditor, LoadedPointsAreClampedAndWriteNoParameter)
{
    IvorineSlotBench bench;
    DeprecatedVelocityCurveEditor& editor = Build(bench, 2, kFourPairs);
    bench.Calls().values.clear();
    editor.LoadPoints({{0.0f, -0.2f}, {1.7f, 0.5f}, {1.0f, 1.0f}});
    EXPECT_EQ(Corners(editor), (std::vector<Corner>{{0, 200}, {400, 100}, {400, 0}}));
    EXPECT_FALSE(editor.mIsModified);
    EXPECT_TRUE(bench.Calls().values.empty());
    EXPECT_THROW(editor.LoadPoints(std::vector<std::pair<float, float>>(5, {0.5f, 0.5f})), std::exception);
    EXPECT_EQ(editor.GetPointCount(), 3) << "too many points change nothing";
}

TEST(DeprecatedVelocityCurveEditor, PointsShowTheEditorsImageAndItsHoverImageWhilePressed)
{
    IvorineSlotBench bench;
    bench.Resources().Write("pt.png", EncodePng(20, 20, juce::Colours::green));
    bench.Resources().Write("ptp.png", EncodePng(20, 20, juce::Colours::red));
    DeprecatedVelocityCurveEditor& editor =
        Build(bench, 4, kFourPairs, "bg-image='pt.png' bg-image-hover='ptp.png'");
    EXPECT_EQ(editor.GetPointSize(), 20) << "the point image's width";
    auto& point = editor.GetPoint(1);
    ASSERT_EQ(point.getBounds(), juce::Rectangle<int>(105, 110, 20, 20)) << "corners span 420 x 220";
    const auto paintedAt = [&point]() {
        PaintProbe probe(20, 20, juce::Colours::black);
        probe.PaintComponent(point);
        return probe.At(10, 10);
    };
    EXPECT_TRUE(NearColour(paintedAt(), juce::Colours::green));
    point.mouseDown(MouseAt(point, kLeft, 5.0f, 5.0f));
    EXPECT_TRUE(NearColour(paintedAt(), juce::Colours::red)) << "pressed";
    point.mouseUp(MouseAt(point, kLeft, 5.0f, 5.0f));
    EXPECT_TRUE(NearColour(paintedAt(), juce::Colours::green));
    PaintProbe whole(440, 240, juce::Colours::black, "old-velocity-curve-points");
    whole.PaintComponent(editor);
    whole.Save();
}
