#include "Utils/Easing.h"

#include "DeclarativeUI/builder/SharedConstants.h"

#include <cmath>

namespace Ondrel::JuceOndrelLib::Easing {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kElastic = 20.420353f; // 13 pi / 2
constexpr float kElastic2 = 40.840706f; // 13 pi

float Bounce(float x)
{
    const double d = x;
    if (d < 4.0 / 11.0)
        return (121.0f / 16.0f) * x * x;
    if (d < 8.0 / 11.0)
        return ((363.0f / 40.0f) * x - 99.0f / 10.0f) * x + 17.0f / 5.0f;
    if (d < 0.9)
        return ((4356.0f / 361.0f) * x - 35442.0f / 1805.0f) * x + 16061.0f / 1805.0f;
    return ((54.0f / 5.0f) * x - 513.0f / 25.0f) * x + 268.0f / 25.0f;
}

} // namespace

EasingType GetEasingTypeFromString(const std::string& name)
{
    for (std::size_t i = 0; i < kEasingNames.size(); ++i)
        if (kEasingNames[i] == name)
            return static_cast<EasingType>(i);
    return Linear;
}

float ApplyEasing(EasingType type, float p)
{
    float f = 0.0f;
    switch (type) {
    case InQuad:
        return p * p;
    case OutQuad:
        return (2.0f - p) * p;
    case InOutQuad:
        return p < 0.5f ? 2.0f * p * p : (4.0f - 2.0f * p) * p - 1.0f;
    case InCubic:
        return p * p * p;
    case OutCubic:
        f = p - 1.0f;
        return f * f * f + 1.0f;
    case InOutCubic:
        if (p < 0.5f)
            return 4.0f * p * p * p;
        f = 2.0f * p - 2.0f;
        return 0.5f * f * f * f + 1.0f;
    case InQuart:
        return p * p * p * p;
    case OutQuart:
        f = p - 1.0f;
        return f * f * f * (1.0f - p) + 1.0f;
    case InOutQuart:
        if (p < 0.5f)
            return 8.0f * p * p * p * p;
        f = p - 1.0f;
        return -8.0f * f * f * f * f + 1.0f;
    case InQuint:
        return p * p * p * p * p;
    case OutQuint:
        f = p - 1.0f;
        return f * f * f * f * f + 1.0f;
    case InOutQuint:
        if (p < 0.5f)
            return 16.0f * p * p * p * p * p;
        f = 2.0f * p - 2.0f;
        return 0.5f * f * f * f * f * f + 1.0f;
    case SineEaseIn:
        return std::sin((p - 1.0f) * kHalfPi) + 1.0f;
    case SineEaseOut:
        return std::sin(p * kHalfPi);
    case SineEaseInOut:
        return 0.5f * (1.0f - std::cos(p * kPi));
    case CircularEaseIn:
        return 1.0f - std::sqrt(1.0f - p * p);
    case CircularEaseOut:
        return std::sqrt((2.0f - p) * p);
    case CircularEaseInOut:
        if (p < 0.5f)
            return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * p * p));
        return 0.5f * (std::sqrt((2.0f * p - 1.0f) * (3.0f - 2.0f * p)) + 1.0f);
    case ExponentialEaseIn:
        return p == 0.0f ? p : std::exp2(10.0f * p - 10.0f);
    case ExponentialEaseOut:
        return p == 1.0f ? p : 1.0f - std::exp2(-10.0f * p);
    case ExponentialEaseInOut:
        if (p == 0.0f || p == 1.0f)
            return p;
        if (p < 0.5f)
            return 0.5f * std::exp2(20.0f * p - 10.0f);
        return 1.0f - 0.5f * std::exp2(10.0f - 20.0f * p);
    case ElasticEaseIn:
        return std::sin(kElastic * p) * std::exp2(10.0f * p - 10.0f);
    case ElasticEaseOut:
        return std::sin(-kElastic * (p + 1.0f)) * std::exp2(-10.0f * p) + 1.0f;
    case ElasticEaseInOut:
        if (p < 0.5f)
            return 0.5f * std::sin(kElastic2 * p) * std::exp2(20.0f * p - 10.0f);
        return 0.5f * std::sin(-kElastic2 * p) * std::exp2(10.0f - 20.0f * p) + 1.0f;
    case BackEaseIn:
        return p * p * p - p * std::sin(p * kPi) / 6.0f;
    case BackEaseOut:
        f = 1.0f - p;
        return 1.0f - (f * f * f - f * std::sin(f * kPi) / 6.0f);
    case BackEaseInOut:
        if (p < 0.5f)
            return 4.0f * p * p * p - p * std::sin(kTwoPi * p);
        f = 2.0f - 2.0f * p;
        return 1.0f - 0.5f * (f * f * f - f * std::sin(f * kPi));
    case BounceEaseIn:
        return 1.0f - Bounce(1.0f - p);
    case BounceEaseOut:
        return Bounce(p);
    case BounceEaseInOut:
        if (p < 0.5f)
            return 0.5f * (1.0f - Bounce(1.0f - 2.0f * p));
        return 0.5f * Bounce(2.0f * p - 1.0f) + 0.5f;
    default:
        return p;
    }
}

} // namespace Ondrel::JuceOndrelLib::Easing
