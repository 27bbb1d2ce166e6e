// The 31 easing curves evaluated at quarter steps against their closed
// forms, written here independently of the library (double precision).
#include "Utils/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace Easing = Ondrel::JuceOndrelLib::Easing;

constexpr double kPi = 3.14159265358979323846;

// Four parabolas, one per stretch of p, that meet at their limits: at 4/11 the first two both give
// 1. The quarter steps reach all of them: 0.25 the first, 0.5 the second, 0.75 the third and 1 the
// last.
double BounceOut(double p)
{
    if (p < 4.0 / 11.0)
        return 121.0 / 16.0 * p * p;
    if (p < 8.0 / 11.0)
        return 363.0 / 40.0 * p * p - 99.0 / 10.0 * p + 17.0 / 5.0;
    if (p < 0.9)
        return 4356.0 / 361.0 * p * p - 35442.0 / 1805.0 * p + 16061.0 / 1805.0;
    return 54.0 / 5.0 * p * p - 513.0 / 25.0 * p + 268.0 / 25.0;
}

// Dips below zero before it rises: at 0.25 it is 0.0156 - 0.0295, about -0.0138.
double BackIn(double p)
{
    return p * p * p - p * std::sin(p * kPi) / 6.0;
}

// Takes the sine term in full where BackIn takes a sixth, so it swings further: at f = 0.5 it
// gives 0.125 - 0.5 = -0.375, which makes the whole curve -0.1875 at p = 0.25.
double BackInOutHalf(double f)
{
    return f * f * f - f * std::sin(f * kPi);
}

// In the order of the curve names.
const std::vector<std::pair<std::string, std::function<double(double)>>>& Curves()
{
    // Built once, on the first call. The position of an entry has to equal the number of its
    // EasingType, so a new curve must go in at the matching place.
    static const std::vector<std::pair<std::string, std::function<double(double)>>> curves = {
        {"Linear", [](double p) { return p; }},
        {"InQuad", [](double p) { return p * p; }},
        {"OutQuad", [](double p) { return (2 - p) * p; }},
        {"InOutQuad", [](double p) { return p < 0.5 ? 2 * p * p : (4 - 2 * p) * p - 1; }},
        {"InCubic", [](double p) { return p * p * p; }},
        {"OutCubic", [](double p) { return std::pow(p - 1, 3) + 1; }},
        {"InOutCubic", [](double p) { return p < 0.5 ? 4 * p * p * p : 0.5 * std::pow(2 * p - 2, 3) + 1; }},
        {"InQuart", [](double p) { return std::pow(p, 4); }},
        {"OutQuart", [](double p) { return std::pow(p - 1, 3) * (1 - p) + 1; }},
        {"InOutQuart", [](double p) { return p < 0.5 ? 8 * std::pow(p, 4) : 1 - 8 * std::pow(p - 1, 4); }},
        {"InQuint", [](double p) { return std::pow(p, 5); }},
        {"OutQuint", [](double p) { return std::pow(p - 1, 5) + 1; }},
        {"InOutQuint", [](double p) { return p < 0.5 ? 16 * std::pow(p, 5) : 0.5 * std::pow(2 * p - 2, 5) + 1; }},
        {"SineEaseIn", [](double p) { return std::sin((p - 1) * kPi / 2) + 1; }},
        {"SineEaseOut", [](double p) { return std::sin(p * kPi / 2); }},
        {"SineEaseInOut", [](double p) { return 0.5 * (1 - std::cos(p * kPi)); }},
        {"CircularEaseIn", [](double p) { return 1 - std::sqrt(1 - p * p); }},
        {"CircularEaseOut", [](double p) { return std::sqrt((2 - p) * p); }},
        {"CircularEaseInOut",
         [](double p) {
             // p = 0.5 takes the second half, where the root is 0 and the result 0.5, the same as
             // at the end of the first half.
             return p < 0.5 ? 0.5 * (1 - std::sqrt(1 - 4 * p * p)) : 0.5 * (std::sqrt((3 - 2 * p) * (2 * p - 1)) + 1);
         }},
        {"ExponentialEaseIn", [](double p) { return p == 0 ? 0 : std::pow(2, 10 * (p - 1)); }},
        {"ExponentialEaseOut", [](double p) { return p == 1 ? 1 : 1 - std::pow(2, -10 * p); }},
        {"ExponentialEaseInOut",
         [](double p) {
             // The ends need their own case because the powers do not reach them: at p = 0 the
             // formula gives 0.5 * 2^-10, about 0.0005, which is far beyond the test's tolerance.
             if (p == 0 || p == 1)
                 return p;
             return p < 0.5 ? 0.5 * std::pow(2, 20 * p - 10) : 1 - 0.5 * std::pow(2, 10 - 20 * p);
         }},
        {"ElasticEaseIn", [](double p) { return std::sin(6.5 * kPi * p) * std::pow(2, 10 * (p - 1)); }},
        {"ElasticEaseOut", [](double p) { return std::sin(-6.5 * kPi * (p + 1)) * std::pow(2, -10 * p) + 1; }},
        {"ElasticEaseInOut",
         [](double p) {
             // At p = 0.5 the second half applies: the sine of -6.5 pi is -1, so the result is 1 -
             // 0.5 = 0.5.
             return p < 0.5 ? 0.5 * std::sin(13 * kPi * p) * std::pow(2, 20 * p - 10)
                            : 0.5 * std::sin(-13 * kPi * p) * std::pow(2, 10 - 20 * p) + 1;
         }},
        {"BackEaseIn", BackIn},
        {"BackEaseOut", [](double p) { return 1 - BackIn(1 - p); }},
        {"BackEaseInOut",
         [](double p) { return p < 0.5 ? 0.5 * BackInOutHalf(2 * p) : 1 - 0.5 * BackInOutHalf(2 - 2 * p); }},
        {"BounceEaseIn", [](double p) { return 1 - BounceOut(1 - p); }},
        {"BounceEaseOut", BounceOut},
        {"BounceEaseInOut",
         [](double p) { return p < 0.5 ? 0.5 * (1 - BounceOut(1 - 2 * p)) : 0.5 * BounceOut(2 * p - 1) + 0.5; }},
    };
    return curves;
}

TEST(EasingCurves, EveryCurveFollowsItsFormulaAtQuarterSteps)
{
    // A missing or extra entry would shift the numbers compared below, so the test stops here.
    ASSERT_EQ(Curves().size(), 31u);
    for (std::size_t type = 0; type < Curves().size(); ++type) {
        const auto& [name, formula] = Curves()[type];
        const Easing::EasingType parsed = Easing::GetEasingTypeFromString(name);
        // Stops as well, since comparing values for the wrong curve would say nothing.
        ASSERT_EQ(static_cast<std::size_t>(parsed), type) << name;
        // Quarters are exact in float, so the cast adds no error and the tolerance is left for the
        // library's float results. The value 0.5 also tests which half of a two-part curve owns
        // the middle.
        for (const double p : {0.0, 0.25, 0.5, 0.75, 1.0})
            EXPECT_NEAR(Easing::ApplyEasing(parsed, static_cast<float>(p)), formula(p), 2e-5) << name << " at " << p;
    }
}

} // namespace
