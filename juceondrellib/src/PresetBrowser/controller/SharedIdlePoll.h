#pragma once

#include "Utils/MessageLoopTimer.h"

namespace Ondrel::JuceOndrelLib {

// The preset browsers' idle status polls of a process, on one timer: every browser that waits for a
// change joins, and one wake-up per period runs all their polls instead of one wake-up each.
// The timer lives while a browser waits; the polls run on the message thread.
class SharedIdlePoll {
public:
    static constexpr int kPeriodMs = 5000;

    // From now on, member's callback runs once a period with the others'.
    static void Join(MessageLoopTimer& member);
    // No further callback for member; a member that did not join is left alone.
    static void Leave(MessageLoopTimer& member);
};

} // namespace Ondrel::JuceOndrelLib
