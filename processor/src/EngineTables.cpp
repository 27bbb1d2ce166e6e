/*
 * Sets up the engine's lookup tables: the large ones become descriptors over the compiled data,
 * while the small velocity and semitone tables are computed in place. Build must run before the
 * tables are read, and Free drops only the descriptors.
 */
#include "EngineTables.h"
#include "EngineTableShapes.h"

#include <cmath>
#include <numbers>

namespace Ondrel::Processor {

static_assert(EngineTableShapes::kSize == EngineTables::kLargeSize);

namespace {

// Tables lie kEntries apart, guard included, so kExp3 (2) starts at entry 2 * 8193 = 16386.
const float* Compiled(EngineTableShapes::Table table)
{
    return kEngineTableData + static_cast<int64_t>(table) * EngineTableShapes::kEntries;
}

} // namespace

void EngineTables::Build()
{
    using Shapes = EngineTableShapes;
    const auto twoPi = static_cast<float>(2.0 * std::numbers::pi);
    mSine = LookupTable::Describe(Compiled(Shapes::kSine), kLargeSize, 0.0f, twoPi);
    mExp9 = LookupTable::Describe(Compiled(Shapes::kExp9), kLargeSize, -3.0f, 3.0f);
    mExp3 = LookupTable::Describe(Compiled(Shapes::kExp3), kLargeSize, -3.0f, 3.0f);
    mPow10 = LookupTable::Describe(Compiled(Shapes::kPow10), kLargeSize, -3.0f, 3.0f);
    mExp4 = LookupTable::Describe(Compiled(Shapes::kExp4), kLargeSize, -3.0f, 3.0f);
    mTan = LookupTable::Describe(Compiled(Shapes::kTan), kLargeSize, 0.0f, static_cast<float>(std::numbers::pi / 2.0));

    for (int64_t v = 0; v < kVelocitySteps; ++v)
        mVelocity[v] = static_cast<float>(v + 1) / 127.0f;

    // r^(k - 24) as products of r, r^2, r^4, r^8 and r^16.
    const double r = std::exp2(1.0 / 12.0);
    mTwelfthRootOfTwo = r;
    const double powers[5] = {r, r * r, r * r * r * r, std::pow(r, 8.0), std::pow(r, 16.0)};
    // The bits of the exponent's magnitude, at most 24, pick the factors, and negative exponents
    // take the reciprocal. For k = 0 the magnitude is 24 = 16 + 8, so the ratio is 1 / (r^16 *
    // r^8) = 0.25; k = 24 picks none and gives 1.
    for (int64_t k = 0; k < kSemitoneSteps; ++k) {
        const int64_t exponent = k - 24;
        const int64_t magnitude = exponent < 0 ? -exponent : exponent;
        double ratio = 1.0;
        for (int bit = 0; bit < 5; ++bit)
            if ((magnitude >> bit) & 1)
                ratio *= powers[bit];
        mSemitoneRatio[k] = static_cast<float>(exponent < 0 ? 1.0 / ratio : ratio);
    }
}

// Clearing mSine makes IsBuilt false; the compiled entries stay.
void EngineTables::Free()
{
    mSine = mExp9 = mExp3 = mPow10 = mExp4 = mTan = LookupTable{};
}

} // namespace Ondrel::Processor
