/*
 * Checks the four-lane vector helpers against their one-value counterparts. Table reads and clamps
 * must match the scalar result in every bit, while Exp2 may differ from std::exp2 by a tiny
 * relative error. The last test covers how voices are packed into groups of lanes: the group
 * count, the masks over voice states, and the alignment, storing and loading of lane arrays.
 */
#include "EngineTables.h"
#include "LookupTable.h"
#include "modules/patching/VoiceLanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::VoiceLanes;

namespace {

// Compares floats by representation: == would call 0.0f and -0.0f equal and a NaN unequal to
// itself.
uint32_t Bits(float x)
{
    uint32_t b;
    std::memcpy(&b, &x, sizeof(b));
    return b;
}

// Inputs around and across a table's range: both ends, just inside them,
// beyond them, infinities, NaN and a fine grid in between.
std::vector<float> TableInputs(const LookupTable& table)
{
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> x = {table.minimum, table.maximum, std::nextafter(table.minimum, inf),
        std::nextafter(table.maximum, -inf), table.minimum - 1.0f, table.maximum + 1.0f, inf, -inf,
        std::numeric_limits<float>::quiet_NaN(), 0.0f, -0.0f};
    const float span = table.maximum - table.minimum;
    // The grid overshoots by one hundredth of the span at both ends: i = 0 gives minimum - 0.01
    // span, i = 40000 gives minimum + 1.01 span.
    for (int i = 0; i <= 40000; ++i)
        x.push_back(table.minimum - 0.01f * span + 1.02f * span * static_cast<float>(i) / 40000.0f);
    // The caller steps by kLanes and reads x[i + 2], so a partial last group would index past the
    // end.
    while (x.size() % kLanes != 0)
        x.push_back(0.5f);
    return x;
}

} // namespace

TEST(VoiceLanesTest, TableReadsMatchTheScalarReadBitForBit)
{
    EngineTables tables;
    tables.Build();
    const LookupTable* cases[] = {&tables.Exp9(), &tables.Exp3(), &tables.Exp4(), &tables.Tan(), &tables.Sine(),
        &tables.Pow10()};
    for (const LookupTable* table : cases) {
        const std::vector<float> x = TableInputs(*table);
        for (size_t i = 0; i < x.size(); i += kLanes) {
            // Lanes in mixed order, so that one group holds values of every kind.
            const Float4 in = {x[i], x[(i + x.size() / 2) % x.size()], x[i + 2], x[x.size() - 1 - i]};
            const Float4 out = ReadTable(*table, in);
            for (int64_t lane = 0; lane < kLanes; ++lane)
                ASSERT_EQ(Bits(out[lane]), Bits(table->Read(in[lane])))
                    << "table [" << table->minimum << ", " << table->maximum << "] at " << in[lane];
        }
    }
}

TEST(VoiceLanesTest, PowersOfTwoRoundAsStdExp2)
{
    // The span the engine uses (gains 1e-16 .. 1e16 and beyond), finely.
    int64_t differing = 0;
    // x0 runs from -60 to 60 in steps of 0.0006, and x1 lands between two of those steps.
    for (int i = -200000; i <= 200000; i += 2) {
        const double x0 = 60.0 * i / 200000.0;
        const double x1 = x0 + 0.000123;
        const Double2 lanes = Exp2(Double2{x0, x1});
        const double xs[2] = {x0, x1};
        for (int lane = 0; lane < 2; ++lane) {
            const double expected = std::exp2(xs[lane]);
            // The error is taken as a ratio because the results span about 1e-18 to 1e18, where
            // one absolute tolerance could not suit both ends.
            ASSERT_NEAR(lanes[lane] / expected, 1.0, 4e-16) << xs[lane];
            const float f = static_cast<float>(lanes[lane]);
            const float g = static_cast<float>(expected);
            if (Bits(f) != Bits(g)) {
                ++differing;
                // nextafter moves f one float towards g, so it equals g only when the two are
                // neighbours.
                ASSERT_EQ(std::nextafter(f, g), g) << "more than one float step apart at " << xs[lane];
            }
        }
    }
    EXPECT_LE(differing, 2); // a float rounding boundary met within 1e-16
    // Exact powers and the far ends.
    for (double x : {-1000.0, -53.1, -1.0, 0.0, 1.0, 10.0, 53.1, 1000.0})
        EXPECT_DOUBLE_EQ(Exp2(Double2{x, x})[0], std::exp2(x)) << x;
    // The first pair fills lanes 0 and 1, the second lanes 2 and 3; whole exponents must come out
    // exact.
    const Float4 four = Exp2(Double2{0.0, 1.0}, Double2{-1.0, 3.0});
    EXPECT_EQ(four[0], 1.0f);
    EXPECT_EQ(four[1], 2.0f);
    EXPECT_EQ(four[2], 0.5f);
    EXPECT_EQ(four[3], 8.0f);
}

TEST(VoiceLanesTest, ClampSaturatesAsStdClamp)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {-inf, -6.0f, -5.0f, -4.99f, -0.0f, 0.0f, 3.0f, 5.0f, 5.01f, inf, nan, 1e30f};
    for (float v : values) {
        // For v = -6 the lanes hold -6, 6, -3 and -12, which must give -5, 5, -3 and -5. A NaN
        // passes through, as both of std::clamp's comparisons are false for it.
        const Float4 out = Clamp(Float4{v, -v, v * 0.5f, v * 2.0f}, Splat4(-5.0f), Splat4(5.0f));
        const float in[4] = {v, -v, v * 0.5f, v * 2.0f};
        for (int lane = 0; lane < 4; ++lane)
            EXPECT_EQ(Bits(out[lane]), Bits(std::clamp(in[lane], -5.0f, 5.0f))) << in[lane];
    }
}

TEST(VoiceLanesTest, GroupsPadTheLastOneWithIdleLanes)
{
    struct Case {
        int64_t voices;
        int64_t groups;
    };
    for (const Case c : {Case{1, 1}, Case{3, 1}, Case{4, 1}, Case{5, 2}, Case{31, 8}, Case{32, 8}}) {
        EXPECT_EQ(GroupCount(c.voices), c.groups) << c.voices;
        LaneArray<int64_t> states;
        states.Fill(kVoiceActive); // the padding too: only the count hides it
        states[0] = kVoiceIdle;
        // Runs on past the groups in use, whose masks must be empty although their states read
        // active.
        for (int64_t g = 0; g < kMaxGroups; ++g) {
            const Mask4 active = StateMask(states.values, g, c.voices, kVoiceActive);
            for (int64_t lane = 0; lane < kLanes; ++lane) {
                const int64_t v = g * kLanes + lane;
                EXPECT_EQ(active[lane] != 0, v != 0 && v < c.voices) << c.voices << " voices, voice " << v;
            }
            // With 5 voices, group 1 is active through voice 4 alone. With 1 voice no group is,
            // since voice 0 is idle.
            EXPECT_EQ(Any(active), g < c.groups && !(c.voices == 1)) << c.voices << " voices, group " << g;
        }
    }
    LaneArray<float> a;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&a) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a.Group(1)) % 16, 0u);
    StoreGroup(a, 1, Float4{1.0f, 2.0f, 3.0f, 4.0f});
    // Group 1 starts at element 4, so its lane 2 is element 6.
    EXPECT_EQ(a[6], 3.0f);
    EXPECT_EQ(LoadGroup(a, 1)[3], 4.0f);
}
