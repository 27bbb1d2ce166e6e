#include "PotardMappingVariant.h"

#include <algorithm>

namespace Ondrel::MappingTools {

PotardMappingVariant::PotardMappingVariant()
{
    CurveChanged();
}

PotardMappingVariant::PotardMappingVariant(const PotardMappingVariant& other) : mStorage(other.mStorage)
{
    CurveChanged();
    CopySettings(other);
}

PotardMappingVariant& PotardMappingVariant::operator=(const PotardMappingVariant& other)
{
    if (this == &other)
        return *this;
    mStorage = other.mStorage;
    CurveChanged();
    CopySettings(other);
    return *this;
}

PotardMappingVariant& PotardMappingVariant::operator=(PotardMappingVariant&& other) noexcept
{
    if (this == &other)
        return *this;
    *this = static_cast<const PotardMappingVariant&>(other);
    other.mStorage = LinearPotardMapping();
    other.CurveChanged();
    return *this;
}

void PotardMappingVariant::SetCustomMapping(const IPotardMappingCustom* curve)
{
    if (curve)
        mStorage = curve;
    else
        mStorage = LinearPotardMapping();
    CurveChanged();
}

void PotardMappingVariant::SetRange(float minimum, float maximum)
{
    mMinimum = minimum;
    mMaximum = maximum;
}

void PotardMappingVariant::CopySettings(const PotardMappingVariant& other)
{
    mMinimum = other.mMinimum;
    mMaximum = other.mMaximum;
    mPrecision = other.mPrecision;
    mFineTunePrecision = other.mFineTunePrecision;
    mFlipped = other.mFlipped;
}

void PotardMappingVariant::CurveChanged()
{
    mActive = std::visit(
        [](const auto& held) -> const IPotardMapping* {
            if constexpr (std::is_pointer_v<std::decay_t<decltype(held)>>)
                return held;
            else
                return &held;
        },
        mStorage);
    mCustom = mActive->IsCustom();
}

float PotardMappingVariant::PositionToValue(float position) const
{
    if (mFlipped)
        position = 1.0f - position;
    position = std::clamp(position, 0.0f, 1.0f);
    const float mapped = mActive->Map(position);
    return mCustom ? mapped : mMinimum + (mMaximum - mMinimum) * mapped;
}

float PotardMappingVariant::ValueToPosition(float value) const
{
    float unit = value;
    if (!mCustom) {
        if (mMaximum == mMinimum) {
            unit = 0.0f;
        } else {
            const float low = std::min(mMinimum, mMaximum);
            const float high = std::max(mMinimum, mMaximum);
            unit = (std::clamp(value, low, high) - mMinimum) / (mMaximum - mMinimum);
        }
    }
    float position = mActive->Unmap(unit);
    if (mFlipped)
        position = 1.0f - position;
    return std::clamp(position, 0.0f, 1.0f);
}

} // namespace Ondrel::MappingTools
