/*
 * Lights one child in the active colour when a parameter changes and lets a timer restore it
 * shortly after. In per-voice mode each listed parameter has its own child, found from the
 * distance of its id to the first id; otherwise a single parameter's value picks the child. Light
 * and Unlight work as a pair around one saved colour, and mLit records which children are lit.
 * Light stops the timer, so its callers start it again.
 */
#include "widgets/panel/VoiceModulator.h"

#include "colours/AColour.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

VoiceModulator::VoiceModulator(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                               const std::vector<DeclarativeUI::ParamId>& ids, bool perVoice,
                               juce::Colour activeColour)
    : SmartComponent(name), IViewControlled(generator, ids, this), mActiveColour(activeColour),
      mFirstParamId(perVoice && !ids.empty() ? static_cast<int64_t>(ids.front()) : 0), mPerVoice(perVoice)
{
}

VoiceModulator::~VoiceModulator()
{
    stopTimer();
}

std::unique_ptr<VoiceModulator> VoiceModulator::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const bool perVoice = !parameters.paramIds.empty();
    // A single parameter is wrapped in a list of one, and the flag keeps it apart from a multiple
    // list that happens to hold one id.
    const std::vector<DeclarativeUI::ParamId> ids =
        perVoice ? parameters.paramIds : std::vector<DeclarativeUI::ParamId>{parameters.paramId};
    juce::Colour active;
    if (const auto* colour = node->first_attribute("active-color"))
        active = AColour::GetColourFromAttribute(colour, shared);
    return std::make_unique<VoiceModulator>(name, shared.mGenerator, ids, perVoice, active);
}

void VoiceModulator::UpdateAfterChildrenLoading()
{
    // Until this runs the list is empty, and UpdateViewFromModel ignores notifications for that
    // reason.
    mLit.assign(GetSmartChildren().size(), false);
}

SmartComponent& VoiceModulator::Child(int index) const
{
    return *GetSmartChildren()[static_cast<std::size_t>(index)].child;
}

void VoiceModulator::Light(int index)
{
    stopTimer();
    SmartComponent& child = Child(index);
    // The colour has to be read before it is replaced, as Unlight restores from this copy.
    mSavedColour = child.Foreground().GetColour();
    child.Foreground().SetColour(mActiveColour);
    child.repaint();
    repaint();
    mLit[static_cast<std::size_t>(index)] = true;
    mLastIndex = index;
}

void VoiceModulator::Unlight(int index)
{
    mLit[static_cast<std::size_t>(index)] = false;
    SmartComponent& child = Child(index);
    child.Foreground().SetColour(mSavedColour);
    child.repaint();
}

void VoiceModulator::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const auto n = static_cast<int64_t>(mLit.size());
    // Without children there is nothing to light (and no index to wrap into).
    if (!isShowing() || n == 0 || !HasController())
        return;
    if (mPerVoice) {
        const auto position = std::find_if(GetEntries().begin(), GetEntries().end(),
                                           [id](const Entry& e) { return e.paramId == id; });
        if (position == GetEntries().end() || !position->controller)
            return;
        const float value = position->controller->GetValue();
        // Taken as unsigned: an id below the first wraps too.
        const int index = static_cast<int>(static_cast<uint64_t>(static_cast<int64_t>(id) - mFirstParamId) %
                                           static_cast<uint64_t>(n));
        if (value == 1.0f && !mLit[static_cast<std::size_t>(index)]) {
            Light(index);
            startTimer(kDarkenDelayMs);
        } else if (index != mLastIndex) {
            if (mLit[static_cast<std::size_t>(index)])
                Unlight(index);
        } else {
            startTimer(kDarkenDelayMs);
        }
        return;
    }
    const float value = GetParameterController(DeclarativeUI::kNoParamId).GetValue();
    // NaN would pass through the clamp unchanged, and converting it to an integer is undefined.
    if (!std::isfinite(value))
        return;
    // Halves away from zero; bounded so that a hostile value cannot overflow the index.
    const double scaled = std::clamp(static_cast<double>(value) * static_cast<double>(n - 1), -1e15, 1e15);
    // With four children a value of 0.5 scales to 1.5 and rounds to 2, the third child.
    const auto rounded = static_cast<int64_t>(std::round(scaled));
    const int index = static_cast<int>(static_cast<uint64_t>(rounded - mFirstParamId) % static_cast<uint64_t>(n));
    // Must come before Light: lighting a child that is still lit would save the active colour as
    // its normal one, and it would never darken again.
    for (int i = 0; i < static_cast<int>(n); ++i)
        if (mLit[static_cast<std::size_t>(i)])
            Unlight(i);
    Light(index);
    startTimer(kDarkenDelayMs);
}

void VoiceModulator::timerCallback()
{
    // JUCE timers repeat until stopped, and one darkening is enough.
    stopTimer();
    for (int i = 0; i < static_cast<int>(mLit.size()); ++i)
        if (mLit[static_cast<std::size_t>(i)])
            Unlight(i);
}

} // namespace Ondrel::JuceOndrelLib
