/*
 * Plots a steep low-pass, high-pass, notch or band-pass curve from a cutoff, a mode and a width.
 * The mode arrives through a bound parameter or, without one, by name through a slot; either way a
 * bound width is then read again, because its range depends on the mode. Changes are stored and
 * flagged for an update, and ComputeResponse turns the stored values into the curve.
 */
#include "widgets/filterScreen/SurgeonFilterScreen.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr float kSurgeonOctavesPerWidth = 0.02f;
constexpr float kSurgeonScale = 100.0f;

const std::map<std::string, int>& SurgeonModeNames()
{
    // Screens keep a reference to this map, so it has static storage and outlives the call.
    static const std::map<std::string, int> names = {
        {"eLP", SurgeonFilterScreen::kLowPass},
        {"eHP", SurgeonFilterScreen::kHighPass},
        {"eNotch", SurgeonFilterScreen::kNotch},
        {"eBP", SurgeonFilterScreen::kBandPass},
    };
    return names;
}

float Fourth(float x)
{
    const float x2 = x * x;
    return x2 * x2;
}

} // namespace

SurgeonFilterScreen::SurgeonFilterScreen(const std::string& name,
                                         DeclarativeUI::IParameterControllerGenerator* generator,
                                         DeclarativeUI::ParamAttributesWithExpectedNames&& params)
    : IFilterScreen(name, generator, std::move(params)), mModes(SurgeonModeNames()),
      mNotchWidthMapping(LinearMapping(5.0f, 50.0f)), mBandWidthMapping(LinearMapping(70.0f, 200.0f))
{
    // With a bound mode the parameter alone decides, so the slot exists only without one.
    if (!IsRoleBound(kModeRole))
        RegisterSlot("SetMode", DeclarativeUI::e_void_string,
                     std::function<void(const std::string&)>([this](const std::string& mode) { SetModeByName(mode); }));
}

std::unique_ptr<SurgeonFilterScreen> SurgeonFilterScreen::Create(rapidxml::xml_node<char>* node,
                                                                 const std::string& name,
                                                                 DeclarativeUI::SShared& shared)
{
    // The names stand in the order of the role constants: mode, width, width control.
    auto screen = std::make_unique<SurgeonFilterScreen>(name, shared.mGenerator,
                                                        ReadRoles(node, name, shared, {"Mode", "Width", "Width_Cont"}));
    screen->ReadAttributes(node, shared);
    return screen;
}

DeclarativeUI::ParamId SurgeonFilterScreen::GetVerticalDragParamIdx() const
{
    return HasWidth() ? RoleParamId(kWidthControlRole) : DeclarativeUI::kNoParamId;
}

void SurgeonFilterScreen::SetModeByName(const std::string& name)
{
    const auto found = mModes.find(name);
    if (found == mModes.end() || found->second == mMode)
        return;
    // Set before the width is read again, since OnFilterParamChanged picks the mapping from mMode.
    mMode = found->second;
    // The width is read again through the mapping of the new mode.
    if (IsRoleBound(kWidthRole))
        IFilterScreen::OnParamChanged(RoleParamId(kWidthRole));
    RequestRecompute();
}

// Raises needsUpdate but never clears it, so a request already made by the caller stands.
void SurgeonFilterScreen::OnFilterParamChanged(ParamId id, bool& needsUpdate)
{
    if (IsRole(id, kModeRole)) {
        if (const auto* controller = FindParameterController(id); controller != nullptr) {
            const int mode = controller->GetItemIndex();
            if (mode != mMode) {
                mMode = mode;
                needsUpdate = true;
            }
        }
    } else if (!IsRole(id, kWidthRole)) {
        return;
    }
    // A mode change comes through here too: the same knob position means another width once the
    // mapping has changed.
    const auto* width = RoleController(kWidthRole);
    if (width == nullptr)
        return;
    const auto& mapping = mMode == kNotch ? mNotchWidthMapping : mBandWidthMapping;
    const float w = mapping.PositionToValue(width->GetValue());
    // Low-pass and high-pass store the width as well, but ask for no update because their curves
    // do not use it.
    if (w != mWidth && HasWidth())
        needsUpdate = true;
    mWidth = w;
}

void SurgeonFilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& out)
{
    // A mode index outside the four leaves out untouched. Otherwise out must already hold an entry
    // for each frequency.
    if (mMode < kLowPass || mMode > kBandPass)
        return;
    const float fc = mCutoff;
    // A width of 50 is one octave, so m = 2: with the cutoff at 1000 the corners lie at 500 and
    // 2000.
    const float m = HasWidth() ? std::exp2(kSurgeonOctavesPerWidth * mWidth) : 1.0f;
    // The notch puts the low-pass corner a below the cutoff and the high-pass corner b above it;
    // the band-pass swaps them so that the two ranges overlap.
    const float a = Fourth(mMode == kBandPass ? m * fc : fc / m);
    const float b = Fourth(mMode == kBandPass ? fc / m : m * fc);
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        const float f = Fourth(frequencies[i]);
        const float lowPass = a / (f + a);  // below corner a
        const float highPass = f / (f + b); // above corner b
        float power = lowPass;
        if (mMode == kHighPass)
            power = highPass;
        else if (mMode == kNotch)
            power = std::max(lowPass, highPass);
        else if (mMode == kBandPass)
            power = lowPass * highPass;
        // At its cutoff the low-pass has power 0.5 and plots about -30; a notch with m = 2 has
        // 1/17 there, about -123.
        out[i] = kSurgeonScale * std::log10(power);
    }
}

} // namespace Ondrel::JuceOndrelLib
