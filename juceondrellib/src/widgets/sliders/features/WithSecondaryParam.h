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

// The feature mix-in that puts a second parameter (titled "secondary") on the
// slider: a press with Shift, Ctrl or the right button drags it instead of the
// main one for the whole gesture; it can be drawn as a second marker
// ("show-both-params") and is listed in the tooltip.
class WithSecondaryParam : public SliderFeature {
public:
    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);
    void OnParamChanged(int id);
    void Paint(juce::Graphics& g);
    // Never consumes: it only redirects the gesture to the secondary parameter.
    bool InterceptMouseEvent(int kind, const juce::MouseEvent& e, int* id);
    // The plain "sensitivity" for a secondary drag without Ctrl.
    float GetDragSensitivity(const juce::MouseEvent& e, int id);
    void AddParamTooltipInfos(std::vector<DeclarativeUI::ParamDisplayInfo>& infos);

    bool IsSecondaryDragging() const { return mSecondaryDragging; }

    juce::Colour mSecondaryColour{0xFFFFFFFFu};
    bool mShowBothParams = false;
    bool mHideSecondaryTooltip = false;
    int mSecondaryParamIndex = 0;
    bool mSecondaryDragging = false;
    float mLastSecondaryValue = -1.0f;

private:
    int SecondaryId() const;
};

} // namespace Ondrel::JuceOndrelLib
