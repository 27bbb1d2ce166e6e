// The circular bands view: its band count and angles, the curve's radius and
// level for given band values, its colour (never from a style) and the
// dirty curve that band changes leave for the next OpenGL pass.
#include "ButtonTestSupport.h"
#include "GuiTestSupport.h"

#include "DeclarativeUI/builder/SShared.h"
#include "widgets/displays/CircularBandsViewer.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::CircularBandsViewer;

constexpr float kPi = juce::MathConstants<float>::pi;

class BandsBench : public ButtonBench {
public:
    // A view of w x h with one parameter per band, all at value.
    bool BuildView(const std::string& bands, int count, float value, const std::string& attributes = {}, int w = 200,
                   int h = 100)
    {
        std::string xml = "<circular-bands-view title='c' x='0' y='0' w='" + std::to_string(w) + "' h='" +
                          std::to_string(h) + "' nb-bands='" + bands + "' " + attributes + ">";
        for (int j = 0; j < count; ++j) {
            FakeParameter parameter{"p" + std::to_string(j)};
            parameter.value = value;
            mParameters.push_back(parameter);
            xml += "<multiple_params param='p" + std::to_string(j) + "' title='Band" + std::to_string(j) + "'/>";
        }
        return Build(xml + "</circular-bands-view>");
    }
    CircularBandsViewer& View() { return Get<CircularBandsViewer>("c"); }
};

// The distances of the outline's vertices from the centre: their smallest and largest.
std::pair<float, float> RadiusRange(const CircularBandsViewer& view, float w, float h)
{
    const std::vector<float>& v = view.GetCurveVertices();
    float low = 1e9f, high = 0.0f;
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
        const float r = std::hypot(v[i] - w / 2.0f, v[i + 1] - h / 2.0f);
        low = std::min(low, r);
        high = std::max(high, r);
    }
    return {low, high};
}

TEST(CircularBandsViewer, BandCountIsTruncatedAndAtLeastFour)
{
    {
        BandsBench bench;
        EXPECT_FALSE(bench.BuildView("3.9", 3, 0.0f));
        EXPECT_EQ(bench.Error(), "c: You must have at least 4 bands");
    }
    for (const char* bad : {"", "-4", "1e30"}) {
        BandsBench bench;
        EXPECT_FALSE(bench.BuildView(bad, 0, 0.0f)) << bad;
    }
    BandsBench bench;
    ASSERT_TRUE(bench.BuildView("4.7", 4, 0.0f)) << bench.Error();
    CircularBandsViewer& view = bench.View();
    EXPECT_EQ(view.GetBandCount(), 4u);
    ASSERT_EQ(view.GetBandAngles().size(), 4u);
    for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(view.GetBandAngles()[static_cast<std::size_t>(j)], kPi / 4.0f + j * kPi / 2.0f, 1e-6f);
    EXPECT_EQ(view.GetCurveColour(), juce::Colour(0xFFFF0000));
    EXPECT_TRUE(view.UsesOpenGL());
    EXPECT_EQ(CircularBandsViewer::RoleNames(2), (std::vector<std::string>{"Band0", "Band1"}));
}

TEST(CircularBandsViewer, CurveRadiusAndLevelFollowTheBands)
{
    struct Case {
        float value;
        float radius; // relative to min(W, H)
        float level;
        float eased;
    };
    constexpr float w = 200.0f, h = 100.0f;
    for (const Case& c : {Case{0.0f, 0.035f, 0.0f, 0.0f}, Case{1.0f, 0.46f, 1.0f, 1.0f},
                          Case{0.5f, 0.2475f, 0.875f, 0.99219f}}) {
        BandsBench bench;
        ASSERT_TRUE(bench.BuildView("8", 8, c.value)) << bench.Error();
        CircularBandsViewer& view = bench.View();
        view.BuildCurve(std::vector<float>(8, c.value), w, h, 1.0f);
        EXPECT_NEAR(view.GetLevel(), c.level, 1e-5f) << c.value;
        EXPECT_NEAR(CircularBandsViewer::EasedAlpha(view.GetLevel()), c.eased, 1e-4f) << c.value;
        // A round curve: the stroke of width 2 lies within a pixel of the radius (the cubic arcs
        // stray from a true circle by far less).
        const auto [low, high] = RadiusRange(view, w, h);
        EXPECT_NEAR(low, c.radius * h - 1.0f, 0.05f) << c.value;
        EXPECT_NEAR(high, c.radius * h + 1.0f, 0.05f) << c.value;
    }
    // Opacity factors: transparent at level 0, the rim at 0.8 and the centre at 0.1 at level 1.
    const juce::Colour red(0xFFFF0000);
    EXPECT_EQ(CircularBandsViewer::WithAlphaFraction(red, 0.0f).getAlpha(), 0);
    EXPECT_EQ(CircularBandsViewer::WithAlphaFraction(red, 0.8f).getAlpha(), 204);
    EXPECT_EQ(CircularBandsViewer::WithAlphaFraction(red, 0.1f).getAlpha(), 26);
    EXPECT_EQ(CircularBandsViewer::WithAlphaFraction(red, 1.5f).getAlpha(), 255);
}

TEST(CircularBandsViewer, OneBandPushesTheCurveOutAtItsAngle)
{
    BandsBench bench;
    ASSERT_TRUE(bench.BuildView("4", 4, 0.0f)) << bench.Error();
    CircularBandsViewer& view = bench.View();
    view.BuildCurve({1.0f, 0.0f, 0.0f, 0.0f}, 100.0f, 100.0f, 1.0f);
    // Band 0 at pi / 4: down and to the right of the centre in y-up coordinates.
    const std::vector<float>& v = view.GetCurveVertices();
    float farthest = 0.0f, fx = 0.0f, fy = 0.0f;
    for (std::size_t i = 0; i + 1 < v.size(); i += 2)
        if (const float r = std::hypot(v[i] - 50.0f, v[i + 1] - 50.0f); r > farthest) {
            farthest = r;
            fx = v[i] - 50.0f;
            fy = v[i + 1] - 50.0f;
        }
    EXPECT_NEAR(farthest, 46.0f + 1.0f, 1.0f);
    EXPECT_GT(fx, 0.0f);
    EXPECT_LT(fy, 0.0f);
    EXPECT_NEAR(std::atan2(fx, -fy), kPi / 4.0f, 0.05f);
}

TEST(CircularBandsViewer, CurveColourComesFromTheNodeOnly)
{
    BandsBench bench;
    ASSERT_TRUE(bench.BuildView("4", 4, 0.0f, "curve-color='FF00FF00'")) << bench.Error();
    EXPECT_EQ(bench.View().GetCurveColour(), juce::Colour(0xFF00FF00));

    auto style = xml_tools::ParseString("<style curve-color='FF0000FF' nb-bands='5'/>", false);
    bench.Shared().mPredefinedStyles["S"] = style->Root();
    auto node = xml_tools::ParseString("<circular-bands-view title='s' predefined-style='S'/>", false);
    const auto styled = CircularBandsViewer::Create(node->Root(), "s", bench.Shared());
    EXPECT_EQ(styled->GetCurveColour(), juce::Colour(0xFFFF0000));
    EXPECT_EQ(styled->GetBandCount(), 5u) << "the band count does come from the style";
}

TEST(CircularBandsViewer, BandChangeWhileHiddenLeavesTheCurveDirty)
{
    BandsBench bench;
    ASSERT_TRUE(bench.BuildView("4", 4, 0.0f)) << bench.Error();
    CircularBandsViewer& view = bench.View();
    EXPECT_TRUE(view.IsCurveDirty()) << "the first layout marks it";
    view.setVisible(false);
    view.UpdateViewFromModel(view.mParamIds[2]);
    EXPECT_TRUE(view.IsCurveDirty());
}

} // namespace
