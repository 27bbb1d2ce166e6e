#include "EngineTables.h"

#include <cmath>
#include <numbers>

namespace Ondrel::Processor {

namespace {

template <typename Function>
std::unique_ptr<float[]> Sample(Function entry, bool periodic)
{
    auto entries = std::make_unique<float[]>(EngineTables::kLargeSize + 1);
    for (int64_t i = 0; i < EngineTables::kLargeSize; ++i)
        entries[i] = static_cast<float>(entry(static_cast<double>(i)));
    entries[EngineTables::kLargeSize] = periodic ? entries[0] : entries[EngineTables::kLargeSize - 1];
    return entries;
}

} // namespace

struct EngineTables::Shared {
    std::unique_ptr<float[]> sine, exp9, exp3, pow10, exp4, tan;

    Shared()
    {
        constexpr double pi = std::numbers::pi;
        const double log2Of1000 = std::log2(1000.0);
        sine = Sample([&](double i) { return std::sin(2.0 * pi * i / 8192.0); }, true);
        exp9 = Sample([](double i) { return std::exp2(27.0 * i / 4096.0 - 27.0); }, false);
        exp3 = Sample([](double i) { return std::exp2(9.0 * i / 4096.0 - 9.0); }, false);
        pow10 = Sample([&](double i) { return std::exp2((2.0 * i / 8192.0 - 1.0) * log2Of1000); }, false);
        exp4 = Sample([](double i) { return std::exp2(3.0 * i / 1024.0 - 12.0); }, false);
        tan = Sample([&](double i) { return std::tan(i * pi / 16384.0); }, false);
    }
};

const EngineTables::Shared& EngineTables::SharedTables()
{
    static const Shared tables; // thread-safe, once per process
    return tables;
}

void EngineTables::Build()
{
    const Shared& shared = SharedTables();
    const auto twoPi = static_cast<float>(2.0 * std::numbers::pi);
    mSine = LookupTable::Describe(shared.sine.get(), kLargeSize, 0.0f, twoPi);
    mExp9 = LookupTable::Describe(shared.exp9.get(), kLargeSize, -3.0f, 3.0f);
    mExp3 = LookupTable::Describe(shared.exp3.get(), kLargeSize, -3.0f, 3.0f);
    mPow10 = LookupTable::Describe(shared.pow10.get(), kLargeSize, -3.0f, 3.0f);
    mExp4 = LookupTable::Describe(shared.exp4.get(), kLargeSize, -3.0f, 3.0f);
    mTan = LookupTable::Describe(shared.tan.get(), kLargeSize, 0.0f, static_cast<float>(std::numbers::pi / 2.0));

    for (int64_t v = 0; v < kVelocitySteps; ++v)
        mVelocity[v] = static_cast<float>(v + 1) / 127.0f;

    // r^(k - 24) as products of r, r^2, r^4, r^8 and r^16.
    const double r = std::exp2(1.0 / 12.0);
    mTwelfthRootOfTwo = r;
    const double powers[5] = {r, r * r, r * r * r * r, std::pow(r, 8.0), std::pow(r, 16.0)};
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

void EngineTables::Free()
{
    mSine = mExp9 = mExp3 = mPow10 = mExp4 = mTan = LookupTable{};
}

} // namespace Ondrel::Processor
