/*
 * Computes the curve of a bank of filters placed round one cutoff and picks the vertical range it
 * is drawn on. Parameter changes, or the SetMode slot when no mode parameter is bound, end up in
 * mMode, mSpread and mFilterCount and ask for a recompute. RebuildCurve of the base class later
 * calls ComputeResponse, which sets the range, takes the Q of the mode and hands over to
 * ComputeBank or, for the low-pass-plus-high-pass modes, to ComputeLowHighPair.
 */
#include "widgets/filterScreen/ClusterFilterScreen.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

// Offsets of the filters of a bank of N (row N - 1), in units of the spread.
constexpr float kClusterSpreadOffsets[ClusterFilterScreen::kMaxFilters][ClusterFilterScreen::kMaxFilters] = {
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {-1.0f, 1.0f, 0.0f, 0.0f, 0.0f},
    {-1.0f, 0.0f, 1.0f, 0.0f, 0.0f},
    {-1.0f, -0.3333f, 0.3333f, 1.0f, 0.0f},
    {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f},
};
constexpr float kClusterLowestCentre = 20.0f;
constexpr float kClusterHighestCentre = 20000.0f;
// Multiplied by a level in dB it gives the exponent of e for 10^(dB / 40): 18 leads to 2.818 and
// 36 to 7.943.
constexpr float kClusterLn10Over40 = 0.057564627f;
// The low-pass-plus-high-pass corners lie 5^(+-d) from the cutoff, d = 1.586 spread + 0.014.
constexpr float kPairSpreadScale = 1.586f;
constexpr float kPairSpreadOffset = 0.014f;
constexpr float kLog2Of5 = 2.321928f;

const std::map<std::string, int>& ClusterModeNames()
{
    static const std::map<std::string, int> names = {
        {"ePeak9", ClusterFilterScreen::kPeak9},        {"ePeak18", ClusterFilterScreen::kPeak18},
        {"eBP12", ClusterFilterScreen::kBandPass12},    {"eBP24", ClusterFilterScreen::kBandPass24},
        {"eLPHP12", ClusterFilterScreen::kLowHigh12},   {"eLPHP24", ClusterFilterScreen::kLowHigh24},
        {"eNotch24", ClusterFilterScreen::kNotch24},
    };
    return names;
}

float ClampCentre(float f)
{
    return std::clamp(f, kClusterLowestCentre, kClusterHighestCentre);
}

} // namespace

ClusterFilterScreen::ClusterFilterScreen(const std::string& name,
                                         DeclarativeUI::IParameterControllerGenerator* generator,
                                         DeclarativeUI::ParamAttributesWithExpectedNames&& params)
    : IFilterScreen(name, generator, std::move(params)), mModes(ClusterModeNames()),
      mPeakGainScale(kClusterLn10Over40), mBandPassQMapping(QualityMapping(1.5f, 8.0f)),
      mLowHighQMapping(QualityMapping(1.5f, 5.0f)), mPeakQMapping(QualityMapping(1.5f, 8.0f)),
      mNotchQMapping(QualityMapping(1.0f, 8.0f))
{
    // The slot exists only while no parameter drives the mode, so the two can't overwrite each
    // other. An unknown name leaves the mode alone, and naming the current mode costs no
    // recompute.
    if (!IsRoleBound(kModeRole))
        RegisterSlot("SetMode", DeclarativeUI::e_void_string,
                     std::function<void(const std::string&)>([this](const std::string& mode) {
                         const auto found = mModes.find(mode);
                         if (found != mModes.end() && found->second != mMode) {
                             mMode = found->second;
                             RequestRecompute();
                         }
                     }));
}

std::unique_ptr<ClusterFilterScreen> ClusterFilterScreen::Create(rapidxml::xml_node<char>* node,
                                                                 const std::string& name,
                                                                 DeclarativeUI::SShared& shared)
{
    // The names must keep the order of kModeRole, kSpreadRole and kFilterCountRole, since a role
    // is an index into the parameter list.
    auto screen = std::make_unique<ClusterFilterScreen>(name, shared.mGenerator,
                                                        ReadRoles(node, name, shared, {"Mode", "Spread", "NbFilters"}));
    // Has to come before the flag is cleared below, because it reads that same flag from the node
    // or its style.
    screen->ReadAttributes(node, shared);
    // Each mode has its fixed range.
    screen->mAdaptiveYAxis = false;
    return screen;
}

void ClusterFilterScreen::OnFilterParamChanged(ParamId id, bool& needsUpdate)
{
    const auto* controller = FindParameterController(id);
    if (controller == nullptr)
        return;
    // Only ever raises needsUpdate, so a recompute that is already pending isn't lost when a value
    // turns out to be unchanged.
    const auto store = [&needsUpdate](auto& member, auto value) {
        if (member != value) {
            member = value;
            needsUpdate = true;
        }
    };
    if (IsRole(id, kModeRole))
        store(mMode, controller->GetItemIndex());
    else if (IsRole(id, kSpreadRole))
        store(mSpread, controller->GetValue());
    else if (IsRole(id, kFilterCountRole))
        // The offset table has five rows: a larger index is a bank of five.
        store(mFilterCount, std::clamp(controller->GetItemIndex() + 1, 1, kMaxFilters));
}

float ClusterFilterScreen::GetQ() const
{
    // The pair modes have no branch and keep this default. The knob position is mapped afresh for
    // the current mode, so the same position can give another Q after a mode change.
    const MappingTools::PotardMappingVariant* mapping = &mLowHighQMapping;
    if (mMode == kPeak9 || mMode == kPeak18)
        mapping = &mPeakQMapping;
    else if (mMode == kBandPass12 || mMode == kBandPass24)
        mapping = &mBandPassQMapping;
    else if (mMode == kNotch24)
        mapping = &mNotchQMapping;
    return mapping->PositionToValue(ResonanceKnobPosition());
}

void ClusterFilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& out)
{
    // RebuildCurve converts values to heights after this call, so the new range already applies to
    // this curve. It also replaces any dB range read from the node.
    if (mMode == kPeak9 || mMode == kPeak18)
        mDbMapping = LinearMapping(-1.0f, 5.0f);
    else if (mMode == kBandPass12 || mMode == kBandPass24)
        mDbMapping = LinearMapping(-20.0f, 20.0f);
    else if (mMode == kNotch24)
        mDbMapping = LinearMapping(-60.0f, 10.0f);
    else
        mDbMapping = LinearMapping(-40.0f, 30.0f);
    const float q = GetQ();
    if (mMode == kPeak9 || mMode == kPeak18 || mMode == kBandPass12 || mMode == kBandPass24 || mMode == kNotch24)
        ComputeBank(frequencies, out, q);
    else
        ComputeLowHighPair(frequencies, out, q);
}

void ClusterFilterScreen::ComputeBank(const std::vector<float>& frequencies, std::vector<float>& out, float q)
{
    const int count = std::clamp(mFilterCount, 1, kMaxFilters);
    const float* offsets = kClusterSpreadOffsets[count - 1];
    const auto n = static_cast<float>(count);
    // The base of the power is the number of filters. Five filters at spread 1 and a 1000 Hz
    // cutoff sit at 200, 447, 1000, 2236 and 5000 Hz; a single filter stays on the cutoff because
    // 1 to any power is 1. The clamp can make outer filters coincide, and keeps the divisor below
    // at 20 or more.
    for (int j = 0; j < count; ++j)
        mCentres[static_cast<std::size_t>(j)] = ClampCentre(mCutoff * std::pow(n, offsets[j] * mSpread));
    const float q2 = q * q;
    const bool peak = mMode == kPeak9 || mMode == kPeak18;
    const float peakK = std::exp(mPeakGainScale * (mMode == kPeak9 ? 18.0f : 36.0f));
    const float peakScale = mMode == kPeak9 ? 1.05f : 0.6f;
    const float bandScale = mMode == kBandPass24 ? 20.0f : 10.0f;
    for (int j = 0; j < count; ++j) {
        const float centre = mCentres[static_cast<std::size_t>(j)];
        for (std::size_t i = 0; i < frequencies.size(); ++i) {
            const float ratio = frequencies[i] / centre;
            const float g = ratio * ratio;
            const float detune = (1.0f - g) * (1.0f - g);
            float v = 0.0f;
            if (peak) {
                // At the centre g is 1 and detune 0, so r is peakK squared and v is (peakK - 1) *
                // peakScale: 1.91 for kPeak9 and 4.17 for kPeak18, both inside the -1 to 5 range.
                // Far from the centre r tends to 1 and v to 0.
                const float r = (g * peakK / q2 + detune) / (g / (peakK * q2) + detune);
                v = (std::sqrt(r) - 1.0f) * peakScale;
            } else if (mMode == kNotch24) {
                // Exactly on a centre this is minus infinity, which ValueToY draws below the axis.
                v = 20.0f * std::log10(detune / (detune + g / q2));
            } else {
                // At the centre this comes to bandScale * log10(q): with q = 8, about 9 dB or 18
                // dB.
                v = bandScale * std::log10(g / (q * (detune + g / q2)));
            }
            // Adding relies on out being zeroed by the caller, as RebuildCurve does. The envelope
            // must instead overwrite those zeros with its first filter, or nothing below 0 dB
            // would ever show.
            if (mMode == kNotch24)
                out[i] += v; // notches in series
            else
                out[i] = j == 0 ? v : std::max(out[i], v); // the envelope of the bank
        }
    }
}

void ClusterFilterScreen::ComputeLowHighPair(const std::vector<float>& frequencies, std::vector<float>& out,
                                             float q) const
{
    const float d = mSpread * kPairSpreadScale + kPairSpreadOffset;
    // Even at spread 0 the corners stay slightly apart, by a factor of 1.023 each way. At spread 1
    // the factor is 5^1.6 = 13.13, so a 1000 Hz cutoff gives corners near 76 Hz and 13.1 kHz.
    const float spread = std::exp2(kLog2Of5 * d);
    const float low = ClampCentre(mCutoff / spread);
    const float high = ClampCentre(mCutoff * spread);
    const float scale = mMode == kLowHigh24 ? 20.0f : 10.0f;
    const float damping = 1.0f / (q * q);
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        const float rl = frequencies[i] / low;
        const float gl = rl * rl;
        const float rh = frequencies[i] / high;
        const float gh = rh * rh;
        // On its corner each filter reaches scale * log10(q * q), about 28 dB for kLowHigh24 at q
        // = 5, which still fits the 30 dB top.
        const float lowPass = scale * std::log10(1.0f / ((1.0f - gl) * (1.0f - gl) + gl * damping));
        const float highPass = scale * std::log10(gh * gh / ((1.0f - gh) * (1.0f - gh) + gh * damping));
        out[i] = std::max(lowPass, highPass);
    }
}

} // namespace Ondrel::JuceOndrelLib
