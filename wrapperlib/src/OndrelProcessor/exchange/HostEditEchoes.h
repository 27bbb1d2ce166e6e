#pragma once

#include "OndrelProcessor/exchange/SpscRing.h"

#include <array>
#include <cstdint>

namespace Ondrel::WrapperLib {

// A value a MIDI controller moved on the audio side reaches the host as the edit controller's edit,
// later, on the message thread; the host sends the edited value back to the processor in a later
// block, when the audio side may already play newer values of the same controller. Such a value is
// an echo: passed over, so that it neither takes the parameter back nor counts as a host move (which
// would end a pick-up's catch). Any other value of the parameter ends what was expected of it.
// Message thread: Expect; audio side: TakeExpected and IsEcho. Neither allocates nor locks.
class HostEditEchoes {
public:
    static constexpr uint32_t kTargets = 16;
    static constexpr uint32_t kValuesPerTarget = 8;

    // The edit controller is about to tell the host that id holds value.
    void Expect(uint32_t id, float value);
    // Moves what the message thread expects into the audio side's table (once a block, before IsEcho).
    void TakeExpected();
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
    Target* Find(uint32_t id);
    void Add(const Echo& echo);

    SpscRing<Echo, 256> mExpected;
    std::array<Target, kTargets> mTargets{};
    uint32_t mNextEvicted = 0;
};

} // namespace Ondrel::WrapperLib
