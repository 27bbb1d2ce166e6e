/*
 * Draws the gap between the slider's own value and an external one, and asks for a repaint when
 * the external one changes. The mix-in keeps only the colour; both values are read from the slider
 * at paint time.
 */
#include "widgets/sliders/WithGhost.h"

#include "DeclarativeUI/AttributesMap.h"
#include "DeclarativeUI/IParameterController.h"
#include "widgets/sliders/ISlider.h"

namespace Ondrel::JuceOndrelLib {

void WithGhost::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("ghost-color", &WithGhost::mGhostColour, juce::Colour(0x3FFFFFFFu));
}

void WithGhost::Paint(juce::Graphics& g)
{
    ISlider& slider = GetSlider();
    const float external = slider.GetExternalValue();
    // Zero is a valid external value and is still drawn.
    if (external < 0.0f)
        return;
    // The last argument below is a signed length: value 0.7 and external 0.4 give -0.3, a span
    // running downwards.
    const float value = slider.GetDisplayValue(slider.GetMainParamId());
    // TEMPORARY: MIDI learn's overlay colour is not there yet: transparent.
    slider.DrawValueSpan(g, mGhostColour, juce::Colours::transparentBlack, false, value, external - value);
}

// Both arguments are ignored because Paint reads the external value from the slider itself.
void WithGhost::SetExternalValue(int /*id*/, float /*value*/)
{
    GetSlider().RepaintWholePaintingArea();
}

} // namespace Ondrel::JuceOndrelLib
