// The graduation scale built through the GUI builder: tick positions and
// labels for linear, scaled, inverted and descending mappings, the distance
// rules, a parameter's mapping, its errors and where it paints.
#include "ButtonTestSupport.h"
#include "GuiFixtures.h"
#include "PaintProbe.h"

#include "mapping/PotardMappingFactory.h"
#include "widgets/displays/GraduationComponent.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::GraduationComponent;

// Offers one parameter with a linear mapping from 20 to 120. It matters only to a graduation that
// names it with param='Cutoff'; the other tests build on the same bench without touching it.
class GraduationBench : public ButtonBench {
public:
    GraduationBench()
    {
        FakeParameter cutoff{"Cutoff"};
        cutoff.mapping = std::make_shared<Ondrel::MappingTools::PotardMappingVariant>(
            Ondrel::MappingTools::CreatePotardMapping("linear", 1, 20.0f, 120.0f));
        mParameters = {cutoff};
    }
    GraduationComponent& Make(const std::string& attributes, int w = 40, int h = 200)
    {
        // The attributes are pasted in as they are, so they must be well-formed and must not
        // repeat title, x, y, w or h, since XML forbids an attribute twice in one tag.
        if (!Build("<graduation title='G' x='0' y='0' w='" + std::to_string(w) + "' h='" + std::to_string(h) + "' " +
                   attributes + "/>"))
            throw std::runtime_error(Error());
        return Get<GraduationComponent>("G");
    }
};

std::vector<float> Positions(const GraduationComponent& g)
{
    std::vector<float> positions;
    for (const auto& tick : g.GetMainTicks())
        positions.push_back(tick.position);
    return positions;
}

// Labels are made from each tick's value, not from its pixel position, so they show the effect of
// the mapping and of the factor separately from Positions.
std::vector<std::string> Labels(const GraduationComponent& g)
{
    std::vector<std::string> labels;
    for (const auto& tick : g.GetMainTicks())
        labels.push_back(g.LabelOf(tick.value));
    return labels;
}

void ExpectPositions(const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
    // ASSERT leaves only this helper, which is enough to keep the loop below from reading past the
    // end of the shorter list; the calling test carries on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-3f) << what << " " << i;
}

TEST(Graduation, LinearScaleBottomToTop)
{
    GraduationBench bench;
    GraduationComponent& g = bench.Make("graduation-step='0.1' sub-graduation-step='0.05'");
    // Without a style the scale runs upwards, so value v lies at 200 * (1 - v): 0 is at the bottom
    // row 200 and 0.3 at 140.
    ExpectPositions(Positions(g), {200, 180, 160, 140, 120, 100, 80, 60, 40, 20, 0}, "main");
    // Labels keep three significant digits, so the number of decimals changes with the size of the
    // value: 0.100 but 1.00.
    EXPECT_EQ(Labels(g), (std::vector<std::string>{"0.00", "0.100", "0.200", "0.300", "0.400", "0.500", "0.600",
                                                   "0.700", "0.800", "0.900", "1.00"}));
    // A sub step of 0.05 is 10 pixels. Every second one would fall on a main tick, such as 0.1 at
    // 180, and is left out, which leaves the ten in between.
    ExpectPositions(g.GetSubTicks(), {190, 170, 150, 130, 110, 90, 70, 50, 30, 10}, "sub");

    GraduationBench noSub;
    EXPECT_TRUE(noSub.Make("graduation-step='0.1'").GetSubTicks().empty());
}

TEST(Graduation, DistanceRulesFactorAndDirections)
{
    {
        // 0.3 over 20 pixels: the ticks at 6 and 12 pixels, the last 2 pixels from the end.
        GraduationBench bench;
        GraduationComponent& g = bench.Make("graduation-step='0.3' sub-graduation-step='0.3' min-distance='3' "
                                            "style='top-to-bottom'",
                                            40, 20);
        // The end of the range gets its tick although 1.0 is not a multiple of 0.3. The neighbour
        // at 0.9 * 20 = 18 gives way to it, because 2 pixels is below the min-distance of 3.
        ExpectPositions(Positions(g), {0, 6, 12, 20}, "the tick at 18 is too near the end");
        EXPECT_TRUE(g.GetSubTicks().empty()) << "a sub step as large as the step";
    }
    {
        GraduationBench bench;
        GraduationComponent& g =
            bench.Make("graduation-step='0.1' min-distance='25' sub-graduation-step='0.05' sub-graduation-min-distance='0'"
                       " style='top-to-bottom'");
        // Distance counts from the last tick kept: 20 is nearer than 25 to 0 and goes, then 40 is
        // far enough from 0 and stays, and so on to 200.
        ExpectPositions(Positions(g), {0, 40, 80, 120, 160, 200}, "every other tick is too close");
        const auto& subs = g.GetSubTicks();
        // The main tick dropped at 20 pixels must reappear among the sub ticks. The sub distance
        // of 0 in the attributes keeps it from being dropped a second time for lying close to
        // others.
        EXPECT_NE(std::find(subs.begin(), subs.end(), 20.0f), subs.end()) << "a too-close main tick turns sub";
    }
    {
        GraduationBench bench;
        GraduationComponent& g = bench.Make("graduation-step='0.25' factor='100' style='left-to-right'", 100, 20);
        // The factor scales the label only: 0.25 * 100 reads 25.0. The positions below show the
        // same numbers just because the component is also 100 pixels wide.
        EXPECT_EQ(Labels(g), (std::vector<std::string>{"0.00", "25.0", "50.0", "75.0", "100"}));
        ExpectPositions(Positions(g), {0, 25, 50, 75, 100}, "horizontal");
    }
    {
        GraduationBench bench;
        GraduationComponent& g = bench.Make("mapping-type='reverse' mapping-min='0' mapping-max='10' "
                                            "graduation-step='5' style='top-to-bottom'",
                                            40, 100);
        // The reverse mapping puts 10 at the start and 0 at the end, so the ticks must step
        // downwards in value while their positions still grow.
        EXPECT_EQ(Labels(g), (std::vector<std::string>{"10.0", "5.00", "0.00"})) << "a descending range";
        ExpectPositions(Positions(g), {0, 50, 100}, "descending");
    }
}

TEST(Graduation, ParameterMappingAndErrors)
{
    GraduationBench bench;
    GraduationComponent& g = bench.Make("param='Cutoff' graduation-step='50' style='top-to-bottom'", 40, 100);
    EXPECT_FLOAT_EQ(g.GetMapping().GetMax(), 120.0f);
    // The range comes from the parameter, 20 to 120. Ticks stand at the multiples of 50 within it
    // and at both ends, which are labelled although they are no multiples.
    EXPECT_EQ(Labels(g), (std::vector<std::string>{"20.0", "50.0", "100.0", "120.0"}));
    // The graduation still exists at this point, so equal counts mean that it holds no controller
    // after the build; the labels above are made without one.
    EXPECT_EQ(bench.Calls().created, bench.Calls().deleted) << "the controller goes again";

    struct Case {
        std::string attributes;
        std::string error;
    };
    // Each case must stop the build. The padding lies above the largest signed 32-bit integer and
    // has to be reported, not wrapped to a negative number.
    for (const Case& c :
         {Case{"param='Cutoff' mapping-min='0'",
               "Graduation component G: can't define mapping-type, mapping-min or mapping-max if param is defined."},
          Case{"style='diagonal'", "Graduation component G: unknown style 'diagonal'."},
          Case{"padding='3000000000'", "attribute padding too big: 3000000000 (max 2147483647)"}}) {
        GraduationBench failing;
        EXPECT_FALSE(failing.Build("<graduation title='G' x='0' y='0' w='40' h='100' " + c.attributes + "/>"));
        EXPECT_EQ(failing.Error(), c.error) << c.attributes;
    }
}

TEST(Graduation, JustificationPlacesTicksAndLabels)
{
    // Lists the columns of one row that hold any paint at all. This works only on a transparent
    // backdrop, where even a faint pixel has an alpha above 0.
    const auto columns = [](const PaintProbe& probe, int y) {
        std::vector<int> painted;
        for (int x = 0; x < probe.Width(); ++x)
            if (probe.At(x, y).getAlpha() != 0)
                painted.push_back(x);
        return painted;
    };
    {
        GraduationBench bench;
        // A step of 0.5 over 100 pixels puts a tick at row 50, the row examined. With draw-text
        // off, nothing but ticks can show up in the list.
        GraduationComponent& g = bench.Make("graduation-step='0.5' draw-text='0' graduation-color='0xffffffff' "
                                            "style='top-to-bottom' text-justify='l'",
                                            40, 100);
        PaintProbe probe(40, 100, juce::Colours::transparentBlack, "left");
        probe.PaintComponent(g);
        // The tick is 8 of 40 pixels long, a fifth of the width.
        EXPECT_EQ(columns(probe, 50), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7})) << "one tick on the left edge";
    }
    {
        GraduationBench bench;
        GraduationComponent& g = bench.Make("graduation-step='0.5' draw-text='0' graduation-color='0xffffffff' "
                                            "style='top-to-bottom'",
                                            40, 100);
        PaintProbe probe(40, 100, juce::Colours::transparentBlack, "centred");
        probe.PaintComponent(g);
        // Without text-justify the tick is mirrored on the right edge, which leaves the middle 24
        // columns free for a label.
        EXPECT_EQ(columns(probe, 50), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 32, 33, 34, 35, 36, 37, 38, 39}))
            << "ticks on both edges";
    }
    GraduationBench bench;
    GraduationComponent& g = bench.Make("graduation-step='0.5' graduation-color='0xffffffff' text-color='0xffff0000' "
                                        "text-fontsize='10' style='top-to-bottom' text-justify='l'",
                                        60, 100);
    PaintProbe probe(60, 100, juce::Colours::transparentBlack, "labels");
    probe.PaintComponent(g);
    int red = 0;
    // At a fifth of the width the tick ends before column 12, so the search starts there, in the
    // rows around the middle tick at 50. The low green limit tells red text from white ticks, and
    // the loose count below allows for fonts that render differently.
    for (int x = 12; x < 60; ++x)
        for (int y = 44; y < 56; ++y)
            red += probe.At(x, y).getRed() > 100 && probe.At(x, y).getGreen() < 80 ? 1 : 0;
    EXPECT_GT(red, 5) << "the label right of the tick";
}

} // namespace
