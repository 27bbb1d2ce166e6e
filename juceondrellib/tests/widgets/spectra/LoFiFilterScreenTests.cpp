// The LoFi screen: its parameter roles, the filters' curves and cutoffs, the
// Nyquist marker, the display mode's delayed return and the drag axes.
#include "ButtonTestSupport.h"
#include "GuiTestSupport.h"
#include "SpectrumTestSupport.h"

#include "mapping/PotardMappingVariant.h"
#include "widgets/spectra/LoFiFilterScreen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::FeedbackStreamBuffer;
using Ondrel::JuceOndrelLib::LoFiFilterScreen;

// The position of each name matters: 0 and 1 are the audio streams, 2 is the mapped frequency and
// 4 the jitter. From index 2 on, a name serves both as the fake parameter's name and as its XML
// title.
const char* const kRoles[] = {"audio-input",   "audio-output",    "freq",           "freq-cont", "jitter",
                              "pre-filter-on", "pre-filter-freq", "post-filter-on", "post-filter-freq"};

class LoFiBench {
public:
    LoFiBench()
    {
        // The streams get their rate first, because a stream has no queue until SetSampleRate has
        // been called.
        for (auto& stream : mStreams)
            stream.SetSampleRate(48000.0f);
        // The stream parameters are called In and Out rather than by their roles, so Build has to
        // translate indices 0 and 1 when it writes the param attribute.
        mBench.mParameters = {StreamParameter("In", &mStreams[0]), StreamParameter("Out", &mStreams[1])};
        for (int i = 2; i < 9; ++i) {
            FakeParameter parameter{kRoles[i]};
            if (i == 2) {
                auto mapping = std::make_shared<Ondrel::MappingTools::PotardMappingVariant>();
                mapping->SetRange(0.0f, 48000.0f);
                parameter.mapping = mapping;
                parameter.value = 0.5f; // 24 kHz: Nyquist 12 kHz
            }
            // Jitter starts mid-range; the other parameters keep their value, including the 0.5
            // just given to freq.
            parameter.value = i == 4 ? 0.5f : parameter.value;
            mBench.mParameters.push_back(parameter);
        }
    }
    // Leaves out the role whose title equals skip; the empty default matches none. The attributes
    // text is pasted into the opening tag, so it must consist of complete name='value' pairs. On
    // false, Error() holds the message.
    bool Build(const std::string& skip = "", const std::string& attributes = "")
    {
        std::string xml = "<filterscreen_lofi title='l' x='0' y='0' w='200' h='100' window-size-samples='1024' "
                          "min-frequency='20' max-frequency='20000' " + attributes + ">";
        for (int i = 0; i < 9; ++i)
            if (skip != kRoles[i])
                xml += std::string("<multiple_params param='") + (i == 0 ? "In" : i == 1 ? "Out" : kRoles[i]) +
                       "' title='" + kRoles[i] + "'/>";
        // Every build carries this unknown title, so the successful builds also prove that extra
        // names are ignored.
        xml += "<multiple_params param='In' title='something-else'/>";
        return mBench.Build(xml + "</filterscreen_lofi>");
    }
    LoFiFilterScreen& Get() { return mBench.Get<LoFiFilterScreen>("l"); }
    // The role indexes the screen's id list. Casting to a reference throws on a controller of
    // another type instead of yielding a null pointer.
    FakeController& Controller(LoFiFilterScreen::Role role)
    {
        return dynamic_cast<FakeController&>(Get().GetParameterController(Get().GetRoleIds()[role]));
    }
    // Stores the value first and then tells the screen which id changed; in the reverse order the
    // screen would read the old value.
    void Set(LoFiFilterScreen::Role role, float value)
    {
        Controller(role).SetValueFromHost(value);
        Get().UpdateViewFromModel(Get().GetRoleIds()[role]);
    }
    std::string Error() const { return mBench.Error(); }
    ButtonBench mBench;

private:
    FeedbackStreamBuffer mStreams[2];
};

// Builds a single left click whose mouse-down position is fixed at (100, 50), the centre of the
// 200 x 100 screen. Gestures should therefore start there to stay consistent with their events.
juce::MouseEvent Mouse(juce::Component& widget, juce::Point<float> at)
{
    return {juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f,
            0.0f, 0.0f, 0.0f, &widget, &widget, juce::Time::getCurrentTime(), {100.0f, 50.0f},
            juce::Time::getCurrentTime(), 1, false};
}

TEST(LoFiFilterScreen, MissingRolesAndExtraNames)
{
    for (const char* role : {"audio-input", "audio-output", "jitter", "post-filter-freq"}) {
        LoFiBench bench;
        EXPECT_FALSE(bench.Build(role)) << role;
        EXPECT_EQ(bench.Error(), std::string(role) + " param not defined");
    }
    LoFiBench bench;
    ASSERT_TRUE(bench.Build()) << bench.Error();
    LoFiFilterScreen& screen = bench.Get();
    EXPECT_EQ(screen.GetCurveCount(), 2u);
    // Seven ids match the nine roles less the two audio streams.
    EXPECT_EQ(screen.GetRoleIds().size(), 7u);
}

TEST(LoFiFilterScreen, FiltersFollowTheirParameters)
{
    LoFiBench bench;
    ASSERT_TRUE(bench.Build()) << bench.Error();
    LoFiFilterScreen& screen = bench.Get();
    bench.Set(LoFiFilterScreen::Freq, 0.5f);
    EXPECT_FLOAT_EQ(screen.GetNyquist(), 12000.0f);
    EXPECT_FALSE(screen.IsPreFilterOn());
    // A value of 0.6 shows that the switch does not need an exact 1 to count as on.
    bench.Set(LoFiFilterScreen::PreFilterOn, 0.6f);
    EXPECT_TRUE(screen.IsPreFilterOn());
    // Octaves 0: the cutoff at the Nyquist frequency; -4: four octaves below; clamped to the range.
    bench.Set(LoFiFilterScreen::PreFilterFreq, 0.5f);
    EXPECT_FLOAT_EQ(screen.GetPreFilterOctaves(), 0.0f);
    EXPECT_FLOAT_EQ(screen.CutoffOf(0.0f), 12000.0f);
    // Four octaves down divides by 16: 12000 / 16 = 750 Hz. Four octaves up would give 192000 Hz,
    // so the next check meets the 20000 Hz maximum from the XML.
    EXPECT_FLOAT_EQ(screen.CutoffOf(-4.0f), 750.0f);
    EXPECT_FLOAT_EQ(screen.CutoffOf(4.0f), 20000.0f);
    bench.Set(LoFiFilterScreen::PreFilterFreq, 0.0f);
    EXPECT_FLOAT_EQ(screen.GetPreFilterOctaves(), -4.0f);

    // At the cutoff the curve lies at (1 + 5/3 log10 0.5) 0.9 h; far below at 0.9 h.
    Ondrel::JuceOndrelLib::OpenGLGraphicalUtility::PointList points;
    // The frequencies are deliberately unsorted: points keep the input order and x is the index,
    // so 8000 Hz lands at x = 2. Larger y means a higher level, and y may fall below 0 without
    // being clamped.
    LoFiFilterScreen::BuildFilterPoints(1000.0f, {1000.0f, 10.0f, 8000.0f}, 100.0f, points);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[0].y, 44.8f, 0.05f);
    EXPECT_NEAR(points[1].y, 90.0f, 0.01f);
    EXPECT_LT(points[2].y, 0.0f);
    EXPECT_FLOAT_EQ(points[2].x, 2.0f);
}

TEST(LoFiFilterScreen, MarkerWaitsForThePointFrequencies)
{
    LoFiBench bench;
    ASSERT_TRUE(bench.Build()) << bench.Error();
    LoFiFilterScreen& screen = bench.Get();
    EXPECT_FALSE(screen.HasFrequencies());
    // The first timer tick supplies the frequencies; right after the build there are none.
    screen.timerCallback();
    EXPECT_TRUE(screen.HasFrequencies()) << "the build laid it out and configured it";
    bench.Set(LoFiFilterScreen::Freq, 0.5f);
    const float top = screen.GetAnalysis().GetHighFrequency();
    // The marker sits on the logarithmic axis across 199 pixels, the width less one. With a top of
    // 20000 Hz that is 199 x 2.778 / 3, about 184.3.
    EXPECT_NEAR(screen.NyquistMarkerX(), 199.0f * std::log10(12000.0f / 20.0f) / std::log10(top / 20.0f), 0.5f);
}

TEST(LoFiFilterScreen, IdleReturnsToNormalAfter300Ms)
{
    LoFiBench bench;
    ASSERT_TRUE(bench.Build()) << bench.Error();
    LoFiFilterScreen& screen = bench.Get();
    int64_t now = 1'000'000;
    // The clock counts microseconds and reads now by reference, so the test moves time by changing
    // the variable and needs no sleeping.
    screen.SetClock([&now] { return now; });
    CallSlot<void(const std::string&)>(screen, "SetDisplayMode", std::string("pre-filter"));
    EXPECT_EQ(screen.GetFilterDisplayMode(), 1);
    // Idle only starts the wait; the pre-filter mode stays until a timer tick finds the delay
    // over.
    CallSlot<void(const std::string&)>(screen, "SetDisplayMode", std::string("idle"));
    now += 200'000;
    screen.timerCallback();
    EXPECT_EQ(screen.GetFilterDisplayMode(), 1);
    // This makes 299,999 microseconds, one short of the delay. The next single step reaches
    // exactly 300,000, which already counts as elapsed.
    now += 99'999;
    screen.timerCallback();
    EXPECT_EQ(screen.GetFilterDisplayMode(), 1);
    now += 1;
    screen.timerCallback();
    EXPECT_EQ(screen.GetFilterDisplayMode(), 0);
    CallSlot<void(const std::string&)>(screen, "SetDisplayMode", std::string("bogus"));
    EXPECT_EQ(screen.GetFilterDisplayMode(), 0);
}

TEST(LoFiFilterScreen, DragLeavesTheDeadZoneThenMovesItsAxis)
{
    LoFiBench bench;
    ASSERT_TRUE(bench.Build()) << bench.Error();
    LoFiFilterScreen& screen = bench.Get();
    bench.Set(LoFiFilterScreen::Jitter, 0.5f);
    bench.Set(LoFiFilterScreen::FreqCont, 0.5f);
    screen.mouseDown(Mouse(screen, {100.0f, 50.0f}));
    // The pointer is 5 right and 10 down from the press, too little to choose an axis.
    screen.mouseDrag(Mouse(screen, {105.0f, 60.0f}));
    EXPECT_FALSE(screen.IsDraggingVertically()) << "still in the dead zone";
    // 10 right and 20 down: out vertically, nothing moves yet.
    screen.mouseDrag(Mouse(screen, {110.0f, 70.0f}));
    EXPECT_TRUE(screen.IsDraggingVertically());
    EXPECT_FLOAT_EQ(bench.Controller(LoFiFilterScreen::Jitter).GetValue(), 0.5f);
    screen.mouseDrag(Mouse(screen, {110.0f, 85.0f}));
    // Movement counts from y = 70, where the drag left the dead zone, not from the press at 50: 15
    // / 750 = 0.02, so the value drops to 0.48. Counting from the press would give about 0.453.
    EXPECT_NEAR(bench.Controller(LoFiFilterScreen::Jitter).GetValue(), 0.5f - 15.0f / 750.0f, 1e-5f);
    // The 10 pixels of sideways travel must not leak into the other axis once the drag is
    // vertical.
    EXPECT_FLOAT_EQ(bench.Controller(LoFiFilterScreen::FreqCont).GetValue(), 0.5f);
    screen.mouseUp(Mouse(screen, {110.0f, 85.0f}));
    EXPECT_FALSE(screen.IsDraggingVertically());
}

} // namespace
