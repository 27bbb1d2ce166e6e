#pragma once

#include "SliderFeature.h"

namespace Ondrel::JuceOndrelLib {

// The mix-in of the plain compositions: no state, no attribute, no hook.
class WithNoFeature : public SliderFeature {
};

} // namespace Ondrel::JuceOndrelLib
