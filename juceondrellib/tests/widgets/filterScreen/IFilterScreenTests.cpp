// The filter-screen base: its frequency grid, cutoff and resonance binding
// and mappings, the axes and the points drawn outside them, the adaptive dB
// axis, the drags and the fill colour slot (built over a probe screen whose
// response is one value everywhere).
#include "FilterScreenTestSupport.h"

#include "DeclarativeUI/builder/SShared.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::IFilterScreen;
namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

// A screen with one role of its own ("Level") and a flat response at mValue.
class ProbeScreen : public IFilterScreen {
public:
    ProbeScreen(const std::string& name, DUI::IParameterControllerGenerator* generator,
                DUI::ParamAttributesWithExpectedNames&& params)
        : IFilterScreen(name, generator, std::move(params))
    {
    }
    // Fills the whole output with one value and ignores the frequencies. The buffer must arrive
    // already sized, because std::fill writes over the elements it has and adds none.
    void ComputeResponse(const std::vector<float>&, std::vector<float>& out) override
    {
        ++mComputes;
        std::fill(out.begin(), out.end(), mValue);
    }
    // Records the id and asks for a redraw on each call. A test can then read mOwnChanges to tell
    // which parameters the base class handed on and which it dealt with itself.
    void OnFilterParamChanged(ParamId id, bool& needsUpdate) override
    {
        mOwnChanges.push_back(id);
        needsUpdate = true;
    }
    // Tests write this directly, which raises no update flag. A new value shows only once the
    // curve is rebuilt.
    float mValue = 0.0f;
    int mComputes = 0;
    std::vector<ParamId> mOwnChanges;
};

// Builds the probe by calling its constructor instead of going through the XML builder, with the
// bench itself as the controller generator. The tests declare the bench before the screens it
// makes, so it outlives them.
class ProbeBench : public FilterScreenBench {
public:
    // A probe screen over the bound roles, with the attributes read from an element.
    std::unique_ptr<ProbeScreen> Make(const std::string& attributes = {}, int w = 300, int h = 100)
    {
        // The bench owns the parsed document, so the node stays valid while the attributes are
        // read. A second call to Make replaces it, and the document behind the previous screen is
        // then gone.
        mNode = xml_tools::ParseString("<probe " + attributes + "/>", false);
        // The probe declares "Level" as its own role, while the bound roles are added below. Bind
        // names a parameter "p" plus the role, so substr(1) turns "pCutoff" back into "Cutoff".
        // The id is the binding position, the same number that IdOf returns.
        DUI::ParamAttributesWithExpectedNames params{{"Level"}, {}, {}, nullptr};
        for (std::size_t i = 0; i < mParameters.size(); ++i) {
            params.paramNames.push_back(mParameters[i].name.substr(1));
            params.paramIds.push_back(static_cast<DUI::ParamId>(i));
        }
        // The order matters: the attributes come first, then the bounds the layout works from, and
        // the step that follows the children's loading last. After that step a test can read the
        // cutoff without sending a host change.
        auto screen = std::make_unique<ProbeScreen>("probe", this, std::move(params));
        screen->ReadAttributes(mNode->Root(), Shared());
        screen->setBounds(0, 0, w, h);
        screen->LayoutChildren();
        screen->UpdateAfterChildrenLoading();
        return screen;
    }

private:
    std::unique_ptr<xml_tools::XmlDocument> mNode;
};

// The curve expected when no role's mapping applies: 20 Hz at position 0 and 20000 Hz at position
// 1, bent exponentially between them. At 0.5 the fraction is 19.09 / 402.43 = 0.0474, which gives
// about 967.6 Hz, far below the linear middle.
float ExponentialCutoff(float v)
{
    return 20.0f + 19980.0f * (std::exp(6.0f * v) - 1.0f) / (std::exp(6.0f) - 1.0f);
}

TEST(IFilterScreen, CutoffMappingComesFromTheControlThenTheShownRoleUnlessDefaultIsAsked)
{
    struct Case {
        bool bindShown, bindControl;
        std::string attributes;
        float expectedAtHalf;
    };
    // Both roles sit at position 0.5, so the expected frequency alone tells which mapping was
    // taken: 500 for the shown role, 1000 for the control role, about 967.6 for the default curve.
    const Case cases[] = {
        {false, false, "", ExponentialCutoff(0.5f)},
        {true, false, "", 500.0f},                     // the shown role's mapping, 0 .. 1000
        {true, true, "", 1000.0f},                     // the control role's, 0 .. 2000, wins
        {true, true, "default-cutoff-mapping='true'", ExponentialCutoff(0.5f)},
    };
    for (const Case& c : cases) {
        ProbeBench bench;
        if (c.bindShown)
            bench.Bind("Cutoff", 0.5f, Linear(0.0f, 1000.0f));
        if (c.bindControl)
            bench.Bind("Cutoff_Cont", 0.5f, Linear(0.0f, 2000.0f));
        auto screen = bench.Make(c.attributes);
        EXPECT_NEAR(screen->GetCutoffMapping().PositionToValue(0.5f), c.expectedAtHalf, 0.01f) << c.attributes;
        // Without a shown role there is no bound position to convert, so only the mapping is
        // checked in that case.
        if (c.bindShown) {
            EXPECT_NEAR(screen->GetCutoff(), c.expectedAtHalf, 0.01f) << "loaded after the children";
        }
    }
    EXPECT_NEAR(ExponentialCutoff(0.5f), 20.0f + 19980.0f * (std::exp(3.0f) - 1.0f) / (std::exp(6.0f) - 1.0f), 1e-3f);
}

// Point i of n lies at 10^(log10(low) + i / n * log10(high / low)). Dividing by n and not by n - 1
// is what keeps the last point one step short of the high edge.
TEST(IFilterScreen, GridHasTwoPointsPerPixelFromTheLowEdgeToOneStepBelowTheHighEdge)
{
    ProbeBench bench;
    auto screen = bench.Make();
    const std::vector<float>& grid = screen->GetFrequencies();
    ASSERT_EQ(grid.size(), 600u);
    EXPECT_FLOAT_EQ(grid.front(), 20.0f);
    // 300 pixels give 600 points over three decades, so the last one has the exponent 1.30103 +
    // 2.995 = 4.29603, about 19771 Hz and not 20000.
    EXPECT_NEAR(grid.back(), std::pow(10.0f, 1.30103f + 3.0f * 599.0f / 600.0f), 0.5f);
    EXPECT_NEAR(grid.back(), 19771.0f, 1.0f);
    EXPECT_NEAR(grid[300], std::pow(10.0f, 1.30103f + 1.5f), 0.05f);
    // A narrower range from the XML.
    auto narrow = bench.Make("freq-min='100' freq-max='1000'", 50);
    // 50 pixels give 100 points, and index 50 is halfway along the logarithmic axis. That is the
    // geometric mean of the edges, about 316.2 Hz, and not their average of 550.
    ASSERT_EQ(narrow->GetFrequencies().size(), 100u);
    EXPECT_NEAR(narrow->GetFrequencies().front(), 100.0f, 0.01f);
    EXPECT_NEAR(narrow->GetFrequencies()[50], std::sqrt(100.0f * 1000.0f), 0.05f);
    // A range a logarithmic axis cannot have keeps the default one.
    for (const char* bad : {"freq-min='0'", "freq-min='-5'", "freq-min='500' freq-max='400'"}) {
        // Zero and negative edges have no logarithm, and a reversed range would run the grid
        // backwards. The last point is checked for being finite because a bad edge would spread
        // through the whole grid.
        auto kept = bench.Make(bad, 50);
        EXPECT_FLOAT_EQ(kept->GetFrequencies().front(), 20.0f) << bad;
        EXPECT_TRUE(std::isfinite(kept->GetFrequencies().back())) << bad;
    }
}

// Inside the axis y is proportional, with 0 at the low edge: the value 0 on -80 .. 60 gives 80 /
// 140 of the height. Outside it the distance no longer counts: 70 lands at 110 and not at 107.1,
// and -81 lands at -10. Infinities therefore get finite coordinates, and NaN is drawn below the
// low edge.
TEST(IFilterScreen, ValuesOutsideTheAxisAreDrawnTenUnitsBeyondItsEdges)
{
    const auto axis = IFilterScreen::LinearMapping(-80.0f, 60.0f);
    struct Case {
        float value, y;
    };
    constexpr float h = 100.0f;
    for (const Case& c : {Case{-80.0f, 0.0f}, Case{60.0f, 100.0f}, Case{0.0f, 100.0f * 80.0f / 140.0f},
                          Case{70.0f, 110.0f}, Case{-81.0f, -10.0f},
                          Case{-std::numeric_limits<float>::infinity(), -10.0f},
                          Case{std::numeric_limits<float>::infinity(), 110.0f},
                          Case{std::numeric_limits<float>::quiet_NaN(), -10.0f}})
        EXPECT_NEAR(IFilterScreen::ValueToY(axis, c.value, h), c.y, 1e-4f) << c.value;
}

// The adaptive top is the highest response plus 3: a flat 70 gives 73 and a flat 80 gives 83. It
// is evaluated on the first rebuild and then only after a resonance change, so a response that
// grows for another reason leaves the axis alone.
TEST(IFilterScreen, AdaptiveAxisRisesAboveTheResponseAfterAResonanceChange)
{
    ProbeBench bench;
    bench.Bind("Resonance", 0.2f);
    auto fixed = bench.Make();
    fixed->mValue = 70.0f;
    fixed->RebuildCurve(600.0f, 100.0f, 1.0f);
    EXPECT_FLOAT_EQ(fixed->GetCurvePoints().front().y, 110.0f) << "above the top edge";
    EXPECT_FLOAT_EQ(fixed->GetDbMapping().GetMax(), 60.0f);

    auto adaptive = bench.Make("adaptative-y-axis='true'");
    adaptive->mValue = 70.0f;
    adaptive->RebuildCurve(600.0f, 100.0f, 1.0f); // the first recompute evaluates the axis
    EXPECT_FLOAT_EQ(adaptive->GetDbMapping().GetMax(), 73.0f);
    adaptive->mValue = 80.0f;
    adaptive->RebuildCurve(600.0f, 100.0f, 1.0f);
    EXPECT_FLOAT_EQ(adaptive->GetDbMapping().GetMax(), 73.0f) << "no resonance change: the axis stays";
    // The host change does two things here: it marks the curve as stale and lets the next rebuild
    // evaluate the axis again.
    bench.Change(*adaptive, "Resonance", 0.7f);
    EXPECT_TRUE(adaptive->NeedsUpdate());
    adaptive->RebuildCurve(600.0f, 100.0f, 1.0f);
    EXPECT_FLOAT_EQ(adaptive->GetDbMapping().GetMax(), 83.0f);
    // On the new axis of -80 .. 83 the value 80 is drawn at 160 / 163 of the height, about 98.2.
    EXPECT_LT(adaptive->GetCurvePoints().front().y, 100.0f) << "the curve is back in view";
    EXPECT_FALSE(adaptive->NeedsUpdate());
    // Never below the XML top, and an infinite peak does not make the axis infinite.
    adaptive->mValue = std::numeric_limits<float>::infinity();
    // The resonance has to move again, or the rebuild would skip the axis and the infinite peak
    // would go untested.
    bench.Change(*adaptive, "Resonance", 0.1f);
    adaptive->RebuildCurve(600.0f, 100.0f, 1.0f);
    EXPECT_FLOAT_EQ(adaptive->GetDbMapping().GetMax(), 83.0f);
}

TEST(IFilterScreen, DbRangeAttributesApplyOnlyWhenMinIsBelowMax)
{
    ProbeBench bench;
    struct Case {
        std::string attributes;
        float lo, hi;
    };
    // A range with equal ends is refused just like a reversed one, and both ends then go back to
    // the default. When one end is given alone it is checked against the default of the other: a
    // top of 100 is valid with the bottom of -80.
    for (const Case& c : {Case{"dB-scale-min='-40' dB-scale-max='20'", -40.0f, 20.0f},
                          Case{"dB-scale-min='20' dB-scale-max='20'", -80.0f, 60.0f},
                          Case{"dB-scale-min='30' dB-scale-max='-30'", -80.0f, 60.0f},
                          Case{"dB-scale-max='100'", -80.0f, 100.0f}}) {
        auto screen = bench.Make(c.attributes);
        EXPECT_FLOAT_EQ(screen->GetDbMapping().GetMin(), c.lo) << c.attributes;
        EXPECT_FLOAT_EQ(screen->GetDbMapping().GetMax(), c.hi) << c.attributes;
    }
}

TEST(IFilterScreen, OnlyShownRolesAndTheScreensOwnMoveTheCurve)
{
    ProbeBench bench;
    // Ids follow the binding order, so "Level" gets id 4, the one the last check expects. The two
    // resonance mappings differ on purpose: position 0.5 reads 2 through the control role's 0 .. 4
    // and would read 5 through the shown role's 0 .. 10.
    bench.Bind("Cutoff", 0.5f, Linear(0.0f, 1000.0f));
    bench.Bind("Cutoff_Cont", 0.5f, Linear(0.0f, 1000.0f));
    bench.Bind("Resonance", 0.5f, Linear(0.0f, 10.0f));
    bench.Bind("Resonance_Cont", 0.5f, Linear(0.0f, 4.0f));
    bench.Bind("Level", 0.5f);
    auto screen = bench.Make();
    EXPECT_FLOAT_EQ(screen->GetResonance(), 2.0f) << "the control role's mapping is the resonance mapping";
    // Rebuilding clears the update flag, so each NeedsUpdate check below speaks only of the change
    // made just before it.
    screen->RebuildCurve(600.0f, 100.0f, 1.0f);
    bench.Change(*screen, "Cutoff_Cont", 0.9f);
    bench.Change(*screen, "Resonance_Cont", 0.9f);
    EXPECT_FALSE(screen->NeedsUpdate());
    // The control roles moved to 0.9, yet the cutoff still comes from the shown role: 0.5 of 1000.
    EXPECT_FLOAT_EQ(screen->GetCutoff(), 500.0f);
    bench.Change(*screen, "Cutoff", 0.5f);
    EXPECT_FALSE(screen->NeedsUpdate()) << "an equal value raises no update";
    bench.Change(*screen, "Cutoff", 0.25f);
    EXPECT_TRUE(screen->NeedsUpdate());
    EXPECT_FLOAT_EQ(screen->GetCutoff(), 250.0f);
    screen->RebuildCurve(600.0f, 100.0f, 1.0f);
    bench.Change(*screen, "Resonance", 1.0f);
    EXPECT_FLOAT_EQ(screen->GetResonance(), 4.0f);
    EXPECT_TRUE(screen->NeedsUpdate());
    screen->RebuildCurve(600.0f, 100.0f, 1.0f);
    bench.Change(*screen, "Level", 0.3f);
    EXPECT_TRUE(screen->NeedsUpdate());
    EXPECT_EQ(screen->mOwnChanges, (std::vector<DUI::ParamId>{4})) << "only the screen's own role reaches it";
}

TEST(IFilterScreen, DragsLeaveADeadZoneThenStepOneSevenHundredFiftiethPerPixel)
{
    ProbeBench bench;
    bench.Bind("Cutoff_Cont", 0.5f);
    bench.Bind("Resonance_Cont", 0.5f);
    auto screen = bench.Make();
    // The press point goes along with each drag event, and distances from it decide when the dead
    // zone is left.
    const juce::Point<float> down{100.0f, 50.0f};
    const auto mods = juce::ModifierKeys::leftButtonModifier;
    const auto drag = [&](float x, float y) { screen->mouseDrag(MouseAtFrom(*screen, x, y, mods, down)); };
    screen->mouseDown(MouseAtFrom(*screen, down.x, down.y, mods, down));
    for (const float x : {105.0f, 110.0f, 95.0f, 100.0f})
        drag(x, 50.0f);
    // Ten pixels from the press, on either axis, still count as inside the zone.
    drag(100.0f, 60.0f);
    EXPECT_TRUE(bench.Calls().values.empty()) << "a wiggle inside the dead zone changes nothing";
    drag(120.0f, 50.0f); // leaves the dead zone: a horizontal drag begins here
    drag(130.0f, 50.0f);
    ASSERT_FALSE(bench.Calls().values.empty());
    const auto& last = bench.Calls().values.back();
    EXPECT_EQ(last.id, 0);
    // Only the 10 pixels from 120 to 130 count. The 20 pixels spent on leaving the dead zone move
    // nothing, so the value does not jump when the drag begins.
    EXPECT_NEAR(last.value, 0.5f + 10.0f / 750.0f, 1e-6f);
    EXPECT_TRUE(last.notify);
    // A horizontal drag turns vertical only when the vertical move beats it by two.
    drag(131.0f, 48.0f);
    // This step is 1 pixel across and 2 up, a lead of only one, so the drag stays horizontal and
    // keeps writing to id 0.
    EXPECT_EQ(bench.Calls().values.back().id, 0);
    drag(131.0f, 40.0f);
    EXPECT_EQ(bench.Calls().values.back().id, 1) << "upwards: the vertical target";
    // The vertical target moves by the 8 pixels from 48 to 40. The 2 pixels from 50 to 48 belonged
    // to the horizontal drag and are not added afterwards.
    EXPECT_NEAR(bench.Calls().values.back().value, 0.5f + 8.0f / 750.0f, 1e-6f);
    screen->mouseUp(MouseAtFrom(*screen, 131.0f, 40.0f, mods, down));

    // A new press: dragging up from the start raises the vertical target, clamped at 1.
    bench.Calls().values.clear();
    screen->mouseDown(MouseAtFrom(*screen, down.x, down.y, mods, down));
    drag(100.0f, 30.0f);
    // 2030 pixels upwards would add about 2.7 to the position, so the written value has to be
    // limited to 1.
    drag(100.0f, -2000.0f);
    ASSERT_FALSE(bench.Calls().values.empty());
    EXPECT_EQ(bench.Calls().values.back().id, 1);
    EXPECT_FLOAT_EQ(bench.Calls().values.back().value, 1.0f);
}

TEST(IFilterScreen, DragsWithoutTargetWriteNothing)
{
    ProbeBench bench;
    auto screen = bench.Make();
    const juce::Point<float> down{100.0f, 50.0f};
    const auto mods = juce::ModifierKeys::leftButtonModifier;
    screen->mouseDown(MouseAtFrom(*screen, down.x, down.y, mods, down));
    // The first move leaves the dead zone sideways and the second goes straight up, so both
    // directions are tried with no control role bound.
    screen->mouseDrag(MouseAtFrom(*screen, 150.0f, 50.0f, mods, down));
    screen->mouseDrag(MouseAtFrom(*screen, 150.0f, 0.0f, mods, down));
    screen->mouseUp(MouseAtFrom(*screen, 150.0f, 0.0f, mods, down));
    EXPECT_TRUE(bench.Calls().values.empty());
}

TEST(IFilterScreen, AlphaColourSlotFallsBackToTheCurveColourWithoutARecompute)
{
    ProbeBench bench;
    auto screen = bench.Make("alpha-color='80112233'");
    // The attribute is given without a "0x" prefix and the slot call below with one. Both forms
    // are read as hexadecimal with alpha in the top byte.
    EXPECT_EQ(screen->GetAlphaColour(), 0x80112233u);
    screen->RebuildCurve(600.0f, 100.0f, 1.0f);
    CallSlot<void(const std::string&)>(*screen, "SetAlphaColor", std::string("0xFF00FF00"));
    EXPECT_EQ(screen->GetAlphaColour(), 0xFF00FF00u);
    CallSlot<void(const std::string&)>(*screen, "SetAlphaColor", std::string("no digit"));
    EXPECT_EQ(screen->GetAlphaColour(), IFilterScreen::kUnsetColour);
    // The fill colour has no part in the curve's points, so neither slot call may mark the curve
    // for a rebuild.
    EXPECT_FALSE(screen->NeedsUpdate());
}

TEST(IFilterScreen, AttributesComeFromTheNodeThenItsStyle)
{
    ProbeBench bench;
    auto style = xml_tools::ParseString(
        "<style draw-glow='true' draw-shadows='1' pretty-alpha-amount='0.7' dB-scale-max='30'/>", false);
    // The style has to be registered before Make, which reads the attributes and looks the style
    // up by this name.
    bench.Shared().mPredefinedStyles["S"] = style->Root();
    auto screen = bench.Make("predefined-style='S' draw-glow='false' line-thickness='2'");
    // "draw-glow" is set in both places and the node's own false wins. The shadow, alpha amount
    // and top of the axis are set only in the style and come from there.
    EXPECT_FALSE(screen->DrawsGlow());
    EXPECT_TRUE(screen->DrawsShadows());
    EXPECT_FLOAT_EQ(screen->GetPrettyAlphaAmount(), 0.7f);
    EXPECT_FLOAT_EQ(screen->GetDbMapping().GetMax(), 30.0f);
    EXPECT_TRUE(screen->UsesOpenGL());
    // The thick curve is line-thickness (times the scale) wide: 2 units about y.
    screen->mValue = 0.0f;
    // With the style's top the axis spans -80 .. 30, so a height of 110 makes one unit of value
    // one pixel high.
    screen->RebuildCurve(600.0f, 110.0f, 1.0f);
    const auto& strip = screen->GetCurveVertices();
    ASSERT_GE(strip.size(), 4u);
    // Vertices are stored as x, y pairs, so elements 1 and 3 are the heights of the first two
    // vertices. The curve is flat, so its thickness is purely vertical here.
    EXPECT_NEAR(std::abs(strip[1] - strip[3]), 2.0f, 1e-3f);
    EXPECT_TRUE(screen->GetGlowVertices().empty());
    // The fill: the points, then (W, 0), (0, 0) and back up to the first point.
    const auto& fill = screen->GetFillVertices();
    // 600 curve points and three closing vertices, with two floats each, make 1206 elements.
    ASSERT_EQ(fill.size(), 2u * (600u + 3u));
    EXPECT_FLOAT_EQ(fill[2 * 600], 600.0f);
    EXPECT_FLOAT_EQ(fill[2 * 600 + 1], 0.0f);
    EXPECT_FLOAT_EQ(fill[2 * 602 + 1], fill[1]);
}

} // namespace
