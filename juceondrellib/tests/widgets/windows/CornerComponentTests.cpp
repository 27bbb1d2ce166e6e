// The corner widgets: the resize limits (ratio kept from the press), the
// resize corner's modes and limits, staying in the parent's corner.
#include "ButtonTestSupport.h"
#include "LogLines.h"
#include "PaintProbe.h"

#include "widgets/windows/CornerResizeLimits.h"
#include "widgets/windows/ResizableCornerComponent.h"
#include "widgets/windows/ScaleCornerComponent.h"
#include "DeclarativeUI/views/Resolution.h"

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ApplyResizeLimits;
using Ondrel::JuceOndrelLib::CornerResizeLimits;
using Ondrel::JuceOndrelLib::ResizableCornerComponent;
using Ondrel::JuceOndrelLib::ScaleCornerComponent;

// A press at (0, 0) of the corner and a drag by (dx, dy).
juce::MouseEvent DragBy(juce::Component& component, float dx, float dy)
{
    // One timestamp serves as both the event time and the press time. The press position is fixed
    // at (0, 0), so the offset from the press that the event reports is exactly (dx, dy), and (0,
    // 0) makes the press itself.
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {dx, dy},
                            juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                            &component, now, {0.0f, 0.0f}, now, 1, true);
}

// Holds a 200 x 100 panel at (10, 20) whose corner widget starts flush with its bottom right: 180
// + 20 = 200 and 80 + 20 = 100. The given attributes are pasted into the corner's XML element.
struct CornerBench {
    explicit CornerBench(const std::string& attributes)
    {
        // A constructor cannot use the ASSERT macros, which return, so a failed build throws and
        // the test framework reports it as a failure.
        if (!bench.Build("<smartcomponent title='panel' x='10' y='20' w='200' h='100'>"
                         "<resizablecornercomponent title='c' x='180' y='80' w='20' h='20' " +
                         attributes + "/></smartcomponent>"))
            throw std::runtime_error(bench.Error());
    }
    // Presses before it drags, so a call is a complete gesture up to the release. The result is in
    // the coordinates of the panel's parent, hence the unchanged 10, 20 in the expected
    // rectangles.
    juce::Rectangle<int> Drag(float dx, float dy)
    {
        auto& corner = Corner();
        corner.mouseDown(DragBy(corner, 0, 0));
        corner.mouseDrag(DragBy(corner, dx, dy));
        return Panel().getBounds();
    }
    DUI::SmartComponent& Panel() { return bench.Get<DUI::SmartComponent>("panel"); }
    ResizableCornerComponent& Corner() { return bench.Get<ResizableCornerComponent>("c"); }
    ButtonBench bench;
};

TEST(CornerResize, ApplyResizeLimitsTable)
{
    // The parent field holds the bounds before the call; the requested size is what the drag asks
    // for, before the limits are applied.
    struct Case {
        CornerResizeLimits limits;
        juce::Rectangle<int> parent;
        juce::Rectangle<int> requested;
        juce::Rectangle<int> expected;
    };
    // The fields are minimum and maximum width, minimum and maximum height, then the ratio of
    // width to height. A ratio of 0.0 leaves the two sides independent: bounded turns 1000 x 1000
    // into 300 x 120, which is 2.5 to 1.
    const CornerResizeLimits ratio2{100, CornerResizeLimits::kUnlimited, 50, CornerResizeLimits::kUnlimited, 2.0};
    const CornerResizeLimits bounded{100, 300, 50, 120, 0.0};
    const CornerResizeLimits ratioMaxWidth{100, 300, 50, CornerResizeLimits::kUnlimited, 2.0};
    // With ratio 2, a request of 300 x 100 is wider than the ratio, so the height becomes 300 / 2
    // = 150. A request of 300 x 200 is narrower, so the width becomes 200 * 2 = 400. In the last
    // row 300 * 2 = 600 exceeds the maximum width of 300, and the height has to be worked out
    // again as 150; otherwise the cut would break the ratio.
    for (const Case& c : std::vector<Case>{
             {ratio2, {0, 0, 400, 200}, {0, 0, 300, 100}, {0, 0, 300, 150}},  // height follows the width
             {ratio2, {0, 0, 400, 200}, {0, 0, 300, 200}, {0, 0, 400, 200}},  // narrower: width follows
             {ratio2, {0, 0, 400, 200}, {5, 6, 10, 10}, {5, 6, 100, 50}},     // minimums, position kept
             {bounded, {0, 0, 200, 100}, {0, 0, 1000, 1000}, {0, 0, 300, 120}},
             {bounded, {0, 0, 200, 100}, {0, 0, 1, 1}, {0, 0, 100, 50}},
             {ratioMaxWidth, {0, 0, 400, 100}, {0, 0, 200, 300}, {0, 0, 300, 150}}, // width cut, height again
         }) {
        // The result is written into the parent's bounds, so a new parent per row keeps one case
        // from affecting the next.
        DUI::SmartComponent parent("p");
        parent.setBounds(c.parent);
        ApplyResizeLimits(c.limits, parent, c.requested);
        EXPECT_EQ(parent.getBounds(), c.expected) << c.requested.toString() << " in " << c.parent.toString();
    }
}

TEST(CornerResize, ModesTable)
{
    struct Case {
        std::string attributes;
        float dx, dy;
        juce::Rectangle<int> expected;
    };
    // All drags start from 200 x 100, a ratio of 2. In uniform mode (100, 0) asks for 300 x 100
    // and gets 300 x 150, while (0, 100) asks for 200 x 200 and gets 400 x 200. An unknown mode
    // behaves like no mode, with both axes free. Limits may be formulas: '2*40' is a minimum
    // height of 80, which stops the request for 10 x 10 at 150 x 80.
    for (const Case& c : std::vector<Case>{
             {"", 30, -40, {10, 20, 230, 60}},
             {"mode='vertical'", 50, 25, {10, 20, 200, 125}},
             {"mode='horizontal'", 50, 25, {10, 20, 250, 100}},
             {"mode='uniform'", 100, 0, {10, 20, 300, 150}},
             {"mode='uniform'", 0, 100, {10, 20, 400, 200}},
             {"mode='other'", 5, 5, {10, 20, 205, 105}},
             {"resize-min-width='150' resize-min-height='2*40'", -190, -90, {10, 20, 150, 80}},
             {"resize-max-height='110'", 0, 100, {10, 20, 200, 110}},
         }) {
        CornerBench bench(c.attributes);
        EXPECT_EQ(bench.Drag(c.dx, c.dy), c.expected) << c.attributes << " by " << c.dx << ", " << c.dy;
        // The parent's layout scales the corner with it; the corner then sits flush in the corner.
        EXPECT_EQ(bench.Corner().getBounds().getBottomRight(),
                  juce::Point<int>(c.expected.getWidth(), c.expected.getHeight()))
            << "stays in the parent's bottom-right corner: " << c.attributes;
    }
}

TEST(CornerResize, ReleaseLogsTheTimingMarkerAndFormulaErrorsFailTheBuild)
{
    CornerBench bench("");
    // Created after the build, so the marker found below comes from the gesture and not from
    // loading the GUI.
    LogLines log({"timing"});
    bench.Drag(10, 10);
    bench.Corner().mouseUp(DragBy(bench.Corner(), 10, 10));
    EXPECT_NE(log.Dump().find("Reload Cache after ResizableCornerComponent change"), std::string::npos) << log.Dump();

    // Uses ButtonBench directly because CornerBench would throw here. The unclosed bracket must
    // stop the build, and the error must quote the formula so that the faulty attribute can be
    // found.
    ButtonBench broken;
    EXPECT_FALSE(broken.Build("<smartcomponent title='panel' x='0' y='0' w='200' h='100'>"
                              "<resizablecornercomponent title='c' x='0' y='0' w='20' h='20' "
                              "resize-min-width='3*('/></smartcomponent>"));
    EXPECT_NE(broken.Error().find("3*("), std::string::npos) << broken.Error();

    // The shape of the grip belongs to the look-and-feel, so the test asks for some painted pixels
    // and no particular pattern.
    PaintProbe probe(20, 20, juce::Colours::white, "grip");
    probe.PaintComponent(bench.Corner());
    EXPECT_GT(probe.CountPainted(), 0) << "the look-and-feel's corner grip";
}

// The corner is a direct child of the root, so dragging it resizes the whole 400 x 300 GUI. Unlike
// CornerBench, Drag sends no press: a test has to call mouseDown first and may then send several
// drags for that one press.
struct ScaleBench {
    ScaleBench()
    {
        if (!bench.Build("<scalecornercomponent title='s' x='380' y='280' w='20' h='20'/>"))
            throw std::runtime_error(bench.Error());
    }
    ScaleCornerComponent& Corner() { return bench.Get<ScaleCornerComponent>("s"); }
    juce::Rectangle<int> Drag(float dx, float dy)
    {
        Corner().mouseDrag(DragBy(Corner(), dx, dy));
        return bench.Root().getBounds();
    }
    ButtonBench bench;
};

TEST(ScaleCorner, ChoosesTheNearestResolutionEarlierOnATie)
{
    // The widths are compared with the base width of 400, giving 0.5, 0.75 and 1.0. A ratio of 0.6
    // is 0.1 from the first and 0.15 from the second, so index 0 wins. 0.625 is exactly halfway
    // and goes to the earlier entry, and 0.1 lies below them all and still gets the nearest.
    const std::vector<DUI::Resolution> entries{{"50%", "", 200, 150}, {"75%", "", 300, 225}, {"100%", "", 400, 300}};
    const std::vector<std::pair<float, int>> cases{{0.6f, 0}, {0.625f, 0}, {0.7f, 1}, {1.0f, 2}, {0.1f, 0}};
    for (const auto& [ratio, expected] : cases)
        EXPECT_EQ(ScaleCornerComponent::ChooseResolution(entries, ratio, 400.0f), expected) << ratio;
    // An empty list gives -1, so a caller must test the result before using it as an index.
    EXPECT_EQ(ScaleCornerComponent::ChooseResolution({}, 0.6f, 400.0f), -1);
}

TEST(ScaleCorner, DragsBetweenMinScaleAndFullSizeWithThePressProportions)
{
    ScaleBench scale;
    // The bench sets no minimum scale in its XML, so this is the default.
    EXPECT_FLOAT_EQ(scale.Corner().GetMinScale(), 0.25f);
    DUI::SmartComponent& root = scale.bench.Root();
    // One press serves the three drags below, and their offsets all count from it rather than from
    // the drag before.
    scale.Corner().mouseDown(DragBy(scale.Corner(), 0, 0));
    EXPECT_TRUE(root.mFrozenToSnapshot) << "the drag paints from a snapshot";
    EXPECT_TRUE(root.mSnapshotRequested);
    // The request is far below zero in both directions and stops at a quarter of 400 x 300.
    EXPECT_EQ(scale.Drag(-1000, -1000), juce::Rectangle<int>(0, 0, 100, 75)) << "25 %";
    EXPECT_EQ(scale.Drag(500, 500), juce::Rectangle<int>(0, 0, 400, 300)) << "never above 100 %";
    // The offsets ask for 240 x 280, which is off 4:3 on purpose. Cross-multiplying checks the
    // proportion in whole numbers, and the tolerance of 4 leaves room for a side rounded by one
    // pixel.
    const juce::Rectangle<int> middle = scale.Drag(-160, -20);
    EXPECT_NEAR(middle.getWidth() * 3, middle.getHeight() * 4, 4) << middle.toString() << ": proportions kept";
    EXPECT_EQ(scale.Corner().getBounds().getBottomRight(), juce::Point<int>(middle.getWidth(), middle.getHeight()));
}

TEST(ScaleCorner, ReleaseSwitchesToTheNearestResolution)
{
    ScaleBench scale;
    DUI::SmartComponent& root = scale.bench.Root();
    // The list is put straight into the shared data before the gesture; the release picks from it.
    scale.bench.GetShared().mResolutions = {{"50%", "", 200, 150}, {"75%", "", 300, 225}, {"100%", "", 400, 300}};
    LogLines log({"timing"});
    scale.Corner().mouseDown(DragBy(scale.Corner(), 0, 0));
    scale.Drag(-160, -120); // 60 % of the base width
    scale.Corner().mouseUp(DragBy(scale.Corner(), -160, -120));
    // 60 % is 0.1 away from the 50 % entry and 0.15 away from the 75 % entry.
    EXPECT_EQ(scale.bench.GetShared().mCurrentResolution, "50%");
    EXPECT_FALSE(root.mFrozenToSnapshot) << "snapshot painting ends";
    EXPECT_TRUE(root.mSnapshotRequested) << "and a fresh one is asked for";
    EXPECT_NE(log.Dump().find("Reload Cache after ScaleCornerComponent change"), std::string::npos) << log.Dump();

    // Without entries the release only nudges the parent by +10 within the limits.
    ScaleBench bare;
    // Kept to show that a release with no entries leaves the current resolution alone.
    const std::string before = bare.bench.GetShared().mCurrentResolution;
    bare.Corner().mouseDown(DragBy(bare.Corner(), 0, 0));
    bare.Drag(-200, -150);
    bare.Corner().mouseUp(DragBy(bare.Corner(), -200, -150));
    // 210 x 160 is narrower than 4:3, so the width follows the height.
    EXPECT_EQ(bare.bench.Root().getBounds(), juce::Rectangle<int>(0, 0, 213, 160));
    EXPECT_EQ(bare.bench.GetShared().mCurrentResolution, before);
}

TEST(ScaleCorner, AResizerButtonThatIsOnWidensTheBaseOfTheRelease)
{
    // 60 % of 400 is nearest the 50 % entry; with a resizer on adding 100, the base is 500
    // and the same width is 48 %: still 50 %. At 75 % of 400 (300 px) the 75 % entry wins
    // alone, but over a base of 500 it is 60 %, nearer 50 %.
    struct Case {
        // Whether the resizer button is toggled on. It widens the base only when it is on and also
        // named in the corner's list, as the first and last rows show.
        bool on;
        std::string resizers;
        float dx;
        std::string expected;
    };
    // The drag leaves 300 px, which is 60 % of a base of 500. The entries must still be measured
    // against 400 for the 50 % entry to win: over 500 the 300 px entry would be 60 % as well and
    // match exactly.
    for (const Case& c : std::vector<Case>{
             {false, "wide", -100, "75%"},
             {true, "wide", -100, "50%"},
             {true, "missing,label,wide", -100, "50%"}, // names that are no resizer are skipped
             {true, "", -100, "75%"},
         }) {
        ButtonBench bench;
        ASSERT_TRUE(bench.Build("<windowresizerbutton title='wide' x='0' y='0' w='20' h='20' width-resize='100'/>"
                                "<label title='label' x='0' y='30' w='20' h='20'/>"
                                "<scalecornercomponent title='s' x='380' y='280' w='20' h='20' resizers='" +
                                c.resizers + "'/>"))
            << bench.Error();
        bench.Get<Button>("wide").SetToggleState(c.on);
        bench.GetShared().mResolutions = {{"50%", "", 200, 150}, {"75%", "", 300, 225}, {"100%", "", 400, 300}};
        auto& corner = bench.Get<ScaleCornerComponent>("s");
        corner.mouseDown(DragBy(corner, 0, 0));
        // Three quarters of dx keeps the request at 4:3, here 300 x 225, so neither side has to
        // follow the other.
        corner.mouseDrag(DragBy(corner, c.dx, c.dx * 0.75f));
        corner.mouseUp(DragBy(corner, c.dx, c.dx * 0.75f));
        EXPECT_EQ(bench.GetShared().mCurrentResolution, c.expected) << c.on << " " << c.resizers;
    }
}

TEST(ScaleCorner, GripOfThreeRidgesAtQuartersOfTheDeclaredWidth)
{
    ScaleBench scale;
    PaintProbe probe(20, 20, juce::Colours::white, "scale-grip");
    probe.PaintComponent(scale.Corner());
    probe.Save();
    // Along the bottom row the dark line of ridge k starts at 20 - 5k, the light one a pixel left of it.
    for (const int k : {1, 2, 3}) {
        // Gives 15, 10 and 5 for the three ridges. Row 19 is the last row of the 20 pixel high
        // probe.
        const int x = 20 - 5 * k;
        EXPECT_LT(probe.At(x, 19).getBrightness(), 0.6f) << "dark ridge " << k;
        EXPECT_TRUE(NearColour(probe.At(x - 2, 19), juce::Colour(0xffd3d3d3u), 60) ||
                    NearColour(probe.At(x - 1, 19), juce::Colour(0xffd3d3d3u), 60))
            << "light ridge " << k;
    }
    // The upper left lies outside the ridges, and the exact comparison rules out even a faint
    // trace of paint.
    EXPECT_EQ(probe.At(2, 2), juce::Colours::white) << "nothing away from the corner";
}

} // namespace
