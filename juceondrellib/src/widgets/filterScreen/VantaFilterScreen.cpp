/*
 * Plots a resonant high-pass or low-pass curve from the cutoff, the resonance knob and a bound
 * type. A type change is stored and flagged by OnFilterParamChanged; ComputeResponse then reads
 * the stored type and asks GetK for the resonance at the current knob position.
 */
#include "widgets/filterScreen/VantaFilterScreen.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr float kVantaLowestCutoff = 20.001f;
constexpr float kVantaHighPassKScale = 0.75f;
constexpr float kVantaLowPassKScale = 0.5f;
constexpr float kVantaMaxK = 2.0f;

} // namespace

VantaFilterScreen::VantaFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                     DeclarativeUI::ParamAttributesWithExpectedNames&& params)
    : IFilterScreen(name, generator, std::move(params)), mQMapping(QualityMapping(0.1f, 15.0f))
{
}

std::unique_ptr<VantaFilterScreen> VantaFilterScreen::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                             DeclarativeUI::SShared& shared)
{
    auto screen = std::make_unique<VantaFilterScreen>(name, shared.mGenerator, ReadRoles(node, name, shared, {"Type"}));
    screen->ReadAttributes(node, shared);
    return screen;
}

void VantaFilterScreen::OnFilterParamChanged(ParamId id, bool& needsUpdate)
{
    if (!IsRole(id, kTypeRole))
        return;
    const auto* controller = FindParameterController(id);
    // Raised only on a real change, so a repeated notification of the same type causes no update
    // from here.
    if (controller != nullptr && controller->GetItemIndex() != mType) {
        mType = controller->GetItemIndex();
        needsUpdate = true;
    }
}

float VantaFilterScreen::GetK() const
{
    // With y = 3 the low-pass gets k = 1.5, while the high-pass would get 2.25 and is held at 2.
    // The limit keeps the damping 2 - k from turning negative.
    const float y = mQMapping.PositionToValue(ResonanceKnobPosition());
    return std::min(y * (mType == kHighPass ? kVantaHighPassKScale : kVantaLowPassKScale), kVantaMaxK);
}

void VantaFilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& out)
{
    // Doubles: the fourth and eighth powers of audio frequencies would overflow floats.
    const double g = std::max(mCutoff, kVantaLowestCutoff);
    const double damping = 2.0 - static_cast<double>(GetK());
    const double g2 = g * g;
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        const double f = frequencies[i];
        const double f2 = f * f;
        const double re = g2 - f2;
        const double im = f * g * damping;
        // This is the squared magnitude of the filter's denominator. Each numerator below is the
        // magnitude of the filter's numerator times the conjugate of that denominator, so the
        // quotient is |H| itself, with no square root left to take.
        const double denominator = re * re + im * im;
        double numerator = 0.0;
        if (mType == kLowPass) {
            numerator = std::hypot(g2 * (f2 - g2), f * g2 * g * damping);
        } else if (mType == kHighPass) {
            const double k1 = damping - 1.0; // 1 - k
            numerator = std::hypot(f2 * f2 + k1 * f2 * g2, f * g * (g2 + k1 * f2));
        }
        // With k = 0 and f = g the low-pass quotient is 2 g^4 / 4 g^4 = 0.5, plotted as about -3;
        // the high-pass gives 0.707, about -1.5.
        out[i] = static_cast<float>(10.0 * std::log10(numerator / denominator));
    }
}

} // namespace Ondrel::JuceOndrelLib
