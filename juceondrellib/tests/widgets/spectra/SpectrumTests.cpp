// The spectrum widget: its build errors, the stream record handed over by its
// parameter, and its slots (curve numbers outside the range change nothing).
#include "ButtonTestSupport.h"
#include "GuiTestSupport.h"

#include "SpectrumTestSupport.h"
#include "graphics/effects/FeedbackStreamBuffer.h"
#include "widgets/spectra/Spectrum.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::FeedbackStreamBuffer;
using Ondrel::JuceOndrelLib::Spectrum;

// The parameter's value is the address of the stream, not its samples: memcpy reads from the
// pointer variable itself. The buffer is always eight bytes, and a narrower pointer would leave
// the rest zero.
std::vector<char> PointerBytes(FeedbackStreamBuffer* stream)
{
    std::vector<char> bytes(8, 0);
    std::memcpy(bytes.data(), &stream, sizeof stream);
    return bytes;
}

// Offers the widget four parameters: two streams, a data value too short for a pointer, and a
// plain one that is no data at all. The parameters hold addresses of this object's own members, so
// a copied bench would still refer to the streams of the first.
class SpectrumBench {
public:
    SpectrumBench()
    {
        mStreams[0].SetSampleRate(48000.0f);
        mStreams[1].SetSampleRate(48000.0f);
        FakeParameter first{"Stream1"};
        first.dataSize = 8;
        first.data = PointerBytes(&mStreams[0]);
        FakeParameter second{"Stream2"};
        second.dataSize = 8;
        second.data = PointerBytes(&mStreams[1]);
        FakeParameter shortData{"Short"};
        shortData.dataSize = 4;
        shortData.data = {1, 2, 3, 4};
        mBench.mParameters = {first, second, shortData, FakeParameter{"Level"}};
    }
    // The title is fixed because Get() looks the widget up by it, and the width of 300 is what the
    // analysis later reports as its point count.
    bool Build(const std::string& attributes, const std::string& children = "")
    {
        return mBench.Build("<spectrum title='s' x='0' y='0' w='300' h='100' " + attributes + ">" + children +
                            "</spectrum>");
    }
    std::string Error() const { return mBench.Error(); }
    Spectrum& Get() { return mBench.Get<Spectrum>("s"); }
    FeedbackStreamBuffer& Stream(size_t i) { return mStreams[i]; }

private:
    // Declared before mBench so that the streams are destroyed after it: the widget keeps raw
    // pointers to them.
    FeedbackStreamBuffer mStreams[2];
    ButtonBench mBench;
};

TEST(Spectrum, BuildErrors)
{
    // Pairs of attributes and the exact message expected. The window size 0 has its own row
    // because the usual bit test, n & (n - 1), also gives zero for 0 and would take it for a power
    // of two.
    const std::pair<std::string, std::string> cases[] = {
        {"", "s: Stream parameter ID is mandatory."},
        {"param='Stream1' alpha-mapping-order='0'", "s: Exponential mapping can't have 0 order (not defined)"},
        {"param='Level'", "Spectrum : Level param must be a stream data."},
        {"param='Stream1' window-size-samples='1000'", "s: Parameter window-size-samples must be a power of two."},
        {"param='Stream1' window-size-samples='0'", "s: Parameter window-size-samples must be a power of two."},
        {"param='Stream1' frequency-axis='mel'",
         "s: Parameter frequency-axis has unknown value: mel. Can only be log or lin"},
        {"param='Stream1' overlap-factor='2' hop-size-ms='10'", "s: hop-size and overlap-factor are exclusive."},
        {"param='Stream1' display-mode='bars'",
         "s: Parameter display-mode has unknown value: bars. Can only be curve, curve-gradient or gradient"},
    };
    for (const auto& [attributes, error] : cases) {
        // A new bench for each row, so an error left by one build can't satisfy the next.
        SpectrumBench bench;
        EXPECT_FALSE(bench.Build(attributes)) << attributes;
        EXPECT_EQ(bench.Error(), error) << attributes;
    }
}

TEST(Spectrum, StreamRecordConfiguresTheAnalysisAndIsPulled)
{
    SpectrumBench bench;
    ASSERT_TRUE(bench.Build("param='Stream1' window-size-samples='1024' overlap-factor='2' display-mode='gradient'"))
        << bench.Error();
    Spectrum& spectrum = bench.Get();
    // The stream pointer, the analysis settings and the timer are checked after this call. A build
    // that succeeds doesn't by itself show that the record was read.
    spectrum.UpdateAfterChildrenLoading();
    EXPECT_EQ(spectrum.GetStream(0), &bench.Stream(0));
    EXPECT_FLOAT_EQ(spectrum.GetAnalysis().GetSampleRate(), 48000.0f);
    EXPECT_EQ(spectrum.GetAnalysis().GetPointCount(), 300u);
    EXPECT_EQ(spectrum.GetDisplayMode(), 1);
    EXPECT_TRUE(spectrum.isTimerRunning());
    EXPECT_EQ(spectrum.GetFrequencyGrid().GetLabels().size(), 3u); // built with the analysis

    // Four windows of 1024 samples, enough for a spectrum whatever the overlap. At 48 kHz a step
    // of 0.2 radians per sample is a tone of about 1528 Hz.
    std::vector<float> sine(4096);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = std::sin(0.2f * static_cast<float>(i));
    bench.Stream(0).Write(sine.data(), sine.size());
    // Called directly instead of waiting for the timer. The pull must give curve 0 data and also
    // drain the queue, which the last check reads as zero.
    EXPECT_TRUE(spectrum.PullStreams());
    EXPECT_TRUE(spectrum.GetAnalysis().HasData(0));
    EXPECT_EQ(bench.Stream(0).GetQueue()->GetReadable(), 0u);
}

// Four bytes can't hold the eight-byte record. The build still succeeds, since the parameter is of
// the data kind; the stream stays null, the analysis is not configured and no timer runs.
TEST(Spectrum, ShortValueLeavesTheTimerStopped)
{
    SpectrumBench bench;
    ASSERT_TRUE(bench.Build("param='Short'")) << bench.Error();
    Spectrum& spectrum = bench.Get();
    spectrum.UpdateAfterChildrenLoading();
    EXPECT_EQ(spectrum.GetStream(0), nullptr);
    EXPECT_FALSE(spectrum.isTimerRunning());
    EXPECT_FALSE(spectrum.GetAnalysis().IsConfigured());
}

// Slots and attributes count curves from 1, the getters from 0: spectrum-color-2 and slot number 2
// both mean GetColour(1). The steps share one widget, so each check builds on the colours left by
// the slots before it.
TEST(Spectrum, SlotsAndTheirCurveNumbers)
{
    SpectrumBench bench;
    ASSERT_TRUE(bench.Build("spectrum-color-2='ff00ff00'",
                            "<multiple_params param='Stream1'/><multiple_params param='Stream2'/>")) << bench.Error();
    Spectrum& spectrum = bench.Get();
    ASSERT_EQ(spectrum.GetCurveCount(), 2u);
    EXPECT_EQ(spectrum.GetColour(0).getARGB(), 0xFFFFE4C4u);
    EXPECT_EQ(spectrum.GetColour(1).getARGB(), 0xFF00FF00u);

    // Text that is no hex number gives transparent white, and this slot has no curve number, so
    // both curves change, including the one coloured by its attribute.
    CallSlot<void(const std::string&)>(spectrum, "SetSpectrumColor", std::string("not hex"));
    EXPECT_EQ(spectrum.GetColour(0).getARGB(), 0x00FFFFFFu);
    EXPECT_EQ(spectrum.GetColour(1).getARGB(), 0x00FFFFFFu);
    CallSlot<void(const std::string&, int)>(spectrum, "SetSpectrumColorForIndex", std::string("80112233"), 2);
    EXPECT_EQ(spectrum.GetColour(1).getARGB(), 0x80112233u);
    // With two curves, 3 is just past the last and 0 just before the first. Neither may touch a
    // colour, so both keep their earlier values.
    CallSlot<void(const std::string&, int)>(spectrum, "SetSpectrumColorForIndex", std::string("ff000000"), 3);
    CallSlot<void(const std::string&, int)>(spectrum, "SetSpectrumOutlineColorForIndex", std::string("ff000000"), 0);
    EXPECT_EQ(spectrum.GetColour(1).getARGB(), 0x80112233u);
    EXPECT_EQ(spectrum.GetOutlineColour(0).getARGB(), 0xFFFFE4C4u);

    // The second argument is the visibility: 0 hides the curve, 1 shows it again further down.
    CallSlot<void(int, int)>(spectrum, "DisplaySpectrum", 2, 0);
    EXPECT_FALSE(spectrum.GetAnalysis().IsDisplayed(1));
    CallSlot<void(int, int)>(spectrum, "DisplaySpectrum", 5, 0);
    CallSlot<void(int, int)>(spectrum, "DisplaySpectrum", -1, 0);
    EXPECT_TRUE(spectrum.GetAnalysis().IsDisplayed(0));
    CallSlot<void(int, int)>(spectrum, "DisplaySpectrum", 2, 1);
    EXPECT_TRUE(spectrum.GetAnalysis().IsDisplayed(1));

    // The lower limit comes first, then the upper one.
    CallSlot<void(int, int)>(spectrum, "SetdBScale", -90, -6);
    EXPECT_FLOAT_EQ(spectrum.GetMinDb(), -90.0f);
    EXPECT_FLOAT_EQ(spectrum.GetMaxDb(), -6.0f);
}

// Painted pixels inside the area.
int Painted(const PaintProbe& probe, juce::Rectangle<int> area)
{
    int n = 0;
    // The right and bottom edges are exclusive. Counting by alpha needs a probe with a transparent
    // background, otherwise each background pixel would count as painted.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += probe.At(x, y).getAlpha() > 0 ? 1 : 0;
    return n;
}

TEST(Spectrum, LabelsArePaintedButNotTheAmplitudeOnesInGradientMode)
{
    for (const char* mode : {"curve", "gradient"}) {
        SpectrumBench bench;
        ASSERT_TRUE(bench.Build(std::string("param='Stream1' min-frequency='20' max-frequency='20000' min-db='-100' "
                                            "max-db='0' display-mode='") + mode + "'")) << bench.Error();
        Spectrum& spectrum = bench.Get();
        spectrum.UpdateAfterChildrenLoading();
        PaintProbe probe(spectrum.getWidth(), spectrum.getHeight(), juce::Colours::transparentBlack, mode);
        probe.Paint([&](juce::Graphics& g) { spectrum.PaintContent(g); });
        probe.Save(mode);
        const float h = spectrum.GetLabelTextHeight();
        // The frequency labels along the top edge, the amplitude labels in the strip at the left.
        EXPECT_GT(Painted(probe, {0, 0, 300, static_cast<int>(h)}), 20) << mode;
        // The strip starts one and a half text heights down, below the row of frequency labels, so
        // that those can't be counted as amplitude labels.
        const int strip = Painted(probe, {0, static_cast<int>(1.5f * h), static_cast<int>(3.0f * h), 100});
        // Compares two truth values, so it tests both ways: curve mode must paint something in the
        // strip, gradient mode nothing.
        EXPECT_EQ(strip > 0, std::string(mode) == "curve") << mode;
    }
}

TEST(Spectrum, ClickStartsTheAutomaticRangeAgain)
{
    SpectrumBench bench;
    ASSERT_TRUE(bench.Build("param='Stream1' db-auto-scale='1' window-size-samples='1024'")) << bench.Error();
    Spectrum& spectrum = bench.Get();
    spectrum.UpdateAfterChildrenLoading();
    // The empty range is upside down, minimum FLT_MAX and maximum -FLT_MAX, so the first value
    // seen replaces both limits.
    EXPECT_EQ(spectrum.GetMaxDb(), -FLT_MAX) << "empty until a curve is built";
    size_t counter = 0;
    FeedSine(spectrum, bench.Stream(0), 3000.0f, 1.0f, 10, counter);
    // Building the geometry is what widens the range. The full-scale sine brings the top to about
    // 0 dB, while the quiet points pull the bottom below -100 dB but no further than the -280 dB
    // limit.
    spectrum.BuildCurveGeometry(0);
    EXPECT_NEAR(spectrum.GetMaxDb(), 0.0f, 1.0f);
    EXPECT_GE(spectrum.GetMinDb(), -280.0f);
    EXPECT_LT(spectrum.GetMinDb(), -100.0f);
    // A hand-made left click at (10, 10), passed straight to mouseDown, so the test needs no
    // window or real mouse input.
    const juce::MouseEvent click(juce::Desktop::getInstance().getMainMouseSource(), {10.0f, 10.0f},
                                 juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &spectrum,
                                 &spectrum, juce::Time::getCurrentTime(), {10.0f, 10.0f}, juce::Time::getCurrentTime(),
                                 1, false);
    spectrum.mouseDown(click);
    EXPECT_EQ(spectrum.GetMinDb(), FLT_MAX);
    EXPECT_EQ(spectrum.GetMaxDb(), -FLT_MAX);
}

} // namespace
