// The self-drawn progress bar: percentage texts, the filled span, the
// sweeping band through the clock seam, full hiding and polling.
#include "ButtonTestSupport.h"

#include "widgets/status/CircularStatusBar.h"
#include "widgets/status/ProgressBar.h"
#include "widgets/status/StatusBar.h"

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ProgressBar;

// The clock of the sweeping band at a fixed time while it lives.
class FixedClock {
public:
    // The clock is static and shared by every ProgressBar, so it is set for a scope and not for
    // one bar.
    explicit FixedClock(int64_t microseconds) { ProgressBar::SetClock([microseconds] { return microseconds; }); }
    // An empty function removes the fixed clock. It does not bring back an earlier one, so two of
    // these objects should not be alive at once.
    ~FixedClock() { ProgressBar::SetClock({}); }
};

// Throws when the build fails, because the ASSERT macros of GoogleTest work only in functions
// returning void. The bar belongs to the bench, so the reference must not outlive it.
ProgressBar& BuildBar(ButtonBench& bench, const std::string& attributes = {})
{
    if (!bench.Build("<progressbar title='bar' x='0' y='0' w='200' h='12' bg-color='ff202020' fg-color='ff00ff00' " +
                     attributes + "/>"))
        throw std::runtime_error(bench.Error());
    return bench.Get<ProgressBar>("bar");
}

TEST(ProgressBar, SetProgressTable)
{
    struct Case {
        double value;
        std::string text;
        float x0, x1;
    };
    // Set before the first bar exists and kept for the whole loop, since the last two rows depend
    // on the time: at one second the band covers 0.3 to 0.7 of the width, pixels 60 to 140.
    const FixedClock clock(1000000);
    // On 200 pixels 0.125 fills 25, while its text rounds 12.5 up to 13%. Values outside 0 to 1,
    // here 1.5 and -1, mean unknown progress: a sweeping band and no text.
    for (const Case& c : std::vector<Case>{{0.5, "50%", 0.0f, 100.0f},
                                           {0.125, "13%", 0.0f, 25.0f},
                                           {1.0, "100%", 0.0f, 200.0f},
                                           {1.5, "", 0.3f * 200.0f, 0.7f * 200.0f},
                                           {-1.0, "", 0.3f * 200.0f, 0.7f * 200.0f}}) {
        ButtonBench bench;
        ProgressBar& bar = BuildBar(bench);
        CallSlot<void(double)>(bar, "SetProgress", c.value);
        EXPECT_EQ(bar.GetText(), c.text) << c.value;
        EXPECT_TRUE(bar.IsShowing());
        EXPECT_NEAR(bar.GetFilledSpan().getStart(), c.x0, 0.01f) << c.value;
        EXPECT_NEAR(bar.GetFilledSpan().getEnd(), c.x1, 0.01f) << c.value;
    }
}

TEST(ProgressBar, PaintsTheFilledShareAndFullHide)
{
    ButtonBench bench;
    ProgressBar& bar = BuildBar(bench);
    CallSlot<void(double)>(bar, "SetProgress", 0.5);
    PaintProbe probe(200, 12, juce::Colours::transparentBlack, "half");
    probe.PaintComponent(bar);
    // Half of 200 pixels puts the boundary at x = 100. The two samples lie ten pixels from either
    // end, well away from it.
    EXPECT_EQ(probe.At(10, 1), juce::Colour(0xff00ff00));
    EXPECT_EQ(probe.At(190, 1), juce::Colour(0xff202020));
    bar.Hide();
    EXPECT_FALSE(bar.IsShowing());
    PaintProbe idle(200, 12);
    idle.PaintComponent(bar);
    EXPECT_EQ(idle.At(10, 1), juce::Colour(0xff202020)) << "the background alone while inactive";

    // Without full-hide an inactive bar still paints its background, as above. This one was never
    // shown and must leave the probe untouched.
    ButtonBench hidden;
    ProgressBar& full = BuildBar(hidden, "full-hide='true'");
    PaintProbe nothing(200, 12);
    nothing.PaintComponent(full);
    EXPECT_EQ(nothing.CountPainted(), 0) << "not even the background";
}

TEST(ProgressBar, StatusAndPolling)
{
    ButtonBench bench;
    ProgressBar& bar = BuildBar(bench, "concatenate-percent-and-status='true'");
    double value = 0.42;
    // Show takes the address of value and the poll reads it again later, so the variable must live
    // as long as the bar polls it. The flag adds the percentage to the status; with false the text
    // is the status alone.
    bar.Show(&value, true, "Loading");
    EXPECT_EQ(bar.GetText(), "Loading: 42%");
    value = 0.5;
    // The timer callbacks are called by hand, which makes the test independent of a message loop
    // and of real time.
    bar.timerCallback(ProgressBar::kPollTimer);
    EXPECT_EQ(bar.GetText(), "Loading: 50%") << "the poll follows the value";
    bar.Show(&value, false, "Reading");
    EXPECT_EQ(bar.GetText(), "Reading");
    bar.mCloseOnHide = true;
    bar.timerCallback(ProgressBar::kHideTimer);
    EXPECT_FALSE(bar.IsShowing());
    EXPECT_FALSE(bar.isVisible()) << "close-on-hide closes the widget";
}

TEST(StatusBar, HostsJucesBarAndReplacesIt)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<statusbar title='s' x='0' y='0' w='120' h='14' fg-color='ff3366cc'/>")) << bench.Error();
    auto& bar = bench.Get<Ondrel::JuceOndrelLib::StatusBar>("s");
    EXPECT_FALSE(bar.IsShowing());
    double value = 0.3;
    bar.Show(&value, true, "");
    ASSERT_NE(bar.GetJuceBar(), nullptr);
    juce::ProgressBar* first = bar.GetJuceBar();
    // In a widget of 120 by 14 the inner bar leaves one pixel free at the top, the right and the
    // bottom.
    EXPECT_EQ(first->getBounds(), juce::Rectangle<int>(0, 1, 119, 12));
    EXPECT_EQ(first->findColour(0x1001a00), juce::Colour(0xff3366cc)) << "the fg- colour is the foreground";
    EXPECT_EQ(first->getParentComponent(), &bar);
    // The pointer in first is not used from here on, because the bar it names has been replaced.
    // Counting the children shows that the old one is really gone.
    bar.Show(&value, false, "Saving");
    EXPECT_EQ(bar.getNumChildComponents(), 1) << "a second Show replaces the bar";
    bar.mCloseOnHide = true;
    bar.Hide();
    EXPECT_EQ(bar.GetJuceBar(), nullptr);
    EXPECT_FALSE(bar.isVisible());
}

TEST(CircularStatusBar, QuarterArcFromTwelveOClock)
{
    ButtonBench missing;
    // The radius has no default: leaving it out must fail the build with a message naming the
    // attribute.
    EXPECT_FALSE(missing.Build("<circularstatusbar title='c' x='0' y='0' w='40' h='40' thickness='4'/>"));
    EXPECT_NE(missing.Error().find("Attribute (radius) required not defined"), std::string::npos) << missing.Error();

    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<circularstatusbar title='c' x='0' y='0' w='40' h='40' radius='15' thickness='4' "
                            "fg-color='ffff0000' text-color='ffffffff'/>"))
        << bench.Error();
    auto& bar = bench.Get<Ondrel::JuceOndrelLib::CircularStatusBar>("c");
    // A quarter is 90 degrees clockwise from the top. The centre is (20, 20) and the radius 15, so
    // (20, 5) is on the ring, and (31, 9), about 15.6 away, is still within the thickness of 4.
    CallSlot<void(double)>(bar, "SetProgress", 0.25);
    PaintProbe probe(40, 40, juce::Colours::transparentBlack, "quarter");
    probe.PaintComponent(bar);
    const juce::Colour red(0xffff0000);
    EXPECT_EQ(probe.At(20, 5), red) << "twelve o'clock";
    EXPECT_EQ(probe.At(31, 9), red) << "between twelve and three";
    EXPECT_NE(probe.At(20, 35), red) << "six o'clock stays empty";
    EXPECT_NE(probe.At(5, 20), red) << "nine o'clock stays empty";
    EXPECT_EQ(probe.Count([](juce::Colour c) { return c == juce::Colours::white; }), 0) << "no text beside the arc";
}

} // namespace
