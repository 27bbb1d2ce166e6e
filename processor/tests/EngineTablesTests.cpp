/*
 * Checks the precomputed lookup tables at entries whose values are known, then through Read, and
 * last against the code that computes them. The large tables have 8192 intervals and a guard at
 * index 8192, which gives the top interval a right neighbour to interpolate towards. Read turns an
 * argument into an index with the table's scale and offset and clamps it at both ends. The fixture
 * builds the tables before each test.
 */
#include "EngineTableShapes.h"
#include "EngineTables.h"
#include "LookupTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

using namespace Ondrel::Processor;

class EngineTablesTest : public testing::Test {
protected:
    void SetUp() override { mTables.Build(); }
    EngineTables mTables;
};

TEST_F(EngineTablesTest, LargeTablesHoldTheirKeyEntries)
{
    EXPECT_FLOAT_EQ(mTables.Sine().entries[2048], 1.0f);
    EXPECT_EQ(mTables.Sine().entries[0], 0.0f);
    EXPECT_EQ(mTables.Sine().entries[8192], 0.0f); // guard = entry 0
    EXPECT_FLOAT_EQ(mTables.Exp9().entries[4096], 1.0f);
    EXPECT_FLOAT_EQ(mTables.Exp4().entries[4096], 1.0f);
    EXPECT_FLOAT_EQ(mTables.Pow10().entries[4096], 1.0f);
    EXPECT_FLOAT_EQ(mTables.Pow10().entries[0], 0.001f);
    EXPECT_FLOAT_EQ(mTables.Exp3().entries[4096], 1.0f);
    EXPECT_FLOAT_EQ(mTables.Tan().entries[4096], 1.0f); // tan(pi/4)
}

TEST_F(EngineTablesTest, SmallTables)
{
    EXPECT_FLOAT_EQ(mTables.Velocity(0), 1.0f / 127.0f);
    EXPECT_FLOAT_EQ(mTables.Velocity(126), 1.0f);
    EXPECT_FLOAT_EQ(mTables.SemitoneRatio(24), 1.0f);
    EXPECT_FLOAT_EQ(mTables.SemitoneRatio(0), 0.25f);
    EXPECT_FLOAT_EQ(mTables.SemitoneRatio(48), 4.0f);
    // Entry n is 2^((n - 24) / 12), so entry 31 lies 7 semitones above the unity entry 24.
    EXPECT_NEAR(mTables.SemitoneRatio(31), std::exp2(7.0 / 12.0), 1e-6);
}

TEST_F(EngineTablesTest, ExponentialTablesUseScaleAndOffsetOfTheirRange)
{
    const LookupTable& exp9 = mTables.Exp9();
    EXPECT_FLOAT_EQ(exp9.scale, 8192.0f / 6.0f);
    EXPECT_FLOAT_EQ(exp9.offset, 4096.0f);
    // 0.5 lands at index 0.5 * 8192 / 6 + 4096 = 4778.67, between two entries of a table that
    // spans -3 to 3.
    EXPECT_NEAR(exp9.Read(0.5f), std::exp2(4.5), 1e-3 * std::exp2(4.5));
    EXPECT_NEAR(mTables.Pow10().Read(1.0f), 10.0f, 1e-3f);
}

TEST_F(EngineTablesTest, LookupClampsAtBothEndsAndNeverReadsPastTheTable)
{
    const LookupTable& exp4 = mTables.Exp4();
    EXPECT_EQ(exp4.Read(-10.0f), exp4.entries[0]);
    EXPECT_EQ(exp4.Read(3.0f), exp4.entries[8191]);
    EXPECT_EQ(exp4.Read(100.0f), exp4.entries[8191]);
    // NaN must end at entry 0 and not become an arbitrary index.
    EXPECT_EQ(exp4.Read(std::nanf("")), exp4.entries[0]);
    // Just below the maximum the top interval is read against its guard.
    const float nearTop = std::nextafter(3.0f, 0.0f);
    EXPECT_NEAR(exp4.Read(nearTop), exp4.entries[8191], 1e-3f * exp4.entries[8191]);
}

TEST_F(EngineTablesTest, SineLookupInterpolatesLinearly)
{
    const LookupTable& sine = mTables.Sine();
    // Neighbouring entries are 2 pi / 8192 = 7.7e-4 apart in x, so a lookup without interpolation
    // could miss by nearly that much and fail the 1e-5 tolerance.
    for (double x : {0.1, 1.0, 2.5, 4.0, 6.2})
        EXPECT_NEAR(sine.Read(static_cast<float>(x)), std::sin(x), 1e-5) << x;
}

TEST(EngineTableShapes, CompiledTablesAreTheirComputationBitForBit)
{
    const float* compiled = kEngineTableData;
    for (int n = 0; n < EngineTableShapes::kCount; ++n) {
        const std::vector<float> computed = EngineTableShapes::Compute(n);
        ASSERT_EQ(EngineTableShapes::kEntries, static_cast<int64_t>(computed.size()));
        // Bytes are compared, so even a last-bit rounding difference or a -0.0 in place of 0.0
        // fails.
        EXPECT_EQ(0, std::memcmp(compiled, computed.data(), computed.size() * sizeof(float))) << "table " << n;
        compiled += computed.size();
    }
    EXPECT_EQ(kEngineTableDataLength, EngineTableShapes::kCount * EngineTableShapes::kEntries);
    EngineTables tables;
    tables.Build();
    // Compares addresses, not values: a built table refers to the compiled data itself, with the
    // sine first.
    EXPECT_EQ(tables.Sine().entries, kEngineTableData);
    EXPECT_EQ(tables.Tan().entries, kEngineTableData + EngineTableShapes::kTan * EngineTableShapes::kEntries);
}
