#pragma once

#include "SliderFeature.h"
#include "SliderFeatureForward.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The feature mix-in that reports a gesture through the parameter titled
// "secondary": at the release it takes the edited parameter's value (and the
// gesture ends there), at a double click the edited parameter's default.
class WithNotifyOnMouseUp : public SliderFeature {
public:
    void SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);
    bool InterceptMouseEvent(int kind, const juce::MouseEvent& e, int* id);

    int mSecondaryParamIndex = 0;
};

} // namespace Ondrel::JuceOndrelLib
