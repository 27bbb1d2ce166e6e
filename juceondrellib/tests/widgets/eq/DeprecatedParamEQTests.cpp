// The first-generation four-band EQ as the slot views of the older instrument
// build it: its declaration errors, the curve and markers from the 14
// parameters, the grid's lines and labels, the band chosen by a press, the
// drags of frequency and gain or of Q inside the three gestures, and the
// marker image.
#include "GuiFixtures.h"
#include "IvorineSlotTestSupport.h"
#include "PaintProbe.h"

#include "widgets/eq/DeprecatedParamEQ.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DeprecatedParamEQ;
using Ondrel::JuceOndrelLib::ParamEqResponse;

// The position in this list is the parameter id used throughout the tests: band 2 has 3 to 6 and
// band 3 has 7 to 10, each as frequency, gain, Q, on. Bands 1 and 4 have no Q, so their on
// switches are 2 and 13.
const char* const kRoles[] = {"B1F", "B1G", "B1On", "B2F", "B2G", "B2Q", "B2On",
                              "B3F", "B3G", "B3Q", "B3On", "B4F", "B4G", "B4On"};
const juce::ModifierKeys kLeft = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys kRight = juce::ModifierKeys::rightButtonModifier;

// 600 x 200 with the grid: margins 35, 14, 10, 5, so the plot is 555 x 181.
class EqBench : public IvorineSlotBench {
public:
    // The first `count` roles, all bands on at gain 0.5 unless changed.
    DeprecatedParamEQ& Make(const std::string& attributes = {}, int count = 14)
    {
        // Starts from an empty list so that the ids begin at 0 again. A count of 13 leaves out
        // B4On, the last role.
        mParameters.clear();
        std::string children;
        for (int i = 0; i < count; ++i) {
            FakeParameter parameter;
            parameter.name = kRoles[i];
            const std::string role = kRoles[i];
            // Switches are recognised by "On" in the role name and start at 1. The other roles
            // start in the middle, which for a gain is 0 dB.
            parameter.value = role.find("On") != std::string::npos ? 1.0f : 0.5f;
            if (const auto found = mValues.find(role); found != mValues.end())
                parameter.value = found->second;
            mParameters.push_back(parameter);
            children += "<multiple_params param='" + role + "'/>";
        }
        // The attributes go into the element as they are. A failed build becomes an exception, and
        // its text stays readable through Error().
        if (!Build("<param-eq title='eq' x='0' y='0' w='600' h='200' color='0xffe8a33d' bg-color='0xff3d80e8' " +
                   attributes + ">" + children + "</param-eq>"))
            throw std::runtime_error(Error());
        return Get<DeprecatedParamEQ>("eq");
    }
    // Start values by role name. Make reads them while it builds the parameters, so they must be
    // filled in before the call.
    std::map<std::string, float> mValues;
};

// Returns the labels that end in the suffix, with the suffix removed, in grid order: "-40 db" with
// " db" gives "-40". The strict size comparison drops a label that consists of the suffix alone.
std::vector<std::string> LabelTexts(const DeprecatedParamEQ::Grid& grid, const std::string& suffix)
{
    std::vector<std::string> texts;
    for (const auto& label : grid.labels)
        if (label.text.size() > suffix.size() && label.text.compare(label.text.size() - suffix.size(), suffix.size(), suffix) == 0)
            texts.push_back(label.text.substr(0, label.text.size() - suffix.size()));
    return texts;
}

} // namespace

TEST(DeprecatedParamEQ, DeclarationErrors)
{
    struct Case {
        std::string attributes;
        int count;
        std::string error;
    };
    // The first two cases give just one end of the frequency range. The last two break the range
    // rule: 1999 is one short of twice 1000, and a minimum of 0 is not positive.
    for (const Case& c : std::vector<Case>{
             {"min-freq='20'", 14, "One of the attributes (freq-min or freq-max) is not defined"},
             {"max-freq='20000'", 14, "One of the attributes (freq-min or freq-max) is not defined"},
             {"pin-image='nope.png'", 14, "Can't find image nope.png for param-eq "},
             {"", 13, "param-eq eq: needs the 14 parameters of its four bands"},
             {"min-freq='1000' max-freq='1999'", 14, "param-eq eq: max-freq must be at least twice min-freq, and min-freq positive"},
             {"min-freq='0' max-freq='1999'", 14, "param-eq eq: max-freq must be at least twice min-freq, and min-freq positive"},
         }) {
        // Each case gets its own bench, so no parameters or error text carry over.
        EqBench bench;
        EXPECT_THROW(bench.Make(c.attributes, c.count), std::runtime_error) << c.attributes;
        EXPECT_EQ(bench.Error(), c.error) << c.attributes;
    }
    // Both given: the range; from 20 Hz the sweep starts at the second anchor.
    EqBench range;
    range.mValues = {{"B1F", 0.0f}};
    const ParamEqResponse& r = range.Make("min-freq='20' max-freq='20000'").GetResponse();
    EXPECT_EQ(r.mMinFrequency, 20);
    EXPECT_NEAR(r.BandFrequency(0), 130.105f, 1e-3f);
}

TEST(DeprecatedParamEQ, CurveAndMarkersFollowTheBandsThatAreOn)
{
    EqBench bench;
    DeprecatedParamEQ& eq = bench.Make();
    // The response is held by reference, so r shows the recomputed path after each
    // UpdateViewFromModel below.
    const ParamEqResponse& r = eq.GetResponse();
    EXPECT_EQ(r.mLeftMargin, 35);
    EXPECT_EQ(r.mBottomMargin, 14);
    EXPECT_EQ(r.mRightMargin, 10);
    EXPECT_EQ(r.mTopMargin, 5);
    // Flat: the 0 dB line at the top margin plus half the plot.
    const juce::Rectangle<float> flat = r.mResponsePath.getBounds();
    // With all gains at 0.5 the path is level, at 5 + 90.5 = 95.5.
    EXPECT_FLOAT_EQ(flat.getY(), 5.0f + 181.0f / 2.0f);
    EXPECT_FLOAT_EQ(flat.getHeight(), 0.0f);
    // The grid takes the element's colour with its alpha lowered from ff to 80.
    EXPECT_EQ(eq.GetGridColour(), juce::Colour(0x80e8a33d));

    // Band 2 at +20 dB: a bump a quarter of the plot below the top, its marker at the top.
    auto& gain = dynamic_cast<FakeController&>(eq.GetParameterController(4));
    gain.SetValueFromHost(1.0f);
    eq.UpdateViewFromModel(4);
    // The curve is drawn on a scale of -40 to 40 dB, so +20 dB lies 45.25 pixels below the top, at
    // about 50.
    EXPECT_NEAR(r.mResponsePath.getBounds().getY(), 5.0f + 181.0f / 4.0f, 1.0f);
    // The marker follows the gain's position instead of the dB scale: position 1 puts it at the
    // top margin, well above the curve's peak.
    EXPECT_EQ(eq.MarkerCentre(1).y, 5);

    // Off: not drawn, not selectable, no contribution.
    dynamic_cast<FakeController&>(eq.GetParameterController(6)).SetValueFromHost(0.0f);
    eq.UpdateViewFromModel(6);
    EXPECT_FLOAT_EQ(r.mResponsePath.getBounds().getHeight(), 0.0f);
    // MarkerCentre still gives a place for a band that is off. The press there must leave the
    // selection at -1.
    const juce::Point<int> marker = eq.MarkerCentre(1);
    eq.mouseDown(MouseAt(eq, kLeft, static_cast<float>(marker.x), static_cast<float>(marker.y)));
    EXPECT_EQ(eq.GetSelectedBand(), -1);
    eq.mouseUp(MouseAt(eq, kLeft, static_cast<float>(marker.x), static_cast<float>(marker.y)));

    // Id 6 switches band 2 on again, and id 12 gives band 4 a cut, so the saved picture shows a
    // curve with both.
    PaintProbe probe(600, 200, juce::Colours::black, "old-param-eq");
    dynamic_cast<FakeController&>(eq.GetParameterController(6)).SetValueFromHost(1.0f);
    dynamic_cast<FakeController&>(eq.GetParameterController(12)).SetValueFromHost(0.2f);
    eq.UpdateViewFromModel(6);
    probe.PaintComponent(eq);
    probe.Save();
    const juce::Point<int> m2 = eq.MarkerCentre(1);
    // Samples two pixels below the marker's centre, which itself lies on the plot's top edge.
    EXPECT_TRUE(NearColour(probe.At(m2.x, m2.y + 2), juce::Colour(0xffe8a33d), 10)) << "band 2's marker";
}

TEST(DeprecatedParamEQ, GridLinesAndLabels)
{
    EqBench four;
    // The grid is a copy, so the same variable can take the results of the other benches below.
    DeprecatedParamEQ::Grid grid = four.Make("dB-lines='4'").BuildGrid();
    EXPECT_EQ(LabelTexts(grid, " db"), (std::vector<std::string>{"-40", "-30", "-20", "-10", "0", "10", "20", "30", "40"}));
    std::vector<float> levelYs;
    // Level lines are the horizontal ones, with equal y at both ends; this leaves the vertical
    // frequency lines out.
    for (const auto& line : grid.lines)
        if (line.line.getStartY() == line.line.getEndY())
            levelYs.push_back(line.line.getStartY());
    // 0, +-10, +-20, +-30 dB: y = trunc(floor(186 - (40 + L) 181 / 80) + 0.5).
    EXPECT_EQ(levelYs, (std::vector<float>{163.0f, 140.0f, 118.0f, 95.0f, 72.0f, 50.0f, 27.0f}));
    EXPECT_EQ(LabelTexts(grid, "Hz"), (std::vector<std::string>{"12"}));

    EqBench three;
    grid = three.Make("dB-lines='3'").BuildGrid();
    // The step is 40 / 3 = 13.33 dB, and labels are rounded down to a tenth. That is why the signs
    // differ: -13.33 becomes -13.4, while 13.33 becomes 13.3.
    EXPECT_EQ(LabelTexts(grid, " db"),
              (std::vector<std::string>{"-40", "-26.7", "-13.4", "0", "13.3", "26.6", "40"}));

    EqBench noFrequencies;
    grid = noFrequencies.Make("freq-lines='0'").BuildGrid();
    std::size_t frequencyLabels = 0;
    // Any label without " db" counts as a frequency label, whatever its unit text.
    for (const auto& label : grid.labels)
        frequencyLabels += label.text.find(" db") == std::string::npos ? 1 : 0;
    EXPECT_EQ(frequencyLabels, 1u) << "only the minimum frequency";
    EXPECT_EQ(LabelTexts(grid, "Hz"), (std::vector<std::string>{"12"}));

    EqBench bare;
    DeprecatedParamEQ& none = bare.Make("draw-grid='0'");
    const ParamEqResponse& r = none.GetResponse();
    // Without the grid there are no labels to make room for: the left and bottom margins are 0,
    // the right and top ones 1.
    EXPECT_EQ((std::vector<int>{r.mLeftMargin, r.mBottomMargin, r.mRightMargin, r.mTopMargin}),
              (std::vector<int>{0, 0, 1, 1}));
    grid = none.BuildGrid();
    EXPECT_TRUE(grid.lines.empty());
    EXPECT_TRUE(grid.labels.empty());
    PaintProbe probe(600, 200, juce::Colours::black, "old-param-eq-bare");
    probe.PaintComponent(none);
    EXPECT_EQ(probe.At(2, 20), juce::Colours::black) << "no labels or frame";
}

TEST(DeprecatedParamEQ, APressPicksTheNearestActiveBandAndDragsItInsideItsGestures)
{
    EqBench bench;
    // Bands 2 and 3 at one frequency: their markers coincide.
    bench.mValues = {{"B2F", 0.4f}, {"B3F", 0.4f}, {"B2Q", 0.5f}, {"B3Q", 0.5f}};
    DeprecatedParamEQ& eq = bench.Make();
    const juce::Point<int> marker = eq.MarkerCentre(1);
    // Fatal on failure, because the choice between two equally near bands is only tested when both
    // markers share one point.
    ASSERT_EQ(marker, eq.MarkerCentre(2));
    bench.Calls().gestures.clear();
    eq.mouseDown(MouseAt(eq, kLeft, static_cast<float>(marker.x), static_cast<float>(marker.y)));
    EXPECT_EQ(eq.GetSelectedBand(), 1) << "the lower-numbered band";
    ASSERT_GE(bench.Calls().gestures.size(), 3u);
    // Ids 3, 4 and 5 are band 2's frequency, gain and Q. All three gestures open at the press,
    // before it is known which of them the drag will change.
    EXPECT_EQ((std::vector<std::string>(bench.Calls().gestures.begin(), bench.Calls().gestures.begin() + 3)),
              (std::vector<std::string>{"begin 3", "begin 4", "begin 5"}));
    // A drag up to the top edge of the plot: gain 1; the frequency follows x.
    eq.mouseDrag(MouseAtFrom(eq, static_cast<float>(marker.x), 5.0f, kLeft, marker.toFloat()));
    // y = 5 is the top margin, where the gain's position is 1.
    EXPECT_FLOAT_EQ(LastWrite(bench, 4).value, 1.0f);
    EXPECT_TRUE(LastWrite(bench, 4).notify);
    // x has not moved, but the marker sits on a whole pixel, so the frequency read back from it
    // may differ slightly from 0.4.
    EXPECT_NEAR(LastWrite(bench, 3).value, 0.4f, 0.01f);
    bench.Calls().gestures.clear();
    eq.mouseUp(MouseAtFrom(eq, static_cast<float>(marker.x), 5.0f, kLeft, marker.toFloat()));
    EXPECT_EQ(bench.Calls().gestures, (std::vector<std::string>{"end 3", "end 4", "end 5"}));
    EXPECT_EQ(eq.GetSelectedBand(), -1);

    // A popup press selects and changes nothing; its drag changes only Q, saturating past the plot height.
    const juce::Point<int> third = eq.MarkerCentre(2);
    bench.Calls().values.clear();
    eq.mouseDown(MouseAt(eq, kRight, static_cast<float>(third.x), static_cast<float>(third.y)));
    EXPECT_EQ(eq.GetSelectedBand(), 2);
    EXPECT_TRUE(bench.Calls().values.empty());
    // Moves 50 pixels sideways and 45 up. The sideways part must have no effect, and the upward
    // part gives 45 / 181 = 0.249, so Q goes from 0.5 to about 0.749.
    eq.mouseDrag(MouseAtFrom(eq, static_cast<float>(third.x + 50), static_cast<float>(third.y - 45), kRight,
                             third.toFloat()));
    ASSERT_EQ(bench.Calls().values.size(), 1u);
    EXPECT_EQ(bench.Calls().values[0].id, 9);
    EXPECT_NEAR(bench.Calls().values[0].value, 0.5f + 45.0f / 181.0f, 1e-5f) << "upwards raises Q";
    // 500 pixels down is more than the plot's 181, so the change is held at one full range and the
    // position ends at 0.
    eq.mouseDrag(MouseAtFrom(eq, static_cast<float>(third.x), static_cast<float>(third.y + 500), kRight, third.toFloat()));
    EXPECT_FLOAT_EQ(LastWrite(bench, 9).value, 0.0f) << "delta held at 1";
    eq.mouseUp(MouseAtFrom(eq, static_cast<float>(third.x), static_cast<float>(third.y + 500), kRight, third.toFloat()));
    // Goes through the writes of both Q drags, since the list was last cleared before the popup
    // press.
    for (const auto& write : bench.Calls().values)
        EXPECT_EQ(write.id, 9) << "never the frequency";

    // A press far from every marker selects nothing; band limits map a mouse beyond them to 0 or 1.
    eq.mouseDown(MouseAt(eq, kLeft, 300.0f, 20.0f));
    EXPECT_EQ(eq.GetSelectedBand(), -1);
    EqBench limited;
    limited.mValues = {{"B1F", 0.5f}};
    DeprecatedParamEQ& band = limited.Make("min1='100' max1='1000'");
    const juce::Point<int> first = band.MarkerCentre(0);
    band.mouseDown(MouseAt(band, kLeft, static_cast<float>(first.x), static_cast<float>(first.y)));
    ASSERT_EQ(band.GetSelectedBand(), 0);
    // x = 590 is the plot's right edge (600 - 10), far above this band's 1000 Hz limit, so the
    // position written is 1.
    band.mouseDrag(MouseAtFrom(band, 590.0f, static_cast<float>(first.y), kLeft, first.toFloat()));
    EXPECT_FLOAT_EQ(LastWrite(limited, 0).value, 1.0f);
    // x = 36 is one pixel inside the left margin of 35, below the band's 100 Hz limit, so the
    // position written is 0.
    band.mouseDrag(MouseAtFrom(band, 36.0f, static_cast<float>(first.y), kLeft, first.toFloat()));
    EXPECT_FLOAT_EQ(LastWrite(limited, 0).value, 0.0f);
}

TEST(DeprecatedParamEQ, APinImageIsTheMarkerAndSetsTheHitRadius)
{
    EqBench bench;
    // The image must be in the resources before Make, which fails when the named file is missing.
    bench.Resources().Write("pin.png", EncodePng(20, 20, juce::Colours::green));
    DeprecatedParamEQ& eq = bench.Make("pin-image='pin.png'");
    EXPECT_EQ(eq.GetPinImageHeight(), 20);
    // The height goes from 200 to 400 while the width stays, so the 20-pixel pin is drawn at 40.
    // Marker positions change with the size and are read after this call.
    eq.setSize(600, 400);
    const juce::Point<int> marker = eq.MarkerCentre(0);
    // Twice the height: a 40-pixel image, hit within 20 pixels (popup presses move nothing).
    eq.mouseDown(MouseAt(eq, kRight, static_cast<float>(marker.x + 19), static_cast<float>(marker.y)));
    EXPECT_EQ(eq.GetSelectedBand(), 0);
    eq.mouseUp(MouseAt(eq, kRight, static_cast<float>(marker.x + 19), static_cast<float>(marker.y)));
    // 19 pixels from the centre was a hit and 21 is a miss, which pins the radius of 20 from both
    // sides.
    eq.mouseDown(MouseAt(eq, kRight, static_cast<float>(marker.x + 21), static_cast<float>(marker.y)));
    EXPECT_EQ(eq.GetSelectedBand(), -1);
    PaintProbe probe(600, 400, juce::Colours::black, "old-param-eq-pins");
    probe.PaintComponent(eq);
    // The drawn image ends where the hit area does: green at 18 pixels from the centre, none at
    // 22.
    EXPECT_TRUE(NearColour(probe.At(marker.x + 18, marker.y), juce::Colours::green, 10));
    EXPECT_FALSE(NearColour(probe.At(marker.x + 22, marker.y), juce::Colours::green, 10));
}
