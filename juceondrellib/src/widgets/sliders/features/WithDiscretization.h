#pragma once

#include "widgets/sliders/core/ISlider.h"
#include "SliderFeature.h"
#include "SliderFeatureForward.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The feature mix-in that snaps a dragged value to "steps" equal steps of the
// main parameter's displayed range, always or only while one of the keys or
// buttons of "apply-discretization-only-on" is down.
class WithDiscretization : public SliderFeature {
public:
    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);
    // The snapped position, re-anchored when it differs from value; no answer
    // below 2 steps, outside the chosen modifiers or over an empty range.
    ISlider::DragResult ApplyDragDelta(int id, float value, float delta);

    int mNbSteps = -1;
    int mApplyOnlyOn = 0;
};

} // namespace Ondrel::JuceOndrelLib
