// The five-band parametric EQ built through the GUI builder over fake
// parameters: the frequency, gain and Q maps, the number labels, selection,
// point edits, the response curve and its declaration errors.
#include "ButtonTestSupport.h"
#include "GuiFixtures.h"
#include "PaintProbe.h"

#include "widgets/eq/ParamEQ.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ParamEQ;

constexpr int kW = 300;
constexpr int kH = 101;

// Parameters p0 ... p18 (all bands on, gains at 0 dB), p18 the selection with five steps.
class EqBench : public ButtonBench {
public:
    EqBench()
    {
        for (int i = 0; i < 19; ++i) {
            FakeParameter parameter{"p" + std::to_string(i)};
            parameter.value = 0.5f;
            mParameters.push_back(parameter);
        }
        for (const int on : ParamEQ::kOnIndex)
            mParameters[static_cast<std::size_t>(on)].value = 1.0f;
        mParameters[18].items = {"0", "1", "2", "3", "4"};
        mParameters[18].value = 0.0f;
    }
    ParamEQ& Make(int count, const std::string& attributes = "")
    {
        std::string xml = "<param-eq title='E' x='0' y='0' w='" + std::to_string(kW) + "' h='" + std::to_string(kH) +
                          "' color='ffffffff' " + attributes + ">";
        for (int i = 0; i < count; ++i)
            xml += "<multiple_params param='p" + std::to_string(i) + "'/>";
        if (!Build(xml + "</param-eq>"))
            throw std::runtime_error(Error());
        return Get<ParamEQ>("E");
    }
    static FakeController& At(ParamEQ& eq, int index) { return dynamic_cast<FakeController&>(eq.GetParameterControllerAt(index)); }
};

juce::MouseEvent Drag(juce::Component& c, juce::ModifierKeys mods, juce::Point<float> down, juce::Point<float> at)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &c, &c, now, down, now, 1, true);
}

TEST(ParamEQ, FrequencyGainAndQMaps)
{
    struct Case {
        float value;
        float hertz;
    };
    for (const Case c : {Case{0.0f, 20.0f}, Case{0.5f, 2018.0f}, Case{1.0f, 20000.0f}, Case{0.05f, 75.0525f},
                         Case{-1.0f, 20.0f}})
        EXPECT_NEAR(ParamEQ::TableFrequency(c.value), c.hertz, 1e-2f) << c.value;
    EXPECT_EQ(ParamEQ::kRatio, 1666);
    EXPECT_NEAR(ParamEQ::GainDb(0.0f), -20.0f, 1e-4f);
    EXPECT_NEAR(ParamEQ::GainDb(0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(ParamEQ::GainDb(1.0f), 20.0f, 1e-4f);

    EqBench bench;
    ParamEQ& eq = bench.Make(18);
    EXPECT_NEAR(eq.FrequencyToValue(1, 2018.0f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(eq.FrequencyToValue(1, 10.0f), 0.0f);
    EXPECT_FLOAT_EQ(eq.FrequencyToValue(1, 30000.0f), 1.0f);
    EXPECT_NEAR(eq.QOf(0.0f), 0.95f, 0.01f);
    EXPECT_NEAR(eq.QOf(1.0f), 20.0f * eq.QOf(0.0f), 1e-4f);
}

TEST(ParamEQ, FormatNumber)
{
    struct Case {
        float x;
        const char* text;
    };
    for (const Case c : {Case{12.0f, "12"}, Case{142.35f, "142.3"}, Case{1686.4f, "1.6K"}, Case{20000.0f, "20K"},
                         Case{-15.0f, "-15"}})
        EXPECT_EQ(ParamEQ::FormatNumber(c.x), c.text) << c.x;
}

TEST(ParamEQ, SelectionNeedsTheNineteenthParameter)
{
    {
        EqBench bench;
        ParamEQ& eq = bench.Make(18);
        bench.Calls().values.clear();
        eq.OnPointPressed(&eq.GetPoint(3), 3, {}, MouseAt(eq));
        EXPECT_TRUE(bench.Calls().values.empty());
        for (int b = 0; b < ParamEQ::kBands; ++b)
            EXPECT_FALSE(eq.GetPoint(b).GetLook().circled);
    }
    EqBench bench;
    ParamEQ& eq = bench.Make(19);
    EqBench::At(eq, 18).SetIndexFromHost(2);
    eq.UpdateViewFromModel(18);
    EXPECT_TRUE(eq.GetPoint(2).GetLook().circled);
    bench.Calls().values.clear();
    eq.OnPointPressed(&eq.GetPoint(3), 3, {}, MouseAt(eq));
    ASSERT_EQ(bench.Calls().values.size(), 1u);
    EXPECT_EQ(bench.Calls().values[0].id, 18);
    EXPECT_FLOAT_EQ(bench.Calls().values[0].value, 0.75f);
    EXPECT_TRUE(eq.GetPoint(3).GetLook().circled);
    EXPECT_FALSE(eq.GetPoint(2).GetLook().circled);
}

TEST(ParamEQ, PointEdits)
{
    EqBench bench;
    ParamEQ& eq = bench.Make(18);
    const auto left = juce::ModifierKeys::leftButtonModifier;
    bench.Calls().values.clear();
    eq.OnPointDragged(&eq.GetPoint(1), 1, {0, 0}, MouseAt(eq, left));
    ASSERT_EQ(bench.Calls().values.size(), 2u);
    EXPECT_EQ(bench.Calls().values[0].id, 3);
    EXPECT_FLOAT_EQ(bench.Calls().values[0].value, 0.0f) << "the left edge";
    EXPECT_EQ(bench.Calls().values[1].id, 4);
    EXPECT_FLOAT_EQ(bench.Calls().values[1].value, 1.0f) << "the top";
    EXPECT_TRUE(bench.Calls().values[1].notify);
    eq.OnPointDragged(&eq.GetPoint(1), 1, {kW, kH}, MouseAt(eq, left));
    EXPECT_FLOAT_EQ(bench.Calls().values[2].value, 1.0f) << "the right edge";

    // A right drag up by the plot's height raises a peak's Q by 1 (clamped); shelves keep theirs.
    const auto right = juce::ModifierKeys::rightButtonModifier;
    eq.OnPointPressed(&eq.GetPoint(2), 2, {}, MouseAt(eq, right));
    bench.Calls().values.clear();
    eq.OnPointDragged(&eq.GetPoint(2), 2, {}, Drag(eq, right, {50.0f, 100.0f}, {50.0f, 0.0f}));
    ASSERT_EQ(bench.Calls().values.size(), 1u);
    EXPECT_EQ(bench.Calls().values[0].id, 9);
    EXPECT_FLOAT_EQ(bench.Calls().values[0].value, 1.0f);
    bench.Calls().values.clear();
    eq.OnPointDragged(&eq.GetPoint(0), 0, {}, Drag(eq, right, {50.0f, 100.0f}, {50.0f, 0.0f}));
    EXPECT_TRUE(bench.Calls().values.empty());

    eq.OnPointDoubleClicked(&eq.GetPoint(2), 2, MouseAt(eq, left));
    ASSERT_EQ(bench.Calls().values.size(), 1u);
    EXPECT_EQ(bench.Calls().values[0].id, 8);
    EXPECT_FLOAT_EQ(bench.Calls().values[0].value, 0.5f);

    EqBench::At(eq, ParamEQ::kOnIndex[2]).SetValueFromHost(0.0f);
    eq.UpdateViewFromModel(0);
    EXPECT_FALSE(eq.GetPoint(2).isVisible()) << "a band that is off has no point";
}

TEST(ParamEQ, ResponseCurve)
{
    EqBench bench;
    for (const int on : ParamEQ::kOnIndex)
        bench.mParameters[static_cast<std::size_t>(on)].value = 0.0f;
    bench.mParameters[1].value = 0.5f;
    ParamEQ& eq = bench.Make(18);
    const float middle = 1.0f + 50.0f;
    EXPECT_NEAR(eq.GetCurvePath().getBounds().getY(), middle, 1e-3f) << "all off: flat 0 dB";
    EXPECT_NEAR(eq.GetCurvePath().getBounds().getBottom(), middle, 1e-3f);

    // One peak at +20 dB, Q value 0.5: the peak at the point's x, near 20/30 of the half height above the middle.
    EqBench::At(eq, ParamEQ::kOnIndex[2]).SetValueFromHost(1.0f);
    EqBench::At(eq, ParamEQ::kGainIndex[2]).SetValueFromHost(1.0f);
    eq.UpdateViewFromModel(0);
    const float top = eq.GetCurvePath().getBounds().getY();
    EXPECT_NEAR(top, middle - 50.0f * 20.0f / 30.0f, 2.0f);
    EXPECT_EQ(eq.GetPoint(2).getBounds().getCentreY(), 1) << "the point at the top of the plot";
    juce::Path::Iterator it(eq.GetCurvePath());
    float peakX = 0.0f;
    float peakY = 1e9f;
    while (it.next())
        if (it.y1 < peakY) {
            peakY = it.y1;
            peakX = it.x1;
        }
    EXPECT_NEAR(peakX, eq.FrequencyToX(eq.BandFrequency(2)), 3.0f);

    EqBench shelf;
    for (const int on : ParamEQ::kOnIndex)
        shelf.mParameters[static_cast<std::size_t>(on)].value = 0.0f;
    shelf.mParameters[17].value = 1.0f;
    shelf.mParameters[16].value = 0.9f;
    ParamEQ& high = shelf.Make(18);
    const auto bounds = high.GetCurvePath().getBounds();
    EXPECT_LT(bounds.getY(), middle - 10.0f) << "the shelf raises the top";
    EXPECT_NEAR(bounds.getBottom(), middle, 1.0f) << "and leaves the bottom at 0 dB";
}

TEST(ParamEQ, DeclarationErrorsAndGrid)
{
    EqBench few;
    EXPECT_FALSE(few.Build("<param-eq title='E' x='0' y='0' w='100' h='50' param='p0'/>"));
    EXPECT_EQ(few.Error(), "ParamEQ E: needs to have at least 18 params.");
    EqBench lines;
    EXPECT_THROW(lines.Make(18, "freq-lines='0'"), std::runtime_error);
    EXPECT_NE(lines.GetLastError().find("mNumGridLines must be greater than 0. "), std::string::npos)
        << lines.GetLastError();
    EqBench pin;
    EXPECT_THROW(pin.Make(18, "pin-image='nope.png'"), std::runtime_error);
    EXPECT_NE(pin.GetLastError().find("Can't find image nope.png for param-eq "), std::string::npos);

    EqBench grid;
    ParamEQ& eq = grid.Make(18, "dB-lines='2' text-fontsize='10'");
    PaintProbe probe(kW, kH, juce::Colours::black, "grid");
    probe.Paint([&eq](juce::Graphics& g) { eq.PaintContent(g); });
    int labelled = 0;
    for (int x = 0; x < 40; ++x)
        for (int y = kH - 12; y < kH; ++y)
            labelled += probe.At(x, y).getBrightness() > 0.05f ? 1 : 0;
    EXPECT_GT(labelled, 5) << "the 12Hz label";
    EXPECT_GT(probe.At(150, 26).getBrightness(), 0.05f) << "the +15 dB line";

    EqBench none;
    ParamEQ& bare = none.Make(18, "draw-grid='true' text-fontsize='10'");
    PaintProbe plain(kW, kH, juce::Colours::black, "nogrid");
    plain.Paint([&bare](juce::Graphics& g) { bare.PaintContent(g); });
    EXPECT_EQ(plain.At(150, 26), juce::Colours::black) << "'true' reads as 0: no grid";
}

} // namespace
