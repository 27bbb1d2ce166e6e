#pragma once

#include "SliderFeature.h"
#include "SliderFeatureForward.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The feature mix-in whose double click resets to "custom-reset-value" (a
// slider position, 0.5 by default) instead of the parameter's default, unless
// Ctrl is held or the slot "UseCustomReset" switched it off.
class WithCustomResetValue : public SliderFeature {
public:
    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);
    bool InterceptMouseEvent(int kind, const juce::MouseEvent& e, int* id);

    float mCustomResetValue = 0.5f;
    bool mEnabled = true;
};

} // namespace Ondrel::JuceOndrelLib
