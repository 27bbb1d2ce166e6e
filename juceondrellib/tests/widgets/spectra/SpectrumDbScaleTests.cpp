// The spectrum's dB scale: the displayed range and the amplitude labels.
#include "widgets/spectra/SpectrumDbScale.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

using Ondrel::JuceOndrelLib::SpectrumDbScale;

TEST(SpectrumDbScale, DisplayedRange)
{
    const auto empty = SpectrumDbScale::DisplayedRange(FLT_MAX, -FLT_MAX); // automatic, nothing seen yet
    EXPECT_FLOAT_EQ(empty.top, -180.0f);
    EXPECT_FLOAT_EQ(empty.bottom, -220.0f);
    const auto capped = SpectrumDbScale::DisplayedRange(-300.0f, 50.0f);
    EXPECT_FLOAT_EQ(capped.top, 36.0f);
    EXPECT_FLOAT_EQ(capped.bottom, -280.0f);
    const auto plain = SpectrumDbScale::DisplayedRange(-100.0f, 0.0f);
    EXPECT_FLOAT_EQ(plain.top, 0.0f);
    EXPECT_FLOAT_EQ(plain.bottom, -100.0f);
}

TEST(SpectrumDbScale, AmplitudeLabelsBelowTheTop)
{
    const auto labels = SpectrumDbScale::AmplitudeLabels({0.0f, -100.0f}, 12, 200.0f, 14.0f);
    std::vector<int> levels;
    for (const auto& label : labels)
        levels.push_back(label.level);
    EXPECT_EQ(levels, (std::vector<int>{-12, -24, -36, -48, -60, -72, -84, -96}));
    EXPECT_FLOAT_EQ(labels[0].y, 24.0f);

    // A label closer than 1.1 text heights to the top edge is left out.
    const auto tall = SpectrumDbScale::AmplitudeLabels({0.0f, -100.0f}, 12, 200.0f, 22.0f);
    EXPECT_EQ(tall.front().level, -24);
    // A top that is not a multiple of the step: the first label is the multiple below it.
    EXPECT_EQ(SpectrumDbScale::AmplitudeLabels({-5.0f, -40.0f}, 10, 350.0f, 10.0f).front().level, -10);
    EXPECT_TRUE(SpectrumDbScale::AmplitudeLabels({0.0f, -100.0f}, 0, 200.0f, 14.0f).empty());
    EXPECT_TRUE(SpectrumDbScale::AmplitudeLabels({-100.0f, 0.0f}, 12, 200.0f, 14.0f).empty());
}

} // namespace
