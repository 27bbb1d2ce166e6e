#pragma once

#include "SliderFeature.h"
#include "SliderFeatureForward.h"

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
struct ParamDisplayInfo;
}

// The feature mix-in that ties an on/off parameter (titled "Switch") to one
// end of the travel: pushing a drag or a wheel step past that end by more
// than "switch-sensitivity" switches it on, dragging back off. While it is on
// the main value stays at the end, "switch-img" replaces the view's painting
// and the tooltip may show a text of its own for each state.
class WithSwitch : public SliderFeature {
public:
    static void AddAttributesToMap(AttributesMap& map);
    // Throws without a "Switch" parameter, with an image that cannot be found
    // and with both "switch-on-min" and "switch-on-max".
    void SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);
    void Paint(juce::Graphics& g);
    // The switch parameter's position decides the state.
    void OnParamChanged(int id);
    bool InterceptMouseEvent(int kind, const juce::MouseEvent& e, int* id);
    void AddParamTooltipInfos(std::vector<DeclarativeUI::ParamDisplayInfo>& infos);
    bool IsSwitchOn() const { return mIsOn; }

    bool mIsOn = false;
    bool mSwitchOnMin = true;
    float mSwitchOnState = 1.0f;
    float mSwitchOffState = 0.0f;
    std::string mTooltipOn;
    std::string mTooltipOff;
    float mSwitchSensitivity = 0.0f;
    int mSwitchParamIndex = -1;
    float mReferencePosition = 0.0f;

private:
    int SwitchId() const;
    float SwitchEnd() const { return mSwitchOnMin ? 0.0f : 1.0f; }
    // The event's screen coordinate along the slider's axis.
    float ScreenPosition(const juce::MouseEvent& e) const;
    // Writes the on or the off state and shows it; the next drag is measured from e.
    void Switch(bool on, const juce::MouseEvent& e);
    bool Drag(const juce::MouseEvent& e, int id);
    bool WheelStep(const juce::MouseEvent& e, int id);
};

} // namespace Ondrel::JuceOndrelLib
