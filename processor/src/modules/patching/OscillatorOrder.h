#pragma once

#include "modules/oscillators/Oscillator.h"

#include <cstdint>

namespace Ondrel::Processor {

// The order the engine runs its oscillators in: each after the one its sync
// input follows, so that a slave reads its master's edges of the very
// samples it renders, at every rate. Oscillators that follow no master keep
// their numbers' order. A cycle of syncs (two oscillators following each
// other, or one following itself) has no such order: it is cut at the sync
// input of its lowest-numbered oscillator, which then runs free while the
// others follow their masters exactly.
struct OscillatorOrder {
    static constexpr int64_t kCount = 3;
    int64_t running[kCount] = {0, 1, 2};

    // Finds the order from the oscillators' sync inputs, and marks the
    // inputs that close a cycle (Oscillator::syncCut).
    void Find(Oscillator (&oscillators)[kCount]);
    // The oscillator a sync input follows, or -1.
    static int64_t MasterOf(const Oscillator (&oscillators)[kCount], int64_t slave);
};

} // namespace Ondrel::Processor
