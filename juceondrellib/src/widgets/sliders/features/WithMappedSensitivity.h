#pragma once

#include "mapping/PotardMappingVariant.h"
#include "SliderFeature.h"
#include "SliderFeatureForward.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The feature mix-in whose drag sensitivity follows a curve over the slider's
// position ("min-sensitivity" .. "max-sensitivity" along "sensitivity-mapping"),
// measured from the parameter's default outwards with "bipolar-sensitivity".
class WithMappedSensitivity : public SliderFeature {
public:
    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);
    // The curve's sensitivity at the position (a sixteenth of it with Ctrl or the right button).
    float GetDragSensitivity(const juce::MouseEvent& e, int id);

    bool mBipolarSensitivity = false;
    MappingTools::PotardMappingVariant mSensitivityMapping;
};

} // namespace Ondrel::JuceOndrelLib
