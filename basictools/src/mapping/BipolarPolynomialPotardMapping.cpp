/*
 * Applies one odd-symmetric power function in both directions, with the exponent inverted for
 * Unmap.
 */
#include "BipolarPolynomialPotardMapping.h"

#include <cmath>

namespace Ondrel::MappingTools {
namespace {

// 0.5 + 0.5 * sign(t) * |t|^exponent with t = 2x - 1.
float BipolarPower(float x, float exponent)
{
    const float t = 2.0f * x - 1.0f;
    // A negative base with a fractional exponent would give NaN, so the sign is put back
    // afterwards. Exponent 2 takes 0.25 to 0.375.
    return 0.5f + 0.5f * std::copysign(std::pow(std::fabs(t), exponent), t);
}

} // namespace

float BipolarPolynomialPotardMapping::Map(float position) const
{
    return BipolarPower(position, mOrder);
}

float BipolarPolynomialPotardMapping::Unmap(float value) const
{
    return BipolarPower(value, 1.0f / mOrder);
}

} // namespace Ondrel::MappingTools
