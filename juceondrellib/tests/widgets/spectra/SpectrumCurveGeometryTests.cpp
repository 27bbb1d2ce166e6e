// A spectrum curve's geometry from its dB values: heights in the dB range,
// clipping, the automatic range, the fill polygon and the gradient opacity.
#include "widgets/spectra/SpectrumCurveGeometry.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

using Ondrel::JuceOndrelLib::SpectrumCurveGeometry;

TEST(SpectrumCurveGeometry, HeightsFillAndClipping)
{
    SpectrumCurveGeometry geometry;
    geometry.Reserve(4);
    SpectrumCurveGeometry::Style style{SpectrumCurveGeometry::PlainCurveOutlined, 100.0f, 2.0f, true, false, 4.0f};
    SpectrumCurveGeometry::DbRange range{-100.0f, 0.0f, false};
    geometry.Build({0.0f, -50.0f, -300.0f, 10.0f}, style, range);
    const auto& p = geometry.GetCurvePoints();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_FLOAT_EQ(p[0].y, 100.0f);
    EXPECT_FLOAT_EQ(p[1].y, 50.0f);
    EXPECT_FLOAT_EQ(p[2].y, 0.0f) << "clipped to the bottom";
    EXPECT_FLOAT_EQ(p[3].y, 100.0f) << "clipped to the top";
    EXPECT_FLOAT_EQ(p[1].x, 1.0f);
    // The polygon closes along the bottom edge: (P, 0) and (0, 0).
    const auto& fill = geometry.GetFillPolygon();
    ASSERT_EQ(fill.size(), 12u);
    EXPECT_EQ(std::vector<float>(fill.end() - 4, fill.end()), (std::vector<float>{4.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(geometry.GetLineStrip().empty());

    style.clipInBounds = false;
    geometry.Build({0.0f, -50.0f, -300.0f, 10.0f}, style, range);
    EXPECT_FLOAT_EQ(geometry.GetCurvePoints()[2].y, -200.0f);
    EXPECT_FLOAT_EQ(geometry.GetCurvePoints()[3].y, 110.0f);
}

TEST(SpectrumCurveGeometry, AutomaticRangeGrowsWithinItsLimits)
{
    SpectrumCurveGeometry geometry;
    SpectrumCurveGeometry::Style style{SpectrumCurveGeometry::Curve, 100.0f, 2.0f, true, false, 4.0f};
    SpectrumCurveGeometry::DbRange range{FLT_MAX, -FLT_MAX, true};
    geometry.Build({-20.0f, -60.0f}, style, range);
    EXPECT_FLOAT_EQ(range.minDb, -60.0f);
    EXPECT_FLOAT_EQ(range.maxDb, -20.0f);
    // A silent point pulls the bottom to -280 dB at most; the top stops at 36 dB.
    geometry.Build({-300.0f, 50.0f}, style, range);
    EXPECT_FLOAT_EQ(range.minDb, -280.0f);
    EXPECT_FLOAT_EQ(range.maxDb, 36.0f);
    // It only grows.
    geometry.Build({-30.0f, -40.0f}, style, range);
    EXPECT_FLOAT_EQ(range.minDb, -280.0f);
    // A single value (empty range) draws at the bottom, never at infinity.
    SpectrumCurveGeometry::DbRange single{FLT_MAX, -FLT_MAX, true};
    geometry.Build({-50.0f, -50.0f}, style, single);
    EXPECT_FLOAT_EQ(geometry.GetCurvePoints()[0].y, 0.0f);
}

TEST(SpectrumCurveGeometry, GradientOpacityLinearAndExponential)
{
    SpectrumCurveGeometry geometry;
    SpectrumCurveGeometry::Style style{SpectrumCurveGeometry::Gradient, 100.0f, 2.0f, true, false, 4.0f};
    SpectrumCurveGeometry::DbRange range{-100.0f, 0.0f, false};
    geometry.Build({0.0f, -50.0f, -300.0f}, style, range);
    const auto& g = geometry.GetGradientPoints();
    EXPECT_FLOAT_EQ(g[0].y, 1.0f);
    EXPECT_FLOAT_EQ(g[1].y, 0.5f);
    EXPECT_FLOAT_EQ(g[2].y, 0.0f);
    EXPECT_TRUE(geometry.GetLineStrip().empty()) << "the gradient mode draws no line";
    EXPECT_TRUE(geometry.GetFillPolygon().empty());
    EXPECT_FLOAT_EQ(geometry.GetCurvePoints()[1].y, -50.0f) << "points keep their dB in gradient mode";

    style.expAlphaMapping = true;
    geometry.Build({-50.0f}, style, range);
    EXPECT_NEAR(geometry.GetGradientPoints()[0].y, (std::exp(2.0f) - 1.0f) / (std::exp(4.0f) - 1.0f), 1e-6f);
}

} // namespace
