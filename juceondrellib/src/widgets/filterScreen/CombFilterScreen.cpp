/*
 * Draws the power response of a comb filter from its frequency, gain and direction.
 * OnFilterParamChanged turns parameter positions into mFreq, mGain and mFeedForward, and
 * ComputeResponse evaluates the closed formula for each frequency on the next rebuild. Changes of
 * the two control parameters match no branch here, so the curve follows the displayed values.
 */
#include "widgets/filterScreen/CombFilterScreen.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"

#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr float kCombTwoPi = 6.2831855f;
// "with-q" keeps the gain below 1: peaks of at most 40 dB.
constexpr float kWithQGainScale = 0.99f;

} // namespace

CombFilterScreen::CombFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                   DeclarativeUI::ParamAttributesWithExpectedNames&& params, bool withQ)
    : IFilterScreen(name, generator, std::move(params)),
      mFreqMapping(MappingOfRoles(kFreqControlRole, kFreqRole)),
      mGainMapping(MappingOfRoles(kGainControlRole, kGainRole)), mWithQ(withQ)
{
}

std::unique_ptr<CombFilterScreen> CombFilterScreen::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                           DeclarativeUI::SShared& shared)
{
    const bool withQ = ReadNodeFlag(node, shared, "with-q");
    auto screen = std::make_unique<CombFilterScreen>(
        name, shared.mGenerator, ReadRoles(node, name, shared, {"Freq", "Freq_Cont", "Gain", "Gain_Cont", "FeedFwd"}),
        withQ);
    screen->ReadAttributes(node, shared);
    return screen;
}

void CombFilterScreen::OnFilterParamChanged(ParamId id, bool& needsUpdate)
{
    const auto* controller = FindParameterController(id);
    if (controller == nullptr)
        return;
    if (IsRole(id, kFreqRole)) {
        const float freq = mFreqMapping.PositionToValue(controller->GetValue());
        if (freq != mFreq) {
            mFreq = freq;
            needsUpdate = true;
        }
    } else if (IsRole(id, kGainRole)) {
        const float value = controller->GetValue();
        const float gain = mWithQ ? value * kWithQGainScale : mGainMapping.PositionToValue(value);
        if (gain != mGain) {
            // The gain sets the height of the peaks, so an adaptive axis has to be fitted again; a
            // new frequency only moves them sideways.
            if (mAdaptiveYAxis)
                mYAxisNeedsUpdate = true;
            mGain = gain;
            needsUpdate = true;
        }
    } else if (IsRole(id, kFeedForwardRole)) {
        const bool feedForward = controller->GetItemIndex() == 1;
        if (feedForward != mFeedForward) {
            mFeedForward = feedForward;
            needsUpdate = true;
        }
    }
}

void CombFilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& out)
{
    const float g = mGain;
    const float twoG = 2.0f * g;
    const float base = 1.0f + g * g;
    // While mFreq is 0 this is infinite and the cosine not a number, which ValueToY draws below
    // the axis.
    const float radiansPerHz = kCombTwoPi / mFreq;
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        const float c = std::cos(radiansPerHz * frequencies[i]);
        // Squared magnitude of 1 + g e^(-jwT), or of 1 / (1 - g e^(-jwT)). With g = 0.5 the
        // feedback peaks are 1 / 0.25, or 6 dB, and the troughs 1 / 2.25, or -3.5 dB.
        out[i] = mFeedForward ? 10.0f * std::log10(base + twoG * c) : 10.0f * std::log10(1.0f / (base - twoG * c));
    }
}

} // namespace Ondrel::JuceOndrelLib
