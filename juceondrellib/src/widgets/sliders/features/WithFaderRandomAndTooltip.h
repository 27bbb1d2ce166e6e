#pragma once

#include "WithFaderRandom.h"

#include <vector>

namespace Ondrel::JuceOndrelLib {

// The random fader that draws its thumb at the generated value with a faint
// marker at the set value (swapped while locked), colours the thumb per
// discrete value ("discrete-colors") or in "off-color" after "SetOff" 1, can
// snap to quarter steps ("is-octave"), writes "Generated: ... / Initial: @"
// into the tooltip template and recentres the deviation whenever the fader
// is handled.
class WithFaderRandomAndTooltip : public WithFaderRandom {
public:
    static constexpr juce::uint32 kNoOffColour = 0x00FFFFFFu;

    void SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);
    void Paint(juce::Graphics& g);
    bool InterceptMouseEvent(int kind, const juce::MouseEvent& e, int* id);

    // The generated value of position v, quantised to quarter steps or to the parameter's items when asked.
    float Generated(float v, bool quantise);
    // The tooltip template for the current values.
    std::string MakeTooltipTemplate();

    bool mIsOctave = false;
    bool mIsOff = false;
    std::vector<juce::Colour> mDiscreteColours;
    juce::Colour mOffColour{kNoOffColour};

private:
    // The thumb's colour at position p: off, the item's colour, else base.
    juce::Colour ThumbColour(float p, juce::Colour base);
    static float QuarterStep(float g);
};

} // namespace Ondrel::JuceOndrelLib
