// The small displays of the keyboards' room: the parameter label's text, the
// spinner's turning, the live clock's history and drawing, the waveform
// display's shapes and drawing (sampled from the painted image).
#include "widgets/keyboards/NotifyingBench.h"

#include "graphics/drawables/ADrawable.h"
#include "widgets/rulers/LiveClock.h"
#include "widgets/rulers/ParamLabel.h"
#include "widgets/rulers/Spinner.h"
#include "widgets/rulers/WaveformDisplay.h"

#include <cmath>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::LiveClock;
using Ondrel::JuceOndrelLib::ParamLabel;
using Ondrel::JuceOndrelLib::Spinner;
using Ondrel::JuceOndrelLib::WaveformDisplay;

constexpr float kPi = 3.14159265f;

// The text is read back from the drawable the component currently shows, so an expectation built
// on it covers what is displayed and not a value held inside the widget. The component must
// already be built.
std::string TextOf(Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent& component)
{
    return component.GetCurrentDrawable()->GetText();
}

TEST(ParamLabel, ShowsTheValueInItsRangeTable)
{
    // The shown number is min + value * (max - min), cut to a whole number: 0.999 of 0..10 is 9.99
    // and shows as 9, not 10. A reversed range counts down: 100 + 0.25 * (0 - 100) = 75. Without a
    // unit the separating space stays, hence the trailing blank in "9 ". In the last row the
    // leading number of '  12abc' counts as 12 and 'x' as 0, so half way is 6.
    const struct {
        std::string attributes;
        float value;
        std::string text;
    } cases[] = {
        {"min-val='0' max-val='100' unit='%'", 0.5f, "50 %"},
        {"min-val='0' max-val='10'", 0.999f, "9 "},
        {"min-val='-50' max-val='50'", 0.25f, "-25 "},
        {"min-val='100' max-val='0' unit='Hz'", 0.25f, "75 Hz"},
        {"min-val='  12abc' max-val='x'", 0.5f, "6 "},
    };
    for (const auto& c : cases) {
        NotifyingBench bench(2);
        // The value goes into the parameter before Build, and no update follows, so the label has
        // to pick it up while it is being constructed.
        bench.mParameters[0].value = c.value;
        ASSERT_TRUE(bench.Build("<param-label title='l' x='0' y='0' w='60' h='20' param='P0' " + c.attributes + "/>"))
            << bench.Error();
        EXPECT_EQ(TextOf(bench.Get<ParamLabel>("l")), c.text) << c.attributes;
    }
    NotifyingBench bench(2);
    ASSERT_TRUE(bench.Build("<param-label title='l' x='0' y='0' w='60' h='20' param='P0' min-val='0' max-val='100' "
                            "unit='%'/>"))
        << bench.Error();
    ParamLabel& label = bench.Get<ParamLabel>("l");
    EXPECT_EQ(TextOf(label), "0 %") << "set at construction";
    // A host change reaches the model first. The view is then refreshed by hand with the
    // parameter's id, so the test does not depend on any message or timer being delivered.
    bench.Controller(label, 0).SetValueFromHost(0.42f);
    label.UpdateViewFromModel(0);
    EXPECT_EQ(TextOf(label), "42 %");
    for (const char* missing : {"min-val", "max-val"}) {
        NotifyingBench broken(2);
        std::string element = "<param-label title='l' min-val='0' max-val='1' x='0' y='0' w='60' h='20' param='P0'/>";
        // One attribute is cut out of the complete element, from its name up to the next space.
        // This works because neither value contains a space and both attributes are followed by
        // another one; keep that order when editing the string.
        const std::size_t at = element.find(std::string(missing) + "=");
        element.erase(at, element.find(' ', at) - at);
        EXPECT_FALSE(broken.Build(element));
        EXPECT_NE(broken.Error().find(std::string("Attribute (") + missing + ") required not defined"),
                  std::string::npos)
            << broken.Error();
    }
}

TEST(Spinner, TurnsOnceAPeriodAtFiftyTicksPerSecond)
{
    NotifyingBench bench(1);
    // The second spinner gives its period as the expression 2*0.5, which must be evaluated to the
    // same 1 second and so to the same step as the first.
    ASSERT_TRUE(bench.Build("<spinner title='s' x='0' y='0' w='20' h='20' period='1'/>"
                            "<spinner title='t' x='0' y='0' w='20' h='20' period='2*0.5'/>"))
        << bench.Error();
    Spinner& spinner = bench.Get<Spinner>("s");
    // At 50 ticks a second and a period of 1 second, one tick turns by 2 pi / 50, about 0.126
    // radians.
    EXPECT_FLOAT_EQ(spinner.GetStep(), 2.0f * kPi / 50.0f);
    EXPECT_EQ(bench.Get<Spinner>("t").GetStep(), spinner.GetStep());
    // The callback is called directly, so a whole period passes without waiting for a real timer.
    for (int i = 0; i < 50; ++i)
        spinner.timerCallback();
    const float angle = spinner.GetAngle();
    // Fifty float additions of the step do not sum to exactly 2 pi. The angle may end just under a
    // full turn or, already wrapped, just above 0, and both count as upright.
    EXPECT_TRUE(angle < 1e-3f || angle > 2.0f * kPi - 1e-3f) << angle;
    // The next tick must land near one step, about 0.126, whichever side of the wrap the rounding
    // left the angle on. An angle that kept growing past 2 pi would fail here.
    spinner.timerCallback();
    EXPECT_NEAR(spinner.GetAngle(), 2.0f * kPi / 50.0f, 1e-3f);
    // The constructor takes the encoded form of a step, and ValueOfStep produces it from a step in
    // radians. Encoding and decoding must cancel out, or a copied spinner would turn at another
    // speed. No spinning state is passed, so the last check shows that spinning is the default.
    Spinner copy("copy", Spinner::ValueOfStep(spinner.GetStep()));
    EXPECT_FLOAT_EQ(copy.GetStep(), spinner.GetStep()) << "a copy turns at the same speed";
    EXPECT_TRUE(copy.IsSpinning());
}

// IsSpinning is the state asked for, while IsTurning also needs the component to be visible. The
// test walks through the combinations in order, and each step relies on the state left by the one
// before.
TEST(Spinner, SpinningFollowsTheSlotAndTheVisibility)
{
    NotifyingBench bench(1);
    ASSERT_TRUE(bench.Build("<spinner title='s' x='0' y='0' w='20' h='20' period='1' spinning='false'/>"))
        << bench.Error();
    Spinner& spinner = bench.Get<Spinner>("s");
    EXPECT_FALSE(spinner.IsTurning());
    EXPECT_EQ(spinner.GetAngle(), 0.0f);
    spinner.SetSpinning(1);
    EXPECT_TRUE(spinner.IsTurning()) << "visible: it starts";
    spinner.timerCallback();
    spinner.timerCallback();
    // Hiding only suspends the movement. The two ticks above have moved the angle to about 0.25
    // radians, and that is kept so the spinner does not jump when shown again.
    spinner.setVisible(false);
    EXPECT_FALSE(spinner.IsTurning()) << "hidden: it stops";
    EXPECT_GT(spinner.GetAngle(), 0.0f) << "and keeps its angle";
    // Switching the state off, unlike hiding, resets the angle, and it does so even though the
    // spinner is still hidden.
    spinner.SetSpinning(0);
    EXPECT_EQ(spinner.GetAngle(), 0.0f) << "stopped: back upright";
    spinner.SetSpinning(1);
    EXPECT_FALSE(spinner.IsTurning()) << "hidden: nothing starts";
    EXPECT_TRUE(spinner.IsSpinning());
}

TEST(Spinner, BuildErrorsTable)
{
    // The rows cover a missing required attribute, an expression that cannot be parsed and a value
    // that is not a boolean. The errors are searched for as substrings, so the reported text may
    // carry more around them.
    const struct {
        std::string attributes, error;
    } cases[] = {
        {"", "Attribute (period) required not defined"},
        {"period='2 x'", "Unknown character or missing operator"},
        {"period='1' spinning='sometimes'", "Invalid argument for attribute spinning"},
    };
    for (const auto& c : cases) {
        NotifyingBench bench(1);
        EXPECT_FALSE(bench.Build("<spinner title='s' x='0' y='0' w='20' h='20' " + c.attributes + "/>"));
        EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error();
    }
    // A zero period cannot go through 2 pi / (50 * period). It has to build without an error and
    // give a step of exactly 0.
    NotifyingBench still(1);
    ASSERT_TRUE(still.Build("<spinner title='s' x='0' y='0' w='20' h='20' period='0'/>")) << still.Error();
    EXPECT_EQ(still.Get<Spinner>("s").GetStep(), 0.0f) << "a period of 0 stands still";
}

class ClockBench : public NotifyingBench {
public:
    // The clock is built in the constructor. The check is an EXPECT because googletest's fatal
    // assertions return from the enclosing function and cannot be used in a constructor.
    explicit ClockBench(const std::string& colours = "bg-color='FF404040' fg-color='FFFF0000'") : NotifyingBench(1)
    {
        EXPECT_TRUE(Build("<liveclock title='c' x='0' y='0' w='100' h='100' param='P0' " + colours + "/>")) << Error();
    }
    LiveClock& Clock() { return Get<LiveClock>("c"); }
    // Each call puts one new position into the clock's history, so the sequence of calls in a test
    // determines the trail that is painted.
    void Show(float value)
    {
        Controller(Clock(), 0).SetValueFromHost(value);
        Clock().UpdateViewFromModel(0);
    }
};

TEST(LiveClock, TheHandPointsByTheValue)
{
    ClockBench bench;
    EXPECT_EQ(bench.Clock().GetAttributesMap().GetName(), "liveclock");
    // The value is a fraction of a clockwise turn from twelve o'clock. Since y grows downwards in
    // the image, 0 points to (0, -1) and 0.25 to (1, 0).
    const struct {
        float value;
        int dx, dy; // towards the hand's tip
    } cases[] = {{0.0f, 0, -1}, {0.25f, 1, 0}, {0.5f, 0, 1}, {0.75f, -1, 0}};
    for (const auto& c : cases) {
        // A fresh clock for each value keeps the history at one position. With a shared one, the
        // wedges between the values would colour pixels that are expected to be free of the hand.
        ClockBench clock;
        clock.Show(c.value);
        PaintProbe probe(100, 100);
        probe.Paint([&](juce::Graphics& g) { clock.Clock().PaintContent(g); });
        // The face is 100 wide, so the hand ends 40 pixels from the centre (50, 50). The sample at
        // 38 lies just inside the tip and the one at 43 just past it.
        EXPECT_EQ(probe.At(50 + 38 * c.dx, 50 + 38 * c.dy), juce::Colours::red) << c.value << ": 0.4 W long";
        EXPECT_NE(probe.At(50 + 43 * c.dx, 50 + 43 * c.dy), juce::Colours::red) << c.value;
        // The third sample lies 30 pixels behind the centre and 20 to the side. For value 0 that
        // is (30, 80), a place the hand must not cover.
        EXPECT_NE(probe.At(50 - 30 * c.dx + 20 * c.dy, 50 - 30 * c.dy + 20 * c.dx), juce::Colours::red) << c.value;
    }
}

TEST(LiveClock, KeepsAnUnwrappedHistoryOfSixteenPositions)
{
    ClockBench bench;
    // Going from 0.9 to 0.1 is read as moving forward through twelve o'clock. The newest position
    // is stored first, as 0.2 pi, and the older one is lowered by a turn, from 1.8 pi to -0.2 pi,
    // so the wedge between them spans only 0.4 pi.
    bench.Show(0.9f);
    bench.Show(0.1f);
    ASSERT_EQ(bench.Clock().GetHistory().size(), 2u);
    EXPECT_NEAR(bench.Clock().GetHistory()[0], 0.2f * kPi, 1e-5f);
    EXPECT_NEAR(bench.Clock().GetHistory()[1], -0.2f * kPi, 1e-5f) << "the older position a turn before";
    ClockBench back;
    back.Show(0.5f);
    back.Show(0.49f);
    // Even a tiny step back is taken as almost a whole turn forwards: 0.98 pi - (pi - 2 pi) = 1.98
    // pi.
    EXPECT_NEAR(back.Clock().GetHistory()[0] - back.Clock().GetHistory()[1], 1.98f * kPi, 1e-4f)
        << "any step back is a wrap";
    // With the two values shown above, twenty positions have now been given. Only the newest
    // sixteen may remain, and n positions bound n - 1 wedges.
    for (int i = 0; i < 18; ++i)
        back.Show(static_cast<float>(i) / 18.0f);
    EXPECT_EQ(back.Clock().GetHistory().size(), 16u) << "15 wedges";
    const auto& history = back.Clock().GetHistory();
    // The newest position is at the front, so the reversed range runs from the oldest to the
    // newest. It must stay sorted across the wraps, because each wedge is drawn from an older
    // angle to a newer one.
    EXPECT_TRUE(std::is_sorted(history.rbegin(), history.rend())) << "never decreasing from older to newer";
}

TEST(LiveClock, AFullTurnIsTheClosedArcAndTheTrailFades)
{
    ClockBench bench; // the trail's circle: centre (50, 50), radius 40
    // 0.5 then 0.49: a wedge of 1.98 pi with its centre line; the sliver left of six o'clock stays out.
    const juce::Path wedge = bench.Clock().TrailWedge(-kPi, 0.98f * kPi);
    // The gap lies between 0.98 pi and pi. Its middle, at 0.99 pi and radius 30, is 50 + 30 *
    // sin(0.99 pi) = 50.94 across and about 80 down. The small tolerance keeps the flattening of
    // the curve from swallowing so narrow a gap.
    EXPECT_FALSE(wedge.contains(50.94f, 80.0f, 0.01f));
    EXPECT_TRUE(wedge.contains(30.0f, 50.0f, 0.01f));
    // 0.5 then 0.4999: more than a turn less pi/1000 apart, the closed arc alone: its sliver is inside.
    const juce::Path arc = bench.Clock().TrailWedge(-kPi, kPi - 0.002f);
    // Here the gap is 0.002 radians, only 0.06 pixels wide at radius 30, and the point is in its
    // middle. It is inside because the arc is closed by a straight line between its ends and not
    // drawn back to the centre.
    EXPECT_TRUE(arc.contains(50.03f, 80.0f, 0.01f));

    // Three positions: the older wedge at a third of the hand's alpha, the newer at two thirds, over the face.
    bench.Show(0.0f);
    // The three values 0, 0.1 and 0.2 never step back, so no wrap is involved and the two wedges
    // share the edge at 0.1 turn.
    bench.Show(0.1f);
    bench.Show(0.2f);
    PaintProbe probe(100, 100);
    probe.Paint([&](juce::Graphics& g) { bench.Clock().PaintContent(g); });
    const juce::Colour older = probe.At(56, 31); // 0.1 turn... a twentieth of a turn from twelve, radius 20
    const juce::Colour newer = probe.At(64, 36); // an eighth of a turn, clear of the hand at 0.2 turn
    // The red channel shows the blend with the face: 64 + 191 / 3 gives 127 for the older wedge
    // and 64 + 2 * 191 / 3 gives 191 for the newer. The margin of 3 absorbs rounding in the
    // blending.
    EXPECT_NEAR(older.getRed(), 0x40 + (255 - 0x40) / 3, 3) << older.toDisplayString(true);
    EXPECT_NEAR(newer.getRed(), 0x40 + 2 * (255 - 0x40) / 3, 3) << newer.toDisplayString(true);
}

TEST(LiveClock, WithoutAForegroundColourOnlyTheFaceShows)
{
    // Passing only the background replaces the whole default argument, so no foreground colour
    // reaches the element.
    ClockBench bench("bg-color='FF404040'");
    // Two positions are shown so that a trail would exist as well. The sample at (80, 50) lies
    // where the first hand pointed, at the edge of the wedge between the two.
    bench.Show(0.25f);
    bench.Show(0.3f);
    PaintProbe probe(100, 100);
    probe.Paint([&](juce::Graphics& g) { bench.Clock().PaintContent(g); });
    EXPECT_EQ(probe.At(80, 50), juce::Colour(0xFF404040u)) << "no hand over the face";
    // Each channel is cut, not rounded: 0x40 is 64, and 64 * 5 / 7 = 45.7 becomes 45, which is
    // 0x2D.
    EXPECT_EQ(probe.At(50, 10), juce::Colour(0xFF2D2D2Du)) << "the mark: the face at 5/7";
}

class WaveBench2 : public NotifyingBench {
public:
    // The order of the children sets the parameter ids used with Set: 0 is the wave form and 1 is
    // the phase. The titles tell the display which is which.
    WaveBench2(const std::string& attributes = "", int height = 100) : NotifyingBench(2)
    {
        EXPECT_TRUE(Build("<waveformdisplay title='w' x='0' y='0' w='200' h='" + std::to_string(height) +
                          "' axis-color='FF000000' wave-color='FF0000FF' " + attributes +
                          "><multiple_params title='WaveForm' param='P0'/><multiple_params title='Phase' "
                          "param='P1'/></waveformdisplay>"))
            << Error();
    }
    WaveformDisplay& Wave() { return Get<WaveformDisplay>("w"); }
    void Set(int id, float value)
    {
        Controller(Wave(), id).SetValueFromHost(value);
        Wave().UpdateViewFromModel(static_cast<DUI::ParamId>(id));
    }
};

TEST(WaveformDisplay, ShapesByTheWaveFormParameterTable)
{
    WaveBench2 bench;
    WaveformDisplay& wave = bench.Wave();
    EXPECT_EQ(wave.GetWaveform(), WaveformDisplay::kSine);
    EXPECT_GT(wave.Sample(0.1f), 0.0f) << "centred: the sine leaves the left edge downwards";
    EXPECT_LT(wave.Sample(0.6f), 0.0f) << "and crosses the vertical axis upwards";
    // The samples are screen directions, so +1 is the bottom and -1 the top, and positions are
    // fractions of the width. The value selects one of five shapes in steps of 0.25. It is not
    // rounded to the nearest step: 0.2 * 4 = 0.8 would round to the triangle, yet the sine is
    // expected.
    const struct {
        float value;
        int shape;
        float at0, at25;
    } cases[] = {
        {0.2f, WaveformDisplay::kSine, 0.0f, 1.0f},
        {0.25f, WaveformDisplay::kTriangle, -1.0f, 0.0f},
        {0.5f, WaveformDisplay::kSawtooth, 0.0f, 0.5f},
        {0.75f, WaveformDisplay::kReversedSawtooth, 0.0f, -0.5f},
        {1.0f, WaveformDisplay::kSquare, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        bench.Set(0, c.value);
        EXPECT_EQ(wave.GetWaveform(), c.shape) << c.value;
        EXPECT_NEAR(wave.Sample(0.0f), c.at0, 1e-5f) << c.value;
        EXPECT_NEAR(wave.Sample(0.25f), c.at25, 1e-5f) << c.value;
        bench.Set(1, 0.5f);
        const float shifted = wave.Sample(0.1f);
        // The phase goes back to 0 before the comparison sample is taken. The next row needs this
        // too, since its table values are for phase 0.
        bench.Set(1, 0.0f);
        EXPECT_NEAR(shifted, wave.Sample(0.6f), 1e-5f) << "phase 0.5 shifts by half a period";
    }
    // Without centring, the curve is moved by half a period. The sine therefore changes sign at
    // 0.1, and the triangle starts at +1 where the centred one started at -1.
    WaveBench2 plain("centered='false'");
    EXPECT_LT(plain.Wave().Sample(0.1f), 0.0f) << "not centred: the sine starts upwards";
    plain.Set(0, 0.25f);
    EXPECT_NEAR(plain.Wave().Sample(0.0f), 1.0f, 1e-5f) << "the triangle starts at the bottom";
}

TEST(WaveformDisplay, PaintsAxesAndTheWave)
{
    WaveBench2 bench;
    WaveformDisplay& wave = bench.Wave();
    PaintProbe probe(200, 100, juce::Colours::white);
    probe.Paint([&](juce::Graphics& g) { wave.PaintContent(g); });
    // At x = 50, a quarter of the width, the sine is at its lowest point. The axis at mid-height
    // is therefore seen without the wave or its glow on top of it.
    EXPECT_EQ(probe.At(50, 50), juce::Colours::black) << "the horizontal axis (away from the wave's glow)";
    EXPECT_EQ(probe.At(100, 10), juce::Colours::black) << "the vertical axis";
    // The extremes are sampled 6 pixels inside the edges, at a quarter and three quarters of the
    // width. The tolerance allows for blending with the white background.
    EXPECT_TRUE(NearColour(probe.At(50, 94), juce::Colours::blue, 40)) << probe.At(50, 94).toDisplayString(true);
    EXPECT_TRUE(NearColour(probe.At(150, 6), juce::Colours::blue, 40)) << probe.At(150, 6).toDisplayString(true);
    EXPECT_EQ(probe.At(150, 80).getBlue(), 255) << "the fill beneath the wave";

    WaveBench2 plain("centered='0'");
    PaintProbe flat(200, 100, juce::Colours::white);
    flat.Paint([&](juce::Graphics& g) { plain.Wave().PaintContent(g); });
    EXPECT_NE(flat.At(100, 20), juce::Colours::black) << "no vertical axis";

    // A width of 0 must not disturb the drawing. Exactly 100 black pixels means a single column
    // over the full height, with no horizontal axis.
    bench.Wave().setSize(0, 100);
    PaintProbe none(10, 100);
    none.Paint([&](juce::Graphics& g) { bench.Wave().PaintContent(g); });
    EXPECT_EQ(none.Count([](juce::Colour c) { return c == juce::Colours::black; }), 100) << "only the vertical axis";
    bench.Wave().setSize(200, 200);
    EXPECT_FLOAT_EQ(bench.Wave().StrokeScale(), 2.0f) << "stroke 12, glow 64";
}

TEST(WaveformDisplay, IdsAndNamesMustMatch)
{
    // The second child has a parameter but no title, which leaves two ids facing one name. The
    // build has to fail instead of guessing which role the unnamed parameter plays.
    NotifyingBench bench(2);
    EXPECT_FALSE(bench.Build("<waveformdisplay title='w' x='0' y='0' w='20' h='20'><multiple_params title='WaveForm' "
                             "param='P0'/><multiple_params param='P1'/></waveformdisplay>"));
    EXPECT_NE(bench.Error().find("The lists of param id and param name must have the same size"), std::string::npos)
        << bench.Error();
}

} // namespace
