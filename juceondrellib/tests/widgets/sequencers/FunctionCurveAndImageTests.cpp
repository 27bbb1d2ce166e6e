// The function editor's segment shape (exponential and S-curve) and the block
// image of its data parameter: reading bounded by the block, writing the
// declared size, and stored tensions as curvatures.
#include "widgets/sequencers/FunctionCurve.h"
#include "widgets/sequencers/FunctionImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using Ondrel::JuceOndrelLib::FunctionCurve;
using Ondrel::JuceOndrelLib::FunctionImage;

constexpr float kPi = 3.14159265f;

// Evaluates an exponential segment over x 0 to 100, by default rising from level 10 to 50, with a
// curvature limit of 1000. A straight line climbs 0.4 per unit of x and passes level 30 in the
// middle.
float Exp(float x, float curvature, float y0 = 10.0f, float y1 = 50.0f)
{
    return FunctionCurve::Evaluate(0.0f, y0, 100.0f, y1, x, curvature, false, 1000.0f);
}

TEST(FunctionCurve, ExponentialShapeAndItsLimits)
{
    // At curvature 0 the segment is a line, 20 at x 25. At the limit it turns into a step: +1000
    // stays at 10 even at x 100, -1000 is at 50 already at x 0, and 5000 counts as 1000. Both end
    // levels are met only while the curvature is inside the limit.
    for (float x : {0.0f, 25.0f, 50.0f, 100.0f}) {
        EXPECT_FLOAT_EQ(Exp(x, 0.0f), 10.0f + 0.4f * x) << "linear at " << x;
        EXPECT_FLOAT_EQ(Exp(x, 1000.0f), 10.0f) << "holds the start level at " << x;
        EXPECT_FLOAT_EQ(Exp(x, -1000.0f), 50.0f) << "jumps to the end level at " << x;
        EXPECT_FLOAT_EQ(Exp(x, 5000.0f), 10.0f);
    }
    // A segment of zero width, both ends at x 30, gives its start level 7; dividing by the width
    // would yield a NaN.
    EXPECT_FLOAT_EQ(FunctionCurve::Evaluate(30.0f, 7.0f, 30.0f, 9.0f, 30.0f, 0.0f, false, 1000.0f), 7.0f);
    // Ends are met, the middle bends towards the start (+) or the end (-) level, never outside them.
    for (float c : {-300.0f, -20.0f, -0.5f, 0.5f, 20.0f, 300.0f, 999.0f}) {
        EXPECT_NEAR(Exp(0.0f, c), 10.0f, 1e-3f) << c;
        EXPECT_NEAR(Exp(100.0f, c), 50.0f, 1e-3f) << c;
        for (float x = 0.0f; x <= 100.0f; x += 5.0f) {
            EXPECT_GE(Exp(x, c), 10.0f) << c << " at " << x;
            EXPECT_LE(Exp(x, c), 50.0f) << c << " at " << x;
            // The swapped levels check that a falling segment keeps to the same bounds.
            EXPECT_GE(Exp(x, c, 50.0f, 10.0f), 10.0f);
            EXPECT_LE(Exp(x, c, 50.0f, 10.0f), 50.0f);
        }
        if (c > 0.0f)
            EXPECT_LT(Exp(50.0f, c), 30.0f) << c;
        else
            EXPECT_GT(Exp(50.0f, c), 30.0f) << c;
    }
}

TEST(FunctionCurve, SCurveIsAHalfCosineAtZeroAndSteepensWithCurvature)
{
    for (float t : {0.0f, 0.2f, 0.5f, 0.7f, 1.0f}) {
        const float y = FunctionCurve::Evaluate(0.0f, 0.0f, 1.0f, 1.0f, t, 0.0f, true, 1000.0f);
        EXPECT_NEAR(y, 0.5f - 0.5f * std::cos(kPi * t), 1e-5f) << t;
    }
    // A positive curvature raises the exponent: the rise comes later; a negative one earlier.
    const float later = FunctionCurve::Evaluate(0.0f, 0.0f, 1.0f, 1.0f, 0.4f, 500.0f, true, 1000.0f);
    const float earlier = FunctionCurve::Evaluate(0.0f, 0.0f, 1.0f, 1.0f, 0.6f, -500.0f, true, 1000.0f);
    // The plain half cosine is about 0.345 at 0.4 and 0.655 at 0.6; the bent curves have to lie
    // below the first and above the second.
    EXPECT_LT(later, 0.5f - 0.5f * std::cos(kPi * 0.4f));
    EXPECT_GT(earlier, 0.5f - 0.5f * std::cos(kPi * 0.6f));
    // No positive limit: the plain half cosine, never a division by zero.
    EXPECT_NEAR(FunctionCurve::Evaluate(0.0f, 0.0f, 1.0f, 1.0f, 0.5f, 300.0f, true, 0.0f), 0.5f, 1e-5f);
}

// Builds the raw bytes of a block: a 4-byte count, then 12 bytes per record. The count is written
// as given, not taken from the records, so a test can claim more records than the block holds.
std::vector<std::uint8_t> Block(std::uint32_t count, const std::vector<FunctionImage::Record>& records,
                                std::size_t size)
{
    std::vector<std::uint8_t> block(size, 0);
    if (size >= 4)
        std::memcpy(block.data(), &count, 4);
    // Only whole records go in: a third one needs 4 + 12 * 3 = 40 bytes, so a size of 39 leaves
    // its bytes zero.
    for (std::size_t i = 0; i < records.size() && 4 + 12 * (i + 1) <= size; ++i)
        std::memcpy(block.data() + 4 + 12 * i, &records[i], 12);
    return block;
}

TEST(FunctionImage, StartsEmptyWithStraightRecords)
{
    const FunctionImage image;
    // 4 bytes of count plus 72 records of 12 bytes.
    EXPECT_EQ(FunctionImage::kBytes, 868u);
    EXPECT_EQ(image.GetCount(), 0u);
    const std::vector<std::uint8_t> block = image.Block(FunctionImage::kBytes);
    ASSERT_EQ(block.size(), 868u);
    for (std::size_t i = 0; i < FunctionImage::kMaxRecords; ++i) {
        const FunctionImage::Record record = image.GetRecord(i);
        EXPECT_EQ(record.x, 0.0f);
        EXPECT_EQ(record.y, 0.0f);
        EXPECT_EQ(record.tension, 0.5f);
    }
}

TEST(FunctionImage, ReadsOnlyTheRecordsTheBlockAndTheImageHold)
{
    const std::vector<FunctionImage::Record> three = {{0.0f, 0.0f, 0.5f}, {0.5f, 1.0f, 0.5f}, {1.0f, 0.0f, 0.5f}};
    struct Case {
        std::uint32_t count;
        std::size_t size;
        std::uint32_t read;
    };
    // The smallest of three numbers wins: the count claimed, the whole records that fit, and 72.
    // 40 bytes hold three records, 39 only two, 3 not even the count. 0xFFFFFFFF in 28 bytes gives
    // (28 - 4) / 12 = 2; a size worked out as count * 12 in 32 bits would wrap.
    for (const Case& c : {Case{3, 868, 3}, Case{3, 40, 3}, Case{3, 39, 2}, Case{3, 3, 0}, Case{1000, 868, 72},
                          Case{0xFFFFFFFF, 28, 2}, Case{2, 4, 0}}) {
        const std::vector<std::uint8_t> block = Block(c.count, three, c.size);
        // A fresh image reports tension 0.5 everywhere, so the zeros expected behind the count
        // show that Read overwrites the unused records too.
        FunctionImage image;
        image.Read(block.data(), block.size());
        EXPECT_EQ(image.GetCount(), c.read) << c.count << " in " << c.size << " bytes";
        for (std::size_t i = 0; i < c.read && i < three.size(); ++i) {
            EXPECT_EQ(image.GetRecord(i).x, three[i].x);
            EXPECT_EQ(image.GetRecord(i).y, three[i].y);
        }
        // Every record after the count is zero.
        for (std::size_t i = c.read; i < FunctionImage::kMaxRecords; ++i)
            ASSERT_EQ(image.GetRecord(i).tension, 0.0f) << i;
    }
    FunctionImage image;
    image.Read(nullptr, 100);
    EXPECT_EQ(image.GetCount(), 0u);
}

TEST(FunctionImage, WrittenBlocksHoldTheCountTheRecordsAndZerosToTheirSize)
{
    FunctionImage image;
    image.Store({{0.25f, 0.75f, 0.6f}, {0.5f, 0.1f, 0.5f}});
    // 100 bytes have room for 8 records and 1000 bytes go beyond the 72; both must still read back
    // as the same two points.
    for (std::size_t size : {std::size_t{868}, std::size_t{100}, std::size_t{1000}}) {
        const std::vector<std::uint8_t> block = image.Block(size);
        ASSERT_EQ(block.size(), size);
        FunctionImage back;
        back.Read(block.data(), block.size());
        EXPECT_EQ(back.GetCount(), 2u);
        EXPECT_EQ(back.GetRecord(0).x, 0.25f);
        EXPECT_EQ(back.GetRecord(0).y, 0.75f);
        EXPECT_EQ(back.GetRecord(0).tension, 0.6f);
        EXPECT_EQ(back.GetRecord(1).x, 0.5f);
        for (std::size_t i = 4 + 2 * 12; i < size; ++i)
            ASSERT_EQ(block[i], 0) << "byte " << i << " of " << size;
    }
    // More than 72 points keep the first 72.
    image.Store(std::vector<FunctionImage::Record>(80, {0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(image.GetCount(), 72u);
}

TEST(FunctionImage, BlocksWithValuesNoPointCanHaveAreRefusedOrKeptNear)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        FunctionImage::Record stored;
        std::uint32_t count;       // read
        FunctionImage::Record read; // the second record, when kept
    };
    // NaN or infinity in one field refuses the whole block, while finite values are pulled into
    // range: 1e30 in x becomes 2, -1e30 in y becomes -1, tension 40 becomes 1 and -2 becomes 0. A
    // y of 1.5 is within range and stays.
    for (const Case& c : {Case{{nan, 0.0f, 0.5f}, 0, {}}, Case{{0.5f, inf, 0.5f}, 0, {}},
                          Case{{0.5f, 0.5f, -inf}, 0, {}}, Case{{1e30f, -1e30f, 0.5f}, 3, {2.0f, -1.0f, 0.5f}},
                          Case{{-1.5f, 1.5f, 40.0f}, 3, {-1.0f, 1.5f, 1.0f}},
                          Case{{0.25f, 0.75f, -2.0f}, 3, {0.25f, 0.75f, 0.0f}}}) {
        // The odd record sits between two good ones, so a reader that kept the first before
        // meeting the bad one would be noticed.
        const std::vector<std::uint8_t> block =
            Block(3, {{0.0f, 0.0f, 0.5f}, c.stored, {1.0f, 0.0f, 0.5f}}, FunctionImage::kBytes);
        FunctionImage image;
        image.Read(block.data(), block.size());
        ASSERT_EQ(image.GetCount(), c.count) << c.stored.x << "," << c.stored.y << "," << c.stored.tension;
        if (c.count == 0) {
            EXPECT_EQ(image.GetRecord(0).tension, 0.0f) << "nothing of a refused block stays";
            continue;
        }
        EXPECT_EQ(image.GetRecord(1).x, c.read.x);
        EXPECT_EQ(image.GetRecord(1).y, c.read.y);
        EXPECT_EQ(image.GetRecord(1).tension, c.read.tension);
    }
}

TEST(FunctionImage, StoredTensionsBecomeClampedCurvatures)
{
    // Tension 0.5 is straight and the distance from it bends the segment: at limit 1000, 0.75
    // gives 0.25 * 2000 = 500. Tensions 1 and 0 end at plus and minus the limit handed in.
    EXPECT_FLOAT_EQ(FunctionImage::CurvatureOf(1.0f, 1000.0f), 1000.0f);
    EXPECT_FLOAT_EQ(FunctionImage::CurvatureOf(0.0f, 1000.0f), -1000.0f);
    EXPECT_FLOAT_EQ(FunctionImage::CurvatureOf(0.5f, 1000.0f), 0.0f);
    EXPECT_FLOAT_EQ(FunctionImage::CurvatureOf(1.0f, 300.0f), 300.0f);
    EXPECT_FLOAT_EQ(FunctionImage::CurvatureOf(0.0f, 300.0f), -300.0f);
    EXPECT_FLOAT_EQ(FunctionImage::CurvatureOf(0.75f, 1000.0f), 500.0f);
}

} // namespace
