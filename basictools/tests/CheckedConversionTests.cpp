// The checked float-to-integer conversion: values beyond the integer's range
// are clamped before converting (a plain cast would be undefined).
#include "mapping/CheckedConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using Ondrel::ClampedNormalised;
using Ondrel::ClampedToInt;

TEST(CheckedConversion, ClampsThenTruncates)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float value;
        int64_t expected;
    };
    for (const Case c : {Case{0.0f, 0}, Case{46.99f, 46}, Case{47.0f, 47}, Case{4.5e30f, 47}, Case{kInf, 47},
                         Case{-0.5f, 0}, Case{-1e30f, 0}, Case{-kInf, 0}, Case{kNaN, 0}, Case{12.7f, 12}})
        EXPECT_EQ(ClampedToInt<int64_t>(c.value, 0, 47), c.expected) << c.value;

    // The widest bounds: the largest 64-bit integer rounds up to 2^63 as a float.
    constexpr auto kMax = std::numeric_limits<int64_t>::max();
    constexpr auto kMin = std::numeric_limits<int64_t>::min();
    EXPECT_EQ(ClampedToInt<int64_t>(9.3e18f, kMin, kMax), kMax);
    EXPECT_EQ(ClampedToInt<int64_t>(-9.3e18f, kMin, kMax), kMin);
    EXPECT_EQ(ClampedToInt<uint32_t>(1e300, 0u, 16u), 16u);
    EXPECT_EQ(ClampedToInt<int>(kNaN, -1, 5, 3), 3);
}

TEST(CheckedConversion, NormalisedValuesStayInTheUnitRange)
{
    EXPECT_EQ(ClampedNormalised(4.5), 1.0);
    EXPECT_EQ(ClampedNormalised(-1e300), 0.0);
    EXPECT_EQ(ClampedNormalised(0.25f), 0.25f);
    EXPECT_EQ(ClampedNormalised(std::numeric_limits<double>::quiet_NaN(), 0.5), 0.5);
}
