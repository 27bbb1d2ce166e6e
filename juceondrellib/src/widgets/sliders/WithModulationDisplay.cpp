/*
 * Builds the attribute map of a modulation display from the feedback entries plus its own colours,
 * click settings, range and flags. The defaults match the initialisers in the class, so a change
 * to one needs the same change to the other.
 */
#include "widgets/sliders/WithModulationDisplay.h"

#include "DeclarativeUI/AttributesMap.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Ondrel::JuceOndrelLib {

void WithModulationDisplay::AddAttributesToMap(AttributesMap& map)
{
    // Without this call the inherited feedback fields would have no keys in this mix-in's map.
    WithFeedback::AddAttributesToMap(map);
    map.DefReadWrite("mod-color", &WithModulationDisplay::mModColour, juce::Colour(0xFFE88723u));
    // The inactive and no-amount colours share one grey by default but are separate entries, so
    // either can be set alone.
    map.DefReadWrite("mod-inactive-color", &WithModulationDisplay::mModInactiveColour, juce::Colour(0xFFA0A0A0u));
    map.DefReadWrite("mod-no-amount-color", &WithModulationDisplay::mModNoAmountColour, juce::Colour(0xFFA0A0A0u));
    // White with zero alpha, so invisible until another colour is set.
    map.DefReadWrite("mod-hover-color", &WithModulationDisplay::mModHoverColour, juce::Colour(0x00FFFFFFu));
    map.DefReadWrite("mod-amount-click", &WithModulationDisplay::mModAmountClick, 0);
    map.DefReadWrite("mod-base-click", &WithModulationDisplay::mModBaseClick, 1);
    map.DefReadWrite("mod-reverse", &WithModulationDisplay::mModReverse, false);
    map.DefReadWrite("mod-range-multiplier", &WithModulationDisplay::mModRangeMultiplier, 1.0f);
    map.DefReadWrite("mod-dead-zone", &WithModulationDisplay::mModDeadZone, 0.075f);
    map.DefReadWrite("show-empty-amount", &WithModulationDisplay::mShowEmptyAmount, false);
    map.DefReadWrite("use-dest-index-as-feedback-offset", &WithModulationDisplay::mUseDestIndexAsFeedbackOffset, false);
    map.DefReadWrite("mod-assign-always-on", &WithModulationDisplay::mModAssignAlwaysOn, false);
}

} // namespace Ondrel::JuceOndrelLib
