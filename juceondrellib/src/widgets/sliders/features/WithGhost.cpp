/*
 * Draws a span between the slider's displayed value and an external value held by the slider, and
 * requests a repaint when that external value is set.
 */
#include "WithGhost.h"

#include "colours/AColour.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "MidiLearn/MidiAssignable.h"
#include "widgets/sliders/core/ISlider.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib {

void WithGhost::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("ghost-color", &WithGhost::mGhostColour, juce::Colour(0x3FFFFFFFu));
}

void WithGhost::SetAttributes(const rapidxml::xml_node<char>* node, const std::string& /*name*/,
                              DeclarativeUI::SShared& shared,
                              const DeclarativeUI::ParametersAttributes::SParameterAttribute& /*parameters*/)
{
    // The predefined style is looked up so that it can supply the colour too; with neither source
    // the current colour stays.
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    mGhostColour = AColour::GetOptionalColourAttribute("ghost-color", node, style, shared).value_or(mGhostColour);
}

void WithGhost::Paint(juce::Graphics& g)
{
    ISlider& slider = GetSlider();
    const float external = slider.GetExternalValue();
    // A negative external value means there is nothing to draw.
    if (external < 0.0f)
        return;
    const auto main = slider.GetMainParamId();
    const float value = slider.GetDisplayValue(main);
    const juce::Colour overlay = slider.GetMidiAssignable(main).GetOverlayColour();
    // The length is signed: a value of 0.7 and an external value of 0.4 give -0.3.
    slider.DrawValueSpan(g, mGhostColour, overlay, false, value, external - value);
}

// Both arguments are ignored because Paint reads the value from the slider, which must hold it by
// the time the repaint happens.
void WithGhost::SetExternalValue(int /*id*/, float /*value*/)
{
    GetSlider().RepaintWholePaintingArea();
}

} // namespace Ondrel::JuceOndrelLib
