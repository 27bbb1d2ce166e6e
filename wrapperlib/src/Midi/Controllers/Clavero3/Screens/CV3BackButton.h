#pragma once

#include "Midi/Controllers/SysexButton.h"

#include <string_view>

namespace Ondrel::WrapperLib {

// Mirrors the keyboard's back button: its toggle follows the button's pressed
// flag, and the screen file connects the toggle signals to going back.
class CV3BackButton : public SysexButton {
public:
    explicit CV3BackButton(std::string_view name);

    bool HandleHardwareEvent(HardwareEvent& event) override;
};

} // namespace Ondrel::WrapperLib
