// The corner widgets: the resize limits (ratio kept from the press), the
// resize corner's modes and limits, staying in the parent's corner.
#include "ButtonTestSupport.h"
#include "LogLines.h"
#include "PaintProbe.h"

#include "widgets/CornerResizeLimits.h"
#include "widgets/ResizableCornerComponent.h"

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ApplyResizeLimits;
using Ondrel::JuceOndrelLib::CornerResizeLimits;
using Ondrel::JuceOndrelLib::ResizableCornerComponent;

// A press at (0, 0) of the corner and a drag by (dx, dy).
juce::MouseEvent DragBy(juce::Component& component, float dx, float dy)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {dx, dy},
                            juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                            &component, now, {0.0f, 0.0f}, now, 1, true);
}

struct CornerBench {
    explicit CornerBench(const std::string& attributes)
    {
        if (!bench.Build("<smartcomponent title='panel' x='10' y='20' w='200' h='100'>"
                         "<resizablecornercomponent title='c' x='180' y='80' w='20' h='20' " +
                         attributes + "/></smartcomponent>"))
            throw std::runtime_error(bench.Error());
    }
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
    struct Case {
        CornerResizeLimits limits;
        juce::Rectangle<int> parent;
        juce::Rectangle<int> requested;
        juce::Rectangle<int> expected;
    };
    const CornerResizeLimits ratio2{100, CornerResizeLimits::kUnlimited, 50, CornerResizeLimits::kUnlimited, 2.0};
    const CornerResizeLimits bounded{100, 300, 50, 120, 0.0};
    const CornerResizeLimits ratioMaxWidth{100, 300, 50, CornerResizeLimits::kUnlimited, 2.0};
    for (const Case& c : std::vector<Case>{
             {ratio2, {0, 0, 400, 200}, {0, 0, 300, 100}, {0, 0, 300, 150}},  // height follows the width
             {ratio2, {0, 0, 400, 200}, {0, 0, 300, 200}, {0, 0, 400, 200}},  // narrower: width follows
             {ratio2, {0, 0, 400, 200}, {5, 6, 10, 10}, {5, 6, 100, 50}},     // minimums, position kept
             {bounded, {0, 0, 200, 100}, {0, 0, 1000, 1000}, {0, 0, 300, 120}},
             {bounded, {0, 0, 200, 100}, {0, 0, 1, 1}, {0, 0, 100, 50}},
             {ratioMaxWidth, {0, 0, 400, 100}, {0, 0, 200, 300}, {0, 0, 300, 150}}, // width cut, height again
         }) {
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
    LogLines log({"timing"});
    bench.Drag(10, 10);
    bench.Corner().mouseUp(DragBy(bench.Corner(), 10, 10));
    EXPECT_NE(log.Dump().find("Reload Cache after ResizableCornerComponent change"), std::string::npos) << log.Dump();

    ButtonBench broken;
    EXPECT_FALSE(broken.Build("<smartcomponent title='panel' x='0' y='0' w='200' h='100'>"
                              "<resizablecornercomponent title='c' x='0' y='0' w='20' h='20' "
                              "resize-min-width='3*('/></smartcomponent>"));
    EXPECT_NE(broken.Error().find("3*("), std::string::npos) << broken.Error();

    PaintProbe probe(20, 20, juce::Colours::white, "grip");
    probe.PaintComponent(bench.Corner());
    EXPECT_GT(probe.CountPainted(), 0) << "the look-and-feel's corner grip";
}

} // namespace
