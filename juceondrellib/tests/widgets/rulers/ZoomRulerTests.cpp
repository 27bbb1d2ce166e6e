// The zoom ruler "zoomruler": its window panned and zoomed by drags within
// the axis and the minimum window, the resets and "NewZoom", painting, and a
// zoom ruler and a time ruler following each other.
#include "widgets/keyboards/NotifyingBench.h"

#include "widgets/rulers/TimeRuler.h"
#include "widgets/rulers/ZoomRuler.h"

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::TimeRuler;
using Ondrel::JuceOndrelLib::ZoomRuler;

// Each test builds a 200 x 40 ruler from XML, calls its mouse handlers directly and reads back the
// window as a start and an end on an axis from 0 to 1. ZoomBench supplies the build step, whole
// drags and a journal of the emitted "ZoomChanged" signals. Take() hands over the entries recorded
// since the last call, so each check sees just the steps before it. The last test connects two
// rulers through their signals and changes each in turn.
class ZoomBench : public NotifyingBench {
public:
    // The journal is attached only after a successful build, since Zoom() needs the built widget.
    // The attributes land inside the tag, before its closing slash.
    bool BuildZoom(const std::string& attributes = "")
    {
        const bool built = Build("<zoomruler title='z' x='0' y='0' w='200' h='40' display-mouse='1' " + attributes + "/>");
        if (built)
            mJournal.Watch<double, double>(Zoom(), "ZoomChanged");
        return built;
    }
    ZoomRuler& Zoom() { return Get<ZoomRuler>("z"); }
    // Needs at least one point: the first is the press, each later one a single drag event. The
    // drag events all carry the press position, as JUCE does, so a handler can measure from there.
    void Drag(std::initializer_list<juce::Point<int>> points)
    {
        const juce::Point<int> press = *points.begin();
        Zoom().mouseDown(EventAt(Zoom(), static_cast<float>(press.x), static_cast<float>(press.y)));
        for (auto it = points.begin() + 1; it != points.end(); ++it)
            Zoom().mouseDrag(EventAt(Zoom(), static_cast<float>(it->x), static_cast<float>(it->y),
                                     juce::ModifierKeys::leftButtonModifier, press.toFloat()));
        Zoom().mouseUp(EventAt(Zoom(), 0, 0));
    }
    SignalJournal mJournal;
};

TEST(ZoomRuler, ResetsShowTheWholeAxis)
{
    ZoomBench bench;
    ASSERT_TRUE(bench.BuildZoom()) << bench.Error();
    ZoomRuler& zoom = bench.Zoom();
    EXPECT_EQ(zoom.GetStart(), 0.0);
    EXPECT_EQ(zoom.GetEnd(), 1.0);
    // The arguments are length, then start: 0.25 from 0.5 ends at 0.75.
    zoom.NewZoom(0.25, 0.5);
    EXPECT_EQ(zoom.GetStart(), 0.5);
    EXPECT_EQ(zoom.GetEnd(), 0.75);
    EXPECT_TRUE(bench.mJournal.Take().empty()) << "NewZoom emits nothing";
    zoom.mouseDoubleClick(EventAt(zoom, 5, 5));
    EXPECT_EQ(zoom.GetEnd() - zoom.GetStart(), 1.0);
    zoom.ResetZoom();
    EXPECT_EQ(bench.mJournal.Take(),
              (std::vector<std::string>{"ZoomChanged(1.000000,0.000000)", "ZoomChanged(1.000000,0.000000)"}))
        << "also when the window already was the whole axis";
    zoom.NewZoom(2.0, -0.5);
    EXPECT_EQ(zoom.GetStart(), -0.5) << "taken as it is";
    zoom.SetMaxValue(44100);
    EXPECT_EQ(zoom.GetMaxValue(), 44100.0f);
}

TEST(ZoomRuler, PansWithinTheAxisAndZoomsAroundThePress)
{
    ZoomBench bench;
    ASSERT_TRUE(bench.BuildZoom()) << bench.Error();
    ZoomRuler& zoom = bench.Zoom();
    zoom.NewZoom(0.2, 0.8);
    // 50 of 200 pixels is a quarter of the 0.2 window, so 0.05. Unclamped, the window would be
    // 0.85 to 1.05, so it stays at 0.8; the drag back then gives 0.75.
    bench.Drag({{100, 10}, {50, 10}}); // to the left: later values, but the window ends at 1
    EXPECT_DOUBLE_EQ(zoom.GetStart(), 0.8);
    bench.Drag({{100, 10}, {150, 10}}); // to the right: earlier values
    EXPECT_NEAR(zoom.GetStart(), 0.75, 1e-9);
    zoom.ResetZoom();
    bench.Drag({{50, 10}, {50, 60}}); // 50 down around a quarter of the axis: 1 / 1.5 of the window
    EXPECT_NEAR(zoom.GetStart(), 0.25 - 0.25 / 1.5, 1e-9);
    EXPECT_NEAR(zoom.GetEnd(), 0.25 + 0.75 / 1.5, 1e-9);
    const double start = zoom.GetStart();
    // The window is 2/3 long here. If each drag of 100 down halves it, nine drags already pass
    // 1/512, so 50 leave it resting on the limit.
    for (int i = 0; i < 50; ++i)
        bench.Drag({{0, 10}, {0, 110}});
    EXPECT_EQ(zoom.GetStart(), start) << "the anchor at the left edge keeps the window's start";
    EXPECT_NEAR(zoom.GetEnd() - zoom.GetStart(), 1.0 / 512.0, 1e-9) << "never below the minimum window";
    const double before = zoom.GetEnd();
    bench.Drag({{0, 150}, {0, 40}}); // one event of 110 upwards: ignored
    EXPECT_EQ(zoom.GetEnd(), before);

    ZoomBench fixed;
    ASSERT_TRUE(fixed.BuildZoom("max-zoom-factor='0'")) << fixed.Error();
    fixed.Drag({{100, 10}, {100, 90}});
    EXPECT_EQ(fixed.Zoom().GetEnd() - fixed.Zoom().GetStart(), 1.0) << "no zooming in";
}

TEST(ZoomRuler, PaintsOnlyTheBackgroundWithoutAnAxis)
{
    ZoomBench bench;
    ASSERT_TRUE(bench.BuildZoom("bg-color='FF101010' fg-color='FFFFFFFF'")) << bench.Error();
    ZoomRuler& zoom = bench.Zoom();
    // The background's red is exactly 0x10, so the count takes in just the brighter foreground
    // pixels. A new probe per call keeps the counts independent.
    const auto painted = [&] {
        PaintProbe probe(200, 40);
        probe.Paint([&](juce::Graphics& g) { zoom.PaintContent(g); });
        return probe.Count([](juce::Colour c) { return c.getRed() > 0x10; });
    };
    EXPECT_GT(painted(), 0) << "ticks and labels";
    zoom.NewZoom(0.0, 0.3);
    EXPECT_EQ(painted(), 0);
    // Restores a drawable window first, so that the zero maximum alone explains the empty ruler.
    zoom.ResetZoom();
    zoom.SetMaxValue(0.0);
    EXPECT_EQ(painted(), 0);
}

TEST(ZoomRuler, AndATimeRulerFollowEachOther)
{
    TimeRuler::SetDisplayAreaSource([](juce::Point<int>) { return juce::Rectangle<int>(0, 0, 1920, 1080); });
    NotifyingBench bench(1);
    ASSERT_TRUE(bench.Build("<zoomruler title='z' x='0' y='0' w='200' h='40' display-mouse='1'/>"
                            "<smartcomponent title='v' x='0' y='50' w='200' h='50'><timeruler title='t' x='0' y='0' "
                            "w='200' h='50' max_time='10' ruler_height='20'/></smartcomponent>"))
        << bench.Error();
    auto& zoom = bench.Get<ZoomRuler>("z");
    auto& time = bench.Get<TimeRuler>("t");
    const auto signal = [](DUI::Signals& owner) {
        DUI::SignalInfo info;
        EXPECT_TRUE(owner.GetSignal("ZoomChanged", info));
        return DUI::SignalValueCast<boost::signals2::signal<void(double, double)>*>(info.value);
    };
    // The two connections form a loop, which ends because ZoomRuler::NewZoom emits nothing. Being
    // scoped, they disconnect before the bench and its widgets are destroyed.
    boost::signals2::scoped_connection toTime =
        signal(zoom)->connect([&](double v, double s) { time.NewZoom(v, s); });
    boost::signals2::scoped_connection toZoom =
        signal(time)->connect([&](double v, double s) { zoom.NewZoom(v, s); });
    zoom.mouseDown(EventAt(zoom, 100, 10));
    // 100 down at the middle halves the window to 0.25 to 0.75. The time ruler becomes 400 wide
    // and its left edge moves to -0.25 x 400 = -100.
    zoom.mouseDrag(EventAt(zoom, 100, 110, juce::ModifierKeys::leftButtonModifier, juce::Point<float>(100.0f, 10.0f)));
    EXPECT_FLOAT_EQ(time.GetZoom(), 2.0f) << "the time ruler shows the zoom ruler's window";
    EXPECT_EQ(time.getX(), -100);
    time.ScrollBy(-50);
    time.AutoZoom(0.25);
    EXPECT_NEAR(zoom.GetEnd() - zoom.GetStart(), 0.2625, 1e-6) << "and the other way";
    // The source is set on the class, not on one ruler, so it would outlast this test.
    TimeRuler::SetDisplayAreaSource({});
}

} // namespace
