// The spectrum's frequency grid: decade lines and labels on a logarithmic
// axis, kHz lines with 5 kHz labels on a linear one.
#include "widgets/spectra/SpectrumFrequencyGrid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Ondrel::JuceOndrelLib::SpectrumFrequencyGrid;

// Three decades, 20 Hz to 20 kHz, span x = 0 to 499 on a 500 pixel axis, so a frequency f lies at
// 499 * log10(f / 20) / 3. The 27 lines are 7 + 8 + 8 + 4. The labelled decades 100, 1000 and
// 10000 get no line, and the last lines lie beyond the right edge: 50000 Hz comes out near x =
// 565.
TEST(SpectrumFrequencyGrid, LogarithmicAxisFromTwentyHertz)
{
    SpectrumFrequencyGrid grid;
    grid.Build(true, 20.0f, 20000.0f, 500);
    const auto& lines = grid.GetLines();
    ASSERT_EQ(lines.size(), 27u);
    // Frequencies back from x: 30 .. 90, 200 .. 900, 2000 .. 9000, then 20000 and above.
    std::vector<int> frequencies;
    // Inverts the axis formula and rounds to tens. Below 500 Hz the 2 % tolerance is smaller than
    // one step of ten, so those frequencies must match exactly.
    for (const auto& line : lines)
        frequencies.push_back(static_cast<int>(std::lround(20.0 * std::pow(1000.0, line.x / 499.0) / 10.0)) * 10);
    const std::vector<int> expected{30,   40,   50,   60,   70,   80,   90,   200,  300,   400,   500,   600,   700, 800,
                                    900,  2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 20000, 30000, 40000, 50000};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(frequencies[i], expected[i], expected[i] * 0.02) << i;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int f = expected[i];
        const bool shortLine = f == 80 || f == 90 || f == 800 || f == 900 || f == 8000 || f == 9000;
        EXPECT_EQ(lines[i].isShort, shortLine) << f;
    }
    // Index 22 is the last of the first 7 + 8 + 8 lines, 9000 Hz, expected near x = 441.
    EXPECT_NEAR(lines[22].x, 499.0f * std::log10(9000.0f / 20.0f) / 3.0f, 1.5f);
    const auto& labels = grid.GetLabels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].text, "100Hz");
    EXPECT_EQ(labels[1].text, "1kHz");
    EXPECT_EQ(labels[2].text, "10kHz");
    EXPECT_NEAR(labels[1].x, 499.0f * std::log10(50.0f) / 3.0f, 1.5f);
}

TEST(SpectrumFrequencyGrid, LinearAxisSkipsTheLabelledKilohertz)
{
    SpectrumFrequencyGrid grid;
    grid.Build(false, 1.0f, 22047.0f, 400);
    // The linear axis scales by the full width of 400, not by 399: 5 kHz lands at 4999 * 400 /
    // 22046, about 90.7.
    const auto x = [](float f) { return (f - 1.0f) * 400.0f / 22046.0f; };
    const float kiloHertz[] = {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17, 18, 19, 21, 22};
    ASSERT_EQ(grid.GetLines().size(), 18u);
    for (size_t i = 0; i < 18; ++i) {
        EXPECT_NEAR(grid.GetLines()[i].x, x(kiloHertz[i] * 1000.0f), 0.01f) << i;
        EXPECT_FALSE(grid.GetLines()[i].isShort);
    }
    ASSERT_EQ(grid.GetLabels().size(), 4u);
    const char* texts[] = {"5kHz", "10kHz", "15kHz", "20kHz"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(grid.GetLabels()[i].text, texts[i]);
        EXPECT_NEAR(grid.GetLabels()[i].x, x(5000.0f * static_cast<float>(i + 1)), 0.01f);
    }
}

TEST(SpectrumFrequencyGrid, NothingForDegenerateAxes)
{
    SpectrumFrequencyGrid grid;
    // A width of 1 leaves a logarithmic axis no length, and equal limits leave a linear one no
    // span to divide by.
    grid.Build(true, 20.0f, 20000.0f, 1);
    EXPECT_TRUE(grid.GetLines().empty());
    grid.Build(false, 1000.0f, 1000.0f, 100);
    EXPECT_TRUE(grid.GetLabels().empty());
    // Bounded, and no count beyond an integer's range (the sanitize build checks the conversions).
    for (const bool logAxis : {true, false}) {
        // A linear axis up to 1e30 Hz would need about 1e27 kHz lines, so the grid must limit the
        // count before it converts it to an integer.
        grid.Build(logAxis, 1.0f, 1.0e30f, 100);
        EXPECT_LE(grid.GetLines().size(), 256u) << logAxis;
        EXPECT_FALSE(grid.GetLines().empty()) << logAxis;
    }
}

} // namespace
