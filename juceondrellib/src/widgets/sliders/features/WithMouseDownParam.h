#pragma once

#include "SliderFeature.h"
#include "SliderFeatureForward.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The feature mix-in whose parameter titled "mouse-down-param" is 1 while the
// mouse button is held on the slider and 0 after the release (the main
// parameter when that entry is unbound); the slider handles the gesture as usual.
class WithMouseDownParam : public SliderFeature {
public:
    void SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);
    bool InterceptMouseEvent(int kind, const juce::MouseEvent& e, int* id);

    int mMouseDownParamIndex = 0;
};

} // namespace Ondrel::JuceOndrelLib
