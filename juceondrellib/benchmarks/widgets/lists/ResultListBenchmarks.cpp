// Result lists and the zoomable view: painting a list of 10,000 rows of
// three columns whose view shows 30, one tick of a hovered text scrolling
// sideways, the view's layout with a stretched attached component, and one
// wheel event through its viewport.
#include "widgets/lists/ResultList.h"
#include "widgets/lists/ZoomableComponent.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace Ondrel::JuceOndrelLib;

struct BenchRow {
    std::string name, author, type;
    // Column 0 is the name and column 1 the author; any other index falls through to the type,
    // with no range check.
    std::string GetCellText(int column) const { return column == 0 ? name : column == 1 ? author : type; }
};

// One object is both the row store and the list showing it. SRows comes first among the bases, so
// it is already constructed when the ResultList constructor receives *this as its rows.
class BenchList : public SRows<BenchRow>, public ResultList {
public:
    BenchList(const SResultListInfos& style) : ResultList("Results", style, *this, {})
    {
        // The columns must exist before the loop below indexes them. Their three width ratios add
        // up to 1.
        mColumns.resize(3);
        const float widths[] = {0.5f, 0.3f, 0.2f};
        for (std::size_t i = 0; i < 3; ++i) {
            mColumns[i].widthRatio = widths[i];
            mColumns[i].justification = juce::Justification::centredLeft;
        }
        mTextScrollingEnabled = true;
    }
    void OnRowsChanged() override
    {
        // The inherited flag is raised for the length of the layout, so code reached from
        // LayoutChildren can tell that the change comes from a row update.
        mUpdating = true;
        LayoutChildren();
        mUpdating = false;
    }
};

SResultListInfos Style()
{
    SResultListInfos style;
    style.fontName = "DejaVu Sans";
    style.fontSize = 12.0f;
    // A view 600 pixels high divided by 20 gives the 30 visible rows. The scroll position in Scene
    // also relies on this height.
    style.rowHeight = 20.0f;
    style.textActiveColour = juce::Colours::cyan;
    style.bgActiveColour = juce::Colours::blue;
    return style;
}

// A list of rows in a 300 × 600 view (30 rows), scrolled to the middle.
struct Scene {
    explicit Scene(int rows)
    {
        // The second string matches the title BenchList passes to its base class, and the "Panel"
        // benchmark pairs its names in the same way. Keep the two equal.
        view = std::make_unique<ZoomableComponent>("View", "Results", false, false, true, true);
        view->setSize(300, 600);
        auto made = std::make_unique<BenchList>(Style());
        made->setSize(300, 100);
        // Ownership moves into the view, and the returned pointer is merely borrowed. The downcast
        // is valid because the child just added is a BenchList. The pointer may be used as long as
        // the view lives.
        list = static_cast<BenchList*>(view->AddSmartChild(std::move(made)));
        view->addAndMakeVisible(list);
        list->UpdateAfterChildrenLoading();
        view->UpdateAfterChildrenLoading();
        for (int i = 0; i < rows; ++i)
            list->Records().push_back({"Preset number " + std::to_string(i) + " with a rather long name",
                                       "Author " + std::to_string(i), "Bass"});
        // Filling Records does not lay anything out by itself, so the list is told once after the
        // last row rather than 10,000 times.
        list->OnRowsChanged();
        // Ten pixels per row is half the row height: 10,000 rows are 200,000 pixels high and the
        // view starts at 100,000. This must follow OnRowsChanged, because a JUCE viewport limits
        // the position to the present size of its content.
        view->GetViewport().setViewPosition(0, rows * 10);
    }
    std::unique_ptr<ZoomableComponent> view;
    BenchList* list = nullptr;
};

void BM_ResultListPaint10000Rows(benchmark::State& state)
{
    Scene scene(10000);
    // Read back from the viewport rather than computed again, so that the paint follows the
    // position really reached.
    const int top = scene.view->GetViewport().getViewPositionY();
    juce::Image image(juce::Image::ARGB, 300, 600, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        // Shifts the list up so that its row at the top of the view lands on the image's first
        // line. With top at 100,000 the image covers list pixels 100,000 to 100,599, which are
        // rows 5000 to 5029.
        g.setOrigin(0, -top);
        scene.list->PaintContent(g);
    }
}
BENCHMARK(BM_ResultListPaint10000Rows)->Unit(benchmark::kMillisecond);

void BM_ResultListTextScrollTick(benchmark::State& state)
{
    Scene scene(100);
    // The position is in list coordinates, hence the added scroll offset. For 100 rows the view
    // starts at 1000, so y is 1025 and lies in row 51, the second visible one. With x at 10 the
    // mouse is over the long name text.
    const int y = scene.view->GetViewport().getViewPositionY() + 25;
    const juce::Time when(1);
    // The move is delivered by a direct call, with no buttons, no clicks and no drag, so the hover
    // state is set before the first tick without a real mouse.
    scene.list->mouseMove(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {10.0f, float(y)}, {},
                                           0.0f, 0.0f, 0.0f, 0.0f, 0.0f, scene.list, scene.list, when,
                                           {10.0f, float(y)}, when, 0, false));
    // Calling the timer by hand makes one iteration exactly one tick, without waiting for the
    // timer's interval. Scroll state carries over from tick to tick.
    for (auto _ : state)
        scene.list->timerCallback(ResultList::kTextScrollTimer);
}
BENCHMARK(BM_ResultListTextScrollTick)->Unit(benchmark::kMicrosecond);

void BM_ZoomableLayoutStretched(benchmark::State& state)
{
    auto view = std::make_unique<ZoomableComponent>("View", "Panel", true, true, true, true);
    view->setSize(600, 400);
    auto panel = std::make_unique<DeclarativeUI::SmartComponent>("Panel");
    // Twice the view's size on both axes, 1200 x 800 against 600 x 400, so the proportions agree
    // and the panel does not fit unscaled.
    panel->setSize(1200, 800);
    auto* attached = view->AddSmartChild(std::move(panel));
    view->addAndMakeVisible(attached);
    view->UpdateAfterChildrenLoading();
    for (auto _ : state)
        view->LayoutChildren();
}
BENCHMARK(BM_ZoomableLayoutStretched)->Unit(benchmark::kMicrosecond);

void BM_ZoomableWheelEvent(benchmark::State& state)
{
    // Starting from the middle of the list leaves room to scroll both ways.
    Scene scene(10000);
    OndrelViewport& viewport = scene.view->GetViewport();
    const juce::Time when(1);
    const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {10.0f, 10.0f}, {}, 0.0f, 0.0f,
                                 0.0f, 0.0f, 0.0f, &viewport, &viewport, when, {10.0f, 10.0f}, when, 0, false);
    float direction = 0.1f;
    for (auto _ : state) {
        viewport.mouseWheelMove(event, {0.0f, direction, false, false, false});
        // Turning the wheel back and forth keeps the view near the middle. With a fixed direction
        // it would drift to one end, and later events would have nothing left to scroll.
        direction = -direction;
    }
}
BENCHMARK(BM_ZoomableWheelEvent)->Unit(benchmark::kMicrosecond);

} // namespace
