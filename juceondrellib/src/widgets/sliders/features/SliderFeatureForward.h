#pragma once

// What the feature mix-ins' headers name without needing the whole types.
#include "xml/XmlForward.h"

namespace juce {
class MouseEvent;
}

namespace Ondrel::JuceOndrelLib {
class AttributesMap;
namespace DeclarativeUI {
class SShared;
namespace ParametersAttributes {
struct SParameterAttribute;
}
} // namespace DeclarativeUI
} // namespace Ondrel::JuceOndrelLib
