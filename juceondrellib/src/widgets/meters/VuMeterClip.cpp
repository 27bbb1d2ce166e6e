/*
 * Runs a clip lamp on top of a button: it lights when the peak level reaches the clip level and
 * goes dark on a press, through the ResetClip slot or after a delay. Create finds which parameters
 * carry the peak and the reset mode, and UpdateViewFromModel handles changes of both. The timer is
 * used as a single shot and is started only once the level is back below the limit, so the delay
 * counts from the end of the clip. The clipped flag and the toggle state belong together and
 * change as a pair.
 */
#include "widgets/meters/VuMeterClip.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "widgets/buttons/ButtonAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>

namespace Ondrel::JuceOndrelLib {

VuMeterClip::VuMeterClip(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                         std::vector<DeclarativeUI::ParamId> ids, DeclarativeUI::ParamId peakParam,
                         DeclarativeUI::ParamId resetModeParam)
    : Button(name, 1), IViewControlled(generator, std::move(ids), this), mPeakParam(peakParam),
      mResetModeParam(resetModeParam)
{
}

VuMeterClip::~VuMeterClip()
{
    // Stops the timer while the members used by its callback still exist.
    stopTimer();
}

std::unique_ptr<VuMeterClip> VuMeterClip::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    DeclarativeUI::ParamId peak = DeclarativeUI::kNoParamId;
    DeclarativeUI::ParamId resetMode = DeclarativeUI::kNoParamId;
    // Ids and names are parallel lists, so the walk stops at the shorter one. A role whose name is
    // not found keeps kNoParamId.
    for (std::size_t i = 0; i < parameters.paramIds.size() && i < parameters.paramNames.size(); ++i) {
        if (parameters.paramNames[i] == "Peak")
            peak = parameters.paramIds[i];
        else if (parameters.paramNames[i] == "Reset Mode")
            resetMode = parameters.paramIds[i];
    }
    auto ids = parameters.paramIds;
    // With a single parameter the list can be empty; its id is added so that the lamp still has a
    // controller to follow.
    if (ids.empty() && parameters.paramId != DeclarativeUI::kNoParamId)
        ids.push_back(parameters.paramId);
    auto clip = std::make_unique<VuMeterClip>(name, shared.mGenerator, std::move(ids), peak, resetMode);
    clip->SetToggleAttributes(GetToggleAttribute(node, shared));
    const auto number = [&](const char* attribute) {
        return XMLUtils::GetAttribute<float>(attribute, node, style, shared.mNumericConstants, 0.0f, FLT_MAX);
    };
    const float resetTime = number("reset-time");
    // Cuts 1500.7 to 1500. Times beyond the int range are capped first, because casting them would
    // be undefined.
    const int resetMs = resetTime >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(std::trunc(resetTime));
    // A time of zero or less, which includes a missing attribute, leaves the lamp lit until it is
    // pressed or reset by the slot.
    if (resetMs > 0) {
        clip->StartAutoReset(resetMs);
    } else {
        clip->mAutoReset = false;
        clip->stopTimer();
        clip->mResetTimeMs = resetMs;
    }
    clip->mGlowMarginVertical = number("glow-margin-vertical");
    clip->mGlowMarginHorizontal = number("glow-margin-horizontal");
    return clip;
}

// Switches the automatic reset on: the timer runs with the time held so far, the new one serves the next clip.
void VuMeterClip::StartAutoReset(int newTimeMs)
{
    mAutoReset = true;
    // Going from 200 to 1500 ms, the timer started here still runs for 200 ms. It starts even when
    // the lamp is dark; the callback then resets a dark lamp and stops.
    startTimer(std::max(1, mResetTimeMs));
    mResetTimeMs = newTimeMs;
}

void VuMeterClip::Reset()
{
    mClipped = false;
    SetToggleState(false);
}

bool VuMeterClip::RegisterSlotImpl(const std::string& name)
{
    if (name != "ResetClip")
        return Button::RegisterSlotImpl(name);
    // The slot is registered only when asked for by name; other names are left to Button.
    RegisterSlot("ResetClip", DeclarativeUI::e_void_void, std::function<void()>([this] { Reset(); }));
    return true;
}

void VuMeterClip::mouseDown(const juce::MouseEvent& e)
{
    Reset();
    // Calls SmartComponent directly and so passes over Button's own handling of a press.
    SmartComponent::mouseDown(e);
}

void VuMeterClip::mouseUp(const juce::MouseEvent&)
{
    // A click only darkens the lamp: it never toggles it.
}

void VuMeterClip::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    // Without a reset mode parameter, mResetModeParam is kNoParamId, and an update carrying no id
    // would match it. The first test keeps such updates on the level path.
    if (id != DeclarativeUI::kNoParamId && id == mResetModeParam) {
        const DeclarativeUI::IParameterController* controller = FindParameterController(id);
        // A missing controller counts as mode 1, which falls to the default case and switches the
        // automatic reset off.
        mResetMode = controller == nullptr ? 1 : controller->GetItemIndex();
        switch (mResetMode) {
        case 0:
            StartAutoReset(200);
            break;
        case 2:
            StartAutoReset(1500);
            break;
        case 3:
            StartAutoReset(3000);
            break;
        default:
            mAutoReset = false;
            mResetTimeMs = 0;
            stopTimer();
            break;
        }
        return;
    }
    const DeclarativeUI::IParameterController* peak = FindParameterController(mPeakParam);
    // When no controller is found for the peak id, the main one supplies the level; with none at
    // all the level is 0.
    if (peak == nullptr && HasController())
        peak = &GetParameterController(DeclarativeUI::kNoParamId);
    const float level = peak == nullptr ? 0.0f : peak->GetValue();
    if (level >= kClipLevel) {
        // As long as the level clips, every update cancels the pending reset, so the lamp cannot
        // go dark during a clip.
        stopTimer();
        mClipped = true;
        // The timer is started only if it is not running yet; restarting it at every quiet update
        // would keep putting the reset off.
        SetToggleState(true);
    } else if (mClipped && mAutoReset && !isTimerRunning()) {
        startTimer(std::max(1, mResetTimeMs));
    }
}

void VuMeterClip::timerCallback()
{
    Reset();
    // A JUCE timer repeats until stopped, and this one must fire once per clip.
    stopTimer();
}

juce::Rectangle<int> VuMeterClip::ImageBand() const
{
    const int width = getWidth();
    const int height = getHeight();
    // The vertical margin narrows the width: 0.25 on a width of 40 gives a band of 20 starting at
    // x = 10. It takes precedence when both margins are set.
    if (mGlowMarginVertical > 0.0f) {
        const auto band = static_cast<int>(std::trunc((1.0f - 2.0f * mGlowMarginVertical) * static_cast<float>(width)));
        return {(width - band) / 2, 0, band, height};
    }
    if (mGlowMarginHorizontal > 0.0f) {
        const auto band =
            static_cast<int>(std::trunc((1.0f - 2.0f * mGlowMarginHorizontal) * static_cast<float>(height)));
        return {0, (height - band) / 2, width, band};
    }
    return {0, 0, width, height};
}

void VuMeterClip::PaintContent(juce::Graphics& g)
{
    const juce::Rectangle<int> band = ImageBand();
    // Margins of 0.5 or more leave no band to draw in, and an empty component would make the scale
    // below divide by zero.
    if (band.getWidth() <= 0 || band.getHeight() <= 0 || getWidth() <= 0 || getHeight() <= 0)
        return;
    juce::Graphics::ScopedSaveState saved(g);
    // The image is painted as if for the whole component and squeezed into the band. The scale
    // comes before the shift: with a band of 20 at x = 10 in a width of 40, x = 40 goes to 20 and
    // then to 30, the right edge of the band.
    g.addTransform(juce::AffineTransform::scale(static_cast<float>(band.getWidth()) / static_cast<float>(getWidth()),
                                                static_cast<float>(band.getHeight()) / static_cast<float>(getHeight()))
                       .translated(static_cast<float>(band.getX()), static_cast<float>(band.getY())));
    PaintStateImage(g);
}

} // namespace Ondrel::JuceOndrelLib
