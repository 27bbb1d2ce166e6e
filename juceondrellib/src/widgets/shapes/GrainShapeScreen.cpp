/*
 * Supplies the grain formulas and their vertical scale to the base class, which does the sampling,
 * drawing and dragging. Create reads the roles and the shape order before it constructs the
 * screen. ShapeValue then maps a time t from 0 to 1 to a level, bent by the current shape value p,
 * and the formulas limit p or test t where a division by zero could arise.
 */
#include "widgets/shapes/GrainShapeScreen.h"

#include <cmath>
#include <numeric>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kThreeHalvesPi = 4.712389f;
constexpr int32_t kSinc = 4;

// The rising and falling edges of a shape with flat top: rise(t) over the
// first ramp, rise(1 - t) over the last, 1 between.
template <class Edge>
float WithEdges(float t, float ramp, Edge rise)
{
    if (t < ramp)
        return rise(t);
    if (1.0f - t < ramp)
        return rise(1.0f - t);
    return 1.0f;
}

// Gives 0 at exponent 0 and 1 where exponent equals scale. The scale must not be 0; callers pass
// 10 * pPrime, which is at least 0.01.
float ExpCurve(float exponent, float scale)
{
    return (std::exp(exponent) - 1.0f) / (std::exp(scale) - 1.0f);
}

} // namespace

GrainShapeScreen::GrainShapeScreen(const std::string& name,
                                   const DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                                   std::vector<int32_t> order)
    : EnvelopeShapeScreen(name, parameters, std::move(order), kCoverAlpha)
{
}

std::unique_ptr<GrainShapeScreen> GrainShapeScreen::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                           DeclarativeUI::SShared& shared)
{
    const auto roles = ReadRoles(node, name, shared);
    std::vector<int32_t> order = ReadShapeOrder(node, shared, kMaxShapes,
                                                "[GrainShapeScreen] grainshapescreen should declare at most ");
    // Without a declared order, step n shows formula n.
    if (order.empty()) {
        order.resize(kMaxShapes);
        std::iota(order.begin(), order.end(), 0);
    }
    return std::make_unique<GrainShapeScreen>(name, roles, std::move(order));
}

void GrainShapeScreen::UpdateMargins()
{
    const auto h = static_cast<float>(getHeight());
    const bool sinc = GetShape() == kSinc;
    // The sinc dips below zero and needs more room under its zero line. Both cases reach the same
    // top, 0.9 of the height.
    mBottomMargin = (sinc ? 0.2f : 0.1f) * h;
    mAmplitude = (sinc ? 0.7f : 0.8f) * h;
}

float GrainShapeScreen::ShapeValue(int32_t shape, float t, float) const
{
    const float p = GetShapeValue();
    const float pPrime = 0.999f * p + 0.001f;
    switch (shape) {
    case 0: {
        // Keeps the peak between 0.001 and 0.999, so neither slope divides by zero. With p = 0.5
        // the peak is at 0.5 and t = 0.25 gives 0.5.
        const float c = 0.998f * p + 0.001f;
        return t <= c ? t / c : (t - 1.0f) / (c - 1.0f);
    }
    case 1:
        // At p = 0 the ramp is empty, so the edge function and its division by p are not reached
        // and the shape is flat at 1. The same holds for the raised cosine.
        return WithEdges(t, p / 2.0f, [p](float u) { return u / (p / 2.0f); });
    case 2:
        return WithEdges(t, p / 2.0f,
                         [p](float u) { return 0.5f * std::sin(kTwoPi * u / p + kThreeHalvesPi) + 0.5f; });
    case 3: {
        const float width = 0.25f * pPrime;
        return std::exp(-0.5f * (t - 0.5f) * (t - 0.5f) / (width * width));
    }
    case kSinc: {
        // The quotient below would be 0 / 0 at the centre; its limit is 1.
        if (t == 0.5f)
            return 1.0f;
        const float d = t - 0.5f;
        const float k = 28.274334f * p + 3.1415927f;
        const float window =
            WithEdges(t, 0.1f, [](float u) { return 0.5f * std::sin(31.415928f * u + kThreeHalvesPi) + 0.5f; });
        // The added phase is five whole turns and leaves the sine unchanged. The window fades the
        // outer tenths to zero.
        return window * std::sin(k * d + 31.415928f) / (k * d);
    }
    case 5:
        return ExpCurve(10.0f * pPrime * t, 10.0f * pPrime);
    case 6:
        return ExpCurve(10.0f * pPrime * (1.0f - t), 10.0f * pPrime);
    case 7:
        if (t < 0.25f)
            return 4.0f * t;
        // At t = 0.25 the factor 4/3 makes the exponent equal the scale, so the decay starts at 1,
        // where the linear attack ended. The next case is the mirror image.
        return t < 1.0f ? ExpCurve(10.0f * pPrime * 1.3333334f * (1.0f - t), 10.0f * pPrime) : 0.0f;
    case 8: {
        const float u = 1.0f - t;
        if (u < 0.25f)
            return 4.0f * u;
        return u < 1.0f ? ExpCurve(13.333334f * pPrime * t, 10.0f * pPrime) : 0.0f;
    }
    default:
        return 0.0f;
    }
}

} // namespace Ondrel::JuceOndrelLib
