#pragma once

#include "widgets/presets/SimpleFilledComponent.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// TEMPORARY: the filter list that shows its names as text items, as far as
// the bank list needs it, until the browser's filter lists replace it.
class SmartFilledComponent : public SimpleFilledComponent {
public:
    using SimpleFilledComponent::SimpleFilledComponent;
};

} // namespace Ondrel::JuceOndrelLib
