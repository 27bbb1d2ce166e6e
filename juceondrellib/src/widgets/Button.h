#pragma once

#include "widgets/buttons/ButtonBase.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The library's button widget.
//
// TEMPORARY: only the toggle state of its base (what the shadow wrapper
// watches); the button itself (clicks, images, state colours, parameter
// binding) comes with the buttons and basic controls.
class Button : public ButtonBase {
public:
    using ButtonBase::ButtonBase;
};

} // namespace Ondrel::JuceOndrelLib
