// The velocity curve editor: its parameter list, points placed from and written to their
// parameters on the 128 velocity steps, the point count rebuilding the curve, and the played
// velocities shown as fading bars under the curve (extended past the last point).
#include "ButtonTestSupport.h"
#include "PaintProbe.h"

#include "widgets/curves/VelocityCurveEditor.h"

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::VelocityCurveEditor;

constexpr int kCountId = 128; // after the 128 feedback parameters
int XId(int point) { return 129 + 2 * point; }
int YId(int point) { return 130 + 2 * point; }

FakeParameter Named(const std::string& name)
{
    FakeParameter parameter;
    parameter.name = name;
    return parameter;
}

// Feedback "F0".."F127", the count "N" (items 0..5: the index is the point count), then pairs
// "X<j>", "Y<j>" of the given values; the editor is 254 x 127.
VelocityCurveEditor& Build(ButtonBench& bench, int count, const std::vector<std::pair<float, float>>& pairs,
                           int extraIds = 0)
{
    bench.mParameters.clear();
    std::string children;
    const auto add = [&](FakeParameter parameter) {
        children += "<multiple_params param='" + parameter.name + "'/>";
        bench.mParameters.push_back(std::move(parameter));
    };
    for (int k = 0; k < VelocityCurveEditor::kFeedbackCount; ++k)
        add(Named("F" + std::to_string(k)));
    FakeParameter n = Named("N");
    n.items = {"0", "1", "2", "3", "4", "5"};
    n.index = count;
    add(n);
    for (std::size_t j = 0; j < pairs.size(); ++j) {
        FakeParameter x = Named("X" + std::to_string(j)), y = Named("Y" + std::to_string(j));
        x.value = pairs[j].first;
        y.value = pairs[j].second;
        add(x);
        add(y);
    }
    for (int e = 0; e < extraIds; ++e)
        add(Named("E" + std::to_string(e)));
    if (!bench.Build("<velocitycurveeditor title='v' x='0' y='0' w='254' h='127' text-color='0xffe8a33d'>" + children + "</velocitycurveeditor>"))
        throw std::runtime_error(bench.Error());
    return bench.Get<VelocityCurveEditor>("v");
}

FakeController& Fake(VelocityCurveEditor& editor, int id)
{
    return dynamic_cast<FakeController&>(editor.GetParameterController(id));
}

// A change from the host (automation, a preset) reaching the editor.
void FromHost(VelocityCurveEditor& editor, int id, float value)
{
    Fake(editor, id).SetValueFromHost(value);
    editor.UpdateViewFromModel(id);
}

void CountFromHost(VelocityCurveEditor& editor, ButtonBench& bench, int count)
{
    FakeParameter n = bench.mParameters[kCountId];
    n.index = count;
    Fake(editor, kCountId).Rebind(n, kCountId);
    editor.UpdateViewFromModel(kCountId);
}

std::vector<juce::Point<int>> Centres(VelocityCurveEditor& editor)
{
    std::vector<juce::Point<int>> centres;
    for (int i = 0; i < editor.GetPointCount(); ++i)
        centres.push_back(editor.GetCentre(i));
    return centres;
}

using Centre = juce::Point<int>;
const std::vector<std::pair<float, float>> kFivePairs = {
    {0.0f, 0.2f}, {0.5f, 0.5f}, {1.0f, 0.9f}, {0.25f, 0.1f}, {0.75f, 0.6f}};

} // namespace

TEST(VelocityCurveEditor, RefusesAParameterListWithoutWholePairs)
{
    for (const int extra : {1, 3}) {
        ButtonBench bench;
        EXPECT_THROW(Build(bench, 2, kFivePairs, extra), std::runtime_error) << extra;
        EXPECT_NE(bench.Error().find("Velocity curve editor - Wrong number of curve parameters"), std::string::npos)
            << bench.Error();
    }
    // Fewer than the 128 feedback parameters and the count would be read past.
    ButtonBench bench;
    bench.mParameters = {Named("F0"), Named("N")};
    EXPECT_FALSE(bench.Build("<velocitycurveeditor title='v' x='0' y='0' w='254' h='127'>"
                             "<multiple_params param='F0'/><multiple_params param='N'/></velocitycurveeditor>"));
    EXPECT_NE(bench.Error().find("Velocity curve editor - Wrong number of curve parameters"), std::string::npos);
}

TEST(VelocityCurveEditor, PointsFollowTheirParametersAndTheCountRebuildsThem)
{
    ButtonBench bench;
    VelocityCurveEditor& editor = Build(bench, 3, kFivePairs);
    EXPECT_EQ(editor.GetMaxPointCount(), 5);
    // Pixels (trunc(254 x), trunc(127 (1 - y))); the first x is 0, the last 1.
    EXPECT_EQ(Centres(editor), (std::vector<Centre>{{0, 101}, {127, 63}, {254, 12}}));

    // The first point's x parameter moves nothing, its y parameter moves it vertically.
    FromHost(editor, XId(0), 0.5f);
    EXPECT_EQ(editor.GetCentre(0), Centre(0, 101));
    FromHost(editor, YId(0), 0.6f);
    EXPECT_EQ(editor.GetCentre(0), Centre(0, 50));
    // A pair beyond the count moves nothing.
    FromHost(editor, XId(3), 0.3f);
    EXPECT_EQ(editor.GetPointCount(), 3);

    // A count of 3 again, or of 1, changes nothing; 5 rebuilds the points from the stored pairs.
    CountFromHost(editor, bench, 3);
    CountFromHost(editor, bench, 1);
    EXPECT_EQ(Centres(editor), (std::vector<Centre>{{0, 50}, {127, 63}, {254, 12}}));
    CountFromHost(editor, bench, 5);
    ASSERT_EQ(editor.GetPointCount(), 5);
    std::vector<int> xs;
    for (const Centre centre : Centres(editor))
        xs.push_back(centre.x);
    // The stored x: 0.5 for the first point (set above), 0.3 for the fourth; in x order, none forced.
    EXPECT_EQ(xs, (std::vector<int>{76, 127, 127, 190, 254}));
}

TEST(VelocityCurveEditor, EditsWriteEveryPointOnTheVelocitySteps)
{
    ButtonBench bench;
    VelocityCurveEditor& editor = Build(bench, 3, kFivePairs);
    bench.Calls().values.clear();
    // The middle point dragged to the centre of the 254-pixel widget: round(63.5) = 64 steps.
    editor.OnPointDragged(1, {127, 40});
    const auto written = [&bench](int id) {
        for (auto it = bench.Calls().values.rbegin(); it != bench.Calls().values.rend(); ++it)
            if (it->id == id)
                return *it;
        return ControllerCalls::Write{-1, -1.0f, true};
    };
    EXPECT_NEAR(written(XId(1)).value, 64.0f / 127.0f, 1e-6f);
    EXPECT_NEAR(written(YId(1)).value, std::round(127.0f - 40.0f) / 127.0f, 1e-6f);
    EXPECT_FALSE(written(XId(1)).notify);
    EXPECT_FLOAT_EQ(written(kCountId).value, 3.0f / 5.0f) << "count over the most points the pairs hold";
    EXPECT_FLOAT_EQ(written(XId(2)).value, 1.0f);

    // Ctrl-click on the middle point removes it and writes the two left.
    bench.Calls().values.clear();
    editor.OnPointPressed(1, MouseAt(editor, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ(editor.GetPointCount(), 2);
    EXPECT_FLOAT_EQ(written(kCountId).value, 2.0f / 5.0f);
    // A plain press on a point writes nothing.
    bench.Calls().values.clear();
    editor.OnPointPressed(1, MouseAt(editor));
    EXPECT_TRUE(bench.Calls().values.empty());
}

TEST(VelocityCurveEditor, PlayedVelocitiesShowAsBarsThatFadeOut)
{
    ButtonBench bench;
    // Rebuilt from two stored pairs (the last x not forced to 1): (0, 101) and (127, 63); a velocity of 1
    // lies beyond the last point.
    VelocityCurveEditor& editor = Build(bench, 3, {{0.0f, 0.2f}, {0.5f, 0.5f}, {1.0f, 0.5f}});
    CountFromHost(editor, bench, 2);
    ASSERT_EQ(Centres(editor), (std::vector<Centre>{{0, 101}, {127, 63}}));
    const int fiveId = 5;
    for (const float ignored : {0.0f, 1.5f, -0.5f}) {
        FromHost(editor, fiveId, ignored);
        EXPECT_EQ(editor.GetFadeCounter(5), 0) << ignored;
    }
    EXPECT_FALSE(editor.isTimerRunning());

    FromHost(editor, fiveId, 0.5f);
    EXPECT_EQ(editor.GetFadeCounter(5), VelocityCurveEditor::kFreshBar);
    EXPECT_EQ(editor.getTimerInterval(), VelocityCurveEditor::kFadeTickMs);
    for (int tick = 0; tick < 5; ++tick)
        editor.OnFadeTimer();
    EXPECT_EQ(editor.GetFadeCounter(5), 15);
    FromHost(editor, fiveId, 0.5f); // played again: full alpha again
    EXPECT_EQ(editor.GetFadeCounter(5), VelocityCurveEditor::kFreshBar);
    for (int tick = 0; tick < 19; ++tick)
        editor.OnFadeTimer();
    EXPECT_TRUE(editor.isTimerRunning());
    editor.OnFadeTimer();
    EXPECT_EQ(editor.GetFadeCounter(5), 0);
    EXPECT_FALSE(editor.isTimerRunning()) << "20 ticks after the last velocity";

    // Velocity 1: x = trunc((254 - 50) + 25) = 229, beyond the last point: the last segment's line,
    // extended, is at 101 + (63 - 101) * 229 / 127 = 33; the bar runs from there to the bottom.
    FromHost(editor, 7, 1.0f);
    PaintProbe probe(254, 127, juce::Colours::black, "velocity-bars");
    probe.PaintComponent(editor);
    probe.Save();
    EXPECT_EQ(probe.At(229, 40), juce::Colour(0xFFD3D3D3));
    EXPECT_EQ(probe.At(229, 120), juce::Colour(0xFFD3D3D3));
    EXPECT_NE(probe.At(229, 30), juce::Colour(0xFFD3D3D3));
    EXPECT_NE(probe.At(230, 40), juce::Colour(0xFFD3D3D3));
    editor.stopTimer();
}
