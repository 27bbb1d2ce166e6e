#pragma once

#include "XmlForward.h"
#include "widgets/sliders/SliderFeature.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Ondrel::JuceOndrelLib {

class AttributesMap;
namespace DeclarativeUI {
class SShared;
namespace ParametersAttributes {
struct SParameterAttribute;
}
} // namespace DeclarativeUI

// The feature mix-in for the slider doubles as an on/off switch driven by the
// parameter of role "Switch": on while that parameter's position (reversed
// with "reverse") equals "switch-on-state", when the "switch-img" image is
// drawn over the whole slider.
// TEMPORARY: the switch image and the state it needs; the switch's clicks and
// drags, tooltips and parameter-change hook come with the slider features.
class WithSwitch : public SliderFeature {
public:
    static void AddAttributesToMap(AttributesMap& map);
    // Throws without a "Switch" parameter, with an image that cannot be found
    // and with both "switch-on-min" and "switch-on-max".
    void SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);
    void Paint(juce::Graphics& g);
    // A change of the switch parameter shows the other state.
    void OnParamChanged(int id);
    bool IsSwitchOn();

    float mSwitchSensitivity = 0.15f;
    bool mSwitchOnMin = false;
    bool mSwitchOnMax = false;
    float mSwitchOnState = 1.0f;
    std::string mTooltipOn;
    std::string mTooltipOff;
    int mSwitchParamId = -1;
};

} // namespace Ondrel::JuceOndrelLib
