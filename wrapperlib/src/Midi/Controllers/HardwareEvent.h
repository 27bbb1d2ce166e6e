#pragma once

#include <cstdint>
#include <string_view>

namespace Ondrel::WrapperLib {

// What the hardware manager offers the controller screen tree: a kind and
// the payload of that kind. Handlers read only the kinds they know.
struct HardwareEvent {
    enum Kind : int32_t {
        kButton = 1,
        kEncoderTurn = 2,
        kEncoderClick = 3,
        kFlag = 4,
        kStateRecord = 5,
        kSplit = 6,
        kPartTranspose = 7,
        kSoftConnect = 8,
    };

    int32_t kind = 0;
    // kButton: the button number and whether it went down.
    uint32_t button = 0;
    // kButton, kEncoderClick, kFlag: pressed (or raised) when non-zero.
    uint8_t pressed = 0;
    // kEncoderTurn: signed step count and the fraction of a step.
    int32_t steps = 0;
    float fraction = 0.0f;
    // kSplit: the note (index) and whether the split is on (value).
    uint8_t index = 0;
    uint8_t value = 0;
    // kPartTranspose: the part, its text and two values.
    int32_t part = 0;
    std::string_view text;
    int32_t first = 0;
    int32_t second = 0;
    // kStateRecord (the parameter popup): pressed is set unless the control's assignment has
    // mode 4, text is the parameter's name, valueText its value text and value the value 0..127.
    std::string_view valueText;

    static HardwareEvent Button(uint32_t number, bool down)
    {
        HardwareEvent event;
        event.kind = kButton;
        event.button = number;
        event.pressed = down ? 1 : 0;
        return event;
    }
    static HardwareEvent Turn(int32_t stepCount, float stepFraction)
    {
        HardwareEvent event;
        event.kind = kEncoderTurn;
        event.steps = stepCount;
        event.fraction = stepFraction;
        return event;
    }
    static HardwareEvent Click(bool down)
    {
        HardwareEvent event;
        event.kind = kEncoderClick;
        event.pressed = down ? 1 : 0;
        return event;
    }
    // The keyboard's back button comes as a flag.
    static HardwareEvent Flag(bool raised)
    {
        HardwareEvent event;
        event.kind = kFlag;
        event.pressed = raised ? 1 : 0;
        return event;
    }
    static HardwareEvent SoftConnect()
    {
        HardwareEvent event;
        event.kind = kSoftConnect;
        return event;
    }
};

} // namespace Ondrel::WrapperLib
