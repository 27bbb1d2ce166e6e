// The first-generation EQ's computations: band values to frequencies over the
// anchors, band limits, the inverse mapping of a mouse x, the response of flat
// and boosted bands on the plot, and the grid labels.
#include "widgets/curves/ParamEqResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

namespace {

using Ondrel::JuceOndrelLib::ParamEqResponse;

ParamEqResponse Plot(int minFrequency = 12, int maxFrequency = 20000)
{
    ParamEqResponse eq;
    eq.mMinFrequency = minFrequency;
    eq.mMaxFrequency = maxFrequency;
    eq.mWidth = 600;
    eq.mHeight = 200;
    eq.mLeftMargin = 20;
    eq.mRightMargin = 10;
    eq.mTopMargin = 10;
    eq.mBottomMargin = 30;
    return eq;
}

TEST(ParamEqResponse, BandValuesSweepTheAnchorsAndTheMouseMappingInvertsThem)
{
    ParamEqResponse eq = Plot();
    const std::pair<float, float> sweep[] = {{0.0f, 20.0f}, {1.0f, 20000.0f}, {0.1f, 130.105f}, {-0.5f, 20.0f}};
    for (const auto& [value, hertz] : sweep) {
        eq.mBandFrequency[0] = value;
        EXPECT_NEAR(eq.BandFrequency(0), hertz, 1e-3) << value;
    }
    for (const float value : {0.0f, 0.13f, 0.5f, 0.77f}) {
        eq.mBandFrequency[1] = value;
        const int x = eq.BandFrequencyToX(1);
        eq.mBandFrequency[1] = eq.XToBandFrequency(1, static_cast<float>(x));
        EXPECT_NEAR(eq.BandFrequencyToX(1), x, 1) << value;
    }
    // From 20 Hz the sweep starts at the second anchor.
    ParamEqResponse from20 = Plot(20, 20000);
    from20.mBandFrequency[2] = 0.0f;
    EXPECT_NEAR(from20.BandFrequency(2), 130.105f, 1e-3);

    // A band limited to 100..1000 Hz.
    eq.mBandMinFrequency[3] = 100;
    eq.mBandMaxFrequency[3] = 1000;
    eq.mBandFrequency[3] = 0.0f;
    EXPECT_NEAR(eq.BandFrequency(3), 100.0f, 1e-3);
    eq.mBandFrequency[3] = 1.0f;
    EXPECT_NEAR(eq.BandFrequency(3), 1000.0f, 1e-3);
    EXPECT_FLOAT_EQ(eq.XToBandFrequency(3, static_cast<float>(eq.mLeftMargin)), 0.0f) << "left of 100 Hz";
    EXPECT_FLOAT_EQ(eq.XToBandFrequency(3, static_cast<float>(eq.mWidth - eq.mRightMargin)), 1.0f)
        << "right of 1000 Hz";
}

TEST(ParamEqResponse, FlatBandsDrawTheZeroLineAndABoostRisesAQuarterBelowTheTop)
{
    ParamEqResponse eq = Plot();
    eq.mBandOn = {1, 1, 1, 1};
    eq.UpdateCoefficients();
    eq.UpdateResponsePath();
    const float middle = static_cast<float>(eq.mTopMargin) + static_cast<float>(eq.PlotHeight()) / 2.0f;
    const juce::Rectangle<float> line = eq.mResponsePath.getBounds();
    EXPECT_FLOAT_EQ(line.getY(), middle);
    EXPECT_FLOAT_EQ(line.getHeight(), 0.0f);
    EXPECT_EQ(eq.GetResponseMagnitude(1000.0), 1.0);

    // One band at +20 dB: its peak lies a quarter of the plot below the top, its marker at the top.
    eq.mBandOn = {0, 1, 0, 0};
    eq.mBandGain[1] = 1.0f;
    eq.mBandFrequency[1] = 0.5f;
    eq.mBandQ[0] = 0.5f;
    eq.UpdateCoefficients();
    EXPECT_NEAR(20.0 * std::log10(eq.GetResponseMagnitude(eq.BandFrequency(1))), 20.0, 0.05);
    eq.UpdateResponsePath();
    const float quarter = static_cast<float>(eq.mTopMargin) + static_cast<float>(eq.PlotHeight()) / 4.0f;
    EXPECT_NEAR(eq.mResponsePath.getBounds().getY(), quarter, 1.0f);
    EXPECT_FLOAT_EQ(eq.GainToY(eq.mBandGain[1]), static_cast<float>(eq.mTopMargin));
    // A band that is off does not count.
    eq.mBandOn = {0, 0, 0, 0};
    EXPECT_EQ(eq.GetResponseMagnitude(eq.BandFrequency(1)), 1.0);
}

TEST(ParamEqResponse, GridLabelsKeepOneDecimalAndWriteThousandsAsK)
{
    const std::pair<float, const char*> labels[] = {{20.0f, "20"},     {12.5f, "12.5"},    {1500.0f, "1.5K"},
                                                    {20000.0f, "20K"}, {-13.33f, "-13.4"}, {13.333f, "13.3"},
                                                    {26.667f, "26.6"}, {-26.667f, "-26.7"}, {0.0f, "0"}};
    for (const auto& [value, text] : labels)
        EXPECT_EQ(ParamEqResponse::FormatGridValue(value), text) << value;
}

} // namespace
