#pragma once

#include "SliderFeature.h"
#include "SliderFeatureForward.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Ondrel::JuceOndrelLib {

// The feature mix-in that colours the slider's background fill by its value:
// a blend from "neutral-color" at the middle towards "positive-color" at the
// top or "negative-color" at the bottom when one of them is visible, else the
// fill's own colour with an alpha from "min-alpha" at "alpha-origin" growing
// to "max-alpha" at the farthest end.
class WithVaryingColor : public SliderFeature {
public:
    static void AddAttributesToMap(AttributesMap& map);
    // Throws for alphas or an origin outside 0..1 and a max alpha below the min.
    void SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);
    void OnParamChanged(int id);

    // The background colour for position v.
    juce::Colour ColourAt(float v) const;

    float mAlphaOrigin = 0.5f;
    float mMinAlpha = 0.5f;
    float mMaxAlpha = 1.0f;
    float mMaxAlphaDistance = 1.0f;
    juce::Colour mPositiveColour{0x00FFFFFFu};
    juce::Colour mNeutralColour{0x00FFFFFFu};
    juce::Colour mNegativeColour{0x00FFFFFFu};

private:
    bool IsColourMode() const;
};

} // namespace Ondrel::JuceOndrelLib
