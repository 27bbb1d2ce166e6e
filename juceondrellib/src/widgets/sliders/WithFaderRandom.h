#pragma once

#include "widgets/sliders/WithFader.h"

namespace Ondrel::JuceOndrelLib {

class AttributesMap;

// The feature mix-in for a fader with a random-amount display.
// TEMPORARY: the class with its base only; its attributes, attribute-map
// entries and hooks come with the slider features (every hook it will have
// answers "no opinion" until then by not being there).
class WithFaderRandom : public WithFader {
public:
    // Lists no entry, not even the fader's (its attributes are read from XML only).
    static void AddAttributesToMap(AttributesMap& /*map*/) {}
};

} // namespace Ondrel::JuceOndrelLib
