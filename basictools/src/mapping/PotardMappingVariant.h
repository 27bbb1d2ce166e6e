#pragma once

#include "BipolarExpPotardMapping.h"
#include "BipolarPolynomialPotardMapping.h"
#include "BipolarVariableCenterInvPowPotardMapping.h"
#include "EnveloppeTimeMapping.h"
#include "ExponentialPotardMapping.h"
#include "HarmonicMapping.h"
#include "IPotardMappingCustom.h"
#include "InvPolynomialPotardMapping.h"
#include "InversePotardMapping.h"
#include "LinearPotardMapping.h"
#include "MixerTimeMapping.h"
#include "KneeLinearPotardMapping.h"
#include "PolynomialPotardMapping.h"
#include "ReversePotardMapping.h"
#include "SemiToneToFreqMapping.h"
#include "VuMeterMapping.h"

#include <variant>

namespace Ondrel::MappingTools {

// A knob mapping held by value: one built-in curve (or a pointer to a table
// curve owned elsewhere), the range it is scaled into, display precisions and
// the flipped flag. Copies never share storage.
class PotardMappingVariant {
public:
    PotardMappingVariant();
    PotardMappingVariant(const PotardMappingVariant& other);
    PotardMappingVariant& operator=(const PotardMappingVariant& other);
    // As a copy; the source is left holding the linear curve.
    PotardMappingVariant& operator=(PotardMappingVariant&& other) noexcept;
    ~PotardMappingVariant() = default;

    const IPotardMapping& Mapping() const { return *mActive; }
    const IPotardMapping* operator->() const { return mActive; }
    // 1 (linear) to 15 for the built-in curves, 16 for a custom curve.
    int Alternative() const { return static_cast<int>(mStorage.index()) + 1; }

    template <class Curve>
    void SetMapping(const Curve& curve)
    {
        mStorage = curve;
        CurveChanged();
    }
    // The curve stays owned by the caller, who keeps it alive while any
    // variant points at it.
    void SetCustomMapping(const IPotardMappingCustom* curve);

    float GetMin() const { return mMinimum; }
    float GetMax() const { return mMaximum; }
    void SetRange(float minimum, float maximum);
    int GetPrecision() const { return mPrecision; }
    int GetFineTunePrecision() const { return mFineTunePrecision; }
    void SetPrecision(int precision) { mPrecision = precision; }
    void SetFineTunePrecision(int precision) { mFineTunePrecision = precision; }
    bool IsCustom() const { return mCustom; }
    bool IsFlipped() const { return mFlipped; }
    void SetFlipped(bool flipped) { mFlipped = flipped; }

    // Knob position to parameter value and back, with the flip, the clamps
    // and the range scaling (none for custom curves).
    float PositionToValue(float position) const;
    float ValueToPosition(float value) const;

private:
    using Storage = std::variant<LinearPotardMapping, ReversePotardMapping, PolynomialPotardMapping,
                                 InvPolynomialPotardMapping, ExponentialPotardMapping, BipolarExpPotardMapping,
                                 BipolarPolynomialPotardMapping, BipolarVariableCenterInvPowPotardMapping,
                                 EnveloppeTimeMapping, MixerTimeMapping, VuMeterMapping, HarmonicMapping,
                                 KneeLinearPotardMapping, InversePotardMapping, SemiToneToFreqMapping,
                                 const IPotardMappingCustom*>;

    void CopySettings(const PotardMappingVariant& other);
    void CurveChanged(); // re-points the active curve and caches IsCustom

    const IPotardMapping* mActive = nullptr;
    Storage mStorage;
    float mMinimum = 0.0f;
    float mMaximum = 1.0f;
    int mPrecision = -1;
    int mFineTunePrecision = -1;
    bool mCustom = false;
    bool mFlipped = false;
};

} // namespace Ondrel::MappingTools
