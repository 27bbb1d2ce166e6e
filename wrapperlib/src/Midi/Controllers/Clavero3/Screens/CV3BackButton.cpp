/*
 * Copies a flag event's pressed value into the toggle, any nonzero value counting as on, and
 * leaves other event kinds unhandled.
 */
#include "Midi/Controllers/Clavero3/Screens/CV3BackButton.h"

#include "Midi/Controllers/HardwareEvent.h"

namespace Ondrel::WrapperLib {

CV3BackButton::CV3BackButton(std::string_view name) : SysexButton(name, std::nullopt) {}

bool CV3BackButton::HandleHardwareEvent(HardwareEvent& event)
{
    if (event.kind != HardwareEvent::kFlag)
        return false;
    SetToggleState(event.pressed != 0, true);
    return true;
}

} // namespace Ondrel::WrapperLib
