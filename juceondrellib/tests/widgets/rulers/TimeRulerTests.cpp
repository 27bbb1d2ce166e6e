// The time ruler "timeruler": its build errors and attributes, labels and
// tick intervals, painting, zoom and scroll by drags (around the time under
// the press), the zoom limits, double-clicks, its slots, wheel and magnify
// events and the scroll of the mouse-bounds action.
#include "widgets/keyboards/NotifyingBench.h"

#include "widgets/rulers/TimeRuler.h"

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::TimeRuler;

// A 200 x 50 view clipping a ruler of maximum time 10 and a band 20 high.
class RulerBench : public NotifyingBench {
public:
    // A fixed display area replaces the real one, so the results do not depend on the screen of
    // the machine that runs the tests.
    RulerBench()
    {
        TimeRuler::SetDisplayAreaSource([](juce::Point<int>) { return juce::Rectangle<int>(0, 0, 1920, 1080); });
    }
    // The source is static and would outlast the bench, so it is cleared here for the tests that
    // follow.
    ~RulerBench() override { TimeRuler::SetDisplayAreaSource({}); }
    bool BuildRuler(const std::string& attributes = "")
    {
        return Build("<smartcomponent title='view' x='0' y='0' w='200' h='50'><timeruler title='tr' x='0' y='0' "
                     "w='200' h='50' max_time='10' ruler_height='20' " +
                     attributes + "/></smartcomponent>");
    }
    TimeRuler& Ruler() { return Get<TimeRuler>("tr"); }
    // An event at a point of the view (the ruler moves under the pointer), pressed at down.
    juce::MouseEvent InView(int x, int y, juce::Point<int> down)
    {
        // Both points are converted with the ruler's position at the time of the call. With the
        // ruler at -100, view point 100 becomes ruler point 200. Events must therefore be made one
        // by one, just before they are sent, since every drag may move the ruler.
        const juce::Point<int> at = juce::Point<int>(x, y) - Ruler().getPosition();
        return EventAt(Ruler(), static_cast<float>(at.x), static_cast<float>(at.y),
                       juce::ModifierKeys::leftButtonModifier, (down - Ruler().getPosition()).toFloat());
    }
    // Needs the built ruler, so it is called after BuildRuler. Whatever the ruler emits from then
    // on is recorded as text in the order of arrival.
    void Watch()
    {
        mJournal.Watch<double, double>(Ruler(), "ZoomChanged");
        mJournal.Watch<>(Ruler(), "AutoZoomReset");
    }
    SignalJournal mJournal;
};

TEST(TimeRuler, BuildErrorsAndAttributesTable)
{
    // The first two rows give the same error, which shows that the maximum time is checked before
    // the ruler height. The two ways of limiting the zoom exclude each other, because both define
    // the largest factor.
    const struct {
        std::string attributes, error;
    } cases[] = {
        {"ruler_height='20'", "Time Ruler - undefined max time value"},
        {"", "Time Ruler - undefined max time value"},
        {"max_time='10'", "Time Ruler - undefined ruler height"},
        {"max_time='10' ruler_height='20' max-zoom-factor='8' min-time-interval='1'",
         "TimeRuler 'tr': max-zoom-factor and min-time-interval are mutually exclusive."},
        {"max_time='10' ruler_height='20' zoom_reset='maybe'", "Invalid argument for attribute zoom_reset"},
    };
    for (const auto& c : cases) {
        NotifyingBench bench(1);
        EXPECT_FALSE(bench.Build("<timeruler title='tr' x='0' y='0' w='200' h='50' " + c.attributes + "/>"));
        EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error();
    }
    RulerBench bench;
    // The default zoom 1+1 evaluates to 2, but the factor limit of 0 is raised to 1 and then caps
    // it.
    ASSERT_TRUE(bench.BuildRuler("default_zoom='1+1' zoom_reset='1' auto_zoom_reset='true' max-zoom-factor='0'"))
        << bench.Error();
    TimeRuler& ruler = bench.Ruler();
    EXPECT_EQ(ruler.GetZoom(), 1.0f) << "a factor below 1 counts as 1, and limits the default zoom";
    EXPECT_EQ(ruler.GetMaxZoomFactor(), 1);
    EXPECT_TRUE(ruler.mZoomReset);
    EXPECT_TRUE(ruler.mAutoZoomReset);
    RulerBench zoomed;
    // The interval sets the limit through the maximum time: 10 / 0.5 = 20. The default zoom of 2
    // stays below that and doubles the width to 400.
    ASSERT_TRUE(zoomed.BuildRuler("default_zoom='2' min-time-interval='0.5'")) << zoomed.Error();
    EXPECT_EQ(zoomed.Ruler().GetZoom(), 2.0f);
    EXPECT_EQ(zoomed.Ruler().getWidth(), 400);
    EXPECT_EQ(zoomed.Ruler().GetMaxZoomFactor(), 20);
}

TEST(TimeRuler, LabelsIntervalsAndLevelsTable)
{
    // Whole numbers carry no decimals, two are used where they are exact, and 2.125 needs the
    // third.
    EXPECT_EQ(TimeRuler::LabelOf(2.0f), "2");
    EXPECT_EQ(TimeRuler::LabelOf(2.5f), "2.50");
    EXPECT_EQ(TimeRuler::LabelOf(0.75f), "0.75");
    EXPECT_EQ(TimeRuler::LabelOf(2.125f), "2.125");
    // A list counts only if every entry can be read; blanks after a comma are fine. A wrong
    // separator, an empty last entry or an empty text brings back the complete default list and
    // not the part that could be read.
    const struct {
        const char* text;
        std::vector<float> levels;
    } cases[] = {
        {"0.5, 1,2", {0.5f, 1.0f, 2.0f}},
        {"1;2", {0.125f, 0.25f, 0.5f, 1.0f, 5.0f, 10.0f, 20.0f, 100.0f, 500.0f, 1000.0f}},
        {"1,", {0.125f, 0.25f, 0.5f, 1.0f, 5.0f, 10.0f, 20.0f, 100.0f, 500.0f, 1000.0f}},
        {"", {0.125f, 0.25f, 0.5f, 1.0f, 5.0f, 10.0f, 20.0f, 100.0f, 500.0f, 1000.0f}},
        {"3", {3.0f}},
    };
    for (const auto& c : cases) {
        RulerBench bench;
        ASSERT_TRUE(bench.BuildRuler(std::string("specific-zoom-levels='") + c.text + "'")) << bench.Error();
        EXPECT_EQ(bench.Ruler().GetTickLevels(), c.levels) << c.text;
    }
    RulerBench bench;
    ASSERT_TRUE(bench.BuildRuler()) << bench.Error();
    TimeRuler& ruler = bench.Ruler();
    const juce::Font font = ruler.GetCurrentDrawable()->Text().GetFont();
    const int labelWidth = ruler.LabelWidth(font);
    EXPECT_EQ(labelWidth, static_cast<int>(std::ceil(font.getStringWidthFloat("10.250000"))));
    // 20 pixels per unit: the first level L with 40 L above the label width, and the level after it.
    const auto [tick, step] = ruler.Intervals(labelWidth);
    const std::vector<float>& levels = ruler.GetTickLevels();
    const auto first = std::find_if(levels.begin(), levels.end(),
                                    [&](float level) { return 40.0f * level > static_cast<float>(labelWidth); });
    ASSERT_NE(first, levels.end());
    EXPECT_EQ(tick, *first);
    EXPECT_EQ(step, *(first + 1));
}

TEST(TimeRuler, PaintsTicksFromTheTopOfTheBand)
{
    RulerBench bench;
    ASSERT_TRUE(bench.BuildRuler("bg-color='FF202020' marker-line-color='FFFF0000' marker-text-color='FF00FF00'"))
        << bench.Error();
    TimeRuler& ruler = bench.Ruler();
    // The probe covers the whole view, so pixels below the 20 pixel band can be tested as well.
    PaintProbe probe(200, 50);
    probe.Paint([&](juce::Graphics& g) { ruler.PaintContent(g); });
    EXPECT_EQ(probe.At(0, 0), juce::Colours::red) << "the tick at 0";
    // The labelled tick takes rows 0 to 4, which is 20 / 4 = 5 pixels. Row 5 is the first without
    // it.
    EXPECT_EQ(probe.At(0, 4), juce::Colours::red) << "a labelled tick: a quarter of the band";
    EXPECT_NE(probe.At(0, 5), juce::Colours::red);
    EXPECT_EQ(probe.At(150, 30), juce::Colour()) << "nothing below the band";
    // Much green with little red is found only in the label colour. The ticks are pure red, and
    // the grey of the band has just 32 in each channel.
    EXPECT_GT(probe.Count([](juce::Colour c) { return c.getGreen() > 128 && c.getRed() < 64; }), 0) << "labels";
    // With a maximum time of 0 there is no scale from time to pixels. Ticks and labels must be
    // left out, and the two counts together show that the band is complete and nothing else is
    // painted.
    bench.Ruler().SetMaxValue(0.0);
    PaintProbe empty(200, 50);
    empty.Paint([&](juce::Graphics& g) { ruler.PaintContent(g); });
    EXPECT_EQ(empty.Count([](juce::Colour c) { return c == juce::Colour(0xFF202020u); }), 200 * 20)
        << "a maximum time of 0: the band background only";
    EXPECT_EQ(empty.CountPainted(), 200 * 20);
}

TEST(TimeRuler, DragsScrollAndZoomAroundThePress)
{
    RulerBench bench;
    ASSERT_TRUE(bench.BuildRuler()) << bench.Error();
    TimeRuler& ruler = bench.Ruler();
    bench.Watch();
    // The press is given in view coordinates and stays the same for the whole gesture, while the
    // ruler moves beneath it.
    const juce::Point<int> press(100, 5);
    ruler.mouseDown(bench.InView(100, 5, press));
    ruler.mouseDrag(bench.InView(100, 14, press)); // 9 down: below half the band
    EXPECT_EQ(ruler.GetZoom(), 1.0f);
    // The signal carries the visible share and the start of the window, both as fractions of the
    // ruler. The start is the negated x over the width, so an x of 0 prints as -0.000000, and the
    // comparison by text needs that sign.
    EXPECT_EQ(bench.mJournal.Take(), std::vector<std::string>{"ZoomChanged(1.000000,-0.000000)"}) << "-x / width";
    // Half the band, 10 pixels, has to be covered before the gesture counts. Zooming is then
    // measured from this point, so the next event at 115 is exactly 100 pixels further.
    ruler.mouseDrag(bench.InView(100, 15, press)); // 10 down in all: the drag starts, no zoom yet
    EXPECT_EQ(ruler.GetZoom(), 1.0f);
    ruler.mouseDrag(bench.InView(100, 115, press)); // 100 pixels: 2 times
    EXPECT_FLOAT_EQ(ruler.GetZoom(), 2.0f);
    EXPECT_EQ(ruler.getWidth(), 400);
    // The press was on pixel 100 of the ruler. At twice the width the same time is on pixel 200,
    // and 100 - 200 = -100 brings it back under the pointer.
    EXPECT_EQ(ruler.getX(), -100) << "the time under the press stays under it";
    ruler.mouseDrag(bench.InView(130, 115, press)); // 30 to the right: a scroll
    EXPECT_EQ(ruler.getX(), -70);
    // 270 pixels to the right would put the ruler at 200. It stops at 0, and in the other
    // direction at 200 - 400 = -200, where its right edge meets that of the view.
    ruler.mouseDrag(bench.InView(400, 115, press));
    EXPECT_EQ(ruler.getX(), 0) << "never a gap at the left";
    ruler.mouseDrag(bench.InView(-400, 115, press));
    EXPECT_EQ(ruler.getX(), -200) << "nor at the right";
    const auto calls = bench.mJournal.Take();
    ASSERT_FALSE(calls.empty());
    // At zoom 2 and x = -200 the window is 200 / 400 wide and begins at 200 / 400, hence the two
    // halves.
    EXPECT_EQ(calls.back(), "ZoomChanged(0.500000,0.500000)");
    ruler.mouseDrag(bench.InView(-400, 100000, press));
    EXPECT_EQ(ruler.GetZoom(), 256.0f) << "the maximum factor";
    ruler.mouseDrag(bench.InView(-400, -100000, press));
    EXPECT_EQ(ruler.GetZoom(), 1.0f);
    ruler.mouseUp(bench.InView(-400, -100000, press));

    // Empties the journal, so that what is taken after the next gesture comes from that gesture
    // alone.
    bench.mJournal.Take();
    // Whether a drag counts is decided by where the press was. This one starts at y = 30, below
    // the band of 20, and so neither zooms nor emits.
    ruler.mouseDown(bench.InView(50, 30, {50, 30})); // below the band
    ruler.mouseDrag(bench.InView(90, 80, {50, 30}));
    EXPECT_TRUE(bench.mJournal.Take().empty());
    EXPECT_EQ(ruler.GetZoom(), 1.0f);
}

TEST(TimeRuler, WithoutDisplayMouseTheReleaseEndsTheHiddenPointer)
{
    RulerBench bench;
    ASSERT_TRUE(bench.BuildRuler("display-mouse='false'")) << bench.Error();
    TimeRuler& ruler = bench.Ruler();
    // Unbounded movement is a state of the desktop's mouse and not of the ruler. If a release left
    // it on, it would carry over to everything else that uses the pointer.
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    ruler.mouseDown(bench.InView(100, 5, {100, 5}));
    ruler.mouseUp(bench.InView(100, 5, {100, 5}));
    EXPECT_FALSE(source.isUnboundedMouseMovementEnabled());
    ruler.mouseDown(bench.InView(100, 40, {100, 40})); // below the band: ignored
    ruler.mouseUp(bench.InView(100, 40, {100, 40}));
    EXPECT_FALSE(source.isUnboundedMouseMovementEnabled());
}

TEST(TimeRuler, ZoomLimitsFollowTheFactorOrTheInterval)
{
    // Both attributes lead to a largest factor of 1: directly, or through 10 / 6 cut to a whole
    // number. At zoom 1 the ruler is as wide as the view, so there is nothing to scroll either.
    for (const char* attributes : {"max-zoom-factor='1'", "min-time-interval='6'"}) {
        RulerBench bench;
        ASSERT_TRUE(bench.BuildRuler(attributes)) << bench.Error();
        TimeRuler& ruler = bench.Ruler();
        ruler.mouseDown(bench.InView(100, 5, {100, 5}));
        // The first drag passes the start threshold. The next would double the zoom and the last
        // would scroll by 60, if the limit allowed it.
        ruler.mouseDrag(bench.InView(100, 30, {100, 5}));
        ruler.mouseDrag(bench.InView(100, 130, {100, 5}));
        ruler.mouseDrag(bench.InView(160, 130, {100, 5}));
        EXPECT_EQ(ruler.GetZoom(), 1.0f) << attributes;
        EXPECT_EQ(ruler.getX(), 0) << attributes;
    }
    RulerBench bench;
    ASSERT_TRUE(bench.BuildRuler("min-time-interval='0.5'")) << bench.Error();
    TimeRuler& ruler = bench.Ruler();
    // A visible share of 0.05 asks for a factor of 20, exactly the limit of 10 / 0.5.
    ruler.NewZoom(0.05, 0.0);
    EXPECT_EQ(ruler.GetZoom(), 20.0f);
    // A shorter maximum time lowers the limit to 5 / 0.5 = 10. The current zoom of 20 has to
    // follow at once, or the smallest interval would no longer hold.
    ruler.SetMaxValue(5.0);
    EXPECT_EQ(ruler.GetMaxZoomFactor(), 10);
    EXPECT_EQ(ruler.GetZoom(), 10.0f) << "pulled down to the new limit";
}

TEST(TimeRuler, DoubleClickResetsOrAsksForAnAutoZoom)
{
    RulerBench plain;
    ASSERT_TRUE(plain.BuildRuler()) << plain.Error();
    plain.Watch();
    // The window is moved away from its default first, since a reset at zoom 1 could not be
    // noticed.
    plain.Ruler().NewZoom(0.5, 0.5);
    plain.Ruler().mouseDoubleClick(plain.InView(10, 5, {10, 5}));
    EXPECT_TRUE(plain.mJournal.Take().empty());
    EXPECT_EQ(plain.Ruler().GetZoom(), 2.0f);

    RulerBench reset;
    ASSERT_TRUE(reset.BuildRuler("zoom_reset='1'")) << reset.Error();
    reset.Watch();
    reset.Ruler().NewZoom(0.5, 0.5);
    reset.Ruler().mouseDoubleClick(reset.InView(10, 5, {10, 5}));
    EXPECT_EQ(reset.Ruler().GetZoom(), 1.0f);
    EXPECT_EQ(reset.Ruler().getX(), 0);

    RulerBench automatic;
    ASSERT_TRUE(automatic.BuildRuler("zoom_reset='1' auto_zoom_reset='1'")) << automatic.Error();
    automatic.Watch();
    automatic.Ruler().NewZoom(0.5, 0.5);
    automatic.Ruler().mouseDoubleClick(automatic.InView(10, 5, {10, 5}));
    // With both attributes set, the automatic form wins. The ruler asks for an auto zoom and
    // repeats its current window, but keeps its own zoom; changing it is left to whoever listens.
    EXPECT_EQ(automatic.mJournal.Take(),
              (std::vector<std::string>{"AutoZoomReset()", "ZoomChanged(0.500000,0.500000)"}));
    EXPECT_EQ(automatic.Ruler().GetZoom(), 2.0f);
}

TEST(TimeRuler, SlotsFollowAndResetTheWindow)
{
    RulerBench bench;
    ASSERT_TRUE(bench.BuildRuler()) << bench.Error();
    TimeRuler& ruler = bench.Ruler();
    bench.Watch();
    // A share of 0 would mean an endless zoom and is held at the default limit of 256. A share
    // above 1 is held at zoom 1, where the wanted start of 0.3 gives way to 0 because the ruler
    // just fills the view.
    ruler.NewZoom(0.0, 0.3);
    EXPECT_EQ(ruler.GetZoom(), 256.0f);
    ruler.NewZoom(1.5, 0.3);
    EXPECT_EQ(ruler.GetZoom(), 1.0f);
    EXPECT_EQ(ruler.getX(), 0);
    ruler.NewZoom(0.5, 0.5);
    EXPECT_EQ(ruler.GetZoom(), 2.0f);
    EXPECT_EQ(ruler.getX(), -200) << "the right half";
    EXPECT_TRUE(bench.mJournal.Take().empty()) << "NewZoom emits nothing";
    ruler.AutoZoom(0.5);
    // The visible share becomes 0.525, the requested 0.5 plus a margin of 0.025, so the end of the
    // wanted range is not right at the edge.
    EXPECT_FLOAT_EQ(ruler.GetZoom(), 1.0f / 0.525f);
    EXPECT_EQ(ruler.getX(), 0);
    // Unlike NewZoom, a share of 0 is not taken as the largest zoom here but shows everything.
    ruler.AutoZoom(0.0);
    EXPECT_EQ(ruler.GetZoom(), 1.0f);
    ruler.NewZoom(0.25, 0.5);
    ruler.ResetZoom();
    EXPECT_EQ(ruler.GetZoom(), 1.0f);
    EXPECT_EQ(bench.mJournal.Take().size(), 3u) << "AutoZoom twice and ResetZoom emit";
    // Zoom 2 makes the ruler 400 wide in a view of 200, which leaves room for a scroll of up to
    // 200.
    ruler.NewZoom(0.5, 0.0);
    bench.mJournal.Take();
    ruler.ScrollBy(-50);
    EXPECT_EQ(ruler.getX(), -50);
    // The visible width is that of the view and not the 400 of the zoomed ruler.
    EXPECT_EQ(ruler.GetVisibleWidth(), 200);
    ruler.ScrollBy(-500);
    EXPECT_EQ(ruler.getX(), -200);
    EXPECT_TRUE(bench.mJournal.Take().empty()) << "the action's scroll emits nothing";
}

TEST(TimeRuler, TwoRulersConnectedBothWaysFollowEachOtherOnce)
{
    NotifyingBench bench(1);
    ASSERT_TRUE(bench.Build("<smartcomponent title='va' x='0' y='0' w='200' h='50'><timeruler title='a' x='0' y='0' "
                            "w='200' h='50' max_time='10' ruler_height='20'/></smartcomponent>"
                            "<smartcomponent title='vb' x='0' y='60' w='100' h='50'><timeruler title='b' x='0' "
                            "y='0' w='100' h='50' max_time='10' ruler_height='20'/></smartcomponent>"))
        << bench.Error();
    TimeRuler& a = bench.Get<TimeRuler>("a");
    TimeRuler& b = bench.Get<TimeRuler>("b");
    DUI::SignalInfo info;
    ASSERT_TRUE(a.GetSignal("ZoomChanged", info));
    // The signal is fetched by name without its type, so the type named in the cast has to match
    // the signal's own signature.
    auto* fromA = DUI::SignalValueCast<boost::signals2::signal<void(double, double)>*>(info.value);
    ASSERT_TRUE(b.GetSignal("ZoomChanged", info));
    auto* fromB = DUI::SignalValueCast<boost::signals2::signal<void(double, double)>*>(info.value);
    int calls = 0;
    // Both handlers add to one counter, which would also show an echo. The scoped connections are
    // declared after the counter they refer to and are therefore cut before it goes away.
    boost::signals2::scoped_connection ab = fromA->connect([&](double v, double s) { ++calls; b.NewZoom(v, s); });
    boost::signals2::scoped_connection ba = fromB->connect([&](double v, double s) { ++calls; a.NewZoom(v, s); });
    // This works without a guard against recursion only because NewZoom is silent. If it emitted,
    // the two rulers would keep calling each other.
    a.AutoZoom(0.5); // emits: b follows, and b's following emits nothing back
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(b.GetZoom(), 1.0f / 0.525f);
    // The window travels as fractions, so rulers of different widths agree: 100 / 0.525 = 190.5,
    // cut to 190.
    EXPECT_EQ(b.getWidth(), 190);
}

TEST(TimeRuler, WheelAndMagnifyGoOnToTheParent)
{
    // Records where events arrive, so the test can see both that they are passed on and in whose
    // coordinates.
    struct Parent : juce::Component {
        void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails&) override
        {
            wheels.push_back(e.getPosition());
        }
        void mouseMagnify(const juce::MouseEvent& e, float) override { magnifies.push_back(e.getPosition()); }
        std::vector<juce::Point<int>> wheels, magnifies;
    };
    Parent parent;
    parent.setSize(200, 50);
    // The ruler is made directly, without a bench. It is declared after its parent, so it is
    // destroyed first and leaves the parent while that still exists.
    TimeRuler ruler("tr", 10.0f, 20, 2.0f);
    parent.addAndMakeVisible(ruler);
    ruler.setBounds(0, 0, 200, 50);
    // No builder is involved, so this step is called by hand, once the bounds are set. The ruler
    // then has its zoom of 2 and is wider than the parent, without which the wheel could not
    // scroll it.
    ruler.UpdateAfterChildrenLoading();
    ruler.mTrackpadScroll = true;
    juce::MouseWheelDetails wheel{};
    wheel.deltaX = -0.1f;
    ruler.mouseWheelMove(EventAt(ruler, 10, 5), wheel);
    EXPECT_EQ(ruler.getX(), -30) << "(int)(deltaX x 300)";
    ruler.mouseMagnify(EventAt(ruler, 10, 5), 2.0f);
    EXPECT_EQ(ruler.GetZoom(), 2.0f) << "without trackpad zoom the ruler keeps its zoom";
    ASSERT_EQ(parent.wheels.size(), 1u);
    // The event is passed on after the scroll: pixel 10 of a ruler now at -30 is -20 in the
    // parent.
    EXPECT_EQ(parent.wheels[0], juce::Point<int>(-20, 5)) << "in the parent's coordinates";
    EXPECT_EQ(parent.magnifies.size(), 1u);
}

} // namespace
