/*
 * Turns incoming level updates into a held dB readout. UpdateViewFromModel stores the latest level
 * in mPeakValue but rewrites the text only at or above kClipLevel; lower levels reach the screen
 * through ShowCurrentMaximum, which the one-shot timer or a double click runs. The same entry
 * point takes reset-mode changes, which decide whether a falling level may start that timer.
 */
#include "widgets/meters/VuMeterPeakDisplay.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib {

// Bases are initialised before members, so Bound still copies the full levelParams before the move
// into mLevelParams empties it.
VuMeterPeakDisplay::VuMeterPeakDisplay(const std::string& name,
                                       DeclarativeUI::IParameterControllerGenerator* generator,
                                       std::vector<DeclarativeUI::ParamId> levelParams,
                                       DeclarativeUI::ParamId resetModeParam)
    : SmartComponent(name), IViewControlled(generator, Bound(levelParams, resetModeParam), this),
      mLevelParams(std::move(levelParams)), mResetModeParam(resetModeParam)
{
    UpdateText();
}

VuMeterPeakDisplay::~VuMeterPeakDisplay()
{
    // A callback reads mLevelParams and the parameter controllers, so the timer must be silent
    // before they are destroyed.
    stopTimer();
}

std::vector<DeclarativeUI::ParamId> VuMeterPeakDisplay::Bound(std::vector<DeclarativeUI::ParamId> levels,
                                                              DeclarativeUI::ParamId resetMode)
{
    // Binding the mode next to the levels brings its changes to UpdateViewFromModel, while
    // mLevelParams is left as it was for the maximum.
    if (resetMode != DeclarativeUI::kNoParamId)
        levels.push_back(resetMode);
    return levels;
}

std::unique_ptr<VuMeterPeakDisplay> VuMeterPeakDisplay::Create(rapidxml::xml_node<char>* node,
                                                               const std::string& name, DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    // Without listed levels there is nothing to read a peak from.
    if (parameters.paramIds.empty())
        throw Ondrel::CException("vumeterpeak " + name + " needs a list of level parameters", __FILE__, __LINE__);
    // A "param" other than the first level is the reset-mode parameter.
    const DeclarativeUI::ParamId resetMode =
        parameters.paramId != parameters.paramIds.front() ? parameters.paramId : DeclarativeUI::kNoParamId;
    auto display = std::make_unique<VuMeterPeakDisplay>(name, shared.mGenerator, parameters.paramIds, resetMode);
    // Text without a leading number gives 0 here, which is raised to 1 ms when the timer starts. A
    // later reset-mode update can replace this time.
    if (const auto* resetTime = node->first_attribute("reset-time"))
        display->mResetTimeMs = std::atoi(resetTime->value());
    display->mDisplayDB = XMLUtils::GetBoolAttribute("display-dB", node, nullptr, true, shared.mNumericConstants);
    return display;
}

std::string VuMeterPeakDisplay::TextOf(float peak, bool displayDB)
{
    // Silence, and levels no logarithm can read, show as minus infinity.
    if (!(peak > 0.0f) || !std::isfinite(peak))
        return "-inf";
    if (peak == 1.0f)
        return "CLIP";
    char number[32];
    // For example 0.5 gives 20 * log10(0.5) = -6.02 and prints "-6.0", and 2.0 prints "6.0". A
    // level of 0.999 already counts as a clip in UpdateViewFromModel, yet prints "-0.0".
    std::snprintf(number, sizeof number, "%.1f", 20.0 * std::log10(static_cast<double>(peak)));
    return std::string(number) + (displayDB ? " dB" : "") + "\n";
}

float VuMeterPeakDisplay::ValueOf(DeclarativeUI::ParamId id) const
{
    const DeclarativeUI::IParameterController* controller = FindParameterController(id);
    return controller == nullptr ? 0.0f : controller->GetValue();
}

void VuMeterPeakDisplay::UpdateText()
{
    SetText(TextOf(mPeakValue, mDisplayDB));
    repaint();
}

void VuMeterPeakDisplay::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    if (id != DeclarativeUI::kNoParamId && id == mResetModeParam) {
        const DeclarativeUI::IParameterController* controller = FindParameterController(id);
        switch (controller == nullptr ? 1 : controller->GetItemIndex()) {
        case 0:
            mAutoReset = false;
            mResetTimeMs = 0;
            stopTimer();
            break;
        case 2:
            mAutoReset = true;
            mResetTimeMs = 1500;
            break;
        case 3:
            mAutoReset = true;
            mResetTimeMs = 3000;
            break;
        default:
            // Item 1, an unknown item and a missing controller all end here; the reset time keeps
            // its value.
            mAutoReset = false;
            break;
        }
        return;
    }
    mPeakValue = ValueOf(id == DeclarativeUI::kNoParamId ? mLevelParams.front() : id);
    if (mPeakValue >= kClipLevel) {
        stopTimer();
        UpdateText();
    } else if (mAutoReset && !isTimerRunning()) {
        // Only an idle timer is started, so further low updates do not push the reset back: it
        // runs from the first update below kClipLevel.
        startTimer(std::max(1, mResetTimeMs));
    }
}

void VuMeterPeakDisplay::ShowCurrentMaximum()
{
    // Starting at zero makes missing controllers and negative levels read as "-inf". Taking all
    // levels keeps a channel that is still clipping on display when another one has fallen.
    float maximum = 0.0f;
    for (const DeclarativeUI::ParamId id : mLevelParams)
        maximum = std::max(maximum, ValueOf(id));
    mPeakValue = maximum;
    UpdateText();
}

void VuMeterPeakDisplay::timerCallback()
{
    ShowCurrentMaximum();
    // A juce::Timer repeats until stopped, so this makes it one-shot; the next level below
    // kClipLevel starts it again while automatic reset is on.
    stopTimer();
}

void VuMeterPeakDisplay::mouseDoubleClick(const juce::MouseEvent&)
{
    ShowCurrentMaximum();
}

} // namespace Ondrel::JuceOndrelLib
