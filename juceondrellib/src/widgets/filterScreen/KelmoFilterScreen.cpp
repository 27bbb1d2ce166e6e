/*
 * Turns the mode and the base's cutoff and resonance into the magnitude, in dB, of one
 * second-order section. The mode comes from the bound parameter or, when that role is unbound,
 * from a slot; both routes end in mBandPass and mMorph. ComputeResponse reads those two fields and
 * never changes them, so a mode change shows only after a recompute has been requested.
 */
#include "widgets/filterScreen/KelmoFilterScreen.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"

#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr float kBandPassBelow = 0.175f;
// (v - 0.175) / 0.825 as the slope and offset of the morph.
constexpr float kMorphSlope = 1.2121212f;
constexpr float kMorphOffset = -0.21212122f;
// k = 2 - 1.9636412 R: a quality factor 1/k from 0.5 to about 27.5.
constexpr float kKelmoResonanceScale = 1.9636412f;

} // namespace

KelmoFilterScreen::KelmoFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                     DeclarativeUI::ParamAttributesWithExpectedNames&& params)
    : IFilterScreen(name, generator, std::move(params))
{
    // The slot exists only while the role is unbound, so parameter and slot never both write the
    // mode.
    if (!IsRoleBound(kModeRole))
        RegisterSlot("SetMode", DeclarativeUI::e_void_string,
                     std::function<void(const std::string&)>([this](const std::string& mode) { SetModeByName(mode); }));
}

std::unique_ptr<KelmoFilterScreen> KelmoFilterScreen::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                             DeclarativeUI::SShared& shared)
{
    auto screen = std::make_unique<KelmoFilterScreen>(name, shared.mGenerator, ReadRoles(node, name, shared, {"Mode"}));
    screen->ReadAttributes(node, shared);
    return screen;
}

void KelmoFilterScreen::SetModeByName(const std::string& name)
{
    if (name == "lp") {
        mBandPass = false;
        mMorph = 0.0f;
    } else if (name == "hp") {
        mBandPass = false;
        mMorph = 1.0f;
    } else if (name == "notch") {
        mBandPass = false;
        mMorph = 0.5f;
    } else if (name == "bp") {
        mBandPass = true;
        mMorph = 0.0f;
    }
    // Any text recomputes, a known one or not.
    RequestRecompute();
}

void KelmoFilterScreen::OnFilterParamChanged(ParamId id, bool& needsUpdate)
{
    if (!IsRole(id, kModeRole))
        return;
    const auto* controller = FindParameterController(id);
    if (controller == nullptr)
        return;
    const float v = controller->GetValue();
    const bool bandPass = v < kBandPassBelow;
    // The band-pass pins the morph to 0, so moving from 0.05 to 0.1 changes neither field and asks
    // for no recompute. Above the threshold 0.5875 gives 0.7121 - 0.2121 = 0.5, the notch, and 1
    // gives 1.
    const float morph = bandPass ? 0.0f : v * kMorphSlope + kMorphOffset;
    if (bandPass != mBandPass || morph != mMorph) {
        mBandPass = bandPass;
        mMorph = morph;
        needsUpdate = true;
    }
}

void KelmoFilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& out)
{
    const float fc = mCutoff;
    const float k = 2.0f - kKelmoResonanceScale * mResonance;
    const float k2 = k * k;
    const float m = mMorph;
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        const float w = frequencies[i] / fc;
        const float w2 = w * w;
        const float detune = 1.0f - w2;
        const float d = k2 * w2 + detune * detune;
        // This is -1 at m = 0 (low-pass), w2 at m = 1 (high-pass) and (w2 - 1) / 2 at m = 0.5,
        // which is zero at the cutoff, where the logarithm then gives minus infinity. Squaring it
        // below drops the sign.
        const float mix = m * w2 + m - 1.0f;
        out[i] = 10.0f * std::log10((mBandPass ? w2 : mix * mix) / d);
    }
}

} // namespace Ondrel::JuceOndrelLib
