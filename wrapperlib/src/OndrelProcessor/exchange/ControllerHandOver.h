#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace Ondrel::WrapperLib {

// Slot 0's MIDI controllers are applied on the audio side and handed to the message thread, which
// brings the controller's copy of their parameters up to date later. Until it has taken every value
// of a controller, that copy lags behind what the engine plays: the audio side then takes the value
// it applied last as the parameter's current one (for pick-up and relative moves). A value the block
// told the host (its output parameter changes) reaches the copy only when the host hands it back,
// however late: it stays the current one until a value no controller applied reaches the engine. Audio side:
// Current and Queued; message thread: Taken. Neither allocates nor locks. Several controllers may
// drive one parameter (a wheel on every channel): the value any of them applied last is the current one.
class ControllerHandOver {
public:
    // One entry per (controller, channel) of the helper block: 16 channels of 130 controllers.
    static constexpr uint32_t kControllerCount = 16 * 130;

    // The value to take as target's current one; copy is the controller's copy of it.
    float Current(uint32_t controller, uint32_t target, float copy) const;
    // A value of the controller went to the message thread; applied: target now plays value; told:
    // the block told the host of it.
    void Queued(uint32_t controller, uint32_t target, float value, bool applied, bool told = false);
    // The same for a value that replaced one still waiting for the message thread (counted once).
    void Replaced(uint32_t controller, uint32_t target, float value, bool applied, bool told = false);
    // The message thread took one value of the controller.
    void Taken(uint32_t controller);
    // A value of target that no controller applied (the host's, the message thread's) reached the
    // engine: the controllers' values queued before it are no longer what target plays.
    void Direct(uint32_t target);

private:
    // The newest value applied to a target, by the controller's value number sequence.
    struct Latest {
        uint32_t mTarget = kNoTarget;
        float mValue = 0.0f;
        uint32_t mController = 0;
        uint32_t mSequence = 0;
        bool mTold = false; // told the host: the copy follows when the host hands it back
    };
    static constexpr uint32_t kNoTarget = 0xFFFFFFFFu;
    static constexpr uint32_t kDirect = kControllerCount; // mController of a direct value
    static constexpr uint32_t kLatestSlots = 256; // a power of two
    static constexpr uint32_t kLatestProbes = 8;

    void Note(uint32_t controller, uint32_t target, float value, bool applied, uint32_t sequence, bool told);
    void NoteLatest(uint32_t controller, uint32_t target, float value, uint32_t sequence, bool told);
    Latest* FindLatest(uint32_t target);
    const Latest* FindLatest(uint32_t target) const;
    bool Pending(const Latest& latest) const;
    // What the engine plays and the copy may not have yet: pending, or told and not overtaken.
    bool Holds(const Latest& latest) const;

    struct Applied {
        uint32_t mTarget = 0;
        float mValue = 0.0f;
        bool mKnown = false;
        uint32_t mQueued = 0;
    };
    std::array<Applied, kControllerCount> mApplied{};
    std::array<std::atomic<uint32_t>, kControllerCount> mTaken{};
    std::array<Latest, kLatestSlots> mLatest{};
};

} // namespace Ondrel::WrapperLib
