#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace Ondrel::WrapperLib {

// Slot 0's MIDI controllers are applied on the audio side and handed to the message thread, which
// brings the controller's copy of their parameters up to date later. Until it has taken every value
// of a controller, that copy lags behind what the engine plays: the audio side then takes the value
// it applied last as the parameter's current one (for pick-up and relative moves). Audio side:
// Current and Queued; message thread: Taken. Neither allocates nor locks.
class ControllerHandOver {
public:
    // One entry per (controller, channel) of the helper block: 16 channels of 130 controllers.
    static constexpr uint32_t kControllerCount = 16 * 130;

    // The value to take as target's current one; copy is the controller's copy of it.
    float Current(uint32_t controller, uint32_t target, float copy) const;
    // A value of the controller went to the message thread; applied: target now plays value.
    void Queued(uint32_t controller, uint32_t target, float value, bool applied);
    // The same for a value that replaced one still waiting for the message thread (counted once).
    void Replaced(uint32_t controller, uint32_t target, float value, bool applied);
    // The message thread took one value of the controller.
    void Taken(uint32_t controller);

private:
    struct Applied {
        uint32_t mTarget = 0;
        float mValue = 0.0f;
        bool mKnown = false;
        uint32_t mQueued = 0;
    };
    std::array<Applied, kControllerCount> mApplied{};
    std::array<std::atomic<uint32_t>, kControllerCount> mTaken{};
};

} // namespace Ondrel::WrapperLib
