#pragma once

#include "widgets/sliders/core/ISlider.h"
#include "SliderFeature.h"
#include "SliderFeatureForward.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The feature mix-in that keeps a dragged value between two other parameters
// of the slider, titled "constrain-upper" and "constrain-lower" (at least one),
// less "constrain-upper-margin" and more "constrain-lower-margin".
class WithParamConstrainer : public SliderFeature {
public:
    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);
    // A constraining parameter moved: its bound follows.
    void OnParamChanged(int id);
    // The dragged value limited to the bounds (the lower wins when they cross);
    // a drag of a constraining parameter itself is left alone.
    ISlider::DragResult ApplyDragDelta(int id, float value, float delta);

    float mUpperMargin = 0.0f;
    float mLowerMargin = 0.0f;
    int mUpperParamIndex = -1;
    int mLowerParamIndex = -1;
    float mUpperBound = 1.0f;
    float mLowerBound = 0.0f;

private:
    DeclarativeUI::ParamId IdAt(int index) const;
};

} // namespace Ondrel::JuceOndrelLib
