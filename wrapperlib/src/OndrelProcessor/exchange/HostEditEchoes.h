#pragma once

#include "OndrelProcessor/exchange/SpscRing.h"

#include <array>
#include <cstdint>

namespace Ondrel::WrapperLib {

// A value a MIDI controller moved on the audio side reaches the host as the edit controller's edit,
// later, on the message thread; the host sends the edited value back to the processor in a later
// block, when the audio side may already play newer values of the same controller. Such a value is
// an echo: passed over, so that it neither takes the parameter back nor counts as a host move (which
// would end a pick-up's catch). Any other value of the parameter ends what was expected of it. But
// where such a value of the host's own came after the last value the block told the host (a host
// playing its lane into the parameter until it hears the gesture begin), the engine no longer plays
// what the host was told: the echo of it is no echo then, and brings the engine back.
// Message thread: Expect; audio side: TakeExpected, Told and IsEcho. Neither allocates nor locks.
class HostEditEchoes {
public:
    static constexpr uint32_t kTargets = 16;
    static constexpr uint32_t kValuesPerTarget = 8;

    // The edit controller is about to tell the host that id holds value.
    void Expect(uint32_t id, float value);
    // Moves what the message thread expects into the audio side's table (once a block, before IsEcho).
    void TakeExpected();
    // The block told the host that id holds a value (its output parameter changes).
    void Told(uint32_t id);
    // Whether a host value of id is the echo of an edit (then passed over).
    bool IsEcho(uint32_t id, float value);

private:
    struct Echo {
        uint32_t mId = 0;
        float mValue = 0.0f;
    };
    struct Target {
        uint32_t mId = 0;
        uint32_t mCount = 0; // 0: the entry is free
        std::array<float, kValuesPerTarget> mValues{};
    };
    // A parameter the block told the host of, and whether a value of the host's own came since.
    struct ToldTarget {
        uint32_t mId = 0;
        bool mUsed = false;
        bool mOwnSince = false;
    };
    Target* Find(uint32_t id);
    void Add(const Echo& echo);
    ToldTarget* FindTold(uint32_t id);
    // A value of the host's own reached the engine.
    void HostsOwn(uint32_t id);

    SpscRing<Echo, 256> mExpected;
    std::array<Target, kTargets> mTargets{};
    uint32_t mNextEvicted = 0;
    std::array<ToldTarget, kTargets> mTold{};
    uint32_t mNextToldEvicted = 0;
};

} // namespace Ondrel::WrapperLib
