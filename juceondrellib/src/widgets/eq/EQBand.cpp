/*
 * Turns one "band" node into live filter state and computes the magnitude curve its owner draws.
 * Create sorts the parameter ids into roles and binds a mapping to each; after that
 * UpdateViewFromModel carries parameter positions into Hz, dB and Q, while SetFreqAndGain and
 * AdjustQ carry edits back out to the parameters. A change in either direction ends in
 * ComputeResponse, which refills the magnitudes and, if asked, tells the owner. The owner has to
 * put its column frequencies in mResponseFrequencies first; until then the curve is empty.
 */
#include "widgets/eq/EQBand.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

namespace {

// The offset found in this list is cast straight to BandType, so the order must follow that enum:
// "Peak" is found at 2, which is Peak.
constexpr std::array<std::string_view, 3> kTypeNames{"LowShelf", "HiShelf", "Peak"};
// Must follow BandRole in the same way, since the offset of a name becomes its slot in mRoleIds.
constexpr std::array<std::string_view, Band::kRoleCount> kRoleNames{"Freq", "Gain", "Q", "Active", "FreqControl"};
constexpr float kLnTenOverForty = 0.057564627f;

MappingTools::PotardMappingVariant Linear(float lo, float hi)
{
    MappingTools::PotardMappingVariant mapping;
    mapping.SetRange(lo, hi);
    return mapping;
}

MappingTools::PotardMappingVariant Exponential(float curvature, float scale, float lo, float hi)
{
    MappingTools::PotardMappingVariant mapping;
    mapping.SetMapping(MappingTools::ExponentialPotardMapping(curvature, scale));
    mapping.SetRange(lo, hi);
    return mapping;
}

bool Flag(const rapidxml::xml_node<char>* node, const char* name, const DeclarativeUI::SShared& shared)
{
    const auto* attribute = node->first_attribute(name);
    return attribute != nullptr &&
           XMLUtils::ResolveConstantReference(attribute->value(), name, node->name(), shared.mNumericConstants);
}

[[noreturn]] void Refuse(const std::string& message)
{
    throw CException("[MultiBandEQ] " + message, __FILE__, __LINE__);
}

} // namespace

Band::Band(DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<DeclarativeUI::ParamId>& ids,
           Owner* owner, int type, int index)
    : IViewControlled(generator, ids, nullptr), mOwner(owner), mType(type), mIndex(index)
{
    // ComputeResponse divides by the frequency and by the square of Q, so neither may start at
    // RoleValue's zero.
    mFreq.value = 1.0f;
    mQ.value = kDefaultQ;
}

Band::~Band() = default;

std::unique_ptr<Band> Band::Create(rapidxml::xml_node<char>* node, Owner* owner, int index,
                                   DeclarativeUI::SShared& shared)
{
    const auto attributes = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, "band", shared, "param");
    const auto* typeAttribute = node->first_attribute("type");
    XMLUtils::ThrowIfAttributeMissing(typeAttribute, __FILE__, __LINE__, "type", {});
    const std::string typeText = shared.ReplaceConstants(typeAttribute->value());
    const auto type = std::find(kTypeNames.begin(), kTypeNames.end(), typeText);
    if (type == kTypeNames.end())
        Refuse("Unknown band type : " + typeText + ".");
    const bool defaultFreq = Flag(node, "default-freq-mapping", shared);
    const bool defaultGain = Flag(node, "default-gain-mapping", shared);
    const bool defaultQ = Flag(node, "default-q-mapping", shared);

    auto band = std::make_unique<Band>(shared.mGenerator, attributes.paramIds, owner,
                                       static_cast<int>(type - kTypeNames.begin()), index);
    if (attributes.paramIds.size() > kRoleCount)
        Refuse("Too many parameters for a band.");
    // A name outside kRoleNames is skipped without an error, and when a name occurs twice the
    // later id wins.
    for (std::size_t i = 0; i < attributes.paramNames.size() && i < attributes.paramIds.size(); ++i) {
        const auto role = std::find(kRoleNames.begin(), kRoleNames.end(), attributes.paramNames[i]);
        if (role != kRoleNames.end())
            band->mRoleIds[static_cast<std::size_t>(role - kRoleNames.begin())] =
                static_cast<int>(attributes.paramIds[i]);
    }
    if (band->mRoleIds[Freq] < 0)
        Refuse("Unable to find mandatory parameter(s) : Freq.");
    // Without a parameter of its own FreqControl shares the one of Freq, so edits are written to
    // the same parameter that updates are read from.
    if (band->mRoleIds[FreqControl] < 0)
        band->mRoleIds[FreqControl] = band->mRoleIds[Freq];
    band->BindRole(band->mFreq, Freq, defaultFreq, Exponential(6.0f, 0.0024849116f, 20.0f, 20000.0f));
    if (band->mRoleIds[Gain] < 0)
        Refuse("Unable to find mandatory parameter(s) : Gain.");
    band->BindRole(band->mGain, Gain, defaultGain, Linear(-15.0f, 15.0f));
    // Q is optional: unbound, it stays at kDefaultQ and AdjustQ does nothing.
    if (band->mRoleIds[Q] >= 0)
        band->BindRole(band->mQ, Q, defaultQ, Linear(0.1f, 2.0f));
    return band;
}

void Band::BindRole(RoleValue& role, BandRole which, bool useDefault, const MappingTools::PotardMappingVariant& builtIn)
{
    // Finds the controller through mRoleIds, so the ids must be filled in before this runs. Only
    // the mapping and limits are set here; the value waits for the first UpdateViewFromModel.
    const DeclarativeUI::IParameterController* controller = RoleController(which);
    role.mapping = useDefault || controller == nullptr ? builtIn : controller->GetMapping();
    role.lo = role.mapping.GetMin();
    role.hi = role.mapping.GetMax();
}

DeclarativeUI::IParameterController* Band::RoleController(BandRole role) const
{
    const int id = mRoleIds[static_cast<std::size_t>(role)];
    return id < 0 ? nullptr : FindParameterController(static_cast<DeclarativeUI::ParamId>(id));
}

float Band::PositionToValue(const MappingTools::PotardMappingVariant& mapping, float position)
{
    const float c = std::clamp(mapping.IsFlipped() ? 1.0f - position : position, 0.0f, 1.0f);
    const float v = mapping->Map(c);
    // A custom mapping yields the value itself; any other yields a proportion to stretch over the
    // range. A mapped 0.75 in -15..15 gives -15 + 30 * 0.75 = 7.5.
    return mapping.IsCustom() ? v : mapping.GetMin() + (mapping.GetMax() - mapping.GetMin()) * v;
}

float Band::ValueToPosition(const MappingTools::PotardMappingVariant& mapping, float value)
{
    float n = value;
    if (!mapping.IsCustom()) {
        const float lo = mapping.GetMin();
        const float hi = mapping.GetMax();
        // std::clamp needs ordered bounds, hence min and max for a range that runs downwards. An
        // empty range gives 0 instead of a division by zero. In -15..15 the value 7.5 becomes 22.5
        // / 30 = 0.75.
        n = hi == lo ? 0.0f : (std::clamp(value, std::min(lo, hi), std::max(lo, hi)) - lo) / (hi - lo);
    }
    const float c = mapping->Unmap(n);
    return std::clamp(mapping.IsFlipped() ? 1.0f - c : c, 0.0f, 1.0f);
}

void Band::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const auto bound = static_cast<int>(id);
    // The first matching role ends the search, so an id bound to two of these roles updates the
    // earlier one alone. FreqControl is not listened to unless it shares the id of Freq.
    for (const auto& [role, record] : {std::pair{Freq, &mFreq}, std::pair{Gain, &mGain}, std::pair{Q, &mQ}}) {
        if (mRoleIds[role] != bound || id == DeclarativeUI::kNoParamId)
            continue;
        const DeclarativeUI::IParameterController* controller = RoleController(role);
        if (controller == nullptr)
            return;
        const float value = PositionToValue(record->mapping, controller->GetValue());
        if (value != record->value) {
            record->value = value;
            ComputeResponse(true);
        }
        return;
    }
    if (id != DeclarativeUI::kNoParamId && mRoleIds[Active] == bound) {
        if (const DeclarativeUI::IParameterController* controller = RoleController(Active)) {
            // Exactly 0.5 counts as off. A band without an Active parameter keeps its initial
            // state, on.
            const bool on = controller->GetValue() > 0.5f;
            if (on != mActive) {
                mActive = on;
                ComputeResponse(true);
            }
        }
    }
}

void Band::SetFreqAndGain(float frequency, float gain)
{
    mFreq.value = std::clamp(frequency, std::min(mFreq.lo, mFreq.hi), std::max(mFreq.lo, mFreq.hi));
    mGain.value = std::clamp(gain, std::min(mGain.lo, mGain.hi), std::max(mGain.lo, mGain.hi));
    // The position written to FreqControl is worked out with the mapping of Freq, whichever
    // parameter receives it.
    if (auto* control = RoleController(FreqControl))
        control->SetValue(false, ValueToPosition(mFreq.mapping, mFreq.value));
    if (auto* controller = RoleController(Gain))
        controller->SetValue(false, ValueToPosition(mGain.mapping, mGain.value));
    ComputeResponse(true);
}

void Band::AdjustQ(float delta)
{
    DeclarativeUI::IParameterController* controller = RoleController(Q);
    if (controller == nullptr)
        return;
    // The delta shifts the 0..1 position, not Q itself: over a straight 0.1..2.0 mapping, 0.1
    // changes Q by 0.19.
    const float position = std::clamp(ValueToPosition(mQ.mapping, mQ.value) + delta, 0.0f, 1.0f);
    mQ.value = PositionToValue(mQ.mapping, position);
    controller->SetValue(false, position);
    ComputeResponse(true);
}

void Band::ComputeResponse(bool notify)
{
    mMagnitudes.resize(mResponseFrequencies.size());
    // This is 10^(gain/40), and b, its square, is the linear gain: at 6 dB about 1.41 and 2.0.
    const float a = std::exp(mGain.value * kLnTenOverForty);
    const float g = 1.0f / (mQ.value * mQ.value);
    const float b = a * a;
    for (std::size_t i = 0; i < mResponseFrequencies.size(); ++i) {
        const float ratio = mResponseFrequencies[i] / mFreq.value;
        const float w2 = ratio * ratio;
        // At very low ratios shelfNear tends to a * a and shelfFar to 1, so the low shelf reaches
        // a * a there and falls to 1 far above. The high shelf swaps the two terms and so mirrors
        // it.
        const float shelfNear = (a - w2) * (a - w2) + a * w2 * g;
        const float shelfFar = (1.0f - a * w2) * (1.0f - a * w2) + a * w2 * g;
        const float off = (1.0f - w2) * (1.0f - w2);
        switch (mType) {
        case LowShelf:
            mMagnitudes[i] = a * std::sqrt(shelfNear / shelfFar);
            break;
        case HiShelf:
            mMagnitudes[i] = a * std::sqrt(shelfFar / shelfNear);
            break;
        case Peak:
            // At the band's own frequency off is 0 and the quotient is b * b, so the root is b,
            // the full gain.
            mMagnitudes[i] = std::sqrt((off + w2 * g * b) / (off + w2 * g / b));
            break;
        default:
            mMagnitudes[i] = 1.0f;
        }
    }
    if (notify && mOwner != nullptr)
        mOwner->OnBandChanged(this, mIndex);
}

} // namespace Ondrel::JuceOndrelLib
