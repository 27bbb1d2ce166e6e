/*
 * Supplies the margins and curve formulas that specialise an envelope screen for a gate step.
 * Create gathers roles and shape order from the XML for the constructor, while ShapeValue bends
 * each curve with the single value from GetShapeValue.
 */
#include "widgets/shapes/TranceGateShapeScreen.h"

#include <cmath>
#include <numeric>

namespace Ondrel::JuceOndrelLib {

TranceGateShapeScreen::TranceGateShapeScreen(const std::string& name,
                                             const DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                                             std::vector<int32_t> order)
    : EnvelopeShapeScreen(name, parameters, std::move(order), kCoverAlpha)
{
}

std::unique_ptr<TranceGateShapeScreen> TranceGateShapeScreen::Create(rapidxml::xml_node<char>* node,
                                                                     const std::string& name,
                                                                     DeclarativeUI::SShared& shared)
{
    const auto roles = ReadRoles(node, name, shared);
    std::vector<int32_t> order = ReadShapeOrder(
        node, shared, kMaxShapes, "[TranceGateShapeScreen] TranceGateShapeScreen should declare at most ");
    // No declared order means all five shapes in numeric order, 0 to 4.
    if (order.empty()) {
        order.resize(kMaxShapes);
        std::iota(order.begin(), order.end(), 0);
    }
    return std::make_unique<TranceGateShapeScreen>(name, roles, std::move(order));
}

void TranceGateShapeScreen::UpdateMargins()
{
    const auto h = static_cast<float>(getHeight());
    mBottomMargin = kVerticalMargin * h;
    // The margin is taken off top and bottom: a height of 100 gives margin 10 and amplitude 80.
    mAmplitude = h - 2.0f * mBottomMargin;
}

float TranceGateShapeScreen::ShapeValue(int32_t shape, float t, float x) const
{
    const float p = GetShapeValue();
    // For p from 0 to 1, c runs from 0.001 to 0.991, so neither division in case 0 hits zero.
    const float c = 0.99f * p + 0.001f;
    const float k = 7.0f - 14.0f * c;
    switch (shape) {
    case 0:
        return t < c ? t / c : (t - 1.0f) / (c - 1.0f);
    case 1:
        // At k == 0 the quotient would be 0/0, so the straight line replaces it.
        return k == 0.0f ? 1.0f - t : (std::exp(k * (1.0f - t)) - 1.0f) / (std::exp(k) - 1.0f);
    case 2:
        return k == 0.0f ? t : (std::exp(k * t) - 1.0f) / (std::exp(k) - 1.0f);
    case 3: {
        // The ramps shrink from 0.5 (a triangle) at p = 0 to 0.1 at p = 1.
        const double ramp = 0.5 - 0.4 * static_cast<double>(p);
        const auto a = static_cast<float>(ramp);
        if (t < a)
            return t / a;
        return 1.0f - t < a ? (1.0f - t) / a : 1.0f;
    }
    case 4:
        // Unlike the others, this compares x with the drawable width: p = 0.4 stays high for the
        // first 40%.
        return x < (0.75f * p + 0.1f) * GetDrawableWidth() ? 1.0f : 0.0f;
    default:
        return 0.0f;
    }
}

} // namespace Ondrel::JuceOndrelLib
