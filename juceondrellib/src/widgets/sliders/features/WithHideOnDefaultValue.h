#pragma once

#include "SliderFeature.h"
#include "SliderFeatureForward.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Ondrel::JuceOndrelLib {

// The feature mix-in that marks a slider whose main parameter sits exactly at
// its default: it covers the slider with a flat colour ("hidding-color"),
// except while the mouse is held on it or something inside it has the
// keyboard focus, or with "hide-component-mode" makes the slider invisible.
class WithHideOnDefaultValue : public SliderFeature {
public:
    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);
    // Any change re-evaluates the main parameter (hide-component mode only).
    void OnParamChanged(int id);
    bool InterceptMouseEvent(int kind, const juce::MouseEvent& e, int* id);
    void Paint(juce::Graphics& g);

    bool IsAtDefault();

    juce::Colour mHiddingColour{0xFF555555u};
    bool mHideComponentMode = false;

private:
    // The cover is never drawn while the mouse is held on the slider.
    bool mPressed = false;
};

} // namespace Ondrel::JuceOndrelLib
