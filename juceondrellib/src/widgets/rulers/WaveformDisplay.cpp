/*
 * Turns two parameter values into one drawn period of a waveform. The constructor ties parameter
 * ids to role names; UpdateViewFromModel looks an incoming id up there, stores the shape or the
 * phase and asks for a repaint. PaintContent then calls Sample once per pixel column and builds a
 * single path, used first for the glowing outline and then, extended to the bottom right corner,
 * for the fill. The outline scales with the component once UpdateAfterChildrenLoading has recorded
 * a reference height.
 */
#include "widgets/rulers/WaveformDisplay.h"

#include "colours/AColour.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Utils/XMLTextAttributes.h"
#include "graphics/lookandfeel/ALookAndFeel.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kStroke = 6.0f;
constexpr float kGlow = 32.0f;
// The fill beneath the wave: its colour at this alpha.
constexpr juce::uint8 kFillAlpha = 0x26;

// Keeps the sign of x, as std::fmod does: 1.25 gives 0.25, but -0.25 stays -0.25. The shapes in
// Sample therefore count on t plus phase not being negative.
float Fraction(float x)
{
    return std::fmod(x, 1.0f);
}

} // namespace

WaveformDisplay::WaveformDisplay(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<DeclarativeUI::ParamId>& ids,
                                 const std::vector<std::string>& names, const Look& look)
    : SmartComponent(name), IViewControlled(generator, ids, this), mLook(look)
{
    if (ids.size() != names.size())
        throw std::runtime_error("The lists of param id and param name must have the same size");
    // The lists pair up by index; for a repeated id the last name wins.
    for (std::size_t i = 0; i < ids.size(); ++i)
        mRoles[ids[i]] = names[i];
}

WaveformDisplay::~WaveformDisplay() = default;

std::unique_ptr<WaveformDisplay> WaveformDisplay::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                         DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    if (parameters.paramIds.size() != parameters.paramNames.size())
        throw std::runtime_error("The lists of param id and param name must have the same size");
    // An absent attribute leaves the default from Look in place.
    Look look;
    if (const auto* colour = node->first_attribute("wave-color"))
        look.wave = AColour::GetColourFromAttribute(colour, shared);
    if (const auto* centred = node->first_attribute("centered"))
        look.centred = XMLUtils::ReadBoolAttribute(centred, name, shared);
    if (const auto* colour = node->first_attribute("axis-color"))
        look.axis = AColour::GetColourFromAttribute(colour, shared);
    return std::make_unique<WaveformDisplay>(name, shared.mGenerator, parameters.paramIds, parameters.paramNames,
                                             look);
}

void WaveformDisplay::UpdateAfterChildrenLoading()
{
    mReferenceHeight = getHeight();
    SmartComponent::LayoutChildren();
}

// An id without a role or a controller changes no state, but the repaint still follows.
void WaveformDisplay::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const auto role = mRoles.find(id);
    const DeclarativeUI::IParameterController* controller = FindParameterController(id);
    if (role != mRoles.end() && controller != nullptr) {
        const float value = controller->GetValue();
        // The cast cuts off the fraction: 0.5 gives 2 (kSawtooth) and 0.99 gives 3, so kSquare
        // needs the full 1.0.
        if (role->second == "WaveForm")
            mWaveform = static_cast<int>(value * 4.0f);
        else if (role->second == "Phase")
            mPhase = value;
    }
    RepaintWholePaintingArea();
}

float WaveformDisplay::Sample(float t) const
{
    const bool centred = mLook.centred;
    switch (mWaveform) {
    case kSine:
        // Uncentred, the sign is flipped so that the wave first goes up on screen: t = 0.25 at
        // phase 0 gives -1, the top.
        return std::sin((centred ? kTwoPi : -kTwoPi) * (t + mPhase));
    case kTriangle: {
        // Centred at phase 0, t = 0 gives -1 and t = 0.5 gives 1; the half-period shift swaps the
        // two when uncentred.
        const float e = Fraction(t + mPhase + (centred ? 0.0f : 0.5f));
        return e < 0.5f ? 4.0f * e - 1.0f : 3.0f - 4.0f * e;
    }
    case kSawtooth:
    case kReversedSawtooth: {
        // Centred at phase 0, the shift puts the zero crossing at t = 0 and the jump at t = 0.5,
        // on the vertical axis.
        const float e = Fraction(t + mPhase + (centred ? 0.5f : 0.0f));
        return mWaveform == kSawtooth ? 2.0f * e - 1.0f : 1.0f - 2.0f * e;
    }
    case kSquare:
        return Fraction(t + mPhase + (centred ? 0.0f : 0.5f)) < 0.5f ? 1.0f : -1.0f;
    default:
        return 0.0f;
    }
}

// A height of 150 over a reference of 100 gives 1.5, hence a stroke of 9 and a glow of 48.
float WaveformDisplay::StrokeScale() const
{
    return mReferenceHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight) : 1.0f;
}

void WaveformDisplay::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    const int width = getWidth();
    const int height = getHeight();
    juce::Graphics::ScopedSaveState state(g);
    g.setColour(mLook.axis);
    if (width > 0)
        g.fillRect(0, height / 2, width, 1);
    if (mLook.centred && height > 0)
        g.fillRect(width / 2, 0, 1, height);
    // The axes are already drawn, so an unknown shape shows them alone. The width test also
    // protects the division for step and the access to samples[0] below.
    if (width <= 0 || mWaveform < kSine || mWaveform > kSquare)
        return;
    std::vector<float> samples(static_cast<std::size_t>(width));
    const float step = 1.0f / static_cast<float>(width);
    float peak = 0.0f;
    for (int i = 0; i < width; ++i) {
        samples[static_cast<std::size_t>(i)] = Sample(static_cast<float>(i) * step);
        peak = std::max(peak, std::abs(samples[static_cast<std::size_t>(i)]));
    }
    // The lower bound of 1 avoids a division by zero and keeps a flat curve from being stretched
    // to the full height.
    peak = std::max(peak, 1.0f);
    const float half = (static_cast<float>(height) - 10.0f) * 0.5f;
    // Leaves 5 pixels free above and below: at height 110, half is 50, so -1, 0 and 1 land on 5,
    // 55 and 105.
    const auto y = [&](float s) { return static_cast<float>(static_cast<int>(s * half / peak + half) + 5); };
    juce::Path wave;
    // Starting well left of x = 0 keeps the rising edge and the start of the stroke out of view.
    wave.startNewSubPath(-100.0f, static_cast<float>(height));
    wave.lineTo(-50.0f, y(samples[0]));
    for (int i = 0; i < width; ++i)
        wave.lineTo(static_cast<float>(i), y(samples[static_cast<std::size_t>(i)]));
    const float r = StrokeScale();
    ALookAndFeel::GetInstance()->StrokePathTypeWithGlow(
        g, wave, mLook.wave,
        juce::PathStrokeType(kStroke * r, juce::PathStrokeType::mitered, juce::PathStrokeType::butt), kGlow * r);
    // Added after the stroke so that the right edge gets no outline; fillPath closes the shape
    // along the bottom.
    wave.lineTo(static_cast<float>(width), static_cast<float>(height));
    g.setColour(mLook.wave.withAlpha(kFillAlpha));
    g.fillPath(wave);
}

} // namespace Ondrel::JuceOndrelLib
