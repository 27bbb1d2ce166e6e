#include "EngineTables.h"

#include <cmath>
#include <numbers>

namespace Ondrel::Processor {

template <typename Function>
std::unique_ptr<float[]> EngineTables::Sample(Function entry, bool periodic)
{
    auto entries = std::make_unique<float[]>(kLargeSize + 1);
    for (int64_t i = 0; i < kLargeSize; ++i)
        entries[i] = static_cast<float>(entry(static_cast<double>(i)));
    entries[kLargeSize] = periodic ? entries[0] : entries[kLargeSize - 1];
    return entries;
}

void EngineTables::Build()
{
    constexpr double pi = std::numbers::pi;
    const double log2Of1000 = std::log2(1000.0);
    mSineEntries = Sample([&](double i) { return std::sin(2.0 * pi * i / 8192.0); }, true);
    mExp9Entries = Sample([](double i) { return std::exp2(27.0 * i / 4096.0 - 27.0); }, false);
    mExp3Entries = Sample([](double i) { return std::exp2(9.0 * i / 4096.0 - 9.0); }, false);
    mPow10Entries = Sample([&](double i) { return std::exp2((2.0 * i / 8192.0 - 1.0) * log2Of1000); }, false);
    mExp4Entries = Sample([](double i) { return std::exp2(3.0 * i / 1024.0 - 12.0); }, false);
    mTanEntries = Sample([&](double i) { return std::tan(i * pi / 16384.0); }, false);

    const auto twoPi = static_cast<float>(2.0 * pi);
    mSine = LookupTable::Describe(mSineEntries.get(), kLargeSize, 0.0f, twoPi);
    mExp9 = LookupTable::Describe(mExp9Entries.get(), kLargeSize, -3.0f, 3.0f);
    mExp3 = LookupTable::Describe(mExp3Entries.get(), kLargeSize, -3.0f, 3.0f);
    mPow10 = LookupTable::Describe(mPow10Entries.get(), kLargeSize, -3.0f, 3.0f);
    mExp4 = LookupTable::Describe(mExp4Entries.get(), kLargeSize, -3.0f, 3.0f);
    mTan = LookupTable::Describe(mTanEntries.get(), kLargeSize, 0.0f, static_cast<float>(pi / 2.0));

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
    for (auto* entries : {&mSineEntries, &mExp9Entries, &mExp3Entries, &mPow10Entries, &mExp4Entries, &mTanEntries})
        entries->reset();
    mSine = mExp9 = mExp3 = mPow10 = mExp4 = mTan = LookupTable{};
}

} // namespace Ondrel::Processor
